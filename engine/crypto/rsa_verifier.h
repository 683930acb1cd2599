#pragma once
// RSA signature check (PKCS#1 v1.5 over SHA-256) against a PEM public key, for signed content.
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string_view>

namespace engine {

class RsaVerifier {
public:
    // Keys shorter than this are refused: they no longer protect anything.
    static constexpr int MIN_KEY_BITS = 2048;

    // A "-----BEGIN PUBLIC KEY-----" PEM holding an RSA key; nullopt otherwise.
    static std::optional<RsaVerifier> from_pem(std::string_view pem);
    // One-shot form: false also when the key does not load.
    static bool verify_with_pem(std::string_view pem, std::string_view message, std::span<const uint8_t> signature);

    // True only for a valid signature of exactly this message.
    bool verify(std::string_view message, std::span<const uint8_t> signature) const;
    int key_bits() const;

    RsaVerifier(RsaVerifier&&) noexcept;
    RsaVerifier& operator=(RsaVerifier&&) noexcept;
    ~RsaVerifier();

private:
    struct Key;
    explicit RsaVerifier(std::unique_ptr<Key> key);
    std::unique_ptr<Key> key_;
};

}  // namespace engine
