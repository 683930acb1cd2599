// Level 02's lures and blowers, all off the way from the start to the pen and the hill. The second
// lettuce lies behind the pen, a little more than 6 m from the nearest sheep, so that it draws none
// until the wolf brings it closer. The perfume and the fan lie left of the bull's paddock, the hair
// dryer right of the way up the valley. The magnet lies in the corner between the paddock and the
// boulder, among six metal boxes: five loose and one anchored against the paddock's fence.
#include "tools/demo_content/level02_lures.h"

#include <string>

#include "tools/demo_content/demo_shapes.h"
#include "tools/demo_content/level02_shared.h"

namespace demo {
namespace {

constexpr int PERFUME_CLASS = 39, HAIR_DRYER_CLASS = 58;
constexpr int LEVEL02_LETTUCE_MODEL = 41;   // the level's lettuce folder
constexpr int PERFUME_MODEL = 46, HAIR_DRYER_MODEL = 48;
constexpr int LEVEL02_LETTUCE_RES = 121, PERFUME_RES = 160, LURE_FAN_RES = 161, HAIR_DRYER_RES = 162;
constexpr Vec3 PEN_LETTUCE{-17.5f, 0.0f, 12.5f};
constexpr Vec3 PERFUME_AT{-3.5f, 0.0f, -11.5f};
constexpr Vec3 LURE_FAN_AT{-3.5f, 0.0f, -9.5f};
constexpr Vec3 HAIR_DRYER_AT{2.5f, 0.0f, -5.5f};

constexpr const char* METAL_YARD_SCENE = "scenes/levels/Level02MetalYard.scene.json";
constexpr Vec3 MAGNET_AT{-16.0f, 0.0f, -4.5f};
constexpr float BOX_HALF = 0.25f, BOX_MASS = 4.0f;
struct Box {
    Vec3 at;   // the box's base on the ground
    bool anchored;
};
constexpr Box BOXES[] = {
    {{-17.0f, 0.0f, -6.5f}, false}, {{-16.0f, 0.0f, -6.6f}, false}, {{-15.0f, 0.0f, -6.4f}, false},
    {{-17.6f, 0.0f, -5.4f}, false}, {{-14.6f, 0.0f, -5.5f}, false}, {{-18.6f, 0.0f, -4.0f}, true},
};

json vec(const Vec3& v) { return json::array({v.x, v.y, v.z}); }

}  // namespace

void add_level02_lure_models(json& models) {
    models[std::to_string(PERFUME_MODEL)] = {{"directory", "assets/items/perfume"}, {"idle", ""}};
    models[std::to_string(LEVEL02_FAN_MODEL)] = {{"directory", "assets/items/fan"}, {"idle", ""}};
    models[std::to_string(HAIR_DRYER_MODEL)] = {{"directory", "assets/models/hair_dryer"}, {"idle", ""}};
}

void add_level02_lure_entities(json& entities) {
    entities.push_back(entity(LETTUCE_CLASS, "Salad", LEVEL02_LETTUCE_MODEL, LEVEL02_LETTUCE_RES, PEN_LETTUCE, 0));
    entities.push_back(entity(PERFUME_CLASS, "Perfume", PERFUME_MODEL, PERFUME_RES, PERFUME_AT, 0));
    entities.push_back(entity(FAN_CLASS, "Fan", LEVEL02_FAN_MODEL, LURE_FAN_RES, LURE_FAN_AT, 0));
    entities.push_back(entity(HAIR_DRYER_CLASS, "HairDryer", HAIR_DRYER_MODEL, HAIR_DRYER_RES, HAIR_DRYER_AT, 0));
}

bool write_level02_metal_yard(const std::filesystem::path& root) {
    json children = json::array();
    children.push_back({{"type", "MagnetItem"},
                        {"name", "Magnet"},
                        {"settings", {{"item_id", "lvl_02:magnet"}, {"class_id", 66}, {"position", vec(MAGNET_AT)}}}});
    int n = 0;
    for (const Box& box : BOXES) {
        json settings = {{"position", vec(box.at + Vec3(0.0f, BOX_HALF + 0.01f, 0.0f))},
                         {"mass", BOX_MASS},
                         {"collision_layer", 1},
                         {"collision_mask", 1},
                         {"shapes", json::array({{{"type", "box"}, {"half_extents", vec(Vec3(BOX_HALF))}}})}};
        if (box.anchored) settings["anchored"] = true;
        children.push_back({{"type", "MagneticItemTarget"},
                            {"name", "MetalBox_" + std::to_string(++n)},
                            {"settings", std::move(settings)},
                            {"children", json::array({{{"type", "MeshInstance"},
                                                       {"name", "Visual"},
                                                       {"settings", {{"mesh", "assets/models/metal_box/worn"}}}}})}});
    }
    return write_json(root / METAL_YARD_SCENE,
                      {{"type", "Node3D"}, {"name", "MetalYard"}, {"children", std::move(children)}});
}

}  // namespace demo
