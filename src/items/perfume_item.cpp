// PerfumeItem: set down, blown by fans, smelled downwind.
#include "items/perfume_item.h"

#include <algorithm>
#include <cmath>

#include "contracts/wolf_body.h"
#include "engine/physics/character_body.h"
#include "engine/render/mesh_instance.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"
#include "items/fan_item.h"
#include "items/item_rules.h"
#include "items/item_throw_down.h"
#include "items/original_perfume_scent.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

namespace {

using engine::math::flat;

}  // namespace

// Runs a scent source that wind from fans stretches in one direction. Setting the bottle down
// makes it active and deployed, and only in that state does it take wind or give off scent. From
// then on item_step polls the fans and turns wind into blow time, from which scent_strength
// derives the reach that can_smell_from and report_sheep use. Reports from sheep are kept for a
// short while and handed out by detection_report. deactivate clears blow time, report and cloud
// together, so land calls it before activating the bottle anew.
PerfumeItem::PerfumeItem(std::string name) : GameItem(std::move(name)) { set_class_id(CLASS_ID); }

void PerfumeItem::apply_settings(const nlohmann::json& settings) {
    GameItem::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "original_scene", original_scene, *this);
}

OriginalCinematicActor* PerfumeItem::actor_visual() const { return dynamic_cast<OriginalCinematicActor*>(actor_visual_.get()); }
OriginalPerfumeScent* PerfumeItem::scent() const { return dynamic_cast<OriginalPerfumeScent*>(scent_.get()); }

void PerfumeItem::on_ready() {
    GameItem::on_ready();
    add_to_group(FanTarget::GROUP);
    add_to_group(SheepAttractor::GROUP);
    if (!original_scene.empty()) {
        if (engine::MeshInstance* mesh = visual()) mesh->set_visible(false);
        std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(original_scene);
        model->set_name(BOTTLE_NAME);
        actor_visual_ = add_child(std::move(model));
    }
    // Needs actor_visual_ to be set already, as pose does nothing without a model.
    pose(LYING_CLIP);
    scent_ = add_child(std::make_unique<OriginalPerfumeScent>());
}

void PerfumeItem::pose(const char* clip) {
    OriginalCinematicActor* bottle = actor_visual();
    if (!bottle) return;
    // With the idle clip cleared, the sampled first frame stands as a still pose. A clip the rig
    // lacks falls back to the lying one.
    bottle->idle_clip.clear();
    bottle->sample_animation(bottle->rig().clip(clip) ? clip : LYING_CLIP, 0.0);
}

// ------------------------------------------------------------------------------------------------
// In hand and set down

void PerfumeItem::equip_to(engine::Node& actor) {
    GameItem::equip_to(actor);
    pose(HELD_CLIP);
}

void PerfumeItem::update_held_position() { hold_in_paw(); }

std::optional<engine::Transform> PerfumeItem::attachment_transform(engine::Node& actor) const {
    return hand_transform(actor);
}

ItemUseResult PerfumeItem::use_item(engine::Node& actor) {
    // For a wolf the bottle is not down yet when this returns: ItemThrowDown finds the spot and
    // hands it to land through the callback. Other actors place it at once, and it becomes active
    // only if that succeeded.
    if (auto* wolf = dynamic_cast<WolfBody*>(&actor))
        return ItemThrowDown::begin(*this, *wolf, [](GameItem& item, WolfBody& thrower, const Placement& spot) {
            static_cast<PerfumeItem&>(item).land(thrower, spot);
        });
    const bool placed = place_in_world(actor);
    if (placed) set_active(true);
    return {placed, false};
}

void PerfumeItem::land(WolfBody& wolf, const Placement& spot) {
    // Comes first because it ends activity and wipes the old blow time and report; after
    // set_active(true) below it would switch the fresh scent off again.
    deactivate();
    set_holder(nullptr);
    set_global_transform(engine::Transform(engine::Basis(1.0f), spot.position));
    if (spot.support) wolf.follow_support(*this, spot);
    set_available(true);
    set_deployed(true);
    set_active(true);
    set_visible(true);
    hide_hint();
    remove_own_record();
    pose(LYING_CLIP);
}

void PerfumeItem::deactivate() {
    blow_time_ = 0.0f;
    blown_ = false;
    wind_this_frame_ = false;
    last_report_.reset();
    // Any age above REPORT_LIFE would do: it marks the report as expired from the start.
    report_age_ = 1.0;
    GameItem::deactivate();
    if (OriginalPerfumeScent* cloud = scent()) cloud->clear();
}

// ------------------------------------------------------------------------------------------------
// Wind and scent

void PerfumeItem::on_fan_blow(const engine::Vec3& direction, double) {
    if (!working()) return;
    wind_this_frame_ = true;
    blown_ = true;
    // The present heading is the fallback, so a direction of zero length leaves the scent strip
    // where it was.
    blow_heading_ = engine::math::safe_normalized(direction, blow_heading_);
}

void PerfumeItem::item_step(double delta) {
    // Ages the report even while the bottle is not working, ahead of the early return.
    report_age_ += delta;
    if (!working()) return;
    // Wind is gathered afresh each step. Several fans blowing at once still add the time of one
    // step only, and the heading is that of the last fan in the group whose cone holds the bottle.
    blown_ = false;
    if (engine::SceneTree* t = tree()) {
        for (engine::Node* member : t->group_members(FAN_SOURCES)) {
            auto* fan = dynamic_cast<FanItem*>(member);
            auto* holder = fan ? dynamic_cast<WolfBody*>(fan->holder()) : nullptr;
            if (!fan || !fan->is_active() || !holder) continue;
            if (ItemRules::in_fan_cone(holder->body().global_position(), holder->item_facing(), global_position()))
                on_fan_blow(holder->item_facing(), delta);
        }
    }
    wind_this_frame_ = blown_;
    blow_time_ = ItemRules::perfume_blow_step(blow_time_, blown_, delta);
}

std::optional<float> PerfumeItem::scent_strength() const {
    // Two seconds of wind give 2 * 4.5 + 0.9 = 9.9 m. The result holds a value in both cases,
    // which can_smell_from relies on when it dereferences it.
    return working() ? ItemRules::perfume_distance(blow_time_) + BASE_REACH : 0.0f;
}

bool PerfumeItem::can_smell_from(const engine::Vec3& point) const {
    if (!working()) return false;
    const engine::Vec3 d = flat(point - global_position());
    const engine::Vec3 h = engine::math::safe_normalized(flat(blow_heading_), engine::Vec3(0.0f, 0.0f, -1.0f));
    // As h has length one, the cross product's y is the sideways distance from the wind line. With
    // wind along -z and a reach of 5.4 m, a point at x 1.5, z -0.5 gives 1.5 and smells it; x 2.5,
    // z -1 gives 2.5 and does not. Without wind the reach of 0.9 m is the tighter limit, leaving a
    // half disc.
    return glm::length(d) <= *scent_strength() && glm::dot(d, h) >= 0.0f &&
           std::fabs(glm::cross(d, h).y) <= STRIP_HALF_WIDTH;
}

void PerfumeItem::report_sheep(engine::Node& sheep) {
    auto* body = dynamic_cast<engine::Node3D*>(&sheep);
    if (!body) return;
    const float distance = glm::length(flat(body->global_position() - global_position()));
    // The lower bound keeps the division below defined when the reach is zero, as it is for a
    // bottle that is not working.
    const double reach = std::max(double(scent_strength().value_or(0.0f)), double(MIN_REACH));
    const int proximity =
        int(std::clamp(std::floor(double(distance) * DetectionReport::MAX_VALUE / reach), 0.0, double(DetectionReport::MAX_VALUE)));
    // A sheep farther off cannot displace a nearer one until that report has run out; one equally
    // near renews its age.
    if (!last_report_ || proximity <= last_report_->value || report_age_ + TIME_EPSILON >= REPORT_LIFE) {
        last_report_ = DetectionReport{proximity, true, 0};
        report_age_ = 0.0;
    }
}

std::optional<DetectionReport> PerfumeItem::detection_report() const {
    // At exactly half a second the old report is still given out and may already be replaced, so
    // steady reports leave no gap.
    if (!working() || report_age_ > REPORT_LIFE + TIME_EPSILON) return std::nullopt;
    return last_report_;
}

}  // namespace woolbane
