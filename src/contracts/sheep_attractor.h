#pragma once
// SheepAttractor: what a lure offers the sheep (the members of the group "sheep_attractors": the
// lettuce, the perfume, the bush and the pressure button). Every lure has a scent position that sheep
// walk to and measure from; a lure that attracts now also has a strength (its reach in metres), and a
// lure that can be eaten answers whether a sheep fed from it in a step. A few kinds are told apart
// because the flock and the sheep treat them differently. Callers find it with dynamic_cast.
#include <optional>

#include "engine/core/math.h"

namespace engine { class Node; }

namespace woolbane {

class SheepAttractor {
public:
    static constexpr const char* GROUP = "sheep_attractors";

    enum class Kind {
        OTHER,
        LETTUCE,           // perceived within a fixed reach; matched with a penalty while the wolf holds it
        PERFUME,           // smelled through can_smell_from instead of a distance
        BUSH,              // turned to and looked at, approached to 1.2 m (also a member of "bushes")
        PRESSURE_BUTTON,   // offered once a second, approached to 0.05 m, never eaten
    };

    virtual ~SheepAttractor() = default;

    virtual Kind attractor_kind() const { return Kind::OTHER; }
    // The point sheep walk to and measure from.
    virtual engine::Vec3 scent_position() const = 0;
    // The reach in metres; none when the lure offers no strength at all. 0 or less does not lure now.
    virtual std::optional<float> scent_strength() const { return std::nullopt; }
    // Whether the lure can be eaten at all, and eating from it for one step (true: the sheep fed).
    virtual bool offers_eat() const { return false; }
    virtual bool eat(double delta) { return false; }
    // A lettuce held by the wolf.
    virtual bool held() const { return false; }
    // A perfume: whether it can be smelled from a point, and the sheep that smelled it this step.
    virtual bool can_smell_from(const engine::Vec3& point) const { return false; }
    virtual void report_sheep(engine::Node& sheep) {}

    // Whether the lure attracts now: it offers a strength and that strength is above 0.
    bool attracting() const {
        const std::optional<float> s = scent_strength();
        return s && *s > 0.0f;
    }
};

}  // namespace woolbane
