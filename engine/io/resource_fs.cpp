// Packaged resources over PhysFS: the content root folder, with content packs mounted ahead of it.
// Reads may come from the background scene loader, so the mount state sits behind a shared lock:
// reads share it, init/mount/shutdown take it alone.
#include "engine/io/resource_fs.h"

#include <physfs.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <filesystem>
#include <mutex>
#include <shared_mutex>

#include "engine/core/log.h"
#include "engine/io/bounded_file.h"

namespace engine {
namespace {

// Guards g_initialized, g_root, g_packs and the PhysFS mounts behind them; the two atomics can be
// read without it. std::shared_mutex is not recursive, so code that holds it must use the _locked
// helpers and not the public functions that lock again.
std::shared_mutex g_resource_mutex;
bool g_initialized = false;
std::string g_root;                 // absolute path of the mounted content root, "" when none
std::vector<std::string> g_packs;   // mounted packs, oldest first
std::atomic<uint64_t> g_generation{1};   // moves on whenever what a path reads may have changed
std::atomic<bool> g_mount_fails{false};   // a test's ScopedMountFailure

std::string physfs_error() {
    // Fetching the code also clears it in PhysFS, so call this once per failure and on the thread
    // that failed.
    return PHYSFS_getErrorByCode(PHYSFS_getLastErrorCode());
}

// Extensions tried, in order, for an extension-less resource path of each kind.
std::vector<std::string_view> extensions_for(ResourceKind kind) {
    // The order is a priority: a sound named "step" is looked up as step.wav and then step.ogg.
    switch (kind) {
        case ResourceKind::Scene: return {".scene.json"};
        case ResourceKind::Mesh: return {".wmesh"};
        case ResourceKind::Clips: return {".wclips"};
        case ResourceKind::Texture: return {".png"};
        case ResourceKind::Sound: return {".wav", ".ogg"};
        case ResourceKind::Any: return {};
    }
    return {};
}

bool has_extension(std::string_view path) {
    // Only the last path part counts, so the dot in "v1.2/hut" does not make "hut" a name with an
    // extension. Any later dot does: "hut.v2" is taken as complete and gets no extension added.
    const size_t slash = path.rfind('/');
    const std::string_view name = slash == std::string_view::npos ? path : path.substr(slash + 1);
    const size_t dot = name.find('.');
    return dot != std::string_view::npos && dot > 0;   // a leading dot names a hidden file, not an extension
}

// Callers hold at least the shared lock.
bool exists_locked(const std::string& confined) {
    return g_initialized && PHYSFS_exists(confined.c_str()) != 0;
}

void warn_too_large(const std::string& path, size_t max_bytes) {
    Log::warning("ResourceFS: '" + path + "' is larger than " + std::to_string(max_bytes) + " bytes; not read");
}

template <typename Bytes>
std::optional<Bytes> read_locked(std::string_view path, size_t max_bytes) {
    // The path is confined here, so read_text() and read_bytes() pass on what they were given. The
    // caller holds the lock across the whole read, which keeps the archive mounted while the file
    // is open.
    const std::optional<std::string> confined = ResourceFS::confine(path);
    if (!confined) {
        Log::warning("ResourceFS: refused path '" + std::string(path) + "'");
        return std::nullopt;
    }
    if (!g_initialized) return std::nullopt;
    PHYSFS_File* file = PHYSFS_openRead(confined->c_str());
    // A file that does not open gives nullopt silently; the warnings below are for files that
    // exist but cannot be used.
    if (!file) return std::nullopt;
    Bytes out;
    const PHYSFS_sint64 length = PHYSFS_fileLength(file);
    // PhysFS reports -1 for an unknown length, so the sign is tested before the unsigned
    // comparison, in which -1 would be huge.
    if (length > 0 && PHYSFS_uint64(length) > max_bytes) {
        PHYSFS_close(file);
        warn_too_large(*confined, max_bytes);
        return std::nullopt;
    }
    if (length > 0) out.reserve(size_t(length));
    std::array<char, 64 * 1024> chunk;
    bool failed = false;
    bool too_large = false;
    for (;;) {
        const PHYSFS_sint64 got = PHYSFS_readBytes(file, chunk.data(), chunk.size());
        // Must precede the size sum, where a negative count cast to size_t would wrap.
        if (got < 0) { failed = true; break; }
        // A length the archive does not know (or one that grew) is held to the limit as it is read.
        if (out.size() + size_t(got) > max_bytes) { too_large = true; break; }
        out.insert(out.end(), chunk.data(), chunk.data() + got);
        // A short read is either the end or an error, and PHYSFS_eof() tells which. A file of
        // exactly 128 KiB takes two full chunks and a third read of 0 bytes. An empty file ends on
        // the first pass and gives an empty result, not nullopt.
        if (PHYSFS_uint64(got) < chunk.size()) {
            failed = PHYSFS_eof(file) == 0;
            break;
        }
    }
    PHYSFS_close(file);
    if (too_large) {
        warn_too_large(*confined, max_bytes);
        return std::nullopt;
    }
    if (failed) {
        Log::warning("ResourceFS: could not read '" + *confined + "': " + physfs_error());
        return std::nullopt;
    }
    return out;
}

}  // namespace

bool ResourceFS::init(const std::string& content_root) {
    std::unique_lock lock(g_resource_mutex);
    // Moves on before anything is tried, so failed and repeated calls count as well. A cache keyed
    // on generation() may reload needlessly but does not miss a change.
    ++g_generation;
    if (!g_initialized) {
        // PhysFS may already be running in this process, in which case it is used as it is.
        if (!PHYSFS_isInit() && !PHYSFS_init(nullptr)) {
            Log::error("ResourceFS: PhysFS could not start: " + physfs_error());
            return false;
        }
        g_initialized = true;
    }
    std::error_code ec;
    // The normalised form without trailing slashes is what the comparison below relies on:
    // "content/" and "./content" give the same root and are not mounted twice.
    std::string root = std::filesystem::absolute(content_root, ec).lexically_normal().string();
    if (ec) root = content_root;
    while (root.size() > 1 && root.back() == '/') root.pop_back();
    if (root == g_root) return true;
    if (!g_root.empty()) {
        PHYSFS_unmount(g_root.c_str());
        // Cleared before the new mount is tried, so if that fails initialized() reports false
        // instead of naming a folder that is no longer in use.
        g_root.clear();
    }
    // append=1: the folder sits behind every pack, mounted or still to come.
    if (!PHYSFS_mount(root.c_str(), nullptr, 1)) {
        Log::error("ResourceFS: cannot mount content root '" + root + "': " + physfs_error());
        return false;
    }
    g_root = root;
    return true;
}

void ResourceFS::shutdown() {
    std::unique_lock lock(g_resource_mutex);
    ++g_generation;
    if (!g_initialized) return;
    // This drops every mount, so the records below are emptied with it. A later init() brings back
    // only the root; packs must be mounted again.
    PHYSFS_deinit();
    g_initialized = false;
    g_root.clear();
    g_packs.clear();
}

uint64_t ResourceFS::generation() { return g_generation.load(); }

bool ResourceFS::initialized() {
    std::shared_lock lock(g_resource_mutex);
    // Needs both: PhysFS can be running while no content root is mounted.
    return g_initialized && !g_root.empty();
}

const std::string& ResourceFS::content_root() {
    std::shared_lock lock(g_resource_mutex);
    return g_root;
}

bool ResourceFS::mount_pack(const std::string& zip_path) {
    std::unique_lock lock(g_resource_mutex);
    ++g_generation;
    if (!g_initialized) {
        Log::warning("ResourceFS: cannot mount pack '" + zip_path + "' before init");
        return false;
    }
    // Packs are matched by the exact string. Mounting one again succeeds without moving it, so its
    // priority stays where the first mount put it; to raise it, unmount it first.
    if (std::find(g_packs.begin(), g_packs.end(), zip_path) != g_packs.end()) return true;
    // Checked after the duplicate test, so a pack that is already mounted still reports success
    // during a simulated failure.
    if (g_mount_fails.load()) {
        Log::warning("ResourceFS: cannot mount pack '" + zip_path + "': refused by a test");
        return false;
    }
    // append=0: the pack goes ahead of everything mounted so far, so later packs win.
    if (!PHYSFS_mount(zip_path.c_str(), nullptr, 0)) {
        Log::warning("ResourceFS: cannot mount pack '" + zip_path + "': " + physfs_error());
        return false;
    }
    g_packs.push_back(zip_path);
    return true;
}

bool ResourceFS::unmount_pack(const std::string& zip_path) {
    std::unique_lock lock(g_resource_mutex);
    ++g_generation;
    const auto it = std::find(g_packs.begin(), g_packs.end(), zip_path);
    if (it == g_packs.end()) return false;
    // PhysFS refuses while a file from the archive is open. The pack then stays in g_packs, which
    // keeps the list equal to what is mounted.
    if (!PHYSFS_unmount(zip_path.c_str())) {
        Log::warning("ResourceFS: cannot unmount pack '" + zip_path + "': " + physfs_error());
        return false;
    }
    g_packs.erase(it);
    return true;
}

ResourceFS::ScopedMountFailure::ScopedMountFailure() { g_mount_fails = true; }
ResourceFS::ScopedMountFailure::~ScopedMountFailure() { g_mount_fails = false; }

std::vector<std::string> ResourceFS::mounted_packs() {
    std::shared_lock lock(g_resource_mutex);
    return g_packs;
}

std::optional<std::string> ResourceFS::confine(std::string_view path) {
    // Resource paths are relative to the mounts, so an absolute path is refused rather than
    // stripped.
    if (path.empty() || path.front() == '/') return std::nullopt;
    std::string out;
    out.reserve(path.size());
    size_t start = 0;
    // `<=` lets a trailing slash end in one last empty part, which is skipped: "levels/" becomes
    // "levels", and "a//./b" becomes "a/b".
    while (start <= path.size()) {
        size_t end = path.find('/', start);
        if (end == std::string_view::npos) end = path.size();
        const std::string_view part = path.substr(start, end - start);
        start = end + 1;
        if (part.empty() || part == ".") continue;
        // Refused even where it would stay inside, as in "a/../b"; it is never resolved.
        if (part == "..") return std::nullopt;
        for (const char c : part) {
            // ':' is refused too: PhysFS would reject it, and it reads as a drive or a URL scheme.
            if (c == '\0' || c == '\\' || c == ':') return std::nullopt;
        }
        if (!out.empty()) out += '/';
        out += part;
    }
    // Paths such as "." or "./" leave nothing, and an empty name would mean the root itself.
    if (out.empty()) return std::nullopt;
    return out;
}

bool ResourceFS::exists(std::string_view path) {
    const std::optional<std::string> confined = confine(path);
    if (!confined) return false;
    std::shared_lock lock(g_resource_mutex);
    return exists_locked(*confined);
}

bool ResourceFS::is_directory(std::string_view path) {
    const std::optional<std::string> confined = confine(path);
    if (!confined) return false;
    std::shared_lock lock(g_resource_mutex);
    if (!g_initialized) return false;
    PHYSFS_Stat stat;
    return PHYSFS_stat(confined->c_str(), &stat) && stat.filetype == PHYSFS_FILETYPE_DIRECTORY;
}

std::optional<std::string> ResourceFS::read_text(std::string_view path, size_t max_bytes) {
    std::shared_lock lock(g_resource_mutex);
    return read_locked<std::string>(path, max_bytes);
}

std::optional<std::vector<uint8_t>> ResourceFS::read_bytes(std::string_view path, size_t max_bytes) {
    std::shared_lock lock(g_resource_mutex);
    return read_locked<std::vector<uint8_t>>(path, max_bytes);
}

std::optional<std::string> ResourceFS::read_packaged_text(std::string_view path, size_t max_bytes) {
    const std::optional<std::string> confined = confine(path);
    if (!confined) {
        Log::warning("ResourceFS: refused path '" + std::string(path) + "'");
        return std::nullopt;
    }
    // The root is copied under the lock and the file read after releasing it, so a slow disk does
    // not hold up a mount. The read goes to the folder directly, past PhysFS, so a mounted pack
    // cannot replace this file.
    std::string root;
    {
        std::shared_lock lock(g_resource_mutex);
        root = g_root;
    }
    if (root.empty()) return std::nullopt;
    return BoundedFile::read(root + "/" + *confined, max_bytes, "ResourceFS: '" + *confined + "'");
}

std::vector<std::string> ResourceFS::list(std::string_view dir) {
    std::vector<std::string> names;
    std::string confined;
    if (!dir.empty() && dir != "." && dir != "/") {   // these three name the root itself
        const std::optional<std::string> c = confine(dir);
        if (!c) return names;
        confined = *c;
    }
    std::shared_lock lock(g_resource_mutex);
    if (!g_initialized) return names;
    // PhysFS merges the folder's entries from all mounts. The array is its own and must go back
    // through PHYSFS_freeList() once the names are copied.
    char** files = PHYSFS_enumerateFiles(confined.c_str());
    if (!files) return names;
    for (char** f = files; *f; ++f) names.emplace_back(*f);
    PHYSFS_freeList(files);
    // std::unique only drops neighbours, so the sort must come first; it also makes the order
    // independent of the mounts.
    std::sort(names.begin(), names.end());
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

std::string ResourceFS::real_dir(std::string_view path) {
    const std::optional<std::string> confined = confine(path);
    if (!confined) return {};
    std::shared_lock lock(g_resource_mutex);
    if (!g_initialized) return {};
    // Gives the mount the file would be read from: the pack's path if a pack supplies it,
    // otherwise the content root. Empty when no mount has it.
    const char* dir = PHYSFS_getRealDir(confined->c_str());
    return dir ? std::string(dir) : std::string();
}

std::optional<std::string> ResourceFS::resolve(std::string_view path, ResourceKind kind) {
    const std::optional<std::string> confined = confine(path);
    if (!confined) return std::nullopt;
    std::shared_lock lock(g_resource_mutex);
    // A name that already has an extension is tested as it stands, whatever the kind: "step.ogg"
    // is not retried as "step.ogg.wav".
    if (kind == ResourceKind::Any || has_extension(*confined)) {
        if (exists_locked(*confined)) return confined;
        return std::nullopt;
    }
    // One shared lock covers all the candidates, so they are tested against the same mounts.
    // Extension order outranks pack order: step.wav in the content root is chosen over step.ogg in
    // a pack.
    for (const std::string_view ext : extensions_for(kind)) {
        std::string candidate = *confined + std::string(ext);
        if (exists_locked(candidate)) return candidate;
    }
    return std::nullopt;
}

}  // namespace engine
