// Capped whole-file reads: the size is checked before reading, and again while reading, since the
// file may grow in between.
#include "engine/io/bounded_file.h"

#include <sys/stat.h>

#include <cstdint>
#include <fstream>

#include "engine/core/log.h"

namespace engine {

std::optional<std::string> BoundedFile::read(const std::string& path, size_t max_bytes, std::string_view what) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return std::nullopt;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return std::nullopt;
    const auto too_large = [&] {
        Log::warning(std::string(what) + " is larger than " + std::to_string(max_bytes) + " bytes; not read");
        return std::nullopt;
    };
    if (uint64_t(st.st_size) > max_bytes) return too_large();
    // Read at most one chunk past the cap.
    std::string text;
    text.reserve(size_t(st.st_size));
    char chunk[64 * 1024];
    while (in) {
        in.read(chunk, sizeof chunk);
        text.append(chunk, size_t(in.gcount()));
        if (text.size() > max_bytes) return too_large();
    }
    if (in.bad()) return std::nullopt;
    return text;
}

}  // namespace engine
