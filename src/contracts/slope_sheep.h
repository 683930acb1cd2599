#pragma once
// SlopeSheep: what the slope zones read and set of a sheep that slides down steep ground inside a
// slide box (OriginalSheep). The sheep node derives from it beside its sliding body; the slope zones
// find it with dynamic_cast.
#include <string>

namespace woolbane {

class SlopeSheep {
public:
    virtual ~SlopeSheep() = default;
    virtual bool carried() const = 0;
    virtual bool dead() const = 0;
    // True while the sheep flies along a seesaw's arc.
    virtual bool in_seesaw_flight() const = 0;
    // Seconds the sheep has been sliding; the sheep sets it back to 0 in every step no slope moved it.
    virtual double slope_fall_time() const = 0;
    virtual void set_slope_fall_time(double seconds) = 0;
    virtual void set_last_floor_y(float y) = 0;
    // The clip its model loops as its idle, and a new one to loop.
    virtual std::string idle_clip() const = 0;
    virtual void loop_idle(const std::string& clip) = 0;
};

}  // namespace woolbane
