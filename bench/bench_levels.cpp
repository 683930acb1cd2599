// The level build against the time to parse the files it reads. A generated level of 100,000 entity
// records, 1,000 of them plain models of two model folders (a rigged one and a static one), is built
// headless with the game's own classes; BM_ParseLevelFiles reads and parses the same files once
// (the level's data files and each model folder's rig and scene). Compare the two: the build should
// stay within twice the parse.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "models/model_rig.h"
#include "bench/bench_content.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
#include "engine/render/clip_library.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_file.h"
#include "engine/render/shader_material.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_tree.h"
#include "game/register_game_classes.h"
#include "levels/imported_level.h"

namespace {

namespace fs = std::filesystem;

// A class that no capability builds, so that its records become plain models (the game's own classes,
// such as the shark of class 50, bring behaviour the bench does not measure).
constexpr int PLAIN_MODEL_CLASS = 999;
using nlohmann::json;

constexpr int RECORDS = 100'000;
constexpr int MODELS = 1'000;
constexpr int RIG_JOINTS = 20;
constexpr int BOXES_PER_JOINT = 6;   // a body of boxes, like the demo's models
constexpr const char* LEVEL = "assets/levels/lvl_bench";
constexpr const char* DATA_FILES[] = {"manifest.json", "entities.json", "solid_boxes.json", "mechanics.json",
                                      "checkpoints.json", "goals.json"};
constexpr const char* MODEL_DIRS[] = {"assets/models/rigged", "assets/models/plain"};

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A model folder: its rig, a mesh of boxes (bound to its joints when rigged), its clips and scene.
void write_model(const fs::path& root, const std::string& dir, bool rigged) {
    woolbane::ModelRig rig;
    rig.is_static = !rigged;
    engine::MeshBuilder mesh;
    woolbane::RigSurface surface;
    const int joints = rigged ? RIG_JOINTS : 1;
    for (int j = 0; j < joints; ++j) {
        if (rigged) rig.joints.push_back({j - 1, engine::Vec3(0, j == 0 ? 0.5f : 0.05f, 0)});
        for (int b = 0; b < BOXES_PER_JOINT; ++b) {
            if (rigged) mesh.set_joint(j);
            const size_t first = mesh.arrays().positions.size();
            mesh.add_box(engine::Vec3(0.02f * float(b), 0.05f * float(j), 0), engine::Vec3(0.04f));
            for (size_t v = first; v < mesh.arrays().positions.size(); ++v) {
                surface.verts.push_back(mesh.arrays().positions[v]);
                if (rigged) surface.bones.push_back(j);
            }
        }
    }
    rig.surfaces["0"] = surface;
    if (!rigged) rig.raw_collision_boxes = {{engine::Vec3(-20, -40, -20), engine::Vec3(20, 0, 20)}};
    engine::ClipLibrary clips;
    if (rigged) {
        engine::Clip stand;
        stand.name = "stand";
        stand.duration = 2.0f;
        for (int j = 0; j < joints; ++j) {
            engine::JointTrack track;
            char name[16];
            std::snprintf(name, sizeof name, "joint_%02d", j);
            track.joint = name;
            track.rotation.times = {0.0f, 1.0f, 2.0f};
            track.rotation.values = {engine::Quat(1, 0, 0, 0), engine::Quat(0.99f, 0.1f, 0, 0), engine::Quat(1, 0, 0, 0)};
            stand.tracks.push_back(track);
        }
        clips.add_clip(stand);
        woolbane::RigClip clip;
        clip.duration = 2.0;
        rig.animations["stand"] = clip;
    }
    auto built = mesh.build(engine::ShaderMaterial::create("shaders/retro_opaque"), "mat_page_-1");
    engine::MeshFile::save(*built, (root / dir / "worn.wmesh").string());
    if (rigged) clips.save((root / dir / "animations.wclips").string());
    write(root / dir / "worn_data.json", woolbane::ModelRig::to_json(rig).dump());
    write(root / dir / "worn.scene.json",
          json{{"type", "OriginalCinematicActor"}, {"name", "Model"}, {"settings", {{"asset_directory", dir}}}}.dump());
}

// The level: 1,000 plain models (half rigged with a looping idle, half static) among 99,000 logic
// records, which the build reads and counts but never makes.
void write_level(const fs::path& root) {
    const fs::path data = root / LEVEL / "data";
    write(data / "manifest.json",
          json{{"level", "lvl_bench"},
               {"models", {{"1", {{"directory", MODEL_DIRS[0]}, {"idle", "stand"}}}, {"2", {{"directory", MODEL_DIRS[1]}, {"idle", ""}}}}},
               {"spawn", {{"pos", {0, 0, 0}}, {"rot", {0, 0, 0}}}},
               {"collision_triangles", 0}}
              .dump());
    std::string entities = "[";
    for (int i = 0; i < RECORDS; ++i) {
        const bool model = i % (RECORDS / MODELS) == 0;
        const int model_res = model ? 1 + (i / (RECORDS / MODELS)) % 2 : 1;
        json record = {{"class_id", model ? PLAIN_MODEL_CLASS : 19}, {"class_name", model ? "Prop" : "Logic"}, {"model_res", model_res},
                       {"res", i}, {"pos", {float(i % 100), 0, float(i / 100 % 100)}}, {"rot", {0, 1024, 0}},
                       {"props", {{"0x0", i}, {"0x4", 1}}}};
        if (i) entities += ",\n";
        entities += record.dump();
    }
    write(data / "entities.json", entities + "]");
    write(data / "solid_boxes.json", "[]");
    write(data / "mechanics.json", "{}");
    write(data / "checkpoints.json", R"({"entries": []})");
    write(data / "goals.json", "[]");
}

const bench_support::BenchContent& content() {
    static const bench_support::BenchContent c("bench-levels", [](const fs::path& root) {
        for (int m = 0; m < 2; ++m) write_model(root, MODEL_DIRS[m], m == 0);
        write_level(root);
    });
    return c;
}

void BM_ParseLevelFiles(benchmark::State& state) {
    content();
    for (auto _ : state) {
        std::vector<json> parsed;
        for (const char* file : DATA_FILES) {
            const std::string path = std::string(LEVEL) + "/data/" + file;
            auto text = engine::ResourceFS::read_text(path, engine::DataLimits::LEVEL_DATA_BYTES);
            parsed.push_back(std::move(*engine::JsonAccess::parse_quietly(*text, nullptr, engine::DataLimits::LEVEL_DATA_BYTES)));
        }
        for (const char* dir : MODEL_DIRS) {
            for (const char* file : {"/worn_data.json", "/worn.scene.json"}) {
                auto text = engine::ResourceFS::read_text(std::string(dir) + file);
                parsed.push_back(std::move(*engine::JsonAccess::parse_quietly(*text, nullptr)));
            }
        }
        benchmark::DoNotOptimize(parsed.data());
        state.PauseTiming();   // like the build's, the parsed values are freed outside the timing
        parsed.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ParseLevelFiles)->Unit(benchmark::kMillisecond);

void BM_BuildLevel(benchmark::State& state) {
    content();
    size_t made = 0;
    for (auto _ : state) {
        auto root = std::make_unique<woolbane::ImportedLevel>();
        root->asset_directory = LEVEL;
        woolbane::ImportedLevel* level = root.get();
        auto tree = std::make_unique<engine::SceneTree>();
        tree->set_current_scene(std::move(root));   // the whole build runs here
        made = level->child_count();
        state.PauseTiming();   // freeing the level is not part of the build
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["children"] = double(made);
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond);

}  // namespace
