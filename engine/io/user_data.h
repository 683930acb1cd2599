#pragma once
// The per-user data folder: $WOOLBANE_USER_DIR, else $XDG_DATA_HOME/woolbane, else
// ~/.local/share/woolbane. Paths given here are relative to that folder and confined to it.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/data_limits.h"

namespace engine {

class UserData {
public:
    static std::string root();                               // absolute folder path (created on demand)
    static void set_root_for_tests(const std::string& dir);  // overrides the environment; "" clears it
    // Absolute path of a relative user path; nullopt when the relative path escapes the folder
    // (same rules as ResourceFS::confine). "" names the folder itself.
    static std::optional<std::string> absolute(std::string_view relative);

    static bool exists(std::string_view relative);
    // nullopt when missing, unreadable or larger than max_bytes (refused without reading it all;
    // that case logs one warning).
    static std::optional<std::string> read_text(std::string_view relative,
                                                size_t max_bytes = DataLimits::DATA_FILE_BYTES);
    // Crash-safe: writes "<name>.tmp", fsyncs it, renames it over the file, fsyncs the folder.
    // Creates the parent folders inside the user folder when they are missing.
    static bool write_text_atomic(std::string_view relative, std::string_view content);
    static bool rename(std::string_view from, std::string_view to);   // replaces `to`; see CrashSafeFile::rename
    // Removes a file or an empty folder; true when nothing is left at the path (also when it was absent).
    static bool remove(std::string_view relative);
    static bool make_dirs(std::string_view relative);
    static std::vector<std::string> list(std::string_view relative_dir);   // names, sorted; empty when missing
    static std::optional<uint64_t> file_size(std::string_view relative);
    static bool sync_dir(std::string_view relative_dir);
};

// Crash-safe file writing on absolute paths (used by UserData and by tools).
class CrashSafeFile {
public:
    // "<path>.tmp" written and fsynced, renamed over <path>, folder fsynced. False on any failure;
    // the old file is never replaced by a partial one. A ".tmp" left by an earlier crash is simply
    // overwritten; after a failure the ".tmp" may stay behind (the next write replaces it).
    static bool write(const std::string& path, std::string_view content);
    // The two halves of write(), for callers that move other files in between (a save slot moves
    // its old file to ".bak" first): write_temp writes and fsyncs "<path>.tmp"; commit_temp renames
    // it over <path> and fsyncs the folder.
    static bool write_temp(const std::string& path, std::string_view content);
    static bool commit_temp(const std::string& path);
    static std::string temp_path(const std::string& path) { return path + ".tmp"; }
    // rename(2) that replaces `to`, then fsyncs the folder of `to` (and of `from` when different).
    static bool rename(const std::string& from, const std::string& to);
    static bool fsync_file(const std::string& path);
    static bool fsync_dir(const std::string& dir);

    // Test hook: simulated failures for every write_temp/commit_temp/write/rename (and so every
    // UserData write and rename) until cleared. Process-wide; tests set it through ScopedTestFault.
    //   fail_write_after_bytes: the temp file gets only this many bytes, then the write fails
    //                           (what a crash or a full disk mid-write leaves behind).
    //   fail_fsync:             fsync of the temp file fails.
    //   fail_rename_if:         a rename whose (from, to) makes this return true fails, touching
    //                           nothing; e.g. [](auto& from, auto&) { return from.ends_with(".tmp"); }
    //                           fails only the final move of a save.
    struct TestFault {
        std::optional<size_t> fail_write_after_bytes;
        bool fail_fsync = false;
        std::function<bool(const std::string& from, const std::string& to)> fail_rename_if;

        static TestFault write_stops_after(size_t bytes) {
            TestFault f;
            f.fail_write_after_bytes = bytes;
            return f;
        }
        static TestFault fsync_fails() {
            TestFault f;
            f.fail_fsync = true;
            return f;
        }
        // Only the move of a ".tmp" file into place fails; other renames (to ".bak") still work.
        static TestFault final_move_fails() {
            TestFault f;
            f.fail_rename_if = [](const std::string& from, const std::string&) { return from.ends_with(".tmp"); };
            return f;
        }
    };
    static void set_test_fault(TestFault fault);
    static void clear_test_fault();
    class ScopedTestFault {
    public:
        explicit ScopedTestFault(TestFault fault) { set_test_fault(std::move(fault)); }
        ~ScopedTestFault() { clear_test_fault(); }
        ScopedTestFault(const ScopedTestFault&) = delete;
        ScopedTestFault& operator=(const ScopedTestFault&) = delete;
    };
};

}  // namespace engine
