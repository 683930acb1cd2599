// Fuzz harness: the wolf's clip records (run data), merged as clips, sounds or both.
#include <nlohmann/json.hpp>

#include "engine/io/json_access.h"
#include "fuzz_support.h"
#include "player/tovik_run_data.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    const auto value = engine::JsonAccess::parse_quietly(fuzz_support::as_text(data, size), nullptr);
    if (!value) return 0;
    woolbane::TovikRunData run;
    run.merge_both(*value, "fuzz.json");
    run.merge_clips(*value, "fuzz.json");
    run.merge_sounds(*value, "fuzz.json");
    run.clip("run");
    run.sound(62);
    return 0;
}
