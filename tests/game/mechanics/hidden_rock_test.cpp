// The cover rock's answers to the wolf's rock cover, asked with the real wolf standing where the
// case puts it: the heights and gaps it accepts, the side facing a point, who is hidden from, the
// face of its model, its place on the ground and a rock without its record.
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "game/player/wolf_fixture.h"
#include "mechanics/original_hidden_rock.h"

namespace hidden_rock_test {
namespace {

using namespace wolf_test;
using woolbane::OriginalHiddenRock;

nlohmann::json record(Vec3 lower, Vec3 upper) {
    return {{"definition", {{"res", 9}, {"boxes", {raw_box(lower, upper)}}}}};
}

// A rock 2 m wide and 1.5 m high at (3, 0, 0) on the floor, and the wolf.
class HiddenRock : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        add_floor();
        add_wolf(Vec3(0, 0.01f, -4.0f));
        rock = add_rock(record(Vec3(-1, 0, -1), Vec3(1, 1.5f, 1)), Vec3(3, 0, 0));
        steps(2);
    }
    OriginalHiddenRock* add_rock(const nlohmann::json& settings, Vec3 at) {
        auto made = std::make_unique<OriginalHiddenRock>();
        made->apply_settings(settings);
        made->set_position(at);
        return static_cast<OriginalHiddenRock*>(scene->add_child(std::move(made)));
    }
    // The wolf `h` metres above the rock's origin and `out` metres beyond its box's +z side.
    void stand(float h, float out) {
        const Vec3 base = rock->global_position();
        wolf->set_global_position(Vec3(base.x, base.y + h, base.z + 1.0f + wolf->capsule_radius() + out));
    }
    OriginalHiddenRock* rock = nullptr;
};

TEST_F(HiddenRock, AcceptsTheWolfFromJustBelowItsBottomToJustBelowItsTopAndCloseEnough) {
    struct Case {
        float h, out;
        bool accepted;
    };
    const Case cases[] = {
        {1.3f, 0.1f, true},   {1.4f, 0.1f, false},    // the top bound, 0.15 m under the top, excluded
        {-0.19f, 0.1f, true}, {-0.25f, 0.1f, false},  // the bottom bound, 0.2 m under the bottom
        {0.5f, 0.2f, true},   {0.5f, 0.204f, true},   {0.5f, 0.21f, false},   // a gap of 0.2 m with its slack
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << "h " << c.h << ", out " << c.out);
        stand(c.h, c.out);
        EXPECT_NEAR(rock->edge_gap(*wolf), c.out, 1e-4f);
        EXPECT_EQ(rock->accepts(*wolf, 0.2f), c.accepted);
    }
    stand(0.5f, 0.1f);
    rock->set_visible(false);
    EXPECT_FALSE(rock->accepts(*wolf, 0.2f)) << "a hidden rock accepts nobody";
}

TEST_F(HiddenRock, TheSideIsChosenByTheDiagonalsAndAnEyeOnThePlaneIsNotHiddenFrom) {
    const Vec3 o = rock->global_position();
    const std::pair<Vec3, Vec3> sides[] = {
        {Vec3(1, 0, -1), Vec3(0, 0, -1)}, {Vec3(1, 0, 1), Vec3(0, 0, 1)}, {Vec3(0, 0, 0), Vec3(-1, 0, 0)},
        {Vec3(-1, 0, 1), Vec3(-1, 0, 0)}, {Vec3(3, 0, 0.2f), Vec3(1, 0, 0)}, {Vec3(0.1f, 5, -3), Vec3(0, 0, -1)},
    };
    for (const auto& [d, normal] : sides) EXPECT_EQ(rock->side_normal(o + d), normal) << d.x << " " << d.z;

    stand(0.5f, 0.1f);   // on the +z side
    EXPECT_TRUE(rock->hides_from(*wolf, o + Vec3(0.4f, 1, -5), Vec3(0.0f)));
    EXPECT_FALSE(rock->hides_from(*wolf, o + Vec3(0.4f, 1, 5), Vec3(0.0f)));
    EXPECT_FALSE(rock->hides_from(*wolf, o + Vec3(7, 1, 0), Vec3(0.0f))) << "on the plane through the origin";
    EXPECT_TRUE(rock->hides_from(*wolf, o + Vec3(-5, 1, 0.4f), Vec3(1, 0, 0))) << "the face the cover chose wins";
}

TEST_F(HiddenRock, TheAnchorStandsClearOfTheBoxAtTheWolfsHeight) {
    stand(0.3f, 0.1f);
    const float clear = wolf->capsule_radius() + wolf->safe_margin + OriginalHiddenRock::ANCHOR_CLEARANCE;
    const Vec3 o = rock->global_position();
    const Vec3 plus_z = rock->cover_anchor(*wolf, Vec3(0, 0, 1)), minus_x = rock->cover_anchor(*wolf, Vec3(-1, 0, 0));
    EXPECT_NEAR(plus_z.z - o.z, 1.0f + clear, 1e-5f);
    EXPECT_NEAR(plus_z.x, o.x, 1e-5f);
    EXPECT_NEAR(minus_x.x - o.x, -1.0f - clear, 1e-5f);
    EXPECT_FLOAT_EQ(plus_z.y, wolf->global_position().y);
}

TEST_F(HiddenRock, TheFacePointIsTheOutermostHitOfTheModelsTrianglesOrNone) {
    // Two upright squares facing +z, at z 0.6 and 0.9 of the rock's model, 1 m high.
    std::vector<Vec3> points;
    for (float z : {0.6f, 0.9f}) {
        const Vec3 a(-1, 0, z), b(1, 0, z), c(1, 1, z), d(-1, 1, z);
        points.insert(points.end(), {a, b, c, a, c, d});
    }
    rock->set_surface_triangles(points);
    const Vec3 o = rock->global_position();
    const auto hit = rock->visual_face_point(Vec3(0, 0, 1), o.y + 0.5f);
    ASSERT_TRUE(hit.has_value());
    EXPECT_NEAR(hit->z, o.z + 0.9f, 1e-4f);
    EXPECT_NEAR(hit->y, o.y + 0.5f, 1e-5f);
    EXPECT_FALSE(rock->visual_face_point(Vec3(0, 0, 1), o.y + 1.2f)) << "above the squares";
    EXPECT_FALSE(rock->visual_face_point(Vec3(1, 0, 0), o.y + 0.5f)) << "the squares' edges face +x";
}

TEST_F(HiddenRock, StandsOnTheGroundWithItsBoxOneMillimetreAboveIt) {
    OriginalHiddenRock* high = add_rock(record(Vec3(-1, -0.3f, -1), Vec3(1, 1, 1)), Vec3(-3, 1.5f, 0));
    steps(2);
    EXPECT_NEAR(high->global_position().y, 0.001f + 0.3f, 1e-5f);
    EXPECT_NEAR(rock->global_position().y, 0.001f, 1e-5f);
    OriginalHiddenRock* void_rock = add_rock(record(Vec3(-1, 0, -1), Vec3(1, 1, 1)), Vec3(80, 1.5f, 0));
    steps(2);
    EXPECT_FLOAT_EQ(void_rock->global_position().y, 1.5f) << "nothing under it: it stays where it was put";
}

TEST_F(HiddenRock, WithoutItsRecordOrBoxItHasNoCollisionAcceptsNobodyAndWarnsOnce) {
    const nlohmann::json broken[] = {nlohmann::json::object(), {{"definition", nlohmann::json::object()}},
                                     {{"definition", {{"res", 4}, {"boxes", nlohmann::json::array()}}}}};
    for (const nlohmann::json& settings : broken) {
        SCOPED_TRACE(settings.dump());
        LogCapture log;
        OriginalHiddenRock* bare = add_rock(settings, rock->global_position());
        steps(1);
        const auto rock_warnings = [&log] {
            int n = 0;
            for (const LogCapture::Line& line : log.lines()) n += line.level == LogLevel::Warning && line.text.find("Cover rock") == 0;
            return n;
        };
        EXPECT_EQ(rock_warnings(), 1);
        EXPECT_EQ(bare->shape_count(), 0);
        wolf->set_global_position(bare->global_position() + Vec3(0, 0.5f, 0.05f));
        EXPECT_FALSE(bare->accepts(*wolf, 0.2f));
        scene->add_child(scene->remove_child(bare));
        steps(1);
        EXPECT_EQ(rock_warnings(), 1) << "entering again says nothing more";
        bare->queue_free();
        steps(1);
    }
}

}  // namespace
}  // namespace hidden_rock_test
