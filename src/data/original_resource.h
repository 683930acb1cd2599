#pragma once
// The resource id a level object was imported with (its node's "original_resource" meta), by which
// switches, snapshots and movies name the objects they work on.
#include <cstdint>
#include <optional>

namespace engine {
class Node;
}

namespace woolbane {

class OriginalResource {
public:
    OriginalResource() = delete;

    static constexpr const char* META = "original_resource";

    // The node's resource id; none when it was not imported from a level's objects.
    static std::optional<int64_t> of(const engine::Node& node);
};

}  // namespace woolbane
