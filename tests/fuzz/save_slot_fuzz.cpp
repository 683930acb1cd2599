// Fuzz harness: a save slot file as it lies on disk, read through the save service.
#include <nlohmann/json.hpp>

#include "engine/io/user_data.h"
#include "fuzz_support.h"
#include "save/original_progress.h"
#include "save/save_files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    static const bool ready = [] {
        engine::UserData::set_root_for_tests(fuzz_support::scratch_dir() + "/user");
        return engine::UserData::make_dirs("saves");
    }();
    if (!ready) std::abort();
    fuzz_support::write_file(fuzz_support::scratch_dir() + "/user/saves/slot_1.json", fuzz_support::as_text(data, size));
    woolbane::SaveFiles::reset_for_tests();
    woolbane::OriginalProgress::reset_for_tests();
    const nlohmann::json record = woolbane::SaveFiles::read_slot(1);
    if (!record.is_object()) std::abort();   // a valid record or an empty map, never anything else
    if (!record.empty()) {
        woolbane::SaveFiles::slot_description(record);
        woolbane::SaveFiles::latest_slot();
    }
    return 0;
}
