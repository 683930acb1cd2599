#pragma once
// SHA-256 (OpenSSL).
#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
public:
    static std::array<uint8_t, 32> digest(std::string_view data);
    static std::string hex(std::string_view data);   // lower-case hexadecimal
    static std::string to_hex(const std::array<uint8_t, 32>& digest);
    // Digest of a whole file, read in chunks; nullopt when it cannot be read.
    static std::optional<std::array<uint8_t, 32>> file_digest(const std::string& path);
};

}  // namespace engine
