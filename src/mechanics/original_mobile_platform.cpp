// OriginalMobilePlatform: its path, its switches and its travel.
#include "mechanics/original_mobile_platform.h"

#include <algorithm>
#include <cmath>

#include "contracts/level_root.h"
#include "contracts/wolf_contract.h"
#include "data/game_space.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/scene/scene_tree.h"
#include "mechanics/record_parts.h"

namespace woolbane {

// Reads a platform record once, builds the body from it, and then moves the body along a polyline
// by a single number, the distance travelled from the first point. Senders leave their on or off
// state in a shared map through the switch call; the physics step turns that map into a target
// distance and hands the new distance to the one routine that places the body. Reading must come
// before the deferred initialisation, which places the platform at distance zero and lets the
// physics step begin. Emptying the map returns the platform to waiting.
OriginalMobilePlatform::OriginalMobilePlatform() : engine::AnimatableBody("OriginalMobilePlatform") {}

void OriginalMobilePlatform::apply_settings(const nlohmann::json& settings) {
    engine::AnimatableBody::apply_settings(settings);
    // Settings without a usable record keep the current one. A record set after the first tree
    // entry is not read, since reading happens once.
    if (settings.is_object() && settings.contains("definition") && settings["definition"].is_object())
        definition = settings["definition"];
}

// The path and the speed, all or nothing: a bad field leaves the platform still with one warning.
void OriginalMobilePlatform::read_record() {
    const std::string where = "mobile_platforms.json: platform " + name();
    if (definition.empty()) {
        engine::Log::warning(where + ": no record; it does not move");
        return;
    }
    const auto num = [&](const char* key) {
        return definition.contains(key) ? engine::JsonAccess::as_number(definition[key]) : std::nullopt;
    };
    const auto switch_speed = num("switch_speed"), ratio = num("speed_ratio");
    std::vector<engine::Vec3> read;
    bool good_path = definition.contains("trajectory") && definition["trajectory"].is_array();
    if (good_path)
        for (const nlohmann::json& raw : definition["trajectory"]) {
            const auto p = GameSpace::vector_from_json(raw);
            if (!p) good_path = false;
            else read.push_back(GameSpace::original_point(*p));
        }
    // Names only the first bad field, in this order. An empty trajectory array still counts as
    // good and gives a path of length zero.
    const char* bad = !good_path ? "trajectory" : !switch_speed ? "switch_speed" : !ratio ? "speed_ratio" : nullptr;
    if (bad) {
        engine::Log::warning(where + ": bad field " + bad + "; it does not move");
        return;
    }
    // Members change only past this point, so a rejected record leaves no points and zero speed.
    points = std::move(read);
    speed = float(*switch_speed * *ratio);
    length = 0.0f;
    for (size_t i = 1; i < points.size(); ++i) length += glm::length(points[i] - points[i - 1]);
}

void OriginalMobilePlatform::on_enter_tree() {
    engine::AnimatableBody::on_enter_tree();
    // Entering the tree again must not add a second model, sound player or respawn connection.
    if (entered_) return;
    entered_ = true;
    set_collision_layer(LAYERS);
    set_physics_process_priority(PHYSICS_PRIORITY);
    read_record();
    model_ = engine::WeakRef<engine::Node>(RecordParts::add_model(*this, definition));
    if (const auto first = RecordParts::first_box(definition)) top = first->upper.y;
    RecordParts::add_boxes(*this, definition, NO_COLLISION_FLAG);
    auto* level = dynamic_cast<LevelRoot*>(parent());
    // Under any other parent the platform still travels, but silently and without the respawn
    // reset.
    if (level) {
        sound_ = static_cast<engine::AudioPlayer3D*>(add_child(std::make_unique<engine::AudioPlayer3D>("PlatformSound")));
        sound_->set_stream_path(level->asset_path(SOUND_FILE));
        if (auto* wolf = level->player()) wolf->respawned().connect(this, [this] { reset_to_home(); });
    }
    add_to_group(SUPPORTS_GROUP);
    add_to_group(GROUP);
    set_physics_process(true);
}

void OriginalMobilePlatform::on_ready() {
    engine::AnimatableBody::on_ready();
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { initialize(); });
    else initialize();
}

// The model takes the platform's turn so that the boxes stay on the world axes.
void OriginalMobilePlatform::initialize() {
    // The model must take the turn before the platform's own basis is cleared, or the turn would
    // be lost.
    if (auto* model = dynamic_cast<engine::Node3D*>(model_.get())) model->set_basis(basis() * model->basis());
    set_basis(engine::Basis(1.0f));
    reset_to_home();
    initialized = true;
}

// One entry per sender: a repeated call overwrites that sender's vote and leaves the others alone.
void OriginalMobilePlatform::set_switch(engine::Node& sender, bool on) { inputs[&sender] = on; }

float OriginalMobilePlatform::surface_height(const engine::Vec3&) const { return global_position().y + top; }

// With points at 0, 4 and 10 m on a line, a distance of 7 uses up the first 4 m, then goes 3/6 =
// 0.5 along the second segment, ending at 7 m.
void OriginalMobilePlatform::set_distance(float d) {
    distance = std::clamp(d, 0.0f, length);
    if (points.size() < 2) return;
    float remaining = distance;
    for (size_t i = 1; i < points.size(); ++i) {
        const float s = glm::length(points[i] - points[i - 1]);
        // The last segment takes whatever remains, so rounding in the summed length cannot leave
        // the body unplaced.
        if (remaining <= s || i + 1 == points.size()) {
            // The floor on the divisor prevents a division by zero when two neighbouring points
            // coincide.
            const float w = std::min(remaining / std::max(s, MIN_SEGMENT), 1.0f);
            set_global_position(points[i - 1] + (points[i] - points[i - 1]) * w);
            return;
        }
        remaining -= s;
    }
}

void OriginalMobilePlatform::reset_to_home() {
    inputs.clear();
    set_distance(0.0f);
    if (sound_) sound_->stop();
}

void OriginalMobilePlatform::physics_process(double delta) {
    if (!initialized || inputs.empty()) return;
    bool on = false;
    for (const auto& [who, value] : inputs) on = on || value;
    const float target = on ? length : 0.0f;
    const float step = speed * float(delta);
    const float before = distance;
    // The clamp stops overshoot: at 9.9 of 10 m with a step of 0.2, only the missing 0.1 is added.
    set_distance(distance + std::clamp(target - distance, -step, step));
    moving = std::fabs(distance - before) > STILL;
    if (!sound_) return;
    if (!moving) sound_->stop();
    else if (!sound_->is_playing() && sound_->has_sound()) sound_->play();
}

}  // namespace woolbane
