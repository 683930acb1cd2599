// OriginalSnowEffects: the wolf's footprints in the snow.
#include "levels/original_snow_effects.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/physics/physics_world.h"
#include "engine/render/image_texture.h"
#include "engine/render/sprite3d.h"
#include "engine/render/texture_cache.h"
#include "data/level_collision_layers.h"
#include "data/level_data_reader.h"
#include "levels/level_wolf.h"
#include "contracts/wolf_body.h"
#include "engine/physics/character_body.h"

namespace woolbane {

using engine::Vec3;
using nlohmann::json;

// Turns the wolf's travel over snow into print sprites. set_data() supplies zones and textures and
// on_ready() finds the wolf and the terrain; both must have run, in either order, before
// physics_process() can stamp anything. Each physics step adds the distance walked, and a
// completed spacing goes to stamp(). The sprites belong to the level, while this node holds weak
// references to them in slots picked by the running cursor.
OriginalSnowEffects::OriginalSnowEffects() : engine::Node(NODE_NAME) {}

// Replaces zones and textures outright, but leaves the prints already made, the cursor and the
// walked distance alone. Data that is not an object switches printing off without a warning.
void OriginalSnowEffects::set_data(const json& snow, const std::string& source) {
    engine::CappedWarnings warnings(source);
    zones_.clear();
    textures_.clear();
    if (!snow.is_object()) return;
    if (snow.contains("print_zones")) {
        zones_ = LevelDataReader::box_list(snow["print_zones"], source, "print_zones", "Print zone", warnings);
    }
    const json* paths = snow.contains("sprites") && snow["sprites"].is_object() && snow["sprites"].contains("prints")
                            ? &snow["sprites"]["prints"]
                            : nullptr;
    if (paths && paths->is_array()) {
        for (size_t i = 0; i < paths->size(); ++i) {
            const json& path = (*paths)[i];
            auto texture = path.is_string() ? engine::TextureCache::load(path.get<std::string>()) : nullptr;
            // A texture of zero width must stay out of the list, because stamp() divides by the
            // width.
            if (texture && texture->width() > 0) {
                textures_.push_back(std::move(texture));
                continue;
            }
            warnings.warn("Print texture skipped", [&] {
                return "Print texture skipped: " + source + ": bad field sprites.prints[" + std::to_string(i) + "]";
            });
        }
    }
    // Without a texture there is nothing to stamp: the snow takes no prints.
    if (!zones_.empty() && textures_.empty())
        engine::Log::warning("Snow prints off: " + source + ": no print texture in sprites.prints");
}

// Both lookups happen once, so a wolf or terrain added to the level later is not picked up.
void OriginalSnowEffects::on_ready() {
    player_ = engine::WeakRef<engine::Node>(LevelWolf::find(*this));
    if (engine::Node* level = parent()) terrain_ = engine::WeakRef<engine::Node>(level->find_child(TERRAIN_NAME));
}

std::vector<engine::Sprite3D*> OriginalSnowEffects::prints() const {
    std::vector<engine::Sprite3D*> out;
    for (const auto& p : prints_) {
        if (auto* sprite = dynamic_cast<engine::Sprite3D*>(p.get())) out.push_back(sprite);
    }
    return out;
}

bool OriginalSnowEffects::zone_holds(const Vec3& point) const {
    return std::any_of(zones_.begin(), zones_.end(), [&](const GameSpace::WorldBox& b) { return b.holds(point); });
}

void OriginalSnowEffects::physics_process(double) {
    auto* wolf = dynamic_cast<WolfBody*>(player_.get());
    if (!wolf) return;
    engine::CharacterBody& body = wolf->body();
    // 1. How far the wolf went since the last step.
    const Vec3 at = body.global_position();
    const float moved = previous ? std::hypot(at.x - previous->x, at.z - previous->z) : 0.0f;
    // Stored before the early returns below, so that the next step measures one step's travel even
    // after time in the air or outside a zone.
    previous = at;
    // 2. Only a wolf walking the snow leaves prints; a jump across the level (a respawn) starts afresh.
    const bool walking = !wolf->cinematic_controls_locked() && body.is_on_floor() && wolf->costume() != SHEEP_COSTUME &&
                         !wolf->is_dying() && zone_holds(at) && moved <= TELEPORT_DISTANCE;
    if (!walking) {
        distance = 0.0f;
        return;
    }
    // 3. On the terrain itself, and on ground flat enough to hold a print.
    const engine::PhysicsWorld* world = body.physics_world();
    const auto hit = world ? world->intersect_ray(at + Vec3(0, RAY_ABOVE, 0), at - Vec3(0, RAY_BELOW, 0),
                                                  LevelCollisionLayers::WORLD, {&body})
                           : std::nullopt;
    // What the ray hits has to be the terrain itself, so another floor lying over it takes no
    // print. For a unit normal, 0.91 admits slopes up to about 24 degrees.
    if (!hit || !terrain_ || hit->collider != terrain_.get() || hit->normal.y < MIN_NORMAL_Y) {
        distance = 0.0f;
        return;
    }
    // 4. A print every PRINT_SPACING metres.
    distance += moved;
    if (distance < PRINT_SPACING) return;
    // The remainder is kept so the spacing stays even: 1.4 m plus a step of 0.3 m gives 1.7 m,
    // which makes one print and carries 0.2 m.
    distance = std::fmod(distance, PRINT_SPACING);
    stamp(hit->point, wolf->item_facing(), hit->normal);
}

// The print's local y is the facing flattened onto the ground plane and its z is the normal. The
// normal must have unit length, since it enters the basis as it is and scales the lift. A facing
// parallel to the normal gives a zero cross product, hence the fallback axes.
engine::Transform OriginalSnowEffects::print_frame(const Vec3& point, const Vec3& facing, const Vec3& normal) {
    const Vec3 x = engine::math::safe_normalized(glm::cross(normal, facing), Vec3(1, 0, 0));
    const Vec3 y = engine::math::safe_normalized(glm::cross(x, normal), Vec3(0, 0, 1));
    return engine::Transform(engine::Basis(x, y, normal), point + normal * PRINT_LIFT);
}

void OriginalSnowEffects::stamp(const Vec3& point, const Vec3& facing, const Vec3& normal) {
    engine::Node* level = parent();
    if (!level || textures_.empty()) return;
    // The oldest print moves once there are MAX_PRINTS of them.
    engine::Sprite3D* sprite = nullptr;
    const size_t slot = size_t(cursor % MAX_PRINTS);
    if (slot < prints_.size()) sprite = dynamic_cast<engine::Sprite3D*>(prints_[slot].get());
    // This also covers a slot whose sprite has been destroyed: a new sprite is made and takes over
    // the same slot.
    if (!sprite) {
        auto made = std::make_unique<engine::Sprite3D>(PRINT_NAME_PREFIX + std::to_string(slot));
        made->set_texture_filter(engine::TextureFilter::Nearest);
        made->set_billboard(engine::BillboardMode::Disabled);
        sprite = static_cast<engine::Sprite3D*>(level->add_child(std::move(made)));
        const engine::WeakRef<engine::Node> ref(sprite);
        if (slot < prints_.size()) prints_[slot] = ref;
        else prints_.push_back(ref);
    }
    // Picked by cursor and not by slot, so the turn runs on when slots are reused: with 3
    // textures, slot 0 first shows texture 0, then texture 2 at cursor 128.
    const auto& texture = textures_[size_t(cursor % int64_t(textures_.size()))];
    sprite->set_texture(texture);
    sprite->set_pixel_size(PRINT_WIDTH / float(texture->width()));
    sprite->set_global_transform(print_frame(point, facing, normal));
    ++cursor;
}

}  // namespace woolbane
