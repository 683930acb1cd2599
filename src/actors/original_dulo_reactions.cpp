// OriginalDulo's reactions to outside events: a rock knocks it out, the flute charms it (or asks for
// the level's flute movie), a blast blackens it and a dynamite's noise puts it on alert.
#include <cmath>

#include <nlohmann/json.hpp>

#include "actors/original_dulo.h"
#include "actors/original_dulo_indicator.h"
#include "contracts/wolf_contract.h"
#include "effects/original_burnt_tint.h"
#include "models/legacy_skin_renderer.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

namespace {
using DuloState = OriginalDulo::State;
using K = OriginalDulo::KnockoutPhase;

// A hypnosis value: a number of zero or more, else the default.
double hypnosis_value(const nlohmann::json& record, const char* key, double fallback) {
    // A bad entry costs only its own default, so a record with a valid speed but a text
    // stop_distance keeps the speed. Testing is_object first also lets null or an array fall back
    // here.
    if (!record.is_object()) return fallback;
    const auto it = record.find(key);
    if (it == record.end() || !it->is_number()) return fallback;
    const double value = it->get<double>();
    return std::isfinite(value) && value >= 0.0 ? value : fallback;
}

// Writes the blackening, 0 for none and 1 for full, into every material the skin holds. Empty
// material slots are passed over, and a null skin leaves nothing to do.
void set_tint_amount(LegacySkinRenderer* skin, float amount) {
    if (!skin) return;
    for (const auto& material : skin->materials)
        if (material) material->set_shader_parameter(OriginalBurntTint::AMOUNT_PARAMETER, amount);
}
}  // namespace

// ------------------------------------------------------------------------------------------------
// Knockout

bool OriginalDulo::on_rock_crush(engine::Node*) {
    // This must come before enter, because it tests the state the guard is leaving: after the
    // switch to STUNNED the grab could no longer be recognised and the wolf would keep its
    // controls locked.
    if (state == DuloState::CATCH && catch_is_grab && !catch_punched) free_grabbed_wolf();
    enter(DuloState::STUNNED, "squash");
    initialized = true;
    knockout_phase = K::FALL;
    // The countdown is loaded here but runs down only in the LYING phase, so the whole knockout
    // lasts the fall clip plus these seconds plus the get-up clip.
    knockout_remaining = rules.knockout_seconds;
    velocity = engine::Vec3(0.0f);
    // The guard is set on the ground at once, a millimetre above it. Where the navigator finds no
    // ground the height stays as it was.
    if (const auto ground = navigator_.ground(global_position())) {
        engine::Vec3 at = global_position();
        at.y = ground->y + 0.001f;
        set_global_position(at);
    }
    if (OriginalCinematicActor* v = visual()) v->sample_animation("squash", 0.0, false);
    return true;
}

// The grabbed wolf stands inside the guard: it is set down clear of it (in front, else behind or to a
// side, wherever the way is free) before the guard stops ignoring it, so it falls free and lands.
void OriginalDulo::free_grabbed_wolf() {
    WolfContract* wolf = player();
    auto* body = dynamic_cast<engine::CharacterBody*>(player_.get());
    if (!wolf || !body) return;
    // The lock is lifted before a place is looked for, so the wolf gets its controls back
    // whichever spot is chosen below.
    wolf->set_cinematic_controls_locked(false);
    const engine::Vec3 here = global_position();
    const float facing = yaw();
    engine::Vec3 chosen = here + engine::Vec3(std::sin(facing), 0.0f, std::cos(facing)) * FREED_CLEARANCE;
    // Directions are tried in this order and the first clear one wins. With a facing of 0 they are
    // +z, -z, +x and -x. If none is clear, chosen keeps the spot in front.
    for (float turn : {0.0f, engine::PI, engine::PI * 0.5f, -engine::PI * 0.5f}) {
        const engine::Vec3 at = here + engine::Vec3(std::sin(facing + turn), 0.0f, std::cos(facing + turn)) * FREED_CLEARANCE;
        if (navigator_.clear_move(here, at)) {
            chosen = at;
            break;
        }
    }
    // Only x and z come from the search; the wolf keeps the height it was held at and drops from
    // there in the FALL state.
    chosen.y = body->global_position().y;
    body->set_global_position(chosen);
    body->velocity = engine::Vec3(0.0f);
    remove_collision_exception_with(body);
    wolf->set_state(WolfState::FALL);
}

// Runs FALL, LYING and GET_UP in turn. The first and last end when their clip has played out, the
// middle one when knockout_remaining drops below zero; then the guard goes into CHASE, not back to
// its post.
void OriginalDulo::step_knockout(double delta) {
    switch (knockout_phase) {
        case K::FALL:
            if (clip_time >= clip_duration("squash")) {
                knockout_phase = K::LYING;
                set_clip("squash1");
            }
            break;
        case K::LYING:
            knockout_remaining -= delta;
            if (knockout_remaining < 0.0) {
                knockout_phase = K::GET_UP;
                set_clip("squash2");
            }
            break;
        case K::GET_UP:
            if (clip_time >= clip_duration("squash2")) enter(DuloState::CHASE, START_CLIP);
            break;
    }
}

// ------------------------------------------------------------------------------------------------
// Hypnosis

OriginalDulo::FluteRules OriginalDulo::read_flute_rules(const nlohmann::json& hypnosis) {
    FluteRules read;
    read.refresh_seconds = hypnosis_value(hypnosis, "refresh_seconds", FLUTE_REFRESH_SECONDS);
    read.speed = hypnosis_value(hypnosis, "speed", FLUTE_SPEED);
    read.stop_distance = hypnosis_value(hypnosis, "stop_distance", FLUTE_STOP_DISTANCE);
    read.stop_delay_seconds = hypnosis_value(hypnosis, "stop_delay_seconds", FLUTE_STOP_DELAY);
    return read;
}

// Under the FLUTE_MOVIE rule the flute never charms: a guard without patrol points, in GUARD, asks
// once for the movie, and flute_encounter_pending blocks further requests. Otherwise each call
// renews the rules, timer, target and zones even if the guard is already charmed, so continued
// playing prolongs the spell and moves its goal.
void OriginalDulo::on_flute(const engine::Vec3& origin, const nlohmann::json& zones, const nlohmann::json& hypnosis) {
    if (rules.has(DuloRules::FLUTE_MOVIE)) {
        if (patrol_points.empty() && state == DuloState::GUARD && initialized && !flute_encounter_pending) {
            flute_encounter_pending = true;
            flute_cinematic_requested_.emit();
        }
        return;
    }
    const OriginalCinematicActor* v = visual();
    if (!v || !v->rig().clip("hypnos1")) return;
    flute_rules = read_flute_rules(hypnosis);
    flute_timer = flute_rules.refresh_seconds;
    investigate_point = origin;
    flute_zones = zones.is_array() ? zones : nlohmann::json::array();
    if (state == DuloState::GUARD && initialized) {
        // No delay is left over from an earlier spell, so a guard already close enough stays in
        // its standing clip instead of walking on the spot.
        flute_stop_delay = 0.0;
        enter(DuloState::HYPNOTIZED, "hypnos1");
    }
}

// Plays the opening clip to its end, then follows the flute until the timer runs out. The timer
// stands still during hypnos1, so the opening takes nothing from the refresh time.
void OriginalDulo::step_hypnosis(double delta) {
    if (clip == "hypnos1") {
        if (clip_time >= clip_duration("hypnos1")) set_clip("hypnos2");
        return;
    }
    if (flute_timer < 0.0) {
        enter(DuloState::RETURN_HOME, "run2");
        return;
    }
    flute_timer -= delta;
    const engine::Vec3 here = global_position();
    const engine::Vec3 toward(investigate_point.x - here.x, 0.0f, investigate_point.z - here.z);
    // Almost on top of the flute the direction means nothing, so the guard keeps its present yaw.
    if (glm::dot(toward, toward) > MIN_TOWARD_SQUARED) set_yaw(bearing(here, investigate_point));
    const engine::Vec3 motion = flat_direction(here, investigate_point) * float(flute_rules.speed);
    // The zone test looks at where this step would end, so the guard halts before leaving the
    // flute's zones. An empty zone list sets no limit.
    const bool stopped = horizontal_distance(here, investigate_point) < float(flute_rules.stop_distance) ||
                         (!flute_zones.empty() && !contains(here + motion * float(delta), flute_zones, false));
    if (stopped) {
        // The walking clip runs on until the delay is used up: with a delay of 0.5 and steps of
        // 0.1, about five halted steps pass before hypnos2. Each moving step below loads the delay
        // afresh, so brief halts do not make the clips flicker.
        flute_stop_delay -= delta;
        if (flute_stop_delay <= 0.0 && clip != "hypnos2") set_clip("hypnos2");
        return;
    }
    flute_stop_delay = flute_rules.stop_delay_seconds;
    set_clip("walk2");
    velocity.x = motion.x;
    velocity.z = motion.z;
}

// ------------------------------------------------------------------------------------------------
// Blast and noise

OriginalDuloIndicator* OriginalDulo::indicator() const { return indicator_.get(); }

void OriginalDulo::on_blast(const engine::Vec3&) { set_burnt(true); }

// The alert portrait is a separate actor with a skin of its own, so it is tinted along with the
// body. Either may be absent; the burnt flag is set regardless.
void OriginalDulo::set_burnt(bool on) {
    burnt = on;
    const float amount = on ? 1.0f : 0.0f;
    if (OriginalCinematicActor* v = visual()) set_tint_amount(v->legacy_skin.get(), amount);
    if (OriginalDuloIndicator* shown = indicator())
        if (OriginalCinematicActor* head = shown->portrait()) set_tint_amount(head->legacy_skin.get(), amount);
}

// Distance and height are compared with the radius separately, so the noise fills an upright
// cylinder: at radius 10, a noise 9 away and 9 higher is heard, though it is over 12 away in a
// straight line. A caught wolf or a knockout takes precedence, and the alert needs dynamite that
// went off inside the authorized area.
void OriginalDulo::on_loud_noise(const engine::Vec3& origin, float radius, int source_class) {
    const engine::Vec3 here = global_position();
    if (horizontal_distance(origin, here) > radius || std::fabs(origin.y - here.y) > radius) return;
    if (state == DuloState::CATCH || state == DuloState::STUNNED) return;
    if (source_class == DYNAMITE_CLASS && contains(origin, rules.authorized, false)) forced_alert = true;
}

}  // namespace woolbane
