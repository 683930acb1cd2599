// The wolf's takeover chain, in its fixed order.
#include "player/tovik_takeover_chain.h"

#include "player/tovik_controller.h"
#include "contracts/wolf_held_item.h"
#include "contracts/wolf_motion_link.h"

namespace woolbane {

namespace {

// The held item of one of the given classes, or nullptr.
WolfHeldItem* held_of(const TovikController& wolf, std::initializer_list<int> classes) {
    WolfHeldItem* item = wolf.held_item();
    if (!item) return nullptr;
    for (int c : classes)
        if (item->item_class() == c) return item;
    return nullptr;
}

// Standing still under gravity: no horizontal speed, then the slide move.
void hold_in_place(TovikController& wolf, double delta) {
    // The vertical speed is left alone, so a wolf held in mid-air goes on falling and gathers
    // speed from apply_gravity().
    wolf.velocity.x = 0.0f;
    wolf.velocity.z = 0.0f;
    wolf.apply_gravity(delta);
    wolf.move_and_slide(delta);
}

}  // namespace

// A link that returns false passes the step on; after the first true the later links are not
// called, so their work for this step does not happen.
bool TovikTakeoverChain::run(TovikController& wolf, double delta) {
    using Link = bool (*)(TovikController&, double);
    // The order decides who wins when several could claim. The umbrella link comes before
    // blowing_item, which also accepts the umbrella and so sees it just in steps that
    // step_umbrella() declined. An active fan on the floor likewise comes before the tutorial
    // hold.
    static constexpr Link LINKS[] = {
        umbrella,     climb,          elastic_pull,  water,  slopes,        rising_bush,    pushed_rock,
        blowing_item, tutorial_hold,  mine_detector, playing_flute, rocket, carried_sheep, carried_object,
    };
    for (Link link : LINKS)
        if (link(wolf, delta)) return true;
    return false;
}

bool TovikTakeoverChain::umbrella(TovikController& wolf, double delta) {
    WolfHeldItem* item = held_of(wolf, {WolfHeldItem::UMBRELLA});
    return item && item->step_umbrella(wolf, delta);
}

bool TovikTakeoverChain::climb(TovikController& wolf, double delta) {
    return wolf.climb_motion && wolf.climb_motion->step(wolf, delta);
}

// Once the link resolves, the step is claimed without asking the object; the same holds for the
// pushed rock, the rocket and the carried things.
bool TovikTakeoverChain::elastic_pull(TovikController& wolf, double delta) {
    WolfMotionLink* link = TovikController::link_of(wolf.elastic_pull_controller);
    if (!link) return false;
    link->step_pull(wolf, delta);
    return true;
}

bool TovikTakeoverChain::water(TovikController& wolf, double delta) {
    return wolf.water_motion && wolf.water_motion->step(wolf, delta);
}

bool TovikTakeoverChain::slopes(TovikController& wolf, double delta) {
    engine::SceneTree* tree = wolf.tree();
    if (!tree) return false;
    for (engine::Node* member : tree->group_members(SLOPES_GROUP)) {
        // The group spans the whole tree, so slopes that are not siblings of the wolf are passed
        // over. Those left are asked in group order until one claims the step.
        if (member->parent() != wolf.parent()) continue;
        auto* link = dynamic_cast<WolfMotionLink*>(member);
        if (link && link->step_player(wolf, delta)) return true;
    }
    return false;
}

bool TovikTakeoverChain::rising_bush(TovikController& wolf, double delta) {
    WolfMotionLink* bush = TovikController::link_of(wolf.active_bush);
    // A bush that is set but no longer rising lets the step pass on to the links after it.
    if (!bush || !bush->is_rising()) return false;
    hold_in_place(wolf, delta);
    return true;
}

bool TovikTakeoverChain::pushed_rock(TovikController& wolf, double delta) {
    WolfMotionLink* rock = TovikController::link_of(wolf.push_target);
    if (!rock) return false;
    rock->step_pusher(wolf, delta);
    return true;
}

bool TovikTakeoverChain::blowing_item(TovikController& wolf, double delta) {
    WolfHeldItem* item = held_of(wolf, {WolfHeldItem::FAN, WolfHeldItem::HAIR_DRYER, WolfHeldItem::UMBRELLA});
    // In the air the link declines, so a wolf with a running fan can still be moved by a later
    // link or its own locomotion.
    if (!item || !item->is_active() || !wolf.is_on_floor()) return false;
    const engine::Vec2 input = wolf.move_vector();
    bool turning = false;
    if (glm::length(input) >= TovikController::FAN_INPUT_MIN) {
        const engine::Basis basis = wolf.movement_camera_basis();
        // Input x runs along the camera's right axis and y along its backward axis. With an
        // unturned camera, input (1, 0) gives direction (1, 0, 0) and a target yaw of 90 degrees.
        const engine::Vec3 dir = basis[0] * input.x + basis[2] * input.y;
        const float target = std::atan2(dir.x, dir.z);
        // The cap at 1 keeps a long step from turning past the target.
        const float weight = std::min(1.0f, TovikController::FAN_TURN_RATE * float(delta));
        wolf.set_skeleton_yaw(engine::math::lerp_angle(wolf.skeleton_yaw(), target, weight));
        turning = true;
    }
    const char* clip = turning ? "fan_blow_turn" : "fan_blow_idle";
    // The clip is started on a change alone, so play_anim() is not called again in each step of
    // the same pose.
    if (wolf.current_clip() != clip) wolf.play_anim(clip);
    // Gravity is left out here, unlike in hold_in_place(); the floor test above has made sure that
    // the wolf stands on something.
    wolf.velocity = engine::Vec3(0.0f);
    wolf.move_and_slide(delta);
    return true;
}

bool TovikTakeoverChain::tutorial_hold(TovikController& wolf, double delta) {
    if (!wolf.tutorial_movement_locked()) return false;
    hold_in_place(wolf, delta);
    return true;
}

bool TovikTakeoverChain::mine_detector(TovikController& wolf, double delta) {
    WolfHeldItem* item = held_of(wolf, {WolfHeldItem::MINE_DETECTOR});
    return item && item->step_player(wolf, delta);
}

bool TovikTakeoverChain::playing_flute(TovikController& wolf, double delta) {
    WolfHeldItem* item = held_of(wolf, {WolfHeldItem::FLUTE});
    // The flute must be active before it is asked, while the mine detector above is asked whenever
    // it is held and decides for itself.
    return item && item->is_active() && item->step_player(wolf, delta);
}

bool TovikTakeoverChain::rocket(TovikController& wolf, double delta) {
    WolfMotionLink* rocket = TovikController::link_of(wolf.active_rocket);
    if (!rocket) return false;
    // The dust ages without emitting while the rocket flies.
    wolf.companions().update_dust(delta, false, wolf.global_position(), wolf.item_facing(), 0.0f, wolf.run_speed);
    // The flight reads the raw move vector and the run button, so the rocket, not the wolf's
    // locomotion, interprets the input for this step.
    rocket->flight_step(delta, wolf.move_vector(), wolf.action_pressed("run"));
    return true;
}

bool TovikTakeoverChain::carried_sheep(TovikController& wolf, double delta) {
    WolfMotionLink* sheep = TovikController::link_of(wolf.carried_sheep);
    if (!sheep) return false;
    sheep->move_carrier(delta);
    return true;
}

bool TovikTakeoverChain::carried_object(TovikController& wolf, double delta) {
    WolfMotionLink* object = TovikController::link_of(wolf.carried_object);
    if (!object) return false;
    object->move_carrier(delta);
    return true;
}

}  // namespace woolbane
