#pragma once
// OriginalTovikIdle: the wolf's idle variations. While it stands still the base clip ("idle",
// "held_item_idle" or "rocket_idle") loops a few times, then a fidget or a stand variant plays, and
// back again.
#include <string>

#include "engine/core/rng.h"

namespace woolbane {

class TovikController;

class OriginalTovikIdle {
public:
    static constexpr const char* IDLE = "idle";
    static constexpr const char* HELD_ITEM_IDLE = "held_item_idle";
    static constexpr const char* ROCKET_IDLE = "rocket_idle";
    static constexpr const char* HELD_ITEM_FIDGET = "held_item_fidget";
    static constexpr const char* FLUTE_FIDGET = "flute_fidget";

    struct Variant {
        const char* clip;
        int min_plays;
        int max_plays;
    };
    static constexpr Variant VARIANTS[] = {
        {"idle_stand1", 1, 2}, {"idle_stand2", 5, 6}, {"idle_stand3", 5, 6}, {"idle_stand5", 1, 1}};
    static constexpr int HELD_MIN_LOOPS = 0, HELD_MAX_LOOPS = 4;
    static constexpr int BASE_MIN_LOOPS = 3, BASE_MAX_LOOPS = 5;

    std::string clip;
    std::string base_clip;
    double elapsed = 0.0;
    int loops_remaining = 0;

    std::string base_for(const TovikController& wolf) const;
    void reset(TovikController& wolf);
    void step(TovikController& wolf, double delta);

    // The random stream of the variations (tests seed it).
    engine::Rng rng;

private:
    void start_clip(TovikController& wolf, const std::string& next);
    void next_clip(TovikController& wolf);
};

}  // namespace woolbane
