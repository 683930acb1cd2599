// HTTP(S) over libcurl on one worker thread, results handed back through a polled queue.
#include "engine/net/https_client.h"

#include <curl/curl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <mutex>

#include "engine/io/user_data.h"

namespace engine {
namespace {

// Runs each request through one blocking libcurl transfer and hands the outcome back to whichever
// thread polls. send() queues a job and starts the worker on first use; worker_loop() takes jobs
// in order, calls perform() without holding the lock and queues the result; poll() then runs the
// callbacks. mutex_ guards both queues and the running count, while cancelling and shutting down
// go through atomics that the curl callbacks read in mid-transfer. A download is written to a
// temporary file and renamed only after complete success.
void global_init_once() {
    static std::once_flag once;
    // perform() is static and may run on several threads at once, so the global setup has to
    // happen exactly once and before the first handle is made.
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

// Where the body goes while it arrives, with our own cap: curl's size limit only acts on a
// Content-Length, and a server may send none.
struct BodySink {
    std::string* memory = nullptr;
    FILE* file = nullptr;
    HttpTransfer* transfer = nullptr;   // counts the bytes for the main thread's progress
    size_t cap = 0;
    uint64_t received = 0;
    bool too_large = false;
    bool write_failed = false;
};

// What may stop a running transfer: the client shutting down, or the transfer being called off.
struct StopFlags {
    const std::atomic<bool>* abort = nullptr;
    const HttpTransfer* transfer = nullptr;
    // Either pointer may be null, as when perform() is called directly without a handle; a null
    // one never stops the transfer.
    bool stop() const { return (abort && abort->load()) || (transfer && transfer->cancelled()); }
};

size_t write_body(char* data, size_t size, size_t count, void* user) {
    auto* sink = static_cast<BodySink*>(user);
    const size_t n = size * count;
    // Compares with the room left instead of adding to received, and the min keeps the subtraction
    // from wrapping below zero. With a cap of 100 and 90 bytes received, a chunk of 20 exceeds the
    // remaining 10 and is refused whole.
    if (n > sink->cap - std::min<uint64_t>(sink->received, sink->cap)) {
        sink->too_large = true;
        return 0;   // a short count makes curl stop with CURLE_WRITE_ERROR
    }
    if (sink->file) {
        if (std::fwrite(data, 1, n, sink->file) != n) {
            sink->write_failed = true;
            return 0;
        }
    } else {
        sink->memory->append(data, n);
    }
    sink->received += n;
    if (sink->transfer) sink->transfer->report_received(sink->received);
    return n;
}

int on_progress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
    // curl calls this also while no data flows, so a stalled transfer can still be cancelled
    // before its timeout.
    return static_cast<const StopFlags*>(user)->stop() ? 1 : 0;   // nonzero aborts the transfer
}

// perform() joins name and value into one "name: value" line. A CR or LF in either would end that
// line early and begin another header, and a colon in the name would move the point where the name
// ends.
bool header_is_clean(const std::pair<std::string, std::string>& h) {
    const auto clean = [](const std::string& s) { return s.find_first_of("\r\n") == std::string::npos; };
    return !h.first.empty() && h.first.find(':') == std::string::npos && clean(h.first) && clean(h.second);
}

}  // namespace

HttpResponse HttpsClient::perform(const HttpRequest& request, const std::atomic<bool>* abort, HttpTransfer* transfer) {
    HttpResponse response;
    if (request.method != "GET" && request.method != "POST") {
        response.error = "unsupported method '" + request.method + "'";
        return response;
    }
    for (const auto& header : request.headers) {
        if (!header_is_clean(header)) {
            response.error = "malformed request header '" + header.first + "'";
            return response;
        }
    }
    global_init_once();
    CURL* curl = curl_easy_init();
    if (!curl) {
        response.error = "could not start a transfer";
        return response;
    }

    std::string body;
    BodySink sink;
    sink.memory = &body;
    sink.transfer = transfer;
    sink.cap = request.max_body_bytes;
    StopFlags stop{abort, transfer};
    // The body goes to a temporary name, so a file already at download_path stays as it is until
    // the final rename.
    const std::string tmp_path = request.download_path.empty() ? "" : CrashSafeFile::temp_path(request.download_path);
    if (!tmp_path.empty()) {
        sink.file = std::fopen(tmp_path.c_str(), "wb");
        if (!sink.file) {
            curl_easy_cleanup(curl);
            response.error = "cannot write '" + tmp_path + "'";
            return response;
        }
    }

    curl_slist* headers = nullptr;
    for (const auto& [name, value] : request.headers) headers = curl_slist_append(headers, (name + ": " + value).c_str());

    // Must outlive the transfer, since curl writes into it; zeroed so that an empty text means
    // curl gave no detail.
    char error_text[CURL_ERROR_SIZE] = {0};
    curl_easy_setopt(curl, CURLOPT_URL, request.url.c_str());
    // Keeps curl from using signals for its timeouts, which would not be safe in a process with
    // several threads.
    curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, request.https_only ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, request.https_only ? "https" : "http,https");
    curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(curl, CURLOPT_MAXREDIRS, 0L);
    // Stated rather than left to the library's defaults: the peer's certificate and its name are
    // checked, and the body is taken exactly as sent (no Accept-Encoding, nothing decoded).
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(curl, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(curl, CURLOPT_HTTP_CONTENT_DECODING, 0L);
    curl_easy_setopt(curl, CURLOPT_HTTP_TRANSFER_DECODING, 1L);
    curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, request.timeout_ms);
    curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, request.connect_timeout_ms);
    curl_easy_setopt(curl, CURLOPT_USERAGENT, "Woolbane/" WOOLBANE_VERSION);
    curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, error_text);
    curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, write_body);
    curl_easy_setopt(curl, CURLOPT_WRITEDATA, &sink);
    // Lets curl refuse early when the announced length is already over the cap; write_body()
    // covers the rest.
    curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, curl_off_t(request.max_body_bytes));
    // curl leaves the progress callback uncalled unless this is 0, and cancelling depends on that
    // callback.
    curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, on_progress);
    curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &stop);
    if (headers) curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
    if (request.method == "POST") {
        curl_easy_setopt(curl, CURLOPT_POST, 1L);
        // curl keeps this pointer and does not copy the bytes, so request must stay unchanged
        // until the transfer ends. The explicit size lets the body contain zero bytes.
        curl_easy_setopt(curl, CURLOPT_POSTFIELDS, request.body.data());
        curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, curl_off_t(request.body.size()));
    }

    const CURLcode code = curl_easy_perform(curl);
    response.transfer_result = int(code);
    curl_easy_getinfo(curl, CURLINFO_RESPONSE_CODE, &response.status);
    if (response.status >= 300 && response.status < 400) {
        const char* location = nullptr;
        if (curl_easy_getinfo(curl, CURLINFO_REDIRECT_URL, &location) == CURLE_OK && location) {
            // The string belongs to the curl handle, so it is copied before the cleanup below.
            response.redirect_url = location;
        }
    }
    response.body_bytes = sink.received;

    // Our own flags are tested before the general code: a refused chunk makes curl report a plain
    // write error, which would hide whether the cap or the disk was the cause.
    if (sink.too_large || code == CURLE_FILESIZE_EXCEEDED) {
        response.error = "response larger than " + std::to_string(request.max_body_bytes) + " bytes";
    } else if (sink.write_failed) {
        response.error = "cannot write '" + tmp_path + "'";
    } else if (code == CURLE_ABORTED_BY_CALLBACK) {
        response.error = "cancelled";
    } else if (code != CURLE_OK) {
        response.error = std::string(curl_easy_strerror(code));
        if (error_text[0]) response.error += std::string(": ") + error_text;
    } else if (response.status >= 300 && response.status < 400) {
        // The exchange itself succeeded, but a redirect still counts as an error, so ok stays
        // false and a download is discarded.
        response.error = "HTTP " + std::to_string(response.status) + " redirect not followed";
        if (!response.redirect_url.empty()) response.error += " (to " + response.redirect_url + ")";
    } else if (response.status < 200 || response.status >= 300) {
        response.error = "HTTP " + std::to_string(response.status);
    }
    // curl uses the list without copying it, so it is freed only once the transfer is over.
    curl_slist_free_all(headers);
    curl_easy_cleanup(curl);

    if (sink.file) {
        // Only a complete, successful download replaces the file; anything else leaves no trace.
        bool kept = response.error.empty() && std::fflush(sink.file) == 0 && ::fsync(fileno(sink.file)) == 0;
        // fclose comes first in the condition so that the file is closed even when an earlier step
        // failed; a failing close also rejects the download.
        kept = std::fclose(sink.file) == 0 && kept;
        if (kept) kept = CrashSafeFile::rename(tmp_path, request.download_path);
        if (!kept) {
            std::remove(tmp_path.c_str());
            if (response.error.empty()) response.error = "cannot write '" + request.download_path + "'";
        }
    } else {
        // Filled on failure too, so the text a server sends with a 404, for instance, reaches the
        // callback.
        response.body = std::move(body);
    }
    response.ok = response.error.empty();
    return response;
}

HttpsClient::HttpsClient() = default;

HttpsClient::~HttpsClient() {
    {
        std::lock_guard lock(mutex_);
        // Set under the lock so the worker cannot miss the wake-up between testing its condition
        // and going to sleep. It is atomic as well because perform() reads it without the lock.
        stopping_ = true;
    }
    work_ready_.notify_all();
    // Not joinable when nothing was ever sent, as the thread starts with the first send().
    if (worker_.joinable()) worker_.join();
}

HttpsClient::Transfer HttpsClient::send(HttpRequest request, Callback done) {
    std::lock_guard lock(mutex_);
    auto transfer = std::make_shared<HttpTransfer>(next_id_++);
    jobs_.push_back(Job{transfer, std::move(request), std::move(done)});
    // Done under the lock, so concurrent calls start one worker only; the new thread waits for the
    // lock until send() returns.
    if (!worker_.joinable()) worker_ = std::thread([this] { worker_loop(); });
    work_ready_.notify_one();
    return transfer;
}

HttpsClient::Transfer HttpsClient::get(const std::string& url, Callback done, HttpRequest options) {
    // Method and URL are overwritten whatever options holds; its headers, cap and timeouts are
    // kept.
    options.method = "GET";
    options.url = url;
    return send(std::move(options), std::move(done));
}

HttpsClient::Transfer HttpsClient::get_to_file(const std::string& url, const std::string& path, Callback done,
                                  HttpRequest options) {
    options.method = "GET";
    options.url = url;
    options.download_path = path;
    return send(std::move(options), std::move(done));
}

HttpsClient::Transfer HttpsClient::post_json(const std::string& url, std::string json_body, Callback done, HttpRequest options) {
    options.method = "POST";
    options.url = url;
    options.body = std::move(json_body);
    options.headers.emplace_back("Content-Type", "application/json");
    return send(std::move(options), std::move(done));
}

void HttpsClient::worker_loop() {
    std::unique_lock lock(mutex_);
    for (;;) {
        work_ready_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
        if (stopping_) return;
        Job job = std::move(jobs_.front());
        jobs_.pop_front();
        if (job.transfer->cancelled()) continue;
        // Raised under the same lock that took the job off the queue, so idle() never sees the job
        // in neither place.
        ++running_;
        // The transfer may take as long as its timeout; send(), poll() and idle() must not block
        // meanwhile.
        lock.unlock();
        HttpResponse response = perform(job.request, &stopping_, job.transfer.get());
        lock.lock();
        --running_;
        // Cancelled while it ran: the result is dropped here and never reaches poll().
        if (job.transfer->cancelled()) continue;
        results_.push_back(Result{std::move(job.transfer), std::move(job.done), std::move(response)});
        result_ready_.notify_all();
    }
}

size_t HttpsClient::poll() {
    std::deque<Result> ready;
    {
        std::lock_guard lock(mutex_);
        // Takes the whole batch at once; results that arrive during the callbacks wait for the
        // next poll().
        ready.swap(results_);
    }
    // Outside the lock: a callback may queue the next transfer, or cancel one still waiting here.
    size_t ran = 0;
    for (Result& result : ready) {
        // Tested right before each callback, because an earlier callback in this batch may have
        // cancelled this transfer.
        if (result.transfer->cancelled()) continue;
        // Set before the callback, which therefore already sees its own transfer as finished.
        result.transfer->finished_ = true;
        ++ran;
        if (result.done) result.done(result.response);
    }
    return ran;
}

bool HttpsClient::wait_for_result(std::chrono::milliseconds timeout) {
    std::unique_lock lock(mutex_);
    // Returns at once when results already wait, and false when the timeout passes with none.
    return result_ready_.wait_for(lock, timeout, [this] { return !results_.empty(); });
}

bool HttpsClient::idle() const {
    std::lock_guard lock(mutex_);
    const auto live = [](const auto& entry) { return !entry.transfer->cancelled(); };
    // Cancelled entries still in a queue do not count, but a cancelled running transfer does until
    // perform() has returned.
    return running_ == 0 && std::none_of(jobs_.begin(), jobs_.end(), live) &&
           std::none_of(results_.begin(), results_.end(), live);
}

}  // namespace engine
