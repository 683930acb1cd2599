#pragma once
// The wolf's flat test world with water: the real level environment beside the wolf, given its water
// boxes directly in world metres, and the wolf's water mode reached as the mode it is.
#include <memory>

#include "mechanics/original_level_environment.h"
#include "player/original_water_motion.h"
#include "wolf_fixture.h"

namespace wolf_test {

using woolbane::OriginalLevelEnvironment;
using woolbane::OriginalWaterMotion;
using woolbane::WaterZone;

// A water box from its world corners (lower and upper on every axis).
inline WaterZone water_box(Vec3 lower, Vec3 upper, int64_t flags = 0) {
    return WaterZone{Vec3(lower.x * 100.0f, -upper.y * 100.0f, -upper.z * 100.0f),
                     Vec3(upper.x * 100.0f, -lower.y * 100.0f, -lower.z * 100.0f), flags};
}

class WaterWorld : public WolfWorld {
protected:
    // The level's environment with `water`; attached after the wolf so that it finds it.
    OriginalLevelEnvironment* add_environment(std::vector<WaterZone> water) {
        auto made = std::make_unique<OriginalLevelEnvironment>();
        made->water = std::move(water);
        environment = static_cast<OriginalLevelEnvironment*>(scene->add_child(std::move(made)));
        return environment;
    }
    OriginalWaterMotion& swim() { return *static_cast<OriginalWaterMotion*>(wolf->water_motion.get()); }
    // The wolf put at `at` moving at `velocity`, as if it had fallen there.
    void drop_at(Vec3 at, Vec3 velocity) {
        wolf->set_global_position(at);
        wolf->velocity = velocity;
        wolf->set_state(WolfState::FALL);
    }
    // The wolf already swimming at `at`, its plunge over.
    void swimming_at(Vec3 at) {
        drop_at(at, Vec3(0.0f));
        steps(2);
        ASSERT_EQ(wolf->current_state(), WolfState::SWIM);
        ASSERT_FALSE(swim().sinking);
    }

    OriginalLevelEnvironment* environment = nullptr;
};

}  // namespace wolf_test
