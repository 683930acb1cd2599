// The rope bridge: its occupants, the creak cycles, the hold, the collapse and the respawn.
#include "mechanics/original_bridge.h"

#include <algorithm>

#include "contracts/level_root.h"
#include "contracts/sheep_contract.h"
#include "contracts/wolf_body.h"
#include "data/game_space.h"
#include "engine/scene/node_cast.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_stream.h"
#include "engine/physics/character_body.h"
#include "engine/physics/shape.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_tree.h"
#include "models/clip_cue_tracker.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

using nlohmann::json;

OriginalBridge::OriginalBridge() { set_name(TYPE_NAME); }

// A key is taken only when it holds the expected type; otherwise the field keeps its earlier
// value. The paths are read in on_enter_tree, so settings have to arrive before the bridge enters
// the tree.
void OriginalBridge::apply_settings(const json& settings) {
    engine::Node3D::apply_settings(settings);
    if (!settings.is_object()) return;
    if (settings.contains("asset_directory") && settings["asset_directory"].is_string())
        asset_directory = settings["asset_directory"].get<std::string>();
    if (settings.contains("audio_bank_path") && settings["audio_bank_path"].is_string())
        audio_bank_path = settings["audio_bank_path"].get<std::string>();
    if (settings.contains("definition") && settings["definition"].is_object()) definition = settings["definition"];
}

// A missing or non-boolean "master" counts as false, and such a half leaves physics_process on its
// first line.
bool OriginalBridge::master() const {
    return definition.contains("master") && definition["master"].is_boolean() && definition["master"].get<bool>();
}

// These lookups go through weak references and casts, so they give null once the node is gone.
// Callers test the result before using it.
OriginalBridge* OriginalBridge::peer() const { return dynamic_cast<OriginalBridge*>(peer_.get()); }
engine::Camera* OriginalBridge::borrowed_camera() const { return camera_.get(); }
OriginalCinematicActor* OriginalBridge::model() const { return dynamic_cast<OriginalCinematicActor*>(model_.get()); }
WolfBody* OriginalBridge::wolf() const { return engine::node_cast<WolfBody>(wolf_.get()); }

// ------------------------------------------------------------------------------------------------
// Entering the level

void OriginalBridge::on_enter_tree() {
    add_to_group(GROUP);
    auto* level = dynamic_cast<LevelRoot*>(parent());
    // Under a LevelRoot the wolf is the level's player node; under another parent it is looked up
    // by name.
    wolf_ = engine::WeakRef<engine::Node>(level ? level->player_node() : (parent() ? parent()->find_child(WolfContract::NODE_NAME) : nullptr));
    // The model, body, sound player and respawn connection are made on the first entry. A later
    // entry finds the model in place and goes straight to the reset, which keeps children and
    // connections from doubling.
    if (!model_) {
        model_ = engine::WeakRef<engine::Node>(add_child(OriginalCinematicActor::instantiate_model(asset_directory + "/worn")));
        body_ = engine::WeakRef<engine::StaticBody>(add_new_child<engine::StaticBody>("Collision"));
        sounds_ = PropSoundTable::read(audio_bank_path);
        auto* sound = add_new_child<engine::AudioPlayer3D>("Sound");
        sound->set_max_distance(SOUND_MAX_DISTANCE);
        sound_ = engine::WeakRef<engine::AudioPlayer3D>(sound);
        if (WolfBody* w = wolf()) w->respawned().connect(this, [this] { reset(); });
    }
    reset();
    if (engine::SceneTree* t = tree()) {
        // The other half may enter the tree after this one, so the search for it waits until the
        // deferred calls run. The weak reference covers a bridge that is freed, or has left the
        // tree, by then.
        t->call_deferred([self = engine::WeakRef<engine::Node>(this)] {
            auto* bridge = dynamic_cast<OriginalBridge*>(self.get());
            if (!bridge || !bridge->tree()) return;
            // Halves belong together when they share a parent, so two bridges under one parent
            // would mix: the last match found is kept. Both halves run this search, and each ends
            // up pointing at the other.
            for (engine::Node* n : bridge->tree()->group_members(GROUP))
                if (n != bridge && n->parent() == bridge->parent()) bridge->peer_ = engine::WeakRef<engine::Node>(n);
        });
    }
}

// ------------------------------------------------------------------------------------------------
// Who stands on it

std::vector<GameSpace::WorldBox> OriginalBridge::fall_zone() const {
    // A definition without the key gives no boxes, and so no ground on which to look for
    // occupants.
    if (!definition.contains("fall_zone")) return {};
    return GameSpace::original_boxes(definition["fall_zone"]);
}

// The list holds node pointers, the wolf's first. hold_wolf takes the last sheep in it and
// collapse searches it for the wolf's node, so both depend on what is pushed here.
std::vector<engine::Node*> OriginalBridge::occupants() const {
    std::vector<engine::Node*> out;
    // Read once for the wolf and every sheep of the step.
    const std::vector<GameSpace::WorldBox> zone = fall_zone();
    if (WolfBody* w = wolf(); w && GameSpace::any_holds(zone, w->body().global_position())) out.push_back(wolf_.get());
    if (!tree()) return out;
    for (engine::Node* n : tree()->group_members(SHEEP_GROUP)) {
        auto* sheep = engine::node_cast<SheepContract>(n);
        // The group belongs to the tree, which may hold more than one world, so sheep of another
        // world are passed over. Dead sheep do not load the bridge.
        if (!sheep || n->world() != world() || sheep->dead()) continue;
        if (GameSpace::any_holds(zone, sheep->goal_position())) out.push_back(n);
    }
    return out;
}

// ------------------------------------------------------------------------------------------------
// The master's step

void OriginalBridge::physics_process(double delta) {
    // The peer stops here. It is moved from the master's step_clip and enter_* methods, which
    // keeps both halves on one clock.
    if (!master()) return;
    // The whole step is skipped during a cinematic lock or a fade, so the clip time and the cycle
    // count stand still and go on afterwards from where they were.
    if (WolfBody* w = wolf(); w && (w->cinematic_controls_locked() || w->fade_remaining() > 0.0f)) return;
    const std::vector<engine::Node*> objects = occupants();
    const bool crowded = int(objects.size()) >= OCCUPANTS_TO_CREAK;
    // From rest, a crowded bridge goes into CREAK and falls through to step_clip, so the creak's
    // first frame is sampled in this same step. An empty one returns without touching the pose.
    if (state_ == IDLE) {
        if (!crowded) return;
        enter_creak();
    } else if (state_ == CREAK && !crowded) {
        // Leaving counts only while creaking. In BREAKING and BROKEN neither branch applies, and
        // the clip runs on whoever stands there.
        enter_idle();
        return;
    }
    step_clip(delta);
}

const char* OriginalBridge::clip_of_state() const {
    if (state_ == CREAK) return CREAK_CLIP;
    if (state_ == BREAKING) return BREAK_CLIP;
    if (state_ == BROKEN) return BROKEN_CLIP;
    return REST_CLIP;
}

// Advances the current clip by one step in a fixed order: cues, pose, collision, end of cycle. The
// collision is built from the skin's joint matrices, so the pose has to be sampled before it.
void OriginalBridge::step_clip(double delta) {
    const char* clip = clip_of_state();
    OriginalCinematicActor* actor = model();
    const RigClip* data = actor ? actor->rig().clip(clip) : nullptr;
    // Cues are looked up between the previous step's time and the new one, so a long step still
    // picks up those it passes over.
    const double previous = last_cue_time_;
    elapsed_ += delta;
    if (data) {
        for (int id : ClipCueTracker::fired(data->sound_cues, previous, elapsed_, data->duration, false)) {
            const std::string path = PropSoundTable::find(sounds_, id);
            engine::AudioPlayer3D* sound = sound_.get();
            // An id without a path in the sound table is skipped. All cues share one player, so of
            // two cues in a single step the later one sets the stream last.
            if (path.empty() || !sound) continue;
            sound->set_stream_path(path);
            sound->play();
        }
    }
    last_cue_time_ = elapsed_;
    pose(clip, elapsed_);
    // The peer gets the pose alone; the sounds come from the master's player.
    if (OriginalBridge* other = peer()) other->pose(clip, elapsed_);
    // While the planks sway, the surface underfoot has to move with them. In BREAKING and BROKEN
    // the collision is switched off, so rebuilding it would serve nothing.
    if (state_ == CREAK) {
        rebuild_collision();
        if (OriginalBridge* other = peer()) other->rebuild_collision();
    }
    // A missing model or clip counts as zero length, so the cycle ends in the same step. Time past
    // the end is dropped: a 2.0 s clip that reaches 2.01 s starts again at 0, not at 0.01.
    const double duration = data ? data->duration : 0.0;
    if (elapsed_ >= duration) end_of_cycle();
}

// The count goes on after the hold: held at the end of the 7th cycle, down at the end of the 13th.
void OriginalBridge::end_of_cycle() {
    if (state_ == CREAK) {
        // The count before this cycle is added: 0 at the end of the first cycle, 1 at the end of
        // the second. That is why a limit of 6 is met at the end of the 7th.
        const int completed = loops_;
        loops_ += 1;
        // The occupants are read afresh here, because the list made in physics_process is not
        // passed down through step_clip.
        if (completed == HOLD_AFTER_CYCLES) hold_wolf(occupants());
        else if (completed == COLLAPSE_AFTER_CYCLES) collapse();
    } else if (state_ == BREAKING) {
        enter_broken();
        if (OriginalBridge* other = peer()) other->enter_broken();
    }
    // For a creak this begins the next cycle, and for BROKEN it repeats the clip. After a change
    // of state the clip has already been restarted, and doing it again changes nothing.
    restart_clip();
}

// ------------------------------------------------------------------------------------------------
// The states

void OriginalBridge::enter_idle() {
    // Entered only from CREAK, where the collision is still on, so unlike reset this does not
    // switch it back on. The peer's own state stays IDLE during the creak, so only its pose and
    // surface need putting back.
    let_go();
    state_ = IDLE;
    loops_ = 0;
    restart_clip();
    pose(REST_CLIP, 0.0);
    rebuild_collision();
    if (OriginalBridge* other = peer()) {
        other->pose(REST_CLIP, 0.0);
        other->rebuild_collision();
    }
}

// The cycle count is not cleared here: enter_idle and reset leave it at 0, and it has to survive
// from one cycle to the next.
void OriginalBridge::enter_creak() {
    state_ = CREAK;
    restart_clip();
}

// collapse calls this on both halves. The collision goes off at the start of the break, so the
// falling wolf is not held up by planks that are still moving.
void OriginalBridge::enter_breaking() {
    state_ = BREAKING;
    restart_clip();
    set_collision_enabled(false);
}

void OriginalBridge::enter_broken() {
    state_ = BROKEN;
    restart_clip();
}

void OriginalBridge::restart_clip() {
    elapsed_ = 0.0;
    // Starting slightly below zero puts a cue at time 0 inside the first step's window.
    last_cue_time_ = FRESH_CUE_TIME;
}

// ------------------------------------------------------------------------------------------------
// The hold, the collapse and the reset

void OriginalBridge::hold_wolf(const std::vector<engine::Node*>& objects) {
    WolfBody* w = wolf();
    if (!w) return;
    w->interrupt_actions();
    w->set_tutorial_movement_locked(true);
    // Records that this half set the lock, so that let_go lifts it once and leaves locks it did
    // not make alone.
    frozen_ = true;
    engine::Node* last_sheep = nullptr;
    for (engine::Node* n : objects)
        if (dynamic_cast<SheepContract*>(n)) last_sheep = n;
    // Without a sheep in the list there is no pair to show; the wolf stays held and the camera
    // stays on its arm.
    if (!last_sheep) return;
    const engine::Vec3 at = w->body().global_position();
    const engine::Vec3 sheep = dynamic_cast<SheepContract*>(last_sheep)->goal_position();
    const float distance = glm::distance(at, sheep);
    if (distance <= SIDE_VIEW_MIN_DISTANCE) return;
    engine::Camera* camera = w->follow_camera();
    // A camera already borrowed must not be borrowed again: the saved parent and transform would
    // be overwritten with the side view's own, and let_go could not return it to its arm.
    if (!camera || camera_) return;
    // The camera leaves its arm for the side view and hangs from the bridge until it is given back.
    camera_ = engine::WeakRef<engine::Camera>(camera);
    camera_parent_ = engine::WeakRef<engine::Node>(camera->parent());
    camera_local_ = camera->transform();
    camera->reparent_keep_global(this);
    const engine::Vec3 midpoint = (at + sheep) * 0.5f;
    // The bridge's local x axis, normalized so that a scaled bridge does not stretch the offset
    // below.
    const engine::Vec3 side = glm::normalize(global_transform().basis[0]);
    // The camera backs off as far as the pair is apart, but at least 6: a pair 4 apart is seen
    // from 6 out, a pair 8 apart from 8, both from 1 above the midpoint.
    camera->set_global_position(midpoint + side * std::max(SIDE_VIEW_MIN_OFFSET, distance) +
                                engine::Vec3(0.0f, SIDE_VIEW_RISE, 0.0f));
    camera->look_at(midpoint);
}

// Undoes hold_wolf. Called by enter_idle, collapse and reset, often with nothing held; then it
// changes nothing.
void OriginalBridge::let_go() {
    if (frozen_) {
        if (WolfBody* w = wolf()) w->set_tutorial_movement_locked(false);
        frozen_ = false;
    }
    if (engine::Camera* camera = camera_.get()) {
        if (engine::Node* home = camera_parent_.get()) {
            // The parent comes first and the saved local transform second, since that transform is
            // relative to the arm. The camera ends up exactly as it hung before.
            camera->reparent(home);
            camera->set_transform(camera_local_);
        }
    }
    camera_ = {};
    camera_parent_ = {};
}

void OriginalBridge::collapse() {
    // Taken before anything changes: occupants() leaves out dead sheep, so a list read after
    // lose() could be shorter.
    const std::vector<engine::Node*> objects = occupants();
    let_go();
    enter_breaking();
    if (OriginalBridge* other = peer()) other->enter_breaking();
    WolfBody* w = wolf();
    for (engine::Node* n : objects) {
        if (auto* sheep = dynamic_cast<SheepContract*>(n)) sheep->lose(FALL_CAUSE);
    }
    // The wolf falls only if it was on the bridge; two sheep alone can bring it down. let_go lifts
    // just the lock this half made, so here the lock is cleared whatever frozen_ said.
    if (w && std::find(objects.begin(), objects.end(), wolf_.get()) != objects.end()) {
        w->set_tutorial_movement_locked(false);
        w->set_state(WolfState::PIT_FALL);
    }
}

// Runs on entry and on the wolf's respawn, for master and peer alike, since each half has its own
// connection. The rest pose is sampled before the collision is rebuilt from it.
void OriginalBridge::reset() {
    let_go();
    state_ = IDLE;
    loops_ = 0;
    restart_clip();
    pose(REST_CLIP, 0.0);
    // Inside the tree this takes effect later, after the next line has added the shape on the
    // first run.
    set_collision_enabled(true);
    rebuild_collision();
}

// ------------------------------------------------------------------------------------------------
// Pose and collision

void OriginalBridge::pose(const char* clip, double time) {
    if (OriginalCinematicActor* actor = model()) actor->sample_animation(clip, time);
}

// The model's surfaces, each vertex moved by its joint, as triangles in the bridge's frame.
void OriginalBridge::rebuild_collision() {
    engine::StaticBody* body = body_.get();
    OriginalCinematicActor* actor = model();
    if (!body || !actor) return;
    std::vector<engine::Vec3> points;
    const auto* skin = actor->legacy_skin.get();
    for (const auto& [name, surface] : actor->rig().surfaces) {
        // Vertices come in threes; a remainder is cut off, so 32 vertices give 30 points and 10
        // triangles.
        const size_t count = surface.verts.size() - surface.verts.size() % 3;
        for (size_t i = 0; i < count; ++i) {
            engine::Vec3 p = GameSpace::from_export(surface.verts[i]);
            // A vertex with no joint, or with an index outside the palette, keeps its unposed
            // place.
            const int bone = i < surface.bones.size() ? surface.bones[i] : -1;
            if (skin && bone >= 0 && size_t(bone) < skin->palette().size())
                p = engine::Vec3(skin->palette()[size_t(bone)] * engine::Vec4(p, 1.0f));
            points.push_back(p);
        }
    }
    if (points.empty()) return;
    // The first call adds the shape; later ones replace its triangles. The body so keeps a single
    // shape at index 0, the index set_collision_enabled switches.
    if (body->shape_count() == 0) body->add_shape(engine::Shape::triangle_mesh(std::move(points), {}, asset_directory));
    else body->shape_entry(0).shape->set_triangles(std::move(points), {}, asset_directory);
}

void OriginalBridge::set_collision_enabled(bool on) {
    // Deferred, because enter_breaking reaches this from within a physics step. The body is held
    // weakly since it may be freed before the call runs; outside a tree there is no queue and the
    // switch is made at once.
    auto apply = [self = engine::WeakRef<engine::StaticBody>(body_), on] {
        if (engine::StaticBody* b = self.get(); b && b->shape_count() > 0) b->set_shape_disabled(0, !on);
    };
    if (engine::SceneTree* t = tree()) t->call_deferred(apply);
    else apply();
}

}  // namespace woolbane
