// The run dust's pool: puffs drift back from the runner, grow, brighten and fade.
#include "effects/tovik_run_dust.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/io/field_reader.h"
#include "engine/io/json_access.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/settings_reader.h"

namespace woolbane {

namespace {
// Runs a fixed pool of dust puffs, each free once its age reaches LIFE. Entering the tree loads
// the frames, unless some were set already, and builds the pool once. After that the runner drives
// everything through update_dust(), which first ages and moves the live puffs and then spawns new
// ones from the time gathered in spawn_timer. World positions are kept per puff, so they can be
// restored when the node itself moves. This limit bounds the capacity both in the settings and
// when the pool is built.
constexpr int MAX_CAPACITY = 256;
constexpr size_t MAX_FRAMES = 64;
}  // namespace

TovikRunDust::TovikRunDust(std::string name) : engine::Node3D(std::move(name)) {}

void TovikRunDust::apply_settings(const nlohmann::json& settings) {
    engine::Node3D::apply_settings(settings);
    if (!settings.is_object() || !settings.contains("capacity")) return;
    if (auto value = engine::JsonAccess::as_int(settings["capacity"], 0, MAX_CAPACITY)) capacity = int(*value);
    else engine::SettingsReader::warn(*this, "capacity", "must be a whole number from 0 to 256");
}

// Both branches meet at 1 when f is 0.25, so the brightness has no jump: 0.1 gives 0.4, 0.25 gives
// 1, 0.5 gives about 0.67 and 1 gives 0.
float TovikRunDust::puff_grey(float f) {
    return f < 0.25f ? 4.0f * f : (1.0f - f) * 4.0f / 3.0f;
}

void TovikRunDust::on_enter_tree() {
    // The pool survives leaving and re-entering the tree; a capacity changed after the first entry
    // has no effect.
    if (pool_built_) return;
    if (frames.empty()) load_frames();
    build_pool();
}

void TovikRunDust::load_frames() {
    const auto doc = engine::JsonAccess::read_resource(FRAMES_SOURCE);
    if (!doc) {
        engine::Log::warning(std::string(FRAMES_SOURCE) + ": missing; the run dust shows nothing");
        return;
    }
    engine::FieldReader reader(*doc, FRAMES_SOURCE);
    const nlohmann::json* list = reader.get_array("frames");
    std::vector<std::string> paths;
    if (list) {
        for (size_t i = 0; i < list->size() && i < MAX_FRAMES; ++i) {
            engine::FieldReader frame = reader.element("frames", i);
            std::string path = frame.get_string("path");
            if (reader.ok()) paths.push_back(std::move(path));
        }
    }
    // Textures are loaded only once the reader has reported no error, so an error leaves the
    // frames empty instead of partly filled.
    if (!reader.ok()) {
        reader.warn();
        return;
    }
    for (const std::string& path : paths) {
        if (auto texture = engine::TextureCache::load(path)) frames.push_back(std::move(texture));
    }
}

void TovikRunDust::build_pool() {
    pool_built_ = true;
    // Clamped here as well because capacity is a public field that can be set without going
    // through apply_settings().
    const int count = std::clamp(capacity, 0, MAX_CAPACITY);
    auto shared = engine::ShaderMaterial::create(DUST_SHADER);
    particles.reserve(size_t(count));
    for (int i = 0; i < count; ++i) {
        auto sprite = std::make_unique<engine::Sprite3D>();
        sprite->set_name("Puff" + std::to_string(i));
        sprite->set_billboard(engine::BillboardMode::Enabled);
        sprite->set_texture_filter(engine::TextureFilter::Nearest);
        sprite->set_visible(false);
        Puff puff;
        // Each puff needs its own copy, since grey and the texture are set per puff and a shared
        // material would make them all look alike. The empty fallback keeps the pointer valid for
        // update_dust() and spawn().
        puff.material = shared ? shared->duplicate() : std::make_shared<engine::ShaderMaterial>();
        puff.material->set_shader_parameter("grey", 0.0f);
        sprite->set_material_override(puff.material);
        puff.sprite = static_cast<engine::Sprite3D*>(add_child(std::move(sprite)));
        particles.push_back(std::move(puff));
    }
}

void TovikRunDust::on_transform_changed() {
    // Puffs live in world space: the runner moving does not carry them along.
    for (Puff& puff : particles) {
        if (puff.age < LIFE && puff.sprite) puff.sprite->set_global_position(puff.world_position);
    }
}

void TovikRunDust::update_dust(double delta, bool emitting, const engine::Vec3& point, const engine::Vec3& facing,
                               float speed, float maximum) {
    for (Puff& puff : particles) {
        // Live puffs are updated even when nothing is being emitted, so dust already raised fades
        // out normally. A puff that passes LIFE below is drawn once more with f held at 1, where
        // its grey is 0, and is hidden on the next call.
        if (puff.age >= LIFE) {
            puff.sprite->set_visible(false);
            continue;
        }
        puff.age += delta;
        // The direction is a unit vector when the facing is not zero, so a puff drifts back at 1
        // m/s besides its rise.
        puff.world_position += (puff.direction + engine::Vec3(0.0f, RISE_SPEED, 0.0f)) * float(delta);
        puff.sprite->set_global_position(puff.world_position);
        const float f = std::clamp(float(puff.age / LIFE), 0.0f, 1.0f);
        const float frame_width = puff.sprite->frame_size().x;
        if (frame_width > 0.0f) puff.sprite->set_pixel_size((WIDTH_START + WIDTH_GROWTH * f) / frame_width);
        puff.material->set_shader_parameter("grey", puff_grey(f));
    }
    // A top speed of zero or less (or nonsense numbers) would make the interval vanish: no dust then.
    if (!emitting || !(maximum > 0.0f) || !std::isfinite(maximum) || !std::isfinite(speed) || !(delta >= 0.0)) {
        spawn_timer = 0.0;
        return;
    }
    spawn_timer += delta;
    // Half the top speed doubles the interval, from about 0.04 s to 0.08 s. The floor on speed
    // keeps the divisor above zero for a runner standing still. At top speed LIFE is 16 intervals
    // long, so about 16 puffs are alive at once.
    const double interval = BASE_INTERVAL * double(maximum) / double(std::max(speed, MIN_SPEED));
    while (spawn_timer >= interval) {
        spawn_timer -= interval;
        spawn(point, facing);
    }
}

void TovikRunDust::spawn(const engine::Vec3& point, const engine::Vec3& facing) {
    // With every puff alive the spawn is dropped, not postponed, as the caller has already taken
    // its interval off the timer.
    auto it = std::find_if(particles.begin(), particles.end(), [](const Puff& p) { return p.age >= LIFE; });
    if (it == particles.end() || frames.empty()) return;
    Puff& puff = *it;
    // The upper bound is inclusive, hence the size less one; the check above rules out an empty
    // list.
    const auto& texture = frames[size_t(engine::Rng::global().randi_range(0, int(frames.size()) - 1))];
    puff.sprite->set_texture(texture);
    // Each frame is drawn less its last column and row.
    puff.sprite->set_region(true, engine::Vec4(0.0f, 0.0f, float(std::max(texture->width() - 1, 1)),
                                               float(std::max(texture->height() - 1, 1))));
    puff.material->set_shader_parameter("dust_texture", texture);
    puff.material->set_shader_parameter("grey", 0.0f);
    puff.world_position = point + engine::Vec3(0.0f, SPAWN_HEIGHT, 0.0f);
    puff.sprite->set_global_position(puff.world_position);
    const float frame_width = puff.sprite->frame_size().x;
    if (frame_width > 0.0f) puff.sprite->set_pixel_size(WIDTH_START / frame_width);
    // Resetting the age claims the puff, so another spawn in the same update picks a different
    // one.
    puff.age = 0.0;
    puff.direction = -engine::math::safe_normalized(facing);
    puff.sprite->set_visible(true);
}

void TovikRunDust::clear() {
    spawn_timer = 0.0;
    for (Puff& puff : particles) {
        // Setting the age to LIFE frees the puff for reuse; the pool and its materials are kept.
        puff.age = LIFE;
        if (puff.sprite) puff.sprite->set_visible(false);
    }
}

}  // namespace woolbane
