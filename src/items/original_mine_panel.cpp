// OriginalMinePanel: the rhythm of the defuse on screen.
#include "items/original_mine_panel.h"

#include <algorithm>

#include "engine/canvas/canvas.h"
#include "engine/canvas/canvas_item.h"
#include "engine/io/json_access.h"
#include "engine/render/texture_cache.h"
#include "items/original_defusable_mine.h"
#include "text/game_localization.h"
#include "text/original_game_font.h"

namespace woolbane {

namespace {

using engine::Vec2;

// Arrow centres in the reference frame, by direction, and the directions on screen (up is -y).
constexpr Vec2 ARROW_CENTRES[4] = {{0.0f, -28.0f}, {65.0f, 10.0f}, {-65.0f, 10.0f}, {0.0f, 48.0f}};
// The order matches ARROW_CENTRES, since one direction number indexes both tables.
constexpr Vec2 ARROW_DIRECTIONS[4] = {{0.0f, -1.0f}, {1.0f, 0.0f}, {-1.0f, 0.0f}, {0.0f, 1.0f}};

}  // namespace

OriginalMinePanel::OriginalMinePanel(std::string name) : engine::CanvasLayer(std::move(name)) { set_layer(LAYER); }

OriginalMinePanel::Layout OriginalMinePanel::layout_for(Vec2 size) {
    Layout layout;
    // The smaller ratio keeps the whole reference frame on screen. 1920 x 1080 gives scale 2 and
    // centre (960, 345.6); 1920 x 540 gives min(2, 1) = 1 and centre (960, 172.8).
    layout.scale = std::min(size.x / FRAME_W, size.y / FRAME_H);
    layout.centre = Vec2(size.x * 0.5f, size.y * CENTRE_Y);
    return layout;
}

std::vector<Vec2> OriginalMinePanel::arrow(int direction, const Layout& layout) {
    // A number outside the tables gives no points instead of reading past their ends.
    if (direction < 0 || direction > 3) return {};
    const Vec2 d = ARROW_DIRECTIONS[direction];
    // For up, d is (0, -1) and n is (1, 0). Writing the shape in d and n lets one outline serve
    // all four directions.
    const Vec2 n(-d.y, d.x);   // a quarter turn
    const Vec2 at = layout.centre + ARROW_CENTRES[direction] * layout.scale;
    // The corners run round the outline in order, as the polygon and its closed line need: the tip
    // 19 units ahead, the head 15 to each side, the shaft 6 to each side and 17 back. At scale 1
    // the up arrow's tip is 28 + 19 = 47 units above the panel's centre.
    const std::vector<Vec2> shape = {d * 19.0f,           d * 2.0f + n * 15.0f, d * 2.0f + n * 6.0f, -d * 17.0f + n * 6.0f,
                                     -d * 17.0f - n * 6.0f, d * 2.0f - n * 6.0f,  d * 2.0f - n * 15.0f};
    std::vector<Vec2> points;
    for (const Vec2& p : shape) points.push_back(at + p * layout.scale);
    return points;
}

void OriginalMinePanel::on_ready() {
    engine::CanvasLayer::on_ready();
    // Without a mine no pictures are loaded, and showing() stays false, so the panel is never
    // drawn.
    if (mine) {
        const nlohmann::json& assets = mine->mine_assets;
        const auto sprites = assets.find("sprites");
        // Missing sprites, a missing key or a path that is not a string all end in null, and
        // draw_panel then leaves out just that picture.
        auto picture = [&](const char* key) -> std::shared_ptr<engine::Texture> {
            if (sprites == assets.end() || !sprites->is_object()) return nullptr;
            const auto it = sprites->find(key);
            const auto path = it != sprites->end() ? engine::JsonAccess::as_string(*it) : std::nullopt;
            return path ? engine::TextureCache::load(*path) : nullptr;
        };
        frame_ = picture("panel");
        beat_ = picture("beat");
    }
    auto* surface = add_new_child<engine::CanvasItem>("Surface");
    // The callback holds a bare this, which relies on the surface being the panel's own child.
    surface->set_draw_callback([this](engine::Canvas& canvas) { draw_panel(canvas); });
    surface->set_visible(false);
    surface_ = surface;
}

bool OriginalMinePanel::showing() const { return mine && mine->session(); }

void OriginalMinePanel::process(double) {
    // Visibility is taken from the mine's session every frame, so nobody has to tell the panel
    // when a defuse starts or ends.
    if (engine::Node* surface = surface_.get()) surface->set_visible(showing());
}

void OriginalMinePanel::draw_panel(engine::Canvas& canvas) const {
    // Tested here as well as in process, because this method is public and reads mine further down
    // without another check.
    if (!showing()) return;
    const Layout layout = layout_for(canvas.size());
    const float s = layout.scale;
    const Vec2 c = layout.centre;
    // The frame: one quarter, mirrored about the centre into the other three.
    if (frame_) {
        // At scale 1 a quarter is 170 x 100, and all four share the corner at the centre.
        const Vec2 quarter(BOX_W * 0.5f * s, BOX_H * 0.5f * s);
        canvas.draw_texture_rect(frame_, engine::Rect2(c - quarter, quarter));
        // The last two arguments mirror the picture sideways and upside down, so its outer corner
        // points outward in each quarter.
        canvas.draw_texture_rect(frame_, engine::Rect2(Vec2(c.x, c.y - quarter.y), quarter), engine::Color(1.0f), true, false);
        canvas.draw_texture_rect(frame_, engine::Rect2(Vec2(c.x - quarter.x, c.y), quarter), engine::Color(1.0f), false, true);
        canvas.draw_texture_rect(frame_, engine::Rect2(c, quarter), engine::Color(1.0f), true, true);
    }
    // The title, centred, its baseline 65 units above the centre (cells are as tall as the size).
    const std::string title =
        GameLocalization::ui(mine->state() == OriginalDefusableMine::State::PLAYBACK ? TITLE_WATCH : TITLE_REPEAT);
    const engine::BitmapFont* font = OriginalGameFont::label_font().get();
    const float size = TITLE_SIZE * s;
    const float width = engine::Canvas::string_width(font, title, size);
    // The position is the top of the text, so the size is taken off the baseline: at scale 1 the
    // text starts 65 + 18 = 83 units above the centre.
    canvas.draw_string(font, Vec2(c.x - width * 0.5f, c.y + TITLE_BASELINE * s - size), title, size, TITLE_COLOR);
    for (int direction = 0; direction < 4; ++direction) {
        const std::vector<Vec2> points = arrow(direction, layout);
        // A shown direction outside 0 to 3 matches no arrow, so all four stay unlit.
        const bool lit = direction == mine->shown_direction();
        canvas.draw_polygon(points, lit ? LIT_ARROW : ARROW);
        if (lit) canvas.draw_polyline(points, OUTLINE, OUTLINE_WIDTH * s, true);
    }
    if (beat_) {
        for (int i = 0; i < LIGHTS; ++i) {
            // The left edges fall at -54, -18, 18 and 54 units from the centre, which leaves 36 -
            // 20 = 16 units between lights.
            const engine::Rect2 light(c + Vec2(LIGHT_X + LIGHT_STEP * float(i), LIGHT_Y) * s, Vec2(LIGHT_W, LIGHT_H) * s);
            // The lights fill from the left: a count of 2 lights numbers 0 and 1.
            canvas.draw_texture_rect(beat_, light, i < mine->lights_shown() ? LIT_LIGHT : DARK_LIGHT);
        }
    }
}

}  // namespace woolbane
