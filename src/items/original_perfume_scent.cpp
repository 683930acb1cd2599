// OriginalPerfumeScent: the puffs over a set-down perfume, bending with the fan's wind.
#include "items/original_perfume_scent.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/io/field_reader.h"
#include "engine/io/json_access.h"
#include "engine/render/sprite3d.h"
#include "engine/render/texture_cache.h"
#include "items/perfume_item.h"

namespace woolbane {

// Runs a cloud from a fixed pool of sprites made in on_ready: a puff whose age reaches LIFE is
// hidden, and a later birth uses it again. Each frame advance first ages and moves the live puffs,
// then lets a spawn clock decide how many births are due. The parent node must be the PerfumeItem
// itself, since its state switches the cloud on or off and supplies the wind. Pictures come from
// the source file unless some were set beforehand.
OriginalPerfumeScent::OriginalPerfumeScent(std::string name) : engine::Node3D(std::move(name)) {}

PerfumeItem* OriginalPerfumeScent::bottle() const { return dynamic_cast<PerfumeItem*>(parent()); }

float OriginalPerfumeScent::wind_strength(float height) {
    // Strength falls evenly on both sides of WIND_HEIGHT: 1.3 m gives 1, 0.9 m gives 0.4 / 0.8 =
    // 0.5, and the birth height of 0.4 m gives 0, so a new puff rises straight before it drifts.
    return std::max(0.0f, WIND_BAND - std::fabs(WIND_HEIGHT - height)) / WIND_BAND;
}

void OriginalPerfumeScent::on_ready() {
    // Pictures set before the node is ready are kept, and the source file is then not read.
    if (frames_.empty()) read_frames();
    for (int i = 0; i < PUFFS; ++i) {
        auto* sprite = add_new_child<engine::Sprite3D>("Puff_" + std::to_string(i));
        sprite->set_billboard(engine::BillboardMode::Enabled);
        sprite->set_texture_filter(engine::TextureFilter::Nearest);
        sprite->set_visible(false);
        // An age of LIFE marks the puff as dead, so the cloud starts empty and fills one birth at
        // a time.
        puffs_.push_back(Puff{sprite, LIFE});
    }
}

void OriginalPerfumeScent::read_frames() {
    const auto source = engine::JsonAccess::read_resource(SOURCE_FILE);
    bool listed = false;
    if (source && source->is_object()) {
        if (const auto it = source->find("frames"); it != source->end() && it->is_array()) {
            listed = true;
            for (const nlohmann::json& entry : *it) {
                const auto path = engine::JsonAccess::as_string(entry);
                std::shared_ptr<engine::Texture> picture = path ? engine::TextureCache::load(*path) : nullptr;
                // An entry that is not a string or does not load is passed over, and the others
                // are still used.
                if (picture) frames_.push_back(std::move(picture));
            }
        }
    }
    // One warning for the whole cloud (the bottles share their source file, each cloud warns once).
    if (frames_.empty())
        engine::Log::warning(std::string(SOURCE_FILE) + (listed ? ": field 'frames' names no picture that loads"
                                                                : ": field 'frames' is missing or not a list") +
                             "; the perfume shows no puffs");
}

int OriginalPerfumeScent::live_count() const {
    return int(std::count_if(puffs_.begin(), puffs_.end(), [](const Puff& p) { return p.alive(); }));
}

void OriginalPerfumeScent::clear() {
    elapsed_ = 0.0;
    for (Puff& puff : puffs_) {
        puff.age = LIFE;
        if (puff.sprite) puff.sprite->set_visible(false);
    }
}

void OriginalPerfumeScent::process(double delta) { advance(delta); }

void OriginalPerfumeScent::show_width(Puff& puff) const {
    const float width = WIDTH_START + (WIDTH_END - WIDTH_START) * float(std::clamp(puff.age / LIFE, 0.0, 1.0));
    const float frame_width = puff.sprite->frame_size().x;
    // The pixel size is the wanted width over the picture's width: at birth a 64-pixel frame gets
    // 0.16 / 64 = 0.0025 m a pixel. A frame of no width is left alone to avoid dividing by zero.
    if (frame_width > 0.0f) puff.sprite->set_pixel_size(width / frame_width);
}

void OriginalPerfumeScent::advance(double delta) {
    const PerfumeItem* perfume = bottle();
    if (!perfume || !perfume->is_active() || !perfume->deployed()) {
        // After one clear both tests are false, so an idle bottle does not hide its puffs again
        // each frame.
        if (elapsed_ > 0.0 || live_count() > 0) clear();
        return;
    }
    const bool wind = perfume->wind_this_frame();
    const engine::Vec3 heading = perfume->blow_heading();
    for (Puff& puff : puffs_) {
        if (!puff.alive()) continue;
        puff.age += delta;
        // The second test catches a puff whose life ended with this step; it is hidden and not
        // moved.
        if (!puff.alive()) {
            puff.sprite->set_visible(false);
            continue;
        }
        engine::Vec3 at = puff.sprite->position();
        // The strength is taken at the height before this frame's rise, so it must be worked out
        // before at.y changes.
        if (wind) at += heading * (WIND_SPEED * wind_strength(at.y) * float(delta));
        at.y += RISE_SPEED * float(delta);
        puff.sprite->set_position(at);
        show_width(puff);
    }
    elapsed_ += delta;
    // A loop, because a long frame may owe several births: with PERIOD 0.34375 s, a frame of 1 s
    // from zero gives two and keeps 0.3125 s. It runs after the ageing above, so a puff that died
    // this frame can be used again at once.
    while (elapsed_ >= PERIOD) {
        elapsed_ -= PERIOD;
        revive_one();
    }
}

void OriginalPerfumeScent::revive_one() {
    // Without pictures there would be no valid index for the random choice below.
    if (frames_.empty()) return;
    const auto dead = std::find_if(puffs_.begin(), puffs_.end(), [](const Puff& p) { return !p.alive(); });
    // With the whole pool alive the birth is dropped and not made up later, since the clock has
    // already been charged.
    if (dead == puffs_.end()) return;
    dead->age = 0.0;
    dead->sprite->set_texture(frames_[size_t(rng.randi_range(0, int(frames_.size()) - 1))]);
    dead->sprite->set_position(engine::Vec3(rng.randf_range(-BIRTH_SPREAD, BIRTH_SPREAD), BIRTH_HEIGHT,
                                            rng.randf_range(-BIRTH_SPREAD, BIRTH_SPREAD)));
    // Age and texture must be set first, because the width depends on the age and on the size of
    // the sprite's frame. Showing the puff last keeps its old place and size from being seen.
    show_width(*dead);
    dead->sprite->set_visible(true);
}

}  // namespace woolbane
