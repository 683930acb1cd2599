// demo_shell: writes the demo content of the game shell's screens:
// - the language wheel (assets/localization/wheel): three models, each a folder with its rig
//   "worn_data.json", clip library "animations.wclips", mesh "worn" and model scene "worn.scene.json":
//     wheel:  a drum on a post, turning about x, with one flag-coloured face per language a quarter
//             turn apart (face i in front at the wheel's angle for i); its clip "push" spins it in;
//     quillo: the duck presenter, who gives the wheel a push ("push") and then bobs and waves
//             ("push1", "push2");
//     base:   the little stage the wheel stands on, with its own "push";
//   the studio scenery behind them (background/scenery), and source.json with the faces' order;
// - the studio's door model (assets/hub/studio_door), shut in "close2", swinging open in "open";
// - the loading screen (assets/ui/loading): level 01's pictures in both styles, the classic ones in
//   every language with a "ready" picture each, and the bar's frame.
// Skinned meshes stay in export space (z mirrored against the world); the scenery is in the world.
// Every run writes the same bytes.
//   demo_shell [content root, default "."]     (run from the repository root)
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wsign-compare"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#include <stb/stb_easy_font.h>
#pragma GCC diagnostic pop

#include "../demo_content/demo_clips.h"
#include "../demo_content/demo_shapes.h"
#include "tools/demo_shell/elastic_texts.h"
#include "tools/demo_shell/tool_texts.h"
#include "tools/demo_shell/mine_texts.h"
#include "tools/demo_shell/level03_movie_texts.h"
#include "tools/demo_shell/pause_menu_texts.h"
#include "models/model_rig.h"
#include "engine/render/clip_library.h"
#include "engine/render/image.h"
#include "level02_item_texts.h"

namespace {

namespace fs = std::filesystem;
using demo::json;
using engine::Color;
using engine::Vec3;
using woolbane::ModelRig;

constexpr float CLIP_FPS = 30.0f;
constexpr const char* WHEEL_DIR = "assets/localization/wheel";
constexpr float PI = engine::PI;

// ------------------------------------------------------------------------------------------------
// Models: boxes bound to joints, clips as a pose function of time.

struct Block {
    int joint;
    Vec3 lower, upper;   // export space, relative to the model (not to the joint)
    Color side, top;
};

struct Clip {
    std::string name;
    float duration;
    std::function<std::vector<Vec3>(float t)> rotations;   // per joint, Euler angles in radians
};

struct Model {
    std::string folder;
    std::string root_name;
    std::vector<woolbane::RigJoint> joints;
    std::vector<Block> blocks;
    std::vector<Clip> clips;
};

using demo::joint_name;

bool write_model(const fs::path& root, const Model& m) {
    engine::MeshBuilder builder;
    for (const Block& b : m.blocks) {
        builder.set_joint(b.joint);
        demo::add_block(builder, b.lower, b.upper, b.side, b.top);
    }
    const engine::SurfaceArrays& arrays = builder.arrays();
    ModelRig rig;
    rig.joints = m.joints;
    woolbane::RigSurface surface;
    for (uint32_t i : arrays.indices) {
        surface.verts.push_back(arrays.positions[i]);
        surface.bones.push_back(int(arrays.joints[i].x));
    }
    rig.surfaces["0"] = surface;

    engine::ClipLibrary library;
    std::vector<engine::RigJoint> skeleton;
    for (size_t j = 0; j < m.joints.size(); ++j) skeleton.push_back({joint_name(int(j)), m.joints[j].parent, m.joints[j].offset});
    bool ok = library.set_rig(std::move(skeleton));
    for (const Clip& spec : m.clips) {
        demo::SampledClip clip = demo::sample_clip(spec.name, spec.duration, CLIP_FPS, m.joints.size(),
                                                   [&](float t, demo::Pose& pose) { pose.rotations = spec.rotations(t); });
        rig.animations[spec.name] = std::move(clip.rig);
        ok = library.add_clip(std::move(clip.library)) && ok;
    }
    const fs::path dir = root / m.folder;
    ok = demo::write_mesh(dir / "worn.wmesh", *builder.build(demo::retro_material(), "mat_page_-1")) && ok;
    ok = demo::write_file(dir / ModelRig::FILE_NAME, ModelRig::to_json(rig).dump() + "\n") && ok;
    ok = library.save((dir / "animations.wclips").string()) && ok;
    ok = demo::write_json(dir / "worn.scene.json",
                          {{"type", "OriginalCinematicActor"}, {"name", m.root_name}, {"settings", {{"asset_directory", m.folder}}}}) &&
         ok;
    return ok;
}

// Eases from 0 to 1 with a soft landing.
float ease_out(float x) {
    x = std::clamp(x, 0.0f, 1.0f);
    return 1.0f - (1.0f - x) * (1.0f - x) * (1.0f - x);
}

// ------------------------------------------------------------------------------------------------
// The wheel: a square drum on a post. Its faces, in export space (front is -z), go round the x axis:
// face 0 below, 1 in front, 2 on top, 3 behind, so that at the wheel's angle for face i that face is
// the one in front. Each face carries its language's flag: es, en, it, pt_BR.

constexpr float HUB_HEIGHT = 1.35f;
constexpr float DRUM_HALF = 0.55f;   // half the drum's side
constexpr float DRUM_WIDTH = 1.5f;   // along x
constexpr float FACE_DEPTH = 0.012f;   // the height of one painted cell over the one below

const Color RIM{0.82f, 0.66f, 0.3f, 1.0f};
const Color POST{0.42f, 0.3f, 0.22f, 1.0f};

// A flag painted as stripes on the face whose outward normal is `normal` (0, +-1, 0) or (0, 0, +-1).
// `cells` lays the flag out in (u along x, v across) fractions: {u0, u1, v0, v1, colour}.
struct Cell {
    float u0, u1, v0, v1;
    Color colour;
};

void add_face(Model& m, const Vec3& normal, const std::vector<Cell>& cells) {
    const Vec3 hub(0.0f, HUB_HEIGHT, 0.0f);
    // The face's plane and its "up" across the face, seen from outside.
    const Vec3 across = normal.y != 0.0f ? Vec3(0.0f, 0.0f, normal.y > 0.0f ? 1.0f : -1.0f) : Vec3(0.0f, 1.0f, 0.0f);
    const float w = DRUM_WIDTH * 0.42f, h = DRUM_HALF * 0.8f;
    // Each cell stands a little prouder than the one before, so that later cells lie on top.
    for (size_t k = 0; k < cells.size(); ++k) {
        const Cell& c = cells[k];
        const Vec3 a = hub + normal * DRUM_HALF + Vec3(-w + 2.0f * w * c.u0, 0, 0) + across * (-h + 2.0f * h * c.v0);
        const Vec3 b = hub + normal * (DRUM_HALF + FACE_DEPTH * float(k + 1)) + Vec3(-w + 2.0f * w * c.u1, 0, 0) +
                       across * (-h + 2.0f * h * c.v1);
        m.blocks.push_back({1, glm::min(a, b), glm::max(a, b), c.colour, c.colour});
    }
}

Model wheel() {
    Model m;
    m.folder = std::string(WHEEL_DIR) + "/wheel";
    m.root_name = "Wheel";
    m.joints = {{-1, Vec3(0.0f)}, {0, Vec3(0.0f, HUB_HEIGHT, 0.0f)}};
    // The post and the axle's bearings.
    m.blocks.push_back({0, {-0.09f, 0.0f, -0.09f}, {0.09f, HUB_HEIGHT - 0.1f, 0.09f}, POST, POST});
    m.blocks.push_back({0, {-DRUM_WIDTH * 0.5f - 0.16f, HUB_HEIGHT - 0.08f, -0.08f}, {DRUM_WIDTH * 0.5f + 0.16f, HUB_HEIGHT + 0.08f, 0.08f}, RIM, RIM});
    // The drum.
    const Color drum{0.93f, 0.9f, 0.84f, 1.0f};
    m.blocks.push_back({1, {-DRUM_WIDTH * 0.5f, HUB_HEIGHT - DRUM_HALF, -DRUM_HALF}, {DRUM_WIDTH * 0.5f, HUB_HEIGHT + DRUM_HALF, DRUM_HALF}, drum, drum});
    for (float x : {-DRUM_WIDTH * 0.5f - 0.05f, DRUM_WIDTH * 0.5f}) {
        m.blocks.push_back({1, {x, HUB_HEIGHT - DRUM_HALF - 0.04f, -DRUM_HALF - 0.04f}, {x + 0.05f, HUB_HEIGHT + DRUM_HALF + 0.04f, DRUM_HALF + 0.04f}, RIM, RIM});
    }
    const Color red{0.78f, 0.1f, 0.12f, 1}, yellow{0.98f, 0.78f, 0.1f, 1}, blue{0.1f, 0.18f, 0.5f, 1}, white{0.97f, 0.97f, 0.97f, 1},
        green{0.05f, 0.55f, 0.25f, 1}, flag_green{0.0f, 0.6f, 0.3f, 1}, navy{0.1f, 0.15f, 0.55f, 1};
    // es: red, yellow (twice as high), red.
    add_face(m, {0, -1, 0}, {{0, 1, 0, 0.25f, red}, {0, 1, 0.25f, 0.75f, yellow}, {0, 1, 0.75f, 1, red}});
    // en: blue with a white cross and a red one on it.
    add_face(m, {0, 0, -1}, {{0, 1, 0, 1, blue}, {0.42f, 0.58f, 0, 1, white}, {0, 1, 0.38f, 0.62f, white},
                             {0.46f, 0.54f, 0, 1, red}, {0, 1, 0.44f, 0.56f, red}});
    // it: green, white, red upright stripes.
    add_face(m, {0, 1, 0}, {{0, 0.34f, 0, 1, green}, {0.34f, 0.66f, 0, 1, white}, {0.66f, 1, 0, 1, red}});
    // pt_BR: green with a yellow lozenge (in steps) and a blue disc (a square).
    std::vector<Cell> br = {{0, 1, 0, 1, flag_green}};
    for (int k = 0; k < 4; ++k) {
        const float du = 0.08f * float(k + 1), dv = 0.1f * float(k + 1);
        br.push_back({0.5f - (0.42f - du), 0.5f + (0.42f - du), 0.5f - dv * 0.9f + 0.0f, 0.5f + dv * 0.9f, yellow});
    }
    br.push_back({0.38f, 0.62f, 0.3f, 0.7f, navy});
    add_face(m, {0, 0, 1}, br);
    // Spun in: two turns and a bit, settling on its end angle.
    constexpr float END_X = 0.35f;
    m.clips = {
        {"push", 1.8f, [](float t) {
             const float k = ease_out(t / 1.8f);
             return std::vector<Vec3>{Vec3(0.0f), Vec3(END_X - (1.0f - k) * 4.5f * PI, 0.0f, 0.0f)};
         }},
    };
    return m;
}

// ------------------------------------------------------------------------------------------------
// Quillo, the duck: body, head with a beak, two wings (joint 3 the one that pushes the wheel), feet.
// He stands at the wheel's right and faces it a little.

Model quillo() {
    Model m;
    m.folder = std::string(WHEEL_DIR) + "/quillo";
    m.root_name = "Quillo";
    m.joints = {{-1, Vec3(0.0f)}, {0, Vec3(0.0f, 0.55f, 0.0f)}, {1, Vec3(0.0f, 0.55f, 0.0f)},
                {1, Vec3(-0.32f, 0.2f, 0.0f)}, {1, Vec3(0.32f, 0.2f, 0.0f)}};
    const Color feather{0.98f, 0.93f, 0.72f, 1}, cap{0.2f, 0.45f, 0.85f, 1}, beak{0.98f, 0.55f, 0.1f, 1},
        eye{0.05f, 0.05f, 0.08f, 1}, bow{0.85f, 0.15f, 0.2f, 1};
    m.blocks.push_back({0, {-0.22f, 0.0f, -0.22f}, {-0.06f, 0.06f, 0.04f}, beak, beak});
    m.blocks.push_back({0, {0.06f, 0.0f, -0.22f}, {0.22f, 0.06f, 0.04f}, beak, beak});
    m.blocks.push_back({1, {-0.05f, 0.06f, -0.05f}, {0.05f, 0.55f, 0.05f}, beak, beak});
    m.blocks.push_back({1, {-0.3f, 0.45f, -0.28f}, {0.3f, 1.05f, 0.3f}, feather, feather});
    m.blocks.push_back({1, {-0.12f, 0.98f, -0.31f}, {0.12f, 1.06f, -0.27f}, bow, bow});
    m.blocks.push_back({2, {-0.22f, 1.05f, -0.22f}, {0.22f, 1.45f, 0.2f}, feather, feather});
    m.blocks.push_back({2, {-0.24f, 1.38f, -0.24f}, {0.24f, 1.5f, 0.22f}, cap, cap});
    m.blocks.push_back({2, {-0.12f, 1.14f, -0.44f}, {0.12f, 1.22f, -0.2f}, beak, beak});
    for (float x : {-0.12f, 0.08f}) m.blocks.push_back({2, {x, 1.27f, -0.23f}, {x + 0.05f, 1.33f, -0.21f}, eye, eye});
    m.blocks.push_back({3, {-0.44f, 0.55f, -0.12f}, {-0.3f, 0.98f, 0.16f}, feather, feather});
    m.blocks.push_back({4, {0.3f, 0.55f, -0.12f}, {0.44f, 0.98f, 0.16f}, feather, feather});
    // Clips: joints 1 body, 2 head, 3 the wing toward the wheel, 4 the other.
    m.clips = {
        {"push", 1.8f, [](float t) {
             const float swing = t < 0.5f ? t / 0.5f : std::max(0.0f, 1.0f - (t - 0.5f) / 0.6f);
             return std::vector<Vec3>{Vec3(0.0f), Vec3(0.0f, 0.0f, -0.25f * swing), Vec3(0.1f * swing, 0, 0),
                                      Vec3(0.0f, 0.0f, -1.3f * swing), Vec3(0.0f, 0.0f, 0.3f * swing)};
         }},
        {"push1", 1.2f, [](float t) {
             const float s = std::sin(2.0f * PI * t / 1.2f);
             return std::vector<Vec3>{Vec3(0.0f), Vec3(0.0f, 0.15f * s, 0.0f), Vec3(0.12f * s, 0, 0), Vec3(0.0f),
                                      Vec3(0.0f, 0.0f, 0.9f + 0.5f * s)};
         }},
        {"push2", 1.4f, [](float t) {
             const float s = std::sin(2.0f * PI * t / 1.4f);
             return std::vector<Vec3>{Vec3(0.0f), Vec3(0.0f, 0.0f, 0.06f * s), Vec3(0.0f, 0.3f * s, 0.0f),
                                      Vec3(0.0f, 0.0f, -0.4f - 0.3f * s), Vec3(0.0f, 0.0f, 0.4f + 0.3f * s)};
         }},
    };
    return m;
}

// The stage the wheel stands on: a round-ish plinth of two steps; its "push" gives a little jolt.
Model base() {
    Model m;
    m.folder = std::string(WHEEL_DIR) + "/base";
    m.root_name = "Base";
    m.joints = {{-1, Vec3(0.0f)}};
    const Color step{0.55f, 0.2f, 0.45f, 1}, edge{0.95f, 0.8f, 0.35f, 1};
    m.blocks.push_back({0, {-1.1f, -0.2f, -0.8f}, {1.1f, 0.0f, 0.8f}, step, edge});
    m.blocks.push_back({0, {-0.7f, 0.0f, -0.5f}, {0.7f, 0.08f, 0.5f}, edge, step});
    m.clips = {{"push", 0.6f, [](float t) { return std::vector<Vec3>{Vec3(0.0f, 0.0f, 0.02f * std::sin(PI * t / 0.6f))}; }}};
    return m;
}

// The studio's door (assets/hub/studio_door): a frame with a sign above and a leaf hinged on its
// left post. "close2" holds it shut; "open" swings the leaf a little more than a quarter turn inward.
Model studio_door() {
    Model m;
    m.folder = "assets/hub/studio_door";
    m.root_name = "StudioDoor";
    constexpr float WIDTH = 1.3f, HEIGHT = 2.3f, POST = 0.14f;
    m.joints = {{-1, Vec3(0.0f)}, {0, Vec3(-WIDTH * 0.5f, 0.0f, 0.0f)}};
    const Color frame{0.85f, 0.7f, 0.3f, 1}, leaf{0.62f, 0.18f, 0.2f, 1}, knob{0.95f, 0.9f, 0.6f, 1}, sign{0.15f, 0.2f, 0.45f, 1};
    m.blocks.push_back({0, {-WIDTH * 0.5f - POST, 0.0f, -0.12f}, {-WIDTH * 0.5f, HEIGHT, 0.12f}, frame, frame});
    m.blocks.push_back({0, {WIDTH * 0.5f, 0.0f, -0.12f}, {WIDTH * 0.5f + POST, HEIGHT, 0.12f}, frame, frame});
    m.blocks.push_back({0, {-WIDTH * 0.5f - POST, HEIGHT, -0.12f}, {WIDTH * 0.5f + POST, HEIGHT + POST, 0.12f}, frame, frame});
    m.blocks.push_back({0, {-0.55f, HEIGHT + POST, -0.06f}, {0.55f, HEIGHT + POST + 0.4f, 0.06f}, sign, frame});
    m.blocks.push_back({1, {-WIDTH * 0.5f + 0.02f, 0.02f, -0.04f}, {WIDTH * 0.5f - 0.02f, HEIGHT - 0.02f, 0.04f}, leaf, leaf});
    m.blocks.push_back({1, {WIDTH * 0.5f - 0.22f, 1.0f, -0.1f}, {WIDTH * 0.5f - 0.12f, 1.1f, 0.1f}, knob, knob});
    m.clips = {
        {"close2", 0.5f, [](float) { return std::vector<Vec3>{Vec3(0.0f), Vec3(0.0f)}; }},
        {"open", 0.8f, [](float t) { return std::vector<Vec3>{Vec3(0.0f), Vec3(0.0f, -1.75f * ease_out(t / 0.8f), 0.0f)}; }},
    };
    return m;
}

// The studio behind: a floor of boards, a back wall of coloured panels, spotlights on a bar. World
// space; the camera looks from the front right toward the wheel.
std::shared_ptr<engine::Mesh> scenery() {
    engine::MeshBuilder b;
    const Color floor{0.36f, 0.24f, 0.18f, 1}, board{0.42f, 0.29f, 0.2f, 1};
    for (int i = -6; i < 6; ++i) {
        const Color c = (i % 2) ? floor : board;
        demo::add_block(b, {float(i) * 1.2f, -0.45f, -6.0f}, {float(i + 1) * 1.2f, -0.2f, 8.0f}, c, c);
    }
    const Color panels[] = {{0.15f, 0.22f, 0.55f, 1}, {0.85f, 0.35f, 0.2f, 1}, {0.25f, 0.6f, 0.45f, 1}, {0.9f, 0.75f, 0.25f, 1}};
    for (int i = -5; i < 5; ++i) {
        const Color& c = panels[(i + 5) % 4];
        demo::add_block(b, {float(i) * 1.6f, -0.2f, -4.6f}, {float(i + 1) * 1.6f - 0.08f, 4.5f, -4.3f}, c, c);
    }
    const Color metal{0.3f, 0.3f, 0.34f, 1}, lamp{1.0f, 0.96f, 0.75f, 1};
    demo::add_block(b, {-8.0f, 4.2f, -3.5f}, {8.0f, 4.35f, -3.3f}, metal, metal);
    for (int i = -3; i <= 3; ++i) demo::add_block(b, {float(i) * 2.0f - 0.2f, 3.8f, -3.6f}, {float(i) * 2.0f + 0.2f, 4.2f, -3.2f}, lamp, metal);
    return b.build(demo::retro_material(), "scenery");
}

json wheel_source() {
    json actors = json::array();
    auto actor = [&](const char* name, Vec3 at, float yaw, int cls) {
        actors.push_back({{"directory", std::string(WHEEL_DIR) + "/" + name}, {"position", {at.x, at.y, at.z}}, {"yaw", yaw}, {"class", cls}});
    };
    actor("base", {0.0f, 0.0f, 0.0f}, 0.0f, 1);
    actor("wheel", {0.0f, 0.08f, 0.0f}, 0.0f, 152);
    actor("quillo", {1.95f, 0.0f, -0.25f}, -0.6f, 187);
    return {{"order", {"es", "en", "it", "pt_BR"}}, {"actors", actors}, {"music", "assets/audio/music/wheel_theme.wav"}};
}

// ------------------------------------------------------------------------------------------------
// The loading screen's pictures, 512 x 240 like the retro screen.

constexpr int PICTURE_W = 512, PICTURE_H = 240;

uint32_t rgba(const Color& c) {
    auto byte = [](float v) { return uint32_t(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    return byte(c.r) << 24 | byte(c.g) << 16 | byte(c.b) << 8 | byte(c.a);
}

// Text in stb_easy_font's letters, each unit `scale` pixels, its top-left at (x, y). The font has
// no inverted exclamation mark: a leading "¡" is drawn as a "!" turned upside down.
void print(engine::Image& image, int x, int y, int scale, const std::string& text, const Color& ink, const Color& shadow);

constexpr const char* INVERTED_EXCLAMATION = "\xC2\xA1";
constexpr int GLYPH_UNITS_HIGH = 7;   // the height of stb_easy_font's capitals and "!"

void print_plain(engine::Image& image, int x, int y, int scale, const std::string& text, const Color& ink, const Color& shadow) {
    std::vector<char> buffer(64 * 1024);
    const int quads = stb_easy_font_print(0, 0, const_cast<char*>(text.c_str()), nullptr, buffer.data(), int(buffer.size()));
    for (const auto& [colour, offset] : {std::pair{shadow, scale / 2 + 1}, {ink, 0}}) {
        for (int q = 0; q < quads; ++q) {
            const float* v0 = reinterpret_cast<const float*>(buffer.data() + size_t(q) * 64);
            const float* v2 = reinterpret_cast<const float*>(buffer.data() + size_t(q) * 64 + 32);
            const int x0 = int(std::min(v0[0], v2[0])) * scale, x1 = int(std::max(v0[0], v2[0])) * scale;
            const int y0 = int(std::min(v0[1], v2[1])) * scale, y1 = int(std::max(v0[1], v2[1])) * scale;
            for (int py = y0; py < y1; ++py)
                for (int px = x0; px < x1; ++px) image.set_pixel(x + px + offset, y + py + offset, rgba(colour));
        }
    }
}

int text_width(const std::string& text, int scale) {
    if (text.rfind(INVERTED_EXCLAMATION, 0) == 0) return text_width("!" + text.substr(2), scale);
    return stb_easy_font_width(const_cast<char*>(text.c_str())) * scale;
}

void print(engine::Image& image, int x, int y, int scale, const std::string& text, const Color& ink, const Color& shadow) {
    if (text.rfind(INVERTED_EXCLAMATION, 0) != 0) return print_plain(image, x, y, scale, text, ink, shadow);
    const int width = text_width("!", scale), height = GLYPH_UNITS_HIGH * scale;
    const Color none(0, 0, 0, 0);
    // The mark's shadow, then the mark, each drawn alone and copied upside down.
    for (const auto& [colour, offset] : {std::pair{shadow, scale / 2 + 1}, {ink, 0}}) {
        engine::Image mark(width, height, 0u);
        print_plain(mark, 0, 0, scale, "!", colour, none);
        for (int my = 0; my < height; ++my)
            for (int mx = 0; mx < width; ++mx)
                if (const uint32_t texel = mark.get_pixel(mx, height - 1 - my); (texel & 0xffu) != 0)
                    image.set_pixel(x + mx + offset, y + my + offset, texel);
    }
    print_plain(image, x + text_width("!", scale), y, scale, text.substr(2), ink, shadow);
}

// Level 01's meadow: a sky, far hills, the fence, a sheep and the wolf's ears peeking over the grass.
engine::Image meadow(bool dusk) {
    engine::Image image(PICTURE_W, PICTURE_H);
    for (int y = 0; y < PICTURE_H; ++y) {
        const float k = float(y) / PICTURE_H;
        const Color sky = dusk ? Color(0.95f - 0.4f * k, 0.55f + 0.1f * k, 0.45f + 0.3f * k, 1) : Color(0.4f + 0.35f * k, 0.62f + 0.25f * k, 0.95f, 1);
        for (int x = 0; x < PICTURE_W; ++x) image.set_pixel(x, y, rgba(sky));
    }
    for (int x = 0; x < PICTURE_W; ++x) {
        const int far_hill = 120 + int(18.0f * std::sin(float(x) * 0.018f) + 8.0f * std::sin(float(x) * 0.051f));
        const int near_hill = 150 + int(10.0f * std::sin(float(x) * 0.011f + 1.0f));
        for (int y = far_hill; y < PICTURE_H; ++y) image.set_pixel(x, y, rgba(Color(0.35f, 0.6f, 0.35f, 1)));
        for (int y = near_hill; y < PICTURE_H; ++y)
            image.set_pixel(x, y, rgba(Color(0.38f + 0.04f * float((x / 3 + y / 2) % 2), 0.72f, 0.3f, 1)));
    }
    const Color wood{0.55f, 0.38f, 0.22f, 1};
    for (int x = 10; x < PICTURE_W; x += 46)
        for (int y = 140; y < 178; ++y)
            for (int dx = 0; dx < 6; ++dx) image.set_pixel(x + dx, y, rgba(wood));
    for (int y : {148, 162})
        for (int x = 0; x < PICTURE_W; ++x)
            for (int dy = 0; dy < 4; ++dy) image.set_pixel(x, y + dy, rgba(wood));
    auto blob = [&](int cx, int cy, int rx, int ry, const Color& c) {
        for (int y = -ry; y <= ry; ++y)
            for (int x = -rx; x <= rx; ++x)
                if (float(x * x) / float(rx * rx) + float(y * y) / float(ry * ry) <= 1.0f) image.set_pixel(cx + x, cy + y, rgba(c));
    };
    blob(330, 176, 26, 16, Color(0.97f, 0.97f, 0.93f, 1));   // the sheep
    blob(356, 170, 9, 8, Color(0.2f, 0.2f, 0.22f, 1));
    const Color fur{0.45f, 0.45f, 0.5f, 1};
    for (int side : {-1, 1})   // the wolf's ears
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 20 - y; ++x) image.set_pixel(150 + side * 14 + (side < 0 ? -x : x) / 2 + side * 2, 190 - y, rgba(fur));
    blob(150, 200, 26, 12, fur);
    return image;
}

// Level 02's snowy valley: a pale sky, white hills with pines, the pen's fence and a sheep in the snow.
engine::Image valley(bool dusk) {
    engine::Image image(PICTURE_W, PICTURE_H);
    for (int y = 0; y < PICTURE_H; ++y) {
        const float k = float(y) / PICTURE_H;
        const Color sky = dusk ? Color(0.85f - 0.3f * k, 0.6f + 0.1f * k, 0.75f + 0.15f * k, 1) : Color(0.62f + 0.25f * k, 0.78f + 0.15f * k, 0.97f, 1);
        for (int x = 0; x < PICTURE_W; ++x) image.set_pixel(x, y, rgba(sky));
    }
    const Color pine{0.12f, 0.32f, 0.25f, 1};
    for (int x = 0; x < PICTURE_W; ++x) {
        const int far_hill = 110 + int(22.0f * std::sin(float(x) * 0.015f + 2.0f) + 6.0f * std::sin(float(x) * 0.047f));
        const int near_hill = 155 + int(8.0f * std::sin(float(x) * 0.013f));
        for (int y = far_hill; y < PICTURE_H; ++y) image.set_pixel(x, y, rgba(Color(0.86f, 0.9f, 0.97f, 1)));
        for (int y = near_hill; y < PICTURE_H; ++y)
            image.set_pixel(x, y, rgba(Color(0.93f + 0.03f * float((x / 4 + y / 3) % 2), 0.95f, 0.99f, 1)));
    }
    for (int cx = 30; cx < PICTURE_W; cx += 71)   // pines on the far hills
        for (int y = 0; y < 34; ++y)
            for (int x = -y / 3; x <= y / 3; ++x) image.set_pixel(cx + x, 100 + y + (cx % 3) * 4, rgba(pine));
    const Color wood{0.5f, 0.35f, 0.22f, 1};
    for (int x = 300; x < PICTURE_W; x += 40)
        for (int y = 150; y < 182; ++y)
            for (int dx = 0; dx < 5; ++dx) image.set_pixel(x + dx, y, rgba(wood));
    for (int y : {158, 170})
        for (int x = 300; x < PICTURE_W; ++x)
            for (int dy = 0; dy < 3; ++dy) image.set_pixel(x, y + dy, rgba(wood));
    auto blob = [&](int cx, int cy, int rx, int ry, const Color& c) {
        for (int y = -ry; y <= ry; ++y)
            for (int x = -rx; x <= rx; ++x)
                if (float(x * x) / float(rx * rx) + float(y * y) / float(ry * ry) <= 1.0f) image.set_pixel(cx + x, cy + y, rgba(c));
    };
    blob(220, 190, 26, 16, Color(0.99f, 0.99f, 0.96f, 1));   // the sheep
    blob(246, 184, 9, 8, Color(0.2f, 0.2f, 0.22f, 1));
    return image;
}

// One demo level's pictures: its stem, its number for the modern picture, its painter and its title
// in each language.
constexpr const char* LANGUAGES[] = {"es", "en", "it", "pt_BR"};
constexpr const char* READY_WORDS[] = {"\xC2\xA1LISTO!", "READY!", "PRONTO!", "PRONTO!"};
struct LevelArt {
    const char* stem;
    const char* number;
    engine::Image (*paint)(bool dusk);
    const char* titles[4];   // in the order of LANGUAGES
};

bool write_pictures(const fs::path& root) {
    const fs::path loading = root / "assets/ui/loading";
    bool ok = true;
    const Color ink{1.0f, 0.95f, 0.6f, 1}, shadow{0.05f, 0.08f, 0.25f, 1};
    const LevelArt levels[] = {
        {"LEV01", "01", meadow, {"NIVEL 01: LA PRADERA", "LEVEL 01: THE MEADOW", "LIVELLO 01: IL PRATO", "NIVEL 01: O PRADO"}},
        {"LEV02", "02", valley,
         {"NIVEL 02: EL VALLE NEVADO", "LEVEL 02: THE SNOWY VALLEY", "LIVELLO 02: LA VALLE INNEVATA", "NIVEL 02: O VALE NEVADO"}},
    };
    for (const LevelArt& level : levels) {
        for (size_t l = 0; l < std::size(LANGUAGES); ++l) {
            const fs::path folder = loading / "classic" / LANGUAGES[l];
            fs::create_directories(folder);
            const std::string title = level.titles[l];
            engine::Image picture = level.paint(false);
            print(picture, (PICTURE_W - text_width(title, 3)) / 2, 26, 3, title, ink, shadow);
            ok = picture.save_png((folder / (std::string(level.stem) + "_loading.png")).string()) && ok;
            engine::Image ready = level.paint(true);
            print(ready, (PICTURE_W - text_width(title, 3)) / 2, 26, 3, title, ink, shadow);
            print(ready, (PICTURE_W - text_width(READY_WORDS[l], 5)) / 2, 70, 5, READY_WORDS[l], Color(1, 1, 1, 1), shadow);
            ok = ready.save_png((folder / (std::string(level.stem) + "_ready.png")).string()) && ok;
        }
        fs::create_directories(loading / "modern");
        engine::Image modern = level.paint(false);
        print(modern, (PICTURE_W - text_width(level.number, 8)) / 2, 40, 8, level.number, ink, shadow);
        ok = modern.save_png((loading / "modern" / (std::string(level.stem) + ".png")).string()) && ok;
    }

    // The bar's frame: 211 x 21 like its place on the screen, a light rim round a dark well.
    engine::Image frame(211, 21, rgba(Color(0.05f, 0.07f, 0.2f, 1)));
    for (int x = 0; x < 211; ++x)
        for (int y : {0, 1, 19, 20}) frame.set_pixel(x, y, rgba(Color(0.94f, 0.85f, 0.5f, 1)));
    for (int y = 0; y < 21; ++y)
        for (int x : {0, 1, 209, 210}) frame.set_pixel(x, y, rgba(Color(0.94f, 0.85f, 0.5f, 1)));
    ok = frame.save_png((loading / "bar_frame.png").string()) && ok;
    return ok;
}

}  // namespace

int main(int argc, char** argv) {
    const fs::path root = argc > 1 ? argv[1] : ".";
    bool ok = true;
    for (const Model& m : {wheel(), quillo(), base(), studio_door()}) ok = write_model(root, m) && ok;
    ok = demo::write_mesh(root / WHEEL_DIR / "background/scenery.wmesh", *scenery()) && ok;
    ok = demo::write_json(root / WHEEL_DIR / "source.json", wheel_source()) && ok;
    ok = write_pictures(root) && ok;
    ok = demo_shell::write_level02_item_texts(root) && ok;
    ok = demo_shell::write_elastic_texts(root) && ok;
    ok = demo_shell::write_tool_texts(root) && ok;
    ok = demo_shell::write_mine_texts(root) && ok;
    ok = demo_shell::write_level03_movie_texts(root) && ok;
    ok = demo_shell::write_pause_menu_texts(root) && ok;
    std::printf("%s the shell's demo content under %s\n", ok ? "Wrote" : "FAILED writing", root.string().c_str());
    return ok ? 0 : 1;
}
