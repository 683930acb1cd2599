// The lures' and blowers' models:
// - the lettuce (assets/models/lettuce): a clump of leaves round a pale heart, its leaves on a joint of
//   their own; "objet" lying and "link" held keep still, "appear" grows it up out of the ground;
// - the fan (assets/items/fan/worn): a grey housing on a handle with three pale blades on a hub that
//   turns; "objet", "link" still, "standv1b" spinning up, "standv1" spinning, "walkv1" spinning with a
//   sway while the wolf turns; it points along +z, the way the wolf faces;
// - the perfume (assets/items/perfume/worn): a pink bottle with a gold cap, "objet" and "link";
// - the hair dryer (assets/models/hair_dryer, level 02's converted model): a red body and nozzle on a
//   dark grip, "objet", "link", "standv1" humming, "walkv1" humming with a sway;
// - the magnet (assets/models/magnet) and its metal box (assets/models/metal_box), static models.
#include "tools/demo_models/lure_models.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

using engine::Vec3;

ModelSpec lettuce() {
    ModelSpec m;
    m.folder = "assets/models/lettuce";
    m.scene_root = "Lettuce";
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 0.03f, 0}}};   // the root and the leaves
    const Vec3 heart(0.75f, 0.9f, 0.45f), leaf(0.35f, 0.7f, 0.2f), dark(0.22f, 0.5f, 0.15f);
    m.parts = {
        {1, {0, 0.06f, 0}, {0.2f, 0.18f, 0.2f}, heart},
        {1, {0.1f, 0.03f, 0}, {0.08f, 0.12f, 0.26f}, leaf},   {1, {-0.1f, 0.03f, 0}, {0.08f, 0.12f, 0.26f}, leaf},
        {1, {0, 0.03f, 0.1f}, {0.26f, 0.12f, 0.08f}, leaf},   {1, {0, 0.03f, -0.1f}, {0.26f, 0.12f, 0.08f}, leaf},
        {0, {0, 0.015f, 0}, {0.34f, 0.03f, 0.34f}, dark},
    };
    m.clips = {
        {"objet", 1.0f, {}, still},
        {"link", 1.0f, {}, still},
        // Pushes up out of the ground, its leaves unfolding with a little shake.
        {"appear", 1.0f, {}, [](float, float t, Pose& p) {
             const float up = ease(t, 0.7f);
             p.has_root_position = true;
             p.root_position = Vec3(0, -0.25f * (1.0f - up), 0);
             p.rotations[1].y = 1.2f * (1.0f - up);
             p.rotations[1].x = 0.15f * std::sin(12.0f * t) * (1.0f - ease(t, 1.0f));
         }},
    };
    return m;
}

ModelSpec fan() {
    ModelSpec m;
    m.folder = "assets/items/fan";
    m.scene_root = "Fan";
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 0.22f, 0.08f}}};   // the body, and the hub the blades turn on
    const Vec3 grey(0.55f, 0.58f, 0.62f), dark(0.25f, 0.27f, 0.3f), blade(0.75f, 0.88f, 0.97f);
    m.parts = {
        {0, {0, 0.08f, 0}, {0.05f, 0.16f, 0.05f}, dark},       // the handle
        {0, {0, 0.22f, 0}, {0.12f, 0.12f, 0.14f}, grey},       // the motor housing
        {1, {0, 0, 0.02f}, {0.05f, 0.05f, 0.03f}, dark},       // the hub
        {1, {0, 0.1f, 0.02f}, {0.05f, 0.16f, 0.01f}, blade},   // three blades round it
        {1, {0.087f, -0.05f, 0.02f}, {0.14f, 0.06f, 0.01f}, blade},
        {1, {-0.087f, -0.05f, 0.02f}, {0.14f, 0.06f, 0.01f}, blade},
    };
    constexpr float TURNS_PER_SECOND = 8.0f;
    auto spin = [](float sway) {
        return [sway](float, float t, Pose& p) {
            p.rotations[1].z = engine::TAU * TURNS_PER_SECOND * t;
            p.rotations[0].y = sway * std::sin(engine::TAU * t * 2.0f);
        };
    };
    m.clips = {
        {"objet", 1.0f, {}, still},
        {"link", 1.0f, {}, still},
        // Spinning up over half a second: the turned angle grows with the square of the time.
        {"standv1b", 0.5f, {}, [](float, float t, Pose& p) {
             p.rotations[1].z = engine::TAU * TURNS_PER_SECOND * t * t;
         }},
        {"standv1", 0.5f, {}, spin(0.0f)},
        {"walkv1", 0.5f, {}, spin(0.12f)},
    };
    return m;
}

ModelSpec perfume() {
    ModelSpec m;
    m.folder = "assets/items/perfume";
    m.scene_root = "Perfume";
    m.joints = {{-1, {0, 0, 0}}};
    const Vec3 glass(0.92f, 0.55f, 0.85f), shine(1.0f, 0.85f, 0.98f), gold(0.85f, 0.7f, 0.25f);
    m.parts = {
        {0, {0, 0.08f, 0}, {0.14f, 0.16f, 0.1f}, glass},
        {0, {-0.04f, 0.11f, 0.051f}, {0.03f, 0.06f, 0.005f}, shine},
        {0, {0, 0.18f, 0}, {0.05f, 0.05f, 0.05f}, gold},
        {0, {0, 0.22f, 0}, {0.03f, 0.03f, 0.03f}, gold},
    };
    m.clips = {{"objet", 1.0f, {}, still}, {"link", 1.0f, {}, still}};
    return m;
}

ModelSpec hair_dryer() {
    ModelSpec m;
    m.folder = "assets/models/hair_dryer";
    m.scene_root = "HairDryer";
    m.joints = {{-1, {0, 0, 0}}};
    const Vec3 body(0.85f, 0.3f, 0.35f), dark(0.35f, 0.12f, 0.15f), vent(0.2f, 0.2f, 0.22f);
    m.parts = {
        {0, {0, 0.05f, 0}, {0.05f, 0.12f, 0.06f}, dark},        // the grip
        {0, {0, 0.15f, 0.02f}, {0.1f, 0.1f, 0.14f}, body},       // the body
        {0, {0, 0.15f, 0.14f}, {0.07f, 0.07f, 0.12f}, body},     // the nozzle, along +z
        {0, {0, 0.15f, 0.205f}, {0.06f, 0.06f, 0.01f}, vent},
        {0, {0, 0.15f, -0.055f}, {0.08f, 0.08f, 0.01f}, vent},
    };
    auto hum = [](float sway) {
        return [sway](float ph, float, Pose& p) {
            p.rotations[0].x = 0.02f * std::sin(8.0f * ph);   // the motor's tremble
            p.rotations[0].y = sway * std::sin(ph);
        };
    };
    m.clips = {{"objet", 1.0f, {}, still}, {"link", 1.0f, {}, still}, {"standv1", 0.5f, {}, hum(0.0f)}, {"walkv1", 0.5f, {}, hum(0.12f)}};
    return m;
}

ModelSpec magnet() {
    ModelSpec m;
    m.folder = "assets/models/magnet";
    m.scene_root = "Magnet";
    m.is_static = true;
    const Vec3 red(0.85f, 0.15f, 0.12f), steel(0.82f, 0.84f, 0.88f);
    m.parts = {
        {0, {0, 0.03f, -0.05f}, {0.24f, 0.06f, 0.06f}, red},   // the bend
        {0, {-0.09f, 0.03f, 0.05f}, {0.06f, 0.06f, 0.16f}, red}, {0, {0.09f, 0.03f, 0.05f}, {0.06f, 0.06f, 0.16f}, red},
        {0, {-0.09f, 0.03f, 0.15f}, {0.06f, 0.06f, 0.04f}, steel}, {0, {0.09f, 0.03f, 0.15f}, {0.06f, 0.06f, 0.04f}, steel},
    };
    return m;
}

ModelSpec metal_box() {
    ModelSpec m;
    m.folder = "assets/models/metal_box";
    m.scene_root = "MetalBox";
    m.is_static = true;
    const Vec3 steel(0.6f, 0.63f, 0.68f), rivet(0.35f, 0.37f, 0.4f);
    // Centred on its origin, as the rigid body that carries it.
    m.parts = {{0, {0, 0, 0}, {0.5f, 0.5f, 0.5f}, steel}, {0, {0, 0, 0}, {0.52f, 0.08f, 0.52f}, rivet}};
    return m;
}

}  // namespace

std::vector<ModelSpec> lure_models() { return {lettuce(), fan(), perfume(), hair_dryer(), magnet(), metal_box()}; }

void add_blower_clips(ModelSpec& wolf, const std::function<void(float lift, float ph, Pose&)>& hold,
                      const std::function<void(float ph, Pose&)>& shuffle) {
    // Holds the blower out before it, bracing against the wind with a little sway...
    wolf.clips.push_back({"fan_blow_idle", 2.0f, {}, [hold](float ph, float, Pose& p) { hold(0.3f, ph, p); }});
    // ...and steps round on the spot while it turns, the blower still held out.
    wolf.clips.push_back({"fan_blow_turn", 0.8f, {}, [hold, shuffle](float ph, float, Pose& p) {
                              shuffle(ph, p);
                              hold(0.3f, ph, p);
                          }});
}

}  // namespace demo
