#pragma once
// UpdateManifest: the signed description of one content pack, as read from a valid envelope.
#include <cstdint>
#include <string>

namespace woolbane {

struct UpdateManifest {
    int64_t sequence = 0;           // the order of packs, higher is newer
    std::string content_version;    // shown to the player
    std::string package_path;       // relative to the server's base address
    int64_t package_bytes = 0;
    std::string package_sha256;     // 64 lower-case hexadecimal digits

    bool operator==(const UpdateManifest&) const = default;
};

}  // namespace woolbane
