// The sliding ice block: its record, the push, its riders, the slide with its one rebound, and its
// checkpoint record.
#include "mechanics/original_sliding_ice.h"

#include <algorithm>
#include <cmath>

#include "contracts/game_item_contract.h"
#include "contracts/sheep_contract.h"
#include "contracts/wolf_actions.h"
#include "contracts/wolf_body.h"
#include "contracts/world_item_contract.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"
#include "engine/scene/scene_tree.h"
#include "mechanics/looping_stream.h"
#include "mechanics/original_pressure_button.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

using nlohmann::json;

namespace {

using engine::JsonAccess;

using engine::math::flat;

// Accepts exactly one unit step along x or z, either sign: (-1, 0, 0) passes, while (0.7, 0, 0.7)
// and the zero vector fail. Exact comparison is enough because interact builds its axis from the
// literals 1, -1 and 0.
bool is_unit_axis(const engine::Vec3& a) {
    const bool along_x = std::fabs(a.x) == 1.0f && a.y == 0.0f && a.z == 0.0f;
    const bool along_z = std::fabs(a.z) == 1.0f && a.y == 0.0f && a.x == 0.0f;
    return along_x || along_z;
}

// Writes `out` only when all three components pass, so the caller's vector is untouched on false.
bool valid_saved_vector(const json& value, engine::Vec3& out) {
    const auto v = engine::JsonAccess::as_vec3(value);
    if (!v) return false;
    // The finiteness test is needed beside the limit: a NaN compares false with the limit and
    // would otherwise pass.
    for (int a = 0; a < 3; ++a)
        if (!std::isfinite((*v)[a]) || std::fabs((*v)[a]) > OriginalSlidingIce::MAX_SAVED_COORDINATE) return false;
    out = *v;
    return true;
}

}  // namespace

OriginalSlidingIce::OriginalSlidingIce() : engine::CharacterBody("SlidingIce") {}

OriginalSlidingIce::~OriginalSlidingIce() = default;

// ------------------------------------------------------------------------------------------------
// [SECTION] set-up

void OriginalSlidingIce::apply_settings(const json& settings) {
    engine::CharacterBody::apply_settings(settings);
    if (!settings.is_object()) return;
    // A missing or non-object entry keeps the earlier value. read_record uses the definition only
    // on the first tree entry, so a definition applied later does not change the box, the push
    // axes or the zones.
    if (settings.contains("definition") && settings["definition"].is_object()) definition = settings["definition"];
    if (settings.contains("sounds") && settings["sounds"].is_object()) sounds = settings["sounds"];
}

void OriginalSlidingIce::read_record() {
    const std::string where = "snow.json: ice " + name();
    const json& boxes = JsonAccess::member(definition, "boxes");
    std::optional<GameSpace::WorldBox> first;
    // Only the first box counts. Its corners are offsets from the block's origin, since box_at
    // adds them to a position.
    if (boxes.is_array() && !boxes.empty()) first = GameSpace::original_box(boxes[0]);
    if (first) box = *first;
    else engine::Log::warning(where + ": bad field boxes; a 1 m block taken");
    const json& props = JsonAccess::member(definition, "props");
    // Any nonzero integer opens the axis; a field that does not read as an integer counts as 0 and
    // leaves it shut.
    push_x = engine::JsonAccess::as_int(JsonAccess::member(props, "0x4")).value_or(0) != 0;
    push_z = engine::JsonAccess::as_int(JsonAccess::member(props, "0x8")).value_or(0) != 0;
    if (const json& list = JsonAccess::member(definition, "zones"); list.is_array())
        for (size_t i = 0; i < list.size(); ++i) {
            if (const auto zone = GameSpace::original_box(list[i])) zones.push_back(*zone);
            else engine::Log::warning(where + ": bad field zones[" + std::to_string(i) + "]; skipped");
        }
}

void OriginalSlidingIce::on_enter_tree() {
    engine::CharacterBody::on_enter_tree();
    // The base class handles each entry, but the rest runs once: a second pass would add another
    // shape, another pair of sound players and another respawn connection.
    if (built_) return;
    built_ = true;
    read_record();
    set_collision_layer(WORLD_LAYER | CAMERA_LAYER);
    set_collision_mask(WORLD_LAYER);
    floor_snap_length = FLOOR_SNAP;
    set_physics_process_priority(PHYSICS_PRIORITY);
    const json& directory = JsonAccess::member(definition, "directory");
    if (directory.is_string() && !directory.get<std::string>().empty()) {
        auto model = OriginalCinematicActor::instantiate_model(directory.get<std::string>() + "/worn");
        visual = dynamic_cast<engine::Node3D*>(add_child(std::move(model)));
        if (auto* actor = dynamic_cast<OriginalCinematicActor*>(visual)) {
            actor->idle("");
            actor->sample_animation(RESTING_CLIP, 0.0);
        }
    }
    engine::Transform centre;
    // The box need not be centred on the origin, so the shape is shifted to its middle: corners
    // (-0.5, 0, -0.5) and (0.5, 1, 0.5) give centre (0, 0.5, 0) and half extents of 0.5. The lower
    // limit on the half extents covers a box with no thickness on some axis.
    centre.origin = (box.lower + box.upper) * 0.5f;
    add_shape(engine::Shape::box(glm::max(box.size() * 0.5f, engine::Vec3(engine::Shape::MIN_SIZE))), centre);
    for (auto** player : {&slide_sound, &knock_sound}) {
        *player = static_cast<engine::AudioPlayer3D*>(
            add_child(std::make_unique<engine::AudioPlayer3D>(player == &slide_sound ? "SlideSound" : "KnockSound")));
        (*player)->set_max_distance(SOUND_RANGE);
        (*player)->set_unit_size(SOUND_REFERENCE);
    }
    if (const std::string knock = sound_file(KNOCK_SOUND); !knock.empty()) knock_sound->set_stream_path(knock);
    if (engine::Node* level = parent()) wolf = engine::WeakRef<engine::Node>(level->find_child(WolfContract::NODE_NAME));
    add_to_group(WorldInteractableContract::GROUP);
    add_to_group(CHECKPOINT_GROUP);
    add_to_group(IceCube::GROUP);
    add_to_group(BlastTarget::GROUP);
    if (auto* w = dynamic_cast<WolfContract*>(wolf.get())) w->respawned().connect(this, [this] { reset_cube(); });
    set_physics_process(true);
    // With a tree, the home is taken by a deferred call rather than in the middle of this entry;
    // until it has run, `home` does not yet hold the block's place.
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { remember_home(); });
    else remember_home();
}

std::string OriginalSlidingIce::sound_file(const char* id) const {
    const json& file = JsonAccess::member(sounds, id);
    return file.is_string() ? file.get<std::string>() : std::string();
}

// Settles the block onto the first world surface its vertical ray meets and makes that place the
// home and the rail's origin. With no hit the block keeps its position. The wolf and all ice
// blocks are excluded, so the height comes from the ground and not from something standing in the
// ray.
void OriginalSlidingIce::remember_home() {
    if (const engine::PhysicsWorld* world = physics_world()) {
        engine::ExcludeList exclude{this};
        if (engine::Node* w = wolf.get()) exclude.push_back(w);
        if (engine::SceneTree* t = tree())
            for (engine::Node* cube : t->group_members(IceCube::GROUP)) exclude.push_back(cube);
        const engine::Vec3 p = global_position();
        if (const auto hit = world->intersect_ray(p + engine::Vec3(0, HOME_RAY_ABOVE, 0), p - engine::Vec3(0, HOME_RAY_BELOW, 0),
                                                  WORLD_LAYER, exclude))
            set_global_position(engine::Vec3(p.x, hit->point.y + HOME_CLEARANCE, p.z));
    }
    home = global_position();
    rail_origin = home;
}

// ------------------------------------------------------------------------------------------------
// [SECTION] the push

bool OriginalSlidingIce::can_interact(WolfBody& w) {
    // A sliding block refuses a new push, which keeps the rail, direction and rebound of the
    // running slide intact.
    if (speed != 0.0f) return false;
    if (!w.can_use_item() || !w.body().is_on_floor() || w.takeovers().carried_sheep.get()) return false;
    // The offset runs from block to wolf: its height must lie strictly inside the push band, and
    // reach is measured on the ground plane alone.
    const engine::Vec3 d = w.body().global_position() - global_position();
    return d.y > PUSH_MIN_HEIGHT && d.y < PUSH_MAX_HEIGHT && glm::length(flat(d)) < PUSH_REACH;
}

bool OriginalSlidingIce::interact(WolfBody& w) {
    if (!can_interact(w)) return false;
    const engine::Vec3 d = global_position() - w.body().global_position();
    // The push goes away from the wolf along the larger horizontal offset: a block at (0.9, 0,
    // -0.3) from the wolf gets +x. Equal offsets go to z.
    const engine::Vec3 axis = std::fabs(d.x) > std::fabs(d.z) ? engine::Vec3(d.x > 0.0f ? 1.0f : -1.0f, 0.0f, 0.0f)
                                                               : engine::Vec3(0.0f, 0.0f, d.z > 0.0f ? 1.0f : -1.0f);
    if (!allows_direction(axis)) return false;
    WolfActions* actions = w.companions().item_actions();
    if (!actions) return false;
    // The stages run after this method returns, so they hold the block weakly and do nothing if it
    // has gone by then.
    const engine::WeakRef<engine::Node> self(this);
    auto stages = std::make_shared<ActionStages>();
    ActionStage turn;
    turn.clip = PUSH_START;
    turn.enter = [self, actions] {
        if (auto* ice = dynamic_cast<engine::Node3D*>(self.get())) actions->face(ice->global_position());
    };
    ActionStage push;
    push.clip = PUSH_END;
    // The slide starts on entering the second stage, so the block stays at rest while the wolf
    // turns.
    push.enter = [self, axis] {
        if (auto* ice = dynamic_cast<OriginalSlidingIce*>(self.get())) ice->start_slide(axis);
    };
    stages->push_back(std::move(turn));
    stages->push_back(std::move(push));
    return actions->begin(stages);
}

// The record opens an axis for both directions at once; a zero vector is refused.
bool OriginalSlidingIce::allows_direction(const engine::Vec3& axis) const {
    if (axis.x != 0.0f) return push_x;
    if (axis.z != 0.0f) return push_z;
    return false;
}

bool OriginalSlidingIce::start_slide(const engine::Vec3& axis) {
    if (!is_unit_axis(axis) || !allows_direction(axis)) return false;
    // The rail is laid through the place where this push begins, and the rebound state of the last
    // slide is cleared so that this one has its own single rebound.
    rail_origin = global_position();
    direction = axis;
    speed = SLIDE_SPEED;
    bounced = false;
    rebound_remaining = 0.0f;
    return true;
}

// Keeps the coordinate along the slide and restores the one across it: sliding along x from (2, 0,
// 5), the point (3.1, 0, 5.02) becomes (3.1, 0, 5). Height is restored only on a fixed rail.
engine::Vec3 OriginalSlidingIce::rail_position(const engine::Vec3& point) const {
    engine::Vec3 out = point;
    if (direction.x != 0.0f) out.z = rail_origin.z;
    else out.x = rail_origin.x;
    if (fixed_rail()) out.y = rail_origin.y;
    return out;
}

bool OriginalSlidingIce::allowed(const engine::Vec3& point) const {
    // No zones means no limit. Otherwise one zone holding the point is enough; callers pass the
    // block's origin, so the box itself may reach past a zone's edge.
    if (zones.empty()) return true;
    return std::any_of(zones.begin(), zones.end(), [&](const GameSpace::WorldBox& zone) { return zone.holds(point); });
}

GameSpace::WorldBox OriginalSlidingIce::box_at(const engine::Vec3& point) const {
    return GameSpace::WorldBox{point + box.lower, point + box.upper};
}

// ------------------------------------------------------------------------------------------------
// [SECTION] riders

std::vector<engine::Node*> OriginalSlidingIce::riders() const {
    std::vector<engine::Node*> out;
    const engine::SceneTree* t = tree();
    if (!t) return out;
    // A rider is found by position, not by contact: its origin must lie over the box's footprint,
    // widened by the margin, and close to the top face. Held items and carried sheep are left out,
    // as the shift applied to riders would come on top of their carrier's own movement.
    const GameSpace::WorldBox top = box_at(global_position());
    const auto rides = [&](engine::Node* node) {
        auto* body = dynamic_cast<engine::Node3D*>(node);
        if (!body || node == this || body->world() != world() || !body->is_visible_in_tree()) return false;
        if (auto* item = dynamic_cast<GameItemContract*>(node); item && (item->holder() || !item->available())) return false;
        if (auto* sheep = dynamic_cast<SheepContract*>(node); sheep && sheep->carried_by()) return false;
        const engine::Vec3 p = body->global_position();
        return p.x >= top.lower.x - RIDER_MARGIN && p.x <= top.upper.x + RIDER_MARGIN && p.z >= top.lower.z - RIDER_MARGIN &&
               p.z <= top.upper.z + RIDER_MARGIN && std::fabs(p.y - top.upper.y) <= RIDER_HEIGHT;
    };
    // A node that is in two of these groups must be listed once, or physics_process would shift it
    // twice in one step.
    for (const char* group : {WolfContract::GROUP, SHEEP_GROUP, ITEMS_GROUP})
        for (engine::Node* node : t->group_members(group))
            if (rides(node) && std::find(out.begin(), out.end(), node) == out.end()) out.push_back(node);
    return out;
}

bool OriginalSlidingIce::is_rider(const engine::Node& actor) const {
    const auto current = riders();
    return std::find(current.begin(), current.end(), &actor) != current.end();
}

// Keeps `saved_riders` in step with who is aboard. A character body's platform layers are set to 0
// while it rides, because physics_process moves it by hand and carrying by the platform would add
// the same movement again.
void OriginalSlidingIce::update_riders(const std::vector<engine::Node*>& current) {
    const auto riding = [&](engine::Node* node) { return std::find(current.begin(), current.end(), node) != current.end(); };
    for (auto it = saved_riders.begin(); it != saved_riders.end();) {
        engine::Node* node = it->first.get();
        if (!node) {
            it = saved_riders.erase(it);
            continue;
        }
        if (!riding(node)) {
            // The rider has stepped off, so it gets back the layers it had before boarding.
            if (auto* body = dynamic_cast<engine::CharacterBody*>(node)) body->platform_floor_layers = it->second;
            it = saved_riders.erase(it);
            continue;
        }
        ++it;
    }
    for (engine::Node* node : current) {
        if (auto* body = dynamic_cast<engine::CharacterBody*>(node)) {
            // Layers are saved once per ride; saving again would store the 0 set here and lose the
            // rider's own value.
            const bool saved = std::any_of(saved_riders.begin(), saved_riders.end(), [&](const auto& s) { return s.first.get() == node; });
            if (!saved) {
                saved_riders.emplace_back(engine::WeakRef<engine::Node>(node), body->platform_floor_layers);
                body->platform_floor_layers = 0;
            }
        }
        if (auto* sheep = dynamic_cast<SheepContract*>(node)) sheep->set_moving_anchor(*this, SHEEP_ANCHOR_RADIUS);
    }
}

void OriginalSlidingIce::release_riders() {
    for (auto& [ref, layers] : saved_riders)
        if (auto* body = dynamic_cast<engine::CharacterBody*>(ref.get())) body->platform_floor_layers = layers;
    saved_riders.clear();
}

// ------------------------------------------------------------------------------------------------
// [SECTION] physics step

bool OriginalSlidingIce::push_running() const {
    // Both tests are needed: a busy wolf may be doing something else, and a push clip alone does
    // not show that an action is running.
    auto* w = dynamic_cast<WolfBody*>(wolf.get());
    if (!w) return false;
    WolfActions* actions = w->companions().item_actions();
    const std::string& clip = w->current_clip();
    return actions && actions->busy() && (clip == PUSH_START || clip == PUSH_END);
}

void OriginalSlidingIce::stop() {
    speed = 0.0f;
    velocity = engine::Vec3(0.0f);
}

void OriginalSlidingIce::start_rebound() {
    // The turn must come first, because aligned_rebound_distance looks for buttons along the new
    // direction.
    direction = -direction;
    rebound_remaining = aligned_rebound_distance();
    // From v² = 2ad, the speed that runs out exactly at the chosen distance: a deceleration of 2
    // over a distance of 4 gives 4.
    speed = std::sqrt(2.0f * REBOUND_DECELERATION * rebound_remaining);
    bounced = true;
    if (knock_sound && knock_sound->has_sound()) knock_sound->play();
}

// Returns the distance to the nearest suitable button on the way back, or `rebound_distance` if
// there is none. The `found` flag lets a button replace the default even when it is farther: with
// a default of 1.5 and usable buttons at 2.0 and 2.6, the result is 2.0.
float OriginalSlidingIce::aligned_rebound_distance() const {
    float best = rebound_distance;
    bool found = false;
    const engine::SceneTree* t = tree();
    if (!t) return best;
    const engine::Vec3 centre = global_position() + (box.lower + box.upper) * 0.5f;
    for (engine::Node* node : t->group_members(BUTTONS_GROUP)) {
        auto* button = dynamic_cast<OriginalPressureButton*>(node);
        if (!button || !button->enabled || button->world() != world()) continue;
        const engine::Vec3 at = button->global_position();
        if (std::fabs(at.y - bottom()) > BUTTON_MAX_HEIGHT) continue;
        const engine::Vec3 offset = flat(at - centre);
        // Splits the offset into a signed part along the slide and the rest across it: (3, 0, 0.2)
        // with direction +x gives 3 and 0.2. A button behind the block gives a negative `along`.
        const float along = glm::dot(offset, direction);
        const float lateral = glm::length(offset - direction * along);
        if (along < BUTTON_MIN_ALONG || along > BUTTON_ALIGNMENT_DISTANCE || lateral > BUTTON_MAX_LATERAL) continue;
        // The length is measured from the box's centre but tried from the origin, since the origin
        // is what the zones are tested against.
        if (!allowed(global_position() + direction * along)) continue;
        if (!found || along < best) best = along;
        found = true;
    }
    return best;
}

void OriginalSlidingIce::physics_process(double delta) {
    // 1. Under a cinematic lock the block waits, unless the lock is the push itself.
    if (auto* w = dynamic_cast<WolfBody*>(wolf.get()); w && w->cinematic_controls_locked() && !push_running()) return;
    // 2. Riders.
    const std::vector<engine::Node*> current = riders();
    // Runs at rest as well, so those who step off a standing block get their layers back and sheep
    // aboard keep their anchor.
    update_riders(current);
    // 3. At rest.
    if (speed <= 0.0f) {
        velocity = engine::Vec3(0.0f);
        fall_time = 0.0;
        play_slide(false);
        return;
    }
    const float dt = float(delta);
    // Taken before the move: a rebound that a wall starts later in this step leaves it false, so
    // the outward shift is not charged to the new rebound.
    bool rebounding = bounced;
    // 4. The travel speed; a rebound decelerates onto its end.
    float travel = speed;
    if (rebounding) {
        // The distance uses the mean of the old and new speed: 4 slowing by 2 per second over 0.5
        // s gives 3, a distance of 1.75 and a travel speed of 3.5. When the speed reaches 0, the
        // whole remainder is covered, so the block ends on its mark.
        const float next = std::max(0.0f, speed - REBOUND_DECELERATION * dt);
        const float distance = next == 0.0f ? rebound_remaining : std::min(rebound_remaining, (speed + next) * 0.5f * dt);
        travel = distance / dt;
        speed = next;
    }
    // 5. Gravity.
    fall_time += delta;
    velocity = direction * travel;
    // The fall speed grows with time off the floor between two limits; the lower one keeps
    // pressing the block down so that floor contact can be detected while it slides.
    velocity.y = -std::clamp(float(fall_time) * FALL_RATE, MIN_FALL, MAX_FALL);
    // 6. The edge of the zones one step ahead.
    const engine::Vec3 before = global_position();
    const auto ahead_allowed = [&](float s) { return allowed(before + direction * (s * dt)); };
    // On the way out the edge starts the rebound, and this same step already moves back; on the
    // way back it ends the slide.
    if (speed > 0.0f && !ahead_allowed(travel)) {
        if (!bounced) {
            start_rebound();
            rebounding = true;
        } else {
            speed = 0.0f;
        }
        travel = speed;
        velocity.x = direction.x * speed;
        velocity.z = direction.z * speed;
        // The lambda reads `direction` afresh, so after start_rebound this tests the reversed way.
        // If that also leaves the zones, the block stays where it is horizontally.
        if (!ahead_allowed(speed)) {
            speed = 0.0f;
            travel = 0.0f;
            velocity.x = velocity.z = 0.0f;
        }
    }
    // 7. The slide, with the riders out of its way, then back onto the rail.
    for (engine::Node* rider : current) add_collision_exception_with(rider);
    // Riders are excepted for the move alone, so they cannot obstruct the block that carries them
    // and are solid to it again afterwards.
    move_and_slide(delta);
    for (engine::Node* rider : current) remove_collision_exception_with(rider);
    // Read before the rail correction: placing the body from outside forgets its contacts.
    const bool on_floor = is_on_floor(), on_wall = is_on_wall();
    // Placed only when the rail really changes the position, since placing the block drops its
    // contacts.
    if (const engine::Vec3 railed = rail_position(global_position()); railed != global_position()) set_global_position(railed);
    // 8. A step out of the zones is undone.
    if (!allowed(global_position())) {
        // Catches what the look-ahead missed, such as a last rebound step whose speed is already
        // 0. Back at `before`, the shift below is zero and the riders stay put too.
        set_global_position(before);
        stop();
        fall_time = 0.0;
    }
    // 9. Landing, and the wall that starts the rebound.
    if (on_floor) fall_time = 0.0;
    if (speed > 0.0f && on_wall) {
        if (!bounced) start_rebound();
        else stop();
    }
    // 10. The rebound runs out.
    const engine::Vec3 shift = global_position() - before;
    if (rebounding) {
        // Only real progress along the rebound counts, so a blocked or backward step does not use
        // up distance.
        rebound_remaining -= std::max(0.0f, glm::dot(flat(shift), direction));
        if (rebound_remaining < REBOUND_END) {
            stop();
            rebound_remaining = 0.0f;
        }
    }
    // 11. The riders move with the block.
    for (engine::Node* rider : current) {
        auto* body = dynamic_cast<engine::Node3D*>(rider);
        if (!body) continue;
        // The shift is taken after the rail and zone corrections, so riders move exactly as far as
        // the block did. An item's home position is moved along with it.
        body->set_global_position(body->global_position() + shift);
        if (auto* item = dynamic_cast<WorldItemContract*>(rider)) item->set_home_position(body->global_position());
    }
    // 12. The slide sound.
    play_slide(speed > 0.0f);
}

void OriginalSlidingIce::play_slide(bool moving) {
    if (!slide_sound) return;
    if (!moving) {
        slide_sound->stop();
        return;
    }
    // Called on every step of a slide, so a sound already playing is left alone and not restarted.
    if (slide_sound->is_playing()) return;
    const std::string path = sound_file(SLIDE_SOUND);
    if (path.empty()) return;
    std::shared_ptr<engine::AudioStream> looping = LoopingStream::load(path);
    if (!looping) return;
    slide_sound->set_stream(looping);
    slide_sound->play();
}

// ------------------------------------------------------------------------------------------------
// [SECTION] checkpoints

void OriginalSlidingIce::reset_cube() {
    // Puts the block back at rest at home. Releasing the riders here matters because the block
    // leaves from under them, and their platform layers must not stay at 0.
    set_global_position(home);
    rail_origin = home;
    stop();
    bounced = false;
    rebound_remaining = 0.0f;
    fall_time = 0.0;
    if (slide_sound) slide_sound->stop();
    release_riders();
}

json OriginalSlidingIce::capture_world_state() const {
    const engine::Vec3 p = global_position();
    // Only the position is kept, so a block captured in mid-slide comes back at rest.
    return json{{"position", {p.x, p.y, p.z}}};
}

void OriginalSlidingIce::restore_world_state(const json& record) {
    // Resetting first means that a missing or invalid position simply leaves the block at home.
    reset_cube();
    engine::Vec3 saved;
    if (valid_saved_vector(JsonAccess::member(record, "position"), saved)) set_global_position(saved);
    engine::Vec3 p = global_position();
    if (fixed_rail()) {
        // On a fixed rail only the coordinate along it is taken from the record: with `push_x`,
        // home (1, 0, 5) and a saved (4, 0.3, 5.2) give (4, 0, 5).
        p.y = home.y;
        if (push_x) p.z = home.z;
        else p.x = home.x;
    }
    // A position outside the zones falls back to home, and the rail is then laid through whichever
    // place was used.
    if (!allowed(p)) p = home;
    set_global_position(p);
    rail_origin = p;
}

}  // namespace woolbane
