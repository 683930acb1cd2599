// The elastic band's models and the wolf's pull clips.
#include "tools/demo_models/elastic_models.h"
#include "tools/demo_models/wolf_joints.h"

#include <cmath>
#include <fstream>

#include <nlohmann/json.hpp>

namespace demo {

namespace {

using engine::Vec3;

constexpr float WOLF_ROOT_Y = 0.44f;
constexpr float PULL_LEAN = 0.3f;   // the body tilts back on its haunches

// The band: a red coil of three loops lying on the ground, gently swaying as it stands.
ModelSpec band() {
    ModelSpec m;
    m.folder = ELASTIC_BAND_FOLDER;
    m.scene_root = "ElasticBand";
    m.joints = {{-1, {0, 0, 0}}};
    const Vec3 red(0.85f, 0.2f, 0.08f), dark(0.6f, 0.1f, 0.05f);
    for (int loop = 0; loop < 3; ++loop) {
        const float r = 0.22f - 0.05f * float(loop), y = 0.03f + 0.04f * float(loop);
        const Vec3 c = loop % 2 ? dark : red;
        m.parts.push_back({0, {r, y, 0}, {0.05f, 0.04f, 2 * r}, c});
        m.parts.push_back({0, {-r, y, 0}, {0.05f, 0.04f, 2 * r}, c});
        m.parts.push_back({0, {0, y, r}, {2 * r, 0.04f, 0.05f}, c});
        m.parts.push_back({0, {0, y, -r}, {2 * r, 0.04f, 0.05f}, c});
    }
    m.clips = {{"stand", 2.0f, {}, [](float ph, float, Pose& p) { p.rotations[0].y = 0.05f * std::sin(ph); }}};
    return m;
}

// A bare tree: a trunk 2.4 m tall with a fork of two branches and a knot at band height (0.8 m),
// its branches stirring a little in the wind.
ModelSpec tree() {
    ModelSpec m;
    m.folder = ELASTIC_TREE_FOLDER;
    m.scene_root = "ElasticTree";
    m.joints = {{-1, {0, 0, 0}}, {0, {0, 2.0f, 0}}, {0, {0, 2.0f, 0}}};
    const Vec3 bark(0.42f, 0.3f, 0.2f), knot(0.3f, 0.2f, 0.12f), snow(0.92f, 0.94f, 0.98f);
    m.parts = {
        {0, {0, 1.0f, 0}, {0.32f, 2.0f, 0.32f}, bark},
        {0, {0, 0.8f, 0}, {0.42f, 0.14f, 0.42f}, knot},
        {1, {-0.35f, 0.35f, 0}, {0.7f, 0.14f, 0.14f}, bark},
        {1, {-0.62f, 0.45f, 0}, {0.24f, 0.06f, 0.2f}, snow},
        {2, {0.3f, 0.45f, 0.1f}, {0.6f, 0.12f, 0.12f}, bark},
        {2, {0.52f, 0.54f, 0.1f}, {0.22f, 0.06f, 0.18f}, snow},
    };
    m.clips = {{"stand", 3.0f, {}, [](float ph, float, Pose& p) {
                    p.rotations[1].z = 0.05f * std::sin(ph);
                    p.rotations[2].z = -0.04f * std::sin(ph + 1.0f);
                }}};
    return m;
}

// Leaning back, the band's middle in its jaws: forelegs braced ahead, hind legs bent.
void lean(Pose& p, float step) {
    p.rotations[WOLF_FL_UP].x = p.rotations[WOLF_FR_UP].x = -0.5f;
    p.rotations[WOLF_FL_LOW].x = p.rotations[WOLF_FR_LOW].x = 0.2f;
    p.rotations[WOLF_BL_UP].x = 0.6f + step;
    p.rotations[WOLF_BR_UP].x = 0.6f - step;
    p.rotations[WOLF_BL_LOW].x = p.rotations[WOLF_BR_LOW].x = -0.7f;
    p.rotations[WOLF_NECK].x = -0.35f;
    p.rotations[WOLF_HEAD].x = 0.25f;
    p.rotations[WOLF_TAIL].x = 0.3f;
    p.rotations[0].x = -PULL_LEAN;
    p.has_root_position = true;
    p.root_position = Vec3(0, WOLF_ROOT_Y - 0.12f, -0.18f);
}

}  // namespace

std::vector<ModelSpec> elastic_models() { return {band(), tree()}; }

void add_elastic_pull_clips(ModelSpec& wolf) {
    wolf.clips.push_back({"elastic_pull_idle", 1.2f, {}, [](float ph, float, Pose& p) {
                              lean(p, 0.0f);
                              p.rotations[WOLF_HEAD].y = 0.08f * std::sin(ph);   // tugging at the band
                          }});
    wolf.clips.push_back({"elastic_pull_move", 0.8f, {}, [](float ph, float, Pose& p) {
                              lean(p, 0.35f * std::sin(ph));
                              p.rotations[WOLF_FL_UP].x += 0.25f * std::sin(ph + engine::PI);
                              p.rotations[WOLF_FR_UP].x += 0.25f * std::sin(ph);
                          }});
}

bool write_elastic_records(const std::filesystem::path& root, const ModelSpec& wolf) {
    nlohmann::json clips = nlohmann::json::object();
    for (const ClipSpec& clip : wolf.clips)
        if (clip.name.rfind("elastic_pull_", 0) == 0) clips[clip.name] = {{"duration", clip.duration}, {"sound_cues", nlohmann::json::array()}};
    const std::filesystem::path file = root / "assets/models/tovik_elastic_data.json";
    std::filesystem::create_directories(file.parent_path());
    std::ofstream out(file);
    out << clips.dump(2) << "\n";
    return bool(out);
}

}  // namespace demo
