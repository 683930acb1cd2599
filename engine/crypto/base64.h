#pragma once
// Standard base64 (RFC 4648 alphabet, '=' padding), for signatures and keys carried in JSON.
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Base64 {
public:
    static std::string encode(std::span<const uint8_t> data);
    static std::string encode(std::string_view data);
    // Strict: the length is a multiple of 4, '=' only as the last one or two characters, nothing
    // outside the alphabet (no blanks or line breaks), and unused bits of the last group zero, so
    // each byte string has exactly one accepted text. Anything else gives nullopt.
    static std::optional<std::vector<uint8_t>> decode(std::string_view text);
};

}  // namespace engine
