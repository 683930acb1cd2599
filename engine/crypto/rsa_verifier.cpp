// RSA PKCS#1 v1.5 SHA-256 verification through OpenSSL's EVP interface. Every path out leaves the
// OpenSSL error queue empty, so a refused signature never surfaces later as someone else's error.
#include "engine/crypto/rsa_verifier.h"

#include <openssl/bio.h>
#include <openssl/err.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <climits>

#include "engine/core/log.h"

namespace engine {

// Loads a PEM public key into an OpenSSL EVP_PKEY and checks signatures with it. from_pem parses
// the key, refuses one that is not RSA or is too short, and hands the rest to the private
// constructor. Key frees the EVP_PKEY in its destructor, so an early return after parsing leaks
// nothing. A moved-from verifier has a null key_, which verify and key_bits test before use.
struct RsaVerifier::Key {
    EVP_PKEY* pkey = nullptr;
    ~Key() { EVP_PKEY_free(pkey); }
};

RsaVerifier::RsaVerifier(std::unique_ptr<Key> key) : key_(std::move(key)) {}
// The moves and the destructor are defaulted here because unique_ptr can delete a Key only where
// that type is complete.
RsaVerifier::RsaVerifier(RsaVerifier&&) noexcept = default;
RsaVerifier& RsaVerifier::operator=(RsaVerifier&&) noexcept = default;
RsaVerifier::~RsaVerifier() = default;

std::optional<RsaVerifier> RsaVerifier::from_pem(std::string_view pem) {
    // BIO_new_mem_buf takes an int and reads a negative length as "up to the terminating zero",
    // which a string_view need not have.
    if (pem.size() > size_t(INT_MAX)) return std::nullopt;
    BIO* bio = BIO_new_mem_buf(pem.data(), int(pem.size()));
    if (!bio) {
        ERR_clear_error();
        return std::nullopt;
    }
    auto key = std::make_unique<Key>();
    key->pkey = PEM_read_bio_PUBKEY(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    ERR_clear_error();
    if (!key->pkey) {
        Log::warning("RsaVerifier: the public key does not load");
        return std::nullopt;
    }
    if (EVP_PKEY_base_id(key->pkey) != EVP_PKEY_RSA) {
        Log::warning("RsaVerifier: the public key is not an RSA key");
        return std::nullopt;
    }
    if (EVP_PKEY_get_bits(key->pkey) < MIN_KEY_BITS) {
        Log::warning("RsaVerifier: the public key is shorter than " + std::to_string(MIN_KEY_BITS) + " bits");
        return std::nullopt;
    }
    return RsaVerifier(std::move(key));
}

bool RsaVerifier::verify_with_pem(std::string_view pem, std::string_view message, std::span<const uint8_t> signature) {
    const std::optional<RsaVerifier> verifier = from_pem(pem);
    return verifier && verifier->verify(message, signature);
}

int RsaVerifier::key_bits() const { return key_ && key_->pkey ? EVP_PKEY_get_bits(key_->pkey) : 0; }

bool RsaVerifier::verify(std::string_view message, std::span<const uint8_t> signature) const {
    if (!key_ || !key_->pkey || signature.empty()) return false;
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    bool valid = false;
    EVP_PKEY_CTX* pctx = nullptr;   // owned by ctx
    // The order is fixed: EVP_DigestVerifyInit fills pctx, which the padding call then uses.
    if (ctx && EVP_DigestVerifyInit(ctx, &pctx, EVP_sha256(), nullptr, key_->pkey) == 1 &&
        EVP_PKEY_CTX_set_rsa_padding(pctx, RSA_PKCS1_PADDING) == 1) {
        // The result is 0 for a mismatch and may be negative for other errors, so only an exact 1
        // counts.
        valid = EVP_DigestVerify(ctx, signature.data(), signature.size(),
                                 reinterpret_cast<const unsigned char*>(message.data()), message.size()) == 1;
    }
    // Frees pctx as well, and accepts null when the allocation failed.
    EVP_MD_CTX_free(ctx);
    ERR_clear_error();
    return valid;
}

}  // namespace engine
