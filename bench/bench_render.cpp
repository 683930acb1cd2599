// Rendering benchmarks: the frame time at 1280 x 720 of a fixture scene of 50,000 triangles with 20
// skinned models (palettes updated every frame) next to an empty frame, in one run and offscreen;
// and the load speed of mesh and clip files against their size.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/render/camera.h"
#include "engine/render/clip_library.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_file.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/shader_material.h"
#include "engine/render/window.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

namespace {

// Builds test scenes and files in memory, then times how fast they are drawn or decoded. Both
// frame benchmarks go through run_frames, which takes the window and renderer that context()
// creates once per process and builds a fresh scene with make_scene. The scene lists its skin
// materials, and through that list each frame sends new palettes. The two load benchmarks do not
// call context(): they encode their data once and time only the decoding.
constexpr int WIDTH = 1280;
constexpr int HEIGHT = 720;
constexpr int SKINNED_MODELS = 20;
constexpr int STATIC_GRID = 150;        // 150 x 100 quads: 30,000 triangles
constexpr int SKIN_RINGS = 20;          // 20 x 25 quads: 1,000 triangles per model
constexpr int SKIN_SEGMENTS = 25;

struct Context {
    // Members are destroyed in reverse order, so the renderer goes before the window it was
    // created for.
    std::unique_ptr<Window> window;
    std::unique_ptr<GlRenderer> renderer;
};

Context& context() {
    static Context c = [] {
        std::filesystem::current_path(WOOLBANE_SOURCE_DIR);   // shaders/ is read from here
        // The last argument 0 keeps a driver already set in the environment, so a caller can still
        // choose another one.
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        Context ctx;
        ctx.window = Window::create("bench_render", WIDTH, HEIGHT, false);
        // Without a window the renderer stays null as well, so run_frames needs to test only the
        // renderer.
        if (ctx.window) ctx.renderer = GlRenderer::create();
        return ctx;
    }();
    return c;
}

struct Scene {
    SceneTree tree;
    // Shared with the mesh instances, so run_frames can change the palettes without searching the
    // tree.
    std::vector<std::shared_ptr<ShaderMaterial>> skins;
};

std::unique_ptr<Scene> make_scene(bool populated) {
    auto scene = std::make_unique<Scene>();
    auto root = std::make_unique<Node3D>("Bench");
    Node3D* r = root.get();
    scene->tree.set_current_scene(std::move(root));
    auto* cam = r->add_new_child<Camera>("Cam");
    cam->set_position(Vec3(0, 12, 30));
    cam->look_at(Vec3(0, 0, 0));
    // The empty scene keeps the same camera, so the two frame benchmarks differ only in content.
    if (!populated) return scene;

    MeshBuilder grid;
    for (int z = 0; z <= 100; ++z)
        for (int x = 0; x <= STATIC_GRID; ++x) {
            grid.set_color(Color(0.3f + 0.004f * float(x), 0.5f, 0.3f + 0.006f * float(z), 1));
            grid.add_vertex(Vec3(float(x) * 0.4f - 30.0f, std::sin(float(x) * 0.3f) * 0.5f, float(z) * 0.4f - 30.0f));
        }
    for (int z = 0; z < 100; ++z)
        for (int x = 0; x < STATIC_GRID; ++x) {
            // A row holds STATIC_GRID + 1 = 151 vertices, so the neighbour in the next row is a +
            // 151. The quad at x = 2, z = 1 starts at vertex 153.
            uint32_t a = uint32_t(z * (STATIC_GRID + 1) + x);
            grid.add_triangle(a, a + 1, a + STATIC_GRID + 1);
            grid.add_triangle(a + 1, a + STATIC_GRID + 2, a + STATIC_GRID + 1);
        }
    r->add_new_child<MeshInstance>("Terrain")->set_mesh(grid.build(ShaderMaterial::create("shaders/retro_opaque"), "ground"));

    MeshBuilder body;
    body.set_color(Color(0.9f, 0.8f, 0.7f, 1));
    for (int j = 0; j < 2; ++j) {
        // Marks the vertices of the lower sphere with 0 and those of the upper one with 1. In the
        // palettes of run_frames, entry 1 is the only one that turns.
        body.set_custom0(Vec4(float(j), 0, 0, 0));
        body.add_sphere(Vec3(0, 0.6f + float(j) * 1.0f, 0), 0.5f, SKIN_RINGS / 2, SKIN_SEGMENTS);
    }
    auto body_mesh = body.build(nullptr, "body");
    for (int i = 0; i < SKINNED_MODELS; ++i) {
        // One material per model, because the palette is a material parameter: a shared material
        // would hold one palette for all 20. The mesh itself is shared and was built without a
        // material.
        auto mat = ShaderMaterial::create("shaders/retro_opaque");
        mat->set_shader_parameter("use_legacy_skin", true);
        scene->skins.push_back(mat);
        auto* m = r->add_new_child<MeshInstance>("Model" + std::to_string(i));
        m->set_mesh(body_mesh);
        m->set_material_override(mat);
        // A fixed box, much larger than the two spheres, which together reach only from y = 0.1 to
        // y = 2.1.
        m->set_custom_aabb(Aabb(Vec3(-4), Vec3(8)));
        m->set_position(Vec3(float(i % 5) * 4.0f - 8.0f, 0.5f, float(i / 5) * 4.0f - 6.0f));
    }
    return scene;
}

void run_frames(benchmark::State& state, bool populated) {
    Context& ctx = context();
    if (!ctx.renderer) {
        state.SkipWithError("no OpenGL 3.3 core context");
        return;
    }
    auto scene = make_scene(populated);
    float t = 0;
    for (auto _ : state) {
        // Time advances by a fixed amount per iteration, so frame n has the same pose on every
        // machine.
        t += 1.0f / 60.0f;
        for (auto& skin : scene->skins) {
            // Built inside the timed loop on purpose of the measure: filling and handing over 32
            // matrices per model is part of the frame's cost.
            std::vector<Mat4> palette(32, Mat4(1.0f));
            palette[1] = glm::rotate(Mat4(1.0f), std::sin(t) * 0.5f, Vec3(0, 0, 1));
            skin->set_shader_parameter("legacy_joint_palette", std::move(palette));
        }
        ctx.renderer->begin_frame({WIDTH, HEIGHT});
        ctx.renderer->draw_view(make_view_setup(*scene->tree.main_world(), {WIDTH, HEIGHT}, "main"));
        ctx.renderer->end_frame();
        // Called before the iteration ends, so its time counts towards this frame.
        ctx.renderer->finish();
    }
    state.counters["draw_calls"] = double(ctx.renderer->draw_calls_last_frame());
    // Frame time as a fraction of the 1/60 s budget.
    state.counters["of_60hz_budget"] = benchmark::Counter(double(state.iterations()) / 60.0,
                                                        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_EmptyFrame(benchmark::State& state) { run_frames(state, false); }
void BM_Scene50kTriangles20Skinned(benchmark::State& state) { run_frames(state, true); }
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Scene50kTriangles20Skinned)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_MeshLoad(benchmark::State& state) {
    MeshBuilder b;
    int side = int(state.range(0));
    for (int i = 0; i < side * side; ++i) {
        b.set_normal({0, 1, 0});
        b.set_uv({float(i % side), float(i / side)});
        b.set_color(Color(1));
        b.add_vertex(Vec3(float(i % side), 0, float(i / side)));
    }
    for (int z = 0; z + 1 < side; ++z)
        for (int x = 0; x + 1 < side; ++x) {
            // Both loops stop one short of side, so a + 1 and a + side stay inside the grid. A
            // side of 32 gives 1,024 vertices and 31 x 31 x 2 = 1,922 triangles.
            uint32_t a = uint32_t(z * side + x);
            b.add_triangle(a, a + 1, a + uint32_t(side));
        }
    auto mesh = b.build(ShaderMaterial::create("shaders/retro_opaque"), "s");
    std::vector<uint8_t> bytes = MeshFile::encode(*mesh);
    for (auto _ : state) benchmark::DoNotOptimize(MeshFile::decode(bytes, "bench.wmesh"));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_MeshLoad)->Arg(32)->Arg(128)->Arg(512);

void BM_ClipLoad(benchmark::State& state) {
    ClipLibrary lib;
    for (int c = 0; c < int(state.range(0)); ++c) {
        Clip clip;
        clip.name = "clip" + std::to_string(c);
        clip.duration = 2.0f;
        for (int j = 0; j < 32; ++j) {
            JointTrack t;
            t.joint = "joint_" + std::to_string(j);
            for (int k = 0; k < 60; ++k) {
                // 60 keys at 30 per second: the last one lies at 59 / 30 = 1.97 s, just inside the
                // 2 s duration.
                float time = float(k) / 30.0f;
                t.translation.times.push_back(time);
                t.translation.values.push_back(Vec3(float(k)));
                t.rotation.times.push_back(time);
                t.rotation.values.push_back(Quat(1, 0, 0, 0));
            }
            clip.tracks.push_back(std::move(t));
        }
        lib.add_clip(std::move(clip));
    }
    std::vector<uint8_t> bytes = lib.encode();
    for (auto _ : state) benchmark::DoNotOptimize(ClipLibrary::decode(bytes, "bench.wclips"));
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes.size()));
    state.counters["file_bytes"] = double(bytes.size());
}
BENCHMARK(BM_ClipLoad)->Arg(4)->Arg(32);

}  // namespace
