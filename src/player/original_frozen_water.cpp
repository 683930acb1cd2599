// The wolf in ice: freezing, the frozen float with its return to the checkpoint, and the escape on
// the shore.
#include "player/original_frozen_water.h"

#include <algorithm>
#include <cstdio>
#include <vector>

#include "contracts/frozen_river_contract.h"
#include "contracts/inventory_contract.h"
#include "contracts/wolf_motion_link.h"
#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "models/clip_cue_tracker.h"
#include "models/original_cinematic_actor.h"
#include "player/original_water_motion.h"
#include "player/tovik_controller.h"

namespace woolbane {

namespace {

using S = WolfState;
using Phase = OriginalFrozenWater::ShorePhase;

// The frozen rivers beside the wolf, in the group's order.
std::vector<FrozenRiverContract*> rivers_of(const TovikController& wolf) {
    std::vector<FrozenRiverContract*> out;
    engine::SceneTree* tree = wolf.tree();
    // A wolf outside a scene tree has no rivers.
    if (!tree) return out;
    for (engine::Node* member : tree->group_members(FrozenRiverContract::GROUP)) {
        // Only nodes with the same parent as the wolf count; other group members are passed over.
        if (member->parent() != wolf.parent()) continue;
        if (auto* river = dynamic_cast<FrozenRiverContract*>(member)) out.push_back(river);
    }
    return out;
}

// Adding 1/60 s many times can end just short of the target; without the tolerance the event would
// come a step late.
bool reached(double time, double target) { return time + OriginalFrozenWater::TIME_TOLERANCE >= target; }

}  // namespace

const char* OriginalFrozenWater::phase_name(ShorePhase phase) {
    switch (phase) {
        case Phase::NONE: return "";
        case Phase::GROUND: return "ground";
        case Phase::START: return "start";
        case Phase::SHAKE: return "shake";
        case Phase::BREAK: return "break";
        case Phase::SHIVER: return "shiver";
    }
    return "";
}

// Null until model() has made the block, and again if the node is gone; callers go on without it.
OriginalCinematicActor* OriginalFrozenWater::ice_block() const {
    return dynamic_cast<OriginalCinematicActor*>(ice_block_.get());
}

OriginalCinematicActor* OriginalFrozenWater::shore_effect() const {
    return dynamic_cast<OriginalCinematicActor*>(shore_effect_.get());
}

// ------------------------------------------------------------------------------------------------
// Freezing and the frozen float

void OriginalFrozenWater::freeze(TovikController& wolf) {
    // 1. Whatever the wolf was doing ends; a carried sheep goes home.
    wolf.interrupt_actions();
    if (WolfMotionLink* sheep = TovikController::link_of(wolf.carried_sheep)) sheep->reset_to_home();
    // 2. The hand is emptied at once.
    if (InventoryContract* inventory = wolf.companions().inventory()) inventory->empty_hand();
    // 3.
    if (engine::Node3D* skeleton = wolf.skeleton()) {
        engine::Vec3 r = skeleton->rotation();
        // Only the x angle is levelled; the wolf keeps its heading.
        r.x = 0.0f;
        skeleton->set_rotation(r);
    }
    wolf.set_state(S::FROZEN_FLOAT);
    wolf.play_anim(FLOAT_CLIP);
    // Has to be set before update_attachment() below, which pins the ice block only while this is
    // true.
    frozen = true;
    frozen_time = 0.0;
    // 4. The block of ice round the wolf.
    if (OriginalCinematicActor* block = model(wolf, ice_block_, ICE_BLOCK_SCENE, ICE_BLOCK_NODE)) {
        // model() hands out a new block hidden, and thaw() or reset() may have hidden an old one.
        block->set_visible(true);
        block->sample_animation(ICE_BLOCK_CLIP, 0.0, true);
    }
    update_attachment(wolf);
    // 5. A frozen river whose water this is takes the block with its current.
    const engine::Vec3 here = wolf.global_position();
    // The first river in group order that contains the wolf gets it; the break keeps a second,
    // overlapping one from registering it too.
    for (FrozenRiverContract* river : rivers_of(wolf))
        if (river->contains(here)) {
            river->register_actor(wolf);
            break;
        }
}

bool OriginalFrozenWater::frozen_step(TovikController& wolf, double delta, std::optional<WaterZone>& zone) {
    // 1. A river that owns the block moves it.
    for (FrozenRiverContract* river : rivers_of(wolf))
        if (river->owns(wolf)) {
            // Returning here also holds frozen_time still: the countdown to the checkpoint does
            // not run while a river carries the block.
            update_attachment(wolf);
            return true;
        }
    // 2., 3.
    frozen_time += delta;
    // The record is only replaced, not emptied: where no water is found, the wolf drifts on by the
    // last known zone.
    if (std::optional<WaterZone> found = OriginalWaterMotion::water_for(wolf, wolf.global_position())) zone = found;
    // 4., 5. Drifting on the current along the float line.
    if (zone) {
        const float line = zone->top() - FLOAT_DEPTH;
        wolf.velocity = WaterZone::water_current(zone->flags);
        // Aims to reach the line within one step. With the top at 5 the line is 3.95: from 3.94 at
        // 1/60 s that takes 0.6 m/s, while from 3.9 it would take 3 and is held to 2.
        wolf.velocity.y = std::clamp((line - wolf.global_position().y) / float(delta), -FLOAT_MAX_VERTICAL,
                                     FLOAT_MAX_VERTICAL);
    } else {
        // No water was ever recorded, so the block stays where it is.
        wolf.velocity = engine::Vec3(0.0f);
    }
    wolf.move_and_slide(delta);
    update_attachment(wolf);
    // 6. Nobody came: the iris closes over a second...
    if (reached(frozen_time, FROZEN_RESTART_SECONDS)) {
        // At 20.5 s the amount is 0.5. The clamp matters at the start, where the tolerance can let
        // in a time just under 20 s.
        wolf.companions().set_fade_iris(true);
        wolf.companions().set_fade_amount(
            float(std::clamp(frozen_time - FROZEN_RESTART_SECONDS, 0.0, FROZEN_IRIS_SECONDS) / FROZEN_IRIS_SECONDS));
    }
    // 7. ...and the wolf is back at its checkpoint, fading in as after a death.
    if (reached(frozen_time, FROZEN_RESTART_SECONDS + FROZEN_IRIS_SECONDS)) {
        // The fade amount was set earlier in this same step, so the screen is shut when the wolf
        // is moved.
        wolf.respawn_at_checkpoint();
        wolf.set_restart_fade(true, 1.0f, TovikController::RESTART_FADE_DURATION);
    }
    return true;
}

// The model stays, hidden, for the next freeze; frozen_time is left to freeze(), which zeroes it.
void OriginalFrozenWater::thaw() {
    frozen = false;
    if (OriginalCinematicActor* block = ice_block()) block->set_visible(false);
}

// ------------------------------------------------------------------------------------------------
// The shore

void OriginalFrozenWater::begin_shore(TovikController& wolf, std::optional<WaterZone>& zone) {
    // 1.
    if (OriginalCinematicActor* block = ice_block()) block->set_visible(false);
    // The result is not needed: later steps fetch the block through shore_effect() and do without
    // it if it could not be made.
    model(wolf, shore_effect_, SHORE_SCENE, SHORE_NODE);
    // 2.
    frozen = false;
    // This empties the water mode's own record, which is passed by reference.
    zone.reset();
    shore_time = 0.0;
    presses = 0;
    // Stops a burst left from an earlier shore; with detached cleared as well, the block follows
    // the wolf again.
    shore_effect_time = -1.0;
    detached = false;
    // 3. The shore block closed round the wolf.
    if (OriginalCinematicActor* effect = shore_effect()) effect->set_visible(true);
    enter_phase(wolf, Phase::GROUND);
    // 4. The state without its entry: the shore keeps the wolf as it is.
    wolf.write_state_directly(S::FROZEN_FLOAT);
    wolf.velocity = engine::Vec3(0.0f);
    // Needs the shore block already visible and not detached, or it would not be moved to the
    // wolf.
    update_attachment(wolf);
}

// Order matters: a press is counted before step_phase() looks at the count, so one made in the
// last step of a shake cycle still counts. The burst is advanced before the phases, so it starts
// moving in the step after BREAK is entered.
bool OriginalFrozenWater::shore_step(TovikController& wolf, double delta) {
    // 2.
    shore_time += delta;
    // 3. The burst of the shore block plays out, also after the wolf is free.
    step_break_clip(wolf, delta);
    // 4. The wolf only falls.
    wolf.velocity.x = 0.0f;
    wolf.velocity.z = 0.0f;
    wolf.apply_gravity(delta);
    wolf.move_and_slide(delta);
    // 5. The action key and the use key hammer at the ice alike.
    if (wolf.action_just_pressed("action") || wolf.action_just_pressed("use_item")) {
        // The press that starts the struggle is not counted, so breaking out takes eleven in all.
        // Both keys in one step count once, and presses in the later phases do nothing.
        if (shore_phase == Phase::GROUND) enter_phase(wolf, Phase::START);
        else if (shore_phase == Phase::START || shore_phase == Phase::SHAKE) ++presses;
    }
    // 6., 7.
    step_phase(wolf);
    update_attachment(wolf);
    return true;
}

// Each timed phase starts shore_time from zero here, as step_phase() measures its end by it. The
// presses are zeroed only by START, so they last over all shake cycles.
void OriginalFrozenWater::enter_phase(TovikController& wolf, ShorePhase phase) {
    shore_phase = phase;
    OriginalCinematicActor* effect = shore_effect();
    switch (phase) {
        case Phase::GROUND:
            wolf.play_anim(FLOAT_CLIP);
            // Puts the block back to its closed shape when an unanswered shake falls back to
            // GROUND.
            if (effect) effect->sample_animation(SHORE_CLOSED_CLIP, 0.0, true);
            break;
        case Phase::START:
            shore_time = 0.0;
            presses = 0;
            wolf.play_anim(SHAKE_START_CLIP);
            break;
        case Phase::SHAKE:
            shore_time = 0.0;
            wolf.play_anim(SHAKE_CLIP);
            break;
        case Phase::BREAK:
            shore_time = 0.0;
            // Zero instead of a negative value sets step_break_clip() running.
            shore_effect_time = 0.0;
            wolf.play_anim(BREAK_CLIP);
            break;
        case Phase::SHIVER:
            detached = true;
            // Taken at the moment of detaching; update_attachment() holds the block here while the
            // wolf moves on.
            if (effect) detached_at_ = effect->global_transform();
            shore_time = 0.0;
            wolf.play_anim(SHIVER_CLIP);
            play_loop(wolf, SHIVER_LOOP);
            break;
        case Phase::NONE:
            // Free: standing on the shore.
            if (effect) effect->set_visible(false);
            wolf.stop_loop_sfx();
            wolf.set_state(S::IDLE);
            // The place where the wolf got free becomes its safe position.
            wolf.set_safe_position(wolf.global_position());
            break;
    }
}

// Makes at most one phase change per call. GROUND has no time limit and is left by a key press in
// shore_step().
void OriginalFrozenWater::step_phase(TovikController& wolf) {
    switch (shore_phase) {
        case Phase::NONE:
        case Phase::GROUND:
            break;
        case Phase::START:
            if (reached(shore_time, wolf_clip_seconds(wolf, SHAKE_START_CLIP))) enter_phase(wolf, Phase::SHAKE);
            break;
        case Phase::SHAKE:
            // Sampled by the phase clock, so block and wolf shake in step and start each cycle
            // together.
            if (OriginalCinematicActor* effect = shore_effect()) effect->sample_animation(SHORE_SHAKE_CLIP, shore_time, true);
            if (reached(shore_time, wolf_clip_seconds(wolf, SHAKE_CLIP))) {
                // The end of a shake cycle: the presses so far decide; they add up over the cycles.
                shore_time = 0.0;
                // Ten or more break the ice and none sends the wolf back to waiting. One to nine
                // start another cycle with the count kept: 4, 3 and 3 presses break it at the end
                // of the third.
                if (presses >= BREAK_PRESSES) enter_phase(wolf, Phase::BREAK);
                else if (presses == 0) enter_phase(wolf, Phase::GROUND);
            }
            break;
        case Phase::BREAK:
            play_loop(wolf, BREAK_LOOP);
            if (reached(shore_time, wolf_clip_seconds(wolf, BREAK_CLIP))) enter_phase(wolf, Phase::SHIVER);
            break;
        case Phase::SHIVER:
            if (reached(shore_time, SHIVER_SECONDS)) enter_phase(wolf, Phase::NONE);
            break;
    }
}

// Plays the burst on its own clock, apart from the phases, so it may last longer than the wolf's
// break clip.
void OriginalFrozenWater::step_break_clip(TovikController& wolf, double delta) {
    if (shore_effect_time < 0.0) return;
    // In the first step the cue window opens at the tracker's fresh-clip time instead of at 0.
    const double previous = shore_effect_time > 0.0 ? shore_effect_time : ClipCueTracker::FRESH_CLIP_TIME;
    shore_effect_time += delta;
    OriginalCinematicActor* effect = shore_effect();
    const RigClip* clip = effect ? effect->rig().clip(SHORE_BREAK_CLIP) : nullptr;
    if (effect) effect->sample_animation(SHORE_BREAK_CLIP, shore_effect_time, false);
    if (clip) {
        for (int id : TovikController::cues_in(clip->sound_cues, previous, shore_effect_time, clip->duration, false)) {
            char path[96];
            // Cue 7 gives "assets/levels/lvl_08/audio/7.wav". Even the longest int makes only 42
            // characters, well within the buffer.
            std::snprintf(path, sizeof(path), SHORE_CUE_PATTERN, id);
            if (sound_exists(path)) wolf.play_animation_sfx(path);
        }
    }
    // Without the clip the length is 0, so the burst ends in its first step and the block is
    // simply hidden.
    if (reached(shore_effect_time, clip ? clip->duration : 0.0)) {
        if (effect) effect->set_visible(false);
        shore_effect_time = -1.0;
    }
}

// ------------------------------------------------------------------------------------------------
// Pinning, reset and the pieces of data

void OriginalFrozenWater::update_attachment(TovikController& wolf) {
    OriginalCinematicActor* effect = shore_effect();
    // The block is a child of the wolf and would be carried along, so its world placement is
    // written again each time. This comes before the joint lookup and works even if the joint is
    // not found.
    if (effect && effect->visible() && detached) effect->set_global_transform(detached_at_);
    const std::optional<engine::Transform> body = wolf.joint_world_transform(TovikController::BODY_ROOT_JOINT);
    if (!body) return;
    // A hidden block is not moved, so it must be shown before it is pinned.
    if (effect && effect->visible() && !detached) effect->set_global_transform(*body);
    if (OriginalCinematicActor* block = ice_block(); block && frozen) block->set_global_transform(*body);
}

// Leaves the wolf's own state alone, and keeps the models and the list of given warnings for later
// use.
void OriginalFrozenWater::reset() {
    frozen = false;
    frozen_time = 0.0;
    shore_phase = Phase::NONE;
    shore_time = 0.0;
    presses = 0;
    shore_effect_time = -1.0;
    detached = false;
    if (OriginalCinematicActor* block = ice_block()) block->set_visible(false);
    if (OriginalCinematicActor* effect = shore_effect()) effect->set_visible(false);
}

OriginalCinematicActor* OriginalFrozenWater::model(TovikController& wolf, engine::WeakRef<engine::Node>& held,
                                                   const char* scene, const char* name) {
    // A model made earlier is returned as it is, shown or hidden; only a new one is sure to be
    // hidden.
    if (auto* existing = dynamic_cast<OriginalCinematicActor*>(held.get())) return existing;
    const std::string path(scene);
    const std::string directory = path.substr(0, path.find_last_of('/'));
    // Either a scene or a rig file in its folder is enough. For "assets/effects/frozen_water/worn"
    // the folder is "assets/effects/frozen_water".
    if (!engine::SceneLoader::resolve(path) && !engine::ResourceFS::exists(directory + "/" + ModelRig::FILE_NAME)) {
        warn_once(path, "Frozen water: the model '" + path + "' is missing; the wolf goes on without it");
        return nullptr;
    }
    std::unique_ptr<engine::Node> made = OriginalCinematicActor::instantiate_model(path);
    auto* actor = dynamic_cast<OriginalCinematicActor*>(made.get());
    // The node just made is freed on return. Nothing is remembered but the warning, so the next
    // call tries again.
    if (!actor) {
        warn_once(path, "Frozen water: the scene '" + path + "' is not a model; the wolf goes on without it");
        return nullptr;
    }
    made->set_name(name);
    made->set_visible(false);
    // The wolf takes ownership here and made is empty afterwards; actor was taken before and stays
    // valid, and held only watches the node.
    wolf.add_child(std::move(made));
    held = actor;
    return actor;
}

double OriginalFrozenWater::wolf_clip_seconds(const TovikController& wolf, const char* clip) {
    if (const TovikRunData::Clip* record = wolf.run_data.clip(clip); record && record->duration > 0.0)
        return record->duration;
    const double played = wolf.clip_length_or_default(clip);
    return played > 0.0 ? played : TovikController::MISSING_CLIP_LENGTH;
}

void OriginalFrozenWater::play_loop(TovikController& wolf, const std::string& path) {
    // A missing sound also ends the loop before it, so the break loop does not run on through the
    // shiver.
    if (sound_exists(path)) wolf.play_loop_sfx(path);
    else wolf.stop_loop_sfx();
}

bool OriginalFrozenWater::sound_exists(const std::string& path) {
    // Looked up on every call, which in the BREAK phase means every step; only the warning is
    // limited to one.
    if (engine::ResourceFS::exists(path)) return true;
    warn_once(path, "Frozen water: the sound '" + path + "' is missing; it is left out");
    return false;
}

void OriginalFrozenWater::warn_once(const std::string& key, const std::string& line) {
    // insert() reports true only for a new key, so each path is logged once in the life of this
    // object, also across reset().
    if (warned_.insert(key).second) engine::Log::warning(line);
}

}  // namespace woolbane
