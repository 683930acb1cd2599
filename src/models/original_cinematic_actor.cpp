// OriginalCinematicActor: building a model folder's model and posing it at a clip time.
#include "models/original_cinematic_actor.h"

#include <cmath>
#include <cstdio>

#include <nlohmann/json.hpp>

#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/shape.h"
#include "engine/render/mesh_cache.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"

namespace woolbane {

using engine::Transform;
using engine::Vec3;

// Builds a model folder's model once and poses it on request. build(), reached on attaching or
// called directly, loads the shared rig and goes on to either a static mesh with collision boxes
// or a skeleton with skin and clip player. asset_directory is read only then, so it must be set
// first. Poses go through sample_animation(), which seeks the player and then refreshes the skin;
// the idle loop takes the same path from process().
OriginalCinematicActor::OriginalCinematicActor(std::string name) : engine::Node3D(std::move(name)) {}

std::unique_ptr<OriginalCinematicActor> OriginalCinematicActor::create_from_directory(const std::string& directory) {
    auto actor = std::make_unique<OriginalCinematicActor>();
    actor->asset_directory = directory;
    return actor;
}

// The fallback takes the folder from the path: "models/sheep/worn" gives "models/sheep". A path
// without a slash gives an empty directory, with which build() warns and returns false.
std::unique_ptr<engine::Node> OriginalCinematicActor::instantiate_model(const std::string& worn_scene) {
    if (engine::ResourceFS::initialized() && engine::SceneLoader::resolve(worn_scene)) {
        if (auto scene = engine::SceneLoader::load(worn_scene)) return scene;
    }
    const size_t slash = worn_scene.find_last_of('/');
    return create_from_directory(slash == std::string::npos ? std::string() : worn_scene.substr(0, slash));
}

void OriginalCinematicActor::apply_settings(const nlohmann::json& settings) {
    engine::Node3D::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "asset_directory", asset_directory, *this);
    engine::SettingsReader::read_string(settings, "idle_clip", idle_clip, *this);
    // The idle fields are doubles, so each is read through this float and keeps its present value
    // when the read reports false.
    float value = 0.0f;
    if (engine::SettingsReader::read_float(settings, "idle_time", value, *this)) idle_time = value;
    if (engine::SettingsReader::read_float(settings, "idle_speed", value, *this)) idle_speed = value;
}

void OriginalCinematicActor::on_enter_tree() {
    engine::Node3D::on_enter_tree();
    if (!built_) build();
}

bool OriginalCinematicActor::build() {
    if (built_) return true;
    // Set before anything is loaded, so it marks the attempt and not its success: a folder that
    // failed is not tried again by this actor.
    built_ = true;
    if (asset_directory.empty()) {
        engine::Log::warning(name() + ": OriginalCinematicActor has no asset_directory");
        return false;
    }
    rig_ = ModelRig::load_shared(asset_directory);
    if (!rig_) return false;   // the loader warned, naming the file
    if (rig_->is_static) build_static();
    else build_rigged();
    return true;
}

const ModelRig& OriginalCinematicActor::rig() const {
    static const ModelRig none;
    return rig_ ? *rig_ : none;
}

// Mesh and boxes are independent: without a mesh the boxes are still built.
void OriginalCinematicActor::build_static() {
    const std::string mesh_path = asset_directory + "/" + MESH_NAME;
    if (auto mesh = engine::MeshCache::load(mesh_path)) {
        auto* visual = add_new_child<engine::MeshInstance>(VISUAL_NODE);
        visual->set_mesh(std::move(mesh));
        visual_ = engine::WeakRef<engine::MeshInstance>(visual);
    }
    engine::CappedWarnings warnings(asset_directory + "/" + ModelRig::FILE_NAME);
    for (size_t i = 0; i < rig_->collision_boxes.size(); ++i) {
        const GameSpace::WorldBox& box = rig_->collision_boxes[i];
        if (!box.has_volume()) {
            warnings.warn("collision box skipped", [&] {
                return warnings.source() + ": collision_boxes[" + std::to_string(i) + "] has no volume and is skipped";
            });
            continue;
        }
        // Named by the index in the rig, not by the place in collision_bodies_: if box 1 of three
        // is skipped, the bodies are CollisionBox0 and CollisionBox2.
        auto* body = add_new_child<engine::StaticBody>("CollisionBox" + std::to_string(i));
        // The body sits at the box's middle (lower x 2 and upper x 6 give 4), and the shape takes
        // half the size.
        body->set_position((box.lower + box.upper) * 0.5f);
        body->add_shape(engine::Shape::box(box.size() * 0.5f));
        body->set_shape_disabled(0, true);   // switched on by movie_visibility
        collision_bodies_.push_back(body);
    }
}

// The skeleton comes first because both the skin renderer and the clip player are handed its
// pointer. A missing mesh leaves legacy_skin null and a missing library leaves animation_player
// null; sample_animation() checks for both.
void OriginalCinematicActor::build_rigged() {
    skeleton = add_new_child<engine::Skeleton>(SKELETON_NODE);
    for (size_t i = 0; i < rig_->joints.size(); ++i) {
        char joint_name[32];
        std::snprintf(joint_name, sizeof(joint_name), "joint_%02d", int(i));
        const RigJoint& joint = rig_->joints[i];
        const int j = skeleton->add_joint(joint_name, joint.parent);
        // Rest and pose both get the joint's offset, so the model stands in its rest position
        // until a clip is sampled.
        skeleton->set_joint_rest(j, Transform(engine::Basis(1.0f), joint.offset));
        skeleton->set_joint_pose_position(j, joint.offset);
    }
    const std::string mesh_path = asset_directory + "/" + MESH_NAME;
    if (auto mesh = engine::MeshCache::load(mesh_path)) {
        auto* visual = skeleton->add_new_child<engine::MeshInstance>(VISUAL_NODE);
        visual->set_mesh(std::move(mesh));
        visual_ = engine::WeakRef<engine::MeshInstance>(visual);
        legacy_skin = std::make_unique<LegacySkinRenderer>();
        legacy_skin->setup(skeleton, visual);
    }
    if (auto library = engine::ClipLibrary::load_shared(asset_directory + "/" + CLIPS_NAME))
        animation_player = std::make_unique<ModelClipPlayer>(std::move(library), skeleton);
}

void OriginalCinematicActor::sample_animation(const std::string& clip, double time, bool looping) {
    if (!animation_player || !animation_player->has_clip(clip)) return;
    // Play is called only on a change of clip; sampling the same one again just seeks.
    if (animation_player->current_clip() != clip) animation_player->play(clip);
    const double length = animation_player->clip_length(clip);
    // An infinite or NaN time would make fmod return NaN.
    if (!std::isfinite(time)) time = 0.0;
    double position = 0.0;
    if (looping && length > 0.0) {
        position = std::fmod(time, length);
        // fmod keeps the sign of the time: with length 2, a time of 5 gives 1, but -0.5 stays -0.5
        // and becomes 1.5 here. A negative idle_speed therefore plays backwards.
        if (position < 0.0) position += length;
    } else {
        position = std::min(time, length);
    }
    animation_player->seek(float(position));
    if (legacy_skin) legacy_skin->update_pose();
}

void OriginalCinematicActor::idle(const std::string& clip) {
    // The loop's next frame poses it; idle_speed is left as it is.
    idle_clip = clip;
    // process() adds its step before sampling, so the first pose is at delta * idle_speed, not
    // exactly 0. An empty clip name stops the loop.
    idle_time = 0.0;
}

void OriginalCinematicActor::process(double delta) {
    if (idle_clip.empty()) return;
    idle_time += delta * idle_speed;
    sample_animation(idle_clip, idle_time, true);
}

void OriginalCinematicActor::movie_visibility(bool shown) {
    set_visible(shown);
    if (rig().is_static && shown != movie_shown) {
        // The boxes change at the end of the frame, never in the middle of a physics or frame step.
        auto switch_boxes = [this, shown] {
            // `shown` is captured by value because this may run after movie_visibility() has
            // returned.
            for (engine::StaticBody* body : collision_bodies_)
                for (int s = 0; s < body->shape_count(); ++s) body->set_shape_disabled(s, !shown);
        };
        if (engine::SceneTree* scene = tree()) scene->call_deferred(this, switch_boxes);
        else switch_boxes();
    }
    // Updated at once though the boxes may switch later, so repeating the same value within a
    // frame queues nothing more.
    movie_shown = shown;
}

}  // namespace woolbane
