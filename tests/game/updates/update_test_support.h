#pragma once
// Shared pieces of the update tests: signing keys made for the tests (never a key of any service),
// signed envelopes and packs built in memory, a content root and a per-user folder of their own, a
// loopback file server with hostile ways of answering, and a scene tree to run the service in.
#include <gtest/gtest.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/rsa.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/crypto/base64.h"
#include "engine/crypto/sha256.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/platform/platform.h"
#include "engine/platform/user_args.h"
#include "engine/scene/scene_tree.h"
#include "support/loopback_http_server.h"
#include "support/test_paths.h"
#include "support/zip_writer.h"
#include "updates/content_updates.h"

namespace woolbane::update_test {

using nlohmann::json;

inline constexpr const char* KEY_ID = "test-key-1";
inline constexpr const char* PRODUCT = "woolbane-test";
inline constexpr const char* CHANNEL = "beta";
inline constexpr const char* PLATFORM = "windows-x86_64";
inline constexpr const char* KEY_RESOURCE = "config/update_key.pem";
inline constexpr const char* GREETING = "assets/data/greeting.txt";   // packaged "packaged", each pack its own
inline constexpr int64_t MAX_PACK_BYTES = 1024 * 1024;
inline constexpr int PUMP_FRAMES = 30000;   // bounded waits for answers from the loopback server: about a minute, for loaded sanitizer runs

inline std::string read_file(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

inline void write_file(const std::string& path, const std::string& bytes) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    ASSERT_TRUE(testing_support::write_file(path, bytes)) << path;
}

// An RSA key pair made in the test process.
class TestKey {
public:
    TestKey() : key_(EVP_RSA_gen(2048)) {}
    ~TestKey() { EVP_PKEY_free(key_); }
    TestKey(const TestKey&) = delete;
    TestKey& operator=(const TestKey&) = delete;

    std::string public_pem() const {
        BIO* bio = BIO_new(BIO_s_mem());
        PEM_write_bio_PUBKEY(bio, key_);
        char* data = nullptr;
        const long size = BIO_get_mem_data(bio, &data);
        std::string pem(data, size_t(size));
        BIO_free(bio);
        return pem;
    }
    std::vector<uint8_t> sign(const std::string& message) const {
        EVP_MD_CTX* ctx = EVP_MD_CTX_new();
        EVP_DigestSignInit(ctx, nullptr, EVP_sha256(), nullptr, key_);
        size_t length = 0;
        EVP_DigestSign(ctx, nullptr, &length, reinterpret_cast<const unsigned char*>(message.data()), message.size());
        std::vector<uint8_t> signature(length);
        EVP_DigestSign(ctx, signature.data(), &length, reinterpret_cast<const unsigned char*>(message.data()), message.size());
        signature.resize(length);
        EVP_MD_CTX_free(ctx);
        return signature;
    }

    // Made once per test run: key generation is the slow part.
    static const TestKey& main() {
        static const TestKey key;
        return key;
    }
    static const TestKey& other() {
        static const TestKey key;
        return key;
    }

private:
    EVP_PKEY* key_;
};

// The bytes of a pack: its release marker, a greeting naming it, and any extra entries.
inline std::string pack_bytes(int64_t sequence, std::vector<testing_support::ZipItem> extra = {},
                              json marker_overrides = json::object()) {
    json marker = {{"sequence", sequence}, {"platform", PLATFORM}, {"product_id", PRODUCT},
                   {"version", "1." + std::to_string(sequence)}};
    for (auto it = marker_overrides.begin(); it != marker_overrides.end(); ++it) marker[it.key()] = it.value();
    std::vector<testing_support::ZipItem> items;
    testing_support::ZipItem marker_item;
    marker_item.name = "assets/updates/content_release.json";
    marker_item.data = marker.dump();
    marker_item.deflate = true;
    items.push_back(marker_item);
    testing_support::ZipItem greeting;
    greeting.name = GREETING;
    greeting.data = "pack " + std::to_string(sequence);
    items.push_back(greeting);
    for (testing_support::ZipItem& e : extra) items.push_back(std::move(e));
    return testing_support::zip_bytes(items);
}

inline std::string package_path(int64_t sequence) { return "releases/content-" + std::to_string(sequence) + ".zip"; }

// A manifest for these bytes that the test configuration accepts.
inline json manifest_for(int64_t sequence, const std::string& pack) {
    return json{{"schema_version", 1},
                {"product_id", PRODUCT},
                {"platform", PLATFORM},
                {"channel", CHANNEL},
                {"engine_version", engine::Platform::engine_version()},
                {"sequence", sequence},
                {"content_version", "1." + std::to_string(sequence)},
                {"package", {{"path", package_path(sequence)}, {"bytes", pack.size()}, {"sha256", engine::Sha256::hex(pack)}}}};
}

inline json envelope_of_payload(const std::string& payload, const TestKey& key = TestKey::main(), const char* key_id = KEY_ID) {
    return json{{"key_id", key_id},
                {"payload_base64", engine::Base64::encode(payload)},
                {"signature_base64", engine::Base64::encode(key.sign(payload))}};
}

inline json envelope_of(const json& manifest, const TestKey& key = TestKey::main()) {
    return envelope_of_payload(manifest.dump(), key);
}

// A loopback server over a folder of files. Paths can be told to answer in hostile ways.
class FileServer {
public:
    enum class Mode {
        Normal,        // 200 with Content-Length
        NoLength,      // 200, the file and then more bytes, ended by closing, no Content-Length
        Redirect,      // 302 to the same path with "/moved" in front, where the file is served as it is
        Error,         // 500
        Stall,         // nothing at all
        Halves,        // 200 with Content-Length, the first half, then the rest once released
    };

    FileServer() : server_([this](const testing_support::SeenRequest& r, testing_support::HttpConnection& c) { serve(r, c); }) {}
    ~FileServer() { release(); }

    std::string base() const { return server_.base() + "/updates/"; }
    std::string root() const { return root_.path(); }
    void put(const std::string& path, const std::string& bytes) { write_file(root_.file(path), bytes); }
    void put_manifest(const json& envelope) { put(std::string(CHANNEL) + "/" + PLATFORM + "/manifest.json", envelope.dump()); }
    void set_mode(const std::string& path, Mode mode) {
        std::lock_guard lock(mutex_);
        modes_[path] = mode;
    }
    void release() { released_ = true; }
    std::vector<std::string> requested() const { return server_.requested(); }
    std::vector<std::string> headers_seen() const {
        std::lock_guard lock(mutex_);
        return heads_;
    }

private:
    void serve(const testing_support::SeenRequest& request, testing_support::HttpConnection& connection) {
        const std::string prefix = "/updates/";
        const std::string moved = "/moved";
        const bool redirected = request.path.starts_with(moved + prefix);
        const std::string asked = redirected ? request.path.substr(moved.size()) : request.path;
        Mode mode = Mode::Normal;
        std::string path;
        {
            std::lock_guard lock(mutex_);
            heads_.push_back(request.head);
            if (asked.starts_with(prefix)) {
                path = asked.substr(prefix.size());
                const auto it = modes_.find(path);
                if (it != modes_.end() && !redirected) mode = it->second;
            }
        }
        const std::string file = root_.file(path);
        if (path.empty() || !std::filesystem::is_regular_file(file)) {
            connection.reply(404, "Not Found", "not here");
            return;
        }
        const std::string body = read_file(file);
        switch (mode) {
            case Mode::Normal: connection.reply(200, "OK", body); break;
            case Mode::NoLength:
                connection.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n" + body);
                for (int i = 0; i < 64 && connection.send(std::string(4096, 'z')); ++i) {}
                break;
            case Mode::Redirect:
                connection.reply(302, "Found", "", "Location: /moved" + request.path + "\r\n");
                break;
            case Mode::Error: connection.reply(500, "Internal Server Error", "broken"); break;
            case Mode::Stall: connection.stall(); break;
            case Mode::Halves: {
                const size_t half = body.size() / 2;
                connection.send("HTTP/1.1 200 OK\r\nContent-Length: " + std::to_string(body.size()) +
                                "\r\nConnection: close\r\n\r\n" + body.substr(0, half));
                while (!released_ && !connection.stopping()) std::this_thread::sleep_for(std::chrono::milliseconds(2));
                connection.send(body.substr(half));
                break;
            }
        }
    }

    testing_support::TempDir root_;
    mutable std::mutex mutex_;
    std::map<std::string, Mode> modes_;
    std::vector<std::string> heads_;
    std::atomic<bool> released_{false};
    testing_support::LoopbackHttpServer server_;   // last: stopped before the rest goes
};

// A content root and a per-user folder of the test's own, with the packaged settings and key.
class UpdateTest : public ::testing::Test {
protected:
    void SetUp() override {
        write_file(content_.file(KEY_RESOURCE), TestKey::main().public_pem());
        write_file(content_.file(GREETING), "packaged");
        write_packaged_settings(json{{"enabled", false},
                                     {"product_id", PRODUCT},
                                     {"channel", CHANNEL},
                                     {"key_id", KEY_ID},
                                     {"public_key", KEY_RESOURCE},
                                     {"max_package_bytes", MAX_PACK_BYTES},
                                     {"manifest_timeout", 10},
                                     {"download_timeout", 10},
                                     {"base_url", "https://updates.invalid/"}});
        ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
        engine::UserData::set_root_for_tests(user_.path());
        engine::UserArgs::set({});
        engine::CrashSafeFile::clear_test_fault();
    }
    void TearDown() override {
        tree_.reset();
        engine::ResourceFS::shutdown();
        engine::UserData::set_root_for_tests("");
        engine::UserArgs::set({});
        engine::Platform::clear_overrides_for_tests();
        engine::CrashSafeFile::clear_test_fault();
    }

    void write_packaged_settings(const json& settings) { write_file(content_.file(ContentUpdates::SETTINGS_PATH), settings.dump()); }

    // What a test configuration switches on: updates, the platform, the loopback server.
    json test_config(const std::string& base_url) const {
        return json{{"enabled", true}, {"platform_override", PLATFORM}, {"base_url", base_url}};
    }
    json test_config() const { return test_config(server_ ? server_->base() : "http://127.0.0.1:9/updates/"); }

    // A start of the game: the service created as main() creates it, in test mode.
    std::unique_ptr<ContentUpdates> start(const json& overrides = json::object()) {
        json config = test_config();
        for (auto it = overrides.begin(); it != overrides.end(); ++it) config[it.key()] = it.value();
        return ContentUpdates::create_for_tests(config);
    }
    // A start whose service runs in a scene tree, as in the game.
    ContentUpdates* start_in_tree(const json& overrides = json::object()) {
        tree_ = std::make_unique<engine::SceneTree>();
        return static_cast<ContentUpdates*>(tree_->add_singleton(start(overrides)));
    }
    // Runs frames until `done` holds (bounded).
    bool pump_until(const std::function<bool()>& done) {
        for (int i = 0; i < PUMP_FRAMES; ++i) {
            tree_->advance_fixed();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        return done();
    }
    FileServer& server() {
        if (!server_) server_ = std::make_unique<FileServer>();
        return *server_;
    }

    // --- the storage folder ---
    std::string storage_file(const std::string& name) const { return user_.file("updates/" + name); }
    bool stored(const std::string& name) const { return std::filesystem::exists(storage_file(name)); }
    json stored_json(const std::string& name) const { return json::parse(read_file(storage_file(name)), nullptr, false); }
    void store(const std::string& name, const std::string& bytes) { write_file(storage_file(name), bytes); }
    void store_json(const std::string& name, const json& value) { store(name, value.dump()); }
    std::vector<std::string> stored_files() const {
        std::vector<std::string> names;
        std::error_code ec;
        for (const auto& e : std::filesystem::directory_iterator(user_.file("updates"), ec)) names.push_back(e.path().filename().string());
        std::sort(names.begin(), names.end());
        return names;
    }
    // A pack of this sequence stored as content-<sequence>.zip; its envelope.
    json store_pack(int64_t sequence) {
        const std::string pack = pack_bytes(sequence);
        store(UpdateStorage::pack_name(sequence), pack);
        return envelope_of(manifest_for(sequence, pack));
    }
    // Offers a pack of this sequence on the server; its envelope.
    json offer_pack(int64_t sequence, const std::string& pack) {
        server().put(package_path(sequence), pack);
        const json envelope = envelope_of(manifest_for(sequence, pack));
        server().put_manifest(envelope);
        return envelope;
    }

    std::string greeting() const { return engine::ResourceFS::read_text(GREETING).value_or("(none)"); }

    testing_support::TempDir content_;
    testing_support::TempDir user_;
    std::unique_ptr<FileServer> server_;
    std::unique_ptr<engine::SceneTree> tree_;
};

// Collects the states a service announces.
struct StateLog {
    std::vector<std::string> states;
    void watch(ContentUpdates& service) {
        service.status_changed.connect([this](std::string state) { states.push_back(std::move(state)); });
    }
};

}  // namespace woolbane::update_test
