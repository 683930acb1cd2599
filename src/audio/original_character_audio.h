#pragma once
// OriginalCharacterAudio: the positional player that characters, the guard, sheep and some mechanisms
// play their sounds through. With native falloff on it ignores the platform's attenuation and fades
// linearly with the distance from the active camera: full volume up to 2 m, silent from 50 m.
#include <string>

#include "engine/audio/audio_player_3d.h"

namespace engine { class Camera; }

namespace woolbane {

class OriginalCharacterAudio : public engine::AudioPlayer3D {
public:
    static constexpr const char* TYPE_NAME = "OriginalCharacterAudio";
    static constexpr float SILENT_DISTANCE = 50.0f;     // metres: gain 0 from here on
    static constexpr float FALLOFF_SPAN = 48.0f;        // metres over which the gain falls from 1 to 0
    static constexpr float MIN_GAIN = 0.00001f;         // the gain is floored here: at most 100 dB down
    static constexpr float PLATFORM_MAX_DISTANCE = 30.0f;

    explicit OriginalCharacterAudio(std::string name = "CharacterAudio");
    const char* type_name() const override { return TYPE_NAME; }

    // (50 - d) / 48 clamped to [0, 1].
    static float distance_gain(float distance);
    // 20 log10 of the gain, the gain floored at MIN_GAIN.
    static float gain_db(float gain);
    // The camera that currently shows the world of `node`, if any.
    static engine::Camera* active_camera(const engine::Node& node);

    // Enabled: no platform attenuation, no distance limit, and the volume follows the distance to the
    // active camera from `base_db`. Disabled: inverse-distance attenuation limited to 30 m at `base_db`.
    void configure_native(bool enabled, float base_db = 0.0f);
    // With an active camera, the volume becomes source_volume_db plus the distance gain in dB.
    void update_gain();

    bool native_falloff = false;
    float source_volume_db = 0.0f;

protected:
    void process(double delta) override;
};

}  // namespace woolbane
