// Display names of keys and mouse buttons, and the reverse lookup used by bindings in data files.
#include "engine/input/key.h"

#include <array>
#include <cctype>
#include <utility>

namespace engine {

namespace {

// One pair serves both directions: key_name searches by key, key_from_name by name.
struct NamedKey {
    Key key;
    const char* name;
};

// Keys whose name is not their own character.
constexpr std::array NAMED_KEYS{
    NamedKey{Key::Space, "Space"},          NamedKey{Key::Escape, "Escape"},
    NamedKey{Key::Tab, "Tab"},              NamedKey{Key::Backspace, "Backspace"},
    NamedKey{Key::Enter, "Enter"},          NamedKey{Key::Insert, "Insert"},
    NamedKey{Key::Delete, "Delete"},        NamedKey{Key::Pause, "Pause"},
    NamedKey{Key::PrintScreen, "Print"},    NamedKey{Key::Home, "Home"},
    NamedKey{Key::End, "End"},              NamedKey{Key::PageUp, "PageUp"},
    NamedKey{Key::PageDown, "PageDown"},    NamedKey{Key::Left, "Left"},
    NamedKey{Key::Up, "Up"},                NamedKey{Key::Right, "Right"},
    NamedKey{Key::Down, "Down"},            NamedKey{Key::Shift, "Shift"},
    NamedKey{Key::Ctrl, "Ctrl"},            NamedKey{Key::Alt, "Alt"},
    NamedKey{Key::Meta, "Meta"},            NamedKey{Key::CapsLock, "CapsLock"},
    NamedKey{Key::NumLock, "NumLock"},      NamedKey{Key::ScrollLock, "ScrollLock"},
    NamedKey{Key::Menu, "Menu"},
    NamedKey{Key::F1, "F1"},   NamedKey{Key::F2, "F2"},   NamedKey{Key::F3, "F3"},   NamedKey{Key::F4, "F4"},
    NamedKey{Key::F5, "F5"},   NamedKey{Key::F6, "F6"},   NamedKey{Key::F7, "F7"},   NamedKey{Key::F8, "F8"},
    NamedKey{Key::F9, "F9"},   NamedKey{Key::F10, "F10"}, NamedKey{Key::F11, "F11"}, NamedKey{Key::F12, "F12"},
    NamedKey{Key::Kp0, "Kp 0"}, NamedKey{Key::Kp1, "Kp 1"}, NamedKey{Key::Kp2, "Kp 2"}, NamedKey{Key::Kp3, "Kp 3"},
    NamedKey{Key::Kp4, "Kp 4"}, NamedKey{Key::Kp5, "Kp 5"}, NamedKey{Key::Kp6, "Kp 6"}, NamedKey{Key::Kp7, "Kp 7"},
    NamedKey{Key::Kp8, "Kp 8"}, NamedKey{Key::Kp9, "Kp 9"},
    NamedKey{Key::KpMultiply, "Kp Multiply"}, NamedKey{Key::KpDivide, "Kp Divide"},
    NamedKey{Key::KpSubtract, "Kp Subtract"}, NamedKey{Key::KpAdd, "Kp Add"},
    NamedKey{Key::KpPeriod, "Kp Period"},     NamedKey{Key::KpEnter, "Kp Enter"},
};

// These are the printable codes of Key except Space, which has a table entry so that its name is a
// word and not a blank. Lower-case letters are not key codes: 'A' (65) passes, 'a' (97) does not.
// A new punctuation key in Key must be added here too, or it has no name and cannot be looked up.
bool is_printable_code(uint32_t code) {
    return (code >= '0' && code <= '9') || (code >= 'A' && code <= 'Z') || code == '\'' || code == ',' ||
           code == '-' || code == '.' || code == '/' || code == ';' || code == '=' || code == '[' ||
           code == '\\' || code == ']' || code == '`';
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
    // With the sizes equal, b[i] stays in range below, and a mere prefix such as "Kp" does not
    // match "Kp 1".
    if (a.size() != b.size()) return false;
    for (size_t i = 0; i < a.size(); ++i) {
        // The casts matter because tolower is undefined for negative values, which a plain char
        // can hold for non-ASCII bytes.
        if (std::tolower(static_cast<unsigned char>(a[i])) != std::tolower(static_cast<unsigned char>(b[i]))) return false;
    }
    return true;
}

}  // namespace

// The table is searched first, then the code itself is taken as the character: Key::W is 87, which
// gives "W". Key::None is in neither place and gives "".
std::string key_name(Key key) {
    for (const NamedKey& k : NAMED_KEYS) {
        if (k.key == key) return k.name;
    }
    const auto code = static_cast<uint32_t>(key);
    // The accepted codes end at '`' (96), so narrowing to char loses nothing.
    if (is_printable_code(code)) return std::string(1, static_cast<char>(code));
    return "";
}

// Undoes key_name for every key that has a name. The "" that key_name gives for Key::None does not
// lead back to None but to nullopt.
std::optional<Key> key_from_name(std::string_view name) {
    if (name.empty()) return std::nullopt;
    for (const NamedKey& k : NAMED_KEYS) {
        if (equal_ignoring_case(name, k.name)) return k.key;
    }
    if (name.size() == 1) {
        // Printable keys are stored in upper case, so "w" becomes 'W' and finds Key::W; digits and
        // punctuation pass through unchanged. "7" gives Key::Num7, while the keypad key needs "Kp
        // 7". A single blank is refused, as Space is known only by its word.
        const auto code = static_cast<uint32_t>(std::toupper(static_cast<unsigned char>(name[0])));
        if (is_printable_code(code)) return static_cast<Key>(code);
    }
    return std::nullopt;
}

std::string mouse_button_name(MouseButton button) {
    switch (button) {
        case MouseButton::Left: return "Left Mouse";
        case MouseButton::Right: return "Right Mouse";
        case MouseButton::Middle: return "Middle Mouse";
        case MouseButton::WheelUp: return "Wheel Up";
        case MouseButton::WheelDown: return "Wheel Down";
        case MouseButton::WheelLeft: return "Wheel Left";
        case MouseButton::WheelRight: return "Wheel Right";
        // The number in the name is not the enum value: Extra1 is 8 but shows as "Mouse 4", while
        // value 4 is WheelUp.
        case MouseButton::Extra1: return "Mouse 4";
        case MouseButton::Extra2: return "Mouse 5";
        case MouseButton::None: break;
    }
    // None ends here, as does any value outside the enumerators.
    return "";
}

}  // namespace engine
