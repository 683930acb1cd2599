// A small strict base64 codec of our own: OpenSSL's block decoder miscounts padding and accepts
// over-padded text, and the game wants exactly one accepted spelling per value.
#include "engine/crypto/base64.h"

#include <array>

namespace engine {
namespace {

constexpr char ALPHABET[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
constexpr int8_t INVALID = -1;

// Inverts ALPHABET at compile time. Every byte outside it, '=' included, stays INVALID. The
// uint8_t index matters because char may be signed.
constexpr std::array<int8_t, 256> make_table() {
    std::array<int8_t, 256> t{};
    for (auto& v : t) v = INVALID;
    for (int i = 0; i < 64; ++i) t[uint8_t(ALPHABET[i])] = int8_t(i);
    return t;
}
constexpr std::array<int8_t, 256> TABLE = make_table();

}  // namespace

std::string Base64::encode(std::span<const uint8_t> data) {
    std::string out;
    // Rounds up to whole groups: 4 bytes take 8 characters.
    out.reserve((data.size() + 2) / 3 * 4);
    size_t i = 0;
    for (; i + 3 <= data.size(); i += 3) {
        // Three bytes form 24 bits, cut into four 6-bit indexes: "Man" becomes "TWFu".
        const uint32_t v = uint32_t(data[i]) << 16 | uint32_t(data[i + 1]) << 8 | data[i + 2];
        out += ALPHABET[v >> 18 & 63];
        out += ALPHABET[v >> 12 & 63];
        out += ALPHABET[v >> 6 & 63];
        out += ALPHABET[v & 63];
    }
    const size_t rest = data.size() - i;
    // One left-over byte needs two characters and two '=' ("M" gives "TQ=="); two bytes need three
    // and one ("Ma" gives "TWE="). The missing low bits are zero, as decode demands.
    if (rest > 0) {
        uint32_t v = uint32_t(data[i]) << 16;
        if (rest == 2) v |= uint32_t(data[i + 1]) << 8;
        out += ALPHABET[v >> 18 & 63];
        out += ALPHABET[v >> 12 & 63];
        out += rest == 2 ? ALPHABET[v >> 6 & 63] : '=';
        out += '=';
    }
    return out;
}

std::string Base64::encode(std::string_view data) {
    return encode(std::span<const uint8_t>(reinterpret_cast<const uint8_t*>(data.data()), data.size()));
}

std::optional<std::vector<uint8_t>> Base64::decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t padding = 0;
    // Counts at most two; a third '=' reaches the table lookup and is refused there. Empty text
    // decodes to an empty vector, not nullopt.
    if (!text.empty() && text.back() == '=') padding = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    std::vector<uint8_t> out;
    out.reserve(text.size() / 4 * 3);
    for (size_t i = 0; i < text.size(); i += 4) {
        const bool last = i + 4 == text.size();
        const size_t pad_here = last ? padding : 0;
        uint32_t v = 0;
        for (size_t j = 0; j < 4; ++j) {
            // Padded places add six zero bits, so the byte positions below stay the same for each
            // group.
            int8_t d = 0;
            if (j < 4 - pad_here) {
                d = TABLE[uint8_t(text[i + j])];
                if (d == INVALID) return std::nullopt;   // also an '=' before the end
            }
            v = v << 6 | uint32_t(d);
        }
        out.push_back(uint8_t(v >> 16));
        // With two '=' only the top byte is data. "TQ==" leaves zeros below it and passes, while
        // "TR==" leaves a set bit and is refused, though both would give "M".
        if (pad_here < 2) out.push_back(uint8_t(v >> 8));
        else if ((v >> 8 & 0xFF) != 0) return std::nullopt;   // unused bits must be zero
        if (pad_here < 1) out.push_back(uint8_t(v));
        else if ((v & 0xFF) != 0) return std::nullopt;
    }
    return out;
}

}  // namespace engine
