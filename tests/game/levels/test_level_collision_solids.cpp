// Solid bodies of the exported objects: where rays meet boxes and round hulls, what the bodies are
// called and carry, and how bad or degenerate records are left out.
#include <nlohmann/json.hpp>

#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "data/level_data_reader.h"
#include "data/original_solid_builder.h"
#include "test_level_collision_fixture.h"

namespace woolbane::collision_test {
namespace {

// Builds static bodies from exported object records and checks them by ray, by name and by
// metadata. Most tests read one shared data file through the helper build, which hangs the bodies
// under the level; the warning flood and the explicit record list make their records in code.
// Flags choose between a plain box and a round hull, and boxes that cannot make a shape are
// reported in the log. A log capture therefore has to exist before the build whose warnings it
// checks.
constexpr const char* SOLIDS = "lvl_c1/data/solid_boxes.json";
// Convex hulls stand their collision margin (about a centimetre) proud of their points.
constexpr float HULL = 0.015f;

class SolidBuilderTest : public LevelCollisionFixture {
protected:
    // Classes named in runtime get no body; by default none are left out. The result is the
    // container node, with the bodies as its children.
    engine::Node* build(const std::vector<std::string>& runtime = {}) {
        return OriginalSolidBuilder::build(*level, SOLIDS, runtime);
    }
};

// Each case drops a ray from y = 20 to y = -20 on the world layer and compares the height of its
// first hit.
TEST_F(SolidBuilderTest, RaysMeetBoxesAndRoundHullsWhereTheirShapesAre) {
    build();
    struct Case {
        const char* name;
        float x, z;
        std::optional<float> top;   // none: the ray passes by
        float tolerance;
    };
    // The cone falls from 2 to 0 over a radius of 1, so half way out it is 1 high. A margin of
    // 0.015 square to that slope lifts the hit by about 0.034, hence the tolerance of 0.05. The
    // ellipsoid is a unit ball centred at height 1: at 0.5 out, 1 + sqrt(1 - 0.25) is about 1.866,
    // and the flat facets need more room still. An offset of 0.95 in both x and z lies 1.34 from
    // the axis, outside the ball but inside a box.
    const Case cases[] = {
        {"crate top", 0.3f, 0.3f, 1.0f, 1e-3f},
        {"beside the crate", 0.7f, 0.0f, std::nullopt, 0.0f},
        {"cylinder: flat top near its rim", 10.9f, 0.0f, 2.0f, HULL},
        {"cone: apex", 20.0f, 0.0f, 2.0f, HULL},
        {"cone: half way out", 20.5f, 0.0f, 1.0f, 0.05f},
        {"ellipsoid: pole", 30.0f, 0.0f, 2.0f, HULL},
        {"ellipsoid: half way out", 30.5f, 0.0f, 1.0f + std::sqrt(0.75f), 0.08f},
        {"ellipsoid: misses the box corner", 30.95f, 0.95f, std::nullopt, 0.0f},
        {"flag 1 is a plain box, corner included", 40.95f, 0.95f, 2.0f, 1e-3f},
        {"box offset from its body", 1.5f, 10.0f, 3.0f, 1e-3f},
        {"under no offset box", 0.0f, 10.0f, std::nullopt, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const auto y = ground_at(c.x, c.z);
        // Fatal on a mismatch, because the height is read below and must exist by then.
        ASSERT_EQ(y.has_value(), c.top.has_value());
        if (c.top) {
            EXPECT_NEAR(*y, *c.top, c.tolerance);
        }
    }
}

TEST_F(SolidBuilderTest, BodiesAreNamedTaggedAndOnTheWorldLayer) {
    engine::Node* solids = build();
    ASSERT_NE(solids, nullptr);
    EXPECT_EQ(solids->name(), "OriginalObjectCollisions");
    auto* crate = dynamic_cast<engine::StaticBody*>(solids->find_child("Crate_1"));
    ASSERT_NE(crate, nullptr);
    EXPECT_EQ(crate->collision_layer(), 1u);
    EXPECT_EQ(crate->collision_mask(), 1u);
    EXPECT_EQ(engine::variant_int(*crate->get_meta("original_resource")), 1);
    EXPECT_EQ(engine::variant_string(*crate->get_meta("original_class")), "Crate");
    // The top is stored as a double and std::get throws for another type, so the type is checked
    // along with the value. It equals the height at which the ray meets the crate.
    EXPECT_DOUBLE_EQ(std::get<double>(*crate->get_meta("original_solid_top")), 1.0);
    // The round shapes are 9 rings of 16 points.
    auto* cone = dynamic_cast<engine::StaticBody*>(solids->find_child("Cone_3"));
    ASSERT_NE(cone, nullptr);
    // Fatal, since the checks below read entry 0.
    ASSERT_EQ(cone->shape_count(), 1);
    EXPECT_EQ(cone->shape_entry(0).shape->kind(), engine::Shape::Kind::ConvexHull);
    EXPECT_EQ(cone->shape_entry(0).shape->points().size(), 144u);
}

TEST_F(SolidBuilderTest, FlagsChooseTheRoundShape) {
    using S = OriginalSolidBuilder::BoxShape;
    // The flags are bits with a fixed precedence: 4 gives an ellipsoid whatever else is set, then
    // 2 a cone, then 16 a cylinder, and the rest stay boxes. So 22 (16 + 4 + 2) is an ellipsoid
    // and 18 (16 + 2) a cone.
    const std::pair<int, S> cases[] = {{0, S::Box}, {1, S::Box}, {8, S::Box}, {16, S::Cylinder}, {18, S::Cone},
                                       {2, S::Cone}, {20, S::Ellipsoid}, {22, S::Ellipsoid}, {4, S::Ellipsoid}};
    for (const auto& [flags, shape] : cases) {
        SCOPED_TRACE(flags);
        EXPECT_EQ(OriginalSolidBuilder::shape_for_flags(flags), shape);
    }
}

TEST_F(SolidBuilderTest, DegenerateBoxesMakeNoShapeButStillRaiseTheTop) {
    engine::LogCapture log;
    engine::Node* solids = build();
    auto* slab = dynamic_cast<engine::StaticBody*>(solids->find_child("Slab_5"));
    ASSERT_NE(slab, nullptr);
    EXPECT_EQ(slab->shape_count(), 1);   // the flat second box made nothing
    // The top comes from every box of the record, even one that makes no shape.
    EXPECT_DOUBLE_EQ(std::get<double>(*slab->get_meta("original_solid_top")), 3.5);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "boxes[1] has no volume"));
    // A malformed record is left out whole, with a warning naming the file and field.
    EXPECT_EQ(solids->find_child("Broken_7"), nullptr);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, std::string(SOLIDS) + ": bad field [6].boxes[0]"));
}

// Many boxes without volume print a few warnings and one line that counts the others, and the
// boxes with volume still collide.
TEST_F(SolidBuilderTest, AFloodOfFlatBoxesPrintsAFewWarningsAndACount) {
    // Far more than the cap, so a warning for each box would show up at once in the count below.
    constexpr int FLAT = 20000;
    nlohmann::json boxes = nlohmann::json::array();
    for (int i = 0; i < FLAT; ++i) boxes.push_back({{"min", {0, 0, 0}}, {"max", {0, 0, 0}}});
    // The one box with volume comes after all the flat ones, so it collides only if the cap
    // silences the printing and not the building. Neither kind gives "flags" here.
    boxes.push_back({{"min", {-10, -10, -10}}, {"max", {10, 10, 10}}});
    // The outer braces make a JSON array with a single record in it.
    const nlohmann::json records = {{{"class_name", "Heap"}, {"res", 3}, {"position", {0, 0, 0}}, {"boxes", std::move(boxes)}}};
    engine::LogCapture log;
    auto solids = OriginalSolidBuilder::make(records, {}, "heap.json");
    auto* heap = dynamic_cast<engine::StaticBody*>(solids->find_child("Heap_3"));
    ASSERT_NE(heap, nullptr);
    EXPECT_EQ(heap->shape_count(), 1);
    // The extra one is the closing line that counts the warnings held back, 20000 less those
    // shown.
    EXPECT_EQ(log.count(engine::LogLevel::Warning), engine::CappedWarnings::SHOWN_PER_KIND + 1);
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "heap.json: " + std::to_string(FLAT - engine::CappedWarnings::SHOWN_PER_KIND) +
                                                            " more warnings like \"Solid box skipped\" not shown"));
}

TEST_F(SolidBuilderTest, RuntimeClassesAndExplicitRecords) {
    engine::Node* solids = build({"Mailbox"});
    EXPECT_EQ(solids->find_child("Mailbox_6"), nullptr);
    // The ray proves that no body stands at the mailbox's place, whatever its name might be.
    EXPECT_FALSE(hit_by_ray_down(50.0f, 0.0f, 1));
    EXPECT_NE(solids->find_child("Crate_1"), nullptr);

    // A non-empty record list wins over the path.
    auto root = std::make_unique<engine::Node3D>("Other");
    const nlohmann::json records = nlohmann::json::parse(R"([{"class_name": "Post", "res": 9, "position": [0, 0, 0],
        "boxes": [{"flags": 0, "min": [-10, -10, -10], "max": [10, 10, 10]}]}])");
    // This root is in no scene tree, and the path names no usable file, so the single body can
    // come only from the records.
    engine::Node* own = OriginalSolidBuilder::build(*root, "no/such/file.json", {}, &records);
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->child_count(), 1);
    EXPECT_NE(own->find_child("Post_9"), nullptr);
}

}  // namespace
}  // namespace woolbane::collision_test
