// The real fan held by the real wolf standing on a real raft drives the raft against the blow; once
// the wolf has stepped off, the raft slows at its fan deceleration though the fan still blows on it.
#include "../mechanics/raft_fixture.h"
#include "lures_fixture.h"

namespace items_test {
namespace {

using raft_test::raft_record;
using woolbane::OriginalRaft;

class FanAndRaft : public LureWorld {};

TEST_F(FanAndRaft, TheFanDrivesTheRaftItsHolderRidesAgainstTheBlow) {
    // The deck floats 0.5 m above the floor, clear of it, beside the wolf.
    auto made = std::make_unique<OriginalRaft>();
    made->apply_settings({{"definition", raft_record()}});
    made->set_position(Vec3(0, 0.5f, 6));
    auto* raft = static_cast<OriginalRaft*>(scene->add_child(std::move(made)));
    FanItem* fan = held(place<FanItem>(FanItem::CLASS_ID, "fan", Vec3(-20, 0, 20), {{"original_scene", ""}}));
    wolf->set_global_position(Vec3(0, 0.52f, 6));
    steps(10);
    ASSERT_TRUE(raft->is_rider(*wolf));
    Vec3 facing = wolf->item_facing();
    facing.y = 0.0f;
    facing = glm::normalize(facing);
    ASSERT_TRUE(fan->use_item(*wolf).success);
    steps(60);
    EXPECT_NEAR(raft->fan_speed, 2.0f, 0.1f) << "2 m/s² toward the fan's 3.5 m/s";
    const Vec3 moved = raft->global_position() - Vec3(0, 0.5f, 6);
    EXPECT_LT(glm::dot(moved, facing), -0.5f) << "away from where the fan blows";
    EXPECT_TRUE(raft->is_rider(*wolf)) << "the wolf rides along";
    // The wolf steps off onto the floor; the fan keeps blowing on the raft, which slows.
    wolf->set_global_position(wolf->global_position() + Vec3(6, -0.5f, 0));
    steps(1);
    const float before = raft->fan_speed;
    steps(30);
    EXPECT_NEAR(raft->fan_speed, std::max(0.0f, before - 1.0f), 0.02f);
}

}  // namespace
}  // namespace items_test
