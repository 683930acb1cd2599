// Fuzz harness: model rigs (worn_data.json). A rig that reads writes out and reads back the same.
#include <nlohmann/json.hpp>

#include "cinematics/model_rig.h"
#include "engine/io/json_access.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    const auto value = engine::JsonAccess::parse_quietly(fuzz_support::as_text(data, size), nullptr);
    if (!value) return 0;
    const auto rig = woolbane::ModelRig::from_json(*value, "fuzz/worn_data.json");
    if (!rig) return 0;
    rig->rest_points();
    const nlohmann::json written = woolbane::ModelRig::to_json(*rig);
    const auto back = woolbane::ModelRig::from_json(written, "again/worn_data.json");
    if (!back || woolbane::ModelRig::to_json(*back) != written) std::abort();
    return 0;
}
