// NativeResourceBuilder: JSON mesh exports to ".wmesh" resources with retro materials.
#include "models/native_resource_builder.h"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>

#include <nlohmann/json.hpp>

#include "engine/io/json_access.h"
#include "engine/io/user_data.h"
#include "engine/render/image.h"
#include "engine/render/resource_file.h"
#include "engine/render/mesh_file.h"
#include "engine/render/texture.h"
#include "data/game_space.h"
#include "data/json_checks.h"

namespace woolbane {

using engine::Vec3;
using nlohmann::json;
namespace fs = std::filesystem;

namespace {

// Bound on the size of every number read_tuples accepts, so UVs, colours, joints and weights obey
// it as well as positions, and the later narrowing to float cannot overflow.
constexpr double MAX_COORDINATE = 1e7;
// The largest value a uint16_t holds. Joint indices are tested against it before they are cast to
// that type.
constexpr int MAX_JOINT_INDEX = 65535;

// Reads a per-vertex list of `arity` numbers each: nested ([[x, y, z], ...]) or flat ([x, y, z, ...]).
bool read_tuples(const json& value, int arity, std::vector<std::array<double, 4>>& out, std::string& error) {
    // On failure `out` may be partly filled, so a caller must drop it. An empty list succeeds with
    // no entries.
    if (!value.is_array()) {
        error = "expected a list";
        return false;
    }
    // The first entry alone decides the form for the whole list, so a flat list cannot switch to
    // nested entries halfway.
    const bool nested = !value.empty() && value[0].is_array();
    // With arity 3 a flat list of 9 numbers gives 3 entries; one of 10 is refused just below, as
    // 10 % 3 is 1.
    const size_t count = nested ? value.size() : value.size() / size_t(arity);
    if (!nested && value.size() % size_t(arity) != 0) {
        error = "list length is not a multiple of " + std::to_string(arity);
        return false;
    }
    out.assign(count, {0, 0, 0, 0});
    for (size_t i = 0; i < count; ++i) {
        for (int c = 0; c < arity; ++c) {
            // A nested entry that is not a list of exactly `arity` items is passed on as a JSON
            // null rather than indexed, since reading past the end of a const JSON array is
            // undefined.
            const json& n = nested ? (value[i].is_array() && value[i].size() == size_t(arity) ? value[i][size_t(c)] : json())
                                   : value[i * size_t(arity) + size_t(c)];
            const auto d = JsonChecks::finite_number(n);
            if (!d || std::fabs(*d) > MAX_COORDINATE) {
                error = "entry " + std::to_string(i) + " is not " + std::to_string(arity) + " finite numbers";
                return false;
            }
            // Components past `arity` keep the 0 from assign: a UV pair is stored as {u, v, 0, 0}.
            out[i][size_t(c)] = *d;
        }
    }
    return true;
}

// `pattern` is used as the format string itself, so it must hold exactly one int conversion.
// Results longer than 255 characters are cut off.
std::string format_page(const char* pattern, int page) {
    char buffer[256];
    std::snprintf(buffer, sizeof(buffer), pattern, page);
    return buffer;
}

}  // namespace

NativeResourceBuilder::NativeResourceBuilder(std::string content_root, Printer printer)
    : root_(std::move(content_root)), printer_(std::move(printer)) {
    // An empty root would be joined to the paths as nothing; "." makes the working directory
    // explicit.
    if (root_.empty()) root_ = ".";
    // print() calls printer_ without a test, so an empty function has to be replaced here.
    if (!printer_) {
        printer_ = [](const std::string& line, bool error) { (error ? std::cerr : std::cout) << line << '\n'; };
    }
}

// The order of this list is the build order, and each `name` is what run() matches its arguments
// against.
std::vector<NativeResourceBuilder::Step> NativeResourceBuilder::default_steps() {
    const std::string data = "assets/levels/lvl_00/data/";
    std::vector<Step> steps;
    auto level = [&](std::string name, std::string source, std::string output, std::string label, bool required,
                     std::string character) {
        Step s;
        s.name = std::move(name);
        s.sources = {data + source};
        s.output = "assets/levels/lvl_00/" + output;
        s.surface_prefix = "mat_page_";
        s.surface_label = std::move(label);
        s.required = required;
        s.character = std::move(character);
        // Only required steps need this text: run_step leaves quietly when the source of an
        // optional one is absent.
        if (required) s.missing_message = "Cannot open " + data + source;
        return s;
    };
    steps.push_back(level("scenery", "scenery_world_data.json", "scenery", "Added Scenery Surface ", true, ""));
    steps.push_back(level("sky", "sky_data.json", "sky", "Added Scenery Surface ", true, ""));
    Step objects = level("level_objects", "puzzle_static_data.json", "level_objects", "Added Objects Surface ", false, "");
    // These are alternatives in order of preference, not parts to be merged: run_step reads the
    // first one that exists and ignores the rest.
    objects.sources = {data + "puzzle_static_data.json", data + "level_static_data.json", data + "level_objects_data.json"};
    objects.surface_prefix = "obj_page_";
    // Here a group's key is its page number, so its "page" field is never looked at.
    objects.page_from_key = true;
    objects.skip_empty_groups = true;
    steps.push_back(objects);
    // The empty label switches off the per-surface lines for this step; only the "Saved" line is
    // printed.
    steps.push_back(level("rocket", "rocket_data.json", "rocket", "", false, "Rocket"));
    steps.push_back(level("falling_rock", "falling_rock_data.json", "falling_rock", "", false, "FallingRock"));

    // The models' meshes lie beside their model folders ("assets/models/sheep.wmesh" next to
    // "assets/models/sheep/"): a folder's own "worn" mesh is the model's, never the tool's.
    auto model = [&](std::string name, std::string source, std::string output, std::string character) {
        Step s;
        s.name = std::move(name);
        s.sources = {"assets/models/" + source};
        s.output = "assets/models/" + output;
        s.surface_prefix = "mat_page_";
        s.character = std::move(character);
        return s;
    };
    steps.push_back(model("quillo", "quillo_data.json", "quillo", "Quillo"));
    steps.push_back(model("sheep", "sheep_data.json", "sheep", "Sheep"));
    Step wolf = model("tovik", "tovik_data.json", "tovik_wolf", "");
    wolf.surface_label = "Added Tovik Surface ";
    wolf.required = true;
    // This flag has two effects: bones and weights are read from the groups, and the mesh is saved
    // without the conversion from export space.
    wolf.skinned = true;
    wolf.missing_message = "Cannot open tovik_data.json";
    steps.push_back(wolf);
    return steps;
}

void NativeResourceBuilder::print(const std::string& line, bool error) { printer_(line, error); }

// Returns false every time, so a caller can report and leave with `return fail(...)`. The counter
// it raises is what run() turns into its exit code.
bool NativeResourceBuilder::fail(const std::string& line) {
    ++failures_;
    print("ERROR: " + line, true);
    return false;
}

// Gives back the path as listed, still relative to root_, so the caller has to join it to the root
// again. The error_code overload keeps an unreadable path from throwing; it just counts as not
// found.
std::optional<std::string> NativeResourceBuilder::first_existing(const std::vector<std::string>& sources) const {
    for (const std::string& s : sources) {
        std::error_code ec;
        if (fs::is_regular_file(fs::path(root_) / s, ec)) return s;
    }
    return std::nullopt;
}

// Rounds each channel to a whole step of 1/255. A textured 1.0 becomes 128/255, about 0.502, and
// an untextured 1.0 stays 1.0. Nothing is clamped, so textured values up to about 1.99 still fit
// below 1. The material's vertex_color_scale depends on the same textured test, so change the two
// together.
engine::Color NativeResourceBuilder::encode_color(const Vec3& c, bool textured) {
    const double scale = textured ? 128.0 : 255.0;
    auto enc = [&](float v) { return float(std::round(double(v) * scale) / 255.0); };
    return engine::Color(enc(c.x), enc(c.y), enc(c.z), 1.0f);
}

// Pages 9 to 12 get the blend shader, 13 the additive one, and all others, negative pages
// included, the opaque one. A negative page means untextured. A missing texture file is passed
// over silently, while one that fails to decode is counted as a failure, though the material is
// still returned.
std::shared_ptr<engine::ShaderMaterial> NativeResourceBuilder::retro_material(int page) {
    const bool blend = page >= 9 && page <= 12;
    const bool add = page == 13;
    auto material = engine::ShaderMaterial::create(blend ? BLEND_SHADER : add ? ADD_SHADER : OPAQUE_SHADER);
    if (blend || add) material->set_render_priority(TRANSPARENT_RENDER_PRIORITY);
    if (page >= 0) {
        if (!blend && !add) material->set_shader_parameter("is_textured", true);
        material->set_shader_parameter("vertex_color_scale", TEXTURED_COLOR_SCALE);
        const std::string texture = format_page(TEXTURE_PATTERN, page);
        std::error_code ec;
        if (fs::is_regular_file(fs::path(root_) / texture, ec)) {
            if (auto image = engine::Image::load((fs::path(root_) / texture).string())) {
                auto tex = engine::ImageTexture::create(std::move(*image));
                // The path relative to the root is recorded, not the one the image was opened
                // with, so it does not depend on where the root lies.
                tex->set_resource_path(texture);
                material->set_shader_parameter("albedo_texture", engine::TextureRef(tex));
                material->set_shader_parameter("albedo_texture_linear", engine::TextureRef(tex));
            } else {
                // Does not stop the mesh from being built; run_step notices it by comparing
                // failures_ before and after.
                fail("cannot decode texture " + texture);
            }
        }
    } else {
        material->set_shader_parameter("is_textured", false);
        material->set_shader_parameter("vertex_color_scale", 1.0f);
    }
    return material;
}

std::shared_ptr<engine::Mesh> NativeResourceBuilder::mesh_from_export_data(const json& data, const Step& step,
                                                                           std::string& error,
                                                                           std::vector<std::string>* surface_lines) {
    const json* groups = &data;
    // The groups may sit under "surfaces" or make up the whole document; both forms are read alike
    // from here on.
    if (data.is_object() && data.contains("surfaces")) groups = &data["surfaces"];
    if (!groups->is_object()) {
        error = "expected an object of surface groups";
        return nullptr;
    }
    // Keys are whole numbers written as text, taken in numeric order.
    std::vector<std::pair<long long, std::string>> keys;
    for (auto it = groups->begin(); it != groups->end(); ++it) {
        const std::string& key = it.key();
        char* end = nullptr;
        // strtoll reports overflow only through errno and never clears it, so an old value would
        // make a good key look bad.
        errno = 0;
        const long long n = std::strtoll(key.c_str(), &end, 10);
        // The empty key needs its own test: strtoll stops at once on the terminator, which the
        // `*end` test would take for a complete number.
        if (key.empty() || *end != '\0' || errno != 0 || n < -MAX_PAGE || n > MAX_PAGE) {
            error = "group key \"" + key + "\" is not a whole number";
            return nullptr;
        }
        keys.emplace_back(n, key);
    }
    // The JSON object yields its keys in text order, where "10" comes before "9"; sorting by
    // number fixes the surface order. Keys of equal value, such as "7" and "07", keep their text
    // order.
    std::stable_sort(keys.begin(), keys.end(), [](const auto& a, const auto& b) { return a.first < b.first; });

    auto mesh = std::make_shared<engine::Mesh>();
    for (const auto& [number, key] : keys) {
        const json& g = (*groups)[key];
        const std::string where = "group " + key;
        if (!g.is_object()) {
            error = where + ": expected an object";
            return nullptr;
        }
        std::vector<std::array<double, 4>> verts;
        if (g.contains("verts")) {
            if (!read_tuples(g["verts"], 3, verts, error)) {
                error = where + ".verts: " + error;
                return nullptr;
            }
        }
        // Comes before the page check and before add_surface, so a skipped group needs no valid
        // page and uses up no surface index.
        if (verts.empty() && step.skip_empty_groups) continue;
        if (verts.size() % 3 != 0) {
            error = where + ".verts: vertex count is not a multiple of 3";
            return nullptr;
        }
        int page = int(number);
        if (!step.page_from_key) {
            const auto p = g.contains("page") ? JsonChecks::exact_integer(g["page"], -MAX_PAGE, MAX_PAGE) : std::nullopt;
            if (!p) {
                error = where + ".page: expected a whole number";
                return nullptr;
            }
            page = int(*p);
        }
        const bool textured = page >= 0;
        const size_t n = verts.size();
        // A field that is absent is fine and leaves `out` empty. One that is present must have
        // exactly n entries, so an empty list fails for a group with vertices.
        auto per_vertex = [&](const char* field, int arity, std::vector<std::array<double, 4>>& out) {
            if (!g.contains(field)) return true;
            if (!read_tuples(g[field], arity, out, error)) {
                error = where + "." + field + ": " + error;
                return false;
            }
            if (out.size() != n) {
                error = where + "." + field + ": expected one entry per vertex";
                return false;
            }
            return true;
        };
        std::vector<std::array<double, 4>> uvs, cols, bones, weights;
        if (!per_vertex("uvs", 2, uvs) || !per_vertex("cols", 3, cols)) return nullptr;
        // Joints and weights are the skinned mesh's alone; other steps leave them out.
        if (step.skinned && (!per_vertex("bones", 4, bones) || !per_vertex("weights", 4, weights))) return nullptr;
        // Both are empty for steps that are not skinned, so this only catches a skinned group that
        // gives one without the other.
        if (bones.empty() != weights.empty()) {
            error = where + ": bones and weights come together";
            return nullptr;
        }

        engine::SurfaceArrays arrays;
        arrays.positions.reserve(n);
        for (const auto& v : verts) arrays.positions.emplace_back(float(v[0]), float(v[1]), float(v[2]));
        for (const auto& uv : uvs) arrays.uvs.emplace_back(float(uv[0]), float(uv[1]));
        for (const auto& c : cols) arrays.colors.push_back(encode_color(Vec3(float(c[0]), float(c[1]), float(c[2])), textured));
        for (const auto& b : bones) {
            glm::u16vec4 j(0);
            for (int c = 0; c < 4; ++c) {
                // All three tests must precede the cast: a uint16_t would wrap 65536 to 0 and cut
                // 2.5 to 2, binding the vertex to the wrong joint.
                if (b[size_t(c)] < 0 || b[size_t(c)] > MAX_JOINT_INDEX || std::trunc(b[size_t(c)]) != b[size_t(c)]) {
                    error = where + ".bones: joint indices must be whole numbers from 0 to 65535";
                    return nullptr;
                }
                j[c] = uint16_t(b[size_t(c)]);
            }
            arrays.joints.push_back(j);
        }
        for (const auto& w : weights) arrays.weights.emplace_back(float(w[0]), float(w[1]), float(w[2]), float(w[3]));
        // Vertices are not shared between triangles, so the index list just counts up: 6 vertices
        // give 0 to 5, two triangles.
        arrays.indices.resize(n);
        for (size_t i = 0; i < n; ++i) arrays.indices[i] = uint32_t(i);

        const std::string name = step.surface_prefix + std::to_string(page);
        // Taken before add_surface, when the count still equals the index the new surface will
        // get.
        const int index = mesh->surface_count();
        if (!mesh->add_surface(std::move(arrays), retro_material(page), name)) {
            error = where + ": inconsistent surface arrays";
            return nullptr;
        }
        if (surface_lines && !step.surface_label.empty()) {
            std::ostringstream line;
            // A group of 36 vertices on page 3 reads "mat_page_3 (12 tris)" after the label and
            // index.
            line << step.surface_label << index << ": " << step.surface_prefix << page << " (" << n / 3 << " tris)";
            surface_lines->push_back(line.str());
        }
    }
    return mesh;
}

// Writes a temporary file, reads it back, and only then swaps it in, so the previous mesh stays in
// place if an earlier stage fails. Each failure after the folder is made also removes the
// temporary file.
bool NativeResourceBuilder::save_mesh(const engine::Mesh& mesh, const std::string& output, std::string& error) {
    const fs::path file = fs::path(root_) / (output + ".wmesh");
    std::error_code ec;
    fs::create_directories(file.parent_path(), ec);
    if (ec) {
        error = "cannot create folder " + file.parent_path().string() + " (error " + std::to_string(ec.value()) + ": " +
                ec.message() + ")";
        return false;
    }
    const std::vector<uint8_t> bytes = engine::MeshFile::encode(mesh);
    // A view into `bytes`, not a copy: `bytes` has to stay alive and unchanged until the write and
    // the comparison are done.
    const std::string_view content(reinterpret_cast<const char*>(bytes.data()), bytes.size());
    const std::string temp = engine::CrashSafeFile::temp_path(file.string());
    if (!engine::CrashSafeFile::write_temp(file.string(), content)) {
        fs::remove(temp, ec);
        error = "cannot write " + temp;
        return false;
    }
    // What lies on disk must read back as the mesh built before it may replace the old file.
    const auto written = engine::resource_file::read_bytes(temp);
    const auto back = written ? engine::MeshFile::decode(*written, temp) : nullptr;
    // `back` is tested first because it is null whenever the read failed, which keeps `*written`
    // from being used empty.
    if (!back || *written != bytes || back->surface_count() != mesh.surface_count()) {
        fs::remove(temp, ec);
        error = "the written " + temp + " does not read back";
        return false;
    }
    if (!engine::CrashSafeFile::commit_temp(file.string())) {
        fs::remove(temp, ec);
        error = "cannot replace " + file.string();
        return false;
    }
    return true;
}

// Each failing path raises failures_ exactly where it is reported, so the returned bool adds
// nothing that run() has to count.
bool NativeResourceBuilder::run_step(const Step& step) {
    const auto source = first_existing(step.sources);
    if (!source) {
        if (!step.required) return true;   // optional sources: the step is skipped
        // The missing-source line is printed as it stands ("Cannot open tovik_data.json").
        ++failures_;
        print(step.missing_message.empty() ? "Cannot open " + step.sources.front() : step.missing_message, true);
        return false;
    }
    const auto text = engine::resource_file::read_text((fs::path(root_) / *source).string());
    if (!text) return fail("cannot read " + *source);
    std::string why;
    const std::optional<json> parsed = engine::JsonAccess::parse_quietly(*text, &why, engine::DataLimits::RESOURCE_BYTES);
    if (!parsed) return fail(*source + " is not valid JSON (" + why + ")");
    const json& data = *parsed;

    std::string error;
    std::vector<std::string> lines;
    // retro_material can only signal a bad texture through this counter, as the mesh itself still
    // comes back non-null.
    const int failures_before = failures_;
    auto mesh = mesh_from_export_data(data, step, error, &lines);
    if (!mesh) return fail(*source + ": " + error);
    // Already counted and printed, so no second fail(). Leaving here also keeps a mesh with a
    // missing texture from replacing the saved one.
    if (failures_ != failures_before) return false;   // a texture that could not be read
    for (const std::string& line : lines) print(line);

    // A skinned mesh stays in export space: the joint palette maps export-space vertices to the world.
    if (!step.skinned) mesh = GameSpace::mesh_from_export(*mesh);

    if (!save_mesh(*mesh, step.output, error)) return fail("saving " + step.output + " failed: " + error);
    print("-> Saved " + step.output + ".wmesh" + (step.character.empty() ? "" : " (" + step.character + ")") +
          " successfully!");
    if (step.skinned) {
        std::error_code ec;
        // Only a notice that the clip file is present; this step neither reads nor writes it.
        if (fs::is_regular_file(fs::path(root_) / WOLF_CLIPS, ec)) print(std::string("-> Preserved authentic ") + WOLF_CLIPS + "!");
    }
    return true;
}

int NativeResourceBuilder::run(const std::vector<std::string>& only_steps) {
    const std::string rule(BANNER_WIDTH, '=');
    print(rule);
    print("=== Woolbane native resource build ===");
    print(rule);
    // Reset before the names are checked, so that unknown names count and the builder can be run
    // again.
    failures_ = 0;
    const auto steps = default_steps();
    for (const std::string& name : only_steps) {
        const bool known = std::any_of(steps.begin(), steps.end(), [&](const Step& s) { return s.name == name; });
        // An unknown name makes the whole run return 1, yet the known steps are still built.
        if (!known) fail("unknown step \"" + name + "\"");
    }
    for (const Step& step : steps) {
        // An empty list means all steps. Otherwise the names only filter: the order stays that of
        // default_steps, and a name given twice runs once.
        if (!only_steps.empty() && std::find(only_steps.begin(), only_steps.end(), step.name) == only_steps.end()) continue;
        // The result is dropped on purpose: a failed step does not keep later ones from running,
        // and failures_ decides the outcome at the end.
        run_step(step);
    }
    if (failures_ > 0) {
        print(std::to_string(failures_) + " failure(s): not every resource was built", true);
        return 1;
    }
    print(rule);
    print("=== ALL RESOURCES BUILT AND SAVED SUCCESSFULLY ===");
    print(rule);
    return 0;
}

}  // namespace woolbane
