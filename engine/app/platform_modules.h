#pragma once
// The platform modules the application runs and the node types of the engine modules, in one place.
#include <memory>
#include <vector>

#include "engine/platform/app_module.h"

namespace engine {

class ClassRegistry;

// One line per module.
std::vector<std::unique_ptr<AppModule>> create_platform_modules(const AppOptions& options);
// The node types of the engine modules (bodies, meshes, cameras...), registered before the game's own
// and before the first scene loads.
void register_module_classes(ClassRegistry& registry);

}  // namespace engine
