#pragma once
// TovikRunData: the wolf's clip record `run_data`: clip durations with their sound cues, and the sound
// bank the cues name. Assembled once from the clip files under assets/models, later files overriding
// entries of the same name; modes, items and mechanisms read clip durations and cues from it.
#include <map>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "models/model_rig.h"

namespace woolbane {

class TovikRunData {
public:
    static constexpr const char* DEFAULT_DIRECTORY = "assets/models";
    static constexpr double MAX_CLIP_SECONDS = 3600.0;
    static constexpr int MAX_SOUND_ID = 1'000'000'000;
    static constexpr const char* BULL_DEATH_CLIP = "bull_death";
    static constexpr const char* BULL_SOUND_PATTERN = "assets/levels/lvl_04/audio/%d.wav";

    struct Clip {
        double duration = 0.0;
        std::vector<SoundCue> sound_cues;
    };
    struct Sound {
        std::string path;
        bool loop = false;
    };

    std::map<std::string, Clip> animations;
    std::map<std::string, Sound> sounds;   // keyed by the sound id's decimal text

    bool empty() const { return animations.empty() && sounds.empty(); }
    const Clip* clip(const std::string& name) const;
    const Sound* sound(int sound_id) const;

    // Assembles the record from the files of `directory` in their fixed order. The six base files are
    // expected (each one missing or malformed gives a warning and is left out); the others are optional.
    static TovikRunData assemble(const std::string& directory = DEFAULT_DIRECTORY);

    // Merging one file's content; a malformed file is refused whole (false, one warning naming the
    // file and field) and nothing of it is merged.
    bool merge_clips(const nlohmann::json& clips, const std::string& file);
    bool merge_sounds(const nlohmann::json& sounds, const std::string& file);
    bool merge_both(const nlohmann::json& record, const std::string& file);

private:
    enum class Kind { Clips, Sounds, Both };
    bool merge_file(const std::string& directory, const std::string& name, Kind kind, bool required);
    void add_bull_death_sounds();
};

}  // namespace woolbane
