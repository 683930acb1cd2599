// Base address rules over engine::Url.
#include "updates/update_address.h"

#include "engine/net/url.h"

namespace woolbane {

std::optional<std::string> UpdateAddress::base(std::string_view setting, bool test_mode) {
    const std::optional<engine::Url> url = engine::Url::parse(setting);
    if (!url || !url->reachable(test_mode) || url->query || url->fragment) return std::nullopt;
    // The empty test must come first, since back() on an empty string is undefined. A path of
    // "/game/" passes, "/game" does not.
    if (url->path.empty() || url->path.back() != '/') return std::nullopt;
    // The setting is returned as written, not rebuilt from its parsed parts.
    return std::string(setting);
}

bool UpdateAddress::is_plain_http(std::string_view base) { return base.starts_with("http://"); }

}  // namespace woolbane
