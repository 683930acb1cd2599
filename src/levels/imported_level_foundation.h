#pragma once
// ImportedLevelFoundation: the data-driven build of every imported level but level 01. A short-lived
// builder: the level root makes one after its common steps (scenery, sky, climb and camera zones),
// calls setup once and drops it. It reads the level's optional data files, decides from which of them
// exist which mechanisms the level has, and attaches under the root, in a fixed order: the wolf-only
// boundaries and the walking profile, the solid bodies (without the classes whose objects make their
// own collision), every entity object by the class table, the mailboxes, the scenery corrections of
// the collision, the wolf's start, level 02's start passage, the flock, checkpoints, pause menu and
// directors, the slope zones, ice access and snow prints, the checkpoint snapshot and the goals; then
// it starts the level's track of the music catalog and prints the level summary.
#include <array>
#include <map>
#include <string>

#include "engine/core/math.h"
#include "levels/foundation_files.h"

namespace engine { class Node; }

namespace woolbane {

class ImportedLevel;
struct EntityRecord;
struct ModelEntry;

class ImportedLevelFoundation {
public:
    // Entity classes the foundation build never makes, besides the logic classes.
    static constexpr std::array<int, 6> UNBUILT_CLASSES{0, 4, 14, 23, 160, 161};
    static constexpr int PUSHABLE_ROCK_CLASS = 16;
    static constexpr int BUSH_CLASS = 48;
    // Level 02: its scenery is its collision inside this box (corner and size, world metres), and its
    // start passage closes the ways round its first rock.
    static constexpr const char* LEVEL02 = "lvl_02";
    static inline const engine::Aabb LEVEL02_VISUAL_REGION{engine::Vec3(-22, -3, -58), engine::Vec3(32, 14, 28)};
    static constexpr const char* MAILBOX_NAME_PREFIX = "Mailbox_";
    static constexpr const char* FLUTE_ENCOUNTER_NAME = "DuloFluteEncounter";

    static bool skips_class(int class_id);

    void setup(ImportedLevel& level);

private:
    void attach_walking_profile();
    void build_entities();
    void show_plain_model(engine::Node& node, const EntityRecord& entity, const ModelEntry& model) const;
    void build_mailboxes();
    void apply_clock_region();
    void build_level02_passage();
    void attach_directors();
    void attach_terrain_effects();

    ImportedLevel* level_ = nullptr;
    FoundationFiles files_;
    std::map<int64_t, engine::Node*> offered_;   // by resource id; a later entity replaces an earlier one
};

}  // namespace woolbane
