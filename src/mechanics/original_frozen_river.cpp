// The frozen river: its file, the floes it lets in, the drift along its nodes and the crane.
#include "mechanics/original_frozen_river.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "contracts/camera_shot_factory.h"
#include "contracts/frozen_cargo.h"
#include "contracts/level_root.h"
#include "contracts/wolf_contract.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/physics/collision_object.h"
#include "engine/render/skeleton.h"
#include "engine/scene/scene_tree.h"
#include "mechanics/looping_stream.h"
#include "mechanics/original_sliding_ice.h"
#include "models/original_cinematic_actor.h"
#include "text/game_localization.h"

namespace woolbane {

using json = nlohmann::json;

namespace {
// Fills a node-name pattern with a record's id: "Crane_%lld" with 7 gives "Crane_7". The cast
// matches %lld on platforms where int64_t is a plain long. A name over 63 characters is cut off.
std::string child_name(const char* pattern, int64_t res) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, pattern, static_cast<long long>(res));
    return buffer;
}
// A turn about the vertical axis. move_cargo() multiplies it onto the body's present basis, while
// step_crane() uses it alone, as an absolute facing.
engine::Basis yaw_basis(float radians) {
    return engine::Basis(glm::mat3_cast(glm::angleAxis(radians, engine::Vec3(0.0f, 1.0f, 0.0f))));
}
}  // namespace

OriginalFrozenRiver::OriginalFrozenRiver() : engine::Node(NODE_NAME) {}

// A key that is absent leaves its member null, which tells set_up() to read the level's file
// instead. Settings have to arrive before the node enters the tree, because set_up() reads them
// once.
void OriginalFrozenRiver::apply_settings(const json& settings) {
    engine::Node::apply_settings(settings);
    if (!settings.is_object()) return;
    if (settings.contains("data")) data = settings["data"];
    if (settings.contains("sounds")) sounds = settings["sounds"];
}

// ------------------------------------------------------------------------------------------------
// [SECTION] set-up

void OriginalFrozenRiver::on_enter_tree() {
    engine::Node::on_enter_tree();
    // A node can leave the tree and enter it again. A second set_up() would list the floes twice,
    // add a second pair of audio players and connect reset() twice.
    if (entered_) return;
    entered_ = true;
    set_physics_process_priority(PHYSICS_PRIORITY);
    set_up();
    set_physics_process(true);
}

void OriginalFrozenRiver::set_up() {
    auto* level = dynamic_cast<LevelRoot*>(parent());
    std::string source = DATA_FILE;
    // Data given through the settings wins over the level's file, and source then stays the bare
    // file name for the warning below. With neither, the record is parsed from null.
    if (data.is_null() && level) {
        source = level->data_path(DATA_FILE);
        data = engine::JsonAccess::read_resource(source).value_or(json());
    }
    if (sounds.is_null() && level) sound_table = PropSoundTable::read(level->data_path(SOUND_BANK));
    else if (!sounds.is_null()) sound_table = PropSoundTable::parse(sounds, SOUND_BANK);
    record = FrozenRiverRecord::parse(data);
    engine::Node* root = parent();
    if (root && record.crane) {
        crane = engine::WeakRef<engine::Node>(root->find_child(child_name(CRANE_NODE, *record.crane)));
        // A record that names a crane the level does not have is marked unusable, and from then on
        // register_actor() refuses everyone and physics_process() returns at once.
        if (!crane.get()) {
            record.usable = false;
            record.fault = "crane";
        }
    }
    if (!record.usable) {
        engine::Log::warning(source + ": bad field " + record.fault + "; the river carries nothing");
    }
    if (OriginalCinematicActor* model = crane_model()) model->idle("");
    if (root && record.river)
        if (auto* river = dynamic_cast<engine::Node3D*>(root->find_child(child_name(RIVER_NODE, *record.river))))
            river->set_visible(false);
    // The order of record.floes is the order in which release_floe() tries them. An id without a
    // matching sliding ice node is skipped.
    if (root)
        for (int64_t res : record.floes)
            if (auto* floe = dynamic_cast<OriginalSlidingIce*>(root->find_child(child_name(FLOE_NODE, res)))) {
                floes.emplace_back(floe);
                hide_floe(*floe);
            }
    if (auto* crane_node = crane.get()) {
        // The loop runs over the addresses of the two members, so one body fills both and the
        // address picks the node's name. Without a crane both stay null, which is why the sound
        // code tests them.
        for (auto** player : {&cue_player, &hum_player}) {
            *player = static_cast<engine::AudioPlayer3D*>(
                crane_node->add_child(std::make_unique<engine::AudioPlayer3D>(player == &cue_player ? "CraneCues" : "CraneHum")));
            (*player)->set_max_distance(SOUND_RANGE);
            (*player)->set_unit_size(SOUND_REFERENCE);
        }
        hum_player->set_volume_db(HUM_DB);
    }
    if (WolfContract* w = wolf()) w->respawned().connect(this, [this] { reset(); });
    add_to_group(GROUP);
}

// A hidden floe has no step of its own, is not seen and is not solid.
void OriginalFrozenRiver::hide_floe(OriginalSlidingIce& floe) {
    floe.set_physics_process(false);
    floe.set_visible(false);
    for (int i = 0; i < floe.shape_count(); ++i) floe.set_shape_disabled(i, true);
}

// Looked up on every call, so a change of player is followed. The level's player comes first, then
// the first member of the wolf group; null when there is neither.
engine::Node* OriginalFrozenRiver::wolf_node() const {
    if (const auto* level = dynamic_cast<const LevelRoot*>(parent()))
        if (engine::Node* w = level->player_node()) return w;
    if (const engine::SceneTree* t = tree())
        for (engine::Node* member : t->group_members(WolfContract::GROUP)) return member;
    return nullptr;
}

WolfContract* OriginalFrozenRiver::wolf() const { return dynamic_cast<WolfContract*>(wolf_node()); }

OriginalCinematicActor* OriginalFrozenRiver::crane_model() const { return dynamic_cast<OriginalCinematicActor*>(crane.get()); }

// Lets in the first listed floe that still exists and is not in the river's hands, which includes
// one set ashore earlier. When all are in use the timer is left alone, so the search repeats on
// the next step.
void OriginalFrozenRiver::release_floe() {
    for (const auto& ref : floes) {
        auto* floe = dynamic_cast<OriginalSlidingIce*>(ref.get());
        if (!floe || owns(*floe)) continue;
        floe_timer = 0.0;
        floe->reset_cube();
        const engine::Vec3 first = record.trajectory.front();
        // Only x and z come from the first node; the height is the water line less 1.1, so a line
        // at 5.0 gives 3.9. move_cargo() never changes the height, so the floe keeps this depth
        // for the whole drift.
        floe->set_global_position(engine::Vec3(first.x, record.water_line() - FLOE_DEPTH, first.z));
        for (int i = 0; i < floe->shape_count(); ++i) floe->set_shape_disabled(i, false);
        floe->set_visible(true);
        if (auto* model = dynamic_cast<OriginalCinematicActor*>(floe->visual)) model->idle(FLOE_DRIFT_CLIP);
        // Has to follow the placing above, because register_actor() refuses an actor whose
        // position lies outside the river. It also switches off the floe's own step, so only the
        // river moves it.
        register_actor(*floe);
        return;
    }
}

// ------------------------------------------------------------------------------------------------
// [SECTION] cargo

bool OriginalFrozenRiver::contains(const engine::Vec3& point) const { return record.contains(point); }

// The geyser network asks this before it captures an actor, so drifting cargo and whatever is on
// the crane are left to the river.
bool OriginalFrozenRiver::owns(const engine::Node& actor) const {
    if (crane_cargo.get() == &actor) return true;
    return std::any_of(cargo.begin(), cargo.end(), [&](const Cargo& c) { return c.actor.get() == &actor; });
}

OriginalFrozenRiver::Cargo* OriginalFrozenRiver::cargo_of(const engine::Node* actor) {
    for (Cargo& c : cargo)
        if (c.actor.get() == actor) return &c;
    return nullptr;
}

// Takes an actor into the drift. It returns false, changing nothing, when the record is unusable,
// the actor has no place in space, lies outside the water or is already owned, so no actor gets
// two entries.
bool OriginalFrozenRiver::register_actor(engine::Node& actor) {
    const auto* body = dynamic_cast<const engine::Node3D*>(&actor);
    if (!record.usable || !body || owns(actor) || !contains(body->global_position())) return false;
    Cargo c;
    c.actor = engine::WeakRef<engine::Node>(&actor);
    // The first target is worked out from where the actor is, so one that enters partway along
    // does not have to head for node 0.
    c.node = record.next_node(body->global_position());
    // Saved before the next line switches the step off; the other way round it would read false
    // for everything but the wolf, and reset() could not give the step back.
    c.physics = actor.is_physics_processing();
    if (&actor != wolf_node()) actor.set_physics_process(false);
    // The wolf drifts first.
    if (&actor == wolf_node()) cargo.insert(cargo.begin(), std::move(c));
    else cargo.push_back(std::move(c));
    return true;
}

// One step of drift: turn, then either deal with the node just reached or move toward it. A step
// that changes the target does not move the body.
void OriginalFrozenRiver::move_cargo(Cargo& c, double delta) {
    auto* body = dynamic_cast<engine::Node3D*>(c.actor.get());
    // Waiting cargo belongs to step_crane(); drifting it as well would pull it off the hook.
    if (!body || c.waiting) return;
    // DRIFT_TURN comes to about 0.736 rad/s, a full turn in roughly 8.5 s.
    const float dt = float(delta);
    // It turns as it drifts: the wolf's visible model, anything else its own body.
    if (WolfContract* w = wolf(); w && body == wolf_node()) w->set_skeleton_yaw(w->skeleton_yaw() + DRIFT_TURN * dt);
    else body->set_basis(yaw_basis(DRIFT_TURN * dt) * body->basis());
    const engine::Vec3 here = body->global_position();
    const engine::Vec3 node = record.trajectory[size_t(c.node)];
    // The target borrows the actor's own height, so the distance is measured level and the drift
    // never lifts or sinks anything.
    const engine::Vec3 target(node.x, here.y, node.z);
    const engine::Vec3 to = target - here;
    // Returning within 0.5 also keeps glm::normalize() below away from a zero-length vector.
    if (glm::length(to) <= ARRIVAL) {
        const int last = int(record.trajectory.size()) - 1;
        if (c.node == last) {
            // With the crane busy the actor stays here and asks again on each step, still turning.
            if (!crane_cargo.get()) take(c);
            return;
        }
        const int next = c.node + 1;
        // The queue: an actor moves on only when no other heads for the next node. The crane's
        // cargo keeps its entry, and with it the last node, until end_cycle(), so the one behind
        // waits at the node before.
        const bool taken = std::any_of(cargo.begin(), cargo.end(), [&](const Cargo& o) { return &o != &c && o.node == next; });
        if (!taken) c.node = next;
        return;
    }
    // At 60 steps a second this is 0.025 m. The cap matters on a long step: with 0.8 m to go and a
    // delta of 1 s it moves 0.8 m, not 1.5 m.
    const float step = std::min(DRIFT_SPEED * dt, glm::length(to));
    const engine::Vec3 shift = glm::normalize(to) * step;
    // A floe carries what stands on it, and does its riders' bookkeeping first.
    auto* floe = dynamic_cast<OriginalSlidingIce*>(body);
    // Copied before step_riders() runs, so the shift reaches those who stood on the floe when the
    // step began, whatever that call changes.
    std::vector<engine::Node*> riders;
    if (floe) {
        riders = floe->riders();
        floe->step_riders();
    }
    // The floe and its riders get the same shift, so each rider keeps its place on the ice.
    body->set_global_position(here + shift);
    for (engine::Node* rider : riders)
        if (auto* r = dynamic_cast<engine::Node3D*>(rider)) r->set_global_position(r->global_position() + shift);
    if (body == wolf_node())
        if (auto* frozen = dynamic_cast<FrozenCargo*>(body)) frozen->update_frozen_attachment();
}

void OriginalFrozenRiver::physics_process(double delta) {
    if (!record.usable) return;
    // 1. A staged action or a cinematic holding the wolf stops the whole river, unless it is the crane's.
    WolfContract* w = wolf();
    // take() locks the wolf's controls itself. Without this exception the next line would stop the
    // river on that lock, and the crane would never finish and unlock it.
    const bool crane_holds_wolf = crane_cargo.get() && crane_cargo.get() == wolf_node();
    if (w && w->cinematic_controls_locked() && !crane_holds_wolf) return;
    // 2. A floe every 10 s while the crane is free.
    floe_timer += delta;
    // The timer also runs while the crane is busy, so a floe can come in on the first step after a
    // long cycle.
    if (floe_timer > RELEASE_SECONDS && !crane_cargo.get()) release_floe();
    // 3. The cargo drifts, the wolf first; what no longer exists is dropped.
    cargo.erase(std::remove_if(cargo.begin(), cargo.end(), [](const Cargo& c) { return !c.actor.get(); }), cargo.end());
    // A floe released just above already drifts in this step. If the crane takes an actor inside
    // this loop, the first clip starts in the same step.
    for (size_t i = 0; i < cargo.size(); ++i) move_cargo(cargo[i], delta);
    // 4. The crane.
    if (crane_cargo.get()) step_crane(delta);
    else idle_crane();
}

// ------------------------------------------------------------------------------------------------
// [SECTION] crane

double OriginalFrozenRiver::clip_seconds(const std::string& clip) const {
    // Falls back to 1/60 s for a missing or empty clip. Besides ending each crane stage, this
    // keeps the divisor in idle_crane()'s std::fmod() above zero.
    const OriginalCinematicActor* model = crane_model();
    if (model && model->is_built()) {
        const auto found = model->rig().animations.find(clip);
        if (found != model->rig().animations.end() && found->second.duration > 0.0) return found->second.duration;
    }
    return MIN_CLIP_SECONDS;
}

void OriginalFrozenRiver::idle_crane() {
    // The release timer doubles as the clip's clock: with a 4 s clip and the timer at 9.5 the pose
    // is the one at 1.5 s.
    if (OriginalCinematicActor* model = crane_model()) model->sample_animation(IDLE_CLIP, std::fmod(floe_timer, clip_seconds(IDLE_CLIP)), true);
    // Tried on every idle step until the hum plays, which is also how it comes back after take()
    // has stopped it.
    if (!hum_player || hum_player->is_playing()) return;
    const std::string path = PropSoundTable::find(sound_table, HUM_SOUND);
    if (path.empty()) return;
    if (std::shared_ptr<engine::AudioStream> looping = LoopingStream::load(path)) {
        hum_player->set_stream(looping);
        hum_player->play();
    }
}

void OriginalFrozenRiver::take(Cargo& c) {
    engine::Node* actor = c.actor.get();
    crane_cargo = c.actor;
    c.waiting = true;
    // Restarted here as well as in end_cycle(): if the cargo is freed in mid-cycle, crane_cargo
    // reads null, step_crane() no longer runs and the old stage would be left standing.
    stage = 0;
    crane_time = 0.0;
    hook_attached = false;
    saved_collision.reset();
    if (hum_player) hum_player->stop();
    const bool is_wolf = actor == wolf_node();
    const auto& names = is_wolf ? WOLF_CLIPS : FLOE_CLIPS;
    for (size_t i = 0; i < names.size(); ++i) crane_clips[i] = names[i];
    if (is_wolf)
        if (WolfContract* w = wolf()) {
            // Read before the lock is set, since end_cycle() and reset() write this value back;
            // read afterwards it would leave the wolf locked.
            saved_lock = w->cinematic_controls_locked();
            w->set_cinematic_controls_locked(true);
            open_camera();
        }
}

// Plays the cues that fall in [previous, now). A cue at 0 sounds on the clip's first step, and one
// exactly on a step boundary sounds once, in the later step.
void OriginalFrozenRiver::play_cues(const std::string& clip, double previous, double now) {
    const OriginalCinematicActor* model = crane_model();
    if (!cue_player || !model || !model->is_built()) return;
    const auto found = model->rig().animations.find(clip);
    if (found == model->rig().animations.end()) return;
    for (const SoundCue& cue : found->second.sound_cues) {
        if (cue.time < previous || cue.time >= now) continue;
        const std::string path = PropSoundTable::find(sound_table, cue.sound_id);
        if (path.empty()) continue;
        cue_player->set_stream_path(path);
        cue_player->play();
    }
}

// The hook is the crane's joint 13.
void OriginalFrozenRiver::place_on_hook() {
    auto* body = dynamic_cast<engine::Node3D*>(crane_cargo.get());
    OriginalCinematicActor* model = crane_model();
    if (!body || !model) return;
    engine::Vec3 hook = model->global_position();
    // Joint 13 exists only from 14 joints up. Its pose is relative to the skeleton, so the
    // skeleton's global transform brings it into the world; failing that, the model's own position
    // serves.
    if (model->skeleton && model->skeleton->joint_count() > HOOK_JOINT)
        hook = (model->skeleton->global_transform() * model->skeleton->joint_global_pose(HOOK_JOINT)).origin;
    body->set_global_position(hook);
    if (auto* frozen = dynamic_cast<FrozenCargo*>(body); frozen && body == wolf_node()) frozen->update_frozen_attachment();
}

// Advances the current clip and, when it ends, does what belongs to that stage. The pose is
// sampled before place_on_hook(), so the cargo follows the hook of this step and not of the last.
void OriginalFrozenRiver::step_crane(double delta) {
    const std::string& clip = crane_clips[size_t(stage)];
    const double previous = crane_time;
    crane_time += delta;
    if (OriginalCinematicActor* model = crane_model()) model->sample_animation(clip, crane_time);
    play_cues(clip, previous, crane_time);
    if (hook_attached) place_on_hook();
    if (crane_time + TIME_TOLERANCE < clip_seconds(clip)) return;
    crane_time = 0.0;
    // After the last clip stage becomes 6, one past the clip names; end_cycle() sets it back to 0
    // in this same call, before it can be used as an index.
    const int ended = stage++;
    engine::Node* actor = crane_cargo.get();
    const bool is_wolf = actor == wolf_node();
    if (ended == HOOK_STAGE) {
        hook_attached = true;
        if (!is_wolf) {
            // Hooking a floe restarts the 10 s wait for the next one; hooking the wolf does not.
            floe_timer = 0.0;
            // Replaces the facing built up by the drift with a fixed one of about -30 degrees.
            if (auto* floe = dynamic_cast<engine::Node3D*>(actor)) floe->set_basis(yaw_basis(HOOKED_FLOE_TURN));
        }
        if (auto* solid = dynamic_cast<engine::CollisionObject*>(actor)) {
            // Layer and mask are saved and then zeroed, so the cargo collides with nothing while
            // the hook swings it; restore_collision() puts them back.
            saved_collision = std::make_pair(solid->collision_layer(), solid->collision_mask());
            solid->set_collision_layer(0);
            solid->set_collision_mask(0);
        }
    } else if (ended == DROP_STAGE) {
        drop();
    } else if (ended == LAST_STAGE) {
        end_cycle();
    }
}

// Finds the body through crane_cargo, so it has to run before that reference is cleared. With
// nothing saved, or on a second call, it does nothing.
void OriginalFrozenRiver::restore_collision() {
    if (!saved_collision) return;
    if (auto* solid = dynamic_cast<engine::CollisionObject*>(crane_cargo.get())) {
        solid->set_collision_layer(saved_collision->first);
        solid->set_collision_mask(saved_collision->second);
    }
    saved_collision.reset();
}

void OriginalFrozenRiver::drop() {
    // Cleared first, or the next step would put the cargo back on the hook.
    hook_attached = false;
    auto* body = dynamic_cast<engine::Node3D*>(crane_cargo.get());
    auto* crane_body = dynamic_cast<engine::Node3D*>(crane.get());
    if (!body || !crane_body) return;
    const bool is_wolf = body == wolf_node();
    // The offset is added along the world's axes, whatever way the crane faces. With the crane at
    // (10, 0, 20) the wolf lands at (11.4, 0, 16.84) and a floe at (7.21, 0, 17.94). Collision
    // comes back only after the move.
    body->set_global_position(crane_body->global_position() + (is_wolf ? WOLF_DROP : FLOE_DROP));
    restore_collision();
    if (is_wolf) {
        if (auto* frozen = dynamic_cast<FrozenCargo*>(body)) frozen->begin_frozen_shore();
        return;
    }
    if (auto* floe = dynamic_cast<OriginalSlidingIce*>(body)) {
        if (auto* model = dynamic_cast<OriginalCinematicActor*>(floe->visual)) model->idle(FLOE_ASHORE_CLIP);
        // Called after the floe is in its place ashore and before its own step is switched on
        // again.
        floe->remember_home();
        floe->set_physics_process(true);
    }
}

void OriginalFrozenRiver::end_cycle() {
    engine::Node* actor = crane_cargo.get();
    if (actor == wolf_node())
        if (WolfContract* w = wolf()) {
            w->set_cinematic_controls_locked(saved_lock);
            close_camera();
        }
    // Dropping the entry frees the last node for the next in the queue, and owns() turns false, so
    // release_floe() may pick this floe again.
    cargo.erase(std::remove_if(cargo.begin(), cargo.end(), [&](const Cargo& c) { return c.actor.get() == actor; }), cargo.end());
    crane_cargo.reset();
    stage = 0;
    crane_time = 0.0;
}

void OriginalFrozenRiver::open_camera() {
    if (shot.get() || !record.crane_camera.is_object() || !GameLocalization::camera_assists_enabled()) return;
    CameraShotRequest request;
    request.kind = CameraShotRequest::Kind::CRANE;
    // Points into the river's own record, which outlives the request.
    request.definition = &record.crane_camera;
    request.player = wolf_node();
    request.no_freeze = true;
    if (std::unique_ptr<engine::Node> made = CameraShotFactory::make(request)) shot = engine::WeakRef<engine::Node>(add_child(std::move(made)));
}

void OriginalFrozenRiver::close_camera() {
    if (engine::Node* s = shot.get()) {
        if (auto* camera = dynamic_cast<CameraShot*>(s)) camera->close_shot();
        s->queue_free();
    }
    // Cleared at once, without waiting for the queued node to go, so open_camera() can make a new
    // shot.
    shot.reset();
}

// ------------------------------------------------------------------------------------------------
// [SECTION] reset

// The wolf's respawn: whatever hangs on the crane gets back the collision it had (only what was saved:
// a respawn during "catch" changes no layers), the wolf its lock, the other cargo its own step; the
// floes hide and the next step lets one in.
void OriginalFrozenRiver::reset() {
    engine::Node* actor = crane_cargo.get();
    // Must come before crane_cargo.reset(), which would lose the body the saved layers belong to.
    restore_collision();
    if (actor && actor == wolf_node())
        if (WolfContract* w = wolf()) w->set_cinematic_controls_locked(saved_lock);
    crane_cargo.reset();
    hook_attached = false;
    stage = 0;
    crane_time = 0.0;
    // Runs before the floes are hidden: a floe that had been ashore was saved with its step on,
    // and hide_floe() has to have the last word.
    for (const Cargo& c : cargo)
        if (engine::Node* a = c.actor.get(); a && a != wolf_node()) a->set_physics_process(c.physics);
    cargo.clear();
    for (const auto& ref : floes)
        if (auto* floe = dynamic_cast<OriginalSlidingIce*>(ref.get())) hide_floe(*floe);
    // The release test is a strict "greater than", so the next step's delta carries the timer past
    // 10.
    floe_timer = RELEASE_SECONDS;
    close_camera();
}

}  // namespace woolbane
