// Url: what the strict reader takes apart, and what it refuses outright.
#include "engine/net/url.h"

#include <gtest/gtest.h>

namespace {

using engine::Url;

TEST(Url, TakesApartTheHostPortUserAndPathTheTransferWillUse) {
    struct Case {
        const char* text;
        const char* host;
        std::optional<int> port;
        std::optional<std::string> user;
        const char* path;
    };
    const Case cases[] = {
        {"https://updates.example.com/woolbane/", "updates.example.com", std::nullopt, std::nullopt, "/woolbane/"},
        {"http://127.0.0.1:8080/", "127.0.0.1", 8080, std::nullopt, "/"},
        {"http://127.0.0.1:65535", "127.0.0.1", 65535, std::nullopt, ""},
        // A text prefix of "http://127.0.0.1:" hides another host behind a user part.
        {"http://127.0.0.1:@example.com/", "example.com", std::nullopt, "127.0.0.1:", "/"},
        {"http://127.0.0.1:80@example.com:443/a/", "example.com", 443, "127.0.0.1:80", "/a/"},
        {"http://@127.0.0.1:1/", "127.0.0.1", 1, "", "/"},
        {"https://[::1]:8443/x", "[::1]", 8443, std::nullopt, "/x"},
        {"https://host/a%20b/", "host", std::nullopt, std::nullopt, "/a%20b/"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Url> url = Url::parse(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->host, c.host);
        EXPECT_EQ(url->port, c.port);
        EXPECT_EQ(url->user_info, c.user);
        EXPECT_EQ(url->path, c.path);
    }

    const std::optional<Url> full = Url::parse("https://h/p?q=1#f");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->scheme, "https");
    EXPECT_EQ(full->path, "/p");
    EXPECT_EQ(full->query, "q=1");
    EXPECT_EQ(full->fragment, "f");
}

TEST(Url, RefusesWhatATransferCouldReadAnotherWay) {
    const char* refused[] = {
        "",
        "127.0.0.1:8080/",            // no scheme
        "https:/host/",                // one slash
        "HTTPS://host/",               // capitals in the scheme
        "1http://host/",
        "https:///path",               // no host
        "https://host:/",              // empty port
        "https://host:0/",
        "https://host:65536/",
        "https://host:12a/",
        "https://host:000008080/",     // more digits than a port has
        "https://a@b@host/",           // two user parts
        "https://ho_st/",              // outside the host name alphabet
        "https://host\\@evil/",
        "https://host/a b/",
        "https://host/\t/",
        "https://host/%zz/",
        "https://host/%2",
        "https://host/[x]/",
        "https://[::1/",
        "https://[]/",
        "https://[::1]x/",
        "https://h\xc3\xb6st/",
    };
    for (const char* text : refused) EXPECT_FALSE(Url::parse(text).has_value()) << text;
    EXPECT_FALSE(Url::parse(std::string_view("https://host/\0/", 15)).has_value());
}

TEST(Url, OnlyVerifiedHttpsOrAPortedLoopbackTestServerIsReachable) {
    struct Case {
        const char* text;
        bool reachable;           // release builds
        bool with_test_server;    // where a plain-http loopback test server is allowed
    };
    const Case cases[] = {
        {"https://stats.example.com/api/stats/events", true, true},
        {"https://127.0.0.1:8443/x", true, true},
        {"http://127.0.0.1:8080/api/stats/events", false, true},
        {"http://127.0.0.1/api/stats/events", false, false},            // no port
        {"http://127.0.0.1:@stats.example.com/", false, false},          // another host behind a user part
        {"http://127.0.0.1:8080@stats.example.com:8080/", false, false},
        {"https://user:secret@stats.example.com/", false, false},
        {"http://localhost:8080/", false, false},
        {"http://127.0.0.2:8080/", false, false},
        {"http://[::1]:8080/", false, false},
        {"http://stats.example.com/", false, false},
        {"ftp://stats.example.com/", false, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const std::optional<Url> url = Url::parse(c.text);
        ASSERT_TRUE(url);
        EXPECT_EQ(url->reachable(false), c.reachable);
        EXPECT_EQ(url->reachable(true), c.with_test_server);
    }
}

}  // namespace
