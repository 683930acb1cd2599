#pragma once
// ImportedLevel: the root of every imported level's scene. When attached it reads the level's data
// folder and builds the level under itself: the common steps (scenery, sky, climb and camera zones),
// then the hand-written build of level 01, or the data-driven foundation build when the scene asks for
// it. It is also the parent through which level objects find each other ("Player", "Flock", ...), and
// offers the texture profile switch (F6 and the pause menu) and the jump to the item lab.
#include <array>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/level_root.h"
#include "contracts/texture_filtering.h"
#include "engine/scene/node3d.h"
#include "data/level_object_registry.h"
#include "data/level_records.h"

namespace woolbane {

class WolfContract;

class ImportedLevel : public engine::Node3D, public LevelRoot, public TextureFiltering {
public:
    // Entity classes that are logic of the data and never become objects.
    static constexpr std::array<int, 10> LOGIC_CLASSES{19, 25, 32, 70, 74, 106, 137, 175, 176, 184};
    // Further classes the level-01 build never makes.
    static constexpr std::array<int, 4> UNBUILT_CLASSES{0, 4, 23, 160};
    static constexpr int BUTTERFLY_CLASS = 161;        // comes from butterflies.json when that exists
    // The classes the level-01 build hands fields to.
    static constexpr int DULO_CLASS = 1;
    static constexpr int DYNAMITE_CLASS = 2;
    static constexpr int LETTUCE_CLASS = 3;
    static constexpr int BRIDGE_CLASS = 6;             // needs bridges.json
    static constexpr int SHEEP_CLASS = 11;
    static constexpr int BREAKABLE_ROCKS_CLASS = 13;
    static constexpr int TELESCOPE_CLASS = 28;
    static constexpr int TIME_KEEPER_CLASS = 38;
    static constexpr int NOTE_CLASS = 78;
    static constexpr const char* DULO_IDLE = "head2";
    static constexpr const char* SHEEP_IDLE = "stand3";
    static constexpr const char* LEVEL01_ITEM_ID_PREFIX = "lvl_01:";
    static constexpr double FUSE_UNITS_TO_SECONDS = 0.001;   // props "0x0" of a dynamite, in milliseconds
    static constexpr const char* AUDIO_BANK_FILE = "ai_audio.json";
    static constexpr std::array<int, 3> MAILBOX_OFFER_CLASSES{2, 3, 78};   // dynamite, lettuce, note
    static constexpr const char* MAILBOX_NAME = "Mailbox_61";
    static constexpr const char* GOAL_NAME_PREFIX = "Goal_";
    static constexpr const char* DEFAULT_ASSET_DIRECTORY = "assets/levels/lvl_01";
    static constexpr float LEVEL01_CAMERA_PIVOT_YAW = engine::PI;   // fixed in level 01, whatever the spawn
    static constexpr float BEHIND_FACING = engine::PI;              // the other levels start behind the wolf
    static constexpr const char* MUSIC_TRACK = "assets/audio/music/trip_v1";
    static constexpr const char* ITEM_LAB_SCENE = "scenes/testing/ItemLab";
    static constexpr const char* ITEM_LAB_ACTION = "item_lab";
    static constexpr const char* LINEAR_FILTER_PARAMETER = "use_linear_filter";
    // Classes whose objects bring their own collision in level 01: no solid body for them.
    static inline const std::vector<std::string> LEVEL01_RUNTIME_SOLID_CLASSES{
        "Mailbox", "Rocks", "Telescope", "SignPostSimple", "Salad", "bridge", "TimeKeeper"};

    ImportedLevel();
    const char* type_name() const override { return "ImportedLevel"; }
    void apply_settings(const nlohmann::json& settings) override;   // "asset_directory", "foundation_mode"

    // --- the level-root contract ---
    std::string asset_directory = DEFAULT_ASSET_DIRECTORY;
    bool foundation_mode = false;
    LevelManifest manifest;
    std::vector<EntityRecord> entities;   // the good records, in file order
    size_t entity_record_count = 0;       // every record of entities.json, good or dropped
    int texture_profile = 0;        // 0 nearest filtering, 1 linear

    // --- LevelRoot ---
    engine::Node3D& level_node() override { return *this; }
    const engine::Node3D& level_node() const override { return *this; }
    const std::string& level_directory() const override { return asset_directory; }
    const std::string& level_id() const override { return manifest.level; }
    // A kind of object this build skips because the game does not build it yet: one info line per
    // kind and level, "[<level>] Not built yet, skipped: <kind>".
    void note_not_built(const std::string& kind);
    // The scene's "Player", taken when the root is attached (nullptr when it is gone or missing).
    engine::Node* player_node() const override { return player_.get(); }
    // The wolf behind "Player", when it is one.
    WolfContract* player() const override;

    // Stores the profile clamped to 0..1 and sets "use_linear_filter" on every shader material of
    // every mesh below the root (profile 1 true, 0 false). Node overrides are left alone.
    void set_texture_profile(int profile) override;
    int current_texture_profile() const override { return texture_profile; }

    // --- what the build read, for the objects it makes ---
    nlohmann::json mechanics = nlohmann::json::object();      // data/mechanics.json
    nlohmann::json notes = nlohmann::json::object();          // data/notes.json in the player's language
    nlohmann::json solid_records = nlohmann::json::array();   // data/solid_boxes.json
    nlohmann::json bridges = nlohmann::json::array();         // data/bridges.json (when a bridge exists)
    nlohmann::json checkpoint_entries = nlohmann::json::array();   // data/checkpoints.json `entries`, checked
    nlohmann::json goal_records = nlohmann::json::array();         // data/goals.json, checked
    // data/runtime.json of the foundation levels: `sounds` (sound id as text to path), `mailboxes`
    // (checked records) and the delivery `box`, each present, empty when the file lacks it.
    nlohmann::json runtime = nlohmann::json::object();
    // Solid record classes that get no body (their objects are built with their own collision).
    std::vector<std::string> runtime_solid_classes;

    // "<asset_directory>/data/<file>".
    std::string data_path(std::string_view file) const override;
    // "<asset_directory>/<name>": the level's scenery and sky meshes.
    std::string asset_path(std::string_view name) const override;

    // A required data file was missing or malformed: the level stays empty.
    bool build_failed() const { return !build_error_.empty(); }
    const std::string& build_error() const { return build_error_; }

    // How a plain model shows its idle clip: "stand..." and "default" loop, any other clip holds its
    // first frame, "" keeps the rest pose.
    enum class IdleRule { Loop, PoseAtStart, RestPose };
    static IdleRule idle_rule(const std::string& clip);
    static bool is_logic_class(int class_id);

    // The fields the level-01 build hands the object of an entity record, by its class; none (and
    // the faulty field in `fault`) when the record lacks what its class needs.
    std::optional<nlohmann::json> level01_fields(const EntityRecord& entity, const ModelEntry& model,
                                                 std::string& fault) const;
    // The record of a list whose integer "res" equals `res`; an empty object when none does.
    static nlohmann::json record_with_res(const nlohmann::json& records, int64_t res);

    // --- steps both builds share ---
    // Makes a fixed object through the level object registry and attaches it as `node_name` (the kind's
    // own name when none); nothing when the kind is not built yet.
    engine::Node* attach_named_object(const char* kind, const char* node_name = nullptr);
    // Names an entity's object "%s_%d", tags it with original_resource and original_class, attaches
    // it, and only then places it; an item takes its placed position as its home.
    engine::Node* attach_entity(std::unique_ptr<engine::Node> made, const EntityRecord& entity);
    // A mailbox named `name` with its definition, delivery box, sounds and items, placed at the
    // definition's `pos` before it is attached (it drops itself onto the ground then), its rollback
    // connected to the wolf's respawned. Nothing when mailboxes are not built yet.
    engine::Node* attach_mailbox(const std::string& name, const MailboxSetup& setup);
    // The wolf's start: the spawn position, its facing and safe position; the camera pivot looks
    // along π (level 01) or from behind the facing (every other level).
    enum class StartView { Level01, BehindFacing };
    void place_player(StartView view);
    // The HUD starts hidden, the textures with nearest filtering.
    void reset_view_settings();
    void build_goals();

protected:
    void on_ready() override;
    void on_input(engine::InputEvent& event) override;
    void on_unhandled_input(engine::InputEvent& event) override;

private:
    std::set<std::string> noted_not_built_;
    bool read_required_files();
    void enter_directly();
    void check_mailbox();
    bool fail(const std::string& error);
    void build();
    bool read_runtime(nlohmann::json&& raw);
    void run_installer(const char* kind, const std::string& path);
    void apply_background();
    void build_scenery();
    void build_level01();
    void build_entities();
    void build_mailbox();
    void build_fall_zones();
    void start_music();
    void pose_plain_model(engine::Node& actor, const std::string& clip);

    engine::WeakRef<engine::Node> player_;
    std::string build_error_;
    std::map<int64_t, engine::Node*> offered_;   // mailbox candidates by resource id, the first of each
    bool built_ = false;
};

}  // namespace woolbane
