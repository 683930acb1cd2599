// The saved form of a delivery box.
#include "mechanics/mailbox_container.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/io/json_access.h"
#include "save/save_files.h"

namespace woolbane {

using nlohmann::json;

json MailboxContainer::to_json() const {
    json out = {{"resource", resource}, {"position", SaveFiles::vector(position)}, {"state", state}, {"held", held}};
    // The key is left out when there is no index, which from_json() reads back as an unset index.
    if (item_index) out[ITEM_INDEX_KEY] = *item_index;
    return out;
}

// Fields are checked one after another and the first bad one voids the record, so no partly filled
// box comes out. Each type is tested before the value is converted.
std::optional<MailboxContainer> MailboxContainer::from_json(const json& record) {
    if (!record.is_object()) return std::nullopt;
    MailboxContainer out;
    const auto resource = record.contains("resource") ? engine::JsonAccess::as_int(record["resource"]) : std::nullopt;
    if (!resource) return std::nullopt;
    out.resource = *resource;
    if (!record.contains("position") || !SaveFiles::valid_vector(record["position"])) return std::nullopt;
    out.position = SaveFiles::to_vector(record["position"]);
    if (!record.contains("state") || !record["state"].is_string()) return std::nullopt;
    out.state = record["state"].get<std::string>();
    // Only these three states are accepted, so code that uses a loaded box need not handle an
    // unknown one.
    if (out.state != "fall" && out.state != "sealed" && out.state != "open") return std::nullopt;
    if (!record.contains("held") || !record["held"].is_boolean()) return std::nullopt;
    out.held = record["held"].get<bool>();
    // A missing index is accepted and stays unset; only one that is present but wrong voids the
    // record.
    if (record.contains(ITEM_INDEX_KEY)) {
        const auto index = engine::JsonAccess::as_int(record[ITEM_INDEX_KEY]);
        // The range is tested on the wide integer before the cast: 2147483648 is refused here
        // instead of wrapping to a negative int.
        if (!index || *index < 0 || *index > std::numeric_limits<int>::max()) return std::nullopt;
        out.item_index = int(*index);
    }
    return out;
}

}  // namespace woolbane
