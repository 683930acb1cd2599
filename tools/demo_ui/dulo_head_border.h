#pragma once
// The frame behind the guard's alert portrait (dulo_head_border.cpp).
#include <filesystem>

namespace demo_ui {

// Writes assets/levels/lvl_01/dulo_head/border.png under the content root.
bool write_dulo_head_border(const std::filesystem::path& root);

}  // namespace demo_ui
