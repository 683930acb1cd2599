// HTTP client against a loopback server: statuses, redirects not followed, size caps, downloads,
// POST, refused ports, timeouts, and callbacks that run only from poll() on the polling thread.
#include "engine/net/https_client.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <sstream>
#include <thread>

#include "loopback_server.h"
#include "support/test_paths.h"

namespace {

using engine::HttpRequest;
using engine::HttpResponse;
using engine::HttpsClient;

// Gives the whole file as bytes, or an empty string if it cannot be opened.
std::string slurp(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

// Runs one request through perform, which hands back the response directly, so these tests need
// neither a client object nor poll().
HttpResponse get(const std::string& url, size_t cap = HttpRequest::DEFAULT_MAX_BODY_BYTES) {
    HttpRequest request;
    request.url = url;
    request.max_body_bytes = cap;
    return HttpsClient::perform(request);
}

class HttpsClientTest : public ::testing::Test {
protected:
    // Each test has a server of its own, so the requests it records come from that test alone.
    net_test::LoopbackServer server_;
    testing_support::TempDir temp_;
};

TEST_F(HttpsClientTest, ReportsStatusBodyAndRedirects) {
    const HttpResponse ok = get(server_.url("/hello"));
    EXPECT_TRUE(ok.ok) << ok.error;
    EXPECT_EQ(ok.status, 200);
    EXPECT_EQ(ok.body, "hello world");
    EXPECT_EQ(ok.error, "");

    const HttpResponse missing = get(server_.url("/missing"));
    // ok needs a good status as well as a finished transfer. The 404 reply did arrive, so its
    // status and body are kept.
    EXPECT_FALSE(missing.ok);
    EXPECT_EQ(missing.status, 404);
    EXPECT_EQ(missing.error, "HTTP 404");
    EXPECT_EQ(missing.body, "not here");

    const HttpResponse moved = get(server_.url("/redirect"));
    EXPECT_FALSE(moved.ok);
    EXPECT_EQ(moved.status, 301);
    EXPECT_EQ(moved.redirect_url, server_.url("/hello"));
    EXPECT_EQ(moved.body, "");   // not followed
}

TEST_F(HttpsClientTest, EnforcesTheBodyCap) {
    // Without a Content-Length curl's own limit does not act; the write callback's cap must.
    const HttpResponse big = get(server_.url("/big"), 64 * 1024);
    EXPECT_FALSE(big.ok);
    EXPECT_NE(big.error.find("larger than 65536 bytes"), std::string::npos) << big.error;
    // The part that was already received may not pass the cap either, so memory stays bounded and
    // not just the verdict.
    EXPECT_LE(big.body_bytes, 64u * 1024u);
    // The route sends exactly 2 MiB, so this also shows that a body as large as the cap is
    // accepted.
    EXPECT_TRUE(get(server_.url("/big"), 2 * 1024 * 1024).ok);

    // "hello world" has 11 bytes, more than the 5 allowed.
    const HttpResponse declared = get(server_.url("/hello"), 5);
    EXPECT_FALSE(declared.ok);
    EXPECT_NE(declared.error.find("larger than 5 bytes"), std::string::npos) << declared.error;
}

TEST_F(HttpsClientTest, RefusedPortsAndOtherSchemesFail) {
    const HttpResponse refused = get("http://127.0.0.1:" + std::to_string(net_test::LoopbackServer::free_port()) + "/");
    EXPECT_FALSE(refused.ok);
    // Status 0 means that no HTTP response came at all, which sets a failed connection apart from
    // an error status.
    EXPECT_EQ(refused.status, 0);
    EXPECT_FALSE(refused.error.empty());

    const HttpResponse file = get("file:///etc/hostname");
    EXPECT_FALSE(file.ok);
    // curl itself can read file URLs, so the empty body matters: nothing of a local file may come
    // back.
    EXPECT_EQ(file.body, "");
}

TEST_F(HttpsClientTest, StalledServerTimesOut) {
    HttpRequest request;
    request.url = server_.url("/stall");
    request.timeout_ms = 200;
    const HttpResponse r = HttpsClient::perform(request);
    EXPECT_FALSE(r.ok);
    // Leaves out the first letter, so the message may begin with either "Timeout" or "timeout".
    EXPECT_NE(r.error.find("imeout"), std::string::npos) << r.error;
}

TEST_F(HttpsClientTest, DownloadsReplaceTheFileOnlyWhenComplete) {
    const std::string path = temp_.file("pack.zip");
    std::ofstream(path) << "previous";
    const auto download = [&](const std::string& route, size_t cap) {
        HttpRequest request;
        request.url = server_.url(route);
        request.download_path = path;
        request.max_body_bytes = cap;
        return HttpsClient::perform(request);
    };

    // Two ways to fail: a complete reply with a bad status, and a transfer cut off at 1000 bytes.
    // Neither may touch the existing file or leave its temporary.
    EXPECT_FALSE(download("/missing", 1 << 20).ok);
    EXPECT_FALSE(download("/big", 1000).ok);
    EXPECT_EQ(slurp(path), "previous");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));

    const HttpResponse r = download("/hello", 1 << 20);
    EXPECT_TRUE(r.ok) << r.error;
    // body_bytes counts what was written to the file, while body stays empty for downloads.
    EXPECT_EQ(r.body_bytes, 11u);
    EXPECT_EQ(r.body, "");
    EXPECT_EQ(slurp(path), "hello world");
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp"));
}

TEST_F(HttpsClientTest, QueuedTransfersCompleteThroughPoll) {
    HttpsClient client;
    std::vector<std::string> seen;
    const std::thread::id main_thread = std::this_thread::get_id();
    const auto record = [&](const std::string& tag) {
        // tag is captured by copy, because the argument is gone by the time poll() runs the
        // callback; seen and main_thread outlive the client's work and are captured by reference.
        return [&, tag](const HttpResponse& r) {
            EXPECT_EQ(std::this_thread::get_id(), main_thread);
            seen.push_back(tag + ":" + std::to_string(r.status) + ":" + r.body);
        };
    };
    HttpRequest with_header;
    with_header.headers.emplace_back("X-Test", "yes");
    client.get(server_.url("/hello"), record("get"));
    // The request passed last supplies extra headers. The echo shows that "X-Test" arrives along
    // with the JSON content type and the body.
    client.post_json(server_.url("/echo"), R"({"event":"start"})", record("post"), with_header);
    client.get_to_file(server_.url("/hello"), temp_.file("out.txt"), record("file"));

    // Waits for a result to be ready but runs no callback, which the next check relies on.
    ASSERT_TRUE(client.wait_for_result(std::chrono::seconds(10)));
    EXPECT_TRUE(seen.empty());   // nothing runs until poll()
    while (seen.size() < 3 && client.wait_for_result(std::chrono::seconds(10))) client.poll();
    // Results arrive in the order in which the transfers were queued. The download's entry ends
    // after the status because its body went to the file.
    EXPECT_EQ(seen, (std::vector<std::string>{"get:200:hello world", "post:200:application/json|yes|{\"event\":\"start\"}",
                                              "file:200:"}));
    EXPECT_EQ(slurp(temp_.file("out.txt")), "hello world");
    EXPECT_TRUE(client.idle());
    EXPECT_EQ(client.poll(), 0u);
}

TEST_F(HttpsClientTest, DestroyingTheClientAbortsARunningTransfer) {
    bool called = false;
    {
        HttpsClient client;
        // The server never answers this route, so the destructor has to abort the transfer; the
        // second request has not called back either when the client goes.
        client.get(server_.url("/stall"), [&](const HttpResponse&) { called = true; });
        client.get(server_.url("/hello"), [&](const HttpResponse&) { called = true; });
    }
    EXPECT_FALSE(called);
}

// Waits, bounded, until the client has nothing queued, running or waiting.
bool settles(const HttpsClient& client) {
    // At most 1000 waits of 10 ms, about ten seconds, so a transfer that is never aborted fails
    // the test and does not hang it.
    for (int i = 0; i < 1000 && !client.idle(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    return client.idle();
}

TEST_F(HttpsClientTest, CancelledTransfersNeverCallBack) {
    HttpsClient client;
    int calls = 0;
    const auto count = [&](const HttpResponse&) { ++calls; };
    // Running (the server never answers), queued behind it, and finished but not yet polled.
    const HttpsClient::Transfer stalled = client.get(server_.url("/stall"), count);
    const HttpsClient::Transfer queued = client.get(server_.url("/hello"), count);
    // There is no wait after get, so running() has to be true from the moment of submission.
    EXPECT_TRUE(stalled->running());
    stalled->cancel();
    queued->cancel();
    // cancel takes effect on the handle at once, whether or not the abort has already reached the
    // connection.
    EXPECT_FALSE(stalled->running());
    ASSERT_TRUE(settles(client));   // the stalled transfer was aborted, not waited out

    const HttpsClient::Transfer done = client.get(server_.url("/hello"), count);
    ASSERT_TRUE(client.wait_for_result(std::chrono::seconds(10)));
    // The result is ready but undelivered; cancelling now must still drop it, so poll() finds
    // nothing to run and returns 0.
    done->cancel();
    EXPECT_EQ(client.poll(), 0u);
    EXPECT_EQ(calls, 0);
    // A cancelled transfer does not count as finished, even though its data had arrived.
    EXPECT_FALSE(done->finished());
}

TEST_F(HttpsClientTest, TransfersReportTheirBytesAndResultCode) {
    HttpsClient client;
    std::optional<HttpResponse> seen;
    const HttpsClient::Transfer transfer =
        client.get_to_file(server_.url("/big"), temp_.file("big.bin"), [&](const HttpResponse& r) { seen = r; });
    while (!seen && client.wait_for_result(std::chrono::seconds(10))) client.poll();
    ASSERT_TRUE(seen);
    EXPECT_TRUE(seen->ok) << seen->error;
    // 0 is curl's own code for success, separate from the HTTP status.
    EXPECT_EQ(seen->transfer_result, 0);
    EXPECT_EQ(transfer->bytes_received(), 2u * 1024u * 1024u);
    EXPECT_TRUE(transfer->finished());
    EXPECT_FALSE(transfer->running());

    const HttpResponse capped = get(server_.url("/big"), 1000);
    // Stopping at the cap ends the transfer with an error code, so callers can tell it from a bad
    // status, where the transfer itself succeeds.
    EXPECT_NE(capped.transfer_result, 0);
}

TEST_F(HttpsClientTest, HttpsOnlyRequestsRefusePlainHttp) {
    HttpRequest request;
    request.url = server_.url("/hello");
    request.https_only = true;
    const HttpResponse r = HttpsClient::perform(request);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.status, 0);
    EXPECT_NE(r.transfer_result, 0);
    // The refusal comes before anything is sent: the server has seen no request.
    EXPECT_TRUE(server_.requested().empty());
}

// No server is needed, because both checks act before a connection is tried.
TEST(HttpsClientRequest, RefusesMalformedRequestsWithoutSending) {
    HttpRequest request;
    request.url = "http://127.0.0.1:1/";
    // The line break would end this header and begin a second one, "Injected: 1", in the request.
    request.headers.emplace_back("X-Bad", "a\r\nInjected: 1");
    EXPECT_NE(HttpsClient::perform(request).error.find("malformed request header"), std::string::npos);
    // The bad header has to go first, or its error could hide the one for the method.
    request.headers.clear();
    request.method = "DELETE";
    EXPECT_NE(HttpsClient::perform(request).error.find("unsupported method"), std::string::npos);
}

}  // namespace
