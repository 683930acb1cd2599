// EntityClassTable: one row per kind of object the data-driven build makes from an entity.
#include "levels/entity_class_table.h"

#include <optional>

#include "engine/core/capped_warnings.h"
#include "engine/io/json_access.h"
#include "levels/foundation_files.h"
#include "data/game_space.h"
#include "data/catapult_record.h"
#include "data/mine_record.h"
#include "levels/imported_level.h"
#include "text/game_localization.h"

namespace woolbane {

using nlohmann::json;
using Input = EntityClassTable::Input;

namespace {

// ------------------------------------------------------------------------------------------------
// What the rows hand their objects

std::string worn(const Input& in) { return in.model.directory + "/worn"; }
const std::string& level_id(const Input& in) { return in.level.manifest.level; }
// The id is "<level>:<res>", so two entities of one level with the same resource get the same item
// id.
std::string item(const Input& in) { return EntityClassTable::item_id(level_id(in), in.entity.res); }
const json& runtime_sounds(const Input& in) { return FoundationFiles::member(in.level.runtime, "sounds"); }
// An id that the sounds table lacks gives an empty path without a warning. The same happens when
// the runtime data has no "sounds" at all, since member() then answers an empty object.
std::string runtime_sound(const Input& in, const char* id) {
    const json& sounds = runtime_sounds(in);
    return sounds.contains(id) ? sounds[id].get<std::string>() : std::string();
}
std::string level_audio(const Input& in, const char* file) { return in.level.asset_path(std::string("audio/") + file); }

// `kind` is handed over on its own and also opens the message. The rows keep to three kinds,
// "Empty definition", "Plain model" and "Default value", and put the details into `what`.
void warn(const Input& in, const std::string& kind, const std::string& what) {
    in.warnings.warn(kind, [&] { return kind + ": " + in.entity.node_name() + ": " + what; });
}

// The record by res of a file's list; an empty definition, with a warning, when the data has none.
json record_for(const Input& in, const json& file, std::initializer_list<const char*> keys, const char* file_name) {
    // The record is copied out of the shared file data, so a row may change its definition without
    // touching what the next entity of the same resource gets.
    if (const json* record = in.files.record_by_res(file, keys, in.entity.res)) return *record;
    warn(in, "Empty definition", std::string("no record of its resource in ") + file_name + "; built with an empty definition");
    return json::object();
}
// The braces matter: {key} selects the list overload above, while a bare key would match this
// overload again and recurse without end.
json record_for(const Input& in, const json& file, const char* key, const char* file_name) {
    return record_for(in, file, {key}, file_name);
}

// The first snow record of the entity's resource; none, with a warning, when snow.json has none, and
// the plain model stands in.
std::optional<json> snow_record(const Input& in) {
    // This copy belongs to the caller, which is why the snow rows may move it into their fields.
    // With several records of one resource the first counts, while the other lookups take the
    // last.
    if (const json* record = in.files.snow_record(in.entity.res)) return *record;
    warn(in, "Plain model", "no record of its resource in snow.json; built as a plain model");
    return std::nullopt;
}

// The definition is the entity's own source, so no record lookup can fail here and the row answers
// fields for each entity.
std::optional<json> dulo(const Input& in) {
    double multiplier = 1.0;
    if (in.files.port_balance.contains("dulo_chase_speed_multiplier")) {
        // A missing multiplier keeps 1.0 silently. One that is present but not usable as a number
        // also keeps 1.0, but with a warning.
        const auto m = engine::JsonAccess::as_number(in.files.port_balance["dulo_chase_speed_multiplier"]);
        if (m) multiplier = *m;
        else warn(in, "Default value", "port_balance.json: bad field dulo_chase_speed_multiplier; 1.0 taken");
    }
    return json{{"definition", in.entity.source},
                {"visual_scene", worn(in)},
                {"rules_path", in.level.data_path("dulo.json")},
                {"audio_path", in.level.data_path(ImportedLevel::AUDIO_BANK_FILE)},
                {"chase_speed_multiplier", multiplier}};
}

// The fuse is counted in data units and turned into seconds only at the end. Without "0x0" it is
// 5000 units and nothing is reported; a value outside 0 to 1e9, such as -1, is reported and also
// gives 5000.
std::optional<json> dynamite(const Input& in) {
    double units = EntityClassTable::DEFAULT_FUSE_UNITS;
    const json& props = in.entity.props();
    if (props.contains("0x0")) {
        const auto fuse = engine::JsonAccess::as_number(props["0x0"], 0.0, EntityClassTable::MAX_FUSE_UNITS);
        if (fuse) units = *fuse;
        else warn(in, "Default value", "bad field props.0x0; the default fuse taken");
    }
    return json{{"item_id", item(in)}, {"original_scene", worn(in)},
                {"fuse_seconds", units * ImportedLevel::FUSE_UNITS_TO_SECONDS}};
}

std::optional<json> lettuce(const Input& in) {
    return json{{"item_id", item(in)}, {"original_scene", worn(in)}, {"preserve_source_pivot", true}};
}

// Items that take only their class and item id.
std::optional<json> catalog_item(const Input& in) { return json{{"item_id", item(in)}}; }

// The item is complete without flight bounds, so each early return hands over the fields gathered
// so far instead of falling back to the plain model.
std::optional<json> rocket(const Input& in) {
    json fields{{"item_id", item(in)}, {"original_scene", worn(in)}};
    const json& boxes = FoundationFiles::member(in.files.environment, "fly_boxes");
    // An absent or empty list is normal and stays silent; only a first box that is there but
    // cannot be read is worth a warning. Boxes after the first are not used.
    if (!boxes.is_array() || boxes.empty()) return fields;
    const auto box = GameSpace::original_box(boxes[0]);
    if (!box) {
        warn(in, "Default value", "environment.json: bad field fly_boxes[0]; no flight bounds");
        return fields;
    }
    const engine::Vec3 size = box->size();
    // The position is the box's lower corner, not its centre. The flag on the next line is set
    // only together with these values, so it tells whether they were given.
    fields["flight_bounds"] = {{"position", {box->lower.x, box->lower.y, box->lower.z}}, {"size", {size.x, size.y, size.z}}};
    fields["has_flight_bounds"] = true;
    return fields;
}

std::optional<json> sheep(const Input& in) {
    return json{{"definition", in.entity.source}, {"visual_scene", worn(in)}, {"idle_animation", "stand3"}};
}

// Breakable rocks (13) and the cover rock (35): their solid record.
std::optional<json> solid_rock(const Input& in) {
    // The solid records are a bare list, so they are searched directly instead of through
    // record_for, which looks under the keys of an object. Of several records with this resource
    // the last is taken.
    const json* record = in.files.last_with_res(in.level.solid_records, in.entity.res);
    if (!record) warn(in, "Empty definition", "no record of its resource in solid_boxes.json; built with an empty definition");
    return json{{"visual_scene", worn(in)}, {"definition", record ? *record : json::object()}};
}

std::optional<json> pushable_rock(const Input& in) {
    // Without a record the rock is still built, with an empty definition. The two sound ids are
    // looked up on their own, and either path may be empty.
    return json{{"definition", record_for(in, in.files.interactions, "rocks", "interactions.json")},
                {"visual_scene", worn(in)},
                {"sound_path", runtime_sound(in, "262")},
                {"impact_sound_path", runtime_sound(in, "68")}};
}

std::optional<json> button(const Input& in) {
    // The sound path is put together from a fixed file name, not looked up in the runtime sounds
    // as the pushable rock's are, so there is no empty path for a missing id.
    return json{{"definition", record_for(in, in.files.switches, "buttons", "switches.json")},
                {"sound_path", level_audio(in, "54.wav")}};
}

std::optional<json> falling_gate(const Input& in) {
    return json{{"definition", record_for(in, in.files.switches, "gates", "switches.json")}, {"sounds", runtime_sounds(in)}};
}

std::optional<json> telescope(const Input& in) {
    // telescopes.json is itself the list of records, with no key above it, hence the direct lookup
    // and a warning of its own.
    const json* record = in.files.last_with_res(in.files.telescopes, in.entity.res);
    if (!record) warn(in, "Empty definition", "no record of its resource in telescopes.json; built with an empty definition");
    return json{{"definition", record ? *record : json::object()}};
}

std::optional<json> wooden_lift(const Input& in) {
    return json{{"definition", record_for(in, in.files.switches, "lifts", "switches.json")},
                {"sound_path", level_audio(in, "94.wav")}};
}

std::optional<json> time_keeper(const Input& in) {
    return json{{"asset_directory", in.model.directory}, {"level_id", level_id(in)},
                {"sound_bank_path", in.level.data_path(ImportedLevel::AUDIO_BANK_FILE)}};
}

std::optional<json> weighted_platform(const Input& in) {
    return json{{"definition", record_for(in, in.files.switches, "weighted_platforms", "switches.json")}};
}

std::optional<json> flute(const Input& in) {
    return json{{"item_id", item(in)}, {"original_scene", worn(in)}, {"source_level", level_id(in)}};
}

// The elastic band's definition: its own record, the level's tuning over it key by key, and always
// the level's two band sounds last.
std::optional<json> elastic_item(const Input& in) {
    // This is the row's own copy, so the tuning laid over it below stays with this one item.
    json definition = record_for(in, in.files.elastic, "items", "elastic.json");
    // Tuning replaces equal keys and adds new ones: a record {a: 1, b: 2} under tuning {b: 3, c:
    // 4} becomes {a: 1, b: 3, c: 4}. Without tuning, member() answers an empty object and the loop
    // does nothing.
    for (const auto& [key, value] : FoundationFiles::member(in.files.port_balance, "elastic").items()) definition[key] = value;
    // Both sounds are written after the tuning; earlier, a record or tuning with the same key
    // would replace the level's path.
    definition["stretch_sound"] = level_audio(in, "284.wav");
    definition["snap_sound"] = level_audio(in, "235.wav");
    return json{{"item_id", item(in)}, {"original_scene", worn(in)}, {"source_level", level_id(in)},
                {"elastic_definition", std::move(definition)}};
}

std::optional<json> bull(const Input& in) {
    // The sounds come from wildlife.json itself, not from the runtime table that the gate and the
    // stones use.
    return json{{"definition", record_for(in, in.files.wildlife, "bulls", "wildlife.json")},
                {"sounds", FoundationFiles::member(in.files.wildlife, "sounds")}};
}

std::optional<json> elastic_tree(const Input& in) {
    return json{{"visual_scene", worn(in)}, {"definition", record_for(in, in.files.elastic, "trees", "elastic.json")}};
}

// An empty object is still a value, so the kind is built without any fields. Answering nullopt
// here would turn it into the plain model.
std::optional<json> nothing(const Input&) { return json::object(); }

std::optional<json> shark(const Input& in) {
    return json{{"definition", record_for(in, in.files.sharks, "sharks", "sharks.json")},
                {"sounds", FoundationFiles::member(in.files.sharks, "sounds")}};
}

std::optional<json> triggered_stone(const Input& in) {
    return json{{"definition", record_for(in, in.files.switches, "triggered_stones", "switches.json")},
                {"sounds", runtime_sounds(in)}};
}

std::optional<json> raft(const Input& in) {
    return json{{"definition", record_for(in, in.files.rafts, "rafts", "rafts.json")}};
}

// The leaf heaps look in `leaf_zones` and then in `leaves`, so a record in both comes from `leaves`.
std::optional<json> leaf_zone(const Input& in) {
    return json{{"definition", record_for(in, in.files.wildlife, {"leaf_zones", "leaves"}, "wildlife.json")},
                {"sounds", FoundationFiles::member(in.files.wildlife, "sounds")}};
}

// A catapult or a small rock needs a record it can be built from; else the plain model stands in.
std::optional<json> catapult_record(const Input& in, const char* list, std::string (*fault)(const json&)) {
    // Unlike the rows that accept an empty definition, this one takes an empty object as "no
    // record" and gives up the kind.
    const json record = record_for(in, in.files.catapults, list, "catapults.json");
    if (record.empty()) return std::nullopt;
    // The check answers the name of the first thing it objects to, or an empty string for a usable
    // record. The name goes into the warning so that the data can be corrected.
    if (const std::string field = fault(record); !field.empty()) {
        warn(in, "Plain model", "catapults.json: field '" + field + "' of its record is missing or bad; built as a plain model");
        return std::nullopt;
    }
    return json{{"definition", record}, {"sounds", runtime_sounds(in)}};
}

// Catapults and small rocks share one path and differ only in the list searched and the check
// applied.
std::optional<json> catapult(const Input& in) { return catapult_record(in, "catapults", &CatapultRecord::catapult_fault); }

// Items made directly, outside the catalog: their text list is their class id plus one.
template <int CLASS_ID>
std::optional<json> direct_item(const Input& in) {
    // Class 58, for instance, gets text list 59, and class 62 gets 63. The class id is part of the
    // fields here, which the catalog items do without.
    return json{{"class_id", CLASS_ID}, {"item_id", item(in)}, {"source_level", level_id(in)},
                {"native_text_list", CLASS_ID + 1}, {"original_scene", worn(in)}};
}

// A mine needs its own record, and one it can be built from; without one the plain model stands in.
std::optional<json> defusable_mine(const Input& in) {
    // The lookup is made directly because a missing record must be told apart from an empty one:
    // it refuses the kind instead of standing in as an empty definition.
    const json* record = in.files.record_by_res(in.files.mines, "mines", in.entity.res);
    if (!record) {
        warn(in, "Plain model", "no record of its resource in mines.json; built as a plain model");
        return std::nullopt;
    }
    // Runs only on a record that was found, and before anything is built from it. A fault ends in
    // the plain model, with the field named.
    if (const std::string fault = MineRecord::fault(*record); !fault.empty()) {
        warn(in, "Plain model", "mines.json: field '" + fault + "' of its record is missing or bad; built as a plain model");
        return std::nullopt;
    }
    // The mine gets its own record and, beside it, the whole of mines.json, so the object can read
    // data that the mines share.
    return json{{"mine_definition", *record},
                {"mine_assets", in.files.mines},
                {"sounds", runtime_sounds(in)},
                {"item_id", item(in)},
                {"source_level", level_id(in)}};
}

std::optional<json> small_rock(const Input& in) {
    return catapult_record(in, "small_rocks", &CatapultRecord::small_rock_fault);
}

// The snowball is a pushable rock: its snow record takes the rock's shape, and it can always be pushed
// along x and along z.
std::optional<json> snowball(const Input& in) {
    // The warning for a missing record was already given by snow_record, so the row just returns.
    auto record = snow_record(in);
    if (!record) return std::nullopt;
    const json& boxes = FoundationFiles::member(*record, "boxes");
    // The first box must be readable before the record is reshaped, because it becomes the rock's
    // only "box" below.
    if (!boxes.is_array() || boxes.empty() || !GameSpace::original_box(boxes[0])) {
        warn(in, "Plain model", "snow.json: its record has no box; built as a plain model");
        return std::nullopt;
    }
    // `boxes` refers into the record being moved from, so it must not be used past this point; the
    // lines below read from `definition`.
    json definition = std::move(*record);
    definition["box"] = definition["boxes"][0];
    const json& zones = FoundationFiles::member(definition, "zones");
    // Missing or malformed zones become an empty list, so "push_zones" is an array in every
    // definition made here.
    definition["push_zones"] = zones.is_array() ? zones : json::array();
    // The two writes below need an object: indexing by key into a number or a text would throw.
    if (!definition.contains("props") || !definition["props"].is_object()) definition["props"] = json::object();
    // Replaces whatever the record says for these two keys, so a record with 0 here still gives a
    // snowball that can be pushed both ways.
    definition["props"]["0x4"] = 1;
    definition["props"]["0x8"] = 1;
    return json{{"definition", std::move(definition)}, {"visual_scene", worn(in)}, {"sound_path", runtime_sound(in, "123")}};
}

// A snow record whose first box is missing or malformed makes a plain model, with a warning.
bool has_first_box(const Input& in, const json& record) {
    // Shared by the ground and ice rows. It only inspects the record and leaves it unchanged, so
    // the caller can still move it into its fields.
    const json& boxes = FoundationFiles::member(record, "boxes");
    if (boxes.is_array() && !boxes.empty() && GameSpace::original_box(boxes[0])) return true;
    warn(in, "Plain model", "snow.json: its record has no box; built as a plain model");
    return false;
}

std::optional<json> breakable_ground(const Input& in) {
    auto record = snow_record(in);
    // The order of the tests matters: the record is dereferenced only once it is known to be
    // there.
    if (!record || !has_first_box(in, *record)) return std::nullopt;
    return json{{"definition", std::move(*record)}};
}

std::optional<json> note(const Input& in) {
    const json& props = in.entity.props();
    // The index must be a whole number from 0 to 65535. A missing "0x8" and a bad one are treated
    // alike, both with the warning below.
    const auto index = props.contains("0x8") ? engine::JsonAccess::as_int(props["0x8"], 0, EntityClassTable::MAX_TEXT_INDEX)
                                             : std::nullopt;
    if (!index) warn(in, "Default value", "bad field props.0x8; the note has no text");
    // -1 marks a note without text; it lies outside the accepted range, so it cannot be mistaken
    // for a real index.
    const int i = index ? int(*index) : -1;
    // The text is resolved here from list 79 of this level's texts, so index 12 reads entry 12 of
    // that list. The lookup is skipped when there is no index, and the text stays empty.
    return json{{"visual_scene", worn(in)}, {"source_level", level_id(in)}, {"native_text_index", i},
                {"text", index ? GameLocalization::text(level_id(in), EntityClassTable::NOTE_TEXT_LIST, i) : ""}};
}

std::optional<json> sliding_ice(const Input& in) {
    auto record = snow_record(in);
    if (!record || !has_first_box(in, *record)) return std::nullopt;
    return json{{"definition", std::move(*record)}, {"sounds", runtime_sounds(in)}};
}

std::optional<json> buried_mines(const Input& in) {
    // No box is asked for here, unlike the other snow rows: a record of the resource is enough.
    auto record = snow_record(in);
    if (!record) return std::nullopt;
    return json{{"definition", std::move(*record)}, {"assets", in.files.mines}, {"sounds", runtime_sounds(in)}};
}

std::optional<json> mobile_platform(const Input& in) {
    return json{{"definition", record_for(in, in.files.mobile_platforms, "platforms", "mobile_platforms.json")}};
}

// ------------------------------------------------------------------------------------------------
// When the plain model stands in for a kind

bool no_telescopes(const FoundationFiles& f) { return f.telescopes.empty(); }
bool no_rafts(const FoundationFiles& f) { return f.rafts.empty(); }
// Only the presence of "rules" counts, whatever lists the file holds. Catapults and small rocks
// share this test.
bool no_catapult_rules(const FoundationFiles& f) { return !f.catapults.contains("rules"); }
// Looks at the list, not the file: a mines.json whose list is missing, or lost all its records
// when the file was read, makes every mine a plain model.
bool no_mines(const FoundationFiles& f) {
    const json& records = FoundationFiles::member(f.mines, "mines");
    return !records.is_array() || records.empty();
}
bool no_snow(const FoundationFiles& f) { return f.snow.empty(); }

// ------------------------------------------------------------------------------------------------
// The table

struct Row {
    // Must be unique in the table, since the search stops at the first match.
    int class_id;
    const char* kind;
    // Copied into the dispatch as it is. In the table it is true for the kinds whose name ends in
    // "Item" and false for the rest.
    bool offered;
    bool (*plain_when)(const FoundationFiles&);   // nullptr: always the kind
    std::optional<json> (*fields)(const Input&);  // none: the plain model stands in
};

// Two classes may share a kind and its fields, as 76 and 77 or 54 and 191 do. The number in
// direct_item<...> repeats the row's class id by hand, so both must be changed together. A row
// whose fields can answer none also names a test for empty data.
const Row ROWS[] = {
    {1, "OriginalDulo", false, nullptr, dulo},
    {2, "DynamiteItem", true, nullptr, dynamite},
    {3, "LettuceItem", true, nullptr, lettuce},
    {7, "FanItem", true, nullptr, catalog_item},
    {10, "RocketItem", true, nullptr, rocket},
    {11, "OriginalSheep", false, nullptr, sheep},
    {13, "OriginalBreakableRocks", false, nullptr, solid_rock},
    {16, "OriginalPushableRock", false, nullptr, pushable_rock},
    {24, "OriginalPressureButton", false, nullptr, button},
    {26, "OriginalFallingGate", false, nullptr, falling_gate},
    {28, "OriginalTelescope", false, no_telescopes, telescope},
    {35, "OriginalHiddenRock", false, nullptr, solid_rock},
    {36, "OriginalWoodenLift", false, nullptr, wooden_lift},
    {38, "OriginalTimeKeeper", false, nullptr, time_keeper},
    {39, "PerfumeItem", true, nullptr, catalog_item},
    {40, "OriginalWeightedPlatform", false, nullptr, weighted_platform},
    {41, "FluteItem", true, nullptr, flute},
    {42, "OriginalElasticItem", true, nullptr, elastic_item},
    {43, "OriginalBull", false, nullptr, bull},
    {45, "OriginalElasticTree", false, nullptr, elastic_tree},
    {48, "OriginalBush", false, nullptr, nothing},
    {50, "OriginalShark", false, nullptr, shark},
    {52, "OriginalTriggeredStone", false, nullptr, triggered_stone},
    {53, "OriginalRaft", false, no_rafts, raft},
    {54, "OriginalLeafZone", false, nullptr, leaf_zone},
    {56, "OriginalCatapult", false, no_catapult_rules, catapult},
    {58, "HairDryerItem", true, nullptr, direct_item<58>},
    {61, "MineDetectorItem", true, nullptr, direct_item<61>},
    {62, "UmbrellaItem", true, nullptr, direct_item<62>},
    {64, "OriginalDefusableMine", false, no_mines, defusable_mine},
    {65, "OriginalSmallRock", false, no_catapult_rules, small_rock},
    {75, "OriginalSnowball", false, no_snow, snowball},
    {76, "OriginalBreakableGround", false, no_snow, breakable_ground},
    {77, "OriginalBreakableGround", false, no_snow, breakable_ground},
    {78, "OriginalWorldNote", false, nullptr, note},
    {79, "OriginalSlidingIce", false, no_snow, sliding_ice},
    {80, "SheepCostumeItem", true, nullptr, catalog_item},
    {88, "OriginalBuriedMines", false, no_snow, buried_mines},
    {118, "OriginalMobilePlatform", false, nullptr, mobile_platform},
    {191, "OriginalLeafZone", false, nullptr, leaf_zone},
};

// A null answer is the normal case for a class without a row, and the caller makes it the plain
// model.
const Row* row_of(int class_id) {
    for (const Row& row : ROWS) {
        if (row.class_id == class_id) return &row;
    }
    return nullptr;
}

}  // namespace

// Level "a" and resource 42 give "a:42". Rows and outside callers must build ids through this one
// function for them to match.
std::string EntityClassTable::item_id(const std::string& level, int64_t res) { return level + ":" + std::to_string(res); }

// The result starts out as the plain model and is changed only after every test has passed, so an
// early return needs no clean-up.
EntityClassTable::Dispatch EntityClassTable::dispatch(const Input& in) {
    Dispatch out;
    out.kind = PLAIN_MODEL;
    const Row* row = row_of(in.entity.class_id);
    // The test on the data runs before the row's fields, so a level without the file gets plain
    // models quietly instead of a warning for each entity.
    if (!row || (row->plain_when && row->plain_when(in.files))) return out;
    auto fields = row->fields(in);
    // The row has already warned why it refused, so nothing more is reported here.
    if (!fields) return out;
    // From here on all four values change together; a plain model therefore keeps empty fields and
    // is not offered.
    out.kind = row->kind;
    out.plain_model = false;
    out.fields = std::move(*fields);
    out.offered = row->offered;
    return out;
}

}  // namespace woolbane
