#pragma once
// ContentUpdates: the process-wide update service, the node "ContentUpdates" under the root.
//
// Created first at start-up, before any resource beyond config/ is read, it mounts the installed
// content pack over the packaged resources: a newly installed pack's first start is its trial, a
// trial that never reached confirm_boot() is rolled back at the following start, and a pack that
// fails its checks gives way to the previous one. Later the start gate asks it to check the update
// server for a signed manifest, to download a newer pack, verify it and install it for the next start.
//
// Updates run only where they are supported: on Windows and Android (in test mode, the platform
// given by `platform_override`), with `enabled` set and every required setting present, and not
// inside the editor (unless in test mode or with "--enable-updates"). Everywhere else the service
// mounts nothing, touches no file and sends nothing.
//
// Transfers run on the HTTP client's worker thread; everything else, hashing and verification
// included, runs on the main thread from the service's per-frame update, which runs also while the
// game is paused. Answers reach the caller through a callback tied to the calling node: a caller
// freed before its answer arrives gets none.
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json_fwd.hpp>

#include "engine/io/data_limits.h"
#include "engine/net/http_transfer.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "updates/pack_verifier.h"
#include "updates/update_envelope.h"
#include "updates/update_manifest.h"
#include "updates/update_result.h"
#include "updates/update_service.h"
#include "updates/update_settings.h"
#include "updates/update_storage.h"

namespace engine {
class HttpsClient;
class RsaVerifier;
struct HttpRequest;
struct HttpResponse;
}  // namespace engine

namespace woolbane {

class ContentUpdates : public engine::Node, public UpdateService {
public:
    static constexpr const char* NODE_NAME = UpdateService::NODE_NAME;
    static constexpr const char* SETTINGS_PATH = "config/updates.json";
    static constexpr const char* PROTECTED_CONFIG_FOLDER = "config/";

    static constexpr const char* PLATFORM_WINDOWS = "windows-x86_64";
    static constexpr const char* PLATFORM_ANDROID = "android-arm64";
    static constexpr const char* PLATFORM_UNSUPPORTED = "unsupported";

    static constexpr const char* RECOVERY_ROLLBACK = "rollback";
    static constexpr const char* RECOVERY_MOUNT_FAILED = "mount_failed";

    static constexpr size_t MAX_SETTINGS_BYTES = engine::DataLimits::MANIFEST_BYTES;
    static constexpr size_t MAX_KEY_BYTES = 64 * 1024;
    static constexpr size_t MAX_MANIFEST_BODY_BYTES = 524288;
    static constexpr double MILLISECONDS_PER_SECOND = 1000.0;

    // The service of this run: the packaged settings and, in a debug build, every user argument
    // "--updates-test-config=<file>" merged over them (which turns test mode on). Mounts the
    // installed pack before it returns.
    static std::unique_ptr<ContentUpdates> create();
    // Test mode whatever the build, with the keys of `test_config` over the packaged settings (what
    // a test configuration file does in a debug build). Mounts the installed pack before it returns.
    static std::unique_ptr<ContentUpdates> create_for_tests(const nlohmann::json& test_config);
    ~ContentUpdates() override;

    bool supported() const override;
    // Asks the server for its manifest. The answer comes later from the per-frame update, or at once
    // when no request is sent; it is dropped when `owner` (if any) has been freed by then, and never
    // comes when the request is cancelled through request_node().
    void check_update(engine::Node* owner, Answer answer) override;
    // Downloads, verifies and installs the pack of the last successful check, for the next start.
    void download_update(engine::Node* owner, Answer answer) override;
    // 0 to 1 while downloading: the bytes received over the pack's announced size.
    double progress() const override;
    // Quits the program, so that the installed pack is mounted at the next start.
    void restart() override;
    // The mounted pack's start counts as good: its trial ends, and packs no longer needed are removed.
    void confirm_boot() override;
    // The newer of the packaged content and the mounted pack.
    int64_t current_sequence() const;
    // What an offer must be newer than: current_sequence(), or the pack active.json names when that
    // is newer (a pack installed but not mounted, say because its mount failed, is not new again).
    int64_t offer_floor();

    const UpdateSettings& config() const override { return config_; }
    const std::string& platform_id() const { return platform_id_; }
    const UpdateStorage& storage() const { return storage_; }
    const std::optional<UpdateManifest>& active() const { return active_; }
    const UpdateManifest* offered() const;
    bool mounted() const { return !mounted_pack_.empty(); }
    const std::string& recovery_message() const override { return recovery_message_; }
    const std::string& state() const override { return state_; }
    const std::string& last_error() const { return last_error_; }
    // The HTTP request running or last run; the start gate cancels a running check through it.
    const std::shared_ptr<engine::HttpTransfer>& request_node() const override { return request_; }
    int64_t expected_bytes() const { return expected_bytes_; }
    bool test_mode() const { return test_mode_; }

protected:
    void process(double delta) override;

private:
    struct Offer;
    struct PendingAnswer;

    ContentUpdates(UpdateSettings config, bool test_mode);
    static std::unique_ptr<ContentUpdates> start(const nlohmann::json& settings, bool test_mode);
    static std::string detect_platform();

    // [SECTION] checks of envelopes and packs
    ManifestExpectations expectations() const;
    PackExpectations pack_expectations() const;
    std::optional<engine::RsaVerifier> load_public_key() const;
    std::string key_resource_path() const;
    EnvelopeCheck validate(const nlohmann::json& envelope);
    std::optional<UpdateManifest> validate_stored(const nlohmann::json& envelope, std::string_view file);
    bool pack_verifies(const UpdateManifest& manifest);
    // The sequence of the pack a state file's envelope names, 0 when it names none that validates;
    // checked quietly.
    int64_t stored_sequence(std::string_view file);

    // [SECTION] mounting at start
    void remove_leftovers();
    void mount_installed_pack();
    void mount(const UpdateManifest& manifest);

    // [SECTION] requests and answers
    void enter(const char* state);
    bool busy() const;
    engine::HttpsClient& client();
    void wait_for_answer(engine::Node* owner, Answer answer);
    void conclude(const UpdateResult& result);
    void refuse(const Answer& on_answer, const char* error);
    void send(engine::HttpRequest request, const std::string& base, engine::Node* owner, Answer on_answer,
              void (ContentUpdates::*arrived)(const engine::HttpResponse&));
    static UpdateResult transfer_failed(std::string_view what, const char* error, const engine::HttpResponse& response);
    void manifest_arrived(const engine::HttpResponse& response);
    void download_arrived(const engine::HttpResponse& response);
    void install_download();

    UpdateSettings config_;
    bool test_mode_ = false;
    bool editor_allowed_ = false;
    std::string platform_id_;
    UpdateStorage storage_;
    std::optional<UpdateManifest> active_;
    std::unique_ptr<Offer> offered_;
    std::unique_ptr<Offer> downloading_;
    std::string mounted_pack_;   // the mounted pack file, "" when none
    std::string recovery_message_;
    std::string state_ = UpdateState::IDLE;
    std::string last_error_;
    std::shared_ptr<engine::HttpTransfer> request_;
    int64_t expected_bytes_ = 0;
    bool verify_pending_ = false;
    std::unique_ptr<PendingAnswer> pending_;
    std::unique_ptr<engine::HttpsClient> client_;
};

}  // namespace woolbane
