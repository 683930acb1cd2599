#pragma once
// The save service: four slot files in the per-user folder ("saves/autosave.json" for the automatic
// slot 0, "saves/slot_%d.json" for 1 to 3), the validation of the save records they hold, the
// newest slot, slot descriptions, the level-to-scene map, and the values that carry state from one
// scene to the next: `pending`, `resume_checkpoint` and `studio_arrivals`.
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "save/save_error.h"

namespace engine {
class Node;
}

namespace woolbane {

class UiTextLookup;

class SaveFiles {
public:
    SaveFiles() = delete;

    static constexpr int VERSION = 1;
    static constexpr const char* STUDIO_SCENE = "scenes/hub/Studio";
    static constexpr int AUTO_SLOT = 0;
    static constexpr int LAST_SLOT = 3;
    static constexpr const char* SLOT_FOLDER = "saves";
    static constexpr const char* AUTOSAVE_FILE = "saves/autosave.json";
    static constexpr const char* STUDIO_MANIFEST = "assets/levels/scene/data/manifest.json";
    // A slot file that does not read as a valid save is kept under its name with this appended.
    static constexpr const char* DAMAGED_SUFFIX = ".damaged";

    // Hand-over values for the whole run.
    static nlohmann::json pending;              // save record, restart request or empty map
    static nlohmann::json resume_checkpoint;    // level or tutorial record, or empty map
    static std::vector<std::string> studio_arrivals;
    static bool startup_offered;
    static bool studio_initialized;
    static bool progress_loaded;

    // The map {"restart": true} that asks the next level to start fresh.
    static nlohmann::json restart_request();

    static std::string slot_path(int slot);     // "" outside 0..3
    static bool valid(const nlohmann::json& record);
    static bool valid_vector(const nlohmann::json& value);
    static nlohmann::json vector(const engine::Vec3& v);
    // The vector of the first three elements; elements that are missing, not numbers or beyond the
    // range of a float count as 0.
    static engine::Vec3 to_vector(const nlohmann::json& list);

    // A valid record or an empty map. A slot file that is present but damaged is moved aside to
    // "<file>.damaged" and its backup is read instead, as when the file is missing; either way the
    // damage is reported once to SlotDamageNotices.
    static nlohmann::json read_slot(int slot);
    // A write never moves a file that does not read as a valid save over the backup: such a file is
    // moved aside and the backup is left as it was.
    static SaveError write_slot(int slot, const nlohmann::json& record);
    static nlohmann::json latest_slot();
    static std::string slot_description(const nlohmann::json& record);
    static std::string scene_for_level(std::string_view level);

    static void remember_checkpoint(const nlohmann::json& record);
    static void remember_level_exit(const engine::Node* level_root);
    static SaveError save_level_completion(const engine::Node* level_root);
    static void acknowledge_studio_arrival(std::string_view level);
    static nlohmann::json initialize_studio();
    // Once per run, before the first scene: the progress of the newest slot, so that a level entered
    // without the studio (from the command line) completes on top of what was won before.
    static void load_saved_progress();

    // The interface-text lookup of slot descriptions (not owned); nullptr restores GameLocalization::ui.
    static void set_ui_text_lookup(const UiTextLookup* lookup);

    // Empties every hand-over value and flag and drops the text lookup.
    static void reset_for_tests();
};

}  // namespace woolbane
