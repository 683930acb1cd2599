// Dialogue triggers: their records, a line said once per visit with its voice, a note shown while
// the wolf stands inside, and the file that makes them.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "cinematics/dialogue_trigger.h"
#include "engine/audio/audio_server.h"
#include "engine/audio/audio_service.h"
#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/scene/node3d.h"
#include "engine/scene/scene_tree.h"
#include "levels/imported_level.h"
#include "text/game_localization.h"
#include "support/test_paths.h"
#include "text/original_game_font.h"

namespace woolbane {
namespace {

using nlohmann::json;

// A box around the origin: world x and z from -1 to 1, y from 0 to 2.
const json BOX = {{"min", {-100, -200, -100}}, {"max", {100, 0, 100}}};

// Each row but the two good ones breaks one thing, so a refusal can be traced to that field.
// Parsing must give either a trigger and an empty fault, or no trigger and a fault text.
TEST(DialogueTriggerRecordTest, RecordsAreCheckedFieldByField) {
    struct Case {
        const char* what;
        json record;
        bool ok;
    };
    const Case cases[] = {
        {"a line", {{"name", "L"}, {"box", BOX}, {"text", {1, 0}}, {"voice", 3}}, true},
        {"a note", {{"name", "N"}, {"box", BOX}, {"text", {1, 1}}, {"style", "note"}}, true},
        {"no name", {{"box", BOX}, {"text", {1, 0}}}, false},
        {"a box of two corners' worth", {{"name", "L"}, {"box", {{"min", {0, 0}}, {"max", {1, 1, 1}}}}, {"text", {1, 0}}}, false},
        {"text not a pair", {{"name", "L"}, {"box", BOX}, {"text", {1}}}, false},
        {"text not numbers", {{"name", "L"}, {"box", BOX}, {"text", {"a", 0}}}, false},
        {"an unknown style", {{"name", "L"}, {"box", BOX}, {"text", {1, 0}}, {"style", "shout"}}, false},
        {"a voice out of range", {{"name", "L"}, {"box", BOX}, {"text", {1, 0}}, {"voice", -1}}, false},
        {"not a record", json("text"), false},
    };
    for (const Case& c : cases) {
        // Fresh for each row, so a fault left by an earlier record cannot pass for this one's.
        std::string fault;
        EXPECT_EQ(DialogueTrigger::parse(c.record, fault).has_value(), c.ok) << c.what << ": " << fault;
        EXPECT_EQ(fault.empty(), c.ok) << c.what;
    }
    std::string fault;
    // The first row has no style key and says nothing about being automatic, so the checks below
    // pin the defaults: a line, started by itself. The first number of its text pair, 1, becomes
    // the text list.
    const auto line = DialogueTrigger::parse(cases[0].record, fault);
    ASSERT_TRUE(line);
    EXPECT_EQ(line->style, DialogueTrigger::Style::Line);
    EXPECT_TRUE(line->automatic);
    EXPECT_EQ(line->voice, 3);
    EXPECT_EQ(line->text_list, 1);
}

// A level with a plain node as the wolf, run without sound output. The tests move that node by
// hand and step frames, so they decide on which frame a trigger sees it enter or leave.
class DialogueTriggerTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(engine::ResourceFS::init(testing_support::fixture("dialogue")));
        engine::UserData::set_root_for_tests(user_.path());
        // Language and font are process-wide state, so both are reset here and again in TearDown;
        // otherwise the language one test selects would reach the next.
        GameLocalization::reset_for_tests();
        OriginalGameFont::reset_for_tests();
        engine::AudioServer::init(engine::AudioDriver::Null);
        tree.service<engine::AudioService>();
        auto scene = std::make_unique<engine::Node3D>("Level");
        level = scene.get();
        tree.set_current_scene(std::move(scene));
        wolf = level->add_new_child<engine::Node3D>("Player");
        // Outside BOX, whose x ends at 1, so nothing is triggered until a test moves the wolf in.
        wolf->set_position(engine::Vec3(5, 0, 0));
    }
    void TearDown() override {
        GameLocalization::reset_for_tests();
        OriginalGameFont::reset_for_tests();
        engine::AudioServer::shutdown();
        engine::UserData::set_root_for_tests("");
    }
    // Adds a trigger that watches the wolf and returns a pointer the level owns. The record must
    // be one that parses: the check below reports a fault but does not stop the function, and the
    // parsed value is used right after.
    DialogueTrigger* add(json record) {
        std::string fault;
        auto parsed = DialogueTrigger::parse(record, fault);
        EXPECT_TRUE(parsed) << fault;
        auto trigger = std::make_unique<DialogueTrigger>(std::move(*parsed), "lvl_t");
        // A weak reference, since the wolf belongs to the level and not to the trigger.
        trigger->watched = engine::WeakRef<engine::Node>(wolf);
        return static_cast<DialogueTrigger*>(level->add_child(std::move(trigger)));
    }

    // Members are destroyed in reverse order, so this folder and the log capture below outlive the
    // tree and its nodes.
    testing_support::TempDir user_;
    engine::LogCapture log_;   // the fixture has no font: its warnings stay here
    engine::SceneTree tree;
    // Level and wolf are owned by the tree; these pointers only borrow them.
    engine::Node3D* level = nullptr;
    engine::Node3D* wolf = nullptr;
};

TEST_F(DialogueTriggerTest, ALineIsSaidOncePerVisitWithItsVoice) {
    DialogueTrigger* trigger = add({{"name", "Hello"}, {"box", BOX}, {"text", {1, 0}}, {"voice", 7}});
    tree.run_frames(3);
    EXPECT_FALSE(trigger->showing());
    EXPECT_FALSE(trigger->dialogue()->card()->visible());

    // Records hold hundredths of a metre with y pointing down: the box's y from -200 to 0 is 0 to
    // 2 in the world, so a height of 0.5 lies inside.
    wolf->set_position(engine::Vec3(0, 0.5f, 0));
    tree.run_frames(1);
    ASSERT_TRUE(trigger->showing());
    OriginalLevelDialogue* dialogue = trigger->dialogue();
    EXPECT_TRUE(dialogue->card()->visible());
    EXPECT_TRUE(dialogue->voiced);
    EXPECT_TRUE(trigger->voice_player()->is_playing());
    EXPECT_EQ(dialogue->pages, (std::vector<std::string>{"First page", "Second page"}));

    // Two seconds of pages, a voice of 1.5 s: the line ends, the wolf still inside says nothing more.
    tree.run_frames(125);
    EXPECT_FALSE(trigger->showing());
    EXPECT_FALSE(dialogue->card()->visible());
    EXPECT_FALSE(trigger->voice_player()->is_playing());
    tree.run_frames(10);
    EXPECT_FALSE(trigger->showing());

    // Out and in again: the line starts over.
    wolf->set_position(engine::Vec3(0, 0.5f, 3));
    // A frame has to run with the wolf outside. Without it the trigger would never see the wolf
    // leave, and the line would not start over.
    tree.run_frames(1);
    wolf->set_position(engine::Vec3(0, 0.5f, 0));
    tree.run_frames(1);
    EXPECT_TRUE(trigger->showing());
    // The frame that starts the line does not yet advance its clock, so the value is exactly zero.
    EXPECT_DOUBLE_EQ(dialogue->elapsed, 0.0);
}

// The record asks for voice 8, which the fixture lacks. The line must still open, and its pages
// alone then decide how long it lasts.
TEST_F(DialogueTriggerTest, ALineWhoseVoiceIsMissingIsShownByItsText) {
    DialogueTrigger* trigger = add({{"name", "Hello"}, {"box", BOX}, {"text", {1, 0}}, {"voice", 8}});
    wolf->set_position(engine::Vec3(0, 0.5f, 0));
    tree.run_frames(1);
    ASSERT_TRUE(trigger->showing());
    EXPECT_FALSE(trigger->dialogue()->voiced);
    tree.run_frames(121);   // the pages' 2 s, then the line ends
    EXPECT_FALSE(trigger->showing());
}

TEST_F(DialogueTriggerTest, ANoteShowsWhileTheWolfStandsInside) {
    DialogueTrigger* trigger = add({{"name", "Sign"}, {"box", BOX}, {"text", {1, 1}}, {"style", "note"}});
    OriginalTextBox* box = trigger->text_box();
    // The text box exists as soon as the trigger is in the level, hidden until the wolf comes in.
    ASSERT_TRUE(box);
    tree.run_frames(1);
    EXPECT_FALSE(box->visible());
    wolf->set_position(engine::Vec3(0.5f, 1.0f, -0.5f));
    tree.run_frames(1);
    EXPECT_TRUE(box->visible());
    EXPECT_EQ(box->text_label->text(), "Press E\nto read");
    wolf->set_position(engine::Vec3(0.5f, 2.5f, -0.5f));   // above the box
    tree.run_frames(1);
    EXPECT_FALSE(box->visible());
    // A wolf out of play (hidden by a movie) reads no notes, even where one stands.
    wolf->set_position(engine::Vec3(0.5f, 1.0f, -0.5f));
    wolf->set_visible(false);
    tree.run_frames(1);
    EXPECT_FALSE(box->visible());
    // The wolf has not moved, yet the note comes back: a note follows the wolf's present state,
    // whereas a line waits for a new visit.
    wolf->set_visible(true);
    tree.run_frames(1);
    EXPECT_TRUE(box->visible());
}

// A note open while the player picks another language shows its text in that language at once, and
// so does a line being said: on the page its clock is at, the clock going on.
TEST_F(DialogueTriggerTest, OpenNotesAndLinesAreReadAgainInTheNewLanguage) {
    DialogueTrigger* line = add({{"name", "Hello"}, {"box", BOX}, {"text", {1, 0}}, {"voice", 7}});
    DialogueTrigger* trigger = add({{"name", "Sign"}, {"box", BOX}, {"text", {1, 1}}, {"style", "note"}});
    // This box is at 5 to 6 m in x and z, away from the wolf, so its note stays closed throughout.
    DialogueTrigger* closed = add({{"name", "Far"}, {"box", {{"min", {500, -200, 500}}, {"max", {600, 0, 600}}}},
                                   {"text", {1, 1}}, {"style", "note"}});
    wolf->set_position(engine::Vec3(0.5f, 1.0f, -0.5f));
    tree.run_frames(1);
    ASSERT_EQ(trigger->text_box()->text_label->text(), "Press E\nto read");

    // 65 frames are about 1.08 s, past the first of two pages that last 2 s together. Pages count
    // from 0, so the second is page 1.
    tree.run_frames(65);   // the line is on its second page
    OriginalLevelDialogue* dialogue = line->dialogue();
    ASSERT_TRUE(line->showing());
    ASSERT_EQ(dialogue->current_page, 1);
    // No frame runs between here and the last check, so the clock must come out exactly equal;
    // starting the line over would set it back to 0.
    const double clock = dialogue->elapsed;

    ASSERT_TRUE(GameLocalization::select("en", false));
    // The language has to be selected first, because each trigger reads its texts again during
    // this call.
    for (DialogueTrigger* t : {trigger, closed, line}) t->reload_localization();
    EXPECT_EQ(trigger->text_box()->text_label->text(), "Press E\nto read it");
    // Reading a closed note again must not open it.
    EXPECT_FALSE(closed->text_box()->visible());
    EXPECT_EQ(dialogue->pages, (std::vector<std::string>{"Page one", "Page two"}));
    EXPECT_EQ(dialogue->current_page, 1);
    EXPECT_DOUBLE_EQ(dialogue->elapsed, clock);
}

TEST_F(DialogueTriggerTest, TheFileMakesOneTriggerPerGoodRecord) {
    ImportedLevel imported;
    // Drops what setting up has logged, so the messages looked for below come from the install.
    log_.clear();
    DialogueTrigger::install(imported, "assets/levels/lvl_t/data/dialogue_triggers.json");
    ASSERT_EQ(imported.child_count(), 1);
    EXPECT_EQ(imported.child(0)->name(), "Hello");
    // Records are counted from 0. The second is refused for its box and the third as a whole, and
    // neither keeps the good first one from being made.
    EXPECT_TRUE(log_.contains("dialogue_triggers.json: bad field [1].box"));
    EXPECT_TRUE(log_.contains("dialogue_triggers.json: bad field [2]"));
    // A level without this file is allowed: nothing is added and the trigger made before stays.
    DialogueTrigger::install(imported, "assets/levels/lvl_t/data/absent.json");
    EXPECT_EQ(imported.child_count(), 1);
}

}  // namespace
}  // namespace woolbane
