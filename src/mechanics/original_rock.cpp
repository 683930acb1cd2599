// The puzzle rock: its box, its flight and its fall.
#include "mechanics/original_rock.h"

#include <algorithm>
#include <cmath>

#include "contracts/sheep_seesaw.h"
#include "data/game_space.h"
#include "data/level_object_registry.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/physics/shape.h"

namespace woolbane {

using nlohmann::json;

OriginalRock::OriginalRock() : engine::CharacterBody("Rock") {}

void OriginalRock::apply_settings(const json& settings) {
    engine::CharacterBody::apply_settings(settings);
    if (settings.is_object() && settings.contains("definition")) definition = settings["definition"];
}

void OriginalRock::on_enter_tree() {
    engine::CharacterBody::on_enter_tree();
    // Entering the tree a second time must not add another shape and model or overwrite the home
    // position, so the set-up below runs once.
    if (built_) return;
    built_ = true;
    const json& boxes = definition.is_object() && definition.contains("boxes") ? definition["boxes"] : json();
    const std::optional<GameSpace::WorldBox> box =
        boxes.is_array() && !boxes.empty() ? GameSpace::original_box(boxes.back()) : std::nullopt;
    const int64_t res = definition.is_object() && definition.contains("res")
                            ? engine::JsonAccess::as_int(definition["res"]).value_or(-1) : -1;
    if (box && box->has_volume()) {
        half_size = box->size() * 0.5f;
        local_center = (box->lower + box->upper) * 0.5f;
    } else {
        engine::Log::warning("Rock " + std::to_string(res) + ": bad field definition.boxes; a 1 m rock stands in");
    }
    // The sphere takes the larger horizontal half extent: a box of 1.0 x 0.6 x 0.8 m gives a
    // radius of 0.5 m. bottom() goes by half_size.y instead, here 0.3 m below the centre.
    add_shape(engine::Shape::sphere(std::max(half_size.x, half_size.z)), engine::Transform(engine::Basis(1.0f), local_center));
    if (definition.is_object() && definition.contains("directory") && definition["directory"].is_string())
        if (auto model = LevelObjectRegistry::make_model_actor(definition["directory"].get<std::string>() + "/worn"))
            add_child(std::move(model));
    initial_position = global_position();
    const json& props = definition.is_object() && definition.contains("props") ? definition["props"] : json();
    reset_on_death = props.is_object() && props.contains("0x2c") && engine::JsonAccess::as_number(props["0x2c"]).value_or(0.0) != 0.0;
    set_meta("original_class", CLASS_NAME);
    set_meta("original_resource", res);
    set_meta("original_solid_top", local_center.y + half_size.y);
}

// landed_speed_value is cleared first, so a landing can be read from the step that made it until
// the next step begins.
void OriginalRock::step(double delta) {
    landed_speed_value = 0.0f;
    // The flight.
    if (arc) {
        arc->time = std::min(1.0, arc->time + delta / FLIGHT_TIME);
        // The velocity is the one that reaches the arc's next point in exactly this step. As it is
        // measured from where the rock really is, a blocked step is made up for in the next. Delta
        // must be above zero.
        velocity = (arc->point(float(arc->time)) - global_position()) / float(delta);
        move_and_slide(delta);
        if (arc->time >= 1.0) {
            arc.reset();
            fall_timer = 0.0;
        }
        return;
    }
    // The fall: straight down, the sideways speed dying away.
    fall_timer += delta;
    // The speed follows from the time in the air: 2 m/s up to 0.05 s, 4 m/s at 0.1 s and 30 m/s
    // from 0.75 s on. The minimum keeps a resting rock pressed down, so that the move still finds
    // the floor.
    const float down = std::clamp(float(fall_timer) * FALL_RATE, MIN_FALL, MAX_FALL);
    const float decay = HORIZONTAL_DECAY * float(delta);
    velocity = engine::Vec3(engine::math::move_toward(velocity.x, 0.0f, decay), -down, engine::math::move_toward(velocity.z, 0.0f, decay));
    // Read before the move, which renews the floor state; the pair tells a landing from lying
    // still.
    const bool was_on_floor = is_on_floor();
    const engine::Vec3 before = global_position();
    move_and_slide(delta);
    if (!is_on_floor()) return;
    // On a floor the height from the move is kept but x and z are put back, so a tilted board
    // can't slide the rock.
    set_global_position(engine::Vec3(before.x, global_position().y, before.z));
    if (!was_on_floor) landed_speed_value = down;
    fall_timer = 0.0;
}

// Fewer than three points leave the rock as it is. The first point is not used: the flight starts
// from the rock's present position.
void OriginalRock::launch(const std::vector<engine::Vec3>& points) {
    if (points.size() < 3) return;
    FlightArc flight;
    flight.start = global_position();
    flight.middle = GameSpace::original_point(points[1]);
    flight.end = GameSpace::original_point(points[2]);
    arc = flight;
    velocity = engine::Vec3(0.0f);
}

void OriginalRock::reset_rock() {
    set_global_position(initial_position);
    arc.reset();
    fall_timer = 0.0;
    landed_speed_value = 0.0f;
    velocity = engine::Vec3(0.0f);
}

void OriginalRock::rest_on_seesaw(engine::Node& node) {
    auto* board = dynamic_cast<SheepSeesaw*>(&node);
    if (!board) return;
    engine::Vec3 at = global_position();
    // Shifts the origin by the gap between the lowest point and the board: with bottom() at 1.2
    // and the surface at 1.5 the rock rises 0.3 m.
    at.y += board->surface_height(at) - bottom();
    set_global_position(at);
    velocity.y = 0.0f;
}

}  // namespace woolbane
