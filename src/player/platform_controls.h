#pragma once
// PlatformControls: the input map's one per-platform binding and the names of keys for texts. In a
// browser Ctrl combinations belong to the browser, so the web build sneaks with C instead.
#include <string>
#include <string_view>

namespace woolbane {

class PlatformControls {
public:
    static constexpr const char* WEB_SNEAK_ACTION = "sneak";

    // The wolf calls it when it is attached: on the web build the action "sneak" loses its bindings and
    // is bound to the physical key C; elsewhere nothing changes.
    static void configure();
    // The platform's name of the first key bound to the action (the physical code when set, else the
    // key code); "" when the action has no key.
    static std::string key_label(std::string_view action);
};

}  // namespace woolbane
