// Level 01's disguises: where the costume and the bushes stand.
#include "tools/demo_content/level01_disguises.h"

#include <string>

#include "tools/demo_content/demo_shapes.h"

namespace demo {

namespace {

using engine::Vec3;
using nlohmann::json;

constexpr int SHEEP_COSTUME_CLASS = 80, BUSH_CLASS = 48;
constexpr int COSTUME_RES = 140, FIRST_BUSH_RES = 141;
// (x, y, z): the costume on the flat field left of the path; one bush on the ramp up to the plateau,
// one inside the pen between Dulo's round and the goal, more than a metre from his route and well away
// from the flock. A bush settles onto the ground under it, so it is given a little above.
constexpr Vec3 COSTUME_AT{-4.0f, 0.0f, -6.0f};
constexpr Vec3 BUSHES_AT[] = {{7.0f, 1.5f, 10.0f}, {11.5f, 2.5f, 12.5f}};

}  // namespace

void add_level01_disguise_models(json& models) {
    models[std::to_string(SHEEP_COSTUME_MODEL)] = {{"directory", "assets/items/sheep_costume"}, {"idle", ""}};
    models[std::to_string(BUSH_MODEL)] = {{"directory", "assets/items/bush_world"}, {"idle", "stand1"}};
}

void add_level01_disguises(json& entities) {
    entities.push_back(entity(SHEEP_COSTUME_CLASS, "SheepCostume", SHEEP_COSTUME_MODEL, COSTUME_RES, COSTUME_AT));
    int res = FIRST_BUSH_RES;
    for (const Vec3& at : BUSHES_AT) entities.push_back(entity(BUSH_CLASS, "Bush", BUSH_MODEL, res++, at));
}

}  // namespace demo
