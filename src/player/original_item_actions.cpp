// The wolf's staged-action sequencer and its ready-made actions.
#include "player/original_item_actions.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "contracts/inventory_contract.h"
#include "contracts/game_item_contract.h"
#include "models/legacy_skin_renderer.h"
#include "player/tovik_controller.h"

namespace woolbane {

namespace {

// Items and inventories are nodes; callbacks reach them through weak handles, so that one freed
// while a list plays is simply skipped.
GameItemContract* item_of(const engine::WeakRef<engine::Node>& node) { return dynamic_cast<GameItemContract*>(node.get()); }
InventoryContract* inventory_of(const engine::WeakRef<engine::Node>& node) {
    return dynamic_cast<InventoryContract*>(node.get());
}
// A null item gives an empty handle, which item_of turns back into null, so the callbacks of an
// absent item do nothing.
engine::WeakRef<engine::Node> handle_of(GameItemContract* item) {
    return engine::WeakRef<engine::Node>(item ? dynamic_cast<engine::Node*>(item) : nullptr);
}

engine::Vec3 lerp(const engine::Vec3& a, const engine::Vec3& b, float t) { return a + (b - a) * t; }

}  // namespace

OriginalItemActions::OriginalItemActions(std::string name) : engine::Node(std::move(name)) {}

void OriginalItemActions::on_ready() { set_process_priority(PROCESS_PRIORITY); }

// The parent is looked up anew on each call and is null when it is not a TovikController, so
// callers test the result instead of keeping it.
TovikController* OriginalItemActions::wolf() const { return dynamic_cast<TovikController*>(parent()); }

// ------------------------------------------------------------------------------------------------
// The sequencer

bool OriginalItemActions::begin(ActionStageList stages, std::function<void()> on_cancel, std::function<void()> on_finish) {
    TovikController* actor = wolf();
    if (busy_ || !actor || !stages || stages->empty() || !actor->can_use_inventory()) return false;
    // The interruption comes before the lock is saved, so what finish() later restores is the lock
    // as the interruption left it.
    actor->interrupt_actions();
    // Something the interruption released may have started a list of its own.
    if (busy_ || wolf() != actor) return false;
    saved_lock_ = actor->cinematic_controls_locked();
    actor->set_cinematic_controls_locked(true);
    stages_ = std::move(stages);
    on_cancel_ = std::move(on_cancel);
    on_finish_ = std::move(on_finish);
    busy_ = true;
    // Both beginning and ending a list change this number. process() compares it after a callback
    // to learn whether its list is still the one playing.
    ++generation_;
    index_ = 0;
    // All fields are set by now because the first enter callback may already call cancel().
    // begin() still returns true in that case.
    enter_stage();
    return true;
}

void OriginalItemActions::cancel() {
    // The test keeps a cancel on an idle sequencer from resetting the wolf's state and animation.
    if (busy_) finish(false);
}

double OriginalItemActions::stage_duration(const ActionStage& stage) const {
    // An explicit duration wins over the clip's length, and a negative one counts as 0. A stage of
    // length 0 still gets its enter, one step at time 0 and its exit.
    if (stage.duration) return std::max(0.0, *stage.duration);
    const TovikController* actor = wolf();
    return actor ? actor->clip_length_or_default(stage.clip) : TovikController::MISSING_CLIP_LENGTH;
}

void OriginalItemActions::enter_stage() {
    current_ = (*stages_)[index_];
    current_duration_ = stage_duration(current_);
    time_ = 0.0;
    if (TovikController* actor = wolf()) {
        actor->play_anim(current_.clip);
        // The sequencer poses the clip by the stage's time; the player does not run on by itself.
        if (TovikClipPlayer* player = actor->clip_player(); player && player->current_clip() == current_.clip) player->stop();
    }
    // The callback is copied to a local first. It may cancel the list, and finish() then
    // overwrites current_, which would destroy the function while it is still running.
    if (auto enter = current_.enter) enter();
}

void OriginalItemActions::process(double delta) {
    if (!busy_) return;
    TovikController* actor = wolf();
    if (!actor) return;
    // The list number, clip and duration are kept in locals, since a callback below may replace
    // current_ and the other members.
    const uint64_t list = generation_;
    const std::string clip = current_.clip;
    const double duration = current_duration_;

    // Time and pose; a stage longer than its clip holds the last pose.
    const double previous = time_;
    // Time snaps to exactly the duration at the end, so the comparison further down is reliable
    // and the last step sees the full time. With a duration of 0.5, a time of 0.4 and a delta of
    // 0.2 it becomes 0.5; the spare 0.1 is dropped and the next stage starts at 0.
    time_ = time_ + delta >= duration - TIME_EPSILON ? duration : time_ + delta;
    if (TovikClipPlayer* player = actor->clip_player(); player && player->current_clip() == clip) {
        player->seek(float(std::min(time_, double(player->clip_length(clip)))));
        if (LegacySkinRenderer* skin = actor->legacy_skin(); skin && skin->is_set_up()) skin->update_pose();
    }
    // The step runs after the pose has been set for this frame. If it ends the list, this frame's
    // cues and the stage's exit are skipped.
    if (auto step = current_.step) {
        step(time_, duration);
        if (generation_ != list) return;
    }
    fire_cues(clip, previous, time_);
    if (time_ < duration) return;

    // Exit is reached only when the stage has run its full time. It is copied for the same reason
    // as enter, and the list number is checked again before the index moves.
    if (auto exit = current_.exit) {
        exit();
        if (generation_ != list) return;
    }
    ++index_;
    // The size is read after exit, so entries a callback has added to the shared list are played
    // too. At most one stage ends per call; the next one is entered now and first advances on the
    // next call.
    if (index_ < stages_->size()) enter_stage();
    else finish(true);
}

std::vector<int> OriginalItemActions::cues_between(const std::vector<SoundCue>& cues, double previous, double time) {
    std::vector<int> out;
    // From 0.1 to 0.2 a cue at 0.1 is left out, having fired the frame before, and one at 0.2 is
    // taken. From 0 to 0 the window is (-0.0001, 0], so a cue at 0 fires even in a stage of length
    // 0.
    const double from = previous > 0.0 ? previous : previous - CUE_TOLERANCE;
    for (const SoundCue& cue : cues)
        if (from < cue.time && cue.time <= time) out.push_back(cue.sound_id);
    return out;
}

void OriginalItemActions::fire_cues(const std::string& clip, double previous, double time) const {
    TovikController* actor = wolf();
    const TovikRunData::Clip* entry = actor ? actor->run_data.clip(clip) : nullptr;
    // A clip without run data plays silently, and a cue whose sound id is unknown is passed over.
    if (!entry) return;
    for (int id : cues_between(entry->sound_cues, previous, time))
        if (const TovikRunData::Sound* sound = actor->run_data.sound(id)) actor->play_animation_sfx(sound->path);
}

void OriginalItemActions::finish(bool natural) {
    // The chosen callback is moved out before the members are cleared, because it runs last and
    // may call begin(), which fills them again.
    std::function<void()> done = std::move(natural ? on_finish_ : on_cancel_);
    on_finish_ = nullptr;
    on_cancel_ = nullptr;
    busy_ = false;
    // This tells a process() call further up the stack that its list is over, even if the callback
    // below begins another at once.
    ++generation_;
    stages_.reset();
    current_ = ActionStage();
    if (TovikController* actor = wolf()) {
        // Controls, state and clip are restored before the callback, so a list begun there saves
        // the restored lock and not the sequencer's own.
        actor->set_cinematic_controls_locked(saved_lock_);
        actor->set_state(WolfState::IDLE);
        if (actor->push_target) actor->play_anim("push_loop");
        else actor->original_idle.reset(*actor);
    }
    // The sequencer is idle again: the callback may begin a new list.
    if (done) done();
}

// ------------------------------------------------------------------------------------------------
// Ready-made actions

void OriginalItemActions::face(const engine::Vec3& point) {
    TovikController* actor = wolf();
    if (!actor) return;
    const engine::Vec3 d = point - actor->global_position();
    // Height is ignored. A point within FACE_MIN_OFFSET horizontally gives no usable direction, so
    // the wolf keeps its yaw.
    if (d.x * d.x + d.z * d.z <= FACE_MIN_OFFSET * FACE_MIN_OFFSET) return;
    // Yaw 0 looks along +Z: an offset of (0, 0, 1) gives 0 and (1, 0, 0) gives a quarter turn.
    actor->set_skeleton_yaw(std::atan2(d.x, d.z));
}

engine::Vec3 OriginalItemActions::fly_point() const {
    const TovikController* actor = wolf();
    const engine::Camera* camera = actor ? actor->camera() : nullptr;
    // Without a camera the flight ends at the wolf itself, and without a wolf at the world's
    // origin.
    if (!camera) return actor ? actor->global_position() : engine::Vec3(0.0f);
    return camera->global_transform().xform(FLY_POINT);
}

// FLIGHT_TIME is about 0.427 s, so a stage time of 0.2133 gives 0.5. Past the flight's end the
// result stays at 1 for the rest of the stage.
float OriginalItemActions::flight_progress(double time) { return float(std::clamp(time / FLIGHT_TIME, 0.0, 1.0)); }

bool OriginalItemActions::pickup(GameItemContract& item, InventoryContract& inventory) {
    if (inventory.has_item(item.item_id())) return false;
    struct Pickup {
        engine::WeakRef<engine::Node> item, inventory;
        engine::Vec3 lay{0.0f}, flight_start{0.0f};
        bool added = false;
    };
    // The stage callbacks and the cancel callback share this one record, which lives as long as
    // one of them does.
    auto state = std::make_shared<Pickup>();
    state->item = handle_of(&item);
    state->inventory = engine::WeakRef<engine::Node>(dynamic_cast<engine::Node*>(&inventory));
    state->lay = item.item_node().global_position();

    auto stages = std::make_shared<ActionStages>();
    ActionStage start;
    start.clip = "pickup_start";
    start.enter = [this, state] {
        GameItemContract* it = item_of(state->item);
        if (!it) return;
        it->set_available(false);
        it->hide_hint();
        face(state->lay);
    };
    start.exit = [state] {
        GameItemContract* it = item_of(state->item);
        InventoryContract* inv = inventory_of(state->inventory);
        if (!it || !inv) return;
        // From here on the inventory holds the item, and `added` tells the cancel callback to
        // finish the pick-up instead of undoing it.
        state->added = inv->add_item(it->record(), &it->item_node(), false);
        it->set_owning_inventory(inv);
        // The flight starts from where the item is once the first clip has ended, which need not
        // be where it lay.
        state->flight_start = it->item_node().global_position();
        inv->set_wheel_open(true);
    };
    ActionStage end;
    end.clip = "pickup_end";
    end.step = [this, state](double t, double) {
        GameItemContract* it = item_of(state->item);
        if (!it) return;
        const float progress = flight_progress(t);
        // The target is computed anew each frame, so the flight follows a moving camera. The item
        // is hidden on arrival, even if the clip runs on.
        it->item_node().set_global_position(lerp(state->flight_start, fly_point(), progress));
        it->item_node().set_visible(progress < 1.0f);
    };
    end.exit = [state] {
        if (GameItemContract* it = item_of(state->item)) it->store();
        if (InventoryContract* inv = inventory_of(state->inventory)) inv->set_wheel_open(false);
    };
    stages->push_back(std::move(start));
    stages->push_back(std::move(end));

    auto on_cancel = [state] {
        // The wheel is closed before the item is looked at, so it does not stay open when the item
        // has been freed.
        if (InventoryContract* inv = inventory_of(state->inventory)) inv->set_wheel_open(false);
        GameItemContract* it = item_of(state->item);
        if (!it) return;
        if (state->added) {
            it->store();
            return;
        }
        // Not yet added: the item goes back to where it lay and can be picked up again.
        it->item_node().set_global_position(state->lay);
        it->set_available(true);
        it->item_node().set_visible(true);
        it->hide_hint();
    };
    // All changes to the item and the inventory sit in callbacks, so a refusal here leaves both
    // untouched.
    return begin(std::move(stages), on_cancel);
}

bool OriginalItemActions::equip(GameItemContract* item, GameItemContract* previous) {
    TovikController* actor = wolf();
    // These conditions are tested ahead of begin() because the code below already changes
    // `previous` while it builds the list.
    if (busy_ || !actor || !actor->can_use_inventory()) return false;
    auto stages = std::make_shared<ActionStages>();
    const engine::WeakRef<engine::Node> old_ref = handle_of(previous), new_ref = handle_of(item);

    // An item may append stages of its own and return true; on false it gets the standard stage.
    if (previous && !previous->append_store_stages(*stages, *actor)) {
        previous->deactivate();
        previous->set_holder(nullptr);
        auto from = std::make_shared<engine::Vec3>(previous->item_node().global_position());
        ActionStage stow;
        stow.clip = "item_stow";
        stow.enter = [old_ref, from] {
            // The start point is read again on entry, as the item may have moved since the list
            // was built.
            if (GameItemContract* it = item_of(old_ref)) *from = it->item_node().global_position();
        };
        stow.step = [this, old_ref, from](double t, double) {
            GameItemContract* it = item_of(old_ref);
            if (!it) return;
            const float progress = flight_progress(t);
            it->item_node().set_global_position(lerp(*from, fly_point(), progress));
            it->item_node().set_visible(progress < 1.0f);
        };
        stow.exit = [old_ref] {
            if (GameItemContract* it = item_of(old_ref)) it->store();
        };
        stages->push_back(std::move(stow));
    }
    if (item && !item->append_equip_stages(*stages, *actor)) {
        ActionStage take;
        take.clip = "item_take_out";
        take.enter = [new_ref] {
            GameItemContract* it = item_of(new_ref);
            if (!it) return;
            it->item_node().set_visible(true);
            it->hide_hint();
            it->prepare_held_visual();
        };
        take.step = [this, new_ref](double t, double) {
            GameItemContract* it = item_of(new_ref);
            TovikController* holder = wolf();
            if (!it || !holder) return;
            engine::Transform hand(engine::Basis(1.0f), holder->item_hand_position());
            if (std::optional<engine::Transform> held = it->attachment_transform(*holder)) hand = *held;
            // Rotation comes from the attachment, if there is one, from the first frame on; only
            // the position is blended. At progress 0 the item is at the fly point, and from
            // progress 1 on it stays at the hand while the clip runs out.
            hand.origin = lerp(fly_point(), hand.origin, flight_progress(t));
            it->item_node().set_global_transform(hand);
        };
        take.exit = [this, new_ref] {
            GameItemContract* it = item_of(new_ref);
            if (TovikController* holder = wolf(); it && holder) it->equip_to(*holder);
        };
        stages->push_back(std::move(take));
    }
    if (stages->empty()) return false;

    // A cancelled swap is completed, not undone: the old item is stored and the new one ends up
    // held. equip_to is the fallback when finish_equip returns false.
    auto on_cancel = [this, old_ref, new_ref] {
        if (GameItemContract* it = item_of(old_ref)) it->store();
        GameItemContract* it = item_of(new_ref);
        TovikController* holder = wolf();
        if (it && holder && !it->finish_equip(*holder)) it->equip_to(*holder);
    };
    return begin(std::move(stages), on_cancel);
}

}  // namespace woolbane
