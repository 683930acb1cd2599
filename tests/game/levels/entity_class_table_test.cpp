// The class table of the data-driven build: for an entity and the level's data, which kind it becomes,
// what that kind is handed, whether a mailbox may deliver it, and when the plain model stands in.
#include <gtest/gtest.h>

#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "levels/entity_class_table.h"
#include "levels/foundation_files.h"
#include "levels/imported_level.h"
#include "data/level_data_reader.h"
#include "text/game_localization.h"
#include "support/test_paths.h"

namespace woolbane {
namespace {

using nlohmann::json;

// The tests put JSON straight into the foundation files and the level, send one entity through
// dispatch and compare the kind, fields and flags that come back; no scene is built. SetUp gives
// the level the data that all tests share, and each test adds the files it needs to the files
// member. The dispatch helper goes through the real entity parser, so the table sees a record just
// as a level file would give it. The parsed entity stays in a member afterwards, for tests that
// compare it with what was handed on.
class EntityClassTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The resource root is the levels fixture, and user data goes to a temporary directory, so
        // neither depends on the machine's own files. The localization is static state, so it is
        // reset before and after each test.
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::fixture("levels")));
        engine::UserData::set_root_for_tests(user_.path());
        GameLocalization::reset_for_tests();
        // The directory says lvl_x and the manifest lvl_05 on purpose of the checks below: paths
        // must follow the first and item ids the second, and a mix-up of the two would show.
        level.asset_directory = "assets/levels/lvl_x";
        level.manifest.level = "lvl_05";
        // Two sounds under their ids as string keys. The snowball is later expected to get the
        // entry of "123", and the catapult the whole table.
        level.runtime = {{"sounds", {{"262", "roll.wav"}, {"123", "snow.wav"}}}, {"mailboxes", json::array()},
                         {"box", json::object()}};
        // A solid record without a resource id is never anyone's.
        level.solid_records = json::array({{{"class_name", "Odd"}, {"boxes", json::array()}},
                                           {{"class_name", "Rocks"}, {"res", 13}, {"boxes", json::array()}}});
    }
    void TearDown() override { GameLocalization::reset_for_tests(); }

    // Builds a minimal entity record around the given class, resource and props. The parsed entity
    // replaces the one of the call before, so entity.source belongs to the latest dispatch.
    EntityClassTable::Dispatch dispatch(int class_id, int64_t res, json props = json::object()) {
        // The case tables write {} for no props, which makes a null json rather than an empty
        // object.
        if (props.is_null()) props = json::object();
        json record = {{"class_id", class_id}, {"class_name", "Thing"}, {"model_res", 1}, {"res", res},
                       {"pos", {0, 0, 0}}, {"rot", {0, 0, 0}}, {"props", std::move(props)}};
        std::string fault;
        // The parser takes the record over and returns nothing on a fault. The check then fails
        // with the fault's text, and entity keeps its former value.
        auto parsed = LevelDataReader::parse_entity(std::move(record), fault);
        EXPECT_TRUE(parsed) << fault;
        if (parsed) entity = std::move(*parsed);
        engine::CappedWarnings warnings("entities.json");
        return EntityClassTable::dispatch({entity, model, level, files, warnings});
    }

    testing_support::TempDir user_;
    ImportedLevel level;
    FoundationFiles files;
    // A member rather than a local of dispatch, because the first test compares a handed
    // definition with entity.source after the call.
    EntityRecord entity;
    ModelEntry model{"assets/models/thing", "stand1"};
    // The scene path expected in the fields: the model's directory with /worn added.
    const std::string worn = "assets/models/thing/worn";
};

// One table of cases runs against one set of files. The files are filled so that a wrong choice
// between records shows: where a resource has two records, they differ in one field.
TEST_F(EntityClassTableTest, EachClassBecomesItsKindWithItsFields) {
    files.port_balance = {{"dulo_chase_speed_multiplier", 1.25}};
    files.rafts = {{"rafts", {{{"res", 53}, {"deck", 1}}}}};
    // Resource 54 is in both lists and 55 in leaf_zones alone. The from field tells which list a
    // definition came from: leaves wins for 54, and 55 falls back to the zones.
    files.wildlife = {{"leaf_zones", {{{"res", 54}, {"from", "zones"}}, {{"res", 55}, {"from", "zones"}}}},
                      {"leaves", {{{"res", 54}, {"from", "leaves"}}}},
                      {"sounds", {{"7", "leaf.wav"}}}};
    // These bounds come back scaled by a hundredth with y turned over. On x, -100 to 100 becomes
    // position -1 and size 2; on y, -200 to 0 becomes position 0 and size 2.
    files.environment = {{"fly_boxes", {{{"min", {-100, -200, -300}}, {"max", {100, 0, 300}}}}}};
    // The bucket box has its flag set and the arc has three points, the least a catapult needs to
    // be built as one.
    const json bucket = {{"flags", 1}, {"min", {0, -10, 0}}, {"max", {10, 0, 10}}};
    const json arc = {{0, 0, 0}, {100, -500, 0}, {800, 0, 0}};
    const json catapult = {{"res", 56}, {"arm_lengths", {1, 1, 1}}, {"model_boxes", {bucket}}, {"trajectory", arc}};
    // The rules object may be empty but has to be there: a catapult without it becomes the plain
    // model, as the next test shows.
    files.catapults = {{"rules", json::object()}, {"catapults", {catapult}}};
    // Two records share resource 24, and the button is expected to take the second one.
    files.switches = {{"buttons", {{{"res", 24}, {"first", true}}, {{"res", 24}, {"first", false}}}}};
    struct Case {
        const char* name;
        int class_id;
        int64_t res;
        json props;
        const char* kind;
        json fields;
        bool offered;
    };
    const std::string dir = "assets/levels/lvl_x";
    // An item id joins the manifest's level and the resource, as in lvl_05:2. A fuse is given in
    // milliseconds, so 2500 becomes 2.5 seconds, while a missing or non-numeric one becomes 5. The
    // note's index 1 picks the second text, and a note without an index gets -1 and an empty text.
    const Case cases[] = {
        {"guard", 1, 1, {}, "OriginalDulo",
         {{"visual_scene", worn}, {"rules_path", dir + "/data/dulo.json"}, {"audio_path", dir + "/data/ai_audio.json"},
          {"chase_speed_multiplier", 1.25}},
         false},
        {"dynamite with a fuse", 2, 2, {{"0x0", 2500}}, "DynamiteItem",
         {{"item_id", "lvl_05:2"}, {"original_scene", worn}, {"fuse_seconds", 2.5}}, true},
        {"dynamite without one", 2, 3, {}, "DynamiteItem",
         {{"item_id", "lvl_05:3"}, {"original_scene", worn}, {"fuse_seconds", 5.0}}, true},
        {"dynamite with a bad one", 2, 4, {{"0x0", "soon"}}, "DynamiteItem",
         {{"item_id", "lvl_05:4"}, {"original_scene", worn}, {"fuse_seconds", 5.0}}, true},
        {"lettuce", 3, 3, {}, "LettuceItem", {{"item_id", "lvl_05:3"}, {"original_scene", worn}, {"preserve_source_pivot", true}}, true},
        {"fan", 7, 7, {}, "FanItem", {{"item_id", "lvl_05:7"}}, true},
        {"rocket", 10, 10, {}, "RocketItem",
         {{"item_id", "lvl_05:10"}, {"original_scene", worn},
          {"flight_bounds", {{"position", {-1, 0, -3}}, {"size", {2, 2, 6}}}}, {"has_flight_bounds", true}},
         true},
        {"sheep", 11, 11, {}, "OriginalSheep", {{"visual_scene", worn}, {"idle_animation", "stand3"}}, false},
        {"breakable rocks", 13, 13, {}, "OriginalBreakableRocks",
         {{"visual_scene", worn}, {"definition", {{"class_name", "Rocks"}, {"res", 13}, {"boxes", json::array()}}}}, false},
        {"button: the last record of its resource", 24, 24, {}, "OriginalPressureButton",
         {{"definition", {{"res", 24}, {"first", false}}}, {"sound_path", dir + "/audio/54.wav"}}, false},
        {"lift without its record", 36, 36, {}, "OriginalWoodenLift",
         {{"definition", json::object()}, {"sound_path", dir + "/audio/94.wav"}}, false},
        {"time keeper", 38, 38, {}, "OriginalTimeKeeper",
         {{"asset_directory", "assets/models/thing"}, {"level_id", "lvl_05"}, {"sound_bank_path", dir + "/data/ai_audio.json"}},
         false},
        {"flute", 41, 41, {}, "FluteItem", {{"item_id", "lvl_05:41"}, {"original_scene", worn}, {"source_level", "lvl_05"}}, true},
        {"bush", 48, 48, {}, "OriginalBush", json::object(), false},
        {"raft with its record", 53, 53, {}, "OriginalRaft", {{"definition", {{"res", 53}, {"deck", 1}}}}, false},
        {"raft without one", 53, 99, {}, "OriginalRaft", {{"definition", json::object()}}, false},
        {"leaf in both lists", 54, 54, {}, "OriginalLeafZone",
         {{"definition", {{"res", 54}, {"from", "leaves"}}}, {"sounds", {{"7", "leaf.wav"}}}}, false},
        {"leaf of class 191", 191, 55, {}, "OriginalLeafZone",
         {{"definition", {{"res", 55}, {"from", "zones"}}}, {"sounds", {{"7", "leaf.wav"}}}}, false},
        {"catapult with rules", 56, 56, {}, "OriginalCatapult",
         {{"definition", catapult}, {"sounds", {{"262", "roll.wav"}, {"123", "snow.wav"}}}}, false},
        {"hair dryer", 58, 58, {}, "HairDryerItem",
         {{"class_id", 58}, {"item_id", "lvl_05:58"}, {"source_level", "lvl_05"}, {"native_text_list", 59}, {"original_scene", worn}},
         true},
        {"umbrella", 62, 62, {}, "UmbrellaItem",
         {{"class_id", 62}, {"item_id", "lvl_05:62"}, {"source_level", "lvl_05"}, {"native_text_list", 63}, {"original_scene", worn}},
         true},
        {"note", 78, 78, {{"0x8", 1}}, "OriginalWorldNote",
         {{"visual_scene", worn}, {"source_level", "lvl_05"}, {"native_text_index", 1}, {"text", "Segunda nota"}}, false},
        {"note without its text index", 78, 79, {}, "OriginalWorldNote",
         {{"visual_scene", worn}, {"source_level", "lvl_05"}, {"native_text_index", -1}, {"text", ""}}, false},
        {"sheep costume", 80, 80, {}, "SheepCostumeItem", {{"item_id", "lvl_05:80"}}, true},
        {"a class without a row", 200, 200, {}, EntityClassTable::PLAIN_MODEL, json::object(), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A capture made anew for each case, so the warning count below is that case's own.
        engine::LogCapture log;
        const auto d = dispatch(c.class_id, c.res, c.props);
        EXPECT_EQ(d.kind, c.kind);
        // The kind is wrapped in a std::string because comparing two char pointers would compare
        // addresses, not text.
        EXPECT_EQ(d.plain_model, std::string(c.kind) == EntityClassTable::PLAIN_MODEL);
        EXPECT_EQ(d.offered, c.offered);
        // The entity record itself, where handed, is the record as read.
        json fields = d.fields;
        // A definition with a class_id is the entity record itself. It is checked against
        // entity.source and then taken out, so the table need not repeat it; that is why the bush
        // expects no fields. Definitions from the other files have no class_id and stay in.
        if (fields.contains("definition") && fields["definition"].contains("class_id")) {
            EXPECT_EQ(fields["definition"], entity.source);
            fields.erase("definition");
        }
        EXPECT_EQ(fields, c.fields);
        // A kind built without its record, a bad fuse or a missing text index: one warning.
        const std::set<std::string> warning{"dynamite with a bad one", "lift without its record", "raft without one",
                                            "note without its text index"};
        // Exactly one warning, so a fault reported twice fails as well. A missing fuse is not a
        // fault: only the non-numeric one warns.
        EXPECT_EQ(log.count(engine::LogLevel::Warning), warning.count(c.name) ? 1 : 0);
    }
}

// Kinds whose data is empty are the plain model; so is a snow kind without its record (with a warning).
TEST_F(EntityClassTableTest, ThePlainModelStandsInForKindsWithoutTheirData) {
    // The file member says which foundation file receives the content; a null pointer leaves them
    // all empty.
    struct Case {
        const char* name;
        int class_id;
        json FoundationFiles::*file;
        json content;
        bool plain;
        bool warns;
    };
    // A snow record that exists but has no box, to be told apart from one that is missing.
    const json snow = {{"records", {{{"res", 76}, {"boxes", json::array()}}}}};
    // A usable mine apart from what the arguments spoil: another resource than 76, or a bad
    // pattern.
    auto mine = [](int res, json pattern) {
        return json{{"res", res}, {"directory", "assets/models/mine"}, {"pattern", std::move(pattern)}, {"phase_seconds", 0.5}};
    };
    const json boxed = {{"records", {{{"res", 76}, {"boxes", {{{"min", {0, 0, 0}}, {"max", {100, 100, 100}}}}}}}}};
    // launcher(3, 3, 1) is the smallest catapult accepted. Each failing case lowers or changes one
    // argument, so it tests one condition.
    auto launcher = [](int points, int arms, int flags) {
        json arc = json::array(), lengths = json::array();
        for (int i = 0; i < points; ++i) arc.push_back({100 * i, 0, 0});
        for (int i = 0; i < arms; ++i) lengths.push_back(1.0);
        return json{{"res", 76}, {"trajectory", arc}, {"arm_lengths", lengths},
                    {"model_boxes", {{{"flags", flags}, {"min", {0, -10, 0}}, {"max", {10, 0, 10}}}}}};
    };
    // The rules are present here, so a refusal comes from the records. A {} passed for either list
    // is a null json.
    auto catapults = [](json launchers, json rocks) {
        return json{{"rules", json::object()}, {"catapults", std::move(launchers)}, {"small_rocks", std::move(rocks)}};
    };
    // Missing data is silent, while a file that has data but no usable record for the entity
    // warns. The files differ on an empty list: no mines in mines.json is silent, but no records
    // in snow.json still warns. Pattern entries run from 0 to 3, so {0, 3, 2} passes and {0, 4}
    // does not.
    const Case cases[] = {
        {"telescope without telescopes.json", 28, nullptr, {}, true, false},
        {"telescope with it", 28, &FoundationFiles::telescopes, {{{"res", 76}}}, false, false},
        {"raft without rafts.json", 53, nullptr, {}, true, false},
        {"catapult without rules", 56, &FoundationFiles::catapults, {{"catapults", json::array()}}, true, false},
        {"small rock without rules", 65, &FoundationFiles::catapults, {{"small_rocks", json::array()}}, true, false},
        // A catapult needs three arc points, three arm lengths and a flagged bucket box; a small rock its box.
        {"catapult with its record", 56, &FoundationFiles::catapults, catapults({launcher(3, 3, 1)}, {}), false, false},
        {"catapult with a two-point arc", 56, &FoundationFiles::catapults, catapults({launcher(2, 3, 1)}, {}), true, true},
        {"catapult with two arm lengths", 56, &FoundationFiles::catapults, catapults({launcher(3, 2, 1)}, {}), true, true},
        {"catapult without a bucket box", 56, &FoundationFiles::catapults, catapults({launcher(3, 3, 2)}, {}), true, true},
        {"small rock with its box", 65, &FoundationFiles::catapults, catapults({}, {{{"res", 76}, {"boxes", boxed["records"][0]["boxes"]}}}), false, false},
        {"small rock without its box", 65, &FoundationFiles::catapults, catapults({}, {{{"res", 76}}}), true, true},
        {"mine without mines.json", 64, nullptr, {}, true, false},
        {"mine with mines.json but no records", 64, &FoundationFiles::mines, {{"mines", json::array()}, {"explosion", {{"directory", "x"}}}}, true, false},
        {"mine whose record is missing", 64, &FoundationFiles::mines, {{"mines", {mine(75, {0, 1})}}}, true, true},
        {"mine with an empty pattern", 64, &FoundationFiles::mines, {{"mines", {mine(76, json::array())}}}, true, true},
        {"mine with a direction beyond 3", 64, &FoundationFiles::mines, {{"mines", {mine(76, {0, 4})}}}, true, true},
        {"mine without a directory", 64, &FoundationFiles::mines, {{"mines", {{{"res", 76}, {"pattern", {0}}}}}}, true, true},
        {"mine with its record", 64, &FoundationFiles::mines, {{"mines", {mine(76, {0, 3, 2})}}}, false, false},
        {"ground without snow.json", 76, nullptr, {}, true, false},
        {"ground with its record", 76, &FoundationFiles::snow, boxed, false, false},
        {"ground without a box", 77, &FoundationFiles::snow, snow, true, true},
        {"ice without a box", 79, &FoundationFiles::snow, snow, true, true},
        {"ice with its record", 79, &FoundationFiles::snow, boxed, false, false},
        {"ice without its record", 79, &FoundationFiles::snow, {{"records", json::array()}}, true, true},
        {"buried mines without theirs", 88, &FoundationFiles::snow, {{"print_zones", json::array()}}, true, true},
        {"snowball without a box", 75, &FoundationFiles::snow, snow, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from empty files, or a record left by an earlier case could make a later one
        // pass.
        files = FoundationFiles();
        if (c.file) files.*(c.file) = c.content;
        engine::LogCapture log;
        // The entity's resource is 76 in every case, so a record with res 75 counts as missing.
        const auto d = dispatch(c.class_id, 76);
        EXPECT_EQ(d.plain_model, c.plain);
        // Checks whether anything was warned about, not how often.
        EXPECT_EQ(log.count(engine::LogLevel::Warning) > 0, c.warns);
    }
}

// The snow kinds take the first record of their resource, as a copy of their own; the snowball takes
// the pushable rock's shape and can always be pushed both ways.
TEST_F(EntityClassTableTest, SnowKindsTakeTheFirstRecordOfTheirResource) {
    const json zone = {{"min", {0, 0, 0}}, {"max", {100, 100, 100}}};
    // The record has two boxes, so the test can tell that the first becomes the snowball's box.
    // Its props hold a 0 to be overwritten and a 3 to be kept.
    const json first = {{"res", 75}, {"boxes", {zone, {{"min", {1, 1, 1}}, {"max", {2, 2, 2}}}}}, {"zones", {zone}},
                        {"props", {{"0x4", 0}, {"0x10", 3}}}, {"order", 1}};
    // The second record has the same resource and order 2. Here the first one wins, unlike the
    // buttons, where the last does.
    files.snow = {{"records", {first, {{"res", 75}, {"boxes", {zone}}, {"order", 2}}}}};
    files.mines = {{"mines", json::array()}, {"kind", "m"}};

    const auto ball = dispatch(75, 75);
    // Stops here on a plain model, since reading a key that is absent from a const json below is
    // undefined.
    ASSERT_FALSE(ball.plain_model);
    EXPECT_EQ(ball.kind, "OriginalSnowball");
    const json& d = ball.fields["definition"];
    EXPECT_EQ(d["order"], 1);
    EXPECT_EQ(d["box"], zone);
    // The record's zones are handed on under the name push_zones.
    EXPECT_EQ(d["push_zones"], json::array({zone}));
    // 0x4 is raised from 0 to 1 and 0x8 is added as 1, while 0x10 keeps its 3.
    EXPECT_EQ(d["props"], (json{{"0x4", 1}, {"0x8", 1}, {"0x10", 3}}));
    // The level's sound "123", handed on as it stands in the runtime table, with no directory put
    // before it.
    EXPECT_EQ(ball.fields["sound_path"], "snow.wav");
    EXPECT_EQ(ball.fields["visual_scene"], worn);
    EXPECT_EQ(files.snow["records"][0], first);   // the file keeps its own record

    // The other snow classes find the same first record through the same resource, whatever their
    // class.
    for (int class_id : {76, 77, 79, 88}) {
        const auto kind = dispatch(class_id, 75);
        EXPECT_EQ(kind.fields["definition"]["order"], 1) << class_id;
    }
    // Beside its record, class 88 is handed the whole of mines.json, and class 79 the level's
    // sound table.
    EXPECT_EQ(dispatch(88, 75).fields["assets"], files.mines);
    EXPECT_EQ(dispatch(79, 75).fields["sounds"], level.runtime["sounds"]);
}

// The band's definition is its own record with the level's tuning over it, and always ends with the
// level's two band sounds.
TEST_F(EntityClassTableTest, TheElasticBandMergesTheLevelsTuning) {
    // The item brings its own stretch_sound and the tuning its own snap_sound, so the test can
    // show that neither survives.
    files.elastic = {{"items", {{{"res", 42}, {"stiffness", 1.0}, {"length", 2.0}, {"stretch_sound", "own.wav"}}}},
                     {"trees", {{{"res", 45}, {"height", 3}}}}};
    files.port_balance = {{"elastic", {{"length", 9.0}, {"snap_sound", "tuned.wav"}, {"launch", 4.0}}}};
    const auto band = dispatch(42, 42);
    EXPECT_EQ(band.kind, "OriginalElasticItem");
    EXPECT_TRUE(band.offered);
    // The length is 9 from the tuning, not the record's 2. Stiffness comes through from the record
    // and launch is added by the tuning. Both sounds are set last, from the level's audio
    // directory.
    EXPECT_EQ(band.fields["elastic_definition"],
              (json{{"res", 42}, {"stiffness", 1.0}, {"length", 9.0}, {"launch", 4.0},
                    {"stretch_sound", "assets/levels/lvl_x/audio/284.wav"}, {"snap_sound", "assets/levels/lvl_x/audio/235.wav"}}));
    EXPECT_EQ(band.fields["source_level"], "lvl_05");
    EXPECT_EQ(files.elastic["items"][0]["length"], 2.0);   // the file's record stays as it was

    // Without its own record: the tuning and the sounds alone.
    engine::LogCapture log;
    // Resource 43 has no item, so res and stiffness are missing too. The band is still built from
    // what is left, with a warning.
    EXPECT_EQ(dispatch(42, 43).fields["elastic_definition"],
              (json{{"length", 9.0}, {"launch", 4.0}, {"stretch_sound", "assets/levels/lvl_x/audio/284.wav"},
                    {"snap_sound", "assets/levels/lvl_x/audio/235.wav"}}));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "no record of its resource in elastic.json"));
    // Class 45 reads the trees list of the same file, and the elastic tuning is not laid over it:
    // no length or launch appears.
    EXPECT_EQ(dispatch(45, 45).fields["definition"], (json{{"res", 45}, {"height", 3}}));
}

}  // namespace
}  // namespace woolbane
