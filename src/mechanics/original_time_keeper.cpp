// The secret clock: who may ring it, the award, the ringing clips and the ground snap.
#include "mechanics/original_time_keeper.h"

#include <cctype>
#include <cmath>

#include "contracts/action_stage.h"
#include "contracts/inventory_contract.h"
#include "contracts/wolf_actions.h"
#include "contracts/wolf_body.h"
#include "data/level_data_reader.h"
#include "data/original_resource.h"
#include "data/original_solid_builder.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/format_checked.h"
#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/character_body.h"
#include "engine/physics/collision_object.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh.h"
#include "engine/render/mesh_cache.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world3d.h"
#include "models/clip_cue_tracker.h"
#include "models/original_cinematic_actor.h"
#include "save/original_progress.h"
#include "text/game_localization.h"

namespace woolbane {

using nlohmann::json;

namespace {

// Runs a clock that can be rung once for an award. on_enter_tree loads the model, its bounds and
// the sounds, and starts as collected if the progress already has this level's clock. interact
// makes the award, and process then steps through the ring, loop and end clips before the state
// becomes collected. Separately, physics_process counts down a delay, puts the clock on the ground
// and builds its collision there. state_ gates both the ringing and its stepping, while clip_,
// elapsed_ and previous_ describe the clip in play.
bool plain_folder_name(const std::string& name) {
    if (name.empty() || name == "." || name == "..") return false;
    // Dots and slashes fail here, so the name stays a single path segment when solid_boxes_path
    // builds a file path from it. The cast matters because isalnum is undefined for negative char
    // values.
    for (char c : name)
        if (!(std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '-')) return false;
    return true;
}

void collect_bodies(engine::Node& node, std::vector<engine::Node*>& out) {
    if (dynamic_cast<engine::CollisionObject*>(&node)) out.push_back(&node);
    for (const auto& child : node.children()) collect_bodies(*child, out);
}

}  // namespace

OriginalTimeKeeper::OriginalTimeKeeper() { set_name(TYPE_NAME); }

void OriginalTimeKeeper::apply_settings(const json& settings) {
    engine::Node3D::apply_settings(settings);
    if (!settings.is_object()) return;
    auto text = [&](const char* key, std::string& field) {
        if (settings.contains(key) && settings[key].is_string()) field = settings[key].get<std::string>();
    };
    text("level_id", level_id);
    text("asset_directory", asset_directory);
    text("sound_bank_path", sound_bank_path);
    text("player_path", player_path);
}

WolfBody* OriginalTimeKeeper::wolf() const { return dynamic_cast<WolfBody*>(wolf_.get()); }
OriginalCinematicActor* OriginalTimeKeeper::model() const { return dynamic_cast<OriginalCinematicActor*>(model_.get()); }

std::string OriginalTimeKeeper::solid_boxes_path(const std::string& level) {
    return plain_folder_name(level) ? "assets/levels/" + level + "/data/solid_boxes.json" : std::string();
}

std::string OriginalTimeKeeper::message(int amount) {
    // Only an amount of 1 takes the singular word; 0 and 5 both take the plural.
    return engine::format_checked(GameLocalization::ui(MESSAGE), amount, GameLocalization::ui(amount == 1 ? POINT : POINTS));
}

// ------------------------------------------------------------------------------------------------
// Entering the level

void OriginalTimeKeeper::on_enter_tree() {
    if (entered_) return;
    entered_ = true;
    add_to_group(WorldInteractableContract::GROUP);
    wolf_ = engine::WeakRef<engine::Node>(get_node(player_path));
    auto made = OriginalCinematicActor::instantiate_model(asset_directory + "/worn");
    if (auto mesh = engine::MeshCache::load(asset_directory + "/worn")) model_bounds_ = mesh->aabb();
    // Lifts the model so its lowest point sits on this node's origin, the point snap_to_ground
    // puts on the floor: a mesh bottom at -0.5 moves up by 0.5.
    if (auto* n3 = dynamic_cast<engine::Node3D*>(made.get())) n3->set_position({0.0f, -model_bounds_.position.y, 0.0f});
    model_ = engine::WeakRef<engine::Node>(add_child(std::move(made)));
    sounds_ = PropSoundTable::read(sound_bank_path);
    auto* sound = add_new_child<engine::AudioPlayer3D>("Sound");
    sound->set_max_distance(SOUND_MAX_DISTANCE);
    sound_ = engine::WeakRef<engine::AudioPlayer3D>(sound);
    if (OriginalProgress::has_clock(level_id)) state_ = State::COLLECTED;
    loop_idle();
    snap_countdown_ = SNAP_DELAY_STEPS;
}

void OriginalTimeKeeper::set_state(State state) {
    state_ = state;
    if (engine::AudioPlayer3D* s = sound_.get()) s->stop();
    loop_idle();
}

// ------------------------------------------------------------------------------------------------
// Ringing it

bool OriginalTimeKeeper::can_interact(WolfBody& w) {
    if (state_ != State::AVAILABLE || OriginalProgress::has_clock(level_id) || !w.can_use_item() || w.takeovers().carried_sheep)
        return false;
    const engine::CharacterBody& body = w.body();
    // A wolf off the floor may still ring it if it is not rising and the ground is close below.
    if (!body.is_on_floor() && (body.velocity.y > 0.0f || w.ground_drop() > MAX_DROP)) return false;
    const engine::Vec3 at = body.global_position();
    OriginalCinematicActor* m = model();
    const engine::Vec3 p = m ? m->global_transform().xform_inv(at) : at;
    // Clamping gives the nearest point of the model's bounds, in model space, so the gap is zero
    // inside them. With bounds ending at x 1 and a wolf at 1.5, a side margin of 0.2 would leave a
    // gap of 0.3.
    const engine::Vec3 n = glm::clamp(p, model_bounds_.position, model_bounds_.end());
    const engine::Vec2 gap(std::max(0.0f, std::abs(p.x - n.x) - SIDE_MARGIN), std::max(0.0f, std::abs(p.z - n.z) - SIDE_MARGIN));
    return glm::length(gap) <= REACH && std::abs(at.y - global_position().y) <= HEIGHT_TOLERANCE;
}

bool OriginalTimeKeeper::interact(WolfBody& w) {
    if (!can_interact(w)) return false;
    WolfActions* actions = w.companions().item_actions();
    if (!actions) return false;
    auto stages = std::make_shared<ActionStages>();
    ActionStage use;
    use.clip = WOLF_CLIP;
    const engine::Vec3 here = global_position();
    use.enter = [actions, here] { actions->face(here); };
    stages->push_back(std::move(use));
    // The award comes only after the wolf's action has begun; if that is refused, the clock stays
    // available and nothing is awarded or shown.
    if (!actions->begin(stages)) return false;
    const int before = OriginalProgress::bonus_points;
    OriginalProgress::award_clock(level_id);
    const int amount = OriginalProgress::bonus_points - before;
    state_ = State::RINGING;
    phase_ = 0;
    enter_clip(RING_CLIP);
    collected.emit(level_id);
    if (InventoryContract* inventory = w.companions().inventory()) inventory->show_message(message(amount));
    return true;
}

// ------------------------------------------------------------------------------------------------
// The clips

void OriginalTimeKeeper::enter_clip(const char* clip) {
    clip_ = clip;
    elapsed_ = 0.0;
    // Restarting both times keeps the last clip's cue window from reaching into this one.
    previous_ = FRESH_CUE_TIME;
    if (OriginalCinematicActor* m = model()) {
        m->idle_clip.clear();
        m->sample_animation(clip_, 0.0);
    }
}

void OriginalTimeKeeper::loop_idle() {
    clip_ = IDLE_CLIP;
    elapsed_ = 0.0;
    previous_ = FRESH_CUE_TIME;
    if (OriginalCinematicActor* m = model()) m->idle(IDLE_CLIP);
}

void OriginalTimeKeeper::process(double delta) {
    if (state_ == State::RINGING) step_ringing(delta);
}

void OriginalTimeKeeper::step_ringing(double delta) {
    OriginalCinematicActor* m = model();
    const RigClip* data = m ? m->rig().clip(clip_) : nullptr;
    elapsed_ += delta;
    if (m) m->sample_animation(clip_, elapsed_);
    if (data) {
        // Only cues between the previous and the current time are asked for; previous_ moves up
        // afterwards, so a cue does not fire again on the next frame.
        for (int id : ClipCueTracker::fired(data->sound_cues, previous_, elapsed_, data->duration, false)) {
            const std::string path = PropSoundTable::find(sounds_, id);
            if (path.empty()) continue;   // a cue without a sound in the table is silent
            // Each cue gets its own player, so sounds can overlap, and the player frees itself
            // when it finishes.
            auto* cue = add_new_child<engine::AudioPlayer3D>("CueSound");
            cue->set_max_distance(SOUND_MAX_DISTANCE);
            cue->set_stream_path(path);
            cue->finished.connect(cue, [cue] { cue->queue_free(); });
            cue->play();
        }
    }
    previous_ = elapsed_;
    // Without clip data the duration is 0, so each call moves on one phase and the ringing still
    // ends. Time past the end is dropped: a 1.0 second clip left at 1.02 starts the next one at 0.
    if (elapsed_ >= (data ? data->duration : 0.0)) next_phase();
}

void OriginalTimeKeeper::next_phase() {
    phase_ += 1;
    engine::AudioPlayer3D* s = sound_.get();
    // interact sets phase 0, the ring clip; 1 is the loop, 2 the end, and the step after that
    // marks the clock collected.
    if (phase_ == 1) {
        enter_clip(LOOP_CLIP);
        const std::string path = PropSoundTable::find(sounds_, RING_LOOP_SOUND);
        if (s && !path.empty()) {
            if (auto stream = engine::AudioStream::load(path)) {
                // Looping is set on a copy, so the loaded stream keeps its own setting.
                auto looped = stream->duplicate();
                looped->set_loop(true);
                s->set_stream(std::move(looped));
                s->play();
            }
        }
    } else if (phase_ == 2) {
        if (s) s->stop();
        enter_clip(END_CLIP);
    } else {
        state_ = State::COLLECTED;
        loop_idle();
    }
}

// ------------------------------------------------------------------------------------------------
// The ground snap and the collision

void OriginalTimeKeeper::physics_process(double) {
    if (snap_countdown_ < 0) return;
    // A start value of 2 lets two steps pass, snaps on the third and leaves -1, which the check
    // above treats as done.
    if (snap_countdown_-- > 0) return;
    snap_to_ground();
}

void OriginalTimeKeeper::snap_to_ground() {
    engine::World3D* w = world();
    if (auto* physics = w ? w->find_ext<engine::PhysicsWorld>() : nullptr) {
        engine::ExcludeList exclude(bodies_.begin(), bodies_.end());
        // The wolf and the clock's own bodies must not pass for ground.
        if (wolf_) exclude.push_back(wolf_.get());
        const engine::Vec3 p = global_position();
        if (auto hit = physics->intersect_ray(p + engine::Vec3(0, SNAP_RAY_ABOVE, 0), p - engine::Vec3(0, SNAP_RAY_BELOW, 0),
                                              GROUND_LAYER, exclude))
            set_global_position({p.x, hit->point.y, p.z});
    }
    // Built on the first snap and only moved after that. The root takes the clock's position but
    // an identity basis, so the clock's rotation and scale are not passed on.
    if (!collision_) build_collision();
    if (auto* root = dynamic_cast<engine::Node3D*>(collision_.get()))
        root->set_global_transform(engine::Transform(engine::Basis(1.0f), global_position()));
}

void OriginalTimeKeeper::build_collision() {
    const std::string path = solid_boxes_path(level_id);
    if (path.empty()) {
        engine::Log::warning("Secret clock: level_id '" + level_id + "' is not a level folder name; the clock has no collision");
        return;
    }
    const auto wanted = OriginalResource::of(*this);
    if (!wanted) return;
    auto read = LevelDataReader::read(path, false, json::array());
    if (!read.ok()) {
        engine::Log::warning(read.error);
        return;
    }
    if (!read.value.is_array()) return;
    for (const json& record : read.value) {
        // The json default lets a missing or non-string class name compare as unequal instead of
        // throwing.
        if (!record.is_object() || record.value("class_name", json()) != SOLID_CLASS) continue;
        if (!record.contains("res") || !record["res"].is_number_integer() || record["res"].get<int64_t>() != *wanted) continue;
        json copy = record;
        // Zeroed so the bodies are built around the root's origin; snap_to_ground then moves the
        // root to the clock. With the position kept, that offset would come on top.
        copy["position"] = json::array({0, 0, 0});
        auto* root = add_new_child<engine::Node3D>(COLLISION_NAME);
        root->add_child(OriginalSolidBuilder::make(json::array({std::move(copy)}), {}, path));
        collision_ = engine::WeakRef<engine::Node>(root);
        bodies_.clear();
        collect_bodies(*root, bodies_);
        return;
    }
}

}  // namespace woolbane
