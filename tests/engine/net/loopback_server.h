#pragma once
// A tiny HTTP/1.1 server on 127.0.0.1 and a free port, for the client tests. Routes:
//   /hello     200 "hello world" (with Content-Length)
//   /missing   404 "not here"
//   /redirect  301 to /hello
//   /big       200, 2 MiB with no Content-Length (ended by closing the connection)
//   /echo      200 "<Content-Type>|<X-Test>|<body>"
//   /stall     never answers
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

namespace net_test {

class LoopbackServer {
public:
    LoopbackServer() {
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
    ~LoopbackServer() {
        stop_ = true;
        acceptor_.join();
        std::lock_guard lock(mutex_);
        for (std::thread& t : connections_) t.join();
        ::close(listen_fd_);
    }
    int port() const { return port_; }
    std::string url(const std::string& path) const { return "http://127.0.0.1:" + std::to_string(port_) + path; }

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
    // Waits for input while the server runs; false once it stops.
    bool wait_readable(int fd) {
        while (!stop_) {
            pollfd p{fd, POLLIN, 0};
            if (::poll(&p, 1, 20) > 0) return true;
        }
        return false;
    }

    void accept_loop() {
        while (wait_readable(listen_fd_)) {
            const int fd = ::accept(listen_fd_, nullptr, nullptr);
            if (fd < 0) continue;
            std::lock_guard lock(mutex_);
            connections_.emplace_back([this, fd] { serve(fd); ::close(fd); });
        }
    }

    static std::string header_value(const std::string& head, const std::string& name) {
        const size_t at = head.find("\r\n" + name + ": ");
        if (at == std::string::npos) return "";
        const size_t start = at + name.size() + 4;
        return head.substr(start, head.find("\r\n", start) - start);
    }

    static void send_all(int fd, const std::string& data) {
        size_t done = 0;
        while (done < data.size()) {
            const ssize_t n = ::send(fd, data.data() + done, data.size() - done, MSG_NOSIGNAL);
            if (n <= 0) return;   // the client gave up (a size cap): fine
            done += size_t(n);
        }
    }

    static std::string reply(int status, const std::string& reason, const std::string& body,
                             const std::string& extra = "") {
        return "HTTP/1.1 " + std::to_string(status) + " " + reason + "\r\nContent-Length: " +
               std::to_string(body.size()) + "\r\nConnection: close\r\n" + extra + "\r\n" + body;
    }

    void serve(int fd) {
        std::string data;
        char buf[4096];
        while (data.find("\r\n\r\n") == std::string::npos) {
            if (!wait_readable(fd)) return;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            data.append(buf, size_t(n));
        }
        const size_t head_end = data.find("\r\n\r\n");
        const std::string head = data.substr(0, head_end);
        std::string body = data.substr(head_end + 4);
        const std::string length = header_value(head, "Content-Length");
        const size_t want = length.empty() ? 0 : std::stoul(length);
        while (body.size() < want) {
            if (!wait_readable(fd)) return;
            const ssize_t n = ::recv(fd, buf, sizeof buf, 0);
            if (n <= 0) return;
            body.append(buf, size_t(n));
        }
        const size_t sp1 = head.find(' ');
        const std::string path = head.substr(sp1 + 1, head.find(' ', sp1 + 1) - sp1 - 1);

        if (path == "/hello") {
            send_all(fd, reply(200, "OK", "hello world"));
        } else if (path == "/redirect") {
            send_all(fd, reply(301, "Moved Permanently", "", "Location: /hello\r\n"));
        } else if (path == "/big") {
            send_all(fd, "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            const std::string chunk(64 * 1024, 'b');
            for (int i = 0; i < 32 && !stop_; ++i) send_all(fd, chunk);
        } else if (path == "/echo") {
            send_all(fd, reply(200, "OK", header_value(head, "Content-Type") + "|" + header_value(head, "X-Test") + "|" + body));
        } else if (path == "/stall") {
            while (wait_readable(fd) && ::recv(fd, buf, sizeof buf, 0) > 0) {}
        } else {
            send_all(fd, reply(404, "Not Found", "not here"));
        }
    }

    int listen_fd_ = -1;
    int port_ = 0;
    std::atomic<bool> stop_{false};
    std::thread acceptor_;
    std::mutex mutex_;
    std::vector<std::thread> connections_;
};

}  // namespace net_test
