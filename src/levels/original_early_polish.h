#pragma once
// OriginalEarlyPolish: ambient birds, ambient sounds and reacting cacti from a level's optional
// data/early_polish.json. Birds ("Bird_%d") and ambient sounds ("AmbientSound_%d", placed at their
// `pos`) are made through the level object registry and attached under the level root; a cactus is
// the solid body "OriginalObjectCollisions/Cactus_%d" with the cactus model under it, posed at the
// start of "stand1", and the cactus behaviour beside the model when that kind is built. A key that is
// absent reads as empty; a bad record is dropped with a warning, and so is a cactus without its body.
#include <string>

namespace woolbane {

class ImportedLevel;

class OriginalEarlyPolish {
public:
    OriginalEarlyPolish() = delete;

    static constexpr const char* FILE_NAME = "early_polish.json";
    static constexpr const char* BIRD_NAME_PREFIX = "Bird_";
    static constexpr const char* SOUND_NAME_PREFIX = "AmbientSound_";
    static constexpr const char* CACTUS_BODY_PREFIX = "Cactus_";
    static constexpr const char* CACTUS_MODEL_NAME = "Model";
    static constexpr const char* CACTUS_POSE = "stand1";
    // The cactus behaviour made through the registry with the cactus record; it finds its model as
    // its sibling "Model" under the body.
    static constexpr const char* CACTUS = "Cactus";

    // `base` is the level folder; nothing when its data folder has no early_polish.json.
    static void install(ImportedLevel& level, const std::string& base);
};

}  // namespace woolbane
