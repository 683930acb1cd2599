// The items' own models: a stick that lies, is held and burns; a burst of fire; a heap of rocks that
// crumbles into the ground.
#include "tools/demo_models/item_models.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

using engine::Vec3;

// The stick of dynamite: a bundle of three red sticks with a band and a fuse, lying along z. Lying
// ("objet") and held ("link") it keeps still; lit ("stand1") it trembles a little and its spark at
// the fuse's end bobs.
ModelSpec stick() {
    ModelSpec m;
    m.folder = "assets/items/dynamite";
    m.scene_root = "DynamiteStick";
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 0.14f, 0.3f}}};   // the bundle, and the spark at the fuse's end
    const Vec3 red(0.82f, 0.14f, 0.1f), band(0.95f, 0.85f, 0.55f), fuse(0.22f, 0.18f, 0.14f), spark(1.0f, 0.75f, 0.2f);
    const Vec3 size(0.1f, 0.1f, 0.42f);
    m.parts = {
        {0, {-0.055f, 0.05f, 0}, size, red}, {0, {0.055f, 0.05f, 0}, size, red}, {0, {0, 0.14f, 0}, size, red},
        {0, {0, 0.095f, 0.1f}, {0.23f, 0.2f, 0.05f}, band}, {0, {0, 0.14f, 0.25f}, {0.02f, 0.02f, 0.08f}, fuse},
        {1, {0, 0, 0}, {0.05f, 0.05f, 0.05f}, spark},
    };
    auto still = [](float, float, Pose&) {};
    m.clips = {
        {"objet", 1.0f, {}, still},
        {"link", 1.0f, {}, still},
        {"stand1", 0.5f, {}, [](float ph, float, Pose& p) {
             p.rotations[0].y = 0.04f * std::sin(3.0f * ph);
             p.rotations[1] = Vec3(0.5f * std::sin(2.0f * ph), ph, 0.0f);
         }},
    };
    return m;
}

// The explosion: a fireball with eight flames folded up over it that burst outward and sink away, with
// the bang at its start.
ModelSpec explosion() {
    constexpr int FLAMES = 8;
    constexpr float LENGTH = 1.2f, FLAME = 1.6f;
    ModelSpec m;
    m.folder = "assets/items/dynamite/explosion";
    m.scene_root = "Explosion";
    m.joints.push_back({-1, {0, 0.4f, 0}});
    const Vec3 heart(1.0f, 0.95f, 0.6f), flame(1.0f, 0.55f, 0.1f), smoke(0.35f, 0.3f, 0.28f);
    m.parts.push_back({0, Vec3(0), Vec3(1.1f), heart});
    for (int i = 0; i < FLAMES; ++i) {
        m.joints.push_back({0, {0, 0, 0}});
        m.parts.push_back({i + 1, Vec3(0, FLAME * 0.5f, 0), Vec3(0.45f, FLAME, 0.45f), i % 2 ? flame : smoke});
        m.parts.push_back({i + 1, Vec3(0, FLAME, 0), Vec3(0.7f), flame});
    }
    m.clips = {
        {"boom", LENGTH, {{0.0, EXPLOSION_BANG_SOUND}}, [=](float, float t, Pose& p) {
             const float burst = ease(t, 0.35f);
             p.rotations[0].y = 1.5f * t;
             for (int i = 1; i <= FLAMES; ++i) {
                 // Each flame leans out from upright toward the ground round the fireball.
                 p.rotations[size_t(i)] = Vec3(0.0f, engine::TAU * float(i - 1) / FLAMES, 1.35f * burst);
             }
             p.has_root_position = true;
             p.root_position = Vec3(0, 0.4f + 0.6f * burst - 2.5f * ease(t - 0.6f, 0.6f), 0);
         }},
    };
    return m;
}

// The heap of breakable rocks: six boulders piled 2.6 m high on a 2.6 m base. Whole ("stand1") it
// keeps still; blasted ("boom01") its boulders tumble apart and the heap sinks into the ground.
ModelSpec rock_heap() {
    ModelSpec m;
    m.folder = "assets/levels/lvl_01/models/34";
    m.scene_root = "RockHeap";
    m.joints.push_back({-1, {0, 0, 0}});
    struct Boulder {
        Vec3 at, size;
    };
    const Boulder boulders[] = {
        {{-0.7f, 0.55f, 0.1f}, {1.2f, 1.1f, 1.3f}}, {{0.65f, 0.5f, -0.2f}, {1.3f, 1.0f, 1.2f}},
        {{0.0f, 0.45f, 0.7f}, {1.1f, 0.9f, 1.0f}},  {{-0.2f, 1.5f, -0.1f}, {1.2f, 1.0f, 1.1f}},
        {{0.5f, 1.35f, 0.45f}, {0.8f, 0.8f, 0.8f}}, {{0.0f, 2.2f, 0.1f}, {0.8f, 0.8f, 0.8f}},
    };
    const Vec3 stone(0.55f, 0.5f, 0.45f), dark(0.42f, 0.38f, 0.34f), moss(0.45f, 0.55f, 0.32f);
    int i = 0;
    for (const Boulder& b : boulders) {
        m.joints.push_back({0, b.at});
        m.parts.push_back({i + 1, Vec3(0), b.size, i % 2 ? dark : stone});
        m.parts.push_back({i + 1, Vec3(0, b.size.y * 0.5f, 0), Vec3(b.size.x * 0.6f, 0.06f, b.size.z * 0.6f), moss});
        ++i;
    }
    const int count = i;
    m.clips = {
        {"stand1", 1.0f, {}, [](float, float, Pose&) {}},
        {"boom01", 1.5f, {}, [=](float, float t, Pose& p) {
             const float fall = ease(t, 1.5f);
             for (int k = 1; k <= count; ++k) p.rotations[size_t(k)] = Vec3(1.2f * fall * (k % 2 ? 1.0f : -1.0f), 0.8f * fall * float(k), 0.6f * fall);
             p.has_root_position = true;
             p.root_position = Vec3(0, -3.0f * fall * fall, 0);
         }},
    };
    return m;
}

}  // namespace

std::vector<ModelSpec> item_models() { return {stick(), explosion(), rock_heap()}; }

}  // namespace demo
