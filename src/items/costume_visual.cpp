// CostumeVisual: building the costume's skinned model and choosing its clip from the wolf's state.
#include "items/costume_visual.h"

#include <cmath>
#include <cstdio>

#include "contracts/wolf_body.h"
#include "engine/core/log.h"
#include "engine/physics/character_body.h"
#include "engine/render/clip_library.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/skeleton.h"
#include "engine/scene/settings_reader.h"
#include "models/legacy_skin_renderer.h"
#include "models/model_clip_player.h"
#include "models/model_rig.h"

namespace woolbane {

CostumeVisual::CostumeVisual(std::string name) : engine::Node3D(std::move(name)) {
    set_process_priority(PROCESS_PRIORITY);
}

// Defined here, where LegacySkinRenderer and ModelClipPlayer are complete types: the header only
// declares them, and unique_ptr needs the full type to delete them.
CostumeVisual::~CostumeVisual() = default;

void CostumeVisual::apply_settings(const nlohmann::json& settings) {
    engine::Node3D::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "asset_directory", asset_directory, *this);
}

void CostumeVisual::on_enter_tree() {
    engine::Node3D::on_enter_tree();
    build();
}

engine::Skeleton* CostumeVisual::skeleton() const { return skeleton_.get(); }

const std::string& CostumeVisual::current_clip() const {
    // The function returns a reference, so the empty answer needs an object that outlives the
    // call.
    static const std::string none;
    return player_ ? player_->current_clip() : none;
}

bool CostumeVisual::has_clip(const std::string& clip) const { return player_ && player_->has_clip(clip); }

bool CostumeVisual::build() {
    if (built_) return has_model();
    // Set before anything can fail, so a failed build is not tried again and its warning is not
    // repeated. A change of asset_directory after this point has no effect on the model.
    built_ = true;
    const std::string rig_file = asset_directory + "/" + ModelRig::FILE_NAME;
    const std::shared_ptr<const ModelRig> rig = ModelRig::load_shared(asset_directory);
    if (!rig) return false;   // the loader warned, naming the file
    // An empty joint list must be refused here, because the loop below would accept it without
    // checking anything.
    if (rig->is_static || rig->joints.empty()) {
        engine::Log::warning(rig_file + ": joints: a costume needs a rigged model; the wolf keeps its own");
        return false;
    }
    // One root first, then each joint after its parent: anything else would build a skeleton whose
    // global rests read joints not yet made.
    for (size_t i = 0; i < rig->joints.size(); ++i) {
        const int parent = rig->joints[i].parent;
        // For example, parents -1, 0, 1, 1 pass, while -1, 2, 0 fails at joint 1, whose parent 2
        // comes later. A second root also fails, since its parent is negative.
        const bool fits = i == 0 ? parent < 0 : parent >= 0 && size_t(parent) < i;
        if (!fits) {
            engine::Log::warning(rig_file + ": joints[" + std::to_string(i) + "].parent: " +
                                 (i == 0 ? "the first joint must be the root"
                                         : "must name a joint listed before it") +
                                 "; the costume has no model and the wolf keeps its own");
            return false;
        }
    }
    // Rig and mesh are both checked before the first child node is added, so a failure up to here
    // leaves the node without a skeleton.
    std::shared_ptr<engine::Mesh> mesh = engine::MeshCache::load(asset_directory + "/" + MESH_NAME);
    if (!mesh) {
        engine::Log::warning(asset_directory + "/" + MESH_NAME + ": no costume mesh; the wolf keeps its own");
        return false;
    }
    auto* bones = add_new_child<engine::Skeleton>(SKELETON_NODE);
    skeleton_ = engine::WeakRef<engine::Skeleton>(bones);
    for (size_t i = 0; i < rig->joints.size(); ++i) {
        char joint_name[32];
        std::snprintf(joint_name, sizeof(joint_name), "joint_%02d", int(i));
        const RigJoint& joint = rig->joints[i];
        const int j = bones->add_joint(joint_name, joint.parent);
        // The rest has no rotation, only the offset. The pose position is set to the same offset,
        // so the skeleton starts in its rest pose.
        bones->set_joint_rest(j, engine::Transform(engine::Basis(1.0f), joint.offset));
        bones->set_joint_pose_position(j, joint.offset);
    }
    auto* visual = bones->add_new_child<engine::MeshInstance>(MESH_NODE);
    visual->set_mesh(std::move(mesh));
    legacy_skin_ = std::make_unique<LegacySkinRenderer>();
    skin_set_up_ = legacy_skin_->setup(bones, visual);   // it warns when it refuses
    if (!skin_set_up_) return false;
    // Clips are optional: without a library there is no player, the model stays in its rest pose,
    // and has_model() is still true.
    if (auto library = engine::ClipLibrary::load_shared(asset_directory + "/" + CLIPS_NAME))
        player_ = std::make_unique<ModelClipPlayer>(std::move(library), bones);
    play(IDLE);
    return true;
}

// The clip's length becomes a countdown that makes wanted_clip() answer ACTION until process() has
// run it down to zero. A second call during the action starts both clip and countdown again.
void CostumeVisual::perform_action() {
    if (!has_clip(ACTION)) return;
    action_time_ = player_->clip_length(ACTION);
    play(ACTION);
}

void CostumeVisual::set_dulo_carried(bool carried) {
    dulo_carried_ = carried;
    // On release the model goes to IDLE first; the next process() then picks the clip that fits
    // the wolf's state.
    play(carried && has_clip(DULO_CARRIED) ? DULO_CARRIED : IDLE);
}

void CostumeVisual::play(const std::string& clip) {
    engine::Skeleton* bones = skeleton();
    if (!player_ || !bones || !player_->has_clip(clip)) return;
    // Joints that the new clip does not move would otherwise keep the pose the previous clip left
    // them in.
    bones->reset_pose_to_rest();
    player_->play(clip);
    clip_time_ = 0.0;
    pose();
}

void CostumeVisual::pose() {
    if (!player_ || player_->current_clip().empty()) {
        if (legacy_skin_ && skin_set_up_) legacy_skin_->update_pose();
        return;
    }
    const double length = player_->clip_length(player_->current_clip());
    double at = clip_time_;
    // The action plays once; every other clip loops.
    if (player_->current_clip() == ACTION) at = std::min(at, length);
    else if (length > 0.0) at = std::fmod(at, length);
    player_->seek(float(at));
    if (legacy_skin_ && skin_set_up_) legacy_skin_->update_pose();
}

// The order sets the priority: a running action wins over the wolf's state, and the state wins
// over speed.
std::string CostumeVisual::wanted_clip() const {
    const auto* wolf = dynamic_cast<const WolfBody*>(actor_.get());
    if (action_time_ > 0.0) return ACTION;
    if (!wolf) return IDLE;
    switch (wolf->current_state()) {
        case WolfState::JUMP: return JUMP;
        case WolfState::FALL: return FALL;
        case WolfState::SNEAK: return has_clip(SNEAK) ? SNEAK : WALK;
        default: break;
    }
    const engine::Vec3& v = wolf->body().velocity;
    // Vertical speed is left out, so a velocity of (0.3, -2, 0.4) counts as 0.5 m/s and walks.
    return std::sqrt(v.x * v.x + v.z * v.z) > WALK_SPEED ? WALK : IDLE;
}

void CostumeVisual::process(double delta) {
    const auto* wolf = dynamic_cast<const WolfBody*>(actor_.get());
    if (!wolf || !skeleton()) return;
    clip_time_ += delta;
    // While carried, the model has no turn of its own and the clip choice below is skipped. The
    // action countdown also stands still until the wolf is released.
    if (dulo_carried_) {
        set_rotation(engine::Vec3(0.0f));
        pose();
        return;
    }
    set_rotation(engine::Vec3(0.0f, wolf->skeleton_yaw(), 0.0f));
    action_time_ = std::max(0.0, action_time_ - delta);
    const std::string wanted = wanted_clip();
    // Only a change of clip calls play(), since calling it each frame would hold the clip at its
    // start. A wanted clip the library lacks leaves the current one running. Either branch poses
    // the model once.
    if (has_clip(wanted) && wanted != current_clip()) play(wanted);
    else pose();
}

}  // namespace woolbane
