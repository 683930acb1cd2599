// The platform modules of the application, in one place.
#include "engine/platform/app_module.h"

namespace engine {

std::vector<std::unique_ptr<AppModule>> create_platform_modules(const AppOptions& options) {
    std::vector<std::unique_ptr<AppModule>> modules;
    // Each module adds itself here, e.g. modules.push_back(make_render_module(options));
    return modules;
}

}  // namespace engine
