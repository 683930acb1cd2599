#pragma once
// Area: a detection volume. After every physics step it compares what overlaps it (bodies on a layer
// of its mask, and monitorable areas) with the step before and emits entered and exited signals.
#include <string>
#include <vector>

#include "engine/physics/collision_object.h"
#include "engine/scene/signal.h"

namespace engine {

class Area : public CollisionObject {
public:
    explicit Area(std::string name = "Area") : CollisionObject(Type::Area, std::move(name)) {}
    const char* type_name() const override { return "Area"; }
    // Adds "monitoring" and "monitorable".
    void apply_settings(const nlohmann::json& settings) override;

    // Whether this area detects others (default true).
    bool monitoring() const { return monitoring_; }
    void set_monitoring(bool on);
    // Whether other areas detect this one (default true).
    bool monitorable = true;

    // Current overlaps in the order the bodies joined the world.
    std::vector<Node*> get_overlapping_bodies() const;
    std::vector<Node*> get_overlapping_areas() const;
    bool overlaps_body(const Node* body) const;
    bool overlaps_area(const Node* area) const;
    bool has_overlapping_bodies() const { return !bodies_.empty(); }

    Signal<Node*> body_entered;
    Signal<Node*> body_exited;
    Signal<Node*> area_entered;
    Signal<Node*> area_exited;

    // Called by the physics world: refresh overlaps and emit the changes.
    void update_overlaps();
    // Called by the physics world when `object` leaves it: a tracked overlap ends, with an exit
    // signal when `notify`.
    void forget(CollisionObject* object, bool notify);

protected:
    void on_world_leaving() override;

private:
    std::vector<WeakRef<CollisionObject>> bodies_;
    std::vector<WeakRef<CollisionObject>> areas_;
    bool monitoring_ = true;
};

}  // namespace engine
