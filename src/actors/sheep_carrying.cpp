/*
 * Moves a sheep between standing free and hanging from the wolf's hand. A request is tested first,
 * then becomes a two-stage action of the wolf, and the sheep changes hands when the first stage
 * exits. The bond is stored at both ends, on the sheep and in the wolf's takeovers, together with
 * collision exceptions and the sheep's disabled box, so taking up and dropping must mirror each
 * other. While it lasts, one step moves the carrier and another sets the sheep's transform from
 * the hand. The stage callbacks hold sheep and wolf by weak references, since either may be gone
 * when they run.
 */
#include "actors/sheep_carrying.h"

#include <algorithm>
#include <cmath>
#include <memory>

#include "actors/original_flock.h"
#include "actors/original_sheep.h"
#include "models/original_cinematic_actor.h"
#include "engine/scene/scene_tree.h"
#include "data/game_space.h"
#include "contracts/wolf_actions.h"
#include "contracts/wolf_body.h"
#include "engine/physics/character_body.h"

namespace woolbane {

namespace {

using engine::math::flat_distance;

ActionStage stage(const char* clip) {
    ActionStage s;
    s.clip = clip;
    return s;
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// The lift test

bool SheepCarrying::can_interact(OriginalSheep& sheep, WolfBody& wolf) {
    // 1. Held, busy or unable.
    if (sheep.dulo_recovery_owner.get() || wolf.takeovers().carried_object.get()) return false;
    // Another sheep in hand refuses the request; this same sheep passes, so that it can be set
    // down.
    if (engine::Node* carried = wolf.takeovers().carried_sheep.get(); carried && carried != &sheep) return false;
    if (sheep.dead() || sheep.seesaw_arc || !wolf.can_use_item()) return false;
    // 2. The carrier may set it down while it stands.
    if (sheep.carried_by() == &wolf.body()) return wolf.body().is_on_floor();
    // 3. Someone else's, in the air, kept in the pen, or a hand already full.
    if (sheep.carried_by() || !wolf.body().is_on_floor() || wolf.held_item()) return false;
    if (const OriginalFlock* flock = sheep.flock_node(); flock && flock->restricted(sheep)) return false;
    // 4. Near, and in front unless right under the wolf.
    const engine::Vec3 here = wolf.body().global_position(), at = sheep.global_position();
    const float flat = flat_distance(here, at);
    if (flat > LIFT_REACH || std::fabs(at.y - here.y) > LIFT_HEIGHT) return false;
    // This close, the direction to the sheep says next to nothing, so the facing test is skipped.
    if (flat < LIFT_ANY_FACING) return true;
    const engine::Vec3 toward(at.x - here.x, 0.0f, at.z - here.z);
    const engine::Vec3 facing = wolf.item_facing();
    // Only the sign counts, so `toward` need not be normalized: the sheep must lie in the
    // half-plane ahead. Facing (0, 0, 1), an offset of (1, 0, 0.2) gives 0.2 and passes, while
    // (0.5, 0, -0.3) gives -0.3 and is refused.
    return facing.x * toward.x + facing.z * toward.z >= 0.0f;
}

bool SheepCarrying::interact(OriginalSheep& sheep, WolfBody& wolf) {
    if (!can_interact(sheep, wolf)) return false;
    // The test above has already refused a sheep with another carrier, so what is left is this
    // wolf's sheep or a free one.
    return sheep.carried_by() == &wolf.body() ? drop_staged(sheep, wolf) : lift(sheep, wolf);
}

// ------------------------------------------------------------------------------------------------
// Lifting

bool SheepCarrying::lift(OriginalSheep& sheep, WolfBody& wolf) {
    WolfActions* actions = wolf.companions().item_actions();
    if (!actions) return false;
    engine::WeakRef<OriginalSheep> held(&sheep);
    engine::WeakRef<engine::Node> carrier(&wolf.body());
    auto stages = std::make_shared<ActionStages>();
    ActionStage up = stage(LIFT_CLIP);
    // Reads the sheep's position when the stage starts, as it may have moved since the request.
    up.enter = [held, actions] {
        if (OriginalSheep* s = held.get()) actions->face(s->global_position());
    };
    // The sheep is attached at the end of the first clip, so it already hangs from the hand while
    // the second plays and place_carried can raise it.
    up.exit = [held, carrier] {
        OriginalSheep* s = held.get();
        auto* w = dynamic_cast<WolfBody*>(carrier.get());
        if (s && w) take_up(*s, *w);
    };
    stages->push_back(std::move(up));
    stages->push_back(stage(LIFT_END_CLIP));
    return actions->begin(stages);
}

void SheepCarrying::take_up(OriginalSheep& sheep, WolfBody& wolf) {
    sheep.forget_attraction();
    sheep.clear_moving_anchor();
    // The heading is kept relative to the wolf, and drop adds the wolf's yaw back. A sheep at 100
    // degrees lifted by a wolf at 30 keeps 70; set down by a wolf at 90, it faces 160.
    sheep.carry_heading = engine::math::wrap_angle(sheep.rotation().y - wolf.skeleton_yaw());
    sheep.carrier_ = engine::WeakRef<engine::Node>(&wolf.body());
    wolf.takeovers().carried_sheep = engine::WeakRef<engine::Node>(&sheep);
    sheep.carry_controller = wolf.make_carry_walk();
    if (OriginalCinematicActor* s = sheep.sleeping_visual()) s->set_visible(false);
    if (OriginalCinematicActor* v = sheep.visual()) v->set_visible(true);
    sheep.stop_voice();
    // Set on both bodies, so that neither is blocked by the other; drop removes both.
    sheep.add_collision_exception_with(&wolf.body());
    wolf.body().add_collision_exception_with(&sheep);
    sheep.set_box_enabled(false);
    sheep.set_clip_speed(1.0);
    sheep.restart_clip("stand2");
}

void SheepCarrying::move_carrier(OriginalSheep& sheep, double delta) {
    // take_up normally makes the controller; this makes one when a carried sheep has none.
    if (!sheep.carry_controller) {
        const WolfBody* wolf = sheep.carrier();
        if (!wolf) return;
        sheep.carry_controller = wolf->make_carry_walk();
    }
    sheep.carry_controller->step(sheep, delta);
}

// ------------------------------------------------------------------------------------------------
// Setting down

bool SheepCarrying::drop_staged(OriginalSheep& sheep, WolfBody& wolf) {
    WolfActions* actions = wolf.companions().item_actions();
    if (!actions) return false;
    engine::WeakRef<OriginalSheep> held(&sheep);
    engine::WeakRef<engine::Node> carrier(&wolf.body());
    auto stages = std::make_shared<ActionStages>();
    // The exit callback is stored in this very list. A shared pointer in it would make the list
    // own itself and never be freed.
    std::weak_ptr<ActionStages> list = stages;
    ActionStage down = stage(DROP_CLIP);
    down.enter = [held] {
        if (OriginalSheep* s = held.get()) s->restart_clip("stand2");
    };
    down.exit = [held, carrier, list] {
        OriginalSheep* s = held.get();
        auto* w = dynamic_cast<WolfBody*>(carrier.get());
        if (!s || !w) return;
        // Looked up as the clip ends, from where the wolf stands then.
        const std::optional<Placement> spot = w->placement_for(s, false);
        if (!spot) {
            // No room in front: the sheep stays up and the wolf pauses with it.
            s->restart_clip("stand8");
            // Replaces the coming "sheep_drop_end" stage with a short carry idle, since nothing
            // was set down. Entry 0, which owns the running callback, is left alone.
            if (auto stages = list.lock(); stages && stages->size() > 1) {
                ActionStage pause = stage(CARRY_IDLE_CLIP);
                pause.duration = NO_ROOM_PAUSE;
                (*stages)[1] = std::move(pause);
            }
            return;
        }
        // drop goes first because it writes a transform of its own; the chosen spot then replaces
        // the position.
        drop(*s);
        s->set_global_position(spot->position);
        w->follow_support(*s, *spot);
    };
    stages->push_back(std::move(down));
    stages->push_back(stage(DROP_END_CLIP));
    return actions->begin(stages);
}

void SheepCarrying::drop(OriginalSheep& sheep) {
    // Fetched before the reference is cleared below, as the rest of the method still needs the
    // wolf.
    WolfBody* wolf = sheep.carrier();
    if (!sheep.carried_by()) return;
    sheep.forget_attraction();
    sheep.carrier_.reset();
    sheep.carry_controller.reset();
    if (!wolf) return;
    // Cleared only if it still names this sheep, so a bond with another one survives.
    if (wolf->takeovers().carried_sheep.get() == &sheep) wolf->takeovers().carried_sheep.reset();
    const engine::Vec3 facing = wolf->item_facing();
    // A wolf facing straight up or down has no flat direction, and +z stands in for it.
    const engine::Vec3 flat = engine::math::safe_normalized(engine::Vec3(facing.x, 0.0f, facing.z), engine::Vec3(0, 0, 1));
    // Upright, in front of the wolf at the wolf's own height. A wolf at (2, 0, 3) facing +x puts
    // the sheep at (2.85, 0, 3).
    sheep.set_global_transform(engine::Transform(engine::math::basis_from_euler(engine::Vec3(
                                                     0.0f, wolf->skeleton_yaw() + sheep.carry_heading, 0.0f)),
                                                 wolf->body().global_position() + flat * DROP_FORWARD));
    sheep.velocity = engine::Vec3(0.0f);
    sheep.set_clip_speed(1.0);
    sheep.restart_clip("stand1");
    // Undoes take_up: left in place, the exceptions would let wolf and sheep pass through each
    // other after the drop.
    sheep.remove_collision_exception_with(&wolf->body());
    wolf->body().remove_collision_exception_with(&sheep);
    sheep.set_box_enabled(true);
}

// Begins a staged drop whose target is fixed in advance. False means that the sheep has no wolf as
// carrier or the action did not begin; the sheep is then still carried.
bool SheepCarrying::put_down_at_goal(OriginalSheep& sheep, std::function<void()> done) {
    WolfBody* wolf = sheep.carrier();
    if (!wolf) return false;
    WolfActions* actions = wolf->companions().item_actions();
    // Two tries for a placement, then the ground position the wolf supplies, raised by 5 mm. There
    // is thus always a target, and this drop has no pause for lack of room.
    std::optional<Placement> spot = wolf->placement_for(&sheep, false);
    if (!spot) spot = wolf->placement_for(&sheep, true);
    const engine::Vec3 target = spot ? spot->position
                                     : wolf->respawn_ground_position(wolf->body().global_position()) +
                                           engine::Vec3(0.0f, GOAL_SPOT_LIFT, 0.0f);
    // place_carried reads this to glide the sheep to the spot while the clip plays.
    sheep.goal_putdown_target = target;
    engine::WeakRef<OriginalSheep> held(&sheep);
    auto stages = std::make_shared<ActionStages>();
    ActionStage down = stage(DROP_CLIP);
    down.enter = [held] {
        if (OriginalSheep* s = held.get()) s->restart_clip("stand2");
    };
    down.exit = [held, target] {
        OriginalSheep* s = held.get();
        if (!s) return;
        // Same order as in drop_staged: let go first, then overwrite the position.
        drop(*s);
        s->set_global_position(target);
        s->goal_putdown_target.reset();
    };
    stages->push_back(std::move(down));
    stages->push_back(stage(DROP_END_CLIP));
    if (actions && actions->begin(stages, {}, std::move(done))) return true;
    // A target left behind would pull a later ordinary drop toward the goal.
    sheep.goal_putdown_target.reset();
    return false;
}

// ------------------------------------------------------------------------------------------------
// On the wolf's hand

float SheepCarrying::clip_share(const WolfBody& wolf, const char* clip, bool& playing) {
    // `playing` tells a clip at its very start from one that is not playing, as both give 0.
    playing = wolf.current_clip() == clip;
    if (!playing) return 0.0f;
    const float length = wolf.clip_length(clip);
    // A clip without length counts as finished.
    return length > 0.0f ? std::clamp(wolf.clip_position() / length, 0.0f, 1.0f) : 1.0f;
}

void SheepCarrying::place_carried(OriginalSheep& sheep) {
    const WolfBody* wolf = sheep.carrier();
    // While the guard holds the sheep, the hand must not move it.
    if (!wolf || sheep.dulo_recovery_owner.get()) return;
    sheep.set_clip_speed(1.0);
    // The wolf's root and hand joints; a wolf without a skin carries it at its hand's fallback point.
    engine::Basis basis = engine::math::basis_from_euler(engine::Vec3(0.0f, wolf->skeleton_yaw(), 0.0f));
    engine::Vec3 hand = wolf->item_hand_position();
    const auto root = wolf->joint_world_transform(ROOT_JOINT);
    const auto joint = wolf->joint_world_transform(HAND_JOINT);
    // Both joints or neither: orientation and hand position are not mixed with the fallback
    // values.
    if (root && joint) {
        basis = root->basis * GameSpace::EXPORT_TO_WORLD;
        hand = joint->origin;
    }
    float lift = sheep.carry_visual_lift;
    bool dropping = false, lifting = false;
    const float drop_share = clip_share(*wolf, DROP_CLIP, dropping);
    const float lift_share = clip_share(*wolf, LIFT_END_CLIP, lifting);
    // The extra height fades out over the drop and grows over the end of the lift. With a lift of
    // 0.4, a quarter of the way through gives 0.3 when dropping and 0.1 when lifting.
    if (dropping) lift *= 1.0f - drop_share;
    else if (lifting) lift *= lift_share;
    const engine::Vec3 up = engine::math::safe_normalized(basis[1], engine::Vec3(0, 1, 0));
    // Turns about the root's own up axis, so the sheep leans with the wolf and keeps its heading.
    const engine::Basis turned = engine::math::basis_from_axis_angle(up, sheep.carry_heading) * basis;
    // The hand offset follows the tilted basis, while the extra lift is straight up in the world.
    engine::Vec3 origin = hand + basis * engine::Vec3(0.0f, -HAND_DROP, 0.0f) + engine::Vec3(0.0f, lift, 0.0f);
    // No pull up to a share of 0.55, half the way at 0.775 and all of it at 1, so the sheep is
    // already at the target when the exit callback puts it there.
    if (sheep.goal_putdown_target && dropping)
        origin += (*sheep.goal_putdown_target - origin) * engine::math::smoothstep(GOAL_GLIDE_START, 1.0f, drop_share);
    sheep.set_global_transform(engine::Transform(turned, origin));
}

}  // namespace woolbane
