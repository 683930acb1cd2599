#pragma once
// SheepDeaths: how a sheep is lost and comes back. A sheep that drops into a fall zone or far below
// its last floor with nothing under it, is blasted or is crushed is lost: the attempt ends, the wolf
// stops, the iris closes over the countdown's last second and the wolf respawns at its checkpoint,
// whose signal puts every sheep back home. A class of static operations on the sheep.
#include <string>

namespace woolbane {

class OriginalSheep;
class WolfBody;

class SheepDeaths {
public:
    SheepDeaths() = delete;

    static constexpr const char* FALL = "fall";
    static constexpr double FALL_COUNTDOWN = 7.0;
    static constexpr double OTHER_COUNTDOWN = 3.0;
    static constexpr float SAFE_DROP = 1.3f;        // below the last floor before the void test
    static constexpr float VOID_RAY_ABOVE = 0.1f;
    static constexpr float VOID_RAY_BELOW = 30.0f;
    static constexpr float FALL_GRAVITY = 29.0f;
    static constexpr float TERMINAL_VELOCITY = 20.0f;

    // True when it lost the sheep.
    static bool check_fatal_drop(OriginalSheep& sheep);
    static void lose(OriginalSheep& sheep, const std::string& cause);
    static void step_death(OriginalSheep& sheep, double delta);
    static void reset_to_home(OriginalSheep& sheep);
    static double countdown(const OriginalSheep& sheep);

private:
    // Gives back the wolf's movement lock when this sheep's loss took it.
    static void release_lock(OriginalSheep& sheep, WolfBody& wolf);
};

}  // namespace woolbane
