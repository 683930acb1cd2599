// The lures' and blowers' art, drawn pixel by pixel in the retro look:
// - assets/ui/inventory/icon_3.png (a lettuce), icon_7.png (a fan), icon_39.png (a perfume bottle),
//   icon_58.png (a hair dryer) and icon_66.png (a horseshoe magnet), 24 x 24 plus the row and column
//   the wheel leaves out;
// - assets/ui/lettuce_prompt/frame_0.png .. frame_3.png: the range prompt's frame, a round pale disc
//   whose rim of dashes turns from picture to picture (the prompt tints it blue, or red at the edge of
//   the range), 40 x 32 plus the row and column the prompt leaves out, and "source.json" counting them;
// - sheep.png, lettuce.png and the guard's assets/items/flute/target_dulo.png, the icons it shows in
//   the frame, 16 x 16 plus that row and column;
// - assets/effects/perfume/puff_0.png .. puff_2.png, soft pink clouds, and "source.json" listing them.
// Every run writes the same bytes.
#include "lure_art.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>

#include "engine/core/math.h"
#include "engine/render/image.h"
#include "icon_size.h"

namespace demo_ui {

namespace {

namespace fs = std::filesystem;
using engine::Color;
using engine::Image;
using engine::Vec2;

constexpr int LURE_FRAME_W = 40, LURE_FRAME_H = 32, FRAMES = 4;
constexpr int TARGET = 16;
constexpr int PUFF = 16, PUFFS = 3;

// Paints every pixel for which `paint` answers a colour with some alpha.
void fill(Image& image, const std::function<Color(Vec2)>& paint) {
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x) {
            const Color c = paint(Vec2(float(x) + 0.5f, float(y) + 0.5f));
            if (c.a > 0.0f) image.set_color(x, y, c);
        }
}

// A filled ellipse.
void blob(Image& image, Vec2 centre, Vec2 radii, const Color& c) {
    fill(image, [&](Vec2 p) {
        const Vec2 d = (p - centre) / radii;
        return glm::dot(d, d) <= 1.0f ? c : Color(0, 0, 0, 0);
    });
}

// A rectangle from one corner to the other.
void box(Image& image, Vec2 lower, Vec2 upper, const Color& c) {
    fill(image, [&](Vec2 p) {
        return p.x >= lower.x && p.x <= upper.x && p.y >= lower.y && p.y <= upper.y ? c : Color(0, 0, 0, 0);
    });
}

Image blank(int size) { return Image(size + CROPPED, size + CROPPED, 0x00000000u); }

Image lettuce_picture(int size) {
    Image image = blank(size);
    const float s = float(size) / 24.0f;
    const Color dark(0.2f, 0.5f, 0.15f, 1), leaf(0.35f, 0.72f, 0.22f, 1), heart(0.78f, 0.92f, 0.5f, 1);
    for (float a = 0.0f; a < 6.2f; a += 1.05f)
        blob(image, Vec2(12.0f + 6.0f * std::cos(a), 13.0f + 5.0f * std::sin(a)) * s, Vec2(5.0f, 4.0f) * s, dark);
    blob(image, Vec2(12, 12) * s, Vec2(7.5f, 6.5f) * s, leaf);
    blob(image, Vec2(12, 11) * s, Vec2(3.5f, 3.0f) * s, heart);
    return image;
}

Image fan_icon() {
    Image image = blank(ICON);
    const Color grey(0.55f, 0.58f, 0.62f, 1), blade(0.7f, 0.85f, 0.95f, 1), hub(0.2f, 0.22f, 0.26f, 1);
    box(image, Vec2(11, 14), Vec2(13, 22), grey);   // the handle
    blob(image, Vec2(12, 9), Vec2(8, 8), grey);
    for (float a : {0.3f, 2.4f, 4.5f})
        blob(image, Vec2(12.0f + 4.0f * std::cos(a), 9.0f + 4.0f * std::sin(a)), Vec2(3.0f, 3.0f), blade);
    blob(image, Vec2(12, 9), Vec2(1.6f, 1.6f), hub);
    return image;
}

Image perfume_icon() {
    Image image = blank(ICON);
    const Color glass(0.92f, 0.55f, 0.85f, 1), shine(1.0f, 0.85f, 0.98f, 1), cap(0.85f, 0.7f, 0.25f, 1);
    blob(image, Vec2(12, 15), Vec2(7, 7), glass);
    blob(image, Vec2(9.5f, 12.5f), Vec2(1.5f, 2.0f), shine);
    box(image, Vec2(10, 4), Vec2(14, 8.5f), cap);
    blob(image, Vec2(18, 4), Vec2(2.5f, 2.0f), Color(0.95f, 0.3f, 0.4f, 1));   // the pump's bulb
    return image;
}

Image dryer_icon() {
    Image image = blank(ICON);
    const Color body(0.85f, 0.3f, 0.35f, 1), dark(0.35f, 0.12f, 0.15f, 1), air(0.95f, 0.75f, 0.4f, 1);
    blob(image, Vec2(10, 9), Vec2(7, 5.5f), body);
    box(image, Vec2(15, 6.5f), Vec2(22, 11.5f), body);   // the nozzle
    box(image, Vec2(7, 12), Vec2(11, 22), dark);          // the grip
    for (float y : {6.0f, 9.0f, 12.0f}) box(image, Vec2(21.5f, y), Vec2(23.5f, y + 1.0f), air);
    return image;
}

Image magnet_icon() {
    Image image = blank(ICON);
    const Color red(0.85f, 0.15f, 0.12f, 1), steel(0.82f, 0.84f, 0.88f, 1);
    fill(image, [&](Vec2 p) {
        const float r = glm::length(p - Vec2(12, 11));
        return r >= 4.5f && r <= 9.0f && p.y <= 11.0f ? red : Color(0, 0, 0, 0);
    });
    box(image, Vec2(3, 11), Vec2(7.5f, 19), red);
    box(image, Vec2(16.5f, 11), Vec2(21, 19), red);
    box(image, Vec2(3, 19), Vec2(7.5f, 22), steel);
    box(image, Vec2(16.5f, 19), Vec2(21, 22), steel);
    return image;
}

// The prompt's frame: a pale disc with a bevel and a rim of eight dashes, turned by `frame` eighths of
// a dash's spacing.
Image prompt_frame(int frame) {
    Image image(LURE_FRAME_W + CROPPED, LURE_FRAME_H + CROPPED, 0x00000000u);
    const Vec2 centre(LURE_FRAME_W * 0.5f, LURE_FRAME_H * 0.5f), radii(LURE_FRAME_W * 0.5f - 1.0f, LURE_FRAME_H * 0.5f - 1.0f);
    const float turn = float(frame) / float(FRAMES) * engine::TAU / 8.0f;
    fill(image, [&](Vec2 p) {
        const Vec2 d = (p - centre) / radii;
        const float r = glm::length(d);
        if (r > 1.0f) return Color(0, 0, 0, 0);
        if (r > 0.86f) {
            const float a = std::atan2(d.y, d.x) - turn;
            const bool dash = std::fmod(a + 10.0f * engine::TAU, engine::TAU / 8.0f) < engine::TAU / 16.0f;
            return dash ? Color(1, 1, 1, 1) : Color(0.55f, 0.55f, 0.6f, 1);
        }
        const float shade = 0.85f + 0.15f * (1.0f - (p.y / float(LURE_FRAME_H)));
        return Color(shade, shade, shade, 0.85f);
    });
    return image;
}

Image sheep_target() {
    Image image = blank(TARGET);
    const Color wool(0.97f, 0.97f, 0.95f, 1), face(0.2f, 0.18f, 0.17f, 1);
    for (float x : {4.0f, 8.0f, 12.0f}) blob(image, Vec2(x, 8), Vec2(3.2f, 3.4f), wool);
    blob(image, Vec2(8, 9), Vec2(6, 4), wool);
    blob(image, Vec2(13.5f, 7), Vec2(2.2f, 2.6f), face);
    box(image, Vec2(4, 12), Vec2(5.2f, 15), face);
    box(image, Vec2(10, 12), Vec2(11.2f, 15), face);
    return image;
}

Image guard_target() {
    Image image = blank(TARGET);
    const Color fur(0.55f, 0.38f, 0.22f, 1), light(0.9f, 0.82f, 0.65f, 1), dark(0.15f, 0.1f, 0.08f, 1);
    blob(image, Vec2(8, 9), Vec2(5.5f, 5), fur);
    blob(image, Vec2(3.5f, 6), Vec2(2, 3.5f), dark);    // the ears
    blob(image, Vec2(12.5f, 6), Vec2(2, 3.5f), dark);
    blob(image, Vec2(8, 11.5f), Vec2(3, 2.2f), light);
    blob(image, Vec2(8, 10.5f), Vec2(1.2f, 0.9f), dark);
    box(image, Vec2(5.5f, 7), Vec2(6.5f, 8), dark);
    box(image, Vec2(9.5f, 7), Vec2(10.5f, 8), dark);
    return image;
}

Image puff(int k) {
    Image image(PUFF, PUFF, 0x00000000u);
    const Vec2 c(8.0f + float(k) * 0.5f, 8.0f - float(k) * 0.4f);
    fill(image, [&](Vec2 p) {
        const float r = glm::length(p - c) / (6.5f - float(k) * 0.5f);
        if (r > 1.0f) return Color(0, 0, 0, 0);
        const float a = (1.0f - r * r) * 0.7f;
        return Color(1.0f, 0.72f + 0.06f * float(k), 0.93f, a);
    });
    return image;
}

bool write_png_making_folder(const fs::path& path, const Image& image) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    const bool ok = image.save_png(path.string());
    if (ok) std::printf("wrote %s\n", path.string().c_str());
    return ok;
}

bool write_text(const fs::path& path, const std::string& text) {
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file << text;
    if (file) std::printf("wrote %s\n", path.string().c_str());
    return bool(file);
}

}  // namespace

bool write_lure_icons(const fs::path& root, nlohmann::json& icons) {
    struct Icon {
        int class_id;
        Image image;
    };
    const Icon list[] = {{3, lettuce_picture(ICON)}, {7, fan_icon()}, {39, perfume_icon()}, {58, dryer_icon()}, {66, magnet_icon()}};
    bool ok = true;
    for (const Icon& icon : list) {
        const std::string path = "assets/ui/inventory/icon_" + std::to_string(icon.class_id) + ".png";
        ok = write_png_making_folder(root / path, icon.image) && ok;
        icons[std::to_string(icon.class_id)] = {{"path", path}};
    }
    return ok;
}

bool write_lure_prompt_art(const fs::path& root) {
    const fs::path prompt = root / "assets/ui/lettuce_prompt";
    bool ok = true;
    for (int f = 0; f < FRAMES; ++f) ok = write_png_making_folder(prompt / ("frame_" + std::to_string(f) + ".png"), prompt_frame(f)) && ok;
    ok = write_text(prompt / "source.json", nlohmann::json{{"frames", FRAMES}}.dump(2) + "\n") && ok;
    ok = write_png_making_folder(prompt / "sheep.png", sheep_target()) && ok;
    ok = write_png_making_folder(prompt / "lettuce.png", lettuce_picture(TARGET)) && ok;
    ok = write_png_making_folder(root / "assets/items/flute/target_dulo.png", guard_target()) && ok;
    nlohmann::json puffs = nlohmann::json::array();
    for (int k = 0; k < PUFFS; ++k) {
        const std::string path = "assets/effects/perfume/puff_" + std::to_string(k) + ".png";
        ok = write_png_making_folder(root / path, puff(k)) && ok;
        puffs.push_back(path);
    }
    ok = write_text(root / "assets/effects/perfume/source.json", nlohmann::json{{"frames", puffs}}.dump(2) + "\n") && ok;
    return ok;
}

}  // namespace demo_ui
