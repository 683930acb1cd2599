// The loading screen with a stand-in loader and the tree's frames as its clock: its timing, the two
// roads in, the keys and taps it takes, failures and cancelling, and its pictures.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "engine/core/log.h"
#include "engine/input/input_event_key.h"
#include "engine/input/input_event_screen_touch.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/render/image.h"
#include "engine/render/render_service.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/levels/wolf_contract_stub.h"
#include "contracts/touch_controls.h"
#include "contracts/level_entry.h"
#include "text/game_localization.h"
#include "support/test_paths.h"
#include "shell/level_loading.h"
#include "game/singleton_bridge.h"

namespace woolbane {
namespace {

// Scene paths carry no extension here; SetUp adds .scene.json when it writes the files.
constexpr const char* LEVEL = "scenes/levels/Level01";
constexpr const char* OTHER_LEVEL = "scenes/levels/Level02";
constexpr double STEP = 0.1;   // seconds per frame of these tests

// An entry controller that counts its starts (registered under its node name).
class CountingEntry : public engine::Node, public LevelEntry {
public:
    CountingEntry() : engine::Node(LevelEntry::NODE_NAME) {}
    void begin() override {
        ++begun;
        // Shows which came first, the start of the level or the end of the pause. The road with
        // the screen must give true and the direct one false.
        paused_at_begin = tree()->paused();
    }
    // Static because the tests do not create the entry themselves: it is built through the class
    // registry, and they have no pointer to it. The count therefore outlives a tree and has to be
    // set back before each run that reads it.
    static inline int begun = 0;
    static inline bool paused_at_begin = false;
};

// The tests use its locked flag, which launch sets, to see whether a given-up entry frees the
// wolf.
class FakeWolf : public engine::Node, public WolfContractStub {
public:
    FakeWolf() : engine::Node("Player") { add_to_group("player"); }
};

class FakeTouch : public engine::Node, public TouchControls {
public:
    FakeTouch() : engine::Node(TouchControls::NODE_NAME) {}
    bool enabled() const override { return true; }
    void release_all() override {}
};

// Loads that finish when the test says, each its own job.
class FakeSource : public SceneLoadSource {
public:
    // Shared by the job that the screen owns and the list that the test reads. The test can thus
    // change a load after handing it over, and can still look at it once the screen has dropped
    // its job.
    struct State {
        Status status = Status::Loading;
        std::string path;
        bool taken = false;
    };
    class FakeJob : public Job {
    public:
        explicit FakeJob(std::shared_ptr<State> state) : state_(std::move(state)) {}
        Status status() const override { return state_->status; }
        std::unique_ptr<engine::Node> take() override {
            // A scene can be taken once, and only from a load that is ready. The flag is set
            // before loading, so a take that yields no scene counts too.
            if (state_->taken || state_->status != Status::Ready) return nullptr;
            state_->taken = true;
            // The path is read at this moment and not at the start, so a test can send a running
            // load to a scene that does not exist.
            return engine::SceneLoader::load(state_->path);
        }

    private:
        std::shared_ptr<State> state_;
    };
    std::unique_ptr<Job> start(const std::string& path) override {
        // A refused start leaves no entry in jobs, so the list holds just the loads that really
        // began, in order.
        if (!can_start) return nullptr;
        jobs.push_back(std::make_shared<State>());
        jobs.back()->path = path;
        return std::make_unique<FakeJob>(jobs.back());
    }
    bool can_start = true;
    std::vector<std::shared_ptr<State>> jobs;
};

void write_file(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    // The temporary stream closes at the end of this statement, so the file is complete when the
    // function returns.
    std::ofstream(path, std::ios::binary) << text;
}

class LevelLoadingTest : public ::testing::Test {
public:
    void SetUp() override {
        // The registry is shared by the whole process. It is copied before CountingEntry is
        // registered in it, and TearDown puts the copy back so that later tests do not get the
        // counting entry.
        saved_registry_ = engine::ClassRegistry::instance();
        engine::ClassRegistry::instance().register_type<CountingEntry>(LevelEntry::NODE_NAME);
        CountingEntry::begun = 0;
        write_file(content_.file("config/project.json"), "{}");
        write_file(content_.file(std::string(LEVEL) + ".scene.json"), R"({"type": "Node", "name": "Level01"})");
        write_file(content_.file(std::string(OTHER_LEVEL) + ".scene.json"), R"({"type": "Node", "name": "Level02"})");
        write_file(content_.file("scenes/hub/Studio.scene.json"), R"({"type": "Node", "name": "Studio"})");
        // The gaps in this list matter: Level02 has neither a modern picture nor a classic ready
        // one, and the studio has only its classic loading picture.
        for (const char* picture : {"assets/ui/loading/classic/es/LEV01_loading.png", "assets/ui/loading/classic/es/LEV01_ready.png",
                                    "assets/ui/loading/classic/es/LEV02_loading.png", "assets/ui/loading/modern/LEV01.png",
                                    "assets/ui/loading/classic/es/LEVStudio_loading.png", LevelLoading::BAR_FRAME_PATH}) {
            std::filesystem::create_directories(std::filesystem::path(content_.file(picture)).parent_path());
            engine::Image(4, 2, 0xff336699u).save_png(content_.file(picture));
        }
        // The content must be on disk before the file system is opened on it.
        ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
        engine::UserData::set_root_for_tests(user_.path());
        GameLocalization::reset_for_tests();
        engine::TextureCache::clear();
    }
    void TearDown() override {
        // The tree goes first, while the textures, files and registered classes that its nodes may
        // use still exist. The raw pointers of the fixture are invalid from here on.
        tree_.reset();
        engine::TextureCache::clear();
        engine::ResourceFS::shutdown();
        engine::UserData::set_root_for_tests("");
        GameLocalization::reset_for_tests();
        engine::ClassRegistry::instance() = saved_registry_;
    }

    // Only writes the file. The cases call this, then reset GameLocalization, then launch, so that
    // the new screen starts with their settings and not with those of the case before.
    void settings(const std::string& text) { write_file(user_.file("language.cfg"), text); }
    // The singleton as a start makes it, a studio with a wolf locked behind black by its door.
    void launch() {
        // Drops the tree of an earlier launch, and with it the objects that loading_, source_ and
        // wolf_ pointed to; all three are set again below. A loop may call this once per case and
        // finds an empty job list each time.
        tree_ = std::make_unique<engine::SceneTree>();
        loading_ = dynamic_cast<LevelLoading*>(tree_->add_singleton(SingletonBridge::create(LoadingScreen::NODE_NAME)));
        // A failed assertion here leaves launch, not the test that called it.
        ASSERT_NE(loading_, nullptr);
        auto source = std::make_unique<FakeSource>();
        // The pointer is kept before ownership moves to the screen, and it is valid for as long as
        // the screen keeps this source.
        source_ = source.get();
        loading_->set_load_source(std::move(source));
        auto studio = std::make_unique<engine::Node>("Studio");
        wolf_ = static_cast<FakeWolf*>(studio->add_child(std::make_unique<FakeWolf>()));
        // Locked from the beginning, so that finding the wolf unlocked later proves that the
        // screen did it.
        wolf_->locked = true;
        tree_->set_current_scene(std::move(studio));
    }
    void frames(int n = 1) {
        for (int i = 0; i < n; ++i) tree_->advance(STEP);
    }
    // Sends the press without a release, and runs no frame. What a key does at once can thus be
    // told from what waits for the next frame.
    void key(engine::Key k) {
        engine::InputEventKey down(k, true);
        tree_->dispatch_input(down);
    }
    void tap() {
        engine::InputEventScreenTouch touch;
        touch.pressed = true;
        tree_->dispatch_input(touch);
    }
    std::string scene_name() const { return tree_->current_scene() ? tree_->current_scene()->name() : ""; }

    testing_support::TempDir content_;
    testing_support::TempDir user_;
    engine::ClassRegistry saved_registry_;
    std::unique_ptr<engine::SceneTree> tree_;
    // These three point into objects owned by the tree, so they must not be used after it is
    // reset.
    LevelLoading* loading_ = nullptr;
    FakeSource* source_ = nullptr;
    FakeWolf* wolf_ = nullptr;
};

// Level05 loses Level and gives LEV05, while Studio has nothing to lose and keeps its whole name.
// Folders and the .scene.json ending do not count.
TEST(LevelLoadingPictures, TheStemIsLevAndTheSceneNameWithoutLevel) {
    EXPECT_EQ(LevelLoading::picture_stem("scenes/levels/Level05"), "LEV05");
    EXPECT_EQ(LevelLoading::picture_stem("scenes/hub/Studio"), "LEVStudio");
    EXPECT_EQ(LevelLoading::picture_stem("scenes/lab/ItemLab.scene.json"), "LEVItemLab");
}

// Entering needs two things, a prepared level and two seconds on the clock. The level is ready at
// 0.4 s here, so the time alone holds the entry back.
TEST_F(LevelLoadingTest, ALevelLoadedIn300MsStillShowsTheBarRisingToTwoSeconds) {
    launch();
    ASSERT_TRUE(loading_->enter_from_door(LEVEL));
    EXPECT_TRUE(loading_->shown());
    EXPECT_TRUE(tree_->paused());
    EXPECT_EQ(loading_->target(), LEVEL);
    EXPECT_FALSE(loading_->enter_from_door(OTHER_LEVEL));   // one entry at a time
    frames(3);
    source_->jobs.at(0)->status = SceneLoadSource::Status::Ready;
    frames(1);
    EXPECT_EQ(scene_name(), "Level01");   // current behind the screen, built while paused
    EXPECT_TRUE(tree_->paused());
    frames(15);                           // 1.9 s
    EXPECT_NEAR(loading_->elapsed(), 1.9, 1e-6);
    // 1.9 of 2.0 s is 0.95: the bar follows the clock, not the load, which was over long before.
    EXPECT_FLOAT_EQ(loading_->fraction(), 0.95f);
    EXPECT_TRUE(loading_->preparation_complete());
    EXPECT_FALSE(loading_->ready_to_enter());
    key(engine::Key::E);
    frames(1);                            // 2.0 s
    EXPECT_TRUE(loading_->ready_to_enter());
    EXPECT_FLOAT_EQ(loading_->fraction(), 1.0f);
    EXPECT_EQ(CountingEntry::begun, 0);   // the E of 1.9 s did nothing
    key(engine::Key::E);
    EXPECT_EQ(CountingEntry::begun, 0);   // continuing waits for the end of the frame
    frames(1);
    EXPECT_EQ(CountingEntry::begun, 1);
    // The entry begins while the tree is still paused, and the pause is lifted afterwards in the
    // same frame.
    EXPECT_TRUE(CountingEntry::paused_at_begin);
    EXPECT_FALSE(tree_->paused());
    EXPECT_FALSE(loading_->shown());
    EXPECT_EQ(loading_->target(), "");
    // The scene file holds no entry node, so the node found here was added on the way in.
    EXPECT_NE(tree_->current_scene()->find_child(LevelEntry::NODE_NAME), nullptr);
}

// A door whose level has no picture in the current style still goes through the screen, over plain
// black: the bar, the wait and the continue are the same. (Level 02 has a classic picture here but no
// modern one.)
TEST_F(LevelLoadingTest, ALevelWithoutAPictureStillShowsTheScreenOverPlainBlack) {
    struct Case { const char* settings; const char* scene; const char* name; };
    const Case cases[] = {
        {"[loading]\nstyle=\"modern\"\n", OTHER_LEVEL, "Level02"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        settings(c.settings);
        GameLocalization::reset_for_tests();
        CountingEntry::begun = 0;
        launch();
        ASSERT_TRUE(loading_->enter_from_door(c.scene));
        EXPECT_TRUE(loading_->shown());
        EXPECT_TRUE(tree_->paused());
        EXPECT_EQ(loading_->shown_picture(), nullptr);
        frames(2);
        source_->jobs.back()->status = SceneLoadSource::Status::Ready;
        // Ten frames make a second, so the two-second minimum gives 20 frames, and two more are to
        // spare.
        frames(int(LevelLoading::MINIMUM_DURATION * 10) + 2);
        ASSERT_TRUE(loading_->ready_to_enter());
        key(engine::Key::E);
        frames(1);
        EXPECT_EQ(CountingEntry::begun, 1);
        EXPECT_EQ(scene_name(), c.name);
        EXPECT_FALSE(tree_->paused());
    }
}

TEST_F(LevelLoadingTest, OnADisplayTheLevelMustHaveBeenDrawnOnceBehindTheScreen) {
    launch();
    engine::RenderService& render = tree_->service<engine::RenderService>();
    // There is no renderer, but the service now counts as having a display, so the screen waits
    // for a drawn frame. The other tests leave this alone and become ready without one.
    render.set_renderer(nullptr, false);
    ASSERT_TRUE(loading_->enter_from_door(LEVEL));
    source_->jobs.at(0)->status = SceneLoadSource::Status::Ready;
    // At 2.5 s the minimum time is over and the level is loaded, so only the missing picture can
    // hold the entry back.
    frames(25);
    EXPECT_FALSE(loading_->preparation_complete());
    EXPECT_FALSE(loading_->ready_to_enter());
    render.notify_frame_drawn();
    // The screen notices the drawn frame when it next advances.
    frames(1);
    EXPECT_TRUE(loading_->ready_to_enter());
}

TEST_F(LevelLoadingTest, TheDirectRoadChangesTheSceneAtOnceAndNeverPauses) {
    struct Case {
        const char* what;
        const char* settings;
        const char* scene;
        bool can_start;
    };
    const Case cases[] = {
        {"loading screens switched off", "[loading]\nenabled=false\n", LEVEL, true},
        {"a load that cannot start", "", LEVEL, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings(c.settings);
        GameLocalization::reset_for_tests();
        CountingEntry::begun = 0;
        launch();
        source_->can_start = c.can_start;
        ASSERT_TRUE(loading_->enter_from_door(c.scene));
        EXPECT_FALSE(loading_->shown());
        EXPECT_EQ(loading_->target(), c.scene);
        // The target is set although no screen is shown, and a second entry is refused until the
        // first has ended.
        EXPECT_FALSE(loading_->enter_from_door(c.scene));
        // The pause is checked after each frame, since a short one would no longer be seen at the
        // end.
        for (int i = 0; i < 3; ++i) {
            frames(1);
            EXPECT_FALSE(tree_->paused());
        }
        EXPECT_NE(scene_name(), "Studio");
        EXPECT_EQ(CountingEntry::begun, 1);
        // Opposite to the road with the screen, where the entry begins under the pause.
        EXPECT_FALSE(CountingEntry::paused_at_begin);
        EXPECT_EQ(loading_->target(), "");
    }
}

TEST_F(LevelLoadingTest, KeysAndTapsContinueOnlyWhenReadyAndXOnlyInTheClassicStyle) {
    struct Case {
        const char* what;
        const char* settings;
        bool touch;
        engine::Key key;   // Key::None: a tap
        bool continues;
    };
    const Case cases[] = {
        {"E", "", false, engine::Key::E, true},
        {"Enter", "", false, engine::Key::Enter, true},
        {"Space", "", false, engine::Key::Space, true},
        {"X in the classic style", "", false, engine::Key::X, true},
        {"X in the modern style", "[loading]\nstyle=\"modern\"\n", false, engine::Key::X, false},
        {"E in the modern style", "[loading]\nstyle=\"modern\"\n", false, engine::Key::E, true},
        {"a tap", "", true, engine::Key::None, true},
        {"Q", "", false, engine::Key::Q, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        settings(c.settings);
        GameLocalization::reset_for_tests();
        launch();
        // Only the tap case has touch controls. They are added after launch, which makes the tree
        // they belong to.
        if (c.touch) tree_->add_singleton(std::make_unique<FakeTouch>());
        ASSERT_TRUE(loading_->enter_from_door(LEVEL));
        // Before the level is ready nothing continues.
        c.key == engine::Key::None ? tap() : key(c.key);
        // The same request is refused as the key or tap above: readiness is checked whichever way
        // the player asks.
        EXPECT_FALSE(loading_->request_touch_continue());
        source_->jobs.at(0)->status = SceneLoadSource::Status::Ready;
        // 2.1 s, one frame over the minimum.
        frames(21);
        ASSERT_TRUE(loading_->ready_to_enter());
        c.key == engine::Key::None ? tap() : key(c.key);
        // This holds for keys that do not continue as well, such as Q, so that nothing behind the
        // screen reacts to them.
        EXPECT_TRUE(tree_->is_input_handled());   // every event is the screen's
        frames(1);
        // Continuing clears the target and ends the pause. An ignored key leaves both as they
        // were, and the level goes on waiting.
        EXPECT_EQ(loading_->target().empty(), c.continues);
        EXPECT_EQ(tree_->paused(), !c.continues);
    }
}

TEST_F(LevelLoadingTest, AFailedLoadShowsItsTextTakesNoContinueAndEscapeGivesTheWolfBack) {
    struct Case {
        const char* what;
        std::function<void(FakeSource::State&)> fail;
    };
    const Case cases[] = {
        {"the load fails", [](FakeSource::State& s) { s.status = SceneLoadSource::Status::Failed; }},
        {"the load yields no scene", [](FakeSource::State& s) {
             // The load reports success, but take finds no scene at the changed path and returns
             // null. The screen must treat this like a failed load.
             s.status = SceneLoadSource::Status::Ready;
             s.path = "scenes/levels/Missing";
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        launch();
        engine::LogCapture log;
        ASSERT_TRUE(loading_->enter_from_door(LEVEL));
        c.fail(*source_->jobs.at(0));
        // Well over the minimum time, so the refusals below come from the failure and not from the
        // clock.
        frames(25);
        EXPECT_EQ(loading_->failure(), LevelLoading::FAILURE_TEXT);
        EXPECT_EQ(scene_name(), "Studio");
        EXPECT_FALSE(loading_->ready_to_enter());
        EXPECT_FALSE(loading_->request_touch_continue());
        key(engine::Key::E);
        frames(1);
        EXPECT_EQ(loading_->target(), LEVEL);
        // Escape works at once, without the frame that continuing needs.
        key(engine::Key::Escape);
        EXPECT_EQ(loading_->target(), "");
        EXPECT_FALSE(loading_->shown());
        EXPECT_FALSE(tree_->paused());
        EXPECT_FALSE(wolf_->locked);
        EXPECT_EQ(CountingEntry::begun, 0);
    }
}

TEST_F(LevelLoadingTest, ALoadGivenUpIsNeverTakenByALaterEntry) {
    launch();
    ASSERT_TRUE(loading_->enter_from_door(LEVEL));
    frames(1);
    // The first load is made to fail by yielding no scene, which also marks it as taken.
    source_->jobs.at(0)->path = "scenes/levels/Missing";
    source_->jobs.at(0)->status = SceneLoadSource::Status::Ready;
    frames(1);
    ASSERT_FALSE(loading_->failure().empty());
    loading_->cancel();
    ASSERT_TRUE(loading_->enter_from_door(OTHER_LEVEL));
    // The test indexes the second job below, so a retry that started no load of its own must stop
    // here.
    ASSERT_EQ(source_->jobs.size(), 2u);
    // The first load comes good late; the running entry waits for its own.
    source_->jobs[0]->path = LEVEL;
    // Makes the first load available again. If the running entry asked the old job, it would get
    // Level01 and set this flag, which the last check would notice.
    source_->jobs[0]->taken = false;
    frames(3);
    EXPECT_EQ(scene_name(), "Studio");
    source_->jobs[1]->status = SceneLoadSource::Status::Ready;
    frames(1);
    EXPECT_EQ(scene_name(), "Level02");
    EXPECT_FALSE(source_->jobs[0]->taken);
}

TEST_F(LevelLoadingTest, TheClassicReadyPictureReplacesTheLoadingPictureOnlyInTheClassicStyle) {
    struct Case {
        const char* settings;
        const char* shown_when_ready;
    };
    const Case cases[] = {
        {"", "assets/ui/loading/classic/es/LEV01_ready.png"},
        {"[loading]\nstyle=\"modern\"\n", "assets/ui/loading/modern/LEV01.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.settings);
        settings(c.settings);
        GameLocalization::reset_for_tests();
        launch();
        ASSERT_TRUE(loading_->enter_from_door(LEVEL));
        // Kept from before the level is ready, to be compared with the picture shown afterwards.
        const auto loading_picture = loading_->shown_picture();
        source_->jobs.at(0)->status = SceneLoadSource::Status::Ready;
        frames(21);
        ASSERT_TRUE(loading_->ready_to_enter());
        // The comparison is between texture handles and not pixels, so it relies on the cache
        // giving the same texture for the same path.
        EXPECT_EQ(loading_->shown_picture(), engine::TextureCache::load(c.shown_when_ready));
        // Empty settings mean the classic style here, where the picture must change. In the modern
        // style the same picture has to stay.
        EXPECT_EQ(loading_picture != loading_->shown_picture(), std::string(c.settings).empty());
    }
    // The studio's pictures go by its own name.
    settings("");
    GameLocalization::reset_for_tests();
    EXPECT_EQ(LevelLoading::find_pictures("scenes/hub/Studio", false, "es").artwork,
              "assets/ui/loading/classic/es/LEVStudio_loading.png");
}

}  // namespace
}  // namespace woolbane
