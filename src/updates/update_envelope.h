#pragma once
// UpdateEnvelope: the check of a signed update envelope ({`key_id`, `payload_base64`,
// `signature_base64`}) and of the manifest it carries. The tests run in a fixed order and the first
// that fails names the error; sizes are checked before anything is decoded, and the signature
// before the payload is parsed.
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "updates/update_manifest.h"

namespace engine {
class RsaVerifier;
}

namespace woolbane {

// What the installed game asks of a manifest.
struct ManifestExpectations {
    std::string key_id;
    std::string product_id;
    std::string channel;
    std::string platform;
    std::string engine_version;
    std::optional<std::string> bootstrap_abi;   // compact JSON text; nullopt: the manifest must carry none
    int64_t max_package_bytes = 0;
};

struct EnvelopeCheck {
    std::optional<UpdateManifest> manifest;   // set when the envelope is valid
    std::string error;                        // the error code otherwise
};

class UpdateEnvelope {
public:
    static constexpr size_t MAX_PAYLOAD_BYTES = 262144;
    static constexpr int64_t SCHEMA_VERSION = 1;
    static constexpr size_t MAX_CONTENT_VERSION_CHARS = 64;
    static constexpr size_t SHA256_HEX_DIGITS = 64;
    static constexpr const char* PACKAGE_PREFIX = "releases/";
    static constexpr const char* PACKAGE_SUFFIX = ".zip";

    // The public key, read when the check gets that far; nullopt when it cannot be read.
    using KeyLoader = std::function<std::optional<engine::RsaVerifier>()>;

    static EnvelopeCheck validate(const nlohmann::json& envelope, const ManifestExpectations& expect,
                                  const KeyLoader& load_key);

    // A pack's path on the server: letters, digits, "_", ".", "/", "-" only, not beginning with "/",
    // without ".." or ":", beginning with "releases/" and ending with ".zip".
    static bool valid_package_path(std::string_view path);
    static bool valid_sha256(std::string_view text);
};

}  // namespace woolbane
