// The character voice's linear falloff from the active camera.
#include "audio/original_character_audio.h"

#include <algorithm>
#include <cmath>

#include "engine/render/camera.h"
#include "engine/render/render_scene.h"
#include "engine/scene/world3d.h"

namespace woolbane {

OriginalCharacterAudio::OriginalCharacterAudio(std::string name) : engine::AudioPlayer3D(std::move(name)) {}

float OriginalCharacterAudio::distance_gain(float distance) {
    // An infinite or NaN distance is silent; NaN would otherwise pass through the clamp.
    if (!std::isfinite(distance)) return 0.0f;
    // At 26 m this is 24 / 48 = 0.5; at 1 m, 49 / 48 is clamped to 1.
    return std::clamp((SILENT_DISTANCE - distance) / FALLOFF_SPAN, 0.0f, 1.0f);
}

float OriginalCharacterAudio::gain_db(float gain) {
    // A gain of 0.5 gives about -6 dB. The floor turns a gain of 0 into -100 dB, where the
    // logarithm alone would be minus infinity.
    return 20.0f * std::log10(std::max(gain, MIN_GAIN));
}

engine::Camera* OriginalCharacterAudio::active_camera(const engine::Node& node) {
    engine::World3D* world = node.world();
    if (!world) return nullptr;
    engine::RenderScene* scene = world->find_ext<engine::RenderScene>();
    return scene ? scene->current_camera() : nullptr;
}

void OriginalCharacterAudio::configure_native(bool enabled, float base_db) {
    native_falloff = enabled;
    // Kept apart from the current volume, so each update starts from the base and the falloff does
    // not add up.
    source_volume_db = base_db;
    if (enabled) {
        set_attenuation(Attenuation::Disabled);
        set_max_distance(0.0f);
        // Set first because update_gain changes nothing outside the tree or without a camera.
        set_volume_db(base_db);
        update_gain();
    } else {
        set_attenuation(Attenuation::InverseDistance);
        set_max_distance(PLATFORM_MAX_DISTANCE);
        set_volume_db(base_db);
    }
}

void OriginalCharacterAudio::update_gain() {
    if (!is_inside_tree()) return;
    const engine::Camera* camera = active_camera(*this);
    if (!camera) return;
    const float distance = glm::length(global_position() - camera->global_position());
    set_volume_db(source_volume_db + gain_db(distance_gain(distance)));
}

void OriginalCharacterAudio::process(double delta) {
    engine::AudioPlayer3D::process(delta);
    // The distance is followed only while a sound plays.
    if (native_falloff && is_playing()) update_gain();
}

}  // namespace woolbane
