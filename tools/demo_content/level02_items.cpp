// Level 02's stick of dynamite: outside the paddock's corner nearest the start, off the way from the
// start to the pen and the hill, so that the bang carries to the bull asleep by the gate while the
// blast reaches nobody.
#include "tools/demo_content/level02_items.h"

#include "tools/demo_content/demo_shapes.h"

namespace demo {
namespace {

constexpr int DYNAMITE_RES = 150;
constexpr int FUSE_MS = 4000;
constexpr Vec3 DYNAMITE_AT{-5.5f, 0.0f, -17.5f};
constexpr int DYNAMITE_YAW_UNITS = 300;

}  // namespace

void add_level02_items(json& entities) {
    entities.push_back({{"class_id", DYNAMITE_CLASS}, {"class_name", "Dynamite"}, {"model_res", LEVEL02_DYNAMITE_MODEL},
                        {"res", DYNAMITE_RES}, {"pos", export_point(DYNAMITE_AT)}, {"rot", {0, DYNAMITE_YAW_UNITS, 0}},
                        {"props", {{"0x0", FUSE_MS}}}});
}

json level02_dynamite_model() { return {{"directory", "assets/items/dynamite"}, {"idle", ""}}; }

}  // namespace demo
