#pragma once
// LevelMusic: a level's music on its "BGMPlayer". Level 01 plays its fixed track looped over the whole
// file; every other level takes the first track of the music catalog that lists its number, looped
// between the track's sample positions and started at its start time. Loop points that do not make a
// loop inside the file play the track once through, with a warning.
#include <cstdint>
#include <optional>
#include <string>

#include <nlohmann/json_fwd.hpp>

namespace engine { class AudioPlayer; }

namespace woolbane {

class LevelMusic {
public:
    LevelMusic() = delete;

    static constexpr const char* CATALOG_PATH = "assets/audio/music/catalog.json";
    static constexpr const char* LEVEL_ID_PREFIX = "lvl_";
    static constexpr float VOLUME_DB = -12.0f;
    static constexpr double MAX_START_TIME = 86400.0;

    struct Track {
        std::string path;
        int64_t start_sample = 0;
        int64_t end_sample = 0;
        double start_time = 0.0;
    };

    // The level number of a level id ("lvl_02" gives 2); none for any other text.
    static std::optional<int> level_number(const std::string& level_id);
    // The first track, in catalog order, whose `levels` hold the number. A track record that is not of
    // its shape (`path` text, `levels` whole numbers, `start_sample` and `end_sample` whole, `start_time`
    // a number, each where given) is dropped with a warning naming `source`.
    static std::optional<Track> choose(const nlohmann::json& catalog, int level, const std::string& source);

    // Plays an own copy of the sound at `path` on `player` at VOLUME_DB from `from_seconds`, looping
    // forward from `loop_begin` to `loop_end` (sample positions) when those make a loop inside the
    // sound, else once through with a warning. False when the sound does not load (the player is left
    // as it was).
    static bool play(engine::AudioPlayer& player, const std::string& path, int64_t loop_begin, int64_t loop_end,
                     double from_seconds);
    // Level 01's fixed track, looped over the whole file.
    static bool play_whole(engine::AudioPlayer& player, const std::string& path);
    // The catalog's track of the level, read from CATALOG_PATH; nothing without one.
    static bool play_catalog_track(engine::AudioPlayer& player, const std::string& level_id);
};

}  // namespace woolbane
