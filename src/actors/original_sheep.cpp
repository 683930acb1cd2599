/*
 * Drives one sheep from set-up to its end-of-step movement. Entering the tree builds the model,
 * box, voice and sounds; after that the physics step is a chain of early exits, and the first mode
 * that claims the step is the last one to run. A flock sheep that gets through sleeps or grazes.
 * Grazing is a small state machine: flock_phase names the stage, flock_timer measures it against
 * clip lengths, and the stage picks a destination that the end of the step walks to or settles at.
 * Carrying, flights and losses are forwarded to helper classes that work on this same object's
 * state.
 */
#include "actors/original_sheep.h"

#include <algorithm>
#include <cmath>

#include "actors/original_dulo.h"
#include "actors/original_flock.h"
#include "actors/resource_seed.h"
#include "actors/sheep_animation_audio.h"
#include "contracts/sheep_attractor.h"
#include "actors/sheep_carrying.h"
#include "actors/sheep_deaths.h"
#include "actors/sheep_flights.h"
#include "contracts/sheep_moving_support.h"
#include "models/original_cinematic_actor.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_stream.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"
#include "contracts/sheep_slope_link.h"
#include "contracts/wolf_body.h"

namespace woolbane {

namespace {

using Kind = SheepAttractor::Kind;

using engine::math::flat_distance;

// A null lure is simply no button. step_flock relies on that: it tests is_button(lure) first and
// then calls lure->scent_position() in the same condition.
bool is_button(const SheepAttractor* lure) { return lure && lure->attractor_kind() == Kind::PRESSURE_BUTTON; }
// A lure of another kind still counts as a bush when its node is in the bushes group. The node may
// be null, and then only the kind decides.
bool is_bush(const SheepAttractor* lure, const engine::Node* node) {
    return lure && (lure->attractor_kind() == Kind::BUSH || (node && node->is_in_group(OriginalSheep::BUSHES_GROUP)));
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// [SECTION] construction

OriginalSheep::OriginalSheep() : SheepItemReceiver(TYPE_NAME) {}
OriginalSheep::~OriginalSheep() = default;

// The base reads its own settings first. A definition that is missing or not an object leaves the
// present one in place. on_enter_tree reads the sleep bit from definition once, so settings must
// be applied before the sheep is attached for that bit to count.
void OriginalSheep::apply_settings(const nlohmann::json& settings) {
    SheepItemReceiver::apply_settings(settings);
    if (!settings.is_object()) return;
    if (auto it = settings.find("definition"); it != settings.end() && it->is_object()) definition = *it;
    engine::SettingsReader::read_string(settings, "visual_scene", visual_scene, *this);
    engine::SettingsReader::read_string(settings, "idle_animation", idle_animation, *this);
    engine::SettingsReader::read_string(settings, "sleeping_scene", sleeping_scene, *this);
    engine::SettingsReader::read_float(settings, "carry_visual_lift", carry_visual_lift, *this);
}

// The base handler runs on each entry, but the set-up below runs once. Without the set_up_ guard,
// leaving and re-entering the tree would add a second model, box and voice.
void OriginalSheep::on_enter_tree() {
    SheepItemReceiver::on_enter_tree();
    if (set_up_) return;
    set_up_ = true;
    // 1. Groups and priorities.
    add_to_group(GROUNDED_GROUP);
    add_to_group(INTERACTABLES_GROUP);
    add_to_group(BlastTarget::GROUP);
    set_process_priority(FRAME_PRIORITY);
    set_physics_process_priority(PHYSICS_PRIORITY);
    // Seeding has to come before the first draws, which are the sleeper's starting point and its
    // think timer further down.
    rng.set_seed(ResourceSeed::of(*this));
    // 2. The model, playing its idle.
    std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(visual_scene);
    model->set_name("Visual");
    // The weak reference is taken before add_child takes over the pointer, which is empty
    // afterwards. A model of another type gives a null reference, so users of visual() test it
    // first.
    visual_ = engine::WeakRef<OriginalCinematicActor>(dynamic_cast<OriginalCinematicActor*>(model.get()));
    add_child(std::move(model));
    if (OriginalCinematicActor* v = visual()) v->idle(idle_animation);
    // 3. The box the placement probe and the others see.
    add_shape(engine::Shape::box(BOX_HALF_EXTENTS), engine::Transform(engine::Basis(1.0f), engine::Vec3(0, BOX_CENTRE, 0)));
    set_collision_layer(WORLD_LAYER);
    set_collision_mask(WORLD_LAYER);
    // 4. Home where it stands now; the builders place it after attaching it, so the snap waits.
    home = global_position();
    last_floor_y = home.y;
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { snap_to_ground(); });
    // 5. The voice and the hooves' hops.
    auto voice = std::make_unique<engine::AudioPlayer3D>("Voice");
    voice->set_max_distance(VOICE_DISTANCE);
    sheep_audio_ = engine::WeakRef<engine::AudioPlayer3D>(voice.get());
    add_child(std::move(voice));
    auto hops = std::make_unique<SheepAnimationAudio>();
    animation_audio_ = engine::WeakRef<SheepAnimationAudio>(hops.get());
    add_child(std::move(hops));
    // 6. A sleepy sheep sleeps in its own model.
    const auto props = definition.find("props");
    if (props != definition.end() && props->is_object()) {
        const auto bits = props->find("0x0");
        // Only the lowest bit of this integer matters: 5 makes the sheep sleepy, 4 does not. If
        // the entry is missing or is not an integer, sleepy keeps the value it had.
        if (bits != props->end() && bits->is_number_integer()) sleepy = (bits->get<int64_t>() & 1) != 0;
    }
    if (sleepy) {
        std::unique_ptr<engine::Node> sleeper = OriginalCinematicActor::instantiate_model(sleeping_scene);
        sleeper->set_name("SleepingVisual");
        sleeping_visual_ = engine::WeakRef<OriginalCinematicActor>(dynamic_cast<OriginalCinematicActor*>(sleeper.get()));
        add_child(std::move(sleeper));
        if (OriginalCinematicActor* s = sleeping_visual()) {
            s->idle(SLEEP_CLIP);
            const RigClip* clip = s->rig().clip(SLEEP_CLIP);
            // Starts at a random point of the clip, so sleepers with different seeds do not move
            // in step. With no such clip the start is 0 and no random number is drawn.
            s->idle_time = clip ? rng.randf() * clip->duration : 0.0;
        }
        sleep_think = rng.randf();
        if (OriginalCinematicActor* v = visual()) v->set_visible(false);
    }
}

// Home is written twice on purpose: first where the sheep stands, so that a missing physics world
// or a ray that finds nothing still leaves a valid home, then again at the snapped position.
void OriginalSheep::snap_to_ground() {
    home = global_position();
    last_floor_y = home.y;
    const engine::PhysicsWorld* world = physics_world();
    if (!world) return;
    // The sheep itself joined the grounded group and its own box lies on the world layer. Without
    // this list the ray could stop at that box, or at another member's, instead of at the ground.
    engine::ExcludeList exclude;
    if (engine::SceneTree* t = tree())
        for (engine::Node* member : t->group_members(GROUNDED_GROUP)) exclude.push_back(member);
    const engine::Vec3 at = global_position();
    const auto hit = world->intersect_ray(at + engine::Vec3(0, SNAP_ABOVE, 0), at - engine::Vec3(0, SNAP_BELOW, 0),
                                          WORLD_LAYER, exclude);
    if (!hit) return;
    set_global_position(hit->point + engine::Vec3(0, SNAP_LIFT, 0));
    home = global_position();
    last_floor_y = home.y;
}

// These accessors give null once the child is gone, and also when the model was not of the
// expected type, so the methods below check before use.
OriginalCinematicActor* OriginalSheep::visual() const { return visual_.get(); }
OriginalCinematicActor* OriginalSheep::sleeping_visual() const { return sleeping_visual_.get(); }
engine::AudioPlayer3D* OriginalSheep::sheep_audio() const { return sheep_audio_.get(); }
SheepAnimationAudio* OriginalSheep::animation_audio() const { return animation_audio_.get(); }
OriginalFlock* OriginalSheep::flock_node() const { return flock.get(); }
// Null when nothing holds the sheep, but also when the holder is not a WolfBody. carried_by
// returns the holder of whatever type.
WolfBody* OriginalSheep::carrier() const { return dynamic_cast<WolfBody*>(carrier_.get()); }
engine::Node* OriginalSheep::carried_by() const { return carrier_.get(); }

// While the sheep is held, the holder's position stands for the sheep's. A holder without a
// position in space falls back to the sheep's own.
engine::Vec3 OriginalSheep::goal_position() const {
    if (const auto* c = dynamic_cast<const engine::Node3D*>(carrier_.get())) return c->global_position();
    return global_position();
}

// A flock with a guard settles the answer, even if that guard's player is null; the player group
// is searched only when there is no flock or no guard.
WolfContract* OriginalSheep::flock_player() const {
    if (const OriginalFlock* f = flock.get())
        if (const OriginalDulo* g = f->guard.get()) return g->player();
    if (engine::SceneTree* t = tree()) {
        const auto players = t->group_members(PLAYER_GROUP);
        if (!players.empty()) return dynamic_cast<WolfContract*>(players.front());
    }
    return nullptr;
}

std::string OriginalSheep::idle_clip() const {
    const OriginalCinematicActor* v = visual();
    return v ? v->idle_clip : std::string();
}

void OriginalSheep::loop_idle(const std::string& clip) {
    if (OriginalCinematicActor* v = visual()) v->idle(clip);
}

// Returns false and leaves the present clip running when the model lacks the named one, so the
// caller can choose something else.
bool OriginalSheep::loop_model_clip(const std::string& clip) {
    OriginalCinematicActor* v = visual();
    if (!v || !v->rig().clip(clip)) return false;
    v->idle(clip);
    return true;
}

// Inside a tree the change is deferred, so the box still has its old state when this returns. The
// shape count is tested when the change runs, because before set-up there is no box to switch.
void OriginalSheep::set_box_enabled(bool enabled) {
    auto apply = [this, enabled] {
        if (shape_count() > 0) set_shape_disabled(BOX_SHAPE, !enabled);
    };
    if (engine::SceneTree* t = tree()) t->call_deferred(this, apply);
    else apply();
}

// ------------------------------------------------------------------------------------------------
// [SECTION] physics step

void OriginalSheep::physics_process(double delta) {
    // 1. Held by the guard or a catapult.
    if (dulo_recovery_owner.get() || catapult_motion_owner.get()) return;
    // 2. Lost.
    if (dead_) {
        SheepDeaths::step_death(*this, delta);
        return;
    }
    // 3. Flying off a board.
    if (seesaw_arc) {
        // The anchor is dropped on each flying step, so that after landing step_moving_support
        // does not steer the sheep back to the support it was thrown from.
        clear_moving_anchor();
        SheepFlights::step_launch(*this, delta);
        return;
    }
    // 4. The board under it.
    SheepFlights::support_upkeep(*this);
    // 5. A fatal drop.
    if (!carried() && SheepDeaths::check_fatal_drop(*this)) return;
    // 6. Sliding off a tilted board.
    if (SheepFlights::step_slide(*this, delta)) return;
    // 7. Slopes.
    bool sloped = false;
    if (engine::SceneTree* t = tree()) {
        // Only slope zones under the sheep's own parent are asked. The first whose step_sheep
        // returns true has moved the sheep for this step, so the rest are not asked and the later
        // modes are skipped.
        for (engine::Node* zone : t->group_members(SLOPES_GROUP)) {
            auto* link = dynamic_cast<SheepSlopeLink*>(zone);
            if (link && zone->parent() == parent() && link->step_sheep(*this, delta)) {
                sloped = true;
                break;
            }
        }
    }
    if (sloped) return;
    // Reached only when no slope claimed the step, so the time runs on over consecutive sloped
    // steps and restarts after them. It stands before the carried exit, so a carried sheep has it
    // cleared too.
    slope_fall_time_ = 0.0;
    // 8. Carried: the wolf's carry moves it.
    if (carried()) return;
    // 9. A support it has left.
    if (auto* support = dynamic_cast<SheepMovingSupport*>(moving_anchor.get()); support && !support->is_rider(*this))
        clear_moving_anchor();
    else if (moving_anchor.get() && !support)
        clear_moving_anchor();
    // 10. No flock: it steers itself.
    if (!flock.get()) {
        step_without_flock(delta);
        return;
    }
    // 11. The wolf's staged action or cinematic pauses the flock.
    if (const WolfContract* wolf = flock_player(); wolf && wolf->cinematic_controls_locked()) return;
    // 12. Asleep, 13. grazing.
    if (sleepy) step_sleeping(delta);
    else step_flock(delta);
}

void OriginalSheep::process(double delta) { SheepCarrying::place_carried(*this); }

// ------------------------------------------------------------------------------------------------
// [SECTION] grazing

void OriginalSheep::restart_clip(const std::string& clip) {
    if (OriginalCinematicActor* v = visual()) v->idle(clip);
}

// Meant for calls on every step: it leaves a clip that is already set alone, while restart_clip
// calls idle() regardless. Neither sets a speed, so callers that want one set it afterwards.
void OriginalSheep::ensure_clip(const std::string& clip) {
    OriginalCinematicActor* v = visual();
    if (v && v->idle_clip != clip) v->idle(clip);
}

void OriginalSheep::set_clip_speed(double speed) {
    if (OriginalCinematicActor* v = visual()) v->idle_speed = speed;
}

// Speeds are whole numbers from min to max over SPEED_DIVISOR, so they fall on a fixed grid rather
// than anywhere in the range.
double OriginalSheep::draw_speed(int min, int max) { return double(rng.randi_range(min, max)) / SPEED_DIVISOR; }

// A missing model or clip counts as 0 seconds. Stages that wait for the timer to reach this length
// then end at once instead of hanging.
double OriginalSheep::clip_duration(const std::string& clip) const {
    const OriginalCinematicActor* v = visual();
    const RigClip* c = v ? v->rig().clip(clip) : nullptr;
    return c ? c->duration : 0.0;
}

// Real time for one pass of the present clip: a 2 s clip at speed 0.5 spans 4 s. A speed of zero
// or less counts as 1, which keeps the division defined.
double OriginalSheep::clip_span() const {
    const OriginalCinematicActor* v = visual();
    if (!v) return 0.0;
    const double speed = v->idle_speed > 0.0 ? v->idle_speed : 1.0;
    return clip_duration(v->idle_clip) / speed;
}

void OriginalSheep::turn_toward(const engine::Vec3& point, double delta) {
    const engine::Vec3 here = global_position();
    const float dx = point.x - here.x, dz = point.z - here.z;
    // Closer than 0.0001 units on the flat there is no usable direction, so the sheep keeps its
    // heading.
    if (dx * dx + dz * dz < 1e-8f) return;
    engine::Vec3 r = rotation();
    const float wanted = std::atan2(dx, dz);
    // Closes a share of the remaining angle rather than turning at a fixed rate. At 1/60 s the
    // share is about 0.105, so a 90 degree error shrinks by some 9.4 degrees. The cap at 1 stops a
    // step longer than about 0.16 s from overshooting.
    const float fraction = std::min(1.0f, engine::TAU * float(delta));
    r.y = engine::math::wrap_angle(r.y + engine::math::angle_difference(r.y, wanted) * fraction);
    set_rotation(r);
}

bool OriginalSheep::restricted_by_flock() const {
    const OriginalFlock* f = flock.get();
    return f && f->restricted(*this);
}

void OriginalSheep::stop_voice() {
    if (engine::AudioPlayer3D* voice = sheep_audio()) voice->stop();
}

// The sound files come from the flock guard's table, so a sheep without a flock or a guard stays
// silent here. An unknown id or an empty path is passed over, and the voice keeps what it had.
void OriginalSheep::play_flock_sound(int id, bool looping) {
    const OriginalFlock* f = flock.get();
    const OriginalDulo* g = f ? f->guard.get() : nullptr;
    engine::AudioPlayer3D* voice = sheep_audio();
    if (!g || !voice) return;
    const auto entry = g->sounds.find(std::to_string(id));
    if (entry == g->sounds.end() || entry->second.empty()) return;
    play_on_voice(entry->second, looping);
}

void OriginalSheep::play_on_voice(const std::string& path, bool looping) {
    engine::AudioPlayer3D* voice = sheep_audio();
    if (!voice) return;
    std::shared_ptr<engine::AudioStream> sound = engine::AudioStream::load(path);
    if (!sound) return;
    if (looping) {
        // The loop mode is set on a copy, because the loaded stream may be shared and the change
        // would then reach its other users.
        sound = sound->duplicate();
        sound->set_loop_mode(engine::AudioStream::LoopMode::Forward);
    }
    voice->set_stream(std::move(sound));
    voice->play();
}

// Any variant the flock lent this sheep is given back first. Only the initial call starts part way
// into the clip and draws the longer count of loops; later calls start at 0.
void OriginalSheep::begin_random_idle(bool initial) {
    if (OriginalFlock* f = flock.get()) f->release_idle_variant(*this);
    OriginalCinematicActor* v = visual();
    const double speed = draw_speed(SPEED_MIN, SPEED_MAX);
    idle_loops = initial ? rng.randi_range(5, 10) : rng.randi_range(3, 6);
    double start = 0.0;
    if (v) {
        v->idle(idle_animation);
        v->idle_speed = speed;
        if (initial) start = rng.randf() * clip_duration(idle_animation);
        v->idle_time = start;
        v->sample_animation(idle_animation, start, true);
    }
    // Turns clip time into real time, the unit clip_span uses. Starting 1 s into a 4 s clip at
    // speed 0.5 sets the timer to 2 against a span of 8, leaving 6 s for the remaining 3 s of
    // clip.
    flock_timer = start / speed;
}

void OriginalSheep::forget_attraction() {
    // The flock's reservation has to go as well as the local targets; otherwise the next
    // step_flock would read it back and take up the same lure again.
    if (OriginalFlock* f = flock.get()) f->release_attraction(*this);
    scent_reaction.reset(*this);
    flock_target.reset();
    attraction_target.reset();
    // With no remembered meal, the next ordinary lure starts with the smelling stage instead of a
    // direct approach.
    last_food_position.reset();
    clear_sheep_call();
    flock_phase = "idle";
    flock_timer = 0.0;
    button_think_due = false;
    button_think_timer = 1.0;
    velocity.x = velocity.z = 0.0f;
    stop_voice();
    set_clip_speed(1.0);
    restart_clip(idle_animation);
}

void OriginalSheep::on_sheep_call(engine::Node* caller) {
    // Must come before the base call: forget_attraction also clears the sheep call, so the other
    // order would wipe out the call just received.
    forget_attraction();
    SheepItemReceiver::on_sheep_call(caller);
}

bool OriginalSheep::accepts_sheep_call() const {
    if (dead() || sleepy || carried() || dulo_recovery_owner) return false;
    const OriginalFlock* herd = flock_node();
    return !herd || !herd->restricted(*this);
}

void OriginalSheep::clear_sheep_call() {
    SheepItemReceiver::clear_sheep_call();
    // Tests for the prefix, so call_turn, call_follow and call_wait all end here, while a stage
    // that belongs to a lure, such as approach, is left as it is.
    if (flock_phase.rfind("call_", 0) == 0) {
        flock_phase = "idle";
        flock_timer = 0.0;
        restart_clip(idle_animation);
    }
}

void OriginalSheep::step_flock(double delta) {
    // 1., 2. The timer and the call.
    flock_timer += delta;
    // Read before update_sheep_call, which can end the call. Comparing the two values finds the
    // one step in which it ended, and only then is the idle clip started again.
    const bool was_called = call_time > 0.0;
    const bool called = update_sheep_call();
    if (was_called && !called) {
        flock_phase = "idle";
        flock_timer = 0.0;
        restart_clip(idle_animation);
    }
    // 3. to 5. The reserved lure; a perfume hands the step to the scent reaction.
    OriginalFlock* f = flock.get();
    engine::Node* reserved = f ? f->attraction(*this) : nullptr;
    SheepAttractor* reserved_lure = attractor_of(reserved);
    if (reserved_lure && reserved_lure->attractor_kind() == SheepAttractor::Kind::PERFUME) {
        // Recording the perfume here bypasses change_target, so no smell or turn stage begins.
        // Once the flock reserves something else, or nothing, the comparison below sees the
        // difference and sets a proper stage.
        flock_target = engine::WeakRef<engine::Node>(reserved);
        f->release_idle_variant(*this);
        scent_reaction.step(*this, reserved, delta);
        return;
    }
    scent_reaction.reset(*this);
    // 6. A new target.
    if (reserved != flock_target.get()) change_target(reserved, reserved_lure);
    // 7., 8. Where to go.
    engine::Node* target = flock_target.get();
    SheepAttractor* lure = attractor_of(target);
    // The default destination is the sheep's own place. Stages that should stand still leave it
    // alone: the distance is then 0 and the walk below is not taken.
    engine::Vec3 destination = global_position();
    if (lure) {
        if (is_button(lure) || is_bush(lure, target)) {
            // Buttons and bushes are faced in all their stages. The order is button_turn,
            // button_look, approach, each lasting one clip_span at its own drawn speed, with the
            // timer restarted at each change.
            turn_toward(lure->scent_position(), delta);
            if (flock_phase == "button_turn" && flock_timer >= clip_span()) {
                flock_phase = "button_look";
                flock_timer = 0.0;
                restart_clip("stand2");
                set_clip_speed(draw_speed(LOOK_SPEED_MIN, SPEED_MAX));
            } else if (flock_phase == "button_look" && flock_timer >= clip_span()) {
                flock_phase = "approach";
                flock_timer = 0.0;
                restart_clip("walk3");
                set_clip_speed(draw_speed(SPEED_MIN, SPEED_MAX));
            }
        }
        // change_target set the speed to 1 for this stage, so the plain clip length is also its
        // real length.
        if (flock_phase == "smell" && flock_timer >= clip_duration("smel1")) {
            flock_phase = "approach";
            restart_clip("walk3");
        }
        // During the turning, looking and smelling stages the destination is still the sheep's own
        // place, so it does not set off early.
        if (flock_phase == "approach" || flock_phase == "eat" || flock_phase == "button_stand")
            destination = lure->scent_position();
    } else if (called) {
        // 9. The call.
        auto* caller = dynamic_cast<engine::Node3D*>(call_actor.get());
        if (caller) turn_toward(caller->global_position(), delta);
        // A call starts with one pass of walk1 on the spot and then becomes ready. From the next
        // step the sheep follows, or waits if it was not told to follow or the caller no longer
        // exists.
        if (call_phase == "turn") {
            if (flock_phase != "call_turn") {
                flock_phase = "call_turn";
                flock_timer = 0.0;
                restart_clip("walk1");
            }
            if (flock_timer >= clip_duration("walk1")) call_phase = "ready";
        } else if (call_following && caller) {
            destination = caller->global_position();
            flock_phase = "call_follow";
            ensure_clip("walk2");
        } else {
            flock_phase = "call_wait";
            ensure_clip("stand2");
        }
    } else if (flock_phase == "idle") {
        // 10. Idle loops and variants.
        step_idle();
    }
    // 11. A moving support.
    step_moving_support(destination, lure, called);
    // 12. to 15. Walking to the destination or arriving.
    const float stop = stop_distance(lure, target);
    const engine::Vec3 here = global_position();
    const float distance = flat_distance(destination, here);
    if (is_button(lure) && flock_phase == "approach" && flat_distance(lure->scent_position(), here) <= BUTTON_NEAR) {
        // Testing the clip first means the slower speed is drawn once on coming near the button,
        // not anew on each step.
        if (idle_clip() != "walk1") {
            restart_clip("walk1");
            set_clip_speed(draw_speed(BUTTON_WALK_MIN, BUTTON_WALK_MAX));
        }
    }
    if (distance > stop) {
        // A lure that has moved off, or a sheep pushed away from it, turns eating back into an
        // approach.
        if (flock_phase == "eat") flock_phase = "approach";
        turn_toward(destination, delta);
        const engine::Vec3 direction(destination.x - here.x, 0.0f, destination.z - here.z);
        // Dividing by the distance gives full speed whatever the range: an offset of (3, 4) at
        // speed 2 gives (1.2, 1.6). Velocity points straight at the destination even while the
        // body is still turning, and the vertical part is left for fall().
        velocity.x = direction.x / distance * movement_speed;
        velocity.z = direction.z / distance * movement_speed;
        if (flock_phase == "approach" && !is_button(lure)) ensure_clip("walk3");
    } else {
        velocity.x = velocity.z = 0.0f;
        if (lure && (flock_phase == "approach" || flock_phase == "eat" || flock_phase == "button_stand")) {
            // A true result means arrive has already moved the body; going on would apply the fall
            // and the move twice in one step.
            if (arrive(lure, delta)) return;
        } else if (flock_phase == "return") {
            flock_phase = "idle";
            flock_timer = 0.0;
            restart_clip(idle_animation);
        }
    }
    // 16. The vertical motion and the move.
    move_grazing(delta);
}

// Called on each step the sheep stands within reach, not just the first. Returns true only when it
// has done the step's movement itself.
bool OriginalSheep::arrive(SheepAttractor* lure, double delta) {
    if (is_button(lure)) {
        if (flock_phase != "button_stand") {
            flock_phase = "button_stand";
            flock_timer = 0.0;
            restart_clip("stand2");
            set_clip_speed(draw_speed(SPEED_MIN, SPEED_MAX));
        }
        stop_voice();
        return false;
    }
    // Set before the held test, so a waiting sheep counts as eating. Its destination then keeps
    // following the held lure, and it walks after the wolf once the distance exceeds the stop
    // distance.
    flock_phase = "eat";
    if (lure->held()) {
        // Waiting beside the lettuce the wolf holds.
        ensure_clip("stand2");
        stop_voice();
        fall(delta);
        move_and_slide(delta);
        return true;
    }
    ensure_clip("stand1");
    engine::AudioPlayer3D* voice = sheep_audio();
    // Started only when the voice is silent; otherwise the looping sound would begin again on each
    // step.
    if (voice && !voice->is_playing()) play_flock_sound(EAT_SOUND, true);
    // The place is remembered only after eat() reports success. change_target uses it to let the
    // sheep walk to the next ordinary lure without smelling first.
    if (lure->offers_eat() && lure->eat(delta)) last_food_position = lure->scent_position();
    return false;
}

void OriginalSheep::change_target(engine::Node* target, SheepAttractor* lure) {
    flock_target = engine::WeakRef<engine::Node>(target);
    if (OriginalFlock* f = flock.get()) f->release_idle_variant(*this);
    set_clip_speed(1.0);
    // Cleared only when there is no new target. Going straight from one eaten lure to another
    // therefore skips the smelling stage, while a gap between them brings it back. Buttons and
    // bushes are tested earlier and turn first either way.
    if (!target) last_food_position.reset();
    flock_timer = 0.0;
    stop_voice();
    if (!target) {
        flock_phase = "idle";
        restart_clip(idle_animation);
    } else if (is_button(lure) || is_bush(lure, target)) {
        flock_phase = "button_turn";
        restart_clip("walk1");
        set_clip_speed(draw_speed(SPEED_MIN, SPEED_MAX));
    } else if (last_food_position) {
        flock_phase = "approach";
        restart_clip("walk1");
    } else {
        flock_phase = "smell";
        restart_clip("smel1");
    }
}

void OriginalSheep::step_idle() {
    const double span = clip_span();
    if (flock_timer <= span) return;
    flock_timer = 0.0;
    // Counts finished passes: with 3 loops the count goes 2, 1, 0 and a choice is made at the end
    // of the third. A finished variant returns to the plain idle; a finished idle asks the flock
    // for a variant.
    --idle_loops;
    if (idle_loops > 0) return;
    const std::string clip = idle_clip();
    OriginalFlock* f = flock.get();
    if (clip == VARIANT_STAND || clip == VARIANT_BAH) {
        if (f) f->release_idle_variant(*this);
        begin_random_idle(false);
        return;
    }
    if (!f || !f->claim_idle_variant(*this)) {
        // The flock granted no variant, so the idle plays once more and the sheep asks again at
        // the end of that pass.
        idle_loops = 1;
        return;
    }
    const bool bah = rng.randi_range(0, 1) == 1;
    restart_clip(bah ? VARIANT_BAH : VARIANT_STAND);
    idle_loops = bah ? rng.randi_range(1, 2) : rng.randi_range(1, 3);
    set_clip_speed(draw_speed(SPEED_MIN, SPEED_MAX));
    // Played once as the variant starts, even if the clip loops twice. The path is given directly,
    // so no guard's sound table is needed.
    if (bah) play_on_voice(BLEAT_SOUND, false);
}

// May overwrite the caller's destination and stage, so it has to run before the stop distance is
// chosen. An anchor the sheep no longer rides is dropped even while a lure or a call is in force.
void OriginalSheep::step_moving_support(engine::Vec3& destination, SheepAttractor* lure, bool called) {
    auto* support = dynamic_cast<SheepMovingSupport*>(moving_anchor.get());
    auto* node = dynamic_cast<engine::Node3D*>(moving_anchor.get());
    if (!support || !node || !support->is_rider(*this)) {
        if (moving_anchor.get()) clear_moving_anchor();
        return;
    }
    if (lure || called || call_time > 0.0) return;
    const engine::Vec3 centre = node->global_position();
    // The way back aims at the centre, but stop_distance returns the radius for this stage. With a
    // radius of 2, a sheep at 2.5 walks only until it is within 2 again, then goes idle.
    if (flat_distance(centre, global_position()) > moving_anchor_radius) {
        destination = centre;
        flock_phase = "return";
        ensure_clip("walk3");
    }
}

// The tests run from the special to the general: a bush is also a lure and would otherwise get the
// ordinary distance. With no lure, only the return stage has a distance of its own.
float OriginalSheep::stop_distance(const SheepAttractor* lure, const engine::Node* target) const {
    if (is_button(lure)) return BUTTON_STOP;
    if (is_bush(lure, target)) return BUSH_STOP;
    if (lure) return TARGET_STOP;
    if (flock_phase == "return") return moving_anchor.get() ? moving_anchor_radius : RETURN_STOP;
    return IDLE_STOP;
}

void OriginalSheep::move_grazing(double delta) {
    fall(delta);
    const engine::Vec3 previous = global_position();
    // Taken before the move, which can change the velocity on contact. Falling at -6 gives 6, and
    // rising gives 0.
    const float downward = std::max(0.0f, -velocity.y);
    const bool was_on_floor = is_on_floor();
    move_and_slide(delta);
    keep_stationary_on_launcher(previous);
    // Reported only on the step that goes from air to floor, so standing still does not count as a
    // landing again and again.
    if (!was_on_floor && is_on_floor()) SheepFlights::report_landings(*this, downward);
    // Not updated in the air, so during a fall it still holds the height of the last floor.
    if (is_on_floor()) last_floor_y = global_position().y;
}

void OriginalSheep::step_sleeping(double delta) {
    if (OriginalCinematicActor* s = sleeping_visual()) s->set_visible(true);
    if (OriginalCinematicActor* v = visual()) v->set_visible(false);
    velocity.x = velocity.z = 0.0f;
    fall(delta);
    move_and_slide(delta);
    sleep_think += delta;
    // One roll per tick, not per step, keeps the chances independent of the step rate. A playing
    // voice rolls to stop and a silent one rolls to start, each with its own odds.
    if (sleep_think < SLEEP_TICK) return;
    sleep_think = 0.0;
    engine::AudioPlayer3D* voice = sheep_audio();
    if (voice && voice->is_playing()) {
        if (rng.randi_range(1, SLEEP_STOP_CHANCE) == 1) voice->stop();
    } else if (rng.randi_range(1, SLEEP_SOUND_CHANCE) == 1) {
        play_flock_sound(SLEEP_SOUND, true);
    }
}

// ------------------------------------------------------------------------------------------------
// The step of a sheep without a flock

void OriginalSheep::step_without_flock(double delta) {
    // 1. The perfumes this sheep is the nearest to.
    engine::Node* perfume = nearest_own_perfume();
    // 2. The scent reaction.
    if (scent_reaction.step(*this, perfume, delta)) return;
    // 3. The base steering.
    const engine::Vec3 previous = global_position();
    // Reached only if the scent reaction did not claim the step. The position was saved just
    // before, because the launcher check after it needs to know where the sheep stood.
    steer(delta);
    keep_stationary_on_launcher(previous);
    // 4. Clips and phases.
    engine::Node* target = attraction_target.get();
    const SheepAttractor* lure = attractor_of(target);
    // Does nothing when the clip is already set, so it can run on each step; a real change also
    // puts the speed back to 1.
    const auto play = [this](const std::string& clip) {
        if (idle_clip() != clip) {
            set_clip_speed(1.0);
            restart_clip(clip);
        }
    };
    if (lure && target->is_in_group(BUSHES_GROUP)) {
        // Without a flock, flock_target serves as the memory of a bush. When the bush stops being
        // the attraction, the next branch finds it here, clears it and returns to idle exactly
        // once.
        flock_target = engine::WeakRef<engine::Node>(target);
        const bool walking = std::hypot(velocity.x, velocity.z) > 0.05f;
        flock_phase = walking ? "approach" : "eat";
        play(walking ? "walk3" : "stand1");
    } else if (engine::Node* bush = flock_target.get(); bush && bush->is_in_group(BUSHES_GROUP)) {
        flock_target.reset();
        flock_phase = "idle";
        restart_clip(idle_animation);
    } else if (!lure && call_in_force()) {
        call_phase = "ready";
        play(call_following ? "walk2" : "stand2");
    } else if (idle_clip() == "walk2") {
        restart_clip(idle_animation);
    }
}

// Picks the closest perfume to which no other eligible sheep is nearer. A sheep at 3 units
// compares 9 with a rival's 4 at 2 units and gives the perfume up. Equal distances do not exclude
// anyone, since the test is strict.
engine::Node* OriginalSheep::nearest_own_perfume() const {
    engine::SceneTree* t = tree();
    if (!t) return nullptr;
    const engine::Vec3 here = global_position();
    engine::Node* best = nullptr;
    float best_distance = 0.0f;
    for (engine::Node* node : t->group_members(SheepAttractor::GROUP)) {
        const SheepAttractor* lure = attractor_of(node);
        if (!lure || lure->attractor_kind() != SheepAttractor::Kind::PERFUME || !lure->can_smell_from(here)) continue;
        const engine::Vec3 scent = lure->scent_position();
        const float mine = glm::dot(scent - here, scent - here);
        bool nearest = true;
        for (engine::Node* other : t->group_members(SheepItemReceiver::GROUP)) {
            const auto* sheep = dynamic_cast<const OriginalSheep*>(other);
            // Lost, sleeping and carried sheep do not count as rivals, so they cannot keep a
            // perfume from one that is able to react to it.
            if (!sheep || sheep == this || sheep->dead() || sheep->sleepy || sheep->carried()) continue;
            const engine::Vec3 there = sheep->global_position();
            if (lure->can_smell_from(there) && glm::dot(scent - there, scent - there) < mine) {
                nearest = false;
                break;
            }
        }
        if (nearest && (!best || mine < best_distance)) {
            best = node;
            best_distance = mine;
        }
    }
    return best;
}

// ------------------------------------------------------------------------------------------------
// The carry, flights, losses and reset live in their own classes.

bool OriginalSheep::can_interact(WolfBody& wolf) { return SheepCarrying::can_interact(*this, wolf); }
bool OriginalSheep::interact(WolfBody& wolf) { return SheepCarrying::interact(*this, wolf); }
void OriginalSheep::move_carrier(double delta) { SheepCarrying::move_carrier(*this, delta); }
void OriginalSheep::drop() { SheepCarrying::drop(*this); }
bool OriginalSheep::put_down_at_goal(std::function<void()> done) {
    return SheepCarrying::put_down_at_goal(*this, std::move(done));
}
// The blast's position is ignored: a hit means loss with the burn cause, wherever it came from.
void OriginalSheep::on_blast(const engine::Vec3&) { lose("burn"); }
void OriginalSheep::lose(const std::string& cause) { SheepDeaths::lose(*this, cause); }
void OriginalSheep::reset_to_home() { SheepDeaths::reset_to_home(*this); }
void OriginalSheep::rest_on_seesaw(engine::Node& board) { SheepFlights::rest_on_seesaw(*this, board); }
void OriginalSheep::launch_from_seesaw(engine::Node& board, const std::vector<engine::Vec3>& points, bool rock_impact) {
    SheepFlights::launch(*this, board, points, rock_impact);
}
void OriginalSheep::clear_seesaw_launch() { SheepFlights::clear_launch(*this); }

void OriginalSheep::begin_band_flight() {
    // The board launch is ended first, since a seesaw_arc left set would send the physics step
    // into step_launch during the band flight.
    clear_seesaw_launch();
    loop_idle(BAND_FLIGHT_CLIP);
}

void OriginalSheep::end_band_flight() {
    // Clears the speed of the flight so that it does not carry into grazing. A sheep lost on the
    // way keeps its clip, because its steps already belong to SheepDeaths.
    velocity = engine::Vec3(0.0f);
    if (!dead_) begin_random_idle(false);
}
void OriginalSheep::set_moving_anchor(engine::Node& support, float radius) {
    SheepFlights::set_moving_anchor(*this, support, radius);
}
void OriginalSheep::clear_moving_anchor() { SheepFlights::clear_moving_anchor(*this); }
void OriginalSheep::keep_stationary_on_launcher(const engine::Vec3& previous) {
    SheepFlights::keep_stationary(*this, previous);
}
void OriginalSheep::restore_seesaw_platform_motion() { SheepFlights::restore_board_floor(*this); }

}  // namespace woolbane
