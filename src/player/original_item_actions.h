#pragma once
// OriginalItemActions: the wolf's staged-action sequencer (the wolf's child "ItemActions"). Every
// animated action that is not free movement (lifting a sheep, taking an item out or putting it away,
// picking an item up, placing something, pushing a rock) hands it a list of stages; it takes the
// wolf's controls for the whole list, drives the wolf's clip by time, fires the clip's sound cues,
// calls the stages' callbacks and gives the controls back when the list ends or is cancelled. It also
// offers three ready-made actions: facing a point, the staged pick-up and the staged swap of the held
// item.
//
// Callbacks may begin, cancel or replace stages, also from inside the wolf's interruption: the
// sequencer keeps no reference into the list across a callback and reads an entry only when it
// enters it, and it stops working on a list as soon as a callback has ended it.
#include <cstdint>
#include <functional>

#include <vector>

#include "models/model_rig.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "contracts/action_stage.h"
#include "contracts/wolf_actions.h"

namespace woolbane {

class GameItemContract;
class InventoryContract;
class TovikController;

class OriginalItemActions : public engine::Node, public WolfActions {
public:
    static constexpr const char* TYPE_NAME = "OriginalItemActions";
    static constexpr const char* NODE_NAME = "ItemActions";
    static constexpr int PROCESS_PRIORITY = 90;            // poses the wolf before its own update (100)
    static constexpr double CUE_TOLERANCE = 0.0001;        // lets a cue at 0 fire in a stage's first frame
    static constexpr double TIME_EPSILON = 1e-6;           // frame times that sum to a duration reach it
    static constexpr float FACE_MIN_OFFSET = 0.01f;
    // The point items fly to and from, in the camera's space: above and in front of the lens.
    static constexpr engine::Vec3 FLY_POINT{0.0f, 1.2f, -3.84f};
    static constexpr double FLIGHT_TIME = 4096.0 / 9600.0;

    explicit OriginalItemActions(std::string name = NODE_NAME);
    const char* type_name() const override { return TYPE_NAME; }

    // Starts a list (at least one stage); false, with nothing changed, while busy or while the wolf
    // cannot use its inventory. The list stays shared: a callback may overwrite a later entry.
    bool begin(ActionStageList stages, std::function<void()> on_cancel = {}, std::function<void()> on_finish = {}) override;
    // Ends a playing list at once: no exit of the current stage, no finish callback; then on_cancel.
    void cancel() override;

    // Turns the wolf's skeleton about the vertical axis toward the point.
    void face(const engine::Vec3& point) override;
    // The staged pick-up of an item into the inventory component.
    bool pickup(GameItemContract& item, InventoryContract& inventory) override;
    // The staged swap of the held item: `previous` is put away, `item` taken out; either may be absent.
    bool equip(GameItemContract* item, GameItemContract* previous) override;

    bool busy() const override { return busy_; }
    // The live list, the current stage's position in it and the time into that stage.
    const ActionStageList& stages() const { return stages_; }
    size_t index() const { return index_; }
    double time() const { return time_; }

    // The ids of the cues whose time t lies in (previous, time]; in a stage's first frame (previous 0)
    // the window opens CUE_TOLERANCE earlier, so that a cue at 0 fires once.
    static std::vector<int> cues_between(const std::vector<SoundCue>& cues, double previous, double time);

    // The fly-to-camera point in the world, and the flight's progress at a stage time.
    engine::Vec3 fly_point() const;
    static float flight_progress(double time);

protected:
    void on_ready() override;
    void process(double delta) override;

private:
    TovikController* wolf() const;
    void enter_stage();
    void finish(bool natural);
    double stage_duration(const ActionStage& stage) const;
    void fire_cues(const std::string& clip, double previous, double time) const;

    bool busy_ = false;
    ActionStageList stages_;
    size_t index_ = 0;
    double time_ = 0.0;
    ActionStage current_;            // a copy of the entry being played, taken when it was entered
    double current_duration_ = 0.0;
    std::function<void()> on_cancel_;
    std::function<void()> on_finish_;
    bool saved_lock_ = false;
    uint64_t generation_ = 0;        // moves on whenever a list begins or ends
};

}  // namespace woolbane
