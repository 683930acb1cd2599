// The pause menu on a small level root: real key presses through the engine's input, the save slots
// in a fresh user folder and a stand-in checkpoint snapshot. Its page machine, saving and loading,
// the options, the launch-shot rule, the start offer, a language change and the full-screen switch.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "cinematics/original_launch_camera.h"
#include "contracts/bonus_menu_contract.h"
#include "contracts/studio_pedestal_contract.h"
#include "contracts/texture_filtering.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_service.h"
#include "engine/canvas/canvas.h"
#include "engine/core/format_checked.h"
#include "engine/input/input.h"
#include "engine/input/input_event_key.h"
#include "engine/input/input_event_screen_touch.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/render/render_service.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "save/checkpoint_snapshot_source.h"
#include "save/original_progress.h"
#include "save/save_files.h"
#include "shell/first_run_help.h"
#include "shell/optional_statistics.h"
#include "shell/original_pause_menu.h"
#include "support/test_paths.h"
#include "text/game_localization.h"
#include "text/original_game_font.h"

namespace woolbane {
namespace {

using nlohmann::json;
using engine::Key;
using P = PauseMenuPages;

// A path that is not the studio's. The menu's rows and the way it saves depend on the scene path,
// so build() passes this one unless a test asks for the studio.
constexpr const char* LEVEL_SCENE = "scenes/levels/Level01";

// The sample level record of the save tests, at checkpoint `checkpoint` of level 01.
json level_record(int checkpoint = 1) {
    std::ifstream in(testing_support::fixture("save/records/level.json"));
    json record = json::parse(in);
    record["level"] = "lvl_01";
    // The index serves the tests as a marker: they store, hold or capture records with different
    // numbers and later tell by the number which record was written or handed over.
    record["checkpoint"]["index"] = checkpoint;
    return record;
}

// Stands in for the level's checkpoint snapshot: what it holds and how often it was asked to capture.
class StandInSnapshot : public engine::Node, public CheckpointSnapshotSource {
public:
    StandInSnapshot() : engine::Node(OriginalPauseMenu::CHECKPOINT_NODE) {}
    const json& snapshot() const override { return held; }
    void capture_checkpoint() override {
        ++captures;
        // Checkpoint 5 is a number no test puts into held itself, so finding it in a slot proves
        // that a capture took place.
        held = level_record(5);
    }
    // Empty stands for no checkpoint reached yet, which the menu answers with
    // NO_CHECKPOINT_MESSAGE when a level is saved.
    json held = json::object();
    int captures = 0;
};

// A level root that offers the texture switch.
class StandInLevel : public engine::Node3D, public TextureFiltering {
public:
    StandInLevel() : engine::Node3D("Level") {}
    int current_texture_profile() const override { return profile; }
    void set_texture_profile(int p) override { profile = p; }
    int profile = 0;
};

// Sets up the engine's global state and a scene tree, then drives a real menu through key events.
// The table tests call TearDown() and SetUp() themselves between cases, so the two must stand
// being repeated within one test object. The folder user_ lives through that, and SetUp() empties
// it.
class PauseMenuTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Every case of a table starts with an empty user folder.
        for (const auto& entry : std::filesystem::directory_iterator(user_.path())) std::filesystem::remove_all(entry);
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
        engine::UserData::set_root_for_tests(user_.path());
        GameLocalization::reset_for_tests();
        OriginalGameFont::reset_for_tests();
        SaveFiles::reset_for_tests();
        OriginalProgress::reset_for_tests();
        // Most cases come after the start of the run.
        SaveFiles::startup_offered = true;
        // The null driver needs no sound device. It starts ahead of the tree because the tree's
        // audio service is asked for right after.
        engine::AudioServer::init(engine::AudioDriver::Null);
        tree = std::make_unique<engine::SceneTree>();
        tree->service<engine::AudioService>();
    }
    void TearDown() override {
        // The tree goes before the resets and the shutdowns, while the audio server, textures and
        // texts its nodes may use still exist.
        tree.reset();
        // SetUp() has no call for this, so a fault left by a test would make writes fail in the
        // next one.
        engine::CrashSafeFile::clear_test_fault();
        SaveFiles::reset_for_tests();
        OriginalProgress::reset_for_tests();
        GameLocalization::reset_for_tests();
        OriginalGameFont::reset_for_tests();
        engine::TextureCache::clear();
        engine::AudioServer::shutdown();
        engine::UserData::set_root_for_tests("");
    }

    // The level root with (or without) a snapshot, then its menu, as the level builds attach them.
    void build(bool with_snapshot = true, const char* scene_path = LEVEL_SCENE) {
        auto root = std::make_unique<StandInLevel>();
        // level, menu and snapshot are plain pointers into the tree, which owns the nodes; they
        // hold until the tree is reset.
        level = root.get();
        engine::SceneLoader::mark_scene_path(*root, scene_path);
        menu = root->add_new_child<OriginalPauseMenu>();
        if (with_snapshot) snapshot = root->add_new_child<StandInSnapshot>();
        tree->set_current_scene(std::move(root));
    }
    void press(Key key) {
        // No frame runs here: the menu handles the key inside parse_input_event(), so its state
        // can be checked right after.
        engine::InputEventKey down(key, true);
        tree->service<engine::Input>().parse_input_event(down);
        engine::InputEventKey up(key, false);
        tree->service<engine::Input>().parse_input_event(up);
    }
    void press_all(std::initializer_list<Key> keys) {
        for (Key k : keys) press(k);
    }
    // Moves the selection to the row of `action` on the open page and presses Enter.
    void choose(const std::string& action) {
        // Rows are found by action and not by their text, which changes with the language. An
        // unknown action stops here, before a key is pressed. The menu must be open, since the
        // walk goes on until the selection arrives: on the root page, which opens on row 1, "load"
        // is row 3, so that is two Downs and Enter.
        const auto& actions = menu->actions();
        const auto it = std::find(actions.begin(), actions.end(), action);
        ASSERT_NE(it, actions.end()) << action << " on page " << menu->page();
        const int target = int(it - actions.begin());
        while (menu->selected() != target) press(menu->selected() < target ? Key::Down : Key::Up);
        press(Key::Enter);
    }
    void put_slot(int slot, const json& record) { ASSERT_EQ(SaveFiles::write_slot(slot, record), SaveError::OK); }
    // Reads the raw bytes and not through read_slot(), so an untouched file can be shown to be the
    // same to the last byte. A missing file gives an empty string.
    std::string slot_text(int slot) const {
        std::ifstream in(user_.file(SaveFiles::slot_path(slot)), std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }
    // Takes the Spanish text as its key, so expectations written in Spanish follow the language in
    // use.
    static std::string ui(const char* text) { return GameLocalization::ui(text); }

    testing_support::TempDir user_;
    std::unique_ptr<engine::SceneTree> tree;
    StandInLevel* level = nullptr;
    OriginalPauseMenu* menu = nullptr;
    StandInSnapshot* snapshot = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The page machine, driven by keys

TEST_F(PauseMenuTest, PageMachineFollowsTheKeys) {
    struct Case {
        const char* name;
        std::vector<Key> keys;
        bool opened;
        const char* page;
        int selected;            // -1: the last row
        const char* message;     // "" none
    };
    // Rows count from 0, and the root page has seven, opening on row 1. Up gives 0 and W wraps to
    // 6; from row 1, five Downs reach 6 and S wraps to 0. The load and save pages open on row 0,
    // the automatic slot, so one Down selects slot 1 and, on the load page, one Up wraps to
    // Volver.
    const Case cases[] = {
        {"Escape opens on Continuar", {Key::Escape}, true, P::ROOT, 1, ""},
        {"Escape on the root page closes", {Key::Escape, Key::Escape}, false, P::ROOT, 1, ""},
        {"Up from the first row wraps to the last", {Key::Escape, Key::Up, Key::W}, true, P::ROOT, -1, ""},
        {"Down from the last row wraps to the first",
         {Key::Escape, Key::Down, Key::Down, Key::Down, Key::Down, Key::Down, Key::S}, true, P::ROOT, 0, ""},
        // Restart (row 4) asks; Escape on the confirm page goes back to the root page.
        {"Escape on the confirm page returns to the root page",
         {Key::Escape, Key::Down, Key::Down, Key::Down, Key::Enter, Key::Escape}, true, P::ROOT, 1, ""},
        {"a confirmation opens on No", {Key::Escape, Key::Down, Key::Down, Key::Down, Key::E}, true, P::CONFIRM, 0, ""},
        // Load (row 3), slot 1 (row 1) is empty.
        {"an empty slot cannot be loaded", {Key::Escape, Key::Down, Key::Down, Key::Enter, Key::Down, Key::Space}, true,
         P::LOAD, 1, OriginalPauseMenu::EMPTY_SLOT_MESSAGE},
        // Save (row 2), slot 1: the snapshot is still empty.
        {"saving before any checkpoint", {Key::Escape, Key::Down, Key::Enter, Key::Down, Key::Enter}, true, P::SAVE, 1,
         OriginalPauseMenu::NO_CHECKPOINT_MESSAGE},
        {"the automatic slot is not the player's", {Key::Escape, Key::Down, Key::Enter, Key::Enter}, true, P::SAVE, 0,
         OriginalPauseMenu::AUTO_SLOT_MESSAGE},
        {"Volver on the load page", {Key::Escape, Key::Down, Key::Down, Key::Enter, Key::Up, Key::Enter}, true, P::ROOT, 1, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The test framework ran SetUp() once for the whole test, so each case ends that state, or
        // the last case's, and starts a new one. The framework's own TearDown() then closes the
        // final case.
        TearDown();
        SetUp();
        build();
        for (Key k : c.keys) press(k);
        EXPECT_EQ(menu->opened(), c.opened);
        EXPECT_EQ(tree->paused(), c.opened);
        EXPECT_EQ(menu->page(), c.page);
        EXPECT_EQ(menu->selected(), c.selected < 0 ? int(menu->rows().size()) - 1 : c.selected);
        EXPECT_EQ(menu->message(), *c.message ? ui(c.message) : std::string());
    }
}

TEST_F(PauseMenuTest, RootPageRowsDifferInTheStudio) {
    build();
    press(Key::Escape);
    EXPECT_EQ(menu->rows()[size_t(menu->selected())], ui("Continuar"));
    EXPECT_EQ(menu->actions(), (std::vector<std::string>{"options", "resume", "save", "load", "restart", "exit_level", "quit"}));
    TearDown();
    SetUp();
    // Built without a snapshot, so studio() follows from the scene path alone. The laboratory row
    // takes the place of restart and exit_level, which leaves six rows.
    build(false, SaveFiles::STUDIO_SCENE);
    press(Key::Escape);
    EXPECT_TRUE(menu->studio());
    EXPECT_EQ(menu->actions(), (std::vector<std::string>{"options", "resume", "save", "load", "laboratory", "quit"}));
}

TEST_F(PauseMenuTest, WhileOpenEveryKeyIsTakenAndTouchesAreLeftAlone) {
    build();
    press(Key::Escape);
    engine::InputEventKey f6(Key::F6, true);
    // Goes to the tree directly so that is_input_handled() can be asked about this one event. The
    // touch after it must read false again, so the answer belongs to the last event dispatched.
    tree->dispatch_input(f6);
    EXPECT_TRUE(tree->is_input_handled());
    engine::InputEventScreenTouch touch(0, true, engine::Vec2(10.0f));
    tree->dispatch_input(touch);
    EXPECT_FALSE(tree->is_input_handled());
    // A held key's repeats do not move the selection.
    engine::InputEventKey repeat(Key::Down, true, true);
    tree->service<engine::Input>().parse_input_event(repeat);
    EXPECT_EQ(menu->selected(), 1);
}

// The studio's bonus gallery, which comes with the hub: its menu and a pedestal holding the camera.
class StandInBonuses : public engine::Node, public BonusMenuContract {
public:
    StandInBonuses() : engine::Node(BonusMenuContract::NODE_NAME) {}
    bool is_open() const override { return open; }
    bool open = true;
};

class StandInPedestal : public engine::Node, public StudioPedestalContract {
public:
    StandInPedestal() : engine::Node("Pedestal") { add_to_group(StudioPedestalContract::GROUP); }
    void release_camera() override { ++releases; }
    int releases = 0;
};

TEST_F(PauseMenuTest, TheOpenBonusMenuTakesTheEventsAndClosingGivesThePedestalsCameraBack) {
    build(true, SaveFiles::STUDIO_SCENE);
    auto* bonuses = level->add_new_child<StandInBonuses>();
    auto* pedestal = level->add_new_child<StandInPedestal>();
    press(Key::Escape);
    EXPECT_FALSE(menu->opened());
    bonuses->open = false;
    press(Key::Escape);
    EXPECT_TRUE(menu->opened());
    press(Key::Escape);
    EXPECT_FALSE(menu->opened());
    // Three Escapes were pressed: one refused, one that opened the menu and one that closed it.
    // Together they release the camera exactly once.
    EXPECT_EQ(pedestal->releases, 1);
}

// ---------------------------------------------------------------------------------------------
// Saving and loading

TEST_F(PauseMenuTest, SavingIntoAnOccupiedSlotAsksFirstAndSavesTheLastCheckpoint) {
    put_slot(2, level_record(0));
    build();
    // Set after build(), which makes the snapshot. Slot 2 has 0, the snapshot 3, and a capture
    // would bring 5, so the number read back names its source.
    snapshot->held = level_record(3);
    press(Key::Escape);
    choose(P::SAVE);
    EXPECT_EQ(menu->message(), ui("Guardado manual del último checkpoint"));
    choose("slot_2");
    EXPECT_EQ(menu->page(), P::CONFIRM);
    EXPECT_EQ(menu->title(), ui("¿ESTÁS SEGURO?"));
    EXPECT_EQ(menu->selected(), 0);
    EXPECT_EQ(menu->rows()[0], ui("No"));
    EXPECT_EQ(SaveFiles::read_slot(2)["checkpoint"]["index"], 0);
    choose(P::CONFIRMED);
    EXPECT_EQ(menu->page(), P::SAVE);
    EXPECT_EQ(menu->message(), ui(OriginalPauseMenu::LEVEL_SAVED_MESSAGE));
    // The checkpoint reached, not a capture of the present moment.
    EXPECT_EQ(SaveFiles::read_slot(2)["checkpoint"]["index"], 3);
    EXPECT_EQ(snapshot->captures, 0);
    // The slot's row now tells what it holds.
    EXPECT_EQ(menu->rows()[2], P::slot_row(2));
}

TEST_F(PauseMenuTest, AnEmptySlotIsWrittenAtOnceAndTheStudioCapturesFirst) {
    build(true, SaveFiles::STUDIO_SCENE);
    press(Key::Escape);
    choose(P::SAVE);
    EXPECT_EQ(menu->title(), ui("Guardar partida"));
    // No confirm page comes between, as the slot is empty. The snapshot holds nothing either, but
    // in the studio that is no obstacle: saving captures first and so writes checkpoint 5.
    choose("slot_1");
    EXPECT_EQ(snapshot->captures, 1);
    EXPECT_EQ(menu->message(), ui(OriginalPauseMenu::STUDIO_SAVED_MESSAGE));
    EXPECT_EQ(SaveFiles::read_slot(1)["checkpoint"]["index"], 5);
}

TEST_F(PauseMenuTest, AFailedWriteTellsItsNumberAndKeepsTheOldFile) {
    put_slot(3, level_record(0));
    const std::string before = slot_text(3);
    build();
    snapshot->held = level_record(2);
    press(Key::Escape);
    choose(P::SAVE);
    choose("slot_3");
    // Set only now, so put_slot() above could write its file and the confirmed save is the one
    // that fails. The fault lasts for the scope of this object.
    engine::CrashSafeFile::ScopedTestFault fault(engine::CrashSafeFile::TestFault::fsync_fails());
    choose(P::CONFIRMED);
    // A failed fsync is reported as a failure to write the temporary file, so it is met before the
    // old save is replaced.
    EXPECT_EQ(menu->message(),
              engine::format_checked(ui(OriginalPauseMenu::SAVE_FAILED_MESSAGE), error_code(SaveError::CANT_WRITE_TEMPORARY)));
    EXPECT_EQ(slot_text(3), before);
}

TEST_F(PauseMenuTest, LoadingAnEmptyOrDamagedSlotChangesNothing) {
    build();
    std::filesystem::create_directories(user_.file("saves"));
    // Slots 0 and 1 have no file and slot 2 has one that is not valid JSON; the player gets the
    // same message for both.
    std::ofstream(user_.file(SaveFiles::slot_path(2)), std::ios::binary) << "{ not a save";
    for (const char* slot : {"slot_0", "slot_1", "slot_2"}) {
        SCOPED_TRACE(slot);
        press(Key::Escape);
        // Escape on the root page closes the menu, so when the round before left it open there,
        // the first press shuts it and this one opens it again.
        if (!menu->opened()) press(Key::Escape);
        choose(P::LOAD);
        choose(slot);
        EXPECT_EQ(menu->page(), P::LOAD);
        EXPECT_EQ(menu->message(), ui(OriginalPauseMenu::EMPTY_SLOT_MESSAGE));
        EXPECT_TRUE(SaveFiles::pending.empty());
        press(Key::Escape);
    }
}

TEST_F(PauseMenuTest, AValidSlotOffersItsChoicesAndContinuingHandsTheRecordOver) {
    put_slot(1, level_record(4));
    build();
    press(Key::Escape);
    choose(P::LOAD);
    choose("slot_1");
    EXPECT_EQ(menu->page(), P::CHOICE);
    EXPECT_EQ(menu->view().title, SaveFiles::slot_description(SaveFiles::read_slot(1)));
    EXPECT_EQ(menu->actions(), (std::vector<std::string>{"continue_slot", "restart", "load"}));
    choose(P::CONTINUE_SLOT);
    EXPECT_FALSE(menu->opened());
    EXPECT_FALSE(tree->paused());
    // The chosen record waits in SaveFiles::pending, still with the checkpoint 4 that was put in
    // the slot.
    EXPECT_EQ(SaveFiles::pending["checkpoint"]["index"], 4);
}

// ---------------------------------------------------------------------------------------------
// The start offer, at the end of the first frame

TEST_F(PauseMenuTest, TheStartOfferOpensOnTheLoadPageOnlyOncePerRunAndOnlyWithASavedSlot) {
    struct Case {
        const char* name;
        bool offered_before;
        bool snapshot;
        bool saved_slot;
        bool opens;
        bool offered_after;
    };
    // The offer counts as made once a scene with a snapshot has had its first frame, even if there
    // was no save to offer. A scene without a snapshot leaves the flag false, so a later level can
    // still make it.
    const Case cases[] = {
        {"first level of the run with a save", false, true, true, true, true},
        {"first level of the run without a save", false, true, false, false, true},
        {"a scene without a checkpoint snapshot", false, false, true, false, false},
        {"the offer was already made", true, true, true, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        if (c.saved_slot) put_slot(2, level_record());
        // After SetUp(), which sets it to true, and before the first frame, in which the offer is
        // decided.
        SaveFiles::startup_offered = c.offered_before;
        build(c.snapshot);
        EXPECT_FALSE(menu->opened());
        tree->run_frames(1);
        EXPECT_EQ(menu->opened(), c.opens);
        if (c.opens) {
            EXPECT_EQ(menu->page(), P::LOAD);
        }
        EXPECT_EQ(SaveFiles::startup_offered, c.offered_after);
    }
}

// ---------------------------------------------------------------------------------------------
// Options

TEST_F(PauseMenuTest, ChangingASettingRebuildsTheOptionsWithTheSameRowSelected) {
    struct Case {
        const char* action;
        // A function and not a value, because the setting is read three times: before the change,
        // after it and after the reload.
        std::function<std::string()> value;   // what the setting holds afterwards
    };
    const Case cases[] = {
        {P::LOADING_ENABLED, [] { return std::string(GameLocalization::loading_enabled ? "on" : "off"); }},
        {P::LOADING_STYLE, [] { return GameLocalization::loading_style; }},
        {P::CAMERA_ASSISTS, [] { return std::string(GameLocalization::camera_assists_enabled() ? "on" : "off"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.action);
        TearDown();
        SetUp();
        build();
        press(Key::Escape);
        choose(P::OPTIONS);
        const std::string before = c.value();
        choose(c.action);
        const int row = menu->selected();
        const std::string shown = menu->rows()[size_t(row)];
        EXPECT_EQ(menu->page(), P::OPTIONS);
        EXPECT_EQ(menu->actions()[size_t(row)], c.action);
        const std::string after = c.value();
        EXPECT_NE(after, before);
        // The new value is shown and kept in language.cfg.
        GameLocalization::reset_for_tests();
        // The reset drops the values in memory and ensure() loads them again, so an equal value
        // now must have come from the file.
        GameLocalization::ensure();
        EXPECT_EQ(c.value(), after);
        menu->show_page(P::OPTIONS);
        EXPECT_EQ(menu->rows()[size_t(row)], shown);
    }
}

TEST_F(PauseMenuTest, TexturesSwitchTheLevelsFiltering) {
    build();
    press(Key::Escape);
    choose(P::OPTIONS);
    choose(P::TEXTURES);
    // The profile starts at 0; the row switches it to 1 and, chosen again on the same page, back
    // to 0.
    EXPECT_EQ(level->profile, 1);
    choose(P::TEXTURES);
    EXPECT_EQ(level->profile, 0);
    // Without a statistics consent there is no privacy row.
    EXPECT_EQ(std::count(menu->actions().begin(), menu->actions().end(), P::PRIVACY), 0);
}

TEST_F(PauseMenuTest, PrivacyOpensTheConsentOverTheMenuWhichThenTakesTheEvents) {
    auto* consent = static_cast<OptionalStatistics*>(tree->add_singleton(std::make_unique<OptionalStatistics>()));
    build();
    press(Key::Escape);
    choose(P::OPTIONS);
    const auto& rows = menu->rows();
    EXPECT_NE(std::find(rows.begin(), rows.end(), OptionalStatistics::words().privacy), rows.end());
    choose(P::PRIVACY);
    ASSERT_NE(consent->dialog(), nullptr);
    EXPECT_TRUE(menu->opened());
    // Escape is the dialog's now: the menu stays on its page.
    press(Key::Escape);
    EXPECT_EQ(menu->page(), P::OPTIONS);
    // The answer closes the dialog, so the next Escape reaches the menu again and takes it from
    // the options to the root page.
    consent->set_consent(false);
    press(Key::Escape);
    EXPECT_EQ(menu->page(), P::ROOT);
}

TEST_F(PauseMenuTest, ControlsCloseTheMenuAndOpenTheHelpAfterWhichTheGameRunsAgain) {
    auto* help = static_cast<FirstRunHelp*>(tree->add_singleton(std::make_unique<FirstRunHelp>()));
    build();
    press(Key::Escape);
    choose(P::OPTIONS);
    choose(P::CONTROLS);
    EXPECT_FALSE(menu->opened());
    EXPECT_TRUE(help->is_open());
    // While the help is up, Escape does not open the menu under it.
    press(Key::Escape);
    EXPECT_FALSE(menu->opened());
    help->close_help();
    // The menu closed and the help opened in its place; once the help is gone too, no pause may be
    // left over from either.
    EXPECT_FALSE(tree->paused());
}

TEST_F(PauseMenuTest, FullScreenChangesOnlyAWindowThatCan) {
    struct Case {
        const char* name;
        bool switch_installed;
        bool full_screen_after;
    };
    const Case cases[] = {
        {"headless or offscreen: nothing changes", false, false},
        {"a window that can change", true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        build();
        bool full = false;
        int calls = 0;
        engine::RenderService& render = tree->service<engine::RenderService>();
        // Without a switch the service has nothing to call, so fullscreen() stays false and calls
        // stays 0. With one, the first function changes the state and the second reports it.
        if (c.switch_installed)
            render.set_fullscreen_switch([&](bool on) { ++calls; full = on; return true; }, [&] { return full; });
        press(Key::Escape);
        choose(P::OPTIONS);
        choose(P::FULLSCREEN);
        EXPECT_EQ(render.fullscreen(), c.full_screen_after);
        EXPECT_EQ(calls, c.switch_installed ? 1 : 0);
        EXPECT_TRUE(menu->opened());
    }
}

// ---------------------------------------------------------------------------------------------
// The launch camera shot holds Escape

TEST_F(PauseMenuTest, EscapeDuringALaunchShotNeverOpensTheMenuAndEndsTheShotOnlyAfterItsFirstSecond) {
    struct Case {
        double elapsed;
        bool closes;
    };
    // 1.0 tests the limit itself: a full second is enough to end the shot, 0.4 is not.
    for (const Case c : {Case{0.4, false}, Case{1.0, true}, Case{2.5, true}}) {
        SCOPED_TRACE(c.elapsed);
        TearDown();
        SetUp();
        GameLocalization::save_camera_assists(true);
        build();
        auto* shot = level->add_new_child<OriginalLaunchCamera>();
        shot->elapsed = c.elapsed;
        press(Key::Escape);
        EXPECT_FALSE(menu->opened());
        EXPECT_EQ(shot->is_closed, c.closes);
    }
}

// ---------------------------------------------------------------------------------------------
// A language change

TEST_F(PauseMenuTest, ALanguageChangeRebuildsThePageInTheNewLanguageKeepingTheSelection) {
    build();
    press(Key::Escape);
    choose(P::OPTIONS);
    press_all({Key::Down, Key::Down, Key::Down});
    const int kept = menu->selected();
    ASSERT_TRUE(GameLocalization::select("en", false));
    dynamic_cast<LocalizationContract*>(menu)->reload_localization();
    EXPECT_EQ(menu->selected(), kept);
    EXPECT_EQ(menu->title(), GameLocalization::ui("OPCIONES"));
    // The check above would also hold if ui() gave back its Spanish key; this one shows that the
    // text was really translated.
    EXPECT_NE(menu->title(), "OPCIONES");
}

// ---------------------------------------------------------------------------------------------
// Drawing

TEST_F(PauseMenuTest, DrawingCentresTheRowsAndShowsUnknownCodesAsQuestionMarks) {
    // The three bytes e2 82 ac are the euro sign, which comes out as a question mark, while c3 b1
    // is ñ and stays: six bytes, three characters.
    EXPECT_EQ(PauseMenuPainter::codes_for("A\xe2\x82\xac\xc3\xb1", false, 0.0), std::u32string(U"A?\u00f1"));
    // Rows are 17 apart and their block is centred on 120: seven take 119, half of that is 59.5,
    // so the first starts at 60.5.
    EXPECT_EQ(PauseMenuPainter::first_row_y(7), 120.0f - 7.0f * 17.0f / 2.0f);
    build();
    press(Key::Escape);
    engine::Canvas canvas(engine::Vec2(1024.0f, 480.0f));
    menu->painter().draw(canvas, menu->view());
    const auto materials = canvas.commands_of(engine::CanvasCommand::Kind::MaterialRect);
    ASSERT_EQ(materials.size(), 1u);
    EXPECT_EQ(materials[0]->rect.size, engine::Vec2(1024.0f, 480.0f));
    // Four noise tiles by two cover the window.
    EXPECT_EQ(canvas.commands_of(engine::CanvasCommand::Kind::Texture).size(), 8u);
}

}  // namespace
}  // namespace woolbane
