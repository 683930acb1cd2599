// The mine detector: what its scan finds ahead of the wolf, the gauge's bar for a reading and its
// pictures, and the sweep that ignores the movement keys while the detector goes up or down.
#include "engine/core/log.h"
#include "held_tools_fixture.h"
#include "contracts/buried_minefield.h"
#include "items/mine_detector_item.h"
#include "items/original_detector_gauge.h"
#include "mechanics/original_buried_mines.h"

namespace items_test {
namespace {

using woolbane::MineDetectorItem;
using woolbane::OriginalDetectorGauge;

// Tests the detector from its scan to its staged use. Scans are called directly with an origin and
// a facing, against loose mines found by their group and against a buried minefield with a safe
// stretch. The gauge turns a reading into a bar, and its pictures come from the data of the level
// named in the detector's settings. The last test drives the whole cycle through use_item():
// raising, scanning, lowering and idle, with a movement key held down.
class MineDetector : public ToolWorld {
protected:
    MineDetectorItem* detector(const std::string& level = "lvl_02") {
        return tool<MineDetectorItem>(MineDetectorItem::CLASS_ID, "detector", Vec3(-20, 0, -20),
                                      {{"source_level", level}, {"native_text_list", 62}});
    }
    // A defusable mine, not built yet: an item in the mines' group.
    GameItem* mine(Vec3 at) {
        auto made = std::make_unique<GameItem>("Mine");
        made->add_to_group(woolbane::BuriedMinefield::DEFUSABLE_GROUP);
        auto* placed = static_cast<GameItem*>(scene->add_child(std::move(made)));
        placed->set_global_position(at);
        return placed;
    }
};

TEST_F(MineDetector, FindsAMineAheadWithinSixtyDegreesAndAMetreOfHeight) {
    MineDetectorItem* item = detector();
    steps(1);
    const Vec3 origin(0, 0, 0), facing(0, 0, 1);
    // Polar placing around the origin, with 0 degrees along the facing: 1.9 m at 50 degrees
    // becomes (1.46, 0, 1.22).
    auto at = [](float distance, float degrees, float up) {
        const float a = glm::radians(degrees);
        return Vec3(std::sin(a) * distance, up, std::cos(a) * distance);
    };
    struct Case {
        const char* name;
        Vec3 where;
        bool held;
        float reading;
    };
    const float none = MineDetectorItem::NOTHING;
    // The pairs close in on the limits: 50 and 61 degrees, 0.9 and 1.1 m of height, 1.9 and 2.1 m
    // of distance. The reading is the flat distance, so 1.5 m ahead and 0.9 m up reads 1.5 and not
    // 1.75.
    const std::vector<Case> cases = {
        {"1.9 m ahead, 50 degrees aside", at(1.9f, 50, 0), false, 1.9f},
        {"61 degrees aside", at(1.9f, 61, 0), false, none},
        {"1.1 m higher", at(1.9f, 0, 1.1f), false, none},
        {"0.9 m higher", at(1.5f, 0, 0.9f), false, 1.5f},
        {"2.1 m ahead", at(2.1f, 0, 0), false, none},
        {"held by the wolf", at(1.0f, 0, 0), true, none},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        GameItem* m = mine(c.where);
        if (c.held) m->set_holder(wolf);
        const float reading = item->scan(origin, facing);
        // Nothing found is infinity, and infinity minus infinity is not a number, so a comparison
        // by tolerance would fail even on a correct answer.
        if (std::isinf(c.reading)) EXPECT_TRUE(std::isinf(reading));
        else EXPECT_NEAR(reading, c.reading, 1e-4f);
        // Taken out at once rather than queued, because no step runs before the next case scans.
        scene->remove_child(m);
    }
}

TEST_F(MineDetector, ReadsABuriedMinefieldThroughItsSafePath) {
    MineDetectorItem* item = detector();
    auto made = std::make_unique<woolbane::OriginalBuriedMines>();
    // Dangerous from 1 to 3 m ahead, with a safe stretch from 1.5 to 2.5 m (raw centimetres, z mirrored).
    const auto box = [](float z0, float z1) {
        // Mirroring swaps the ends, so the far one becomes the minimum: 1 to 3 m turns into z from
        // -300 to -100.
        return nlohmann::json{{"min", {-100, -100, -z1 * 100}}, {"max", {100, 100, -z0 * 100}}};
    };
    made->apply_settings({{"definition", {{"zones", {box(1.0f, 3.0f)}}, {"safe_zones", {box(1.5f, 2.5f)}}}}});
    scene->add_child(std::move(made));
    steps(1);
    EXPECT_NEAR(item->scan(Vec3(0), Vec3(0, 0, 1)), 1.0f, 1e-4f);
    // From 1.6 m the scan starts inside the safe stretch, and danger resumes at 2.5 m: 2.5 - 1.6 =
    // 0.9. In the next check the two metres from -1.5 end at 0.5, before the zone begins at 1.0.
    EXPECT_NEAR(item->scan(Vec3(0, 0, 1.6f), Vec3(0, 0, 1)), 0.9f, 1e-4f) << "past the safe stretch";
    EXPECT_TRUE(std::isinf(item->scan(Vec3(0, 0, -1.5f), Vec3(0, 0, 1)))) << "all safe within two metres";
}

TEST_F(MineDetector, TheBarFillsFromGreenToRedAsTheHazardNears) {
    // The bar stands on y = 184 and grows upwards to 129 when full. A reading of 1 m out of 2
    // fills half, so its top is at 184 - 64.5 = 119.5, and red and green are 0.5 each.
    const auto half = OriginalDetectorGauge::bar_for(1.0f);
    ASSERT_TRUE(half.has_value());
    EXPECT_FLOAT_EQ(half->rect.position.y, 184.0f - 129.0f * 0.5f);
    EXPECT_FLOAT_EQ(half->rect.position.y + half->rect.size.y, 184.0f);
    EXPECT_FLOAT_EQ(half->rect.position.x, 36.0f);
    EXPECT_FLOAT_EQ(half->rect.size.x, 8.0f);
    EXPECT_EQ(half->color, engine::Color(0.5f, 0.5f, 0.0f, 1.0f));
    EXPECT_EQ(OriginalDetectorGauge::bar_for(0.0f)->color, engine::Color(1.0f, 0.0f, 0.0f, 1.0f));
    EXPECT_FALSE(OriginalDetectorGauge::bar_for(2.01f).has_value());
    EXPECT_FALSE(OriginalDetectorGauge::bar_for(MineDetectorItem::NOTHING).has_value());
}

TEST_F(MineDetector, WithoutItsPicturesTheGaugeDrawsItsBarAloneAndWarnsOnce) {
    for (const bool pictures : {true, false}) {
        SCOPED_TRACE(pictures ? "with pictures" : "without");
        const std::string level = pictures ? "lvl_pics" : "lvl_none";
        const std::string data = content_.path() + "/assets/levels/" + level + "/data";
        std::filesystem::create_directories(data);
        std::ofstream(data + "/snow.json")
            << (pictures ? R"({"sprites": {"gauge": "assets/ui/gauge.png", "icon": "assets/ui/gauge_icon.png"}})" : "{}");
        // The picture files exist in both passes, so the level's snow.json is what decides whether
        // the gauge has pictures.
        ASSERT_TRUE(engine::Image(12, 140, 0x808080ffu).save_png(content_.path() + "/assets/ui/gauge.png"));
        ASSERT_TRUE(engine::Image(10, 10, 0xffffffffu).save_png(content_.path() + "/assets/ui/gauge_icon.png"));
        ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
        engine::LogCapture log;
        MineDetectorItem* item = detector(level);
        steps(1);
        ASSERT_NE(item->gauge(), nullptr);
        EXPECT_EQ(item->gauge()->layer(), 30);
        EXPECT_EQ(item->gauge()->has_pictures(), pictures);
        int warnings = 0;
        for (const auto& line : log.lines())
            if (line.text.find("snow.json") != std::string::npos) ++warnings;
        EXPECT_EQ(warnings, pictures ? 0 : 1);
        scene->remove_child(item);
    }
}

TEST_F(MineDetector, IgnoresTheMovementKeysWhileRaisingAndLowering) {
    auto* player = dynamic_cast<woolbane::TovikClipPlayer*>(wolf->find_child("AnimationPlayer"));
    // The start and end clips last 0.5 s, or 30 steps, and the waits below are counted against
    // that.
    player->bind(test_clips(0.3f, {{"pickup_start", 0.5f}, {"pickup_end", 0.6f}, {"item_stow", 0.5f},
                                   {"item_take_out", 0.5f}, {"held_item_idle", 2.0f}, {"held_item_fidget", 2.0f},
                                   {"detector_start", 0.5f}, {"detector_idle", 1.0f}, {"detector_walk", 1.0f},
                                   {"detector_end", 0.5f}}),
                 nullptr);
    MineDetectorItem* item = held(detector());
    play(engine::InputScript().press(0, "move_forward"));
    steps(2);
    ASSERT_TRUE(item->use_item(*wolf).success);
    const Vec3 from = wolf->global_position();
    steps(20);
    EXPECT_EQ(item->phase(), MineDetectorItem::RAISING);
    EXPECT_NEAR(glm::length(wolf->global_position() - from), 0.0f, 1e-3f);
    // 20 + 15 = 35 steps pass the 30 of the start clip, so the sweep has begun and the key, held
    // all along, moves the wolf again.
    steps(15);
    EXPECT_EQ(item->phase(), MineDetectorItem::SCANNING);
    EXPECT_TRUE(item->gauge()->showing());
    steps(10);
    EXPECT_GT(glm::length(wolf->global_position() - from), 0.1f);   // sweeping, it walks
    // The wolf still walks during the step that follows, hence the wide tolerance of 0.1 m on the
    // reading.
    mine(ahead(1.2f));
    steps(1);
    EXPECT_NEAR(item->reading(), 1.2f, 0.1f);
    ASSERT_TRUE(item->use_item(*wolf).success);
    EXPECT_EQ(item->phase(), MineDetectorItem::LOWERING);
    EXPECT_FALSE(item->gauge()->showing());
    const Vec3 lowered = wolf->global_position();
    steps(20);
    EXPECT_NEAR(glm::length(wolf->global_position() - lowered), 0.0f, 1e-3f);
    // Released before the end clip runs out at step 30, so that the wolf comes to rest instead of
    // walking on once the keys count again.
    play(engine::InputScript().release(0, "move_forward"));
    steps(15);
    EXPECT_EQ(item->phase(), MineDetectorItem::IDLE);
    EXPECT_EQ(wolf->current_state(), WolfState::IDLE);
}

}  // namespace
}  // namespace items_test
