// The leaf heaps that rustle and wake their guardian, and the ambient leaves that drift down.
#include "mechanics/original_leaf_zone.h"

#include <algorithm>
#include <cmath>

#include "contracts/bull_contract.h"
#include "contracts/level_root.h"
#include "contracts/sheep_contract.h"
#include "contracts/wolf_contract.h"
#include "data/original_resource.h"
#include "data/tutorial_progress.h"
#include "effects/original_sprite_emitter.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_stream.h"
#include "engine/physics/collision_object.h"
#include "engine/physics/physics_world.h"
#include "engine/render/sprite3d.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world3d.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

using nlohmann::json;

OriginalLeafZone::OriginalLeafZone() : rng(engine::Rng::global().randi_range(0, 0x7fffffff)) { set_name(TYPE_NAME); }

// A value that is not an object is ignored, so definition and sounds stay objects and can be
// searched by key without a type check.
void OriginalLeafZone::apply_settings(const json& settings) {
    engine::Node3D::apply_settings(settings);
    if (!settings.is_object()) return;
    if (settings.contains("definition") && settings["definition"].is_object()) definition = settings["definition"];
    if (settings.contains("sounds") && settings["sounds"].is_object()) sounds = settings["sounds"];
}

// Reads a number from definition; a missing, non-numeric or infinite value gives the fallback.
double OriginalLeafZone::number(const char* key, double fallback) const {
    return definition.contains(key) && definition[key].is_number() && std::isfinite(definition[key].get<double>())
               ? definition[key].get<double>()
               : fallback;
}

int OriginalLeafZone::class_id() const { return int(number("class_id", HEAP_CLASS)); }
OriginalSpriteEmitter* OriginalLeafZone::emitter() const { return dynamic_cast<OriginalSpriteEmitter*>(emitter_.get()); }
engine::AudioPlayer3D* OriginalLeafZone::sound() const { return dynamic_cast<engine::AudioPlayer3D*>(sound_.get()); }

void OriginalLeafZone::on_enter_tree() {
    // Entering the tree again must not add a second emitter, sound player or model, nor connect to
    // the respawn twice.
    if (entered_) return;
    entered_ = true;
    auto* level = dynamic_cast<LevelRoot*>(parent());
    wolf_ = engine::WeakRef<engine::Node>(level ? level->player_node() : (parent() ? parent()->find_child(WolfContract::NODE_NAME) : nullptr));
    if (is_heap()) enter_heap();
    else enter_ambient();
    if (auto* w = dynamic_cast<WolfContract*>(wolf_.get())) w->respawned().connect(this, [this] { reset_to_home(); });
}

void OriginalLeafZone::reset_to_home() {
    last_seen_.clear();
    noise_maker_ = {};
    if (is_heap()) {
        if (OriginalSpriteEmitter* e = emitter()) e->clear();
        if (engine::AudioPlayer3D* s = sound()) s->stop();
    } else if (grounded_) {
        start_flight();
    }
}

// ------------------------------------------------------------------------------------------------
// The heap

void OriginalLeafZone::enter_heap() {
    outline_.clear();
    if (definition.contains("polygon") && definition["polygon"].is_array()) {
        for (const json& p : definition["polygon"]) {
            if (!p.is_array() || p.size() < 3 || !p[0].is_number() || !p[2].is_number()) continue;
            // The outline is flat: the first and third coordinates are scaled to metres and the
            // third changes sign. A point (250, 0, 400) becomes (2.5, -4). Malformed points are
            // skipped and the rest still form the polygon.
            outline_.emplace_back(p[0].get<float>() * RAW_TO_METRES, -p[2].get<float>() * RAW_TO_METRES);
        }
    }
    auto* e = add_new_child<OriginalSpriteEmitter>("Leaves");
    e->world_space = true;
    e->life = LEAF_LIFE;
    e->period = EMIT_PERIOD;
    e->rise_speed = LEAF_RISE_SPEED;
    e->spread = LEAF_SPREAD;
    e->size_start = LEAF_SIZE_START;
    e->size_end = LEAF_SIZE_END;
    std::vector<std::string> frames;
    if (definition.contains("leaf_frames") && definition["leaf_frames"].is_array())
        for (const json& f : definition["leaf_frames"])
            if (f.is_string()) frames.push_back(f.get<std::string>());
    e->configure(frames, LEAF_SPRITES);
    emitter_ = engine::WeakRef<engine::Node>(e);
    auto* s = add_new_child<engine::AudioPlayer3D>("LeafSound");
    s->set_max_distance(SOUND_MAX_DISTANCE);
    const std::string path = PropSoundTable::find(PropSoundTable::parse(sounds, "wildlife.json: sounds"), LEAF_SOUND);
    // With no path the player stays without a stream, and rustle checks has_sound before it plays.
    if (!path.empty()) s->set_stream_path(path);
    sound_ = engine::WeakRef<engine::Node>(s);
    add_to_group(HEAP_GROUP);
}

// Counts the edges crossed by a ray from the point towards +x; an odd count is inside. In a square
// from 0 to 2, point (1, 1) crosses only the edge at x = 2, so it is inside. An empty outline
// gives false: j wraps around, but the loop never runs.
bool OriginalLeafZone::inside_outline(const std::vector<engine::Vec2>& outline, const engine::Vec2& point) {
    bool inside = false;
    for (size_t i = 0, j = outline.size() - 1; i < outline.size(); j = i++) {
        const engine::Vec2& a = outline[i];
        const engine::Vec2& b = outline[j];
        // The first test passes only when the edge's ends lie on different sides of the point's y,
        // so b.y - a.y cannot be zero in the division.
        if ((a.y > point.y) != (b.y > point.y) && point.x < (b.x - a.x) * (point.y - a.y) / (b.y - a.y) + a.x)
            inside = !inside;
    }
    return inside;
}

// Every test must pass: movement, state, zone box, radius, height and outline. A bull is judged by
// its own report, the others by how far they moved since they were last seen.
bool OriginalLeafZone::makes_noise(engine::Node& candidate, const engine::Vec3& previous, const engine::Vec3& now) const {
    const bool moved = glm::distance(previous, now) > MOVE_THRESHOLD;
    if (auto* bull = dynamic_cast<BullContract*>(&candidate)) {
        if (!bull->query_moved()) return false;
    } else if (!moved) {
        return false;
    }
    if (auto* sheep = dynamic_cast<SheepContract*>(&candidate); sheep && (sheep->dead() || sheep->carried_by())) return false;
    bool in_zone = false;
    // One box holding the position is enough; a definition without zone boxes never makes noise.
    if (definition.contains("zone") && definition["zone"].is_array())
        for (const json& box : definition["zone"]) in_zone = in_zone || TutorialProgress::contains_xz(box, now);
    if (!in_zone) return false;
    const engine::Vec3 offset = now - global_position();
    // The distance is the sum of both axes, so the area is a diamond. With a radius of 3, an
    // offset of (2, 1.5) sums to 3.5 and is outside, although the straight distance is 2.5. A
    // missing radius counts as 0 and lets nothing through.
    if (std::abs(offset.x) + std::abs(offset.z) >= float(number("radius", 0.0))) return false;
    if (std::abs(offset.y) >= float(number("height_tolerance", 0.0))) return false;
    return inside_outline(outline_, {now.x, now.z});
}

void OriginalLeafZone::step_heap() {
    // Emission is switched off at the start of each step and only rustle turns it on again, so the
    // leaves stop in the first step without noise.
    if (OriginalSpriteEmitter* e = emitter()) e->emitting = false;
    noise_maker_ = {};
    auto* wolf = dynamic_cast<WolfContract*>(wolf_.get());
    if (wolf && wolf->cinematic_controls_locked()) return;
    std::vector<engine::Node*> candidates;
    // The wolf goes first in the list, so it is the noise maker when others move through the heap
    // in the same step.
    if (wolf_) candidates.push_back(wolf_.get());
    if (engine::SceneTree* t = tree()) {
        for (const char* group : {SHEEP_GROUP, BullContract::GROUP})
            for (engine::Node* n : t->group_members(group)) candidates.push_back(n);
    }
    engine::Node* level = parent();
    for (engine::Node* n : candidates) {
        auto* body = dynamic_cast<engine::Node3D*>(n);
        // The groups can span the whole tree; only nodes below this zone's parent count.
        if (!body || !level || !level->is_ancestor_of(n)) continue;
        const engine::Vec3 now = body->global_position();
        const auto seen = last_seen_.find(n);
        // A candidate seen for the first time is compared with its own position, so merely
        // appearing in the heap is not movement.
        const engine::Vec3 previous = seen == last_seen_.end() ? now : seen->second;
        last_seen_[n] = now;
        // This check comes after the position is stored, so candidates behind the first noise
        // maker are still remembered for the next step.
        if (noise_maker_ || !makes_noise(*n, previous, now)) continue;
        noise_maker_ = engine::WeakRef<engine::Node>(n);
        rustle(now);
    }
}

// Every candidate keeps its place in memory; the first that moves through the heap rustles it.
void OriginalLeafZone::rustle(const engine::Vec3& at) {
    if (OriginalSpriteEmitter* e = emitter()) {
        e->set_global_position(at + engine::Vec3(0.0f, EMIT_HEIGHT, 0.0f));
        e->emitting = true;
    }
    // A sound already playing is left to finish; otherwise continuous movement would restart it in
    // each step.
    if (engine::AudioPlayer3D* s = sound(); s && s->has_sound() && !s->is_playing()) s->play();
    // The guardian is searched among the parent's direct children at the first rustle and never
    // again, even if none was found.
    if (!guardian_looked_up_) {
        guardian_looked_up_ = true;
        const auto wanted = definition.contains("guardian") && definition["guardian"].is_number_integer()
                                ? std::optional<int64_t>(definition["guardian"].get<int64_t>())
                                : std::nullopt;
        if (wanted && parent()) {
            for (const auto& child : parent()->children()) {
                if (OriginalResource::of(*child) == wanted) {
                    guardian_ = engine::WeakRef<engine::Node>(child.get());
                    break;
                }
            }
        }
    }
    // Runs in each step with noise, not just the first, so wake_from_noise is called repeatedly
    // while something moves.
    if (auto* bull = dynamic_cast<BullContract*>(guardian_.get())) bull->wake_from_noise();
}

// Each leaf runs through all the frames in its life.
void OriginalLeafZone::show_leaf_frames() {
    OriginalSpriteEmitter* e = emitter();
    if (!e || e->frames().empty()) return;
    const int count = int(e->frames().size());
    for (const OriginalSpriteEmitter::Particle& p : e->particles) {
        if (e->is_free(p) || !p.sprite) continue;
        // With 8 frames and a life of 0.5, an age of 0.25 gives frame 4. An age equal to the life
        // would give 8, which is capped at 7, the last frame.
        const int frame = std::min(count - 1, int(std::floor(p.age / e->life * count)));
        p.sprite->set_texture(e->frames()[size_t(std::max(0, frame))]);
    }
}

// ------------------------------------------------------------------------------------------------
// The ambient leaf

void OriginalLeafZone::enter_ambient() {
    const std::string directory =
        definition.contains("directory") && definition["directory"].is_string() ? definition["directory"].get<std::string>() : "";
    if (!directory.empty()) {
        auto model = OriginalCinematicActor::instantiate_model(directory + "/worn");
        // The model stays hidden until start_flight shows it, so it is not seen before the leaf
        // has been grounded.
        model->set_visible(false);
        model_ = engine::WeakRef<engine::Node>(add_child(std::move(model)));
    }
    if (engine::SceneTree* t = tree()) {
        // The leaf may be freed or taken out of the tree before the deferred call runs, hence the
        // weak reference and the second check.
        t->call_deferred([self = engine::WeakRef<engine::Node>(this)] {
            if (auto* leaf = dynamic_cast<OriginalLeafZone*>(self.get()); leaf && leaf->is_inside_tree()) leaf->ground();
        });
    }
}

// Casts a ray from above the leaf to below it and takes only the height of the hit. Without a
// physics world or a hit the leaf keeps its height, and that place still becomes its home.
void OriginalLeafZone::ground() {
    engine::World3D* w = world();
    if (auto* physics = w ? w->find_ext<engine::PhysicsWorld>() : nullptr) {
        // The wolf, the grounded characters and the collision bodies directly under them are left
        // out, so that the leaf settles on the ground and not on someone standing there.
        engine::ExcludeList exclude;
        if (wolf_) exclude.push_back(wolf_.get());
        if (engine::SceneTree* t = tree())
            for (engine::Node* npc : t->group_members("grounded_npcs")) {
                exclude.push_back(npc);
                for (const auto& child : npc->children())
                    if (dynamic_cast<engine::CollisionObject*>(child.get())) exclude.push_back(child.get());
            }
        const engine::Vec3 p = global_position();
        if (auto hit = physics->intersect_ray(p + engine::Vec3(0, GROUND_RAY_ABOVE, 0), p - engine::Vec3(0, GROUND_RAY_BELOW, 0),
                                              GROUND_LAYER, exclude))
            set_global_position({p.x, hit->point.y, p.z});
    }
    home_ = global_position();
    grounded_ = true;
    start_flight();
}

void OriginalLeafZone::start_flight() {
    const float range = float(std::max(0.0, number("range", 0.0)));
    // Each flight is placed from home_, not from the last one, so the leaf never wanders off. The
    // offset is drawn separately for x and z, which covers a square of twice the range per side.
    set_global_position(home_ + engine::Vec3(rng.randf_range(-range, range), 0.0f, rng.randf_range(-range, range)));
    set_rotation({0.0f, rng.randf_range(0.0f, engine::TAU), 0.0f});
    clip_time_ = 0.0;
    animating_ = true;
    if (auto* model = dynamic_cast<OriginalCinematicActor*>(model_.get())) {
        model->set_visible(true);
        model->sample_animation(FLY_CLIP, 0.0);
    }
}

// Alternates between playing the clip and waiting hidden for timer_ to run out.
void OriginalLeafZone::step_ambient(double delta) {
    auto* model = dynamic_cast<OriginalCinematicActor*>(model_.get());
    if (animating_) {
        clip_time_ += delta;
        const RigClip* clip = model ? model->rig().clip(FLY_CLIP) : nullptr;
        if (model) model->sample_animation(FLY_CLIP, clip_time_);
        // Without a model or clip the length counts as 0, so the flight ends in its first step and
        // the cycle goes on with the wait.
        if (clip_time_ >= (clip ? clip->duration : 0.0)) {
            if (model) model->set_visible(false);
            animating_ = false;
            const double low = std::max(0.0, number("respawn_min", 0.0));
            // A maximum below the minimum is raised to it: 5 and 2 give a fixed wait of 5.
            const double high = std::max(low, number("respawn_max", low));
            timer_ = rng.randf_range(float(low), float(high));
        }
        return;
    }
    timer_ -= delta;
    if (timer_ <= 0.0) start_flight();
}

// ------------------------------------------------------------------------------------------------

void OriginalLeafZone::physics_process(double) {
    if (is_heap()) step_heap();
}

void OriginalLeafZone::process(double delta) {
    // home_ and the first flight are set by the deferred ground(), so nothing is stepped before it
    // has run.
    if (is_heap()) show_leaf_frames();
    else if (grounded_) step_ambient(delta);
}

}  // namespace woolbane
