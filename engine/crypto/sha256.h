#pragma once
// SHA-256 (OpenSSL).
#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace engine {

class Sha256 {
public:
    static std::array<uint8_t, 32> digest(std::string_view data);
    static std::string hex(std::string_view data);   // lower-case hexadecimal
};

}  // namespace engine
