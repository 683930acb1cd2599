#pragma once
// ModelRig: a model folder's rig description "worn_data.json". A model is either static (a mesh with
// collision boxes in raw units) or rigged (joints with parent and offset, clips with their durations,
// frames and sound cues, and the model's triangles with one joint per vertex for geometry queries).
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "data/game_space.h"

namespace woolbane {

// A sound that a clip asks for at `time` seconds from its start; `sound_id` names it in the owner's
// sound bank, whose keys are the id's decimal text.
struct SoundCue {
    double time = 0.0;
    int sound_id = 0;
};

struct RigJoint {
    int parent = -1;                 // negative: a root
    engine::Vec3 offset{0.0f};       // rest position relative to the parent, metres of export space
};

struct RigFrame {
    std::vector<engine::Vec3> joint_rotations;   // per joint, three angles in radians
};

struct RigClip {
    double duration = 0.0;
    std::vector<SoundCue> sound_cues;
    std::vector<RigFrame> frames;
};

// Triangles of the rest pose in export space, three vertices per triangle, with each vertex's joint.
struct RigSurface {
    std::vector<engine::Vec3> verts;
    std::vector<int> bones;
};

struct ModelRig {
    static constexpr const char* FILE_NAME = "worn_data.json";
    static constexpr int MAX_JOINT_COUNT = 1024;    // sanity bound on data; the skin itself takes 32
    static constexpr double MAX_CLIP_SECONDS = 3600.0;

    bool is_static = false;
    // Static models only: the raw `collision_boxes` (centimetres, y down) and their world boxes,
    // relative to the model, in the same order.
    struct RawBox {
        engine::Vec3 min{0.0f};
        engine::Vec3 max{0.0f};
    };
    std::vector<RawBox> raw_collision_boxes;
    std::vector<GameSpace::WorldBox> collision_boxes;
    std::vector<RigJoint> joints;
    std::map<std::string, RigClip> animations;
    std::map<std::string, RigSurface> surfaces;

    const RigClip* clip(const std::string& name) const;
    // Every triangle of `surfaces` in the model's own space at rest (vertex v at from_export(v)).
    std::vector<engine::Vec3> rest_points() const;

    // Reads the text of a rig file straight into a rig, without building a JSON document; `file` names
    // the source in warnings. Any bad field (a member given twice too) gives one warning naming the
    // file and field, and no rig at all.
    static std::optional<ModelRig> from_text(std::string_view text, const std::string& file);
    // Reads a `model_rig` object with the same checks (through its text).
    static std::optional<ModelRig> from_json(const nlohmann::json& data, const std::string& file);
    // Reads "<directory>/worn_data.json" through the resource files (or the plain file system).
    static std::optional<ModelRig> load_directory(const std::string& directory);
    // The rig of a model folder, read once and shared by every actor made from it for as long as the
    // mounted resources stay as they are (ResourceFS::generation); without mounted resources it is
    // read each time. nullptr when it cannot be read, warned once.
    static std::shared_ptr<const ModelRig> load_shared(const std::string& directory);
    static std::optional<ModelRig> load_file(const std::string& path);
    // The JSON form of a rig, as the demo content generator writes it.
    static nlohmann::json to_json(const ModelRig& rig);
};

}  // namespace woolbane
