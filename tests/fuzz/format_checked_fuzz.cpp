// Fuzz harness: checked formatting of patterns that come from data (translations, content packs).
#include "engine/core/format_checked.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    const std::string_view pattern = fuzz_support::as_text(data, size);
    engine::format_checked(pattern);
    engine::format_checked(pattern, 42);
    engine::format_checked(pattern, -7, 2.5, "text");
    engine::format_checked(pattern, std::string(pattern), 1e300, int64_t(INT64_MIN));
    return 0;
}
