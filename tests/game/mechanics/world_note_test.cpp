// The world note with the real wolf: offered within its reading distance unless a pickup is as near,
// opened into its framed box with the wolf held, closed by a fresh action press, never picked up.
#include "engine/canvas/canvas_layer.h"
#include "items/game_item.h"
#include "items/original_world_note.h"
#include "text/original_text_box.h"
#include "prop_fixture.h"

namespace prop_test {
namespace {

using woolbane::GameItem;
using woolbane::OriginalWorldNote;

// These tests place a note and sometimes a pickup near the staged wolf, then ask the note whether
// it offers itself and drive it through one reading. The fixture's helpers configure each item
// before adding it to the scene, place it and step once. Reading starts with a direct call to
// interact, which shows the box and locks the wolf's movement, and ends through the action key,
// which undoes both.
class WorldNote : public PropWorld {
protected:
    OriginalWorldNote* add_note(const Vec3& at) {
        auto made = std::make_unique<OriginalWorldNote>();
        // The spaces and the line break around the text are there to be trimmed; the label is
        // later expected to hold the bare sentence.
        made->apply_settings({{"visual_scene", ""}, {"text", "  Vuelve al redil.\n"}, {"item_id", "lvl_01:78"}});
        auto* note = static_cast<OriginalWorldNote*>(scene->add_child(std::move(made)));
        note->set_global_position(at);
        steps(1);
        return note;
    }
    GameItem* add_pickup(const Vec3& at) {
        auto made = std::make_unique<GameItem>();
        made->apply_settings({{"item_id", "lvl_01:3"}, {"class_id", 3}});
        auto* item = static_cast<GameItem*>(scene->add_child(std::move(made)));
        item->set_global_position(at);
        steps(1);
        return item;
    }
};

TEST_F(WorldNote, OfferedWithinReadingDistanceUnlessAPickupIsAsNear) {
    struct Case {
        const char* name;
        float note_z;
        float pickup_z;   // 0: no pickup
        bool offered;
    };
    // The reading distance lies between 0.5 and 0.8 m. A tie goes to the pickup: at z -0.5 it is
    // on the wolf's other side but just as near as the note at 0.5, so the note is not offered.
    const Case cases[] = {
        {"0.5 m away", 0.5f, 0.0f, true},
        {"0.8 m away", 0.8f, 0.0f, false},
        {"a pickup farther than the note", 0.5f, 0.7f, true},
        {"a pickup as near as the note", 0.5f, -0.5f, false},
        {"a pickup nearer than the note", 0.5f, 0.3f, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        add_staged_wolf();
        // Taking the wolf's own height leaves only the z offset to make up the distance.
        OriginalWorldNote* note = add_note(Vec3(0, wolf->global_position().y, c.note_z));
        if (c.pickup_z != 0.0f) add_pickup(Vec3(0, wolf->global_position().y, c.pickup_z));
        EXPECT_EQ(note->can_interact(*wolf), c.offered);
        // This holds in every row, including those where the note can be read.
        EXPECT_FALSE(note->can_pickup(*wolf));
    }
}

TEST_F(WorldNote, ReadingOpensTheFramedBoxAndAFreshPressClosesIt) {
    add_staged_wolf();
    OriginalWorldNote* note = add_note(Vec3(0, wolf->global_position().y, 0.5f));
    ASSERT_TRUE(note->interact(*wolf));
    EXPECT_TRUE(note->opened());
    EXPECT_TRUE(note->reading_view()->visible());
    EXPECT_EQ(note->reading_view()->layer(), 41);
    EXPECT_TRUE(note->text_box()->visible());
    EXPECT_EQ(note->text_box()->text_label.get()->text(), "Vuelve al redil.");
    EXPECT_TRUE(wolf->tutorial_movement_locked());
    // An open note does not offer itself, so it cannot be opened a second time while it is being
    // read.
    EXPECT_FALSE(note->can_interact(*wolf));
    // No key was pressed to open it, so these steps show that time alone does not close the box.
    steps(3);
    EXPECT_TRUE(note->opened()) << "it stays open without a press";
    press_action();
    steps(2);
    EXPECT_FALSE(note->opened());
    EXPECT_FALSE(note->reading_view()->visible());
    EXPECT_FALSE(wolf->tutorial_movement_locked());
    // Reading does not use the note up: the wolf has been held in place, so the note is in reach
    // and offered again.
    EXPECT_TRUE(note->can_interact(*wolf));
}

}  // namespace
}  // namespace prop_test
