/*
 * Gives each test a private content folder and user folder on disk, points the engine's
 * process-wide services at them, and puts those services back afterwards. SetUp() writes default
 * content that a test may replace with write_source() or save_language() before it calls
 * start_wheel(). That call builds a fresh scene tree through launch() and makes the wheel the
 * current scene. Tests then step time with frames() or run_seconds() and look at the wheel, the
 * raw pointers into the tree, or the settings file. The rig, clips and mesh all come from the same
 * few numbers, so tests can state exact angles, times and bounds.
 */
#pragma once
// The language wheel's and LanguageMenu's tests: a content root of the test's own (a manifest of four
// languages, the wheel scene and its data, one small model folder with the wheel's clips, a studio
// and a level scene), a fresh per-user folder, LanguageMenu as the bridge makes it, a stand-in update
// service that counts confirmations, and a scene with (or without) a stand-in wolf.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "models/model_rig.h"
#include "engine/input/input.h"
#include "engine/input/input_event_key.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/platform/platform.h"
#include "engine/render/clip_library.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_file.h"
#include "engine/render/shader_material.h"
#include "effects/original_restart_fade.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/levels/wolf_contract_stub.h"
#include "game/register_game_classes.h"
#include "text/game_localization.h"
#include "shell/language_menu.h"
#include "contracts/localization_contract.h"
#include "shell/original_language_wheel.h"
#include "save/save_files.h"
#include "support/test_paths.h"
#include "shell/plain_screen.h"
#include "game/singleton_bridge.h"
#include "updates/update_service.h"

namespace woolbane::wheel_test {

// Replaces a file that already exists, which lets a test overwrite the default content. Binary
// mode keeps the bytes as given, and the temporary stream closes at the end of the statement, so
// the text is on disk before the next step reads it.
inline void write_file(const std::string& path, const std::string& text) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// Relative to the content root. The actors in source() and the model scene's own settings both use
// it, so they must keep naming the folder write_model() fills.
inline constexpr const char* MODEL_DIR = "assets/test/wheel_model";
inline constexpr const char* LEVEL_SCENE = "scenes/levels/LevelFix";
// The wheel's "push" turns joint 1 about x to this angle by its end; Quillo's loop clips last
// PUSH1 and PUSH2 seconds.
inline constexpr float PUSH_END_X = 0.5f;
// Tests derive clip times from these. Frame 165 is 2.75 s, which is 1.75 s past the entry; less
// one whole loop of 0.4 + 0.6 s that leaves 0.75 s, so "push2" stands at 0.35 s.
inline constexpr double PUSH = 1.0, PUSH1 = 0.4, PUSH2 = 0.6;

class FakeUpdater : public engine::Node, public UpdateService {
public:
    FakeUpdater() : engine::Node(UpdateService::NODE_NAME) {}
    bool supported() const override { return false; }
    // The answer callback is dropped here and in download_update(), so a caller gets no reply from
    // either.
    void check_update(engine::Node*, Answer) override {}
    void download_update(engine::Node*, Answer) override {}
    double progress() const override { return 0.0; }
    void restart() override {}
    // Tests compare the count: 0 after a start on a wheel that asks for the language, 1 once a
    // start with a saved language has reached the studio.
    void confirm_boot() override { ++confirms; }
    const UpdateSettings& config() const override { return settings; }
    const std::string& state() const override { return current; }
    // Shares its string with state(), so setting `current` changes both.
    const std::string& recovery_message() const override { return current; }
    const std::shared_ptr<engine::HttpTransfer>& request_node() const override { return request; }
    UpdateSettings settings;
    std::string current;
    std::shared_ptr<engine::HttpTransfer> request;
    int confirms = 0;
};

class FakeWolf : public engine::Node, public WolfContractStub {
public:
    // Joins the group on construction, so the wolf is already a member when its level enters the
    // tree.
    FakeWolf() : engine::Node("Player") { add_to_group(LanguageMenu::PLAYER_GROUP); }
};

// An object of the scene that shows translated text.
class Translated : public engine::Node, public LocalizationContract {
public:
    explicit Translated(std::string name) : engine::Node(std::move(name)) {}
    void reload_localization() override { ++reloads; }
    int reloads = 0;
};

class WheelTest : public ::testing::Test {
public:   // the tests' case tables reach in through the fixture
    void SetUp() override {
        // A copy by value, taken before the game classes are added, so TearDown() can put back the
        // registry as it was.
        saved_registry_ = engine::ClassRegistry::instance();
        register_game_classes(engine::ClassRegistry::instance());
        write_content();
        // A failure here skips the test body, but GoogleTest still runs TearDown().
        ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
        engine::UserData::set_root_for_tests(user_.path());
        engine::PlatformOverrides display;
        display.headless = true;   // no controls help opening by itself
        engine::Platform::override_for_tests(display);
        GameLocalization::reset_for_tests();
        SaveFiles::reset_for_tests();
    }
    void TearDown() override {
        // The tree goes first, so its nodes are destroyed while the content, user folder and
        // registry they may use are still in place.
        tree_.reset();
        engine::ResourceFS::shutdown();
        engine::UserData::set_root_for_tests("");
        engine::Platform::clear_overrides_for_tests();
        GameLocalization::reset_for_tests();
        SaveFiles::reset_for_tests();
        engine::ClassRegistry::instance() = saved_registry_;
    }

    // --- content ---
    nlohmann::json source(std::vector<std::string> order = {"es", "en", "it", "pt_BR"}) const {
        // The three actors share one model folder and differ in class; the one with class 187
        // stands 1.5 along x, the others at the origin.
        nlohmann::json actors = nlohmann::json::array();
        for (int cls : {OriginalLanguageWheel::WHEEL_CLASS, OriginalLanguageWheel::QUILLO_CLASS, 3})
            actors.push_back({{"directory", MODEL_DIR}, {"position", {cls == 187 ? 1.5 : 0.0, 0.0, 0.0}}, {"yaw", 0.0}, {"class", cls}});
        // An empty order gives a wheel without faces. The music path names a file the fixture does
        // not write.
        return {{"order", order}, {"actors", actors}, {"music", "assets/test/missing_music.wav"}};
    }
    void write_source(const nlohmann::json& data) {
        write_file(content_.file(OriginalLanguageWheel::SOURCE_PATH), data.dump());
    }
    // Writes the settings file directly, without going through GameLocalization, so it must run
    // before the language is first loaded.
    void save_language(const std::string& code) {
        write_file(user_.file("language.cfg"), "[language]\nlocale=\"" + code + "\"\n");
    }
    void write_content() {
        write_file(content_.file("config/project.json"), "{}");
        // The font is the one piece copied from the source tree; the rest of the content is
        // generated here.
        write_file(content_.file(PlainScreen::FONT_PATH),
                   [] {
                       std::ifstream in(testing_support::source_dir() + "/" + PlainScreen::FONT_PATH, std::ios::binary);
                       return std::string(std::istreambuf_iterator<char>(in), {});
                   }());
        nlohmann::json languages = nlohmann::json::object();
        for (auto [code, name] : {std::pair{"es", "Español"}, {"en", "English"}, {"it", "Italiano"}, {"pt_BR", "Português"}})
            languages[code] = {{"name", name}, {"voices", nlohmann::json::object()}};
        write_file(content_.file(GameLocalization::MANIFEST_PATH),
                   nlohmann::json{{"languages", languages}, {"fallback", "es"}, {"files", nlohmann::json::object()},
                                  {"levels", nlohmann::json::object()}}
                       .dump());
        write_file(content_.file(GameLocalization::UI_PATH), "{}");
        write_file(content_.file(std::string(OriginalLanguageWheel::SCENE_PATH) + ".scene.json"),
                   R"({"type": "OriginalLanguageWheel", "name": "LanguageWheel"})");
        // The root's name is what scene_name() returns, so tests recognise the studio by "Studio".
        write_file(content_.file(std::string(SaveFiles::STUDIO_SCENE) + ".scene.json"), R"({"type": "Node", "name": "Studio"})");
        write_file(content_.file(std::string(LEVEL_SCENE) + ".scene.json"), R"({"type": "Node", "name": "LevelFix"})");
        write_source(source());
        write_model();
    }
    // One model folder for the wheel, Quillo and the base: two joints, a triangle on each, and the
    // clips "push", "push1" and "push2".
    void write_model() {
        const std::string dir = content_.file(MODEL_DIR);
        ModelRig rig;
        // Joint 1 sits 1 m above joint 0 and is its child.
        rig.joints = {{-1, engine::Vec3(0.0f)}, {0, engine::Vec3(0.0f, 1.0f, 0.0f)}};
        RigSurface surface;
        // The lower triangle spans 1 m in x, the upper one 1 m in z from y = 1 to 2, so the rest
        // bounds are 1 x 2 x 1. A quarter turn of joint 1 about x brings the upper base corners to
        // y = 0.5 and 1.5 and its tip to y = 1, hence the top of 1.5.
        surface.verts = {{-0.5f, 0.5f, 0.0f}, {0.5f, 0.5f, 0.0f}, {0.0f, 0.0f, 0.0f},
                         {0.0f, 1.0f, -0.5f}, {0.0f, 1.0f, 0.5f}, {0.0f, 2.0f, 0.0f}};
        // One joint for each vertex, in the same order; the mesh loop below indexes both lists
        // together.
        surface.bones = {0, 0, 0, 1, 1, 1};
        rig.surfaces["0"] = surface;
        engine::ClipLibrary library;
        std::vector<engine::RigJoint> skeleton = {{"joint_00", -1, rig.joints[0].offset}, {"joint_01", 0, rig.joints[1].offset}};
        library.set_rig(std::move(skeleton));
        // Each clip is stored twice, as Euler frames in the rig and as a quaternion track in the
        // library. Both must describe the same motion.
        for (auto [name, duration] : {std::pair{"push", PUSH}, {"push1", PUSH1}, {"push2", PUSH2}}) {
            // Only "push" moves. The loop clips hold the rest pose, which is why sampling "push1"
            // at 0 gives the rest bounds. The name is a C string, so it is wrapped to compare text
            // and not pointers.
            const float end_x = std::string(name) == "push" ? PUSH_END_X : 0.0f;
            RigClip clip;
            clip.duration = duration;
            clip.frames = {RigFrame{{engine::Vec3(0.0f), engine::Vec3(0.0f)}}, RigFrame{{engine::Vec3(0.0f), engine::Vec3(end_x, 0, 0)}}};
            rig.animations[name] = clip;
            engine::Clip out;
            out.name = name;
            out.duration = float(duration);
            engine::JointTrack track;
            track.joint = "joint_01";
            // Two keys, at the start and the end, matching the rig clip's two frames.
            track.rotation.times = {0.0f, float(duration)};
            track.rotation.values = {engine::Quat(1, 0, 0, 0),
                                     engine::math::basis_to_quat(engine::math::basis_from_euler(engine::Vec3(end_x, 0, 0)))};
            out.tracks.push_back(track);
            library.add_clip(out);
        }
        write_file(dir + "/" + ModelRig::FILE_NAME, ModelRig::to_json(rig).dump());
        std::filesystem::create_directories(dir);
        library.save(dir + "/animations.wclips");
        engine::MeshBuilder builder;
        for (size_t i = 0; i < surface.verts.size(); ++i) {
            // Set before each vertex, so that the vertex is bound to its own joint.
            builder.set_joint(surface.bones[i]);
            builder.add_vertex(surface.verts[i]);
        }
        engine::MeshFile::save(*builder.build(engine::ShaderMaterial::create("shaders/retro_opaque"), "mat_page_-1"),
                               dir + "/worn.wmesh");
        write_file(dir + "/worn.scene.json",
                   nlohmann::json{{"type", "OriginalCinematicActor"}, {"name", "Model"}, {"settings", {{"asset_directory", MODEL_DIR}}}}.dump());
    }

    // --- a run ---
    // The singletons a start makes (a counting update service, LanguageMenu) and a first scene.
    void launch(std::unique_ptr<engine::Node> scene = nullptr) {
        // Destroys the previous tree before the next is made, so a test can start several times in
        // a loop without two trees alive at once.
        tree_.reset();
        tree_ = std::make_unique<engine::SceneTree>();
        updater_ = static_cast<FakeUpdater*>(tree_->add_singleton(std::make_unique<FakeUpdater>()));
        menu_ = dynamic_cast<LanguageMenu*>(tree_->add_singleton(SingletonBridge::create(LanguageMenu::NODE_NAME)));
        ASSERT_NE(menu_, nullptr);
        if (!scene) scene = std::make_unique<engine::Node>("Level");
        tree_->set_current_scene(std::move(scene));
    }
    // A level with a wolf.
    void launch_level() {
        auto level = std::make_unique<engine::Node>("Level");
        // The pointer stays good when the level moves into the tree, since only ownership changes
        // hands.
        wolf_ = static_cast<FakeWolf*>(level->add_child(std::make_unique<FakeWolf>()));
        launch(std::move(level));
    }
    // The wheel as the start scene, entered the way the gate enters it.
    OriginalLanguageWheel* start_wheel() {
        // Leaves GameLocalization alone, so a language selected beforehand still holds. The result
        // is null if the scene's root is not a wheel, which callers check.
        launch();
        auto scene = engine::SceneLoader::load(OriginalLanguageWheel::SCENE_PATH);
        return dynamic_cast<OriginalLanguageWheel*>(tree_->adopt_current_scene(std::move(scene)));
    }
    void frames(int n = 1) { tree_->run_frames(n); }
    // Runs fixed frames for about `seconds`.
    void run_seconds(double seconds) { frames(int(std::ceil(seconds * 60.0)) + 1); }
    // Press and release both arrive before another frame runs, so the key is not held during the
    // next one.
    void press(engine::Key key) {
        engine::InputEventKey down(key, true);
        tree_->service<engine::Input>().parse_input_event(down);
        engine::InputEventKey up(key, false);
        tree_->service<engine::Input>().parse_input_event(up);
    }
    std::string scene_name() const { return tree_->current_scene() ? tree_->current_scene()->name() : ""; }
    // Reads the file itself and not the language in memory, so it shows what was really saved; a
    // missing file gives an empty text.
    std::string saved_settings() const {
        std::ifstream in(user_.file("language.cfg"));
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    testing_support::TempDir content_;
    testing_support::TempDir user_;
    engine::ClassRegistry saved_registry_;
    std::unique_ptr<engine::SceneTree> tree_;
    // This pointer and the two below are owned by the tree and die with it; launch() renews the
    // first two, launch_level() sets the wolf.
    FakeUpdater* updater_ = nullptr;
    LanguageMenu* menu_ = nullptr;
    FakeWolf* wolf_ = nullptr;
};

}  // namespace woolbane::wheel_test
