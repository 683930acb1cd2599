// demo_content: writes the demo level's meshes, data files and music loop. The meshes and the data
// are generated together so that what the player sees, what collides and what the data says agree.
// Usage: demo_content [content root, default "."]. Developers run it; the game reads its output.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_file.h"
#include "engine/render/shader_material.h"

namespace {

using engine::Color;
using engine::Vec3;
using nlohmann::json;

constexpr const char* LEVEL_DIR = "assets/levels/lvl_01";
constexpr float FIELD_SIZE = 40.0f;      // metres on each side, centred on the origin
constexpr int FIELD_CELLS = 20;          // 2 m cells
constexpr float PLATEAU_HEIGHT = 1.5f;
constexpr float HILL_HEIGHT = 1.0f;
constexpr float HILL_RADIUS = 6.0f;
constexpr int MUSIC_RATE = 22050;
constexpr double MUSIC_SECONDS = 4.0;

// Ground height: a raised plateau in the north-east reached by a ramp, and a low hill in the south-west.
float ground_height(float x, float z) {
    float h = 0.0f;
    if (z < -8.0f) h = PLATEAU_HEIGHT * std::clamp((x - 4.0f) / 4.0f, 0.0f, 1.0f);
    const float dx = x + 10.0f, dz = z - 10.0f;
    const float d2 = dx * dx + dz * dz;
    if (d2 < HILL_RADIUS * HILL_RADIUS) h += HILL_HEIGHT * (1.0f - d2 / (HILL_RADIUS * HILL_RADIUS));
    return h;
}

std::shared_ptr<engine::ShaderMaterial> retro_material() {
    auto m = engine::ShaderMaterial::create("shaders/retro_opaque");
    m->set_shader_parameter("use_linear_filter", false);
    return m;
}

// Ground as a grid of triangles, shared by the scenery (with colours) and the terrain collision.
void add_ground(engine::MeshBuilder& b, bool coloured) {
    const float step = FIELD_SIZE / float(FIELD_CELLS);
    const float half = FIELD_SIZE * 0.5f;
    const int row = FIELD_CELLS + 1;
    for (int j = 0; j <= FIELD_CELLS; ++j) {
        for (int i = 0; i <= FIELD_CELLS; ++i) {
            const float x = -half + float(i) * step, z = -half + float(j) * step;
            const float y = ground_height(x, z);
            if (coloured) {
                const float shade = 0.45f + 0.08f * float((i + j) % 2) + 0.15f * y;
                b.set_color(Color(0.25f * shade, shade, 0.2f * shade, 1.0f));
                b.set_normal(Vec3(0, 1, 0));
            }
            b.add_vertex(Vec3(x, y, z));
        }
    }
    for (int j = 0; j < FIELD_CELLS; ++j) {
        for (int i = 0; i < FIELD_CELLS; ++i) {
            const uint32_t a = uint32_t(j * row + i);
            // Counter-clockwise seen from above (front faces point up).
            b.add_triangle(a, a + uint32_t(row), a + 1);
            b.add_triangle(a + 1, a + uint32_t(row), a + uint32_t(row) + 1);
        }
    }
}

// A raw box (centimetres, y down, z mirrored) whose world box spans lower..upper.
json raw_box(const Vec3& lower, const Vec3& upper, int flags = -1) {
    auto cm = [](float v) { return std::lround(v * 100.0f); };
    json box = {{"min", {cm(lower.x), cm(-upper.y), cm(-upper.z)}}, {"max", {cm(upper.x), cm(-lower.y), cm(-lower.z)}}};
    if (flags >= 0) box["flags"] = flags;
    return box;
}

json export_point(const Vec3& world) { return {world.x, world.y, 0.0f - world.z}; }

struct Prop {
    const char* class_name;
    int res;
    Vec3 position;   // world: the body's origin
    Vec3 lower, upper;   // the box around the origin
    int flags;           // 4: ellipsoid
    Color colour;
};

const std::vector<Prop>& props() {
    static const std::vector<Prop> list = {
        {"Crate", 201, {-5.0f, 0.0f, -3.0f}, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, 0, {0.55f, 0.35f, 0.15f, 1}},
        {"Crate", 202, {-3.9f, 0.0f, -3.0f}, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, 0, {0.6f, 0.4f, 0.2f, 1}},
        {"Crate", 203, {-4.45f, 1.0f, -3.0f}, {-0.5f, 0.0f, -0.5f}, {0.5f, 1.0f, 0.5f}, 0, {0.5f, 0.32f, 0.12f, 1}},
        {"Rock", 211, {6.0f, 0.0f, 2.0f}, {-1.2f, -0.8f, -1.2f}, {1.2f, 0.8f, 1.2f}, 4, {0.5f, 0.5f, 0.52f, 1}},
        {"Rock", 212, {-2.0f, 0.0f, 8.0f}, {-0.9f, -0.6f, -0.9f}, {0.9f, 0.6f, 0.9f}, 4, {0.45f, 0.45f, 0.47f, 1}},
        {"Fence", 221, {-4.0f, 0.0f, -18.0f}, {-8.0f, 0.0f, -0.15f}, {8.0f, 1.2f, 0.15f}, 0, {0.65f, 0.5f, 0.3f, 1}},
    };
    return list;
}

void add_props(engine::MeshBuilder& b) {
    for (const Prop& p : props()) {
        b.set_color(p.colour);
        const Vec3 centre = p.position + (p.lower + p.upper) * 0.5f;
        const Vec3 size = p.upper - p.lower;
        if (p.flags == 4) {
            // Squashed sphere: build a unit sphere and scale it into the box.
            engine::MeshBuilder s;
            s.set_color(p.colour);
            s.add_sphere(Vec3(0), 1.0f, 6, 10);
            const auto& a = s.arrays();
            const uint32_t base = uint32_t(b.arrays().positions.size());
            for (size_t i = 0; i < a.positions.size(); ++i) {
                b.set_normal(a.normals[i]);
                b.add_vertex(centre + a.positions[i] * size * 0.5f);
            }
            for (uint32_t idx : a.indices) b.add_index(base + idx);
        } else if (std::string(p.class_name) == "Fence") {
            for (float x = p.lower.x; x <= p.upper.x + 0.01f; x += 2.0f)
                b.add_box(p.position + Vec3(x, 0.6f, 0), Vec3(0.2f, 1.2f, 0.2f));
            for (float y : {0.45f, 0.95f}) b.add_box(p.position + Vec3(0, y, 0), Vec3(size.x, 0.12f, 0.08f));
        } else {
            b.add_box(centre, size);
        }
    }
}

constexpr Vec3 GOAL_CENTRE{12.0f, 0.0f, 12.0f};
constexpr float GOAL_HALF = 3.0f;
constexpr Vec3 SPAWN{0.0f, 0.0f, 16.0f};
constexpr Vec3 CHECKPOINT{0.0f, 0.0f, 0.0f};

void add_goal_marker(engine::MeshBuilder& b) {
    b.set_color(Color(0.95f, 0.8f, 0.2f, 1));
    b.add_box(GOAL_CENTRE + Vec3(0, 0.02f, 0), Vec3(GOAL_HALF * 2, 0.04f, GOAL_HALF * 2));
    for (float sx : {-1.0f, 1.0f})
        for (float sz : {-1.0f, 1.0f}) b.add_box(GOAL_CENTRE + Vec3(sx * GOAL_HALF, 0.75f, sz * GOAL_HALF), Vec3(0.15f, 1.5f, 0.15f));
}

std::shared_ptr<engine::Mesh> scenery_mesh() {
    auto mesh = std::make_shared<engine::Mesh>();
    engine::MeshBuilder ground;
    add_ground(ground, true);
    ground.commit(*mesh, retro_material(), "ground");
    engine::MeshBuilder things;
    add_props(things);
    add_goal_marker(things);
    things.commit(*mesh, retro_material(), "props");
    return mesh;
}

std::shared_ptr<engine::Mesh> collision_mesh(size_t& triangles) {
    engine::MeshBuilder b;
    add_ground(b, false);
    auto mesh = b.build(nullptr, "terrain");
    triangles = mesh->triangle_count();
    return mesh;
}

std::shared_ptr<engine::Mesh> sky_mesh() {
    engine::MeshBuilder b;
    engine::MeshBuilder s;
    s.add_sphere(Vec3(0), 400.0f, 8, 16);
    const auto& a = s.arrays();
    for (size_t i = 0; i < a.positions.size(); ++i) {
        const float up = std::clamp(a.positions[i].y / 400.0f, 0.0f, 1.0f);
        b.set_color(Color(0.55f - 0.25f * up, 0.75f - 0.2f * up, 0.95f, 1.0f));
        b.add_vertex(a.positions[i]);
    }
    // Seen from inside: reverse the winding.
    for (size_t k = 0; k + 2 < a.indices.size(); k += 3) b.add_triangle(a.indices[k], a.indices[k + 2], a.indices[k + 1]);
    return b.build(engine::ShaderMaterial::create("shaders/original_sky"), "sky");
}

json manifest(size_t triangles) {
    return {{"level", "lvl_01"},
            {"models",
             {{"30", {{"directory", "assets/models/dulo"}, {"idle", "head2"}}},
              {"31", {{"directory", "assets/models/sheep"}, {"idle", "stand3"}}},
              {"32", {{"directory", "assets/models/lettuce"}, {"idle", ""}}}}},
            {"spawn", {{"pos", export_point(SPAWN)}, {"rot", {0, 0, 0}}}},
            {"collision_triangles", triangles}};
}

json entity(int class_id, const char* class_name, int model_res, int res, const Vec3& world, int yaw_units,
            json props = json::object()) {
    return {{"class_id", class_id}, {"class_name", class_name}, {"model_res", model_res}, {"res", res},
            {"pos", export_point(world)}, {"rot", {0, yaw_units, 0}}, {"props", std::move(props)}};
}

json entities() {
    return json::array({
        entity(1, "Dulo", 30, 100, {4.0f, 0.0f, -4.0f}, 1024),
        entity(11, "Sheep", 31, 101, {-6.0f, 0.0f, 6.0f}, 512),
        entity(3, "Salad", 32, 102, {2.0f, 0.0f, 10.0f}, 0),
        entity(19, "Trigger", 30, 103, {0.0f, 0.0f, 0.0f}, 0),   // logic only: never built
    });
}

json solid_boxes() {
    json list = json::array();
    for (const Prop& p : props()) {
        list.push_back({{"class_name", p.class_name}, {"res", p.res}, {"position", export_point(p.position)},
                        {"boxes", json::array({raw_box(p.lower, p.upper, p.flags)})}});
    }
    return list;
}

json checkpoints() {
    const Vec3 c = CHECKPOINT;
    return {{"entries",
             json::array({{{"triggers", json::array({raw_box(c + Vec3(-3, -1, -3), c + Vec3(3, 3, 3))})},
                           {"wolf", json::array({raw_box(c + Vec3(-0.5f, 0, -0.5f), c + Vec3(0.5f, 1, 0.5f))})},
                           {"sheep", json::array({raw_box(c + Vec3(1, 0, 1), c + Vec3(2, 1, 2))})},
                           {"joint", false},
                           {"yaw", 0},
                           {"disable_earlier", false}}})}};
}

json goals() {
    return json::array({{{"res", 90},
                         {"pos", export_point(GOAL_CENTRE)},
                         {"box", raw_box(Vec3(-GOAL_HALF, -0.5f, -GOAL_HALF), Vec3(GOAL_HALF, 3.0f, GOAL_HALF))},
                         {"radius", 4.0}}});
}

// A short looping tune: 16-bit mono PCM.
std::vector<uint8_t> music_wav() {
    const int frames = int(MUSIC_RATE * MUSIC_SECONDS);
    const double notes[] = {261.63, 329.63, 392.00, 523.25, 392.00, 329.63, 293.66, 349.23};
    const double note_len = MUSIC_SECONDS / 8.0;
    std::vector<int16_t> pcm(static_cast<size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = double(i) / MUSIC_RATE;
        const int n = std::min(7, int(t / note_len));
        const double local = t - n * note_len;
        const double env = std::min(1.0, local * 40.0) * std::exp(-local * 3.0);
        const double v = 0.25 * env * std::sin(2.0 * M_PI * notes[n] * t) + 0.08 * std::sin(2.0 * M_PI * 65.41 * t);
        pcm[size_t(i)] = int16_t(std::lround(std::clamp(v, -1.0, 1.0) * 32767.0));
    }
    std::vector<uint8_t> out;
    auto u32 = [&](uint32_t v) { for (int k = 0; k < 4; ++k) out.push_back(uint8_t(v >> (8 * k))); };
    auto u16 = [&](uint16_t v) { out.push_back(uint8_t(v)); out.push_back(uint8_t(v >> 8)); };
    auto tag = [&](const char* s) { out.insert(out.end(), s, s + 4); };
    const uint32_t data_bytes = uint32_t(pcm.size() * 2);
    tag("RIFF"); u32(36 + data_bytes); tag("WAVE");
    tag("fmt "); u32(16); u16(1); u16(1); u32(MUSIC_RATE); u32(MUSIC_RATE * 2); u16(2); u16(16);
    tag("data"); u32(data_bytes);
    for (int16_t s : pcm) u16(uint16_t(s));
    return out;
}

bool write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f);
}

bool write_json(const std::filesystem::path& path, const json& value) { return write_file(path, value.dump(2) + "\n"); }

bool write_mesh(const std::filesystem::path& path, const engine::Mesh& mesh) {
    std::filesystem::create_directories(path.parent_path());
    return engine::MeshFile::save(mesh, path.string());
}

}  // namespace

int main(int argc, char** argv) {
    const std::filesystem::path root = argc > 1 ? argv[1] : ".";
    const std::filesystem::path level = root / LEVEL_DIR;
    const std::filesystem::path data = level / "data";
    size_t triangles = 0;
    bool ok = true;
    ok &= write_mesh(level / "scenery.wmesh", *scenery_mesh());
    ok &= write_mesh(level / "collision.wmesh", *collision_mesh(triangles));
    ok &= write_mesh(level / "sky.wmesh", *sky_mesh());
    ok &= write_json(data / "manifest.json", manifest(triangles));
    ok &= write_json(data / "entities.json", entities());
    ok &= write_json(data / "solid_boxes.json", solid_boxes());
    ok &= write_json(data / "checkpoints.json", checkpoints());
    ok &= write_json(data / "goals.json", goals());
    ok &= write_json(data / "mechanics.json", {{"sounds", json::object()}});
    const auto wav = music_wav();
    ok &= write_file(root / "assets/audio/music/trip_v1.wav", std::string(wav.begin(), wav.end()));
    std::printf("%s demo content under %s (%zu collision triangles)\n", ok ? "Wrote" : "FAILED writing",
                root.string().c_str(), triangles);
    return ok ? 0 : 1;
}
