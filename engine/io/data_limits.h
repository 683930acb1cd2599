#pragma once
// DataLimits: the bounds every file read as data is held to. Level files, saves, settings, scenes,
// rigs, recordings and manifests can come from a content pack, a download or a damaged disk, so each
// kind of file has a size limit well above anything the game writes or ships, and JSON nests no
// deeper than MAX_JSON_DEPTH. A file beyond its limit is refused as malformed, with one warning,
// before it is read whole; nothing of it is used.
#include <cstddef>

namespace engine {

struct DataLimits {
    DataLimits() = delete;

    // Nesting of JSON arrays and objects. Our deepest files (scene descriptions, two levels per
    // node) stay far below; the JSON library copies and compares values recursively, so this also
    // bounds the stack those operations use.
    static constexpr int MAX_JSON_DEPTH = 512;

    static constexpr size_t KIB = 1024;
    static constexpr size_t MIB = 1024 * KIB;

    // Per kind of file, in bytes.
    static constexpr size_t SAVE_SLOT_BYTES = 1 * MIB;       // a save slot with its digest wrapper
    static constexpr size_t SETTINGS_BYTES = 1 * MIB;        // language.cfg, privacy.cfg, elastic_tuning.cfg
    static constexpr size_t UPDATE_STATE_BYTES = 1 * MIB;    // the content updater's own records
    static constexpr size_t MANIFEST_BYTES = 4 * MIB;        // project settings, localisation and update manifests
    static constexpr size_t TEXT_BANK_BYTES = 16 * MIB;      // a level's texts in one language
    static constexpr size_t SCENE_BYTES = 16 * MIB;          // one scene description
    static constexpr size_t DATA_FILE_BYTES = 16 * MIB;      // any other JSON data file
    static constexpr size_t LEVEL_DATA_BYTES = 64 * MIB;     // one file of a level's data folder
    static constexpr size_t MODEL_RIG_BYTES = 64 * MIB;      // worn_data.json with its surfaces and frames
    static constexpr size_t RECORDING_BYTES = 64 * MIB;      // an input recording
    static constexpr size_t RECORDING_LINE_BYTES = 64 * KIB; // one line of a recording
    static constexpr size_t IMAGE_FILE_BYTES = 64 * MIB;     // a PNG texture as stored
    static constexpr size_t RESOURCE_BYTES = 256 * MIB;      // any other packaged file (meshes, clips, sounds)

    // Decoded texture size: 4096 x 4096 RGBA, 64 MiB.
    static constexpr size_t IMAGE_PIXELS = 4096 * 4096;
};

}  // namespace engine
