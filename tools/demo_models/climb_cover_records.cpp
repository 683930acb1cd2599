// The wolf's climbing and rock-cover records.
#include "tools/demo_models/climb_cover_records.h"

#include <fstream>
#include <string>

#include <nlohmann/json.hpp>

namespace demo_models {
namespace {

using nlohmann::json;

constexpr int HANG_LOOP_SOUND = 40;   // the loop of the wolf hanging still on a wall
constexpr int GRIP_SOUND = 41;        // a paw finding its hold, on every climbing move
constexpr int COVER_SOUND = 42;       // the wolf's back meeting the rock

json clip(double duration, json cues = json::array()) { return {{"duration", duration}, {"sound_cues", std::move(cues)}}; }
json cue(int sound_id, double time) { return {{"sound_id", sound_id}, {"time", time}}; }

bool write(const std::filesystem::path& path, const json& value) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << value.dump(2) << "\n";
    return bool(out);
}

}  // namespace

bool write_climb_cover_records(const std::filesystem::path& root) {
    const std::filesystem::path models = root / "assets/models";
    const json move_cues = json::array({cue(GRIP_SOUND, 0.1), cue(GRIP_SOUND, 0.5)});
    const json climb = {{"climb_idle", clip(1.2)},
                        {"climb_up", clip(0.8, move_cues)},
                        {"climb_down", clip(0.8, move_cues)},
                        {"climb_left", clip(0.8, move_cues)},
                        {"climb_right", clip(0.8, move_cues)}};
    const json sounds = {
        {std::to_string(HANG_LOOP_SOUND), {{"path", "assets/audio/sfx/climb_40.wav"}, {"loop", true}}},
        {std::to_string(GRIP_SOUND), {{"path", "assets/audio/sfx/sneak_step.wav"}, {"loop", false}}},
        {std::to_string(COVER_SOUND), {{"path", "assets/audio/sfx/land.wav"}, {"loop", false}}},
    };
    const json cover = {{"cover_enter", clip(0.45, json::array({cue(COVER_SOUND, 0.3)}))}, {"cover_hidden", clip(2.0)}};
    // The gap is 0.25 m; moving within an eighth of a turn of the rock still counts as moving toward it.
    const json rules = {{"gap_units", 25}, {"scale", 0.01}, {"toward_side_angle_units", 512}};
    bool ok = write(models / "tovik_climb_data.json", climb);
    ok = write(models / "tovik_climb_audio.json", sounds) && ok;
    ok = write(models / "tovik_cover_data.json", cover) && ok;
    ok = write(models / "tovik_cover_rules.json", rules) && ok;
    return ok;
}

}  // namespace demo_models
