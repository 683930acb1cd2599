// Area: overlap tracking after each physics step and the entered/exited signals.
#include "engine/physics/area.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/physics/bullet_glue.h"
#include "engine/scene/settings_reader.h"

namespace engine {

namespace {

// Keeps two lists of weak handles, bodies and areas, and turns their changes into signals.
// update_overlaps gathers contacts, reduces them to one entry per object, compares them with the
// stored lists, replaces those and only then emits. forget ends a single overlap between updates.
// Since the handles are weak, an object freed meanwhile simply drops out of what the getters
// return.
std::vector<Node*> live(const std::vector<WeakRef<CollisionObject>>& list) {
    std::vector<Node*> out;
    out.reserve(list.size());
    for (const auto& r : list)
        if (CollisionObject* o = r.get()) out.push_back(o);
    return out;
}

// Null is refused first: an expired handle also yields null and would match it.
bool contains(const std::vector<WeakRef<CollisionObject>>& list, const Node* n) {
    return n && std::any_of(list.begin(), list.end(), [n](const auto& r) { return r.get() == n; });
}

}  // namespace

void Area::apply_settings(const nlohmann::json& s) {
    CollisionObject::apply_settings(s);
    if (!s.is_object()) return;
    bool b = false;
    // Goes through the setter so that switching off also empties the lists.
    if (SettingsReader::read_bool(s, "monitoring", b, *this)) set_monitoring(b);
    SettingsReader::read_bool(s, "monitorable", monitorable, *this);
}

// Switching off emits no exit signals; after switching on again, whatever is still inside is
// reported as entered by the next update.
void Area::set_monitoring(bool on) {
    monitoring_ = on;
    if (!on) {
        bodies_.clear();
        areas_.clear();
    }
}

std::vector<Node*> Area::get_overlapping_bodies() const { return live(bodies_); }
std::vector<Node*> Area::get_overlapping_areas() const { return live(areas_); }
bool Area::overlaps_body(const Node* body) const { return contains(bodies_, body); }
bool Area::overlaps_area(const Node* area) const { return contains(areas_, area); }

void Area::on_world_leaving() {
    bodies_.clear();
    areas_.clear();
}

void Area::forget(CollisionObject* object, bool notify) {
    auto drop = [object](std::vector<WeakRef<CollisionObject>>& list) {
        size_t before = list.size();
        std::erase_if(list, [object](const auto& r) { return !r || r.get() == object; });
        return list.size() != before;
    };
    // drop also purges expired handles, so its result alone could report an exit for an object
    // that was never tracked; contains rules that out.
    bool was_body = contains(bodies_, object) && drop(bodies_);
    bool was_area = contains(areas_, object) && drop(areas_);
    if (!notify) return;
    if (was_body) body_exited.emit(object);
    if (was_area) area_exited.emit(object);
}

void Area::update_overlaps() {
    PhysicsWorld* w = physics_world();
    if (!w || !monitoring_) return;
    QueryFilter filter;
    filter.mask = collision_mask();
    filter.self = this;
    filter.bodies = true;
    filter.areas = true;
    std::vector<ContactPoint> contacts;
    for (auto& obj : impl().objects) collect_contacts(*w, *obj, filter, 0.0f, contacts);

    std::vector<CollisionObject*> found;
    for (const ContactPoint& c : contacts) {
        CollisionObject* o = owner_of(c.other);
        if (!o) continue;
        // Only the other area's flag counts here; bodies fail the cast and pass.
        if (auto* a = dynamic_cast<Area*>(o); a && !a->monitorable) continue;
        found.push_back(o);
    }
    // An object can appear once per contact. Sorting by serial puts its duplicates side by side
    // for unique and fixes the order of lists and signals: serials 7, 3, 7 become 3, 7.
    std::sort(found.begin(), found.end(), [](auto* a, auto* b) { return a->serial() < b->serial(); });
    found.erase(std::unique(found.begin(), found.end()), found.end());

    std::vector<WeakRef<CollisionObject>> now_bodies, now_areas;
    for (CollisionObject* o : found) (o->body_type() == Type::Area ? now_areas : now_bodies).emplace_back(o);

    std::vector<WeakRef<CollisionObject>> left_bodies, left_areas, new_bodies, new_areas;
    // Expired handles are skipped, so a freed object gets no exit signal here. With A, B before
    // and B, C now, A exits, C enters and B stays silent.
    for (auto& r : bodies_) if (r && !contains(now_bodies, r.get())) left_bodies.push_back(r);
    for (auto& r : areas_) if (r && !contains(now_areas, r.get())) left_areas.push_back(r);
    for (auto& r : now_bodies) if (!contains(bodies_, r.get())) new_bodies.push_back(r);
    for (auto& r : now_areas) if (!contains(areas_, r.get())) new_areas.push_back(r);
    // Stored before any signal, so a handler that asks for the overlaps sees the new state.
    bodies_ = std::move(now_bodies);
    areas_ = std::move(now_areas);

    // Handlers may free nodes or move this area out of the world: weak handles throughout.
    WeakRef<Area> self(this);
    for (auto& r : left_bodies) if (self && r) body_exited.emit(r.get());
    for (auto& r : left_areas) if (self && r) area_exited.emit(r.get());
    for (auto& r : new_bodies) if (self && r) body_entered.emit(r.get());
    for (auto& r : new_areas) if (self && r) area_entered.emit(r.get());
}

}  // namespace engine
