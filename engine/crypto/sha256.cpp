// SHA-256 through OpenSSL's EVP interface.
#include "engine/crypto/sha256.h"

#include <openssl/evp.h>

#include <cstdio>
#include <memory>

namespace engine {
namespace {

// Computes SHA-256 digests of memory and of files and writes them as hexadecimal. digest hashes a
// buffer in one EVP call, while file_digest feeds a context chunk by chunk, so its memory use does
// not grow with the file. In file_digest the file and the context belong to unique_ptrs, so an
// early return releases whatever was opened.
struct MdCtxDeleter {
    void operator()(EVP_MD_CTX* ctx) const { EVP_MD_CTX_free(ctx); }
};

}  // namespace

std::array<uint8_t, 32> Sha256::digest(std::string_view data) {
    std::array<uint8_t, 32> out{};
    unsigned int length = 0;
    EVP_Digest(data.data(), data.size(), out.data(), &length, EVP_sha256(), nullptr);
    return out;
}

std::string Sha256::hex(std::string_view data) { return to_hex(digest(data)); }

std::string Sha256::to_hex(const std::array<uint8_t, 32>& digest) {
    static constexpr char DIGITS[] = "0123456789abcdef";
    std::string out;
    out.reserve(64);
    for (const uint8_t b : digest) {
        // High half first, with leading zeros kept: byte 0x0F becomes "0f".
        out += DIGITS[b >> 4];
        out += DIGITS[b & 15];
    }
    return out;
}

std::optional<std::array<uint8_t, 32>> Sha256::file_digest(const std::string& path) {
    std::unique_ptr<FILE, int (*)(FILE*)> file(std::fopen(path.c_str(), "rb"), &std::fclose);
    if (!file) return std::nullopt;
    std::unique_ptr<EVP_MD_CTX, MdCtxDeleter> ctx(EVP_MD_CTX_new());
    if (!ctx || EVP_DigestInit_ex(ctx.get(), EVP_sha256(), nullptr) != 1) return std::nullopt;
    unsigned char chunk[64 * 1024];
    size_t got = 0;
    while ((got = std::fread(chunk, 1, sizeof chunk, file.get())) > 0) {
        if (EVP_DigestUpdate(ctx.get(), chunk, got) != 1) return std::nullopt;
    }
    // fread returns 0 both at the end of the file and on an error; without this test a failed read
    // would yield the digest of a truncated file.
    if (std::ferror(file.get())) return std::nullopt;
    std::array<uint8_t, 32> out{};
    unsigned int length = 0;
    if (EVP_DigestFinal_ex(ctx.get(), out.data(), &length) != 1 || length != out.size()) return std::nullopt;
    return out;
}

}  // namespace engine
