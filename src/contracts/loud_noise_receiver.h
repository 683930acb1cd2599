#pragma once
// LoudNoiseReceiver: what a loud noise calls on every member of "loud_noise_receivers" (the guard and
// the bull): the dynamite's blast is heard 30 m away (kind 2, its class id), the playing flute as far
// as its noise radius (kind 0).
#include "engine/core/math.h"

namespace woolbane {

class LoudNoiseReceiver {
public:
    static constexpr const char* GROUP = "loud_noise_receivers";

    virtual ~LoudNoiseReceiver() = default;
    // `radius` in metres, straight line from `origin`; `source_class` -1 when the source has none.
    virtual void on_loud_noise(const engine::Vec3& origin, float radius, int source_class) = 0;
};

}  // namespace woolbane
