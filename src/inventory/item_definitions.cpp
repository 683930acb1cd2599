// ItemDefinitions: the definitions file read record by record.
#include "inventory/item_definitions.h"

#include <nlohmann/json.hpp>

#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/field_reader.h"
#include "engine/io/json_access.h"
#include "inventory/inventory_state.h"

namespace woolbane {

std::map<int, ItemDefinition> ItemDefinitions::read() {
    std::map<int, ItemDefinition> out;
    const std::string file = PATH;
    const auto data = engine::JsonAccess::read_resource(file);
    if (!data) return out;
    if (!data->is_object()) {
        engine::Log::warning(file + ": must be an object keyed by item class; no definitions");
        return out;
    }
    engine::CappedWarnings warnings(file);
    for (const auto& field : data->items()) {
        const std::string& key = field.key();
        const auto& entry = field.value();
        const std::optional<int> class_id = InventoryState::class_from_key(key);
        engine::FieldReader record(entry, file + " [" + key + "]");
        ItemDefinition definition;
        // All three fields are read before ok() is asked, so a fault found in one of them drops
        // the whole record, while an absent field just leaves "".
        definition.slug = record.opt_string("slug").value_or("");
        definition.label = record.opt_string("label").value_or("");
        definition.mesh = record.opt_string("mesh").value_or("");
        // class_from_key accepts "65535", but that is the empty hand, which gets no definition.
        // The keys of the result are therefore all within 0 to 199.
        if (!class_id || *class_id == InventoryState::NONE || !record.ok()) {
            warnings.warn("Definition skipped", [&] {
                // A record that reads well was skipped for its key. When both key and record are
                // bad, the record's error is the one reported.
                return record.ok() ? file + ": '" + key + "' is not an item class; definition skipped"
                                   : record.error() + "; definition skipped";
            });
            continue;
        }
        // Reached only with a valid class and a good record, so the map never holds a half-read
        // definition.
        out[*class_id] = std::move(definition);
    }
    return out;
}

}  // namespace woolbane
