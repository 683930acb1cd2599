#pragma once
// Random bytes from the system's cryptographic generator (OpenSSL), for identifiers and nonces.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace engine {

class SecureRandom {
public:
    // nullopt when the generator fails (it never returns weak bytes silently).
    static std::optional<std::vector<uint8_t>> bytes(size_t count);
    // `count` random bytes as lower-case hexadecimal (2 * count characters).
    static std::optional<std::string> hex(size_t count);
};

}  // namespace engine
