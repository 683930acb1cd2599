#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 and a free port, started by the test that owns it. Each
// connection reads one request and hands it to the test's handler, which answers through the
// connection (a plain reply, raw bytes for hostile answers, or nothing at all). It stops, and closes
// every connection, when the object dies.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <functional>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace testing_support {

struct SeenRequest {
    std::string method;
    std::string path;
    std::string head;   // request line and headers
    std::string body;

    // The value of a header, "" when absent (names as the client wrote them).
    std::string header(const std::string& name) const {
        const size_t at = head.find("\r\n" + name + ": ");
        if (at == std::string::npos) return "";
        const size_t start = at + name.size() + 4;
        return head.substr(start, head.find("\r\n", start) - start);
    }
};

class HttpConnection {
public:
    HttpConnection(int fd, const std::atomic<bool>& stop) : fd_(fd), stop_(stop) {}

    // Raw bytes; false once the client has gone (a size cap hit, a cancel).
    bool send(const std::string& data) {
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::send(fd_, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return false;
            done += size_t(n);
        }
        return true;
    }
    // A complete answer with a Content-Length.
    bool reply(int status, const std::string& reason, const std::string& body, const std::string& extra_headers = "") {
        return send("HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " +
                    std::to_string(body.size()) + "\r\nConnection: close\r\n" + extra_headers + "\r\n" + body);
    }
    // Answers nothing until the client gives up or the server stops.
    void stall() {
        char buf[256];
        while (readable() && ::recv(fd_, buf, sizeof buf, 0) > 0) {}
    }
    bool stopping() const { return stop_; }

    // Waits for input while the server runs; false once it stops.
    bool readable() {
        while (!stop_) {
            pollfd p{fd_, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }
    int fd() const { return fd_; }

private:
    int fd_;
    const std::atomic<bool>& stop_;
};

class LoopbackHttpServer {
public:
    using Handler = std::function<void(const SeenRequest&, HttpConnection&)>;

    explicit LoopbackHttpServer(Handler handler) : handler_(std::move(handler)) {
        listen_fd_ = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        addr.sin_port = 0;
        ::bind(listen_fd_, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        ::listen(listen_fd_, 16);
        socklen_t len = sizeof addr;
        ::getsockname(listen_fd_, reinterpret_cast<sockaddr*>(&addr), &len);
        port_ = ntohs(addr.sin_port);
        acceptor_ = std::thread([this] { accept_loop(); });
    }
    ~LoopbackHttpServer() {
        stop_ = true;
        acceptor_.join();   // no new connections from here on
        std::vector<std::thread> connections;
        {
            std::lock_guard lock(mutex_);
            connections.swap(connections_);
        }
        for (std::thread& t : connections) t.join();
        ::close(listen_fd_);
    }
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port_); }
    std::string url(const std::string& path) const { return base() + path; }

    // The paths asked for so far, in arrival order.
    std::vector<std::string> requested() const {
        std::lock_guard lock(mutex_);
        return requested_;
    }

    // A port with nothing listening on it (bound, then released).
    static int free_port() {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in addr{};
        addr.sin_family = AF_INET;
        addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        ::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr);
        socklen_t len = sizeof addr;
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
        ::close(fd);
        return ntohs(addr.sin_port);
    }

private:
    void accept_loop() {
        HttpConnection listener(listen_fd_, stop_);
        while (listener.readable()) {
            const int fd = ::accept(listen_fd_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, fd] {
                serve(fd);
                ::close(fd);
            });
        }
    }

    void serve(int fd) {
        HttpConnection connection(fd, stop_);
        std::string data;
        char buf[4096];
        while (data.find("\r\n\r\n") == std::string::npos) {
            if (!connection.readable()) return;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            data.append(buf, size_t(n));
        }
        const size_t head_end = data.find("\r\n\r\n");
        SeenRequest request;
        request.head = data.substr(0, head_end);
        request.body = data.substr(head_end + 4);
        const std::string length = request.header("Content-Length");
        const size_t want = length.empty() ? 0 : std::stoul(length);
        while (request.body.size() < want) {
            if (!connection.readable()) return;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            request.body.append(buf, size_t(n));
        }
        const size_t sp1 = request.head.find(' ');
        request.method = request.head.substr(0, sp1);
        request.path = request.head.substr(sp1 + 1, request.head.find(' ', sp1 + 1) - sp1 - 1);
        {
            std::lock_guard lock(mutex_);
            requested_.push_back(request.path);
        }
        handler_(request, connection);
    }

    Handler handler_;
    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    mutable std::mutex mutex_;
    std::vector<std::thread> connections_;
    std::vector<std::string> requested_;
};

}  // namespace testing_support
