#pragma once
// UserArgs: the game's own command-line arguments: "--touch-controls", "--updates-test-config=<path>",
// "--enable-updates", and everything after "--".
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class UserArgs {
public:
    static constexpr std::string_view TOUCH_CONTROLS = "--touch-controls";
    static constexpr std::string_view UPDATES_TEST_CONFIG = "--updates-test-config";
    static constexpr std::string_view ENABLE_UPDATES = "--enable-updates";

    // Whether a program argument is one of the game's own flags above.
    static bool is_user_flag(std::string_view arg);

    static void set(std::vector<std::string> args);
    static const std::vector<std::string>& all();
    static bool has(std::string_view flag);                        // exact "--flag"
    static std::optional<std::string> value(std::string_view key); // "--key=value"

    static bool touch_controls() { return has(TOUCH_CONTROLS); }
    // Whoever applies it checks that this is a debug build.
    static std::optional<std::string> updates_test_config() { return value(UPDATES_TEST_CONFIG); }
    static bool enable_updates() { return has(ENABLE_UPDATES); }
};

}  // namespace engine
