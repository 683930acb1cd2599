#pragma once
// The size of the inventory wheel's icons, which every icon the tool draws shares.

namespace demo_ui {

inline constexpr int ICON = 24;
inline constexpr int CROPPED = 1;   // the row and column every wheel and prompt image leaves out

}  // namespace demo_ui
