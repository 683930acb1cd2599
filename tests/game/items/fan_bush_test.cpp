// The real fan held by the real wolf rustles the real bush in front of it, and not a bush it wears.
#include "costume_fixture.h"
#include "lures_fixture.h"
#include "mechanics/original_bush.h"
#include "models/original_cinematic_actor.h"

namespace items_test {
namespace {

using woolbane::OriginalBush;

class FanAndBush : public LureWorld {
protected:
    void SetUp() override {
        LureWorld::SetUp();
        write_costume_content(content_.path());
        ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
    }
};

TEST_F(FanAndBush, TheHeldFanRustlesAnEmptyBushInItsCone) {
    auto made = std::make_unique<OriginalBush>();
    made->set_position(ahead(2.0f));
    auto* bush = static_cast<OriginalBush*>(scene->add_child(std::move(made)));
    FanItem* fan = held(place<FanItem>(FanItem::CLASS_ID, "fan", Vec3(-20, 0, 20), {{"original_scene", ""}}));
    steps(2);
    EXPECT_FALSE(bush->rustling());
    ASSERT_TRUE(fan->use_item(*wolf).success);
    steps(5);
    EXPECT_TRUE(bush->rustling());
    EXPECT_EQ(bush->visual()->idle_clip, "out6");
    EXPECT_DOUBLE_EQ(bush->visual()->idle_speed, OriginalBush::RUSTLE_SPEED);
    fan->use_item(*wolf);   // off
    steps(int(OUT_LENGTH / OriginalBush::RUSTLE_SPEED * 60.0) + 2);
    EXPECT_FALSE(bush->rustling());
    EXPECT_EQ(bush->visual()->idle_clip, "stand1");
}

}  // namespace
}  // namespace items_test
