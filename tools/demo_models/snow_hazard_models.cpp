// The snow hazards' models, low boxes with their colours baked in.
#include "tools/demo_models/snow_hazard_models.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

using engine::Vec3;

const Vec3 ICE(0.62f, 0.8f, 0.95f), ICE_TOP(0.85f, 0.93f, 1.0f), SNOW(0.93f, 0.95f, 0.99f), CRUST(0.8f, 0.84f, 0.9f);

// The block: a 1.2 m cube of pale blue ice with a frosted top and darker cracks on its sides. At rest
// ("stand2") it keeps still; afloat ("stand1") it bobs a little.
ModelSpec ice_block() {
    ModelSpec m;
    m.folder = "assets/models/ice_block";
    m.scene_root = "IceBlock";
    m.joints = {{-1, {0, 0, 0}}};
    m.parts = {{0, {0, 0.58f, 0}, {1.2f, 1.16f, 1.2f}, ICE},
               {0, {0, 1.18f, 0}, {1.16f, 0.04f, 1.16f}, ICE_TOP},
               {0, {0.25f, 0.6f, 0.61f}, {0.05f, 0.9f, 0.02f}, Vec3(0.45f, 0.62f, 0.8f)},
               {0, {-0.61f, 0.4f, -0.2f}, {0.02f, 0.5f, 0.05f}, Vec3(0.45f, 0.62f, 0.8f)}};
    m.clips = {
        {"stand2", 1.0f, {}, [](float, float, Pose&) {}},
        {"stand1", 2.0f, {}, [](float ph, float, Pose& p) {
             p.has_root_position = true;
             p.root_position = Vec3(0, 0.03f * std::sin(ph), 0);
             p.rotations[0].z = 0.03f * std::sin(ph + 1.0f);
         }},
    };
    return m;
}

// Four pieces round the middle, each on its own joint; broken, they tip apart and sink below the
// ground within `length` seconds, with the crack at the start.
ModelSpec breaking(const char* folder, const char* root, Vec3 half, Vec3 colour, Vec3 top, float length, float sink) {
    ModelSpec m;
    m.folder = folder;
    m.scene_root = root;
    m.joints.push_back({-1, {0, 0, 0}});
    const float sx[] = {-1, 1, -1, 1}, sz[] = {-1, -1, 1, 1};
    for (int k = 0; k < 4; ++k) {
        const Vec3 hinge(sx[k] * half.x * 0.5f, 0, sz[k] * half.z * 0.5f);
        m.joints.push_back({0, hinge});
        m.parts.push_back({k + 1, {0, half.y, 0}, {half.x - 0.03f, half.y * 2.0f, half.z - 0.03f}, colour});
        m.parts.push_back({k + 1, {0, half.y * 2.0f, 0}, {half.x - 0.05f, 0.02f, half.z - 0.05f}, top});
    }
    m.clips = {
        {"stand0", 1.0f, {}, [](float, float, Pose&) {}},
        {"explod1", length, {{0.0, SNOW_CRACK_SOUND}}, [=](float, float t, Pose& p) {
             const float tip = ease(t, length * 0.5f);
             for (int k = 0; k < 4; ++k) p.rotations[size_t(k + 1)] = Vec3(0.7f * sz[k] * tip, 0.2f * sx[k] * tip, -0.7f * sx[k] * tip);
             p.has_root_position = true;
             p.root_position = Vec3(0, -sink * ease(t - length * 0.3f, length * 0.7f), 0);
         }},
    };
    return m;
}

// The plate: a grey stone ring round a blue plate; pressed ("on") it sits a little lower.
ModelSpec ice_plate() {
    ModelSpec m;
    m.folder = "assets/models/ice_plate";
    m.scene_root = "IcePlate";
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 0, 0}}};
    const Vec3 stone(0.5f, 0.5f, 0.55f), plate(0.3f, 0.5f, 0.85f);
    m.parts = {{0, {0, 0.03f, 0.5f}, {1.1f, 0.06f, 0.1f}, stone}, {0, {0, 0.03f, -0.5f}, {1.1f, 0.06f, 0.1f}, stone},
               {0, {0.5f, 0.03f, 0}, {0.1f, 0.06f, 0.9f}, stone},  {0, {-0.5f, 0.03f, 0}, {0.1f, 0.06f, 0.9f}, stone},
               {1, {0, 0.05f, 0}, {0.9f, 0.06f, 0.9f}, plate}};
    m.clips = {
        {"off", 0.5f, {}, [](float, float, Pose&) {}},
        {"on", 0.5f, {}, [](float, float, Pose& p) {
             p.has_root_position = true;
             p.root_position = Vec3(0, -0.04f, 0);
         }},
    };
    return m;
}

// The door: a plank door in a stone frame that sinks into the ground as it opens.
ModelSpec ice_door() {
    constexpr float MOVE = 1.0f, DEPTH = 2.2f;
    ModelSpec m;
    m.folder = "assets/models/ice_door";
    m.scene_root = "IceDoor";
    m.joints = {{-1, {0, 0, 0}}};
    const Vec3 wood(0.45f, 0.32f, 0.2f), dark(0.3f, 0.2f, 0.12f);
    m.parts = {{0, {0, 1.0f, 0}, {2.0f, 2.0f, 0.2f}, wood}, {0, {0, 0.5f, 0.11f}, {1.9f, 0.12f, 0.02f}, dark},
               {0, {0, 1.5f, 0.11f}, {1.9f, 0.12f, 0.02f}, dark}, {0, {0, 2.02f, 0}, {2.0f, 0.04f, 0.2f}, SNOW}};
    auto at = [](float depth) {
        return [depth](float, float, Pose& p) {
            p.has_root_position = true;
            p.root_position = Vec3(0, -depth, 0);
        };
    };
    m.clips = {
        {"closed", 1.0f, {}, at(0.0f)},
        {"open", 1.0f, {}, at(DEPTH)},
        {"mv_open", MOVE, {}, [=](float, float t, Pose& p) {
             p.has_root_position = true;
             p.root_position = Vec3(0, -DEPTH * ease(t, MOVE), 0);
         }},
        {"mv_close", MOVE, {}, [=](float, float t, Pose& p) {
             p.has_root_position = true;
             p.root_position = Vec3(0, -DEPTH * (1.0f - ease(t, MOVE)), 0);
         }},
    };
    return m;
}

}  // namespace

std::vector<ModelSpec> snow_hazard_models() {
    return {ice_block(),
            breaking("assets/models/thin_ice", "ThinIce", Vec3(1.0f, 0.03f, 1.0f), ICE, ICE_TOP, 0.8f, 0.4f),
            breaking("assets/models/snow_crust", "SnowCrust", Vec3(1.0f, 0.7f, 0.35f), CRUST, SNOW, 1.2f, 1.8f),
            ice_plate(), ice_door()};
}

void add_ice_push_clips(ModelSpec& wolf) {
    // The wolf's joints are named by index in its own rig; here it only leans its whole body.
    wolf.clips.push_back({"ice_push_start", 0.3f, {}, [](float, float t, Pose& p) {
                              p.rotations[0].x = 0.15f * ease(t, 0.3f);
                          }});
    wolf.clips.push_back({"ice_push_end", 0.35f, {}, [](float, float t, Pose& p) {
                              p.rotations[0].x = 0.15f - 0.35f * std::sin(3.14159f * std::clamp(t / 0.35f, 0.0f, 1.0f));
                          }});
}

}  // namespace demo
