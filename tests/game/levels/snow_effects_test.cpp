// Snow prints behind the real wolf walking over a terrain body inside a print zone: how many, how far
// apart, how they lie, where none are left, the ring of 128, and print textures that are missing.
#include <gtest/gtest.h>

#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/render/sprite3d.h"
#include "game/player/wolf_fixture.h"
#include "levels/original_snow_effects.h"

namespace wolf_test {
namespace {

using woolbane::OriginalSnowEffects;
using nlohmann::json;

const json LEFT_AND_RIGHT = {"assets/effects/snow_prints/left", "assets/effects/snow_prints/right"};

class SnowEffectsTest : public WolfWorld {
protected:
    // Terrain 100 m long toward -z; the print zone covers the half beyond z = 0 (up to 2 m high).
    void SetUp() override {
        WolfWorld::SetUp();
        add_box(Vec3(0, -0.5f, -40), Vec3(10, 0.5f, 50), "Collision");
    }
    OriginalSnowEffects* add_snow(json prints = LEFT_AND_RIGHT, json zones = json()) {
        if (zones.is_null()) zones = json::array({raw_box(Vec3(-10, -1, -90), Vec3(10, 2, 0))});
        auto made = std::make_unique<OriginalSnowEffects>();
        made->set_data({{"print_zones", zones}, {"sprites", {{"prints", prints}}}}, "snow.json");
        snow = static_cast<OriginalSnowEffects*>(scene->add_child(std::move(made)));
        return snow;
    }
    void stand_at(const Vec3& feet) {
        add_wolf(feet);
        steps(40);
        ASSERT_TRUE(wolf->is_on_floor());
    }
    // Walks forward (-z) until the wolf has gone `metres`, then lets it stop; the whole way walked.
    float walk(float metres) {
        const Vec3 start = wolf->global_position();
        InputScript s;
        s.press(0, "move_forward");
        play(s);
        int guard = 0;
        while (glm::length(wolf->global_position() - start) < metres && guard++ < 2000) steps(1);
        input().release_all();
        steps(40);
        const Vec3 end = wolf->global_position();
        return std::hypot(end.x - start.x, end.z - start.z);
    }

    OriginalSnowEffects* snow = nullptr;
};

TEST_F(SnowEffectsTest, WalkingOverSnowLeavesAPrintEveryMetreAndAHalf) {
    stand_at(Vec3(0, 0.01f, -5));
    add_snow();
    const float walked = walk(4.6f);
    ASSERT_GT(walked, 4.5f);
    ASSERT_LT(walked, 6.0f);
    const auto prints = snow->prints();
    ASSERT_EQ(prints.size(), 3u);
    EXPECT_EQ(snow->cursor, 3);
    const Vec3 facing = wolf->item_facing();
    for (size_t i = 0; i < prints.size(); ++i) {
        SCOPED_TRACE(i);
        const engine::Sprite3D* p = prints[i];
        // The paws in turn, each 0.6 m wide.
        const int width = i % 2 == 0 ? 8 : 12;
        EXPECT_EQ(p->texture()->width(), width);
        EXPECT_NEAR(p->world_size().x, 0.6f, 1e-5f);
        EXPECT_EQ(p->parent(), scene);
        // Flat on the ground, lifted a little, its top toward the wolf's facing.
        const Transform t = p->global_transform();
        EXPECT_NEAR(t.origin.y, 0.015f, 1e-3f);
        EXPECT_NEAR(glm::dot(t.basis[2], Vec3(0, 1, 0)), 1.0f, 1e-4f);
        EXPECT_NEAR(glm::dot(t.basis[1], facing), 1.0f, 1e-3f);
        EXPECT_NEAR(glm::dot(t.basis[0], glm::cross(Vec3(0, 1, 0), facing)), 1.0f, 1e-3f);
        if (i > 0) {
            EXPECT_NEAR(glm::length(t.origin - prints[i - 1]->global_transform().origin), 1.5f, 0.11f);
        }
    }
    // The first print lies 1.5 m from where the wolf started.
    EXPECT_NEAR(prints[0]->global_transform().origin.z, -5.0f - 1.5f, 0.11f);
}

TEST_F(SnowEffectsTest, NoPrintsOffTheSnow) {
    struct Case {
        const char* name;
        Vec3 start;
        std::function<void()> prepare;   // before the wolf stands
        std::function<void()> dress;     // once it stands
    };
    const Case cases[] = {
        // The zone ends at z = 0: walking from z = 10 toward it leaves none before it.
        {"outside every zone", Vec3(0, 0.01f, 10), nullptr, nullptr},
        {"in the sheep costume", Vec3(0, 0.01f, -5), nullptr, [this] { wolf->item_costume = "sheep"; }},
        // A solid floor over the terrain, inside the zone: only the terrain takes prints.
        {"on a solid object", Vec3(0, 0.31f, -5), [this] { add_box(Vec3(0, 0.15f, -20), Vec3(5, 0.15f, 20), "Slab"); },
         nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (wolf) wolf->queue_free();
        if (snow) snow->queue_free();
        steps(1);
        if (c.prepare) c.prepare();
        stand_at(c.start);
        if (c.dress) c.dress();
        add_snow();
        const float walked = walk(3.5f);
        ASSERT_GT(walked, 3.0f);
        EXPECT_TRUE(snow->prints().empty());
        EXPECT_EQ(snow->distance, 0.0f);
    }
}

TEST_F(SnowEffectsTest, AJumpOfMoreThanThreeMetresStartsTheCountAgain) {
    stand_at(Vec3(0, 0.01f, -5));
    add_snow();
    // Twice 1.1 m or so, which would leave a print on one walk.
    const float first = walk(0.6f);
    EXPECT_NEAR(snow->distance, first, 0.02f);
    wolf->set_position(wolf->position() + Vec3(0, 0, -4));   // a teleport, as a respawn is
    steps(1);
    EXPECT_EQ(snow->distance, 0.0f);
    const float second = walk(0.6f);
    ASSERT_GT(first + second, 1.5f);
    EXPECT_TRUE(snow->prints().empty());
}

TEST_F(SnowEffectsTest, The129thPrintMovesTheOldest) {
    add_snow();
    steps(1);
    for (int i = 0; i < OriginalSnowEffects::MAX_PRINTS + 2; ++i) snow->stamp(Vec3(0, 0, -float(i)), Vec3(0, 0, -1), Vec3(0, 1, 0));
    const auto prints = snow->prints();
    ASSERT_EQ(prints.size(), size_t(OriginalSnowEffects::MAX_PRINTS));
    EXPECT_EQ(snow->cursor, OriginalSnowEffects::MAX_PRINTS + 2);
    EXPECT_NEAR(prints[0]->global_position().z, -128.0f, 1e-4f);
    EXPECT_NEAR(prints[1]->global_position().z, -129.0f, 1e-4f);
    EXPECT_NEAR(prints[2]->global_position().z, -2.0f, 1e-4f);
    // Ground that leans gives a print that leans with it, still facing the way the wolf faces.
    const Vec3 n = glm::normalize(Vec3(0.3f, 1, 0));
    const Transform t = OriginalSnowEffects::print_frame(Vec3(1, 2, 3), Vec3(0, 0, -1), n);
    EXPECT_NEAR(glm::length(t.origin - (Vec3(1, 2, 3) + n * 0.015f)), 0.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(t.basis[2], n), 1.0f, 1e-5f);
    EXPECT_NEAR(glm::dot(t.basis[1], Vec3(0, 0, -1)), 1.0f, 1e-5f);
    // Facing straight along the normal has no way to lie: the world's x axis stands in.
    EXPECT_NEAR(glm::dot(OriginalSnowEffects::print_frame(Vec3(0), Vec3(0, 1, 0), Vec3(0, 1, 0)).basis[0], Vec3(1, 0, 0)), 1.0f, 1e-5f);
}

// Without a texture that loads there is nothing to stamp: no prints, a warning, no fault; a texture
// that fails is left out of the turn.
TEST_F(SnowEffectsTest, PrintTexturesThatAreMissingOrBroken) {
    struct Case {
        const char* name;
        json prints;
        const char* warning;
        size_t made;
        int width;
    };
    const Case cases[] = {
        {"no textures", json::array(), "no print texture in sprites.prints", 0, 0},
        {"a broken one", {"assets/effects/snow_prints/broken", "assets/effects/snow_prints/right"},
         "bad field sprites.prints[0]", 2, 12},
        {"a missing one and a number", {"assets/effects/snow_prints/none", 7}, "no print texture in sprites.prints", 0, 0},
        {"a path leaving the tree", {"../player/assets/effects/snow_prints/left"}, "bad field sprites.prints[0]", 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (wolf) wolf->queue_free();
        if (snow) snow->queue_free();
        steps(1);
        stand_at(Vec3(0, 0.01f, -5));
        engine::LogCapture log;
        add_snow(c.prints);
        EXPECT_TRUE(log.contains(engine::LogLevel::Warning, c.warning));
        walk(3.2f);
        const auto prints = snow->prints();
        EXPECT_EQ(prints.size(), c.made);
        for (const auto* p : prints) EXPECT_EQ(p->texture()->width(), c.width);
    }
}

}  // namespace
}  // namespace wolf_test
