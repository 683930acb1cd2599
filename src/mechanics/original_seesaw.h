#pragma once
// OriginalSeesaw: a seesaw board on a central pivot, a kinematic body moved only by code that carries
// what stands on it (member of "original_seesaws"). Its manager builds it from a SeesawRecord and
// steps it once per physics step with the wolf and the manager's bodies: their weight and distance
// from the pivot tilt it through a controller ticking every 0.04 s, and a heavy landing on one end
// (the wolf coming down from that side's ejection box, or a rock) throws the bodies on the other end
// along that side's three-point arc. It answers the surfaces the wolf, the sheep and the rocks stand
// and slide on.
//
// [SECTION] set-up     the record, the box, the model, the sound
// [SECTION] surfaces   surface_height, sheep_surface_height, covers, slide_velocity, up_axis
// [SECTION] stepping   step: timers, landings, bodies, ticks, launches and rests
#include <array>
#include <cstdint>
#include <map>
#include <optional>
#include <set>
#include <vector>

#include "contracts/rock_movie_actor.h"
#include "contracts/sheep_seesaw.h"
#include "engine/physics/animatable_body.h"
#include "mechanics/seesaw_record.h"

namespace engine { class AudioPlayer3D; }

namespace woolbane {

class SeesawManager;
class WolfBody;

class OriginalSeesaw : public engine::AnimatableBody, public SheepSeesaw, public RockMovieActor {
public:
    static constexpr const char* TYPE_NAME = "OriginalSeesaw";
    static constexpr const char* CLASS_NAME = "seesaw";
    static constexpr const char* POSE_CLIP = "stand1";
    static constexpr const char* TILT_SOUND = "264";
    static constexpr float UNITS_PER_TURN = 4096.0f;
    // --- the board ---
    static constexpr float THICKNESS = 0.16f;
    static constexpr float SIDE_DEAD_ZONE = 0.3f;      // offsets within this of the pivot are the middle
    static constexpr float MIN_COS = 0.01f;
    static constexpr float SLIDE_TILT = 56.0f;         // a sliding board slides beyond this tilt
    // --- the bodies ---
    static constexpr float WOLF_WEIGHT = 60.0f, SHEEP_WEIGHT = 40.0f, ROCK_WEIGHT = 120.0f, BOX_WEIGHT = 60.0f;
    static constexpr float BODY_MARGIN = 0.35f;        // the wolf's and a sheep's covers margin
    static constexpr float FEET_BELOW = 0.2f, FEET_ABOVE = 0.5f;
    static constexpr float MAX_RISE = 0.5f;            // faster risers count only on the floor
    static constexpr float LANDING_MIN_SPEED = 0.5f;   // slower landings are not recorded
    static constexpr uint64_t LANDING_STEPS = 2;       // a landing is forgotten this many steps later
    static constexpr double EJECTION_SECONDS = 4.0;
    static constexpr float REST_LANDING = 512.0f;
    static constexpr float EJECTION_LANDING = 48000.0f;
    static constexpr float LANDING_PER_SPEED = 102.4f;
    static constexpr float WEIGHT_SCALE = 65536.0f;
    static constexpr float CM_PER_M = 100.0f;
    // --- the controller ---
    static constexpr double TICK = 0.04;
    static constexpr float FAST_ERROR = 205.0f;
    static constexpr float TICK_DIVISOR = 32.0f;
    static constexpr float MAX_TICK_TURN = 62.0f;
    static constexpr float SOUND_TILT = 113.0f;

    OriginalSeesaw();
    ~OriginalSeesaw() override;
    const char* type_name() const override { return TYPE_NAME; }

    // The arc shared by every launched flight: a raw point in world space, and the point at t (0..1)
    // of the parabola through start (0), middle (0.5) and end (1).
    static engine::Vec3 source_point(const engine::Vec3& raw);
    static engine::Vec3 arc_point(const engine::Vec3& start, const engine::Vec3& middle, const engine::Vec3& end, float t);
    // The board's axis from the data's yaw in degrees: along world z when the yaw is a quarter turn
    // either way of a half turn.
    static bool runs_along_z(double yaw_degrees);

    // Set by the manager before the board enters the level.
    SeesawRecord definition;

    // [SECTION] surfaces
    float surface_height(const engine::Vec3& point) const override;
    float sheep_surface_height(const engine::Node& sheep) const override;
    bool covers(const engine::Vec3& point, float margin) const override;
    engine::Vec3 slide_velocity() const override;
    bool free_tilt() const override { return definition.free_tilt; }
    bool sliding_board() const override { return (definition.flags & SeesawRecord::SLIDING_FLAG) != 0; }
    engine::Vec3 up_axis() const override;
    void register_landing(engine::Node& actor, float downward_speed) override;
    // The signed distance of a point from the pivot along the board, and its side (-1, 0 or +1).
    float offset_of(const engine::Vec3& point) const;
    static int side_of(float offset);

    // [SECTION] stepping
    void step(double delta, WolfBody* player, const std::vector<engine::Node*>& objects, SeesawManager& manager);
    // Level again, nothing pending (the level environment's respawn reset of free-tilting boards).
    void level_out();
    // The rotation rewritten from `axis_z` and `tilt`.
    void apply_tilt();

    struct Landing {
        float speed = 0.0f;
        uint64_t frame = 0;
    };
    float half_length = 0.0f;
    float half_width = 0.0f;
    float top_offset = 0.0f;
    bool axis_z = false;
    float tilt = 0.0f;
    float tilt_velocity = 0.0f;
    float max_negative = 0.0f;
    float max_positive = 0.0f;
    std::set<const engine::Node*> contact_ids;
    std::array<double, 2> timers{0.0, 0.0};
    double accumulator = 0.0;
    std::map<const engine::Node*, Landing> pending_landings;
    float pending_impulse = 0.0f;
    float tipping_moment = 0.0f;
    bool movie_active = false;
    engine::AudioPlayer3D* sound = nullptr;

    // RockMovieActor: a rock movie that carries the board holds it still.
    bool movie_driven() const override { return movie_active; }
    void set_movie_driven(bool driven) override { movie_active = driven; }

protected:
    void on_enter_tree() override;

private:
    struct Entry {
        engine::Node* body = nullptr;
        int side = 0;
    };
    uint64_t physics_step() const;
    void tick(bool bodies_present, float torque, SeesawManager& manager);
    void settle(const std::vector<Entry>& entries, WolfBody* player, int impact_side, bool rock_impact,
                SeesawManager& manager);
    bool built_ = false;
};

}  // namespace woolbane
