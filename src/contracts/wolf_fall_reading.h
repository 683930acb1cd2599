#pragma once
// WolfFallReading: what a pit asks of the wolf before it lets it fall: where its jump began, the
// ground it last stood on, how far a jump may still carry it and the grace times that spare it. The
// wolf (TovikController) derives from it; pits find it with dynamic_cast on the level's wolf.
#include <optional>

namespace woolbane {

struct WolfAirState {
    std::optional<float> jump_origin_y;   // the height its current jump started from
    float last_ground_y = 0.0f;           // the height of the ground it last stood on
    float jump_reach = 0.0f;              // the most a jump lifts it: the double jump's height, scaled
    float jump_void_drop_margin = 1.0f;   // how far below its origin a jump may drop before it is lost
    float jump_void_grace = 0.0f;         // seconds left in which a jump over the void is spared
    float coyote_remaining = 0.0f;        // seconds left in which it may still jump after leaving ground
};

class WolfFallReading {
public:
    virtual ~WolfFallReading() = default;
    virtual WolfAirState air_state() const = 0;
};

}  // namespace woolbane
