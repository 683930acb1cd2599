/*
 * Reads a node's resource id from its meta, giving none when the meta is absent.
 */
#include "data/original_resource.h"

#include "engine/core/variant.h"
#include "engine/scene/node.h"

namespace woolbane {

std::optional<int64_t> OriginalResource::of(const engine::Node& node) {
    const engine::Variant* res = node.get_meta(META);
    return res ? engine::variant_int(*res) : std::nullopt;
}

}  // namespace woolbane
