// Fuzz harness: what the items read from data: the item definitions file (the input written as
// assets/items/definitions.json of a content folder of this run), and the settings of a stick of
// dynamite and of a rock heap, each applied to a fresh object outside any tree.
#include <nlohmann/json.hpp>

#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "fuzz_support.h"
#include "inventory/inventory_state.h"
#include "inventory/item_definitions.h"
#include "items/dynamite_item.h"
#include "items/original_breakable_rocks.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    static const bool content = engine::ResourceFS::init(fuzz_support::scratch_dir());
    (void)content;
    const std::string_view text = fuzz_support::as_text(data, size);
    fuzz_support::write_file(fuzz_support::scratch_dir() + "/" + woolbane::ItemDefinitions::PATH, text);
    for (const auto& [class_id, definition] : woolbane::ItemDefinitions::read()) {
        if (class_id == woolbane::InventoryState::NONE) std::abort();   // the empty hand is never a definition
        (void)definition;
    }
    if (const auto settings = engine::JsonAccess::parse_quietly(text, nullptr)) {
        woolbane::DynamiteItem().apply_settings(*settings);
        woolbane::OriginalBreakableRocks().apply_settings(*settings);
    }
    return 0;
}
