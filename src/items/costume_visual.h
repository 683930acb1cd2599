#pragma once
// CostumeVisual: the skinned model of a worn costume, the root of the scene
// "assets/items/<kind>_costume/worn". When attached it builds a skeleton from the folder's rig
// "worn_data.json" (one joint per rig joint, "joint_%02d", each resting at its offset from its
// parent), skins the folder's mesh "worn" to it and plays the folder's clip library "animations".
// Each frame it turns to the wolf's heading and plays the clip the wolf's state asks for; while the
// guard carries the wolf it holds still. The wolf is its parent, so it follows the wolf's position.
//
// A costume skeleton has one root, joint 0, and every other joint names a parent before it: a rig
// that breaks this, or a folder without a rig or mesh, gives no model (one warning) and the wolf
// keeps its own mesh.
#include <memory>
#include <string>

#include "contracts/costume_model.h"
#include "engine/scene/node3d.h"

namespace engine {
class ClipLibrary;
class MeshInstance;
class Skeleton;
}

namespace woolbane {

class LegacySkinRenderer;
class ModelClipPlayer;
struct ModelRig;

class CostumeVisual : public engine::Node3D, public CostumeModel {
public:
    static constexpr const char* TYPE_NAME = "CostumeVisual";
    static constexpr const char* DEFAULT_DIRECTORY = "assets/items/sheep_costume";
    static constexpr const char* MESH_NAME = "worn";
    static constexpr const char* CLIPS_NAME = "animations";
    static constexpr const char* SKELETON_NODE = "Skeleton";
    static constexpr const char* MESH_NODE = "Mesh";
    static constexpr int PROCESS_PRIORITY = 110;          // after the wolf's 100
    static constexpr float WALK_SPEED = 0.1f;             // m/s of horizontal speed that walks
    // The clips.
    static constexpr const char* IDLE = "idle";
    static constexpr const char* WALK = "walk";
    static constexpr const char* JUMP = "jump";
    static constexpr const char* FALL = "fall";
    static constexpr const char* SNEAK = "sneak";
    static constexpr const char* ACTION = "action";
    static constexpr const char* DULO_CARRIED = "dulo_carried";

    explicit CostumeVisual(std::string name = "CostumeVisual");
    ~CostumeVisual() override;
    const char* type_name() const override { return TYPE_NAME; }

    std::string asset_directory = DEFAULT_DIRECTORY;

    // Builds the model once (attaching does); false when it gave no model.
    bool build();

    // --- CostumeModel ---
    void set_costume_actor(engine::Node* actor) override { actor_ = actor; }
    bool has_model() const override { return built_ && skin_set_up_; }
    void perform_action() override;
    void set_dulo_carried(bool carried) override;

    // --- what it shows now ---
    engine::Node* actor() const { return actor_.get(); }
    engine::Skeleton* skeleton() const;
    const std::string& current_clip() const;
    double action_time() const { return action_time_; }
    bool dulo_carried() const { return dulo_carried_; }
    bool has_clip(const std::string& clip) const;
    // The clip the wolf's state asks for (also while nothing is built, for any library).
    std::string wanted_clip() const;

    // "asset_directory" besides the Node3D settings.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    // Plays a clip from its start (the pose overrides cleared), when the library has it.
    void play(const std::string& clip);
    void pose();

    engine::WeakRef<engine::Node> actor_;
    engine::WeakRef<engine::Skeleton> skeleton_;
    std::unique_ptr<LegacySkinRenderer> legacy_skin_;
    std::unique_ptr<ModelClipPlayer> player_;
    double clip_time_ = 0.0;
    double action_time_ = 0.0;
    bool dulo_carried_ = false;
    bool built_ = false;
    bool skin_set_up_ = false;
};

}  // namespace woolbane
