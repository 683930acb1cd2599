// The tools in the demo. The second flute lies outside the bull's paddock near its gate: played at
// the paddock's fence on the side of the pen, within 6 m of the sleeping bull, its pulses wake it. The mine detector and the
// rocket lie right of level 02's start (toward -x), off the way to the pen and the hill and clear of the pools; the rocket's flight box
// spans the valley up to 14 m above it. The umbrella lies on the hill's plateau, in the corner away
// from the goal, so that the wolf can glide down from the edge.
#include "tools/demo_content/level02_tools.h"

#include <cmath>
#include <fstream>
#include <string>

#include "engine/render/image.h"
#include "tools/demo_content/demo_shapes.h"

namespace demo {
namespace {

constexpr int FLUTE_CLASS = 41, DETECTOR_CLASS = 61, ROCKET_CLASS = 10, UMBRELLA_CLASS = 62;
constexpr int FLUTE_MODEL = 90, DETECTOR_MODEL = 91, ROCKET_MODEL = 92, UMBRELLA_MODEL = 93;
constexpr int FLUTE_RES = 190, DETECTOR_RES = 191, ROCKET_RES = 192, UMBRELLA_RES = 193;
constexpr Vec3 FLUTE_AT{-5.5f, 0.0f, -15.5f};
constexpr Vec3 DETECTOR_AT{-3.0f, 0.0f, -11.0f};
constexpr Vec3 ROCKET_AT{-3.0f, 0.0f, -17.0f};
constexpr Vec3 UMBRELLA_AT{15.0f, 4.0f, 3.0f};
constexpr Vec3 FLY_LOWER{-24.0f, -1.0f, -24.0f}, FLY_UPPER{24.0f, 14.0f, 24.0f};

constexpr const char* NOTE_PICTURES[] = {"assets/items/flute/note_0", "assets/items/flute/note_1"};
constexpr const char* GAUGE_PICTURE = "assets/levels/lvl_02/textures/detector_gauge";
constexpr const char* GAUGE_ICON = "assets/levels/lvl_02/textures/detector_icon";

// A black note head on a stem, with a flag on the second picture.
engine::Image note(bool flagged) {
    constexpr int W = 12, H = 16;
    engine::Image image(W, H, 0x00000000u);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const float dx = (x + 0.5f - 4.0f) / 3.5f, dy = (y + 0.5f - 12.5f) / 2.6f;
            const bool head = dx * dx + dy * dy <= 1.0f;
            const bool stem = x >= 6 && x <= 7 && y >= 1 && y <= 12;
            const bool flag = flagged && x >= 7 && x <= 10 && y >= 1 && y <= 5 && x - 7 <= y - 1;
            if (head || stem || flag) image.set_pixel(x, y, 0x1a1410ffu);
        }
    return image;
}

// The gauge: a tall dark frame with tick marks, and the icon: a green disc.
engine::Image gauge() {
    constexpr int W = 20, H = 140;
    engine::Image image(W, H, 0x2a2e34e0u);
    for (int y = 0; y < H; ++y)
        for (int x = 0; x < W; ++x) {
            const bool frame = x < 2 || x >= W - 2 || y < 2 || y >= H - 2;
            const bool tick = (y % 14 == 0) && (x < 5 || x >= W - 5);
            if (frame || tick) image.set_pixel(x, y, 0xd8dce4ffu);
        }
    return image;
}

engine::Image icon() {
    constexpr int S = 20;
    engine::Image image(S, S, 0x00000000u);
    for (int y = 0; y < S; ++y)
        for (int x = 0; x < S; ++x) {
            const float dx = x + 0.5f - S / 2.0f, dy = y + 0.5f - S / 2.0f;
            const float r = std::sqrt(dx * dx + dy * dy);
            if (r <= 9.0f) image.set_pixel(x, y, r > 7.5f ? 0x1f3a25ffu : 0x3cc060ffu);
        }
    return image;
}

}  // namespace

bool write_flute_rules(const std::filesystem::path& root) {
    bool ok = true;
    json frames = json::array();
    for (int i = 0; i < 2; ++i) {
        std::filesystem::create_directories((root / NOTE_PICTURES[i]).parent_path());
        ok = note(i == 1).save_png((root / (std::string(NOTE_PICTURES[i]) + ".png")).string()) && ok;
        frames.push_back(NOTE_PICTURES[i]);
    }
    const json rules = {{"sound_path", "assets/items/flute/flute_tune.wav"},
                        {"dulo_radius", 3.0},
                        {"wolf_speed", 2.0},
                        {"noise_radius", 6.0},
                        {"notes", {{"frames", std::move(frames)}, {"interval_seconds", 2730.0 / 4096.0}}}};
    return write_json(root / "assets/items/flute/rules.json", rules) && ok;
}

void add_level02_tool_models(json& models) {
    models[std::to_string(FLUTE_MODEL)] = {{"directory", "assets/levels/lvl_02/models/flute"}, {"idle", ""}};
    models[std::to_string(DETECTOR_MODEL)] = {{"directory", "assets/levels/lvl_02/models/detector"}, {"idle", ""}};
    models[std::to_string(ROCKET_MODEL)] = {{"directory", "assets/items/rocket"}, {"idle", ""}};
    models[std::to_string(UMBRELLA_MODEL)] = {{"directory", "assets/levels/lvl_02/models/umbrella"}, {"idle", ""}};
}

void add_level02_tool_entities(json& entities) {
    entities.push_back(entity(FLUTE_CLASS, "Flute", FLUTE_MODEL, FLUTE_RES, FLUTE_AT, 300));
    entities.push_back(entity(DETECTOR_CLASS, "MineDetector", DETECTOR_MODEL, DETECTOR_RES, DETECTOR_AT, 0));
    entities.push_back(entity(ROCKET_CLASS, "Rocket", ROCKET_MODEL, ROCKET_RES, ROCKET_AT, 0));
    entities.push_back(entity(UMBRELLA_CLASS, "Umbrella", UMBRELLA_MODEL, UMBRELLA_RES, UMBRELLA_AT, 1024));
}

bool write_level02_tool_data(const std::filesystem::path& root) {
    const std::filesystem::path data = root / "assets/levels/lvl_02/data";
    json environment = read_object(data / "environment.json");
    environment["fly_boxes"] = json::array({raw_box(FLY_LOWER, FLY_UPPER)});
    bool ok = write_json(data / "environment.json", environment);
    json snow = read_object(data / "snow.json");
    snow["sprites"]["gauge"] = GAUGE_PICTURE;
    snow["sprites"]["icon"] = GAUGE_ICON;
    ok = write_json(data / "snow.json", snow) && ok;
    std::filesystem::create_directories(root / "assets/levels/lvl_02/textures");
    ok = gauge().save_png((root / (std::string(GAUGE_PICTURE) + ".png")).string()) && ok;
    ok = icon().save_png((root / (std::string(GAUGE_ICON) + ".png")).string()) && ok;
    return ok;
}

}  // namespace demo
