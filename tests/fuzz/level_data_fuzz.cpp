// Fuzz harness: the readers of a level's data files, each over the same input: the manifest, the
// entity list, the record lists with their checks, and the solid builder.
#include <nlohmann/json.hpp>

#include "engine/core/capped_warnings.h"
#include "engine/io/json_access.h"
#include "fuzz_support.h"
#include "data/level_data_reader.h"
#include "engine/scene/node3d.h"
#include "data/original_solid_builder.h"

using woolbane::LevelDataReader;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    const auto value = engine::JsonAccess::parse_quietly(fuzz_support::as_text(data, size), nullptr);
    if (!value) return 0;
    engine::CappedWarnings warnings("fuzz.json");
    std::string fault;
    LevelDataReader::parse_manifest(*value, "manifest.json", fault);
    if (auto list = LevelDataReader::parse_entities(nlohmann::json(*value), "entities.json", warnings, fault)) {
        for (const auto& e : list->records) {
            e.props();
            e.node_name();
        }
    }
    LevelDataReader::record_list(nlohmann::json(*value), "goals.json", "Goal", warnings, fault, LevelDataReader::check_goal);
    LevelDataReader::record_list(nlohmann::json(*value), "checkpoints.json", "Checkpoint", warnings, fault,
                                 LevelDataReader::check_checkpoint);
    woolbane::OriginalSolidBuilder::make(*value, {"Mailbox"}, "solid_boxes.json");
    return 0;
}
