// The placement probe and the moving-support hand-over.
#include "player/original_placement.h"

#include <algorithm>

#include "contracts/game_item_contract.h"
#include "contracts/sheep_contract.h"
#include "engine/physics/animatable_body.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"
#include "engine/physics/shape.h"
#include "contracts/seesaw_surface.h"
#include "contracts/wolf_body.h"
#include "engine/scene/scene_tree.h"

namespace woolbane {

namespace {

// One ray hit: where it landed, how upright the surface is there, and the node that was hit, which
// may become the support.
struct Ground {
    engine::Vec3 point{0.0f};
    float normal_y = 1.0f;
    engine::Node* body = nullptr;
};

// The ground straight below `from` within `length`, when it is flat enough.
std::optional<Ground> ground_below(const engine::PhysicsWorld& space, const engine::Vec3& from, float length,
                                   const engine::ExcludeList& exclude) {
    const auto hit = space.intersect_ray(from, from - engine::Vec3(0.0f, length, 0.0f), OriginalPlacement::GROUND_LAYER,
                                         exclude);
    // Only the first hit counts, so a steep surface rejects the spot even with flat ground below
    // it.
    if (!hit || hit->normal.y < OriginalPlacement::MIN_NORMAL_Y) return std::nullopt;
    return Ground{hit->point, hit->normal.y, hit->collider};
}

}  // namespace

std::optional<Placement> OriginalPlacement::probe(const WolfBody& wolf, engine::Node* object, bool at_feet) {
    const engine::CharacterBody& actor = wolf.body();
    const engine::PhysicsWorld* space = actor.physics_world();
    if (!space) return std::nullopt;
    // 1. Where to look from.
    const engine::Vec3 feet = actor.global_position();
    engine::Vec3 facing = wolf.item_facing();
    facing.y = 0.0f;
    // A facing that is straight up or down has no horizontal part left, so +Z stands in for it.
    facing = engine::math::safe_normalized(facing, engine::Vec3(0.0f, 0.0f, 1.0f));
    const engine::Vec3 start = at_feet ? feet + engine::Vec3(0.0f, FEET_RAISE, 0.0f)
                                       : feet + engine::Vec3(0.0f, FRONT_RAISE, 0.0f) + facing * FRONT_DISTANCE;
    // 2. What never blocks a placement.
    engine::ExcludeList exclude{const_cast<engine::CharacterBody*>(&actor)};
    if (object) exclude.push_back(object);
    // Character bodies of these groups are ignored unless they are moving supports, which must
    // stay hittable so that an object can be put on them.
    if (engine::SceneTree* tree = actor.tree())
        for (const char* group : {"grounded_npcs", "sheep_targets"})
            for (engine::Node* member : tree->group_members(group))
                if (dynamic_cast<engine::CharacterBody*>(member) && !member->is_in_group(MOVING_SUPPORTS))
                    exclude.push_back(member);
    // 3 and 4. Ground under the spot.
    const std::optional<Ground> ground = ground_below(*space, start, at_feet ? FEET_RAY : FRONT_RAY, exclude);
    if (!ground) return std::nullopt;
    engine::Vec3 destination = ground->point + engine::Vec3(0.0f, BASE_LIFT, 0.0f);
    // 5. A sheep needs ground under its four corners too.
    const bool sheep = dynamic_cast<SheepContract*>(object) != nullptr;
    if (sheep) {
        for (const float dx : {-SHEEP_CORNER, SHEEP_CORNER})
            for (const float dz : {-SHEEP_CORNER, SHEEP_CORNER}) {
                const auto corner = ground_below(*space, start + engine::Vec3(dx, 0.0f, dz), FRONT_RAY, exclude);
                if (!corner) return std::nullopt;
                // The sheep is set at the height of its highest corner: with 1.0 at the centre and
                // 1.2 at one corner, the base is 1.2 plus BASE_LIFT. One corner without flat
                // ground refuses the placement.
                destination.y = std::max(destination.y, corner->point.y + BASE_LIFT);
            }
    }
    // 6. The shape that must find room.
    std::shared_ptr<engine::Shape> shape;
    float lift = 0.0f;
    if (sheep) {
        shape = engine::Shape::box(SHEEP_HALF_EXTENTS);
        lift = SHEEP_BOX_CENTRE;
    } else {
        shape = engine::Shape::sphere(PROBE_RADIUS);
        // On a slope a sphere's centre must be radius / normal_y above the ground point to touch
        // without sinking in. A radius of 0.2 and a normal_y of 0.8 give 0.25, and the clearance
        // is added to that.
        lift = PROBE_RADIUS / std::max(ground->normal_y, MIN_NORMAL_Y) + PROBE_CLEARANCE;
    }
    // Tests the chosen shape with its base at the point; a single hit is enough to refuse.
    auto blocked = [&](const engine::Vec3& point) {
        const engine::Transform at(engine::Basis(1.0f), point + engine::Vec3(0.0f, lift, 0.0f));
        return !space->intersect_shape(*shape, at, GROUND_LAYER, exclude, SHAPE_MARGIN, 1).empty();
    };
    // 7. The way there, from the spot back toward the wolf.
    for (int i = 0; i < WAY_SAMPLES; ++i) {
        // Sample 0 is the start itself and the wolf's feet are never reached: four samples would
        // lie at 0, 0.25, 0.5 and 0.75 of the way.
        engine::Vec3 point = start + (feet - start) * (float(i) / float(WAY_SAMPLES));
        // No sample lies below the destination's height, so the ground beneath the path is less
        // likely to count as an obstacle.
        point.y = std::max(point.y, destination.y);
        if (blocked(point)) return std::nullopt;
    }
    // 8 and 9. The spot itself.
    if (blocked(destination)) return std::nullopt;
    return Placement{destination, engine::WeakRef<engine::Node>(ground->body)};
}

OriginalPlacement::FollowerFactory& OriginalPlacement::follower_factory() {
    // The factory is empty until someone assigns it through this reference, and follow_support()
    // then adds no follower.
    static FollowerFactory factory;
    return factory;
}

void OriginalPlacement::follow_support(engine::Node& object, const Placement& placement) {
    if (engine::Node* old = object.find_child(FOLLOWER_NAME)) {
        // queue_free() removes the node later, so the old follower gives up its name now and a
        // search by name finds the new one. This happens before the tests below, so an object
        // moved to still ground loses its follower too.
        old->set_name(RETIRING_NAME);
        old->queue_free();
    }
    engine::Node* support = placement.support.get();
    // Only items ride a support this way; a sheep set down keeps to its own ground.
    if (!support || !dynamic_cast<GameItemContract*>(&object)) return;
    const bool moves = dynamic_cast<SeesawSurface*>(support) || dynamic_cast<engine::AnimatableBody*>(support) ||
                       support->is_in_group(MOVING_SUPPORTS);
    if (!moves || !follower_factory()) return;
    // The factory may return null, and the object then stays without a follower. Otherwise the
    // object owns it as a child.
    if (std::unique_ptr<engine::Node> follower = follower_factory()(*support)) {
        follower->set_name(FOLLOWER_NAME);
        object.add_child(std::move(follower));
    }
}

}  // namespace woolbane
