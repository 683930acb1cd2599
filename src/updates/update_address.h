#pragma once
// UpdateAddress: the update server's base address, decided on the parsed address rather than on a
// text prefix, so that the host the transfer reaches is the host that was checked.
#include <optional>
#include <string>
#include <string_view>

namespace woolbane {

class UpdateAddress {
public:
    // The base address when the setting is a valid one: https, a host, no user part, a path ending
    // in "/", no query or fragment. In test mode also plain http with the same rules to 127.0.0.1
    // with a port. nullopt otherwise.
    static std::optional<std::string> base(std::string_view setting, bool test_mode);
    // Whether a valid base address is reached over plain http (test mode's loopback server).
    static bool is_plain_http(std::string_view base);
};

}  // namespace woolbane
