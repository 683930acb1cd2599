// Cryptographic random bytes through OpenSSL's RAND_bytes.
#include "engine/crypto/secure_random.h"

#include <openssl/err.h>
#include <openssl/rand.h>

#include <algorithm>
#include <climits>

namespace engine {

// Fills buffers from RAND_bytes and turns them into hexadecimal text. hex draws its data through
// bytes, so a generator failure ends both with nullopt and no partly filled buffer gets out. A
// count of zero skips the loop and gives an empty, successful result.
std::optional<std::vector<uint8_t>> SecureRandom::bytes(size_t count) {
    std::vector<uint8_t> out(count);
    size_t done = 0;
    while (done < count) {
        // RAND_bytes takes an int length, so a larger request is split into several calls.
        const int chunk = int(std::min<size_t>(count - done, INT_MAX));
        if (RAND_bytes(out.data() + done, chunk) != 1) {
            ERR_clear_error();
            return std::nullopt;
        }
        done += size_t(chunk);
    }
    return out;
}

std::optional<std::string> SecureRandom::hex(size_t count) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    const std::optional<std::vector<uint8_t>> raw = bytes(count);
    if (!raw) return std::nullopt;
    std::string out;
    out.reserve(count * 2);
    for (const uint8_t b : *raw) {
        out += DIGITS[b >> 4];
        out += DIGITS[b & 15];
    }
    return out;
}

}  // namespace engine
