#pragma once
// LevelObjectRegistry: how the level builds make the objects of kinds that are built elsewhere. Each
// capability registers its kinds here (from the game's class registration): entity factories keyed by
// entity class id, factories of the fixed-named level objects keyed by node name, record factories
// (goals, fall zones, the mailbox) and installers (climb zones, camera zones, butterflies, early
// polish). A kind that nobody registered is skipped by the builds; an entity class without a factory
// becomes a plain model actor made by the model actor factory. A factory may answer nullptr to make
// nothing (a record it cannot use); the builds name, tag, attach and place what it answers.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "data/level_records.h"

namespace engine { class Node; }

namespace woolbane {

class LevelRoot;

// The installer the level-01 build runs before its solid bodies: the terrain from the level's
// collision mesh when the scene's "Collision" body has none, and the wolf-only boundaries.
inline constexpr const char* LEVEL_COLLISION_INSTALLER = "LevelCollision";

// What an entity factory gets: the level being built, the record and its model folder, and the
// fields the build hands the object, keyed by the object's own field names ("definition",
// "visual_scene", "item_id", ...). Each build fills them by its class table; the factory sets them on
// the object before it is attached.
struct EntitySpawn {
    LevelRoot& level;
    const EntityRecord& entity;
    const ModelEntry& model;
    std::string worn_scene;         // the model folder's model scene, "<directory>/worn"
    const nlohmann::json& fields;   // an object; empty for a kind the build hands nothing
};

// What the mailbox factory gets; the level root places the mailbox before attaching it.
struct MailboxSetup {
    const nlohmann::json& definition;       // mechanics.mailbox
    const nlohmann::json& box_definition;   // mechanics.box
    const nlohmann::json& sounds;           // mechanics.sounds
    std::vector<engine::Node*> items;       // the offered objects, in the order of item_resources
};

class LevelObjectRegistry {
public:
    LevelObjectRegistry() = delete;

    // Fixed node names of the objects made without fields (object factories).
    static constexpr const char* SKY = "OriginalSky";
    static constexpr const char* OBJECT_COLLISIONS = "OriginalObjectCollisions";
    static constexpr const char* TEXTURE_SCROLL = "TextureScroll";
    static constexpr const char* PAUSE_MENU = "PauseMenu";
    static constexpr const char* FLOCK = "Flock";
    static constexpr const char* CHECKPOINTS = "Checkpoints";
    static constexpr const char* QUILLO_LESSONS = "QuilloLessons";
    static constexpr const char* GRUMBO_LESSONS = "GrumboLessons";
    static constexpr const char* CHECKPOINT_SAVE = "CheckpointSave";
    // Fixed objects of the foundation levels, by kind; the build names them itself.
    static constexpr const char* LEVEL02_QUILLO = "OriginalLevel02Quillo";     // "QuilloLessons" of lvl_02, lvl_03
    static constexpr const char* LEVEL04_CINEMATICS = "Level04Cinematics";     // "QuilloLessons" of lvl_04
    static constexpr const char* LEVEL06_CINEMATICS = "Level06Cinematics";     // "QuilloLessons" of lvl_06
    static constexpr const char* LEVEL_ENVIRONMENT = "LevelEnvironment";       // with data/environment.json
    static constexpr const char* LEVEL_CINEMATICS = "LevelCinematics";         // with data/cinematic_triggers.json
    static constexpr const char* FROZEN_RIVER = "FrozenRiverController";       // with data/frozen_river.json
    static constexpr const char* GEYSER_NETWORK = "GeyserNetwork";             // with data/geysers.json
    // Record factories: one object per data record.
    static constexpr const char* GOAL = "Goal";             // data/goals.json, named "Goal_%d"
    // data/fall_zones.json, named by "name"; the factory gets the checked record by the zone's field
    // names: "minimum" and "maximum" ([x, z] in world metres), "fall_height", "use_jump_reach" and
    // "minimum_origin_y" (defaults filled in); its `player` is the level's wolf.
    static constexpr const char* FALL_ZONE = "FallZone";
    // data/dulo_flute_encounter.json, handed whole as the record; named "DuloFluteEncounter".
    static constexpr const char* FLUTE_ENCOUNTER = "DuloFluteEncounter";
    // The records of data/early_polish.json: "Bird_%d", "AmbientSound_%d" (the record with its
    // "sound_path" added) and the cactus behaviour of a solid body (the record with its model).
    static constexpr const char* AMBIENT_BIRD = "AmbientBird";
    static constexpr const char* AMBIENT_SOUND = "AmbientSound";
    // Installers, run with the level being built.
    static constexpr const char* BUTTERFLIES = "Butterflies";   // data/butterflies.json
    static constexpr const char* CLIMB_ZONES = "ClimbZones";    // data/climb.json
    static constexpr const char* CAMERA_ZONES = "CameraZones";  // data/camera_zones.json
    static constexpr const char* EARLY_POLISH = "EarlyPolish";  // birds, ambient sounds, cacti
    static constexpr const char* DIALOGUE_TRIGGERS = "DialogueTriggers";   // data/dialogue_triggers.json

    using EntityFactory = std::function<std::unique_ptr<engine::Node>(const EntitySpawn&)>;
    // An object made without fields, or with what it reads from the level itself (the sky takes the
    // level's sky mesh, the object collisions the level's solid records and exclusions).
    using ObjectFactory = std::function<std::unique_ptr<engine::Node>(LevelRoot&)>;
    using RecordFactory = std::function<std::unique_ptr<engine::Node>(LevelRoot&, const nlohmann::json& record)>;
    using MailboxFactory = std::function<std::unique_ptr<engine::Node>(LevelRoot&, const MailboxSetup&)>;
    // Installers attach what they make under the level themselves; they do nothing without their file.
    using Installer = std::function<void(LevelRoot&, const std::string& path)>;
    // A plain model: an instance of a model folder's "worn" scene (the model actor).
    using ModelActorFactory = std::function<std::unique_ptr<engine::Node>(const std::string& worn_scene)>;

    static void register_entity(int class_id, EntityFactory factory);
    static void register_object(const std::string& node_name, ObjectFactory factory);
    static void register_record_object(const std::string& kind, RecordFactory factory);
    static void register_installer(const std::string& kind, Installer installer);
    static void set_mailbox_factory(MailboxFactory factory);
    static void set_model_actor_factory(ModelActorFactory factory);

    // Lookups; nullptr when nothing is registered.
    static const EntityFactory* entity_factory(int class_id);
    static const ObjectFactory* object_factory(std::string_view node_name);
    static const RecordFactory* record_factory(std::string_view kind);
    static const Installer* installer(std::string_view kind);
    static const MailboxFactory* mailbox_factory();

    // The model actor for a model folder's worn scene; without a registered factory a plain node.
    static std::unique_ptr<engine::Node> make_model_actor(const std::string& worn_scene);

    // Keeps the registrations while it lives and puts them back afterwards (tests register fakes).
    class Scope {
    public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
    private:
        struct Saved;
        std::unique_ptr<Saved> saved_;
    };
    // Forgets every registration (inside a Scope in tests).
    static void clear();

private:
    struct Tables;
    static Tables& tables();
};

}  // namespace woolbane
