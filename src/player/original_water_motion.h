#pragma once
// OriginalWaterMotion: the wolf's mode for water (its `water_motion`). When the wolf falls or walks
// into a water box of its level it plunges as deep as its fall speed carries it, then swims: it
// paddles along the swim line 0.9 m under the water's top, dives with the run key, rises with the
// jump key, jumps out at the line with the jump key, and walks out onto ground above the line. The
// chain offers it every physics step after the climb and the elastic pull; it claims the step
// whenever the wolf is in water. In freezing water the wolf turns to ice once its plunge is over; the
// frozen float and the escape on the shore are its `frozen` part (OriginalFrozenWater), which is
// handed the step first.
#include <optional>
#include <string>

#include "contracts/water_zone.h"
#include "contracts/wolf_motion_mode.h"
#include "player/original_frozen_water.h"

namespace woolbane {

class TovikController;

class OriginalWaterMotion : public WolfMotionMode {
public:
    // --- the swim line and the floor line ---
    static constexpr float SWIM_DEPTH = 0.9f;            // the wolf's origin under the water's top
    static constexpr float FLOOR_CLEARANCE = 0.1f;       // above the water box's bottom
    // --- the plunge ---
    static constexpr float PLUNGE_SPEED = 15.0f;         // a second of sink time is this many m/s
    static constexpr float MAX_PLUNGE_SPEED = 20.0f;
    static constexpr float SINK_DECAY = 3.0f;            // sink time lost per second
    // --- swimming ---
    static constexpr float SWIM_SPEED = 3.0f;            // horizontal and vertical
    static constexpr float SWIM_ACCELERATION = 10.0f;    // horizontal
    static constexpr float VERTICAL_ACCELERATION = 3.0f;
    static constexpr float PRESS_DOWN_MAX = 2.0f;        // m/s back down to the line from above it...
    static constexpr float PRESS_DOWN_RATE = 4.0f;       // ...per metre above it
    static constexpr float TURN_RATE = 6.2831853f;       // fraction of the turn per second
    static constexpr float MOVE_DEADZONE_SQUARED = 0.01f;
    // --- jumping and walking out ---
    static constexpr float JUMP_WINDOW_BELOW = 0.2f;     // a jump out from this far under the line...
    static constexpr float LINE_TOLERANCE = 0.01f;       // ...to this far above it
    // --- the pose ---
    static constexpr float SURFACE_LEAVE_DEPTH = 0.5f;   // under the line: under water
    static constexpr float SURFACE_RETURN_DEPTH = 0.2f;  // back at the surface
    static constexpr float DIVE_PITCH = 0.78539816f;     // nose down while diving, up while rising
    static constexpr float PITCH_RATE = 3.14159265f;     // radians per second
    static constexpr float STILL_VERTICAL = 0.001f;
    static constexpr float PITCHED = 0.001f;
    static constexpr const char* ENTRY_CLIP = "fall";
    static constexpr const char* SURFACE_MOVE_CLIP = "swim1";
    static constexpr const char* UNDER_STILL_CLIP = "swim2";
    static constexpr const char* UNDER_MOVE_CLIP = "swim3";
    static constexpr const char* SURFACE_STILL_CLIP = "swim4";
    static constexpr const char* SWIM_LOOP = "assets/audio/sfx/original_swim_loop.wav";

    // --- WolfMotionMode ---
    bool step(WolfBody& wolf, double delta) override;
    bool is_active() const override {
        return zone.has_value() || jump_surface.has_value() || frozen.frozen || frozen.on_shore();
    }
    // Also ends freezing and the shore, hiding both blocks of ice.
    void clear() override;
    // The respawn's reset: also levels the wolf and stops its swim sound.
    void leave(WolfBody& wolf) override;
    const WaterZone* water_zone() const override { return zone ? &*zone : nullptr; }
    double water_elapsed() const override { return elapsed; }
    void update_frozen_attachment(WolfBody& wolf) override;
    void begin_shore(WolfBody& wolf) override;
    // The horizontal velocity of a water box's current.
    static engine::Vec3 water_current(int64_t flags) { return WaterZone::water_current(flags); }

    // Forgets all water state; the wolf's pitch goes back to 0 and its loop sound stops.
    void reset(TovikController& wolf);
    // A full jump of the wolf out of the water at the swim line `surface`, with one slide move.
    void jump_out(TovikController& wolf, float surface, double delta);

    // The water box at `point` from the members of "water_regions" beside the wolf, or none.
    static std::optional<WaterZone> water_for(const TovikController& wolf, const engine::Vec3& point);
    static float swim_line(const WaterZone& zone) { return zone.top() - SWIM_DEPTH; }
    static float floor_line(const WaterZone& zone) { return zone.bottom() + FLOOR_CLEARANCE; }

    // --- state ---
    std::optional<WaterZone> zone;           // the box the wolf is in; none out of the water
    double elapsed = 0.0;                    // seconds since it entered
    float sink_time = 0.0f;                  // what is left of the plunge
    bool sinking = false;
    std::optional<float> jump_surface;       // the swim line of the last jump out
    bool surface_mode = true;
    std::string pose_clip;
    double pose_time = 0.0;
    OriginalFrozenWater frozen;              // the block of ice and the shore

private:
    void swim_horizontally(TovikController& wolf, double delta, bool launch_locked);
    void move_vertically(TovikController& wolf, double delta, bool launch_locked);
    void update_pose(TovikController& wolf, double delta, bool launch_locked);
};

}  // namespace woolbane
