#pragma once
// UpdateStorage: the update state folder inside the per-user data folder: the envelopes
// `active.json` and `previous.json`, the trial record `trial.json`, the packs `content-<sequence>.zip`
// and the pack being downloaded, `download.part`. State files are written crash-safely (a temporary
// file flushed to disk, renamed over the old one, the folder synced).
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/io/data_limits.h"

namespace woolbane {

// The trial of the last installed pack: whether a start of it has begun without being confirmed.
struct TrialRecord {
    int64_t sequence = 0;
    bool started = false;
    bool operator==(const TrialRecord&) const = default;
};

class UpdateStorage {
public:
    static constexpr const char* ACTIVE = "active.json";
    static constexpr const char* PREVIOUS = "previous.json";
    static constexpr const char* TRIAL = "trial.json";
    static constexpr const char* DOWNLOAD = "download.part";
    static constexpr const char* PACK_PREFIX = "content-";
    static constexpr const char* PACK_SUFFIX = ".zip";
    static constexpr const char* TEMPORARY_SUFFIX = ".tmp";   // a state file being written
    static constexpr size_t MAX_STATE_FILE_BYTES = engine::DataLimits::UPDATE_STATE_BYTES;

    // `folder` is relative to the per-user data folder.
    explicit UpdateStorage(std::string folder = "updates") : folder_(std::move(folder)) {}

    const std::string& folder() const { return folder_; }
    // Creates the folder with any missing parents.
    bool create() const;
    // "<folder>/<file>", relative to the per-user data folder.
    std::string relative(std::string_view file) const;
    // The absolute path of a file of the folder (packs are opened and mounted by it).
    std::string absolute(std::string_view file) const;

    bool exists(std::string_view file) const;
    // A state file's JSON object; an empty object when it is missing, unreadable or not an object
    // (the last two with a warning).
    nlohmann::json read_object(std::string_view file) const;
    bool write(std::string_view file, const nlohmann::json& value) const;
    // Also true when the file was not there; the folder is synced, so a removal survives a crash.
    bool remove(std::string_view file) const;
    bool rename(std::string_view from, std::string_view to) const;
    std::vector<std::string> files() const;

    // nullopt when trial.json is missing or holds no trial record.
    std::optional<TrialRecord> read_trial() const;
    bool write_trial(const TrialRecord& record) const;

    static std::string pack_name(int64_t sequence);
    // The number of a pack file's name, "content-" + decimal digits + ".zip"; nullopt for other
    // names. Numbers too long for any sequence read as INT64_MAX.
    static std::optional<int64_t> pack_sequence(std::string_view name);

private:
    std::string folder_;
};

}  // namespace woolbane
