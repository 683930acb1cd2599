#pragma once
// OriginalCinematicActor: the root of a model folder's scene "worn". It reads the folder's rig
// "worn_data.json" (once per run for all actors of the folder, as it does the mesh and clips) and builds either a static model with collision boxes or a skinned skeleton with a
// hand-stepped clip player, then poses the model at any time of any clip when asked. Apart from its
// optional idle loop it never moves on by itself; owners time their states by the rig's clip
// durations and play the clips' sound cues themselves (ClipCueTracker).
#include <memory>
#include <string>
#include <vector>

#include "models/model_clip_player.h"
#include "models/model_rig.h"
#include "engine/physics/static_body.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/skeleton.h"
#include "engine/scene/node3d.h"
#include "models/legacy_skin_renderer.h"

namespace woolbane {

class OriginalCinematicActor : public engine::Node3D {
public:
    static constexpr const char* TYPE_NAME = "OriginalCinematicActor";
    static constexpr const char* MESH_NAME = "worn";
    static constexpr const char* CLIPS_NAME = "animations";
    static constexpr const char* SCENE_NAME = "worn";
    static constexpr const char* VISUAL_NODE = "Visual";
    static constexpr const char* SKELETON_NODE = "Skeleton";

    explicit OriginalCinematicActor(std::string name = "OriginalCinematicActor");
    const char* type_name() const override { return TYPE_NAME; }

    // An actor for a model folder (not yet built; it builds when attached, or on build()).
    static std::unique_ptr<OriginalCinematicActor> create_from_directory(const std::string& directory);
    // The model of a model scene path "<directory>/worn": the scene when it exists (its root is
    // normally an OriginalCinematicActor), else an actor made for the folder. Never null.
    static std::unique_ptr<engine::Node> instantiate_model(const std::string& worn_scene);

    // Builds the model from `asset_directory` once; later calls do nothing. Attaching calls it.
    // False when the rig cannot be read (the actor then shows nothing).
    bool build();
    bool is_built() const { return built_; }

    // Poses the model at `time` of `clip` and refreshes the skin. Looping wraps the time by the clip's
    // own length; otherwise the time is held at the end. Nothing happens on a static model or for a
    // clip the library lacks.
    void sample_animation(const std::string& clip, double time, bool looping = false);
    // Makes `clip` the idle loop and restarts it at time 0 (`idle_speed` is kept); the next frame of
    // the loop poses it.
    void idle(const std::string& clip);
    // Shows or hides the model for a cinematic; a static model switches its collision boxes with it
    // when `shown` differs from `movie_shown`, the change taking effect at the end of the frame (at
    // once outside a scene tree).
    void movie_visibility(bool shown);

    // "asset_directory", "idle_clip", "idle_time", "idle_speed" besides the Node3D settings.
    void apply_settings(const nlohmann::json& settings) override;

    bool is_static() const { return rig().is_static; }
    const std::vector<engine::StaticBody*>& collision_bodies() const { return collision_bodies_; }
    engine::MeshInstance* visual() const { return visual_.get(); }

    // --- fields other objects read and write ---
    std::string asset_directory;
    // The parsed rig, shared with every actor of the same folder (an empty rig until built).
    const ModelRig& rig() const;
    engine::Skeleton* skeleton = nullptr;                  // rigged models only
    std::unique_ptr<ModelClipPlayer> animation_player;      // rigged models with a clip library
    std::unique_ptr<LegacySkinRenderer> legacy_skin;        // rigged models only
    std::string idle_clip;
    double idle_time = 0.0;
    double idle_speed = 1.0;
    bool movie_shown = false;

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    void build_static();
    void build_rigged();

    std::shared_ptr<const ModelRig> rig_;
    engine::WeakRef<engine::MeshInstance> visual_;
    std::vector<engine::StaticBody*> collision_bodies_;
    bool built_ = false;
};

}  // namespace woolbane
