// The data-driven level build against a small fixture level (lvl_t2, level id lvl_05): what it makes,
// in which order, which solid classes it leaves to their objects, which steps only some levels take,
// how it treats broken optional and required files, the music catalog's choice and the preview poses.
#include <gtest/gtest.h>

#include <algorithm>

#include "models/original_cinematic_actor.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_instance.h"
#include "engine/scene/class_registry.h"
#include "game/register_game_classes.h"
#include "levels/foundation_files.h"
#include "levels/ice_access.h"
#include "levels/imported_level_foundation.h"
#include "game/level_collision_classes.h"
#include "levels/level_music.h"
#include "data/level_terrain.h"
#include "levels/local_walking_collision.h"
#include "levels/original_slope_zones.h"
#include "levels/original_snow_effects.h"
#include "levels/start_passage_boundary.h"
#include "level_build_fixture.h"
#include "contracts/wolf_motion_link.h"

namespace woolbane::level_test {
namespace {

// This is the folder name, not the level id. The id comes from manifest.json, so a test can turn
// the same folder into "lvl_02" by replacing that one file.
constexpr const char* LEVEL = "lvl_t2";
constexpr const char* DIR = "assets/levels/lvl_t2";

// The motion link is what the respawn check relies on: reset_to_home has to be reached when the
// wolf respawns, and the counter shows how many times.
class FakeRock : public Logged, public WolfMotionLink {
public:
    void reset_to_home() override { ++resets; }
    int resets = 0;
};

// The registered factories capture this fixture and write into its members, so the registrations
// must not be used after the fixture is gone. What the fakes log goes to the shared g_events list,
// in call order.
class FoundationBuildTest : public LevelBuildFixture {
protected:
    void SetUp() override {
        LevelBuildFixture::SetUp();
        register_fakes();
    }

    // Replaces the registered kinds with fakes that log or record what they are given. Kinds the
    // build makes itself, such as SlopeZones and IceAccess, are not registered here and appear as
    // their real classes.
    void register_fakes() {
        using R = LevelObjectRegistry;
        R::register_entity(11, [](const EntitySpawn&) { return std::make_unique<FakeSheep>(); });
        for (int item_class : {2, 3}) {
            R::register_entity(item_class, [this](const EntitySpawn& s) {
                // The fields are copied under the node's name, such as "Rock_49", so a test can
                // read after the build what the entity was handed.
                handed_[s.entity.node_name()] = s.fields;
                return std::make_unique<FakeItem>();
            });
        }
        R::register_entity(16, [this](const EntitySpawn& s) {
            handed_[s.entity.node_name()] = s.fields;
            return std::make_unique<FakeRock>();
        });
        // Entities without a registered class end up here. The crate and the unbuilt note both log
        // "model assets/models/crate/worn" in the first test for that reason.
        R::set_model_actor_factory([](const std::string& worn) {
            g_events.push_back("model " + worn);
            return std::make_unique<Logged>();
        });
        for (const char* kind : {R::SKY, R::OBJECT_COLLISIONS, R::FLOCK, R::CHECKPOINTS, R::PAUSE_MENU, R::LEVEL02_QUILLO,
                                 R::LEVEL04_CINEMATICS, R::LEVEL06_CINEMATICS, R::LEVEL_ENVIRONMENT, R::LEVEL_CINEMATICS,
                                 R::FROZEN_RIVER, R::GEYSER_NETWORK, R::CHECKPOINT_SAVE}) {
            R::register_object(kind, [kind, this](LevelRoot& level) {
                made_.push_back(kind);
                // The list is copied at the moment the collision object is made, which proves the
                // build had filled it by then. The cast to a reference throws if the level is of
                // another class.
                if (std::string(kind) == R::OBJECT_COLLISIONS) runtime_classes_ = dynamic_cast<ImportedLevel&>(level).runtime_solid_classes;
                // The wolf is sampled while the checkpoints are being made. Reading it after the
                // build would show the right position even if the wolf had been placed too late.
                if (std::string(kind) == R::CHECKPOINTS) {
                    auto* wolf = level.level_node().get_node_as<FakeWolf>("Player");
                    wolf_at_checkpoints_ = wolf->global_position();
                    pivot_at_checkpoints_ = wolf->pivot;
                }
                return std::make_unique<Logged>();
            });
        }
        // Record objects also receive their own JSON record. For the fixture's goal this logs
        // "goal 7 for lvl_05", which shows both the record and the level id arriving.
        R::register_record_object(R::GOAL, [](LevelRoot& level, const json& record) {
            g_events.push_back("goal " + std::to_string(record["res"].get<int>()) + " for " + level.level_id());
            return std::make_unique<Logged>();
        });
        R::register_record_object(R::FLUTE_ENCOUNTER, [this](LevelRoot&, const json& record) {
            encounter_ = record;
            return std::make_unique<Logged>();
        });
        R::set_mailbox_factory([this](LevelRoot&, const MailboxSetup& setup) {
            auto box = std::make_unique<FakeMailbox>();
            for (Node* item : setup.items) box->items.push_back(item->name());
            // Tests read this list by position: 0 is the mailbox's own definition, 1 the box
            // definition and 2 the sounds.
            box->definition = {setup.definition, setup.box_definition, setup.sounds};
            // The plain pointer is taken before the return hands ownership to the caller. It stays
            // valid only as long as the built level keeps the mailbox.
            mailbox_ = box.get();
            return box;
        });
        for (const char* kind : {R::BUTTERFLIES, R::CLIMB_ZONES, R::CAMERA_ZONES}) {
            R::register_installer(kind, [kind](LevelRoot& level, const std::string& path) {
                // Installers add no node in these fakes, so their place in the build cannot be
                // read from the child list. The name of the last child at that moment pins it
                // instead, with "nothing" for a level still without children.
                const std::string last = level.level_node().child_count() ? level.level_node().children().back()->name() : "nothing";
                g_events.push_back(std::string("install ") + kind + " " + path + " after " + last);
            });
        }
    }

    // Builds a copy of the fixture level in which the named data files are replaced. A file given
    // without content is missing from the copy, and files not named keep the fixture's content.
    ImportedLevel* build_foundation(const Files& files = {}, bool terrain = false) {
        return build_copy(LEVEL, files, true, terrain);
    }

    std::map<std::string, json> handed_;
    std::vector<std::string> made_;
    // Filled by the fakes while a build runs and not reset by it, so a test that builds several
    // levels has to clear these lists between cases.
    std::vector<std::string> runtime_classes_;
    // The value -99 marks a wolf that was never sampled. If no checkpoints object is made, the
    // position check fails instead of passing on a default of zero.
    Vec3 wolf_at_checkpoints_{-99.0f};
    float pivot_at_checkpoints_ = -99.0f;
    json encounter_;
    FakeMailbox* mailbox_ = nullptr;
};

bool has(const std::vector<std::string>& list, const std::string& name) {
    return std::find(list.begin(), list.end(), name) != list.end();
}

// Uses the fixture folder itself, without replaced files. The child list gives the order in which
// nodes joined the level, and the event list adds what leaves no node behind, such as installers
// and model requests.
TEST_F(FoundationBuildTest, BuildsItsObjectsInTheirFixedOrder) {
    engine::LogCapture log;
    ImportedLevel* level = build(DIR, true);
    ASSERT_FALSE(level->build_failed()) << level->build_error();
    // The entities do not stand in order of their resource numbers: Rock_49 comes before Salad_47
    // and Note_46. The mailbox follows all of them, since it needs the items it delivers to exist
    // already.
    EXPECT_EQ(child_names(*level),
              (std::vector<std::string>{"Player", "HUD", "BGMPlayer", "Environment", "Scenery", "OriginalSky",
                                        "OriginalObjectCollisions", "Sheep_40", "Dynamite_41", "Crate_45", "Rock_49",
                                        "Salad_47", "Note_46", "Mailbox_70", "Flock", "Checkpoints", "PauseMenu",
                                        "CheckpointSave", "Goal_7"}));
    // Entities attach at the origin and are placed afterwards; the mailbox is placed before.
    EXPECT_EQ(g_events, (std::vector<std::string>{
                            "install Butterflies assets/levels/lvl_t2/data/butterflies.json after Environment",
                            "install ClimbZones assets/levels/lvl_t2/data/climb.json after Environment",
                            "attach OriginalSky at 0,0,0",
                            "install CameraZones assets/levels/lvl_t2 after OriginalSky",
                            "attach OriginalObjectCollisions at 0,0,0",
                            "attach Sheep_40 at 0,0,0",
                            "attach Dynamite_41 at 0,0,0",
                            "model assets/models/crate/worn",
                            "attach Crate_45 at 0,0,0",
                            "attach Rock_49 at 0,0,0",
                            "attach Salad_47 at 0,0,0",
                            "model assets/models/crate/worn",   // a note is not built yet: the plain model
                            "attach Note_46 at 0,0,0",
                            "attach Mailbox_70 at 7,0,-8",
                            "attach Flock at 0,0,0",
                            "attach Checkpoints at 0,0,0",
                            "attach PauseMenu at 0,0,0",
                            "attach CheckpointSave at 0,0,0",
                            "goal 7 for lvl_05",
                            "attach Goal_7 at 0,0,0",
                        }));
    // Every record counts in the summary, the skipped ones too.
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "[lvl_05] Native foundation: 10 entities / 321 collision triangles"));
    // What is not built yet is named: the note, standing in as its model.
    EXPECT_TRUE(log.contains(engine::LogLevel::Info,
                             "[lvl_05] Not built yet, skipped: OriginalWorldNote (entity class 78); its model stands in"));
    for (const auto& line : log.lines()) {
        // The fixture level has no scenery mesh; nothing else is amiss.
        if (line.level == engine::LogLevel::Warning) {
            EXPECT_NE(line.text.find("MeshCache: missing mesh"), std::string::npos) << line.text;
        }
    }
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);

    // Placement and the item's home.
    expect_near(level->get_node_as<Node3D>("Crate_45")->global_position(), Vec3(1, 2, -3));
    // The item was attached at the origin, so a home taken at that moment would be 0,0,0. The home
    // has to be set after the placement.
    expect_near(level->get_node_as<FakeItem>("Salad_47")->home_position(), Vec3(5, 0, 6));

    // The wolf starts behind its facing, set before the checkpoints were made.
    auto* wolf = level->get_node_as<FakeWolf>("Player");
    // Both values sampled by the checkpoints fake are compared here, so moving the wolf's
    // placement behind the checkpoints would fail the test even though the final position is the
    // same.
    expect_near(wolf_at_checkpoints_, Vec3(1, 0.5f, -2));
    // The skeleton stands at -90 degrees and the pivot at 90 degrees, half a turn apart. Setting
    // both to the same angle would break one of these two checks.
    EXPECT_NEAR(wolf->skeleton, -engine::PI / 2, 1e-5f);
    EXPECT_NEAR(pivot_at_checkpoints_, engine::PI / 2, 1e-5f);
    // The safe spot starts out as the spawn position, so it holds a usable place from the start.
    expect_near(wolf->safe, Vec3(1, 0.5f, -2));
    EXPECT_FALSE(level->find_child("HUD")->visible());

    // The mailbox delivers the offered objects it lists, in its order; its model turns to its yaw.
    ASSERT_TRUE(mailbox_);
    // The order is the reverse of the child list, where Dynamite_41 comes before Salad_47. It must
    // therefore come from the mailbox's own list and not from the order in which the entities were
    // built.
    EXPECT_EQ(mailbox_->items, (std::vector<std::string>{"Salad_47", "Dynamite_41"}));
    EXPECT_EQ(mailbox_->definition[1], (json{{"size", 1}}));
    EXPECT_EQ(mailbox_->definition[2]["262"], "assets/audio/sfx/roll.wav");
    EXPECT_NEAR(mailbox_->model->rotation().y, -engine::PI / 2, 1e-5f);

    // The respawn resets the sheep, the pushable rock and the mailbox.
    wolf->respawn_at_checkpoint();
    // A count of exactly one also catches a respawn handler that was connected twice, which would
    // reset the sheep two times.
    EXPECT_EQ(level->get_node_as<FakeSheep>("Sheep_40")->resets, 1);
    EXPECT_EQ(level->get_node_as<FakeRock>("Rock_49")->resets, 1);
    EXPECT_EQ(mailbox_->rollbacks, 1);

    // The pushable rock gets its interactions record and the runtime sounds.
    EXPECT_EQ(handed_["Rock_49"]["definition"]["props"]["0x2c"], 1);
    // The rolling sound is the same file that the mailbox finds under key "262" of its sounds, so
    // both draw on the one table in runtime.json.
    EXPECT_EQ(handed_["Rock_49"]["sound_path"], "assets/audio/sfx/roll.wav");
    EXPECT_EQ(handed_["Rock_49"]["impact_sound_path"], "assets/audio/sfx/impact.wav");

    // The catalog's first track of level 5: an own copy looping between its sample positions.
    auto* music = level->get_node_as<engine::AudioPlayer>("BGMPlayer");
    ASSERT_TRUE(music->stream());
    EXPECT_TRUE(music->is_playing());
    EXPECT_FLOAT_EQ(music->volume_db(), -12.0f);
    EXPECT_EQ(music->stream()->loop_mode(), engine::AudioStream::LoopMode::Forward);
    EXPECT_EQ(music->stream()->loop_begin(), 100);
    EXPECT_EQ(music->stream()->loop_end(), 300);
    // Loading the file again must still give a stream that does not loop. Setting the loop points
    // on a shared stream would make every other user of that track loop too.
    EXPECT_EQ(engine::AudioStream::load("assets/audio/music/trip_v1.wav")->loop_mode(),
              engine::AudioStream::LoopMode::Disabled);
}

// The manifest turns the level into lvl_02, which brings the start passage and the duck's lessons,
// and the optional files bring the rest. Several are nearly empty on purpose.
TEST_F(FoundationBuildTest, EveryOptionalStepTakesItsPlace) {
    // For some steps the file's presence is enough: frozen_river.json holds an empty object and
    // geysers.json an empty list, and both objects are still made. Solid classes follow another
    // rule, where an empty file counts as none.
    ImportedLevel* level = build_foundation({
        {"manifest.json", R"({"level": "lvl_02", "models": {"10": {"directory": "assets/models/sheep"}, "11": {"directory": "assets/models/crate"}, "12": {"directory": "assets/models/flag"}, "13": {"directory": "assets/models/lettuce"}}, "spawn": {"pos": [0, 0, 0], "rot": [0, 0, 0]}})"},
        {"player_boundaries.json", R"({"walls": [{"name": "Edge", "points": [[0, 0], [1, 0]], "bottom": 0, "top": 2}]})"},
        {"port_balance.json", R"({"walking_collision_profiles": [{"min": [0, 0, 0], "size": [1, 1, 1]}]})"},
        {"environment.json", R"({"water": []})"},
        {"cinematic_triggers.json", R"({"triggers": []})"},
        {"slopes.json", R"({"slide_boxes": []})"},
        {"snow.json", R"({"records": [], "print_zones": []})"},
        {"frozen_river.json", "{}"},
        {"geysers.json", "[]"},
        {"dulo_flute_encounter.json", R"({"zones": [1, 2]})"},
    });
    ASSERT_FALSE(level->build_failed()) << level->build_error();
    // Boundaries and walking collision stand before the object collisions, and the start passage
    // after the entities. The optional directors and effects come after the pause menu and before
    // CheckpointSave, while the flute encounter and the goals come after it.
    EXPECT_EQ(child_names(*level),
              (std::vector<std::string>{"Player", "HUD", "BGMPlayer", "Environment", "Scenery", "OriginalSky",
                                        "PlayerBoundaries", "LocalWalkingCollision", "OriginalObjectCollisions",
                                        "Sheep_40", "Dynamite_41", "Crate_45", "Rock_49", "Salad_47", "Note_46",
                                        "Mailbox_70", "StartPassageBoundary", "Flock", "Checkpoints", "PauseMenu",
                                        "QuilloLessons", "LevelEnvironment", "LevelCinematics", "SlopeZones",
                                        "IceAccess", "SnowEffects", "FrozenRiverController", "GeyserNetwork",
                                        "CheckpointSave", "DuloFluteEncounter", "Goal_7"}));
    EXPECT_EQ(encounter_, (json{{"zones", {1, 2}}}));   // handed the whole file
    // A node's name alone would not tell a fake from the real object. These four casts prove that
    // the build made the real classes, since no fake is registered for them.
    EXPECT_TRUE(dynamic_cast<LocalWalkingCollision*>(level->find_child("LocalWalkingCollision")));
    EXPECT_TRUE(dynamic_cast<OriginalSlopeZones*>(level->find_child("SlopeZones")));
    EXPECT_TRUE(dynamic_cast<IceAccess*>(level->find_child("IceAccess")));
    EXPECT_TRUE(dynamic_cast<OriginalSnowEffects*>(level->find_child("SnowEffects")));
    // A non-empty snow.json leaves the snow kinds' classes to their objects.
    EXPECT_TRUE(has(runtime_classes_, "SnowyGround"));
}

// Which solid record classes get no static body, by which files are empty.
TEST_F(FoundationBuildTest, ExclusionsFollowWhichFilesAreEmpty) {
    // These classes are left out of the static bodies whichever files exist, so every case below
    // must contain them, including the one that sets no file.
    const std::vector<std::string> always{"Mailbox", "Salad", "SignPostSimple", "Rocks", "box", "HiddenRocks",
                                          "TimeKeeper", "Flute", "SheepCostume", "MineDetector", "TriggedStone",
                                          "bull", "HeapOfLeaf", "Leaf", "Shark"};
    // Each case fills at most one file of an otherwise empty FoundationFiles. The file is chosen
    // through a pointer to member, which is null for the case without a file.
    struct Case {
        const char* name;
        json FoundationFiles::*file;
        json content;
        std::vector<std::string> added;
    };
    // The key means nothing to any reader. It only makes the object non-empty, which is all that
    // most of these files need in order to count as present.
    const json some = {{"x", json::array()}};
    // Catapults are the exception: the key "rules" must exist, though its value may be empty. A
    // file with just an empty "catapults" list is not an empty file and still adds nothing.
    const Case cases[] = {
        {"nothing", nullptr, {}, {}},
        {"interactions", &FoundationFiles::interactions, some, {"Rock", "Bush", "seesaw"}},
        {"switches", &FoundationFiles::switches, some, {"SensibleButton", "Wooden Lift", "WoodenPlatForm", "FallingGate"}},
        {"rafts", &FoundationFiles::rafts, some, {"Raft"}},
        {"mines", &FoundationFiles::mines, some, {"DefusableMine"}},
        {"snow", &FoundationFiles::snow, some, {"SlidingIceCube", "Snowball", "SnowyGround", "IceGround", "GroundMine"}},
        {"mobile platforms", &FoundationFiles::mobile_platforms, some, {"RCarpetMobile"}},
        {"catapults with rules", &FoundationFiles::catapults, {{"rules", json::object()}}, {"Catapult", "SmallRock"}},
        {"catapults without rules", &FoundationFiles::catapults, {{"catapults", json::array()}}, {}},
        {"an empty file", &FoundationFiles::switches, json::object(), {}},
    };
    // This is the union of the names added by the cases above. A class that becomes conditional
    // must be listed here as well, or its wrong appearance in the other cases goes unnoticed.
    const std::vector<std::string> conditional{"Rock", "Bush", "seesaw", "SensibleButton", "Wooden Lift", "WoodenPlatForm",
                                               "FallingGate", "Raft", "DefusableMine", "SlidingIceCube", "Snowball",
                                               "SnowyGround", "IceGround", "GroundMine", "RCarpetMobile", "Catapult",
                                               "SmallRock"};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        FoundationFiles files;
        // The null test is needed for the first case, because using a null pointer to member is
        // undefined behaviour.
        if (c.file) files.*(c.file) = c.content;
        const auto excluded = files.excluded_solid_classes();
        for (const auto& name : always) EXPECT_TRUE(has(excluded, name)) << name;
        // Presence is compared in both directions, so a missing name and a surplus name both fail.
        // With only rafts set, "Raft" must be there and "Rock" must not.
        for (const auto& name : conditional) EXPECT_EQ(has(excluded, name), has(c.added, name)) << name;
    }

    // Through the real solid builder: interactions.json without switches.json keeps the button's body
    // and drops the rock's; catapults.json without rules keeps the catapult's, and its entity is the
    // plain model.
    register_level_collision_objects();
    // The real collision builder has just replaced the fake, so the solids are actual child nodes
    // named by class and resource. The entity list is cut down to the catapult, but the solid for
    // Crate_45 still appears, so bodies do not depend on that list.
    ImportedLevel* level = build_foundation({
        {"catapults.json", R"({"catapults": [{"res": 81}]})"},
        {"entities.json", R"([{"class_id": 56, "class_name": "Catapult", "model_res": 11, "res": 81, "pos": [0, 0, 0], "rot": [0, 0, 0]}])"},
    });
    const Node* solids = level->find_child("OriginalObjectCollisions");
    ASSERT_TRUE(solids);
    for (const char* body : {"Crate_45", "SensibleButton_80", "Catapult_81"}) EXPECT_TRUE(solids->find_child(body)) << body;
    for (const char* body : {"Rock_49", "Mailbox_70"}) EXPECT_EQ(solids->find_child(body), nullptr) << body;
    // The goal is made last, so finding it at the end of the event list shows that the build ran
    // through after the catapult's fallback.
    EXPECT_EQ(g_events.back(), "attach Goal_7 at 0,0,0");
    EXPECT_TRUE(has(g_events, "model assets/models/crate/worn"));
}

// A malformed optional file counts as absent, with a warning; a bad list or record inside one is
// dropped alone. The build goes on.
TEST_F(FoundationBuildTest, MalformedOptionalFilesCountAsAbsent) {
    // The two flags are the expected exclusion of Rock and Raft. The fixture's own
    // interactions.json is intact in cases that replace another file, which is why the rock stays
    // excluded there.
    struct Case {
        const char* file;
        std::string content;
        const char* warning;
        bool rock_excluded;   // interactions.json counts as present
        bool raft_excluded;
    };
    // Six hundred nested lists are well-formed JSON, so the refusal can only come from the depth
    // limit of 512 and not from a syntax error.
    const std::string deep = std::string(600, '[') + std::string(600, ']');
    // A bad root makes the whole file absent, but a bad part does not. With "rafts" set to 5 the
    // list is dropped, yet the file still counts as present and Raft stays excluded. With a bad
    // first rock, the warning names [0].res and the file goes on counting too.
    const Case cases[] = {
        {"interactions.json", "{\"rocks\": ", "interactions.json is not valid JSON", false, false},
        {"interactions.json", "[]", "interactions.json: bad field (root)", false, false},
        {"interactions.json", "{\"rocks\": " + deep + "}", "nested deeper than 512 levels", false, false},
        {"rafts.json", R"({"rafts": 5})", "rafts.json: bad field rafts", true, true},
        {"interactions.json", R"({"rocks": [{"res": "x"}, {"res": 49, "pos": [0, 0, 0]}]})", "rocks: bad field [0].res", true, false},
        {"telescopes.json", "{}", "telescopes.json: bad field (root)", true, false},
        {"wildlife.json", R"({"sounds": [1]})", "wildlife.json: bad field sounds", true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.warning);
        clear_copy();
        // The list is emptied before each build. Otherwise the result of the previous case could
        // satisfy the checks if this build never reached the collision object.
        runtime_classes_.clear();
        engine::LogCapture log;
        ImportedLevel* level = build_foundation({{c.file, c.content}});
        ASSERT_FALSE(level->build_failed());
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, c.warning));
        EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
        EXPECT_EQ(has(runtime_classes_, "Rock"), c.rock_excluded);
        EXPECT_EQ(has(runtime_classes_, "Raft"), c.raft_excluded);
        // Goals are the last step, so this node shows that the build went on to its end after the
        // warning.
        EXPECT_TRUE(level->find_child("Goal_7"));
    }
}

// Every kind of the class table against files of the wrong kinds throughout: each entity is still
// built (its kind or the plain model), and the level runs.
TEST_F(FoundationBuildTest, HostileDataNeverStopsTheBuild) {
    // There are forty numbers here, and the summary line below is expected to report 40 entities.
    // Adding a class means changing that text as well.
    const int classes[] = {1,  2,  3,  7,  10, 11, 13, 16, 24, 26, 28, 35, 36, 38, 39, 40, 41, 42, 43, 45,
                           48, 50, 52, 53, 54, 56, 58, 61, 62, 64, 65, 75, 76, 77, 78, 79, 80, 88, 118, 191};
    json entities = json::array();
    for (int c : classes) {
        // Resource numbers are 500 plus the class, so class 53 becomes resource 553 and node
        // "K_553". The broken lists below use the same numbers, which makes some of their records
        // meet a real entity instead of being skipped as unknown.
        entities.push_back({{"class_id", c}, {"class_name", "K"}, {"model_res", 11}, {"res", 500 + c}, {"pos", {0, 0, 0}},
                            {"rot", {0, 0, 0}}, {"props", {{"0x0", "x"}, {"0x8", -3}}}});
    }
    // The text is valid JSON, so it gets past the parser and reaches the checks of single fields.
    // It mixes numbers, text and null in place of lists, a number far beyond any integer range, a
    // negative resource, a text resource and the same raft twice.
    const std::string odd_lists = R"({"rocks": 1, "buttons": [3, {"res": 524}], "gates": "g", "lifts": [null], "mines": {},
        "bulls": [[]], "leaf_zones": [{"res": 1e300}], "leaves": [{"res": 554, "x": [[[]]]}], "sounds": "s",
        "sharks": [{"res": -1}], "rafts": [{"res": 553}, {"res": 553, "b": 1}], "platforms": 0, "catapults": [{}],
        "small_rocks": [{"res": "565"}], "rules": null, "items": [{"res": 542}], "trees": 7})";
    Files files = {{"entities.json", entities.dump()},
                   {"port_balance.json", R"({"elastic": 5, "dulo_chase_speed_multiplier": "fast", "walking_collision_profiles": [1],
                                             "clock_collision_region": {"min": [0, 0], "size": [1, 1, 1]}, "clock_floor_seams": 3})"},
                   {"snow.json", R"({"records": [{"res": 575, "boxes": "b", "zones": 3}, {"res": 576}, {"res": 579, "props": 1}],
                                     "print_zones": [{"min": [0]}, 4], "sprites": {"prints": [{}, "../../x"]}})"},
                   {"environment.json", R"({"fly_boxes": [5]})"},
                   {"slopes.json", R"({"slide_boxes": {"min": 1}})"},
                   {"telescopes.json", R"([{"res": 528}, 3])"},
                   {"preview_actors.json", R"({"511": {"clip": 3}, "512": {"clip": "open", "frozen": "yes"}})"}};
    // Each of these files gets the same text, so each reader sees its own lists broken and also
    // keys that belong to other files.
    for (const char* name : {"interactions.json", "switches.json", "wildlife.json", "sharks.json", "rafts.json",
                             "mobile_platforms.json", "catapults.json", "mines.json", "elastic.json"}) {
        files.emplace_back(name, odd_lists);
    }
    // The game's own kinds where they are built (the guard, the model actors, the level's collision).
    LevelObjectRegistry::clear();
    // The registry was emptied first, so no fake is left to swallow the data. The broken records
    // now reach the game's real objects.
    register_game_classes(engine::ClassRegistry::instance());
    engine::LogCapture log;
    ImportedLevel* level = build_foundation(files);
    ASSERT_FALSE(level->build_failed()) << level->build_error();
    // A bad record may cost an entity its special kind but never its node, so one child per class
    // number must exist.
    for (int c : classes) EXPECT_TRUE(level->find_child("K_" + std::to_string(500 + c))) << c;
    EXPECT_TRUE(log.contains(engine::LogLevel::Info, "Native foundation: 40 entities"));
    EXPECT_EQ(log.count(engine::LogLevel::Error), 0);
    tree_->set_fixed_step(true);
    // Some bad values do no harm until an object updates. Five frames of fixed length run the real
    // objects once the build is over.
    tree_->run_frames(5);
}

// A missing or unusable required file must end the build early, with one clear error and without
// half a level left behind. An absent content value stands for a missing file.
TEST_F(FoundationBuildTest, RequiredFilesStopTheBuildCleanly) {
    struct Case {
        const char* file;
        std::optional<std::string> content;
        const char* error;
    };
    // The goals are built last and the checkpoints late, yet their files stop the build at the
    // same early point as runtime.json. Required files therefore have to be read before anything
    // is made from them.
    const Case cases[] = {
        {"runtime.json", std::nullopt, "missing required file assets/levels/lvl_t2/data/runtime.json"},
        {"runtime.json", "[]", "runtime.json: bad field (root)"},
        {"runtime.json", "{\"sounds\": {", "runtime.json is not valid JSON"},
        {"solid_boxes.json", std::nullopt, "missing required file assets/levels/lvl_t2/data/solid_boxes.json"},
        {"goals.json", "{}", "goals.json: bad field (root)"},
        {"checkpoints.json", std::nullopt, "missing required file assets/levels/lvl_t2/data/checkpoints.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.error);
        clear_copy();
        // The event list outlives a single build, so it is emptied here; the check for no events
        // below would otherwise see entries from before.
        g_events.clear();
        engine::LogCapture log;
        ImportedLevel* level = build_foundation({{c.file, c.content}});
        EXPECT_TRUE(level->build_failed());
        EXPECT_TRUE(log.contains(engine::LogLevel::Error, c.error)) << level->build_error();
        // These four nodes are all that exists when the build stops. In a good build the first
        // installer runs right after Environment, so the empty event list shows that not even that
        // step was reached.
        EXPECT_EQ(child_names(*level), (std::vector<std::string>{"Player", "HUD", "BGMPlayer", "Environment"}));
        EXPECT_TRUE(g_events.empty());
        EXPECT_FALSE(log.contains("Native foundation"));
        // The failed level remains in the tree, so it also has to get through ordinary frames.
        tree_->run_frames(2);
    }
}

// runtime.json's parts are checked one by one: a key of the wrong kind reads as empty, a bad mailbox or
// sound is dropped alone, and a mailbox's bad item id alone.
TEST_F(FoundationBuildTest, RuntimeRecordsAreCheckedOneByOne) {
    engine::LogCapture log;
    // Mailbox 71 has a position of two numbers and 73 a rotation given as text, so both are
    // dropped. Mailbox 72 loses just the "x" among its items. Sound 68 is a number where a path
    // belongs, and the box is a list where an object belongs.
    ImportedLevel* level = build_foundation({{"runtime.json", R"({
        "sounds": {"262": "a.wav", "68": 68},
        "mailboxes": [{"res": 71, "pos": [1, 2]}, {"res": 72, "pos": [0, 0, 0], "item_resources": [41, "x", 47]},
                      {"res": 73, "pos": [0, 0, 0], "rot": "north"}],
        "box": [1]})"}});
    ASSERT_FALSE(level->build_failed()) << level->build_error();
    // Indices in the warnings count the records as written in the file: [2] is mailbox 73,
    // although 71 was dropped before it.
    for (const char* warning : {"bad field sounds.68", "bad field [0].pos", "bad field [2].rot", "bad field box",
                                "item_resources[1]"}) {
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, warning)) << warning;
    }
    // The bad sound is taken out of the stored data itself, so later readers of runtime find only
    // usable entries and need no check of their own.
    EXPECT_EQ(level->runtime["sounds"], (json{{"262", "a.wav"}}));
    EXPECT_EQ(level->runtime["box"], json::object());
    EXPECT_EQ(level->find_child("Mailbox_71"), nullptr);
    EXPECT_EQ(level->find_child("Mailbox_73"), nullptr);
    ASSERT_TRUE(mailbox_);
    EXPECT_EQ(mailbox_->name(), "Mailbox_72");
    // Entries 41 and 47 keep their listed order after the bad one between them is dropped.
    EXPECT_EQ(mailbox_->items, (std::vector<std::string>{"Dynamite_41", "Salad_47"}));
}

// Some steps belong to some levels: level 02's visual collision with its camera body and its start
// passage, the duck's directors of levels 02 to 06; a clock collision region gives the visual
// collision without a camera body in any level.
TEST_F(FoundationBuildTest, LevelSpecificSteps) {
    // Terrain at y = 0 and scenery at y = 1 over the same square, inside level 02's region.
    auto quad_mesh = [](float y) {
        engine::MeshBuilder b;
        const uint32_t a = b.add_vertex({-20, y, -50}), q = b.add_vertex({0, y, -50}), r = b.add_vertex({0, y, -35}),
                       s = b.add_vertex({-20, y, -35});
        // Both triangles are wound so that their normals point up, towards the ray that is later
        // cast from above.
        b.add_triangle(a, s, r);
        b.add_triangle(a, r, q);
        return b.build(nullptr, "ground");
    };
    // The last three flags are the expected results. They are kept apart because the region case
    // wants the scenery collision without the camera body, while level 02 wants both.
    struct Case {
        const char* level;
        const char* port_balance;
        const char* director;   // the kind made as "QuilloLessons", or ""
        bool passage;
        bool camera_body;
        bool terrain_from_scenery;
    };
    // The two lvl_05 cases differ only in the collision region, so the change in the hit height
    // must come from it. That region runs from (-30, -5, -60) to (10, 5, -20) and encloses the
    // whole test square.
    const Case cases[] = {
        {"lvl_02", "{}", LevelObjectRegistry::LEVEL02_QUILLO, true, true, true},
        {"lvl_03", "{}", LevelObjectRegistry::LEVEL02_QUILLO, false, false, false},
        {"lvl_04", "{}", LevelObjectRegistry::LEVEL04_CINEMATICS, false, false, false},
        {"lvl_05", "{}", "", false, false, false},
        {"lvl_06", "{}", LevelObjectRegistry::LEVEL06_CINEMATICS, false, false, false},
        {"lvl_05", R"({"clock_collision_region": {"min": [-30, -5, -60], "size": [40, 10, 40]}})", "", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.level) + " " + c.port_balance);
        clear_copy();
        made_.clear();
        // Copying and building are separate steps here because the two meshes must be written into
        // the copied folder before the build reads it.
        copy_level(LEVEL, {{"manifest.json", std::string(R"({"level": ")") + c.level +
                                                  R"(", "models": {"12": {"directory": "assets/models/flag"}}, "spawn": {"pos": [0, 0, 0], "rot": [0, 0, 0]}})"},
                           {"port_balance.json", c.port_balance}});
        const std::string dir = content_root_.path() + "/" + DIR;
        ASSERT_TRUE(engine::MeshFile::save(*quad_mesh(0.0f), dir + "/collision.wmesh"));
        ASSERT_TRUE(engine::MeshFile::save(*quad_mesh(1.0f), dir + "/scenery.wmesh"));
        ImportedLevel* level = build(DIR, true, true);
        ASSERT_FALSE(level->build_failed());

        // The node is called "QuilloLessons" whichever director is made, so its name cannot tell
        // level 02's from level 04's. The list of kinds requested from the registry can.
        const bool made_director = std::string(c.director).empty() ? false : has(made_, c.director);
        EXPECT_EQ(level->find_child("QuilloLessons") != nullptr, !std::string(c.director).empty());
        EXPECT_EQ(made_director, !std::string(c.director).empty());
        EXPECT_EQ(level->find_child("StartPassageBoundary") != nullptr, c.passage);
        EXPECT_EQ(level->find_child("CameraVisualCollision") != nullptr, c.camera_body);
        // The ray falls from y = 5 to y = -5 through the middle of the square, where the terrain
        // lies at 0 and the scenery at 1. A hit at 1 proves that the scenery has a body; a hit at
        // 0 proves that it has none, since it would have been struck first.
        const auto hit = level->world()->ext<engine::PhysicsWorld>().intersect_ray(Vec3(-10, 5, -40), Vec3(-10, -5, -40), 1);
        ASSERT_TRUE(hit);
        EXPECT_NEAR(hit->point.y, c.terrain_from_scenery ? 1.0f : 0.0f, 1e-4f);
        if (c.passage) {
            // The passage stands at the rock, on the ground plane, with its three walls.
            auto* passage = level->get_node_as<Node3D>("StartPassageBoundary");
            expect_near(passage->global_position(), Vec3(6, 0, 6));
            EXPECT_EQ(passage->child_count(), 3);
        }
    }
}

TEST(LevelMusicTest, TheFirstTrackThatListsTheLevelPlays) {
    // Level 5 is listed by both b.wav and c.wav, so the order of the tracks decides. The entry 2.0
    // tests that a whole number written as a decimal still counts, while the text "7" and the
    // numeric path 9 are errors.
    const json catalog = {{"tracks",
                           {{{"path", "a.wav"}, {"levels", {3, 4}}, {"start_sample", 1}, {"end_sample", 2}},
                            {{"path", "b.wav"}, {"levels", {5, 2.0}}, {"start_sample", 10}, {"end_sample", 20}, {"start_time", 1.5}},
                            {{"path", "c.wav"}, {"levels", {5}}},
                            {{"path", "d.wav"}, {"levels", {"7"}}},
                            {{"path", 9}, {"levels", {8}}},
                            {{"path", "e.wav"}, {"levels", {7, 8}}}}}};
    struct Case {
        int level;
        const char* path;   // "" for none
    };
    // Level 7 passes over d.wav, whose level is text, and level 8 passes over the track without a
    // usable path, so both end at e.wav. Level 6 is listed nowhere and gets no track.
    const Case cases[] = {{5, "b.wav"}, {2, "b.wav"}, {4, "a.wav"}, {7, "e.wav"}, {8, "e.wav"}, {6, ""}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.level);
        engine::LogCapture log;
        const auto track = LevelMusic::choose(catalog, c.level, "catalog.json");
        EXPECT_EQ(track ? track->path : "", c.path);
    }
    engine::LogCapture log;
    // The search for level 7 succeeds at tracks[5], so it passes both bad entries on the way and a
    // single call reports the two of them.
    const auto b = LevelMusic::choose(catalog, 7, "catalog.json");
    ASSERT_TRUE(b);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "catalog.json: bad field tracks[3].levels"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "catalog.json: bad field tracks[4].path"));
    const auto five = LevelMusic::choose(catalog, 5, "catalog.json");
    EXPECT_EQ(five->start_sample, 10);
    EXPECT_EQ(five->end_sample, 20);
    EXPECT_DOUBLE_EQ(five->start_time, 1.5);
    // A "tracks" value that is not a list means no music, not a failure.
    EXPECT_FALSE(LevelMusic::choose(json{{"tracks", 3}}, 5, "catalog.json"));

    // Level 0 is a valid result, so callers must test for an empty optional and not for zero.
    // After the prefix only digits are accepted: "lvl_-1" gives no number rather than -1.
    const std::pair<const char*, std::optional<int>> ids[] = {{"lvl_02", 2}, {"lvl_17", 17}, {"lvl_00", 0},
                                                              {"studio", std::nullopt}, {"lvl_", std::nullopt},
                                                              {"lvl_x1", std::nullopt}, {"lvl_-1", std::nullopt}};
    for (const auto& [id, number] : ids) EXPECT_EQ(LevelMusic::level_number(id), number) << id;
}

// Loop points that do not make a loop inside the file play the track once through, with a warning.
TEST(LevelMusicTest, LoopPointsAreChecked) {
    // These tests have no fixture class, so the resource root must be set here before any track
    // path can be resolved.
    ASSERT_TRUE(engine::ResourceFS::init(testing_support::fixture("levels")));
    const std::string track = "assets/audio/music/trip_v1.wav";   // 400 samples
    struct Case {
        int64_t begin, end;
        bool loops;
    };
    // The end is exclusive: with 400 samples, 0 to 400 loops the whole file and 401 is one too
    // many. A range of 399 to 400 is the shortest loop, a single sample, while 300 to 300 is empty
    // and so gives none.
    const Case cases[] = {{100, 300, true}, {0, 400, true}, {399, 400, true}, {300, 300, false},
                          {300, 100, false}, {0, 401, false}, {-5, 100, false}, {0, 0, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.begin) + ".." + std::to_string(c.end));
        // A new tree and player for each case keep the stream and loop mode of the last case from
        // leaking into this one.
        engine::SceneTree tree;
        auto* player = tree.root()->add_new_child<engine::AudioPlayer>("BGMPlayer");
        engine::LogCapture log;
        // Bad loop points do not count as failure: the call still returns true and the track still
        // plays. Only the loop and the warning depend on them.
        ASSERT_TRUE(LevelMusic::play(*player, track, c.begin, c.end, 0.0));
        EXPECT_TRUE(player->is_playing());
        EXPECT_EQ(player->stream()->loop_mode() == engine::AudioStream::LoopMode::Forward, c.loops);
        if (c.loops) {
            EXPECT_EQ(player->stream()->loop_begin(), c.begin);
            EXPECT_EQ(player->stream()->loop_end(), c.end);
        }
        EXPECT_EQ(log.contains(engine::LogLevel::Warning, "plays without a loop"), !c.loops);
    }
    // A track that does not load leaves the player as it was.
    engine::SceneTree tree;
    auto* player = tree.root()->add_new_child<engine::AudioPlayer>("BGMPlayer");
    engine::LogCapture log;
    EXPECT_FALSE(LevelMusic::play(*player, "assets/audio/music/missing.wav", 0, 10, 0.0));
    // The player had no stream before the call, so a stream here would mean that the failed load
    // had touched it.
    EXPECT_FALSE(player->stream());
}

// Preview poses of model actors: a model with an idle loops it; a preview poses it at time 0 of its
// clip, and a frozen preview keeps that pose for good.
TEST_F(FoundationBuildTest, PreviewPosesOfModelActors) {
    // SetUp registered fakes for these classes. A null factory takes them back out, so the
    // entities fall through to the model actor factory, which is the real one in this test.
    LevelObjectRegistry::register_entity(2, nullptr);   // built as model actors here
    LevelObjectRegistry::register_entity(3, nullptr);
    LevelObjectRegistry::register_entity(16, nullptr);
    LevelObjectRegistry::set_model_actor_factory(&OriginalCinematicActor::instantiate_model);
    // Preview entries are keyed by resource number, so "45" is the crate. The idle clip belongs to
    // the model in the manifest, and an empty name means that the model has none.
    copy_level(LEVEL, {{"preview_actors.json", R"({"45": {"clip": "open"}, "47": {"clip": "open", "frozen": true},
                                                    "49": {"clip": "default"}, "41": 7})"},
                       {"manifest.json", R"({"level": "lvl_05", "models": {
                           "11": {"directory": "assets/models/crate", "idle": ""},
                           "12": {"directory": "assets/models/flag", "idle": "open"},
                           "13": {"directory": "assets/models/lettuce", "idle": "default"}},
                           "spawn": {"pos": [0, 0, 0], "rot": [0, 0, 0]}})"}});
    // The model folders go into the copied content before the build, because the actors load their
    // skeletons and clips from there.
    for (const char* model : {"crate", "flag", "lettuce"}) write_model_folder(content_root_.path() + "/assets/models/" + model);
    engine::LogCapture log;
    ImportedLevel* level = build(DIR, true);
    ASSERT_FALSE(level->build_failed());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "preview_actors.json: bad field 41"));

    auto actor = [&](const char* name) { return level->get_node_as<OriginalCinematicActor>(name); };
    // The pose is read as the turn of joint 1, which is a quarter turn at the start of "open" and
    // zero at the start of "default". One number is then enough to tell the clips apart.
    auto turn = [&](const char* name) { return joint_turn(actor(name)->skeleton->joint_pose_rotation(1)); };
    struct Case {
        const char* name;
        float now;        // right after the build
        float later;      // after half a second (< 0: more than now)
        const char* idle;
    };
    const float quarter = engine::PI / 2;
    // The crate shows that a preview needs an idle: its entry asks for "open", which would give a
    // quarter turn, but it stays at 0. The rock starts at 0 from its preview and reaches the
    // quarter turn once its idle "open" takes over.
    const Case cases[] = {
        {"Crate_45", 0.0f, 0.0f, ""},               // no idle: neither step, whatever its preview
        {"Salad_47", quarter, quarter, ""},         // frozen at the start of "open"
        {"Rock_49", 0.0f, quarter, "open"},         // posed at "default" 0, then its idle loop resumes
        {"Dynamite_41", 0.0f, -1.0f, "default"},    // its idle loops (a bad preview entry is none)
    };
    for (const Case& c : cases) {
        ASSERT_TRUE(actor(c.name) && actor(c.name)->skeleton) << c.name;
        // Checked before any frame has run, so these are the poses that the build itself leaves
        // behind.
        EXPECT_NEAR(turn(c.name), c.now, 1e-3f) << c.name;
    }
    tree_->set_fixed_step(true);
    // Thirty frames of fixed length make the half second that the later values are meant for.
    tree_->run_frames(30);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The dynamite's idle keeps turning the joint, so no exact angle is expected. The margin
        // of 0.2 radians makes sure that it really moved.
        if (c.later < 0) EXPECT_GT(turn(c.name), c.now + 0.2f);
        else EXPECT_NEAR(turn(c.name), c.later, 1e-3f);
        EXPECT_EQ(actor(c.name)->idle_clip, c.idle);
    }
    // The frozen pose lasts because the actor no longer processes at all, and its empty idle clip
    // leaves nothing to go back to.
    EXPECT_FALSE(actor("Salad_47")->is_processing());
}

}  // namespace
}  // namespace woolbane::level_test
