// The studio stand-in's stage: a chequered floor inside low walls, a back wall with three level doors
// (each with a coloured mat in front), and lamps on stands. The scene places the wolf and the doors
// at the points the meshes are built around; each door brings its own model.
#include "tools/demo_content/studio.h"

#include <cstdio>
#include <string>
#include <vector>

#include "tools/demo_content/demo_shapes.h"

namespace demo {

namespace {

constexpr const char* STUDIO_DIR = "assets/levels/scene";
constexpr const char* STUDIO_SCENE_FILE = "scenes/hub/Studio.scene.json";
constexpr float HALF_WIDTH = 9.0f;          // the floor spans x in -9..9
// The wolf's camera looks along -z as a scene starts: the doors stand in the tall wall ahead of it.
constexpr float DOOR_WALL_Z = -8.0f, NEAR_Z = 8.0f;
constexpr float TILE = 2.0f;
constexpr float SIDE_WALL_HEIGHT = 1.0f, DOOR_WALL_HEIGHT = 4.0f, WALL_THICKNESS = 0.4f;
constexpr float MAT_WIDTH = 2.0f, MAT_DEPTH = 2.0f;
constexpr Vec3 STUDIO_SPAWN{0.0f, 0.0f, 4.0f};

// The door model's frame is this deep on either side of its foot; it faces +z, toward the wolf.
constexpr float DOOR_HALF_DEPTH = 0.12f;
constexpr float DOOR_Z = DOOR_WALL_Z + WALL_THICKNESS / 2 + DOOR_HALF_DEPTH;

struct Door {
    const char* name;
    const char* scene;
    const char* label;
    bool sequential;   // obeys the progress's unlock rule
    float x;
    Color colour;
};
// The second level stays open, so that the snowy valley can be tried before the field is won.
const Door DOORS[] = {
    {"Level01Door", "scenes/levels/Level01", "Nivel 01", true, -3.5f, Color(0.25f, 0.62f, 0.3f, 1)},
    {"Level02Door", "scenes/levels/Level02", "Nivel 02", true, 3.5f, Color(0.3f, 0.45f, 0.8f, 1)},
    {"Level03Door", "scenes/levels/Level03", "Nivel 03", true, 0.0f, Color(0.8f, 0.55f, 0.25f, 1)},
};

void add_floor(engine::MeshBuilder& b) {
    int i = 0;
    for (float x = -HALF_WIDTH; x < HALF_WIDTH - 0.01f; x += TILE, ++i) {
        int j = 0;
        for (float z = DOOR_WALL_Z; z < NEAR_Z - 0.01f; z += TILE, ++j) {
            const bool dark = (i + j) % 2 == 0;
            const Color c = dark ? Color(0.3f, 0.3f, 0.34f, 1) : Color(0.55f, 0.55f, 0.6f, 1);
            add_block(b, Vec3(x, -0.2f, z), Vec3(x + TILE, 0.0f, z + TILE), c, c);
        }
    }
}

void add_walls(engine::MeshBuilder& b) {
    const Color wall(0.5f, 0.22f, 0.25f, 1), top(0.8f, 0.75f, 0.7f, 1);
    const float t = WALL_THICKNESS;
    add_block(b, Vec3(-HALF_WIDTH - t, 0, DOOR_WALL_Z), Vec3(-HALF_WIDTH, SIDE_WALL_HEIGHT, NEAR_Z + t), wall, top);
    add_block(b, Vec3(HALF_WIDTH, 0, DOOR_WALL_Z), Vec3(HALF_WIDTH + t, SIDE_WALL_HEIGHT, NEAR_Z + t), wall, top);
    add_block(b, Vec3(-HALF_WIDTH, 0, NEAR_Z), Vec3(HALF_WIDTH, SIDE_WALL_HEIGHT, NEAR_Z + t), wall, top);
    add_block(b, Vec3(-HALF_WIDTH - t, 0, DOOR_WALL_Z - t / 2), Vec3(HALF_WIDTH + t, DOOR_WALL_HEIGHT, DOOR_WALL_Z + t / 2),
              wall, top);
}

// A mat in front of a door shows where to stand to use it.
void add_door_mat(engine::MeshBuilder& b, const Door& door) {
    const float z = DOOR_WALL_Z + WALL_THICKNESS / 2;
    const float x0 = door.x - MAT_WIDTH / 2, x1 = door.x + MAT_WIDTH / 2;
    add_block(b, Vec3(x0, 0.0f, z), Vec3(x1, 0.02f, z + MAT_DEPTH), lit(door.colour, 1.2f), lit(door.colour, 1.2f));
}

// The lamps on their stands, each as its stand and its head (lower and upper corners). They stand
// against the door wall, out of the way of the camera behind a wolf at a door.
struct PropBlock {
    Vec3 lower, upper;
};
constexpr float LAMP_XS[] = {-7.0f, 7.0f};
constexpr float LAMP_BACK_Z = DOOR_WALL_Z + WALL_THICKNESS / 2 + 0.02f;
std::vector<PropBlock> lamp_blocks() {
    std::vector<PropBlock> blocks;
    for (float x : LAMP_XS) {
        blocks.push_back({Vec3(x - 0.08f, 0, LAMP_BACK_Z + 0.22f), Vec3(x + 0.08f, 2.6f, LAMP_BACK_Z + 0.38f)});
        blocks.push_back({Vec3(x - 0.35f, 2.6f, LAMP_BACK_Z), Vec3(x + 0.35f, 3.1f, LAMP_BACK_Z + 0.6f)});
    }
    return blocks;
}

void add_lamps(engine::MeshBuilder& b) {
    const Color stand(0.15f, 0.15f, 0.17f, 1), lamp(1.0f, 0.95f, 0.7f, 1);
    const std::vector<PropBlock> blocks = lamp_blocks();
    for (size_t i = 0; i < blocks.size(); ++i) {
        const Color colour = i % 2 == 0 ? stand : lamp;
        add_block(b, blocks[i].lower, blocks[i].upper, colour, colour);
    }
}

// The lamps as camera-only collision (layer 2): the wolf walks past them, but the camera's arm stops
// in front of them instead of leaving the eye behind a stand that hides the view.
json prop_collision() {
    json shapes = json::array();
    for (const PropBlock& block : lamp_blocks()) {
        const Vec3 centre = 0.5f * (block.lower + block.upper), half = 0.5f * (block.upper - block.lower);
        shapes.push_back({{"type", "box"}, {"position", {centre.x, centre.y, centre.z}}, {"half_extents", {half.x, half.y, half.z}}});
    }
    return {{"type", "StaticBody"},
            {"name", "PropCollision"},
            {"settings", {{"collision_layer", 2}, {"collision_mask", 0}, {"shapes", std::move(shapes)}}}};
}

std::shared_ptr<engine::Mesh> studio_scenery_mesh() {
    engine::MeshBuilder b;
    add_floor(b);
    add_walls(b);
    for (const Door& door : DOORS) add_door_mat(b, door);
    add_lamps(b);
    return b.build(retro_material(), "studio");
}

std::shared_ptr<engine::Mesh> studio_collision_mesh() {
    engine::MeshBuilder b;
    add_block(b, Vec3(-HALF_WIDTH, -0.2f, DOOR_WALL_Z), Vec3(HALF_WIDTH, 0.0f, NEAR_Z), Color(1), Color(1));
    add_walls(b);
    return b.build(nullptr, "terrain");
}

json studio_scene() {
    json children = json::array({
        {{"instance", "scenes/player/Tovik"}, {"name", "Player"}, {"settings", {{"position", {STUDIO_SPAWN.x, STUDIO_SPAWN.y, STUDIO_SPAWN.z}}}}},
        {{"type", "MeshInstance"}, {"name", "Stage"}, {"settings", {{"mesh", std::string(STUDIO_DIR) + "/scenery"}}}},
        {{"type", "StaticBody"}, {"name", "Collision"}, {"settings", {{"collision_layer", 1}, {"collision_mask", 1}}}},
        prop_collision(),
        {{"type", "WorldEnvironment"},
         {"name", "Environment"},
         {"settings", {{"background_color", {0.08f, 0.08f, 0.12f}}, {"ambient_color", {0.8f, 0.8f, 0.85f}}, {"ambient_energy", 1.0}}}},
    });
    for (const Door& door : DOORS) {
        children.push_back({{"type", "LabLevelDoor"},
                            {"name", door.name},
                            {"settings",
                             {{"position", {door.x, 0.0f, DOOR_Z}},
                              {"level_scene", door.scene},
                              {"level_label", door.label},
                              {"resume_saved_checkpoint", true},
                              {"sequential_progress", door.sequential}}}});
    }
    // Escape pauses the studio too.
    children.push_back({{"type", "OriginalPauseMenu"}, {"name", "PauseMenu"}});
    return {{"type", "StudioStandIn"},
            {"name", "Studio"},
            {"settings", {{"collision_mesh", std::string(STUDIO_DIR) + "/collision"}}},
            {"children", std::move(children)}};
}

}  // namespace

bool write_studio(const std::filesystem::path& root) {
    const std::filesystem::path studio = root / STUDIO_DIR;
    bool ok = true;
    ok &= write_mesh(studio / "scenery.wmesh", *studio_scenery_mesh());
    ok &= write_mesh(studio / "collision.wmesh", *studio_collision_mesh());
    ok &= write_json(studio / "data" / "manifest.json", {{"level", "studio"}, {"spawn", {{"pos", export_point(STUDIO_SPAWN)}}}});
    std::filesystem::create_directories((root / STUDIO_SCENE_FILE).parent_path());
    ok &= write_json(root / STUDIO_SCENE_FILE, studio_scene());
    std::printf("%s the studio stand-in under %s\n", ok ? "Wrote" : "FAILED writing", root.string().c_str());
    return ok;
}

}  // namespace demo
