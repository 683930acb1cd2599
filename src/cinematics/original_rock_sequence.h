#pragma once
// OriginalRockSequence: a rolling-rock movie of level 03. The wolf plays on while the pushed rock rolls
// along the movie's path: the wolf is given back at once, the rock's world object (and any delivery
// box or board the movie carries) is hidden, held still and moved with its movie actor, the movie's
// rock (actor "1:55") turns as it rolls, a looping rolling sound follows it for its first seconds,
// and the rock crushes what lies under it. The view is handed back to the wolf's camera when the
// camera assists are off, or once the wolf leaves the rock's camera box. At the end the wolf is where
// and as it was, the carried boxes begin to fall and the rock keeps its rolled orientation. It cannot
// be skipped; it replays each time its rock asks for it.
//
// States, as a level movie's: idle -> playing (entry: start_sequence; each frame: the camera check,
// the level movie's frame, the sound, the rolling, the carried objects, the crush) -> played (entry:
// finish_sequence, which hands everything back).
#include <vector>

#include "cinematics/original_level_sequence.h"
#include "contracts/wolf_contract.h"
#include "engine/audio/audio_player_3d.h"

namespace woolbane {

class RollingRockContract;

class OriginalRockSequence : public OriginalLevelSequence {
public:
    static constexpr const char* TYPE_NAME = "OriginalRockSequence";
    static constexpr const char* ROCK_ACTOR = "1:55";
    static constexpr const char* ROLL_SOUND_NAME = "RollSound";
    static constexpr float ROLL_SOUND_MAX_DISTANCE = 50.0f;   // metres
    static constexpr double ROLL_SOUND_SECONDS = 3.0;         // the rolling sound stops past this
    static constexpr float MIN_ROLL = 0.00001f;

    explicit OriginalRockSequence(std::string name = "OriginalRockSequence");
    const char* type_name() const override { return TYPE_NAME; }

    // The pushable rock, set by the director before each start; a movie without one refuses to start.
    engine::WeakRef<engine::Node> rock;
    // The orientation of the rolling model.
    engine::Basis rolling_basis{1.0f};
    engine::Vec3 last_rock_position{0.0f};
    // The view has been handed back to the wolf's camera.
    bool released_camera = false;
    engine::AudioPlayer3D* roll_sound() const { return roll_sound_.get(); }

    bool start_sequence(bool replay = false) override;
    void finish_sequence(bool skipped) override;

protected:
    void on_enter_tree() override;
    void process(double delta) override;
    void before_return(bool skipped) override;

private:
    RollingRockContract* rolling_rock() const;
    void release_camera();
    void check_camera();
    void step_rolling();
    void carry_world_actors();

    engine::WeakRef<engine::AudioPlayer3D> roll_sound_;
    // What the movie holds with `movie_active`, and the wolf as it was just before the end.
    std::vector<engine::WeakRef<engine::Node>> carried_;
    engine::Vec3 wolf_position_{0.0f};
    WolfState wolf_state_ = WolfState::IDLE;
    bool wolf_remembered_ = false;
};

}  // namespace woolbane
