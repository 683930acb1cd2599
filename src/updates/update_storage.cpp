// The update state folder, through the per-user data folder's confined, crash-safe file operations.
#include "updates/update_storage.h"

#include <limits>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/user_data.h"
#include "updates/update_settings.h"

namespace woolbane {

using engine::JsonAccess;
using engine::UserData;
using nlohmann::json;

namespace {
// Maps bare file names into one folder of the per-user data and leaves the disk work to UserData
// and JsonAccess. State passes through read_object() and write(), and the trial record is built on
// these two; unusable content comes back as an empty object, which read_trial() turns into
// nullopt. Pack files carry their sequence in their name, converted by pack_name() and
// pack_sequence(). Only the folder name is held, so nothing read is cached between calls.
constexpr size_t MAX_SEQUENCE_DIGITS = 18;   // any more could overflow, and no sequence is that long
}

bool UpdateStorage::create() const { return UserData::make_dirs(folder_); }

std::string UpdateStorage::relative(std::string_view file) const { return folder_ + "/" + std::string(file); }

std::string UpdateStorage::absolute(std::string_view file) const {
    // Empty when UserData gives no path, so test the result before opening it.
    return UserData::absolute(relative(file)).value_or(std::string());
}

bool UpdateStorage::exists(std::string_view file) const { return UserData::exists(relative(file)); }

json UpdateStorage::read_object(std::string_view file) const {
    const std::string path = relative(file);
    if (!UserData::exists(path)) return json::object();
    std::optional<json> value = JsonAccess::read_user(path, MAX_STATE_FILE_BYTES);
    if (!value || !value->is_object()) {
        if (value) engine::Log::warning(path + ": not a JSON object; read as empty");
        return json::object();
    }
    return std::move(*value);
}

bool UpdateStorage::write(std::string_view file, const json& value) const {
    return UserData::write_text_atomic(relative(file), JsonAccess::dump(value));
}

bool UpdateStorage::remove(std::string_view file) const {
    if (!UserData::exists(relative(file))) return true;
    // False does not prove that the file is still there: the removal may have worked and only the
    // folder sync failed.
    return UserData::remove(relative(file)) && UserData::sync_dir(folder_);
}

bool UpdateStorage::rename(std::string_view from, std::string_view to) const {
    return UserData::rename(relative(from), relative(to));
}

std::vector<std::string> UpdateStorage::files() const { return UserData::list(folder_); }

std::optional<TrialRecord> UpdateStorage::read_trial() const {
    // Kept in a local because the iterators below point into it.
    const json record = read_object(TRIAL);
    const auto sequence = record.find("sequence");
    const auto started = record.find("started");
    if (sequence == record.end() || started == record.end()) return std::nullopt;
    // Sequences start at 1 here, so a default TrialRecord, with sequence 0, can be written but
    // reads back as nullopt.
    const std::optional<int64_t> seq = JsonAccess::as_int(*sequence, 1, UpdateSettings::MAX_SEQUENCE);
    const std::optional<bool> begun = JsonAccess::as_bool(*started);
    if (!seq || !begun) return std::nullopt;
    return TrialRecord{*seq, *begun};
}

bool UpdateStorage::write_trial(const TrialRecord& record) const {
    return write(TRIAL, json{{"sequence", record.sequence}, {"started", record.started}});
}

std::string UpdateStorage::pack_name(int64_t sequence) { return PACK_PREFIX + std::to_string(sequence) + PACK_SUFFIX; }

std::optional<int64_t> UpdateStorage::pack_sequence(std::string_view name) {
    const std::string_view prefix = PACK_PREFIX, suffix = PACK_SUFFIX;
    // Demands at least one digit: "content-.zip" has just the 12 characters of prefix and suffix
    // and is refused. The length test also keeps the subtraction below from wrapping.
    if (name.size() <= prefix.size() + suffix.size() || !name.starts_with(prefix) || !name.ends_with(suffix))
        return std::nullopt;
    const std::string_view digits = name.substr(prefix.size(), name.size() - prefix.size() - suffix.size());
    int64_t value = 0;
    // Checked before the length, so a long name containing a letter is still nullopt, not
    // INT64_MAX.
    for (const char c : digits) {
        if (c < '0' || c > '9') return std::nullopt;
    }
    if (digits.size() > MAX_SEQUENCE_DIGITS) return std::numeric_limits<int64_t>::max();
    // Leading zeros are accepted: "content-007.zip" gives 7, though pack_name(7) is
    // "content-7.zip".
    for (const char c : digits) value = value * 10 + (c - '0');
    return value;
}

}  // namespace woolbane
