#pragma once
// EntityClassTable: the dispatch of the data-driven level build. For every entity that is not
// skipped, its class id selects a row: the kind of object it becomes, the fields that object is handed
// before it is attached (keyed by the object's own field names), whether a mailbox may deliver it, and,
// for some kinds, when their data is empty so that the plain model stands in. A class without a row is
// the plain model. The kind itself is made through the level object registry by the class id; a kind
// that is not built yet is made as the plain model there too, so this table is the one place that
// changes when a kind arrives.
#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "data/level_records.h"

namespace engine { class CappedWarnings; }

namespace woolbane {

class FoundationFiles;
class ImportedLevel;

class EntityClassTable {
public:
    EntityClassTable() = delete;

    static constexpr const char* PLAIN_MODEL = "OriginalCinematicActor";
    static constexpr double DEFAULT_FUSE_UNITS = 5000.0;     // a dynamite's fuse without props "0x0"
    static constexpr double MAX_FUSE_UNITS = 1e9;
    static constexpr int NOTE_TEXT_LIST = 79;                // the notes' texts in the level's text bank
    static constexpr int MAX_TEXT_INDEX = 65535;

    // What one entity reaches the dispatch with.
    struct Input {
        const EntityRecord& entity;
        const ModelEntry& model;
        const ImportedLevel& level;
        const FoundationFiles& files;
        engine::CappedWarnings& warnings;   // of entities.json
    };

    struct Dispatch {
        std::string kind;                                   // PLAIN_MODEL for the plain model
        bool plain_model = true;
        nlohmann::json fields = nlohmann::json::object();   // empty for the plain model
        bool offered = false;
    };

    static Dispatch dispatch(const Input& input);

    // "%s:%d" from the level id and the resource id: the item id of an item built from an entity.
    static std::string item_id(const std::string& level_id, int64_t res);
};

}  // namespace woolbane
