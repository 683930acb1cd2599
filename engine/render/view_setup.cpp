// Building a view of a world for the renderer.
#include <algorithm>

#include "engine/render/camera.h"
#include "engine/render/environment.h"
#include "engine/render/render_scene.h"
#include "engine/render/renderer.h"

namespace engine {

// Gathers into one ViewSetup what a renderer needs to draw a world: target, clear colour, ambient
// light, camera view and draw items. The world's RenderScene supplies the environment and the
// camera, and its viewport size is set first. Sizes are raised to at least 1 by 1, so a 0 by 0
// request becomes 1 by 1.
void set_view_size(World3D& world, glm::ivec2 size) {
    world.ext<RenderScene>().set_viewport_size(Vec2(std::max(size.x, 1), std::max(size.y, 1)));
}

ViewSetup make_view_setup(World3D& world, glm::ivec2 size, std::string name, ViewTexture* target, bool transparent) {
    RenderScene& scene = world.ext<RenderScene>();
    set_view_size(world, size);
    ViewSetup setup;
    setup.name = std::move(name);
    setup.target = target;
    setup.size = glm::max(size, glm::ivec2(1));
    const Environment* env = scene.environment();
    setup.clear_color = env ? env->clear_color() : Environment::DEFAULT_CLEAR_COLOR;
    if (env) setup.ambient = env->ambient_color * env->ambient_energy;
    // Has to follow the environment's colour, which it replaces; the ambient light set above
    // stays.
    if (transparent) setup.clear_color = Color(0.0f);
    // Without a current camera the setup still carries its size and clear colour, but no items are
    // collected.
    if (Camera* cam = scene.current_camera()) {
        setup.camera = cam->name();
        setup.view = scene.view_from_current_camera();
        setup.items = scene.collect(setup.view);
    }
    return setup;
}

}  // namespace engine
