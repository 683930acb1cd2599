/*
 * Runs a decorative bird as a state machine that process() advances once a frame, sampling each
 * pose by hand from `elapsed`. LEAVE doubles as the hidden waiting state: once its clip is over,
 * it looks for the zone that holds the wolf and hands over to appear(). After that circle() and
 * fly() pass control to each other until one of them finds the bird outside its zone. The steps
 * set `elapsed` back to zero, so one clock serves as both clip time and state time. set_player()
 * has to come before the bird enters the tree, because the respawn signal is connected only there.
 */
#include "actors/original_ambient_bird.h"

#include <cmath>

#include "actors/creature_records.h"
#include "models/original_cinematic_actor.h"
#include "engine/io/field_reader.h"
#include "engine/render/visible_on_screen_notifier.h"
#include "data/level_data_reader.h"
#include "contracts/wolf_contract.h"

namespace woolbane {

using BirdState = OriginalAmbientBird::State;
using nlohmann::json;

OriginalAmbientBird::OriginalAmbientBird(std::string name) : engine::Node3D(std::move(name)) {}

OriginalAmbientBird::~OriginalAmbientBird() = default;

std::unique_ptr<OriginalAmbientBird> OriginalAmbientBird::create(const json& record, const std::string& source) {
    engine::FieldReader r(record, source);
    const int64_t res = r.get_int("res", 0, LevelDataReader::MAX_RESOURCE_ID);
    std::string directory = r.get_string("directory");
    const json zones = CreatureRecords::zone_list(r, "zones", true);
    if (!r.ok()) {
        r.warn();
        return nullptr;
    }
    auto bird = std::make_unique<OriginalAmbientBird>();
    bird->definition = record;
    bird->directory = std::move(directory);
    // The optional is dereferenced without a test, so every zone that gets past the reader's
    // checks above has to convert here.
    for (const json& zone : zones) bird->zones.push_back(*GameSpace::original_box(zone));
    CreatureRecords::seed(*bird, res, bird->rng);
    return bird;
}

void OriginalAmbientBird::set_player(engine::Node* wolf) { player_ = engine::WeakRef<engine::Node>(wolf); }

OriginalCinematicActor* OriginalAmbientBird::visual() const { return visual_.get(); }
engine::VisibleOnScreenNotifier* OriginalAmbientBird::view_test() const { return view_test_.get(); }

void OriginalAmbientBird::set_yaw(float radians) {
    yaw_ = radians;
    set_rotation(engine::Vec3(UPRIGHT_PITCH, yaw_, 0.0f));
}

void OriginalAmbientBird::on_enter_tree() {
    engine::Node3D::on_enter_tree();
    // Entering the tree again must not add a second notifier or connect the respawn signal twice.
    if (set_up_) return;
    set_up_ = true;
    add_to_group(GROUP);
    visual_ = engine::WeakRef<OriginalCinematicActor>(CreatureRecords::attach_posed_model(*this, directory + "/worn"));
    auto* view = add_new_child<engine::VisibleOnScreenNotifier>("OnScreen");
    view->aabb = engine::Aabb(engine::Vec3(-0.5f * VIEW_CUBE), engine::Vec3(VIEW_CUBE));
    view_test_ = engine::WeakRef<engine::VisibleOnScreenNotifier>(view);
    set_yaw(yaw_);
    if (auto* wolf = dynamic_cast<WolfContract*>(player_.get())) wolf->respawned().connect(this, [this] { leave(); });
    // The bird starts hidden in LEAVE, so its first search for the wolf comes after one clip
    // length has passed unseen.
    leave();
    show_model(false);
}

bool OriginalAmbientBird::contains(const engine::Vec3& point) const {
    return zone_index >= 0 && zone_index < int(zones.size()) && zones[size_t(zone_index)].holds(point, false);
}

void OriginalAmbientBird::pose(const std::string& clip, bool looping) {
    if (OriginalCinematicActor* v = visual()) v->sample_animation(clip, elapsed, looping);
}

void OriginalAmbientBird::show_model(bool shown) {
    if (OriginalCinematicActor* v = visual()) v->set_visible(shown);
}

bool OriginalAmbientBird::chance() { return rng.randf() < 0.5f; }

// ------------------------------------------------------------------------------------------------
// Steps

void OriginalAmbientBird::leave() {
    state = BirdState::LEAVE;
    elapsed = 0.0;
    pose(LEAVE_CLIP, false);
}

// Position, arc centre, direction and yaw have to agree. With the zone's centre at x = 0 the arc's
// centre is at x = 4, the first radius is (-4, 0, 0) and a positive direction carries the bird
// towards -z, which is where a yaw of PI faces. Flipping the offset or the direction alone would
// make it fly backwards.
void OriginalAmbientBird::appear(int index) {
    zone_index = index;
    const GameSpace::WorldBox& zone = zones[size_t(index)];
    set_global_position((zone.lower + zone.upper) * 0.5f);
    centre = global_position() + engine::Vec3(CENTRE_OFFSET, 0.0f, 0.0f);
    direction = 1.0f;
    set_yaw(engine::PI);
    offscreen_ticks = 0;
    state = BirdState::APPEAR_WAIT;
    elapsed = 0.0;
    show_model(true);
}

void OriginalAmbientBird::circle(bool reverse) {
    const engine::Vec3 here = global_position();
    if (!contains(here)) {
        leave();
        return;
    }
    if (reverse) {
        // Mirroring the centre through the bird while flipping the direction leaves its velocity
        // unchanged, so the path bends the other way without a kink. A bird at x = 0 circling x =
        // 4 goes on around x = -4.
        centre = 2.0f * here - centre;
        direction = -direction;
    }
    // Measured from where the bird really is, so the last frame's overshoot of the previous arc
    // causes no jump.
    radius = here - centre;
    angle = 0.0f;
    elapsed = 0.0;
    state = BirdState::CIRCLE;
    pose(CIRCLE_CLIP, true);
}

void OriginalAmbientBird::fly(bool up) {
    const engine::Vec3 here = global_position();
    if (!contains(here)) {
        leave();
        return;
    }
    // The flight keeps to the world axis nearest the bird's heading.
    const float heading = engine::math::wrapf(-yaw(), 0.0f, engine::TAU);
    // +z covers the sector that wraps through zero, from 7/4 PI round to PI/4. After the first arc
    // the yaw is about PI/2, the heading 3/2 PI, and the axis +x, the way the bird was already
    // going.
    engine::Vec3 axis(0.0f, 0.0f, 1.0f);
    if (heading >= engine::PI / 4 && heading < 3 * engine::PI / 4) axis = engine::Vec3(-1.0f, 0.0f, 0.0f);
    else if (heading >= 3 * engine::PI / 4 && heading < 5 * engine::PI / 4) axis = engine::Vec3(0.0f, 0.0f, -1.0f);
    else if (heading >= 5 * engine::PI / 4 && heading < 7 * engine::PI / 4) axis = engine::Vec3(1.0f, 0.0f, 0.0f);
    // The climb covers 5 m forward and 1 m up in its second, the descent 6 m forward and 0.99 m
    // down in its 1.5 seconds, so the bird ends almost at its old height. The yaw doesn't change
    // in flight, so both legs pick the same axis.
    if (up) {
        velocity = axis * TAKEOFF_SPEED + engine::Vec3(0.0f, TAKEOFF_RISE, 0.0f);
        state = BirdState::TAKEOFF;
        takeoff = here;
    } else {
        velocity = axis * DESCENT_SPEED - engine::Vec3(0.0f, DESCENT_SINK, 0.0f);
        state = BirdState::DESCEND;
    }
    elapsed = 0.0;
}

// ------------------------------------------------------------------------------------------------
// The frame update

void OriginalAmbientBird::process(double delta) {
    elapsed += delta;
    switch (state) {
        case BirdState::LEAVE: {
            pose(LEAVE_CLIP, false);
            const OriginalCinematicActor* v = visual();
            const RigClip* clip = v ? v->rig().clip(LEAVE_CLIP) : nullptr;
            // Without a model or the clip the duration counts as zero and the search starts at
            // once. It then repeats every frame, and the first zone in record order that holds the
            // wolf wins.
            if (elapsed < (clip ? clip->duration : 0.0)) break;
            show_model(false);
            const auto* wolf = dynamic_cast<const engine::Node3D*>(player_.get());
            if (!wolf) break;
            for (size_t i = 0; i < zones.size(); ++i) {
                if (!zones[i].holds(wolf->global_position(), false)) continue;
                appear(int(i));
                break;
            }
            break;
        }
        case BirdState::APPEAR_WAIT:
            // It shows itself where nobody is looking: it starts once it has been out of view.
            if (offscreen_ticks >= OFF_SCREEN_FRAMES) circle();
            else if (!view_test() || !view_test()->is_on_screen()) ++offscreen_ticks;
            break;
        case BirdState::CIRCLE: {
            const float step = direction * ARC_SPEED * float(delta);
            // The position is rebuilt from the total angle and the fixed radius, so rounding
            // doesn't build up along the arc. An arc lasts 1023 / 550, about 1.86 seconds.
            angle += step;
            set_yaw(yaw() - step);
            const engine::Vec3 turned = glm::angleAxis(-angle, engine::Vec3(0.0f, 1.0f, 0.0f)) * radius;
            const engine::Vec3 here = global_position();
            set_global_position(engine::Vec3(centre.x + turned.x, here.y, centre.z + turned.z));
            pose(CIRCLE_CLIP, true);
            if (std::fabs(angle) < ARC_LENGTH) break;
            // Half the time a flight follows; otherwise another arc does, reversed in half of
            // those cases, so each kind of arc has a chance of one in four.
            if (chance()) circle(chance());
            else fly(true);
            break;
        }
        case BirdState::TAKEOFF:
        case BirdState::DESCEND:
            set_global_position(global_position() + velocity * float(delta));
            pose(state == BirdState::TAKEOFF ? TAKEOFF_CLIP : DESCENT_CLIP, true);
            if (state == BirdState::TAKEOFF && elapsed >= TAKEOFF_SECONDS) {
                // fly() tests the zone again at the top of the climb, so a bird that has climbed
                // out of it leaves from the air.
                fly(false);
            } else if (state == BirdState::DESCEND && elapsed >= DESCENT_SECONDS) {
                // Moving the centre by the whole flight gives the next arc the radius the bird had
                // at takeoff, which still fits its unchanged yaw.
                centre += global_position() - takeoff;
                circle(chance());
            }
            break;
    }
}

}  // namespace woolbane
