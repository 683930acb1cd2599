#pragma once
// TovikTakeoverChain: the objects that may take over the wolf's physics step, offered the step one
// after another in a fixed order. The first that claims it moves the wolf itself and ends the step;
// when none does, the wolf moves by its own locomotion.
#include "contracts/sheep_slope_link.h"

namespace woolbane {

class TovikController;

class TovikTakeoverChain {
public:
    TovikTakeoverChain() = delete;

    static constexpr const char* SLOPES_GROUP = SheepSlopeLink::GROUP;

    // True when a link claimed the step.
    static bool run(TovikController& wolf, double delta);

private:
    static bool umbrella(TovikController& wolf, double delta);
    static bool climb(TovikController& wolf, double delta);
    static bool elastic_pull(TovikController& wolf, double delta);
    static bool water(TovikController& wolf, double delta);
    static bool slopes(TovikController& wolf, double delta);
    static bool rising_bush(TovikController& wolf, double delta);
    static bool pushed_rock(TovikController& wolf, double delta);
    static bool blowing_item(TovikController& wolf, double delta);
    static bool tutorial_hold(TovikController& wolf, double delta);
    static bool mine_detector(TovikController& wolf, double delta);
    static bool playing_flute(TovikController& wolf, double delta);
    static bool rocket(TovikController& wolf, double delta);
    static bool carried_sheep(TovikController& wolf, double delta);
    static bool carried_object(TovikController& wolf, double delta);
};

}  // namespace woolbane
