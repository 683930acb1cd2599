// The start gate: its word table, what each answer of the updater shows or does, the download and
// restart, Play during a check, a game scene that does not load, and the hand-over to the scene it
// enters. Driven by a stand-in updater, and by the real service against a loopback server where the
// request itself matters.
#include <gtest/gtest.h>

#include "engine/render/render_service.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "contracts/touch_controls.h"
#include "shell/language_menu.h"
#include "contracts/startup_wheel.h"
#include "shell/optional_statistics.h"
#include "shell/plain_screen.h"
#include "update_test_support.h"
#include "game/singleton_bridge.h"
#include "shell/update_gate.h"
#include "text/language_settings.h"

namespace woolbane::update_test {
namespace {

// The tests make UpdateGate the current scene of a tree and follow it until it enters the game
// scene named in the updater's settings. FakeUpdater keeps the gate's callback until the test
// calls answer(), so each moment between question and answer can be looked at. The updater has to
// be in the tree before the gate, because the gate starts its check as soon as it becomes the
// current scene. A change of scene takes effect only when a frame runs, hence run_frames before
// most looks at the scene's name. The stalled check near the end uses the real service and a local
// server instead.
constexpr const char* GAME_SCENE = "scenes/game/Game";
constexpr const char* WHEEL_SCENE = "scenes/game/Wheel";

// The updater as the gate sees it: answers come when the test gives them.
class FakeUpdater : public engine::Node, public UpdateService {
public:
    FakeUpdater() : engine::Node(UpdateService::NODE_NAME) { settings.game_scene = GAME_SCENE; }
    bool supported() const override { return is_supported; }
    // Does not answer by itself: the callback waits in pending. Checks and downloads share that
    // one slot, so a new request replaces a callback still waiting.
    void check_update(engine::Node*, Answer answer) override {
        ++checks;
        pending = std::move(answer);
    }
    void download_update(engine::Node*, Answer answer) override {
        ++downloads;
        pending = std::move(answer);
    }
    double progress() const override { return progress_value; }
    void restart() override { ++restarts; }
    void confirm_boot() override { ++confirms; }
    const UpdateSettings& config() const override { return settings; }
    const std::string& state() const override { return current; }
    const std::string& recovery_message() const override { return recovery; }
    const std::shared_ptr<engine::HttpTransfer>& request_node() const override { return request; }

    // Enters a state, as the service announces it.
    void enter(const std::string& state) {
        // Set before the signal goes out, so a listener that asks for state() already sees the new
        // one.
        current = state;
        status_changed.emit(state);
    }
    void answer(const UpdateResult& result) {
        // A disabled updater announces no state, so the gate learns of it through the callback
        // alone.
        if (result.state != UpdateState::DISABLED) enter(result.state);
        // The callback is taken out of the slot before it runs, because it may ask for something
        // new and fill the slot again; clearing it afterwards would lose that request. A
        // moved-from function has no defined content, so the slot is also set to null.
        Answer waiting = std::move(pending);
        pending = nullptr;
        if (waiting) waiting(result);
    }

    bool is_supported = true;
    UpdateSettings settings;
    std::string current = UpdateState::IDLE;
    std::string recovery;
    std::shared_ptr<engine::HttpTransfer> request;
    double progress_value = 0.0;
    Answer pending;
    int checks = 0, downloads = 0, restarts = 0, confirms = 0;
};

class FakeStartupWheel : public engine::Node, public StartupWheel {
public:
    // Static because the scene loader creates the wheel from its scene file, and a test has no
    // object to set beforehand.
    static inline bool asking = true;
    FakeStartupWheel() : engine::Node("Wheel") {}
    bool asks_for_language() const override { return asking; }
};

// The size stays unset unless given, which differs from a size of 0.
UpdateResult answer_of(const char* state, std::string version = "", std::optional<int64_t> bytes = std::nullopt) {
    UpdateResult r;
    r.state = state;
    r.version = std::move(version);
    r.bytes = bytes;
    return r;
}

class GateTest : public UpdateTest {
protected:
    void SetUp() override {
        UpdateTest::SetUp();
        // Keeps a copy of the global registry, which TearDown puts back, so the types registered
        // here do not reach other tests.
        saved_registry_ = engine::ClassRegistry::instance();
        engine::ClassRegistry::instance().register_type<FakeStartupWheel>("FakeStartupWheel");
        engine::ClassRegistry::instance().register_type<UpdateGate>(UpdateGate::TYPE_NAME);
        write_file(content_.file(std::string(GAME_SCENE) + ".scene.json"), R"({"type": "Node", "name": "Game"})");
        // The type in this file must be the name registered above, or the loader could not build
        // the wheel.
        write_file(content_.file(std::string(WHEEL_SCENE) + ".scene.json"), R"({"type": "FakeStartupWheel", "name": "Wheel"})");
        write_file(content_.file(PlainScreen::FONT_PATH), read_file(testing_support::source_dir() + "/" + PlainScreen::FONT_PATH));
        // The flag is static and keeps the value an earlier test left, so each test starts from a
        // wheel that asks.
        FakeStartupWheel::asking = true;
    }
    void TearDown() override {
        UpdateTest::TearDown();
        engine::ClassRegistry::instance() = saved_registry_;
    }
    // A start with the stand-in updater (and LanguageMenu, as main() makes it, when asked).
    void start_gate(bool with_menu = false) {
        LanguageSettings::forget();   // a start reads language.cfg afresh
        // Replacing the tree ends the previous one, so pointers into it, such as updater_, are
        // stale until set again below.
        tree_ = std::make_unique<engine::SceneTree>();
        // The tree owns the updater; updater_ only looks at it and is good for as long as this
        // tree lives.
        updater_ = static_cast<FakeUpdater*>(tree_->add_singleton(std::make_unique<FakeUpdater>()));
        if (with_menu) tree_->add_singleton(SingletonBridge::create(LanguageMenu::NODE_NAME));
        open_gate();
    }
    void open_gate() {
        tree_->set_current_scene(std::make_unique<UpdateGate>());
        // A weak reference, because the gate is removed once the game is entered. Tests then check
        // that gate_ has become empty.
        gate_ = engine::WeakRef<UpdateGate>(static_cast<UpdateGate*>(tree_->current_scene()));
    }
    // Only for use while the gate is alive; after the game has been entered, look at gate_
    // instead.
    UpdateGate& gate() { return *gate_.get(); }
    std::string scene_name() const { return tree_->current_scene() ? tree_->current_scene()->name() : ""; }

    engine::ClassRegistry saved_registry_;
    FakeUpdater* updater_ = nullptr;
    engine::WeakRef<UpdateGate> gate_;
};

TEST_F(GateTest, TheGateSpeaksEnglishOnlyForASavedEnglishAndSpanishOtherwise) {
    struct Case {
        std::optional<std::string> saved;
        const char* status;
        const char* play;
    };
    const Case cases[] = {
        {"it", "Buscando actualizaciones…", "Jugar"},
        {"pt_BR", "Buscando actualizaciones…", "Jugar"},
        {"en", "Checking for updates…", "Play"},
        {"es", "Buscando actualizaciones…", "Jugar"},
        {std::nullopt, "Buscando actualizaciones…", "Jugar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.saved.value_or("no settings file"));
        // The file of the previous row would otherwise still be there for the row that wants none.
        std::filesystem::remove(user_.file("language.cfg"));
        if (c.saved) write_file(user_.file("language.cfg"), "[language]\nlocale=\"" + *c.saved + "\"\n");
        start_gate();
        // The saved language is kept even when the words fall back: with "it" saved, language() is
        // "it" while the texts are Spanish.
        EXPECT_EQ(gate().language(), c.saved.value_or("es"));
        ASSERT_NE(gate().status_line(), nullptr);
        EXPECT_EQ(gate().status_line()->text(), c.status);
        EXPECT_EQ(gate().play_button()->text(), c.play);
        // The check starts by itself, once per gate, without a press or a frame.
        EXPECT_EQ(updater_->checks, 1);
    }
    // A missing word comes back as its own key, so a gap in the table shows up as text and not as
    // an empty label.
    EXPECT_EQ(UpdateGate::word_in("en", "no_such_word"), "no_such_word");
}

TEST_F(GateTest, TheColumnTakesTheWindowsWidthInsideItsMarginsButNeverLessThan600) {
    // The margins take 72 in all: 1280 gives 1208 and 800 gives 728. At 672 the result is exactly
    // the lower limit of 600, and 480 would give 408 but stays at 600, wider than the window.
    const std::pair<int, float> cases[] = {{1280, 1208.0f}, {800, 728.0f}, {672, 600.0f}, {480, 600.0f}};
    for (const auto& [window, column] : cases) {
        SCOPED_TRACE(window);
        start_gate();
        // The size changes after the gate is built, so the frame that follows has to lay the
        // column out again.
        tree_->service<engine::RenderService>().set_window_size({window, 720});
        tree_->run_frames(1);
        ASSERT_NE(gate().status_line(), nullptr);
        EXPECT_FLOAT_EQ(gate().status_line()->rect().size.x, column);   // the status fills the column
    }
}

TEST_F(GateTest, EachAnswerIsShownOrEntersTheGameWithoutAPress) {
    struct Case {
        const char* what;
        UpdateResult answer;
        std::string recovery;
        bool enters;
        std::string details;
        bool offers_download;
    };
    // Sizes are shown in units of 1048576 bytes with one decimal, so 3670016 becomes 3.5 MB. After
    // a rollback, the notice about it fills the details line only when there is no download to
    // describe; an available version shows its own number and size instead.
    const Case cases[] = {
        {"current", answer_of(UpdateState::CURRENT), "", true, "", false},
        {"disabled", answer_of(UpdateState::DISABLED), "", true, "", false},
        {"available", answer_of(UpdateState::AVAILABLE, "1.2", 3670016), "", false, "1.2 · 3.5 MB", true},
        {"available after a rollback", answer_of(UpdateState::AVAILABLE, "2.0", 1048576), "rollback", false,
         "2.0 · 1.0 MB", true},
        {"unavailable", answer_of(UpdateState::UNAVAILABLE), "", false, "", false},
        {"unavailable after a rollback", answer_of(UpdateState::UNAVAILABLE), "rollback", false,
         "Se recuperó la versión anterior.", false},
        {"incompatible after a failed mount", answer_of(UpdateState::INCOMPATIBLE), "mount_failed", false,
         "Se recuperó la versión anterior.", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        start_gate();
        // Set after the gate has started, so the gate must read the message when the answer
        // arrives, not when it opens.
        updater_->recovery = c.recovery;
        updater_->answer(c.answer);
        tree_->run_frames(1);
        EXPECT_EQ(scene_name(), c.enters ? "Game" : "UpdateGate");
        if (c.enters) {
            EXPECT_FALSE(gate_);   // removed at the end of the frame
            // The gate must leave no member behind in this group when it goes.
            EXPECT_TRUE(tree_->group_members(TouchControls::SUSPENDING_GROUP).empty());
            continue;
        }
        // The state's name is also the key of its text in the word table, so a new state needs an
        // entry there.
        EXPECT_EQ(gate().status_line()->text(), gate().word(c.answer.state));
        EXPECT_EQ(gate().details_line()->text(), c.details);
        EXPECT_EQ(gate().primary_button()->visible(), c.offers_download);
        if (c.offers_download) {
            EXPECT_EQ(gate().primary_button()->text(), "Descargar actualización");
        }
        EXPECT_FALSE(gate().progress_bar()->visible());
        EXPECT_TRUE(gate().play_button()->usable());
    }
}

TEST_F(GateTest, ADownloadShowsItsProgressAndAnInstallHidesPlayUntilTheRestart) {
    for (const bool windows : {false, true}) {
        SCOPED_TRACE(windows ? "Windows" : "elsewhere");
        engine::PlatformOverrides os;
        os.os_name = windows ? "Windows" : "Linux";
        // Has to come before the gate starts, so that the gate sees this system from the
        // beginning.
        engine::Platform::override_for_tests(os);
        start_gate();
        updater_->answer(answer_of(UpdateState::AVAILABLE, "1.2", 2048));
        gate().primary_button()->press();
        EXPECT_EQ(updater_->downloads, 1);
        EXPECT_FALSE(gate().primary_button()->visible());
        EXPECT_FALSE(gate().play_button()->usable());   // no Play during a download
        // Announces the state without answering; the callback of the download waits until answer()
        // below.
        updater_->enter(UpdateState::DOWNLOADING);
        updater_->progress_value = 0.25;
        // The progress value has no signal of its own, so a frame must run before the bar shows
        // it.
        tree_->run_frames(1);
        EXPECT_TRUE(gate().progress_bar()->visible());
        EXPECT_DOUBLE_EQ(gate().progress_bar()->value(), 0.25);
        updater_->enter(UpdateState::VERIFYING);
        EXPECT_TRUE(gate().progress_bar()->visible());

        updater_->answer(answer_of(UpdateState::RESTART_REQUIRED, "1.2"));
        EXPECT_EQ(gate().status_line()->text(), "Actualización instalada. Reinicia para aplicarla.");
        EXPECT_FALSE(gate().progress_bar()->visible());
        EXPECT_FALSE(gate().play_button()->visible());
        EXPECT_TRUE(gate().primary_button()->visible());
        // Only the label depends on the system; the press below calls restart() in both cases.
        EXPECT_EQ(gate().primary_button()->text(), windows ? "Reiniciar juego" : "Cerrar y volver a abrir");
        gate().primary_button()->press();
        EXPECT_EQ(updater_->restarts, 1);
        // The same button has changed its meaning: the second press restarts and must not count as
        // another download.
        EXPECT_EQ(updater_->downloads, 1);
    }
}

TEST_F(GateTest, AFailedDownloadGivesPlayBackAndOffersNoSecondDownload) {
    start_gate();
    updater_->answer(answer_of(UpdateState::AVAILABLE, "1.2", 2048));
    // The first answer used up its callback, so the next one gets a callback only if this call
    // asks for a download.
    gate().activate();
    updater_->answer(answer_of(UpdateState::UNAVAILABLE));
    EXPECT_EQ(gate().status_line()->text(), gate().word("unavailable"));
    EXPECT_TRUE(gate().play_button()->usable());
    EXPECT_FALSE(gate().primary_button()->visible());
    // After a failed download the gate waits for the player, unlike the current and disabled
    // answers, which enter the game on their own.
    gate().play_button()->press();
    tree_->run_frames(1);
    EXPECT_EQ(scene_name(), "Game");
}

TEST_F(GateTest, AGameSceneThatDoesNotLoadShowsTheSpanishMessageAndPlayWorksAgain) {
    // English is saved, yet the message expected below is Spanish, which shows that it does not
    // follow the language.
    write_file(user_.file("language.cfg"), "[language]\nlocale=\"en\"\n");
    start_gate();
    updater_->settings.game_scene = "scenes/game/Missing";
    // This answer keeps the gate on screen, so the failed start comes from the press on Play.
    updater_->answer(answer_of(UpdateState::UNAVAILABLE));
    gate().play_button()->press();
    tree_->run_frames(1);
    EXPECT_EQ(scene_name(), "UpdateGate");
    // The failed attempt has to be over, or the second press below could not enter the game.
    EXPECT_FALSE(gate().entering());
    EXPECT_EQ(gate().status_line()->text(), UpdateGate::LAUNCH_FAILED);
    EXPECT_EQ(gate().status_line()->text(),
              "No se pudo iniciar. Cierra y vuelve a abrir para recuperar la versión anterior.");

    // The same gate now succeeds, so the scene's name is read from the settings on each attempt
    // and not remembered.
    updater_->settings.game_scene = GAME_SCENE;
    gate().play_button()->press();
    tree_->run_frames(1);
    EXPECT_EQ(scene_name(), "Game");
}

TEST_F(GateTest, WithoutUpdatesTheGateBuildsNothingAndEntersInTheFirstFrame) {
    tree_ = std::make_unique<engine::SceneTree>();
    updater_ = static_cast<FakeUpdater*>(tree_->add_singleton(std::make_unique<FakeUpdater>()));
    // Must be set before the gate opens, which is why start_gate(), which opens it at once, is not
    // used here.
    updater_->is_supported = false;
    open_gate();
    EXPECT_EQ(gate().status_line(), nullptr);
    EXPECT_EQ(gate().play_button(), nullptr);
    tree_->run_frames(1);
    EXPECT_EQ(scene_name(), "Game");
    EXPECT_EQ(updater_->checks, 0);
    EXPECT_FALSE(gate_);

    // With nothing shown, a scene that does not load leaves the gate waiting, silently.
    updater_->settings.game_scene = "scenes/game/Missing";
    open_gate();
    // The second frame shows that the gate stays in place after the attempt has failed.
    tree_->run_frames(2);
    EXPECT_EQ(scene_name(), "UpdateGate");
    EXPECT_EQ(gate().status_line(), nullptr);
}

TEST_F(GateTest, TheEnteredSceneDecidesWhoConfirmsTheStart) {
    struct Case {
        const char* what;
        const char* scene;
        bool wheel_asks;
        int confirms;
        bool consent_asks;   // LanguageMenu stands in for the wheel's hand-over
    };
    // The gate confirms the start itself for a wheel that asks and for any scene that is not a
    // wheel. For a wheel that does not ask, it leaves the confirming to the wheel, so the count
    // stays 0. The consent dialog opens only in the last row, where there is no wheel to hand
    // over.
    const Case cases[] = {
        {"a wheel asking for a language", WHEEL_SCENE, true, 1, false},
        {"a wheel with a language saved (it confirms at the studio)", WHEEL_SCENE, false, 0, false},
        {"a scene that is not the wheel", GAME_SCENE, false, 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        FakeStartupWheel::asking = c.wheel_asks;
        tree_ = std::make_unique<engine::SceneTree>();
        updater_ = static_cast<FakeUpdater*>(tree_->add_singleton(std::make_unique<FakeUpdater>()));
        auto* menu = static_cast<LanguageMenu*>(tree_->add_singleton(SingletonBridge::create(LanguageMenu::NODE_NAME)));
        updater_->is_supported = false;
        updater_->settings.game_scene = c.scene;
        open_gate();
        tree_->run_frames(1);
        EXPECT_EQ(updater_->confirms, c.confirms);
        EXPECT_EQ(menu->statistics()->dialog() != nullptr, c.consent_asks);
    }
}

TEST_F(GateTest, PlayDuringTheCheckEntersAndTheCheckNeverAnswers) {
    server().put_manifest(json::object());
    // The server holds its reply back until release(), so the check is certain to be open when
    // Play is pressed.
    server().set_mode(std::string(CHANNEL) + "/" + PLATFORM + "/manifest.json", FileServer::Mode::Stall);
    ContentUpdates* service = start_in_tree({{"game_scene", GAME_SCENE}});
    StateLog log;
    // Watching starts before the gate opens, or the first CHECKING would be missing from the log.
    log.watch(*service);
    open_gate();
    // Waits until the request has reached the server; otherwise Play could come before there is
    // anything to cancel.
    ASSERT_TRUE(pump_until([&] { return !server().requested().empty(); }));
    ASSERT_NE(gate().status_line(), nullptr);
    EXPECT_EQ(gate().status_line()->text(), "Buscando actualizaciones…");

    gate().play_button()->press();
    tree_->run_frames(1);
    EXPECT_EQ(scene_name(), "Game");
    EXPECT_FALSE(gate_);
    ASSERT_NE(service->request_node(), nullptr);
    EXPECT_TRUE(service->request_node()->cancelled());
    server().release();
    // Gives a late reply time to arrive. The state must still be CHECKING and the log hold that
    // one entry, so the cancelled check has reported nothing.
    tree_->run_frames(50);
    EXPECT_EQ(service->state(), UpdateState::CHECKING);
    EXPECT_EQ(log.states, std::vector<std::string>{UpdateState::CHECKING});
}

TEST_F(GateTest, TheFirstSceneOfTheGameIsTheGate) {
    // Mounts the source folder instead of the test's own content, so the scene file loaded is the
    // one that ships.
    ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
    // The loader finds the class by its registered type name, so this relies on the registration
    // in SetUp.
    const std::unique_ptr<engine::Node> scene = engine::SceneLoader::load(UpdateGate::SCENE_PATH);
    EXPECT_NE(dynamic_cast<UpdateGate*>(scene.get()), nullptr);
}

}  // namespace
}  // namespace woolbane::update_test
