// The level build against its parse when entity names repeat. A generated level of 100,000 entity
// records, half of them with names of their own and half sharing one ("Prop_7": each new one built
// is renamed to the next free number). 4,000 of them (2,000 of the shared name) are plain marker
// objects, which the build makes; the others are logic records, which it reads and counts but never
// makes. BM_ParseLevelFiles reads and parses the files the build reads (the level's data files and
// the marker's scene). The build should stay within twice the parse, as it does for a level of
// distinct names (bench_levels). BM_BuildOneName builds a second level: 4,000 markers all of one
// name, which took over a minute when each clash was settled by scanning the siblings.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <fstream>
#include <optional>
#include <unistd.h>

#include <nlohmann/json.hpp>

#include "bench/bench_content.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/io/user_data.h"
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
constexpr int BUILT_EVERY = 50;                // records i with i % 50 < 2 are built: 4,000
constexpr int ONE_NAME_RECORDS = 4'000;
constexpr int SHARED_RES = 7;                  // the odd records' one name: "Prop_7"
constexpr int DISTINCT_RES_BASE = 1'000'000;   // the even records' own names, clear of the renamed ones
constexpr const char* LEVEL = "assets/levels/lvl_names";
constexpr const char* ONE_NAME_LEVEL = "assets/levels/lvl_one_name";
constexpr const char* MARKER_DIR = "assets/models/marker";
constexpr const char* DATA_FILES[] = {"manifest.json", "entities.json", "solid_boxes.json", "mechanics.json",
                                      "checkpoints.json", "goals.json"};

void write(const fs::path& path, const std::string& text) {
    fs::create_directories(path.parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// A level's data files; `record(i)` gives the entity records, until it gives none.
template <typename Record>
void write_level(const fs::path& root, const char* level, Record&& record) {
    const fs::path data = root / level / "data";
    write(data / "manifest.json", json{{"level", fs::path(level).filename().string()},
                                       {"models", {{"1", {{"directory", MARKER_DIR}, {"idle", ""}}}}},
                                       {"spawn", {{"pos", {0, 0, 0}}, {"rot", {0, 0, 0}}}},
                                       {"collision_triangles", 0}}
                                      .dump());
    std::string entities = "[";
    for (int i = 0;; ++i) {
        const std::optional<json> r = record(i);
        if (!r) break;
        if (i) entities += ",\n";
        entities += r->dump();
    }
    write(data / "entities.json", entities + "]");
    write(data / "solid_boxes.json", "[]");
    write(data / "mechanics.json", "{}");
    write(data / "checkpoints.json", R"({"entries": []})");
    write(data / "goals.json", "[]");
}

json entity(int i, int res, bool built) {
    return json{{"class_id", built ? PLAIN_MODEL_CLASS : 19}, {"class_name", built ? "Prop" : "Logic"}, {"model_res", 1}, {"res", res},
                {"pos", {float(i % 100), 0, float(i / 100 % 100)}}, {"rot", {0, 1024, 0}}, {"props", {{"0x0", i}, {"0x4", 1}}}};
}

void write_levels(const fs::path& root) {
    write(root / MARKER_DIR / "worn.scene.json", json{{"type", "Node3D"}, {"name", "Marker"}}.dump());
    write_level(root, LEVEL, [](int i) -> std::optional<json> {
        if (i == RECORDS) return std::nullopt;
        return entity(i, i % 2 ? SHARED_RES : DISTINCT_RES_BASE + i, i % BUILT_EVERY < 2);
    });
    write_level(root, ONE_NAME_LEVEL, [](int i) -> std::optional<json> {
        if (i == ONE_NAME_RECORDS) return std::nullopt;
        return entity(i, SHARED_RES, true);
    });
}

const bench_support::BenchContent& content() {
    static const bench_support::BenchContent c("bench-level-names", [](const fs::path& root) { write_levels(root); });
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
        auto scene = engine::ResourceFS::read_text(std::string(MARKER_DIR) + "/worn.scene.json");
        parsed.push_back(std::move(*engine::JsonAccess::parse_quietly(*scene, nullptr)));
        benchmark::DoNotOptimize(parsed.data());
        state.PauseTiming();   // like the build's, the parsed values are freed outside the timing
        parsed.clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ParseLevelFiles)->Unit(benchmark::kMillisecond);

// Builds `level` once per round; `last` is a child the build must have made.
void build_rounds(benchmark::State& state, const char* level_folder, const std::string& last) {
    content();
    size_t made = 0;
    for (auto _ : state) {
        auto root = std::make_unique<woolbane::ImportedLevel>();
        root->asset_directory = level_folder;
        woolbane::ImportedLevel* level = root.get();
        auto tree = std::make_unique<engine::SceneTree>();
        tree->set_current_scene(std::move(root));   // the whole build runs here
        made = level->child_count();
        state.PauseTiming();   // freeing the level is not part of the build
        if (!level->find_child(last)) state.SkipWithError("a renamed marker is missing");
        tree.reset();
        state.ResumeTiming();
    }
    state.counters["children"] = double(made);
}

void BM_BuildLevel(benchmark::State& state) {
    build_rounds(state, LEVEL, "Prop_" + std::to_string(SHARED_RES + RECORDS / BUILT_EVERY - 1));
}
BENCHMARK(BM_BuildLevel)->Unit(benchmark::kMillisecond);

void BM_BuildOneName(benchmark::State& state) {
    build_rounds(state, ONE_NAME_LEVEL, "Prop_" + std::to_string(SHARED_RES + ONE_NAME_RECORDS - 1));
}
BENCHMARK(BM_BuildOneName)->Unit(benchmark::kMillisecond);

}  // namespace
