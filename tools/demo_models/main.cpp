// demo_models: writes the demo content's models in the exported formats the game reads: a static
// crate with collision boxes, a sheep and level 01's sleeping sheep, the wolf, the sheepdog, a lettuce,
// level 02's boulder, snowball, bull, piranha and shark, level 01's birds, butterflies and cactus, a
// dynamite bundle, a flute, the dizzy stars of the run crash and the void impact's burst; and the items'
// own models (item_models.cpp): the thrown stick of dynamite, its explosion and level 01's breakable rocks;
// and the lures' and blowers' (lure_models.cpp): the lettuce, the fan, the perfume, the hair dryer, the
// magnet and its metal box, with the wolf's stance while it blows.
// Each is a model folder with its rig "worn_data.json", clip
// library "animations.wclips", model scene "worn.scene.json" and mesh "worn". The crate, sheep and wolf also get the mesh exports
// "<name>_data.json" under assets/models, which build_native_resources turns into their meshes, as
// for exported models; the others' meshes are built here. The wolf's clip records are kept in step
// with its clips. The shapes are low-polygon boxes, one joint per vertex, shading baked into the
// vertex colours.
//   demo_models [--root DIR]     (run from the repository root)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "../demo_content/demo_clips.h"
#include "tools/demo_models/dulo_reaction_clips.h"
#include "tools/demo_models/bush_clips.h"
#include "tools/demo_models/catapult_models.h"
#include "tools/demo_models/disguise_models.h"
#include "tools/demo_models/elastic_models.h"
#include "tools/demo_models/item_models.h"
#include "tools/demo_models/cover_rock_model.h"
#include "tools/demo_models/prop_models.h"
#include "tools/demo_models/mailbox_models.h"
#include "tools/demo_models/lure_models.h"
#include "tools/demo_models/tool_models.h"
#include "tools/demo_models/mine_models.h"
#include "tools/demo_models/model_spec.h"
#include "models/model_rig.h"
#include "models/native_resource_builder.h"
#include "engine/core/math.h"
#include "engine/render/clip_library.h"
#include "data/game_space.h"
#include "tools/demo_models/climb_cover_records.h"
#include "tools/demo_models/frozen_models.h"
#include "tools/demo_models/geyser_models.h"
#include "tools/demo_models/snow_hazard_models.h"
#include "tools/demo_models/raft_models.h"
#include "tools/demo_models/crane_models.h"
#include "tools/demo_models/seesaw_models.h"
#include "tools/demo_models/switch_models.h"

namespace {

using engine::Vec3;
using nlohmann::json;
using woolbane::ModelRig;
using woolbane::RigClip;
using woolbane::RigJoint;
using woolbane::SoundCue;
namespace fs = std::filesystem;

constexpr float CLIP_FPS = 15.0f;
constexpr int UNTEXTURED_PAGE = -1;

using demo::ClipSpec;
using demo::Pose;
using demo::ModelSpec;
using demo::Part;

using demo::joint_name;

std::vector<Vec3> global_rests(const ModelSpec& m) {
    std::vector<Vec3> out;
    for (const RigJoint& j : m.joints) out.push_back(j.offset + (j.parent >= 0 ? out[size_t(j.parent)] : Vec3(0.0f)));
    return out;
}

// Shading baked per face: light from above and slightly from the front.
float face_shade(const Vec3& normal) {
    if (normal.y > 0.5f) return 1.0f;
    if (normal.y < -0.5f) return 0.55f;
    if (std::fabs(normal.z) > 0.5f) return normal.z > 0 ? 0.9f : 0.75f;
    return 0.8f;
}

struct MeshData {
    json verts = json::array(), cols = json::array(), uvs = json::array(), bones = json::array(), weights = json::array();
    std::vector<Vec3> points;
    std::vector<int> joints;
};

void add_box(MeshData& mesh, const Vec3& center, const Vec3& size, const Vec3& color, int joint, bool skinned) {
    const Vec3 h = size * 0.5f;
    // Each face: its normal and two axes spanning it (u x v = normal, counter-clockwise from outside).
    struct Face { Vec3 n, u, v; };
    const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        const Vec3 c = center + f.n * h;
        auto corner = [&](float a, float b) { return c + f.u * (a * glm::dot(glm::abs(f.u), h)) + f.v * (b * glm::dot(glm::abs(f.v), h)); };
        const Vec3 quad[4] = {corner(-1, -1), corner(1, -1), corner(1, 1), corner(-1, 1)};
        const int order[6] = {0, 1, 2, 0, 2, 3};
        const Vec3 shaded = glm::clamp(color * face_shade(f.n), Vec3(0.0f), Vec3(1.0f));
        for (int k : order) {
            const Vec3& p = quad[k];
            mesh.verts.push_back({p.x, p.y, p.z});
            mesh.cols.push_back({shaded.x, shaded.y, shaded.z});
            mesh.uvs.push_back({0.0, 0.0});
            if (skinned) {
                mesh.bones.push_back({joint, 0, 0, 0});
                mesh.weights.push_back({1.0, 0.0, 0.0, 0.0});
            }
            mesh.points.push_back(p);
            mesh.joints.push_back(joint);
        }
    }
}

bool write_text(const fs::path& path, const std::string& text) {
    std::error_code ec;
    fs::create_directories(path.parent_path(), ec);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    out.close();
    if (!out) {
        std::cerr << "cannot write " << path.string() << '\n';
        return false;
    }
    std::cout << "wrote " << path.string() << '\n';
    return true;
}

// Every model folder's own mesh "worn" is built here from the export data, the way the resource
// build turns an export into a mesh; the resource build itself writes its meshes beside the folders.
bool build_mesh_here(const fs::path& root, const ModelSpec& m, const json& export_data) {
    woolbane::NativeResourceBuilder builder(root.string());
    woolbane::NativeResourceBuilder::Step step;
    step.name = m.scene_root;
    step.output = m.folder + "/worn";
    step.surface_prefix = "mat_page_";
    step.skinned = !m.is_static;
    std::string error;
    auto mesh = builder.mesh_from_export_data(export_data, step, error);
    // Skinned meshes stay in export space (the joint palette maps them into the world); static ones
    // are mirrored into the world now.
    if (mesh && m.is_static) mesh = woolbane::GameSpace::mesh_from_export(*mesh);
    if (mesh && builder.save_mesh(*mesh, step.output, error)) {
        std::cout << "wrote " << (root / (step.output + ".wmesh")).string() << '\n';
        return true;
    }
    std::cerr << m.folder << ": " << error << '\n';
    return false;
}

bool write_model(const fs::path& root, const ModelSpec& m) {
    const bool skinned = !m.is_static;
    const std::vector<Vec3> rests = global_rests(m);
    MeshData mesh;
    for (const Part& p : m.parts) {
        const Vec3 at = p.center + (skinned ? rests[size_t(p.joint)] : Vec3(0.0f));
        add_box(mesh, at, p.size, p.color, p.joint, skinned);
    }

    // The mesh export: one untextured surface group.
    json group = {{"page", UNTEXTURED_PAGE}, {"verts", mesh.verts}, {"uvs", mesh.uvs}, {"cols", mesh.cols}};
    if (skinned) {
        group["bones"] = mesh.bones;
        group["weights"] = mesh.weights;
    }
    json export_data = skinned ? json{{"surfaces", {{"0", group}}}} : json{{"0", group}};
    bool ok = build_mesh_here(root, m, export_data);
    if (!m.export_name.empty())
        ok = write_text(root / "assets/models" / (m.export_name + "_data.json"), export_data.dump() + "\n") && ok;

    // The rig.
    ModelRig rig;
    rig.is_static = m.is_static;
    rig.raw_collision_boxes = m.collision_boxes;
    rig.joints = m.joints;
    woolbane::RigSurface surface;
    surface.verts = mesh.points;
    surface.bones = mesh.joints;
    rig.surfaces["0"] = surface;

    engine::ClipLibrary library;
    if (skinned) {
        // The library names the skeleton its clips address, so a viewer needs no rig file.
        std::vector<engine::RigJoint> skeleton;
        for (size_t j = 0; j < m.joints.size(); ++j) skeleton.push_back({joint_name(int(j)), m.joints[j].parent, m.joints[j].offset});
        if (!library.set_rig(std::move(skeleton))) ok = false;
    }
    for (const ClipSpec& spec : m.clips) {
        demo::SampledClip clip = demo::sample_clip(spec.name, spec.duration, CLIP_FPS, m.joints.size(), [&](float t, Pose& pose) {
            spec.pose(engine::TAU * t / spec.duration, t, pose);
        });
        clip.rig.sound_cues = spec.cues;
        rig.animations[spec.name] = std::move(clip.rig);
        if (!library.add_clip(std::move(clip.library))) ok = false;
    }
    ok = write_text(root / m.folder / ModelRig::FILE_NAME, ModelRig::to_json(rig).dump() + "\n") && ok;
    if (skinned) {
        const fs::path clips = root / m.folder / "animations.wclips";
        if (library.save(clips.string())) std::cout << "wrote " << clips.string() << '\n';
        else ok = false;
    }
    json scene = {{"type", m.scene_type},
                  {"name", m.scene_root},
                  {"settings", {{"asset_directory", m.folder}}}};
    ok = write_text(root / m.folder / "worn.scene.json", scene.dump(2) + "\n") && ok;
    return ok;
}

// ------------------------------------------------------------------------------------------------
// The crate: a static box with plank edges and one collision box (raw units: centimetres, y down).

ModelSpec crate() {
    ModelSpec m;
    m.folder = "assets/models/crate";
    m.scene_root = "Crate";
    m.is_static = true;
    const float s = 0.8f, beam = 0.08f;
    const Vec3 wood(0.62f, 0.43f, 0.22f), dark(0.38f, 0.25f, 0.12f);
    m.parts.push_back({0, Vec3(0, s / 2, 0), Vec3(s - 0.02f), wood});
    // Twelve edge beams.
    for (int a = 0; a < 3; ++a) {
        for (int i = 0; i < 4; ++i) {
            Vec3 c(0.0f), size(beam);
            const float u = (i & 1) ? 1.0f : -1.0f, v = (i & 2) ? 1.0f : -1.0f;
            const float e = (s - beam) / 2;
            if (a == 0) { c = Vec3(0, s / 2 + u * e, v * e); size.x = s; }
            if (a == 1) { c = Vec3(u * e, s / 2, v * e); size.y = s; }
            if (a == 2) { c = Vec3(u * e, s / 2 + v * e, 0); size.z = s; }
            m.parts.push_back({0, c, size, dark});
        }
    }
    // A diagonal-looking middle plank on the four sides.
    m.parts.push_back({0, Vec3(0, s / 2, s / 2), Vec3(s - 2 * beam, beam, 0.02f), dark});
    m.parts.push_back({0, Vec3(0, s / 2, -s / 2), Vec3(s - 2 * beam, beam, 0.02f), dark});
    m.parts.push_back({0, Vec3(s / 2, s / 2, 0), Vec3(0.02f, beam, s - 2 * beam), dark});
    m.parts.push_back({0, Vec3(-s / 2, s / 2, 0), Vec3(0.02f, beam, s - 2 * beam), dark});
    m.collision_boxes.push_back({Vec3(-40, -80, -40), Vec3(40, 0, 40)});
    return m;
}

// ------------------------------------------------------------------------------------------------
// The sheep: a woolly box body, dark head and legs. It faces +z of the export space (-z in the world).

ModelSpec sheep() {
    enum { BODY, HEAD, LEG_FL, LEG_FR, LEG_BL, LEG_BR, TAIL, EAR_L, EAR_R };
    ModelSpec m;
    m.folder = "assets/models/sheep";
    m.export_name = "sheep";
    m.scene_root = "Sheep";
    m.joints = {
        {-1, {0, 0.40f, 0}},         {BODY, {0, 0.10f, 0.27f}},      {BODY, {-0.11f, -0.10f, 0.16f}},
        {BODY, {0.11f, -0.10f, 0.16f}}, {BODY, {-0.11f, -0.10f, -0.16f}}, {BODY, {0.11f, -0.10f, -0.16f}},
        {BODY, {0, 0.05f, -0.27f}},  {HEAD, {-0.09f, 0.05f, -0.02f}}, {HEAD, {0.09f, 0.05f, -0.02f}},
    };
    const Vec3 wool(0.95f, 0.94f, 0.88f), tuft(1.0f, 1.0f, 0.95f), skin(0.22f, 0.19f, 0.18f), eye(0.05f, 0.05f, 0.05f);
    m.parts = {
        {BODY, {0, 0.03f, 0}, {0.42f, 0.34f, 0.56f}, wool},
        {BODY, {0, 0.22f, 0.12f}, {0.32f, 0.08f, 0.18f}, tuft},
        {BODY, {0, 0.22f, -0.12f}, {0.30f, 0.08f, 0.20f}, tuft},
        {BODY, {0.22f, 0.06f, 0.0f}, {0.06f, 0.22f, 0.36f}, tuft},
        {BODY, {-0.22f, 0.06f, 0.0f}, {0.06f, 0.22f, 0.36f}, tuft},
        {BODY, {0, 0.06f, 0.29f}, {0.30f, 0.24f, 0.04f}, tuft},
        {HEAD, {0, 0, 0.06f}, {0.16f, 0.18f, 0.20f}, skin},
        {HEAD, {0, 0.11f, 0.02f}, {0.19f, 0.07f, 0.13f}, tuft},
        {HEAD, {-0.05f, 0.03f, 0.16f}, {0.03f, 0.03f, 0.01f}, eye},
        {HEAD, {0.05f, 0.03f, 0.16f}, {0.03f, 0.03f, 0.01f}, eye},
        {EAR_L, {-0.03f, 0, 0}, {0.10f, 0.04f, 0.06f}, skin},
        {EAR_R, {0.03f, 0, 0}, {0.10f, 0.04f, 0.06f}, skin},
        {LEG_FL, {0, -0.13f, 0}, {0.07f, 0.27f, 0.07f}, skin},
        {LEG_FR, {0, -0.13f, 0}, {0.07f, 0.27f, 0.07f}, skin},
        {LEG_BL, {0, -0.13f, 0}, {0.07f, 0.27f, 0.07f}, skin},
        {LEG_BR, {0, -0.13f, 0}, {0.07f, 0.27f, 0.07f}, skin},
        {TAIL, {0, 0, -0.03f}, {0.10f, 0.10f, 0.08f}, tuft},
    };
    auto walk = [](float swing, float bob) {
        return [=](float ph, float, Pose& p) {
            p.rotations[LEG_FL].x = p.rotations[LEG_BR].x = swing * std::sin(ph);
            p.rotations[LEG_FR].x = p.rotations[LEG_BL].x = -swing * std::sin(ph);
            p.rotations[HEAD].x = 0.06f * std::sin(2 * ph);
            p.rotations[TAIL].y = 0.3f * std::sin(ph);
            p.has_root_position = true;
            p.root_position = Vec3(0, 0.40f + bob * std::fabs(std::sin(ph)), 0);
        };
    };
    m.clips = {
        {"stand1", 2.0f, {}, [](float ph, float, Pose& p) {
             p.rotations[BODY].x = 0.015f * std::sin(ph);
             p.rotations[HEAD].x = 0.04f * std::sin(ph);
         }},
        {"stand2", 3.0f, {}, [](float ph, float, Pose& p) { p.rotations[HEAD].y = 0.5f * std::sin(ph); }},
        {"stand3", 2.5f, {}, [](float ph, float, Pose& p) {   // chews, flicking its ears
             p.rotations[HEAD].x = 0.1f + 0.05f * std::sin(3 * ph);
             p.rotations[EAR_L].z = 0.3f * std::max(0.0f, std::sin(2 * ph));
             p.rotations[EAR_R].z = -0.3f * std::max(0.0f, std::sin(2 * ph + 1.5f));
             p.rotations[TAIL].y = 0.2f * std::sin(ph);
         }},
        {"smel1", 2.0f, {}, [](float ph, float, Pose& p) {
             p.rotations[HEAD].x = 0.55f + 0.1f * std::sin(2 * ph);   // head down to the grass
         }},
        {"eat", 2.0f, {}, [](float ph, float, Pose& p) {
             p.rotations[HEAD].x = 0.6f + 0.08f * std::sin(3 * ph);
             p.rotations[EAR_L].z = 0.2f * std::sin(ph);
             p.rotations[EAR_R].z = -0.2f * std::sin(ph);
         }},
        {"walk1", 0.8f, {{0.0, 62}, {0.4, 62}}, walk(0.4f, 0.02f)},
        {"walk2", 0.6f, {{0.0, 62}, {0.3, 62}}, walk(0.55f, 0.03f)},
        {"walk3", 0.45f, {{0.0, 62}}, walk(0.75f, 0.06f)},
        // The rare idle variants: a shake of the head, and a bleat with the head up.
        {"stand4", 1.5f, {}, [](float ph, float, Pose& p) {
             p.rotations[HEAD].z = 0.35f * std::sin(3 * ph);
             p.rotations[EAR_L].z = 0.4f * std::sin(3 * ph);
             p.rotations[EAR_R].z = 0.4f * std::sin(3 * ph);
         }},
        {"bah", 1.2f, {}, [](float ph, float, Pose& p) {
             p.rotations[HEAD].x = -0.45f * std::max(0.0f, std::sin(0.5f * ph));
             p.rotations[BODY].x = -0.04f * std::max(0.0f, std::sin(0.5f * ph));
         }},
        {"stand5", 2.0f, {}, [](float ph, float, Pose& p) { p.rotations[HEAD].y = -0.4f * std::sin(ph); }},
        {"stand6", 2.0f, {}, [](float ph, float, Pose& p) { p.rotations[TAIL].y = 0.5f * std::sin(2 * ph); }},
        {"stand7", 2.0f, {}, [](float ph, float, Pose& p) { p.rotations[HEAD].x = 0.3f + 0.1f * std::sin(ph); }},
        // Held over the wolf's head: legs dangling and kicking now and then; running legs in the air.
        {"stand8", 1.6f, {}, [](float ph, float, Pose& p) {
             p.rotations[LEG_FL].x = p.rotations[LEG_FR].x = 0.5f + 0.15f * std::sin(ph);
             p.rotations[LEG_BL].x = p.rotations[LEG_BR].x = -0.5f - 0.15f * std::sin(ph);
             p.rotations[HEAD].x = -0.2f;
         }},
        {"run2", 0.35f, {}, walk(1.0f, 0.0f)},
    };
    demo::add_sheep_held_by_dulo_clip(m, HEAD, LEG_FL, LEG_FR, LEG_BL, LEG_BR);
    return m;
}

// The sleeping sheep of level 01: the same sheep lying on its folded legs, eyes shut, its head sunk
// and its flanks rising and falling. A sleepy sheep shows it in place of its own model.
ModelSpec sleeping_sheep() {
    enum { BODY, HEAD, LEG_FL, LEG_FR, LEG_BL, LEG_BR, TAIL, EAR_L, EAR_R };
    constexpr float LYING_ROOT_Y = 0.15f;   // the body's root, low enough for the folded legs to rest on the ground
    constexpr float LEG_FOLD = 1.4f;        // radians: front legs tucked back, hind legs forward
    ModelSpec m = sheep();
    m.folder = "assets/levels/lvl_01/sheep_sleep";
    m.export_name = "";
    m.scene_root = "SheepSleep";
    // Shut eyes: thin dark lids where the eyes were.
    const Vec3 lid(0.12f, 0.1f, 0.1f);
    for (Part& part : m.parts) {
        if (part.joint == HEAD && part.size.z < 0.02f) {
            part.size = Vec3(0.04f, 0.008f, 0.01f);
            part.color = lid;
        }
    }
    m.clips = {
        {"sleep1", 3.0f, {}, [=](float ph, float, Pose& p) {
             p.has_root_position = true;
             p.root_position = Vec3(0, LYING_ROOT_Y + 0.006f * std::sin(ph), 0);
             p.rotations[BODY].x = 0.01f * std::sin(ph);
             p.rotations[LEG_FL].x = p.rotations[LEG_FR].x = LEG_FOLD;
             p.rotations[LEG_BL].x = p.rotations[LEG_BR].x = -LEG_FOLD;
             p.rotations[HEAD].x = 0.35f + 0.03f * std::sin(ph);
             p.rotations[HEAD].y = 0.15f;
             p.rotations[EAR_L].z = 0.35f;
             p.rotations[EAR_R].z = -0.35f;
             p.rotations[TAIL].x = 0.3f;
         }},
    };
    return m;
}

// ------------------------------------------------------------------------------------------------
// The wolf: box body, head, snout, ears, four legs and a tail; 20 joints (0 the body root, 3 the
// rocket mount on the back, 18 the right front paw that holds items). It faces +z of the export space.

enum WolfJoint {
    PELVIS, CHEST, NECK, MOUNT, HEAD, SNOUT, EAR_L, EAR_R, TAIL, TAIL_TIP,
    FL_UP, FL_LOW, FR_UP, FR_LOW, BL_UP, BL_LOW, BR_UP, BR_LOW, HAND, FL_PAW
};
constexpr float WOLF_ROOT_Y = 0.44f;

// The wolf's swim clips (in the water section below).
void add_swim_clips(ModelSpec& wolf);
// The wolf's clips for rolling a rock (in the push section below).
void add_push_clips(ModelSpec& wolf);

// Sound ids of the death clips' cues; their files are in the death clips' record.
constexpr int DEATH_BLAST = 290, DEATH_YELP = 291, DEATH_THUD = 292, DEATH_CHOMP = 293, DEATH_CRUNCH = 294;

// The colours of a wolf-shaped body.
struct Coat {
    Vec3 fur, light, dark, eye;
};

ModelSpec wolf_body(std::string folder, std::string export_name, std::string scene_root, const Coat& coat) {
    ModelSpec m;
    m.folder = std::move(folder);
    m.export_name = std::move(export_name);
    m.scene_root = std::move(scene_root);
    m.joints = {
        {-1, {0, WOLF_ROOT_Y, -0.18f}},          {PELVIS, {0, 0.03f, 0.36f}},     {CHEST, {0, 0.08f, 0.14f}},
        {CHEST, {0, 0.14f, -0.15f}},        {NECK, {0, 0.08f, 0.06f}},       {HEAD, {0, -0.03f, 0.10f}},
        {HEAD, {-0.06f, 0.08f, -0.02f}},    {HEAD, {0.06f, 0.08f, -0.02f}},  {PELVIS, {0, 0.05f, -0.10f}},
        {TAIL, {0, -0.03f, -0.16f}},        {CHEST, {-0.09f, -0.06f, 0.02f}}, {FL_UP, {0, -0.19f, 0}},
        {CHEST, {0.09f, -0.06f, 0.02f}},    {FR_UP, {0, -0.19f, 0}},         {PELVIS, {-0.09f, -0.05f, -0.02f}},
        {BL_UP, {0, -0.19f, 0}},            {PELVIS, {0.09f, -0.05f, -0.02f}}, {BR_UP, {0, -0.19f, 0}},
        {FR_LOW, {0, -0.18f, 0.02f}},       {FL_LOW, {0, -0.18f, 0.02f}},
    };
    const Vec3 fur = coat.fur, light = coat.light, dark = coat.dark, eye = coat.eye;
    const Vec3 upper_leg(0.075f, 0.21f, 0.085f), lower_leg(0.06f, 0.19f, 0.06f), paw(0.075f, 0.045f, 0.10f);
    m.parts = {
        {PELVIS, {0, 0.02f, 0.07f}, {0.22f, 0.22f, 0.34f}, fur},
        {CHEST, {0, 0.0f, -0.02f}, {0.25f, 0.26f, 0.30f}, fur},
        {CHEST, {0, -0.10f, 0.02f}, {0.18f, 0.08f, 0.24f}, light},   // pale belly and chest
        {NECK, {0, 0.02f, 0.02f}, {0.13f, 0.16f, 0.13f}, fur},
        {HEAD, {0, 0, 0}, {0.19f, 0.17f, 0.17f}, fur},
        {HEAD, {-0.05f, 0.035f, 0.085f}, {0.035f, 0.03f, 0.01f}, eye},
        {HEAD, {0.05f, 0.035f, 0.085f}, {0.035f, 0.03f, 0.01f}, eye},
        {SNOUT, {0, 0, 0.03f}, {0.10f, 0.08f, 0.15f}, light},
        {SNOUT, {0, 0.025f, 0.105f}, {0.045f, 0.04f, 0.03f}, dark},   // nose
        {EAR_L, {0, 0.04f, 0}, {0.06f, 0.10f, 0.03f}, dark},
        {EAR_R, {0, 0.04f, 0}, {0.06f, 0.10f, 0.03f}, dark},
        {TAIL, {0, -0.01f, -0.07f}, {0.07f, 0.07f, 0.15f}, fur},
        {TAIL_TIP, {0, -0.01f, -0.07f}, {0.08f, 0.08f, 0.15f}, light},
        {FL_UP, {0, -0.095f, 0}, upper_leg, fur},  {FR_UP, {0, -0.095f, 0}, upper_leg, fur},
        {BL_UP, {0, -0.095f, 0}, upper_leg, fur},  {BR_UP, {0, -0.095f, 0}, upper_leg, fur},
        {FL_LOW, {0, -0.09f, 0}, lower_leg, fur},  {FR_LOW, {0, -0.09f, 0}, lower_leg, fur},
        {BL_LOW, {0, -0.09f, 0}, lower_leg, fur},  {BR_LOW, {0, -0.09f, 0}, lower_leg, fur},
        {FL_PAW, {0, 0.0f, 0.015f}, paw, dark},    {HAND, {0, 0.0f, 0.015f}, paw, dark},
        {BL_LOW, {0, -0.175f, 0.015f}, paw, dark}, {BR_LOW, {0, -0.175f, 0.015f}, paw, dark},
    };
    return m;
}

ModelSpec wolf() {
    ModelSpec m = wolf_body("assets/models/tovik_wolf", "tovik", "Tovik",
                            {{0.46f, 0.44f, 0.46f}, {0.78f, 0.74f, 0.68f}, {0.16f, 0.14f, 0.15f}, {0.95f, 0.8f, 0.15f}});
    constexpr float ROOT_Y = WOLF_ROOT_Y;

    // Four-beat gait: diagonal legs together; knees bend while a leg swings forward.
    auto gait = [=](float swing, float knee, float bob, float lower, float head) {
        return [=](float ph, float, Pose& p) {
            const float a = std::sin(ph), b = std::sin(ph + engine::PI);
            p.rotations[FL_UP].x = p.rotations[BR_UP].x = swing * a;
            p.rotations[FR_UP].x = p.rotations[BL_UP].x = swing * b;
            p.rotations[FL_LOW].x = p.rotations[BR_LOW].x = -knee * std::max(0.0f, std::cos(ph));
            p.rotations[FR_LOW].x = p.rotations[BL_LOW].x = -knee * std::max(0.0f, -std::cos(ph));
            p.rotations[TAIL].y = 0.25f * std::sin(ph);
            p.rotations[TAIL].x = -0.2f;
            p.rotations[NECK].x = head + 0.04f * std::sin(2 * ph);
            p.has_root_position = true;
            p.root_position = Vec3(0, ROOT_Y - lower + bob * std::fabs(std::cos(ph)), -0.18f);
        };
    };
    auto gallop = [=](float ph, float, Pose& p) {
        const float a = std::sin(ph);
        p.rotations[FL_UP].x = p.rotations[FR_UP].x = -0.8f * a;
        p.rotations[BL_UP].x = p.rotations[BR_UP].x = 0.8f * a;
        p.rotations[FL_LOW].x = p.rotations[FR_LOW].x = -0.5f * std::max(0.0f, a);
        p.rotations[BL_LOW].x = p.rotations[BR_LOW].x = 0.4f * std::max(0.0f, -a);
        p.rotations[CHEST].x = 0.12f * a;
        p.rotations[TAIL].x = -0.5f;
        p.rotations[NECK].x = 0.25f;
        p.has_root_position = true;
        p.root_position = Vec3(0, ROOT_Y + 0.06f * std::fabs(std::sin(ph)), -0.18f);
    };
    auto crouch = [=](float amount) {
        return [=](Pose& p) {
            p.rotations[FL_UP].x = p.rotations[FR_UP].x = -0.5f * amount;
            p.rotations[FL_LOW].x = p.rotations[FR_LOW].x = 0.9f * amount;
            p.rotations[BL_UP].x = p.rotations[BR_UP].x = -0.7f * amount;
            p.rotations[BL_LOW].x = p.rotations[BR_LOW].x = 1.1f * amount;
            p.rotations[TAIL].x = -0.3f;
            p.has_root_position = true;
            p.root_position = Vec3(0, ROOT_Y - 0.09f * amount, -0.18f);
        };
    };
    auto leap = [=](float stretch) {
        return [=](Pose& p) {
            p.rotations[FL_UP].x = p.rotations[FR_UP].x = -1.0f * stretch;
            p.rotations[BL_UP].x = p.rotations[BR_UP].x = 0.9f * stretch;
            p.rotations[FL_LOW].x = p.rotations[FR_LOW].x = -0.3f * stretch;
            p.rotations[TAIL].x = -0.6f * stretch;
            p.rotations[NECK].x = -0.2f * stretch;
        };
    };
    auto ease = [](float t, float d) { const float x = std::clamp(t / d, 0.0f, 1.0f); return x * x * (3 - 2 * x); };
    // Sitting on its haunches (by `amount`), the head rolling round with the phase.
    auto dazed = [=](float amount, float ph) {
        return [=](Pose& p) {
            p.rotations[CHEST].x = -0.3f * amount;   // the body joint stays upright: the stars follow it
            p.rotations[BL_UP].x = p.rotations[BR_UP].x = -0.9f * amount;
            p.rotations[BL_LOW].x = p.rotations[BR_LOW].x = 1.9f * amount;
            p.rotations[FL_UP].x = p.rotations[FR_UP].x = 0.5f * amount;
            p.rotations[NECK].x = 0.35f * amount;
            p.rotations[HEAD].z = 0.3f * amount * std::sin(ph);
            p.rotations[NECK].y = 0.25f * amount * (1.0f - std::cos(ph));
            p.rotations[EAR_L].z = 0.5f * amount;
            p.rotations[EAR_R].z = -0.5f * amount;
            p.rotations[TAIL].x = 0.5f * amount;
            p.has_root_position = true;
            p.root_position = Vec3(0, ROOT_Y - 0.2f * amount, -0.18f);
        };
    };
    // The right front paw (the hand) raised to hold an item; `lift` raises it further to look at it.
    auto hold = [=](float lift, float ph) {
        return [=](Pose& p) {
            p.rotations[FR_UP].x = -1.0f - 0.35f * lift;
            p.rotations[FR_LOW].x = -0.5f - 0.3f * lift;
            p.rotations[CHEST].x = 0.02f * std::sin(ph);
            p.rotations[NECK].x = 0.15f - 0.1f * lift;
            p.rotations[HEAD].y = -0.25f * lift;
            p.rotations[HEAD].z = 0.15f * lift;
            p.rotations[TAIL].x = -0.25f;
            p.rotations[TAIL].y = 0.1f * std::sin(ph);
        };
    };

    // The right front paw raised over the head (by `amount`), where a carried sheep sits.
    auto carry_paw = [=](float amount) {
        return [=](Pose& p) {
            p.rotations[FR_UP].x = -2.7f * amount;
            p.rotations[FR_LOW].x = 0.2f * amount;
            p.rotations[NECK].x += -0.15f * amount;
        };
    };
    // Lying on its side (by `amount`), legs stretched out: the end of most deaths.
    auto lie = [=](float amount) {
        return [=](Pose& p) {
            p.rotations[PELVIS].z = 1.45f * amount;
            p.rotations[FL_UP].x = p.rotations[FR_UP].x = -0.5f * amount;
            p.rotations[BL_UP].x = p.rotations[BR_UP].x = 0.5f * amount;
            p.rotations[FL_UP].z = p.rotations[BL_UP].z = -0.2f * amount;
            p.rotations[NECK].x = -0.2f * amount;
            p.rotations[TAIL].x = 0.2f * amount;
            p.rotations[EAR_L].z = 0.6f * amount;
            p.rotations[EAR_R].z = -0.6f * amount;
            p.has_root_position = true;
            p.root_position = Vec3(0, ROOT_Y - 0.27f * amount, -0.18f);
        };
    };
    // Legs paddling in the air or the water.
    auto flail = [=](float ph, float amount, Pose& p) {
        p.rotations[FL_UP].x = -0.7f * amount * std::sin(2 * ph);
        p.rotations[FR_UP].x = 0.7f * amount * std::sin(2 * ph);
        p.rotations[BL_UP].x = 0.6f * amount * std::sin(2 * ph + 1.0f);
        p.rotations[BR_UP].x = -0.6f * amount * std::sin(2 * ph + 1.0f);
        p.rotations[FL_LOW].x = p.rotations[FR_LOW].x = -0.5f * amount;
        p.rotations[TAIL].x = -0.8f * amount;
        p.rotations[EAR_L].z = 0.4f * amount;
        p.rotations[EAR_R].z = -0.4f * amount;
    };

    m.clips = {
        {"idle", 2.0f, {}, [](float ph, float, Pose& p) {
             p.rotations[CHEST].x = 0.02f * std::sin(ph);
             p.rotations[NECK].x = 0.03f * std::sin(ph);
             p.rotations[TAIL].x = -0.25f;
             p.rotations[TAIL].y = 0.12f * std::sin(ph);
         }},
        {"idle_stand1", 2.5f, {}, [](float ph, float, Pose& p) {   // looks around
             p.rotations[NECK].y = 0.6f * std::sin(ph);
             p.rotations[TAIL].x = -0.25f;
         }},
        {"idle_stand2", 1.0f, {}, [](float ph, float, Pose& p) {   // wags its tail
             p.rotations[TAIL].y = 0.5f * std::sin(ph);
             p.rotations[TAIL_TIP].y = 0.4f * std::sin(ph - 0.8f);
             p.rotations[TAIL].x = -0.5f;
         }},
        {"idle_stand3", 2.0f, {}, [](float ph, float, Pose& p) {   // tilts its head
             p.rotations[HEAD].z = 0.35f * std::sin(ph);
             p.rotations[EAR_L].z = 0.2f * std::sin(ph);
         }},
        {"idle_stand5", 2.0f, {{0.5, 280}}, [](float ph, float, Pose& p) {   // howls
             const float up = 0.5f * (1 - std::cos(ph));
             p.rotations[NECK].x = -0.7f * up;
             p.rotations[HEAD].x = -0.3f * up;
         }},
        {"walk", 1.0f, {}, gait(0.45f, 0.5f, 0.015f, 0.0f, 0.0f)},
        {"sneak", 1.6f, {}, gait(0.3f, 0.7f, 0.01f, 0.06f, 0.35f)},
        {"run", 0.5f, {}, gallop},
        {"run_start", 0.3f, {{0.0, 263}}, [=](float, float t, Pose& p) { crouch(0.6f * (1 - ease(t, 0.3f)))(p); }},
        {"run_stop", 0.4f, {{0.0, 264}}, [=](float, float t, Pose& p) {
             crouch(0.8f * std::sin(engine::PI * t / 0.4f))(p);
             p.rotations[FL_UP].x = p.rotations[FR_UP].x = -0.6f * (1 - ease(t, 0.4f));
         }},
        {"jump_start", 0.2f, {{0.0, 261}}, [=](float, float t, Pose& p) { crouch(ease(t, 0.2f))(p); }},
        {"jump", 0.5f, {}, [=](float, float t, Pose& p) { leap(ease(t, 0.2f))(p); }},
        {"double_jump", 0.5f, {{0.0, 262}}, [=](float, float t, Pose& p) {
             leap(1.0f - 0.5f * std::sin(engine::PI * t / 0.5f))(p);
             p.rotations[CHEST].x = 0.4f * std::sin(engine::TAU * t / 0.5f);
         }},
        {"jump_apex", 0.25f, {}, [=](float, float t, Pose& p) { leap(1.0f - ease(t, 0.25f))(p); }},
        {"fall", 0.5f, {}, [=](float ph, float, Pose& p) {
             p.rotations[FL_UP].x = p.rotations[FR_UP].x = -0.35f + 0.05f * std::sin(ph);
             p.rotations[BL_UP].x = p.rotations[BR_UP].x = -0.25f;
             p.rotations[TAIL].x = 0.3f;
         }},
        {"land", 0.3f, {{0.0, 270}}, [=](float, float t, Pose& p) { crouch(1.0f - ease(t, 0.3f))(p); }},
        {"land_move", 0.25f, {{0.0, 270}}, [=](float, float t, Pose& p) { crouch(0.6f * (1.0f - ease(t, 0.25f)))(p); }},
        // Runs into a wall: rears back from the blow, then slumps onto its haunches, dazed.
        {"run_crash", 0.8f, {{0.0, 265}}, [=](float ph, float t, Pose& p) {
             const float hit = std::sin(engine::PI * std::clamp(t / 0.3f, 0.0f, 1.0f));
             dazed(ease(t - 0.1f, 0.55f), ph)(p);
             p.rotations[CHEST].x += -0.35f * hit;
             p.rotations[NECK].x += -0.6f * hit;
             p.rotations[FL_UP].x += -0.7f * hit;
             p.rotations[FR_UP].x += -0.7f * hit;
             p.root_position.z -= 0.12f * hit;
         }},
        {"run_recover", 1.0f, {}, [=](float ph, float, Pose& p) { dazed(1.0f, ph)(p); }},
        {"sneak_idle", 2.0f, {}, [=](float ph, float, Pose& p) {   // low and watchful
             crouch(0.7f)(p);
             p.rotations[CHEST].x = 0.02f * std::sin(ph);
             p.rotations[NECK].x = 0.4f + 0.03f * std::sin(ph);
             p.rotations[NECK].y = 0.2f * std::sin(ph);
             p.rotations[TAIL].x = 0.25f;
             p.rotations[TAIL].y = 0.08f * std::sin(ph);
             p.rotations[EAR_L].x = p.rotations[EAR_R].x = 0.3f;   // ears laid back
         }},
        {"held_item_idle", 2.0f, {}, [=](float ph, float, Pose& p) { hold(0.0f, ph)(p); }},
        {"held_item_fidget", 2.0f, {}, [=](float ph, float, Pose& p) {   // lifts the item and looks at it
             hold(0.5f * (1.0f - std::cos(ph)), ph)(p);
         }},
        {"flute_fidget", 2.0f, {}, [=](float ph, float, Pose& p) {   // lifts the flute to its muzzle and sways
             hold(0.3f * (1.0f - std::cos(ph)), ph)(p);
             p.rotations[NECK].x -= 0.2f * (1.0f - std::cos(ph));
             p.rotations[HEAD].z += 0.2f * std::sin(2 * ph);
         }},
        {"slope_slide", 0.8f, {}, [=](float ph, float, Pose& p) {   // braced on its haunches, forepaws ahead
             crouch(0.8f)(p);
             p.rotations[FL_UP].x = p.rotations[FR_UP].x = -0.9f;
             p.rotations[FL_LOW].x = p.rotations[FR_LOW].x = 0.2f;
             p.rotations[CHEST].x = -0.15f + 0.03f * std::sin(2 * ph);
             p.rotations[NECK].x = -0.25f;
             p.rotations[TAIL].x = -0.7f;
             p.rotations[TAIL].y = 0.3f * std::sin(ph);
         }},
        {"rocket_idle", 2.0f, {}, [=](float ph, float, Pose& p) {   // stands proud under the rocket
             p.rotations[CHEST].x = -0.05f + 0.02f * std::sin(ph);
             p.rotations[NECK].x = -0.2f + 0.03f * std::sin(ph);
             p.rotations[TAIL].x = 0.05f;
             p.rotations[TAIL].y = 0.15f * std::sin(2 * ph);
             p.rotations[EAR_L].z = 0.1f * std::sin(2 * ph);
             p.rotations[EAR_R].z = -0.1f * std::sin(2 * ph);
             p.has_root_position = true;
             p.root_position = Vec3(0, ROOT_Y + 0.01f * std::sin(ph), -0.18f);
         }},
        // --- staged actions: picking an item up, taking one out and putting one away ---
        // Bends down to the item and noses it up...
        {"pickup_start", 0.5f, {}, [=](float, float t, Pose& p) {
             const float down = ease(t, 0.35f);
             crouch(0.6f * down)(p);
             p.rotations[NECK].x = 0.9f * down;
             p.rotations[HEAD].x = 0.3f * down;
             p.rotations[TAIL].y = 0.2f * std::sin(engine::TAU * t / 0.5f);
         }},
        // ...then rises and watches it fly up toward the camera.
        {"pickup_end", 0.6f, {}, [=](float, float t, Pose& p) {
             const float up = ease(t, 0.4f);
             crouch(0.6f * (1.0f - up))(p);
             p.rotations[NECK].x = 0.9f - 1.3f * up;
             p.rotations[HEAD].x = 0.3f - 0.5f * up;
             p.rotations[TAIL].y = 0.35f * std::sin(engine::TAU * t / 0.3f);
         }},
        // --- the dynamite's throw: bends down and sets the stick at its feet, then rises; or, with no
        // room there after all, shakes its head and keeps it ---
        {"throw_place", 0.6f, {}, [=](float ph, float t, Pose& p) {
             hold(0.0f, ph)(p);
             const float down = ease(t, 0.4f);
             crouch(0.5f * down)(p);
             p.rotations[FR_UP].x *= 1.0f - down;
             p.rotations[FR_LOW].x *= 1.0f - down;
             p.rotations[NECK].x = 0.7f * down;
         }},
        {"throw_end", 0.4f, {}, [=](float, float t, Pose& p) {
             const float up = ease(t, 0.3f);
             crouch(0.5f * (1.0f - up))(p);
             p.rotations[NECK].x = 0.7f * (1.0f - up);
             p.rotations[TAIL].y = 0.3f * std::sin(engine::TAU * t / 0.2f);
         }},
        {"placement_refused", 0.6f, {}, [=](float ph, float t, Pose& p) {
             hold(0.0f, ph)(p);
             p.rotations[NECK].y = 0.35f * std::sin(engine::TAU * t / 0.3f);
             p.rotations[HEAD].x = 0.15f;
         }},
        {"item_take_out", 0.5f, {}, [=](float ph, float t, Pose& p) {
             hold(0.0f, ph)(p);
             const float reach = ease(t, 0.5f);
             p.rotations[FR_UP].x *= reach;
             p.rotations[FR_LOW].x *= reach;
             p.rotations[NECK].x = -0.3f * (1.0f - reach);
         }},
        {"item_stow", 0.5f, {}, [=](float ph, float t, Pose& p) {
             hold(0.0f, ph)(p);
             const float lower = 1.0f - ease(t, 0.5f);
             p.rotations[FR_UP].x *= lower;
             p.rotations[FR_LOW].x *= lower;
             p.rotations[NECK].x = -0.3f * (1.0f - lower);
         }},
        // --- carrying a sheep over its head: the right front paw raised high ---
        {"sheep_lift", 0.6f, {}, [=](float, float t, Pose& p) {
             crouch(std::sin(engine::PI * std::clamp(t / 0.6f, 0.0f, 1.0f)))(p);
             carry_paw(ease(t - 0.2f, 0.4f))(p);
         }},
        {"sheep_lift_end", 0.3f, {}, [=](float, float, Pose& p) { carry_paw(1.0f)(p); }},
        {"sheep_drop", 0.6f, {}, [=](float, float t, Pose& p) {
             crouch(std::sin(engine::PI * std::clamp(t / 0.6f, 0.0f, 1.0f)))(p);
             carry_paw(1.0f - ease(t - 0.2f, 0.4f))(p);
         }},
        {"sheep_drop_end", 0.3f, {}, [=](float, float t, Pose& p) { crouch(0.3f * (1.0f - ease(t, 0.3f)))(p); }},
        {"sheep_carry_idle", 2.0f, {}, [=](float ph, float, Pose& p) {
             carry_paw(1.0f)(p);
             p.rotations[TAIL].y = 0.12f * std::sin(ph);
         }},
        {"sheep_carry_tired", 2.0f, {}, [=](float ph, float, Pose& p) {   // the paw sags, the head droops
             carry_paw(0.85f + 0.1f * std::sin(ph))(p);
             p.rotations[NECK].x = 0.3f;
             p.rotations[TAIL].x = 0.2f;
         }},
        {"sheep_carry_walk", 0.9f, {}, [=](float ph, float t, Pose& p) {
             gait(0.35f, 0.45f, 0.012f, 0.0f, 0.0f)(ph, t, p);
             carry_paw(1.0f)(p);
         }},
        {"sheep_carry_sneak", 1.4f, {}, [=](float ph, float t, Pose& p) {
             gait(0.25f, 0.6f, 0.008f, 0.05f, 0.3f)(ph, t, p);
             carry_paw(1.0f)(p);
         }},
        {"sheep_carry_jump_start", 0.25f, {{0.0, 261}}, [=](float, float t, Pose& p) {
             crouch(ease(t, 0.25f))(p);
             carry_paw(1.0f)(p);
         }},
        {"sheep_carry_jump", 0.3f, {}, [=](float, float t, Pose& p) {
             leap(ease(t, 0.2f))(p);
             carry_paw(1.0f)(p);
         }},
        {"sheep_carry_apex", 0.2f, {}, [=](float, float t, Pose& p) {
             leap(1.0f - ease(t, 0.2f))(p);
             carry_paw(1.0f)(p);
         }},
        {"sheep_carry_fall", 0.5f, {}, [=](float ph, float, Pose& p) {
             p.rotations[BL_UP].x = p.rotations[BR_UP].x = 0.2f * std::sin(ph);
             carry_paw(1.0f)(p);
         }},
        {"sheep_carry_land_move", 0.2f, {{0.0, 270}}, [=](float, float t, Pose& p) {
             crouch(0.5f * (1.0f - ease(t, 0.2f)))(p);
             carry_paw(1.0f)(p);
         }},
        {"sheep_carry_land_idle", 0.3f, {{0.0, 270}}, [=](float, float t, Pose& p) {
             crouch(1.0f - ease(t, 0.3f))(p);
             carry_paw(1.0f)(p);
         }},
        // Sliding down a slope with the sheep held high: braced on its haunches as in "slope_slide".
        {"sheep_carry_slide", 0.8f, {}, [=](float ph, float, Pose& p) {
             crouch(0.8f)(p);
             p.rotations[FL_UP].x = -0.9f;
             p.rotations[FL_LOW].x = 0.2f;
             p.rotations[CHEST].x = -0.15f + 0.03f * std::sin(2 * ph);
             p.rotations[TAIL].x = -0.7f;
             p.rotations[TAIL].y = 0.3f * std::sin(ph);
             carry_paw(1.0f)(p);
         }},
        // --- deaths ---
        // Dropping into the void: legs paddling at nothing, the head craned down.
        {"fall_death", 2.0f, {}, [=](float ph, float, Pose& p) {
             flail(ph * 2.0f, 1.0f, p);
             p.rotations[NECK].x = 0.7f;
             p.rotations[CHEST].x = 0.3f;
         }},
        // An air run gives out: a look down, a yelp, then the drop.
        {"pit_fall", 1.2f, {{0.1, DEATH_YELP}}, [=](float ph, float t, Pose& p) {
             const float look = ease(t, 0.3f);
             p.rotations[NECK].x = 0.8f * look;
             p.rotations[EAR_L].x = p.rotations[EAR_R].x = -0.4f * look;
             flail(ph * 3.0f, ease(t - 0.4f, 0.4f), p);
             p.has_root_position = true;
             p.root_position = Vec3(0, ROOT_Y - 1.5f * std::pow(std::max(0.0f, t - 0.5f), 2.0f), -0.18f);
         }},
        {"blast_death", 1.6f, {{0.0, DEATH_BLAST}, {0.7, DEATH_THUD}}, [=](float, float t, Pose& p) {
             const float jolt = std::sin(engine::PI * std::clamp(t / 0.35f, 0.0f, 1.0f));
             leap(jolt)(p);
             if (t > 0.35f) lie(ease(t - 0.35f, 0.4f))(p);
             p.rotations[NECK].x += -0.5f * jolt;
         }},
        // Held in the sheepdog's grip: lifted off its feet with a yelp, legs kicking, head thrown back.
        {"dulo_caught", 1.2f, {{0.05, DEATH_YELP}}, [=](float ph, float t, Pose& p) {
             const float lift = ease(t, 0.25f);
             flail(ph * 3.0f, lift, p);
             p.rotations[NECK].x = -0.5f * lift;
             p.rotations[TAIL].x = 0.4f * lift;
             p.has_root_position = true;
             p.root_position = Vec3(0, ROOT_Y + 0.3f * lift, -0.18f);
         }},
        // Caught by the sheepdog: a yelp, then it slumps onto its side.
        {"dulo_death", 1.5f, {{0.05, DEATH_YELP}}, [=](float, float t, Pose& p) { lie(ease(t - 0.2f, 0.6f))(p); }},
        {"dulo_hit", 1.2f, {{0.0, DEATH_THUD}}, [=](float ph, float t, Pose& p) {
             dazed(ease(t, 0.3f), ph)(p);
             p.rotations[NECK].x += -0.5f * std::sin(engine::PI * std::clamp(t / 0.25f, 0.0f, 1.0f));
         }},
        // Tossed by the bull: thrown up, turning, and down on its side.
        {"bull_death", 1.6f, {{0.0, DEATH_THUD}, {0.15, DEATH_YELP}, {0.9, DEATH_THUD}}, [=](float ph, float t, Pose& p) {
             const float up = std::max(0.0f, std::sin(engine::PI * std::clamp(t / 0.9f, 0.0f, 1.0f)));
             flail(ph * 2.0f, 1.0f - ease(t - 0.6f, 0.3f), p);
             if (t > 0.8f) lie(ease(t - 0.8f, 0.3f))(p);
             p.rotations[PELVIS].x = -engine::TAU * ease(t, 0.9f);
             p.has_root_position = true;
             p.root_position.y += 1.2f * up;
         }},
        {"shark_death", 1.4f, {{0.0, DEATH_CHOMP}, {0.1, DEATH_YELP}}, [=](float ph, float t, Pose& p) {
             flail(ph * 3.0f, 1.0f, p);
             p.rotations[NECK].x = -0.7f;
             p.has_root_position = true;
             p.root_position = Vec3(0, ROOT_Y - 1.2f * ease(t - 0.3f, 1.0f), -0.18f);
         }},
        {"piranha_death", 1.4f, {{0.0, DEATH_CHOMP}, {0.35, DEATH_CHOMP}, {0.7, DEATH_CHOMP}}, [=](float ph, float t, Pose& p) {
             flail(ph * 4.0f, 1.0f, p);
             p.rotations[PELVIS].z = 0.4f * std::sin(3.0f * ph);
             p.has_root_position = true;
             p.root_position = Vec3(0, ROOT_Y - 0.9f * ease(t - 0.5f, 0.8f), -0.18f);
         }},
        // Flattened under a rock, legs splayed.
        {"crush_death", 1.0f, {{0.0, DEATH_CRUNCH}}, [=](float, float t, Pose& p) {
             const float flat = ease(t, 0.15f);
             p.rotations[FL_UP].x = p.rotations[FR_UP].x = -1.4f * flat;
             p.rotations[BL_UP].x = p.rotations[BR_UP].x = 1.4f * flat;
             p.rotations[FL_UP].z = p.rotations[BL_UP].z = -0.4f * flat;
             p.rotations[FR_UP].z = p.rotations[BR_UP].z = 0.4f * flat;
             p.rotations[TAIL].x = 0.3f * flat;
             p.has_root_position = true;
             p.root_position = Vec3(0, ROOT_Y - 0.36f * flat, -0.18f);
         }},
    };
    add_swim_clips(m);
    demo::add_elastic_pull_clips(m);
    demo::add_frozen_clips(m);
    demo::add_geyser_clips(m);
    demo::add_prop_clips(m);
    demo::add_mailbox_clips(m);
    demo::add_blower_clips(
        m, [=](float lift, float ph, Pose& p) { hold(lift, ph)(p); },
        [=](float ph, Pose& p) { gait(0.25f, 0.2f, 0.01f, 0.0f, 0.1f)(ph, 0.0f, p); });
    demo::add_tool_clips(
        m, [=](float lift, float ph, Pose& p) { hold(lift, ph)(p); },
        [=](float ph, Pose& p) { gait(0.25f, 0.2f, 0.01f, 0.0f, 0.1f)(ph, 0.0f, p); });
    demo::add_mine_clips(m, [=](float lift, float ph, Pose& p) { hold(lift, ph)(p); });
    add_push_clips(m);
    return m;
}

// ------------------------------------------------------------------------------------------------
// The sheepdog: the wolf's build in a black and white coat. The guard turns joint 9 as its head and
// faces world +z at yaw 0, so its joints are put in an order with the head ninth and the whole body is
// turned half round (export -z is world +z). Its clips are the ones the guard plays: "start" (rises
// to watch), "head2" (stands guard), "walk1", "run1" and "run2", "punch3" (the hit), "punch7" (the
// grab), "win" and "win_after_hit".

// The new order of the wolf's joints: HEAD comes ninth, every parent still before its children.
constexpr int DULO_ORDER[] = {PELVIS, CHEST, NECK, MOUNT, TAIL, TAIL_TIP, FL_UP, FR_UP, BL_UP, HEAD,
                              SNOUT, EAR_L, EAR_R, FL_LOW, FR_LOW, BL_LOW, BR_UP, BR_LOW, HAND, FL_PAW};
constexpr int DULO_FOOTSTEP = 301, DULO_BARK = 302, DULO_HOWL = 303;

// Turns a point or an offset half round about y.
Vec3 half_turn(const Vec3& v) { return {-v.x, v.y, -v.z}; }

// Reorders the joints of a wolf-shaped model by DULO_ORDER and turns it half round; clip poses
// written with the wolf's joint names keep working.
void reorder_and_turn(ModelSpec& m) {
    constexpr int N = int(std::size(DULO_ORDER));
    int new_index[N];
    for (int i = 0; i < N; ++i) new_index[DULO_ORDER[i]] = i;
    std::vector<RigJoint> joints;
    for (int i = 0; i < N; ++i) {
        RigJoint j = m.joints[size_t(DULO_ORDER[i])];
        if (j.parent >= 0) j.parent = new_index[j.parent];
        j.offset = half_turn(j.offset);
        joints.push_back(j);
    }
    m.joints = std::move(joints);
    for (Part& part : m.parts) {
        part.joint = new_index[part.joint];
        part.center = half_turn(part.center);
    }
    for (ClipSpec& clip : m.clips) {
        auto wolf_pose = clip.pose;
        clip.pose = [wolf_pose](float ph, float t, Pose& p) {
            Pose w;
            w.rotations.assign(p.rotations.size(), Vec3(0.0f));
            wolf_pose(ph, t, w);
            for (size_t i = 0; i < p.rotations.size() && i < size_t(N); ++i) {
                const Vec3 r = w.rotations[size_t(DULO_ORDER[i])];
                p.rotations[i] = Vec3(-r.x, r.y, -r.z);   // a half turn about y flips pitch and roll
            }
            p.has_root_position = w.has_root_position;
            p.root_position = half_turn(w.root_position);
        };
    }
}

ModelSpec dulo() {
    ModelSpec m = wolf_body("assets/models/dulo", "", "Dulo",
                            {{0.12f, 0.11f, 0.12f}, {0.95f, 0.94f, 0.9f}, {0.2f, 0.16f, 0.14f}, {0.55f, 0.35f, 0.15f}});
    constexpr float ROOT_Y = WOLF_ROOT_Y;
    auto ease = [](float t, float d) { const float x = std::clamp(t / d, 0.0f, 1.0f); return x * x * (3 - 2 * x); };
    auto stance = [](Pose& p) {   // alert: head up, tail raised
        p.rotations[NECK].x = -0.35f;
        p.rotations[TAIL].x = -0.5f;
    };
    auto gait = [=](float swing, float knee, float bob) {
        return [=](float ph, float, Pose& p) {
            const float a = std::sin(ph), b = std::sin(ph + engine::PI);
            p.rotations[FL_UP].x = p.rotations[BR_UP].x = swing * a;
            p.rotations[FR_UP].x = p.rotations[BL_UP].x = swing * b;
            p.rotations[FL_LOW].x = p.rotations[BR_LOW].x = -knee * std::max(0.0f, std::cos(ph));
            p.rotations[FR_LOW].x = p.rotations[BL_LOW].x = -knee * std::max(0.0f, -std::cos(ph));
            p.rotations[TAIL].y = 0.3f * std::sin(ph);
            p.rotations[TAIL].x = -0.4f;
            p.rotations[NECK].x = -0.1f;
            p.has_root_position = true;
            p.root_position = Vec3(0, ROOT_Y + bob * std::fabs(std::cos(ph)), -0.18f);
        };
    };
    auto gallop = [=](float reach) {
        return [=](float ph, float, Pose& p) {
            const float a = std::sin(ph);
            p.rotations[FL_UP].x = p.rotations[FR_UP].x = -reach * a;
            p.rotations[BL_UP].x = p.rotations[BR_UP].x = reach * a;
            p.rotations[FL_LOW].x = p.rotations[FR_LOW].x = -0.5f * std::max(0.0f, a);
            p.rotations[BL_LOW].x = p.rotations[BR_LOW].x = 0.4f * std::max(0.0f, -a);
            p.rotations[CHEST].x = 0.12f * a;
            p.rotations[TAIL].x = -0.6f;
            p.rotations[NECK].x = 0.2f;
            p.has_root_position = true;
            p.root_position = Vec3(0, ROOT_Y + 0.07f * std::fabs(std::sin(ph)), -0.18f);
        };
    };
    // Rears up and lunges forward with the jaws (amount 0..1), the forelegs reaching out.
    auto lunge = [=](float amount, Pose& p) {
        p.rotations[CHEST].x = -0.45f * amount;
        p.rotations[NECK].x = 0.5f * amount - 0.2f;
        p.rotations[FL_UP].x = p.rotations[FR_UP].x = -1.1f * amount;
        p.rotations[FL_LOW].x = p.rotations[FR_LOW].x = -0.6f * amount;
        p.rotations[BL_UP].x = p.rotations[BR_UP].x = 0.4f * amount;
        p.rotations[TAIL].x = -0.8f * amount;
        p.has_root_position = true;
        p.root_position = Vec3(0, ROOT_Y + 0.12f * amount, -0.18f + 0.25f * amount);
    };
    // Stands proud, tail wagging hard.
    auto proud = [=](float ph, Pose& p) {
        stance(p);
        p.rotations[NECK].x = -0.6f;
        p.rotations[TAIL].x = -0.9f;
        p.rotations[TAIL].y = 0.6f * std::sin(3 * ph);
        p.rotations[TAIL_TIP].y = 0.4f * std::sin(3 * ph - 0.8f);
    };
    m.clips = {
        {"start", 0.6f, {}, [=](float, float t, Pose& p) {
             stance(p);
             p.rotations[NECK].x = -0.35f * ease(t, 0.6f);
         }},
        {"head2", 2.0f, {}, [=](float ph, float, Pose& p) {
             stance(p);
             p.rotations[TAIL].y = 0.3f * std::sin(2 * ph);
             p.rotations[CHEST].x = 0.015f * std::sin(ph);
         }},
        {"walk1", 0.9f, {{0.0, DULO_FOOTSTEP}, {0.45, DULO_FOOTSTEP}}, gait(0.4f, 0.5f, 0.015f)},
        {"run1", 0.4f, {{0.0, DULO_FOOTSTEP}}, gallop(0.85f)},
        {"run2", 0.45f, {{0.0, DULO_FOOTSTEP}}, gallop(0.7f)},
        {"punch3", 0.6f, {{0.1, DULO_BARK}}, [=](float, float t, Pose& p) { lunge(std::sin(engine::PI * std::min(t / 0.4f, 1.0f)), p); }},
        {"punch7", 1.0f, {{0.1, DULO_BARK}}, [=](float, float t, Pose& p) { lunge(ease(t, 0.3f) * (1.0f - 0.4f * ease(t - 0.6f, 0.4f)), p); }},
        {"win", 1.5f, {{0.2, DULO_HOWL}}, [=](float ph, float, Pose& p) { proud(ph, p); }},
        {"win_after_hit", 1.5f, {{0.2, DULO_HOWL}}, [=](float ph, float, Pose& p) { proud(ph, p); }},
    };
    demo::add_dulo_reaction_clips(m, {PELVIS, CHEST, NECK, HEAD, TAIL, FL_UP, FL_LOW, FR_UP, FR_LOW, BL_UP, BL_LOW, BR_UP, BR_LOW, ROOT_Y});
    reorder_and_turn(m);
    demo::add_dulo_carry_joint(m);
    return m;
}

// ------------------------------------------------------------------------------------------------
// Level 02's boulder and snowball: static models centred on the rock's middle, which rolls them (raw
// collision boxes of their own), the boulder a grey ball of layers 1.4 m across with a patch of snow
// on top, the snowball a white ball of layers 2.4 m across at its full size.

ModelSpec boulder() {
    ModelSpec m;
    m.folder = "assets/models/boulder";
    m.scene_root = "Boulder";
    m.is_static = true;
    constexpr int LAYERS = 7;
    constexpr float RADIUS = 0.7f;
    const Vec3 grey(0.5f, 0.5f, 0.53f), dark(0.4f, 0.4f, 0.43f), snow(0.93f, 0.95f, 0.99f);
    for (int k = 0; k < LAYERS; ++k) {
        const float y = -RADIUS + (float(k) + 0.5f) * (2.0f * RADIUS / LAYERS);
        const float w = 2.0f * std::sqrt(std::max(0.0f, RADIUS * RADIUS - y * y)) + 0.04f;
        m.parts.push_back({0, {0, y, 0}, {w, 2.0f * RADIUS / LAYERS, w * 0.9f}, k % 2 ? dark : grey});
    }
    m.parts.push_back({0, {0.25f, 0.05f, 0.0f}, {0.3f, 0.5f, 1.3f}, dark});   // a ridge that shows it turning
    m.parts.push_back({0, {0, RADIUS - 0.04f, 0}, {0.5f, 0.06f, 0.45f}, snow});
    m.collision_boxes.push_back({Vec3(-70, -70, -70), Vec3(70, 70, 70)});
    return m;
}

ModelSpec snowball() {
    ModelSpec m;
    m.folder = "assets/models/snowball";
    m.scene_root = "Snowball";
    m.is_static = true;
    constexpr int LAYERS = 9;
    constexpr float RADIUS = 1.2f;   // its full size: the game scales it down to how far it has grown
    for (int k = 0; k < LAYERS; ++k) {
        const float y = -RADIUS + (float(k) + 0.5f) * (2.0f * RADIUS / LAYERS);
        const float w = 2.0f * std::sqrt(std::max(0.0f, RADIUS * RADIUS - y * y)) + 0.04f;
        const float shade = 0.9f + 0.1f * float(k) / float(LAYERS - 1);
        m.parts.push_back({0, {0, y, 0}, {w, 2.0f * RADIUS / LAYERS, w}, Vec3(0.95f, 0.97f, 1.0f) * shade});
    }
    m.parts.push_back({0, {0, 0, 0}, {0.16f, 2.0f * RADIUS - 0.06f, 2.0f * RADIUS - 0.06f}, Vec3(0.8f, 0.86f, 0.95f)});   // a packed band that shows it turning
    m.collision_boxes.push_back({Vec3(-120, -120, -120), Vec3(120, 120, 120)});
    return m;
}

// ------------------------------------------------------------------------------------------------
// Pickups: a bundle of dynamite sticks with a fuse, and a flute. Both lie along z, so that in the
// wolf's hand they point where it faces.

ModelSpec dynamite() {
    ModelSpec m;
    m.folder = "assets/models/dynamite";
    m.scene_root = "Dynamite";
    m.is_static = true;
    const Vec3 red(0.82f, 0.14f, 0.1f), band(0.95f, 0.85f, 0.55f), fuse(0.22f, 0.18f, 0.14f), spark(1.0f, 0.75f, 0.2f);
    const Vec3 stick(0.1f, 0.1f, 0.42f);
    m.parts = {
        {0, {-0.055f, 0.05f, 0}, stick, red}, {0, {0.055f, 0.05f, 0}, stick, red}, {0, {0, 0.14f, 0}, stick, red},
        {0, {0, 0.095f, 0.1f}, {0.23f, 0.2f, 0.05f}, band},
        {0, {0, 0.14f, 0.25f}, {0.02f, 0.02f, 0.08f}, fuse}, {0, {0, 0.14f, 0.3f}, {0.04f, 0.04f, 0.04f}, spark},
    };
    return m;
}

ModelSpec flute() {
    ModelSpec m;
    m.folder = "assets/models/flute";
    m.scene_root = "Flute";
    m.is_static = true;
    const Vec3 wood(0.62f, 0.4f, 0.2f), gold(0.95f, 0.8f, 0.3f), hole(0.2f, 0.12f, 0.06f);
    m.parts = {
        {0, {0, 0.035f, 0}, {0.07f, 0.07f, 0.5f}, wood},
        {0, {0, 0.035f, 0.23f}, {0.085f, 0.085f, 0.06f}, gold},
        {0, {0, 0.035f, -0.23f}, {0.08f, 0.08f, 0.04f}, gold},
    };
    for (float z : {-0.12f, -0.04f, 0.04f, 0.12f}) m.parts.push_back({0, {0, 0.071f, z}, {0.03f, 0.005f, 0.03f}, hole});
    return m;
}

// ------------------------------------------------------------------------------------------------
// Level life: the bull of level 02's paddock, and level 01's birds, butterflies and cactus.

// Turns a model built facing +z half round, as the grounded creatures' models face (see the dulo).
void turn_round(ModelSpec& m) {
    for (RigJoint& j : m.joints) j.offset = half_turn(j.offset);
    for (Part& part : m.parts) part.center = half_turn(part.center);
    for (ClipSpec& clip : m.clips) {
        auto facing_z = clip.pose;
        clip.pose = [facing_z](float ph, float t, Pose& p) {
            facing_z(ph, t, p);
            for (Vec3& r : p.rotations) r = Vec3(-r.x, r.y, -r.z);
            p.root_position = half_turn(p.root_position);
        };
    }
}

// Sound ids of the bull's clip cues; their files are in level 02's wildlife.json.
constexpr int BULL_HOOF = 254, BULL_SNORT = 255, BULL_BELLOW = 256;

// A heavy brown bull with pale horns: body, head, horns, four legs and a tail. It sleeps lying down,
// gets up, gallops head low, brakes with its forelegs out, tosses its head after a hit, and flails
// as it falls.
ModelSpec bull() {
    enum { BODY, HEAD, LEG_FL, LEG_FR, LEG_BL, LEG_BR, TAIL };
    constexpr float ROOT_Y = 0.85f, LYING_Y = 0.42f;
    ModelSpec m;
    m.folder = "assets/models/bull";
    m.scene_root = "Bull";
    m.joints = {
        {-1, {0, ROOT_Y, 0}},          {BODY, {0, 0.18f, 0.78f}},       {BODY, {-0.28f, -0.3f, 0.5f}},
        {BODY, {0.28f, -0.3f, 0.5f}},  {BODY, {-0.28f, -0.3f, -0.52f}}, {BODY, {0.28f, -0.3f, -0.52f}},
        {BODY, {0, 0.22f, -0.8f}},
    };
    const Vec3 hide(0.36f, 0.2f, 0.12f), dark(0.22f, 0.12f, 0.07f), horn(0.93f, 0.9f, 0.78f), nose(0.75f, 0.5f, 0.45f);
    const Vec3 eye(0.04f, 0.03f, 0.03f);
    m.parts = {
        {BODY, {0, 0, 0}, {0.8f, 0.72f, 1.6f}, hide},
        {BODY, {0, 0.3f, 0.45f}, {0.84f, 0.24f, 0.62f}, dark},      // the hump over the shoulders
        {HEAD, {0, 0, 0.2f}, {0.44f, 0.44f, 0.5f}, dark},
        {HEAD, {0, -0.08f, 0.5f}, {0.34f, 0.26f, 0.16f}, nose},
        {HEAD, {-0.3f, 0.18f, 0.12f}, {0.28f, 0.08f, 0.08f}, horn},
        {HEAD, {0.3f, 0.18f, 0.12f}, {0.28f, 0.08f, 0.08f}, horn},
        {HEAD, {-0.44f, 0.28f, 0.12f}, {0.06f, 0.16f, 0.06f}, horn},
        {HEAD, {0.44f, 0.28f, 0.12f}, {0.06f, 0.16f, 0.06f}, horn},
        {HEAD, {-0.12f, 0.1f, 0.46f}, {0.05f, 0.05f, 0.02f}, eye},
        {HEAD, {0.12f, 0.1f, 0.46f}, {0.05f, 0.05f, 0.02f}, eye},
        {LEG_FL, {0, -0.27f, 0}, {0.18f, 0.56f, 0.18f}, hide},
        {LEG_FR, {0, -0.27f, 0}, {0.18f, 0.56f, 0.18f}, hide},
        {LEG_BL, {0, -0.27f, 0}, {0.18f, 0.56f, 0.18f}, hide},
        {LEG_BR, {0, -0.27f, 0}, {0.18f, 0.56f, 0.18f}, hide},
        {LEG_FL, {0, -0.53f, 0}, {0.2f, 0.06f, 0.2f}, dark},
        {LEG_FR, {0, -0.53f, 0}, {0.2f, 0.06f, 0.2f}, dark},
        {LEG_BL, {0, -0.53f, 0}, {0.2f, 0.06f, 0.2f}, dark},
        {LEG_BR, {0, -0.53f, 0}, {0.2f, 0.06f, 0.2f}, dark},
        {TAIL, {0, -0.3f, -0.04f}, {0.06f, 0.6f, 0.06f}, dark},
    };
    auto ease = [](float t, float d) { const float x = std::clamp(t / d, 0.0f, 1.0f); return x * x * (3 - 2 * x); };
    auto root = [](Pose& p, float y, float z = 0.0f) {
        p.has_root_position = true;
        p.root_position = Vec3(0, y, z);
    };
    // Lying (amount 1) to standing (0): the legs folded under, the body down.
    auto lie = [=](float amount, Pose& p) {
        p.rotations[LEG_FL].x = p.rotations[LEG_FR].x = -1.45f * amount;
        p.rotations[LEG_BL].x = p.rotations[LEG_BR].x = 1.45f * amount;
        root(p, ROOT_Y + (LYING_Y - ROOT_Y) * amount);
    };
    auto gallop = [=](float ph, Pose& p) {
        const float a = std::sin(ph);
        p.rotations[LEG_FL].x = p.rotations[LEG_FR].x = -0.8f * a;
        p.rotations[LEG_BL].x = p.rotations[LEG_BR].x = 0.7f * a;
        p.rotations[BODY].x = 0.08f * a;
        p.rotations[HEAD].x = 0.45f;   // head low, horns first
        p.rotations[TAIL].x = -0.9f;
        root(p, ROOT_Y + 0.08f * std::fabs(a));
    };
    auto stand = [=](float ph, Pose& p) {
        p.rotations[TAIL].z = 0.35f * std::sin(ph);
        p.rotations[HEAD].x = 0.05f * std::sin(ph);
        root(p, ROOT_Y + 0.01f * std::sin(ph));
    };
    m.clips = {
        {"sleep1", 3.0f, {}, [=](float ph, float, Pose& p) {
             lie(1.0f, p);
             p.rotations[HEAD].x = 0.35f + 0.03f * std::sin(ph);   // resting its chin, breathing
             p.rotations[HEAD].y = 0.25f;
             p.root_position.y += 0.015f * std::sin(ph);
         }},
        {"stand1", 2.5f, {}, [=](float ph, float, Pose& p) { stand(ph, p); }},
        {"up1a", 1.2f, {{0.15, BULL_SNORT}}, [=](float, float t, Pose& p) {
             lie(1.0f - ease(t - 0.3f, 0.9f), p);
             p.rotations[HEAD].x = -0.35f * std::sin(engine::PI * std::min(t / 0.6f, 1.0f));   // looks up first
         }},
        {"run2", 0.5f, {{0.0, BULL_HOOF}, {0.25, BULL_HOOF}}, [=](float ph, float, Pose& p) { gallop(ph, p); }},
        {"brake1b", 0.6f, {}, [=](float, float t, Pose& p) {
             const float k = std::sin(engine::PI * std::min(t / 0.6f, 1.0f));
             p.rotations[LEG_FL].x = p.rotations[LEG_FR].x = -0.7f * k;   // forelegs braced ahead
             p.rotations[LEG_BL].x = p.rotations[LEG_BR].x = -0.3f * k;
             p.rotations[BODY].x = -0.15f * k;
             p.rotations[HEAD].x = -0.3f * k;
             root(p, ROOT_Y - 0.1f * k);
         }},
        {"hit1", 0.8f, {{0.1, BULL_BELLOW}}, [=](float, float t, Pose& p) {
             p.rotations[HEAD].x = 0.5f - 1.1f * std::sin(engine::PI * std::min(t / 0.5f, 1.0f));   // the toss
             p.rotations[BODY].x = -0.1f * std::sin(engine::PI * std::min(t / 0.5f, 1.0f));
             root(p, ROOT_Y);
         }},
        {"stand2", 2.0f, {{1.0, BULL_SNORT}}, [=](float ph, float, Pose& p) {
             stand(ph, p);
             p.rotations[HEAD].y = 0.3f * std::sin(2 * ph);   // shakes its head, snorting
         }},
        {"fall", 0.6f, {}, [=](float ph, float, Pose& p) {
             p.rotations[LEG_FL].x = 1.0f * std::sin(2 * ph);
             p.rotations[LEG_FR].x = -1.0f * std::sin(2 * ph);
             p.rotations[LEG_BL].x = -0.9f * std::sin(2 * ph + 1.0f);
             p.rotations[LEG_BR].x = 0.9f * std::sin(2 * ph + 1.0f);
             p.rotations[BODY].x = -0.3f;
             p.rotations[HEAD].x = -0.6f;
             root(p, ROOT_Y);
         }},
        {"strike2", 1.5f, {{0.0, BULL_BELLOW}}, [=](float, float t, Pose& p) {
             const float k = ease(t, 1.2f);   // sags down, dazed, and stays
             lie(0.8f * k, p);
             p.rotations[HEAD].x = 0.5f * k;
             p.rotations[BODY].z = 0.25f * k * std::cos(6.0f * t);
         }},
    };
    turn_round(m);
    return m;
}

// A small bird lying along +y (its head), wings out along x, back toward -z: the bird stands it up
// with a quarter turn about x. It flaps ("fly"), glides with a beat now and then ("fly2"), beats hard
// climbing ("speed") and glides down ("slow").
ModelSpec bird() {
    enum { BODY, WING_L, WING_R, TAIL };
    ModelSpec m;
    m.folder = "assets/models/bird";
    m.scene_root = "Bird";
    m.joints = {{-1, {0, 0, 0}}, {BODY, {-0.09f, 0.03f, -0.03f}}, {BODY, {0.09f, 0.03f, -0.03f}}, {BODY, {0, -0.21f, 0}}};
    const Vec3 feathers(0.16f, 0.15f, 0.2f), belly(0.85f, 0.8f, 0.72f), beak(0.95f, 0.7f, 0.2f), tips(0.06f, 0.06f, 0.08f);
    m.parts = {
        {BODY, {0, 0, 0}, {0.16f, 0.4f, 0.16f}, feathers},
        {BODY, {0, 0.03f, 0.07f}, {0.12f, 0.3f, 0.04f}, belly},
        {BODY, {0, 0.24f, -0.01f}, {0.12f, 0.12f, 0.12f}, feathers},
        {BODY, {0, 0.33f, 0}, {0.04f, 0.07f, 0.04f}, beak},
        {WING_L, {-0.3f, 0, 0}, {0.6f, 0.2f, 0.05f}, feathers},
        {WING_L, {-0.55f, -0.02f, 0}, {0.12f, 0.16f, 0.06f}, tips},
        {WING_R, {0.3f, 0, 0}, {0.6f, 0.2f, 0.05f}, feathers},
        {WING_R, {0.55f, -0.02f, 0}, {0.12f, 0.16f, 0.06f}, tips},
        {TAIL, {0, -0.07f, 0}, {0.18f, 0.15f, 0.03f}, feathers},
    };
    auto flap = [](float beats, float swing, float lift) {
        return [=](float ph, float, Pose& p) {
            const float a = swing * std::sin(beats * ph) + lift;
            p.rotations[WING_L].y = a;
            p.rotations[WING_R].y = -a;
            p.rotations[TAIL].x = 0.1f * std::sin(ph);
        };
    };
    m.clips = {
        {"fly", 0.8f, {}, flap(2.0f, 0.7f, 0.0f)},
        {"fly2", 1.2f, {}, [](float ph, float, Pose& p) {   // a beat, then a glide
             const float a = ph < engine::PI ? 0.8f * std::sin(2 * ph) : 0.05f * std::sin(ph);
             p.rotations[WING_L].y = a;
             p.rotations[WING_R].y = -a;
         }},
        {"speed", 0.5f, {}, flap(2.0f, 0.9f, 0.1f)},
        {"slow", 1.0f, {}, flap(1.0f, 0.15f, -0.1f)},
    };
    return m;
}

// A butterfly of two bright wing pairs about a thin body; wings flap about the body's axis.
ModelSpec butterfly() {
    enum { BODY, WING_L, WING_R };
    ModelSpec m;
    m.folder = "assets/models/butterfly";
    m.scene_root = "Butterfly";
    m.joints = {{-1, {0, 0, 0}}, {BODY, {-0.01f, 0.01f, 0}}, {BODY, {0.01f, 0.01f, 0}}};
    const Vec3 body(0.15f, 0.12f, 0.1f), wing(0.98f, 0.62f, 0.12f), spot(0.35f, 0.15f, 0.55f);
    m.parts = {
        {BODY, {0, 0, 0}, {0.02f, 0.02f, 0.12f}, body},
        {WING_L, {-0.05f, 0, 0.02f}, {0.1f, 0.01f, 0.08f}, wing},
        {WING_L, {-0.04f, 0, -0.04f}, {0.07f, 0.01f, 0.05f}, spot},
        {WING_R, {0.05f, 0, 0.02f}, {0.1f, 0.01f, 0.08f}, wing},
        {WING_R, {0.04f, 0, -0.04f}, {0.07f, 0.01f, 0.05f}, spot},
    };
    auto flutter = [](float beats, float swing) {
        return [=](float ph, float, Pose& p) {
            const float a = swing * (0.5f + 0.5f * std::sin(beats * ph));
            p.rotations[WING_L].z = -a;
            p.rotations[WING_R].z = a;
        };
    };
    m.clips = {
        {"fly", 0.4f, {}, flutter(2.0f, 1.2f)},
        {"fly1", 0.5f, {}, flutter(2.0f, 1.0f)},
        {"fly1a", 0.5f, {}, flutter(3.0f, 0.9f)},
        {"fly2", 0.6f, {}, flutter(2.0f, 1.3f)},
    };
    return m;
}

// A tall green cactus with two arms; it sways into place ("stand1") and shakes when hit ("boom").
ModelSpec cactus() {
    enum { TRUNK, ARM_L, ARM_R };
    ModelSpec m;
    m.folder = "assets/models/cactus";
    m.scene_root = "Cactus";
    m.joints = {{-1, {0, 0, 0}}, {TRUNK, {-0.22f, 0.9f, 0}}, {TRUNK, {0.22f, 1.2f, 0}}};
    const Vec3 green(0.25f, 0.55f, 0.25f), dark(0.16f, 0.4f, 0.18f), flower(0.95f, 0.35f, 0.55f);
    m.parts = {
        {TRUNK, {0, 0.9f, 0}, {0.4f, 1.8f, 0.4f}, green},
        {TRUNK, {0, 0.9f, 0.21f}, {0.08f, 1.7f, 0.02f}, dark},
        {TRUNK, {0, 1.85f, 0}, {0.14f, 0.1f, 0.14f}, flower},
        {ARM_L, {-0.15f, 0, 0}, {0.3f, 0.2f, 0.2f}, green},
        {ARM_L, {-0.25f, 0.3f, 0}, {0.2f, 0.5f, 0.2f}, green},
        {ARM_R, {0.15f, 0, 0}, {0.3f, 0.2f, 0.2f}, green},
        {ARM_R, {0.25f, 0.25f, 0}, {0.2f, 0.4f, 0.2f}, green},
    };
    m.clips = {
        {"stand1", 1.0f, {}, [](float, float t, Pose& p) { p.rotations[TRUNK].z = 0.04f * (1.0f - t) * std::sin(8.0f * t); }},
        {"boom", 1.2f, {}, [](float, float t, Pose& p) {
             const float shake = 0.18f * (1.0f - t / 1.2f) * std::sin(30.0f * t);
             p.rotations[TRUNK].z = shake;
             p.rotations[TRUNK].x = 0.5f * shake;
             p.rotations[ARM_L].z = -1.5f * shake;
             p.rotations[ARM_R].z = 1.5f * shake;
         }},
    };
    return m;
}

// ------------------------------------------------------------------------------------------------
// The dizzy stars: five little yellow stars circling over a dazed head. The effect hangs the model
// 1.5 m above the wolf's body joint; the ring sits lower in the model so it circles just over the
// demo wolf's head.

ModelSpec dizzy_stars() {
    constexpr int STARS = 5;
    constexpr float RING_RADIUS = 0.26f, RING_DROP = -0.85f, STAR = 0.12f, BAR = 0.03f;
    ModelSpec m;
    m.folder = "assets/effects/dizzy";
    m.scene_root = "DizzyStars";
    m.joints.push_back({-1, {0, RING_DROP, 0}});
    const Vec3 gold(1.0f, 0.86f, 0.2f), pale(1.0f, 0.97f, 0.7f);
    for (int i = 0; i < STARS; ++i) {
        const float a = engine::TAU * float(i) / STARS;
        m.joints.push_back({0, {RING_RADIUS * std::cos(a), (i % 2) ? 0.03f : -0.03f, RING_RADIUS * std::sin(a)}});
        // A six-pointed jack, readable from every side, with a pale heart.
        m.parts.push_back({i + 1, Vec3(0), Vec3(STAR, BAR, BAR), gold});
        m.parts.push_back({i + 1, Vec3(0), Vec3(BAR, STAR, BAR), gold});
        m.parts.push_back({i + 1, Vec3(0), Vec3(BAR, BAR, STAR), gold});
        m.parts.push_back({i + 1, Vec3(0), Vec3(BAR * 1.6f), pale});
    }
    m.clips = {
        {"turn1", 1.2f, {}, [=](float ph, float, Pose& p) {
             p.rotations[0].y = ph;   // one turn of the ring a loop
             for (int i = 1; i <= STARS; ++i) p.rotations[size_t(i)] = Vec3(0.4f * std::sin(ph + float(i)), 2.0f * ph, 0.0f);
             p.has_root_position = true;
             p.root_position = Vec3(0, RING_DROP + 0.02f * std::sin(2.0f * ph), 0);
         }},
    };
    return m;
}

// The void impact: a comic "boom" burst, a flat star of eight rays round a bright heart, lying in
// the model's x-z plane and seen from +y. The wolf shows it in front of the camera, scaled by 0.045,
// so the model's units are about 4.5 cm on screen; its clip "boom" turns it and makes the rays pulse.

ModelSpec void_impact() {
    constexpr int RAYS = 8;
    constexpr float HEART = 9.0f, RAY_START = 3.0f, RAY_LENGTH = 11.0f, RAY_WIDTH = 3.5f, THICK = 1.5f;
    ModelSpec m;
    m.folder = "assets/effects/void_impact";
    m.scene_root = "Boom";
    m.joints.push_back({-1, {0, 0, 0}});
    const Vec3 heart(1.0f, 0.96f, 0.55f), ray(1.0f, 0.62f, 0.12f), tip(0.92f, 0.22f, 0.1f);
    m.parts.push_back({0, Vec3(0), Vec3(HEART, THICK * 1.4f, HEART), heart});
    for (int i = 0; i < RAYS; ++i) {
        m.joints.push_back({0, {0, 0, 0}});
        const float length = (i % 2 ? 0.65f : 1.0f) * RAY_LENGTH;
        m.parts.push_back({i + 1, Vec3(RAY_START + length * 0.5f, 0, 0), Vec3(length, THICK, RAY_WIDTH), ray});
        m.parts.push_back({i + 1, Vec3(RAY_START + length, 0, 0), Vec3(2.5f, THICK * 1.2f, RAY_WIDTH * 1.5f), tip});
    }
    m.clips = {
        {"boom", 1.0f, {}, [=](float ph, float t, Pose& p) {
             p.rotations[0].y = 0.6f * t;
             for (int i = 1; i <= RAYS; ++i) {
                 const float pulse = 0.5f * (1.0f - std::cos(2.0f * ph + float(i)));
                 p.rotations[size_t(i)] = Vec3(0.0f, engine::TAU * float(i - 1) / RAYS, 0.5f * pulse);
             }
         }},
    };
    return m;
}

// The wolf's clip records (assets/models/tovik_*_data.json) give its states their clip lengths and
// sound cues, so they must agree with the clips made here. The records of the clips no hand-kept
// record lists (the held-item, flute and rocket idles, the slope slide, the pick-up and take-out
// clips, and the deaths with the sounds of their cues) are written here; any other disagreement
// fails the run.
struct GeneratedRecord {
    const char* file;
    std::vector<std::string> clips;
    json sounds;   // null: a record of clips only
};

std::vector<GeneratedRecord> generated_records() {
    auto sound = [](const char* file) { return json{{"path", std::string("assets/audio/sfx/") + file}, {"loop", false}}; };
    const json death_sounds = {{std::to_string(DEATH_BLAST), sound("blast.wav")},
                               {std::to_string(DEATH_YELP), sound("yelp.wav")},
                               {std::to_string(DEATH_THUD), sound("thud.wav")},
                               {std::to_string(DEATH_CHOMP), sound("chomp.wav")}};
    return {
        {"tovik_held_idle_data.json",
         {"held_item_idle", "held_item_fidget", "flute_fidget", "rocket_idle", "fan_blow_idle", "fan_blow_turn"},
         nullptr},
        {"tovik_interaction_data.json",
         {"pickup_start", "pickup_end", "item_take_out", "item_stow", "sheep_lift", "sheep_lift_end", "sheep_drop",
          "sheep_drop_end", "sheep_carry_idle", "sheep_carry_tired", "sheep_carry_walk", "sheep_carry_sneak",
          "sheep_carry_jump_start", "sheep_carry_jump", "sheep_carry_apex", "sheep_carry_fall", "sheep_carry_land_move",
          "sheep_carry_land_idle", "throw_place", "throw_end", "placement_refused", "push_start", "push_loop", "push_end"},
         nullptr},
        {"tovik_dulo_attacks.json",
         {"dulo_caught", "dulo_death", "dulo_hit", "fall_death", "pit_fall", "blast_death", "bull_death", "piranha_death"},
         death_sounds},
        {"tovik_crush_data.json", {"crush_death"}, {{std::to_string(DEATH_CRUNCH), sound("crunch.wav")}}},
        {"tovik_shark_data.json", {"shark_death"}, nullptr},
        {"tovik_slope_data.json", {"slope_slide", "sheep_carry_slide"}, nullptr},
        {"tovik_frozen_data.json", {"frozen_float"}, nullptr},
        {"tovik_frozen_escape_data.json", {"frozen_shake_start", "frozen_shake", "frozen_break", "frozen_shiver"}, nullptr},
        {"tovik_geyser_data.json", {"geyser_in", "geyser_out"}, nullptr},
        {"tovik_mine_data.json", {"mine_idle", "mine_action"}, nullptr},
    };
}
constexpr double DURATION_TOLERANCE = 1e-6;

json clip_record(const ClipSpec& clip) {
    json cues = json::array();
    for (const SoundCue& cue : clip.cues) cues.push_back({{"sound_id", cue.sound_id}, {"time", cue.time}});
    return {{"duration", clip.duration}, {"sound_cues", cues}};
}

bool same_record(const json& record, const ClipSpec& clip) {
    if (!record.is_object() || !record.contains("duration") || !record["duration"].is_number()) return false;
    if (std::fabs(record["duration"].get<double>() - clip.duration) > DURATION_TOLERANCE) return false;
    const json cues = record.contains("sound_cues") ? record["sound_cues"] : json::array();
    if (!cues.is_array() || cues.size() != clip.cues.size()) return false;
    for (size_t i = 0; i < cues.size(); ++i) {
        if (!cues[i].is_object() || cues[i].value("sound_id", -1) != clip.cues[i].sound_id) return false;
        if (std::fabs(cues[i].value("time", -1.0) - clip.cues[i].time) > DURATION_TOLERANCE) return false;
    }
    return true;
}

bool sync_wolf_records(const fs::path& root, const ModelSpec& wolf) {
    const fs::path models = root / "assets/models";
    bool ok = true;
    for (const GeneratedRecord& record : generated_records()) {
        json clips = json::object();
        for (const std::string& name : record.clips) {
            const auto clip = std::find_if(wolf.clips.begin(), wolf.clips.end(), [&](const ClipSpec& c) { return c.name == name; });
            if (clip != wolf.clips.end()) clips[name] = clip_record(*clip);
            else {
                std::cerr << record.file << " lists \"" << name << "\", which the wolf lacks\n";
                ok = false;
            }
        }
        const json doc = record.sounds.is_null() ? clips : json{{"animations", clips}, {"sounds", record.sounds}};
        ok = write_text(models / record.file, doc.dump(2) + "\n") && ok;
    }

    std::map<std::string, std::string> listed;   // clip -> the record that lists it
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(models, ec)) {
        const std::string file = entry.path().filename().string();
        if (file.rfind("tovik_", 0) != 0 || entry.path().extension() != ".json") continue;
        std::ifstream in(entry.path());
        const json doc = json::parse(in, nullptr, false);
        if (doc.is_discarded() || !doc.is_object()) continue;   // not a record (the mesh export is handled above)
        const json& clips = doc.contains("animations") ? doc["animations"] : doc;
        if (!clips.is_object()) continue;
        for (const ClipSpec& clip : wolf.clips) {
            if (!clips.contains(clip.name)) continue;
            listed[clip.name] = file;
            if (same_record(clips[clip.name], clip)) continue;
            std::cerr << "clip record " << file << " disagrees with the rig's \"" << clip.name << "\": expected "
                      << clip_record(clip).dump() << '\n';
            ok = false;
        }
    }
    for (const ClipSpec& clip : wolf.clips)
        if (!listed.count(clip.name)) std::cerr << "note: no clip record lists the wolf's \"" << clip.name << "\"\n";
    return ok;
}

// ------------------------------------------------------------------------------------------------
// Water: the wolf's swim clips, level 02's piranhas and its shark.

// Sound id of the wolf's paddle cue; its file is in the water clips' sound record.
constexpr int SWIM_PADDLE = 295;
// Sound ids of the piranha's bite (a file of level 02's audio folder) and of the shark's clips (in
// level 02's sharks.json).
constexpr int PIRANHA_BITE = 300, SHARK_CHOMP = 310, SHARK_SNAP = 311;

// At the surface the wolf paddles with its head up ("swim1") or floats ("swim4"); under water it
// strokes with its legs stretched ("swim3") or hangs still ("swim2").
void add_swim_clips(ModelSpec& m) {
    constexpr float ROOT_Y = WOLF_ROOT_Y;
    auto paddle = [=](float reach, float head) {
        return [=](float ph, float, Pose& p) {
            const float a = std::sin(ph), b = std::sin(ph + engine::PI);
            p.rotations[FL_UP].x = -0.6f + reach * a;
            p.rotations[FR_UP].x = -0.6f + reach * b;
            p.rotations[BL_UP].x = 0.5f + 0.6f * reach * b;
            p.rotations[BR_UP].x = 0.5f + 0.6f * reach * a;
            p.rotations[NECK].x = head;
            p.rotations[TAIL].x = 0.4f;
            p.rotations[TAIL].y = 0.3f * std::sin(ph);
            p.has_root_position = true;
            p.root_position = Vec3(0, ROOT_Y + 0.03f * std::sin(2 * ph), -0.18f);
        };
    };
    m.clips.push_back({"swim1", 0.8f, {{0.0, SWIM_PADDLE}}, paddle(0.7f, -0.45f)});
    m.clips.push_back({"swim2", 2.0f, {}, paddle(0.1f, -0.1f)});
    m.clips.push_back({"swim3", 0.9f, {}, [=](float ph, float t, Pose& p) {
                           paddle(0.9f, 0.05f)(ph, t, p);
                           p.rotations[BL_UP].x = p.rotations[BR_UP].x = 1.2f + 0.3f * std::sin(ph);
                       }});
    m.clips.push_back({"swim4", 2.4f, {}, paddle(0.15f, -0.5f)});
}

// A small red-bellied fish with a jaw and a tail: it wriggles along ("pirana2"), arcs through a leap
// ("pirana3") and tears at its prey ("pirana1").
ModelSpec piranha() {
    enum { BODY, JAW, TAIL };
    ModelSpec m;
    m.folder = "assets/models/piranha";
    m.scene_root = "Piranha";
    m.joints = {{-1, {0, 0, 0}}, {BODY, {0, -0.04f, 0.14f}}, {BODY, {0, 0, -0.16f}}};
    const Vec3 back(0.32f, 0.36f, 0.38f), belly(0.82f, 0.2f, 0.14f), teeth(0.95f, 0.95f, 0.9f);
    m.parts = {
        {BODY, {0, 0.02f, 0}, {0.1f, 0.18f, 0.34f}, back},
        {BODY, {0, -0.07f, 0.02f}, {0.09f, 0.06f, 0.26f}, belly},
        {BODY, {0, 0.12f, -0.02f}, {0.02f, 0.08f, 0.12f}, back},   // the dorsal fin
        {JAW, {0, 0, 0.04f}, {0.08f, 0.05f, 0.1f}, belly},
        {JAW, {0, 0.03f, 0.08f}, {0.07f, 0.02f, 0.02f}, teeth},
        {TAIL, {0, 0, -0.08f}, {0.02f, 0.16f, 0.14f}, back},
    };
    m.clips = {
        {"pirana1", 1.2f, {{0.05, PIRANHA_BITE}, {0.45, PIRANHA_BITE}, {0.85, PIRANHA_BITE}}, [](float, float t, Pose& p) {
             p.rotations[JAW].x = 0.6f * std::fabs(std::sin(engine::TAU * t / 0.4f));
             p.rotations[BODY].z = 0.4f * std::sin(engine::TAU * t / 0.2f);   // shaking its head
             p.rotations[TAIL].y = 0.7f * std::sin(engine::TAU * t / 0.2f);
         }},
        {"pirana2", 0.6f, {}, [](float ph, float, Pose& p) {
             p.rotations[TAIL].y = 0.5f * std::sin(ph);
             p.rotations[BODY].y = -0.1f * std::sin(ph);
             p.rotations[JAW].x = 0.1f + 0.05f * std::sin(2 * ph);
         }},
        {"pirana3", 0.5f, {}, [](float ph, float, Pose& p) {
             p.rotations[BODY].x = -0.6f * std::cos(0.5f * ph);   // nose up, then down through the arc
             p.rotations[TAIL].y = 0.8f * std::sin(2 * ph);
         }},
    };
    turn_round(m);
    return m;
}

// A grey shark with a pale belly, a jaw, fins and a tail. It cruises ("swim3"), idles ("swim2"), darts
// ("swim1"), hangs watching ("stand1"), coils for the lunge ("stand2"), bites ("eat"), snaps at the
// water ("attack1"), reels from a knock ("hit1"), brakes ("brake") and looks round ("look").
ModelSpec shark() {
    enum { BODY, HEAD, JAW, TAIL, FIN_L, FIN_R };
    ModelSpec m;
    m.folder = "assets/models/shark";
    m.scene_root = "Shark";
    m.joints = {{-1, {0, 0, 0}},         {BODY, {0, 0.05f, 0.7f}},   {HEAD, {0, -0.12f, 0.15f}},
                {BODY, {0, 0, -0.75f}},  {BODY, {-0.3f, -0.1f, 0.2f}}, {BODY, {0.3f, -0.1f, 0.2f}}};
    const Vec3 grey(0.42f, 0.47f, 0.52f), belly(0.85f, 0.86f, 0.84f), dark(0.24f, 0.27f, 0.3f), teeth(0.97f, 0.97f, 0.93f);
    const Vec3 eye(0.03f, 0.03f, 0.03f);
    m.parts = {
        {BODY, {0, 0, 0}, {0.5f, 0.5f, 1.4f}, grey},
        {BODY, {0, -0.2f, 0.05f}, {0.42f, 0.14f, 1.2f}, belly},
        {BODY, {0, 0.42f, 0.05f}, {0.08f, 0.45f, 0.4f}, dark},     // the dorsal fin
        {HEAD, {0, 0, 0.25f}, {0.44f, 0.36f, 0.5f}, grey},
        {HEAD, {-0.16f, 0.06f, 0.36f}, {0.04f, 0.05f, 0.05f}, eye},
        {HEAD, {0.16f, 0.06f, 0.36f}, {0.04f, 0.05f, 0.05f}, eye},
        {JAW, {0, -0.02f, 0.2f}, {0.38f, 0.1f, 0.36f}, belly},
        {JAW, {0, 0.05f, 0.34f}, {0.32f, 0.04f, 0.04f}, teeth},
        {TAIL, {0, 0, -0.3f}, {0.22f, 0.26f, 0.6f}, grey},
        {TAIL, {0, 0.15f, -0.66f}, {0.06f, 0.6f, 0.24f}, dark},
        {FIN_L, {-0.25f, 0, 0}, {0.5f, 0.05f, 0.28f}, dark},
        {FIN_R, {0.25f, 0, 0}, {0.5f, 0.05f, 0.28f}, dark},
    };
    auto swim = [](float tail, float jaw) {
        return [=](float ph, float, Pose& p) {
            p.rotations[TAIL].y = tail * std::sin(ph);
            p.rotations[BODY].y = -0.25f * tail * std::sin(ph);
            p.rotations[JAW].x = jaw;
            p.rotations[FIN_L].z = 0.1f * std::sin(ph);
            p.rotations[FIN_R].z = -0.1f * std::sin(ph);
        };
    };
    auto once = [](float t, float d) { return std::sin(engine::PI * std::clamp(t / d, 0.0f, 1.0f)); };
    m.clips = {
        {"swim1", 0.4f, {}, swim(0.7f, 0.1f)},
        {"swim2", 2.0f, {}, swim(0.2f, 0.05f)},
        {"swim3", 1.2f, {}, swim(0.4f, 0.05f)},
        {"stand1", 1.5f, {}, swim(0.12f, 0.15f)},
        {"stand2", 0.8f, {}, [=](float ph, float t, Pose& p) {
             swim(0.1f, 0.3f)(ph, t, p);
             p.rotations[TAIL].y = 0.9f * once(t, 0.8f);   // coiled, then loosed
             p.rotations[HEAD].y = -0.2f * once(t, 0.8f);
         }},
        {"eat", 1.0f, {{0.1, SHARK_CHOMP}, {0.5, SHARK_CHOMP}}, [=](float, float t, Pose& p) {
             p.rotations[JAW].x = 0.7f * std::fabs(std::sin(engine::TAU * t / 0.8f));
             p.rotations[HEAD].z = 0.35f * std::sin(engine::TAU * t / 0.4f);
         }},
        {"attack1", 0.6f, {{0.15, SHARK_SNAP}}, [=](float, float t, Pose& p) { p.rotations[JAW].x = 0.8f * once(t, 0.3f); }},
        {"hit1", 0.7f, {}, [=](float, float t, Pose& p) {
             p.rotations[HEAD].x = -0.4f * once(t, 0.7f);
             p.rotations[BODY].z = 0.3f * std::sin(engine::TAU * t / 0.35f) * (1.0f - t / 0.7f);
         }},
        {"brake", 0.6f, {}, [=](float, float t, Pose& p) {
             p.rotations[FIN_L].z = 0.8f * once(t, 0.6f);
             p.rotations[FIN_R].z = -0.8f * once(t, 0.6f);
             p.rotations[TAIL].x = 0.3f * once(t, 0.6f);
         }},
        {"look", 0.5f, {}, [=](float, float t, Pose& p) { p.rotations[HEAD].y = 0.4f * std::sin(engine::TAU * t / 0.5f); }},
    };
    turn_round(m);
    return m;
}

// The wolf's water clips and the sound of the paddle cue, for the water mode.
bool write_water_records(const fs::path& root, const ModelSpec& wolf) {
    json clips = json::object();
    for (const ClipSpec& clip : wolf.clips)
        if (clip.name.rfind("swim", 0) == 0) clips[clip.name] = clip_record(clip);
    const json sounds = {{std::to_string(SWIM_PADDLE), {{"path", "assets/audio/sfx/swim_paddle.wav"}, {"loop", false}}}};
    const fs::path models = root / "assets/models";
    return write_text(models / "tovik_water_data.json", clips.dump(2) + "\n") &&
           write_text(models / "tovik_water_audio.json", sounds.dump(2) + "\n");
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Rolling a rock: the wolf leans in with its head down and shoulders low ("push_start"), walks in
// short heavy steps against the rock ("push_loop") and straightens up when it lets go ("push_end").

namespace {

void add_push_clips(ModelSpec& m) {
    constexpr float ROOT_Y = WOLF_ROOT_Y;
    auto lean = [=](float amount, Pose& p) {
        p.rotations[NECK].x = 0.5f * amount;
        p.rotations[HEAD].x = -0.2f * amount;
        p.rotations[CHEST].x = 0.15f * amount;
        p.rotations[FL_UP].x = p.rotations[FR_UP].x = -0.45f * amount;
        p.rotations[FL_LOW].x = p.rotations[FR_LOW].x = 0.3f * amount;
        p.rotations[BL_UP].x = p.rotations[BR_UP].x = 0.35f * amount;
        p.rotations[TAIL].x = -0.1f;
        p.has_root_position = true;
        p.root_position = Vec3(0, ROOT_Y - 0.08f * amount, -0.18f);
    };
    m.clips.push_back({"push_start", 0.3f, {}, [=](float, float t, Pose& p) { lean(std::clamp(t / 0.3f, 0.0f, 1.0f), p); }});
    m.clips.push_back({"push_loop", 0.8f, {}, [=](float ph, float, Pose& p) {
                           lean(1.0f, p);
                           const float a = std::sin(ph), b = std::sin(ph + engine::PI);
                           p.rotations[BL_UP].x = 0.35f + 0.3f * a;
                           p.rotations[BR_UP].x = 0.35f + 0.3f * b;
                           p.rotations[BL_LOW].x = -0.4f * std::max(0.0f, std::cos(ph));
                           p.rotations[BR_LOW].x = -0.4f * std::max(0.0f, -std::cos(ph));
                           p.rotations[FL_UP].x = -0.45f + 0.1f * b;
                           p.rotations[FR_UP].x = -0.45f + 0.1f * a;
                           p.root_position.y += 0.015f * std::fabs(std::cos(ph));
                       }});
    m.clips.push_back({"push_end", 0.3f, {}, [=](float, float t, Pose& p) { lean(1.0f - std::clamp(t / 0.3f, 0.0f, 1.0f), p); }});
}

}  // namespace

int main(int argc, char** argv) {
    fs::path root = ".";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--root" && i + 1 < argc) root = argv[++i];
        else {
            std::cerr << "usage: demo_models [--root DIR]\n";
            return 2;
        }
    }
    bool ok = true;
    ModelSpec wolf_model = wolf();
    demo::add_bush_clips(wolf_model);
    demo::add_ice_push_clips(wolf_model);
    demo::add_catapult_clips(wolf_model);
    for (const ModelSpec& m : {crate(), sheep(), sleeping_sheep(), wolf_model, dulo(), dynamite(), flute(), dizzy_stars(), void_impact()})
        ok = write_model(root, m) && ok;
    for (const ModelSpec& m : {boulder(), snowball()}) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : demo::seesaw_models()) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : demo::switch_models()) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : demo::catapult_models()) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : {bull(), bird(), butterfly(), cactus()}) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : demo::item_models()) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : demo::lure_models()) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : demo::tool_models()) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : demo::mine_models()) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : demo::elastic_models()) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : demo::disguise_models()) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : {piranha(), shark()}) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : demo::prop_models()) ok = write_model(root, m) && ok;
    ok = write_water_records(root, wolf_model) && ok;
    ok = demo::write_elastic_records(root, wolf_model) && ok;
    for (const ModelSpec& m : demo::frozen_models()) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : demo::geyser_models()) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : demo::snow_hazard_models()) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : demo::raft_models()) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : demo::crane_models()) ok = write_model(root, m) && ok;
    ok = sync_wolf_records(root, wolf_model) && ok;
    ok = demo_models::write_climb_cover_records(root) && ok;
    for (const ModelSpec& m : demo::cover_rock_models()) ok = write_model(root, m) && ok;
    for (const ModelSpec& m : demo::mailbox_models()) ok = write_model(root, m) && ok;
    return ok ? 0 : 1;
}
