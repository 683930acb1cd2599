#include "actors/resource_seed.h"

#include "engine/core/rng.h"
#include "engine/core/variant.h"
#include "engine/scene/node.h"

namespace woolbane {

uint64_t ResourceSeed::of(const engine::Node& node) {
    const engine::Variant* res = node.get_meta("original_resource");
    const uint64_t id = res ? uint64_t(engine::variant_int(*res).value_or(0)) : 0;
    return engine::Rng::global().seed() ^ (id * MIX);
}

}  // namespace woolbane
