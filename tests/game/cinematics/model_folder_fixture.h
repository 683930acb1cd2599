#pragma once
// Test helper: a model folder in a temporary directory, made from a rig fixture under
// tests/fixtures/models/ plus a small mesh (one triangle per joint) and clip library built here.
#include <filesystem>
#include <string>

#include "engine/io/resource_fs.h"
#include "engine/render/clip_library.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_file.h"
#include "engine/render/shader_material.h"
#include "support/test_paths.h"

namespace model_fixture {

// The clip "bend" turns joint_01 about y from 0 to 90 degrees over its 2 s; "flat" carries the same
// keys with a length of 0; "still" holds the rest.
inline engine::ClipLibrary bend_library() {
    engine::ClipLibrary library;
    engine::Clip bend;
    bend.name = "bend";
    bend.duration = 2.0f;
    engine::JointTrack track;
    track.joint = "joint_01";
    track.rotation.times = {0.0f, 2.0f};
    track.rotation.values = {engine::Quat(1, 0, 0, 0),
                             engine::math::basis_to_quat(engine::math::basis_from_axis_angle({0, 1, 0}, engine::PI / 2))};
    bend.tracks.push_back(track);
    library.add_clip(bend);
    engine::Clip flat = bend;   // the same turn, but a length of 0
    flat.name = "flat";
    flat.duration = 0.0f;
    library.add_clip(flat);
    engine::Clip still;
    still.name = "still";
    still.duration = 0.5f;
    library.add_clip(still);
    return library;
}

// Writes <dir>/worn_data.json (copied from the fixture), worn.wmesh and, for rigs, animations.wclips.
inline std::string make_folder(const testing_support::TempDir& temp, const std::string& fixture, int joints) {
    namespace fs = std::filesystem;
    // Paths here are plain files: the resource tree must not be mounted.
    if (engine::ResourceFS::initialized()) engine::ResourceFS::shutdown();
    const std::string dir = temp.file(fixture);
    fs::create_directories(dir);
    fs::copy_file(testing_support::fixture("models/" + fixture + "/worn_data.json"), dir + "/worn_data.json",
                  fs::copy_options::overwrite_existing);
    engine::MeshBuilder builder;
    for (int j = 0; j < std::max(joints, 1); ++j) {
        if (joints > 0) builder.set_joint(j);
        builder.add_vertex({0, float(j), 0});
        builder.add_vertex({0.1f, float(j), 0});
        builder.add_vertex({0, float(j) + 0.1f, 0});
    }
    auto mesh = builder.build(engine::ShaderMaterial::create("shaders/retro_opaque"), "mat_page_-1");
    engine::MeshFile::save(*mesh, dir + "/worn.wmesh");
    if (joints > 0) bend_library().save(dir + "/animations.wclips");
    return dir;
}

}  // namespace model_fixture
