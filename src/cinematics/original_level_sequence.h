#pragma once
// OriginalLevelSequence: a movie of a level, bound to the level's objects. An actor of the file whose
// `resource` names a level object (a child of the level root tagged "original_resource") stands in
// for that object while the movie runs: the object is hidden, the actor starts from its pose, and at
// the end the object takes the actor's last pose and comes back. The clock follows the audible voice;
// a voice that cannot be loaded counts as ended, so the movie runs to its end rather than hold the
// wolf for ever. The file's subtitle line is shown with its voice; the wolf ends where the actor of
// `model` 0 ends, and the view may blend back to the wolf's camera over `return_blend_seconds`.
// Its parent is a director (or a holder) directly under the level root. It never starts by itself.
#include <map>
#include <string>
#include <vector>

#include "cinematics/original_sequence.h"
#include "text/original_level_dialogue.h"

namespace woolbane {


class OriginalLevelSequence : public OriginalSequence {
public:
    static constexpr const char* TYPE_NAME = "OriginalLevelSequence";
    static constexpr const char* RESOURCE_META = "original_resource";
    static constexpr const char* DIALOGUE_NAME = "LevelDialogue";
    static constexpr int CAMERA_SELECTOR = 0;
    static constexpr int64_t WOLF_MODEL = 0;

    explicit OriginalLevelSequence(std::string name = "OriginalLevelSequence");
    const char* type_name() const override { return TYPE_NAME; }

    // When true the wolf's state is left as it is at the end (not set back to idle).
    bool preserve_player_state = false;

    // Actor key ("%d:%d") to the level object it stands for. Directors may add entries before a start.
    std::map<std::string, engine::WeakRef<engine::Node3D>> world_actors;
    // Binds the world actors again from the current children of the level root.
    void bind_world_actors();
    // The voice has played to its end (or could not be loaded).
    bool voice_completed() const { return voice_completed_; }
    OriginalLevelDialogue* dialogue() const { return dialogue_.get(); }
    // The level root: the movie's grandparent.
    engine::Node* level_root() const;

    // False while the wolf's cinematic lock is on (another movie or presenter holds it), else as the
    // sequence player.
    bool start_sequence(bool replay = false) override;
    void finish_sequence(bool skipped) override;
    void reload_localization() override;

protected:
    void on_enter_tree() override;
    double next_clock(double previous, double delta) const override;
    bool starts_by_trigger() const override { return false; }
    engine::Node3D* wolf_stand_in() const override;
    bool resets_player_state() const override { return !preserve_player_state; }
    engine::Node* surroundings() const override { return level_root(); }
    void before_return(bool skipped) override;

private:
    void show_subtitle();

    bool voice_completed_ = false;
    bool attached_ = false;
    engine::WeakRef<OriginalLevelDialogue> dialogue_;
    std::vector<engine::WeakRef<engine::Node3D>> hidden_objects_;
};

}  // namespace woolbane
