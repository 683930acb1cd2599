// The content update service: settings and creation, the checks of stored and offered packs, the
// mount at start with its trial and rollback, and the check, download and install requests.
#include "updates/content_updates.h"

#include <algorithm>
#include <set>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/crypto/rsa_verifier.h"
#include "engine/io/bounded_file.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/net/https_client.h"
#include "engine/platform/platform.h"
#include "engine/platform/user_args.h"
#include "engine/scene/scene_tree.h"
#include "updates/update_address.h"

namespace woolbane {

using engine::JsonAccess;
using engine::Log;
using nlohmann::json;

struct ContentUpdates::Offer {
    json envelope;
    UpdateManifest manifest;
};

// An answer waiting for its request; tied to the node that asked, when one did.
struct ContentUpdates::PendingAnswer {
    engine::WeakRef<engine::Node> owner;
    bool tied = false;
    Answer answer;
};

namespace {

const std::string TEST_CONFIG_PREFIX = std::string(engine::UserArgs::UPDATES_TEST_CONFIG) + "=";

void warn(std::string_view what) { Log::warning("ContentUpdates: " + std::string(what)); }

// The packaged settings object; anything else reads as empty.
json packaged_settings() {
    const std::optional<std::string> text =
        engine::ResourceFS::read_packaged_text(ContentUpdates::SETTINGS_PATH, ContentUpdates::MAX_SETTINGS_BYTES);
    if (!text) return json::object();
    std::optional<json> settings = JsonAccess::parse(*text, ContentUpdates::SETTINGS_PATH, ContentUpdates::MAX_SETTINGS_BYTES);
    if (!settings || !settings->is_object()) {
        if (settings) warn(std::string(ContentUpdates::SETTINGS_PATH) + " is not a JSON object; read as empty");
        return json::object();
    }
    return std::move(*settings);
}

// The keys of a test configuration replace those of the settings.
void merge_over(json& settings, const json& overlay) {
    for (auto it = overlay.begin(); it != overlay.end(); ++it) settings[it.key()] = it.value();
}

void merge_test_file(json& settings, const std::string& path) {
    const std::optional<std::string> text = engine::BoundedFile::read(path, ContentUpdates::MAX_SETTINGS_BYTES, path);
    std::optional<json> overlay = text ? JsonAccess::parse(*text, path, ContentUpdates::MAX_SETTINGS_BYTES) : std::nullopt;
    if (!overlay || !overlay->is_object()) {
        warn("test configuration '" + path + "' is not a readable JSON object; ignored");
        return;
    }
    merge_over(settings, *overlay);
}

// A time-out in whole milliseconds; never 0, which the HTTP client reads as none.
long timeout_ms(double seconds) { return std::max(1L, long(seconds * ContentUpdates::MILLISECONDS_PER_SECOND)); }

UpdateResult answer(const char* state, const char* error = "") {
    UpdateResult result;
    result.state = state;
    result.error = error;
    return result;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// [SECTION] creation

std::unique_ptr<ContentUpdates> ContentUpdates::create() {
    json settings = packaged_settings();
    bool test_mode = false;
    if (engine::Platform::is_debug_build()) {
        for (const std::string& arg : engine::UserArgs::all()) {
            if (!arg.starts_with(TEST_CONFIG_PREFIX)) continue;
            test_mode = true;
            merge_test_file(settings, arg.substr(TEST_CONFIG_PREFIX.size()));
        }
    }
    return start(settings, test_mode);
}

std::unique_ptr<ContentUpdates> ContentUpdates::create_for_tests(const json& test_config) {
    json settings = packaged_settings();
    if (test_config.is_object()) merge_over(settings, test_config);
    return start(settings, true);
}

std::unique_ptr<ContentUpdates> ContentUpdates::start(const json& settings, bool test_mode) {
    std::unique_ptr<ContentUpdates> service(new ContentUpdates(UpdateSettings::from_json(settings, SETTINGS_PATH), test_mode));
    if (!service->supported()) return service;   // nothing mounted, no file touched
    if (!service->storage_.create()) {
        warn("cannot create the update folder '" + service->storage_.folder() + "'; the packaged content is used");
        return service;
    }
    service->mount_installed_pack();
    return service;
}

ContentUpdates::ContentUpdates(UpdateSettings config, bool test_mode)
    : engine::Node(NODE_NAME),
      config_(std::move(config)),
      test_mode_(test_mode),
      editor_allowed_(test_mode || engine::UserArgs::enable_updates()),
      platform_id_(test_mode && config_.platform_override ? *config_.platform_override : detect_platform()),
      storage_(config_.storage) {
    set_process_mode(engine::ProcessMode::Always);
    if (config_.enabled && !config_.complete()) {
        std::string names;
        for (const std::string& key : config_.missing) names += (names.empty() ? "'" : ", '") + key + "'";
        warn(std::string(SETTINGS_PATH) + ": required settings missing or unusable: " + names + "; updates are off");
    }
}

ContentUpdates::~ContentUpdates() {
    if (mounted()) engine::ResourceFS::unmount_pack(mounted_pack_);
}

std::string ContentUpdates::detect_platform() {
    const std::string os = engine::Platform::os_name();
    if (os == "Windows") return PLATFORM_WINDOWS;
    if (os == "Android") return PLATFORM_ANDROID;
    return PLATFORM_UNSUPPORTED;
}

bool ContentUpdates::supported() const {
    return engine::Platform::os_name() != "Web" && platform_id_ != PLATFORM_UNSUPPORTED && config_.enabled &&
           config_.complete() && (!engine::Platform::is_editor() || editor_allowed_);
}

int64_t ContentUpdates::current_sequence() const {
    return std::max(config_.bundled_sequence, active_ ? active_->sequence : int64_t(0));
}

int64_t ContentUpdates::offer_floor() { return std::max(current_sequence(), stored_sequence(UpdateStorage::ACTIVE)); }

const UpdateManifest* ContentUpdates::offered() const { return offered_ ? &offered_->manifest : nullptr; }

double ContentUpdates::progress() const {
    if (state_ != UpdateState::DOWNLOADING || !request_ || expected_bytes_ <= 0) return 0.0;
    return std::clamp(double(request_->bytes_received()) / double(expected_bytes_), 0.0, 1.0);
}

void ContentUpdates::restart() {
    // Windows builds start a new instance first; the platforms this project builds for only quit.
    if (engine::SceneTree* t = tree()) t->quit();
}

// ---------------------------------------------------------------------------------------------
// [SECTION] checks of envelopes and packs

ManifestExpectations ContentUpdates::expectations() const {
    return ManifestExpectations{config_.key_id,   config_.product_id, config_.channel, platform_id_,
                                engine::Platform::engine_version(), config_.bootstrap_abi, config_.max_package_bytes};
}

PackExpectations ContentUpdates::pack_expectations() const {
    return PackExpectations{platform_id_, config_.product_id, key_resource_path()};
}

// The key is packaged under the protected config/ and read from the content folder itself, so no
// pack can bring its own key for later updates. Only a test configuration may name a file elsewhere.
std::string ContentUpdates::key_resource_path() const {
    const std::optional<std::string> path = engine::ResourceFS::confine(config_.public_key);
    return path && path->starts_with(PROTECTED_CONFIG_FOLDER) ? *path : std::string();
}

std::optional<engine::RsaVerifier> ContentUpdates::load_public_key() const {
    std::optional<std::string> pem;
    if (test_mode_ && config_.public_key.starts_with('/')) {
        pem = engine::BoundedFile::read(config_.public_key, MAX_KEY_BYTES, config_.public_key);
    } else if (const std::string path = key_resource_path(); !path.empty()) {
        pem = engine::ResourceFS::read_packaged_text(path, MAX_KEY_BYTES);
    }
    if (!pem) {
        warn("the public key '" + config_.public_key + "' cannot be read");
        return std::nullopt;
    }
    return engine::RsaVerifier::from_pem(*pem);
}

EnvelopeCheck ContentUpdates::validate(const json& envelope) {
    EnvelopeCheck check = UpdateEnvelope::validate(envelope, expectations(), [this] { return load_public_key(); });
    if (!check.manifest) last_error_ = check.error;
    return check;
}

// A stored envelope's manifest; an empty envelope (no pack) yields nothing without a complaint.
std::optional<UpdateManifest> ContentUpdates::validate_stored(const json& envelope, std::string_view file) {
    if (envelope.empty()) return std::nullopt;
    EnvelopeCheck check = validate(envelope);
    if (!check.manifest) warn(storage_.relative(file) + " is refused: " + check.error);
    return std::move(check.manifest);
}

int64_t ContentUpdates::stored_sequence(std::string_view file) {
    const json envelope = storage_.read_object(file);
    if (envelope.empty()) return 0;
    const EnvelopeCheck check = UpdateEnvelope::validate(envelope, expectations(), [this] { return load_public_key(); });
    return check.manifest ? check.manifest->sequence : 0;
}

bool ContentUpdates::pack_verifies(const UpdateManifest& manifest) {
    const std::string name = UpdateStorage::pack_name(manifest.sequence);
    const PackCheck check = PackVerifier::verify(storage_.absolute(name), manifest, pack_expectations());
    if (check.ok()) return true;
    last_error_ = check.error;
    warn(storage_.relative(name) + " is refused: " + check.error + " (" + check.detail + ")");
    return false;
}

// ---------------------------------------------------------------------------------------------
// [SECTION] mounting at start

// What an interrupted install or state write leaves behind: the partial download and the
// temporary files of state writes. No start ever reads them.
void ContentUpdates::remove_leftovers() {
    for (const std::string& name : storage_.files()) {
        if (name == UpdateStorage::DOWNLOAD || name.ends_with(UpdateStorage::TEMPORARY_SUFFIX)) storage_.remove(name);
    }
}

void ContentUpdates::mount_installed_pack() {
    remove_leftovers();
    const json active_envelope = storage_.read_object(UpdateStorage::ACTIVE);
    std::optional<UpdateManifest> manifest = validate_stored(active_envelope, UpdateStorage::ACTIVE);
    std::optional<TrialRecord> trial = storage_.read_trial();

    // The packaged content is as new or newer (a newer game installation): leave everything alone.
    if (manifest && manifest->sequence <= config_.bundled_sequence) return;

    // A trial of another pack is what an install interrupted between its writes leaves behind.
    if (storage_.exists(UpdateStorage::TRIAL) && (!trial || trial->sequence != (manifest ? manifest->sequence : 0))) {
        storage_.remove(UpdateStorage::TRIAL);
        trial.reset();
    }

    // The last start of this pack began its trial and never confirmed it: back to the previous pack.
    bool rolled_back = false;
    if (trial && trial->started) {
        const json previous = storage_.read_object(UpdateStorage::PREVIOUS);
        manifest = validate_stored(previous, UpdateStorage::PREVIOUS);
        // Should the write fail, the trial stays on disk and the next start tries again.
        if (storage_.write(UpdateStorage::ACTIVE, previous)) storage_.remove(UpdateStorage::TRIAL);
        warn("the last start of pack " + std::to_string(trial->sequence) + " never reached its confirmation; rolled back");
        trial.reset();
        recovery_message_ = RECOVERY_ROLLBACK;
        rolled_back = true;
        if (manifest && manifest->sequence <= config_.bundled_sequence) return;
    }

    // An active pack that is missing or fails its checks gives way to the previous one.
    if (!manifest || !pack_verifies(*manifest)) {
        if (rolled_back) return;   // the previous pack is the one that just failed
        const json previous = storage_.read_object(UpdateStorage::PREVIOUS);
        std::optional<UpdateManifest> fallback = validate_stored(previous, UpdateStorage::PREVIOUS);
        if (!fallback || fallback->sequence <= config_.bundled_sequence || (manifest && *fallback == *manifest) ||
            !pack_verifies(*fallback))
            return;
        if (!storage_.write(UpdateStorage::ACTIVE, previous)) warn("cannot record the previous pack as active");
        warn("back to the previous pack " + std::to_string(fallback->sequence));
        manifest = std::move(fallback);
        recovery_message_ = RECOVERY_ROLLBACK;
    }

    // This start is the new pack's trial. Without the record a failing pack could never be rolled
    // back, so a pack whose trial cannot be recorded is not mounted.
    if (trial && recovery_message_.empty() && !storage_.write_trial(TrialRecord{manifest->sequence, true})) {
        warn("cannot record the trial of pack " + std::to_string(manifest->sequence) + "; the packaged content is used");
        recovery_message_ = RECOVERY_MOUNT_FAILED;
        return;
    }
    mount(*manifest);
}

void ContentUpdates::mount(const UpdateManifest& manifest) {
    const std::string path = storage_.absolute(UpdateStorage::pack_name(manifest.sequence));
    if (!engine::ResourceFS::mount_pack(path)) {
        recovery_message_ = RECOVERY_MOUNT_FAILED;
        return;
    }
    Log::info("ContentUpdates: content " + manifest.content_version + " (pack " + std::to_string(manifest.sequence) +
              ") mounted");
    active_ = manifest;
    mounted_pack_ = path;
}

void ContentUpdates::confirm_boot() {
    if (!mounted()) return;
    const std::optional<TrialRecord> trial = storage_.read_trial();
    if (storage_.exists(UpdateStorage::TRIAL) && (!trial || trial->sequence == active_->sequence))
        storage_.remove(UpdateStorage::TRIAL);

    // Kept: the mounted pack, the previous one, and a pack installed in this run for the next start.
    std::set<int64_t> kept = {active_->sequence};
    for (const char* file : {UpdateStorage::PREVIOUS, UpdateStorage::ACTIVE}) {
        if (const std::optional<UpdateManifest> m = validate_stored(storage_.read_object(file), file)) kept.insert(m->sequence);
    }
    for (const std::string& name : storage_.files()) {
        const std::optional<int64_t> sequence = UpdateStorage::pack_sequence(name);
        if (sequence && !kept.contains(*sequence)) storage_.remove(name);
    }
}

// ---------------------------------------------------------------------------------------------
// [SECTION] requests and answers
//
// Each state is entered through enter(), which announces it. "checking" and "downloading" last
// while their request runs; "verifying" lasts one frame, so that it is drawn before the blocking
// verification; the other states end a request.

void ContentUpdates::enter(const char* state) {
    state_ = state;
    status_changed.emit(state_);
}

bool ContentUpdates::busy() const { return (request_ && request_->running()) || verify_pending_; }

engine::HttpsClient& ContentUpdates::client() {
    if (!client_) client_ = std::make_unique<engine::HttpsClient>();
    return *client_;
}

void ContentUpdates::wait_for_answer(engine::Node* owner, Answer answer) {
    pending_ = std::make_unique<PendingAnswer>(PendingAnswer{engine::WeakRef<engine::Node>(owner), owner != nullptr, std::move(answer)});
}

// Enters the answer's state and hands the answer to the waiting caller, unless it is gone.
void ContentUpdates::conclude(const UpdateResult& result) {
    enter(result.state.c_str());
    const std::unique_ptr<PendingAnswer> pending = std::move(pending_);
    if (!pending || !pending->answer || (pending->tied && !pending->owner)) return;
    pending->answer(result);
}

// A request refused before it was sent: answered at once, leaving a running request's answer be.
void ContentUpdates::refuse(const Answer& on_answer, const char* error) {
    enter(UpdateState::UNAVAILABLE);
    if (on_answer) on_answer(answer(UpdateState::UNAVAILABLE, error));
}

// Sends the request on the client's worker; its answer comes back through a weak handle, so a
// service freed meanwhile is never called.
void ContentUpdates::send(engine::HttpRequest request, const std::string& base, engine::Node* owner, Answer on_answer,
                          void (ContentUpdates::*arrived)(const engine::HttpResponse&)) {
    request.connect_timeout_ms = std::min(request.connect_timeout_ms, request.timeout_ms);
    request.https_only = !UpdateAddress::is_plain_http(base);
    wait_for_answer(owner, std::move(on_answer));
    request_ = client().send(std::move(request), [self = engine::WeakRef<ContentUpdates>(this), arrived](const engine::HttpResponse& r) {
        if (ContentUpdates* service = self.get()) (service->*arrived)(r);
    });
}

UpdateResult ContentUpdates::transfer_failed(std::string_view what, const char* error, const engine::HttpResponse& response) {
    warn(std::string(what) + " failed: " + (response.error.empty() ? "HTTP " + std::to_string(response.status) : response.error));
    UpdateResult result = answer(UpdateState::UNAVAILABLE, error);
    result.http_status = response.status;
    result.http_result = response.transfer_result;
    return result;
}

void ContentUpdates::check_update(engine::Node* owner, Answer on_answer) {
    offered_.reset();
    if (!supported()) {
        if (on_answer) on_answer(answer(UpdateState::DISABLED));
        return;
    }
    const std::optional<std::string> base = UpdateAddress::base(config_.base_url, test_mode_);
    if (!base) {
        warn("no valid base address in '" + config_.base_url + "'");
        if (on_answer) on_answer(answer(UpdateState::UNAVAILABLE, UpdateError::BASE_URL));
        return;
    }
    enter(UpdateState::CHECKING);
    if (busy()) return refuse(on_answer, UpdateError::REQUEST);

    engine::HttpRequest request;
    request.url = *base + config_.channel + "/" + platform_id_ + "/manifest.json";
    request.headers = {{"Accept", "application/json"}, {"Cache-Control", "no-cache"}};
    request.timeout_ms = timeout_ms(config_.manifest_timeout);
    request.max_body_bytes = MAX_MANIFEST_BODY_BYTES;
    send(std::move(request), *base, owner, std::move(on_answer), &ContentUpdates::manifest_arrived);
}

void ContentUpdates::manifest_arrived(const engine::HttpResponse& response) {
    if (!response.ok || response.status != 200) return conclude(transfer_failed("the manifest request", UpdateError::HTTP, response));
    const std::optional<json> envelope = JsonAccess::parse(response.body, "update manifest response", MAX_MANIFEST_BODY_BYTES);
    if (!envelope || !envelope->is_object()) {
        last_error_ = UpdateError::MANIFEST_FORMAT;
        warn("the manifest response is not a JSON object");
        return conclude(answer(UpdateState::UNAVAILABLE, UpdateError::MANIFEST_FORMAT));
    }
    EnvelopeCheck check = validate(*envelope);
    if (!check.manifest) {
        warn("the offered manifest is refused: " + check.error);
        const bool needs_installation = check.error == UpdateError::BOOTSTRAP_REQUIRED;
        return conclude(answer(needs_installation ? UpdateState::INCOMPATIBLE : UpdateState::UNAVAILABLE, check.error.c_str()));
    }
    if (check.manifest->sequence <= offer_floor()) return conclude(answer(UpdateState::CURRENT));

    offered_ = std::make_unique<Offer>(Offer{*envelope, *check.manifest});
    UpdateResult result = answer(UpdateState::AVAILABLE);
    result.version = check.manifest->content_version;
    result.bytes = check.manifest->package_bytes;
    conclude(result);
}

void ContentUpdates::download_update(engine::Node* owner, Answer on_answer) {
    if (!offered_) {
        if (on_answer) on_answer(answer(UpdateState::UNAVAILABLE, UpdateError::NO_OFFER));
        return;
    }
    enter(UpdateState::DOWNLOADING);
    expected_bytes_ = offered_->manifest.package_bytes;
    const std::optional<std::string> base = UpdateAddress::base(config_.base_url, test_mode_);
    if (busy() || !base) return refuse(on_answer, UpdateError::REQUEST);

    downloading_ = std::make_unique<Offer>(*offered_);
    engine::HttpRequest request;
    request.url = *base + downloading_->manifest.package_path;
    request.download_path = storage_.absolute(UpdateStorage::DOWNLOAD);
    request.timeout_ms = timeout_ms(config_.download_timeout);
    request.max_body_bytes = size_t(downloading_->manifest.package_bytes);
    send(std::move(request), *base, owner, std::move(on_answer), &ContentUpdates::download_arrived);
}

void ContentUpdates::download_arrived(const engine::HttpResponse& response) {
    if (!response.ok || response.status != 200) {
        storage_.remove(UpdateStorage::DOWNLOAD);
        return conclude(transfer_failed("the pack download", UpdateError::DOWNLOAD, response));
    }
    enter(UpdateState::VERIFYING);
    verify_pending_ = true;   // next frame, once "verifying" has been drawn
}

void ContentUpdates::install_download() {
    verify_pending_ = false;
    const Offer offer = std::move(*downloading_);
    downloading_.reset();
    const UpdateManifest& manifest = offer.manifest;
    const PackCheck check = PackVerifier::verify(storage_.absolute(UpdateStorage::DOWNLOAD), manifest, pack_expectations());
    if (!check.ok()) {
        storage_.remove(UpdateStorage::DOWNLOAD);
        last_error_ = check.error;
        warn("the downloaded pack is refused: " + check.error + " (" + check.detail + ")");
        return conclude(answer(UpdateState::UNAVAILABLE, check.error.c_str()));
    }
    if (!storage_.rename(UpdateStorage::DOWNLOAD, UpdateStorage::pack_name(manifest.sequence))) {
        return conclude(answer(UpdateState::UNAVAILABLE, UpdateError::DISK));
    }
    // The previous envelope first, then the trial, then the new envelope: an interruption between
    // them leaves a trial of another pack, which the next start drops. When active.json already
    // names this pack or a newer one, it is no pack to go back to: previous.json keeps the one that is.
    const json present = storage_.read_object(UpdateStorage::ACTIVE);
    const bool keep_previous = stored_sequence(UpdateStorage::ACTIVE) >= manifest.sequence;
    if ((!keep_previous && !storage_.write(UpdateStorage::PREVIOUS, present)) ||
        !storage_.write_trial(TrialRecord{manifest.sequence, false}) ||
        !storage_.write(UpdateStorage::ACTIVE, offer.envelope)) {
        return conclude(answer(UpdateState::UNAVAILABLE, UpdateError::DISK));
    }
    Log::info("ContentUpdates: content " + manifest.content_version + " installed for the next start");
    UpdateResult result = answer(UpdateState::RESTART_REQUIRED);
    result.version = manifest.content_version;
    conclude(result);
}

void ContentUpdates::process(double) {
    if (verify_pending_) install_download();
    if (client_) client_->poll();
}

}  // namespace woolbane
