// DynamiteItem: thrown down, lit, exploded, and back home three seconds later.
#include "items/dynamite_item.h"

#include <algorithm>
#include <cmath>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/action_stage.h"
#include "contracts/blast_target.h"
#include "contracts/inventory_contract.h"
#include "contracts/loud_noise_receiver.h"
#include "contracts/placement.h"
#include "contracts/wolf_actions.h"
#include "contracts/wolf_body.h"
#include "effects/original_sprite_emitter.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/field_reader.h"
#include "engine/io/json_access.h"
#include "engine/physics/character_body.h"
#include "engine/render/mesh_instance.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"
#include "inventory/inventory_state.h"
#include "items/moving_support.h"
#include "models/original_cinematic_actor.h"

namespace woolbane {

namespace {

// A sound id of the level's table: a plain decimal number from 0 to 65535 (sound ids run past the
// item class ids, the mailbox's drop is 251).
std::optional<int> sound_id_from_key(std::string_view key) {
    constexpr size_t MAX_DIGITS = 5;
    constexpr int MAX_SOUND_ID = 65535;
    if (key.empty() || key.size() > MAX_DIGITS || (key.size() > 1 && key[0] == '0')) return std::nullopt;
    int value = 0;
    for (char c : key) {
        if (c < '0' || c > '9') return std::nullopt;
        value = value * 10 + (c - '0');
    }
    return value <= MAX_SOUND_ID ? std::optional<int>(value) : std::nullopt;
}

constexpr const char* PLAYER_GROUP = "player";

OriginalCinematicActor* cinematic(const engine::WeakRef<engine::Node>& ref) {
    return dynamic_cast<OriginalCinematicActor*>(ref.get());
}

// A missing model or clip counts as zero seconds, which lets step_explosion() finish on its first
// step instead of waiting for a clip that never ends.
double clip_length(const OriginalCinematicActor* actor, const char* clip) {
    if (!actor) return 0.0;
    const RigClip* data = actor->rig().clip(clip);
    return data ? data->duration : 0.0;
}

}  // namespace

const char* DynamiteItem::state_name(State state) {
    switch (state) {
        case State::Idle: return "idle";
        case State::Lit: return "lit";
        case State::Explosion: return "explosion";
        case State::Respawn: return "respawn";
    }
    // Reached only by a value outside the enumerators.
    return "idle";
}

DynamiteItem::DynamiteItem(std::string name) : GameItem(std::move(name)) { set_class_id(CLASS_ID); }

void DynamiteItem::apply_settings(const nlohmann::json& settings) {
    GameItem::apply_settings(settings);
    // The value is read into a local first, so a negative or non-finite number leaves the fuse
    // length as it was. Zero is allowed and makes the stick explode on its first lit step.
    float seconds = float(fuse_seconds);
    if (engine::SettingsReader::read_float(settings, "fuse_seconds", seconds, *this) && std::isfinite(seconds) &&
        seconds >= 0.0f)
        fuse_seconds = seconds;
    engine::SettingsReader::read_string(settings, "original_scene", original_scene, *this);
}

OriginalCinematicActor* DynamiteItem::actor_visual() const { return cinematic(actor_visual_); }
OriginalCinematicActor* DynamiteItem::explosion() const { return cinematic(explosion_); }
OriginalSpriteEmitter* DynamiteItem::sparks() const { return dynamic_cast<OriginalSpriteEmitter*>(sparks_.get()); }

// ------------------------------------------------------------------------------------------------
// Start

void DynamiteItem::on_ready() {
    GameItem::on_ready();
    set_physics_process_priority(PHYSICS_PRIORITY);
    // The stick's own model shows it; the definition's mesh only measures it.
    if (engine::MeshInstance* mesh = visual()) mesh->set_visible(false);
    std::unique_ptr<engine::Node> stick = OriginalCinematicActor::instantiate_model(original_scene);
    stick->set_name(STICK_NAME);
    actor_visual_ = add_child(std::move(stick));
    // Posed only after add_child() has filled actor_visual_, because pose_stick() finds the model
    // through that reference.
    pose_stick(LYING_CLIP);
    std::unique_ptr<engine::Node> boom = OriginalCinematicActor::instantiate_model(EXPLOSION_SCENE);
    boom->set_name(EXPLOSION_NAME);
    explosion_ = add_child(std::move(boom));
    explosion_->set_visible(false);
    // Taken here, after the settings had their chance to change fuse_seconds; ignite() and
    // restore() refill it in the same way.
    fuse_ = fuse_seconds;
    read_level_data();
}

// Reads the spark textures and the sound table, then builds the emitter. Both files are optional:
// without them the stick still burns and explodes, only with no spark textures or no sounds from
// the table.
void DynamiteItem::read_level_data() {
    std::vector<std::string> frames;
    if (const auto effects = engine::JsonAccess::read_resource(EFFECTS_FILE); effects && effects->is_object()) {
        engine::FieldReader reader(*effects, EFFECTS_FILE);
        engine::FieldReader sheets = reader.object("sheets");
        if (const nlohmann::json* fuse = sheets.opt_array(SPARK_SHEET)) {
            for (const nlohmann::json& entry : *fuse) {
                const auto path = engine::JsonAccess::as_string(entry);
                if (!path) {
                    engine::Log::warning(std::string(EFFECTS_FILE) + ": field 'sheets.fuse' must list texture paths; no sparks");
                    // One bad entry drops the whole list, including the paths already read, so the
                    // animation never runs with gaps in its frames.
                    frames.clear();
                    break;
                }
                frames.push_back(*path);
            }
        }
        if (!reader.ok()) {
            reader.warn();
            frames.clear();
        }
    }
    if (const auto mechanics = engine::JsonAccess::read_resource(MECHANICS_FILE); mechanics && mechanics->is_object()) {
        engine::CappedWarnings warnings(MECHANICS_FILE);
        // contains() comes first because operator[] of nlohmann::json must not be asked for a
        // missing key: the const form is undefined there and the other inserts a null.
        if (mechanics->contains("sounds") && (*mechanics)["sounds"].is_object()) {
            for (const auto& field : (*mechanics)["sounds"].items()) {
                const std::optional<int> id = sound_id_from_key(field.key());
                const auto path = engine::JsonAccess::as_string(field.value());
                if (!id || !path) {
                    warnings.warn_line("Sound skipped", std::string(MECHANICS_FILE) + ": field 'sounds." + field.key() +
                                                            "' must be a sound path keyed by a sound id; skipped");
                    // A bad entry costs only itself; the rest of the table is still read.
                    continue;
                }
                sounds_[*id] = *path;
            }
        }
        if (mechanics->contains("fuse_sound")) {
            const auto id = engine::JsonAccess::as_int((*mechanics)["fuse_sound"], 0, 65535);
            if (id) sound_id_ = int(*id);
            else warnings.warn_line("Fuse sound", std::string(MECHANICS_FILE) + ": field 'fuse_sound' must be a sound id; " +
                                                      std::to_string(DEFAULT_FUSE_SOUND) + " taken");
        }
    }
    // The emitter is made even when no frames were read, so sparks() has a node to find. Its
    // settings are assigned before configure() is called.
    auto emitter = std::make_unique<OriginalSpriteEmitter>(SPARKS_NAME);
    emitter->set_position(engine::Vec3(0.0f, SPARK_HEIGHT, 0.0f));
    emitter->life = SPARK_LIFE;
    emitter->period = SPARK_PERIOD;
    emitter->rise_speed = SPARK_RISE;
    emitter->spread = SPARK_SPREAD;
    emitter->size_start = SPARK_SIZE_START;
    emitter->size_end = SPARK_SIZE_END;
    emitter->configure(frames, SPARK_SPRITES);
    sparks_ = add_child(std::move(emitter));
}

// Gives a still pose: the idle clip is cleared and the named clip is sampled at its first moment.
// This also ends the LIT_CLIP idling that ignite() asked for.
void DynamiteItem::pose_stick(const char* clip) {
    if (OriginalCinematicActor* stick = actor_visual()) {
        stick->idle_clip.clear();
        stick->sample_animation(clip, 0.0);
    }
}

// ------------------------------------------------------------------------------------------------
// In hand

void DynamiteItem::equip_to(engine::Node& actor) {
    GameItem::equip_to(actor);
    pose_stick(HELD_CLIP);
}

void DynamiteItem::prepare_held_visual() { pose_stick(HELD_CLIP); }

void DynamiteItem::update_held_position() { hold_in_paw(); }

std::optional<engine::Transform> DynamiteItem::attachment_transform(engine::Node& actor) const {
    return hand_transform(actor);
}

// The stick rides moving ground only while it burns or explodes where it was thrown. At rest, in
// the respawn wait or in a holder's hands the answer is false.
bool DynamiteItem::follows_ground_support() const {
    return deployed() && (state_ == State::Lit || state_ == State::Explosion) && !holder();
}

// ------------------------------------------------------------------------------------------------
// The throw

ItemUseResult DynamiteItem::use_item(engine::Node& actor) {
    auto* wolf = dynamic_cast<WolfBody*>(&actor);
    if (state_ != State::Idle || !wolf || !wolf->body().is_on_floor()) return {};
    // A stick sets itself down in the world: it obeys the inventory's rule as every such item does.
    if (const InventoryContract* inventory = wolf->companions().inventory(); inventory && !inventory->world_placement_allowed())
        return {};
    WolfActions* actions = wolf->companions().item_actions();
    // This first placement only decides whether the throw may start and what the wolf stands on.
    // The spot itself is looked up again when the stick leaves the paw.
    const std::optional<Placement> first = wolf->placement_for(this, true);
    if (!actions || !first) return {};

    // The wolf rides what it stands on while it throws, when that moves.
    engine::WeakRef<engine::Node> support = first->support;
    engine::Vec3 local(0.0f);
    // Keeps the wolf's place relative to its support. With an unturned support at (10, 0, 0) and
    // the wolf at (11, 0, 0), local is (1, 0, 0); when the support reaches (12, 0, 0), ride puts
    // the wolf at (13, 0, 0). If the support is no Node3D, local stays zero and ride does nothing.
    if (auto* frame = dynamic_cast<engine::Node3D*>(support.get()))
        local = frame->global_transform().xform_inv(wolf->body().global_position());
    engine::WeakRef<engine::Node> wolf_ref(&wolf->body());
    auto ride = [support, local, wolf_ref](double, double) {
        auto* frame = dynamic_cast<engine::Node3D*>(support.get());
        auto* body = dynamic_cast<engine::CharacterBody*>(wolf_ref.get());
        if (!frame || !body || !MovingSupport::is_moving_body(frame)) return;
        body->set_global_position(frame->global_transform().xform(local));
    };

    auto stages = std::make_shared<ActionStages>();
    // The exit callback is stored inside this list, so a shared pointer in it would make the list
    // own itself and never be freed. The weak one avoids that cycle.
    std::weak_ptr<ActionStages> list = stages;
    engine::WeakRef<engine::Node> self(this);
    ActionStage place;
    place.clip = THROW_PLACE_CLIP;
    place.step = ride;
    place.exit = [self, wolf_ref, list] {
        auto* stick = dynamic_cast<DynamiteItem*>(self.get());
        auto* thrower = dynamic_cast<WolfBody*>(wolf_ref.get());
        // The stages take time, so everything is checked again: stick and wolf must still exist,
        // and the stick must not have been lit or exploded meanwhile.
        if (!stick || !thrower || stick->state_ != State::Idle) return;
        // The support may have carried the wolf since the throw began, so the spot is asked for
        // afresh.
        const std::optional<Placement> spot = thrower->placement_for(stick, true);
        if (!spot) {
            // No room after all: the wolf shows it and keeps the stick; nothing else changes.
            if (auto stages = list.lock(); stages && stages->size() > 1) {
                // Only the second stage is replaced. The first one holds the callback that is
                // running now and must not be overwritten from inside it.
                ActionStage refused;
                refused.clip = REFUSED_CLIP;
                (*stages)[1] = std::move(refused);
            }
            return;
        }
        // The probe's lift is taken off to get the ground point; ignite() then adds its own
        // LIT_LIFT. A spot at height y thus puts the stick at y - PROBE_BASE_LIFT + LIT_LIFT.
        stick->ignite(spot->position - engine::Vec3(0.0f, PROBE_BASE_LIFT, 0.0f), spot->support.get());
    };
    ActionStage end;
    end.clip = THROW_END_CLIP;
    end.step = ride;
    stages->push_back(std::move(place));
    stages->push_back(std::move(end));
    // The first value is whether the wolf accepted the stages; the second says the stick is not
    // used up, since it comes back by itself.
    return {actions->begin(stages), false};
}

// ------------------------------------------------------------------------------------------------
// States

void DynamiteItem::ignite(const engine::Vec3& point, engine::Node* support) {
    // The wolf that threw it hands the support over to a follower.
    auto* thrower = dynamic_cast<WolfBody*>(holder());
    if (!thrower && tree())
        for (engine::Node* member : tree()->group_members(PLAYER_GROUP))
            if ((thrower = dynamic_cast<WolfBody*>(member))) break;
    state_ = State::Lit;
    set_active(true);
    set_holder(nullptr);
    set_available(false);
    set_deployed(true);
    const engine::Vec3 at = point + engine::Vec3(0.0f, LIT_LIFT, 0.0f);
    set_global_transform(engine::Transform(engine::Basis(1.0f), at));
    // By now the stick is lit, deployed and without a holder, which is what
    // follows_ground_support() asks for. Without a wolf or a support it stays at its fixed world
    // position.
    if (thrower && support) thrower->follow_support(*this, Placement{at, engine::WeakRef<engine::Node>(support)});
    // A full fuse for each lighting, whatever an earlier one left.
    fuse_ = fuse_seconds;
    elapsed_ = 0.0;
    if (OriginalCinematicActor* stick = actor_visual()) {
        stick->set_visible(true);
        stick->idle(LIT_CLIP);
    }
    set_visible(true);
    hide_hint();
    if (OriginalSpriteEmitter* emitter = sparks()) emitter->emitting = true;
    remove_own_record();
    // A sound id with no entry in the table burns silently.
    if (const auto it = sounds_.find(sound_id_); it != sounds_.end()) play_item_sound(it->second, true);
}

// Runs one state's step per call. A change of state made inside it takes effect on the next call,
// so the explosion clip shows its first moment before it advances.
void DynamiteItem::item_step(double delta) {
    switch (state_) {
        case State::Idle: break;
        case State::Lit: step_lit(delta); break;
        case State::Explosion: step_explosion(delta); break;
        case State::Respawn: step_respawn(delta); break;
    }
}

void DynamiteItem::step_lit(double delta) {
    fuse_ = std::max(0.0, fuse_ - delta);
    // The frame follows the time left, so the index counts down as the fuse burns: at 0.1 s per
    // frame, 0.55 s left would give frame 5 and 0.25 s frame 2.
    if (OriginalSpriteEmitter* emitter = sparks()) emitter->frame_index = int(std::floor(fuse_ / SPARK_FRAME_SECONDS));
    // The small tolerance absorbs rounding from many subtracted deltas, which could otherwise cost
    // one more step.
    if (fuse_ <= TIME_EPSILON) explode();
}

// Swaps the stick for the explosion model and sends out noise and blast at once, in this same
// step; the rest of the state only plays the clip and its sounds.
void DynamiteItem::explode() {
    state_ = State::Explosion;
    set_active(false);
    elapsed_ = 0.0;
    // Restarts the window in which step_explosion() looks for sound cues; the previous explosion's
    // end time would suppress the cues of this one.
    previous_time_ = FRESH_CLIP_TIME;
    // The fuse sound ends here, before step_explosion() plays the first cue.
    if (engine::AudioPlayer3D* player = sound()) player->stop();
    if (OriginalSpriteEmitter* emitter = sparks()) emitter->clear();
    if (OriginalCinematicActor* stick = actor_visual()) stick->set_visible(false);
    if (OriginalCinematicActor* boom = explosion()) {
        boom->set_visible(true);
        boom->sample_animation(BOOM_CLIP, 0.0);
    }
    make_noise_and_blast();
}

void DynamiteItem::make_noise_and_blast() {
    engine::SceneTree* t = tree();
    if (!t) return;
    const engine::Vec3 origin = global_position();
    // Those that hear it, then those it reaches; each is asked once, even when in both groups.
    std::vector<engine::WeakRef<engine::Node>> hearers;
    for (engine::Node* member : t->group_members(LoudNoiseReceiver::GROUP))
        if (member->world() == world() && dynamic_cast<LoudNoiseReceiver*>(member)) hearers.emplace_back(member);
    std::vector<engine::WeakRef<engine::Node>> targets;
    // Holds plain pointers only for comparing while the groups are read; nothing is called through
    // them.
    std::vector<engine::Node*> seen;
    for (const char* group : {BlastTarget::GROUP, PLAYER_GROUP}) {
        for (engine::Node* member : t->group_members(group)) {
            auto* node = dynamic_cast<engine::Node3D*>(member);
            if (!node || member->world() != world() || !dynamic_cast<BlastTarget*>(member)) continue;
            if (std::find(seen.begin(), seen.end(), member) != seen.end()) continue;
            seen.push_back(member);
            const engine::Vec3 d = node->global_position() - origin;
            // The reach is an upright cylinder, not a sphere: distance is measured flat and height
            // apart. An offset of (3, 1, 4) counts as 5 across and 1 up. Squares are compared to
            // spare a root, and a target exactly on the edge is hit.
            if (d.x * d.x + d.z * d.z > BLAST_RADIUS * BLAST_RADIUS || std::fabs(d.y) > BLAST_HEIGHT) continue;
            targets.emplace_back(member);
        }
    }
    // Distance is not tested for hearers here; each gets the origin and NOISE_RADIUS with the
    // call. All of them are told before the first target is hit.
    for (const auto& ref : hearers)
        if (auto* hearer = dynamic_cast<LoudNoiseReceiver*>(ref.get())) hearer->on_loud_noise(origin, NOISE_RADIUS, CLASS_ID);
    for (const auto& ref : targets)
        if (auto* target = dynamic_cast<BlastTarget*>(ref.get())) target->on_blast(origin);
}

void DynamiteItem::step_explosion(double delta) {
    elapsed_ += delta;
    OriginalCinematicActor* boom = explosion();
    if (boom) boom->sample_animation(BOOM_CLIP, elapsed_);
    const RigClip* clip = boom ? boom->rig().clip(BOOM_CLIP) : nullptr;
    if (clip) {
        for (const SoundCue& cue : clip->sound_cues) {
            // Plays the cues after the previous time and up to the present one. Going from 0.10 to
            // 0.12, a cue at 0.12 sounds now and not again next step, while one at 0.10 is passed
            // over. A long step plays all the cues it crosses.
            if (cue.time <= previous_time_ || cue.time > elapsed_) continue;
            if (const auto it = sounds_.find(cue.sound_id); it != sounds_.end()) play_item_sound(it->second);
        }
    }
    previous_time_ = elapsed_;
    // The time test comes after the cues, so those reached in the last step are still played.
    if (elapsed_ + TIME_EPSILON >= clip_length(boom, BOOM_CLIP)) enter_respawn();
}

void DynamiteItem::enter_respawn() {
    // Hiding the item itself also takes its explosion model out of sight; restore() later hides
    // that model on its own, ready for the next use.
    set_visible(false);
    state_ = State::Respawn;
    // The wait is counted from zero, apart from the explosion's own time.
    elapsed_ = 0.0;
}

void DynamiteItem::step_respawn(double delta) {
    elapsed_ += delta;
    if (elapsed_ + TIME_EPSILON >= RESPAWN_SECONDS) restore();
}

// Runs at the end of the respawn wait, and puts back everything the lit and exploding states
// changed on the models: the stick is shown again in its lying pose, the explosion is hidden and
// the sparks are cleared.
void DynamiteItem::restore() {
    GameItem::restore();
    // With the state back at Idle, use_item() accepts the stick again.
    state_ = State::Idle;
    fuse_ = fuse_seconds;
    if (OriginalCinematicActor* stick = actor_visual()) stick->set_visible(true);
    pose_stick(LYING_CLIP);
    if (OriginalCinematicActor* boom = explosion()) boom->set_visible(false);
    if (OriginalSpriteEmitter* emitter = sparks()) emitter->clear();
}

}  // namespace woolbane
