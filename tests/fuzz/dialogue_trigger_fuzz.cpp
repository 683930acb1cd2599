// Fuzz harness: the dialogue triggers file, record by record (a list, or one record).
#include <nlohmann/json.hpp>

#include "cinematics/dialogue_trigger.h"
#include "engine/io/json_access.h"
#include "fuzz_support.h"

// Text that does not parse as JSON is dropped early. An array is checked element by element,
// anything else as one record.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    const auto document = engine::JsonAccess::parse_quietly(fuzz_support::as_text(data, size), nullptr);
    if (!document) return 0;
    const auto check = [](const nlohmann::json& record) {
        std::string fault;
        const auto parsed = woolbane::DialogueTrigger::parse(record, fault);
        // Exactly one outcome must hold, a record or a non-empty fault; both together or neither
        // aborts.
        if (parsed.has_value() == !fault.empty()) std::abort();
    };
    if (document->is_array()) {
        for (const nlohmann::json& record : *document) check(record);
    } else {
        check(*document);
    }
    return 0;
}
