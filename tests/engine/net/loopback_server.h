#pragma once
// The client tests' routes on the shared loopback server:
//   /hello     200 "hello world" (with Content-Length)
//   /missing   404 "not here"
//   /redirect  301 to /hello
//   /big       200, 2 MiB with no Content-Length (ended by closing the connection)
//   /echo      200 "<Content-Type>|<X-Test>|<body>"
//   /stall     never answers
#include <string>

#include "support/loopback_http_server.h"

namespace net_test {

class LoopbackServer : public testing_support::LoopbackHttpServer {
public:
    LoopbackServer() : LoopbackHttpServer(&route) {}
    using LoopbackHttpServer::free_port;

private:
    static void route(const testing_support::SeenRequest& request, testing_support::HttpConnection& connection) {
        const std::string& path = request.path;
        if (path == "/hello") {
            connection.reply(200, "OK", "hello world");
        } else if (path == "/redirect") {
            connection.reply(301, "Moved Permanently", "", "Location: /hello\r\n");
        } else if (path == "/big") {
            connection.send("HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n");
            const std::string chunk(64 * 1024, 'b');
            for (int i = 0; i < 32 && !connection.stopping(); ++i) connection.send(chunk);
        } else if (path == "/echo") {
            connection.reply(200, "OK", request.header("Content-Type") + "|" + request.header("X-Test") + "|" + request.body);
        } else if (path == "/stall") {
            connection.stall();
        } else {
            connection.reply(404, "Not Found", "not here");
        }
    }
};

}  // namespace net_test
