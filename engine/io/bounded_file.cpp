// Capped whole-file reads: opened without blocking, checked on the descriptor to be a regular file,
// the size checked before reading and again while reading, since the file may grow in between.
#include "engine/io/bounded_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>

#include "engine/core/log.h"

namespace engine {

namespace {

constexpr size_t READ_CHUNK = 64 * 1024;

// A descriptor that closes itself.
struct Descriptor {
    int fd = -1;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
};

}  // namespace

BoundedFile::Result BoundedFile::read_checked(const std::string& path, size_t max_bytes) {
    Result result;
    Descriptor file;
    // O_NONBLOCK: opening a FIFO that no one writes returns at once instead of waiting.
    file.fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (file.fd < 0) {
        result.outcome = errno == ENOENT || errno == ENOTDIR ? Outcome::MISSING : Outcome::UNREADABLE;
        return result;
    }
    struct stat st {};
    if (::fstat(file.fd, &st) != 0) return result;
    if (!S_ISREG(st.st_mode)) {
        result.outcome = Outcome::NOT_REGULAR;
        return result;
    }
    if (uint64_t(st.st_size) > max_bytes) {
        result.outcome = Outcome::TOO_LARGE;
        return result;
    }
    // Read at most one chunk past the cap.
    std::string text;
    text.reserve(size_t(st.st_size));
    char chunk[READ_CHUNK];
    for (;;) {
        const ssize_t got = ::read(file.fd, chunk, sizeof chunk);
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) return result;
        if (got == 0) break;
        text.append(chunk, size_t(got));
        if (text.size() > max_bytes) {
            result.outcome = Outcome::TOO_LARGE;
            return result;
        }
    }
    result.outcome = Outcome::READ;
    result.text = std::move(text);
    return result;
}

std::optional<std::string> BoundedFile::read(const std::string& path, size_t max_bytes, std::string_view what) {
    Result result = read_checked(path, max_bytes);
    switch (result.outcome) {
        case Outcome::READ: return std::move(result.text);
        case Outcome::NOT_REGULAR: Log::warning(std::string(what) + " is not a regular file; not read"); break;
        case Outcome::TOO_LARGE:
            Log::warning(std::string(what) + " is larger than " + std::to_string(max_bytes) + " bytes; not read");
            break;
        case Outcome::MISSING:
        case Outcome::UNREADABLE: break;
    }
    return std::nullopt;
}

}  // namespace engine
