// RocketItem: mounted from the hand, launched, flown and crashed.
#include "items/rocket_item.h"

#include <algorithm>
#include <cmath>

#include "contracts/wolf_body.h"
#include "data/game_space.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/physics/character_body.h"
#include "engine/render/mesh_instance.h"
#include "engine/scene/settings_reader.h"
#include "items/item_rules.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

namespace {

using WS = WolfState;

// Flies a wolf on a rocket and then plays out the wreck until the rocket is home again. use_item
// starts the flight by storing the rider, which is what flying() tests; flight_step then moves the
// wolf's body, first through a mounting wait, then launch and cruise. Every end of a flight goes
// through finish_flight, which lets the wolf go and marks the rocket spent. From there item_step
// counts the disposal time until restore makes it usable again. Fuel and health are refilled from
// the configured values, not carried from one flight to the next.
float move_toward(float from, float to, float step) {
    if (std::abs(to - from) <= step) return to;
    return from + (to > from ? step : -step);
}

}  // namespace

RocketItem::RocketItem(std::string name) : GameItem(std::move(name)) { set_class_id(CLASS_ID); }

void RocketItem::apply_settings(const nlohmann::json& settings) {
    GameItem::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "original_scene", original_scene, *this);
    engine::SettingsReader::read_float(settings, "fuel_seconds", fuel_seconds, *this);
    engine::SettingsReader::read_float(settings, "durability", durability, *this);
    engine::SettingsReader::read_float(settings, "maximum_speed", maximum_speed, *this);
    engine::SettingsReader::read_bool(settings, "has_flight_bounds", has_flight_bounds, *this);
    if (const auto it = settings.find("flight_bounds"); it != settings.end() && it->is_object()) {
        engine::Vec3 position(0.0f), size(0.0f);
        // Both vectors must be read before the box is used. If either fails the bounds are
        // switched off, because a box with a zero corner or size would pin the rider to a wrong
        // place.
        const bool read = engine::SettingsReader::read_vec3(*it, "position", position, *this) &&
                          engine::SettingsReader::read_vec3(*it, "size", size, *this);
        if (read) flight_bounds = engine::Aabb(position, size);
        else has_flight_bounds = false;
    }
    // Runs after the settings are read so that fuel and health start from the new values.
    refill();
}

OriginalCinematicActor* RocketItem::rocket_visual() const {
    return dynamic_cast<OriginalCinematicActor*>(rocket_visual_.get());
}

void RocketItem::on_ready() {
    GameItem::on_ready();
    if (!original_scene.empty()) {
        if (engine::MeshInstance* mesh = visual()) mesh->set_visible(false);
        std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(original_scene);
        model->set_name(MODEL_NAME);
        rocket_visual_ = add_child(std::move(model));
    }
    refill();
    idle_in(STAND_CLIP);
}

void RocketItem::refill() {
    fuel = fuel_seconds;
    health = durability;
}

void RocketItem::idle_in(const char* clip) {
    if (OriginalCinematicActor* model = rocket_visual()) model->idle(clip);
}

// Also false when there are no bounds at all, so a caller has to test has_flight_bounds first, as
// use_item does.
bool RocketItem::contains_flight_point(const engine::Vec3& point) const {
    return has_flight_bounds && flight_bounds.has_point(point);
}

// ------------------------------------------------------------------------------------------------
// On the wolf's mount point

std::optional<engine::Transform> RocketItem::attachment_transform(engine::Node& actor) const {
    if (auto* wolf = dynamic_cast<WolfBody*>(&actor)) {
        if (std::optional<engine::Transform> joint = wolf->joint_world_transform(MOUNT_JOINT)) {
            engine::Transform held = *joint;
            held.basis = joint->basis * GameSpace::EXPORT_TO_WORLD;
            // The offset goes through the joint's own transform, so it turns with the wolf's body.
            held.origin = joint->xform(MOUNT_OFFSET);
            return held;
        }
    }
    return base_hold_transform(actor);
}

void RocketItem::update_held_position() {
    engine::Node* actor = holder();
    if (!actor) return;
    if (std::optional<engine::Transform> held = attachment_transform(*actor)) set_global_transform(*held);
}

// ------------------------------------------------------------------------------------------------
// Use and flight

ItemUseResult RocketItem::use_item(engine::Node& actor) {
    if (flying()) {
        finish_flight();
        return {true, true};
    }
    auto* wolf = dynamic_cast<WolfBody*>(&actor);
    // An empty result means nothing was started. These tests come before any state changes, so a
    // refused use leaves rocket and wolf untouched.
    if (spent || fuel <= 0.0f || health <= 0.0f || !wolf) return {};
    engine::CharacterBody& body = wolf->body();
    if (has_flight_bounds && !contains_flight_point(body.global_position())) return {};
    // From here flying() is true, and the next use ends the flight.
    flight_actor_ = &actor;
    set_active(true);
    flight_time = 0.0;
    flight_speed = 0.0f;
    turn_rate = 0.0f;
    const engine::Vec3 facing = wolf->item_facing();
    // The angle is measured from +z towards +x, matching the sine and cosine in flight_step: a
    // facing of (1, 0, 0) gives a quarter turn, whose sine sends the speed along +x.
    heading = std::atan2(facing.x, facing.z);
    wolf->takeovers().active_rocket = this;
    start_played_ = false;
    wolf->stop_movement_sounds();
    if (body.is_on_floor()) {
        mount_remaining = wolf->clip_length(WOLF_MOUNT);
        wolf->play_anim(WOLF_MOUNT);
        idle_in(MOUNT_MODEL_CLIP);
    } else {
        // With nothing left to wait for, the first flight_step launches at once.
        mount_remaining = 0.0;
        wolf->play_anim(WOLF_IGNITE);
        idle_in(IGNITE_MODEL_CLIP);
    }
    return {true, false};
}

void RocketItem::flight_step(double delta, const engine::Vec2& input, bool boosted) {
    auto* wolf = dynamic_cast<WolfBody*>(flight_actor_.get());
    if (!wolf) return;
    engine::CharacterBody& body = wolf->body();
    const float dt = float(delta);
    // 1. Mounting.
    if (mount_remaining > 0.0) {
        // The body is held still while the mount clip runs. The step that uses up the wait only
        // starts the ignition clips; flight_time begins to count in the next one.
        mount_remaining = std::max(0.0, mount_remaining - delta);
        body.velocity = engine::Vec3(0.0f);
        if (mount_remaining <= 0.0) {
            wolf->play_anim(WOLF_IGNITE);
            idle_in(IGNITE_MODEL_CLIP);
        }
        return;
    }
    // 2. Clips.
    flight_time += delta;
    const bool launching = flight_time < ItemRules::ROCKET_LAUNCH_TIME;
    // Comparing the current clip starts the ride once after the launch, and again should another
    // clip have replaced it.
    if (!launching && wolf->current_clip() != WOLF_RIDE) {
        wolf->play_anim(WOLF_RIDE);
        idle_in(RIDE_MODEL_CLIP);
    }
    // 3.
    step_sound(delta, boosted);
    // 4. Steering.
    const float wanted = std::abs(input.x) > STEER_INPUT_MIN ? -std::copysign(TURN_LIMIT, input.x) : 0.0f;
    turn_rate = move_toward(turn_rate, wanted, TURN_ACCELERATION * dt);
    heading += turn_rate * dt;
    // 5. Speed.
    const float target_speed = boosted || launching ? maximum_speed : maximum_speed * 0.5f;
    flight_speed = move_toward(flight_speed, target_speed, (boosted ? BOOST_ACCELERATION : CRUISE_ACCELERATION) * dt);
    // 6. Velocity.
    engine::Vec3 velocity(std::sin(heading) * flight_speed, body.velocity.y, std::cos(heading) * flight_speed);
    // The launch sets the climb outright; afterwards it moves from the body's present vertical
    // velocity, so the launch runs out smoothly into the player's input.
    if (launching) velocity.y = ItemRules::rocket_launch_velocity(float(flight_time));
    else velocity.y = move_toward(velocity.y, input.y * maximum_speed, CLIMB_ACCELERATION * dt);
    // 7.
    fuel = ItemRules::rocket_fuel_step(fuel, boosted, delta);
    // 9. Held in the flight box.
    const engine::Vec3 position = body.global_position();
    if (has_flight_bounds && delta > 0.0) {
        // The velocity is recomputed from the clamped position, so the body arrives at the wall
        // and not beyond it. With the wall at x 10, the rider at 9.9 and 12 m/s, a step of 1/60 s
        // would reach 10.1; clamped to 10, it leaves 6 m/s. A delta of zero is kept out because of
        // the division.
        const engine::Vec3 next = glm::clamp(position + velocity * dt, flight_bounds.position, flight_bounds.end());
        velocity = (next - position) / dt;
    }
    body.velocity = velocity;
    // 10. Nose up when climbing, banking into the turn.
    const float pitch = launching ? 0.0f : -std::atan2(velocity.y, flight_speed);
    wolf->set_skeleton_yaw(heading);
    // At the full turn rate the bank is about 0.79 rad, or 45 degrees.
    wolf->set_skeleton_tilt(pitch, -turn_rate * ROLL_FACTOR);
    // 11. Knocks.
    body.move_and_slide(delta);
    for (const engine::KinematicCollision& hit : body.slide_collisions()) {
        // Uses the velocity asked for before the slide, since the body's own may have been changed
        // by the collision. Only the part into the surface counts, so skimming along a floor costs
        // nothing. A head-on hit at 12 m/s takes 12 / 60 = 0.2 health per step of 1/60 s, and the
        // default 2 lasts about ten such steps.
        const float impact = std::max(0.0f, -glm::dot(velocity, hit.normal));
        if (impact > HARMLESS_IMPACT) health = std::max(0.0f, health - impact * dt);
    }
    // 12.
    if (fuel <= 0.0f || health <= 0.0f) finish_flight();
}

void RocketItem::step_sound(double delta, bool boosted) {
    engine::AudioPlayer3D* player = sound();
    // The first step cuts off whatever the player was sounding. The loop waits until the player
    // falls silent, so the start sound is heard to its end.
    if (!start_played_) {
        start_played_ = true;
        if (player) player->stop();
        play_item_sound(START_SOUND);
    } else if (player && !player->is_playing()) {
        play_item_sound(LOOP_SOUND, true);
    }
    // Reaching the boost pitch from normal takes two seconds, and so does the way back.
    if (player) player->set_pitch_scale(move_toward(player->pitch_scale(), boosted ? BOOST_PITCH : 1.0f, PITCH_RATE * float(delta)));
}

void RocketItem::finish_flight() {
    if (!flying()) return;
    // The rider is fetched before the reference is cleared, as it is needed below. Clearing it
    // ahead of the deactivation makes flying() false, so a repeated call returns at once. The base
    // version is named because the override here would lead back to this method.
    engine::Node* rider = flight_actor_.get();
    flight_actor_.reset();
    GameItem::deactivate();
    mount_remaining = 0.0;
    auto* wolf = dynamic_cast<WolfBody*>(rider);
    if (!wolf) return;
    wolf->set_skeleton_tilt(0.0f, 0.0f);
    wolf->takeovers().active_rocket.reset();
    // A death in flight keeps its death state, and ends in the respawn.
    if (!wolf->is_dying()) wolf->set_state(WS::FALL);
    // Letting go of the holder comes before placing the wreck, so that update_held_position no
    // longer draws it to the mount point.
    set_holder(nullptr);
    set_global_transform(engine::Transform(engine::math::basis_from_euler(engine::Vec3(float(M_PI) * 0.5f, heading, 0.0f)),
                                           wolf->body().global_position()));
    // Blocks another use and makes item_step run the disposal.
    spent = true;
    set_available(false);
    set_deployed(true);
    disposal_time = 0.0;
    crash_sound_played_ = false;
    if (OriginalCinematicActor* model = rocket_visual()) {
        // With no idle clip set, the crash frames sampled by step_spent are the ones that show.
        model->idle_clip.clear();
        model->sample_animation(CRASH_CLIP, 0.0);
    }
    set_visible(true);
    remove_own_record();
}

void RocketItem::step_spent(double delta) {
    disposal_time += delta;
    OriginalCinematicActor* model = rocket_visual();
    const RigClip* crash = model ? model->rig().clip(CRASH_CLIP) : nullptr;
    // Without a model or crash clip the length is zero, and the rocket simply goes home after the
    // three seconds.
    const double length = crash ? crash->duration : 0.0;
    if (model) {
        if (disposal_time < length) model->sample_animation(CRASH_CLIP, disposal_time);
        else model->set_visible(false);
    }
    if (!crash_sound_played_ && disposal_time >= CRASH_SOUND_AT) {
        crash_sound_played_ = true;
        play_item_sound(CRASH_SOUND);
    }
    // With a crash clip of 1.2 s the model is hidden at 1.2 s and the rocket returns at 4.2 s.
    if (disposal_time >= length + HOME_AFTER_CRASH) restore();
}

void RocketItem::item_step(double delta) {
    // Flight is not advanced here; that is the work of flight_step.
    if (spent) step_spent(delta);
}

// ------------------------------------------------------------------------------------------------
// Put away, lost, back home

void RocketItem::deactivate() {
    // finish_flight already calls the base deactivation, so only one of the two branches is
    // needed.
    if (flying()) finish_flight();
    else GameItem::deactivate();
}

void RocketItem::store() {
    GameItem::store();
    refill();
}

void RocketItem::restore() {
    GameItem::restore();
    spent = false;
    disposal_time = 0.0;
    // Undoes the nose-down turn that finish_flight gave the wreck.
    set_rotation(engine::Vec3(0.0f));
    // step_spent hid the model after the crash and finish_flight cleared its idle clip, so both
    // have to be set again.
    if (OriginalCinematicActor* model = rocket_visual()) model->set_visible(true);
    idle_in(STAND_CLIP);
    refill();
}

}  // namespace woolbane
