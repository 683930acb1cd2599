#pragma once
// BoundedFile: a whole file read with a size cap, refused without reading it all when it is larger.
// The file is opened without waiting (a FIFO or a device would otherwise block the open or the
// read for ever) and checked to be a regular file on the opened descriptor before anything is read.
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class BoundedFile {
public:
    enum class Outcome {
        READ,
        MISSING,       // no such file
        NOT_REGULAR,   // a folder, FIFO, socket or device
        TOO_LARGE,
        UNREADABLE,
    };
    struct Result {
        Outcome outcome = Outcome::UNREADABLE;
        std::string text;   // the whole file when READ
    };

    // The file's bytes, or why not; logs nothing.
    static Result read_checked(const std::string& path, size_t max_bytes);

    // nullopt when the file is missing, not a regular file, unreadable or larger than max_bytes; the
    // last two of these log one warning: "<what> is not a regular file; not read" and
    // "<what> is larger than N bytes; not read".
    static std::optional<std::string> read(const std::string& path, size_t max_bytes, std::string_view what);
};

}  // namespace engine
