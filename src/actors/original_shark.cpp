/*
 * Drives a shark that patrols a route and attacks the wolf while it is wet and inside the record's
 * zones. A physics step moves the patrol, checks for bites and detection, runs the current state's
 * rule in step_rules(), then advances the clip, realigns the boxes and updates the effects. A full
 * attack goes through AIM, WIND_UP, LUNGE, then BITE, MISS or HIT, and on through BRAKE, RETURN
 * and LOOK back to PATROL. set_state() does the work of entering a state, and RETURN uses up the
 * distance that LUNGE stored in lunge_traveled. Physics steps do nothing until build_route() has
 * set initialized.
 */
#include "actors/original_shark.h"

#include <algorithm>
#include <cmath>

#include "actors/creature_records.h"
#include "actors/dulo_rules.h"
#include "actors/original_dulo.h"
#include "contracts/level_environment_contract.h"
#include "contracts/level_root.h"
#include "contracts/wolf_body.h"
#include "effects/original_burnt_tint.h"
#include "effects/original_sprite_emitter.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/physics/shape.h"
#include "engine/render/camera.h"
#include "engine/scene/scene_tree.h"
#include "models/clip_cue_tracker.h"
#include "models/legacy_skin_renderer.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

namespace {

using SharkState = OriginalShark::State;

constexpr float HALF_TURN = 1.5707963f;

// Yaw 0 looks along +z, so d = (1, 0, 0) gives pi/2.
float bearing_of(const engine::Vec3& d) { return std::atan2(d.x, d.z); }

using engine::math::flat;

// The unit of `v`, or zero for a vector too short to have a direction.
engine::Vec3 unit_or_zero(const engine::Vec3& v) {
    const float length = glm::length(v);
    return length > OriginalShark::ZERO_LENGTH ? v / length : engine::Vec3(0.0f);
}

// The environment is looked up as a sibling under the level root. When it is absent, player_wet()
// stays false, so the shark patrols without detecting or biting.
const LevelEnvironmentContract* environment_of(const engine::Node& shark) {
    const engine::Node* level = shark.parent();
    return level ? dynamic_cast<const LevelEnvironmentContract*>(level->find_child(LevelEnvironmentContract::NODE_NAME))
                 : nullptr;
}

}  // namespace

OriginalShark::OriginalShark() : engine::CharacterBody(TYPE_NAME) {}

OriginalShark::~OriginalShark() = default;

void OriginalShark::apply_settings(const nlohmann::json& settings) {
    engine::CharacterBody::apply_settings(settings);
    if (!settings.is_object()) return;
    // read_record() parses the definition once, on entering the tree, so the settings have to
    // arrive before that.
    if (const auto it = settings.find("definition"); it != settings.end() && it->is_object()) definition = *it;
    if (const auto it = settings.find("sounds"); it != settings.end() && it->is_object())
        sounds = DuloRules::parse_sounds(*it, std::string(DATA_FILE) + ": sounds");
}

OriginalCinematicActor* OriginalShark::visual() const { return visual_.get(); }
OriginalSpriteEmitter* OriginalShark::breath() const { return breath_.get(); }
OriginalSpriteEmitter* OriginalShark::charge() const { return charge_.get(); }
OriginalSpriteEmitter* OriginalShark::ripples() const { return ripples_.get(); }
WolfBody* OriginalShark::player() const { return dynamic_cast<WolfBody*>(player_.get()); }

// Without a wolf this is the world origin, which looks like any other position; the sense checks
// therefore test player() as well.
engine::Vec3 OriginalShark::player_position() const {
    const auto* node = dynamic_cast<const engine::Node3D*>(player_.get());
    return node ? node->global_position() : engine::Vec3(0.0f);
}

// ------------------------------------------------------------------------------------------------
// [SECTION] construction

void OriginalShark::on_enter_tree() {
    engine::CharacterBody::on_enter_tree();
    if (set_up_) return;
    set_up_ = true;
    player_ = engine::WeakRef<engine::Node>(parent() ? parent()->find_child(PLAYER_NODE) : nullptr);
    // Comes before the model, boxes and emitters, which all take their data from the record.
    read_record();
    if (!record.directory.empty())
        visual_ = engine::WeakRef<OriginalCinematicActor>(CreatureRecords::attach_posed_model(*this, record.directory + "/worn"));
    build_boxes();
    // Bumping into the wolf must not count as a slide collision: step_lunge() would take it for an
    // obstacle and end in HIT.
    if (engine::Node* wolf = player_.get()) add_collision_exception_with(wolf);
    for (int i = 0; i < SOUND_PLAYERS; ++i) {
        auto* p = add_new_child<engine::AudioPlayer3D>("Sound" + std::to_string(i + 1));
        p->set_max_distance(SOUND_MAX_DISTANCE);
        players_.emplace_back(p);
    }
    make_emitters();
    add_to_group(GROUP);
    if (WolfBody* wolf = player()) wolf->respawned().connect(this, [this] { reset_effects(); });
    // Deferred, so that a placement made after attaching still counts for home_height.
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { build_route(); });
    else build_route();
}

// A record that is missing was warned about by the level build; a bad one is warned about here. Either
// way the shark keeps the empty record and floats where it was put.
void OriginalShark::read_record() {
    if (!definition.is_object() || definition.empty()) return;
    const auto* level = dynamic_cast<const LevelRoot*>(parent());
    const std::string source = (level ? level->data_path(DATA_FILE) : std::string(DATA_FILE)) + ": " + name();
    if (auto parsed = SharkRecord::parse(definition, source)) record = std::move(*parsed);
    else engine::Log::warning(name() + ": its record is unusable; the shark stays still");
}

void OriginalShark::build_boxes() {
    std::vector<const SharkRecord::Box*> used;
    for (const SharkRecord::Box& b : record.boxes)
        if (!(b.flags & SharkRecord::SKIPPED_BOX_FLAG)) used.push_back(&b);
    // Shapes are cleared only when a box replaces them; if all boxes are flagged, the body keeps
    // the shapes it has.
    if (used.empty()) return;
    clear_shapes();
    for (const SharkRecord::Box* b : used) {
        // Shapes take half extents: corners (-1, 0, -2) and (1, 1, 2) give the centre (0, 0.5, 0)
        // and half extents (1, 0.5, 2). The centre is kept because align_boxes() places the shape
        // anew from it.
        const engine::Vec3 centre = (b->box.lower + b->box.upper) * 0.5f;
        const int index = add_shape(engine::Shape::box(b->box.size() * 0.5f), engine::Transform(engine::Basis(1.0f), centre));
        boxes_.emplace_back(index, centre);
    }
}

void OriginalShark::make_emitters() {
    struct Setup {
        const char* name;
        const std::vector<std::string>* frames;
        int sprites;
        double period;
        float rise, from, to;
        engine::WeakRef<OriginalSpriteEmitter>* slot;
    };
    const Setup setups[] = {
        {"Breath", &record.bubble_frames, BREATH_SPRITES, BREATH_PERIOD, BUBBLE_RISE, BUBBLE_SIZE_START, BUBBLE_SIZE_END, &breath_},
        {"Charge", &record.bubble_frames, CHARGE_SPRITES, CHARGE_PERIOD, BUBBLE_RISE, BUBBLE_SIZE_START, BUBBLE_SIZE_END, &charge_},
        {"Ripples", &record.ripple_frames, RIPPLE_SPRITES, RIPPLE_PERIOD, 0.0f, RIPPLE_SIZE_START, RIPPLE_SIZE_END, &ripples_},
    };
    for (const Setup& s : setups) {
        auto* e = add_new_child<OriginalSpriteEmitter>(s.name);
        e->world_space = true;
        e->life = BUBBLE_LIFE;
        e->period = s.period;
        e->rise_speed = s.rise;
        e->size_start = s.from;
        e->size_end = s.to;
        e->configure(*s.frames, s.sprites);
        *s.slot = engine::WeakRef<OriginalSpriteEmitter>(e);
    }
    // Ripples lie flat on the water.
    for (OriginalSpriteEmitter::Particle& p : ripples()->particles) {
        if (!p.sprite) continue;
        p.sprite->set_billboard(engine::BillboardMode::Disabled);
        p.sprite->set_rotation(engine::Vec3(-HALF_TURN, 0.0f, 0.0f));
    }
}

void OriginalShark::build_route() {
    if (initialized) return;
    home_height = global_position().y;
    route.clear();
    // Each waypoint takes the shark's own height in place of the recorded one, so the patrol stays
    // level.
    for (const engine::Vec3& raw : record.route) {
        engine::Vec3 p = GameSpace::original_point(raw);
        p.y = home_height;
        route.push_back(p);
    }
    initialized = true;
    align_boxes();
    if (OriginalCinematicActor* v = visual()) v->sample_animation(PATROL_CLIP, 0.0, true);
}

void OriginalShark::reset_effects() {
    // Until the wolf respawns, an accepted bite keeps physics_process() from starting another.
    bite_accepted = false;
    for (OriginalSpriteEmitter* e : {breath(), charge(), ripples()})
        if (e) e->clear();
}

// ------------------------------------------------------------------------------------------------
// [SECTION] senses

bool OriginalShark::player_alive() const {
    // A wolf that is dying or still fading does not count as wet either, so aiming and winding up
    // break off.
    const WolfBody* wolf = player();
    return wolf && wolf->fade_remaining() <= 0.0f && !wolf->is_dying();
}

bool OriginalShark::player_wet() const {
    if (!player_alive()) return false;
    const LevelEnvironmentContract* environment = environment_of(*this);
    return environment && environment->water_at(player_position()).has_value();
}

bool OriginalShark::player_in_zone() const { return player() && OriginalDulo::contains(player_position(), record.zones); }

bool OriginalShark::detects_player() const {
    if (!player_wet() || !player_in_zone()) return false;
    const engine::Vec3 d = player_position() - global_position();
    // The distance is three-dimensional and the height gap is limited on top of it: with a
    // detection distance of 10 and a height of 2, a wolf 8 away but 3 higher goes unnoticed.
    return glm::length(d) <= float(record.detection_distance) && std::abs(d.y) < float(record.detect_height);
}

bool OriginalShark::player_in_reach() const {
    return player() && glm::length(player_position() - global_position()) <= float(record.bite_distance);
}

// ------------------------------------------------------------------------------------------------
// [SECTION] states

void OriginalShark::face(const engine::Vec3& point, bool pitch) {
    // A point above gives a negative pitch: d = (3, 4, 0) has a horizontal length of 3, so the
    // pitch is -atan2(4, 3), about -0.93, and the yaw pi/2. Straight above or below there is no
    // bearing, so the current yaw is kept.
    const engine::Vec3 d = point - global_position();
    const float horizontal = std::sqrt(d.x * d.x + d.z * d.z);
    const float yaw = horizontal > ZERO_LENGTH ? bearing_of(d) : rotation().y;
    set_rotation(engine::Vec3(pitch ? -std::atan2(d.y, horizontal) : 0.0f, yaw, 0.0f));
}

void OriginalShark::set_state(State next) {
    // Asking for the current state again changes nothing, so its timers and clip run on.
    if (next == state) return;
    state = next;
    state_time = 0.0;
    clip_time = FRESH_CLIP_TIME;
    switch (next) {
        case SharkState::PATROL: clip = idle_pending ? IDLE_PATROL_CLIP : PATROL_CLIP; break;
        case SharkState::FACE: case SharkState::AIM: clip = STAND_CLIP; break;
        case SharkState::WIND_UP: clip = WIND_UP_CLIP; break;
        case SharkState::LUNGE:
            clip = LUNGE_CLIP;
            // Aim and velocity are fixed at this moment: lunge_to is where the wolf is now, and
            // step_lunge() does not correct the course.
            face(player_position(), true);
            lunge_from = global_position();
            lunge_to = player_position();
            lunge_traveled = 0.0f;
            lunge_velocity = unit_or_zero(lunge_to - lunge_from) * float(record.lunge_speed);
            break;
        case SharkState::BITE:
            clip = BITE_CLIP;
            // The wolf decides whether the bite counts. If it refuses, the flag stays false and a
            // later step may bite again.
            bite_accepted = player() && player()->on_shark_attack(this);
            break;
        case SharkState::MISS: clip = MISS_CLIP; break;
        case SharkState::HIT: clip = HIT_CLIP; break;
        case SharkState::BRAKE: clip = BRAKE_CLIP; break;
        case SharkState::RETURN: {
            clip = LUNGE_CLIP;
            // The way back runs at lunge_speed times the lunge's length over the wolf's distance:
            // a lunge of 6 at speed 10 with the wolf 3 away returns at 6 * 10 / 3 = 20.
            // MIN_WOLF_DISTANCE keeps a very close wolf from driving the speed up further.
            const float near = std::max(MIN_WOLF_DISTANCE, glm::length(player_position() - global_position()));
            return_velocity = (lunge_from - lunge_to) * float(record.lunge_speed) / near;
            // Looks against the lunge direction, so the shark swims back head first.
            if (glm::length(lunge_velocity) > ZERO_LENGTH) face(global_position() - lunge_velocity, true);
            break;
        }
        case SharkState::LOOK: {
            clip = LOOK_CLIP;
            // Drops the pitch left by the attack and keeps the yaw, so the patrol resumes level.
            const engine::Vec3 r = rotation();
            set_rotation(engine::Vec3(0.0f, r.y, 0.0f));
            break;
        }
    }
    if (OriginalCinematicActor* v = visual()) v->sample_animation(clip, 0.0, clip_loops());
}

void OriginalShark::patrol(double delta) {
    if (route.empty()) return;
    const size_t n = route.size();
    const engine::Vec3 here = global_position();
    engine::Vec3 toward = flat(route[waypoint] - here);
    // A negative corner_distance means no turn is under way. Near a corner the headings in and out
    // are stored: with four points and waypoint 0 they are the bearings from 3 to 0 and from 0 to
    // 1. Being stored, they stay valid after waypoint moves on.
    if (corner_distance < 0.0f && glm::length(toward) < float(record.corner_entry_distance)) {
        corner_in = bearing_of(route[waypoint] - route[(waypoint + n - 1) % n]);
        corner_out = bearing_of(route[(waypoint + 1) % n] - route[waypoint]);
        corner_distance = 0.0f;
    }
    // A point within one step's travel counts as reached, at speed 3 and 1/60 s anything up to
    // 0.05 away; otherwise the shark could overshoot it and swing back.
    if (glm::length(toward) <= float(record.patrol_speed * delta)) {
        waypoint = (waypoint + 1) % n;
        toward = flat(route[waypoint] - here);
    }
    // A one-point route, or a point reached, gives no direction: the shark holds still.
    velocity = unit_or_zero(toward) * float(record.patrol_speed);
    move_and_slide(delta);
    // The turn advances by the distance really covered, so a blocked shark stops turning too.
    const float moved = glm::length(global_position() - here);
    engine::Vec3 r = rotation();
    if (corner_distance >= 0.0f) {
        const float blend = float(record.corner_blend_distance);
        // With a blend of 2 and 0.5 covered, t is 0.25. A blend of zero or less jumps straight to
        // corner_out and ends the turn in the same step.
        const float t = blend > 0.0f ? std::clamp(corner_distance / blend, 0.0f, 1.0f) : 1.0f;
        r.y = engine::math::lerp_angle(corner_in, corner_out, t);
        corner_distance += moved;
        if (blend <= 0.0f || corner_distance > blend) corner_distance = -1.0f;
    } else if (glm::length(toward) > ZERO_LENGTH) {
        r.y = bearing_of(toward);
    }
    set_rotation(r);
}

void OriginalShark::physics_process(double delta) {
    if (!initialized) return;
    WolfBody* wolf = player();
    // While the controls are locked, state, clip and movement stand still. The emitters are
    // stopped here because update_effects() is not reached.
    if (wolf && wolf->cinematic_controls_locked()) {
        for (OriginalSpriteEmitter* e : {breath(), charge(), ripples()})
            if (e) e->emitting = false;
        return;
    }
    state_time += delta;
    if (state == SharkState::PATROL || (state == SharkState::FACE && waypoint != 0)) patrol(delta);
    // Read after the patrol has moved, so the checks use this step's position.
    const bool wet = player_wet(), zone = player_in_zone(), reach = player_in_reach();
    // Wind-up and impact play out undisturbed, and LUNGE makes its own bite check in step_lunge().
    const bool bite_blocked = state == SharkState::HIT || state == SharkState::WIND_UP || state == SharkState::LUNGE || state == SharkState::BITE;
    // A bite outranks detection: a wolf in reach is bitten without aim or lunge. It can also
    // interrupt RETURN; what is left in lunge_traveled is then covered when RETURN is entered
    // again.
    if (wet && reach && zone && !bite_accepted && !bite_blocked) {
        set_state(SharkState::BITE);
    } else if ((state == SharkState::PATROL || state == SharkState::FACE) && detects_player()) {
        idle_pending = true;
        set_state(SharkState::AIM);
    } else if (state == SharkState::PATROL && record.watch_over_cave && waypoint == 0 && wet) {
        // Reached only when detects_player() has said no, so the wolf is in water but outside the
        // range, the height or the zones; the shark stops and watches it.
        set_state(SharkState::FACE);
    }
    // Runs before advance_clip(), so a state entered here starts its clip in this step, and before
    // align_boxes(), which has to see the final rotation.
    step_rules(delta);
    advance_clip(delta);
    align_boxes();
    update_effects();
}

void OriginalShark::step_rules(double delta) {
    // A clip the model lacks has length 0 and counts as played once clip_time reaches 0, so it
    // cannot stall a state.
    const auto played = [this] { return clip_time >= clip_duration(clip); };
    switch (state) {
        case SharkState::PATROL:
            // The countdown runs only while patrolling. The clip is swapped by hand because
            // set_state() ignores a change to the same state.
            if (idle_pending) {
                idle_remaining -= delta;
                if (idle_remaining <= 0.0) {
                    idle_pending = false;
                    idle_remaining = IDLE_SECONDS;
                    clip = PATROL_CLIP;
                    clip_time = FRESH_CLIP_TIME;
                }
            }
            break;
        case SharkState::FACE:
            face(player_position(), false);
            if (!player_wet() || waypoint != 0) set_state(SharkState::PATROL);
            break;
        case SharkState::AIM:
            // Calling the attack off here leads straight to LOOK, since no lunge has been made
            // that needs a way back.
            if (!player_in_zone() || !player_wet()) set_state(SharkState::LOOK);
            else if (state_time >= record.aim_seconds) set_state(SharkState::WIND_UP);
            else face(player_position(), true);
            break;
        case SharkState::WIND_UP:
            if (!player_in_zone() || !player_wet()) set_state(SharkState::LOOK);
            else if (played()) set_state(SharkState::LUNGE);
            break;
        case SharkState::LUNGE: step_lunge(delta); break;
        case SharkState::BITE: case SharkState::MISS: case SharkState::HIT:
            if (played()) set_state(SharkState::BRAKE);
            break;
        case SharkState::BRAKE:
            if (played()) set_state(SharkState::RETURN);
            break;
        case SharkState::RETURN: step_return(delta); break;
        case SharkState::LOOK: set_state(SharkState::PATROL); break;
    }
}

void OriginalShark::step_lunge(double delta) {
    // Tested before the bite: a wolf that has left the zones ends the lunge in MISS even when it
    // is within reach.
    if (!player_in_zone()) {
        set_state(SharkState::MISS);
        return;
    }
    if (player_wet() && player_in_reach()) {
        set_state(SharkState::BITE);
        return;
    }
    const engine::Vec3 before = global_position();
    velocity = lunge_velocity;
    move_and_slide(delta);
    lunge_traveled += glm::length(global_position() - before);
    // An obstacle outranks arrival when both come in one move. A lunge of length 0 arrives at once
    // and ends in MISS.
    if (get_slide_collision_count() > 0) set_state(SharkState::HIT);
    else if (lunge_traveled >= glm::length(lunge_to - lunge_from)) set_state(SharkState::MISS);
}

void OriginalShark::step_return(double delta) {
    const float speed = glm::length(return_velocity);
    // The last step is cut to what is left: with 0.3 to go and a step of 0.5, the shark moves 0.3.
    // Without a direction the whole rest is written off in place, so the state still ends.
    const float step = speed > ZERO_LENGTH ? std::min(speed * float(delta), lunge_traveled) : lunge_traveled;
    // Set directly, without move_and_slide(), so obstacles do not hold up the return.
    set_global_position(global_position() + unit_or_zero(return_velocity) * step);
    lunge_traveled -= step;
    if (lunge_traveled <= RETURN_DONE) set_state(SharkState::LOOK);
}

// The states that do not loop are the ones for which step_rules() waits until the clip has played.
bool OriginalShark::clip_loops() const {
    switch (state) {
        case SharkState::PATROL: case SharkState::FACE: case SharkState::AIM: case SharkState::LUNGE: case SharkState::RETURN: case SharkState::LOOK: return true;
        default: return false;
    }
}

double OriginalShark::clip_duration(const std::string& name) const {
    const OriginalCinematicActor* v = visual();
    const RigClip* data = v ? v->rig().clip(name) : nullptr;
    return data ? data->duration : 0.0;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] looks

void OriginalShark::advance_clip(double delta) {
    const double previous = clip_time;
    // Advances even without a model, or the states that wait for a clip would not end.
    clip_time += delta;
    OriginalCinematicActor* v = visual();
    if (!v) return;
    const bool looping = clip_loops();
    v->sample_animation(clip, clip_time, looping);
    // Only cues between the previous and the new time fire. clip_time is not wrapped when a clip
    // loops, so the duration and the looping flag go along with it.
    if (const RigClip* data = v->rig().clip(clip))
        for (int id : ClipCueTracker::fired(data->sound_cues, previous, clip_time, data->duration, looping)) play_cue(id);
}

// The first free player plays a cue's sound; with all four busy it is dropped.
void OriginalShark::play_cue(int sound_id) {
    // Cue 12 looks up the key "12"; an id without an entry stays silent.
    const auto it = sounds.find(std::to_string(sound_id));
    if (it == sounds.end()) return;
    for (const auto& ref : players_) {
        engine::AudioPlayer3D* p = ref.get();
        if (!p || p->is_playing()) continue;
        p->set_stream_path(it->second);
        p->play();
        return;
    }
}

// The boxes keep their world orientation and offset however the shark turns.
void OriginalShark::align_boxes() {
    // Undoing the body's rotation in both basis and offset cancels the turn: at a yaw of 90
    // degrees a centre of (0, 0, 2) is stored as (-2, 0, 0), which the body turns back to (0, 0,
    // 2).
    const engine::Basis inverse = glm::inverse(engine::math::orthonormalize(global_transform().basis));
    for (const auto& [index, centre] : boxes_) set_shape_transform(index, engine::Transform(inverse, inverse * centre));
}

void OriginalShark::update_effects() {
    OriginalSpriteEmitter* b = breath();
    OriginalSpriteEmitter* c = charge();
    OriginalSpriteEmitter* r = ripples();
    // Off by default, so the early returns below leave no emitter running when the shark is out of
    // the water.
    for (OriginalSpriteEmitter* e : {b, c, r})
        if (e) e->emitting = false;
    const LevelEnvironmentContract* environment = environment_of(*this);
    if (!environment) return;
    const engine::Vec3 here = global_position();
    const std::optional<WaterZone> water = environment->water_at(here);
    if (!water) return;
    const float surface = water->top();
    // The blue of the water on the skin while the camera looks from above it.
    bool camera_under = false;
    if (const WolfBody* wolf = player())
        if (const engine::Camera* camera = wolf->follow_camera())
            camera_under = environment->water_at(camera->global_position()).has_value();
    if (OriginalCinematicActor* v = visual(); v && v->legacy_skin)
        for (const auto& material : v->legacy_skin->materials) {
            if (!material) continue;
            material->set_shader_parameter(OriginalBurntTint::COLOR_PARAMETER, TINT_COLOR);
            material->set_shader_parameter(OriginalBurntTint::AMOUNT_PARAMETER, camera_under ? 0.0f : TINT_AMOUNT);
        }
    // Positive below the surface: a surface at 5 and a shark at 3.5 give 1.5.
    const float depth = surface - here.y;
    const engine::Vec3 forward = engine::math::orthonormalize(global_transform().basis)[2];
    engine::Rng& looks = engine::Rng::global();
    if (b) {
        b->set_global_position(here + forward * MOUTH_FORWARD +
                               engine::Vec3(looks.randf_range(-BUBBLE_JITTER, BUBBLE_JITTER),
                                            looks.randf_range(BREATH_RISE_MIN, BREATH_RISE_MAX),
                                            looks.randf_range(-BUBBLE_JITTER, BUBBLE_JITTER)));
        b->emitting = depth >= BREATH_MIN_DEPTH;
    }
    if (c) {
        // The charge trails behind the shark by the offset that the breath has in front.
        c->set_global_position(here - forward * MOUTH_FORWARD);
        const bool winding = state == SharkState::WIND_UP;
        c->life = winding ? WIND_UP_CHARGE_LIFE : BUBBLE_LIFE;
        c->rise_speed = winding ? BUBBLE_RISE : LUNGE_CHARGE_RISE;
        c->emitting = depth >= CHARGE_MIN_DEPTH && (winding || state == SharkState::LUNGE);
    }
    if (r) {
        r->set_global_position(engine::Vec3(here.x + looks.randf_range(-BUBBLE_JITTER, BUBBLE_JITTER), surface + RIPPLE_LIFT,
                                            here.z + looks.randf_range(-BUBBLE_JITTER, BUBBLE_JITTER)));
        r->emitting = depth >= 0.0f && depth <= RIPPLE_MAX_DEPTH;
    }
    // No bubble shows above the surface; ripples fade with age.
    for (OriginalSpriteEmitter* e : {b, c}) {
        if (!e) continue;
        for (OriginalSpriteEmitter::Particle& p : e->particles)
            if (!e->is_free(p) && p.world_position.y > surface) {
                // Full age retires the bubble before its time, and hiding the sprite makes it
                // vanish at once.
                p.age = e->life;
                if (p.sprite) p.sprite->set_visible(false);
            }
    }
    if (r)
        for (OriginalSpriteEmitter::Particle& p : r->particles)
            if (!r->is_free(p) && p.sprite) {
                engine::Color m = p.sprite->modulate();
                // Opacity falls evenly with age: 1 when new, 0.25 after three quarters of the
                // life.
                m.a = float(std::clamp(1.0 - p.age / r->life, 0.0, 1.0));
                p.sprite->set_modulate(m);
            }
}

}  // namespace woolbane
