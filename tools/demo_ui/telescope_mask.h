#pragma once
// The telescope's lens mask pictures (telescope_mask.cpp).
#include <filesystem>

namespace demo_ui {

// Writes assets/ui/telescope/outer.png and inner.png under the content root.
bool write_telescope_mask(const std::filesystem::path& root);

}  // namespace demo_ui
