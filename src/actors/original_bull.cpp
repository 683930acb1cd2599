/*
 * Drives a bull that charges the wolf inside its paddock, knocks it about, runs home when it loses
 * it and can plunge over the edge after it. physics_process() asks step_state() for the motion
 * wanted and then turns, moves and checks for stalls, while process() advances the clip clock and
 * plays its sound cues. The two meet in `clip_time`, which the frame update advances and the
 * physics step reads to end waking and skidding. State changes go through set_state(), which
 * resets the shared clocks. Nothing moves until settle_on_ground() has recorded home and set
 * `grounded`.
 */
#include "actors/original_bull.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "actors/creature_records.h"
#include "actors/dulo_rules.h"
#include "actors/original_dulo.h"
#include "models/clip_cue_tracker.h"
#include "models/original_cinematic_actor.h"
#include "effects/original_burnt_tint.h"
#include "effects/original_sprite_emitter.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/physics/shape.h"
#include "engine/scene/scene_tree.h"
#include "contracts/level_root.h"
#include "contracts/wolf_contract.h"

namespace woolbane {

namespace {
using BullState = OriginalBull::State;

// A copy of a sound that loops forward over its whole length; none when it does not load.
std::shared_ptr<engine::AudioStream> looped(const std::string& path) {
    // Looping is switched on in a copy, so the loaded sound stays as it is for anything else that
    // plays it.
    auto sound = engine::AudioStream::load(path);
    if (!sound) return nullptr;
    auto copy = sound->duplicate();
    copy->set_loop(true);
    return copy;
}
}  // namespace

OriginalBull::OriginalBull() : OriginalGroundedActor(TYPE_NAME) {}

OriginalBull::~OriginalBull() = default;

// This has to run before the bull enters the tree, because the charge loop's stream is chosen from
// `sounds` there.
void OriginalBull::apply_settings(const nlohmann::json& settings) {
    OriginalGroundedActor::apply_settings(settings);
    if (settings.is_object() && settings.contains("sounds") && settings["sounds"].is_object())
        sounds = DuloRules::parse_sounds(settings["sounds"], data_source() + ": sounds");
}

WolfContract* OriginalBull::player() const { return dynamic_cast<WolfContract*>(player_.get()); }
engine::AudioPlayer3D* OriginalBull::sound() const { return sound_.get(); }
engine::AudioPlayer3D* OriginalBull::charge_sound() const { return charge_sound_.get(); }
OriginalSpriteEmitter* OriginalBull::dust() const { return dust_.get(); }

engine::Vec3 OriginalBull::player_position() const {
    const auto* node = dynamic_cast<const engine::Node3D*>(player_.get());
    return node ? node->global_position() : engine::Vec3(0.0f);
}

// The level's wildlife data, for the warnings.
std::string OriginalBull::data_source() const {
    const auto* level = dynamic_cast<const LevelRoot*>(parent());
    return level ? level->data_path(DATA_FILE) : std::string(DATA_FILE);
}

// ------------------------------------------------------------------------------------------------
// [SECTION] construction

void OriginalBull::on_enter_tree() {
    // The record is read before the grounded actor's set-up because it supplies visual_scene, from
    // which that set-up makes the model.
    if (!set_up_) {
        player_ = engine::WeakRef<engine::Node>(parent() ? parent()->find_child(PLAYER_NODE) : nullptr);
        read_record();
    }
    // The grounded actor makes the model, joins "grounded_npcs" and grounds the bull at the end of
    // the frame (settle_on_ground).
    OriginalGroundedActor::on_enter_tree();
    if (set_up_) return;
    set_up_ = true;
    if (OriginalCinematicActor* v = visual()) CreatureRecords::pose_by_hand(*v);
    build_shapes();
    sound_ = engine::WeakRef<engine::AudioPlayer3D>(add_new_child<engine::AudioPlayer3D>("Sound"));
    charge_sound_ = engine::WeakRef<engine::AudioPlayer3D>(add_new_child<engine::AudioPlayer3D>("ChargeSound"));
    for (engine::AudioPlayer3D* p : {sound(), charge_sound()}) p->set_max_distance(SOUND_MAX_DISTANCE);
    if (const auto it = sounds.find(CHARGE_LOOP); it != sounds.end()) charge_sound()->set_stream(looped(it->second));
    auto* emitter = add_new_child<OriginalSpriteEmitter>("Dust");
    emitter->set_position(engine::Vec3(0.0f, DUST_HEIGHT, 0.0f));
    emitter->world_space = true;
    emitter->life = DUST_LIFE;
    emitter->period = DUST_PERIOD;
    emitter->rise_speed = DUST_RISE_SPEED;
    emitter->spread = DUST_SPREAD;
    emitter->size_start = DUST_SIZE_START;
    emitter->size_end = DUST_SIZE_END;
    emitter->configure(record.dust_frames, DUST_SPRITES);
    dust_ = engine::WeakRef<OriginalSpriteEmitter>(emitter);
    add_to_group(BullContract::GROUP);
    add_to_group(LoudNoiseReceiver::GROUP);
    add_to_group(BlastTarget::GROUP);
    // Connected only once, since the set_up_ test above ends a second entry before it gets here.
    if (WolfContract* wolf = player()) wolf->respawned().connect(this, [this] { reset_to_home(); });
    // The first state comes last because set_state() already uses the model and the charge sound.
    if (record.asleep) set_state(BullState::ASLEEP, SLEEP_CLIP);
    else set_state(BullState::IDLE, STAND_CLIP);
}

// A record that is missing was warned about by the level build; a bad one is warned about here. Either
// way the bull keeps the empty record: it stands still, showing the model it was given.
void OriginalBull::read_record() {
    if (!definition.is_object() || definition.empty()) return;
    auto parsed = BullRecord::parse(definition, data_source() + ": " + name());
    if (!parsed) {
        engine::Log::warning(name() + ": its record is unusable; the bull stands still");
        return;
    }
    // Only a record that parsed replaces the empty one, so a bad record can't leave a mixture of
    // old and new values.
    record = std::move(*parsed);
    visual_scene = record.directory + "/worn";
}

// One box shape for every record box without the skip flag, in the bull's own space; a bull without
// any keeps the grounded actor's capsule.
void OriginalBull::build_shapes() {
    std::vector<const BullRecord::Box*> used;
    for (const BullRecord::Box& b : record.boxes)
        if (!(b.flags & BullRecord::SKIPPED_BOX_FLAG)) used.push_back(&b);
    // Returning before clear_shapes() is what leaves the capsule in place when no box is usable.
    if (used.empty()) return;
    clear_shapes();
    for (const BullRecord::Box* b : used) {
        // A box shape is given by half its size around its own middle. Corners (-1, 0, -2) and (1,
        // 2, 2) give a half size of (1, 1, 2) placed at (0, 1, 0).
        const engine::Vec3 centre = (b->box.lower + b->box.upper) * 0.5f;
        add_shape(engine::Shape::box(b->box.size() * 0.5f), engine::Transform(engine::Basis(1.0f), centre));
    }
}

// Once the build has placed it: onto the ground under it, leaving out the wolf too; that is home.
void OriginalBull::settle_on_ground() {
    engine::ExcludeList also;
    if (engine::Node* wolf = player_.get()) also.push_back(wolf);
    // Without the wolf in the list, a wolf standing under the bull could be taken for ground and
    // become part of its home.
    snap_to_ground(also);
    home = global_position();
    home_yaw = yaw();
    // Set last: the physics step, the frame update, waking and the respawn reset all wait for it,
    // so none of them can use a home that hasn't been recorded.
    grounded = true;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] outside calls

void OriginalBull::wake_from_noise() {
    // Both the physics step and loud noises come through here, so in any state other than ASLEEP,
    // or in mid-air, a noise changes nothing.
    if (state == BullState::ASLEEP && grounded && is_on_floor()) set_state(BullState::WAKING, WAKE_CLIP);
}

bool OriginalBull::query_moved() const {
    // `state` stays ESCAPE for good after the fall, so a bull that is gone has to be ruled out
    // first.
    if (escaped) return false;
    return state == BullState::CHARGE || state == BullState::SKID || state == BullState::RETURN_HOME || state == BullState::ESCAPE;
}

void OriginalBull::on_loud_noise(const engine::Vec3& origin, float radius, int) {
    if (glm::length(origin - global_position()) <= radius) wake_from_noise();
}

// A blast stuns the bull from any state except ESCAPE, even from sleep, and only reset_to_home()
// ends the stun.
void OriginalBull::on_blast(const engine::Vec3&) {
    if (state == BullState::ESCAPE) return;
    if (OriginalCinematicActor* v = visual()) OriginalBurntTint::apply(v->legacy_skin.get(), true);
    set_state(BullState::STUNNED, STUN_CLIP);
}

// On the wolf's respawn. A bull that went over the edge stays gone until the level is loaded again.
void OriginalBull::reset_to_home() {
    // The state stays ESCAPE after the bull has gone, so this one test covers both the fall and
    // the time after it.
    if (!grounded || state == BullState::ESCAPE) return;
    set_global_position(home);
    set_yaw(home_yaw);
    velocity = engine::Vec3(0.0f);
    if (OriginalCinematicActor* v = visual()) OriginalBurntTint::apply(v->legacy_skin.get(), false);
    if (OriginalSpriteEmitter* d = dust()) d->clear();
    if (engine::AudioPlayer3D* s = sound()) s->stop();
    if (record.asleep) set_state(BullState::ASLEEP, SLEEP_CLIP);
    else set_state(BullState::IDLE, STAND_CLIP);
}

// ------------------------------------------------------------------------------------------------
// [SECTION] states

void OriginalBull::set_state(State next, const std::string& clip_name) {
    // State and clip are assigned first because clip_loops(), called at the end, reads both of
    // them.
    state = next;
    state_time = 0.0;
    clip = clip_name;
    clip_time = ClipCueTracker::FRESH_CLIP_TIME;
    // Waking ends when clip_time reaches the clip's length, so a speed of zero would never let it
    // finish; hence the lower limit. At 50 percent the clip takes twice its length.
    clip_speed = next == BullState::WAKING ? std::max(MIN_CLIP_SPEED, record.wake_speed_pct / 100.0) : 1.0;
    stalled_time = 0.0;
    engine::AudioPlayer3D* loop = charge_sound();
    // Stopped for every state but CHARGE, ESCAPE included, which then puts its own loop on the
    // same player below.
    if (next != BullState::CHARGE && loop) loop->stop();
    if (next == BullState::CHARGE) {
        // The charge runs at this remembered point and not at the wolf itself, so the wolf can
        // sidestep it until step_charge() takes a new target.
        charge_target = player_position();
        if (loop && loop->stream() && !loop->is_playing()) loop->play();
    }
    if (next == BullState::ESCAPE) {
        // This slows the velocity that step_charge() stored just before the change. step_escape()
        // applies no gravity, so the speeds set here hold for the whole fall.
        velocity.x /= ESCAPE_SLOWDOWN;
        velocity.z /= ESCAPE_SLOWDOWN;
        velocity.y = -ESCAPE_FALL_SPEED;
        if (OriginalSpriteEmitter* d = dust()) d->emitting = false;
        if (const auto it = sounds.find(ESCAPE_LOOP); it != sounds.end() && loop) {
            loop->set_stream(looped(it->second));
            loop->play();
        }
    }
    if (OriginalCinematicActor* v = visual()) v->sample_animation(clip, 0.0, clip_loops());
}

bool OriginalBull::player_dead() const {
    const WolfContract* wolf = player();
    return wolf && is_death_state(wolf->current_state());
}

// Counts only the wolf's movement states as noise, so one that stands still inside the activation
// boxes does not wake the bull by them.
bool OriginalBull::player_noisy() const {
    const WolfContract* wolf = player();
    if (!wolf) return false;
    switch (wolf->current_state()) {
        case WolfState::WALK: case WolfState::RUN_START: case WolfState::RUN:
        case WolfState::RUN_AIR: case WolfState::JUMP: case WolfState::FALL: return true;
        default: return false;
    }
}

bool OriginalBull::in_paddock(const engine::Vec3& point) const { return OriginalDulo::contains(point, record.movement_boxes); }

// True while the wolf is over the void's boxes and protected from the void; step_charge() then
// keeps up the chase although the wolf is outside the paddock.
bool OriginalBull::runoff() const {
    const WolfContract* wolf = player();
    return wolf && OriginalDulo::contains(player_position(), record.no_return_boxes) && wolf->protected_from_void();
}

// The physics step, in a fixed order.
void OriginalBull::physics_process(double delta) {
    WolfContract* wolf = player();
    // The state steps rely on this test: step_charge() calls the wolf without checking the pointer
    // again.
    if (!grounded || !wolf) return;
    // Handled ahead of the movie check, so a fall that has begun carries on through a movie.
    if (state == BullState::ESCAPE) {
        step_escape(delta);
        return;
    }
    // A movie or a staged action holds the bull where it stands.
    if (wolf->cinematic_controls_locked()) {
        velocity = engine::Vec3(0.0f);
        if (OriginalSpriteEmitter* d = dust()) d->emitting = false;
        return;
    }
    // Counted after the movie check, so retargeting and hit recovery stand still during a movie.
    state_time += delta;
    engine::Vec3 motion(0.0f);
    // False comes back only when the bull has just gone over the edge. Going on would overwrite
    // the velocity prepared for the fall.
    if (!step_state(motion, delta)) return;
    const bool asked = glm::dot(motion, motion) > MOTION_SQUARED;
    // Turned only when a motion is wanted; the angle of a zero vector would swing a standing bull
    // round to yaw 0.
    if (asked) set_yaw(std::atan2(motion.x, motion.z));
    // The slight downward press keeps contact with the floor; off the floor gravity builds up to
    // the terminal speed, whatever the state.
    const float vertical = is_on_floor() ? -FLOOR_PRESS : std::max(-TERMINAL_VELOCITY, velocity.y - FALL_GRAVITY * float(delta));
    velocity = engine::Vec3(motion.x, vertical, motion.z);
    const engine::Vec3 before = global_position();
    move_and_slide(delta);
    const engine::Vec3 moved = global_position() - before;
    if (OriginalSpriteEmitter* d = dust()) {
        const engine::Vec3 real = get_real_velocity();
        const bool running = state == BullState::CHARGE || state == BullState::RETURN_HOME || state == BullState::SKID;
        d->emitting = running && real.x * real.x + real.z * real.z > MOTION_SQUARED;
    }
    // A charge that keeps running into something skids.
    if (asked && glm::dot(moved, moved) < STALL_SQUARED) {
        stalled_time += delta;
        if (state == BullState::CHARGE && stalled_time > STALL_SECONDS) set_state(BullState::SKID, SKID_CLIP);
    } else {
        stalled_time = 0.0;
    }
}

bool OriginalBull::step_state(engine::Vec3& motion, double delta) {
    const engine::Vec3 here = global_position(), wolf = player_position();
    switch (state) {
        case BullState::ASLEEP:
            // Coming close wakes the bull however quiet the wolf is. Further off it takes both
            // noise and a place inside the activation boxes.
            if (!player_dead() && (glm::length(wolf - here) < record.close_wake_distance ||
                                   (player_noisy() && OriginalDulo::contains(wolf, record.activation_boxes))))
                wake_from_noise();
            break;
        case BullState::WAKING:
            if (clip_time >= clip_duration(WAKE_CLIP)) set_state(BullState::CHARGE, RUN_CLIP);
            break;
        case BullState::IDLE:
            if (!player_dead() && in_paddock(wolf)) set_state(BullState::CHARGE, RUN_CLIP);
            break;
        case BullState::CHARGE: return step_charge(motion, delta);
        case BullState::SKID:
            if (clip_time >= clip_duration(SKID_CLIP)) set_state(BullState::CHARGE, RUN_CLIP);
            break;
        case BullState::HIT:
            // The clip is swapped directly because set_state() would reset state_time, which
            // measures the whole recovery. clip_loops() then lets the recovery clip repeat until
            // that time is up.
            if (clip == HIT_CLIP && clip_time >= clip_duration(HIT_CLIP)) {
                clip = RECOVER_CLIP;
                clip_time = ClipCueTracker::FRESH_CLIP_TIME;
            }
            // IDLE starts with the recovery clip here, so the pose carries on. If the wolf is
            // still in the paddock, the next physics step starts a new charge.
            if (state_time >= record.hit_recovery_seconds) set_state(BullState::IDLE, RECOVER_CLIP);
            break;
        case BullState::RETURN_HOME: step_return(motion); break;
        case BullState::STUNNED:   // until the respawn reset
        case BullState::ESCAPE: break;
    }
    return true;
}

bool OriginalBull::step_charge(engine::Vec3& motion, double delta) {
    const engine::Vec3 here = global_position(), at = player_position();
    const bool over_edge = runoff();
    // Losing the wolf leads all the way home: step_return() doesn't look at it, so a new chase can
    // start only from IDLE or ASLEEP.
    if (player_dead() || (!in_paddock(at) && !over_edge)) {
        set_state(BullState::RETURN_HOME, RUN_CLIP);
        return true;
    }
    // `motion` is still zero here, so the bull stops dead as it strikes. It turns to the wolf
    // first because its heading follows the remembered target, not the wolf's present place.
    if (glm::length(at - here) <= record.hit_distance) {
        set_yaw(bearing(here, at));
        player()->on_bull_attack(this);   // whatever the wolf answers
        set_state(BullState::HIT, HIT_CLIP);
        return true;
    }
    // The target is renewed after a set time or once the bull is nearly on it, which also keeps
    // the direction below from being taken over almost no distance.
    if (state_time > record.retarget_seconds || horizontal_distance(charge_target, here) < RETARGET_REACH) {
        charge_target = at;
        state_time = 0.0;
    }
    motion = flat_direction(here, charge_target) * float(record.charge_speed);
    // Tests the place the bull would reach in this step, so it acts before crossing the edge and
    // not after.
    if (in_paddock(here + motion * float(delta))) return true;
    // The paddock's edge.
    if (over_edge && OriginalDulo::contains(here, record.no_return_boxes)) {
        // Stored before set_state(), which derives the speed of the fall from it.
        velocity = engine::Vec3(motion.x, -FLOOR_PRESS, motion.z);
        set_state(BullState::ESCAPE, FALL_CLIP);
        return false;
    }
    if (over_edge && !warned_escape_) {
        // A fall that would start outside the void's boxes would end at once, with the bull gone on
        // the paddock's side: it goes home instead.
        warned_escape_ = true;
        engine::Log::warning(data_source() + ": " + name() +
                             ": the bull would go over the edge outside every no_return_boxes entry; it goes home instead");
    }
    // Cancels the step that would have crossed the edge, since the caller still moves the bull by
    // `motion` after the state change.
    motion = engine::Vec3(0.0f);
    set_state(BullState::RETURN_HOME, RUN_CLIP);
    return true;
}

void OriginalBull::step_return(engine::Vec3& motion) {
    const engine::Vec3 here = global_position();
    if (horizontal_distance(here, home) > HOME_REACH) {
        motion = flat_direction(here, home) * float(record.charge_speed);
        return;
    }
    // Snaps to home along the ground only and keeps the present height, which the floor has
    // already settled.
    set_global_position(engine::Vec3(home.x, here.y, home.z));
    set_yaw(home_yaw);
    if (record.asleep) set_state(BullState::ASLEEP, SLEEP_CLIP);
    else set_state(BullState::IDLE, STAND_CLIP);
}

// Over the edge: straight on through the void's boxes, with nothing in the way; out of them, gone.
void OriginalBull::step_escape(double delta) {
    const engine::Vec3 here = global_position();
    // The position is set directly, so collisions don't count. The test comes before the move, so
    // the bull vanishes on the first step that finds it outside the boxes.
    if (OriginalDulo::contains(here, record.no_return_boxes)) set_global_position(here + velocity * float(delta));
    else escape_for_good();
}

void OriginalBull::escape_for_good() {
    escaped = true;
    set_visible(false);
    set_collision_layer(0);
    set_collision_mask(0);
    for (engine::AudioPlayer3D* p : {sound(), charge_sound()})
        if (p) p->stop();
    if (OriginalSpriteEmitter* d = dust()) d->clear();
    // Both updates are switched off, and as reset_to_home() refuses the ESCAPE state, nothing in
    // this class switches them on again.
    set_physics_process(false);
    set_process(false);
}

bool OriginalBull::clip_loops() const {
    switch (state) {
        case BullState::ASLEEP: case BullState::IDLE: case BullState::CHARGE: case BullState::RETURN_HOME: case BullState::ESCAPE: return true;
        // The blow itself plays once; only the recovery clip after it repeats.
        case BullState::HIT: return clip == RECOVER_CLIP;
        default: return false;
    }
}

// The per-frame update: the clip and its sound cues.
void OriginalBull::process(double delta) {
    if (!grounded || escaped) return;
    const WolfContract* wolf = player();
    if (wolf && wolf->cinematic_controls_locked() && state != BullState::ESCAPE) return;
    const double previous = clip_time;
    // The clock advances before the model is looked up, so waking and skidding can still end when
    // the bull has no model.
    clip_time += delta * clip_speed;
    const bool looping = clip_loops();
    OriginalCinematicActor* v = visual();
    if (!v) return;
    v->sample_animation(clip, clip_time, looping);
    if (const RigClip* data = v->rig().clip(clip)) {
        // Cues are picked from the stretch between the previous and the new clip time, so one that
        // falls between two frames is still played.
        for (int id : ClipCueTracker::fired(data->sound_cues, previous, clip_time, data->duration, looping)) play_cue(id);
    }
}

// A clip's sound replaces whatever the clip sound player played; an id without a file plays nothing.
void OriginalBull::play_cue(int sound_id) {
    // The same map holds the charge and escape loops under their own keys; clip cues are looked up
    // by the id in decimal.
    const auto it = sounds.find(std::to_string(sound_id));
    engine::AudioPlayer3D* p = sound();
    if (it == sounds.end() || !p) return;
    p->set_stream_path(it->second);
    p->play();
}

}  // namespace woolbane
