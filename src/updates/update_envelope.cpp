// Envelope and manifest checks, in the order that decides the error code.
#include "updates/update_envelope.h"

#include <nlohmann/json.hpp>

#include "engine/crypto/base64.h"
#include "engine/crypto/rsa_verifier.h"
#include "engine/io/json_access.h"
#include "updates/update_result.h"
#include "updates/update_settings.h"

namespace woolbane {
namespace {

using engine::JsonAccess;
using nlohmann::json;

// The pointer refers into `object` and is valid only while that lives unchanged. A field holding
// JSON null still gives a non-null pointer; nullptr means the field is absent.
const json* field(const json& object, const char* key) {
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

std::optional<std::string> text_field(const json& object, const char* key) {
    const json* v = field(object, key);
    return v ? JsonAccess::as_string(*v) : std::nullopt;
}

// The longest base64 text that can decode to `bytes` bytes.
constexpr size_t base64_length(size_t bytes) { return (bytes + 2) / 3 * 4; }

// Characters, not bytes: the parser has already refused text that is not UTF-8.
size_t utf8_length(std::string_view text) {
    size_t n = 0;
    // UTF-8 continuation bytes have the form 10xxxxxx and are skipped, so "é" (C3 A9) counts once.
    for (const char c : text) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80 ? 1 : 0;
    return n;
}

// Explicit ranges keep the answer independent of the locale, and leave out '%', '?', '#', space
// and backslash, which could change how an address is read.
bool path_char(char c) {
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_' || c == '.' ||
           c == '/' || c == '-';
}

EnvelopeCheck failed(const char* code) { return EnvelopeCheck{std::nullopt, code}; }

}  // namespace

bool UpdateEnvelope::valid_package_path(std::string_view path) {
    if (path.empty() || path.front() == '/') return false;
    for (const char c : path)
        if (!path_char(c)) return false;   // also ':'
    // Two points in a row are refused even inside a name: "releases/42.zip" passes,
    // "releases/a..b.zip" does not.
    if (path.find("..") != std::string_view::npos) return false;
    return path.starts_with(PACKAGE_PREFIX) && path.ends_with(PACKAGE_SUFFIX);
}

bool UpdateEnvelope::valid_sha256(std::string_view text) {
    if (text.size() != SHA256_HEX_DIGITS) return false;
    // Capitals are refused because PackVerifier later compares the digest as text.
    for (const char c : text)
        if (!((c >= '0' && c <= '9') || (c >= 'a' && c <= 'f'))) return false;
    return true;
}

// Every failure returns at once and the manifest is filled in a local, so a partly checked one
// never reaches the caller.
EnvelopeCheck UpdateEnvelope::validate(const json& envelope, const ManifestExpectations& expect, const KeyLoader& load_key) {
    // The envelope's own fields and their decoded sizes.
    if (!envelope.is_object()) return failed(UpdateError::MANIFEST_FORMAT);
    const std::optional<std::string> key_id = text_field(envelope, "key_id");
    const json* payload_text = field(envelope, "payload_base64");
    const json* signature_text = field(envelope, "signature_base64");
    // Both is_string() tests must precede the get_ref calls below, which throw on another type.
    if (!key_id || *key_id != expect.key_id || !payload_text || !payload_text->is_string() || !signature_text ||
        !signature_text->is_string())
        return failed(UpdateError::MANIFEST_FORMAT);
    const std::string& payload_b64 = payload_text->get_ref<const std::string&>();
    // The limit of 262144 bytes allows (262144 + 2) / 3 * 4 = 349528 characters. Those can decode
    // to 262146 bytes, two too many, so the decoded size is tested again below.
    if (payload_b64.size() > base64_length(MAX_PAYLOAD_BYTES)) return failed(UpdateError::MANIFEST_FORMAT);
    const std::optional<std::vector<uint8_t>> payload = engine::Base64::decode(payload_b64);
    const std::optional<std::vector<uint8_t>> signature =
        engine::Base64::decode(signature_text->get_ref<const std::string&>());
    if (!payload || payload->empty() || payload->size() > MAX_PAYLOAD_BYTES || !signature || signature->empty())
        return failed(UpdateError::MANIFEST_FORMAT);

    // The signature over the payload bytes, before any of them is parsed.
    const std::optional<engine::RsaVerifier> key = load_key ? load_key() : std::nullopt;
    // An empty KeyLoader also ends here: it is tested before the call, because calling an empty
    // std::function throws.
    if (!key) return failed(UpdateError::PUBLIC_KEY);
    // A view, not a copy: the bytes whose signature is verified are the very ones parsed
    // afterwards, and `payload` must outlive it.
    const std::string_view payload_bytes(reinterpret_cast<const char*>(payload->data()), payload->size());
    if (!key->verify(payload_bytes, *signature)) return failed(UpdateError::SIGNATURE);

    const std::optional<json> parsed = JsonAccess::parse(payload_bytes, "update manifest", MAX_PAYLOAD_BYTES);
    if (!parsed || !parsed->is_object()) return failed(UpdateError::MANIFEST_FORMAT);
    const json& m = *parsed;

    const json* schema = field(m, "schema_version");
    // A missing text field is nullopt and differs from any expected string, so it fails like a
    // wrong one.
    if (!schema || JsonAccess::as_int(*schema) != SCHEMA_VERSION || text_field(m, "product_id") != expect.product_id ||
        text_field(m, "platform") != expect.platform || text_field(m, "channel") != expect.channel)
        return failed(UpdateError::MANIFEST_IDENTITY);
    // Two nullopts compare equal, so a game that expects no bootstrap_abi accepts a manifest
    // without one. This has its own code because the product, platform and channel already match;
    // only the installed program does not fit.
    if (UpdateSettings::abi_text(field(m, "bootstrap_abi")) != expect.bootstrap_abi ||
        text_field(m, "engine_version") != expect.engine_version)
        return failed(UpdateError::BOOTSTRAP_REQUIRED);

    UpdateManifest manifest;
    const json* sequence = field(m, "sequence");
    // Sequences start at 1, which leaves 0 free to mean "no pack", as
    // ContentUpdates::stored_sequence uses it.
    const std::optional<int64_t> seq = sequence ? JsonAccess::as_int(*sequence, 1, UpdateSettings::MAX_SEQUENCE) : std::nullopt;
    if (!seq) return failed(UpdateError::MANIFEST_FORMAT);
    manifest.sequence = *seq;
    const std::optional<std::string> version = text_field(m, "content_version");
    // The limit counts characters: 64 times "é" is 128 bytes and still passes.
    if (!version || version->empty() || utf8_length(*version) > MAX_CONTENT_VERSION_CHARS)
        return failed(UpdateError::MANIFEST_FORMAT);
    manifest.content_version = *version;
    const json* package = field(m, "package");
    if (!package || !package->is_object()) return failed(UpdateError::MANIFEST_FORMAT);

    const std::optional<std::string> path = text_field(*package, "path");
    // From here each package field fails with its own code, in the order path, size, digest.
    if (!path || !valid_package_path(*path)) return failed(UpdateError::PACKAGE_PATH);
    manifest.package_path = *path;
    const json* bytes = field(*package, "bytes");
    // The upper limit comes from the caller's expectations, so a signed manifest still cannot
    // announce a pack larger than the game accepts; zero bytes is refused too.
    const std::optional<int64_t> size = bytes ? JsonAccess::as_int(*bytes, 1, expect.max_package_bytes) : std::nullopt;
    if (!size) return failed(UpdateError::PACKAGE_SIZE);
    manifest.package_bytes = *size;
    const std::optional<std::string> sha256 = text_field(*package, "sha256");
    if (!sha256 || !valid_sha256(*sha256)) return failed(UpdateError::PACKAGE_HASH);
    manifest.package_sha256 = *sha256;
    return EnvelopeCheck{std::move(manifest), ""};
}

}  // namespace woolbane
