#pragma once
// Reading the renderer's resources: through the resource file system when it is mounted, else from
// the plain file system (offline tools and tests that work on loose files).
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/io/data_limits.h"
#include "engine/io/resource_fs.h"

namespace engine::resource_file {

// A file larger than max_bytes is refused unread, with one warning.
std::optional<std::vector<uint8_t>> read_bytes(const std::string& path, size_t max_bytes = DataLimits::RESOURCE_BYTES);
std::optional<std::string> read_text(const std::string& path, size_t max_bytes = DataLimits::RESOURCE_BYTES);
// Extension-less paths get the kind's extension (".wmesh", ".wclips", ".png"); a path that exists as
// it is stays unchanged. nullopt when nothing is found or the path leaves the resource tree.
std::optional<std::string> resolve(const std::string& path, ResourceKind kind);
bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes);

}  // namespace engine::resource_file
