// The item wheel: its fixed-point slot positions and brightness, and what it draws for each layout of
// the ring (nothing held, one class on either side, several classes, a count, a turn in progress,
// sliding in and out, the window's stretch, a missing icon), read back from a recording canvas.
#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "inventory/inventory_wheel_rules.h"
#include "inventory_fixture.h"

namespace inventory_test {
namespace {

using woolbane::InventoryWheelRules;
using woolbane::OriginalInventoryWheel;

TEST(InventoryWheelRules, SlotPositionsAndBrightnessFollowTheEarlierReleasesFixedPoint) {
    struct Case {
        double angle;
        float slide;
        Vec2 position;
        float brightness;
    };
    const Case cases[] = {
        {3072, 0, {256, 50}, 1.0f},       // the middle
        {2731, 0, {181, 24}, 0.375f},     // the left neighbour
        {3413, 0, {330, 24}, 0.375f},     // the right neighbour
        {2390, 0, {126, -49}, 0.375f},    // second on the left
        {3754, 0, {385, -49}, 0.375f},    // second on the right
        {2972, 0, {233, 48}, 0.8125f},    // the middle slot turning in from the left
        {3072, -32, {256, 18}, 1.0f},     // closed: slid up
        {3072 + 340, 0, {330, 24}, 0.375f},   // just inside a step: already the dimmest
        {3072 - 4096, 0, {256, 50}, 1.0f},    // a whole turn away is the middle again
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.angle);
        EXPECT_EQ(InventoryWheelRules::slot_position(c.angle, c.slide), c.position);
        EXPECT_FLOAT_EQ(InventoryWheelRules::slot_brightness(c.angle), c.brightness);
    }
}

// What a wheel drew, in window pixels.
struct Drawn {
    std::string image;   // the file name of its image
    engine::Rect2 rect;
    float grey;
    engine::Rect2 source;
};

std::string file_name(const engine::CanvasCommand& c) {
    const std::string& path = c.texture ? c.texture->resource_path() : std::string();
    return path.substr(path.find_last_of('/') + 1);
}

class InventoryWheelTest : public InventoryWorld {
protected:
    void SetUp() override {
        InventoryWorld::SetUp();
        wheel = static_cast<OriginalInventoryWheel*>(scene->add_child(std::make_unique<OriginalInventoryWheel>()));
        wheel->bind_state(&store);
        wheel->set_open(true);
        steps(12);   // fully open after 32/180 s
    }
    void hold(const std::string& id, int class_id) { ASSERT_TRUE(store.add({id, class_id, id, "", false})); }
    std::vector<Drawn> drawn(Vec2 window = Vec2(512, 240)) {
        canvas.reset(window);
        wheel->draw_wheel(canvas);
        std::vector<Drawn> out;
        for (const engine::CanvasCommand* c : canvas.commands_of(engine::CanvasCommand::Kind::Texture))
            out.push_back({file_name(*c), engine::Rect2(c->transform.xform(c->rect.position), c->transform.basis_xform(c->rect.size)),
                           c->color.r, c->source});
        return out;
    }
    // The classes of the slots, in drawing order.
    std::vector<int> classes() {
        std::vector<int> out;
        for (const auto& s : wheel->slots()) out.push_back(s.class_id);
        return out;
    }
    std::vector<std::string> counters() {
        std::vector<std::string> out;
        for (const engine::CanvasCommand* c : canvas.commands_of(engine::CanvasCommand::Kind::Text))
            if (c->color == OriginalInventoryWheel::COUNTER_COLOR) out.push_back(c->text);
        return out;
    }

    InventoryState store;
    OriginalInventoryWheel* wheel = nullptr;
    engine::Canvas canvas;
};

TEST_F(InventoryWheelTest, TheRingShowsTheEmptyHandAndTheHeldClassesOnTheirSides) {
    struct Case {
        const char* what;
        std::vector<std::pair<std::string, int>> held;
        int selected;
        int side_steps;   // steps forward from the selection, to reach the side wanted
        std::vector<int> slots;   // middle, left, right
    };
    const Case cases[] = {
        {"nothing held: only the empty hand", {}, NONE, 0, {NONE}},
        {"one class, the empty hand on side 0", {{"rocket", 10}}, NONE, 0, {NONE, 10, NONE}},
        {"one class, the empty hand on side 1", {{"rocket", 10}}, NONE, 1, {NONE, NONE, 10}},
        {"one class selected", {{"rocket", 10}}, 10, 0, {10, NONE, NONE}},
        {"several classes", {{"flute", 41}, {"stick", 2}, {"fan", 7}}, 7, 0, {7, 2, 41}},
        {"several classes, the highest selected", {{"flute", 41}, {"stick", 2}}, 41, 0, {41, 2, NONE}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        store.reset();
        for (const auto& [id, class_id] : c.held) hold(id, class_id);
        store.select_class(c.selected);
        for (int i = 0; i < c.side_steps; ++i) store.select_next();
        EXPECT_EQ(classes(), c.slots);
        // The middle slot is the brightest; its neighbours are dim.
        const std::vector<Drawn> pictures = drawn();
        ASSERT_FALSE(pictures.empty());
        EXPECT_FLOAT_EQ(pictures[0].grey, 1.0f);
        for (const Drawn& d : pictures) EXPECT_TRUE(d.grey == 1.0f || d.grey == 0.375f);
    }
}

TEST_F(InventoryWheelTest, CloudsAndIconsAreDrawnCroppedAndCentredOnTheirSlots) {
    hold("stick", DYNAMITE);
    store.select_class(DYNAMITE);
    const std::vector<Drawn> pictures = drawn(Vec2(512, 240));
    ASSERT_EQ(pictures.size(), 4u);   // three clouds and the dynamite's icon
    // The middle: a 16 x 10 cloud around (256, 50), its frame as the cloud clock says, then the icon.
    EXPECT_EQ(pictures[0].rect, engine::Rect2(248, 45, 16, 10));
    EXPECT_EQ(pictures[0].source, engine::Rect2(0, 0, 16, 10));   // a 17 x 11 image without its last row and column
    EXPECT_EQ(pictures[1].image, "icon_2.png");
    EXPECT_EQ(pictures[1].rect, engine::Rect2(252, 46, 8, 8));
    EXPECT_EQ(pictures[1].source, engine::Rect2(0, 0, 8, 8));
    // The neighbours: bare clouds (no icon for the empty hand), frame 0.
    EXPECT_EQ(pictures[2].rect, engine::Rect2(173, 19, 16, 10));
    EXPECT_EQ(pictures[2].image, "cloud_0.png");
    EXPECT_EQ(pictures[3].rect, engine::Rect2(322, 19, 16, 10));

    // The middle cloud boils through the frames, 0.2 s each.
    std::vector<std::string> frames;
    for (int i = 0; i < 4; ++i) {
        frames.push_back(drawn()[0].image);
        steps(12);
    }
    EXPECT_NE(std::find(frames.begin(), frames.end(), "cloud_1.png"), frames.end());
    EXPECT_NE(std::find(frames.begin(), frames.end(), "cloud_0.png"), frames.end());

    // The logical screen is stretched over the window, x and y apart.
    for (const auto& [window, scale] : {std::pair{Vec2(1024, 480), Vec2(2, 2)}, std::pair{Vec2(1024, 240), Vec2(2, 1)}}) {
        const Drawn middle = drawn(window)[0];
        EXPECT_EQ(middle.rect, engine::Rect2(Vec2(248, 45) * scale, Vec2(16, 10) * scale));
    }
}

TEST_F(InventoryWheelTest, SeveralRecordsOfAClassShowACountAndAMissingIconLeavesABlankCloud) {
    for (const char* id : {"stick 1", "stick 2", "stick 3"}) hold(id, DYNAMITE);
    hold("fan", FAN);   // its icon's image is missing
    store.select_class(DYNAMITE);
    const std::vector<Drawn> pictures = drawn(Vec2(1024, 480));
    EXPECT_EQ(counters(), std::vector<std::string>{"x3"});
    const auto counter = canvas.commands_of(engine::CanvasCommand::Kind::Text).back();
    EXPECT_EQ(counter->rect.position, Vec2(258 * 2, 52 * 2));   // the slot's point + (2, 2), in pixels
    EXPECT_FLOAT_EQ(counter->rect.size.y, 16.0f);              // 8 lines of 240 on a 480-pixel window
    // Clouds for all three slots, one icon: the fan's slot is a bare cloud.
    int icons = 0;
    for (const Drawn& d : pictures) icons += d.image.rfind("icon_", 0) == 0 ? 1 : 0;
    EXPECT_EQ(icons, 1);
    EXPECT_EQ(pictures.size(), 4u);

    store.remove("stick 1");
    store.remove("stick 2");
    drawn();
    EXPECT_TRUE(counters().empty());
}

TEST_F(InventoryWheelTest, ATurnGlidesTheNewSlotToTheMiddleWhileTheOldLeftSlotLeaves) {
    for (const auto& [id, class_id] : {std::pair{"stick", 2}, {"fan", 7}, {"flute", 41}}) hold(id, class_id);
    store.select_class(FAN);
    store.select_next();   // 41, as a forward turn does
    wheel->animate_turn(1, InventoryWheelRules::TURN_DURATION);
    using Slot = OriginalInventoryWheel::Slot;
    EXPECT_EQ(wheel->slots(), (std::vector<Slot>{{FLUTE, 3413, 0}, {FAN, 3072, 0}, {NONE, 3754, 0}, {DYNAMITE, 2731, 0}}));
    steps(10);
    const std::vector<Slot> halfway = wheel->slots();
    ASSERT_EQ(halfway.size(), 4u);
    EXPECT_GT(halfway[0].angle, 3072);
    EXPECT_LT(halfway[0].angle, 3413);
    steps(10);   // 341/1024 s after the turn
    EXPECT_EQ(wheel->slots(), (std::vector<Slot>{{FLUTE, 3072, 0}, {FAN, 2731, 0}, {NONE, 3413, 0}}));

    // Backward: the slot that was on the right (the empty hand) leaves to the right.
    store.select_prev();
    wheel->animate_turn(-1, InventoryWheelRules::TURN_DURATION);
    EXPECT_EQ(wheel->slots(), (std::vector<Slot>{{FAN, 2731, 0}, {DYNAMITE, 2390, 0}, {FLUTE, 3072, 0}, {NONE, 3413, 0}}));
}

TEST_F(InventoryWheelTest, TheWheelSlidesOpenInAFifthOfASecondAndIsNotDrawnOnceClosed) {
    hold("stick", DYNAMITE);
    wheel->set_open(false);
    steps(1);
    EXPECT_FALSE(drawn().empty());   // still sliding out
    steps(11);
    EXPECT_FLOAT_EQ(wheel->slide_offset(), InventoryWheelRules::SLIDE_CLOSED);
    EXPECT_TRUE(drawn().empty());
    EXPECT_TRUE(wheel->slots().empty());

    wheel->set_open(true);
    steps(5);
    EXPECT_LT(wheel->slide_offset(), 0.0f);
    EXPECT_EQ(drawn()[0].rect.position.y, 45.0f + wheel->slide_offset());
    steps(6);   // 11 frames: 32/180 s is 10.7 frames
    EXPECT_FLOAT_EQ(wheel->slide_offset(), 0.0f);

    // Messages are kept for 3 s and never drawn.
    wheel->show_message("Recogido: Dinamita");
    steps(179);
    EXPECT_EQ(wheel->message(), "Recogido: Dinamita");
    steps(2);
    EXPECT_EQ(wheel->message(), "");
}

TEST_F(InventoryWheelTest, ABadLookFileLeavesTheWheelBlankWithOneWarning) {
    struct Case {
        const char* what;
        std::string look;
        const char* warning;
        size_t clouds, icons;
    };
    const Case cases[] = {
        {"no size", R"({"cloud": {"frames": [{"path": "assets/ui/inventory/cloud_0.png"}]}, "icons": {}})", "cloud.size", 0, 0},
        {"a bad icon key", R"({"cloud": {"frames": [], "size": [4, 4]}, "icons": {"x": {"path": "a.png"}, "2": {"path": "assets/ui/inventory/icon_2.png"}}})",
         "icon 'x'", 0, 1},
        {"no file", "", "no wheel look", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = content_.path() + "/assets/ui/inventory/original_ui.json";
        if (c.look.empty()) std::filesystem::remove(path);
        else std::ofstream(path) << c.look;
        engine::LogCapture log;
        auto* fresh = static_cast<OriginalInventoryWheel*>(scene->add_child(std::make_unique<OriginalInventoryWheel>()));
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, c.warning));
        store.reset();
        hold("stick", DYNAMITE);
        store.select_class(DYNAMITE);
        fresh->bind_state(&store);
        fresh->set_open(true);
        steps(12);
        canvas.reset(Vec2(512, 240));
        fresh->draw_wheel(canvas);
        EXPECT_EQ(canvas.commands_of(engine::CanvasCommand::Kind::Texture).size(), c.clouds + c.icons);
        fresh->queue_free();
        steps(1);
    }
}

}  // namespace
}  // namespace inventory_test
