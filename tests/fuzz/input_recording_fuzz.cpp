// Fuzz harness: input recordings, one JSON line per event. What reads writes out and reads back.
#include "engine/input/input_script.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    auto script = engine::InputScript::from_json_lines(fuzz_support::as_text(data, size), "fuzz.jsonl");
    if (!script) return 0;
    const std::string lines = script->to_json_lines();
    auto again = engine::InputScript::from_json_lines(lines, "again.jsonl");
    if (!again || again->to_json_lines() != lines) std::abort();
    return 0;
}
