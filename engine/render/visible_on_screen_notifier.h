#pragma once
// VisibleOnScreenNotifier: a box that tells whether it is in view. It is on screen while it is visible
// in the tree and its box, carried by its transform, touches the view volume of its world's current
// camera; a world without a camera shows nothing. The answer is worked out when asked, from the
// camera's place at that moment, headless or not.
#include "engine/core/math.h"
#include "engine/scene/node3d.h"

namespace engine {

class VisibleOnScreenNotifier : public Node3D {
public:
    static constexpr const char* TYPE_NAME = "VisibleOnScreenNotifier";

    explicit VisibleOnScreenNotifier(std::string name = "VisibleOnScreenNotifier") : Node3D(std::move(name)) {}
    const char* type_name() const override { return TYPE_NAME; }

    // The box in the node's own space; a 2 m cube round the origin by default.
    Aabb aabb{Vec3(-1.0f), Vec3(2.0f)};

    bool is_on_screen() const;
};

}  // namespace engine
