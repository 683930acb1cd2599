// Level 03's seesaw board: a plank 6 m long and 1.4 m wide, its top 0.2 m above the pivot (the board
// box of the level's seesaw record), with iron bands and a painted stripe at each end. The pivot's
// trestle is part of the level's scenery, since the board tilts and the trestle does not.
#include "tools/demo_models/seesaw_models.h"

namespace demo {

std::vector<ModelSpec> seesaw_models() {
    ModelSpec m;
    m.folder = "assets/models/seesaw";
    m.scene_root = "Seesaw";
    m.is_static = true;
    const engine::Vec3 wood(0.58f, 0.42f, 0.25f), dark(0.42f, 0.3f, 0.18f), iron(0.3f, 0.3f, 0.33f), paint(0.85f, 0.3f, 0.15f);
    constexpr float LENGTH = 6.0f, WIDTH = 1.4f, THICK = 0.16f, TOP = 0.2f;
    m.parts.push_back({0, {0, TOP - THICK / 2, 0}, {LENGTH, THICK, WIDTH}, wood});
    for (float x : {-2.0f, -1.0f, 0.0f, 1.0f, 2.0f}) m.parts.push_back({0, {x, TOP + 0.005f, 0}, {0.12f, 0.02f, WIDTH}, dark});
    for (float x : {-2.9f, 2.9f}) m.parts.push_back({0, {x, TOP + 0.006f, 0}, {0.2f, 0.02f, WIDTH}, paint});
    m.parts.push_back({0, {0, TOP - THICK - 0.05f, 0}, {0.3f, 0.1f, WIDTH + 0.1f}, iron});
    m.collision_boxes.push_back({engine::Vec3(-300, -20, -70), engine::Vec3(300, -4, 70)});
    return {m};
}

}  // namespace demo
