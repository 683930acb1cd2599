#pragma once
// What both demo levels are made of: vertex-lit blocks and beams in the retro material, a sky dome,
// points and boxes in the exported data's units, and the writing of the files.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_file.h"
#include "engine/render/shader_material.h"

namespace demo {

using engine::Color;
using engine::Vec2;
using engine::Vec3;
using nlohmann::json;

// A small fixed hash in [0, 1), so the grass varies from vertex to vertex but every run is the same.
inline float speckle(int i, int j) {
    uint32_t h = uint32_t(i) * 73856093u ^ uint32_t(j) * 19349663u;
    h ^= h >> 13;
    h *= 0x5bd1e995u;
    h ^= h >> 15;
    return float(h & 0xffffu) / 65536.0f;
}

inline std::shared_ptr<engine::ShaderMaterial> retro_material() {
    auto m = engine::ShaderMaterial::create("shaders/retro_opaque");
    m->set_shader_parameter("use_linear_filter", false);
    return m;
}

// Faces are unlit in the retro shaders, so light is baked into the vertex colours: from above, and
// from behind the camera (which looks along +z).
inline float face_light(const Vec3& normal) {
    const Vec3 light = glm::normalize(Vec3(0.35f, 1.0f, -0.6f));
    return 0.62f + 0.38f * std::max(0.0f, glm::dot(normal, light));
}

inline Color lit(const Color& c, float light) { return {c.r * light, c.g * light, c.b * light, c.a}; }

// A box from lower to upper, each face lit by its own direction; the top may have its own colour.
inline void add_block(engine::MeshBuilder& b, const Vec3& lower, const Vec3& upper, const Color& side, const Color& top) {
    const Vec3 centre = (lower + upper) * 0.5f, h = (upper - lower) * 0.5f;
    // Each face: its normal and two axes spanning it (u x v = normal, counter-clockwise from outside).
    struct Face { Vec3 n, u, v; };
    static const Face faces[6] = {
        {{1, 0, 0}, {0, 0, -1}, {0, 1, 0}}, {{-1, 0, 0}, {0, 0, 1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, -1}}, {{0, -1, 0}, {1, 0, 0}, {0, 0, 1}},
        {{0, 0, 1}, {1, 0, 0}, {0, 1, 0}},  {{0, 0, -1}, {-1, 0, 0}, {0, 1, 0}},
    };
    for (const Face& f : faces) {
        const Vec3 c = centre + f.n * h;
        const Vec3 u = f.u * glm::dot(glm::abs(f.u), h), v = f.v * glm::dot(glm::abs(f.v), h);
        b.set_normal(f.n);
        b.set_color(lit(f.n.y > 0.5f ? top : side, face_light(f.n)));
        const uint32_t a = b.add_vertex(c - u - v);
        const uint32_t q = b.add_vertex(c + u - v);
        const uint32_t r = b.add_vertex(c + u + v);
        const uint32_t s = b.add_vertex(c - u + v);
        b.add_triangle(a, q, r);
        b.add_triangle(a, r, s);
    }
}

// A raw box (centimetres, y down, z mirrored) whose world box spans lower..upper.
inline json raw_box(const Vec3& lower, const Vec3& upper, int flags = -1) {
    auto cm = [](float v) { return std::lround(v * 100.0f); };
    json box = {{"min", {cm(lower.x), cm(-upper.y), cm(-upper.z)}}, {"max", {cm(upper.x), cm(-lower.y), cm(-lower.z)}}};
    if (flags >= 0) box["flags"] = flags;
    return box;
}

// A raw point (centimetres, y down, z mirrored) at a world point.
inline json raw_point(const Vec3& world) { return {world.x * 100.0f, -world.y * 100.0f, -world.z * 100.0f}; }

inline json export_point(const Vec3& world) { return {world.x, world.y, 0.0f - world.z}; }

// The class ids of the level objects more than one generator places.
inline constexpr int GUARD_CLASS = 1, DYNAMITE_CLASS = 2, LETTUCE_CLASS = 3, FAN_CLASS = 7, ICE_CLASS = 79;
// A water box's flag: the water freezes.
inline constexpr int64_t FREEZING = int64_t(1) << 24;
// The pushable boulder's radius, in every level.
inline constexpr float BOULDER_RADIUS = 0.7f;

// Colours more than one level is built of.
inline const Color WOOD(0.45f, 0.32f, 0.2f, 1), GOLD(0.95f, 0.8f, 0.2f, 1), SNOW(0.92f, 0.94f, 0.98f, 1);

// A route's point on the flat ground (centimetres, z mirrored).
inline json route_point(float x, float z) { return {std::lround(x * 100.0f), 0, std::lround(-z * 100.0f)}; }

// An entity record of a level's data: its class, model, resource id, place and yaw (angle units).
inline json entity(int class_id, const char* class_name, int model_res, int res, const Vec3& world, int yaw_units = 0,
                   json props = json::object()) {
    return {{"class_id", class_id}, {"class_name", class_name}, {"model_res", model_res}, {"res", res},
            {"pos", export_point(world)}, {"rot", {0, yaw_units, 0}}, {"props", std::move(props)}};
}

// A level's data file as an object, or an empty object where it is missing or not one.
inline json read_object(const std::filesystem::path& path) {
    std::ifstream in(path);
    json value = json::parse(in, nullptr, false);
    return value.is_object() ? value : json::object();
}

// A beam of square section (half side `half`) from one point to another, its sides lit by their own
// directions.
inline void add_beam(engine::MeshBuilder& b, const Vec3& from, const Vec3& to, float half, const Color& colour) {
    const Vec3 along = glm::normalize(to - from);
    const Vec3 side = engine::math::safe_normalized(glm::cross(along, Vec3(0, 1, 0)), Vec3(1, 0, 0));
    const Vec3 up = glm::cross(side, along);
    auto corner = [&](const Vec3& end, float s, float u) { return end + side * (s * half) + up * (u * half); };
    // Each face: its normal and its four corners, counter-clockwise seen from outside.
    const std::pair<Vec3, std::array<Vec3, 4>> faces[] = {
        {up, {corner(from, -1, 1), corner(from, 1, 1), corner(to, 1, 1), corner(to, -1, 1)}},
        {-up, {corner(from, 1, -1), corner(from, -1, -1), corner(to, -1, -1), corner(to, 1, -1)}},
        {side, {corner(from, 1, 1), corner(from, 1, -1), corner(to, 1, -1), corner(to, 1, 1)}},
        {-side, {corner(from, -1, -1), corner(from, -1, 1), corner(to, -1, 1), corner(to, -1, -1)}},
        {-along, {corner(from, -1, -1), corner(from, 1, -1), corner(from, 1, 1), corner(from, -1, 1)}},
        {along, {corner(to, 1, -1), corner(to, -1, -1), corner(to, -1, 1), corner(to, 1, 1)}},
    };
    for (const auto& [n, q] : faces) {
        b.set_normal(n);
        b.set_color(lit(colour, face_light(n)));
        uint32_t i[4];
        for (int k = 0; k < 4; ++k) i[k] = b.add_vertex(q[k]);
        // Keep the winding whichever way the corners came out.
        if (glm::dot(glm::cross(q[1] - q[0], q[2] - q[0]), n) >= 0.0f) {
            b.add_triangle(i[0], i[1], i[2]);
            b.add_triangle(i[0], i[2], i[3]);
        } else {
            b.add_triangle(i[0], i[2], i[1]);
            b.add_triangle(i[0], i[3], i[2]);
        }
    }
}

// A sky dome seen from inside, its colour by height (0 at the horizon, 1 overhead).
template <typename ColourByHeight>
std::shared_ptr<engine::Mesh> sky_mesh(ColourByHeight colour) {
    constexpr float RADIUS = 400.0f;
    engine::MeshBuilder b;
    engine::MeshBuilder s;
    s.add_sphere(Vec3(0), RADIUS, 8, 16);
    const auto& a = s.arrays();
    for (size_t i = 0; i < a.positions.size(); ++i) {
        b.set_color(colour(std::clamp(a.positions[i].y / RADIUS, 0.0f, 1.0f)));
        b.add_vertex(a.positions[i]);
    }
    // Seen from inside: reverse the winding.
    for (size_t k = 0; k + 2 < a.indices.size(); k += 3) b.add_triangle(a.indices[k], a.indices[k + 2], a.indices[k + 1]);
    return b.build(engine::ShaderMaterial::create("shaders/original_sky"), "sky");
}

inline bool write_file(const std::filesystem::path& path, const std::string& bytes) {
    std::filesystem::create_directories(path.parent_path());
    std::ofstream f(path, std::ios::binary | std::ios::trunc);
    f.write(bytes.data(), std::streamsize(bytes.size()));
    return bool(f);
}

inline bool write_json(const std::filesystem::path& path, const json& value) { return write_file(path, value.dump(2) + "\n"); }

inline bool write_mesh(const std::filesystem::path& path, const engine::Mesh& mesh) {
    std::filesystem::create_directories(path.parent_path());
    return engine::MeshFile::save(mesh, path.string());
}

}  // namespace demo
