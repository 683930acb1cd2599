// Fuzz harness: what the update service reads from outside: a signed envelope (the input as the
// envelope's JSON, or as a payload signed here with a key made for this run, so that the manifest's
// own checks are reached past the signature) and the state files of the storage folder
// (active.json and previous.json as envelopes, trial.json as a trial record).
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <nlohmann/json.hpp>

#include "engine/crypto/base64.h"
#include "engine/crypto/rsa_verifier.h"
#include "engine/io/json_access.h"
#include "engine/io/user_data.h"
#include "fuzz_support.h"
#include "updates/update_envelope.h"
#include "updates/update_storage.h"

namespace {

using nlohmann::json;

// Used both in the envelopes signed here and in the expectations, so a signed payload is not
// turned away for its key id.
constexpr const char* KEY_ID = "fuzz-key";

struct Signer {
    EVP_PKEY* key = EVP_RSA_gen(2048);
    std::string public_pem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key);
        char* text = nullptr;
        const long length = BIO_get_mem_data(bio, &text);
        // The pointer refers to memory owned by the BIO and the text is not null-terminated, so it
        // is copied by length before the BIO is freed.
        std::string pem(text, size_t(length));
        BIO_free(bio);
        return pem;
    }
    std::string sign(std::string_view message) const {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key);
        size_t length = 0;
        const auto* bytes = reinterpret_cast<const unsigned char*>(message.data());
        // With no output buffer this call only reports the largest signature size. The second call
        // writes the signature and sets the actual length, to which the string is then cut.
        EVP_DigestSign(ctx, nullptr, &length, bytes, message.size());
        std::string signature(length, '\0');
        EVP_DigestSign(ctx, reinterpret_cast<unsigned char*>(signature.data()), &length, bytes, message.size());
        signature.resize(length);
        EVP_MD_CTX_free(ctx);
        return signature;
    }
};

// Generating an RSA key is slow, so one is made on first use and shared by all inputs; signing and
// verifying must use the same pair.
const Signer& signer() {
    static const Signer s;
    return s;
}

woolbane::EnvelopeCheck check(const json& envelope) {
    // Being static, the PEM text can be used by the lambda below without a capture, and it is
    // written out only once.
    static const std::string pem = signer().public_pem();
    const woolbane::ManifestExpectations expect{KEY_ID, "woolbane", "beta", "windows-x86_64", "1.0.0", std::nullopt, 1 << 20};
    const woolbane::EnvelopeCheck result =
        woolbane::UpdateEnvelope::validate(envelope, expect, [] { return engine::RsaVerifier::from_pem(pem); });
    // Exactly one of manifest and error must be set. With both, the test reads true == true; with
    // neither, false == false; either aborts.
    if (result.manifest.has_value() == !result.error.empty()) std::abort();
    return result;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    const std::string_view text = fuzz_support::as_text(data, size);
    switch (fuzz_support::pick(data, size, 3)) {
        case 0: {
            // The input supplies the signature too, and it can hardly match a key generated in
            // this run, so this case mainly exercises the checks up to the signature.
            if (const auto envelope = engine::JsonAccess::parse_quietly(text, nullptr)) check(*envelope);
            break;
        }
        case 1: {
            if (size > woolbane::UpdateEnvelope::MAX_PAYLOAD_BYTES) break;
            // The signature covers the raw payload bytes, not their base64 form.
            check(json{{"key_id", KEY_ID},
                       {"payload_base64", engine::Base64::encode(text)},
                       {"signature_base64", engine::Base64::encode(signer().sign(text))}});
            break;
        }
        default: {
            // The root is set before the storage is used, so that its files land in the scratch
            // folder, and create() comes before the first write.
            engine::UserData::set_root_for_tests(fuzz_support::scratch_dir());
            const woolbane::UpdateStorage storage("updates");
            storage.create();
            for (const char* file : {woolbane::UpdateStorage::ACTIVE, woolbane::UpdateStorage::TRIAL}) {
                fuzz_support::write_file(storage.absolute(file), text);
            }
            const json active = storage.read_object(woolbane::UpdateStorage::ACTIVE);
            // Whatever the file held, even text that is not JSON, read_object must give an object;
            // an empty one has no envelope to check.
            if (!active.is_object()) std::abort();
            if (!active.empty()) check(active);
            storage.read_trial();
            woolbane::UpdateStorage::pack_sequence(text);
            break;
        }
    }
    return 0;
}
