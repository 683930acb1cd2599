// ImportedLevel: builds an imported level from its data folder when the scene root is attached.
#include "levels/imported_level.h"

#include "contracts/bush_contract.h"

#include <algorithm>
#include <cmath>

#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/input/input_event.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"
#include "engine/render/mesh_cache.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/shader_material.h"
#include "engine/render/world_environment.h"
#include "contracts/sheep_contract.h"
#include "models/original_cinematic_actor.h"
#include "engine/audio/audio_player.h"
#include "contracts/world_item_contract.h"
#include "contracts/level_entry.h"
#include "contracts/level_loading_contract.h"
#include "data/game_space.h"
#include "levels/imported_level_foundation.h"
#include "data/level_data_reader.h"
#include "levels/level_music.h"
#include "data/level_object_registry.h"
#include "contracts/mailbox_contract.h"
#include "text/game_localization.h"
#include "contracts/wolf_contract.h"
#include "save/save_files.h"

namespace woolbane {

using nlohmann::json;

namespace {
// Reads a level's data files into members and then makes nodes from them below the scene root. The
// required files are checked first; after that, installers and factories looked up in
// LevelObjectRegistry make the objects, and a missing installer is logged and passed over. After a
// shared part, foundation mode hands the level to ImportedLevelFoundation, while the other path
// runs the level 01 steps. Those steps depend on their order: the entities collect the nodes that
// the mailbox offers, and several builders use fields without a test because the reading stage has
// already checked them.
template <size_t N>
bool listed(const std::array<int, N>& classes, int class_id) {
    return std::find(classes.begin(), classes.end(), class_id) != classes.end();
}
}  // namespace

ImportedLevel::ImportedLevel() : engine::Node3D("ImportedLevel") {}

void ImportedLevel::apply_settings(const json& settings) {
    engine::Node3D::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "asset_directory", asset_directory, *this);
    engine::SettingsReader::read_bool(settings, "foundation_mode", foundation_mode, *this);
}

WolfContract* ImportedLevel::player() const { return dynamic_cast<WolfContract*>(player_.get()); }

// Data files sit one folder below the assets: with asset_directory "a/b", "goals.json" becomes
// "a/b/data/goals.json", while asset_path("scenery") gives "a/b/scenery".
std::string ImportedLevel::data_path(std::string_view file) const {
    return asset_directory + "/data/" + std::string(file);
}

std::string ImportedLevel::asset_path(std::string_view name) const {
    return asset_directory + "/" + std::string(name);
}

bool ImportedLevel::is_logic_class(int class_id) { return listed(LOGIC_CLASSES, class_id); }

ImportedLevel::IdleRule ImportedLevel::idle_rule(const std::string& clip) {
    if (clip.empty()) return IdleRule::RestPose;
    // rfind() from position 0 can match only at the very start, so this is a prefix test: "stand2"
    // loops, while "upstand" falls through and is held at its first frame.
    if (clip.rfind("stand", 0) == 0 || clip == "default") return IdleRule::Loop;
    return IdleRule::PoseAtStart;
}

void ImportedLevel::on_ready() {
    if (built_) return;
    // Set before the build, so a later call returns at once. This holds after a failed build too:
    // the error stays in build_error_ and nothing is read again.
    built_ = true;
    // Looked up before build(), because the builders reach the wolf through player(). With no such
    // child, or one that is not a WolfContract, player() gives nullptr and the steps that need the
    // wolf are passed over.
    player_ = engine::WeakRef<engine::Node>(find_child("Player"));
    build();
    enter_directly();
}

// After a direct scene change the level's entry begins at the end of the frame in which it became
// the current scene. While the loading screen holds the level, the loading screen begins the entry
// once the player continues.
void ImportedLevel::enter_directly() {
    engine::SceneTree* t = tree();
    if (!t) return;
    t->call_deferred(this, [this] {
        // These conditions are tested when the deferred call runs, not when it is queued, because
        // the level may have left the tree or another scene may have become current in between.
        if (!tree() || tree()->current_scene() != this || LevelLoadingContract::loading(*tree())) return;
        if (LevelEntry* entry = LevelEntry::ensure_in(*this)) entry->begin();
    });
}

// The result is false whatever the error, so a reader can record the message and leave with a
// single return statement.
bool ImportedLevel::fail(const std::string& error) {
    build_error_ = error;
    engine::Log::error("Level build stopped: " + error);
    return false;
}

// Everything the build cannot do without is read and checked before anything is made, so that a
// required file that is missing or of the wrong shape leaves the level empty rather than half built.
// Within a file the unit of refusal is the record: a bad one is dropped with its warning.
bool ImportedLevel::read_required_files() {
    auto read = [&](const char* file, json& out) {
        auto r = LevelDataReader::read(data_path(file), true, json());
        if (!r.ok()) return fail(r.error);
        // `out` is written on success alone; after a failure the caller's value is untouched and
        // build_error_ already holds the reason.
        out = std::move(r.value);
        return true;
    };
    auto bad = [&](const char* file, const std::string& field) {
        return fail(data_path(file) + ": bad field " + field);
    };
    // A list file: its top level must be a list; its records are checked one by one.
    auto read_list = [&](const char* file, const char* label, json& out, const LevelDataReader::RecordCheck& check) {
        json raw;
        if (!read(file, raw)) return false;
        engine::CappedWarnings warnings(data_path(file));
        std::string fault;
        auto kept = LevelDataReader::record_list(std::move(raw), data_path(file), label, warnings, fault, check);
        if (!kept) return bad(file, fault);
        out = std::move(*kept);
        return true;
    };

    json raw;
    std::string fault;
    if (!read("manifest.json", raw)) return false;
    auto parsed_manifest = LevelDataReader::parse_manifest(raw, data_path("manifest.json"), fault);
    if (!parsed_manifest) return bad("manifest.json", fault);
    if (!read("entities.json", raw)) return false;
    engine::CappedWarnings entity_warnings(data_path("entities.json"));
    auto parsed_entities = LevelDataReader::parse_entities(std::move(raw), data_path("entities.json"), entity_warnings, fault);
    if (!parsed_entities) return bad("entities.json", fault);

    if (!read_list("solid_boxes.json", "Solid record", solid_records, {})) return false;
    if (foundation_mode) {
        // `raw` was moved from when the entities were parsed. read() assigns it a new value before
        // it is used again, so the variable can be shared by these files.
        if (!read("runtime.json", raw)) return false;
        if (!read_runtime(std::move(raw))) return bad("runtime.json", "(root)");
    } else {
        if (!read("mechanics.json", mechanics)) return false;
        if (!mechanics.is_object()) return bad("mechanics.json", "(root)");
        // Comes after the root check and edits `mechanics` in place. build_mailbox() later relies
        // on it: a mailbox that is still there has a readable `pos`, and its item list holds
        // resource ids alone.
        check_mailbox();
    }
    json checkpoints;
    if (!read("checkpoints.json", checkpoints)) return false;
    if (!checkpoints.is_object() || !checkpoints.contains("entries")) return bad("checkpoints.json", "entries");
    engine::CappedWarnings checkpoint_warnings(data_path("checkpoints.json"));
    auto entries = LevelDataReader::record_list(std::move(checkpoints["entries"]), data_path("checkpoints.json"),
                                                "Checkpoint", checkpoint_warnings, fault,
                                                LevelDataReader::check_checkpoint);
    if (!entries) return bad("checkpoints.json", "entries");
    checkpoint_entries = std::move(*entries);
    if (!read_list("goals.json", "Goal", goal_records, LevelDataReader::check_goal)) return false;

    const auto& records = parsed_entities->records;
    // bridges.json is required only if an entity of the bridge class was kept, so a level without
    // bridges builds without the file. Foundation mode does not read it here.
    const bool has_bridge = std::any_of(records.begin(), records.end(),
                                        [](const EntityRecord& e) { return e.class_id == BRIDGE_CLASS; });
    if (!foundation_mode && has_bridge) {
        json raw_bridges;
        if (!read("bridges.json", raw_bridges)) return false;
        // A plain list, or the list under "bridges".
        json list = raw_bridges.is_object() && raw_bridges.contains("bridges") ? std::move(raw_bridges["bridges"])
                                                                                : std::move(raw_bridges);
        engine::CappedWarnings bridge_warnings(data_path("bridges.json"));
        auto kept = LevelDataReader::record_list(std::move(list), data_path("bridges.json"), "Bridge",
                                                 bridge_warnings, fault);
        if (!kept) return bad("bridges.json", fault);
        bridges = std::move(*kept);
    }
    // The manifest and the entities are handed over last, after the final check that can fail.
    // `records` above refers into parsed_entities, so its list must not be moved away before the
    // bridge scan. The count for the summary line comes from file_count, not from the length of
    // the kept list.
    manifest = std::move(*parsed_manifest);
    entity_record_count = parsed_entities->file_count;
    entities = std::move(parsed_entities->records);
    return true;
}

namespace {

// The entries of a mailbox's `item_resources` that are resource ids; each other entry is dropped
// alone with a warning, like an id without an offered object.
void keep_item_ids(json& mailbox, const std::string& file, const std::string& field, engine::CappedWarnings& warnings) {
    // The caller must have made sure that `item_resources` exists and is a list. Of [12, "x", 40]
    // this keeps [12, 40] and warns about item_resources[1], the position in the list as it was
    // read.
    json ids = json::array();
    const json& listed = mailbox["item_resources"];
    for (size_t i = 0; i < listed.size(); ++i) {
        if (engine::JsonAccess::as_int(listed[i], 0, LevelDataReader::MAX_RESOURCE_ID)) {
            ids.push_back(listed[i]);
            continue;
        }
        warnings.warn("Mailbox item skipped", [&] {
            return "Mailbox item skipped: " + file + ": bad field " + field + ".item_resources[" + std::to_string(i) + "]";
        });
    }
    // Replaced only after the loop, because `listed` refers to the very value that is overwritten
    // here.
    mailbox["item_resources"] = std::move(ids);
}

// A mailbox record needs a position; its item list, where it has one, must be a list.
bool check_mailbox_record(const json& m, std::string& fault) {
    // The comma expression stores the field's name in `fault` and then returns false, so the
    // caller can name the field in its warning.
    if (!m.contains("pos") || !GameSpace::vector_from_json(m["pos"])) return fault = "pos", false;
    if (m.contains("item_resources") && !m["item_resources"].is_array()) return fault = "item_resources", false;
    return true;
}

}  // namespace

// The mailbox is one record of mechanics.json: without a usable `pos` it is dropped; an entry of its
// `item_resources` that is no resource id is dropped alone, like an id without an offered object.
void ImportedLevel::check_mailbox() {
    const auto it = mechanics.find("mailbox");
    if (it == mechanics.end()) return;
    const std::string file = data_path("mechanics.json");
    std::string fault;
    // A mailbox that is not a record skips the second test and leaves `fault` empty, so the
    // warning says "mailbox"; a record with an unreadable position gives "mailbox.pos".
    if (!it->is_object() || !check_mailbox_record(*it, fault)) {
        engine::Log::warning("Mailbox skipped: " + file + ": bad field mailbox" + (fault.empty() ? "" : "." + fault));
        // Erasing ends the life of `it`, so the function has to return before the item list is
        // looked at. build_mailbox() then finds no key and makes no mailbox.
        mechanics.erase(it);
        return;
    }
    engine::CappedWarnings warnings(file);
    if (it->contains("item_resources")) keep_item_ids(*it, file, "mailbox", warnings);
}

// runtime.json must be a record. Its `sounds` keep their text entries, its `mailboxes` their good
// records (a mailbox's turn comes from `rot`, so that must be a vector where given), and a key of the
// wrong kind reads as empty with one warning.
bool ImportedLevel::read_runtime(json&& raw) {
    if (!raw.is_object()) return false;
    const std::string file = data_path("runtime.json");
    engine::CappedWarnings warnings(file);
    // `empty` serves as both the fallback and the expected kind: a list under "sounds" has another
    // type than the empty record, so it is warned about and the empty record is used. A missing
    // key gives the same value without a warning. The value is moved out of `raw`, so take each
    // key once.
    auto take = [&](const char* key, json empty) {
        auto it = raw.find(key);
        if (it == raw.end()) return empty;
        if (it->type() != empty.type()) {
            warnings.warn_line(key, "Runtime data ignored: " + file + ": bad field " + key);
            return empty;
        }
        return json(std::move(*it));
    };
    json sounds = take("sounds", json::object());
    // The iterator advances by hand in the branch that keeps an entry, because erase() already
    // returns the next one; a ++ in the loop header would skip the entry after each erased one.
    // The warning reads it.key() and therefore comes before the erase.
    for (auto it = sounds.begin(); it != sounds.end();) {
        if (it->is_string()) {
            ++it;
            continue;
        }
        warnings.warn("Sound skipped", [&] { return "Sound skipped: " + file + ": bad field sounds." + it.key(); });
        it = sounds.erase(it);
    }
    std::string fault;
    // take() yields a list here whatever the file held, so record_list() is never handed another
    // kind, and the loop below uses its result without testing it.
    auto mailboxes = LevelDataReader::record_list(take("mailboxes", json::array()), file, "Mailbox", warnings, fault,
                                                  [](const json& m, std::string& why) {
                                                      if (!LevelDataReader::check_res(m, why) || !check_mailbox_record(m, why))
                                                          return false;
                                                      if (m.contains("rot") && !GameSpace::vector_from_json(m["rot"]))
                                                          return why = "rot", false;
                                                      return true;
                                                  });
    for (size_t i = 0; i < mailboxes->size(); ++i) {
        if ((*mailboxes)[i].contains("item_resources"))
            keep_item_ids((*mailboxes)[i], file, "mailboxes[" + std::to_string(i) + "]", warnings);
    }
    // From here on `runtime` has these three keys, with a record, a list and a record in them,
    // even when the file was an empty record.
    runtime = json{{"sounds", std::move(sounds)}, {"mailboxes", std::move(*mailboxes)}, {"box", take("box", json::object())}};
    return true;
}

void ImportedLevel::note_not_built(const std::string& kind) {
    // insert() reports true only for a kind that was not yet in the set, so a hundred entities of
    // one unbuilt class leave one line in the log. The line uses manifest.level, which is filled
    // once the required files have been read.
    if (noted_not_built_.insert(kind).second)
        engine::Log::info("[" + manifest.level + "] Not built yet, skipped: " + kind);
}

void ImportedLevel::run_installer(const char* kind, const std::string& path) {
    if (const auto* install = LevelObjectRegistry::installer(kind)) (*install)(*this, path);
    else note_not_built(kind);
}

// A kind without a factory is noted in the log; a factory that returns nothing is passed over
// silently. Both give nullptr. Otherwise the level takes ownership and the returned pointer is a
// plain reference to its child. Without a node_name the kind itself becomes the name, set before
// the node is attached.
engine::Node* ImportedLevel::attach_named_object(const char* kind, const char* node_name) {
    const auto* factory = LevelObjectRegistry::object_factory(kind);
    if (!factory) {
        note_not_built(kind);
        return nullptr;
    }
    auto node = (*factory)(*this);
    if (!node) return nullptr;
    node->set_name(node_name ? node_name : kind);
    return add_child(std::move(node));
}

void ImportedLevel::build() {
    // 1. The manifest and the entities (and, for level 01, every other required file).
    if (!read_required_files()) return;
    // 2. Ambient butterflies and 3. climb zones (each zone takes manifest.level as its text level).
    run_installer(LevelObjectRegistry::BUTTERFLIES, data_path("butterflies.json"));
    run_installer(LevelObjectRegistry::CLIMB_ZONES, data_path("climb.json"));
    // 4. Background colour, 5. scenery, 6. sky, 7. camera zones.
    apply_background();
    build_scenery();
    attach_named_object(LevelObjectRegistry::SKY);
    run_installer(LevelObjectRegistry::CAMERA_ZONES, asset_directory);
    // 8. The data-driven build takes over from here when the scene asks for it.
    if (foundation_mode) {
        // The builder is a temporary that is gone after this statement, so whatever has to outlast
        // the build must be held by the level or its nodes.
        ImportedLevelFoundation().setup(*this);
        return;
    }
    build_level01();
}

void ImportedLevel::build_level01() {
    // The terrain (when the scene's body has none yet) and the wolf-only boundaries.
    run_installer(LEVEL_COLLISION_INSTALLER, asset_directory);
    // 9. Solid bodies of the exported objects, except those that bring their own collision.
    runtime_solid_classes = LEVEL01_RUNTIME_SOLID_CLASSES;
    // Attached after the class list above is set: the factory receives this level, and the list
    // has to be in place by the time the collisions are made.
    attach_named_object(LevelObjectRegistry::OBJECT_COLLISIONS);
    // 10. The notes in the player's language (mechanics and solid records were read up front).
    notes = GameLocalization::load_data(data_path("notes.json"));
    // 11. Entities, 12. the mailbox, 13. the wolf's start, 14. fall zones.
    build_entities();
    build_mailbox();
    place_player(StartView::Level01);
    build_fall_zones();
    // 15. The HUD starts hidden; nearest filtering.
    reset_view_settings();
    // 16. The fixed objects, in this order: each may look up those attached before it.
    for (const char* name : {LevelObjectRegistry::TEXTURE_SCROLL, LevelObjectRegistry::PAUSE_MENU,
                             LevelObjectRegistry::FLOCK, LevelObjectRegistry::CHECKPOINTS,
                             LevelObjectRegistry::QUILLO_LESSONS, LevelObjectRegistry::GRUMBO_LESSONS,
                             LevelObjectRegistry::CHECKPOINT_SAVE}) {
        attach_named_object(name);
    }
    // 17. Goals, 18. music, 19. the summary line, 20. early polish (21. below).
    build_goals();
    start_music();
    engine::Log::info("[" + manifest.level + "] Original scenery / " + std::to_string(entity_record_count) +
                      " objects / " + std::to_string(manifest.collision_triangles) + " collision triangles");
    run_installer(LevelObjectRegistry::EARLY_POLISH, asset_directory);
    // 21. Boxes that speak to the player.
    run_installer(LevelObjectRegistry::DIALOGUE_TRIGGERS, data_path("dialogue_triggers.json"));
}

// Returns a copy of the first match, or an empty record when there is none or `records` is not a
// list. The tests run from left to right, so get() is reached only for an integer: a `res` of 12
// is found, while 12.0 or "12" is passed over without an error.
json ImportedLevel::record_with_res(const json& records, int64_t res) {
    if (records.is_array()) {
        for (const json& r : records) {
            if (r.is_object() && r.contains("res") && r["res"].is_number_integer() && r["res"].get<int64_t>() == res)
                return r;
        }
    }
    return json::object();
}

// Two results must be kept apart: no value means that the entity is refused, with `fault` naming
// the field, while an empty record means that it is built without extra fields, as the default
// case does.
std::optional<json> ImportedLevel::level01_fields(const EntityRecord& e, const ModelEntry& model,
                                                  std::string& fault) const {
    const std::string worn = model.directory + "/worn";
    const std::string audio_bank = data_path(AUDIO_BANK_FILE);
    switch (e.class_id) {
        case DULO_CLASS:
            return json{{"definition", e.source}, {"visual_scene", worn}, {"idle", DULO_IDLE}};
        case DYNAMITE_CLASS:
        case LETTUCE_CLASS: {
            json fields{{"item_id", LEVEL01_ITEM_ID_PREFIX + std::to_string(e.res)}, {"preserve_source_pivot", true}};
            if (e.class_id == LETTUCE_CLASS) {
                fields["original_scene"] = worn;
                return fields;
            }
            // The fuse is required: a dynamite without it is not built.
            const json& props = e.props();
            const json* fuse = props.contains("0x0") ? &props["0x0"] : nullptr;
            // A missing or non-numeric fuse is caught before get() is called. 0 is accepted; -1
            // refuses the entity, and the warning then ends in props.0x0.
            if (!fuse || !fuse->is_number() || !std::isfinite(fuse->get<double>()) || fuse->get<double>() < 0) {
                fault = "props.0x0";
                return std::nullopt;
            }
            fields["fuse_seconds"] = fuse->get<double>() * FUSE_UNITS_TO_SECONDS;
            return fields;
        }
        // A bridge whose resource id has no record in `bridges` is still built, with an empty
        // definition. The breakable rocks below look up their solid record in the same way.
        case BRIDGE_CLASS:
            return json{{"asset_directory", model.directory}, {"audio_bank_path", audio_bank},
                        {"definition", record_with_res(bridges, e.res)}};
        case SHEEP_CLASS:
            return json{{"definition", e.source}, {"visual_scene", worn}, {"idle_animation", SHEEP_IDLE}};
        case BREAKABLE_ROCKS_CLASS:
            return json{{"definition", record_with_res(solid_records, e.res)}};
        case TELESCOPE_CLASS: {
            const bool has = mechanics.is_object() && mechanics.contains("telescope") && mechanics["telescope"].is_object();
            return json{{"definition", has ? mechanics["telescope"] : json::object()}};
        }
        case TIME_KEEPER_CLASS:
            return json{{"asset_directory", model.directory}, {"level_id", manifest.level}, {"sound_bank_path", audio_bank}};
        case NOTE_CLASS: {
            // JSON keys are text, so the integer id is converted first: the note with res 57 looks
            // under "57". A missing or non-text entry gives an empty text, and the note is still
            // built.
            const std::string key = std::to_string(e.res);
            const bool has = notes.is_object() && notes.contains(key) && notes[key].is_string();
            return json{{"visual_scene", worn}, {"text", has ? notes[key].get<std::string>() : std::string()}};
        }
        default:
            return json::object();
    }
}

void ImportedLevel::build_entities() {
    // build() has already passed this file to the butterfly installer, so when it exists the
    // butterfly entities are left out rather than made a second time. Without the file they go
    // through the loop like other entities.
    const bool butterflies_from_file = engine::ResourceFS::exists(data_path("butterflies.json"));
    WolfContract* wolf = player();
    engine::CappedWarnings warnings(data_path("entities.json"));
    for (size_t index = 0; index < entities.size(); ++index) {
        const EntityRecord& e = entities[index];
        if (e.class_id == BUTTERFLY_CLASS && butterflies_from_file) continue;
        const auto model = manifest.models.find(std::to_string(e.model_res));
        // An entity whose model is not in the manifest is passed over without a log line. This
        // test comes before the one for unbuilt classes, so such an entity is not noted there
        // either.
        if (model == manifest.models.end()) continue;
        if (is_logic_class(e.class_id)) continue;
        if (listed(UNBUILT_CLASSES, e.class_id)) {
            note_not_built("entity class " + std::to_string(e.class_id) + " (" + e.class_name + ")");
            continue;
        }

        std::string fault;
        const auto fields = level01_fields(e, model->second, fault);
        if (!fields) {
            warnings.warn("Entity skipped", [&] {
                return "Entity skipped: " + data_path("entities.json") + ": bad field [" + std::to_string(index) + "]." + fault;
            });
            continue;
        }
        const EntitySpawn spawn{*this, e, model->second, model->second.directory + "/worn", *fields};
        const auto* factory = LevelObjectRegistry::entity_factory(e.class_id);
        // A class without a factory is not dropped: it gets a plain actor of its worn model, which
        // is given its idle pose further down. A node that came from a factory is not posed here.
        std::unique_ptr<engine::Node> made = factory ? (*factory)(spawn) : LevelObjectRegistry::make_model_actor(spawn.worn_scene);
        if (!made) continue;
        engine::Node* node = attach_entity(std::move(made), e);
        // What the factory made decides here, not the class id: a node that implements the
        // contract is sent home when the wolf respawns. Without a wolf no connection is made.
        if (auto* sheep = dynamic_cast<SheepContract*>(node); sheep && wolf) {
            wolf->respawned().connect(node, [sheep] { sheep->reset_to_home(); });
        }
        if (auto* bush = dynamic_cast<BushContract*>(node); bush && wolf) {
            wolf->respawned().connect(node, [bush] { bush->reset_to_home(); });
        }
        if (!factory) pose_plain_model(*node, model->second.idle);
        // emplace() keeps the first node when two entities share a resource id, so that one is
        // offered in the mailbox.
        if (listed(MAILBOX_OFFER_CLASSES, e.class_id)) offered_.emplace(e.res, node);
    }
}

// Takes ownership of the node and returns a pointer to it as the level's child. The name and the
// two meta values are set before it is attached, so code that runs on entering the tree can
// already read them.
engine::Node* ImportedLevel::attach_entity(std::unique_ptr<engine::Node> made, const EntityRecord& e) {
    made->set_name(e.node_name());
    made->set_meta("original_resource", int64_t(e.res));
    made->set_meta("original_class", e.class_name);
    engine::Node* node = add_child(std::move(made));
    // Placed only after attachment: an object's own set-up sees its fields, not its place.
    if (auto* n3 = dynamic_cast<engine::Node3D*>(node)) {
        n3->set_global_position(GameSpace::from_export(e.pos));
        n3->set_rotation(GameSpace::rotation_from_units(e.rot));
        // Has to follow the placement, because the home is read back from the node's global
        // position. Any earlier and it would be the place the node had when it was attached.
        if (auto* item = dynamic_cast<WorldItemContract*>(node)) item->set_home_position(n3->global_position());
    }
    return node;
}

void ImportedLevel::build_mailbox() {
    const auto offered = std::move(offered_);   // only the mailbox needs them, and only now
    // A moved-from container is valid but not guaranteed to be empty, hence the clear(). Both
    // steps come before the early return, so the collected nodes are let go even when there is no
    // mailbox.
    offered_.clear();
    if (!mechanics.contains("mailbox")) return;
    const json& definition = mechanics["mailbox"];
    // A named local lives until attach_mailbox() has returned, which a temporary inside the
    // initialiser might not.
    const json empty = json::object();
    MailboxSetup setup{definition, mechanics.contains("box") ? mechanics["box"] : empty,
                       mechanics.contains("sounds") ? mechanics["sounds"] : empty, {}};
    if (definition.contains("item_resources")) {
        for (const json& id : definition["item_resources"]) {
            // Read without a test because check_mailbox() left only resource ids in the list.
            // Items keep the order of the list, not that of the entities: ids 5, 9, 7 with nodes
            // for 7 and 5 give the nodes of 5 and 7, and 9 is dropped quietly.
            const int64_t res = *engine::JsonAccess::as_int(id);
            const auto it = offered.find(res);
            if (it != offered.end()) setup.items.push_back(it->second);
        }
    }
    attach_mailbox(MAILBOX_NAME, setup);
}

engine::Node* ImportedLevel::attach_mailbox(const std::string& name, const MailboxSetup& setup) {
    const auto* factory = LevelObjectRegistry::mailbox_factory();
    if (!factory) {
        note_not_built("mailbox");
        return nullptr;
    }
    auto made = (*factory)(*this, setup);
    if (!made) return nullptr;
    made->set_name(name);
    // The mailbox is placed before it is attached: it drops itself onto the ground when attached.
    if (auto* n3 = dynamic_cast<engine::Node3D*>(made.get())) {
        // The definition must have a readable `pos`, since the result is dereferenced untested.
        // The records kept by check_mailbox() and read_runtime() meet this; another caller has to
        // check first.
        n3->set_position(GameSpace::from_export(*GameSpace::vector_from_json(setup.definition["pos"])));
    }
    engine::Node* node = add_child(std::move(made));
    if (auto* mailbox = dynamic_cast<MailboxContract*>(node); mailbox && player()) {
        player()->respawned().connect(node, [mailbox] { mailbox->rollback(); });
    }
    return node;
}

// Position and view are handled apart: a spatial Player node is moved even if it is not a wolf,
// while yaw, camera and safe position need the contract. Level 01 uses a fixed camera yaw; the
// other view derives it from the spawn's facing. The safe position is set as well, so that it
// matches the start from the outset.
void ImportedLevel::place_player(StartView view) {
    engine::Node* node = player_.get();
    const engine::Vec3 start = GameSpace::from_export(manifest.spawn_pos);
    if (auto* n3 = dynamic_cast<engine::Node3D*>(node)) n3->set_global_position(start);
    if (WolfContract* wolf = player()) {
        const float facing = GameSpace::yaw_from_units(manifest.spawn_rot.y);
        wolf->set_skeleton_yaw(facing);
        wolf->set_camera_pivot_yaw(view == StartView::Level01 ? LEVEL01_CAMERA_PIVOT_YAW : facing + BEHIND_FACING);
        wolf->set_safe_position(start);
    }
}

void ImportedLevel::reset_view_settings() {
    if (engine::Node* hud = find_child("HUD")) hud->set_visible(false);
    set_texture_profile(0);
}

namespace {
// A finite number of a record; none when absent or not one.
std::optional<double> finite_number(const json& record, const char* key) {
    if (!record.contains(key) || !record[key].is_number()) return std::nullopt;
    const double d = record[key].get<double>();
    if (!std::isfinite(d)) return std::nullopt;
    return d;
}

// [x, z] of two finite numbers.
std::optional<json> xz_pair(const json& record, const char* key) {
    // Exactly two numbers are accepted: [-4, 7.5] passes and comes back as floating-point values,
    // while [1, 2, 3] or [1, "2"] gives nothing.
    if (!record.contains(key) || !record[key].is_array() || record[key].size() != 2) return std::nullopt;
    json out = json::array();
    for (const json& c : record[key]) {
        if (!c.is_number() || !std::isfinite(c.get<double>())) return std::nullopt;
        out.push_back(c.get<double>());
    }
    return out;
}

// The fields of a fall zone from its record: "name", "minimum", "maximum", "fall_height",
// "use_jump_reach" (default false) and "minimum_origin_y" (default 0).
std::optional<json> fall_zone_fields(const json& record, std::string& fault) {
    // Stores the name the field has in the file, not the one in the result, so the warning says
    // "min_xz" where the zone's field is "minimum". Checking ends at the first fault, so one
    // warning names one field.
    auto missing = [&](const char* field) {
        fault = field;
        return std::nullopt;
    };
    if (!record.contains("name") || !record["name"].is_string()) return missing("name");
    const auto minimum = xz_pair(record, "min_xz");
    if (!minimum) return missing("min_xz");
    const auto maximum = xz_pair(record, "max_xz");
    if (!maximum) return missing("max_xz");
    const auto height = finite_number(record, "fall_height");
    if (!height) return missing("fall_height");
    bool jump_reach = false;
    // An optional field takes its default only when it is absent. One that is present with the
    // wrong kind, such as "use_jump_reach": 1, refuses the whole zone instead of being read as
    // false.
    if (record.contains("use_jump_reach")) {
        if (!record["use_jump_reach"].is_boolean()) return missing("use_jump_reach");
        jump_reach = record["use_jump_reach"].get<bool>();
    }
    double origin_y = 0.0;
    if (record.contains("minimum_origin_y")) {
        const auto y = finite_number(record, "minimum_origin_y");
        if (!y) return missing("minimum_origin_y");
        origin_y = *y;
    }
    return json{{"name", record["name"]}, {"minimum", *minimum}, {"maximum", *maximum}, {"fall_height", *height},
                {"use_jump_reach", jump_reach}, {"minimum_origin_y", origin_y}};
}
}  // namespace

void ImportedLevel::build_fall_zones() {
    const auto* factory = LevelObjectRegistry::record_factory(LevelObjectRegistry::FALL_ZONE);
    const std::string path = data_path("fall_zones.json");
    if (!factory) {
        // Noted only when the level has such a file; otherwise nothing was left out and there is
        // nothing to report.
        if (engine::ResourceFS::exists(path)) note_not_built(LevelObjectRegistry::FALL_ZONE);
        return;
    }
    auto r = LevelDataReader::read(path, false, json::array());
    if (!r.ok()) {
        engine::Log::warning("Fall zones skipped: " + r.error);
        return;
    }
    // The zones may be the top-level list or sit under "zones". An absent optional file reads as
    // the empty list passed above, so it makes no zones and gives no warning.
    json zones = r.value.is_object() && r.value.contains("zones") ? std::move(r.value["zones"]) : std::move(r.value);
    if (!zones.is_array()) {
        engine::Log::warning("Fall zones skipped: " + path + ": bad field (root)");
        return;
    }
    engine::CappedWarnings warnings(path);
    for (size_t i = 0; i < zones.size(); ++i) {
        std::string bad;
        // An entry that is not a record leaves `bad` empty and is reported as "[3]"; a record with
        // a faulty field is reported as "[3].min_xz". Either way the loop goes on with the next
        // zone.
        const auto checked = zones[i].is_object() ? fall_zone_fields(zones[i], bad) : std::nullopt;
        if (!checked) {
            warnings.warn("Fall zone skipped", [&] {
                return "Fall zone skipped: " + path + ": bad field [" + std::to_string(i) + "]" + (bad.empty() ? "" : "." + bad);
            });
            continue;
        }
        auto made = (*factory)(*this, *checked);
        if (!made) continue;
        made->set_name((*checked)["name"].get<std::string>());
        add_child(std::move(made));
    }
}

void ImportedLevel::build_goals() {
    const auto* factory = LevelObjectRegistry::record_factory(LevelObjectRegistry::GOAL);
    if (!factory) {
        if (!goal_records.empty()) note_not_built(LevelObjectRegistry::GOAL);
        return;
    }
    for (const json& record : goal_records) {
        auto made = (*factory)(*this, record);
        if (!made) continue;
        // `res` is read without a test, relying on the goal check made when goals.json was read. A
        // goal with res 31 is named with the prefix followed by 31.
        made->set_name(GOAL_NAME_PREFIX + std::to_string(record["res"].get<int64_t>()));
        add_child(std::move(made));
    }
}

void ImportedLevel::apply_background() {
    const std::string path = data_path("background.json");
    auto r = LevelDataReader::read(path, false, json());
    if (!r.ok()) {
        engine::Log::warning("Background ignored: " + r.error);
        return;
    }
    // A level without the file keeps the background of its scene, and unlike a failed read this
    // gives no warning.
    if (r.absent) return;
    const json& data = r.value;
    // render_clear_rgb wins when both keys are present. When neither is, the warning names
    // pc_clear_rgb.
    const char* key = data.is_object() && data.contains("render_clear_rgb") ? "render_clear_rgb" : "pc_clear_rgb";
    engine::Color colour(0.0f, 0.0f, 0.0f, 1.0f);
    const json* rgb = data.is_object() && data.contains(key) ? &data[key] : nullptr;
    bool valid = rgb && rgb->is_array() && rgb->size() == 3;
    // The loop stops at the first component that is not an integer from 0 to 255. [51, 102, 255]
    // becomes 0.2, 0.4 and 1.0, and alpha stays 1. A partly filled colour is never used, because
    // the `valid` test below returns first.
    for (size_t i = 0; valid && i < 3; ++i) {
        const auto c = engine::JsonAccess::as_int((*rgb)[i], 0, 255);
        valid = c.has_value();
        if (valid) colour[int(i)] = float(*c) / 255.0f;
    }
    if (!valid) {
        engine::Log::warning("Background ignored: " + path + ": bad field " + key);
        return;
    }
    for (const auto& child : children()) {
        auto* node = dynamic_cast<engine::WorldEnvironment*>(child.get());
        if (!node || !node->environment()) continue;
        // A copy, so that other scenes sharing the environment keep theirs.
        auto copy = std::make_shared<engine::Environment>(*node->environment());
        copy->background = engine::Environment::Background::Color;
        copy->background_color = colour;
        node->set_environment(std::move(copy));
        // Only the first child that holds an environment is changed; the search covers direct
        // children, not deeper nodes.
        break;
    }
}

void ImportedLevel::build_scenery() {
    // A mesh instance the scene already has under this name is kept, so the scenery is not drawn
    // twice. A child of another type with that name does not prevent the load.
    if (dynamic_cast<engine::MeshInstance*>(find_child("Scenery"))) return;
    auto scenery = std::make_unique<engine::MeshInstance>("Scenery");
    scenery->set_mesh(engine::MeshCache::load(asset_path("scenery")));
    add_child(std::move(scenery));
}

void ImportedLevel::set_texture_profile(int profile) {
    // Out-of-range values are pulled in: 5 becomes 1 and -2 becomes 0. The toggle in on_input()
    // computes 1 - texture_profile and needs the value to be 0 or 1.
    texture_profile = std::clamp(profile, 0, 1);
    const bool linear = texture_profile == 1;
    // An explicit stack walks the level and its descendants as they stand at this moment. Nodes
    // attached later are not visited until the next call, which is why the level 01 build order
    // matters for the first setting.
    std::vector<engine::Node*> pending{this};
    while (!pending.empty()) {
        engine::Node* node = pending.back();
        pending.pop_back();
        for (const auto& child : node->children()) pending.push_back(child.get());
        auto* instance = dynamic_cast<engine::MeshInstance*>(node);
        if (!instance || !instance->mesh()) continue;
        const engine::Mesh& mesh = *instance->mesh();
        for (int i = 0; i < mesh.surface_count(); ++i) {
            // Materials are shared: the switch reaches every user of the same material.
            if (auto* material = dynamic_cast<engine::ShaderMaterial*>(mesh.surface_material(i).get())) {
                material->set_shader_parameter(LINEAR_FILTER_PARAMETER, linear);
            }
        }
    }
}

void ImportedLevel::pose_plain_model(engine::Node& actor, const std::string& clip) {
    auto* model = dynamic_cast<OriginalCinematicActor*>(&actor);
    if (!model) return;
    switch (idle_rule(clip)) {
        case IdleRule::Loop: model->idle(clip); break;
        // Time 0.0 sets the first pose of the clip without starting a loop.
        case IdleRule::PoseAtStart: model->sample_animation(clip, 0.0, false); break;
        case IdleRule::RestPose: break;
    }
}

void ImportedLevel::start_music() {
    // Without a BGMPlayer child that is an audio player, the level simply has no music; nothing is
    // logged.
    if (auto* player = dynamic_cast<engine::AudioPlayer*>(find_child("BGMPlayer"))) LevelMusic::play_whole(*player, MUSIC_TRACK);
}

void ImportedLevel::on_input(engine::InputEvent& event) {
    // F6 switches the texture filtering; the key stays available to others.
    auto* key = dynamic_cast<engine::InputEventKey*>(&event);
    // Echo events are ignored, so holding the key down switches the filtering once rather than
    // flickering between the two.
    if (key && key->pressed && !key->echo && key->key_or_physical() == engine::Key::F6) {
        set_texture_profile(1 - texture_profile);
    }
}

void ImportedLevel::on_unhandled_input(engine::InputEvent& event) {
    if (!event.is_action_pressed(ITEM_LAB_ACTION)) return;
    // The exit is recorded before the scene change is requested, while this level can still be
    // handed over as the one being left.
    SaveFiles::remember_level_exit(this);
    if (tree()) tree()->change_scene(ITEM_LAB_SCENE);
}

}  // namespace woolbane
