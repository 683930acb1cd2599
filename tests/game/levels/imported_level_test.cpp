// The level root against a small fixture level: what the level-01 build creates, in which order,
// with which names, metadata and placement, and how a bad data file stops it.
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>

#include <nlohmann/json.hpp>

#include "contracts/sheep_contract.h"
#include "models/original_cinematic_actor.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_file.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/clip_library.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/shader_material.h"
#include "engine/render/world_environment.h"
#include "engine/scene/scene_tree.h"
#include "contracts/world_item_contract.h"
#include "data/game_space.h"
#include "levels/imported_level.h"
#include "data/level_object_registry.h"
#include "contracts/mailbox_contract.h"
#include "text/game_localization.h"
#include "contracts/wolf_contract.h"
#include "support/test_paths.h"
#include "level_build_fixture.h"

namespace woolbane::level_test {
namespace {

// The shared fixture for the level root tests. It swaps the real game objects for fakes that write
// to g_events, so a test can compare the complete course of a build as one list of strings.
// BrokenLevelTest inherits the same registrations and changes the data files instead.
class ImportedLevelTest : public LevelBuildFixture {
protected:
    // The base set-up runs first and the fakes are registered on top of it, so a test body may
    // replace or clear single registrations before it builds its level.
    void SetUp() override {
        LevelBuildFixture::SetUp();
        register_fakes();
    }

    // Fills the registry with four sorts of factory: by entity class, by object name, by name plus
    // a JSON record, and installers that return no node. Several lambdas capture this and write
    // into fixture members, so they may only be called while this test's fixture object is alive.
    void register_fakes() {
        using R = LevelObjectRegistry;
        // The event is logged before the fake exists, which is why "make sheep" stands ahead of
        // "attach Sheep_40" in the expected list.
        R::register_entity(11, [](const EntitySpawn& s) {
            g_events.push_back("make sheep " + s.worn_scene);
            return std::make_unique<FakeSheep>();
        });
        // The item factories log nothing when they make an object, so salad and dynamite show up
        // in the event list with their "attach" line alone.
        for (int item_class : {2, 3}) {
            R::register_entity(item_class, [](const EntitySpawn&) { return std::make_unique<FakeItem>(); });
        }
        // Serves the entities whose class has no factory of its own. In the fixture level these
        // are the crate, the flag and the note, hence three "model" lines, two of them for the
        // same crate scene.
        R::set_model_actor_factory([](const std::string& worn) {
            g_events.push_back("model " + worn);
            return std::make_unique<Logged>();
        });
        // One factory body serves all the fixed objects. The lambda copies the pointer held in
        // name, not the characters, which is enough because these are constants of the registry.
        for (const char* name : {R::SKY, R::OBJECT_COLLISIONS, R::TEXTURE_SCROLL, R::PAUSE_MENU, R::FLOCK,
                                 R::CHECKPOINTS, R::QUILLO_LESSONS, R::GRUMBO_LESSONS, R::CHECKPOINT_SAVE}) {
            R::register_object(name, [name, this](LevelRoot& level) {
                // The wolf is looked up when the factory is called, not when it is registered: no
                // level exists yet at registration, and the point is to see the state the level
                // has reached at this step.
                auto* wolf = dynamic_cast<Node3D*>(level.level_node().find_child("Player"));
                if (std::string(name) == R::CHECKPOINTS && wolf) wolf_at_checkpoints_ = wolf->global_position();
                // Copied while the collision object is being made, so a later assignment to
                // runtime_solid_classes would not show here. The cast to a reference throws
                // std::bad_cast if the root is no ImportedLevel, so a wrong root cannot pass
                // unnoticed.
                if (std::string(name) == R::OBJECT_COLLISIONS) runtime_classes_ = dynamic_cast<ImportedLevel&>(level).runtime_solid_classes;
                return std::make_unique<Logged>();
            });
        }
        // Called once per goal record. The subscript on a const json needs "res" to be present and
        // get<int>() throws on a value that is not a number, so this fake relies on the level
        // handing over checked records.
        R::register_record_object(R::GOAL, [](LevelRoot& level, const json& record) {
            g_events.push_back("goal " + std::to_string(record["res"].get<int>()) + " for " + level.level_id());
            return std::make_unique<Logged>();
        });
        R::register_record_object(R::FALL_ZONE, [](LevelRoot&, const json&) { return std::make_unique<Logged>(); });
        R::set_mailbox_factory([this](LevelRoot&, const MailboxSetup& setup) {
            auto box = std::make_unique<FakeMailbox>();
            // Names are kept instead of node pointers, so the order of the offered items can be
            // compared with a plain list of strings.
            for (Node* item : setup.items) box->items.push_back(item->name());
            // The three parts are stored as one list in this order, so definition[1] in the tests
            // is box_definition.
            box->definition = {setup.definition, setup.box_definition, setup.sounds};
            // The raw pointer is taken before ownership leaves with the return value. It stays
            // usable only as long as the level keeps the mailbox node.
            mailbox_ = box.get();
            return box;
        });
        for (const char* kind : {R::BUTTERFLIES, R::CLIMB_ZONES, R::CAMERA_ZONES, R::EARLY_POLISH}) {
            // An installer returns no node, so its place in the build cannot be read from the
            // child names. The event therefore names the last child at that moment: "after
            // Environment" for both Butterflies and ClimbZones shows that they ran before the sky
            // was attached.
            R::register_installer(kind, [kind](LevelRoot& level, const std::string& path) {
                const std::string last = level.level_node().child_count() ? level.level_node().children().back()->name() : "nothing";
                g_events.push_back(std::string("install ") + kind + " " + path + " after " + last);
            });
        }
    }

    // The default is the path of the fixture level. Tests that first put an altered copy in place
    // with copy_level use the same path and then read the copy.
    ImportedLevel* build(const std::string& directory = "assets/levels/lvl_t1") {
        return LevelBuildFixture::build(directory);
    }

    // Starts at a place no test expects, so the check against (1, 0.5, -2) fails if the
    // Checkpoints factory is not called or finds no "Player".
    Vec3 wolf_at_checkpoints_{-99.0f};
    std::vector<std::string> runtime_classes_;
    // Not owned. Stays null until the mailbox factory runs, so tests assert it before they use it.
    FakeMailbox* mailbox_ = nullptr;
};

TEST_F(ImportedLevelTest, BuildsLevel01ObjectsInTheirFixedOrder) {
    engine::LogCapture log;
    ImportedLevel* level = build();
    ASSERT_FALSE(level->build_failed()) << level->build_error();

    // The first four children are the ones a refused build leaves behind too; from "Scenery" on
    // the list is the work of the build. Entity nodes are named from class name and resource id,
    // such as "Sheep" and 40.
    EXPECT_EQ(child_names(*level),
              (std::vector<std::string>{"Player", "HUD", "BGMPlayer", "Environment", "Scenery", "OriginalSky",
                                        "OriginalObjectCollisions", "Sheep_40", "Salad_41", "Crate_44", "Flag_45",
                                        "Note_48", "Dynamite_49", "Mailbox_61", "CliffFall", "TextureScroll",
                                        "PauseMenu", "Flock", "Checkpoints", "QuilloLessons", "GrumboLessons",
                                        "CheckpointSave", "Goal_5", "Goal_6"}));
    // Installers run at their steps; entities attach at the origin and are placed afterwards, the
    // mailbox is placed before it is attached.
    EXPECT_EQ(g_events, (std::vector<std::string>{
                            "install Butterflies assets/levels/lvl_t1/data/butterflies.json after Environment",
                            "install ClimbZones assets/levels/lvl_t1/data/climb.json after Environment",
                            "attach OriginalSky at 0,0,0",
                            "install CameraZones assets/levels/lvl_t1 after OriginalSky",
                            "attach OriginalObjectCollisions at 0,0,0",
                            "make sheep assets/models/sheep/worn",
                            "attach Sheep_40 at 0,0,0",
                            "attach Salad_41 at 0,0,0",
                            "model assets/models/crate/worn",
                            "attach Crate_44 at 0,0,0",
                            "model assets/models/flag/worn",
                            "attach Flag_45 at 0,0,0",
                            "model assets/models/crate/worn",
                            "attach Note_48 at 0,0,0",
                            "attach Dynamite_49 at 0,0,0",
                            "attach Mailbox_61 at 7,0,-8",
                            "attach CliffFall at 0,0,0",
                            "attach TextureScroll at 0,0,0",
                            "attach PauseMenu at 0,0,0",
                            "attach Flock at 0,0,0",
                            "attach Checkpoints at 0,0,0",
                            "attach QuilloLessons at 0,0,0",
                            "attach GrumboLessons at 0,0,0",
                            "attach CheckpointSave at 0,0,0",
                            "goal 5 for lvl_01",
                            "attach Goal_5 at 0,0,0",
                            "goal 6 for lvl_01",
                            "attach Goal_6 at 0,0,0",
                            "install EarlyPolish assets/levels/lvl_t1 after Goal_6",
                        }));
    // The 10 counts records, not built nodes: resources 40 to 49 are in the file, but 42, 43, 46
    // and 47 produce no child, so just six of them appear in the name list above.
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "[lvl_01] Original scenery / 10 objects / 1234 collision triangles"));
    // The second fall zone record is refused for its name, which leaves CliffFall as the single
    // zone among the children.
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "fall_zones.json: bad field [1].name"));
    // Compares the list as it was when the collision object was made. It has to be filled before
    // that step, since the object may read it while it is being created.
    EXPECT_EQ(runtime_classes_, ImportedLevel::LEVEL01_RUNTIME_SOLID_CLASSES);
    EXPECT_EQ(level->notes["48"], "Hola");

    // The music: an own looping copy of the track, at -12 dB, playing from its start.
    auto* music = level->get_node_as<engine::AudioPlayer>("BGMPlayer");
    // A fatal check, because the lines below dereference both the player and its stream.
    ASSERT_TRUE(music && music->stream());
    EXPECT_TRUE(music->is_playing());
    EXPECT_FLOAT_EQ(music->volume_db(), -12.0f);
    EXPECT_EQ(music->stream()->loop_mode(), engine::AudioStream::LoopMode::Forward);
    EXPECT_EQ(music->stream()->loop_begin(), 0);
    EXPECT_EQ(music->stream()->loop_end(), 400);
    // Loading the track again still gives a stream that does not loop, so the loop settings have
    // not leaked into what other users of the track get.
    EXPECT_EQ(engine::AudioStream::load(ImportedLevel::MUSIC_TRACK)->loop_mode(), engine::AudioStream::LoopMode::Disabled);
}

TEST_F(ImportedLevelTest, EachKindThatIsNotBuiltYetIsNamedInOneInfoLine) {
    // Only the stand-in models are known: everything else the level asks for is not built.
    LevelObjectRegistry::clear();
    // Plain models still need a factory here, so that the log is about the kinds of object that
    // are missing and not about crates and flags.
    LevelObjectRegistry::set_model_actor_factory([](const std::string&) { return std::make_unique<Logged>(); });
    engine::LogCapture log;
    ImportedLevel* level = build();
    ASSERT_FALSE(level->build_failed()) << level->build_error();
    auto lines_naming = [&](const std::string& kind) {
        int n = 0;
        // Compares the whole text, not a part of it, so a line for a longer kind name that merely
        // begins the same way is not counted.
        for (const auto& line : log.lines())
            if (line.level == engine::LogLevel::Info && line.text == "[lvl_01] Not built yet, skipped: " + kind) ++n;
        return n;
    };
    // Two goals, the fixed objects and the installers: each kind once.
    for (const std::string kind : {"Goal", "Flock", "Checkpoints", "OriginalSky", "DialogueTriggers", "EarlyPolish",
                                   "entity class 23 (Camera)", "mailbox", "FallZone"}) {
        // Exactly one line is expected even where several records ask for the kind: the fixture
        // has goals 5 and 6, yet "Goal" must be reported once.
        EXPECT_EQ(lines_naming(kind), 1) << kind;
    }
    // Logic objects are no kind of object to build: they are not named.
    EXPECT_FALSE(log.contains(engine::LogLevel::Info, "Logic"));
}

TEST_F(ImportedLevelTest, EntityObjectsCarryTheirRecordAndPlacement) {
    ImportedLevel* level = build();
    auto* crate = level->get_node_as<Node3D>("Crate_44");
    ASSERT_TRUE(crate);
    // The metadata ties the node back to its record without taking the name apart. get_meta is
    // dereferenced directly, so a missing entry is a precondition broken, not a soft failure.
    EXPECT_EQ(engine::variant_int(*crate->get_meta("original_resource")), 44);
    EXPECT_EQ(engine::variant_string(*crate->get_meta("original_class")), "Crate");
    expect_near(crate->global_position(), Vec3(1, 2, -3));
    expect_near(crate->rotation(), Vec3(engine::PI / 2, -engine::PI / 2, 0));

    auto* salad = level->get_node_as<FakeItem>("Salad_41");
    ASSERT_TRUE(salad);
    // The item is attached at the origin and moved afterwards, as the event list in the first test
    // shows. A home taken at attach time would be (0, 0, 0), so the item has to learn its home
    // after placement.
    expect_near(salad->home_position(), Vec3(5, 0, 6));   // the placed position, not the attached one

    // Logic classes, classes never built, missing models and butterflies from their own file.
    for (const char* skipped : {"Logic_42", "Camera_43", "Ghost_46", "Butterfly_47"}) {
        EXPECT_EQ(level->find_child(skipped), nullptr) << skipped;
    }
}

TEST_F(ImportedLevelTest, WolfStartAndRespawnConnections) {
    ImportedLevel* level = build();
    auto* wolf = level->get_node_as<FakeWolf>("Player");
    ASSERT_TRUE(wolf);
    // The node is converted to its contract base before comparing, since player() is compared as
    // that type and a base subobject need not share the address of the whole object.
    EXPECT_EQ(level->player(), static_cast<WolfContract*>(wolf));
    expect_near(wolf->global_position(), Vec3(1, 0.5f, -2));
    expect_near(wolf->safe, Vec3(1, 0.5f, -2));
    EXPECT_NEAR(wolf->skeleton, -engine::PI / 2, 1e-5f);
    EXPECT_NEAR(wolf->pivot, engine::PI, 1e-6f);   // fixed in level 01, whatever the spawn yaw
    expect_near(wolf_at_checkpoints_, Vec3(1, 0.5f, -2));   // set before "Checkpoints" was made
    EXPECT_FALSE(level->find_child("HUD")->visible());

    ASSERT_TRUE(mailbox_);
    // Offered objects in the order of item_resources; an id without an object is skipped.
    EXPECT_EQ(mailbox_->items, (std::vector<std::string>{"Dynamite_49", "Salad_41", "Note_48"}));
    EXPECT_EQ(mailbox_->definition[1]["size"], 1);

    auto* sheep = level->get_node_as<FakeSheep>("Sheep_40");
    // One respawn on the fake wolf must reach both listeners. The counts are compared with exactly
    // 1, so a connection made twice during the build would fail here as well as one that is
    // lacking.
    wolf->respawn_at_checkpoint();
    EXPECT_EQ(sheep->resets, 1);
    EXPECT_EQ(mailbox_->rollbacks, 1);
}

TEST_F(ImportedLevelTest, BackgroundColourReplacesTheEnvironmentWithACopy) {
    // The root is put together by hand instead of through build(), because the test needs its own
    // environment resource in the node before the level is built. The build runs when the root
    // becomes the current scene, so the order of these lines matters.
    auto root = std::make_unique<ImportedLevel>();
    root->asset_directory = "assets/levels/lvl_t1";
    auto shared = std::make_shared<engine::Environment>();
    // The raw pointer stays valid after the move below: the tree takes over the root, and the root
    // still owns this child.
    auto* env = root->add_new_child<engine::WorldEnvironment>("Environment");
    env->set_environment(shared);
    tree_ = std::make_unique<engine::SceneTree>();
    tree_->set_current_scene(std::move(root));

    // Fatal if the node still holds the shared object, as the colour checks below would then say
    // nothing about a copy.
    ASSERT_NE(env->environment(), shared);
    EXPECT_EQ(env->environment()->background, engine::Environment::Background::Color);
    EXPECT_NEAR(env->environment()->background_color.r, 1.0f, 1e-6f);
    EXPECT_NEAR(env->environment()->background_color.b, 0.2f, 1e-6f);
    EXPECT_EQ(shared->background, engine::Environment::Background::ClearColor);   // others keep theirs
}

TEST_F(ImportedLevelTest, TextureProfileReachesSharedShaderMaterialsOnly) {
    ImportedLevel* level = build();
    auto shader = std::make_shared<engine::ShaderMaterial>();
    auto override_material = std::make_shared<engine::ShaderMaterial>();
    auto mesh = std::make_shared<engine::Mesh>();
    engine::SurfaceArrays tri;
    tri.positions = {{0, 0, 0}, {1, 0, 0}, {0, 0, 1}};
    ASSERT_TRUE(mesh->add_surface(tri, shader));
    // A surface without a material sits next to the one with the shader, so the walk over surfaces
    // has to cope with null. The nodes are also added after the build, so a list of materials
    // gathered while building would miss them.
    ASSERT_TRUE(mesh->add_surface(tri, nullptr));
    // Deep below the root, and twice: the material is shared.
    auto* holder = level->add_new_child<Node3D>("Holder");
    for (const char* name : {"A", "B"}) {
        auto* instance = holder->add_new_child<engine::MeshInstance>(name);
        instance->set_mesh(mesh);
        // The override belongs to the instance and not to the mesh. It uses the same shader
        // material type, so the type alone cannot tell the two apart; the check after the loop
        // requires that the parameter was not set on it.
        instance->set_material_override(override_material);
    }

    struct Step {
        int profile;
        int stored;
    };
    // Out-of-range profiles are brought to the nearest valid one: 5 is stored as 1 and -3 as 0.
    // The steps end at 0, which the key presses below take as their starting point.
    for (const Step& s : {Step{1, 1}, Step{5, 1}, Step{0, 0}, Step{-3, 0}}) {
        level->set_texture_profile(s.profile);
        EXPECT_EQ(level->texture_profile, s.stored);
        // The second argument is the fallback for a parameter that is not set, and it is chosen to
        // be the wrong answer. For stored 1 the fallback is false while true is expected, for
        // stored 0 it is the reverse, so an unset parameter fails in both cases.
        EXPECT_EQ(shader->get_bool(ImportedLevel::LINEAR_FILTER_PARAMETER, !s.stored), s.stored == 1);
    }
    EXPECT_FALSE(override_material->has_shader_parameter(ImportedLevel::LINEAR_FILTER_PARAMETER));

    // F6, pressed and not a repeat, toggles and leaves the event to others.
    auto press = [&](engine::Key key, bool pressed, bool echo) {
        engine::InputEventKey event(key, pressed, echo);
        tree_->dispatch_input(event);
        return event.is_handled();
    };
    // The profile is 0 here, so this press brings it to 1. The repeat, the release and F5 that
    // follow must leave it there, and the last press returns it to 0.
    EXPECT_FALSE(press(engine::Key::F6, true, false));
    EXPECT_EQ(level->texture_profile, 1);
    EXPECT_TRUE(shader->get_bool(ImportedLevel::LINEAR_FILTER_PARAMETER));
    press(engine::Key::F6, true, true);    // repeat
    press(engine::Key::F6, false, false);  // release
    press(engine::Key::F5, true, false);
    EXPECT_EQ(level->texture_profile, 1);
    press(engine::Key::F6, true, false);
    EXPECT_EQ(level->texture_profile, 0);
}

TEST_F(ImportedLevelTest, IdleClipRules) {
    using Rule = ImportedLevel::IdleRule;
    // The cases pin down how names are matched. "standing_by" loops because it begins with
    // "stand", while "idle_stand" merely contains it and holds its first frame. An empty name
    // means that there is no clip to take a pose from.
    const std::pair<const char*, Rule> cases[] = {
        {"stand2", Rule::Loop}, {"stand", Rule::Loop}, {"default", Rule::Loop},
        {"open", Rule::PoseAtStart}, {"standing_by", Rule::Loop}, {"idle_stand", Rule::PoseAtStart},
        {"", Rule::RestPose},
    };
    for (const auto& [clip, rule] : cases) EXPECT_EQ(ImportedLevel::idle_rule(clip), rule) << clip;
}

// A copy of the fixture level with one file changed or removed.
class BrokenLevelTest : public ImportedLevelTest {
protected:
    // A null content becomes an empty optional, which removes the file from the copy. An empty
    // string is something else: the file stays, with nothing in it.
    ImportedLevel* build_with(const std::string& file, const char* content) {
        return build_with_files({{file, content ? std::optional<std::string>(content) : std::nullopt}});
    }
    ImportedLevel* build_with_files(const Files& files) { return build_copy("lvl_t1", files, false); }
};

TEST_F(BrokenLevelTest, ARequiredFileThatIsMissingOrMalformedLeavesTheLevelEmpty) {
    struct Case {
        const char* file;
        const char* content;   // nullptr: removed
        const char* error;
    };
    // Props nested 100000 levels deep: the file is refused as malformed, without walking the value.
    const std::string deep_props = R"([{"class_id": 50, "class_name": "Crate", "model_res": 11, "res": 1, "pos": [0, 0, 0], "rot": [0, 0, 0], "props": {"0x0": )" +
                                   std::string(100000, '[') + std::string(100000, ']') + "}}]";
    // The cases differ in how far the file gets: absent, unparsable, wrong root type, wrong field.
    // Both checkpoint cases end in the same message, since a root without entries and entries of
    // the wrong type are the same fault to the reader. The last case shows that a file can become
    // required through the content of another: a bridge entity makes bridges.json necessary.
    // deep_props must outlive the array, which keeps just its character pointer.
    const Case cases[] = {
        {"entities.json", deep_props.c_str(), "entities.json is not valid JSON (nested deeper than 512 levels)"},
        {"goals.json", nullptr, "missing required file assets/levels/lvl_t1/data/goals.json"},
        {"mechanics.json", "{\"mailbox\": ", "assets/levels/lvl_t1/data/mechanics.json is not valid JSON"},
        {"entities.json", "{\"class_id\": 1}", "entities.json: bad field (root)"},
        {"manifest.json", "{\"level\": \"lvl_01\", \"models\": {}, \"spawn\": {\"pos\": [0,0], \"rot\": [0,0,0]}}",
         "manifest.json: bad field spawn.pos"},
        {"checkpoints.json", "[]", "checkpoints.json: bad field entries"},
        {"checkpoints.json", "{\"entries\": {}}", "checkpoints.json: bad field entries"},
        {"goals.json", "{\"res\": 5}", "goals.json: bad field (root)"},
        {"solid_boxes.json", "{}", "solid_boxes.json: bad field (root)"},
        {"entities.json", "[{\"class_id\": 6, \"class_name\": \"bridge\", \"model_res\": 11, \"res\": 7, \"pos\": [0,0,0], \"rot\": [0,0,0]}]",
         "missing required file assets/levels/lvl_t1/data/bridges.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.file) + ": " + c.error);
        // Puts the files back before the next case, so that a change made for one case cannot
        // cause the error expected from another.
        clear_copy();
        // The event list goes on growing over the builds of one test, so it is emptied before the
        // check that this build made nothing.
        g_events.clear();
        engine::LogCapture log;
        ImportedLevel* level = build_with(c.file, c.content);
        EXPECT_TRUE(level->build_failed());
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.error)) << level->build_error();
        // One fault gives one error line. A second would mean that the build went on after the
        // refusal and stumbled over the consequences.
        EXPECT_EQ(log.count(engine::LogLevel::Error), 1);
        // Just the nodes that were there before the build remain. Together with the empty event
        // list this shows that the files are checked before the first object is made, so nothing
        // half-built has to be taken down.
        EXPECT_EQ(child_names(*level), (std::vector<std::string>{"Player", "HUD", "BGMPlayer", "Environment"}));
        EXPECT_TRUE(g_events.empty());
        EXPECT_FALSE(log.contains("Original scenery"));
        tree_->run_frames(2);   // the empty level keeps running
    }
}

// The unit of refusal is the record: one bad record among good ones is dropped with one warning
// naming the file, its index and its field, and the rest of the level is built.
TEST_F(BrokenLevelTest, OneBadRecordIsDroppedAndTheRestIsBuilt) {
    // The file is taken as text and not parsed, so the records around the inserted one stay
    // exactly as they are, and the inserted one may be malformed in ways a JSON value could not
    // express.
    const std::string good_entities = [] {
        std::ifstream in(testing_support::fixture("levels/assets/levels/lvl_t1/data/entities.json"));
        return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }();
    // The fixture's records with one more put in at index 2.
    auto entities_with = [&](const std::string& record) {
        std::string text = good_entities;
        size_t at = 0;
        // Finds the start of the third record: each search begins one character after the last
        // hit, so three rounds land on the record at index 2. Inserting after its newline pushes
        // that record to index 3 and gives the new one index 2. This depends on the fixture's
        // layout, with records starting on their own line and indented by two spaces.
        for (int i = 0; i < 3; ++i) at = text.find("\n  {", at + 1);
        return text.insert(at + 1, "  " + record + ",\n");
    };
    // Left open on purpose: each case appends its own "pos" and the closing brace.
    const std::string sheep = R"({"class_id": 11, "class_name": "Sheep", "model_res": 10, "res": 77, "rot": [0, 0, 0], )";
    struct Case {
        const char* file;
        std::string content;
        const char* warning;
        const char* missing;   // the object that must not be built
    };
    // The numeric cases sit at type limits. 1e300 is a valid double but too large for a float, and
    // 4294967296 is 2 to the 32nd, which cut down to 32 bits would turn into 0. A record that is
    // no object at all, such as 17, is named by index alone because there is no field to name. The
    // bad directory of model 12 costs only the flag that uses it. Cases with a null last column
    // have no object of their own to look for.
    const Case cases[] = {
        {"entities.json", entities_with(sheep + R"("pos": "here"})"), "entities.json: bad field [2].pos", "Sheep_77"},
        {"entities.json", entities_with(sheep + R"("pos": [1, 2]})"), "entities.json: bad field [2].pos", "Sheep_77"},
        {"entities.json", entities_with(sheep + R"("pos": [1e300, 0, 0]})"), "entities.json: bad field [2].pos", "Sheep_77"},
        {"entities.json", entities_with(R"({"class_id": 2.5, "class_name": "Sheep", "model_res": 10, "res": 77, "pos": [0, 0, 0], "rot": [0, 0, 0]})"),
         "entities.json: bad field [2].class_id", "Sheep_77"},
        {"entities.json", entities_with(R"({"class_id": 4294967296, "class_name": "Sheep", "model_res": 10, "res": 77, "pos": [0, 0, 0], "rot": [0, 0, 0]})"),
         "entities.json: bad field [2].class_id", "Sheep_77"},
        {"entities.json", entities_with("17"), "entities.json: bad field [2]", nullptr},
        {"goals.json", R"([{"res": 5, "pos": [10, 0, 10], "radius": 2.0}, {"res": 6, "pos": [-10, 0, 10], "box": {"min": [-100, -100, -100], "max": [100, 100, 100]}, "radius": 2.0}])",
         "goals.json: bad field [0].box", "Goal_5"},
        {"manifest.json", R"({"level": "lvl_01", "models": {"10": {"directory": "assets/models/sheep"}, "11": {"directory": "assets/models/crate"}, "12": {"directory": 12}, "13": {"directory": "assets/models/lettuce"}}, "spawn": {"pos": [1, 0.5, 2], "rot": [0, 1024, 0]}})",
         "manifest.json: bad field models.12.directory", "Flag_45"},
        {"mechanics.json", R"({"mailbox": {"res": 61, "pos": [7, 0], "item_resources": [49]}})", "mechanics.json: bad field mailbox.pos", "Mailbox_61"},
        {"checkpoints.json", R"({"entries": [{"triggers": [], "wolf": [], "sheep": [], "yaw": "north"}, {"triggers": [], "wolf": [], "sheep": [], "yaw": 0}]})",
         "checkpoints.json: bad field [0].yaw", nullptr},
        {"solid_boxes.json", R"([[], {"class_name": "Rocks", "res": 1, "position": [0, 0, 0], "boxes": []}])", "solid_boxes.json: bad field [0]", nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        clear_copy();
        engine::LogCapture log;
        ImportedLevel* level = build_with(c.file, c.content.c_str());
        ASSERT_FALSE(level->build_failed()) << level->build_error();
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
        int naming = 0;
        // Adds a bool per line, so the sum is the number of warnings that mention this fault;
        // exactly one is wanted.
        for (const auto& line : log.lines()) naming += line.level == engine::LogLevel::Warning && line.text.find(c.warning) != std::string::npos;
        EXPECT_EQ(naming, 1);
        if (c.missing) {
            EXPECT_EQ(level->find_child(c.missing), nullptr);
        }
        // These come from different files and from both sides of the inserted record, so their
        // presence shows that the build went on past the bad one.
        for (const char* built : {"Sheep_40", "Crate_44", "Dynamite_49", "Checkpoints", "Goal_6"}) {
            EXPECT_TRUE(level->find_child(built)) << built;
        }
        if (std::string(c.file) == "entities.json") {
            // Every record counts in the summary line, the dropped one too.
            EXPECT_TRUE(log.contains(engine::LogLevel::Info, "[lvl_01] Original scenery / 11 objects /"));
        }
        if (std::string(c.file) == "checkpoints.json") {
            // Two entries were written and the one with the text yaw was dropped, which leaves
            // one.
            EXPECT_EQ(level->checkpoint_entries.size(), 1u);
        }
    }
}

// A flood of bad records prints a few warnings and one line that counts the rest.
TEST_F(BrokenLevelTest, AFloodOfBadRecordsPrintsAFewWarningsAndACount) {
    // Builds the array by hand: 2000 records whose position has two numbers instead of three, each
    // with a trailing comma, then one good crate that closes the array. The good one comes last,
    // so it is reached only if the flood does not end the reading.
    std::string entities = "[";
    constexpr int BAD = 2000;
    for (int i = 0; i < BAD; ++i) entities += R"({"class_id": 50, "class_name": "Crate", "model_res": 11, "res": 1, "pos": [0, 0], "rot": [0, 0, 0]},)";
    entities += R"({"class_id": 50, "class_name": "Crate", "model_res": 11, "res": 44, "pos": [1, 2, 3], "rot": [0, 0, 0]}])";
    engine::LogCapture log;
    ImportedLevel* level = build_with("entities.json", entities.c_str());
    ASSERT_FALSE(level->build_failed());
    EXPECT_TRUE(level->find_child("Crate_44"));
    int skipped = 0;
    // The opening bracket in the search text matters: it matches the warnings for single records
    // and leaves out the closing line that counts the rest.
    for (const auto& line : log.lines()) skipped += line.text.find("entities.json: bad field [") != std::string::npos;
    EXPECT_EQ(skipped, engine::CappedWarnings::SHOWN_PER_KIND);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "entities.json: " + std::to_string(BAD - engine::CappedWarnings::SHOWN_PER_KIND) +
                                                            " more warnings like \"Entity skipped\" not shown"));
    // Dropped records count here too, so the line says 2001.
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Original scenery / " + std::to_string(BAD + 1) + " objects"));
}

// The level's plain models, built as real model actors: "default" loops, "open" holds its first
// frame, "" keeps the rest pose.
TEST_F(BrokenLevelTest, PlainModelsTakeTheirIdleClip) {
    // A null factory takes the place of the fake from SetUp, so classes 2 and 3 fall through to
    // the model factory like crates do.
    LevelObjectRegistry::register_entity(2, nullptr);   // items built as plain models too
    LevelObjectRegistry::register_entity(3, nullptr);
    LevelObjectRegistry::set_model_actor_factory(&OriginalCinematicActor::instantiate_model);
    // The model folders have to be on disk before the build, because the real factory loads them
    // while the level is made.
    for (const char* model : {"crate", "flag", "lettuce"}) write_model_folder(content_root_.path() + "/assets/models/" + model);
    ImportedLevel* level = build_with_files({});
    ASSERT_FALSE(level->build_failed());
    // Reads the rotation of joint 1. EXPECT is used because a fatal assertion needs a function
    // that returns void; the zero quaternion lets the test go on when the actor or its skeleton is
    // missing.
    auto joint = [&](const char* name) {
        auto* actor = level->get_node_as<OriginalCinematicActor>(name);
        EXPECT_TRUE(actor && actor->skeleton) << name;
        return actor && actor->skeleton ? actor->skeleton->joint_pose_rotation(1) : engine::Quat(0, 0, 0, 0);
    };
    const auto turned = joint_turn;
    // With a fixed step the 30 frames advance by the same time on any machine, 1/60 of a second
    // each, so the angles can be compared closely.
    tree_->set_fixed_step(true);
    tree_->run_frames(30);   // half a second of idle
    const float salad = turned(joint("Salad_41")), dynamite = turned(joint("Dynamite_49"));
    EXPECT_GT(salad, 0.2f);                                    // the looped "default" moves on
    // Two actors with the same looped clip, started in the same build, must stand at the same
    // angle after the same frames.
    EXPECT_NEAR(dynamite, salad, 1e-4f);
    EXPECT_NEAR(turned(joint("Flag_45")), engine::PI / 2, 1e-3f);   // "open" at its first frame
    EXPECT_NEAR(turned(joint("Crate_44")), 0.0f, 1e-5f);             // the rest pose
    tree_->run_frames(30);
    EXPECT_GT(turned(joint("Salad_41")), salad + 0.2f);
    EXPECT_NEAR(turned(joint("Flag_45")), engine::PI / 2, 1e-3f);   // and it stays there
    // A held pose is not entered as an idle clip, so idle_clip stays empty although the joint is
    // away from its rest pose.
    EXPECT_EQ(level->get_node_as<OriginalCinematicActor>("Flag_45")->idle_clip, "");
}

TEST_F(BrokenLevelTest, OptionalFilesMayBeAbsent) {
    Files removed;
    for (const char* optional : {"butterflies.json", "fall_zones.json", "background.json", "notes.json"}) {
        // An empty optional means that the file is removed from the copy.
        removed.emplace_back(optional, std::nullopt);
    }
    copy_level("lvl_t1", removed);
    engine::LogCapture log;
    ImportedLevel* level = build();
    EXPECT_FALSE(level->build_failed());
    // The same record is left out when butterflies.json exists, as
    // EntityObjectsCarryTheirRecordAndPlacement checks. The file decides which of the two ways
    // draws the butterflies, so they do not appear twice.
    EXPECT_TRUE(level->find_child("Butterfly_47"));   // built as a model without its own file
    EXPECT_EQ(level->find_child("CliffFall"), nullptr);
    EXPECT_TRUE(level->notes.empty());
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
}

// What the level-01 build hands each kind of object, and the fall zones' checked fields.
TEST_F(BrokenLevelTest, Level01HandsEachClassItsFields) {
    std::map<std::string, json> handed;
    for (int class_id : {1, 2, 3, 6, 11, 13, 28, 38, 78}) {
        // Replaces the fakes of classes 2, 3 and 11 and adds factories for the others. The lambdas
        // refer to local maps, so they may be called only while this test body runs.
        LevelObjectRegistry::register_entity(class_id, [&handed](const EntitySpawn& s) {
            handed[s.entity.node_name()] = s.fields;
            return std::make_unique<Logged>();
        });
    }
    std::map<std::string, json> zones;
    LevelObjectRegistry::register_record_object(LevelObjectRegistry::FALL_ZONE, [&zones](LevelRoot&, const json& r) {
        zones[r["name"].get<std::string>()] = r;
        return std::make_unique<Logged>();
    });
    engine::LogCapture log;
    // The data is laid out so that lookups must go by resource id. bridges.json lists 35 before
    // 34, the reverse of the entities, so pairing by position would swap the master flags. Rocks
    // 44 has a solid record and 37 has none, and note 48 has a text while 50 has none, which
    // covers both the found and the empty result.
    ImportedLevel* level = build_with_files({
        {"entities.json", R"([
            {"class_id": 1, "class_name": "Dulo", "model_res": 11, "res": 30, "pos": [0,0,0], "rot": [0,0,0], "props": {"0x4": 2}},
            {"class_id": 2, "class_name": "Dynamite", "model_res": 13, "res": 31, "pos": [0,0,0], "rot": [0,0,0], "props": {"0x0": 2500}},
            {"class_id": 2, "class_name": "Dynamite", "model_res": 13, "res": 32, "pos": [0,0,0], "rot": [0,0,0], "props": {}},
            {"class_id": 3, "class_name": "Salad", "model_res": 13, "res": 33, "pos": [0,0,0], "rot": [0,0,0]},
            {"class_id": 6, "class_name": "bridge", "model_res": 11, "res": 34, "pos": [0,0,0], "rot": [0,0,0]},
            {"class_id": 6, "class_name": "bridge", "model_res": 11, "res": 35, "pos": [0,0,0], "rot": [0,0,0]},
            {"class_id": 11, "class_name": "Sheep", "model_res": 10, "res": 36, "pos": [0,0,0], "rot": [0,0,0]},
            {"class_id": 13, "class_name": "Rocks", "model_res": 11, "res": 44, "pos": [0,0,0], "rot": [0,0,0]},
            {"class_id": 13, "class_name": "Rocks", "model_res": 11, "res": 37, "pos": [0,0,0], "rot": [0,0,0]},
            {"class_id": 28, "class_name": "Telescope", "model_res": 11, "res": 38, "pos": [0,0,0], "rot": [0,0,0]},
            {"class_id": 38, "class_name": "TimeKeeper", "model_res": 12, "res": 39, "pos": [0,0,0], "rot": [0,0,0]},
            {"class_id": 78, "class_name": "Note", "model_res": 11, "res": 48, "pos": [0,0,0], "rot": [0,0,0]},
            {"class_id": 78, "class_name": "Note", "model_res": 11, "res": 50, "pos": [0,0,0], "rot": [0,0,0]}
        ])"},
        {"bridges.json", R"([{"res": 35, "master": true}, {"res": 34, "master": false}])"},
        {"mechanics.json", R"({"mailbox": {"res": 61, "pos": [0,0,0], "rot": [0,0,0]}, "telescope": {"lens": 5}})"},
        {"fall_zones.json", R"([
            {"name": "Pit", "min_xz": [-1, 2], "max_xz": [3, 4.5], "fall_height": -2.5},
            {"name": "Ledge", "min_xz": [0, 0], "max_xz": [1, 1], "fall_height": 1, "use_jump_reach": true, "minimum_origin_y": 0.75},
            {"name": "Bad", "min_xz": [0], "max_xz": [1, 1], "fall_height": 1}
        ])"},
    });
    ASSERT_FALSE(level->build_failed()) << level->build_error();

    const std::string models = "assets/models/";
    const std::string bank = "assets/levels/lvl_t1/data/ai_audio.json";
    // The fields are compared as whole JSON objects, so an extra field fails as much as a missing
    // one, while key order does not matter. The fuse shows a conversion: 2500 in the record
    // becomes 2.5 seconds. Index 6 is the sheep only because Dynamite_32, at index 2, keeps its
    // place in level->entities although no object is made for it.
    const std::pair<const char*, json> expected[] = {
        {"Dulo_30", {{"definition", level->entities[0].source}, {"visual_scene", models + "crate/worn"}, {"idle", "head2"}}},
        {"Dynamite_31", {{"item_id", "lvl_01:31"}, {"preserve_source_pivot", true}, {"fuse_seconds", 2.5}}},
        {"Salad_33", {{"item_id", "lvl_01:33"}, {"preserve_source_pivot", true}, {"original_scene", models + "lettuce/worn"}}},
        {"bridge_34", {{"asset_directory", models + "crate"}, {"audio_bank_path", bank}, {"definition", {{"res", 34}, {"master", false}}}}},
        {"bridge_35", {{"asset_directory", models + "crate"}, {"audio_bank_path", bank}, {"definition", {{"res", 35}, {"master", true}}}}},
        {"Sheep_36", {{"definition", level->entities[6].source}, {"visual_scene", models + "sheep/worn"}, {"idle_animation", "stand3"}}},
        {"Rocks_44", {{"definition", level->solid_records[0]}}},
        {"Rocks_37", {{"definition", json::object()}}},   // no solid record of its resource
        {"Telescope_38", {{"definition", {{"lens", 5}}}}},
        {"TimeKeeper_39", {{"asset_directory", models + "flag"}, {"level_id", "lvl_01"}, {"sound_bank_path", bank}}},
        {"Note_48", {{"visual_scene", models + "crate/worn"}, {"text", "Hola"}}},
        {"Note_50", {{"visual_scene", models + "crate/worn"}, {"text", ""}}},
    };
    for (const auto& [name, fields] : expected) {
        // Fatal and ahead of the subscript, since operator[] on the map would insert a null entry
        // for a name that was not handed over.
        ASSERT_TRUE(handed.count(name)) << name;
        EXPECT_EQ(handed[name], fields) << name;
        EXPECT_TRUE(level->find_child(name)) << name;
    }
    // A dynamite without its fuse is bad data: one warning, and no object.
    EXPECT_FALSE(handed.count("Dynamite_32"));
    EXPECT_EQ(level->find_child("Dynamite_32"), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "entities.json: bad field [2].props.0x0"));

    // The checked record has new names and is filled up: min_xz and max_xz arrive as minimum and
    // maximum, and the two optional fields that "Pit" lacks arrive as false and 0.0. A factory can
    // therefore read all six without testing for them.
    EXPECT_EQ(zones["Pit"], (json{{"name", "Pit"}, {"minimum", {-1, 2}}, {"maximum", {3, 4.5}}, {"fall_height", -2.5},
                                  {"use_jump_reach", false}, {"minimum_origin_y", 0.0}}));
    EXPECT_EQ(zones["Ledge"]["use_jump_reach"], true);
    EXPECT_EQ(zones["Ledge"]["minimum_origin_y"], 0.75);
    // "Bad" has one number in min_xz. It is refused alone, and the warning gives its index in the
    // file, 2, while the two zones before it are still handed over.
    EXPECT_FALSE(zones.count("Bad"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "fall_zones.json: bad field [2].min_xz"));
}

}  // namespace
}  // namespace woolbane::level_test
