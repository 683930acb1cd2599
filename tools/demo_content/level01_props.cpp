// Level 01's props, all off the golden replay's route (up the path at x 0, then along z 1.5 to the
// field's left edge and up it):
// - the telescope stands on top of the hill (-11, 11), its lens toward +x: from its west side (within
//   2 m) the wolf looks out over the field toward the goal; from its reverse box on the east side it
//   looks back toward the cliff;
// - the secret clock stands by the field's right edge, between the cliff and the hill;
// - a note beside the start tells of the bridge and the clock, a note by the telescope of the lens;
// - the rope bridge spans the pit left of the start, along z -14: the wolf alone crosses it, but
//   carrying a sheep it creaks, holds them still and then drops them into the pit.
#include "tools/demo_content/level01_props.h"

#include <cmath>

#include "tools/demo_content/demo_shapes.h"

namespace demo {
namespace {

constexpr int BRIDGE_CLASS = 6, TELESCOPE_CLASS = 28, CLOCK_CLASS = 38, NOTE_CLASS = 78;
constexpr int BRIDGE_MODEL = 10, TELESCOPE_MODEL = 28, CLOCK_MODEL = 37, NOTE_MODEL = 21;
constexpr int BRIDGE_NEAR_RES = 410, BRIDGE_FAR_RES = 411, TELESCOPE_RES = 420, CLOCK_RES = 430;
constexpr int START_NOTE_RES = 440, HILL_NOTE_RES = 441;

// The hill's top (the level's hill: 1 m high at (-11, 11)).
constexpr Vec3 TELESCOPE_AT{-11.0f, 1.0f, 11.0f};
constexpr int TELESCOPE_YAW_UNITS = 1024;   // the lens toward +x; the normal view looks out that way
constexpr Vec3 CLOCK_AT{-17.5f, 0.0f, -3.0f};
constexpr int CLOCK_YAW_UNITS = -1024;       // its face toward +x, the field
constexpr Vec3 START_NOTE_AT{-2.6f, 0.0f, -15.0f};
constexpr Vec3 HILL_NOTE_AT{-12.8f, 0.85f, 12.4f};
// The bridge: its posts on either side of the pit (x 8..12 with walls 0.5 m thick), each half 3 m
// long, meeting over the middle.
constexpr float BRIDGE_Z = -14.0f;
constexpr Vec3 BRIDGE_NEAR_POST{7.3f, 0.0f, BRIDGE_Z}, BRIDGE_FAR_POST{12.7f, 0.0f, BRIDGE_Z};
constexpr float BRIDGE_HALF_WIDTH = 0.75f;

json model(int res) { return {{"directory", "assets/levels/lvl_01/models/" + std::to_string(res)}, {"idle", ""}}; }

}  // namespace

void add_level01_prop_models(json& models) {
    for (int res : {BRIDGE_MODEL, TELESCOPE_MODEL, CLOCK_MODEL, NOTE_MODEL}) models[std::to_string(res)] = model(res);
}

void add_level01_prop_entities(json& entities) {
    entities.push_back(entity(TELESCOPE_CLASS, "Telescope", TELESCOPE_MODEL, TELESCOPE_RES, TELESCOPE_AT, TELESCOPE_YAW_UNITS));
    entities.push_back(entity(CLOCK_CLASS, "TimeKeeper", CLOCK_MODEL, CLOCK_RES, CLOCK_AT, CLOCK_YAW_UNITS));
    entities.push_back(entity(NOTE_CLASS, "Note", NOTE_MODEL, START_NOTE_RES, START_NOTE_AT, 0));
    entities.push_back(entity(NOTE_CLASS, "Note", NOTE_MODEL, HILL_NOTE_RES, HILL_NOTE_AT, -1024));
    entities.push_back(entity(BRIDGE_CLASS, "bridge", BRIDGE_MODEL, BRIDGE_NEAR_RES, BRIDGE_NEAR_POST, 0));
    entities.push_back(entity(BRIDGE_CLASS, "bridge", BRIDGE_MODEL, BRIDGE_FAR_RES, BRIDGE_FAR_POST, 2048));
}

// The clock's case, 0.6 m wide and 0.4 m deep, relative to the clock.
void add_level01_prop_solids(json& solids) {
    solids.push_back({{"class_name", "TimeKeeper"}, {"res", CLOCK_RES}, {"position", export_point(CLOCK_AT)},
                      {"boxes", json::array({raw_box(Vec3(-0.2f, 0.0f, -0.3f), Vec3(0.2f, 1.6f, 0.3f))})}});
}

// "0x10" 10 and "0x14" 8: the view turns 110/4096 of a turn either way and tips 88/4096 up or down.
void add_level01_telescope(json& mechanics) {
    const Vec3 t = TELESCOPE_AT;
    mechanics["telescope"] = {
        {"directory", "assets/levels/lvl_01/models/28"},
        {"props", {{"0x10", 10}, {"0x14", 8}, {"0x1c", 420}, {"0x24", 300}}},
        {"normal_box", nullptr},
        {"reverse_box", raw_box(t + Vec3(0.6f, -1.0f, -1.2f), t + Vec3(2.2f, 2.0f, 1.2f))},
    };
}

void add_level01_prop_sounds(json& sounds) {
    sounds["131"] = "assets/audio/sfx/bridge_creak.wav";
    sounds["132"] = "assets/audio/sfx/bridge_snap.wav";
    sounds["246"] = "assets/audio/sfx/clock_tick.wav";
    sounds["247"] = "assets/audio/sfx/clock_chime.wav";
    sounds["248"] = "assets/audio/sfx/clock_chime.wav";
}

bool write_level01_props(const std::filesystem::path& data) {
    // The space above both halves, from post to post.
    const json fall_zone = json::array({raw_box(Vec3(BRIDGE_NEAR_POST.x, -1.0f, BRIDGE_Z - BRIDGE_HALF_WIDTH),
                                                Vec3(BRIDGE_FAR_POST.x, 3.0f, BRIDGE_Z + BRIDGE_HALF_WIDTH))});
    const json bridges = json::array({{{"res", BRIDGE_NEAR_RES}, {"master", true}, {"fall_zone", fall_zone}},
                                      {{"res", BRIDGE_FAR_RES}, {"master", false}, {"fall_zone", fall_zone}}});
    // The notes in Spanish (notes.json) and in the other languages (notes_<language>.json, which the
    // localisation manifest names).
    struct Notes {
        const char* file;
        const char* start;
        const char* hill;
    };
    const Notes languages[] = {
        {"notes.json",
         "  Un puente de cuerda cruza el foso de la izquierda. Aguanta a un lobo, pero no a un lobo con una oveja. "
         "Y junto al acantilado hay un reloj secreto: tócalo y gana un punto.  ",
         "Desde esta colina el telescopio mira hacia la meta. Detrás de él, mira hacia atrás."},
        {"notes_en.json",
         "  A rope bridge crosses the pit on the left. It holds a wolf, but not a wolf with a sheep. "
         "And by the cliff stands a secret clock: ring it for a point.  ",
         "From this hill the telescope looks toward the goal. From behind it, it looks back."},
        {"notes_it.json",
         "  Un ponte di corda attraversa la fossa a sinistra. Regge un lupo, ma non un lupo con una pecora. "
         "E vicino alla rupe c'è un orologio segreto: suonalo e guadagni un punto.  ",
         "Da questa collina il telescopio guarda verso la meta. Da dietro, guarda indietro."},
        {"notes_pt_BR.json",
         "  Uma ponte de corda atravessa o fosso à esquerda. Ela aguenta um lobo, mas não um lobo com uma ovelha. "
         "E junto ao penhasco há um relógio secreto: toque-o e ganhe um ponto.  ",
         "Desta colina o telescópio olha para a meta. Por trás dele, olha para trás."},
    };
    bool ok = write_json(data / "bridges.json", bridges);
    for (const Notes& n : languages)
        ok = write_json(data / n.file, {{std::to_string(START_NOTE_RES), n.start}, {std::to_string(HILL_NOTE_RES), n.hill}}) && ok;
    return ok;
}

}  // namespace demo
