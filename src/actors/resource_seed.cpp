/*
 * Multiplies the node's resource id by an odd constant, wrapping at 64 bits, and XORs the product
 * into the run's seed.
 */
#include "actors/resource_seed.h"

#include "data/original_resource.h"
#include "engine/core/rng.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"

namespace woolbane {

uint64_t ResourceSeed::of(const engine::Node& node) {
    const uint64_t id = uint64_t(OriginalResource::of(node).value_or(0));
    return engine::Rng::global().seed() ^ (id * MIX);
}

}  // namespace woolbane
