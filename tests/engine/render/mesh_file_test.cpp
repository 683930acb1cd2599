// The .wmesh format: round trip of every array and material parameter, and rejection of damaged files.
#include <gtest/gtest.h>

#include <cstring>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_file.h"
#include "engine/render/shader_material.h"
#include "engine/render/texture_cache.h"
#include "support/test_paths.h"

using namespace engine;

namespace {

// Builds meshes in memory, encodes them, and checks that decoding gives back equal data or refuses
// damaged bytes with a warning. sample_mesh feeds the round trip, cache and truncation tests; it
// loads its texture through TextureCache, so the fixture has to write the PNG first. The
// corruption test uses a much smaller mesh instead, whose byte offsets can be counted by hand. The
// last test leaves files aside and checks the rules Mesh applies to its arrays.
std::shared_ptr<Mesh> sample_mesh(const std::string& texture_path) {
    auto opaque = ShaderMaterial::create("shaders/retro_opaque");
    opaque->set_shader_parameter("is_textured", true);
    opaque->set_shader_parameter("vertex_color_scale", 255.0f / 128.0f);
    opaque->set_shader_parameter("page", 3);
    opaque->set_shader_parameter("original_tint_color", Vec3(0.1f, 0.2f, 0.3f));
    opaque->set_shader_parameter("tint", Color(1, 0.5f, 0.25f, 1));
    opaque->set_shader_parameter("offset", Vec2(2, 3));
    opaque->set_shader_parameter("albedo_texture", TextureRef(TextureCache::load(texture_path)));
    // Only one matrix is given; the round trip later expects 32, with slot 0 holding this
    // translation and slot 31 the identity.
    opaque->set_shader_parameter("legacy_joint_palette", std::vector<Mat4>{glm::translate(Mat4(1.0f), Vec3(1, 2, 3))});
    auto blend = ShaderMaterial::create("shaders/retro_blend");
    blend->set_render_priority(1);

    auto mesh = std::make_shared<Mesh>();
    SurfaceArrays a;
    a.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}, {1, 1, 0}};
    a.normals = {{0, 0, 1}, {0, 0, 1}, {0, 0, 1}, {0, 0, 1}};
    a.tangents = {Vec4(1, 0, 0, 1), Vec4(1, 0, 0, 1), Vec4(1, 0, 0, 1), Vec4(1, 0, 0, 1)};
    a.uvs = {{0, 0}, {1, 0}, {0, 1}, {1, 1}};
    a.colors = {Color(1), Color(0.5f), Color(0.25f), Color(0, 0, 0, 1)};
    // Joint 31 on the last vertex is the highest slot of a 32-matrix palette, so the top of the
    // index range is written too.
    a.joints = {glm::u16vec4(0), glm::u16vec4(1, 0, 0, 0), glm::u16vec4(2, 0, 0, 0), glm::u16vec4(31, 0, 0, 0)};
    a.weights = {Vec4(1, 0, 0, 0), Vec4(1, 0, 0, 0), Vec4(1, 0, 0, 0), Vec4(1, 0, 0, 0)};
    a.custom0 = {Vec4(0), Vec4(1, 0, 0, 0), Vec4(2, 0, 0, 0), Vec4(31, 0, 0, 0)};
    a.indices = {0, 1, 2, 2, 1, 3};
    EXPECT_TRUE(mesh->add_surface(a, opaque, "mat_page_3"));
    MeshBuilder b;
    b.add_box(Vec3(0), Vec3(1));
    EXPECT_TRUE(b.commit(*mesh, blend, "mat_page_11"));
    // The sparse case: positions only, no indices, a null material and an empty name. It covers an
    // absent value for the optional parts of a surface.
    SurfaceArrays bare;
    bare.positions = {{0, 0, 0}, {0, 0, 1}, {1, 0, 0}};
    EXPECT_TRUE(mesh->add_surface(bare, nullptr, ""));
    return mesh;
}

// Gives each test its own directory and a real 4 x 2 PNG in it. The ASSERT in SetUp keeps the test
// body from running when the picture can't be written.
class MeshFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        texture_path_ = dir_.file("page_3.png");
        Image img(4, 2, 0x336699ffu);
        ASSERT_TRUE(img.save_png(texture_path_));
    }
    testing_support::TempDir dir_;
    std::string texture_path_;
};

TEST_F(MeshFileTest, RoundTripKeepsSurfacesArraysAndMaterials) {
    auto mesh = sample_mesh(texture_path_);
    std::string path = dir_.file("model.wmesh");
    ASSERT_TRUE(MeshFile::save(*mesh, path));
    auto back = MeshFile::load(dir_.file("model"));   // extension-less, as data names meshes
    ASSERT_TRUE(back);
    ASSERT_EQ(back->surface_count(), 3);
    EXPECT_EQ(back->surface(0).name, "mat_page_3");
    EXPECT_EQ(back->surface(1).name, "mat_page_11");
    const SurfaceArrays& a = back->surface(0).arrays;
    const SurfaceArrays& o = mesh->surface(0).arrays;
    // These comparisons are exact, with no float tolerance, so the format has to store array
    // values without loss.
    EXPECT_EQ(a.positions, o.positions);
    EXPECT_EQ(a.normals, o.normals);
    EXPECT_EQ(a.tangents, o.tangents);
    EXPECT_EQ(a.uvs, o.uvs);
    EXPECT_EQ(a.colors, o.colors);
    EXPECT_EQ(a.joints, o.joints);
    EXPECT_EQ(a.weights, o.weights);
    EXPECT_EQ(a.custom0, o.custom0);
    EXPECT_EQ(a.indices, o.indices);
    EXPECT_EQ(back->surface(1).arrays.positions, mesh->surface(1).arrays.positions);
    EXPECT_TRUE(back->surface(2).arrays.normals.empty());
    EXPECT_FALSE(back->surface(2).material);
    EXPECT_EQ(back->triangle_count(), mesh->triangle_count());

    // The surface holds a base material pointer; the cast gives null for another kind, and the
    // ASSERT stops before it is used. m0 is borrowed from back, which must stay alive.
    auto* m0 = dynamic_cast<ShaderMaterial*>(back->surface(0).material.get());
    ASSERT_TRUE(m0);
    EXPECT_EQ(m0->shader_path(), "shaders/retro_opaque");
    EXPECT_TRUE(m0->get_bool("is_textured"));
    EXPECT_FLOAT_EQ(m0->get_float("vertex_color_scale"), 255.0f / 128.0f);
    // std::get<int> throws if the value came back as a float, so this checks the stored type as
    // well as the number. get_float would convert and hide the difference.
    EXPECT_EQ(std::get<int>(*m0->shader_parameter("page")), 3);
    EXPECT_EQ(std::get<Vec3>(*m0->shader_parameter("original_tint_color")), Vec3(0.1f, 0.2f, 0.3f));
    EXPECT_EQ(m0->get_color("tint"), Color(1, 0.5f, 0.25f, 1));
    EXPECT_EQ(std::get<Vec2>(*m0->shader_parameter("offset")), Vec2(2, 3));
    auto tex = m0->get_texture("albedo_texture");
    ASSERT_TRUE(tex);
    // The texture comes back by its path, so the file has to exist at the same place when the mesh
    // is loaded.
    EXPECT_EQ(tex->resource_path(), texture_path_);
    EXPECT_EQ(tex->width(), 4);
    const auto& palette = std::get<std::vector<Mat4>>(*m0->shader_parameter("legacy_joint_palette"));
    ASSERT_EQ(palette.size(), 32u);
    EXPECT_EQ(palette[0][3], Vec4(1, 2, 3, 1));
    EXPECT_EQ(palette[31], Mat4(1.0f));
    EXPECT_EQ(back->surface(1).material->render_priority(), 1);
}

TEST_F(MeshFileTest, CacheSharesOneMeshPerPath) {
    auto mesh = sample_mesh(texture_path_);
    ASSERT_TRUE(MeshFile::save(*mesh, dir_.file("shared.wmesh")));
    auto a = MeshCache::load(dir_.file("shared"));
    auto b = MeshCache::load(dir_.file("shared.wmesh"));
    // Checked before comparing, since two failed loads would be equal null pointers. The next line
    // compares addresses, so a and b must be the same object although one path has the extension
    // and the other does not.
    ASSERT_TRUE(a);
    EXPECT_EQ(a, b);
    LogCapture log;
    EXPECT_FALSE(MeshCache::load(dir_.file("missing")));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "missing"));
}

TEST_F(MeshFileTest, EveryTruncationIsRejectedWithAWarning) {
    std::vector<uint8_t> bytes = MeshFile::encode(*sample_mesh(texture_path_));
    // Tries each length from 0, the empty buffer, to one byte less than the whole, so a cut inside
    // any field or array is covered. The cost grows with the square of the encoded size, a reason
    // to keep sample_mesh small.
    for (size_t n = 0; n < bytes.size(); ++n) {
        std::vector<uint8_t> cut(bytes.begin(), bytes.begin() + long(n));
        LogCapture log;
        EXPECT_FALSE(MeshFile::decode(cut, "cut.wmesh")) << "prefix of " << n << " bytes";
        EXPECT_TRUE(log.contains(LogLevel::Warning, "cut.wmesh")) << n;
    }
    // The full buffer must still decode; otherwise a decoder that refused everything would pass
    // the loop.
    EXPECT_TRUE(MeshFile::decode(bytes, "whole.wmesh"));
}

TEST_F(MeshFileTest, CorruptFieldsAreRejected) {
    // A one-surface mesh without material: magic(4) version(4) count(4) name(4+0) has_material(1)
    // vertices(4) indices(4) mask(4) then the arrays.
    Mesh mesh;
    SurfaceArrays a;
    a.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    a.indices = {0, 1, 2};
    ASSERT_TRUE(mesh.add_surface(a));
    // The unchanged buffer has to decode first, so that each later refusal comes from the one
    // field that was altered.
    const std::vector<uint8_t> good = MeshFile::encode(mesh);
    ASSERT_TRUE(MeshFile::decode(good, "good"));
    // Takes the buffer by value, so good stays intact for the next case. memcpy is needed because
    // offsets such as 17 are not multiples of 4; it writes the value in the byte order of the
    // host.
    auto put_u32 = [](std::vector<uint8_t> b, size_t at, uint32_t v) {
        std::memcpy(b.data() + at, &v, 4);
        return b;
    };
    // The indices are the last array: three of 4 bytes each make the final 12 bytes. Adding 8
    // reaches the third index, where the value 2 becomes 3, one past the last of three vertices.
    const size_t index_data = good.size() - 12;
    struct Case { const char* what; std::vector<uint8_t> bytes; const char* reason; };
    // Offsets follow the layout above: the empty name takes only its 4-byte length at 12,
    // has_material is at 16, the vertex count at 17, the index count at 21 and the mask at 25. A
    // surface count of 2 passes the count check and fails as cut short, because the data ends
    // after the first surface. Changing the layout means recounting these numbers.
    std::vector<Case> cases = {
        {"magic", put_u32(good, 0, 0x584f4f46), "bad magic"},
        {"version", put_u32(good, 4, 2), "unsupported version"},
        {"surface count", put_u32(good, 8, 0xffffffffu), "bad surface count"},
        {"missing surface", put_u32(good, 8, 2), "cut short"},
        {"name length", put_u32(good, 12, 0x7fffffff), "cut short"},
        {"vertex count", put_u32(good, 17, 0x10000000), "cut short"},
        {"unknown array", put_u32(good, 25, 1u << 12), "unknown arrays"},
        {"index past vertices", put_u32(good, index_data + 8, 3), "past the"},
    };
    // One extra byte after a complete mesh: everything before it parses, so only a check for
    // leftover bytes can refuse it.
    auto trailing = good;
    trailing.push_back(0);
    cases.push_back({"trailing", trailing, "trailing"});
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_FALSE(MeshFile::decode(c.bytes, "bad.wmesh")) << c.what;
        EXPECT_TRUE(log.contains(LogLevel::Warning, c.reason)) << c.what;
    }
}

TEST(MeshTest, InconsistentArraysAreRefusedAndTrianglesFollowIndices) {
    Mesh mesh;
    SurfaceArrays bad;
    bad.positions = {{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    // One uv for three positions. The surface must be refused as a whole, leaving the count at 0,
    // and the warning names the array at fault.
    bad.uvs = {{0, 0}};
    LogCapture log;
    EXPECT_FALSE(mesh.add_surface(bad));
    EXPECT_TRUE(log.contains(LogLevel::Warning, "uvs"));
    EXPECT_EQ(mesh.surface_count(), 0);

    SurfaceArrays quad;
    quad.positions = {{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}};
    quad.indices = {0, 1, 2, 0, 2, 3};
    SurfaceArrays loose;   // no indices: vertices in threes, the leftover ignored
    loose.positions = {{5, 0, 0}, {6, 0, 0}, {5, 1, 0}, {9, 9, 9}};
    ASSERT_TRUE(mesh.add_surface(quad));
    ASSERT_TRUE(mesh.add_surface(loose));
    // The quad gives two triangles from its six indices and the loose surface one, as 4 / 3 = 1.
    // Surfaces come in the order added, so faces[1] is (0, 2, 3) of the quad, ending at (0, 1, 0),
    // and faces[2] starts at (5, 0, 0).
    auto faces = mesh.triangles();
    ASSERT_EQ(faces.size(), 3u);
    EXPECT_EQ(faces[1].c, Vec3(0, 1, 0));
    EXPECT_EQ(faces[2].a, Vec3(5, 0, 0));
    // Bounds cover vertices, not triangles: the leftover (9, 9, 9) is in no face but still sets
    // the far corner.
    Aabb box = mesh.aabb();
    EXPECT_EQ(box.position, Vec3(0));
    EXPECT_EQ(box.end(), Vec3(9, 9, 9));
    // A copy has the same geometry but its own id, so the two can be told apart.
    auto copy = mesh.duplicate();
    EXPECT_NE(copy->id(), mesh.id());
    EXPECT_EQ(copy->triangle_count(), 3u);
}

}  // namespace
