// Frame costs at 1280 x 720 in the game's own window and GL context, side by side:
// - BM_BareFrame: clear, one full-screen textured triangle with the depth test, present. The fill
//   that no frame avoids, drawn with raw GL: the floor the other two are compared with.
// - BM_EmptySceneFrame: the engine's whole frame of a world that holds only a camera.
// - BM_LevelFrame: the game's whole frame on the demo level (input, physics step, update, drawing,
//   present), as the executable runs it with --fixed-step.
// The bare frame ends with glFinish. The engine's frames run back to back as in the executable: a
// window without vertical sync shows each one after the next frame's update, so the software
// rasteriser finishes one frame while the next is updated. Each benchmark's run ends by showing
// and finishing what it drew, so that none of its work lands in another's.
// bench/budgets.py frames runs them interleaved and prints the ratios to the bare frame.
#include <benchmark/benchmark.h>

#include <SDL.h>
#include <epoxy/gl.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>

#include "engine/app/platform_modules.h"
#include "engine/canvas/render_module.h"
#include "engine/core/rng.h"
#include "engine/io/resource_fs.h"
#include "engine/platform/platform.h"
#include "engine/render/camera.h"
#include "engine/render/gl_renderer.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_tree.h"
#include "game/register_game_classes.h"

using namespace engine;

namespace {

constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr const char* LEVEL = "scenes/levels/Level01";
constexpr int WARM_UP_FRAMES = 10;   // first frames build GPU copies; they are not what is measured
// Each run of the level frame plays this many frames on from where the last run stopped, so that
// every build measures the same frames of the level however fast it plays them.
constexpr int LEVEL_FRAMES_A_RUN = 150;

const char* const BARE_SHADER = R"(
#ifdef VERTEX
out vec2 v_uv;
void main() {
    vec2 p = vec2(float((gl_VertexID << 1) & 2), float(gl_VertexID & 2));
    v_uv = p;
    gl_Position = vec4(p * 2.0 - 1.0, 0.5, 1.0);
}
#endif
#ifdef FRAGMENT
in vec2 v_uv;
uniform sampler2D u_texture;
out vec4 frag_color;
void main() { frag_color = texture(u_texture, v_uv); }
#endif
)";

GLuint compile(GLenum stage, const char* define) {
    GLuint s = glCreateShader(stage);
    const char* parts[3] = {"#version 330 core\n", define, BARE_SHADER};
    glShaderSource(s, 3, parts, nullptr);
    glCompileShader(s);
    return s;
}

// The game as the executable starts it with --fixed-step, plus the bare triangle's GL objects in
// the same context.
struct Stage {
    std::unique_ptr<SceneTree> level;
    std::unique_ptr<SceneTree> empty;
    std::vector<std::unique_ptr<AppModule>> modules;
    RenderModule* render = nullptr;
    GLuint program = 0, vao = 0, texture = 0;
    bool ready = false;

    Stage() {
        setenv("SDL_VIDEODRIVER", std::getenv("DISPLAY") ? "x11" : "offscreen", 0);
        setenv("ALSOFT_DRIVERS", "null", 0);
        std::filesystem::current_path(WOOLBANE_SOURCE_DIR);
        Rng::set_global_seed(Rng::DEFAULT_SEED);
        Platform::set_headless(false);
        if (!ResourceFS::init(WOOLBANE_SOURCE_DIR)) return;
        ClassRegistry& registry = ClassRegistry::instance();
        register_module_classes(registry);
        woolbane::register_game_classes(registry);

        AppOptions options;
        options.fixed_step = true;
        options.window_width = WIDTH;
        options.window_height = HEIGHT;
        level = std::make_unique<SceneTree>();
        SceneTree::set_instance(level.get());
        level->set_fixed_step(true);
        modules = create_platform_modules(options);
        std::stable_sort(modules.begin(), modules.end(), [](const auto& a, const auto& b) { return a->order() < b->order(); });
        for (auto& m : modules) {
            if (!m->init(*level, options)) return;
            if (auto* r = dynamic_cast<RenderModule*>(m.get())) render = r;
        }
        auto scene = SceneLoader::load(LEVEL);
        if (!scene) return;
        level->set_current_scene(std::move(scene));
        for (auto& m : modules)
            if (!m->prepare(*level)) return;
        if (!render || !render->has_window()) return;
        level->render_hook = [this](double) {
            for (auto& m : modules) m->present(*level);
        };

        empty = std::make_unique<SceneTree>();
        empty->set_fixed_step(true);
        auto root = std::make_unique<Node3D>("Empty");
        root->add_new_child<Camera>("Camera");
        empty->set_current_scene(std::move(root));
        empty->render_hook = [this](double) { render->present(*empty); };

        GLuint vs = compile(GL_VERTEX_SHADER, "#define VERTEX\n");
        GLuint fs = compile(GL_FRAGMENT_SHADER, "#define FRAGMENT\n");
        program = glCreateProgram();
        glAttachShader(program, vs);
        glAttachShader(program, fs);
        glLinkProgram(program);
        glDeleteShader(vs);
        glDeleteShader(fs);
        glGenVertexArrays(1, &vao);
        glGenTextures(1, &texture);
        const uint32_t texels[4] = {0xff4080c0u, 0xff60a040u, 0xff60a040u, 0xff4080c0u};
        glBindTexture(GL_TEXTURE_2D, texture);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, 2, 2, 0, GL_RGBA, GL_UNSIGNED_BYTE, texels);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);

        for (int i = 0; i < WARM_UP_FRAMES; ++i) {
            draw_level();
            draw_empty();
            finish_drawing();
            draw_bare();
        }
        ready = true;
    }

    ~Stage() {
        if (program) glDeleteProgram(program);
        if (vao) glDeleteVertexArrays(1, &vao);
        if (texture) glDeleteTextures(1, &texture);
        // The scenes go before the modules that draw them, as in the executable.
        empty.reset();
        level.reset();
        SceneTree::set_instance(nullptr);
        for (auto it = modules.rbegin(); it != modules.rend(); ++it) (*it)->shutdown();
        modules.clear();
        ResourceFS::shutdown();
    }

    void draw_bare() {
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, WIDTH, HEIGHT);
        glDisable(GL_BLEND);
        glDisable(GL_CULL_FACE);
        glEnable(GL_DEPTH_TEST);
        glDepthFunc(GL_LESS);
        glDepthMask(GL_TRUE);
        glClearColor(0, 0, 0, 1);
        glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
        glUseProgram(program);
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, texture);
        glBindSampler(0, 0);
        glBindVertexArray(vao);
        glDrawArrays(GL_TRIANGLES, 0, 3);
        glBindVertexArray(0);
        SDL_GL_SwapWindow(SDL_GL_GetCurrentWindow());
        glFinish();
    }

    void draw_level() {
        bool quit = false;
        for (auto& m : modules) m->poll_events(*level, quit);
        level->advance_fixed();
    }

    void draw_empty() { empty->advance_fixed(); }

    void finish_drawing() {
        render->show_drawn(*level);
        glFinish();
    }

    // The measured frames, apart from the warm-up ones so that an instruction count can be taken
    // of them alone (valgrind --toggle-collect).
    [[gnu::noinline]] void bare_frame() { draw_bare(); }
    [[gnu::noinline]] void empty_frame() { draw_empty(); }
    [[gnu::noinline]] void level_frame() { draw_level(); }
};

Stage& stage() {
    static Stage s;
    return s;
}

template <void (Stage::*Frame)(), bool ENGINE_FRAME>
void run(benchmark::State& state) {
    Stage& s = stage();
    if (!s.ready) {
        state.SkipWithError("no window with an OpenGL 3.3 core context, or the demo level did not load");
        return;
    }
    for (auto _ : state) (s.*Frame)();
    s.finish_drawing();
    if (auto* gl = dynamic_cast<GlRenderer*>(s.render->renderer()); gl && ENGINE_FRAME)
        state.counters["draw_calls"] = gl->draw_calls_last_frame();
}

void BM_BareFrame(benchmark::State& state) { run<&Stage::bare_frame, false>(state); }
void BM_EmptySceneFrame(benchmark::State& state) { run<&Stage::empty_frame, true>(state); }
void BM_LevelFrame(benchmark::State& state) { run<&Stage::level_frame, true>(state); }
BENCHMARK(BM_BareFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_EmptySceneFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime();
BENCHMARK(BM_LevelFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MeasureProcessCPUTime()->Iterations(LEVEL_FRAMES_A_RUN);

}  // namespace
