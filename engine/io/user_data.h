#pragma once
// The per-user data folder: $WOOLBANE_USER_DIR, else $XDG_DATA_HOME/woolbane, else
// ~/.local/share/woolbane. Paths given here are relative to that folder and confined to it.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UserData {
public:
    static std::string root();                               // absolute folder path (created on demand)
    static void set_root_for_tests(const std::string& dir);  // overrides the environment
    // Absolute path of a relative user path; nullopt when the relative path escapes the folder.
    static std::optional<std::string> absolute(std::string_view relative);

    static bool exists(std::string_view relative);
    static std::optional<std::string> read_text(std::string_view relative, size_t max_bytes = SIZE_MAX);
    // Crash-safe: writes "<name>.tmp", fsyncs it, renames it over the file, fsyncs the folder.
    static bool write_text_atomic(std::string_view relative, std::string_view content);
    static bool rename(std::string_view from, std::string_view to);   // replaces `to`
    static bool remove(std::string_view relative);
    static bool make_dirs(std::string_view relative);
    static std::vector<std::string> list(std::string_view relative_dir);
    static std::optional<uint64_t> file_size(std::string_view relative);
    static bool sync_dir(std::string_view relative_dir);
};

// Crash-safe file writing on absolute paths (used by UserData and by tools).
class CrashSafeFile {
public:
    // "<path>.tmp" written and fsynced, renamed over <path>, folder fsynced. False on any failure;
    // the old file is never replaced by a partial one.
    static bool write(const std::string& path, std::string_view content);
    static bool fsync_file(const std::string& path);
    static bool fsync_dir(const std::string& dir);
};

}  // namespace engine
