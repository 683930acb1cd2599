#pragma once
// OriginalJumpAnimation: the phases of the wolf's jump clip: "start" (jump_start), "ascent" (jump, or
// double_jump for an air jump) until the rise ends, "apex" (jump_apex), then the clip "fall".
#include <string>

namespace woolbane {

class TovikController;

class OriginalJumpAnimation {
public:
    static constexpr const char* START = "start";
    static constexpr const char* ASCENT = "ascent";
    static constexpr const char* APEX = "apex";

    std::string phase;       // "" for none
    double time = 0.0;       // seconds in the phase
    bool double_jump = false;

    // The clip of a phase.
    static const char* clip_for(const std::string& phase, bool double_jump);
    // A jump begins: "start", or straight "ascent" for an air jump.
    void begin(TovikController& wolf, bool second = false);
    // The rise has ended (JUMP turned to FALL).
    void descend(TovikController& wolf);
    // Advances the phase, fires its cues and moves on at the end of its clip.
    void step(TovikController& wolf, double delta);
    void end() { phase.clear(); }

private:
    void enter(TovikController& wolf, const std::string& next);
};

}  // namespace woolbane
