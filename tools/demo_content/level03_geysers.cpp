// Level 03's geysers (+x is the player's left looking from the start along +z).
#include "tools/demo_content/level03_geysers.h"

#include <cstdio>
#include <fstream>
#include <string>

#include "tools/demo_content/demo_shapes.h"
#include "tools/demo_content/level03_shared.h"

namespace demo {
namespace {

constexpr const char* DATA_DIR = "assets/levels/lvl_03/data";
constexpr const char* AUDIO_DIR = "assets/levels/lvl_03/audio";

// Ids of their own (the level's other content takes low ones).
constexpr int GEYSER_MODEL = 491, WHIRLPOOL_MODEL = 492, POOL_MODEL = 493, ENTRY_MODEL = 494;
constexpr int ENTRY_RES = 4901, LEDGE_OUTPUT_RES = 4902, WHIRLPOOL_RES = 4903, POOL_OUTPUT_RES = 4904;
constexpr int POOL_RES = 4905, GEYSER_SHEEP_RES = 4906, GEYSER_BOULDER_RES = 4907;
constexpr int POOL_CLASS = 250;   // a plain model: the pool's rim

// The entry on the quarry floor left of the start; it idles 3 s and stays open 4 s.
constexpr Vec3 ENTRY{6.0f, 0.0f, -13.0f};
constexpr float ENTRY_HALF = 1.8f;
// The output at the foot of the ledge's left side: its jet rises 4.2 m beside the ledge (top 1.6 m,
// x up to 2); steering right out of the jet drops the wolf onto the ledge.
constexpr Vec3 LEDGE_OUTPUT{3.4f, 0.0f, -8.6f};
constexpr float LEDGE_JET = 4.2f;
constexpr float LEDGE_OUTPUT_HALF = 0.8f;
// A boulder behind the entry, rolled along +z into it.
constexpr Vec3 GEYSER_BOULDER{6.0f, BOULDER_RADIUS, -17.3f};
// The pool in the back right with its whirlpool, and the whirlpool's output nearer the wall.
constexpr Vec3 POOL{-12.0f, 0.0f, 10.0f};
constexpr float POOL_HALF = 1.9f;       // the water inside the rim
constexpr float WHIRLPOOL_TOP = 2.05f;      // the vortex sits 2 m below the top of its box: on the water
constexpr Vec3 POOL_OUTPUT{-12.0f, 0.0f, 4.5f};
constexpr float POOL_JET = 6.0f;
constexpr Vec3 GEYSER_SHEEP{-15.0f, 0.05f, 14.0f};

json jet_line(const Vec3& base, float height) { return json::array({raw_point(base), raw_point(base + Vec3(0, height, 0))}); }

json geysers() {
    const Vec3 e(ENTRY_HALF, 0, ENTRY_HALF), l(LEDGE_OUTPUT_HALF, 0, LEDGE_OUTPUT_HALF), p(POOL_HALF, 0, POOL_HALF);
    return json::array({
        {{"class_name", "Geyser"}, {"res", ENTRY_RES}, {"class_id", 72}, {"output", LEDGE_OUTPUT_RES},
         {"detect", json::array({raw_box(ENTRY - e + Vec3(0, -0.5f, 0), ENTRY + e + Vec3(0, 2.0f, 0))})},
         {"idle_seconds", 3.0}, {"active_seconds", 4.0}, {"cork_seconds", 2.0}, {"transit_seconds", 1.0}},
        {{"class_name", "Geyser"}, {"res", LEDGE_OUTPUT_RES}, {"class_id", 73}, {"always", false},
         {"detect", json::array({raw_box(LEDGE_OUTPUT - l + Vec3(0, -0.5f, 0), LEDGE_OUTPUT + l + Vec3(0, LEDGE_JET + 0.4f, 0))})},
         {"trajectory", jet_line(LEDGE_OUTPUT, LEDGE_JET)}, {"wolf_trajectory", jet_line(LEDGE_OUTPUT, LEDGE_JET)}},
        {{"class_name", "Whirlpool"}, {"res", WHIRLPOOL_RES}, {"class_id", 186}, {"output", POOL_OUTPUT_RES},
         {"detect", json::array({raw_box(POOL - p + Vec3(0, -1.0f, 0), POOL + p + Vec3(0, WHIRLPOOL_TOP, 0))})},
         {"transit_seconds", 1.0}},
        {{"class_name", "Geyser"}, {"res", POOL_OUTPUT_RES}, {"class_id", 73}, {"always", false},
         {"detect", json::array({raw_box(POOL_OUTPUT - l + Vec3(0, -0.5f, 0), POOL_OUTPUT + l + Vec3(0, POOL_JET + 1.2f, 0))})},
         {"trajectory", jet_line(POOL_OUTPUT, POOL_JET)}, {"wolf_trajectory", jet_line(POOL_OUTPUT, POOL_JET)}},
    });
}

json read_json(const std::filesystem::path& path, json fallback) {
    std::ifstream in(path);
    if (!in) return fallback;
    json doc = json::parse(in, nullptr, false);
    return doc.is_discarded() ? fallback : doc;
}

// Adds `record` to `list`, replacing an earlier one with the same res, so that a re-run changes nothing.
void put(json& list, const json& record) {
    for (json& r : list)
        if (r.is_object() && r.value("res", -1) == record["res"].get<int>()) {
            r = record;
            return;
        }
    list.push_back(record);
}

}  // namespace

bool write_level03_geysers(const std::filesystem::path& root) {
    const std::filesystem::path data = root / DATA_DIR;
    json manifest = read_json(data / "manifest.json", json::object());
    json& models = manifest["models"];
    models[std::to_string(GEYSER_MODEL)] = {{"directory", "assets/models/geyser"}, {"idle", "stand0"}};
    models[std::to_string(WHIRLPOOL_MODEL)] = {{"directory", "assets/models/whirlpool"}, {"idle", "stand"}};
    models[std::to_string(ENTRY_MODEL)] = {{"directory", "assets/models/geyser_entry"}, {"idle", "stand0"}};
    models[std::to_string(POOL_MODEL)] = {{"directory", "assets/models/geyser_pool"}, {"idle", ""}};

    json entities = read_json(data / "entities.json", json::array());
    put(entities, entity(72, "Geyser", ENTRY_MODEL, ENTRY_RES, ENTRY));
    put(entities, entity(73, "Geyser", GEYSER_MODEL, LEDGE_OUTPUT_RES, LEDGE_OUTPUT));
    put(entities, entity(POOL_CLASS, "GeyserPool", POOL_MODEL, POOL_RES, POOL));
    put(entities, entity(186, "Whirlpool", WHIRLPOOL_MODEL, WHIRLPOOL_RES, POOL + Vec3(0, WHIRLPOOL_TOP - 2.0f, 0)));
    put(entities, entity(73, "Geyser", GEYSER_MODEL, POOL_OUTPUT_RES, POOL_OUTPUT));
    put(entities, entity(11, "Sheep", LEVEL03_SHEEP_MODEL, GEYSER_SHEEP_RES, GEYSER_SHEEP));
    put(entities, entity(16, "Rock", LEVEL03_BOULDER_MODEL, GEYSER_BOULDER_RES, GEYSER_BOULDER));

    // The boulder rolls along z only and goes back behind the entry when the wolf respawns.
    json interactions = read_json(data / "interactions.json", json::object());
    const float r = BOULDER_RADIUS;
    put(interactions["rocks"], {{"res", GEYSER_BOULDER_RES},
                                {"pos", export_point(GEYSER_BOULDER)},
                                {"box", raw_box(Vec3(-r), Vec3(r))},
                                {"props", {{"0x4", 0}, {"0x8", 1}, {"0x2c", 1}}},
                                {"push_zones", json::array()}});

    json sounds = read_json(data / "ai_audio.json", json::object());
    sounds["303"] = std::string(AUDIO_DIR) + "/303.wav";
    sounds["305"] = std::string(AUDIO_DIR) + "/305.wav";

    bool ok = write_json(data / "manifest.json", manifest);
    ok &= write_json(data / "entities.json", entities);
    ok &= write_json(data / "interactions.json", interactions);
    ok &= write_json(data / "ai_audio.json", sounds);
    ok &= write_json(data / "geysers.json", geysers());
    std::printf("%s level 03's geysers\n", ok ? "Wrote" : "FAILED writing");
    return ok;
}

}  // namespace demo
