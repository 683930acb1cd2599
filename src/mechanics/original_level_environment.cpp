/*
 * Runs the parts of a level that act on the wolf from outside: water boxes, piranhas, seesaws and
 * the flight a board launches. Entering the tree reads the level's rules and builds these once;
 * after that the physics step drives them in a fixed order: flight, boards, school, attack. Two
 * optional states steer it: arc exists while the wolf flies and attack while a piranha is after
 * it. A launch fills arc, and end_flight is the one place that clears it and gives back what the
 * launch took. The respawn drops both states. Nodes are kept as weak references, so each step
 * looks them up again and copes with those already gone.
 */
#include "mechanics/original_level_environment.h"

#include <cmath>

#include <nlohmann/json.hpp>

#include "contracts/camera_shot_factory.h"
#include "contracts/blast_target.h"
#include "contracts/level_root.h"
#include "contracts/wolf_body.h"
#include "data/game_space.h"
#include "data/level_data_reader.h"
#include "data/level_object_registry.h"
#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"
#include "engine/scene/scene_tree.h"
#include "mechanics/original_seesaw.h"
#include "mechanics/seesaw_record.h"
#include "contracts/seesaw_rider.h"
#include "text/game_localization.h"
#include "models/clip_cue_tracker.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

namespace {

constexpr uint64_t SEED_MIX = 0x5eed'0f'f1'5bULL;
using engine::PI;
// The yaws tried around the wolf, from behind it, and the heights tried at each.
constexpr float CAMERA_YAWS[] = {0.0f, PI / 4, -PI / 4, PI / 2, -PI / 2, PI, 3 * PI / 4, -3 * PI / 4};
// The order is a preference: clear_death_camera returns the first place with an unblocked view, so
// the middle height is tried before the low and the high one.
constexpr float CAMERA_HEIGHTS[] = {1.6f, 0.6f, 2.6f};

// Rotates around the y axis and leaves the height alone. For example (0, 0, -1) turned by PI / 2
// becomes (-1, 0, 0).
engine::Vec3 turned_about_up(const engine::Vec3& v, float yaw) {
    const float c = std::cos(yaw), s = std::sin(yaw);
    return engine::Vec3(v.x * c + v.z * s, v.y, -v.x * s + v.z * c);
}

engine::Vec3 position_of(const WolfBody& wolf) { return wolf.body().global_position(); }

}  // namespace

OriginalLevelEnvironment::OriginalLevelEnvironment() : engine::Node(NODE_NAME) {}

OriginalLevelEnvironment::~OriginalLevelEnvironment() = default;

// Gives nullptr when the player is gone or is not a WolfBody, so callers have to check it.
WolfBody* OriginalLevelEnvironment::wolf() const { return dynamic_cast<WolfBody*>(player_.get()); }

// ------------------------------------------------------------------------------------------------
// [SECTION] entering

std::vector<WaterZone> OriginalLevelEnvironment::read_water(const nlohmann::json& rules, const std::string& source) {
    std::vector<WaterZone> out;
    const auto list = rules.is_object() ? rules.find("water") : rules.end();
    if (!rules.is_object() || list == rules.end() || !list->is_array()) {
        engine::Log::warning(source + ": water: must be a list of water boxes; the level has no water");
        return out;
    }
    engine::CappedWarnings warnings(source);
    for (size_t i = 0; i < list->size(); ++i) {
        const nlohmann::json& record = (*list)[i];
        const auto fault = [&](const std::string& what) {
            // The message is built inside a callback handed to the capped warnings, and the index
            // names the record at fault.
            warnings.warn("water", [&] { return source + ": water[" + std::to_string(i) + "]: " + what + "; dropped"; });
        };
        if (!record.is_object()) {
            fault("must be a record");
            continue;
        }
        const auto corner = [&](const char* key) -> std::optional<engine::Vec3> {
            const auto it = record.find(key);
            return it == record.end() ? std::nullopt : GameSpace::vector_from_json(*it);
        };
        const std::optional<engine::Vec3> lo = corner("min"), hi = corner("max");
        if (!lo || !hi) {
            fault("min and max must be three numbers each");
            continue;
        }
        // The corners are not swapped for the author of the record: a box with any minimum above
        // its maximum is dropped. Equal values are accepted.
        if (lo->x > hi->x || lo->y > hi->y || lo->z > hi->z) {
            fault("min must not exceed max");
            continue;
        }
        WaterZone zone{*lo, *hi, 0};
        if (const auto flags = record.find("flags"); flags != record.end()) {
            // Read as a signed 64-bit number, so that -1 can be told from 4294967295, the largest
            // value accepted.
            if (!flags->is_number_integer() || flags->get<int64_t>() < 0 || flags->get<int64_t>() > INT64_C(0xFFFFFFFF)) {
                fault("flags must be a whole number of 32 bits");
                continue;
            }
            zone.flags = flags->get<int64_t>();
        }
        out.push_back(zone);
    }
    return out;
}

void OriginalLevelEnvironment::on_enter_tree() {
    // Without a parent the node is not marked as set up, so a later entry can still do the work;
    // once marked, the boards and the respawn connection are not made twice.
    if (set_up_ || !parent()) return;
    set_up_ = true;
    // 1. The wolf, the random stream, the group. Outside an imported level (tests, a hand-made
    // scene) the water is whatever the owner sets, and the wolf is the sibling "Player".
    auto* level = dynamic_cast<LevelRoot*>(parent());
    player_ = engine::WeakRef<engine::Node>(level ? level->player_node() : parent()->find_child(WolfContract::NODE_NAME));
    // The school gets a stream of its own, which still repeats when the global seed is the same.
    school.rng.set_seed(engine::Rng::global().seed() ^ SEED_MIX);
    add_to_group(WATER_GROUP);
    if (level) enter_level(*level);
    // 6. The respawn resets the school.
    if (WolfBody* w = wolf()) w->respawned().connect(this, [this] { reset(); });
}

// The water must be read before find_piranhas, which drops each fish that is in no zone. A failed
// read of the rules skips water and boards, but the rest still runs.
void OriginalLevelEnvironment::enter_level(LevelRoot& level) {
    // 2. The rules.
    const std::string path = level.data_path(DATA_FILE);
    LevelDataReader::Result read = LevelDataReader::read(path, true, nlohmann::json::object());
    if (!read.ok()) engine::Log::warning(read.error);
    else water = read_water(read.value, path);
    audio_folder = level.asset_path("audio");
    // 3. The boards, with the port's balance over their records.
    data = {{"sounds", {{OriginalSeesaw::TILT_SOUND, audio_folder + "/264.wav"}}}};
    const std::string balance_path = level.data_path(PORT_BALANCE_FILE);
    LevelDataReader::Result balance = LevelDataReader::read(balance_path, false, nlohmann::json::object());
    if (!balance.ok()) engine::Log::warning(balance.error);
    // A balance that cannot be read is replaced by an empty object, so the boards are built from
    // their own records.
    if (read.ok()) build_seesaws(level.level_node(), read.value, balance.ok() ? balance.value : nlohmann::json::object(), path);
    // 4. The piranhas, 5. the scroller.
    find_piranhas(level);
    attach_scroller(level);
}

void OriginalLevelEnvironment::find_piranhas(LevelRoot& level) {
    for (int64_t res : piranha_resources) {
        auto* visual = dynamic_cast<OriginalCinematicActor*>(level.level_node().find_child(PIRANHA_PREFIX + std::to_string(res)));
        if (!visual) continue;
        const std::optional<WaterZone> zone = water_at(visual->global_position());
        if (!zone) continue;   // out of the water it stays where the build put it
        // The zone found here stays with the fish, and start_attack later compares it with the
        // wolf's zone.
        school.add(*visual, *zone);
    }
}

// Adds a scroller only if the level has the scroll file and no node of that name exists yet. No
// factory, or a factory that returns nothing, leaves the level without one.
void OriginalLevelEnvironment::attach_scroller(LevelRoot& level) {
    if (!engine::ResourceFS::exists(level.data_path(SCROLL_FILE))) return;
    engine::Node& root = level.level_node();
    if (root.find_child(LevelObjectRegistry::TEXTURE_SCROLL)) return;
    const auto* factory = LevelObjectRegistry::object_factory(LevelObjectRegistry::TEXTURE_SCROLL);
    if (!factory) return;
    if (auto scroller = (*factory)(level)) {
        scroller->set_name(LevelObjectRegistry::TEXTURE_SCROLL);
        root.add_child(std::move(scroller));
    }
}

// ------------------------------------------------------------------------------------------------
// [SECTION] water

std::optional<WaterZone> OriginalLevelEnvironment::water_at(const engine::Vec3& point) const {
    for (const WaterZone& zone : water)
        if (zone.holds(point)) return zone;
    return std::nullopt;
}

bool OriginalLevelEnvironment::over_water(const engine::Vec3& point) const {
    for (const WaterZone& zone : water)
        if (zone.holds(point, false) && point.y >= zone.bottom()) return true;
    return false;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] piranhas

void OriginalLevelEnvironment::physics_process(double delta) {
    WolfBody* w = wolf();
    // 7. The wolf's piranha death plays the level's sounds (its clips are read once it is ready).
    if (w && !death_sounds_given_ && !audio_folder.empty()) {
        // Set before the call, so the sounds are handed over once and not in each step.
        death_sounds_given_ = true;
        w->use_level_clip_sounds(WOLF_DEATH_CLIP, audio_folder);
    }
    // 1. The wolf's flight, 2. the boards.
    if (w) step_flight(*w, delta);
    step_seesaws(w, delta);
    // 3. The school swims, but for the attacker.
    school.swim(delta, attack ? &school.fish[attack->fish] : nullptr);
    if (!w) return;
    // 4., 5.
    if (step_attack(*w, delta)) return;
    start_attack(*w);
}

// Returns whether an attack filled this step. It first waits for BITE_DELAY in the water, then
// holds the piranha to the wolf and plays the bite.
bool OriginalLevelEnvironment::step_attack(WolfBody& w, double delta) {
    if (!attack) return false;
    const WolfMotionMode* mode = w.takeovers().water_motion.get();
    const WaterZone* zone = mode ? mode->water_zone() : nullptr;
    // This ends the attack in either phase, since the zone is checked before the biting flag.
    if (!zone) {
        // Out of the water first: the piranha swims on along its old path.
        attack.reset();
        return true;
    }
    PiranhaSchool::Fish& fish = school.fish[attack->fish];
    OriginalCinematicActor* piranha = fish.visual.get();
    if (!attack->biting) {
        // A movie or a staged action holds the wolf: the bite waits until it lets go.
        if (mode->water_elapsed() >= BITE_DELAY && !w.cinematic_controls_locked()) begin_bite(w, piranha);
        return true;
    }
    // The old time is kept because the sound cues are chosen from the span between it and the new
    // time.
    const double previous = attack->bite_time;
    attack->bite_time += delta;
    // If the model is gone the bite time still advances and the attack still counts as running.
    if (!piranha) return true;
    // The piranha is moved onto the wolf again in each step and takes only its yaw, so its other
    // two angles stay as they were.
    piranha->set_global_position(position_of(w));
    engine::Vec3 r = piranha->rotation();
    r.y = w.skeleton_yaw();
    piranha->set_rotation(r);
    piranha->sample_animation(BITE_CLIP, attack->bite_time);
    if (const RigClip* clip = piranha->rig().clip(BITE_CLIP)) {
        for (int id : ClipCueTracker::fired(clip->sound_cues, previous, attack->bite_time, clip->duration, false)) {
            const std::string path = audio_folder + "/" + std::to_string(id) + ".wav";
            // A cue whose sound file does not exist is silently skipped.
            if (engine::ResourceFS::exists(path)) w.play_animation_sfx(path);
        }
    }
    return true;
}

void OriginalLevelEnvironment::begin_bite(WolfBody& w, OriginalCinematicActor* piranha) {
    attack->biting = true;
    attack->bite_time = 0.0;
    w.on_piranha_attack();
    // From here on step_attack samples the bite clip by time, so the piranha must have no idle
    // clip set.
    if (piranha) piranha->idle_clip.clear();
    const engine::Vec3 target = position_of(w) + engine::Vec3(0.0f, CAMERA_TARGET_UP, 0.0f);
    if (const std::optional<engine::Vec3> place = clear_death_camera(target)) w.hold_death_camera(*place, target);
}

// Runs only when no attack is under way. The wolf must be free of cinematics, tutorial locks,
// fades and dying, and at least ATTACK_DEPTH below the surface.
void OriginalLevelEnvironment::start_attack(WolfBody& w) {
    if (w.cinematic_controls_locked() || w.tutorial_movement_locked() || w.fade_remaining() > 0.0f || w.is_dying()) return;
    const WolfMotionMode* mode = w.takeovers().water_motion.get();
    const WaterZone* zone = mode ? mode->water_zone() : nullptr;
    if (!zone) return;
    const engine::Vec3 at = position_of(w);
    if (at.y > zone->top() - ATTACK_DEPTH) return;
    for (size_t i = 0; i < school.fish.size(); ++i) {
        // Takes the first fish of the same zone that still has a model. If there is none, attack
        // stays empty and the whole check runs again in the next step.
        if (school.fish[i].zone == *zone && school.fish[i].visual) {
            attack = Attack{i, false, 0.0};
            break;
        }
    }
    // Water drowns a carried sheep, piranhas or not.
    if (auto* sheep = dynamic_cast<BlastTarget*>(w.takeovers().carried_sheep.get())) sheep->on_blast(at);
}

// The flight is ended before the boards are levelled, which returns the wolf's movement lock and
// its collision with the launching board. Boards without free tilt are not touched here.
void OriginalLevelEnvironment::reset() {
    attack.reset();
    end_flight();
    for (OriginalSeesaw* board : boards())
        if (board->definition.free_tilt) board->level_out();
    for (PiranhaSchool::Fish& fish : school.fish) school.pick_target(fish, false);
}

// ------------------------------------------------------------------------------------------------
// [SECTION] death camera

std::optional<engine::Vec3> OriginalLevelEnvironment::clear_death_camera(const engine::Vec3& target) const {
    const engine::Vec3 fallback = target + engine::Vec3(0.0f, CAMERA_FALLBACK_UP, 0.0f);
    const WolfBody* w = wolf();
    const engine::PhysicsWorld* world = w ? w->body().physics_world() : nullptr;
    if (!w || !world) return fallback;
    // The wolf and the members of both groups are ignored, or the bodies around the bite would
    // block the view themselves.
    engine::ExcludeList exclude{player_.get()};
    if (engine::SceneTree* t = tree())
        for (const char* group : {GROUNDED_GROUP, SHARK_GROUP})
            for (engine::Node* member : t->group_members(group)) exclude.push_back(member);
    engine::Vec3 behind = -w->item_facing();
    behind.y = 0.0f;
    // Facing straight up or down leaves nothing after the height is removed, and normalizing a
    // zero vector would divide by zero.
    if (glm::dot(behind, behind) < 1e-8f) behind = engine::Vec3(0.0f, 0.0f, -1.0f);
    behind = glm::normalize(behind);
    const auto probe = engine::Shape::sphere(CAMERA_PROBE_RADIUS);
    engine::Vec3 best = fallback;
    // Starts below zero so that even a place at distance 0 beats the fallback.
    float best_distance = -1.0f;
    for (float yaw : CAMERA_YAWS) {
        const engine::Vec3 direction = turned_about_up(behind, yaw);
        for (float height : CAMERA_HEIGHTS) {
            const engine::Vec3 desired = target + direction * CAMERA_DISTANCE + engine::Vec3(0.0f, height, 0.0f);
            const auto hit = world->intersect_ray(target, desired, CAMERA_RAY_LAYERS, exclude);
            engine::Vec3 candidate = desired;
            if (hit) {
                const engine::Vec3 back = target - hit->point;
                const float length = glm::length(back);
                // Pulls the camera from the obstacle back towards the target by CAMERA_BACKOFF. If
                // the hit is closer than that, the whole way back is taken, which ends at the
                // target and not behind it.
                candidate = hit->point + (length > CAMERA_BACKOFF ? back / length * CAMERA_BACKOFF : back);
            }
            const engine::Transform at(engine::Basis(1.0f), candidate);
            // The ray has no width, so a place it reaches can still be too close to a wall; the
            // sphere tests the room around the camera.
            if (!world->intersect_shape(*probe, at, CAMERA_RAY_LAYERS, exclude, 0.0f, 1).empty()) continue;
            if (!hit) return desired;
            const float distance = glm::length(candidate - target);
            if (distance > best_distance) {
                best_distance = distance;
                best = candidate;
            }
        }
    }
    return best;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] seesaws

void OriginalLevelEnvironment::build_seesaws(engine::Node& level_root, const nlohmann::json& rules,
                                             const nlohmann::json& port_balance, const std::string& source) {
    if (!rules.is_object()) return;
    nlohmann::json records = nlohmann::json::array();
    // A non-empty list is preferred; an empty or missing one falls back to the single record.
    if (const auto list = rules.find("seesaws"); list != rules.end() && list->is_array() && !list->empty()) records = *list;
    else if (const auto one = rules.find("seesaw"); one != rules.end() && !one->is_null()) records.push_back(*one);
    const nlohmann::json* balance = nullptr;
    if (port_balance.is_object())
        if (const auto it = port_balance.find("seesaws"); it != port_balance.end() && it->is_object()) balance = &*it;
    engine::CappedWarnings warnings(source);
    for (size_t i = 0; i < records.size(); ++i) {
        nlohmann::json record = records[i];
        if (balance && record.is_object() && record.contains("res") && record["res"].is_number_integer()) {
            const std::string key = std::to_string(record["res"].get<int64_t>());
            // The balance is keyed by the resource number as text, so a board with res 12 looks
            // for "12". Merging comes before the read, so the changed values pass the same checks
            // as the record's own.
            if (const auto over = balance->find(key); over != balance->end()) record = SeesawRecord::merged(std::move(record), *over);
        }
        std::optional<SeesawRecord> checked = SeesawRecord::read(record, source + ": seesaws[" + std::to_string(i) + "]", warnings);
        if (!checked) continue;
        // A board already in the level under this number is removed, or two would stand in the
        // same place.
        if (engine::Node* built = level_root.find_child(BUILT_BOARD_PREFIX + std::to_string(checked->res))) built->queue_free();
        auto board = std::make_unique<OriginalSeesaw>();
        board->definition = std::move(*checked);
        // The first board attached gets the plain name and later ones add their number. The test
        // is on seesaws and not on i, so a dropped first record does not use up the plain name.
        board->set_name(seesaws.empty() ? std::string(BOARD_NAME) : BOARD_NAME + std::string("_") + std::to_string(board->definition.res));
        const engine::Vec3 pivot = GameSpace::from_export(board->definition.pos);
        // The board is moved into the tree here, so the code continues with the returned pointer;
        // its global position is set once it has a parent.
        auto* attached = static_cast<OriginalSeesaw*>(level_root.add_child(std::move(board)));
        attached->set_global_position(pivot);
        seesaws.emplace_back(attached);
    }
}

// Boards freed since they were built are left out, so callers need no null check.
std::vector<OriginalSeesaw*> OriginalLevelEnvironment::boards() const {
    std::vector<OriginalSeesaw*> out;
    for (const auto& ref : seesaws)
        if (auto* board = dynamic_cast<OriginalSeesaw*>(ref.get())) out.push_back(board);
    return out;
}

void OriginalLevelEnvironment::step_flight(WolfBody& w, double delta) {
    // Someone else ended it (an interruption, a death, the respawn).
    if (arc && !w.takeovers().seesaw_launching) end_flight();
    if (!arc) return;
    engine::CharacterBody& body = w.body();
    if (engine::Node* node = launch_support.get()) {
        auto* board = dynamic_cast<OriginalSeesaw*>(node);
        const engine::Vec3 at = body.global_position();
        // The launch took away collision between wolf and board so that the board would not stop
        // it. Collision returns in both directions once the wolf is above the surface, or at once
        // if the node is no seesaw.
        if (!board || at.y > board->surface_height(at) + CLEAR_OF_BOARD) {
            body.remove_collision_exception_with(node);
            if (auto* solid = dynamic_cast<engine::PhysicsBody*>(node)) solid->remove_collision_exception_with(&body);
            launch_support.reset();
        }
    }
    arc->time += delta;
    // The share of the flight is capped at 1, so a long last step ends at the arc's end and not
    // beyond it.
    const engine::Vec3 aim = arc->point(float(std::min(arc->time / FLIGHT_TIME, 1.0)));
    // Measured from where the body really is, so a distance lost to a collision is made up in the
    // next step.
    const engine::Vec3 motion = aim - body.global_position();
    const std::optional<engine::KinematicCollision> hit = body.move_and_collide(motion);
    // Contacts up to EARLY_CONTACT are ignored because the wolf starts right at the board. After
    // that it stops on a contact while sinking, or on a steep surface in either direction;
    // brushing a flat one while rising does not end the flight.
    const bool stopped = hit && arc->time > EARLY_CONTACT && (motion.y < 0.0f || std::fabs(hit->normal.y) < STEEP_NORMAL_Y);
    if (arc->time < FLIGHT_TIME && !stopped) return;
    end_flight();
    // Cleared so that the fall starts from rest and not with a speed from before the launch.
    body.velocity = engine::Vec3(0.0f);
    w.set_state(WolfState::FALL);
}

void OriginalLevelEnvironment::step_seesaws(WolfBody* w, double delta) {
    const std::vector<OriginalSeesaw*> list = boards();
    if (list.empty() || !parent()) return;
    engine::Node* root = parent();
    std::vector<engine::Node*> objects;
    if (engine::SceneTree* t = tree()) {
        for (engine::Node* member : t->group_members(SHEEP_GROUP)) {
            auto* rider = dynamic_cast<SeesawRider*>(member);
            // Only direct children of the level count as riders, so a sheep that hangs under
            // another node is left out.
            if (rider && rider->seesaw_kind() == SeesawRider::Kind::SHEEP && member->parent() == root) objects.push_back(member);
        }
        for (const char* group : {SeesawRider::ROCKS_GROUP, SeesawRider::BOXES_GROUP})
            for (engine::Node* member : t->group_members(group))
                if (member->parent() == root && dynamic_cast<SeesawRider*>(member)) objects.push_back(member);
    }
    for (OriginalSeesaw* board : list) board->step(delta, w, objects, *this);
}

void OriginalLevelEnvironment::launch(engine::Node& actor, const std::vector<engine::Vec3>& points) {
    // Three points are needed because points[1] and points[2] are read below.
    if (points.size() < 3) return;
    // A pushable rock flies by itself.
    if (actor.is_in_group(SeesawRider::ROCKS_GROUP)) {
        if (auto* rock = dynamic_cast<SeesawRider*>(&actor)) rock->launch(points);
        return;
    }
    WolfBody* w = wolf();
    // A second launch during a flight is ignored, so the saved lock and support cannot be
    // overwritten.
    if (!w || &actor != &w->body() || arc) return;
    w->interrupt_actions();
    // The lock is saved before it is switched on, for end_flight to put back. The launching flag
    // goes up after interrupt_actions, because step_flight ends the flight as soon as it finds
    // that flag down.
    tutorial_lock_before_flight_ = w->tutorial_movement_locked();
    w->set_tutorial_movement_locked(true);
    w->play_anim(LAUNCH_CLIP);
    w->takeovers().seesaw_launching = true;
    if (auto* shot = dynamic_cast<LaunchCameraShot*>(launch_camera.get())) shot->set_following_player_launch(true);
    engine::CharacterBody& body = w->body();
    for (OriginalSeesaw* board : boards()) {
        // Only the first board that lists the wolf among its contacts becomes the support; the
        // exception is set on both bodies and has to be removed from both.
        if (!board->contact_ids.count(&body)) continue;
        launch_support = engine::WeakRef<engine::Node>(board);
        body.add_collision_exception_with(board);
        board->add_collision_exception_with(&body);
        break;
    }
    FlightArc flight;
    // The arc starts where the wolf stands and not at points[0], so it does not jump in the first
    // step.
    flight.start = body.global_position();
    flight.middle = OriginalSeesaw::source_point(points[1]);
    flight.end = OriginalSeesaw::source_point(points[2]);
    arc = flight;
}

// May be called with no flight under way: it then lifts a leftover collision exception, if there
// is one, and leaves the wolf's lock alone.
void OriginalLevelEnvironment::end_flight() {
    WolfBody* w = wolf();
    if (engine::Node* node = launch_support.get(); node && w) {
        w->body().remove_collision_exception_with(node);
        if (auto* solid = dynamic_cast<engine::PhysicsBody*>(node)) solid->remove_collision_exception_with(&w->body());
    }
    launch_support.reset();
    if (!arc) return;
    arc.reset();
    // The arc is already cleared here, so a wolf that is gone cannot leave a flight behind.
    if (!w) return;
    w->takeovers().seesaw_launching = false;
    // The lock the flight found, not simply off: a tutorial that held the wolf still holds it.
    w->set_tutorial_movement_locked(tutorial_lock_before_flight_);
}

void OriginalLevelEnvironment::start_launch_camera(const nlohmann::json& camera, bool no_freeze, engine::Node& subject) {
    if (!GameLocalization::camera_assists_enabled()) return;
    // A shot still open is turned to the new subject, so that two launch cameras never run side by
    // side.
    if (auto* shot = dynamic_cast<LaunchCameraShot*>(launch_camera.get()); shot && !shot->closed()) {
        shot->track_subject(subject);
        return;
    }
    WolfBody* w = wolf();
    if (!w) return;
    // The shot comes from the camera assists' maker; none while nothing makes shots.
    CameraShotRequest request;
    request.kind = CameraShotRequest::Kind::LAUNCH;
    // The request only points to the caller's record, which therefore has to outlive the call to
    // make.
    request.definition = &camera;
    request.player = &w->body();
    request.no_freeze = no_freeze;
    std::unique_ptr<engine::Node> made = CameraShotFactory::make(request);
    // The typed pointer is taken before made is moved into the tree and stays usable afterwards,
    // since the node itself does not move. A node of another type is destroyed on return.
    auto* shot = dynamic_cast<LaunchCameraShot*>(made.get());
    if (!shot) return;
    engine::Node* attached = add_child(std::move(made));
    launch_camera = engine::WeakRef<engine::Node>(attached);
    shot->track_subject(subject);
}

}  // namespace woolbane
