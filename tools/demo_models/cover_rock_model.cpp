// Level 02's cover rock: a grey boulder of layers on a flat base, 1.4 m wide, 1.2 m deep and 1.1 m
// high (the box of its "HiddenRocks" record, its origin at the middle of its base), with a patch of
// snow on top. The wolf's back presses onto its layers when it hides against it.
#include "tools/demo_models/cover_rock_model.h"

#include <algorithm>
#include <cmath>

namespace demo {

std::vector<ModelSpec> cover_rock_models() {
    ModelSpec m;
    m.folder = "assets/models/cover_rock";
    m.scene_root = "CoverRock";
    m.is_static = true;
    constexpr int LAYERS = 8;
    constexpr float HALF_X = 0.7f, HALF_Y = 0.55f, HALF_Z = 0.6f;
    const engine::Vec3 grey(0.52f, 0.51f, 0.5f), dark(0.41f, 0.4f, 0.4f), snow(0.93f, 0.95f, 0.99f);
    for (int k = 0; k < LAYERS; ++k) {
        const float y = (float(k) + 0.5f) * (2.0f * HALF_Y / LAYERS);   // from the base up
        const float t = (y - HALF_Y) / HALF_Y;
        const float across = std::sqrt(std::max(0.0f, 1.0f - t * t));
        const float w = std::max(0.3f, 2.0f * HALF_X * across), d = std::max(0.26f, 2.0f * HALF_Z * across);
        m.parts.push_back({0, {0, y, 0}, {w, 2.0f * HALF_Y / LAYERS, d}, k % 2 ? dark : grey});
    }
    m.parts.push_back({0, {0, 2.0f * HALF_Y - 0.03f, 0}, {0.4f, 0.06f, 0.36f}, snow});
    m.collision_boxes.push_back({engine::Vec3(-70, -110, -60), engine::Vec3(70, 0, 60)});
    return {m};
}

}  // namespace demo
