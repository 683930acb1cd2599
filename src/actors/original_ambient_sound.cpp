/*
 * Sets an emitter's volume by hand every frame from the camera's position and decides when its
 * sound starts and stops. create() turns a record into an emitter, and on_enter_tree() gives it a
 * single player, 3D or plain by its flags, which the private helpers then address without knowing
 * which one exists. process() takes the gain from gain_at(), turns it into decibels, and then
 * either keeps a loop running or counts `timer` down to the next play. The wolf is looked up only
 * once, among the parent's children, so it has to be there before the emitter enters the tree.
 */
#include "actors/original_ambient_sound.h"

#include <algorithm>
#include <cmath>

#include "actors/creature_records.h"
#include "audio/original_character_audio.h"
#include "engine/audio/audio_player.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_stream.h"
#include "engine/io/field_reader.h"
#include "engine/render/camera.h"
#include "engine/scene/node_cast.h"
#include "data/level_data_reader.h"
#include "contracts/wolf_contract.h"

namespace woolbane {

using nlohmann::json;

namespace {
constexpr double MAX_DELAY_SECONDS = 3600.0;
constexpr double MAX_METRES = 1.0e5;

// An empty list gives no box, and for the zone that is what switches gain_at() to measuring by
// distance.
std::optional<GameSpace::WorldBox> first_box(const json& list) {
    if (list.empty()) return std::nullopt;
    return GameSpace::original_box(list[0]);
}
}  // namespace

OriginalAmbientSound::OriginalAmbientSound(std::string name) : engine::Node3D(std::move(name)) {}

OriginalAmbientSound::~OriginalAmbientSound() = default;

std::unique_ptr<OriginalAmbientSound> OriginalAmbientSound::create(const json& record, const std::string& source) {
    engine::FieldReader r(record, source);
    auto made = std::make_unique<OriginalAmbientSound>();
    const int64_t res = r.get_int("res", 0, LevelDataReader::MAX_RESOURCE_ID);
    made->sound_path = r.opt_string("sound_path").value_or("");
    made->flags = int(r.get_int("flags", 0, 0xFFFF));
    made->volume = float(r.get_number("volume", 0.0, FULL_VOLUME));
    made->delay_min = r.get_number("delay_min", 0.0, MAX_DELAY_SECONDS);
    made->delay_max = r.get_number("delay_max", 0.0, MAX_DELAY_SECONDS);
    made->max_distance = float(r.get_number("max_distance", 0.0, MAX_METRES));
    made->zone = first_box(CreatureRecords::zone_list(r, "boxes", false));
    made->full_volume = first_box(CreatureRecords::zone_list(r, "full_volume", false));
    // The reader gathers errors over all the fields, so the half-filled emitter is dropped here as
    // a whole and bad values never reach the scene.
    if (!r.ok()) {
        r.warn();
        return nullptr;
    }
    made->definition = record;
    CreatureRecords::seed(*made, res, made->rng);
    return made;
}

void OriginalAmbientSound::on_enter_tree() {
    engine::Node3D::on_enter_tree();
    if (set_up_) return;
    set_up_ = true;
    add_to_group(GROUP);
    player_ = engine::WeakRef<engine::Node>(parent() ? parent()->find_child(PLAYER_NODE) : nullptr);
    std::shared_ptr<engine::AudioStream> stream;
    if (auto loaded = sound_path.empty() ? nullptr : engine::AudioStream::load(sound_path)) {
        // The loop flag goes on a copy, so that other users of the same loaded stream keep their
        // own setting.
        stream = loaded->duplicate();
        stream->set_loop((flags & LOOPED) != 0);
    }
    if (flags & (POSITIONAL | FLAT)) {
        auto* p = add_new_child<engine::AudioPlayer3D>("Audio3D");
        // gain_at() already accounts for distance; the player's own attenuation would fade the
        // sound a second time.
        p->set_attenuation(engine::AudioPlayer3D::Attenuation::Disabled);
        p->set_stream(std::move(stream));
        positional_ = engine::WeakRef<engine::AudioPlayer3D>(p);
    } else {
        auto* p = add_new_child<engine::AudioPlayer>("Audio");
        p->set_stream(std::move(stream));
        global_ = engine::WeakRef<engine::AudioPlayer>(p);
    }
    pick_delay();
}

// ------------------------------------------------------------------------------------------------
// Gains

void OriginalAmbientSound::pick_delay() { timer = rng.randf_range(float(std::min(delay_min, delay_max)), float(delay_max)); }

float OriginalAmbientSound::axis_gain(float at, float origin, float lo, float hi) {
    // Each side of the origin has its own slope. With a face at 0, one at 10 and the origin at 4,
    // a point at 7 gives 1 - 3/6 = 0.5 and a point at 2 gives 1 - 2/4 = 0.5. The least span avoids
    // a division by zero when the origin lies on a face.
    const float span = std::max(MIN_SPAN, at > origin ? hi - origin : origin - lo);
    return std::clamp(1.0f - std::fabs(at - origin) / span, 0.0f, 1.0f);
}

float OriginalAmbientSound::gain_at(const engine::Vec3& point) const {
    const engine::Vec3 here = global_position();
    if (!zone) {
        // This adds the two ground axes instead of taking the straight line: 3 m along x and 4 m
        // along z count as 7 m, not 5.
        const float d = std::fabs(point.x - here.x) + std::fabs(point.z - here.z);
        // This also keeps a max_distance of zero out of the division below.
        if (d >= max_distance) return 0.0f;
        // The linear fade takes precedence over the positional curve; at 5 m of 20 m it gives
        // 0.75. With none of these flags the gain stays at 1 right up to the cut-off.
        if (flags & LINEAR_FALLOFF) return std::max(0.0f, 1.0f - d / max_distance);
        if (flags & (POSITIONAL | FLAT))
            return OriginalCharacterAudio::distance_gain((flags & FLAT) ? d : glm::length(point - here));
        return 1.0f;
    }
    if (!zone->holds(point)) return 0.0f;
    // Measured from the emitter, or from the nearest point of the full-volume part.
    const engine::Vec3 origin = full_volume ? glm::clamp(point, full_volume->lower, full_volume->upper) : here;
    const engine::Vec3 &lo = zone->lower, &hi = zone->upper;
    // The gains multiply, so halfway out on two axes leaves 0.25. Inside the full-volume part the
    // origin is the point itself and every factor is 1.
    const float height = (flags & FLAT) ? 1.0f : axis_gain(point.y, origin.y, lo.y, hi.y);
    return axis_gain(point.x, origin.x, lo.x, hi.x) * axis_gain(point.z, origin.z, lo.z, hi.z) * height;
}

// ------------------------------------------------------------------------------------------------
// The player

bool OriginalAmbientSound::is_playing() const {
    if (const engine::AudioPlayer* p = global_.get()) return p->is_playing();
    if (const engine::AudioPlayer3D* p = positional_.get()) return p->is_playing();
    return false;
}

float OriginalAmbientSound::volume_db() const {
    if (const engine::AudioPlayer* p = global_.get()) return p->volume_db();
    if (const engine::AudioPlayer3D* p = positional_.get()) return p->volume_db();
    return 0.0f;
}

void OriginalAmbientSound::play() {
    if (engine::AudioPlayer* p = global_.get()) p->play();
    if (engine::AudioPlayer3D* p = positional_.get()) p->play();
}

void OriginalAmbientSound::stop() {
    if (engine::AudioPlayer* p = global_.get()) p->stop();
    if (engine::AudioPlayer3D* p = positional_.get()) p->stop();
}

void OriginalAmbientSound::set_volume_db(float db) {
    if (engine::AudioPlayer* p = global_.get()) p->set_volume_db(db);
    if (engine::AudioPlayer3D* p = positional_.get()) p->set_volume_db(db);
}

// ------------------------------------------------------------------------------------------------
// The frame update: the listener is the camera, not the wolf.

void OriginalAmbientSound::process(double delta) {
    const auto* wolf = engine::node_cast<WolfContract>(player_.get());
    // The whole update is skipped, so gain, volume and delay timer keep their values until the
    // movie is over.
    if (wolf && wolf->cinematic_controls_locked() && !(flags & PLAYS_IN_MOVIES)) return;
    const engine::Camera* camera = OriginalCharacterAudio::active_camera(*this);
    if (!camera) return;
    gain = gain_at(camera->global_position());
    // Full gain at volume 255 is 0 dB and half of that about -6 dB. The floor keeps the logarithm
    // away from zero and bottoms out at -100 dB.
    set_volume_db(20.0f * std::log10(std::max(MIN_GAIN, gain * volume / FULL_VOLUME)));
    if (gain <= 0.0f) {
        stop();
        return;
    }
    if (flags & LOOPED) {
        if (!is_playing()) play();
        return;
    }
    // The delay only runs while the sound can be heard, and it counts from the start of a play,
    // not from its end. If the sound is still playing when the delay runs out, that turn is
    // skipped and a new delay is drawn.
    timer -= delta;
    if (timer < 0.0) {
        if (!is_playing()) play();
        pick_delay();
    }
}

}  // namespace woolbane
