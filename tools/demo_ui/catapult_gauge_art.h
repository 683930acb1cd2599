#pragma once
// The catapult's power gauge: a wooden frame and a strip that runs from green (little power) to red
// (full power), under which the gauge's black marker moves (assets/ui/catapult/frame.png, gauge.png).
#include <filesystem>

namespace demo_ui {

bool write_catapult_gauge_art(const std::filesystem::path& root);

}  // namespace demo_ui
