#pragma once
// PackVerifier: the check of a content pack file against its manifest, before anything mounts it.
// The whole file is checked first (its size, then its SHA-256 read in pieces), and only then read as
// a ZIP archive: the entry names, then the release marker, read with a cap on its inflated size.
#include <string>

#include "updates/update_manifest.h"

namespace woolbane {

// What a pack must agree with besides its manifest.
struct PackExpectations {
    std::string platform;
    std::string product_id;
    std::string key_path;   // the update key's resource path, "" when it is no resource
};

struct PackCheck {
    std::string error;    // the error code, "" when the pack is good
    std::string detail;   // what was wrong, for the log
    bool ok() const { return error.empty(); }
};

class PackVerifier {
public:
    static constexpr const char* MARKER_PATH = "assets/updates/content_release.json";
    static constexpr size_t MAX_MARKER_BYTES = 64 * 1024;

    static PackCheck verify(const std::string& pack_file, const UpdateManifest& manifest, const PackExpectations& expect);
};

}  // namespace woolbane
