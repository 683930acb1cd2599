// Reading and crash-safe writing of save slot files.
#include "save/slot_file.h"

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/crypto/sha256.h"
#include "engine/io/json_access.h"
#include "engine/io/user_data.h"

namespace woolbane {

namespace {

// Turns a record text into a digest-checked wrapper and moves it to and from disk. wrap and
// read_payload mirror each other: the digest covers the exact payload text, which is parsed only
// after the digest has matched. write expects a text that is already wrapped and works in a fixed
// order: temporary file, backup, final name. No state is kept between calls.
std::string folder_of(const std::string& relative) {
    const size_t slash = relative.rfind('/');
    return slash == std::string::npos ? std::string() : relative.substr(0, slash);
}

void warn(const std::string& relative, std::string_view reason) {
    engine::Log::warning("Save slot " + relative + " ignored: " + std::string(reason));
}

}  // namespace

std::string SlotFile::wrap(std::string_view payload) {
    const nlohmann::json wrapper = {{"payload", payload}, {"sha256", engine::Sha256::hex(payload)}};
    // With the replace handler, dump writes a replacement character for invalid UTF-8, where the
    // default handler would throw.
    return wrapper.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
}

std::optional<nlohmann::json> SlotFile::read_payload(const std::string& relative) {
    if (!engine::UserData::exists(relative)) return std::nullopt;
    const auto size = engine::UserData::file_size(relative);
    if (!size) {
        warn(relative, "it cannot be read");
        return std::nullopt;
    }
    // Refused by its size before any of its text is loaded.
    if (*size > MAX_BYTES) {
        warn(relative, "it is larger than 1 MiB");
        return std::nullopt;
    }
    const auto text = engine::UserData::read_text(relative, MAX_BYTES);
    if (!text) {
        warn(relative, "it cannot be read");
        return std::nullopt;
    }
    // Tested again on the text in hand, since the file may have changed after its size was asked.
    if (text->size() > MAX_BYTES) {
        warn(relative, "it is larger than 1 MiB");
        return std::nullopt;
    }
    const std::optional<nlohmann::json> parsed = engine::JsonAccess::parse_quietly(*text, nullptr, MAX_BYTES);
    if (!parsed || !parsed->is_object()) {
        warn(relative, "it is not a save file");
        return std::nullopt;
    }
    const nlohmann::json& wrapper = *parsed;
    const auto payload = wrapper.find("payload");
    if (payload == wrapper.end() || !payload->is_string()) {
        warn(relative, "field payload is not text");
        return std::nullopt;
    }
    const std::string& payload_text = payload->get_ref<const std::string&>();
    const auto digest = wrapper.find("sha256");
    // The digest is taken over the unescaped payload string, so other spacing in the wrapper does
    // no harm, while one changed payload character does.
    if (digest == wrapper.end() || !digest->is_string() ||
        digest->get_ref<const std::string&>() != engine::Sha256::hex(payload_text)) {
        warn(relative, "field sha256 does not match the payload");
        return std::nullopt;
    }
    // Any JSON value passes, so a payload of [] is returned too; the layout of the record is not
    // checked here.
    std::optional<nlohmann::json> record = engine::JsonAccess::parse_quietly(payload_text, nullptr, MAX_BYTES);
    if (!record) {
        warn(relative, "field payload is not JSON");
        return std::nullopt;
    }
    return record;
}

SaveError SlotFile::write(const std::string& relative, std::string_view wrapper_text, bool rotate_old) {
    using engine::CrashSafeFile;
    using engine::UserData;
    if (wrapper_text.size() > MAX_BYTES) {
        engine::Log::warning("Save slot " + relative + " not written: it would be larger than 1 MiB");
        return SaveError::INVALID_DATA;
    }

    const std::string folder = folder_of(relative);
    if (!folder.empty() && !UserData::make_dirs(folder)) return SaveError::CANT_CREATE_FOLDER;
    const auto absolute = UserData::absolute(relative);
    if (!absolute) return SaveError::CANT_WRITE_TEMPORARY;

    // "<file>.tmp" is written and flushed to disk before anything else is touched.
    if (!CrashSafeFile::write_temp(*absolute, wrapper_text)) return SaveError::CANT_WRITE_TEMPORARY;

    const std::string backup = backup_path(relative);
    // Also false when there is no old file yet, so a first save skips the backup step.
    const bool rotated = rotate_old && UserData::exists(relative);
    if (rotated) {
        if (UserData::exists(backup)) UserData::remove(backup);  // a failure is ignored: the move replaces it
        if (!UserData::rename(relative, backup)) return SaveError::CANT_MOVE_OLD;
    }
    // Each move flushes the folder, so the new name is on disk once this succeeds.
    if (!CrashSafeFile::commit_temp(*absolute)) {
        // Tests rotate_old rather than rotated, so a backup from an earlier save is also moved
        // into place when the main file was already missing.
        if (rotate_old && UserData::exists(backup)) UserData::rename(backup, relative);
        return SaveError::CANT_MOVE_NEW;
    }
    return SaveError::OK;
}

}  // namespace woolbane
