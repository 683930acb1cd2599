// The delivery box: its fall, its landing sealed or open, the opening clip and the void rule.
#include "mechanics/original_delivery_box.h"

#include "contracts/game_item_contract.h"
#include "contracts/seesaw_surface.h"
#include "contracts/world_item_contract.h"
#include "data/game_space.h"
#include "engine/core/log.h"
#include "engine/physics/shape.h"
#include "engine/scene/scene_tree.h"
#include "models/clip_cue_tracker.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

using nlohmann::json;

// Drops a box at a fixed speed, then either seals it or opens it and hands over its item.
// physics_process picks the step by state_: step_fall moves the box and chooses the landing,
// step_open runs the clip and ends in queue_free. set_item_free serves both the opening and the
// fall into the void, so the item is handed over before the box goes. elapsed_ and previous_ are
// the clip clock, which set_state resets. on_enter_tree reads the public fields once, so they must
// be filled before the box is added.
OriginalDeliveryBox::OriginalDeliveryBox() : engine::AnimatableBody("DeliveryBox") { carry_riders = false; }

OriginalCinematicActor* OriginalDeliveryBox::model() const { return dynamic_cast<OriginalCinematicActor*>(model_.get()); }

// A box at height 5 with a lower corner at -0.4 gives 4.6; without a collision box the height of
// the origin stands in.
float OriginalDeliveryBox::bottom() const { return global_position().y + (box_ ? box_->first.y : 0.0f); }

// ------------------------------------------------------------------------------------------------
// Entering the level

void OriginalDeliveryBox::on_enter_tree() {
    engine::AnimatableBody::on_enter_tree();
    // A second entry would add another model and another shape, so the setup runs once.
    if (entered_) return;
    entered_ = true;
    // step_fall measures the lost depth from this point and returns the item to it.
    if (!drop_point) drop_point = global_position();
    // 1. The model on its closed pose.
    if (definition.is_object() && definition.contains("directory") && definition["directory"].is_string()) {
        auto made = OriginalCinematicActor::instantiate_model(definition["directory"].get<std::string>() + "/worn");
        if (made) {
            made->set_name(MODEL_NAME);
            model_ = engine::WeakRef<engine::Node>(add_child(std::move(made)));
        }
    }
    if (OriginalCinematicActor* m = model()) m->sample_animation(STAND_CLIP, 0.0);
    // 2. The collision box of its definition's first box.
    const json* first = nullptr;
    if (definition.is_object() && definition.contains("boxes") && definition["boxes"].is_array() && !definition["boxes"].empty())
        first = &definition["boxes"][0];
    const auto box = first ? GameSpace::original_box(*first) : std::nullopt;
    if (box && box->has_volume()) {
        box_ = std::make_pair(box->lower, box->upper);
        // The shape takes half sizes and a centre: corners (-1, 0, -1) and (1, 2, 1) give halves
        // (1, 1, 1) around (0, 1, 0).
        add_shape(engine::Shape::box(box->size() * 0.5f), engine::Transform(engine::Basis(1.0f), (box->lower + box->upper) * 0.5f));
    } else {
        engine::Log::warning("Delivery box " + name() + ": " + (source.empty() ? std::string("its record") : source) +
                             ": bad field boxes (no first box with a size); it cannot land");
    }
    // 3. Off the world layer, still meeting it; the wolf passes through.
    set_collision_layer_value(int(WORLD_LAYER), false);
    set_collision_mask_value(int(WORLD_LAYER), true);
    if (engine::SceneTree* t = tree())
        if (engine::Node* player = t->first_in_group("player")) add_collision_exception_with(player);
    // 4. A box held for a rock is a seesaw load and a body others meet.
    if (held_for_rock) {
        add_to_group(SeesawRider::BOXES_GROUP);
        set_collision_layer_value(int(WORLD_LAYER), true);
    }
}

// ------------------------------------------------------------------------------------------------
// States

void OriginalDeliveryBox::set_state(const std::string& state) {
    // An unknown name changes nothing, neither the state nor the clock.
    if (state != FALL && state != SEALED && state != OPEN) return;
    state_ = state;
    elapsed_ = 0.0;
    // Lies just below zero, so the first cue window opens ahead of time 0 instead of on it.
    previous_ = FRESH_CUE_TIME;
}

void OriginalDeliveryBox::begin_fall() {
    // step_fall tests this flag on landing; left set, the box would seal again instead of opening.
    held_for_rock = false;
    set_state(FALL);
    set_collision_layer_value(int(WORLD_LAYER), false);
}

void OriginalDeliveryBox::enter_open() {
    // The state changes first, so listeners of released already find the box open.
    set_state(OPEN);
    set_item_free(global_position() + engine::Vec3(0.0f, ITEM_LIFT, 0.0f));
}

void OriginalDeliveryBox::set_item_free(const engine::Vec3& at) {
    engine::Node* node = item.get();
    // A missing item, or one of another kind, skips the placing, but released is still emitted
    // with whatever the reference gave.
    if (auto* game_item = dynamic_cast<GameItemContract*>(node)) {
        engine::Node3D& placed = game_item->item_node();
        placed.set_global_position(at);
        if (auto* world_item = dynamic_cast<WorldItemContract*>(node)) world_item->set_home_position(at);
        game_item->set_available(true);
        placed.set_visible(true);
        game_item->hide_hint();
    }
    released.emit(node);
}

// ------------------------------------------------------------------------------------------------
// Every physics step

void OriginalDeliveryBox::physics_process(double delta) {
    // Stops the fall and the clip clock alike; both go on from the same values afterwards.
    if (movie_active) return;
    if (state_ == FALL) step_fall(delta);
    else if (state_ == OPEN) step_open(delta);
    // "sealed": it stays where it landed unless a board moves it.
}

void OriginalDeliveryBox::step_fall(double delta) {
    // Dropped at height 20, the box counts as lost below -80. Returning here keeps it from also
    // landing in this step and freeing the item twice.
    if (drop_point && global_position().y < drop_point->y - LOST_DEPTH) {
        set_item_free(*drop_point);
        queue_free();
        return;
    }
    const auto hit = move_and_collide(engine::Vec3(0.0f, -FALL_SPEED * float(delta), 0.0f));
    // A normal with y 0.5 is a slope of 60 degrees; exactly that slope still counts as too steep,
    // and the state stays "fall".
    if (!hit || hit->normal.y <= MIN_LANDING_NORMAL_Y) return;   // steep ground: it keeps pressing down
    if (held_for_rock) {
        set_state(SEALED);
        return;
    }
    enter_open();
    // Plays the first part of the clip in the landing step, since physics_process has already
    // chosen its branch.
    step_open(delta);
}

void OriginalDeliveryBox::step_open(double delta) {
    OriginalCinematicActor* m = model();
    const RigClip* clip = m ? m->rig().clip(OPEN_CLIP) : nullptr;
    elapsed_ += delta;
    if (m) m->sample_animation(OPEN_CLIP, elapsed_);
    if (clip) {
        auto* game_item = dynamic_cast<GameItemContract*>(item.get());
        for (int id : ClipCueTracker::fired(clip->sound_cues, previous_, elapsed_, clip->duration, false)) {
            const std::string path = PropSoundTable::find(sounds, id);
            if (game_item && !path.empty()) game_item->play_item_sound(path);
        }
    }
    previous_ = elapsed_;
    // Without a model or clip the duration is 0, so the box goes in the same step it opens.
    if (elapsed_ >= (clip ? clip->duration : 0.0)) queue_free();
}

// ------------------------------------------------------------------------------------------------
// Seesaws

void OriginalDeliveryBox::rest_on_seesaw(engine::Node& board) {
    auto* surface = dynamic_cast<SeesawSurface*>(&board);
    if (!surface) return;
    engine::Vec3 at = global_position();
    // Only the height changes; x and z stay, so the box does not slide along the board.
    at.y = surface->surface_height(at);
    set_global_position(at);
}

}  // namespace woolbane
