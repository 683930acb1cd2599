#pragma once
// EntryController: the level entry, node "EntryController" under the level root. The loading screen
// attaches it once the level has become current and calls begin() when the player continues (or at
// once after a direct scene change). It either plays the level's opening pair of sequences or opens
// the iris, and is "done" once the wolf's fade has run out:
//   waiting -> cinematic   the pair starts (or is already running)
//   waiting -> iris        no pair, a pair already seen, or one that fails to start
//   waiting -> done        no wolf
//   cinematic -> iris      the last movie ended while handing back through the iris
//   cinematic -> done      the last movie ended
//   iris -> done           the wolf's fade-in has run out
#include <memory>

#include "engine/scene/node.h"
#include "contracts/level_entry.h"

namespace woolbane {

class EntryIntro;
class EntryIntroSource;
class WolfContract;

class EntryController : public engine::Node, public LevelEntry {
public:
    static constexpr const char* TYPE_NAME = "EntryController";
    static constexpr const char* NODE_NAME = LevelEntry::NODE_NAME;
    static constexpr const char* PLAYER_NODE = "Player";
    static constexpr float IRIS_DURATION = 1.0f;   // seconds of the opening iris

    enum class Stage { WAITING, CINEMATIC, IRIS, DONE };
    static const char* stage_name(Stage stage);   // "waiting", "cinematic", "iris", "done"

    EntryController();
    ~EntryController() override;
    const char* type_name() const override { return TYPE_NAME; }

    // Acts only while waiting; see the stages above.
    void begin() override;
    Stage stage() const { return stage_; }

    // Where the opening pairs come from (the camera catalogue; not owned). None: every level opens
    // with the iris.
    static void set_intro_source(EntryIntroSource* source);
    static EntryIntroSource* intro_source();

    // The entry of a level scene: attaches one under the root when it has none, and begins it.
    static EntryController* enter(engine::Node& level_root);

protected:
    void process(double delta) override;

private:
    WolfContract* player() const;
    void enter_cinematic();
    void open_iris();
    void on_intro_finished();

    Stage stage_ = Stage::WAITING;
    engine::WeakRef<engine::Node> player_;
    std::unique_ptr<EntryIntro> intro_;
};

}  // namespace woolbane
