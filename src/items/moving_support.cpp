// MovingSupport: an item lying in the world kept on the ground under it, riding what moves.
#include "items/moving_support.h"

#include <algorithm>

#include "contracts/item_support_surface.h"
#include "contracts/seesaw_surface.h"
#include "engine/core/log.h"
#include "engine/physics/animatable_body.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world3d.h"
#include "items/game_item.h"

namespace woolbane {

namespace {

// Creatures and the wolf are never ground under an item.
constexpr const char* NOT_GROUND_GROUPS[] = {"grounded_npcs", "player"};

}  // namespace

// Keeps its parent item at rest on the ground or falling towards it. Each step first carries the
// item to where its support has gone, then casts a ray down, and either sets the item on what was
// hit or lets it drop. support and local_point link the steps: the next ride starts from the point
// recorded in this one, so take_support has to come after the item's final placement.
MovingSupport::MovingSupport(std::string name) : engine::Node(std::move(name)) {}

float MovingSupport::surface_height(const engine::Node* body, const engine::Vec3& point, float fallback) {
    if (auto* seesaw = dynamic_cast<const SeesawSurface*>(body)) return seesaw->surface_height(point);
    if (auto* surface = dynamic_cast<const ItemSupportSurface*>(body)) return surface->surface_height(point);
    return fallback;
}

bool MovingSupport::is_moving_body(const engine::Node* body) {
    return body && (dynamic_cast<const SeesawSurface*>(body) || dynamic_cast<const engine::AnimatableBody*>(body) ||
                    body->is_in_group(MOVING_SUPPORTS));
}

GameItem* MovingSupport::item() const { return dynamic_cast<GameItem*>(parent()); }

void MovingSupport::take_support(engine::Node* body, GameItem& item) {
    support = body;
    if (auto* frame = dynamic_cast<engine::Node3D*>(body))
        local_point = frame->global_transform().xform_inv(item.global_position());
}

void MovingSupport::on_ready() {
    set_name(NODE_NAME);
    set_physics_process_priority(PHYSICS_PRIORITY);
    GameItem* owner = item();
    if (!owner) return;
    // The starting height for the LOST_DROP check, so an item that never lands is measured from
    // where it began.
    rest_height_ = owner->global_position().y;
    if (engine::Node* body = support.get()) {
        engine::Vec3 at = owner->global_position();
        at.y = surface_height(body, at, at.y) + BASE_LIFT;
        owner->set_global_position(at);
        take_support(body, *owner);
        rest_height_ = at.y;
    }
}

void MovingSupport::physics_process(double delta) {
    GameItem* owner = item();
    // 1. Only while the item follows ground support.
    if (!owner || !owner->follows_ground_support()) {
        queue_free();
        return;
    }
    const float dt = float(delta);
    // 2. Ride along with the support, turning with it.
    engine::Node* body = support.get();
    if (auto* frame = dynamic_cast<engine::Node3D*>(body)) owner->set_global_position(frame->global_transform().xform(local_point));
    else body = nullptr;
    // 3 and 4. Gravity, and how far down to look.
    fall_speed = std::min(MAX_FALL_SPEED, fall_speed + GRAVITY * dt);
    // The ray reaches past the whole fall of this step, so the item does not drop through a floor
    // between steps: at 20 m/s and 1/60 s it looks 0.43 m down. On a support, the 0.6 m minimum
    // keeps hold of a surface that sinks away under the item.
    const float probe = std::max(fall_speed * dt + RAY_MARGIN, body ? SUPPORTED_RAY : 0.0f);
    // 5. The ground ray, past creatures and the wolf.
    engine::Vec3 at = owner->global_position();
    engine::World3D* space = owner->world();
    std::optional<engine::RayHit> hit;
    if (space) {
        engine::ExcludeList exclude;
        if (engine::SceneTree* t = tree())
            for (const char* group : NOT_GROUND_GROUPS)
                for (engine::Node* member : t->group_members(group)) exclude.push_back(member);
        hit = space->ext<engine::PhysicsWorld>().intersect_ray(at + engine::Vec3(0.0f, RAY_ABOVE, 0.0f),
                                                               at - engine::Vec3(0.0f, probe, 0.0f), GROUND_LAYER, exclude);
    }
    // 6. Ground: rest on it, and take it as the support when it moves.
    if (hit && hit->normal.y >= MIN_GROUND_NORMAL_Y) {
        // On the same support the fallback takes off the lift that is added back below, so a body
        // without a surface height of its own leaves the item where the ride put it: 1.005 gives a
        // floor of 1.0 and then 1.005 again. On a new body the fallback is the hit point.
        const float floor = hit->collider == body ? surface_height(body, at, at.y - BASE_LIFT)
                                                  : surface_height(hit->collider, at, hit->point.y);
        at.y = floor + BASE_LIFT;
        owner->set_global_position(at);
        fall_speed = 0.0f;
        rest_height_ = at.y;
        if (is_moving_body(hit->collider)) take_support(hit->collider, *owner);
        else support.reset();
        return;
    }
    // 7. No ground: fall.
    support.reset();
    // The support is dropped before the fall; otherwise the next step would carry the item back to
    // local_point and undo it.
    at.y -= fall_speed * dt;
    owner->set_global_position(at);
    if (at.y < rest_height_ - LOST_DROP) {
        engine::Log::warning("Item " + owner->item_id() + " found no floor under it; put back home");
        owner->restore();
    }
}

}  // namespace woolbane
