// skin_snapshot: renders a model folder through the model actor (rig, palette skin, clip sampling)
// into a PNG, for checking a model and its clips by eye. Run from the repository root:
//   SDL_VIDEODRIVER=offscreen skin_snapshot assets/models/tovik_wolf walk 0.25 wolf.png [--yaw DEG] [--size W H]
// The camera looks at the model from the front-right at `yaw` degrees around it (default 35).
#include <cmath>
#include <cstdlib>
#include <iostream>
#include <string>

#include "models/original_cinematic_actor.h"
#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/renderer.h"
#include "engine/render/shader_material.h"
#include "engine/render/window.h"
#include "engine/scene/scene_tree.h"

namespace {

constexpr float CAMERA_DISTANCE = 2.2f;
constexpr float CAMERA_HEIGHT = 0.9f;
constexpr float LOOK_HEIGHT = 0.35f;
constexpr float CAMERA_FOV = 40.0f;

std::unique_ptr<engine::MeshInstance> ground() {
    engine::MeshBuilder builder;
    builder.set_color({0.35f, 0.55f, 0.3f, 1.0f});
    builder.add_box({0, -0.05f, 0}, {4, 0.1f, 4});
    auto material = engine::ShaderMaterial::create("shaders/retro_opaque");
    auto node = std::make_unique<engine::MeshInstance>("Ground");
    node->set_mesh(builder.build(material, "ground"));
    return node;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 5) {
        std::cerr << "usage: skin_snapshot MODEL_DIR CLIP TIME OUT.png [--yaw DEG] [--size W H]\n";
        return 2;
    }
    const std::string directory = argv[1], clip = argv[2], out = argv[4];
    const double time = std::atof(argv[3]);
    float yaw = 35.0f;
    int width = 640, height = 480;
    for (int i = 5; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--yaw" && i + 1 < argc) yaw = float(std::atof(argv[++i]));
        else if (arg == "--size" && i + 2 < argc) { width = std::atoi(argv[++i]); height = std::atoi(argv[++i]); }
    }
    if (!engine::ResourceFS::init(".")) {
        std::cerr << "cannot mount the content root\n";
        return 1;
    }
    auto window = engine::Window::create("skin_snapshot", width, height, false);
    if (!window) return 1;
    auto renderer = engine::GlRenderer::create();
    if (!renderer) return 1;

    engine::SceneTree tree;
    tree.root()->add_child(ground());
    auto* actor = static_cast<woolbane::OriginalCinematicActor*>(
        tree.root()->add_child(woolbane::OriginalCinematicActor::create_from_directory(directory)));
    if (!actor->is_built() || (!actor->is_static() && !actor->animation_player)) {
        std::cerr << "the model could not be built\n";
        return 1;
    }
    actor->movie_visibility(true);
    actor->sample_animation(clip, time, true);

    auto* camera = tree.root()->add_new_child<engine::Camera>("Camera");
    const float a = engine::math::deg_to_rad(yaw);
    // The model faces -z: a camera at -z looks at its front.
    camera->set_position({CAMERA_DISTANCE * std::sin(a), CAMERA_HEIGHT, -CAMERA_DISTANCE * std::cos(a)});
    camera->look_at({0, LOOK_HEIGHT, 0});
    camera->set_fov(CAMERA_FOV);
    camera->make_current();

    const glm::ivec2 size = window->drawable_size();
    renderer->begin_frame(size);
    renderer->draw_view(engine::make_view_setup(*tree.main_world(), size, "main"));
    renderer->end_frame();
    auto image = renderer->read_pixels();
    if (!image || !image->save_png(out)) {
        std::cerr << "cannot write " << out << '\n';
        return 1;
    }
    std::cout << "wrote " << out << " (" << directory << ", " << clip << " at " << time << " s)\n";
    return 0;
}
