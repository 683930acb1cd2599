#pragma once
// One save slot file on disk: the wrapper {"payload": record text, "sha256": its digest}, read with
// a size cap and written crash-safely. A write goes to "<file>.tmp", is flushed to disk, the old
// file becomes "<file>.bak", the ".tmp" file takes its place and the folder is flushed, so that a
// crash at any point leaves either the old file or, when the old one is already ".bak", its backup.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/io/data_limits.h"
#include "save/save_error.h"

namespace woolbane {

class SlotFile {
public:
    SlotFile() = delete;

    static constexpr uint64_t MAX_BYTES = engine::DataLimits::SAVE_SLOT_BYTES;   // a file of exactly 1 MiB is read

    // The wrapper text for a payload.
    static std::string wrap(std::string_view payload);

    // The parsed payload of the wrapper file at a user-data path. Nothing for a missing file (no
    // message); nothing and one warning naming the file for one that is unreadable, over MAX_BYTES,
    // not a wrapper, with a digest that differs (upper case differs too) or a payload that is not JSON.
    static std::optional<nlohmann::json> read_payload(const std::string& relative);

    // Writes a wrapper text (refused with INVALID_DATA above MAX_BYTES, touching nothing). On a
    // failed final move the ".bak" file is moved back in place. With `rotate_old` false the old
    // file is not made the backup: the new file replaces it and ".bak" is left alone. File failures
    // can be simulated with engine::CrashSafeFile::ScopedTestFault.
    static SaveError write(const std::string& relative, std::string_view wrapper_text, bool rotate_old = true);

    static std::string backup_path(const std::string& relative) { return relative + ".bak"; }
};

}  // namespace woolbane
