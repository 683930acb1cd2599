// SheepCostumeItem: the bleat and its call.
#include "items/sheep_costume_item.h"

#include <cmath>

#include "contracts/sheep_call_receiver.h"
#include "contracts/wolf_body.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"

namespace woolbane {

// Plays a bleat and passes the call to at most one sheep. use_costume gets the winner from
// nearest_callable_sheep, releases the other sheep that still follow this wolf, then tells the
// winner. Both methods walk the same scene group, so a sheep outside it is neither called nor
// released.
SheepCostumeItem::SheepCostumeItem(std::string name) : CostumeItem(std::move(name)) { set_class_id(CLASS_ID); }

engine::Node* SheepCostumeItem::nearest_callable_sheep(engine::Node& wolf) {
    auto* caller = dynamic_cast<engine::Node3D*>(&wolf);
    engine::SceneTree* tree = wolf.tree();
    if (!caller || !tree) return nullptr;
    const engine::Vec3 here = caller->global_position();
    engine::Node* nearest = nullptr;
    // Starting at the radius lets the strict comparison below serve as range limit and nearest
    // test in one. With a radius of 6 m, sheep at 5 m and 3 m leave the one at 3 m, and one at
    // exactly 6 m is refused.
    float best = CALL_RADIUS;
    for (engine::Node* member : tree->group_members(SheepCallReceiver::GROUP)) {
        auto* sheep = dynamic_cast<SheepCallReceiver*>(member);
        auto* body = dynamic_cast<engine::Node3D*>(member);
        if (!sheep || !body || body->world() != caller->world() || !body->is_visible_in_tree()) continue;
        if (!sheep->accepts_sheep_call()) continue;
        const engine::Vec3 d = body->global_position() - here;
        if (std::fabs(d.y) > CALL_HEIGHT) continue;
        const float flat = std::sqrt(d.x * d.x + d.z * d.z);
        if (flat < best) {
            best = flat;
            nearest = member;
        }
    }
    return nearest;
}

void SheepCostumeItem::use_costume(WolfBody& wolf) {
    play_item_sound(BLEAT_SOUND);
    auto* wolf_node = dynamic_cast<engine::Node*>(&wolf);
    engine::SceneTree* tree = wolf_node ? wolf_node->tree() : nullptr;
    if (!tree) return;
    engine::Node* nearest = nearest_callable_sheep(*wolf_node);
    for (engine::Node* member : tree->group_members(SheepCallReceiver::GROUP)) {
        auto* sheep = dynamic_cast<SheepCallReceiver*>(member);
        // When no sheep qualifies, nearest is null and this wolf's followers are all released.
        if (sheep && member != nearest && sheep->sheep_caller() == wolf_node) sheep->clear_sheep_call();
    }
    if (auto* sheep = dynamic_cast<SheepCallReceiver*>(nearest)) sheep->on_sheep_call(wolf_node);
}

}  // namespace woolbane
