// The platform modules of the application and the node types of the engine modules.
#include "engine/app/platform_modules.h"

#include "engine/audio/audio_module.h"
#include "engine/canvas/render_module.h"
#include "engine/input/input_module.h"
#include "engine/physics/physics_module.h"
#include "engine/scene/class_registry.h"

namespace engine {

std::vector<std::unique_ptr<AppModule>> create_platform_modules(const AppOptions& options) {
    std::vector<std::unique_ptr<AppModule>> modules;
    // Each module adds itself here, e.g. modules.push_back(make_render_module(options));
    modules.push_back(make_input_module(options));
    modules.push_back(make_audio_module(options));
    modules.push_back(make_render_module(options));
    return modules;
}

void register_module_classes(ClassRegistry& registry) {
    // Each module adds its node types here.
    register_physics_classes(registry);
    register_audio_classes(registry);
    register_render_classes(registry);
}

}  // namespace engine
