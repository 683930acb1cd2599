// Fuzz harness: sectioned settings files. Whatever a file holds, what is kept writes out and reads
// back the same.
#include "engine/io/settings_file.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    const engine::SettingsFile file = engine::SettingsFile::parse(fuzz_support::as_text(data, size), "fuzz.cfg");
    const std::string once = file.serialize();
    const std::string twice = engine::SettingsFile::parse(once, "again.cfg").serialize();
    if (once != twice) std::abort();
    return 0;
}
