// Fuzz harness: the records the level's creatures are made from: a bull record, a butterflies
// file's settings with each of its records, and ambient birds, every one from the same input (a
// list is read record by record, as are the lists of a file of lists).
#include <nlohmann/json.hpp>

#include "actors/bull_record.h"
#include "actors/original_ambient_bird.h"
#include "actors/original_butterfly.h"
#include "engine/io/json_access.h"
#include "fuzz_support.h"

namespace {

using nlohmann::json;

void one_record(const json& record, const std::optional<woolbane::OriginalButterfly::Configuration>& configuration) {
    woolbane::BullRecord::parse(record, "bulls.json");
    woolbane::OriginalAmbientBird::create(record, "birds.json");
    if (configuration) woolbane::OriginalButterfly::create(record, *configuration, "butterflies.json");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    const auto document = engine::JsonAccess::parse_quietly(fuzz_support::as_text(data, size), nullptr);
    if (!document) return 0;
    const auto configuration = woolbane::OriginalButterfly::read_configuration(*document, "butterflies.json");
    if (document->is_array()) {
        for (const json& record : *document) one_record(record, configuration);
    } else {
        one_record(*document, configuration);
        // A file of lists ("bulls", "butterflies", ...): every list's records.
        if (document->is_object()) {
            for (const auto& [key, list] : document->items()) {
                if (!list.is_array()) continue;
                for (const json& record : list) one_record(record, configuration);
            }
        }
    }
    return 0;
}
