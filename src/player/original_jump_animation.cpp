// The wolf's jump clip phases.
#include "player/original_jump_animation.h"

#include "models/clip_cue_tracker.h"
#include "player/tovik_controller.h"

namespace woolbane {

const char* OriginalJumpAnimation::clip_for(const std::string& phase, bool double_jump) {
    if (phase == START) return "jump_start";
    if (phase == ASCENT) return double_jump ? "double_jump" : "jump";
    if (phase == APEX) return "jump_apex";
    return "";
}

void OriginalJumpAnimation::enter(TovikController& wolf, const std::string& next) {
    phase = next;
    time = 0.0;
    const std::string clip = clip_for(phase, double_jump);
    wolf.play_anim(clip);
    // The window ending at 0 covers cues at the clip's very start; step() then continues from 0.
    wolf.fire_clip_cues(clip, ClipCueTracker::FRESH_CLIP_TIME, 0.0, false);
}

void OriginalJumpAnimation::begin(TovikController& wolf, bool second) {
    // The flag is set first because enter() picks the clip by it.
    double_jump = second;
    enter(wolf, second ? ASCENT : START);
}

void OriginalJumpAnimation::descend(TovikController& wolf) {
    // With no jump phase running there is no apex to show, so the wolf goes straight to the
    // falling clip.
    if (phase.empty()) {
        wolf.play_anim("fall");
        return;
    }
    enter(wolf, APEX);
}

void OriginalJumpAnimation::step(TovikController& wolf, double delta) {
    if (phase.empty()) return;
    const WolfState s = wolf.current_state();
    const std::string& assigned = wolf.current_clip();
    const bool ours = assigned == "jump_start" || assigned == "jump" || assigned == "double_jump" || assigned == "jump_apex";
    // When the state or the clip was changed elsewhere, the phase is dropped and the new clip left
    // alone.
    if ((s != WolfState::JUMP && s != WolfState::FALL) || !ours) {
        end();
        return;
    }
    const std::string clip = clip_for(phase, double_jump);
    const double previous = time;
    time += delta;
    // Cues fire before the end test, so those in the clip's last frame are not lost.
    wolf.fire_clip_cues(clip, previous, time, false);
    const TovikRunData::Clip* entry = wolf.run_data.clip(clip);
    // A clip without run data counts as length 0: "start" then gives way to "ascent" on its first
    // step.
    const double duration = entry ? entry->duration : 0.0;
    if (time < duration) return;
    if (phase == START) {
        enter(wolf, ASCENT);
    } else if (phase == APEX) {
        end();
        wolf.play_anim("fall");
    }
    // The ascent holds its clip until the rise ends.
}

}  // namespace woolbane
