// FluteItem: the tune that charms the guards and wakes the bulls.
#include "items/flute_item.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "contracts/flute_listener.h"
#include "contracts/loud_noise_receiver.h"
#include "contracts/wolf_body.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/core/format_checked.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/character_body.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/sprite3d.h"
#include "engine/render/texture_cache.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"
#include "items/imported_original_item.h"
#include "models/original_cinematic_actor.h"
#include "text/game_localization.h"

namespace woolbane {

namespace {

using WS = WolfState;

// A rule that must be a positive number: its default, with one warning, when it is anything else.
template <typename T>
T positive_rule(const nlohmann::json& rules, const char* key, T fallback, const std::string& file) {
    const auto it = rules.find(key);
    // A missing key takes the default silently; the warning is for a value that is present but
    // unusable.
    if (it == rules.end()) return fallback;
    const auto value = engine::JsonAccess::as_number(*it, 0.0);
    // The upper limit keeps the cast to a float in range and turns infinity away; NaN fails the
    // comparisons as well.
    if (value && *value > 0.0 && *value <= double(std::numeric_limits<float>::max())) return T(*value);
    engine::Log::warning(file + ": field '" + key + "' is not a positive number; the default is used");
    return fallback;
}

}  // namespace

FluteItem::FluteItem(std::string name) : GameItem(std::move(name)) { set_class_id(CLASS_ID); }

void FluteItem::apply_settings(const nlohmann::json& settings) {
    GameItem::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "original_scene", original_scene, *this);
    engine::SettingsReader::read_string(settings, "source_level", source_level, *this);
}

OriginalCinematicActor* FluteItem::original_visual() const {
    return dynamic_cast<OriginalCinematicActor*>(original_visual_.get());
}

// Null when nobody holds the flute and also when the holder is not a wolf, so one test covers both
// cases.
WolfBody* FluteItem::wolf_holder() const { return dynamic_cast<WolfBody*>(holder()); }

// ------------------------------------------------------------------------------------------------
// Start

void FluteItem::on_ready() {
    // original_scene and source_level must be set before this runs, because the model, the rules
    // and the label are taken from them here.
    GameItem::on_ready();
    if (!original_scene.empty()) {
        if (engine::MeshInstance* mesh = visual()) mesh->set_visible(false);
        std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(original_scene);
        model->set_name(MODEL_NAME);
        original_visual_ = add_child(std::move(model));
    }
    pose(LYING_CLIP);
    if (engine::ResourceFS::exists(ICON_PATH)) set_icon_path(ICON_PATH);
    read_rules();
    // One draw from the shared generator seeds the flute's own, so the later picks of pictures and
    // jitter take nothing more from the shared sequence.
    random_.set_seed(engine::Rng::global().randi());
    reload_localization();
}

// Merges the common rules with the level's file, then checks the values it needs. If neither file
// can be read, the object stays empty and every rule falls back to its default.
void FluteItem::read_rules() {
    std::string described = RULES_PATH;
    nlohmann::json rules = nlohmann::json::object();
    if (auto base = engine::JsonAccess::read_resource(RULES_PATH); base && base->is_object()) rules = std::move(*base);
    const std::string level_path = engine::format_checked(LEVEL_RULES_PATTERN, source_level);
    if (engine::ResourceFS::exists(level_path)) {
        if (auto overlay = engine::JsonAccess::read_resource(level_path); overlay && overlay->is_object()) {
            // A key of the level's file replaces that key's whole value.
            for (auto& [key, value] : overlay->items()) rules[key] = std::move(value);
            // After the merge a bad value may come from either file, so the warnings name both.
            described = level_path + " over " + described;
        }
    }
    rules_ = std::move(rules);
    dulo_radius_ = positive_rule(rules_, "dulo_radius", DEFAULT_DULO_RADIUS, described);
    wolf_speed_ = positive_rule(rules_, "wolf_speed", DEFAULT_WOLF_SPEED, described);
    noise_radius_ = positive_rule(rules_, "noise_radius", DEFAULT_NOISE_RADIUS, described);
    // A missing or non-text sound path keeps the one already set.
    if (const auto it = rules_.find("sound_path"); it != rules_.end())
        if (auto path = engine::JsonAccess::as_string(*it)) sound_path_ = *path;
    note_interval_ = DEFAULT_NOTE_INTERVAL;
    // Emptied first, so that reading the rules again replaces the pictures and does not add to
    // them.
    note_frames_.clear();
    if (const auto notes = rules_.find("notes"); notes != rules_.end() && notes->is_object()) {
        // The merge works on whole top-level keys: a level whose "notes" holds only frames gets
        // the default interval here, not the one from the common file.
        note_interval_ = positive_rule(*notes, "interval_seconds", DEFAULT_NOTE_INTERVAL, described + " notes");
        // Entries that are not text and pictures that fail to load are left out. If none remain,
        // the tune plays without notes.
        if (const auto frames = notes->find("frames"); frames != notes->end() && frames->is_array())
            for (const nlohmann::json& entry : *frames)
                if (auto path = engine::JsonAccess::as_string(entry))
                    if (auto picture = engine::TextureCache::load(*path)) note_frames_.push_back(std::move(picture));
    }
}

void FluteItem::reload_localization() {
    GameItem::reload_localization();
    const std::string text = GameLocalization::text(source_level, TEXT_LIST, 0);
    // An empty text leaves the label the base class has set. The hint is refreshed after the
    // label, so that it can pick up the new one.
    if (!text.empty()) set_item_label(ImportedOriginalItem::label_from_text(text));
    refresh_hint();
}

void FluteItem::pose(const char* clip) {
    if (OriginalCinematicActor* model = original_visual()) {
        model->idle_clip.clear();
        model->sample_animation(clip, 0.0);
    }
}

// ------------------------------------------------------------------------------------------------
// In hand

void FluteItem::prepare_held_visual() { pose(HELD_CLIP); }

void FluteItem::equip_to(engine::Node& actor) {
    // The pose is taken before the base class equips, so the model already stands in its held clip
    // at that moment; prepare_held_visual needs no holder.
    prepare_held_visual();
    GameItem::equip_to(actor);
}

void FluteItem::update_held_position() { hold_in_paw(); }

std::optional<engine::Transform> FluteItem::attachment_transform(engine::Node& actor) const { return hand_transform(actor); }

// Run on each step in hand, active or not, to put the flute back into its clip and the paw.
void FluteItem::sync_held_pose() {
    if (!holder()) return;
    pose(HELD_CLIP);
    update_held_position();
}

ItemUseResult FluteItem::use_item(engine::Node& actor) {
    WolfBody* wolf = wolf_holder();
    // Only the wolf that holds the flute can play it, and only on the floor; otherwise the use is
    // refused without any change.
    if (!wolf || holder() != &actor || !wolf->body().is_on_floor()) return {};
    if (is_active()) {
        deactivate();
    } else {
        set_active(true);
        // At 0 both timers are already due, so the first item_step sends a noise and a note at
        // once instead of waiting a full interval.
        note_time_ = 0.0;
        noise_time_ = 0.0;
        wolf->set_state(WS::FLUTE_IDLE);
        play_item_sound(sound_path_, true);
        // Calls the guards on the same use, ahead of the repeated calls from item_step.
        attract_guards();
    }
    return {true, false};
}

void FluteItem::deactivate() {
    GameItem::deactivate();
    // The wolf returns to idle only from one of the two flute states. When something else has
    // already given it another state, such as dying, that state must not be overwritten.
    if (WolfBody* wolf = wolf_holder())
        if (wolf->current_state() == WS::FLUTE_IDLE || wolf->current_state() == WS::FLUTE_WALK) wolf->set_state(WS::IDLE);
    pose(holder() ? HELD_CLIP : LYING_CLIP);
}

// ------------------------------------------------------------------------------------------------
// The wolf's walk while the tune plays

bool FluteItem::step_player(WolfBody& wolf, double delta) {
    // False means the flute did not move the wolf in this step; true means it has set the velocity
    // and done the slide, so the caller must not slide again.
    if (!is_active()) return false;
    engine::CharacterBody& body = wolf.body();
    // Stands ahead of all movement, so a step that ends the tune leaves the velocity as it was.
    if (!body.is_on_floor() || wolf.action_just_pressed("jump") || wolf.action_just_pressed("run")) {
        deactivate();
        return false;
    }
    // Locked controls count as a centred stick: the wolf stands still and the tune goes on.
    const engine::Vec2 input = wolf.inventory_controls_locked() ? engine::Vec2(0.0f) : wolf.move_vector();
    const engine::Basis basis = wolf.movement_camera_basis();
    engine::Vec3 direction = basis[0] * input.x + basis[2] * input.y;
    direction.y = 0.0f;
    // The threshold keeps a zero vector away from normalize. Above it the length is always made 1,
    // so neither a camera tilted down nor a half-pushed stick slows the walk.
    if (glm::dot(direction, direction) > MIN_DIRECTION_SQUARED) {
        direction = glm::normalize(direction);
        // The cap at 1 stops a long step from turning past the target: a rate of 10 gives 0.5 at a
        // step of 0.05 s, but 2, cut to 1, at 0.2 s.
        const float weight = std::min(1.0f, wolf.turn_rate() * float(delta));
        // With x before z, yaw 0 faces +Z and a direction along +X gives a quarter turn.
        // lerp_angle takes the short way round where the angle wraps.
        wolf.set_skeleton_yaw(engine::math::lerp_angle(wolf.skeleton_yaw(), std::atan2(direction.x, direction.z), weight));
        // The state is set only when it changes, not on every step of the walk.
        if (wolf.current_state() != WS::FLUTE_WALK) wolf.set_state(WS::FLUTE_WALK);
    } else {
        direction = engine::Vec3(0.0f);
        if (wolf.current_state() != WS::FLUTE_IDLE) wolf.set_state(WS::FLUTE_IDLE);
    }
    engine::Vec3 velocity = direction * wolf_speed_;
    velocity.y = body.is_on_floor() ? 0.0f : std::max(-MAX_FALL_SPEED, body.velocity.y - GRAVITY * float(delta));
    body.velocity = velocity;
    body.move_and_slide(delta);
    wolf.finish_driven_slide();
    return true;
}

// ------------------------------------------------------------------------------------------------
// Guards, bulls and notes

void FluteItem::attract_guards() {
    engine::SceneTree* t = tree();
    if (!holder() || !t) return;
    const engine::Vec3 origin = global_position();
    const auto zones_it = rules_.find("hypnosis");
    // A missing or mistyped "hypnosis" becomes an empty object and missing "zones" an empty array,
    // so each listener gets the types it expects.
    const nlohmann::json hypnosis = zones_it != rules_.end() && zones_it->is_object() ? *zones_it : nlohmann::json::object();
    const auto zones_found = hypnosis.find("zones");
    const nlohmann::json zones =
        zones_found != hypnosis.end() && zones_found->is_array() ? *zones_found : nlohmann::json::array();
    std::vector<engine::WeakRef<engine::Node>> charmed;
    for (engine::Node* member : t->group_members(FluteListener::GROUP)) {
        auto* guard = dynamic_cast<engine::Node3D*>(member);
        // Listeners in another world are skipped, since their coordinates cannot be compared with
        // the flute's.
        if (!guard || !dynamic_cast<FluteListener*>(member) || member->world() != world()) continue;
        // The reach is a full sphere around the flute, so height counts, and a guard exactly at
        // the radius is still charmed.
        if (glm::length(guard->global_position() - origin) <= dulo_radius_) charmed.emplace_back(member);
    }
    // Called in a second pass because on_flute may change the group or free a node; a reference
    // that has gone null is passed over.
    for (const auto& ref : charmed)
        if (auto* guard = dynamic_cast<FluteListener*>(ref.get())) guard->on_flute(origin, zones, hypnosis);
}

std::optional<DetectionReport> FluteItem::detection_report() const {
    engine::SceneTree* t = tree();
    if (!is_active() || !holder() || !t) return std::nullopt;
    const engine::Vec3 origin = global_position();
    float best = std::numeric_limits<float>::infinity();
    for (engine::Node* member : t->group_members(FluteListener::GROUP)) {
        auto* guard = dynamic_cast<engine::Node3D*>(member);
        if (!guard || member->world() != world()) continue;
        const float d = glm::length(guard->global_position() - origin);
        if (d <= dulo_radius_) best = std::min(best, d);
    }
    // Infinity is still there when no guard lies within the radius, and then there is nothing to
    // report.
    if (!std::isfinite(best)) return std::nullopt;
    DetectionReport report;
    // Scales the distance to the radius: 0 at the flute, half of MAX_VALUE (rounded down) at half
    // the radius, and MAX_VALUE at the edge.
    report.value = int(std::floor(double(best) / double(dulo_radius_) * DetectionReport::MAX_VALUE));
    report.class_id = DetectionReport::GUARD_CLASS;
    return report;
}

// Centred on the holder, not on the flute. No distance is tested here; each receiver is given the
// origin and the radius.
void FluteItem::pulse_noise() {
    engine::SceneTree* t = tree();
    engine::Node3D* body = dynamic_cast<engine::Node3D*>(holder());
    if (!t || !body) return;
    const engine::Vec3 origin = body->global_position();
    std::vector<engine::WeakRef<engine::Node>> hearers;
    for (engine::Node* member : t->group_members(LoudNoiseReceiver::GROUP)) {
        // Guards answer the tune, not the noise.
        if (member->world() != world() || member->is_in_group(FluteListener::GROUP)) continue;
        if (dynamic_cast<LoudNoiseReceiver*>(member)) hearers.emplace_back(member);
    }
    // The same two passes as in attract_guards, for the same reason.
    for (const auto& ref : hearers)
        if (auto* hearer = dynamic_cast<LoudNoiseReceiver*>(ref.get())) hearer->on_loud_noise(origin, noise_radius_, 0);
}

void FluteItem::spawn_note() {
    WolfBody* wolf = wolf_holder();
    auto* body = dynamic_cast<engine::Node3D*>(holder());
    if (note_frames_.empty() || !body) return;
    const engine::Vec3 at = body->global_position();
    engine::Vec3 facing = wolf ? wolf->item_facing() : engine::Vec3(0.0f, 0.0f, 1.0f);
    engine::Vec3 drift = facing;
    if (engine::SceneTree* t = tree()) {
        // Starting at the squared range makes one comparison do two jobs: it shuts out guards
        // beyond the range and then keeps the nearest.
        float nearest = NOTE_GUARD_RANGE_SQUARED;
        const engine::Vec3 origin = global_position();
        for (engine::Node* member : t->group_members(FluteListener::GROUP)) {
            auto* guard = dynamic_cast<engine::Node3D*>(member);
            if (!guard || member->world() != world()) continue;
            const engine::Vec3 d = guard->global_position() - origin;
            if (glm::dot(d, d) <= nearest) {
                nearest = glm::dot(d, d);
                // Nearness is measured from the flute, but the drift runs from the holder's
                // position, where the note starts out.
                drift = guard->global_position() - at;
            }
        }
    }
    drift.y = 0.0f;
    // A guard straight above or below leaves a flat drift of zero, which normalize would turn into
    // NaN; such a note only rises.
    drift = glm::dot(drift, drift) > 0.0f ? glm::normalize(drift) : engine::Vec3(0.0f);
    facing.y = 0.0f;
    if (glm::dot(facing, facing) > 0.0f) facing = glm::normalize(facing);
    // The empty list was turned away above, so the last index is at least 0.
    const auto& picture = note_frames_[size_t(random_.randi_range(0, int(note_frames_.size()) - 1))];
    auto* sprite = add_new_child<engine::Sprite3D>("Note_" + std::to_string(++notes_spawned_));
    sprite->set_texture(picture);
    sprite->set_billboard(engine::BillboardMode::Enabled);
    sprite->set_texture_filter(engine::TextureFilter::Nearest);
    // World width divided by picture width gives the size of a pixel, so a picture 16 wide and one
    // 64 wide look equally wide. The floor of 1 prevents a division by zero.
    const float pixels = std::max(1.0f, sprite->frame_size().x);
    sprite->set_pixel_size(NOTE_START_WIDTH / pixels);
    Note note;
    note.sprite = sprite;
    note.position = at + engine::Vec3(0.0f, NOTE_HEIGHT, 0.0f) + facing * NOTE_AHEAD +
                    engine::Vec3(random_.randf_range(-NOTE_JITTER, NOTE_JITTER), random_.randf_range(-NOTE_JITTER, NOTE_JITTER),
                                 random_.randf_range(-NOTE_JITTER, NOTE_JITTER));
    note.drift = drift;
    sprite->set_global_position(note.position);
    notes_.push_back(note);
}

void FluteItem::age_notes(double delta) {
    for (Note& note : notes_) {
        note.age += delta;
        engine::Sprite3D* sprite = note.sprite.get();
        // A note ends when its time is up or when its sprite has been freed elsewhere.
        if (note.age >= NOTE_LIFE || !sprite) {
            if (sprite) sprite->queue_free();
            // queue_free only schedules the deletion, so the reference is cleared by hand; the
            // erase below goes by this null.
            note.sprite = nullptr;
            continue;
        }
        note.position += note.drift * float(delta);
        // The rising speed grows with age: half of NOTE_RISE at 0.5 s, all of it at 1 s.
        note.position.y += float(note.age * NOTE_RISE * delta);
        // The sprite is a child of the flute, so its world position is written each step to keep
        // it from being carried along with the wolf.
        sprite->set_global_position(note.position);
        engine::Color tint = sprite->modulate();
        // Fully opaque until 1 / NOTE_FADE_RATE seconds of life remain, then fading evenly to 0.
        tint.a = float(std::min(1.0, (NOTE_LIFE - note.age) * NOTE_FADE_RATE));
        sprite->set_modulate(tint);
        // Grows evenly with age: at half its life a note is as wide as the mean of the start and
        // end widths.
        const float width = NOTE_START_WIDTH + (NOTE_END_WIDTH - NOTE_START_WIDTH) * float(note.age / NOTE_LIFE);
        sprite->set_pixel_size(width / std::max(1.0f, sprite->frame_size().x));
    }
    // Removal waits until the loop is over, because erasing inside it would invalidate the
    // iteration.
    notes_.erase(std::remove_if(notes_.begin(), notes_.end(), [](const Note& n) { return !n.sprite.get(); }), notes_.end());
}

void FluteItem::item_step(double delta) {
    if (is_active() && holder()) {
        WolfBody* wolf = wolf_holder();
        // Tested before anything sounds, so a cutscene or the wolf's death ends the tune without
        // one more call to the guards.
        if (wolf && (wolf->cinematic_controls_locked() || wolf->is_dying())) {
            deactivate();
        } else {
            sync_held_pose();
            attract_guards();
            note_time_ -= delta;
            noise_time_ -= delta;
            // The small tolerance counts a timer as due when rounding leaves it a hair above 0;
            // without it the pulse would slip by a step.
            if (noise_time_ <= TIMER_EPSILON) {
                noise_time_ = NOISE_INTERVAL;
                pulse_noise();
            }
            if (note_time_ <= TIMER_EPSILON) {
                // Adding the interval keeps the overshoot, so the rhythm holds: with 0.5 s, a
                // timer at -0.01 goes to 0.49. The noise timer above starts afresh from the full
                // interval instead. One step spawns at most one note.
                note_time_ += note_interval_;
                spawn_note();
            }
        }
    } else if (holder()) {
        sync_held_pose();
    } else {
        pose(LYING_CLIP);
    }
    // Outside the branches, so notes already in the air finish their flight after the tune stops
    // or the flute is put down.
    age_notes(delta);
}

}  // namespace woolbane
