#pragma once
// RecordParts: what a mechanism's record gives its object alike, whatever the mechanism: the model in
// "<directory>/worn" shown as its child, and the boxes of "boxes" added to its body as shapes (a box
// in the record's space is a shape in the body's own space).
#include <cstdint>
#include <optional>

#include <nlohmann/json_fwd.hpp>

#include "data/game_space.h"

namespace engine {
class CollisionObject;
class Node;
}  // namespace engine

namespace woolbane {

class RecordParts {
public:
    RecordParts() = delete;

    // The model added as `owner`'s child; nullptr when the record names no directory.
    static engine::Node* add_model(engine::Node& owner, const nlohmann::json& definition);
    // Every readable box with a volume, as a shape of `body`; boxes whose "flags" share a bit with
    // `skipped_flags` are left out.
    static void add_boxes(engine::CollisionObject& body, const nlohmann::json& definition, int64_t skipped_flags = 0);
    // The first readable box of "boxes", flagged or not.
    static std::optional<GameSpace::WorldBox> first_box(const nlohmann::json& definition);
};

}  // namespace woolbane
