// The touch controls' button icons: white shapes with a dark rim on a transparent square of
// 96 x 96 pixels, each built from round-ended strokes and discs and smoothed over one pixel:
// - interact_hand.png: an open hand, palm and four fingers with the thumb to the side;
// - jump.png: an arrow pointing up over the ground;
// - run.png: two chevrons pointing ahead, with speed streaks behind;
// - sneak.png: a paw print, the pad and four toes.
// The game crops them to their visible pixels, so the margins are free. Every run writes the same bytes.
#include "touch_icons.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "engine/core/math.h"
#include "engine/render/image.h"

namespace demo_ui {

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Image;
using engine::Vec2;

constexpr int SIZE = 96;
constexpr float SHAPE_RIM = 3.0f;   // the dark rim around every shape, in pixels
const Color FILL(1.0f, 1.0f, 1.0f, 1.0f);
const Color SHAPE_RIM_COLOUR(0.08f, 0.1f, 0.16f, 0.85f);

// A round-ended stroke from a to b, or a disc when a == b.
struct Stroke {
    Vec2 a, b;
    float radius;
};

float distance_to(const Stroke& s, Vec2 p) {
    const Vec2 ab = s.b - s.a;
    const float len2 = glm::dot(ab, ab);
    const float t = len2 > 0.0f ? std::clamp(glm::dot(p - s.a, ab) / len2, 0.0f, 1.0f) : 0.0f;
    return glm::length(p - (s.a + ab * t)) - s.radius;
}

Image draw(const std::vector<Stroke>& strokes) {
    Image image(SIZE, SIZE, 0);
    for (int y = 0; y < SIZE; ++y)
        for (int x = 0; x < SIZE; ++x) {
            const Vec2 p(float(x) + 0.5f, float(y) + 0.5f);
            float d = 1e9f;
            for (const Stroke& s : strokes) d = std::min(d, distance_to(s, p));
            const float fill = std::clamp(0.5f - d, 0.0f, 1.0f);
            const float rim = std::clamp(0.5f - (d - SHAPE_RIM), 0.0f, 1.0f);
            if (rim <= 0.0f) continue;
            Color c = SHAPE_RIM_COLOUR * (1.0f - fill) + FILL * fill;
            c.a = SHAPE_RIM_COLOUR.a * rim * (1.0f - fill) + FILL.a * fill;
            image.set_color(x, y, c);
        }
    return image;
}

std::vector<Stroke> hand() {
    std::vector<Stroke> s = {{{48, 62}, {48, 64}, 20}};   // the palm
    const float tips[4][2] = {{30, 20}, {43, 12}, {56, 14}, {68, 24}};
    const float roots[4][2] = {{34, 52}, {44, 48}, {54, 48}, {63, 54}};
    for (int i = 0; i < 4; ++i) s.push_back({{roots[i][0], roots[i][1]}, {tips[i][0], tips[i][1]}, 6.5f});
    s.push_back({{64, 68}, {82, 50}, 7});   // the thumb
    return s;
}

std::vector<Stroke> jump_arrow() {
    return {{{48, 70}, {48, 22}, 7}, {{48, 18}, {28, 40}, 7}, {{48, 18}, {68, 40}, 7}, {{20, 84}, {76, 84}, 4}};
}

std::vector<Stroke> run_chevrons() {
    return {{{36, 26}, {56, 48}, 7}, {{56, 48}, {36, 70}, 7}, {{56, 26}, {76, 48}, 7}, {{76, 48}, {56, 70}, 7},
            {{10, 36}, {24, 36}, 3}, {{6, 48}, {28, 48}, 3}, {{10, 60}, {24, 60}, 3}};
}

std::vector<Stroke> paw() {
    return {{{40, 64}, {56, 64}, 16}, {{48, 72}, {48, 72}, 14}, {{22, 44}, {22, 46}, 8}, {{37, 28}, {37, 30}, 8.5f},
            {{59, 28}, {59, 30}, 8.5f}, {{74, 44}, {74, 46}, 8}};
}

}  // namespace

bool write_touch_icons(const fs::path& root) {
    const fs::path dir = root / "assets/ui/mobile";
    std::error_code ec;
    fs::create_directories(dir, ec);
    struct Icon {
        const char* file;
        std::vector<Stroke> strokes;
    };
    const Icon icons[] = {
        {"interact_hand.png", hand()}, {"jump.png", jump_arrow()}, {"run.png", run_chevrons()}, {"sneak.png", paw()}};
    bool ok = true;
    for (const Icon& icon : icons) {
        const fs::path path = dir / icon.file;
        const bool written = draw(icon.strokes).save_png(path.string());
        if (written) std::printf("wrote %s\n", path.string().c_str());
        else std::fprintf(stderr, "demo_ui: cannot write %s\n", path.string().c_str());
        ok = written && ok;
    }
    return ok;
}

}  // namespace demo_ui
