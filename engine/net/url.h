#pragma once
// Url: a strict reading of an absolute http(s) address, "scheme://[user@]host[:port]/path[?query][#fragment]",
// so that callers decide on the host, port and user part that the transfer will really use instead
// of on a text prefix ("http://127.0.0.1:@example.com/" names example.com). Anything outside printable
// ASCII, blanks and backslashes are refused anywhere in the text.
#include <optional>
#include <string>
#include <string_view>

namespace engine {

struct Url {
    static constexpr const char* LOOPBACK_HOST = "127.0.0.1";

    std::string scheme;            // lower-case as written ("https"); a scheme with capitals is refused
    std::optional<std::string> user_info;   // the part before '@', when there is one (even empty)
    std::string host;              // a name, an IPv4 address, or an IPv6 address in brackets
    std::optional<int> port;       // 1..65535 when written
    std::string path;              // from the first '/' after the authority; "" when none
    std::optional<std::string> query;
    std::optional<std::string> fragment;

    // nullopt when the text is not an absolute URL of this form: a scheme of letters, digits, '+',
    // '-', '.', then "://", a non-empty host, a port of digits only, and no characters outside the
    // URL alphabet.
    static std::optional<Url> parse(std::string_view text);

    // Whether the game may send to this address: https (whose peer the transfer verifies) with no
    // user part; or, when `loopback_http` is allowed (test servers of debug builds), plain http to
    // 127.0.0.1 with a port and no user part. Redirects are never followed, so the peer checked here
    // is the only one reached.
    bool reachable(bool loopback_http) const;
    bool plain_http() const { return scheme == "http"; }
};

}  // namespace engine
