// OriginalEarlyPolish: the birds, ambient sounds and cacti of early_polish.json.
#include "levels/original_early_polish.h"

#include <nlohmann/json.hpp>

#include "models/original_cinematic_actor.h"
#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "data/game_space.h"
#include "levels/imported_level.h"
#include "data/level_data_reader.h"
#include "data/level_object_registry.h"
#include "data/original_solid_builder.h"

namespace woolbane {

using nlohmann::json;
using R = LevelObjectRegistry;

namespace {

// Limit on the size of each rot_deg axis in check_cactus. The test is "greater than", so exactly
// 1000000 degrees still passes.
constexpr double MAX_DEGREES = 1e6;

// Needs a record that has passed check_res, since get throws when the value is not a number. The
// text ends the node's name, and for a cactus it is also the key by which its solid body is found.
std::string res_text(const json& record) { return std::to_string(record["res"].get<int64_t>()); }

// On failure `fault` holds the name of the first bad field. install dereferences the results for
// `sound_id` and `pos` without testing them again, so both checks must stay as long as it does.
bool check_sound(const json& record, std::string& fault) {
    if (!LevelDataReader::check_res(record, fault)) return false;
    if (!record.contains("sound_id") || !engine::JsonAccess::as_int(record["sound_id"], 0, LevelDataReader::MAX_RESOURCE_ID))
        return fault = "sound_id", false;
    if (!record.contains("pos") || !GameSpace::vector_from_json(record["pos"])) return fault = "pos", false;
    return true;
}

bool check_cactus(const json& record, std::string& fault) {
    if (!LevelDataReader::check_res(record, fault)) return false;
    if (!record.contains("directory") || !engine::JsonAccess::as_string(record["directory"])) return fault = "directory", false;
    // A missing rot_deg and an unreadable one both end as an empty optional, so the next line
    // covers both; its `!rot` must come first because the rest dereferences it.
    const auto rot = record.contains("rot_deg") ? GameSpace::vector_from_json(record["rot_deg"]) : std::nullopt;
    if (!rot || glm::any(glm::greaterThan(glm::abs(*rot), engine::Vec3(float(MAX_DEGREES))))) return fault = "rot_deg", false;
    return true;
}

// The records of one list of the file; none (and nothing built) when the key is absent.
json records(json& data, const char* key, const std::string& path, const std::string& label,
             const LevelDataReader::RecordCheck& check, engine::CappedWarnings& warnings) {
    // Asking first matters: on a non-const json, data[key] would insert a null under a missing
    // key, and an absent list would then be read as a bad one.
    if (!data.contains(key)) return json::array();
    std::string fault;
    // The list is moved out of `data`, so each key can be read only once. An empty result means
    // the list as a whole could not be used.
    auto kept = LevelDataReader::record_list(std::move(data[key]), path, label, warnings, fault, check);
    if (!kept) {
        engine::Log::warning(label + "s skipped: " + path + ": bad field " + key);
        return json::array();
    }
    // The explicit move avoids a copy of the whole list, because `*kept` is not itself a local
    // variable that the return would move by itself.
    return std::move(*kept);
}

// Does nothing when the registry has no factory for `kind` or the factory makes nothing. `place`
// is null for birds, which are given no position here beyond what the factory does with their
// record.
void attach_record_object(ImportedLevel& level, const char* kind, const std::string& name, const json& record,
                          const engine::Vec3* place) {
    const auto* factory = R::record_factory(kind);
    if (!factory) return;
    auto made = (*factory)(level, record);
    if (!made) return;
    made->set_name(name);
    engine::Node* node = level.add_child(std::move(made));
    // The position is a global one, so it is set once the node has its parent. A made object that
    // is not a Node3D stays attached but is not placed.
    if (auto* n3 = dynamic_cast<engine::Node3D*>(node); n3 && place) n3->set_global_position(*place);
}

// The solid bodies must already be under `level` when this runs, because the cactus is hung on an
// existing body and never creates one.
void install_cactus(ImportedLevel& level, const json& record, const std::string& path) {
    const std::string body_name = OriginalEarlyPolish::CACTUS_BODY_PREFIX + res_text(record);
    engine::Node* solids = level.find_child(OriginalSolidBuilder::NODE_NAME);
    engine::Node* body = solids ? solids->find_child(body_name) : nullptr;
    if (!body) {
        engine::Log::warning("Cactus skipped: " + path + ": no solid body " + body_name);
        return;
    }
    auto model = R::make_model_actor(record["directory"].get<std::string>() + "/worn");
    model->set_name(OriginalEarlyPolish::CACTUS_MODEL_NAME);
    // Per-frame processing is switched off; the pose is set once instead, by the sample_animation
    // call below.
    model->set_process(false);
    if (auto* n3 = dynamic_cast<engine::Node3D*>(model.get())) {
        const engine::Vec3 deg = *GameSpace::vector_from_json(record["rot_deg"]);
        // Degrees become radians, with the turns about y and z reversed: a rot_deg of (0, 90, 0)
        // gives about (0, -1.571, 0).
        n3->set_rotation(engine::Vec3(deg.x, -deg.y, -deg.z) * (engine::PI / 180.0f));
    }
    engine::Node* shown = body->add_child(std::move(model));
    if (auto* actor = dynamic_cast<OriginalCinematicActor*>(shown)) actor->sample_animation(OriginalEarlyPolish::CACTUS_POSE, 0.0);
    // Added after the model, so the sibling it looks for is already there. Without a factory the
    // cactus keeps its body and posed model and just has no behaviour.
    if (const auto* factory = R::record_factory(OriginalEarlyPolish::CACTUS)) {
        if (auto behaviour = (*factory)(level, record)) body->add_child(std::move(behaviour));
    }
}

}  // namespace

// Reads the file once, then handles birds, sounds and cacti in turn. Problems with the file or its
// root stop everything, while a bad list costs only that list.
void OriginalEarlyPolish::install(ImportedLevel& level, const std::string& base) {
    const std::string path = base + "/data/" + FILE_NAME;
    auto r = LevelDataReader::read(path, false, json());
    if (!r.ok()) {
        engine::Log::warning("Early polish skipped: " + r.error);
        return;
    }
    if (r.absent) return;
    json& data = r.value;
    if (!data.is_object()) {
        engine::Log::warning("Early polish skipped: " + path + ": bad field (root)");
        return;
    }
    engine::CappedWarnings warnings(path);
    // Stays an empty object when the key is missing or of the wrong type, so the lookups below
    // simply find nothing.
    json sounds = json::object();
    if (data.contains("sounds")) {
        if (data["sounds"].is_object()) sounds = std::move(data["sounds"]);
        else engine::Log::warning("Early polish sounds skipped: " + path + ": bad field sounds");
    }

    for (const json& bird : records(data, "birds", path, "Bird", LevelDataReader::check_res, warnings)) {
        attach_record_object(level, R::AMBIENT_BIRD, BIRD_NAME_PREFIX + res_text(bird), bird, nullptr);
    }
    // `sound` refers into the list that records returned, which lives until the loop ends, so
    // sound_path can be written into the record before the factory sees it.
    for (json& sound : records(data, "ambient", path, "Ambient sound", check_sound, warnings)) {
        const std::string id = std::to_string(*engine::JsonAccess::as_int(sound["sound_id"]));
        // Object keys in JSON are text, so sound_id 12 is looked up as "12". contains comes first
        // so that sounds[id] does not insert an entry.
        const json* file = sounds.contains(id) ? &sounds[id] : nullptr;
        // The sound object is still requested when the table has no usable entry, and sound_path
        // is text in either case.
        sound["sound_path"] = file && file->is_string() ? file->get<std::string>() : std::string();
        const engine::Vec3 at = GameSpace::from_export(*GameSpace::vector_from_json(sound["pos"]));
        attach_record_object(level, R::AMBIENT_SOUND, SOUND_NAME_PREFIX + res_text(sound), sound, &at);
    }
    for (const json& cactus : records(data, "cacti", path, "Cactus", check_cactus, warnings)) {
        install_cactus(level, cactus, path);
    }
}

}  // namespace woolbane
