// The per-user data folder: where it is, and confined file operations inside it.
#include "engine/io/user_data.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <mutex>

#include "engine/core/log.h"
#include "engine/io/bounded_file.h"
#include "engine/io/resource_fs.h"

namespace engine {
namespace fs = std::filesystem;
namespace {

// Maps paths relative to the per-user folder to absolute ones and runs file operations on them.
// The operations get their path from absolute, which asks root each time, so a new test root or
// environment value counts from the next call. Writes and renames go on to CrashSafeFile, while
// the other changes use std::filesystem with error codes and report failure through their result.
// The mutex guards only the test root.
std::mutex g_user_data_mutex;
// Empty means that no override is set and default_root decides.
std::string g_test_root;

std::string env_or_empty(const char* name) {
    // An unset variable and an empty one look the same to the caller. The text is copied at once,
    // since getenv's pointer may not outlive a later change of the environment.
    const char* value = std::getenv(name);
    return value ? std::string(value) : std::string();
}

std::string default_root() {
    // This override is used whole, with no subfolder added, and may be relative because root()
    // makes it absolute.
    std::string dir = env_or_empty("WOOLBANE_USER_DIR");
    if (!dir.empty()) return dir;
    const std::string xdg = env_or_empty("XDG_DATA_HOME");
    // The XDG rules say a relative XDG_DATA_HOME is to be ignored.
    if (!xdg.empty() && xdg.front() == '/') return xdg + "/woolbane";
    const std::string home = env_or_empty("HOME");
    if (!home.empty()) return home + "/.local/share/woolbane";
    return (fs::temp_directory_path() / "woolbane").string();
}

}  // namespace

std::string UserData::root() {
    std::string dir;
    {
        // Held only for the copy, so the file system work below runs without the lock.
        std::lock_guard lock(g_user_data_mutex);
        dir = g_test_root;
    }
    if (dir.empty()) dir = default_root();
    std::error_code ec;
    // Normalizing keeps a trailing slash, which the loop below strips so that absolute can add its
    // own; "/" alone is left as it is.
    dir = fs::absolute(dir, ec).lexically_normal().string();
    while (dir.size() > 1 && dir.back() == '/') dir.pop_back();
    if (!fs::is_directory(dir, ec)) {
        fs::create_directories(dir, ec);
        // The path is returned even when creation fails; the failure then shows in the operation
        // that uses it.
        if (ec) Log::warning("UserData: cannot create '" + dir + "': " + ec.message());
    }
    return dir;
}

void UserData::set_root_for_tests(const std::string& dir) {
    std::lock_guard lock(g_user_data_mutex);
    g_test_root = dir;
}

std::optional<std::string> UserData::absolute(std::string_view relative) {
    // Handled before confine, which refuses an empty path.
    if (relative.empty() || relative == ".") return root();
    const std::optional<std::string> confined = ResourceFS::confine(relative);
    if (!confined) {
        Log::warning("UserData: refused path '" + std::string(relative) + "'");
        return std::nullopt;
    }
    // With the root "/tmp/u", "saves//a.json" is confined to "saves/a.json" and gives
    // "/tmp/u/saves/a.json".
    return root() + "/" + *confined;
}

bool UserData::exists(std::string_view relative) {
    const std::optional<std::string> path = absolute(relative);
    std::error_code ec;
    return path && fs::exists(*path, ec);
}

std::optional<std::string> UserData::read_text(std::string_view relative, size_t max_bytes) {
    const std::optional<std::string> path = absolute(relative);
    if (!path) return std::nullopt;
    return BoundedFile::read(*path, max_bytes, "UserData: '" + std::string(relative) + "'");
}

bool UserData::write_text_atomic(std::string_view relative, std::string_view content) {
    const std::optional<std::string> path = absolute(relative);
    // An empty name stands for the root folder, which is no target for a file write.
    if (!path || relative.empty()) return false;
    std::error_code ec;
    const fs::path parent = fs::path(*path).parent_path();
    if (!fs::is_directory(parent, ec)) {
        fs::create_directories(parent, ec);
        if (ec) {
            Log::warning("UserData: cannot create '" + parent.string() + "': " + ec.message());
            return false;
        }
    }
    return CrashSafeFile::write(*path, content);
}

bool UserData::rename(std::string_view from, std::string_view to) {
    const std::optional<std::string> a = absolute(from);
    const std::optional<std::string> b = absolute(to);
    // Both names must pass before anything moves. Unlike write_text_atomic, this does not create
    // the folder of `to`.
    if (!a || !b || from.empty() || to.empty()) return false;
    return CrashSafeFile::rename(*a, *b);
}

bool UserData::remove(std::string_view relative) {
    const std::optional<std::string> path = absolute(relative);
    if (!path || relative.empty()) return false;
    std::error_code ec;
    // The return value is false for an absent path too, so only the error code tells a real
    // failure, such as a folder that is not empty.
    fs::remove(*path, ec);
    if (ec) {
        Log::warning("UserData: cannot remove '" + std::string(relative) + "': " + ec.message());
        return false;
    }
    return true;
}

bool UserData::make_dirs(std::string_view relative) {
    const std::optional<std::string> path = absolute(relative);
    if (!path) return false;
    std::error_code ec;
    fs::create_directories(*path, ec);
    // Asks for the end state, because create_directories returns false when the folder was already
    // there.
    return fs::is_directory(*path, ec);
}

std::vector<std::string> UserData::list(std::string_view relative_dir) {
    std::vector<std::string> names;
    const std::optional<std::string> path = absolute(relative_dir);
    if (!path) return names;
    std::error_code ec;
    // Stepping with increment(ec) makes an error end the loop instead of throwing; names gathered
    // until then are still returned. Subfolders are listed but not entered.
    for (fs::directory_iterator it(*path, ec), end; !ec && it != end; it.increment(ec)) {
        names.push_back(it->path().filename().string());
    }
    std::sort(names.begin(), names.end());
    return names;
}

std::optional<uint64_t> UserData::file_size(std::string_view relative) {
    const std::optional<std::string> path = absolute(relative);
    if (!path) return std::nullopt;
    std::error_code ec;
    const uintmax_t size = fs::file_size(*path, ec);
    // On an error the size is the largest uintmax_t, so it must not be used before this check.
    if (ec) return std::nullopt;
    return uint64_t(size);
}

bool UserData::sync_dir(std::string_view relative_dir) {
    const std::optional<std::string> path = absolute(relative_dir);
    // remove() does not sync the folder it changes; this call can follow it when the removal has
    // to last through a crash.
    return path && CrashSafeFile::fsync_dir(*path);
}

}  // namespace engine
