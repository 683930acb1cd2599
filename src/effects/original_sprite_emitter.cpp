// The sprite emitter's pool: ageing, growth, rising and timed emission.
#include "effects/original_sprite_emitter.h"

#include <algorithm>

#include "engine/render/texture_cache.h"

namespace woolbane {

// Recycles a fixed set of billboard sprites, using each one's age as its state: below life it is
// alive, otherwise free. Configuring stores the frames and rebuilds the pool. Each process() call
// first ages, moves and resizes the live sprites, then turns the time gathered into emissions, so
// a new sprite is first shown at its starting size and place.
OriginalSpriteEmitter::OriginalSpriteEmitter(std::string name) : engine::Node3D(std::move(name)) {}

void OriginalSpriteEmitter::configure(const std::vector<std::string>& paths, int capacity) {
    std::vector<std::shared_ptr<engine::Texture>> textures;
    for (const std::string& path : paths) {
        if (auto texture = engine::TextureCache::load(path)) textures.push_back(std::move(texture));
    }
    configure_textures(std::move(textures), capacity);
}

void OriginalSpriteEmitter::configure_textures(std::vector<std::shared_ptr<engine::Texture>> textures, int capacity) {
    frames_ = std::move(textures);
    // The frames are stored first because build_pool() gives every sprite the first one. The old
    // sprites leave the tree before new ones with the same names are added.
    release_pool();
    build_pool(std::max(capacity, 0));
    gathered_ = 0.0;
}

void OriginalSpriteEmitter::release_pool() {
    for (Particle& p : particles) {
        if (p.sprite) remove_child(p.sprite);
    }
    particles.clear();
}

void OriginalSpriteEmitter::build_pool(int capacity) {
    particles.reserve(size_t(capacity));
    for (int i = 0; i < capacity; ++i) {
        auto sprite = std::make_unique<engine::Sprite3D>();
        sprite->set_name("Sprite" + std::to_string(i));
        sprite->set_billboard(engine::BillboardMode::Enabled);
        sprite->set_texture_filter(engine::TextureFilter::Nearest);
        sprite->set_visible(false);
        if (!frames_.empty()) sprite->set_texture(frames_.front());
        Particle p;
        p.sprite = static_cast<engine::Sprite3D*>(add_child(std::move(sprite)));
        // An age equal to life marks the sprite as free, so life has to be set before the pool is
        // built.
        p.age = life;
        particles.push_back(p);
    }
}

int OriginalSpriteEmitter::live_count() const {
    return int(std::count_if(particles.begin(), particles.end(), [this](const Particle& p) { return !is_free(p); }));
}

float OriginalSpriteEmitter::width_at(double age) const {
    // Halfway through the default life, t is 0.5 and the width 0.16 + 0.48 * 0.5 = 0.4 m. A life
    // of zero counts as finished, which avoids the division.
    const double t = life > 0.0 ? age / life : 1.0;
    return size_start + (size_end - size_start) * float(t);
}

void OriginalSpriteEmitter::place(Particle& p, const engine::Vec3& offset) {
    // In world space the stored position is the master copy, from which on_transform_changed()
    // restores the sprite; otherwise the sprite's local position is the only record and moves with
    // the emitter.
    if (world_space) {
        p.world_position += offset;
        p.sprite->set_global_position(p.world_position);
    } else {
        p.sprite->set_position(p.sprite->position() + offset);
    }
}

void OriginalSpriteEmitter::on_transform_changed() {
    // World-space sprites stay where they were emitted when the emitter moves.
    if (!world_space) return;
    for (Particle& p : particles) {
        if (!is_free(p) && p.sprite) p.sprite->set_global_position(p.world_position);
    }
}

void OriginalSpriteEmitter::advance(double delta) {
    for (Particle& p : particles) {
        if (is_free(p)) continue;
        p.age += delta;
        // Tested again after ageing, so a sprite is hidden in the same update in which its life
        // runs out.
        if (is_free(p)) {
            p.sprite->set_visible(false);
            continue;
        }
        place(p, p.velocity * float(delta));
        const float frame_width = p.sprite->frame_size().x;
        if (frame_width > 0.0f) p.sprite->set_pixel_size(width_at(p.age) / frame_width);
    }
}

void OriginalSpriteEmitter::emit_one() {
    auto it = std::find_if(particles.begin(), particles.end(), [this](const Particle& p) { return is_free(p); });
    if (it == particles.end()) return;   // every sprite alive: this emission is lost
    Particle& p = *it;
    // Wrapping needs at least one frame, which process() checks before it emits.
    const int frame = engine::math::wrapi(frame_index, 0, int(frames_.size()));
    p.sprite->set_texture(frames_[size_t(frame)]);
    p.age = 0.0;
    p.velocity = engine::Vec3(rng.randf_range(-spread, spread), rise_speed, rng.randf_range(-spread, spread));
    if (world_space) {
        p.world_position = global_position();
        p.sprite->set_global_position(p.world_position);
    } else {
        p.sprite->set_position(engine::Vec3(0.0f));
    }
    const float frame_width = p.sprite->frame_size().x;
    if (frame_width > 0.0f) p.sprite->set_pixel_size(size_start / frame_width);
    p.sprite->set_visible(true);
}

void OriginalSpriteEmitter::process(double delta) {
    advance(delta);
    // Dropping the gathered time makes the first sprite after a pause wait a full period. A period
    // of zero or less must not reach the loop below, which would never end.
    if (!emitting || frames_.empty() || period <= 0.0) {
        gathered_ = 0.0;
        return;
    }
    gathered_ += delta;
    // A long update can emit several: a delta of 1.25 s with a period of 0.5 s emits two and
    // carries 0.25 s over.
    while (gathered_ >= period) {
        gathered_ -= period;
        emit_one();
    }
}

void OriginalSpriteEmitter::clear() {
    emitting = false;
    gathered_ = 0.0;
    for (Particle& p : particles) {
        p.age = life;
        if (p.sprite) p.sprite->set_visible(false);
    }
}

}  // namespace woolbane
