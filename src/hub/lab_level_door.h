#pragma once
// LabLevelDoor: a door through which the wolf enters a scene: the studio's level doors, its door to
// the item lab and the item lab's doors. Using it opens the door (its model's clip "open"), then
// darkens the screen over half a second, decides whether the level resumes from the remembered
// checkpoint or starts fresh, and hands the scene to the loading screen. It also gives the one-line
// status the studio shows for the door in front of the wolf. A door is used once per scene: the scene
// change that follows frees it.
//
// Settings: "level_scene" (the scene it enters), "level_label" (its name in the status line and the
// action prompt), "resume_saved_checkpoint" (it may resume its level's remembered checkpoint) and
// "sequential_progress" (it obeys the progress's unlock rule). The studio's level doors set both.
#include <array>
#include <optional>
#include <string>

#include "engine/scene/node3d.h"
#include "contracts/world_interactable_contract.h"

namespace woolbane {

class OriginalCinematicActor;
class WolfBody;

class LabLevelDoor : public engine::Node3D, public WorldInteractableContract {
public:
    static constexpr const char* TYPE_NAME = "LabLevelDoor";
    static constexpr const char* MODEL_SCENE = "assets/hub/studio_door/worn";
    static constexpr const char* CLOSED_CLIP = "close2";
    static constexpr const char* OPEN_CLIP = "open";
    static constexpr const char* DEFAULT_SCENE = "scenes/levels/Level00";
    static constexpr const char* DEFAULT_LABEL = "Nivel 00";
    static constexpr const char* ENTER_PREFIX = "Entrar al ";
    static constexpr const char* SCENE_PREFIX = "Level";
    static constexpr float USE_DISTANCE = 2.8f;
    static constexpr double FADE_SECONDS = 0.5;
    // The status line: bank "scene", list 171; entry 1 heads it, 2 not done, 3 done, 4 done with the clock.
    static constexpr const char* STATUS_BANK = "scene";
    static constexpr int STATUS_LIST = 171;
    static constexpr int STATUS_HEAD = 1, STATUS_OPEN = 2, STATUS_DONE = 3, STATUS_DONE_WITH_CLOCK = 4;
    static constexpr std::array<const char*, 18> ORIGINAL_LEVEL_LABELS = {
        "0", "1", "2", "3", "4", "B1", "5", "6", "7", "8", "B2", "9", "10", "11", "12", "13", "14", "X"};

    LabLevelDoor();
    ~LabLevelDoor() override;
    const char* type_name() const override { return TYPE_NAME; }

    std::string level_scene = DEFAULT_SCENE;
    std::string label = DEFAULT_LABEL;   // the setting "level_label"
    bool resume_saved_checkpoint = false;
    bool sequential_progress = false;

    // "lvl_" and the scene's file name after "Level", when that is a level id; else "".
    std::string level_identity() const;
    bool is_unlocked() const;
    // Unlocked, not being used, the wolf may use items and stands within USE_DISTANCE, and the scene
    // exists.
    bool can_interact(WolfBody& wolf) override;
    bool interact(WolfBody& wolf) override;
    // Whether the studio shows the door's status line: not being used, visible, the wolf may use items
    // with its item wheel closed and stands within USE_DISTANCE (lock and scene do not matter).
    bool can_show_status(WolfBody& wolf) const;
    std::string status_text() const;
    // "Entrar al " and the label, as the action prompt and a door without a level show it.
    std::string action_text() const;

    // --- WorldInteractableContract ---
    Kind kind() const override { return Kind::LEVEL_DOOR; }
    std::string level_label() const override { return label; }

    bool entering() const { return entering_; }
    double time() const { return time_; }
    OriginalCinematicActor* visual() const;

    // "level_scene", "level_label", "resume_saved_checkpoint", "sequential_progress" besides the
    // Node3D settings.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;
    void process(double delta) override;

private:
    bool near_enough(const WolfBody& wolf) const;
    WolfBody* actor() const;
    double open_duration() const;
    void hand_over();

    engine::WeakRef<OriginalCinematicActor> visual_;
    engine::WeakRef<engine::Node> actor_;
    bool entering_ = false;
    double time_ = 0.0;
};

}  // namespace woolbane
