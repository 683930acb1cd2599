#pragma once
// OriginalLevelCompletion: the end of a won level, made by a goal (or the tutorial's finish) under
// the level root. begin() records the level in the progress, stops the wolf and the goal's sheep, lets
// a carried sheep be set down first, then locks the wolf, commits its pickups, writes the autosave
// and, at the end of that frame, returns to the studio. It runs once: idle -> running -> done. A
// faded change that is refused (another transition runs) is asked for again each frame until taken.
#include <string>

#include "engine/scene/node.h"

namespace woolbane {

class OriginalLevelCompletion : public engine::Node {
public:
    static constexpr const char* TYPE_NAME = "OriginalLevelCompletion";
    static constexpr const char* NODE_NAME = "LevelCompletion";
    static constexpr const char* PLAYER_NODE = "Player";
    static constexpr const char* SAVE_FAILED = "Level autosave failed: %d";

    OriginalLevelCompletion();
    const char* type_name() const override { return TYPE_NAME; }

    // Once only: ignored while running and once done.
    void begin(const std::string& level_id, engine::Node* goal_sheep);

    bool running() const { return running_; }
    bool done() const { return done_; }
    int save_error() const { return save_error_; }   // 0 success, else the autosave's error code
    engine::Node* sheep() const { return sheep_.get(); }

protected:
    void process(double delta) override;

private:
    void stop_sheep();
    void finish();
    void return_to_studio();
    bool change_to_studio();

    engine::WeakRef<engine::Node> player_;
    engine::WeakRef<engine::Node> sheep_;
    std::string level_id_;
    bool running_ = false;
    bool done_ = false;
    int save_error_ = 0;
};

}  // namespace woolbane
