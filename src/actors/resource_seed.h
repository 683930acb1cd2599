#pragma once
// ResourceSeed: the seed of a level object's own random stream: the run's seed mixed with the object's
// resource id (its metadata "original_resource", 0 when it has none), so that every creature draws its
// own numbers and a replay of the run draws the same ones.
#include <cstdint>

namespace engine { class Node; }

namespace woolbane {

class ResourceSeed {
public:
    ResourceSeed() = delete;
    static constexpr uint64_t MIX = 0x9e3779b97f4a7c15ULL;
    static uint64_t of(const engine::Node& node);
};

}  // namespace woolbane
