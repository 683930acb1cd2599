// UserArgs: the game's command-line arguments, kept for the whole run.
#include "engine/platform/user_args.h"

#include <algorithm>

namespace engine {
namespace {
std::vector<std::string>& args() {
    static std::vector<std::string> a;
    return a;
}
bool is_key_value(std::string_view arg, std::string_view key) {
    // The size test keeps arg[key.size()] in range. "--key=" matches with an empty value, while
    // "--key" and "--keys=1" do not match "--key".
    return arg.size() > key.size() && arg.substr(0, key.size()) == key && arg[key.size()] == '=';
}
}  // namespace

bool UserArgs::is_user_flag(std::string_view arg) {
    return arg == TOUCH_CONTROLS || arg == ENABLE_UPDATES || is_key_value(arg, UPDATES_TEST_CONFIG);
}

void UserArgs::set(std::vector<std::string> a) { args() = std::move(a); }
// Refers to the live list, so a later set() changes what the caller sees.
const std::vector<std::string>& UserArgs::all() { return args(); }

bool UserArgs::has(std::string_view flag) {
    return std::any_of(args().begin(), args().end(), [&](const std::string& a) { return a == flag; });
}

std::optional<std::string> UserArgs::value(std::string_view key) {
    // The first match wins when a key is repeated.
    for (const auto& a : args())
        if (is_key_value(a, key)) return a.substr(key.size() + 1);
    return std::nullopt;
}

}  // namespace engine
