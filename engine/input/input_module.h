#pragma once
// The input platform module: SDL event polling (window close, keyboard, mouse, touch, focus), mouse
// capture, and --record / --replay of a run's input. Headless runs use no SDL at all.
#include <memory>

#include "engine/platform/app_module.h"

namespace engine {

std::unique_ptr<AppModule> make_input_module(const AppOptions& options);

}  // namespace engine
