#pragma once
// OriginalAmbientSound: a level's ambient sound (a stream, the wind) whose volume follows the camera:
// heard inside its zone, at full volume in the zone's full-volume part and fading linearly to the
// zone's faces, or, without a zone, by the distance from the emitter. A looped sound plays all the
// while it is heard; any other plays again after a random delay. It falls still during movies unless
// its flag 1 is set. The early polish makes one per record of `ambient`, named "AmbientSound_%d".
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/math.h"
#include "engine/core/rng.h"
#include "engine/scene/node3d.h"
#include "data/game_space.h"

namespace engine {
class AudioPlayer;
class AudioPlayer3D;
}

namespace woolbane {

class OriginalAmbientSound : public engine::Node3D {
public:
    static constexpr const char* TYPE_NAME = "OriginalAmbientSound";
    static constexpr const char* GROUP = "ambient_sound_zones";
    static constexpr const char* PLAYER_NODE = "Player";
    // Bits of `flags`.
    static constexpr int PLAYS_IN_MOVIES = 1;
    static constexpr int POSITIONAL = 2;
    static constexpr int FLAT = 4;              // positional, and height is ignored
    static constexpr int LOOPED = 8;
    static constexpr int LINEAR_FALLOFF = 16;   // emitters without a zone
    static constexpr float FULL_VOLUME = 255.0f;
    static constexpr float MIN_GAIN = 0.00001f;
    static constexpr float MIN_SPAN = 0.001f;   // metres: a zone face this close to the origin

    explicit OriginalAmbientSound(std::string name = TYPE_NAME);
    ~OriginalAmbientSound() override;
    const char* type_name() const override { return TYPE_NAME; }

    // An emitter of an `ambient` record (its `sound_path` added by the installer); none, with one
    // warning naming `source` and the field, when the record is unusable.
    static std::unique_ptr<OriginalAmbientSound> create(const nlohmann::json& record, const std::string& source);

    // --- fields ---
    nlohmann::json definition = nlohmann::json::object();
    std::string sound_path;
    int flags = 0;
    float volume = FULL_VOLUME;
    double delay_min = 0.0;
    double delay_max = 0.0;
    float max_distance = 0.0f;
    std::optional<GameSpace::WorldBox> zone;          // the first of `boxes`
    std::optional<GameSpace::WorldBox> full_volume;   // the first of `full_volume`
    double timer = 0.0;
    float gain = 0.0f;
    engine::Rng rng;   // its own stream, seeded from the run and its resource id

    void pick_delay();
    // Linear from 1 at `origin` to 0 at the face of lo..hi on the side of `at`.
    static float axis_gain(float at, float origin, float lo, float hi);
    float gain_at(const engine::Vec3& point) const;

    // The player it plays through, and what it plays.
    bool is_playing() const;
    float volume_db() const;

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    void play();
    void stop();
    void set_volume_db(float db);

    engine::WeakRef<engine::Node> player_;
    engine::WeakRef<engine::AudioPlayer> global_;
    engine::WeakRef<engine::AudioPlayer3D> positional_;
    bool set_up_ = false;
};

}  // namespace woolbane
