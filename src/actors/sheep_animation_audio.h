#pragma once
// SheepAnimationAudio: the hop of a sheep's hooves. Every frame it follows the clip the sheep's model
// plays and sounds the hop once for each occurrence of the clip's hop cues that the clip time passed
// since the previous frame. A sheep that is lost, asleep, carried, held by the guard or not shown
// makes no hop. The hop is the guard's sound bank entry, or a default sound without one.
#include <string>

#include "engine/scene/node3d.h"

namespace woolbane {

class OriginalCharacterAudio;
class OriginalSheep;

class SheepAnimationAudio : public engine::Node3D {
public:
    static constexpr const char* TYPE_NAME = "SheepAnimationAudio";
    static constexpr const char* VOICE_NAME = "HopVoice";
    static constexpr const char* DEFAULT_HOP = "assets/levels/lvl_03/audio/62.wav";
    static constexpr int HOP_SOUND = 62;
    static constexpr int FRAME_PRIORITY = 120;   // after the sheep (110), whose model has played on

    explicit SheepAnimationAudio(std::string name = "AnimationAudio");
    const char* type_name() const override { return TYPE_NAME; }

    // Whether the latest occurrence of a cue at `cue_time` of a looping clip of `duration` lies after
    // `window_start`, at or before the clip time `time`, and not before 0 (so a cue at 0 sounds from
    // the second loop on). A clip without a positive duration never sounds.
    static bool cue_due(double cue_time, double duration, double window_start, double time);

    OriginalCharacterAudio* voice() const;
    // The hop's sound: the guard's bank entry, else the default.
    std::string hop_path() const;
    // Starts the hop on the voice when the voice is silent.
    void play_jump();

    std::string previous_clip;
    double previous_time = 0.0;

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    OriginalSheep* sheep() const;
    bool silenced(const OriginalSheep& sheep) const;

    engine::WeakRef<OriginalCharacterAudio> voice_;
    bool set_up_ = false;
};

}  // namespace woolbane
