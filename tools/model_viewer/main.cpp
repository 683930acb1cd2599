// model_viewer: renders a .wmesh (posed by a clip of a .wclips library at a time when it is skinned)
// into a PNG, framed from the front. Runs without a display under SDL_VIDEODRIVER=offscreen.
//
//   model_viewer MESH OUT.png [--clips LIB --clip NAME --time SECONDS] [--size WxH] [--yaw DEGREES]
//                [--root CONTENT_ROOT]
//
// Skinned meshes: each vertex follows its first joint; the palette is the library rig's global pose
// times the inverse global rest of each joint.
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/render/camera.h"
#include "engine/render/clip_library.h"
#include "engine/render/gl_renderer.h"
#include "engine/render/mesh_file.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/shader_material.h"
#include "engine/render/skeleton.h"
#include "engine/render/window.h"
#include "engine/render/world_environment.h"
#include "engine/scene/scene_tree.h"

using namespace engine;

namespace {

// Degrees. The camera's field of view and the distance worked out in main both use it, so the
// framing holds only while the two share this value.
constexpr float FOV = 40.0f;
constexpr float MARGIN = 1.25f;

// An option that is not given keeps its default here. Empty strings mean "absent": without clips
// the mesh is drawn as loaded, without root nothing is mounted.
struct Args {
    std::string mesh, out, clips, clip, root;
    float time = 0.0f;
    float yaw = 20.0f;
    int width = 512, height = 512;
};

int usage() {
    std::fprintf(stderr,
                 "usage: model_viewer MESH OUT.png [--clips LIB --clip NAME --time SECONDS] [--size WxH] "
                 "[--yaw DEGREES] [--root CONTENT_ROOT]\n");
    return 2;
}

// Options may stand before, between or after the two paths, and a repeated option overwrites the
// earlier value. On false, `a` may be partly filled.
bool parse(int argc, char** argv, Args& a) {
    std::vector<std::string> pos;
    for (int i = 1; i < argc; ++i) {
        std::string s = argv[i];
        // Moves the loop's own index past the value, so "--yaw -30" reads -30 as the angle instead
        // of rejecting it as an unknown option.
        auto next = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (s == "--clips") { if (!next(a.clips)) return false; }
        else if (s == "--clip") { if (!next(a.clip)) return false; }
        else if (s == "--root") { if (!next(a.root)) return false; }
        else if (s == "--time") { if (!next(v)) return false; a.time = std::strtof(v.c_str(), nullptr); }
        else if (s == "--yaw") { if (!next(v)) return false; a.yaw = std::strtof(v.c_str(), nullptr); }
        else if (s == "--size") {
            if (!next(v) || std::sscanf(v.c_str(), "%dx%d", &a.width, &a.height) != 2) return false;
            if (a.width < 1 || a.height < 1 || a.width > 8192 || a.height > 8192) return false;
        } else if (!s.empty() && s[0] == '-') return false;
        else pos.push_back(s);
    }
    if (pos.size() != 2) return false;
    a.mesh = pos[0];
    a.out = pos[1];
    // strtof accepts "nan" and "inf", which would otherwise reach the clip sampling and the
    // camera's sine and cosine.
    return std::isfinite(a.time) && std::isfinite(a.yaw);
}

// A copy of the mesh whose surfaces carry their first joint in custom channel 0 and draw with the
// palette skin on their own material copies.
std::shared_ptr<Mesh> skinned_copy(const Mesh& mesh, const std::vector<Mat4>& palette) {
    auto out = std::make_shared<Mesh>();
    for (const Surface& s : mesh.surfaces()) {
        SurfaceArrays a = s.arrays;
        // Sized by positions and zeroed, so in a surface without joints every vertex follows
        // palette entry 0.
        a.custom0.assign(a.positions.size(), Vec4(0));
        for (size_t i = 0; i < a.joints.size(); ++i) a.custom0[i] = Vec4(float(a.joints[i].x), 0, 0, 0);
        a.joints.clear();
        a.weights.clear();
        // The cast also gives null for a missing material, so that case and a material of another
        // type both fall back to retro_opaque. Duplicating keeps the palette out of the source
        // mesh's material.
        auto* sm = dynamic_cast<const ShaderMaterial*>(s.material.get());
        auto mat = sm ? sm->duplicate() : ShaderMaterial::create("shaders/retro_opaque");
        mat->set_shader_parameter("use_legacy_skin", true);
        mat->set_shader_parameter("legacy_joint_palette", palette);
        out->add_surface(std::move(a), mat, s.name);
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    Args args;
    if (!parse(argc, argv, args)) return usage();
    if (!args.root.empty() && !ResourceFS::init(args.root)) {
        Log::error("model_viewer: cannot mount " + args.root);
        return 1;
    }
    auto mesh = MeshFile::load(args.mesh);
    if (!mesh) return 1;

    bool skinned = false;
    for (const Surface& s : mesh->surfaces()) skinned = skinned || !s.arrays.joints.empty();
    // Stays the same pointer as `mesh` unless a posed copy replaces it; the comparison before
    // set_custom_aabb relies on that.
    std::shared_ptr<Mesh> shown = mesh;
    if (!args.clips.empty()) {
        auto lib = ClipLibrary::load(args.clips);
        if (!lib) return 1;
        if (!skinned || lib->rig().empty()) {
            Log::warning("model_viewer: the mesh has no joints or the library no rig; drawing the rest pose");
        } else {
            Skeleton sk;
            lib->build_skeleton(sk);
            if (!args.clip.empty() && !lib->apply(args.clip, args.time, sk))
                Log::warning("model_viewer: no clip " + args.clip + "; drawing the rest pose");
            auto poses = sk.global_poses();
            auto rests = sk.global_rests();
            std::vector<Mat4> palette;
            // The inverse rest takes a vertex into its joint's space and the pose brings it back
            // out. With a joint resting at x = 2 and posed at x = 5, a vertex at x = 3 goes to 1,
            // then to 6. An unmoved joint gives the identity.
            for (size_t j = 0; j < poses.size() && j < size_t(ShaderMaterial::PALETTE_SIZE); ++j)
                palette.push_back((poses[j] * rests[j].inverse()).to_mat4());
            shown = skinned_copy(*mesh, palette);
        }
    }

    auto window = Window::create("model_viewer", args.width, args.height, false);
    if (!window) return 1;
    auto renderer = GlRenderer::create();
    if (!renderer) return 1;

    SceneTree tree;
    auto root = std::make_unique<Node3D>("Viewer");
    auto* env = root->add_new_child<WorldEnvironment>("Env");
    auto e = std::make_shared<Environment>();
    e->background = Environment::Background::Color;
    e->background_color = Color(0.18f, 0.2f, 0.24f, 1);
    env->set_environment(e);
    auto* instance = root->add_new_child<MeshInstance>("Model");
    instance->set_mesh(shown);
    // A posed copy can reach outside its rest bounds, so it gets a box from -10000 to 10000 on
    // each axis.
    if (shown != mesh) instance->set_custom_aabb(Aabb(Vec3(-1e4f), Vec3(2e4f)));
    auto* cam = root->add_new_child<Camera>("Camera");
    // Taken from the unposed mesh, so pictures of one mesh at different clip times share the same
    // framing.
    Aabb box = mesh->aabb();
    float radius = std::max(glm::length(box.size) * 0.5f, 0.01f);
    // Half the box diagonal serves as radius. A 2 x 2 x 1 box has diagonal 3 and radius 1.5, so
    // the distance is 1.5 * 1.25 / tan(20°), about 5.15.
    float distance = radius * MARGIN / std::tan(glm::radians(FOV) * 0.5f);
    float yaw = glm::radians(args.yaw);
    Vec3 centre = box.center();
    cam->set_fov(FOV);
    cam->set_far(distance * 4.0f + radius * 4.0f);
    cam->set_near(std::max(distance * 0.01f, 0.001f));
    // Yaw 0 looks from +z and 90 from +x. The 0.35 raises the eye about 19 degrees above the
    // centre.
    cam->set_position(centre + Vec3(std::sin(yaw), 0.35f, std::cos(yaw)) * distance);
    cam->look_at(centre);
    tree.set_current_scene(std::move(root));

    glm::ivec2 size(args.width, args.height);
    renderer->begin_frame(size);
    renderer->draw_view(make_view_setup(*tree.main_world(), size, "main"));
    renderer->end_frame();
    auto pixels = renderer->read_pixels();
    if (!pixels || !pixels->save_png(args.out)) {
        Log::error("model_viewer: cannot write " + args.out);
        return 1;
    }
    Log::info("model_viewer: wrote " + args.out);
    return 0;
}
