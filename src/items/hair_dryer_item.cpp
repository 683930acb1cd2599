// HairDryerItem: a held blower of hot air that thaws what lies in front of it.
#include "items/hair_dryer_item.h"

#include <cmath>

#include "contracts/thaw_target.h"
#include "contracts/wolf_body.h"
#include "engine/physics/character_body.h"
#include "engine/core/format_checked.h"
#include "engine/scene/scene_tree.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

// A use toggles the blower. While it is on and a wolf holds it, item_step runs one clock for the
// spin clip, keeps the sound going and passes the step's time to the thaw targets that heats_point
// accepts. Both the toggle and the forced stop go through deactivate, which resets the clock and
// the pose.
HairDryerItem::HairDryerItem(std::string name) : ImportedPreviewItem(std::move(name)) { set_class_id(CLASS_ID); }

ItemUseResult HairDryerItem::use_item(engine::Node&) {
    // Out of hand the use fails; in hand both switching on and switching off succeed, and neither
    // consumes the dryer.
    if (!holder()) return {};
    if (is_active()) {
        deactivate();
    } else {
        set_active(true);
        blow_time_ = 0.0;
    }
    return {true, false};
}

void HairDryerItem::deactivate() {
    GameItem::deactivate();
    blow_time_ = 0.0;
    if (OriginalCinematicActor* model = original_visual()) model->sample_animation(holder() ? HELD_CLIP : LYING_CLIP, 0.0);
}

bool HairDryerItem::heats_point(const engine::Vec3& point) const {
    const auto* wolf = dynamic_cast<const WolfBody*>(holder());
    if (!is_active() || !wolf) return false;
    engine::Vec3 d = point - global_position();
    // Height is judged before d.y is flattened; from there on distance and angle are measured on
    // the floor plane.
    if (d.y < -BELOW || d.y > ABOVE) return false;
    d.y = 0.0f;
    const float length = glm::length(d);
    if (length > range_m) return false;
    // A point straight above or below has no direction, so it is accepted before the division by
    // length.
    if (length <= 0.0f) return true;
    engine::Vec3 facing = wolf->item_facing();
    facing.y = 0.0f;
    facing = engine::math::safe_normalized(facing, engine::Vec3(0.0f, 0.0f, 1.0f));
    // Cosine falls as the angle grows, so "within the angle" reads >=. With the default half angle
    // the limit is about 0.81: a point 3 m ahead and 2 m aside gives 0.83 and is heated, 2.5 m
    // aside gives 0.77 and is not.
    return glm::dot(facing, d / length) >= std::cos(half_angle);
}

void HairDryerItem::item_step(double delta) {
    auto* wolf = dynamic_cast<WolfBody*>(holder());
    if (!is_active() || !wolf) return;
    if (wolf->cinematic_controls_locked() || !wolf->body().is_visible_in_tree()) {
        deactivate();
        return;
    }
    blow_time_ += delta;
    if (OriginalCinematicActor* model = original_visual())
        model->sample_animation(wolf->current_clip() == WOLF_TURN_CLIP ? TURN_SPIN_CLIP : SPIN_CLIP, blow_time_, true);
    if (!source_level.empty()) play_item_sound(engine::format_checked(SOUND_PATTERN, source_level.c_str()), true);
    engine::SceneTree* t = tree();
    if (!t) return;
    // Collected first, since on_heat may change the group or destroy a member while it is being
    // walked.
    std::vector<engine::WeakRef<engine::Node>> heated;
    for (engine::Node* member : t->group_members(ThawTarget::GROUP)) {
        auto* node = dynamic_cast<engine::Node3D*>(member);
        if (node && member->world() == world() && dynamic_cast<ThawTarget*>(member) && heats_point(node->global_position()))
            heated.emplace_back(member);
    }
    for (const auto& ref : heated)
        if (auto* target = dynamic_cast<ThawTarget*>(ref.get())) target->on_heat(delta);
}

}  // namespace woolbane
