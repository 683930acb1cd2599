// The studio stand-in's stage: a chequered floor inside low walls, a back wall with two doors, and
// lamps on stands. The scene places the wolf and the doors at the points the meshes are built around.
#include "tools/demo_content/studio.h"

#include <cstdio>
#include <string>

#include "tools/demo_content/demo_shapes.h"

namespace demo {

namespace {

constexpr const char* STUDIO_DIR = "assets/levels/scene";
constexpr const char* SCENE_FILE = "scenes/hub/Studio.scene.json";
constexpr float HALF_WIDTH = 9.0f;          // the floor spans x in -9..9
constexpr float FRONT_Z = -8.0f, BACK_Z = 8.0f;
constexpr float TILE = 2.0f;
constexpr float SIDE_WALL_HEIGHT = 1.0f, BACK_WALL_HEIGHT = 4.0f, WALL_THICKNESS = 0.4f;
constexpr float DOOR_WIDTH = 2.0f, DOOR_HEIGHT = 3.0f, DOOR_DEPTH = 0.3f;
constexpr Vec3 SPAWN{0.0f, 0.0f, -5.0f};

struct Door {
    const char* name;
    const char* scene;
    const char* level_id;
    const char* label;
    float x;
    Color colour;
};
const Door DOORS[] = {
    {"DemoLevelDoor", "scenes/levels/Level01", "lvl_01", "Demo level", -3.5f, Color(0.25f, 0.62f, 0.3f, 1)},
    {"Level02Door", "scenes/levels/Level02", "lvl_02", "Snowy valley", 3.5f, Color(0.3f, 0.45f, 0.8f, 1)},
};
// The door's box: the wolf walks into it in front of the door.
constexpr Vec3 DOOR_BOX_HALF{0.9f, 1.5f, 0.6f};
constexpr float DOOR_BOX_Z = BACK_Z - WALL_THICKNESS / 2 - DOOR_BOX_HALF.z;

void add_floor(engine::MeshBuilder& b) {
    int i = 0;
    for (float x = -HALF_WIDTH; x < HALF_WIDTH - 0.01f; x += TILE, ++i) {
        int j = 0;
        for (float z = FRONT_Z; z < BACK_Z - 0.01f; z += TILE, ++j) {
            const bool dark = (i + j) % 2 == 0;
            const Color c = dark ? Color(0.3f, 0.3f, 0.34f, 1) : Color(0.55f, 0.55f, 0.6f, 1);
            add_block(b, Vec3(x, -0.2f, z), Vec3(x + TILE, 0.0f, z + TILE), c, c);
        }
    }
}

void add_walls(engine::MeshBuilder& b) {
    const Color wall(0.5f, 0.22f, 0.25f, 1), top(0.8f, 0.75f, 0.7f, 1);
    const float t = WALL_THICKNESS;
    add_block(b, Vec3(-HALF_WIDTH - t, 0, FRONT_Z - t), Vec3(-HALF_WIDTH, SIDE_WALL_HEIGHT, BACK_Z), wall, top);
    add_block(b, Vec3(HALF_WIDTH, 0, FRONT_Z - t), Vec3(HALF_WIDTH + t, SIDE_WALL_HEIGHT, BACK_Z), wall, top);
    add_block(b, Vec3(-HALF_WIDTH, 0, FRONT_Z - t), Vec3(HALF_WIDTH, SIDE_WALL_HEIGHT, FRONT_Z), wall, top);
    add_block(b, Vec3(-HALF_WIDTH - t, 0, BACK_Z - t / 2), Vec3(HALF_WIDTH + t, BACK_WALL_HEIGHT, BACK_Z + t / 2), wall, top);
}

// A door: a frame and a coloured panel standing just in front of the back wall.
void add_door(engine::MeshBuilder& b, const Door& door) {
    const float z = BACK_Z - WALL_THICKNESS / 2;
    const float x0 = door.x - DOOR_WIDTH / 2, x1 = door.x + DOOR_WIDTH / 2;
    const Color frame(0.92f, 0.88f, 0.8f, 1);
    add_block(b, Vec3(x0 - 0.2f, 0, z - DOOR_DEPTH), Vec3(x0, DOOR_HEIGHT + 0.2f, z), frame, frame);
    add_block(b, Vec3(x1, 0, z - DOOR_DEPTH), Vec3(x1 + 0.2f, DOOR_HEIGHT + 0.2f, z), frame, frame);
    add_block(b, Vec3(x0, DOOR_HEIGHT, z - DOOR_DEPTH), Vec3(x1, DOOR_HEIGHT + 0.2f, z), frame, frame);
    add_block(b, Vec3(x0, 0, z - 0.05f), Vec3(x1, DOOR_HEIGHT, z), door.colour, door.colour);
    // A mat in front of the door shows where to walk.
    add_block(b, Vec3(x0, 0.0f, z - 2.0f * DOOR_BOX_HALF.z), Vec3(x1, 0.02f, z), lit(door.colour, 1.2f), lit(door.colour, 1.2f));
}

void add_lamps(engine::MeshBuilder& b) {
    const Color stand(0.15f, 0.15f, 0.17f, 1), lamp(1.0f, 0.95f, 0.7f, 1);
    for (float x : {-7.0f, 7.0f}) {
        add_block(b, Vec3(x - 0.08f, 0, 5.5f), Vec3(x + 0.08f, 2.6f, 5.66f), stand, stand);
        add_block(b, Vec3(x - 0.35f, 2.6f, 5.3f), Vec3(x + 0.35f, 3.1f, 5.9f), lamp, lamp);
    }
}

std::shared_ptr<engine::Mesh> scenery_mesh() {
    engine::MeshBuilder b;
    add_floor(b);
    add_walls(b);
    for (const Door& door : DOORS) add_door(b, door);
    add_lamps(b);
    return b.build(retro_material(), "studio");
}

std::shared_ptr<engine::Mesh> collision_mesh() {
    engine::MeshBuilder b;
    add_block(b, Vec3(-HALF_WIDTH, -0.2f, FRONT_Z), Vec3(HALF_WIDTH, 0.0f, BACK_Z), Color(1), Color(1));
    add_walls(b);
    return b.build(nullptr, "terrain");
}

json scene() {
    json children = json::array({
        {{"instance", "scenes/player/Tovik"}, {"name", "Player"}, {"settings", {{"position", {SPAWN.x, SPAWN.y, SPAWN.z}}}}},
        {{"type", "MeshInstance"}, {"name", "Stage"}, {"settings", {{"mesh", std::string(STUDIO_DIR) + "/scenery"}}}},
        {{"type", "StaticBody"},
         {"name", "Collision"},
         {"settings", {{"collision_layer", 1}, {"collision_mask", 1}, {"triangle_mesh", std::string(STUDIO_DIR) + "/collision"}}}},
        {{"type", "WorldEnvironment"},
         {"name", "Environment"},
         {"settings", {{"background_color", {0.08f, 0.08f, 0.12f}}, {"ambient_color", {0.8f, 0.8f, 0.85f}}, {"ambient_energy", 1.0}}}},
    });
    for (const Door& door : DOORS) {
        children.push_back({{"type", "StudioDoor"},
                            {"name", door.name},
                            {"settings",
                             {{"position", {door.x, 0.0f, DOOR_BOX_Z}},
                              {"scene", door.scene},
                              {"level_id", door.level_id},
                              {"level_label", door.label},
                              {"half_extents", {DOOR_BOX_HALF.x, DOOR_BOX_HALF.y, DOOR_BOX_HALF.z}}}}});
    }
    return {{"type", "StudioStandIn"}, {"name", "Studio"}, {"children", std::move(children)}};
}

}  // namespace

bool write_studio(const std::filesystem::path& root) {
    const std::filesystem::path studio = root / STUDIO_DIR;
    bool ok = true;
    ok &= write_mesh(studio / "scenery.wmesh", *scenery_mesh());
    ok &= write_mesh(studio / "collision.wmesh", *collision_mesh());
    ok &= write_json(studio / "data" / "manifest.json", {{"level", "studio"}, {"spawn", {{"pos", export_point(SPAWN)}}}});
    std::filesystem::create_directories((root / SCENE_FILE).parent_path());
    ok &= write_json(root / SCENE_FILE, scene());
    std::printf("%s the studio stand-in under %s\n", ok ? "Wrote" : "FAILED writing", root.string().c_str());
    return ok;
}

}  // namespace demo
