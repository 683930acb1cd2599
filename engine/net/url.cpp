// Strict URL reading: the characters of RFC 3986 only, one '@' at most, a host of name characters
// (or a bracketed IPv6 address) and a numeric port.
#include "engine/net/url.h"

namespace engine {
namespace {

// Cuts a URL into its parts and decides whether the result may be contacted. Url::parse() first
// checks the characters and escapes of the whole text, then takes scheme, authority, fragment and
// query off in turn, and what remains is the path; the first broken rule ends it with nullopt.
// Nothing is decoded or normalised, so the parts hold the text as written. Url::reachable() then
// judges a parsed URL by its scheme, host, port and user info.
constexpr int MAX_PORT = 65535;
// Bounds the value at 99999 before the range check, so the int in parse_port() cannot overflow.
constexpr size_t MAX_PORT_DIGITS = 5;

bool is_alpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_hex(char c) { return is_digit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Unreserved, reserved and '%': everything a URL may hold unescaped.
bool is_url_char(char c) {
    if (is_alpha(c) || is_digit(c)) return true;
    for (const char allowed : std::string_view("-._~:/?#[]@!$&'()*+,;=%"))
        if (c == allowed) return true;
    return false;
}

bool valid_percent_escapes(std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '%') continue;
        // Both digits must lie inside the text: "%4" has size 2, so i + 2 reaches the end and it
        // is refused, while "%41" passes.
        if (i + 2 >= text.size() || !is_hex(text[i + 1]) || !is_hex(text[i + 2])) return false;
        i += 2;
    }
    return true;
}

bool valid_scheme(std::string_view scheme) {
    if (scheme.empty() || !is_alpha(scheme.front())) return false;
    for (const char c : scheme) {
        if (c >= 'A' && c <= 'Z') return false;
        if (!is_alpha(c) && !is_digit(c) && c != '+' && c != '-' && c != '.') return false;
    }
    return true;
}

bool valid_host_name(std::string_view host) {
    if (host.empty()) return false;
    for (const char c : host)
        if (!is_alpha(c) && !is_digit(c) && c != '-' && c != '.') return false;
    return true;
}

// '%' is not in the set, so an address with a zone identifier is refused.
bool valid_ipv6(std::string_view inside) {
    if (inside.empty()) return false;
    for (const char c : inside)
        if (!is_hex(c) && c != ':' && c != '.') return false;
    return true;
}

std::optional<int> parse_port(std::string_view digits) {
    if (digits.empty() || digits.size() > MAX_PORT_DIGITS) return std::nullopt;
    int value = 0;
    for (const char c : digits) {
        if (!is_digit(c)) return std::nullopt;
        value = value * 10 + (c - '0');
    }
    // Leading zeros are accepted within five digits: "00080" gives 80, while "0" and "65536" are
    // refused.
    if (value < 1 || value > MAX_PORT) return std::nullopt;
    return value;
}

}  // namespace

std::optional<Url> Url::parse(std::string_view text) {
    for (const char c : text)
        if (!is_url_char(c)) return std::nullopt;
    if (!valid_percent_escapes(text)) return std::nullopt;

    Url url;
    const size_t colon = text.find("://");
    if (colon == std::string_view::npos || !valid_scheme(text.substr(0, colon))) return std::nullopt;
    url.scheme = std::string(text.substr(0, colon));

    std::string_view rest = text.substr(colon + 3);
    // Ending the authority here first keeps an '@' or ':' in the path or query from being read as
    // user info or port.
    const size_t authority_end = rest.find_first_of("/?#");
    std::string_view authority = rest.substr(0, authority_end);
    // Without a delimiter the position is npos, and substr would throw on it.
    rest = authority_end == std::string_view::npos ? std::string_view() : rest.substr(authority_end);

    if (const size_t at = authority.find('@'); at != std::string_view::npos) {
        if (authority.find('@', at + 1) != std::string_view::npos) return std::nullopt;
        url.user_info = std::string(authority.substr(0, at));
        authority = authority.substr(at + 1);
    }

    std::string_view port_text;
    // Separates "host" from "host:"; the latter has an empty port text, which parse_port()
    // refuses.
    bool has_port = false;
    if (!authority.empty() && authority.front() == '[') {
        const size_t close = authority.find(']');
        if (close == std::string_view::npos || !valid_ipv6(authority.substr(1, close - 1))) return std::nullopt;
        // The host keeps its brackets, as in "[::1]".
        url.host = std::string(authority.substr(0, close + 1));
        const std::string_view after = authority.substr(close + 1);
        if (!after.empty()) {
            if (after.front() != ':') return std::nullopt;
            port_text = after.substr(1);
            has_port = true;
        }
    } else {
        // Splits at the first colon; in "a:80:90" the port text is "80:90", which fails on its
        // colon.
        const size_t port_colon = authority.find(':');
        url.host = std::string(authority.substr(0, port_colon));
        if (!valid_host_name(url.host)) return std::nullopt;
        if (port_colon != std::string_view::npos) {
            port_text = authority.substr(port_colon + 1);
            has_port = true;
        }
    }
    if (has_port) {
        url.port = parse_port(port_text);
        if (!url.port) return std::nullopt;
    }

    // Brackets belong to the host alone.
    if (rest.find_first_of("[]") != std::string_view::npos) return std::nullopt;
    // The fragment goes first because it may contain a '?': "/p?a=1#b?c" gives fragment "b?c",
    // query "a=1" and path "/p".
    const size_t hash = rest.find('#');
    if (hash != std::string_view::npos) {
        url.fragment = std::string(rest.substr(hash + 1));
        rest = rest.substr(0, hash);
    }
    const size_t question = rest.find('?');
    if (question != std::string_view::npos) {
        url.query = std::string(rest.substr(question + 1));
        rest = rest.substr(0, question);
    }
    url.path = std::string(rest);
    return url;
}

bool Url::reachable(bool loopback_http) const {
    if (user_info) return false;
    if (scheme == "https") return true;
    // Plain http needs the caller's consent, the exact loopback host and a port written in the
    // URL; the default port is not assumed.
    return loopback_http && scheme == "http" && host == LOOPBACK_HOST && port.has_value();
}

}  // namespace engine
