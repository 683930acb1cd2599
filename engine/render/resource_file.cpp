// Resource reading with a plain-file fallback for tools and tests.
#include "engine/render/resource_file.h"

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/core/log.h"

namespace engine::resource_file {

namespace {
// Reads, finds and writes resource files by path. The reading and finding functions ask ResourceFS
// once it is initialized and otherwise work on loose files, while writing goes straight to the
// plain file system either way. A caller with a path that lacks its extension passes it through
// resolve first, since the readers open the path exactly as given.
const char* extension_for(ResourceKind kind) {
    switch (kind) {
        case ResourceKind::Mesh: return ".wmesh";
        case ResourceKind::Clips: return ".wclips";
        case ResourceKind::Texture: return ".png";
        case ResourceKind::Scene: return ".scene.json";
        default: return "";
    }
}
}  // namespace

std::optional<std::vector<uint8_t>> read_bytes(const std::string& path, size_t max_bytes) {
    if (ResourceFS::initialized()) return ResourceFS::read_bytes(path, max_bytes);
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    std::error_code ec;
    const uintmax_t size = std::filesystem::file_size(path, ec);
    if (ec) return std::nullopt;
    // Checked before the buffer is allocated. A file of exactly max_bytes is still read.
    if (size > max_bytes) {
        Log::warning("'" + path + "' is larger than " + std::to_string(max_bytes) + " bytes; not read");
        return std::nullopt;
    }
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    in.read(reinterpret_cast<char*>(bytes.data()), std::streamsize(bytes.size()));
    // A file that gave fewer bytes than its measured size counts as a failure, so no half-filled
    // buffer is returned. An empty file passes and gives an empty vector.
    if (size_t(in.gcount()) != bytes.size()) return std::nullopt;
    return bytes;
}

std::optional<std::string> read_text(const std::string& path, size_t max_bytes) {
    if (ResourceFS::initialized()) return ResourceFS::read_text(path, max_bytes);
    auto bytes = read_bytes(path, max_bytes);
    if (!bytes) return std::nullopt;
    return std::string(bytes->begin(), bytes->end());
}

std::optional<std::string> resolve(const std::string& path, ResourceKind kind) {
    if (ResourceFS::initialized()) return ResourceFS::resolve(path, kind);
    std::error_code ec;
    // The path as given wins: for a Mesh, "rock" is tried before "rock.wmesh".
    if (std::filesystem::is_regular_file(path, ec)) return path;
    std::string with_ext = path + extension_for(kind);
    if (std::filesystem::is_regular_file(with_ext, ec)) return with_ext;
    return std::nullopt;
}

bool write_bytes(const std::string& path, const std::vector<uint8_t>& bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    out.write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    return bool(out);
}

}  // namespace engine::resource_file
