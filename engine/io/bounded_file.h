#pragma once
// BoundedFile: a whole file read with a size cap, refused without reading it all when it is larger.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class BoundedFile {
public:
    // nullopt when the file is missing, not a regular file, unreadable or larger than max_bytes;
    // that last case logs one warning "<what> is larger than N bytes; not read".
    static std::optional<std::string> read(const std::string& path, size_t max_bytes, std::string_view what);
};

}  // namespace engine
