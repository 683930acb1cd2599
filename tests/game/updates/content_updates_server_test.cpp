// The service against a loopback update server: a check, download and install with every state
// announced; each refusal of a check or a download, with the mounted content and the state files
// left as they were; cancelled requests, callers freed before their answer, and busy requests.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "update_test_support.h"

namespace woolbane::update_test {
namespace {

using Mode = FileServer::Mode;
using Snapshot = std::map<std::string, std::string>;

// Drives one request of the service to its answer against the loopback server. The storage files
// outlive a service within a test, so a second start_in_tree() stands for the next start of the
// game. Refusal tests install pack 3, take a snapshot() after the start, make the request, then
// compare through expect_pack_3_in_place().
class UpdateServerTest : public UpdateTest {
protected:
    // Asks, then runs frames until the answer comes.
    std::optional<UpdateResult> ask(ContentUpdates* service, void (ContentUpdates::*request)(engine::Node*, ContentUpdates::Answer)) {
        // Stays empty until the callback runs. Should pump_until() return without an answer, the
        // caller gets an empty optional, which is why the longer tests assert on it before reading
        // it.
        std::optional<UpdateResult> result;
        (service->*request)(nullptr, [&](const UpdateResult& r) { result = r; });
        pump_until([&] { return result.has_value(); });
        return result;
    }
    std::optional<UpdateResult> check(ContentUpdates* service) { return ask(service, &ContentUpdates::check_update); }
    std::optional<UpdateResult> download(ContentUpdates* service) { return ask(service, &ContentUpdates::download_update); }

    // Maps each stored name to its full contents, so comparing two snapshots catches a file added,
    // removed or changed, leftovers of a download included.
    Snapshot snapshot() const {
        Snapshot files;
        for (const std::string& name : stored_files()) files[name] = read_file(storage_file(name));
        return files;
    }
    // Pack 3 installed and confirmed earlier: the content every refusal must leave in place.
    void install_confirmed_pack() {
        // No trial.json is written, and that is what makes pack 3 count as confirmed. The empty
        // object in previous.json means there is no pack to go back to.
        store_json("active.json", store_pack(3));
        store_json("previous.json", json::object());
    }
    // A pack that carries a key of its own, as no verified pack may.
    std::string temp_pack_with_key() const {
        // The key inside belongs to TestKey::other(), so a caller can sign a manifest with that
        // same key and see whether the service accepts it.
        const std::string path = user_.file("rogue.zip");
        EXPECT_TRUE(testing_support::write_stored_zip(path, {{KEY_RESOURCE, TestKey::other().public_pem()}}));
        return path;
    }
    // The first three checks settle which content is live: the mount list, the service's own view
    // and a resource read. The last compares the files byte for byte. Take the snapshot after the
    // start and before the request, because a start may rewrite state files itself. active() is
    // dereferenced, so a pack must be active.
    void expect_pack_3_in_place(const ContentUpdates& service, const Snapshot& before) {
        EXPECT_EQ(engine::ResourceFS::mounted_packs(), std::vector<std::string>{storage_file("content-3.zip")});
        EXPECT_EQ(service.active()->sequence, 3);
        EXPECT_EQ(greeting(), "pack 3");
        EXPECT_EQ(snapshot(), before);
    }
};

// For comparing a whole answer with ==. Fields not set here keep their defaults, so an answer with
// a stray version, size or HTTP status fails the comparison.
UpdateResult result(const char* state, const char* error = "") {
    UpdateResult r;
    r.state = state;
    r.error = error;
    return r;
}

TEST_F(UpdateServerTest, ACheckAndDownloadInstallThePackForTheNextStart) {
    const std::string pack = pack_bytes(4);
    const json envelope = offer_pack(4, pack);
    ContentUpdates* service = start_in_tree();
    ASSERT_TRUE(service->supported());
    StateLog log;
    // Connected before the request; otherwise the "checking" announcement would be missed.
    log.watch(*service);
    uint64_t verifying_frame = 0;
    // Records the frame in which "verifying" was announced, to be compared with the frame count
    // once the install is done.
    service->status_changed.connect([&](const std::string& s) {
        if (s == "verifying") verifying_frame = tree_->frame_count();
    });

    const std::optional<UpdateResult> offer = check(service);
    ASSERT_TRUE(offer);
    UpdateResult available = result("available");
    available.version = "1.4";
    // The offer carries the pack's size. The restart answer further down leaves bytes at its
    // default, so the two expected results are built separately.
    available.bytes = int64_t(pack.size());
    EXPECT_EQ(*offer, available);
    ASSERT_NE(service->offered(), nullptr);
    // A single request so far: the check fetches the manifest and leaves the pack for
    // download_update().
    EXPECT_EQ(server().requested(), std::vector<std::string>{"/updates/beta/windows-x86_64/manifest.json"});
    const std::string head = server().headers_seen().at(0);
    // The leading line break ties the match to the start of a header line, so the name cannot
    // match inside another header. Accept-Encoding must be absent, so the request does not invite
    // a compressed body.
    EXPECT_NE(head.find("\r\nAccept: application/json"), std::string::npos);
    EXPECT_NE(head.find("\r\nCache-Control: no-cache"), std::string::npos);
    EXPECT_EQ(head.find("Accept-Encoding"), std::string::npos);

    const std::optional<UpdateResult> installed = download(service);
    ASSERT_TRUE(installed);
    UpdateResult restart = result("restart_required");
    restart.version = "1.4";
    EXPECT_EQ(*installed, restart);
    EXPECT_EQ(server().requested().back(), "/updates/releases/content-4.zip");
    EXPECT_EQ(log.states, (std::vector<std::string>{"checking", "available", "downloading", "verifying", "restart_required"}));
    EXPECT_LT(verifying_frame, tree_->frame_count());   // "verifying" was up for a frame before the check ran
    EXPECT_EQ(service->state(), "restart_required");

    // active.json holds the signed envelope as it was served, not the bare manifest inside it, so
    // a later start can check the signature again. previous.json is an empty object because no
    // pack was installed before this one.
    EXPECT_EQ(stored_json("active.json"), envelope);
    EXPECT_EQ(stored_json("previous.json"), json::object());
    EXPECT_EQ(stored_json("trial.json"), (json{{"sequence", 4}, {"started", false}}));
    EXPECT_EQ(read_file(storage_file("content-4.zip")), pack);
    // The exact list also shows that no download.part or temporary file is left behind.
    EXPECT_EQ(stored_files(), (std::vector<std::string>{"active.json", "content-4.zip", "previous.json", "trial.json"}));
    EXPECT_FALSE(service->mounted());
    EXPECT_EQ(greeting(), "packaged");   // the new pack waits for the next start

    ContentUpdates* next_start = start_in_tree();
    EXPECT_TRUE(next_start->mounted());
    EXPECT_EQ(greeting(), "pack 4");
    // The start itself turns "started" to true. If confirm_boot() never follows, the start after
    // that finds the mark and rolls back.
    EXPECT_EQ(stored_json("trial.json"), (json{{"sequence", 4}, {"started", true}}));
    // The same envelope is offered again. Its sequence, 4, is no higher than the one now in use,
    // so the answer is "current" and not a second offer.
    server().put_manifest(envelope);
    EXPECT_EQ(check(next_start)->state, "current");
}

TEST_F(UpdateServerTest, ProgressFollowsTheBytesReceived) {
    // The lambda is called on the spot, to fill in a ZipItem inside the initializer list. The
    // 200000 bytes of filler give the transfer a body large enough to stop half-way.
    const std::string pack = pack_bytes(4, {[] {
        testing_support::ZipItem filler;
        filler.name = "assets/filler.bin";
        filler.data = std::string(200000, 'f');
        return filler;
    }()});
    offer_pack(4, pack);
    // The server sends the first half of the body and holds the rest until release(), which makes
    // the half-way progress a stable value to test.
    server().set_mode(package_path(4), Mode::Halves);
    ContentUpdates* service = start_in_tree();
    ASSERT_EQ(check(service)->state, "available");
    EXPECT_EQ(service->progress(), 0.0);

    std::optional<UpdateResult> installed;
    service->download_update(nullptr, [&](const UpdateResult& r) { installed = r; });
    // Read before any frame has run: the expected size is known as soon as the request is made,
    // from the offer.
    EXPECT_EQ(service->expected_bytes(), int64_t(pack.size()));
    // The integer division matters. A pack of 201001 bytes would send 100500 first, a progress of
    // 100500/201001, just below 0.5, so waiting for 0.5 itself would never end in success.
    const double half = double(pack.size() / 2) / double(pack.size());
    ASSERT_TRUE(pump_until([&] { return service->progress() >= half; }));
    EXPECT_DOUBLE_EQ(service->progress(), half);
    EXPECT_FALSE(installed);
    server().release();
    ASSERT_TRUE(pump_until([&] { return installed.has_value(); }));
    EXPECT_EQ(installed->state, "restart_required");
    // Progress falls back to zero once the download is over, the value it had before it began.
    EXPECT_EQ(service->progress(), 0.0);
}

TEST_F(UpdateServerTest, RefusedChecksLeaveTheMountedContentAndTheStateFilesAlone) {
    install_confirmed_pack();
    const std::string pack = pack_bytes(4);
    const json manifest = manifest_for(4, pack);
    // The field is changed before the envelope is signed, so the signature is valid and the
    // refusal must come from the field itself.
    const auto changed = [&](const char* key, json value) {
        json m = manifest;
        m[key] = std::move(value);
        return envelope_of(m);
    };
    // The same for a field of the nested "package" object, again signed after the change.
    const auto package = [&](const char* key, json value) {
        json m = manifest;
        m["package"][key] = std::move(value);
        return envelope_of(m);
    };
    // key_id is a field of the envelope, set after signing. The refusal expected for it is
    // "manifest_format", not "signature".
    json other_key_id = envelope_of(manifest);
    other_key_id["key_id"] = "test-key-2";

    struct Case {
        const char* what;
        // Runs inside the loop, after server_ has been replaced. The lambdas call server() at that
        // moment and so set up the row's own server, not the one that existed when the table was
        // built.
        std::function<void()> serve;   // puts the manifest in place
        const char* state;
        const char* error;
        // Set where the answer is an "http" error. Rows whose body arrived and was refused for its
        // contents expect no status at all.
        std::optional<long> http_status = std::nullopt;
    };
    const std::string manifest_path = std::string(CHANNEL) + "/" + PLATFORM + "/manifest.json";
    // text is captured by copy, because the parameter is gone by the time the returned function
    // runs.
    const auto body = [&](std::string text) { return [&, text] { server().put(manifest_path, text); }; };
    const auto signed_manifest = [&](json e) { return [&, e] { server().put_manifest(e); }; };
    // Limits are crossed narrowly or plainly: 600000 spaces exceed 512 KiB, which is 524288 bytes,
    // and still report status 200, while MAX_PACK_BYTES + 1 is the first size refused. Sequences 3
    // and 2 against the installed 3 are no errors: both give "current" with an empty error.
    const Case cases[] = {
        {"no manifest", [] {}, "unavailable", "http", 404},
        {"a server error", [&] { server().put_manifest(envelope_of(manifest)); server().set_mode(manifest_path, Mode::Error); },
         "unavailable", "http", 500},
        {"a redirect, not followed", [&] { server().put_manifest(envelope_of(manifest)); server().set_mode(manifest_path, Mode::Redirect); },
         "unavailable", "http", 302},
        {"a body over 512 KiB", body(std::string(600000, ' ')), "unavailable", "http", 200},
        {"a body that is not JSON", body("<html>"), "unavailable", "manifest_format"},
        {"a body that is a list", body("[]"), "unavailable", "manifest_format"},
        {"another key id", signed_manifest(other_key_id), "unavailable", "manifest_format"},
        {"a bad signature", signed_manifest(envelope_of(manifest, TestKey::other())), "unavailable", "signature"},
        {"another product", signed_manifest(changed("product_id", "other")), "unavailable", "manifest_identity"},
        {"another runtime version", signed_manifest(changed("engine_version", "99.0.0")), "incompatible", "bootstrap_required"},
        {"a bad package path", signed_manifest(package("path", "../content-4.zip")), "unavailable", "package_path"},
        {"a pack over the size limit", signed_manifest(package("bytes", MAX_PACK_BYTES + 1)), "unavailable", "package_size"},
        {"a bad digest", signed_manifest(package("sha256", "0")), "unavailable", "package_hash"},
        {"the sequence in use", signed_manifest(changed("sequence", 3)), "current", ""},
        {"an older sequence", signed_manifest(changed("sequence", 2)), "current", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A fresh server for each row, so a manifest or mode set by the row before cannot leak
        // into this one.
        server_ = std::make_unique<FileServer>();
        c.serve();
        ContentUpdates* service = start_in_tree();
        const Snapshot before = snapshot();
        const std::optional<UpdateResult> answer = check(service);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->state, c.state);
        EXPECT_EQ(answer->error, c.error);
        EXPECT_EQ(answer->http_status, c.http_status);
        // Only the presence of the client's result is checked here;
        // TransferFailuresCarryTheClientsResult pins down particular values.
        if (c.http_status) {
            EXPECT_TRUE(answer->http_result);
        }
        EXPECT_EQ(service->state(), c.state);
        EXPECT_EQ(service->offered(), nullptr);
        // The first test skips the "current" rows, whose error is an empty string. The "http" rows
        // are left out as well: for them the answer's error and status are compared, but not
        // last_error().
        if (*c.error && std::string(c.error) != "http") {
            EXPECT_EQ(service->last_error(), c.error);
        }
        expect_pack_3_in_place(*service, before);
    }
}

TEST_F(UpdateServerTest, TransferFailuresCarryTheClientsResult) {
    // The port comes from free_port() and nothing is started on it, so the connection is refused.
    // The status is then a present 0, unlike the empty optional of a manifest refused for its
    // contents.
    ContentUpdates* refused = start_in_tree(json{{"base_url", "http://127.0.0.1:" +
                                                                  std::to_string(testing_support::LoopbackHttpServer::free_port()) + "/"}});
    const std::optional<UpdateResult> nobody = check(refused);
    ASSERT_TRUE(nobody);
    EXPECT_EQ(nobody->error, "http");
    EXPECT_EQ(nobody->http_status, 0);
    EXPECT_EQ(nobody->http_result, 7);   // could not connect

    server().put_manifest(envelope_of(manifest_for(4, pack_bytes(4))));
    server().set_mode(std::string(CHANNEL) + "/" + PLATFORM + "/manifest.json", Mode::Stall);
    // The stalled server never answers, so the request lasts as long as the timeout; 0.3 keeps the
    // test short.
    ContentUpdates* stalled = start_in_tree(json{{"manifest_timeout", 0.3}});
    const std::optional<UpdateResult> late = check(stalled);
    ASSERT_TRUE(late);
    EXPECT_EQ(late->error, "http");
    EXPECT_EQ(late->http_result, 28);   // timed out
}

TEST_F(UpdateServerTest, AnUnreadableKeyRefusesTheManifest) {
    offer_pack(4, pack_bytes(4));
    ContentUpdates* service = start_in_tree();
    // The file is spoiled after the service has started, so the refusal shows that the key is read
    // for the check and not kept from the start. A key that cannot be parsed and a missing file
    // give the same error.
    write_file(content_.file(KEY_RESOURCE), "-----BEGIN PUBLIC KEY-----\nnot a key\n-----END PUBLIC KEY-----\n");
    EXPECT_EQ(check(service)->error, "public_key");
    std::filesystem::remove(content_.file(KEY_RESOURCE));
    EXPECT_EQ(check(service)->error, "public_key");
}

TEST_F(UpdateServerTest, AKeyInAMountedPackIsNeverUsed) {
    // A pack cannot carry the key (config/ is protected); even mounted over the packaged files
    // by other means, its key is not the one the service reads.
    const std::string rogue_pack = temp_pack_with_key();
    ASSERT_TRUE(engine::ResourceFS::mount_pack(rogue_pack));
    // Makes sure the trap is set: an ordinary resource read now returns the rogue key. Without
    // this the refusal below would prove nothing.
    ASSERT_EQ(engine::ResourceFS::read_text(KEY_RESOURCE), TestKey::other().public_pem());
    const std::string pack = pack_bytes(4);
    server().put(package_path(4), pack);
    // Signed with the very key the mounted pack carries. A service that read its key through the
    // mounts would accept this manifest and answer "available".
    server().put_manifest(envelope_of(manifest_for(4, pack), TestKey::other()));
    ContentUpdates* service = start_in_tree();
    EXPECT_EQ(check(service)->error, "signature");
    // The test made this mount itself and the service does not own it, so the test has to take it
    // down.
    engine::ResourceFS::unmount_pack(rogue_pack);
}

TEST_F(UpdateServerTest, RefusedDownloadsMountNothingAndKeepThePreviousContent) {
    install_confirmed_pack();
    // Adds one entry to an otherwise normal pack 4, so a refusal can be put down to that entry.
    const auto with_entry = [](const char* name, std::string data = "x", bool deflate = false) {
        testing_support::ZipItem e;
        e.name = name;
        e.data = std::move(data);
        e.deflate = deflate;
        return pack_bytes(4, {e});
    };
    // One byte over the marker's cap once inflated, while a run of spaces deflates to very little:
    // the size in the archive gives no hint. It is zipped alone, without pack_bytes(), so it is
    // the marker the verifier finds.
    testing_support::ZipItem bomb;
    bomb.name = "assets/updates/content_release.json";
    bomb.data = std::string(PackVerifier::MAX_MARKER_BYTES + 1, ' ');
    bomb.deflate = true;
    const std::string good = pack_bytes(4);

    struct Case {
        const char* what;
        // Where announced and served are equal, size and digest match the manifest and the pack's
        // contents cause the refusal. Where they differ, the transfer, the size or the digest
        // does.
        std::string announced;     // the pack the manifest describes
        std::string served;        // what the server sends for it
        Mode mode;
        const char* error;
    };
    // The digest row cuts another pack to good.size(), so the length passes and the digest has to
    // decide. The shorter body loses 10 bytes and is reported as "package_size", while one with
    // 1000 bytes too many already fails as "download".
    const Case cases[] = {
        {"a body larger than announced", good, good + std::string(1000, 'x'), Mode::Normal, "download"},
        {"a body that grows past its announced length", good, good, Mode::NoLength, "download"},
        {"a redirect", good, good, Mode::Redirect, "download"},
        {"a server error", good, good, Mode::Error, "download"},
        {"a shorter body", good, good.substr(0, good.size() - 10), Mode::Normal, "package_size"},
        {"a wrong digest", good, pack_bytes(4, {}, {{"version", "2.0"}}).substr(0, good.size()), Mode::Normal, "package_hash"},
        {"not a ZIP", std::string(500, 'n'), std::string(500, 'n'), Mode::Normal, "package_zip"},
        {"an entry escaping with ..", with_entry("assets/../config/updates.json"), with_entry("assets/../config/updates.json"), Mode::Normal, "protected_path"},
        {"an entry under config/", with_entry("config/updates.json"), with_entry("config/updates.json"), Mode::Normal, "protected_path"},
        {"the start gate's scene", with_entry("scenes/startup/UpdateGate.scene.json"), with_entry("scenes/startup/UpdateGate.scene.json"),
         Mode::Normal, "protected_path"},
        {"a marker that inflates past its cap", testing_support::zip_bytes({bomb}), testing_support::zip_bytes({bomb}), Mode::Normal,
         "package_marker"},
        {"a marker of another sequence", pack_bytes(4, {}, {{"sequence", 5}}), pack_bytes(4, {}, {{"sequence", 5}}), Mode::Normal,
         "package_marker"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        server_ = std::make_unique<FileServer>();
        server().put(package_path(4), c.served);
        // The manifest describes the announced pack, which need not be the one the server sends.
        server().put_manifest(envelope_of(manifest_for(4, c.announced)));
        server().set_mode(package_path(4), c.mode);
        ContentUpdates* service = start_in_tree();
        const Snapshot before = snapshot();
        // The offer must be accepted first, so that the refusal below belongs to the download and
        // not to the check.
        ASSERT_EQ(check(service)->state, "available");
        const std::optional<UpdateResult> answer = download(service);
        ASSERT_TRUE(answer);
        EXPECT_EQ(answer->state, "unavailable");
        EXPECT_EQ(answer->error, c.error);
        EXPECT_EQ(service->state(), "unavailable");
        expect_pack_3_in_place(*service, before);   // no download.part, no content-4.zip either

        ContentUpdates* next_start = start_in_tree();
        EXPECT_EQ(next_start->active()->sequence, 3);
        // An empty message shows that the refused download left no trial behind for this start to
        // roll back.
        EXPECT_EQ(next_start->recovery_message(), "");
    }
}

TEST_F(UpdateServerTest, AFailedWriteDuringTheInstallIsADiskError) {
    install_confirmed_pack();
    const json pack_3 = stored_json("active.json");
    const std::string pack = pack_bytes(4);
    offer_pack(4, pack);
    ContentUpdates* service = start_in_tree();
    ASSERT_EQ(check(service)->state, "available");
    {
        engine::CrashSafeFile::TestFault fault;
        // Fails the move of active.json, the last state file an install writes. By then
        // previous.json and trial.json are in place, which is why they show the new install below
        // while active.json still names pack 3.
        fault.fail_rename_if = [](const std::string& from, const std::string&) { return from.ends_with("active.json.tmp"); };
        engine::CrashSafeFile::ScopedTestFault scoped(fault);
        const std::optional<UpdateResult> answer = download(service);
        ASSERT_TRUE(answer);
        EXPECT_EQ(*answer, result("unavailable", "disk"));
    }
    EXPECT_EQ(stored_json("active.json"), pack_3);
    EXPECT_EQ(stored_json("previous.json"), pack_3);
    EXPECT_EQ(stored_json("trial.json"), (json{{"sequence", 4}, {"started", false}}));

    // The next start drops the other pack's trial and stays on pack 3.
    ContentUpdates* next_start = start_in_tree();
    EXPECT_EQ(next_start->active()->sequence, 3);
    EXPECT_FALSE(stored("trial.json"));

    server().put_manifest(envelope_of(manifest_for(4, pack)));
    ASSERT_EQ(check(next_start)->state, "available");
    engine::CrashSafeFile::TestFault fault;
    // Now an earlier step fails: the finished download cannot be moved to its pack name. It is
    // reported as the same "disk" error.
    fault.fail_rename_if = [](const std::string& from, const std::string&) { return from.ends_with("download.part"); };
    engine::CrashSafeFile::ScopedTestFault scoped(fault);
    EXPECT_EQ(download(next_start)->error, "disk");
}

TEST_F(UpdateServerTest, AnswersGivenAtOnceEnterNoState) {
    ContentUpdates* service = start_in_tree();
    StateLog log;
    log.watch(*service);
    std::optional<UpdateResult> answer;
    // No frame runs before the comparison, so the callback must have been called inside
    // download_update() itself. If it had not, the empty optional would compare unequal.
    service->download_update(nullptr, [&](const UpdateResult& r) { answer = r; });
    EXPECT_EQ(answer, result("unavailable", "no_offer"));

    answer.reset();
    // What stands before the @ is user information, so the host is updates.invalid even though the
    // text begins like the loopback address. Comparing the beginning of the string would be fooled
    // by it.
    ContentUpdates* tricked = start_in_tree(json{{"base_url", "http://127.0.0.1:@updates.invalid/"}});
    tricked->check_update(nullptr, [&](const UpdateResult& r) { answer = r; });
    EXPECT_EQ(answer, result("unavailable", "base_url"));
    // The log watches the first service; this second one is judged by its own state().
    EXPECT_EQ(tricked->state(), "idle");
    EXPECT_TRUE(log.states.empty());
}

TEST_F(UpdateServerTest, PlainHttpOutsideTestModeSendsNoRequest) {
    // A Windows platform that is not a debug build, where the plain HTTP of the loopback server is
    // not accepted as a base URL.
    engine::PlatformOverrides windows;
    windows.os_name = "Windows";
    windows.debug_build = false;
    engine::Platform::override_for_tests(windows);
    offer_pack(4, pack_bytes(4));
    write_packaged_settings(json{{"enabled", true}, {"product_id", PRODUCT}, {"channel", CHANNEL}, {"key_id", KEY_ID},
                                 {"public_key", KEY_RESOURCE}, {"max_package_bytes", MAX_PACK_BYTES}, {"manifest_timeout", 10},
                                 {"download_timeout", 10}, {"base_url", server().base()}});
    // The service is created by hand so that it runs on the packaged settings written above,
    // without going through start_in_tree().
    tree_ = std::make_unique<engine::SceneTree>();
    auto* service = static_cast<ContentUpdates*>(tree_->add_singleton(ContentUpdates::create()));
    // Rules out an unsupported platform or refused settings as the cause, which leaves the base
    // URL.
    ASSERT_TRUE(service->supported());
    StateLog log;
    log.watch(*service);
    std::optional<UpdateResult> answer;
    service->check_update(nullptr, [&](const UpdateResult& r) { answer = r; });
    EXPECT_EQ(answer, result("unavailable", "base_url"));
    // Gives a request sent by mistake a few frames to reach the server before its list is checked.
    tree_->run_frames(5);
    EXPECT_TRUE(server().requested().empty());
    EXPECT_TRUE(log.states.empty());
}

TEST_F(UpdateServerTest, ACancelledCheckNeverAnswers) {
    const json envelope = offer_pack(4, pack_bytes(4));
    const std::string manifest_path = std::string(CHANNEL) + "/" + PLATFORM + "/manifest.json";
    // Keeps the request in flight, so there is something to cancel.
    server().set_mode(manifest_path, Mode::Stall);
    ContentUpdates* service = start_in_tree();
    bool answered = false;
    service->check_update(nullptr, [&](const UpdateResult&) { answered = true; });
    ASSERT_TRUE(service->request_node());
    EXPECT_TRUE(service->request_node()->running());
    service->request_node()->cancel();
    // Enough frames for a late answer to show itself.
    tree_->run_frames(30);
    EXPECT_FALSE(answered);
    // Cancelling the request node announces nothing, so the state stays "checking" until the next
    // check moves it on.
    EXPECT_EQ(service->state(), "checking");

    server().set_mode(manifest_path, Mode::Normal);   // a new check is not held up by the cancelled one
    EXPECT_EQ(check(service)->state, "available");
    EXPECT_FALSE(answered);
}

TEST_F(UpdateServerTest, AnAnswerForAFreedCallerIsDropped) {
    offer_pack(4, pack_bytes(4));
    ContentUpdates* service = start_in_tree();
    engine::Node* gate = tree_->root()->add_child(std::make_unique<engine::Node>("Gate"));
    bool answered = false;
    service->check_update(gate, [&](const UpdateResult&) { answered = true; });
    tree_->root()->remove_child(gate);   // gone before any frame can poll the answer
    // Waits on the state, since the answer never comes. The check itself runs to its end: losing
    // the caller drops the callback, not the offer.
    ASSERT_TRUE(pump_until([&] { return service->state() == "available"; }));
    EXPECT_FALSE(answered);

    // The counterpart: a caller that stays in the tree does get its answer, even under the same
    // node name as the freed one.
    engine::Node* kept = tree_->root()->add_child(std::make_unique<engine::Node>("Gate"));
    service->check_update(kept, [&](const UpdateResult&) { answered = true; });
    ASSERT_TRUE(pump_until([&] { return answered; }));
}

TEST_F(UpdateServerTest, OneRequestAtATime) {
    offer_pack(4, pack_bytes(4));
    server().set_mode(std::string(CHANNEL) + "/" + PLATFORM + "/manifest.json", Mode::Stall);
    ContentUpdates* service = start_in_tree();
    std::optional<UpdateResult> first, second;
    service->check_update(nullptr, [&](const UpdateResult& r) { first = r; });
    service->check_update(nullptr, [&](const UpdateResult& r) { second = r; });
    // No frame has run yet: the second request is refused at once, and the first goes on
    // undisturbed.
    EXPECT_EQ(second, result("unavailable", "request"));
    EXPECT_TRUE(service->request_node()->running());
    server_.reset();   // the stalled request ends without an answer: the first check gets its own
    ASSERT_TRUE(pump_until([&] { return first.has_value(); }));
    EXPECT_EQ(first->error, "http");
}

TEST_F(UpdateServerTest, FreeingTheServiceMidRequestIsSafe) {
    offer_pack(4, pack_bytes(4));
    server().set_mode(std::string(CHANNEL) + "/" + PLATFORM + "/manifest.json", Mode::Stall);
    ContentUpdates* service = start_in_tree();
    bool answered = false;
    service->check_update(nullptr, [&](const UpdateResult&) { answered = true; });
    // The node is freed while frames run, not in this call, hence the frames before the checks.
    // The pending callback is dropped with the service and not called on the way out.
    service->queue_free();
    tree_->run_frames(3);
    EXPECT_EQ(tree_->singleton(ContentUpdates::NODE_NAME), nullptr);
    EXPECT_FALSE(answered);
}

TEST_F(UpdateServerTest, TheServiceRunsWhileTheGameIsPaused) {
    offer_pack(4, pack_bytes(4));
    ContentUpdates* service = start_in_tree();
    // Set before the request, so the check has to start, poll and answer entirely under pause.
    tree_->set_paused(true);
    EXPECT_EQ(check(service)->state, "available");
}

TEST_F(UpdateServerTest, ANewerGameInstallationAnswersCurrentForItsOwnSequence) {
    // The stored pack and the game's own content share sequence 7. On a tie the packaged content
    // wins, so nothing is mounted, and an offer of 7 is not above 7 either.
    store_json("active.json", store_pack(7));
    server().put_manifest(stored_json("active.json"));
    ContentUpdates* service = start_in_tree(json{{"bundled_sequence", 7}});
    EXPECT_FALSE(service->mounted());
    EXPECT_EQ(check(service)->state, "current");
}

}  // namespace
}  // namespace woolbane::update_test

namespace woolbane::update_test {
namespace {

// A trial start whose mount fails leaves pack 4 installed but not mounted. The same pack offered
// again is no news (active.json names it), so nothing overwrites previous.json, and the next start
// rolls back to pack 3 with both packs' files still there.
TEST_F(UpdateServerTest, AFailedTrialMountStillHasThePreviousPackToRollBackTo) {
    const json p3 = store_pack(3);
    const std::string pack4 = pack_bytes(4);
    store(UpdateStorage::pack_name(4), pack4);
    // offer_pack() serves the manifest and returns its envelope, so active.json below and the
    // server name exactly the same pack.
    const json p4 = offer_pack(4, pack4);
    store_json("active.json", p4);
    store_json("previous.json", p3);
    store_json("trial.json", json{{"sequence", 4}, {"started", false}});
    {
        // Mounting fails as long as this object lives. The block ends before the next start, which
        // must be able to mount pack 3.
        const engine::ResourceFS::ScopedMountFailure mount_fails;
        ContentUpdates* trial = start_in_tree();
        EXPECT_EQ(trial->recovery_message(), "mount_failed");
        EXPECT_FALSE(trial->mounted());
        // The trial was marked as started although the mount failed. That mark makes the next
        // start roll back.
        EXPECT_EQ(stored_json("trial.json"), (json{{"sequence", 4}, {"started", true}}));
        EXPECT_EQ(check(trial)->state, "current");
        EXPECT_EQ(trial->offered(), nullptr);
    }
    EXPECT_EQ(stored_json("previous.json"), p3);

    ContentUpdates* next_start = start_in_tree();
    EXPECT_EQ(next_start->recovery_message(), "rollback");
    ASSERT_TRUE(next_start->mounted());
    EXPECT_EQ(next_start->active()->sequence, 3);
    EXPECT_EQ(greeting(), "pack 3");
    EXPECT_TRUE(stored("content-3.zip"));
    EXPECT_TRUE(stored("content-4.zip"));
}

// Should active.json come to name the offered pack between the check and the install, the pack it
// names is no pack to go back to: previous.json keeps the one that is.
TEST_F(UpdateServerTest, AnInstallOverAnActiveFileNamingThatPackKeepsPreviousJson) {
    install_confirmed_pack();
    const json p3 = stored_json("active.json");
    const std::string pack4 = pack_bytes(4);
    const json p4 = offer_pack(4, pack4);
    ContentUpdates* service = start_in_tree();
    ASSERT_EQ(check(service)->state, "available");
    // Changed behind the service's back, after it has taken the offer. Copying active.json to
    // previous.json as usual would now leave pack 4 in both, and a failed trial would roll back to
    // the very pack that failed.
    store_json("active.json", p4);
    store_json("previous.json", p3);
    ASSERT_EQ(download(service)->state, "restart_required");
    EXPECT_EQ(stored_json("previous.json"), p3);
    EXPECT_EQ(stored_json("active.json"), p4);
    EXPECT_EQ(stored_json("trial.json"), (json{{"sequence", 4}, {"started", false}}));
}

}  // namespace
}  // namespace woolbane::update_test
