#pragma once
// Packaged resources, read through PhysFS: the folders assets/, scenes/, shaders/, config/ of the
// content root, with mounted content packs (ZIP) ahead of them. Paths are relative to the content
// root ("assets/levels/lvl_01/data/manifest.json"). A path from data is confined to the tree: no
// absolute paths, no "..", no backslashes.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/io/data_limits.h"

namespace engine {

enum class ResourceKind { Scene, Mesh, Clips, Texture, Sound, Any };

class ResourceFS {
public:
    // Mounts the content root (the folder holding assets/, scenes/, ...). Safe to call again: a
    // different root replaces the earlier one (mounted packs stay, still ahead of it).
    static bool init(const std::string& content_root);
    static void shutdown();
    static bool initialized();
    // Moves on with every init, shutdown, mount and unmount: what a path reads may have changed.
    // Caches of things read from the resources key on it.
    static uint64_t generation();
    static const std::string& content_root();

    // Mounts a ZIP content pack ahead of the packaged folders; unmount removes it.
    static bool mount_pack(const std::string& zip_path);
    static bool unmount_pack(const std::string& zip_path);
    static std::vector<std::string> mounted_packs();                    // oldest first
    // Tests: while one lives, mount_pack fails as it does for a pack the mount cannot read.
    struct ScopedMountFailure {
        ScopedMountFailure();
        ~ScopedMountFailure();
        ScopedMountFailure(const ScopedMountFailure&) = delete;
        ScopedMountFailure& operator=(const ScopedMountFailure&) = delete;
    };

    // "a/b/../c" -> nullopt; "/x" -> nullopt; "a//b" -> "a/b". The only gate for paths from data.
    // Also refused: empty, backslashes, NUL, ':'. "./" parts and a trailing "/" are dropped.
    static std::optional<std::string> confine(std::string_view path);

    static bool exists(std::string_view path);
    static bool is_directory(std::string_view path);
    // nullopt when missing or unreadable; a file larger than max_bytes is refused without being
    // read whole, with one warning.
    static std::optional<std::string> read_text(std::string_view path, size_t max_bytes = DataLimits::RESOURCE_BYTES);
    static std::optional<std::vector<uint8_t>> read_bytes(std::string_view path,
                                                          size_t max_bytes = DataLimits::RESOURCE_BYTES);
    // A file of the content root folder itself, never of a mounted pack: for what no pack may
    // replace (signing keys, start-up settings). nullopt when missing, refused or over max_bytes.
    static std::optional<std::string> read_packaged_text(std::string_view path, size_t max_bytes);
    static std::vector<std::string> list(std::string_view dir);          // names, sorted; "" lists the root
    // Where a file is actually read from (the pack or the folder), for diagnostics and tests.
    static std::string real_dir(std::string_view path);

    // Extension-less resource paths: "scenes/levels/Level01" + Scene -> "scenes/levels/Level01.scene.json".
    // A path that already has an extension is returned as it is (when it exists). Sound tries
    // ".wav" then ".ogg". Any takes the path as it stands. Thread-safe, like every read here.
    static std::optional<std::string> resolve(std::string_view path, ResourceKind kind);
};

}  // namespace engine
