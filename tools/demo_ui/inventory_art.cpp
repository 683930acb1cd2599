// The item wheel's and the action prompt's art, drawn pixel by pixel in the retro look:
// - assets/ui/inventory/cloud_0.png .. cloud_3.png: a puffy cloud whose bumps swell and shrink from
//   frame to frame (the middle slot boils through them), 64 x 40 pixels plus the row and column the
//   wheel leaves out;
// - icon_2.png (a stick of dynamite), icon_41.png (a flute), icon_80.png (the sheep costume) and
//   icon_125.png (the ghost costume), 24 x 24 plus that row and column;
// - original_ui.json, the wheel's look: the frames, the cloud size and the icons by class;
// - assets/ui/action_prompt/background.png: the prompt's box, a light panel with a bevelled edge
//   that the prompt tints blue.
// Every run writes the same bytes.
#include "inventory_art.h"
#include "lure_art.h"
#include "tools/demo_ui/elastic_icon.h"
#include "tools/demo_ui/mine_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/render/image.h"
#include "tools/demo_ui/icon_size.h"

namespace demo_ui {

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Image;
using engine::Vec2;

constexpr int CLOUD_W = 64, CLOUD_H = 40;   // as the wheel draws it
constexpr int CLOUD_FRAMES = 4;
constexpr int BOX_W = 128, BOX_H = 32;
const Color OUTLINE(0.16f, 0.18f, 0.34f, 1.0f);

struct Bump {
    Vec2 centre;
    float radius;
};

bool inside_cloud(const std::vector<Bump>& bumps, float x, float y) {
    for (const Bump& b : bumps)
        if (glm::length(Vec2(x, y) - b.centre) <= b.radius) return true;
    // The flat underside.
    const float dx = (x - 32.0f) / 28.0f, dy = (y - 28.0f) / 9.0f;
    return dx * dx + dy * dy <= 1.0f;
}

Image cloud(int frame) {
    const float phase = engine::TAU * float(frame) / CLOUD_FRAMES;
    const std::vector<Bump> bumps = {
        {{13.0f, 25.0f}, 10.0f + std::sin(phase)},
        {{24.0f, 16.0f}, 12.0f + std::sin(phase + 1.6f)},
        {{38.0f, 14.0f}, 12.5f + std::sin(phase + 3.2f)},
        {{51.0f, 23.0f}, 10.5f + std::sin(phase + 4.8f)},
    };
    Image image(CLOUD_W + CROPPED, CLOUD_H + CROPPED, 0x00000000u);
    auto in = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < CLOUD_W && y < CLOUD_H && inside_cloud(bumps, float(x) + 0.5f, float(y) + 0.5f);
    };
    for (int y = 0; y < CLOUD_H; ++y) {
        for (int x = 0; x < CLOUD_W; ++x) {
            if (!in(x, y)) continue;
            const bool edge = !in(x - 1, y) || !in(x + 1, y) || !in(x, y - 1) || !in(x, y + 1);
            // Lit from above: white on top, a cool grey underneath.
            const float light = std::clamp(1.0f - float(y) / CLOUD_H * 0.45f, 0.0f, 1.0f);
            const bool rim = !in(x, y - 2);
            Color c = rim ? Color(1.0f, 1.0f, 1.0f, 1.0f) : Color(0.72f + 0.28f * light, 0.78f + 0.22f * light, 0.9f + 0.1f * light, 1.0f);
            if (edge) c = OUTLINE;
            image.set_color(x, y, c);
        }
    }
    return image;
}

float segment_distance(Vec2 p, Vec2 a, Vec2 b) {
    const Vec2 ab = b - a;
    const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
    return glm::length(p - (a + ab * t));
}

// A round-ended bar from a to b, `width` across, outlined; `paint` colours its inside by the
// position along it (0 at a, 1 at b).
template <typename Paint>
void bar(Image& image, Vec2 a, Vec2 b, float width, Paint paint) {
    for (int y = 0; y < ICON; ++y) {
        for (int x = 0; x < ICON; ++x) {
            const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            const float d = segment_distance(p, a, b);
            if (d > width * 0.5f + 1.0f) continue;
            const Vec2 ab = b - a;
            const float t = std::clamp(glm::dot(p - a, ab) / glm::dot(ab, ab), 0.0f, 1.0f);
            image.set_color(x, y, d > width * 0.5f ? OUTLINE : paint(t, p));
        }
    }
}

void dot(Image& image, Vec2 centre, float radius, const Color& c) {
    for (int y = 0; y < ICON; ++y)
        for (int x = 0; x < ICON; ++x)
            if (glm::length(Vec2(float(x) + 0.5f, float(y) + 0.5f) - centre) <= radius) image.set_color(x, y, c);
}

Image dynamite_icon() {
    Image image(ICON + CROPPED, ICON + CROPPED, 0x00000000u);
    // The fuse: a dark cord curling up from the stick's top end, lit at its tip.
    bar(image, Vec2(16.5f, 7.5f), Vec2(19.5f, 3.5f), 1.0f, [](float, Vec2) { return Color(0.25f, 0.2f, 0.15f, 1.0f); });
    bar(image, Vec2(5.5f, 19.5f), Vec2(16.0f, 8.0f), 6.0f, [](float t, Vec2) {
        const bool band = t > 0.18f && t < 0.28f;
        return band ? Color(0.95f, 0.85f, 0.55f, 1.0f) : Color(0.85f - 0.25f * t, 0.12f, 0.1f, 1.0f);
    });
    dot(image, Vec2(20.5f, 2.5f), 2.2f, Color(1.0f, 0.6f, 0.1f, 1.0f));
    dot(image, Vec2(20.5f, 2.5f), 1.0f, Color(1.0f, 1.0f, 0.7f, 1.0f));
    return image;
}

Image flute_icon() {
    Image image(ICON + CROPPED, ICON + CROPPED, 0x00000000u);
    const Vec2 a(3.5f, 20.5f), b(20.5f, 3.5f);
    bar(image, a, b, 4.0f, [](float t, Vec2) {
        return t > 0.82f ? Color(0.95f, 0.8f, 0.3f, 1.0f) : Color(0.62f, 0.4f, 0.2f, 1.0f);
    });
    for (float t : {0.3f, 0.42f, 0.54f, 0.66f}) dot(image, a + (b - a) * t, 0.9f, Color(0.2f, 0.12f, 0.06f, 1.0f));
    return image;
}

// The sheep costume: a woolly white head with the wolf's grey face and ears peeping out.
Image sheep_costume_icon() {
    Image image(ICON + CROPPED, ICON + CROPPED, 0x00000000u);
    for (const Vec2& puff : {Vec2(7.5f, 8.5f), Vec2(12.0f, 6.5f), Vec2(16.5f, 8.5f), Vec2(6.5f, 13.5f), Vec2(17.5f, 13.5f),
                             Vec2(9.0f, 17.5f), Vec2(15.0f, 17.5f)})
        dot(image, puff, 4.2f, Color(0.97f, 0.96f, 0.92f, 1.0f));
    dot(image, Vec2(12.0f, 13.0f), 4.5f, Color(0.46f, 0.44f, 0.46f, 1.0f));
    dot(image, Vec2(7.0f, 3.5f), 1.8f, Color(0.46f, 0.44f, 0.46f, 1.0f));
    dot(image, Vec2(17.0f, 3.5f), 1.8f, Color(0.46f, 0.44f, 0.46f, 1.0f));
    dot(image, Vec2(10.3f, 12.0f), 0.9f, Color(0.95f, 0.8f, 0.15f, 1.0f));
    dot(image, Vec2(13.7f, 12.0f), 0.9f, Color(0.95f, 0.8f, 0.15f, 1.0f));
    dot(image, Vec2(12.0f, 15.0f), 1.0f, Color(0.16f, 0.14f, 0.15f, 1.0f));
    return image;
}

// The ghost costume: a white sheet with a wavy hem and two dark eyes.
Image ghost_costume_icon() {
    Image image(ICON + CROPPED, ICON + CROPPED, 0x00000000u);
    const Color sheet(0.97f, 0.97f, 1.0f, 1.0f), eye(0.08f, 0.08f, 0.12f, 1.0f);
    dot(image, Vec2(12.0f, 10.0f), 7.5f, sheet);
    for (int y = 10; y < 20; ++y)
        for (int x = 5; x < 19; ++x) image.set_color(x, y, sheet);
    for (float x : {6.5f, 10.5f, 14.5f, 18.0f}) dot(image, Vec2(x, 20.0f), 2.0f, sheet);
    dot(image, Vec2(9.5f, 9.5f), 1.4f, eye);
    dot(image, Vec2(14.5f, 9.5f), 1.4f, eye);
    return image;
}

Image prompt_background() {
    Image image(BOX_W, BOX_H);
    for (int y = 0; y < BOX_H; ++y) {
        for (int x = 0; x < BOX_W; ++x) {
            const bool outer = x == 0 || y == 0 || x == BOX_W - 1 || y == BOX_H - 1;
            const bool light = x == 1 || y == 1;
            const bool dark = x == BOX_W - 2 || y == BOX_H - 2;
            const float shade = 0.82f + 0.12f * (1.0f - float(y) / BOX_H);
            Color c(shade, shade, shade, 0.92f);
            if (light) c = Color(1.0f, 1.0f, 1.0f, 1.0f);
            if (dark) c = Color(0.5f, 0.5f, 0.5f, 1.0f);
            if (outer) c = Color(0.12f, 0.12f, 0.12f, 1.0f);
            image.set_color(x, y, c);
        }
    }
    return image;
}

bool write_png(const fs::path& path, const Image& image) {
    const bool ok = image.save_png(path.string());
    if (ok) std::printf("wrote %s\n", path.string().c_str());
    return ok;
}

}  // namespace

bool write_inventory_art(const fs::path& root) {
    const fs::path inventory = root / "assets/ui/inventory", prompt = root / "assets/ui/action_prompt";
    std::error_code ec;
    fs::create_directories(inventory, ec);
    fs::create_directories(prompt, ec);
    bool ok = true;
    nlohmann::json frames = nlohmann::json::array();
    for (int f = 0; f < CLOUD_FRAMES; ++f) {
        const std::string name = "cloud_" + std::to_string(f) + ".png";
        ok = write_png(inventory / name, cloud(f)) && ok;
        frames.push_back({{"path", "assets/ui/inventory/" + name}});
    }
    ok = write_png(inventory / "icon_2.png", dynamite_icon()) && ok;
    ok = write_png(inventory / "icon_41.png", flute_icon()) && ok;
    ok = write_png(inventory / "icon_42.png", demo_ui::elastic_band_icon()) && ok;
    ok = write_png(inventory / "icon_80.png", sheep_costume_icon()) && ok;
    ok = write_png(inventory / "icon_125.png", ghost_costume_icon()) && ok;
    nlohmann::json look = {
        {"cloud", {{"frames", frames}, {"size", {CLOUD_W, CLOUD_H}}}},
        {"icons", {{"2", {{"path", "assets/ui/inventory/icon_2.png"}}}, {"41", {{"path", "assets/ui/inventory/icon_41.png"}}},
                   {"42", {{"path", "assets/ui/inventory/icon_42.png"}}}, {"80", {{"path", "assets/ui/inventory/icon_80.png"}}},
                   {"125", {{"path", "assets/ui/inventory/icon_125.png"}}}}},
    };
    ok = write_lure_icons(root, look["icons"]) && ok;
    ok = write_mine_art(root, look["icons"]) && ok;
    std::ofstream file(inventory / "original_ui.json", std::ios::binary | std::ios::trunc);
    file << look.dump(2) << "\n";
    ok = bool(file) && ok;
    if (file) std::printf("wrote %s\n", (inventory / "original_ui.json").string().c_str());
    ok = write_png(prompt / "background.png", prompt_background()) && ok;
    return ok;
}

}  // namespace demo_ui
