// OriginalPressureButton: the plate's record, its occupancy and the switch it sends.
#include "mechanics/original_pressure_button.h"

#include "contracts/camera_shot_factory.h"
#include "contracts/ice_cube.h"
#include "contracts/sheep_contract.h"
#include "contracts/switch_receiver.h"
#include "contracts/wolf_body.h"
#include "data/original_resource.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/core/log.h"
#include "engine/core/variant.h"
#include "engine/io/json_access.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world3d.h"
#include "models/original_cinematic_actor.h"
#include "mechanics/record_parts.h"

namespace woolbane {

// Turns whatever stands on a plate into a pressed state and passes that state to sibling nodes.
// Entering the tree reads the record, which fixes the mode, the target ids and the press box; a
// deferred call then drops the plate onto the ground. Each physics step recounts the occupants,
// derives the pressed state from them, updates pose and sound on a change, refreshes the switch
// camera and finally calls the targets. The occupant list is rebuilt every step and is also what
// the occupancy query answers from.
OriginalPressureButton::OriginalPressureButton() : engine::Node3D("OriginalPressureButton") {}

void OriginalPressureButton::apply_settings(const nlohmann::json& settings) {
    engine::Node3D::apply_settings(settings);
    if (!settings.is_object()) return;
    if (settings.contains("definition") && settings["definition"].is_object()) definition = settings["definition"];
    if (settings.contains("sound_path") && settings["sound_path"].is_string()) sound_path = settings["sound_path"].get<std::string>();
}

// A sheep is decided by its own branch, so a dead or carried one never reaches the rock test.
// Other character bodies count only when their class metadata names one of the two rock classes.
bool OriginalPressureButton::presses(engine::Node& body) {
    if (dynamic_cast<WolfBody*>(&body)) return true;
    if (auto* sheep = dynamic_cast<SheepContract*>(&body)) return !sheep->dead() && !sheep->carried_by();
    if (dynamic_cast<IceCube*>(&body)) return true;
    if (!dynamic_cast<engine::CharacterBody*>(&body)) return false;
    const engine::Variant* cls = body.get_meta("original_class");
    const std::optional<std::string> name = cls ? engine::variant_string(*cls) : std::nullopt;
    return name && (*name == ROCK_CLASS || *name == SMALL_ROCK_CLASS);
}

std::optional<float> OriginalPressureButton::scent_strength() const {
    // A disabled button reports zero strength rather than an empty value, as does one in the
    // no-lure mode.
    return enabled && mode != NO_LURE_MODE ? LURE_RADIUS : 0.0f;
}

// The record as far as the button uses it. Without a record or a readable press box the button is
// never pressed; it still sends off to the targets it could read.
void OriginalPressureButton::read_record() {
    const std::string where = "switches.json: button " + name();
    if (definition.empty()) {
        engine::Log::warning(where + ": no record; it is never pressed");
        return;
    }
    if (definition.contains("props") && definition["props"].is_object() && definition["props"].contains(MODE_PROP)) {
        // A missing mode property keeps the default silently; only one that is present but
        // unreadable is warned about.
        if (const auto m = engine::JsonAccess::as_int(definition["props"][MODE_PROP])) mode = *m;
        else engine::Log::warning(where + ": bad field props." + MODE_PROP + "; 0 taken");
    }
    if (definition.contains("targets")) {
        const nlohmann::json& list = definition["targets"];
        std::vector<int64_t> read;
        bool good = list.is_array();
        // The list is all or nothing: one unreadable id stops the loop and none of the targets are
        // taken.
        for (size_t i = 0; good && i < list.size(); ++i) {
            const auto id = engine::JsonAccess::as_int(list[i]);
            if (id) read.push_back(*id);
            else good = false;
        }
        if (good) targets = std::move(read);
        else engine::Log::warning(where + ": bad field targets; it drives nothing");
    }
    // Only the first box of the record presses; further boxes are not looked at.
    const nlohmann::json* first = definition.contains("boxes") && definition["boxes"].is_array() && !definition["boxes"].empty()
                                      ? &definition["boxes"][0]
                                      : nullptr;
    if (first) press_box = GameSpace::original_box(*first);
    if (!press_box) engine::Log::warning(where + ": bad field boxes; it is never pressed");
}

void OriginalPressureButton::on_enter_tree() {
    engine::Node3D::on_enter_tree();
    // The model, the sound player and the camera are added as children here, so a second entry
    // must not repeat this.
    if (entered_) return;
    entered_ = true;
    read_record();
    model_ = engine::WeakRef<engine::Node>(RecordParts::add_model(*this, definition));
    // The physics step poses the plate only when its state changes, so the released pose has to be
    // set once at the start.
    pose(OFF);
    // Depends on the mode, so the record must have been read already. A disabled button keeps
    // running its physics step, but it counts no occupants and therefore keeps sending off.
    enabled = mode != DISABLED_MODE;
    if (!enabled) set_visible(false);
    if (!sound_path.empty()) {
        sound_ = static_cast<engine::AudioPlayer3D*>(add_child(std::make_unique<engine::AudioPlayer3D>("ButtonSound")));
        sound_->set_stream_path(sound_path);
    }
    add_to_group(SheepAttractor::GROUP);
    add_to_group(GROUP);
    open_switch_camera();
    set_physics_process(true);
}

// The switch camera comes from the camera assists; none while they make no shots.
void OriginalPressureButton::open_switch_camera() {
    if (!definition.contains("camera") || !definition["camera"].is_object()) return;
    CameraShotRequest request;
    request.kind = CameraShotRequest::Kind::SWITCH;
    // Points into this button's own record instead of copying it.
    request.definition = &definition["camera"];
    request.button = this;
    std::unique_ptr<engine::Node> shot = CameraShotFactory::make(request);
    if (!shot) return;
    shot->set_name(SWITCH_CAMERA_NAME);
    // The tree owns the shot; the weak reference reads empty once the shot is gone.
    switch_camera_ = engine::WeakRef<engine::Node>(add_child(std::move(shot)));
}

void OriginalPressureButton::on_ready() {
    engine::Node3D::on_ready();
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { settle_on_ground(); });
}

void OriginalPressureButton::settle_on_ground() {
    engine::World3D* space = world();
    if (!space) return;
    const engine::Vec3 at = global_position();
    // The ray starts above the plate, so ground slightly higher than the placed position is found
    // too. Only the height changes, and without a hit the plate stays where it was placed.
    const auto hit = space->ext<engine::PhysicsWorld>().intersect_ray(at + engine::Vec3(0.0f, GROUND_RAY_ABOVE, 0.0f),
                                                                      at - engine::Vec3(0.0f, GROUND_RAY_BELOW, 0.0f));
    if (hit) set_global_position(engine::Vec3(at.x, hit->point.y, at.z));
}

void OriginalPressureButton::pose(const char* clip) {
    // Samples a clip at one fixed time, giving a still pose instead of playback. Without a model
    // of this type nothing happens.
    if (auto* model = dynamic_cast<OriginalCinematicActor*>(model_.get())) model->sample_animation(clip, POSE_TIME);
}

void OriginalPressureButton::count_occupants() {
    // Cleared before the early return, so a button that is disabled or has no press box ends up
    // with no occupants.
    occupants.clear();
    engine::World3D* space = world();
    if (!enabled || !press_box || !space) return;
    // Axis-aligned at the button's position: its rotation does not turn the plate's box.
    const engine::Vec3 half = glm::max(press_box->size() * 0.5f, engine::Vec3(engine::Shape::MIN_SIZE));
    engine::Transform place;
    // A box from (-1, 0, -1) to (1, 0.2, 1) on a plate at (5, 2, 5) is centred at (5, 2.1, 5).
    place.origin = global_position() + (press_box->lower + press_box->upper) * 0.5f;
    const auto shape = engine::Shape::box(half);
    for (engine::Node* body : space->ext<engine::PhysicsWorld>().intersect_shape(*shape, place, engine::ALL_LAYERS, {}, 0.0f,
                                                                                 MAX_QUERY_RESULTS)) {
        // The cap counts accepted bodies only; those that do not press take no place in the list.
        if (occupants.size() >= MAX_OCCUPANTS) break;
        if (body && presses(*body)) occupants.emplace_back(body);
    }
}

// Targets are looked up among the siblings on every call, so nodes that join or leave the level
// need no registration. A matching node that takes no switch calls is passed over.
void OriginalPressureButton::send_to_targets() {
    engine::Node* level = parent();
    if (!level) return;
    for (int64_t id : targets)
        for (const auto& child : level->children())
            if (OriginalResource::of(*child) == id)
                if (auto* receiver = dynamic_cast<SwitchReceiver*>(child.get())) receiver->set_switch(*this, pressed);
}

bool OriginalPressureButton::plate_occupied_by(const engine::Node& body) const {
    // An occupant destroyed since the last count reads as null and so matches nothing.
    for (const engine::WeakRef<engine::Node>& o : occupants)
        if (o.get() == &body) return true;
    return false;
}

void OriginalPressureButton::physics_process(double) {
    count_occupants();
    const bool now = !occupants.empty();
    // Pose and sound follow the change, not the state: a wolf stepping on plays the sound once,
    // and a second body joining it plays nothing.
    if (now != pressed) {
        pressed = now;
        pose(pressed ? ON : OFF);
        if (sound_ && sound_->has_sound()) sound_->play();
    }
    if (auto* shot = dynamic_cast<CameraShot*>(switch_camera_.get())) shot->update_view();
    // Sent every step, not just on a change, so a receiver that has emptied its inputs hears the
    // current state again. Coming after the count, it carries this step's result.
    send_to_targets();
}

}  // namespace woolbane
