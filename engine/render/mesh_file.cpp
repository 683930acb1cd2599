// Reading and writing ".wmesh" files.
#include "engine/render/mesh_file.h"

#include <cstring>

#include "engine/core/log.h"
#include "engine/render/binary_io.h"
#include "engine/render/material_codec.h"
#include "engine/render/resource_file.h"

namespace engine {

namespace {
// Turns meshes into bytes and back, with save and load adding the file access. encode and decode
// walk the same sequence: a header, then for each surface its name, optional shader material,
// counts, array mask and arrays, so a change to one needs the same change in the other. decode
// gives up at the first inconsistency and returns no partial mesh. The bit values here are written
// to files, so renumbering them would make existing files read wrongly.
enum ArrayBit : uint32_t {
    NORMALS = 1u << 0, TANGENTS = 1u << 1, UVS = 1u << 2, COLORS = 1u << 3,
    JOINTS = 1u << 4, WEIGHTS = 1u << 5, CUSTOM0 = 1u << 6,
};
// Bits 0 to 6, one for each ArrayBit; a new bit must be added here too, or decode refuses the
// files that use it.
constexpr uint32_t KNOWN_BITS = 0x7f;
constexpr uint32_t MAX_SURFACES = 4096;

// A surface with only normals and uvs gives 1 | 4 = 5. Positions and indices have no bit because
// their counts are stored directly.
uint32_t mask_of(const SurfaceArrays& a) {
    uint32_t m = 0;
    if (!a.normals.empty()) m |= NORMALS;
    if (!a.tangents.empty()) m |= TANGENTS;
    if (!a.uvs.empty()) m |= UVS;
    if (!a.colors.empty()) m |= COLORS;
    if (!a.joints.empty()) m |= JOINTS;
    if (!a.weights.empty()) m |= WEIGHTS;
    if (!a.custom0.empty()) m |= CUSTOM0;
    return m;
}
}  // namespace

std::vector<uint8_t> MeshFile::encode(const Mesh& mesh) {
    ByteWriter out;
    out.raw(MAGIC, 4);
    out.u32(VERSION);
    out.u32(uint32_t(mesh.surface_count()));
    for (const Surface& s : mesh.surfaces()) {
        const SurfaceArrays& a = s.arrays;
        out.str(s.name);
        // The cast yields null both for no material and for a material of another type, so both
        // are stored as having none.
        auto* sm = dynamic_cast<const ShaderMaterial*>(s.material.get());
        out.u8(sm ? 1 : 0);
        if (sm) material_codec::write(out, *sm);
        // This one count serves every per-vertex array when reading, which relies on each array
        // being empty or exactly this long.
        out.u32(uint32_t(a.positions.size()));
        out.u32(uint32_t(a.indices.size()));
        out.u32(mask_of(a));
        out.array(a.positions);
        out.array(a.normals);
        out.array(a.tangents);
        out.array(a.uvs);
        out.array(a.colors);
        out.array(a.joints);
        out.array(a.weights);
        out.array(a.custom0);
        out.array(a.indices);
    }
    return std::move(out.bytes());
}

std::shared_ptr<Mesh> MeshFile::decode(const std::vector<uint8_t>& bytes, const std::string& source) {
    auto fail = [&](const std::string& why) -> std::shared_ptr<Mesh> {
        Log::warning("MeshFile: " + source + " is not a valid mesh: " + why);
        return nullptr;
    };
    ByteReader in(bytes.data(), bytes.size());
    char magic[4] = {};
    uint32_t version = 0, surfaces = 0;
    if (!in.raw(magic, 4) || std::memcmp(magic, MAGIC, 4) != 0) return fail("bad magic");
    if (!in.u32(version) || version != VERSION) return fail("unsupported version " + std::to_string(version));
    if (!in.u32(surfaces) || surfaces > MAX_SURFACES) return fail("bad surface count");
    auto mesh = std::make_shared<Mesh>();
    for (uint32_t i = 0; i < surfaces; ++i) {
        std::string where = "surface " + std::to_string(i);
        std::string name;
        uint8_t has_material = 0;
        if (!in.str(name) || !in.u8(has_material) || has_material > 1) return fail(where + " header cut short");
        std::shared_ptr<ShaderMaterial> material;
        if (has_material) {
            std::string error;
            material = material_codec::read(in, error);
            if (!material) return fail(where + ": " + error);
        }
        uint32_t vertices = 0, indices = 0, mask = 0;
        if (!in.u32(vertices) || !in.u32(indices) || !in.u32(mask)) return fail(where + " counts cut short");
        // An unknown bit would announce an array the reader cannot size, and everything after it
        // would be read from the wrong place.
        if (mask & ~KNOWN_BITS) return fail(where + " has unknown arrays");
        SurfaceArrays a;
        // With mask 5 and 24 vertices, normals and uvs read 24 entries each and the other optional
        // arrays read 0.
        auto n = [&](uint32_t bit) { return (mask & bit) ? vertices : 0u; };
        // The chain must keep encode's order; it stops at the first array that fails.
        bool ok = in.array(a.positions, vertices) && in.array(a.normals, n(NORMALS)) &&
                  in.array(a.tangents, n(TANGENTS)) && in.array(a.uvs, n(UVS)) && in.array(a.colors, n(COLORS)) &&
                  in.array(a.joints, n(JOINTS)) && in.array(a.weights, n(WEIGHTS)) &&
                  in.array(a.custom0, n(CUSTOM0)) && in.array(a.indices, indices);
        if (!ok) return fail(where + " arrays cut short");
        // Arrays of the right length can still hold an index past the vertices, which only this
        // check finds.
        std::string error = a.validate();
        if (!error.empty()) return fail(where + ": " + error);
        mesh->add_surface(std::move(a), material, std::move(name));
    }
    // Leftover bytes mean the counts and the content disagree, so the whole mesh is refused even
    // though its surfaces were read.
    if (!in.at_end()) return fail("trailing bytes after the last surface");
    mesh->set_resource_path(source);
    return mesh;
}

bool MeshFile::save(const Mesh& mesh, const std::string& path) {
    if (!resource_file::write_bytes(path, encode(mesh))) {
        Log::warning("MeshFile: cannot write " + path);
        return false;
    }
    return true;
}

std::shared_ptr<Mesh> MeshFile::load(const std::string& path) {
    auto resolved = resource_file::resolve(path, ResourceKind::Mesh);
    // An unresolved path and an unreadable file both end up as nullopt and share one warning;
    // decode reports bad content itself.
    auto bytes = resolved ? resource_file::read_bytes(*resolved) : std::nullopt;
    if (!bytes) {
        Log::warning("MeshFile: cannot read mesh " + path);
        return nullptr;
    }
    return decode(*bytes, *resolved);
}

}  // namespace engine
