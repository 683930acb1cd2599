/*
 * Builds butterflies from a level's JSON and drives each through two states, LEAVE and FLUTTER,
 * stepped by process. In LEAVE it plays its leave clip, hides and counts the frames the wolf
 * spends in a zone, after which step_leave hands over to start_arc. In FLUTTER, step_flutter
 * carries it round orbit_centre until the arc is used up and asks start_arc for the next one,
 * which calls leave when the position is no longer in the chosen zone. The states share elapsed,
 * clip and the orbit fields, so step_leave must set zone and centre before start_arc reads them.
 */
#include "actors/original_butterfly.h"

#include <cmath>

#include "actors/creature_records.h"
#include "models/original_cinematic_actor.h"
#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/field_reader.h"
#include "engine/scene/node_cast.h"
#include "contracts/level_root.h"
#include "engine/scene/node3d.h"
#include "data/level_data_reader.h"

namespace woolbane {

using ButterflyState = OriginalButterfly::State;
using nlohmann::json;

namespace {
constexpr double MAX_SETTING = 1.0e6;
constexpr int64_t MAX_FRAMES = 1000000;
constexpr const char* LEAVE_CLIPS[OriginalButterfly::VARIANTS] = {"fly1", "fly2", "fly1a"};
constexpr const char* FLUTTER_CLIPS[OriginalButterfly::VARIANTS] = {"fly", "fly", "fly1"};
// Only variants 0 and 1 ask for "fly"; variant 2 already flutters with this clip, so flutter_clip
// needs no fallback for it.
constexpr const char* FALLBACK_FLUTTER_CLIP = "fly1";   // a rig without "fly"
}  // namespace

OriginalButterfly::OriginalButterfly(std::string name) : engine::Node3D(std::move(name)) {}

OriginalButterfly::~OriginalButterfly() = default;

// The clamp keeps the table lookup in range for any number: -1 gives variant 0's clip and 7 gives
// variant 2's.
const char* OriginalButterfly::leave_clip_of(int v) { return LEAVE_CLIPS[std::clamp(v, 0, VARIANTS - 1)]; }
const char* OriginalButterfly::flutter_clip_of(int v) { return FLUTTER_CLIPS[std::clamp(v, 0, VARIANTS - 1)]; }

// ------------------------------------------------------------------------------------------------
// The installer

std::optional<OriginalButterfly::Configuration> OriginalButterfly::read_configuration(const json& file,
                                                                                        const std::string& source) {
    // The fields are read first and judged once at the end, so one unusable field rejects the
    // whole configuration. Radius and angular speed may be negative: the centre then lies towards
    // -x, or the turn runs the other way.
    engine::FieldReader r(file, source);
    Configuration c;
    c.radius_m = r.get_number("radius_m", -MAX_SETTING, MAX_SETTING);
    c.appearance_frames = r.get_int("appearance_frames", 0, MAX_FRAMES);
    c.angular_speed = r.get_number("angular_speed", -MAX_SETTING, MAX_SETTING);
    c.quarter_turn_units = r.get_number("quarter_turn_units", 0.0, MAX_SETTING);
    c.vertical_range_m = r.get_number("vertical_range_m", 0.0, MAX_SETTING);
    c.vertical_speed = r.get_number("vertical_speed", 0.0, MAX_SETTING);
    if (!r.ok()) {
        r.warn();
        return std::nullopt;
    }
    return c;
}

std::unique_ptr<OriginalButterfly> OriginalButterfly::create(const json& record, const Configuration& configuration,
                                                             const std::string& source, engine::CappedWarnings* warnings) {
    engine::FieldReader r(record, source);
    const int64_t res = r.get_int("res", 0, LevelDataReader::MAX_RESOURCE_ID);
    std::string directory = r.get_string("directory");
    const int64_t variant = r.get_int("variant", 0, VARIANTS - 1);
    const json zones = CreatureRecords::zone_list(r, "zones", true);
    if (!r.ok()) {
        // With a capped collector the message goes there, otherwise the reader prints it; either
        // way the caller gets null and goes on to the next record.
        if (warnings) warnings->warn_line("Butterfly skipped", r.error());
        else r.warn();
        return nullptr;
    }
    auto made = std::make_unique<OriginalButterfly>();
    made->set_name(NAME_PREFIX + std::to_string(res));
    made->definition = record;
    made->directory = std::move(directory);
    made->variant = int(variant);
    // The dereference needs each zone to convert to a box, so this loop must stay behind the
    // r.ok() test on the zone list.
    for (const json& zone : zones) made->zones.push_back(*GameSpace::original_box(zone));
    made->configuration = configuration;
    // The resource id goes into the seed, giving each id its own run of arcs and heights.
    CreatureRecords::seed(*made, res, made->rng);
    return made;
}

void OriginalButterfly::install(LevelRoot& level, const std::string& path) {
    auto r = LevelDataReader::read(path, false, json());
    // A level without the file is normal and passes silently; a file that exists but cannot be
    // read warns.
    if (r.absent) return;
    if (!r.ok()) {
        engine::Log::warning("Butterflies skipped: " + r.error);
        return;
    }
    const auto configuration = read_configuration(r.value, path);
    if (!configuration) return;
    // contains is asked first because operator[] on a non-const json object would insert a missing
    // key.
    const json* list = r.value.contains("butterflies") ? &r.value["butterflies"] : nullptr;
    if (!list || !list->is_array()) {
        engine::Log::warning("Butterflies skipped: " + path + ": bad field butterflies");
        return;
    }
    engine::CappedWarnings warnings(path);
    for (size_t i = 0; i < list->size(); ++i) {
        auto made = create((*list)[i], *configuration, path + ": butterflies[" + std::to_string(i) + "]", &warnings);
        if (!made) continue;
        // The wolf is handed over before the butterfly joins the level, since process does nothing
        // without it.
        made->set_player(level.player_node());
        level.level_node().add_child(std::move(made));
    }
}

// ------------------------------------------------------------------------------------------------
// Construction and steps

void OriginalButterfly::set_player(engine::Node* wolf) { player_ = engine::WeakRef<engine::Node>(wolf); }

OriginalCinematicActor* OriginalButterfly::visual() const { return visual_.get(); }

void OriginalButterfly::set_yaw(float radians) {
    engine::Vec3 r = rotation();
    r.y = radians;
    set_rotation(r);
}

void OriginalButterfly::on_enter_tree() {
    engine::Node3D::on_enter_tree();
    // Entering the tree again must not attach a second model or restart the state.
    if (set_up_) return;
    set_up_ = true;
    add_to_group(GROUP);
    visual_ = engine::WeakRef<OriginalCinematicActor>(CreatureRecords::attach_posed_model(*this, directory + "/worn"));
    set_yaw(engine::PI);
    // It starts as if it had just left: the model is hidden at once, and step_leave begins looking
    // for the wolf when the clip's length has passed.
    leave();
    show_model(false);
}

// An index of -1, the value before a zone has been chosen, counts as outside. Height is ignored,
// so drifting upwards cannot end the flight.
bool OriginalButterfly::contains(const engine::Vec3& point, int zone) const {
    return zone >= 0 && zone < int(zones.size()) && zones[size_t(zone)].holds(point, false);
}

void OriginalButterfly::show_model(bool shown) {
    if (OriginalCinematicActor* v = visual()) v->set_visible(shown);
}

std::string OriginalButterfly::flutter_clip() const {
    const OriginalCinematicActor* v = visual();
    const char* wanted = flutter_clip_of(variant);
    if (v && std::string(wanted) == "fly" && !v->rig().clip(wanted)) return FALLBACK_FLUTTER_CLIP;
    return wanted;
}

// The position and appear_delay stay as they are: the clip plays where the butterfly is, and
// start_arc has already cleared the count.
void OriginalButterfly::leave() {
    state = ButterflyState::LEAVE;
    elapsed = 0.0;
    clip = leave_clip_of(variant);
    if (OriginalCinematicActor* v = visual()) v->sample_animation(clip, 0.0, false);
}

void OriginalButterfly::start_arc(bool reverse) {
    const engine::Vec3 here = global_position();
    if (!contains(here, zone_index)) {
        leave();
        return;
    }
    state = ButterflyState::FLUTTER;
    clip = flutter_clip();
    if (reverse) {
        // Mirrors the centre through the present position. With the butterfly at x 5 and the
        // centre at 7, the new centre is 3 and the radius vector goes from -2 to +2. As the
        // direction flips too, the path runs on in an S without a kink.
        orbit_centre = 2.0f * here - orbit_centre;
        orbit_direction = -orbit_direction;
    }
    orbit_radius = here - orbit_centre;
    orbit_angle = 0.0f;
    elapsed = 0.0;
    appear_delay = 0;
}

// ------------------------------------------------------------------------------------------------
// The frame update

void OriginalButterfly::process(double delta) {
    // Without a wolf the clock stops as well. The step runs before the sampling, so a state change
    // in it shows its new clip in the same frame; only the flutter clip loops.
    const auto* wolf = engine::node_cast<engine::Node3D>(player_.get());
    if (!wolf) return;
    elapsed += delta;
    if (state == ButterflyState::LEAVE) step_leave(wolf->global_position());
    else step_flutter(delta);
    if (OriginalCinematicActor* v = visual()) v->sample_animation(clip, elapsed, state == ButterflyState::FLUTTER);
}

// Once the leave clip has played: hidden, it waits in the first zone that holds the wolf until the
// wolf has been in its zones for the appearance frames.
void OriginalButterfly::step_leave(const engine::Vec3& wolf) {
    const OriginalCinematicActor* v = visual();
    const RigClip* data = v ? v->rig().clip(clip) : nullptr;
    // A missing model or clip counts as zero length, so the wait for the wolf starts at once.
    if (elapsed < (data ? data->duration : 0.0)) return;
    show_model(false);
    for (size_t i = 0; i < zones.size(); ++i) {
        // Where zones overlap, the first in the list wins, because the loop returns after handling
        // one.
        if (!zones[i].holds(wolf, false)) continue;
        zone_index = int(i);
        appear_position = (zones[i].lower + zones[i].upper) * 0.5f;
        set_global_position(appear_position);
        orbit_centre = appear_position + engine::Vec3(float(configuration.radius_m), 0.0f, 0.0f);
        set_yaw(engine::PI);
        orbit_direction = 1.0f;
        target_height = appear_position.y;
        // With 3 appearance frames, three frames raise the count to 3 and the fourth shows the
        // butterfly. The count is a total: it is not cleared when the wolf steps out in between,
        // only when an arc starts.
        if (appear_delay >= configuration.appearance_frames) {
            show_model(true);
            start_arc();
        } else {
            ++appear_delay;
        }
        return;
    }
}

void OriginalButterfly::step_flutter(double delta) {
    const float step = orbit_direction * float(configuration.angular_speed * delta);
    orbit_angle += step;
    // 1024 units make 1024 * TAU / 4096, a quarter turn. The step that reaches the limit moves
    // nothing; the next arc starts from the position already held, with an even chance of
    // reversing.
    if (std::fabs(orbit_angle) >= float(configuration.quarter_turn_units) * engine::TAU / 4096.0f) {
        start_arc(rng.randf() < 0.5f);
        return;
    }
    const engine::Vec3 here = global_position();
    // With the zone's centre at height 3 and a range of 2, targets fall between 3 and 5, so it
    // never aims below the centre.
    if (std::fabs(here.y - target_height) <= NEAR_TARGET_HEIGHT)
        target_height = rng.randf_range(appear_position.y, appear_position.y + float(configuration.vertical_range_m));
    // The offset is always turned from the arc's starting radius, so rounding does not build up
    // within an arc. Its y is unused; height moves on its own towards the target.
    const engine::Vec3 turned = glm::angleAxis(-orbit_angle, engine::Vec3(0.0f, 1.0f, 0.0f)) * orbit_radius;
    const float y = engine::math::move_toward(here.y, target_height, float(configuration.vertical_speed * delta));
    set_global_position(engine::Vec3(orbit_centre.x + turned.x, y, orbit_centre.z + turned.z));
    // Yaw turns by the same amount and in the same sense as the offset, which keeps the body's
    // angle to the path constant.
    set_yaw(yaw() - step);
}

}  // namespace woolbane
