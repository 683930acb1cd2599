#pragma once
// UpdateResult: the answer of an update check or download, with the names of the service's states
// and of its error codes.
#include <cstdint>
#include <optional>
#include <string>

namespace woolbane {

// The states the update service enters and announces through `status_changed`.
struct UpdateState {
    static constexpr const char* IDLE = "idle";
    static constexpr const char* CHECKING = "checking";
    static constexpr const char* AVAILABLE = "available";
    static constexpr const char* CURRENT = "current";
    static constexpr const char* UNAVAILABLE = "unavailable";
    static constexpr const char* INCOMPATIBLE = "incompatible";
    static constexpr const char* DOWNLOADING = "downloading";
    static constexpr const char* VERIFYING = "verifying";
    static constexpr const char* RESTART_REQUIRED = "restart_required";
    // An answer only, when updates are not supported: never entered, never announced.
    static constexpr const char* DISABLED = "disabled";
};

// Why a check, a download or a check of stored state failed.
struct UpdateError {
    static constexpr const char* MANIFEST_FORMAT = "manifest_format";
    static constexpr const char* PUBLIC_KEY = "public_key";
    static constexpr const char* SIGNATURE = "signature";
    static constexpr const char* MANIFEST_IDENTITY = "manifest_identity";
    static constexpr const char* BOOTSTRAP_REQUIRED = "bootstrap_required";
    static constexpr const char* PACKAGE_PATH = "package_path";
    static constexpr const char* PACKAGE_SIZE = "package_size";
    static constexpr const char* PACKAGE_HASH = "package_hash";
    static constexpr const char* PACKAGE_ZIP = "package_zip";
    static constexpr const char* PROTECTED_PATH = "protected_path";
    static constexpr const char* PACKAGE_MARKER = "package_marker";
    static constexpr const char* BASE_URL = "base_url";
    static constexpr const char* REQUEST = "request";
    static constexpr const char* HTTP = "http";
    static constexpr const char* DOWNLOAD = "download";
    static constexpr const char* DISK = "disk";
    static constexpr const char* NO_OFFER = "no_offer";
};

struct UpdateResult {
    std::string state;
    std::string error;                 // "" when nothing failed
    std::string version;               // the offered or installed content version, "" when none
    std::optional<int64_t> bytes;      // the offered pack's size
    std::optional<long> http_status;   // the HTTP status of a failed transfer (0: no answer came)
    std::optional<int> http_result;    // the HTTP client's transfer result code of a failed transfer

    bool operator==(const UpdateResult&) const = default;
};

}  // namespace woolbane
