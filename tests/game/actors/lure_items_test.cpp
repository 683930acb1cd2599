// The real lures with the real sheep and flock: a flock sheep walks to a lettuce lying in the field
// and eats it, the held lettuce's guidance passes over a sheep kept in its pen, and a sheep standing
// downwind of a perfume smells it and reports itself to the bottle.
#include <memory>

#include "items/lettuce_item.h"
#include "items/original_lettuce_guidance.h"
#include "items/perfume_item.h"
#include "sheep_fixture.h"

namespace guard_test {
namespace {

using woolbane::LettuceItem;
using woolbane::OriginalLettuceGuidance;
using woolbane::PerfumeItem;

class RealLures : public SheepWorld {
protected:
    template <typename T>
    T* add_item(const Vec3& at, const std::string& id) {
        auto made = std::make_unique<T>();
        made->set_item_id(id);
        made->set_name(id);
        auto* item = static_cast<T*>(level->add_child(std::move(made)));
        item->set_position(at);
        return item;
    }
    OriginalSheep* tagged_sheep(const Vec3& at) {
        OriginalSheep* s = add_real_sheep(at);
        s->add_to_group(OriginalLettuceGuidance::SHEEP_GROUP);
        return s;
    }
};

TEST_F(RealLures, AFlockSheepWalksToALettuceAndEatsItUp) {
    add_pen_guard();
    OriginalSheep* sheep = tagged_sheep(Vec3(10, 0, 10));
    LettuceItem* lettuce = add_item<LettuceItem>(Vec3(10, 0, 14), "lettuce");
    add_flock();
    steps(1);
    EXPECT_EQ(flock->attraction(*sheep), lettuce);
    int eaten_at = -1;
    for (int i = 0; i < 600 && eaten_at < 0; ++i) {
        steps(1);
        if (lettuce->eaten()) eaten_at = i;
    }
    ASSERT_GT(eaten_at, 0) << "the sheep ate the lettuce";
    EXPECT_GE(eaten_at, 180) << "eating alone takes 3 s";
    EXPECT_FALSE(lettuce->visible());
    const Vec3 d = sheep->global_position() - Vec3(10, 0, 14);
    EXPECT_LT(std::hypot(d.x, d.z), 1.5f);
}

TEST_F(RealLures, TheGuidancePassesOverSheepKeptInThePenOrLost) {
    add_pen_guard();
    OriginalSheep* a = tagged_sheep(Vec3(0, 0, 0));
    OriginalSheep* b = tagged_sheep(Vec3(2, 0, 0));
    LettuceItem* asking = add_item<LettuceItem>(Vec3(30, 0, -30), "asking");
    add_flock();
    steps(2);
    const Vec3 point = b->global_position() + Vec3(0, 0, -3);
    auto named = [&]() -> engine::Node* {
        const auto found = OriginalLettuceGuidance::query(*asking, point);
        return found ? found->target : nullptr;
    };
    EXPECT_EQ(named(), b);
    a->set_global_position(Vec3(8, 0, 0));   // a pen sheep steps out: b is kept in
    steps(2);
    ASSERT_TRUE(flock->restricted(*b));
    EXPECT_EQ(named(), nullptr);
    a->set_global_position(Vec3(0, 0, 0));
    steps(2);
    EXPECT_EQ(named(), b);
    b->lose("crush");
    EXPECT_EQ(named(), a) << "the lost one is passed over for the farther one";
}

TEST_F(RealLures, ASheepDownwindOfAPerfumeSmellsItAndReportsItself) {
    add_pen_guard();
    PerfumeItem* bottle = add_item<PerfumeItem>(Vec3(10, 0, 10), "perfume");
    steps(1);
    bottle->set_active(true);
    bottle->set_deployed(true);
    // 0.7 m towards -z: inside the unblown strip.
    OriginalSheep* sheep = tagged_sheep(Vec3(10, 0, 9.3f));
    add_flock();
    steps(3);
    ASSERT_TRUE(bottle->can_smell_from(sheep->global_position()));
    ASSERT_TRUE(bottle->detection_report().has_value());
    EXPECT_TRUE(bottle->detection_report()->sheep);
    EXPECT_NEAR(bottle->detection_report()->value, 0.7 * 65535 / 0.9, 1500.0);
}

}  // namespace
}  // namespace guard_test
