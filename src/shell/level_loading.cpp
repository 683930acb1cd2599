// LevelLoading: the two roads into a level, the screen's progress, the preparation behind it, its
// events and its drawing.
#include "shell/level_loading.h"

#include <algorithm>
#include <filesystem>

#include "engine/canvas/canvas_item.h"
#include "engine/canvas/retro_screen.h"
#include "engine/core/log.h"
#include "engine/input/input_event_key.h"
#include "engine/input/input_event_screen_drag.h"
#include "engine/input/input_event_screen_touch.h"
#include "engine/io/resource_fs.h"
#include "engine/render/bitmap_font.h"
#include "engine/render/render_service.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "contracts/touch_controls.h"
#include "contracts/level_entry.h"
#include "text/game_localization.h"
#include "contracts/wolf_body.h"
#include "contracts/wolf_contract.h"
#include "text/original_game_font.h"

namespace woolbane {

namespace {
// The wolf is looked up in two ways: release_wolf takes the first node of this group in the tree,
// restore_mouse looks for the child name below in the current scene.
constexpr const char* PLAYER_GROUP = "player";
constexpr const char* PLAYER_CHILD = "Player";
constexpr const char* LEVEL_PREFIX = "Level";
constexpr float TEXT_CENTRE = 256.0f;
constexpr float LOADING_TEXT_Y = 14.0f;
constexpr float CONTINUE_TEXT_Y = 195.0f;
constexpr float FAILURE_TEXT_Y = 175.0f;
// These rectangles and the text heights are in the retro screen's coordinates, so they fit only
// after draw has set that transform. The band covers y 191 to 210 and holds the continue text,
// which starts at 195 and is 13 high. The bar's frame starts at 208 and is drawn after the band,
// so it lies on top where they overlap.
const engine::Rect2 TOUCH_BAND{0.0f, 191.0f, 512.0f, 19.0f};
const engine::Rect2 BAR_FRAME_RECT{148.0f, 208.0f, 211.0f, 21.0f};
constexpr engine::Vec2 BAR_FILL_AT{154.0f, 215.0f};
constexpr float BAR_FILL_WIDTH = 195.0f;
constexpr float BAR_FILL_HEIGHT = 7.0f;

// The first of the paths that exists and reads as a picture.
std::shared_ptr<engine::ImageTexture> first_picture(std::initializer_list<std::string> paths, std::string* found = nullptr) {
    // A file that exists but does not load is passed over for the next candidate. When none loads,
    // `found` is left untouched, so the caller's empty string means "no picture".
    for (const std::string& path : paths) {
        if (!engine::ResourceFS::exists(path)) continue;
        if (auto texture = engine::TextureCache::load(path)) {
            if (found) *found = path;
            return texture;
        }
    }
    return nullptr;
}
}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] pictures

std::string LevelLoading::picture_stem(const std::string& scene_path) {
    // "levels/Level05.scene.json" becomes "Level05.scene.json", then "Level05", "05" and at last
    // "LEV05". The cut is at the first dot, not the last.
    std::string name = std::filesystem::path(scene_path).filename().string();
    name = name.substr(0, name.find('.'));   // "Level05.scene.json" names the same scene
    // The search is pinned to position 0, so a "Level" further inside the name stays.
    if (name.rfind(LEVEL_PREFIX, 0) == 0) name.erase(0, std::string_view(LEVEL_PREFIX).size());
    return "LEV" + name;
}

// The modern artwork does not depend on the language, the classic one does. The classic ready
// picture is looked up in both styles, but shown_picture uses it only in the classic one.
LevelLoading::Pictures LevelLoading::find_pictures(const std::string& scene_path, bool modern, const std::string& language) {
    const std::string stem = picture_stem(scene_path);
    const std::string classic = "assets/ui/loading/classic/" + language + "/" + stem;
    Pictures pictures;
    if (modern) {
        const std::string folder = "assets/ui/loading/modern/" + stem;
        first_picture({folder + ".jpg", folder + ".png", "remaster/pantallas_carga/" + stem + ".png"}, &pictures.artwork);
    } else {
        first_picture({classic + "_loading.png"}, &pictures.artwork);
    }
    first_picture({classic + "_ready.png"}, &pictures.classic_ready);
    return pictures;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] entering

LevelLoading::LevelLoading() : engine::CanvasLayer(NODE_NAME), source_(SceneLoadSource::background()) {
    set_layer(LAYER);
    // The screen pauses the tree itself, so it must keep running then: otherwise its clock, its
    // polling and its keys would stop with the game.
    set_process_mode(engine::ProcessMode::Always);
    set_visible(false);
    add_new_child<engine::CanvasItem>("Screen")->set_draw_callback([this](engine::Canvas& canvas) { draw(canvas); });
}

LevelLoading::~LevelLoading() = default;

// With a null source, enter_from_door takes the direct road. A load already running is held in
// job_ and goes on.
void LevelLoading::set_load_source(std::unique_ptr<SceneLoadSource> source) { source_ = std::move(source); }

bool LevelLoading::touch_enabled() const { return tree() && TouchControls::enabled_in(*tree()); }

// False means that another entry is running or that there is no tree. True means the request was
// taken, even if the direct road then finds no scene to load.
bool LevelLoading::enter_from_door(const std::string& scene_path) {
    if (!target_.empty() || !tree()) return false;
    GameLocalization::ensure();
    if (!GameLocalization::loading_enabled) {
        enter_directly(scene_path);
        return true;
    }
    modern_ = GameLocalization::loading_style == GameLocalization::STYLE_MODERN;
    // A level without a picture in this style still gets the screen, over plain black.
    const Pictures pictures = find_pictures(scene_path, modern_, GameLocalization::locale);
    // The load is started before the pause, the mouse mode or target_ is touched, so falling back
    // to the direct road has nothing to undo.
    std::unique_ptr<SceneLoadSource::Job> job = source_ ? source_->start(scene_path) : nullptr;
    if (!job) {
        enter_directly(scene_path);
        return true;
    }
    job_ = std::move(job);
    artwork_ = pictures.artwork.empty() ? nullptr : engine::TextureCache::load(pictures.artwork);
    classic_ready_ = pictures.classic_ready.empty() ? nullptr : engine::TextureCache::load(pictures.classic_ready);
    if (!bar_frame_) bar_frame_ = engine::TextureCache::load(BAR_FRAME_PATH);
    // A non-empty target_ marks an entry as running: it refuses a second door, lets process work
    // and makes on_input hold back events.
    target_ = scene_path;
    elapsed_ = 0.0;
    fraction_ = 0.0f;
    ready_to_enter_ = false;
    // end_entry leaves the message alone, so it is cleared here. An old one would be drawn again
    // and would keep step_screen from polling the new load.
    failure_.clear();
    preparing_ = false;
    preparation_complete_ = false;
    prepared_scene_.reset();

    engine::Input& input = tree()->service<engine::Input>();
    // Both values must be read before the lines below change them; cancel and restore_mouse put
    // them back.
    was_paused_ = tree()->paused();
    old_mouse_ = input.mouse_mode();
    tree()->set_paused(true);
    input.set_mouse_mode(engine::MouseMode::Visible);
    set_visible(true);
    return true;
}

// This load blocks until the scene is built. On failure target_ is still empty, so the door can be
// tried again.
void LevelLoading::enter_directly(const std::string& scene_path) {
    std::unique_ptr<engine::Node> scene = engine::SceneLoader::load(scene_path);
    if (!scene) {
        // Nothing to enter: the door had locked the wolf behind black, so it is given back.
        engine::Log::warning("LevelLoading: the scene '" + scene_path + "' could not be loaded; staying");
        release_wolf();
        return;
    }
    target_ = scene_path;
    // The weak reference is taken before the move, because the tree owns the scene afterwards.
    // step_direct uses it to see when the change has happened or whether the scene has gone.
    direct_scene_ = scene.get();
    tree()->change_scene_to(std::move(scene));
}

// Runs each frame until the requested scene is current, since the change need not have happened by
// the time change_scene_to returns.
void LevelLoading::step_direct() {
    engine::Node* scene = direct_scene_.get();
    if (!scene) {
        // Replaced before it became current: the entry is over.
        target_.clear();
        return;
    }
    if (tree()->current_scene() != scene) return;
    direct_scene_.reset();
    // Cleared before begin(), so whatever the level's entry sets off no longer finds an entry
    // running here.
    target_.clear();
    if (LevelEntry* entry = LevelEntry::ensure_in(*scene)) entry->begin();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] every frame

void LevelLoading::process(double delta) {
    if (target_.empty()) return;
    // The hidden screen has to be tested too: if the direct scene has been destroyed, its weak
    // reference is empty, and only this second test still leads to step_direct, which then clears
    // the target.
    if (direct_scene_ || !shown()) {
        step_direct();
        return;
    }
    step_screen(delta);
}

void LevelLoading::step_screen(double delta) {
    elapsed_ += delta;
    // The bar follows the clock, not the load: after 1.0 s it stands at 0.5, from 1.9 s on at
    // 0.95. A slow or failed load leaves it there.
    fraction_ = std::min(LOADING_FRACTION_CAP, float(elapsed_ / MINIMUM_DURATION));
    // The preparation is stepped before the test below, so the frame that completes it can also
    // make the level ready, provided the minimum time has passed.
    if (preparing_) step_preparation();
    if (preparation_complete_ && elapsed_ >= MINIMUM_DURATION) {
        fraction_ = 1.0f;
        ready_to_enter_ = true;
    } else if (!preparing_ && !preparation_complete_ && failure_.empty()) {
        poll_load();
    }
}

// start_preparation gives the job up, so there may be none. After a failure the job is kept until
// cancel, but the message stops further polling.
void LevelLoading::poll_load() {
    if (!job_) return;
    switch (job_->status()) {
        case SceneLoadSource::Status::Loading: return;
        case SceneLoadSource::Status::Ready: start_preparation(); return;
        case SceneLoadSource::Status::Failed: fail(); return;
    }
}

void LevelLoading::start_preparation() {
    preparing_ = true;
    std::unique_ptr<engine::Node> scene = job_->take();
    job_.reset();
    // The job may hand over no scene and the tree may not adopt it; both end in the same failure
    // message. The flag is taken back first, so that step_preparation does not run for a scene
    // that is not there.
    engine::Node* current = scene ? tree()->adopt_current_scene(std::move(scene)) : nullptr;
    if (!current) {
        preparing_ = false;
        fail();
        return;
    }
    prepared_scene_ = current;
    settle_frames_ = SETTLE_FRAMES;
    // Read after the new scene became current, so a higher count later means that a frame has been
    // drawn since the switch.
    drawn_at_switch_ = tree()->service<engine::RenderService>().frames_drawn();
}

// First called in the frame after the switch. With SETTLE_FRAMES at 2, the next two frames only
// count down, and the third is the first that can complete the preparation.
void LevelLoading::step_preparation() {
    if (settle_frames_ > 0) {
        --settle_frames_;
        return;
    }
    const engine::RenderService& render = tree()->service<engine::RenderService>();
    // A headless renderer is exempt from waiting for a drawn frame; with a display the level stays
    // unprepared until the count has passed the one noted at the switch.
    if (!render.headless() && render.frames_drawn() <= drawn_at_switch_) return;
    preparing_ = false;
    preparation_complete_ = true;
    // Whatever the level did with the pointer while it was being built.
    tree()->service<engine::Input>().set_mouse_mode(engine::MouseMode::Visible);
}

// The text itself is the failure state: while it is not empty, polling stops, a tap cannot
// continue and Escape cancels. The screen stays up and the game paused until then.
void LevelLoading::fail() { failure_ = GameLocalization::ui(FAILURE_TEXT); }

// ---------------------------------------------------------------------------------------------
// [SECTION] leaving

void LevelLoading::finish() {
    // Two key presses in one frame can queue this twice. The second call finds target_ empty and
    // does nothing.
    if (target_.empty() || !ready_to_enter_ || !tree()) return;
    if (engine::Node* scene = tree()->current_scene())
        if (LevelEntry* entry = LevelEntry::ensure_in(*scene)) entry->begin();
    // The level is unpaused whatever the state before the door was, and only after its entry has
    // begun, so it does not run a frame without it.
    end_entry(false);
}

void LevelLoading::cancel() {
    if (target_.empty() || !tree()) return;
    // A load that finished meanwhile is taken and dropped with its handle.
    if (job_ && job_->status() != SceneLoadSource::Status::Loading) job_->take();
    job_.reset();
    // Unlike finish, this puts back the pause state from before the door, since the player stays
    // in the old scene.
    end_entry(was_paused_);
    release_wolf();
}

// Shared by finish and cancel. It needs a tree, which both have checked.
void LevelLoading::end_entry(bool paused) {
    target_.clear();
    prepared_scene_.reset();
    ready_to_enter_ = false;
    preparing_ = false;
    preparation_complete_ = false;
    set_visible(false);
    tree()->set_paused(paused);
    restore_mouse();
}

// After finish the current scene is the new level, so its wolf inherits the old mouse state:
// captured before the door means captured again behind it. A scene without a wolf gets the old
// mode directly.
void LevelLoading::restore_mouse() {
    engine::Node* scene = tree()->current_scene();
    auto* wolf = scene ? dynamic_cast<WolfBody*>(scene->find_child(PLAYER_CHILD)) : nullptr;
    if (wolf) wolf->capture_mouse(old_mouse_ == engine::MouseMode::Captured);
    else tree()->service<engine::Input>().set_mouse_mode(old_mouse_);
}

// The lock and the black belong to two different interfaces, so each has its own cast. Without a
// player both casts give nullptr and nothing happens.
void LevelLoading::release_wolf() {
    engine::Node* player = tree()->first_in_group(PLAYER_GROUP);
    if (auto* wolf = dynamic_cast<WolfContract*>(player)) wolf->set_cinematic_controls_locked(false);
    if (auto* tovik = dynamic_cast<WolfBody*>(player)) tovik->companions().set_fade_amount(0.0f);
}

// True only if this call continued into the level. It finishes at once, while the key road in
// on_input defers.
bool LevelLoading::request_touch_continue() {
    if (target_.empty() || !ready_to_enter_ || !failure_.empty()) return false;
    finish();
    return true;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] events

void LevelLoading::on_input(engine::InputEvent& event) {
    if (target_.empty()) return;
    // Drags are passed on unconsumed, even while an entry runs.
    if (dynamic_cast<const engine::InputEventScreenDrag*>(&event)) return;
    auto consume = [&] {
        event.accept();
        tree()->set_input_as_handled();
    };
    if (const auto* touch = dynamic_cast<const engine::InputEventScreenTouch*>(&event)) {
        // Only the press can continue, but the release is consumed as well, so it does not reach
        // the level.
        if (touch->pressed) request_touch_continue();
        consume();
        return;
    }
    // Key repeats and releases do nothing here, yet they fall through to the consume() at the end,
    // as do mouse events.
    if (const auto* key = dynamic_cast<const engine::InputEventKey*>(&event); key && key->pressed && !key->echo) {
        using engine::Key;
        const Key k = key->key_or_physical();
        const bool continues = k == Key::E || k == Key::Enter || k == Key::Space || (k == Key::X && !modern_);
        // Deferred, so that this key press is consumed before the screen closes and the level is
        // unpaused.
        if (ready_to_enter_ && continues) tree()->call_deferred(this, [this] { finish(); });
        else if (k == Key::Escape && !failure_.empty()) cancel();
    }
    consume();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] drawing

const std::shared_ptr<engine::ImageTexture>& LevelLoading::shown_picture() const {
    // A classic level without a ready picture keeps its loading picture.
    return ready_to_enter_ && !modern_ && classic_ready_ ? classic_ready_ : artwork_;
}

void LevelLoading::draw(engine::Canvas& canvas) const {
    const engine::Vec2 window = canvas.size();
    canvas.draw_rect(engine::Rect2(engine::Vec2(0.0f), window), engine::Color(0, 0, 0, 1));
    if (const auto& picture = shown_picture(); picture && picture->width() > 0 && picture->height() > 0) {
        const engine::Vec2 size(float(picture->width()), float(picture->height()));
        // The smaller ratio fits the whole picture in and leaves black bars. A 1024x768 picture in
        // a 1920x1080 window scales by 1.40625 to 1440x1080 and starts at x 240.
        const float scale = std::min(window.x / size.x, window.y / size.y);
        const engine::Vec2 drawn = size * scale;
        canvas.draw_texture_rect(picture, engine::Rect2((window - drawn) * 0.5f, drawn));
    }
    // Everything up to here is in window coordinates, everything below in the retro screen's. The
    // old transform is put back at the end for whatever draws next.
    const engine::Transform2D saved = canvas.transform();
    canvas.set_transform(saved * engine::RetroScreen::transform(window));
    const bool touch_ready = touch_enabled() && ready_to_enter_;
    if (touch_ready && !modern_) canvas.draw_rect(TOUCH_BAND, TOUCH_BAND_COLOR);
    if (bar_frame_) canvas.draw_texture_rect(bar_frame_, BAR_FRAME_RECT);
    if (BAR_FILL_WIDTH * fraction_ > 0.0f)
        canvas.draw_rect(engine::Rect2(BAR_FILL_AT, engine::Vec2(BAR_FILL_WIDTH * fraction_, BAR_FILL_HEIGHT)), BAR_COLOR);
    if (modern_) {
        draw_text(canvas, GameLocalization::ui(LOADING_TEXT), LOADING_TEXT_Y);
        // Both prompts share one height, so the touch prompt replaces the key prompt. The classic
        // style writes no text for loading or keys.
        if (ready_to_enter_ && !touch_ready) draw_text(canvas, GameLocalization::ui(CONTINUE_TEXT), CONTINUE_TEXT_Y);
    }
    if (touch_ready) draw_text(canvas, GameLocalization::ui(TOUCH_CONTINUE_TEXT), CONTINUE_TEXT_Y);
    if (!failure_.empty()) draw_text(canvas, failure_, FAILURE_TEXT_Y);
    canvas.set_transform(saved);
}

void LevelLoading::draw_text(engine::Canvas& canvas, const std::string& text, float y) const {
    const std::shared_ptr<engine::BitmapFont>& atlas = OriginalGameFont::atlas();
    if (!atlas) return;
    // Codes below 32 show the space, codes above 255 the last glyph.
    std::u32string codes = engine::BitmapFont::decode_utf8(text);
    for (char32_t& c : codes) c = std::clamp<char32_t>(c, 32, 255);
    const engine::RetroScreen::GlyphMetrics metrics{TEXT_CELL, TEXT_ADVANCE, TEXT_CELL.y};
    // Centred by the number of decoded codes, not bytes, so an accented letter counts as one cell
    // of 9 although UTF-8 stores it in two bytes.
    const engine::Vec2 at(engine::RetroScreen::centred_start(TEXT_CENTRE, codes.size(), TEXT_ADVANCE), y);
    // Eight copies, each shifted by one unit, form the outline. The tinted line must come last to
    // lie on top of them.
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx != 0 || dy != 0)
                engine::RetroScreen::draw_line(canvas, *atlas, at + engine::Vec2(float(dx), float(dy)), codes,
                                               TEXT_OUTLINE_COLOR, metrics);
    engine::RetroScreen::draw_line(canvas, *atlas, at, codes, TEXT_TINT, metrics);
}

}  // namespace woolbane
