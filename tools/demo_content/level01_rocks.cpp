// Level 01's heap of breakable rocks in a gap of a rock wall, east of the falls' tower, and the
// dynamite's spark pictures and sounds. The camera looks along +z from the start, so +x is on the
// player's left: the wall runs left from the tower's far end to the field's edge, across the way
// from the pit to the field's left side, and is well clear of the path to the goal.
#include "tools/demo_content/level01_rocks.h"

#include <string>

#include "engine/render/image.h"
#include "tools/demo_content/demo_shapes.h"

namespace demo {
namespace {

constexpr int ROCK_HEAP_RES = 120;
constexpr int ROCK_HEAP_CLASS = 13;
constexpr int WALL_FIRST_RES = 121;
constexpr Vec2 ROCK_HEAP_AT{17.2f, -9.25f};                // (x, z): in the gap
constexpr Vec3 ROCK_HEAP_HALF{1.2f, 3.6f, 0.8f};            // x and z half extents; y the full height
constexpr float WALL_Z_LOWER = -9.6f, WALL_Z_UPPER = -8.9f;
constexpr float WALL_HEIGHT = 4.5f;
constexpr float WALL_X_START = 14.0f, WALL_X_END = 19.6f;   // the tower's far end to the field's edge
constexpr int FUSE_SOUND = 98;
constexpr int BANG_SOUND = 97;                          // the explosion's cue (demo_models)
constexpr int SPARK_SIZE = 16;
constexpr int SPARK_PICTURES = 3;

struct RockWallPiece {
    float x_lower, x_upper;
};
constexpr RockWallPiece ROCK_WALL[] = {{WALL_X_START, ROCK_HEAP_AT.x - ROCK_HEAP_HALF.x}, {ROCK_HEAP_AT.x + ROCK_HEAP_HALF.x, WALL_X_END}};

// A star of sparks that grows with the picture's index (0 the smallest).
engine::Image spark(int index) {
    engine::Image image(SPARK_SIZE, SPARK_SIZE, 0x00000000u);
    const float c = (SPARK_SIZE - 1) * 0.5f, reach = 3.0f + 2.0f * float(index);
    for (int y = 0; y < SPARK_SIZE; ++y) {
        for (int x = 0; x < SPARK_SIZE; ++x) {
            const float dx = float(x) - c, dy = float(y) - c;
            const float d = std::sqrt(dx * dx + dy * dy);
            const bool ray = std::fabs(dx) < 0.8f || std::fabs(dy) < 0.8f || std::fabs(std::fabs(dx) - std::fabs(dy)) < 0.8f;
            if (d < 1.8f) image.set_color(x, y, Color(1.0f, 1.0f, 0.85f, 1.0f));
            else if (ray && d < reach) image.set_color(x, y, Color(1.0f, 0.7f - 0.08f * d, 0.15f, 1.0f - d / (reach + 1.0f)));
        }
    }
    return image;
}

std::string spark_path(int index) { return "assets/effects/fuse/spark_" + std::to_string(index); }

}  // namespace

void add_level01_rock_heap(json& entities) {
    const Vec3 at(ROCK_HEAP_AT.x, 0.0f, ROCK_HEAP_AT.y);
    entities.push_back({{"class_id", ROCK_HEAP_CLASS}, {"class_name", "Rocks"}, {"model_res", ROCK_HEAP_MODEL},
                        {"res", ROCK_HEAP_RES}, {"pos", export_point(at)}, {"rot", {0, 0, 0}}, {"props", json::object()}});
}

void add_level01_rock_solids(json& solids) {
    const Vec3 heap(ROCK_HEAP_AT.x, 0.0f, ROCK_HEAP_AT.y);
    solids.push_back({{"class_name", "Rocks"}, {"res", ROCK_HEAP_RES}, {"position", export_point(heap)},
                      {"boxes", json::array({raw_box(Vec3(-ROCK_HEAP_HALF.x, 0.0f, -ROCK_HEAP_HALF.z),
                                                     Vec3(ROCK_HEAP_HALF.x, ROCK_HEAP_HALF.y, ROCK_HEAP_HALF.z))})}});
    int res = WALL_FIRST_RES;
    for (const RockWallPiece& w : ROCK_WALL) {
        const Vec3 at((w.x_lower + w.x_upper) * 0.5f, 0.0f, (WALL_Z_LOWER + WALL_Z_UPPER) * 0.5f);
        const Vec3 lower(w.x_lower, 0.0f, WALL_Z_LOWER), upper(w.x_upper, WALL_HEIGHT, WALL_Z_UPPER);
        solids.push_back({{"class_name", "RockWall"}, {"res", res++}, {"position", export_point(at)},
                          {"boxes", json::array({raw_box(lower - at, upper - at)})}});
    }
}

void add_level01_rock_wall(engine::MeshBuilder& b) {
    const Color stone(0.5f, 0.46f, 0.42f, 1), moss(0.42f, 0.55f, 0.3f, 1), band(0.42f, 0.38f, 0.35f, 1);
    for (const RockWallPiece& w : ROCK_WALL) {
        add_block(b, Vec3(w.x_lower, 0.0f, WALL_Z_LOWER), Vec3(w.x_upper, WALL_HEIGHT * 0.45f, WALL_Z_UPPER), band, band);
        add_block(b, Vec3(w.x_lower, WALL_HEIGHT * 0.45f, WALL_Z_LOWER), Vec3(w.x_upper, WALL_HEIGHT, WALL_Z_UPPER), stone, moss);
    }
}

json level01_fuse_sheet() {
    json sheet = json::array();
    for (int i = 0; i < SPARK_PICTURES; ++i) sheet.push_back(spark_path(i));
    return sheet;
}

json level01_mechanics() {
    return {{"sounds", {{std::to_string(FUSE_SOUND), "assets/audio/sfx/fuse_loop.wav"},
                        {std::to_string(BANG_SOUND), "assets/audio/sfx/blast.wav"}}},
            {"fuse_sound", FUSE_SOUND}};
}

bool write_level01_fuse_sparks(const std::filesystem::path& root) {
    std::filesystem::create_directories(root / "assets/effects/fuse");
    bool ok = true;
    for (int i = 0; i < SPARK_PICTURES; ++i) ok = spark(i).save_png((root / (spark_path(i) + ".png")).string()) && ok;
    return ok;
}

}  // namespace demo
