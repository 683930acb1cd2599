// The action prompt: its label rules, the width of its box, the cells its characters draw from, the
// wobble, how it follows the interaction target in and out, and what it draws.
#include <string>
#include <vector>

#include "actors/original_sheep.h"
#include "contracts/sheep_contract.h"
#include "game/inventory/inventory_fixture.h"
#include "contracts/world_interactable_contract.h"
#include "contracts/mailbox_contract.h"
#include "hub/lab_level_door.h"
#include "player/original_action_prompt.h"

namespace inventory_test {
namespace {

using woolbane::WolfBody;
using woolbane::OriginalActionPrompt;
using woolbane::WorldInteractableContract;
using Kind = WorldInteractableContract::Kind;

// A configurable interactable. `can` and `label` are public so that a test can change them while
// the prompt is running. With no label set, the prompt has to choose its text from the kind or
// from the groups the node is in.
class Target : public Node3D, public WorldInteractableContract {
public:
    Target(std::string name, Kind kind = Kind::OTHER) : Node3D(std::move(name)), kind_(kind) {}
    bool can_interact(WolfBody&) override { return can; }
    bool interact(WolfBody&) override { return true; }
    std::optional<std::string> action_label(WolfBody&) override { return label; }
    Kind kind() const override { return kind_; }
    // Only a level door has a level label; the prompt puts "Entrar al " in front of it, giving
    // "Entrar al Nivel 3".
    std::string level_label() const override { return kind_ == Kind::LEVEL_DOOR ? "Nivel 3" : ""; }
    bool can = true;
    std::optional<std::string> label;

protected:
    void on_ready() override { add_to_group(GROUP); }

private:
    Kind kind_;
};

// Only `carrier` matters to the prompt here: null gives the label of a sheep standing free, and a
// carrier gives the one also used for an item in hand.
class Sheep : public Node3D, public woolbane::SheepContract {
public:
    Sheep() : Node3D("Sheep") {}
    void reset_to_home() override {}
    Node* carried_by() const override { return carrier; }
    bool dead() const override { return false; }
    Vec3 goal_position() const override { return global_position(); }
    void set_respawn_position(std::optional<Vec3>) override {}
    void stop_voice() override {}
    Node* carrier = nullptr;
};

// Its methods do nothing; being a MailboxContract is enough to get the label "Solicitar envio".
class Mailbox : public Node3D, public woolbane::MailboxContract {
public:
    Mailbox() : Node3D("Mailbox") {}
    void commit() override {}
    void rollback() override {}
};

class ActionPromptTest : public InventoryWorld {
protected:
    void SetUp() override {
        InventoryWorld::SetUp();
        // The prompt is looked up by name under the wolf, which keeps owning it. dynamic_cast
        // gives null both for a missing node and for one of another type, and the assertion then
        // stops the test before the pointer is used.
        prompt = dynamic_cast<OriginalActionPrompt*>(wolf->find_child(OriginalActionPrompt::NODE_NAME));
        ASSERT_NE(prompt, nullptr);
    }
    template <typename T, typename... Args>
    T* add(Args&&... args) {
        // The scene takes ownership, and the returned pointer is only valid while the node stays
        // in it. The static_cast holds because the node added was just made as a T.
        return static_cast<T*>(scene->add_child(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    OriginalActionPrompt* prompt = nullptr;
};

// label_for is asked directly, so neither reach nor `can` plays a part. The last two rows show the
// fallback: a target with no label of its own, and a plain node without any contract, both get
// "Interactuar".
TEST_F(ActionPromptTest, EachKindOfTargetGetsItsLabel) {
    auto* labelled = add<Target>("Labelled");
    labelled->label = "Abrir la puerta";
    auto* rock = add<Target>("Rock");
    rock->add_to_group(OriginalActionPrompt::PUSHABLE_ROCKS_GROUP);
    auto* bush = add<Target>("Bush");
    bush->add_to_group(OriginalActionPrompt::BUSHES_GROUP);
    auto* note = add<Target>("Note", Kind::NOTE);
    auto* sheep = add<Sheep>();
    auto* carried = add<Sheep>();
    carried->carrier = wolf;
    // Both items are of the same class, so their different labels come from one lying in the world
    // and the other being in hand.
    GameItem* lying = place_item("lying", DYNAMITE, Vec3(3, 0, 0));
    GameItem* held = give("held", DYNAMITE);
    struct Case {
        Node* target;
        std::string label;
    };
    const Case cases[] = {
        {labelled, "Abrir la puerta"},
        {rock, "text 42"},
        {bush, "text 45"},
        {note, "Leer nota"},
        {lying, "text 39"},
        {held, "text 54"},
        {sheep, "text 41"},
        {carried, "text 54"},
        {add<Mailbox>(), "Solicitar envio"},
        {add<Target>("Clock", Kind::TIME_KEEPER), "Usar reloj secreto"},
        {add<Target>("Telescope", Kind::TELESCOPE), "Mirar por telescopio"},
        {add<Target>("Signs", Kind::SIGNPOSTS), "Leer cartel"},
        {add<Target>("Quillo", Kind::QUILLO_CONVERSATION), "Hablar con Quillo"},
        {add<Target>("Grumbo", Kind::GRUMBO_CONVERSATION), "Hablar con Grumbo"},
        {add<Target>("Door", Kind::LEVEL_DOOR), "Entrar al Nivel 3"},
        {add<Target>("Lever"), "Interactuar"},
        {add<Node3D>("Anything"), "Interactuar"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.target->name());
        EXPECT_EQ(prompt->label_for(*c.target), c.label);
    }
}

// Runs the real classes through the same rules as the simple ones above. The door's own `label`
// takes the place that "Nivel 3" had there.
TEST_F(ActionPromptTest, TheRealSheepAndLevelDoorGetTheirLabels) {
    auto* sheep = add<woolbane::OriginalSheep>();
    sheep->set_position(Vec3(0, 0, 2));
    auto* door = add<woolbane::LabLevelDoor>();
    door->label = "Nivel 02";
    steps(2);
    EXPECT_EQ(prompt->label_for(*sheep), "text 41");
    EXPECT_EQ(prompt->label_for(*door), "Entrar al Nivel 02");
}

TEST_F(ActionPromptTest, TheBoxIsNineUnitsPerCharacterWiderThanItsFrameAndItsCodesAreClamped) {
    struct Case {
        const char* text;
        bool icon;
        float width;
    };
    // The width is 9 per character plus 48 for the frame and 24 more for an icon: 10 * 9 + 48 + 24
    // = 162 and 7 * 9 + 48 = 111. "Niño" is five bytes but four characters, so 4 * 9 + 48 = 84,
    // which is why the length is counted in UTF-8.
    for (const Case& c : {Case{"Recoger la", true, 162.0f}, Case{"", false, 48.0f}, Case{"Recoger", false, 111.0f},
                          Case{"Ni\xC3\xB1o", false, 84.0f}}) {
        SCOPED_TRACE(c.text);
        EXPECT_FLOAT_EQ(OriginalActionPrompt::box_width(engine::BitmapFont::length_utf8(c.text), c.icon), c.width);
    }
    // "é" draws from cell 201; anything above 255 (the euro sign) as the last cell, 223; a control
    // character as the space.
    const std::u32string codes = OriginalActionPrompt::atlas_codes("\xC3\xA9\xE2\x82\xAC\tA");
    ASSERT_EQ(codes.size(), 4u);
    // Cells count from the space, code 32: "é" is 233, so 233 - 32 = 201, the last cell is 255 -
    // 32 = 223, and the tab turned into a space gives 0.
    EXPECT_EQ(engine::BitmapFont::cell_index(codes[0]), 201u);
    EXPECT_EQ(engine::BitmapFont::cell_index(codes[1]), 223u);
    EXPECT_EQ(engine::BitmapFont::cell_index(codes[2]), 0u);
    EXPECT_EQ(codes[3], U'A');

    // The wobble: a full sway at the start, still at half a second.
    EXPECT_EQ(OriginalActionPrompt::wobble(0.0), Vec2(-24.0f, -12.0f));
    EXPECT_EQ(OriginalActionPrompt::wobble(OriginalActionPrompt::APPEAR_SECONDS), Vec2(0.0f));
    // 0.1 s is 6 steps of 1/60 s, and 36 is 6 * 6. The sway has shrunk to 1 - 6 / 30 = 0.8 of its
    // full size, which fits the full sway at step 0 and none at step 30. The results are about
    // -18.05 across and -9.37 down.
    const Vec2 early = OriginalActionPrompt::wobble(0.1);   // step 6: q = 36
    EXPECT_NEAR(early.x, -0.8 * std::cos(36 * 44.0 / 7.0 * engine::TAU / 4096.0) * 24.0, 1e-4);
    EXPECT_NEAR(early.y, -0.8 * std::cos(36 * 4.0 * engine::TAU / 4096.0) * 12.0, 1e-4);
}

TEST_F(ActionPromptTest, TheBoxWobblesInAndOutWithTheTargetAndVanishesWhenTheWheelOpens) {
    auto* lever = add<Target>("Lever");
    lever->label = "Tirar";
    lever->can = false;
    steps(1);
    EXPECT_EQ(prompt->target(), nullptr);
    EXPECT_EQ(prompt->timer(), 0.0);

    lever->can = true;
    // 15 steps of 1/60 s bring the timer to 0.25.
    steps(15);
    EXPECT_EQ(prompt->target(), lever);
    EXPECT_EQ(prompt->text(), "Tirar");
    EXPECT_NEAR(prompt->timer(), 0.25, 1e-9);
    // Another 20 steps would make 0.583, but the timer stops at 0.5.
    steps(20);
    EXPECT_NEAR(prompt->timer(), 0.5, 1e-9);
    // A label that follows the situation is read again while shown.
    lever->label = "Soltar";
    steps(1);
    EXPECT_EQ(prompt->text(), "Soltar");

    // Out of reach: it wobbles out over half a second still showing the old label.
    lever->can = false;
    // The target goes at once, while the text stays for the way out and the timer runs back from
    // 0.5 to 0.25. Another 15 steps end at exactly 0, not just near it.
    steps(15);
    EXPECT_EQ(prompt->target(), nullptr);
    EXPECT_EQ(prompt->text(), "Soltar");
    EXPECT_NEAR(prompt->timer(), 0.25, 1e-9);
    steps(15);
    EXPECT_EQ(prompt->timer(), 0.0);

    // The wheel opens: gone at once.
    lever->can = true;
    steps(30);
    ASSERT_GT(prompt->timer(), 0.0);
    // No wobble out this time: the timer drops straight to 0, where losing the target took 30
    // steps.
    key(Key::Tab, true);
    EXPECT_EQ(prompt->timer(), 0.0);
    EXPECT_EQ(prompt->target(), nullptr);
}

TEST_F(ActionPromptTest, AHeldLettuceWithNothingInReachIsTheTargetWithItsIcon) {
    GameItem* lettuce = give("lettuce", OriginalActionPrompt::LETTUCE_CLASS);
    lettuce->set_icon_path("assets/ui/inventory/icon_2.png");
    steps(1);
    EXPECT_EQ(prompt->target(), lettuce);
    EXPECT_EQ(prompt->text(), "text 54");
    EXPECT_EQ(prompt->icon_path(), "assets/ui/inventory/icon_2.png");
    // Another item in hand is no target.
    lettuce->set_class_id(DYNAMITE);
    steps(1);
    EXPECT_EQ(prompt->target(), nullptr);
}

TEST_F(ActionPromptTest, TheBoxIsDrawnFromTheTopLeftCornerInBoxUnits) {
    GameItem* item = place_item("stick", DYNAMITE, wolf->global_position() + Vec3(0.5f, 0, 0));
    item->set_icon_path("assets/ui/inventory/icon_2.png");
    // 30 steps fill the timer, so after 31 it sits exactly at its limit. The wobble is then zero
    // and the box's place can be compared without a sway in it.
    steps(31);
    ASSERT_EQ(prompt->text(), "text 39");
    ASSERT_EQ(prompt->timer(), 0.5);
    engine::Canvas canvas(Vec2(1024, 720));   // scale 2 (the smaller of 1024 / 512 and 720 / 240)
    prompt->draw_prompt(canvas);

    const auto textures = canvas.commands_of(engine::CanvasCommand::Kind::Texture);
    ASSERT_EQ(textures.size(), 2u);   // the box and the icon
    const engine::Transform2D& box = textures[0]->transform;
    EXPECT_TRUE(box.is_equal_approx(engine::Transform2D::scale_offset(Vec2(2.0f), Vec2(32.0f))));
    // "text 39" has 7 characters, so the box is 63 + 48 + 24 = 135 units wide.
    EXPECT_EQ(textures[0]->rect, engine::Rect2(0, 0, 7 * 9 + 48 + 24, 31));
    EXPECT_EQ(textures[0]->color, OriginalActionPrompt::BACKGROUND_TINT);
    EXPECT_EQ(textures[1]->rect, engine::Rect2(35, 5, 22, 22));
    const auto caps = canvas.commands_of(engine::CanvasCommand::Kind::RoundedRect);
    ASSERT_EQ(caps.size(), 2u);   // the fill and the border
    EXPECT_EQ(caps[0]->rect, engine::Rect2(10, 6, 18, 19));
    EXPECT_EQ(caps[1]->color, OriginalActionPrompt::KEY_CAP_BORDER);
    const auto texts = canvas.commands_of(engine::CanvasCommand::Kind::Text);
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->text, "E");
    EXPECT_EQ(texts[0]->rect, engine::Rect2(14, 9, 9, 13));
    EXPECT_EQ(texts[1]->text, "text 39");
    // The rectangle's size is that of one character cell, not of the whole text. Seven characters
    // from x = 60 end at 123, inside the box's 135.
    EXPECT_EQ(texts[1]->rect, engine::Rect2(60, 9, 9, 13));
    EXPECT_FLOAT_EQ(texts[1]->width, 9.0f);

    // An icon that does not load keeps its place and leaves it blank.
    item->set_icon_path("assets/ui/inventory/missing.png");
    // One step without the item makes the prompt drop it, and the next step takes it up afresh
    // with the new path. The log is captured just before that second step, so the warning belongs
    // to it.
    item->set_available(false);
    steps(1);
    item->set_available(true);
    engine::LogCapture log;
    steps(1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "missing.png"));
    canvas.reset(Vec2(1024, 720));
    prompt->draw_prompt(canvas);
    // Only the box's texture is left. The label still starts at 60, so the room for the icon does
    // not depend on the image having loaded.
    EXPECT_EQ(canvas.commands_of(engine::CanvasCommand::Kind::Texture).size(), 1u);
    EXPECT_EQ(canvas.commands_of(engine::CanvasCommand::Kind::Text)[1]->rect.position.x, 60.0f);
}

}  // namespace
}  // namespace inventory_test
