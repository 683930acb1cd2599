#pragma once
// Keyboard keys as the engine names them. One code serves both for the logical key (what the key types
// in the current layout) and for the physical key (its position, named after the US layout).
// Printable keys use their upper-case ASCII code; the others follow from 0x100.
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

enum class Key : uint32_t {
    None = 0,
    Space = ' ',
    Apostrophe = '\'',
    Comma = ',',
    Minus = '-',
    Period = '.',
    Slash = '/',
    Num0 = '0', Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
    Semicolon = ';',
    Equal = '=',
    A = 'A', B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
    BracketLeft = '[',
    Backslash = '\\',
    BracketRight = ']',
    Grave = '`',

    Escape = 0x100, Tab, Backspace, Enter, Insert, Delete, Pause, PrintScreen,
    Home, End, PageUp, PageDown, Left, Up, Right, Down,
    Shift, Ctrl, Alt, Meta, CapsLock, NumLock, ScrollLock, Menu,
    F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
    Kp0, Kp1, Kp2, Kp3, Kp4, Kp5, Kp6, Kp7, Kp8, Kp9,
    KpMultiply, KpDivide, KpSubtract, KpAdd, KpPeriod, KpEnter,
};

// The display name of a key: "W", "Space", "Shift", "Ctrl", "Escape", "Up", "F5", "Kp 7"; "" for None
// and for codes the engine does not name.
std::string key_name(Key key);
// The key with that display name (case-insensitive); nullopt when no key has it.
std::optional<Key> key_from_name(std::string_view name);

enum class MouseButton : int {
    None = 0,
    Left = 1,
    Right = 2,
    Middle = 3,
    WheelUp = 4,
    WheelDown = 5,
    WheelLeft = 6,
    WheelRight = 7,
    Extra1 = 8,
    Extra2 = 9,
};

// "Left Mouse", "Wheel Up", ...
std::string mouse_button_name(MouseButton button);

}  // namespace engine
