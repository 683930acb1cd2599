#pragma once
// RollingRockContract: what the rolling-rock movie asks of the pushable rock it rolls: the rock's own
// roll, radius and rolling sound to start from, the camera box of its record, a crush at its place,
// the mailbox flag the director clears, and the hand-back at the end (the rolled orientation kept, any
// push stopped, no seesaw support, no fall). The rock implements it; found with dynamic_cast.
#include <memory>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"

namespace engine { class AudioStream; }

namespace woolbane {

class RollingRockContract {
public:
    virtual ~RollingRockContract() = default;
    // The accumulated rolling of the rock's model.
    virtual engine::Basis rolled() const = 0;
    virtual float roll_radius() const = 0;
    // Its rolling sound as a loop over the whole sound; nullptr when it has none.
    virtual std::shared_ptr<engine::AudioStream> rolling_loop() const = 0;
    // The first raw box of its record's `cine_camera_box`; none when the list is missing or empty.
    virtual std::optional<nlohmann::json> movie_camera_box() const = 0;
    // Crushes what lies under it where it is now.
    virtual void crush_where_it_is() = 0;
    virtual void set_box_delivered(bool delivered) = 0;
    // The movie has ended: the rock keeps `rolled` as its roll and its model's orientation, stops any
    // push without animation, loses its seesaw support, and its fall time and velocity become 0.
    virtual void end_rock_movie(const engine::Basis& rolled) = 0;
};

}  // namespace woolbane
