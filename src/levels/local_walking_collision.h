#pragma once
// LocalWalkingCollision (node "LocalWalkingCollision"): inside its boxes, while the wolf walks on the
// floor (idle, walk, sneak or landing, controls not locked by a cinematic), the wolf slides along any
// wall and floor contact no longer blocks wall motion. Outside, or when detached, the wolf's own rules
// come back. Runs before the wolf in every physics step.
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace woolbane {

class LocalWalkingCollision : public engine::Node {
public:
    static constexpr const char* NODE_NAME = "LocalWalkingCollision";
    static constexpr int PHYSICS_PRIORITY = -20;

    LocalWalkingCollision();
    const char* type_name() const override { return "LocalWalkingCollision"; }

    // World boxes (corner and size, faces included).
    std::vector<engine::Aabb> entries;
    // Reads entries from a list of {"min", "size"}; false (entries untouched, one warning naming
    // `source`) when any record is malformed.
    bool set_entries_from_json(const nlohmann::json& list, const std::string& source);

    bool applied() const { return applied_; }

protected:
    void physics_process(double delta) override;
    void on_exit_tree() override;

private:
    bool enabled() const;
    void restore();

    engine::WeakRef<engine::Node> applied_to_;
    bool applied_ = false;
};

}  // namespace woolbane
