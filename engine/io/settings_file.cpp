// Sectioned settings files ("[section]", then "key=value" with a JSON value).
// A malformed line is skipped with one warning and the rest of the file still loads: the file is
// the user's own, and losing every setting over one bad line would be worse than losing that line.
#include "engine/io/settings_file.h"

#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/user_data.h"

namespace engine {
namespace {


// Turns settings text into a map of sections, keys and JSON values, and writes that map back as
// text. parse goes through the text line by line, while serialize prints the map in its sorted
// order, so comments, blank lines and the order of the old file are not carried over. parse and
// set test names with the same two checks, so a stored name can be written and read again. To
// change a file, call load_user_to_change, then set or erase, then save_user.
std::string_view trim(std::string_view s) {
    const auto is_space = [](char c) { return c == ' ' || c == '\t' || c == '\r' || c == '\v' || c == '\f'; };
    while (!s.empty() && is_space(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_space(s.back())) s.remove_suffix(1);
    return s;
}

// Names that survive a write and a read back unchanged.
bool valid_section(std::string_view name) {
    // trim works only at the ends and leaves '\n' alone, so line breaks are searched for as well;
    // one inside a name would split the header over two lines.
    return !name.empty() && trim(name) == name && name.find_first_of("[]\n\r") == std::string_view::npos;
}

// parse cuts a line at its first '=', so a key "a=b" with value 1 would come back as key "a" with
// the text "b=1". A first character of ';' or '#' would turn the line into a comment, and '[' into
// a header.
bool valid_key(std::string_view key) {
    return !key.empty() && trim(key) == key && key.find_first_of("=\n\r") == std::string_view::npos &&
           key.front() != ';' && key.front() != '#' && key.front() != '[';
}

}  // namespace

SettingsFile SettingsFile::parse(std::string_view text, std::string_view name_for_warnings) {
    SettingsFile file;
    const std::string name = name_for_warnings.empty() ? std::string("settings") : std::string(name_for_warnings);
    CappedWarnings warnings(name);
    // `why` names the kind of fault; `detail` (if any) follows it.
    const auto warn = [&](int line, const char* why, const std::string& detail = "") {
        warnings.warn(why, [&] { return name + ":" + std::to_string(line) + ": " + why + detail + "; line skipped"; });
    };
    // Points into file.sections_. Elements of a std::map stay where they are when others are
    // added, so it stays valid as later sections arrive.
    std::map<std::string, nlohmann::json>* section = nullptr;
    int line_no = 0;
    size_t start = text.starts_with("\xEF\xBB\xBF") ? 3 : 0;   // a byte-order mark left by an editor
    while (start < text.size()) {
        size_t end = text.find('\n', start);
        if (end == std::string_view::npos) end = text.size();
        // Trimming also drops the '\r' that CRLF files leave before each '\n'.
        const std::string_view line = trim(text.substr(start, end - start));
        start = end + 1;
        ++line_no;
        if (line.empty() || line.front() == ';' || line.front() == '#') continue;
        if (line.front() == '[') {
            // A header with no closing ']' becomes an empty name, so "[", "[]" and "[video" all
            // fail the same check. "[ video ]" fails too, because of its inner blanks.
            const std::string_view inner = line.size() >= 2 && line.back() == ']' ? line.substr(1, line.size() - 2) : "";
            if (!valid_section(inner)) {
                warn(line_no, "malformed section header");
                section = nullptr;   // keys up to the next good header have no section to go to
                continue;
            }
            // A section that appears twice is merged into one, and a header without keys still
            // creates its section.
            section = &file.sections_[std::string(inner)];
            continue;
        }
        // Only the first '=' separates, so a value may hold more of them: title="a=b" gives the
        // key title and the string a=b.
        const size_t eq = line.find('=');
        if (eq == std::string_view::npos) {
            warn(line_no, "expected key=value");
            continue;
        }
        const std::string_view key = trim(line.substr(0, eq));
        if (!valid_key(key)) {
            warn(line_no, "empty or malformed key");
            continue;
        }
        if (!section) {
            warn(line_no, "key outside a section");
            continue;
        }
        std::string why;
        std::optional<nlohmann::json> value = JsonAccess::parse_quietly(trim(line.substr(eq + 1)), &why,
                                                                        DataLimits::SETTINGS_BYTES);
        // A bad value leaves an earlier one in place: after "a=1", a line "a=oops" changes
        // nothing, while "a=2" replaces the 1.
        if (!value) {
            warn(line_no, "value is not valid JSON", ": '" + std::string(key) + "' (" + why + ")");
            continue;
        }
        (*section)[std::string(key)] = std::move(*value);
    }
    return file;
}

SettingsFile SettingsFile::load_user(std::string_view relative_path) {
    const std::optional<std::string> text = UserData::read_text(relative_path, DataLimits::SETTINGS_BYTES);
    if (!text) return SettingsFile{};
    return parse(*text, relative_path);
}

std::optional<SettingsFile> SettingsFile::load_user_to_change(std::string_view relative_path) {
    // Existence is asked first because read_text gives nullopt both for a missing file and for one
    // that it cannot read or that is over the limit.
    if (!UserData::exists(relative_path)) return SettingsFile{};
    const std::optional<std::string> text = UserData::read_text(relative_path, DataLimits::SETTINGS_BYTES);
    if (!text) return std::nullopt;
    return parse(*text, relative_path);
}

bool SettingsFile::save_user(std::string_view relative_path) const {
    return UserData::write_text_atomic(relative_path, serialize());
}

std::string SettingsFile::serialize() const {
    std::string out;
    for (const auto& [section, keys] : sections_) {
        // The blank line goes between sections, not before the first.
        if (!out.empty()) out += '\n';
        out += "[" + section + "]\n";
        for (const auto& [key, value] : keys) {
            // One line per value (dump without indent never breaks lines); bad UTF-8 is replaced
            // rather than thrown over.
            out += key + "=" + value.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
        }
    }
    return out;
}

bool SettingsFile::has(const std::string& section, const std::string& key) const { return get(section, key) != nullptr; }

// Looks up with find, so asking never creates a section or key. The pointer leads into the map:
// set on the same key changes the value behind it, and erase leaves it dangling.
const nlohmann::json* SettingsFile::get(const std::string& section, const std::string& key) const {
    const auto s = sections_.find(section);
    if (s == sections_.end()) return nullptr;
    const auto k = s->second.find(key);
    return k == s->second.end() ? nullptr : &k->second;
}

nlohmann::json SettingsFile::get_or(const std::string& section, const std::string& key,
                                    const nlohmann::json& fallback) const {
    const nlohmann::json* value = get(section, key);
    // A stored JSON null counts as present and is returned instead of the fallback. The type is
    // not compared with the fallback's either.
    return value ? *value : fallback;
}

bool SettingsFile::set(const std::string& section, const std::string& key, nlohmann::json value) {
    // A discarded value is what nlohmann::json yields for a failed parse without exceptions;
    // dumped, it would not be JSON that parse could read back.
    if (!valid_section(section) || !valid_key(key) || value.is_discarded()) {
        Log::warning("SettingsFile: cannot store '" + section + "'/'" + key + "': not a valid section or key name");
        return false;
    }
    sections_[section][key] = std::move(value);
    return true;
}

// Removing the last key keeps the empty section, so has_section stays true and serialize still
// writes its header.
void SettingsFile::erase(const std::string& section, const std::string& key) {
    const auto s = sections_.find(section);
    if (s != sections_.end()) s->second.erase(key);
}

bool SettingsFile::has_section(const std::string& section) const { return sections_.count(section) != 0; }

}  // namespace engine
