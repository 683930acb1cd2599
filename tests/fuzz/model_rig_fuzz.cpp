// Fuzz harness: model rigs (worn_data.json), read from their text as the game reads them, and from a
// parsed document. A rig that reads writes out and reads back the same.
#include <nlohmann/json.hpp>

#include "models/model_rig.h"
#include "engine/io/json_access.h"
#include "fuzz_support.h"

namespace {

void check_round_trip(const woolbane::ModelRig& rig) {
    rig.rest_points();
    const nlohmann::json written = woolbane::ModelRig::to_json(rig);
    const auto back = woolbane::ModelRig::from_json(written, "again/worn_data.json");
    if (!back || woolbane::ModelRig::to_json(*back) != written) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    const std::string_view text = fuzz_support::as_text(data, size);
    if (const auto rig = woolbane::ModelRig::from_text(text, "fuzz/worn_data.json")) check_round_trip(*rig);
    const auto value = engine::JsonAccess::parse_quietly(text, nullptr);
    if (!value) return 0;
    if (const auto rig = woolbane::ModelRig::from_json(*value, "fuzz/worn_data.json")) check_round_trip(*rig);
    return 0;
}
