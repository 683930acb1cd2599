#pragma once
// OriginalDuloSheepRecovery: a pen guard (mode bit 0x2000 with a `catchable` area) notices sheep that
// move inside that area, runs to them, picks up one or two, carries them in its arms back to the drop
// point and puts them down. The wolf in the sheep costume counts as a sheep, and is fetched first.
// While it runs it holds the guard's physics step (the guard stands in INVESTIGATE), moves the guard
// with the guard's own planner and holds the carried bodies on the guard's joints 14 and 20.
//
// What it puts down may stand where the guard stands (the drop offsets lie within the guard's reach of
// the drop point): the guard keeps ignoring each released body until they are PUT_DOWN_CLEARANCE
// apart, so neither is shoved aside by the other.
//
// A leg of the way that makes no progress for STALL_GIVE_UP seconds (an unreachable sheep or drop
// point) puts everything down beside the guard and ends the recovery, so nothing stays held for ever.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include "actors/guard_sheep_recovery.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace woolbane {

class OriginalDulo;

class OriginalDuloSheepRecovery : public GuardSheepRecovery {
public:
    static constexpr int MAX_TARGETS = 2;
    static constexpr int SAMPLE_EVERY = 8;                      // each candidate is sampled every 8th look
    static constexpr float MOVED_SQUARED = 0.000001f;           // more than 1 mm, horizontally
    static constexpr float CONE_HALF_ANGLE = 259.0f / 4096.0f * engine::TAU;   // 22.76 degrees
    static constexpr float PAIR_HEIGHT = 1.5f;                  // a second target this near in height...
    static constexpr float PAIR_DISTANCE = 2.5f;                // ...and strictly nearer than this
    static constexpr float PICKUP_REACH = 1.5f;                 // straight line
    static constexpr float ARRIVAL = 1.0f;                      // horizontal
    static constexpr float WAYPOINT_PASSED = 0.4f;              // straight line
    static constexpr float SLOW_SPEED = 2.0f;
    static constexpr float FAST_SPEED = 11.0f;
    static constexpr double FAST_CARRY_CLIP_SPEED = 4.0;
    static constexpr int FIRST_JOINT = 14;
    static constexpr int SECOND_JOINT = 20;
    static inline const engine::Vec3 DROP_OFFSETS[MAX_TARGETS] = {engine::Vec3(-0.55f, 0.0f, 0.7f),
                                                                  engine::Vec3(0.55f, 0.0f, 0.7f)};
    static constexpr float RELEASE_ABOVE = 2.0f;
    static constexpr float RELEASE_BELOW = 6.0f;
    static constexpr float RELEASE_LIFT = 0.02f;
    static constexpr uint32_t WORLD_LAYER = 1;
    static constexpr float PUT_DOWN_CLEARANCE = 1.0f;           // horizontal
    // Giving up a leg that gets no nearer to its end.
    static constexpr float STALL_PROGRESS = 0.1f;               // horizontal metres nearer...
    static constexpr double STALL_GIVE_UP = 5.0;                // ...within this time

    explicit OriginalDuloSheepRecovery(OriginalDulo& guard);

    // GuardSheepRecovery
    bool active() const override { return !phase.empty(); }
    bool step(double delta) override;
    bool observe() override;
    double clip_speed() const override { return animation_speed(); }
    void place_carried() override { update_attachments(); }
    void reset() override;

    bool supported() const;
    double animation_speed() const;
    void update_attachments();

    bool eligible(engine::Node* actor) const;
    bool can_fetch(engine::Node* actor) const;
    std::vector<engine::Node*> candidates() const;
    void change(const std::string& next, const std::string& clip);
    bool travel(const engine::Vec3& target, double delta, float speed);
    float travel_speed() const;
    std::string travel_clip() const;
    double clip_duration() const;
    engine::Vec3 drop_point() const;
    void attach(engine::Node* actor);
    void release(engine::Node* actor, const engine::Vec3& point);
    void finish();

    // --- state (read by the guard and by tests) ---
    std::string phase;
    std::vector<engine::WeakRef<engine::Node>> targets;
    std::vector<engine::WeakRef<engine::Node>> carried;
    int frame = 0;
    double elapsed = 0.0;
    bool player_was_locked = false;
    double stall_time = 0.0;
    std::optional<float> stall_best;   // the nearest the current leg has come to its end

private:
    struct Snapshot {
        engine::WeakRef<engine::Node> actor;
        engine::Vec2 position;
    };
    struct Saved {
        engine::WeakRef<engine::Node> actor;
        engine::Basis basis;
        uint32_t layer = 0;
        uint32_t mask = 0;
    };
    Snapshot* snapshot_of(engine::Node* actor);
    const Saved* saved_of(engine::Node* actor) const;
    bool is_wolf(engine::Node* actor) const;
    bool within_cone(const engine::Vec3& point) const;
    void give_up();

    OriginalDulo& guard_;
    std::vector<Snapshot> snapshots_;
    std::vector<Saved> saved_;
    std::vector<engine::WeakRef<engine::Node>> overlapping_;   // released, still ignored by the guard
};

}  // namespace woolbane
