// OriginalDefusableMine: start, the pulse and its ring, the states, the explosion and the re-arming.
#include "items/original_defusable_mine.h"

#include <algorithm>
#include <cmath>

#include "contracts/wolf_body.h"
#include "data/mine_record.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/audio/audio_stream.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/character_body.h"
#include "engine/physics/physics_world.h"
#include "engine/render/mesh_builder.h"
#include "engine/render/mesh_instance.h"
#include "engine/render/shader_material.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world3d.h"
#include "items/original_mine_panel.h"
#include "models/original_cinematic_actor.h"
#include "text/game_localization.h"

namespace woolbane {

namespace {

// Runs the mine as a state machine stepped by item_step, which advances the clocks, works out the
// pulse and then hands over to the current state's step. clock_ runs on across state changes and
// drives the pulse and the model's lights; elapsed_ restarts with each state and times it.
// set_phase changes the state and does its entry work, such as the blast on exploding. Child nodes
// are held weakly and looked up at each use, so a mine without a model or an explosion still goes
// through its states.
constexpr engine::Color RING_COLOR{0.12f, 0.6f, 1.0f, 0.7f};

OriginalCinematicActor* cinematic(const engine::WeakRef<engine::Node>& ref) {
    return dynamic_cast<OriginalCinematicActor*>(ref.get());
}

// A missing actor or clip counts as 0.0 s. Thus a mine without an explosion model leaves EXPLODING
// on its first step instead of waiting there.
double clip_length(const OriginalCinematicActor* actor, const char* clip) {
    if (!actor) return 0.0;
    const RigClip* data = actor->rig().clip(clip);
    return data ? data->duration : 0.0;
}

// Null for a missing key or a value that is not an object, so callers can chain lookups without
// exceptions. The pointer leads into the object itself and holds only while that object is left
// unchanged.
const nlohmann::json* member(const nlohmann::json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    const auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

}  // namespace

const char* OriginalDefusableMine::state_name(State state) {
    switch (state) {
        case State::ARMED: return "ARMED";
        case State::PLAYBACK: return "PLAYBACK";
        case State::INPUT: return "INPUT";
        case State::SAFE: return "SAFE";
        case State::COUNTDOWN: return "COUNTDOWN";
        case State::EXPLODING: return "EXPLODING";
        case State::EXPLODED: return "EXPLODED";
        case State::REARMING: return "REARMING";
    }
    return "ARMED";
}

OriginalDefusableMine::OriginalDefusableMine(std::string name) : GameItem(std::move(name)) { set_class_id(CLASS_ID); }

void OriginalDefusableMine::apply_settings(const nlohmann::json& settings) {
    GameItem::apply_settings(settings);
    // A value of the wrong type is passed over and the field keeps what it had.
    if (const nlohmann::json* v = member(settings, "mine_definition"); v && v->is_object()) mine_definition = *v;
    if (const nlohmann::json* v = member(settings, "mine_assets"); v && v->is_object()) mine_assets = *v;
    if (const nlohmann::json* v = member(settings, "sounds"); v && v->is_object()) sounds = *v;
    if (const nlohmann::json* v = member(settings, "source_level"); v && v->is_string()) source_level = v->get<std::string>();
}

OriginalCinematicActor* OriginalDefusableMine::original_visual() const { return cinematic(original_visual_); }
OriginalCinematicActor* OriginalDefusableMine::explosion() const { return cinematic(explosion_); }
engine::MeshInstance* OriginalDefusableMine::ring() const { return dynamic_cast<engine::MeshInstance*>(ring_.get()); }
engine::AudioPlayer3D* OriginalDefusableMine::final_audio() const {
    return dynamic_cast<engine::AudioPlayer3D*>(final_audio_.get());
}
OriginalMinePanel* OriginalDefusableMine::panel() const { return dynamic_cast<OriginalMinePanel*>(panel_.get()); }

// ------------------------------------------------------------------------------------------------
// Start

void OriginalDefusableMine::on_ready() {
    GameItem::on_ready();
    set_physics_process_priority(PHYSICS_PRIORITY);
    set_process_input(true);
    // The mine's own model shows it; a definition's mesh, if any, does not.
    if (engine::MeshInstance* mesh = visual()) mesh->set_visible(false);
    reload_localization();
    set_icon_path(engine::ResourceFS::exists(ICON) ? ICON : "");
    // Must come before make_children, which builds the models from the directories read here.
    read_definition_fields();
    make_children();
    for (const char* group : {INTERACTABLE_GROUP, GROUP, BlastTarget::GROUP, CHECKPOINT_GROUP}) add_to_group(group);
    // Called for its side effect: it finds the wolf and connects to its respawn signal.
    wolf();
    // Until this deferred call, or a deploy_at, sets ready_world_, item_step does nothing.
    if (engine::SceneTree* t = tree()) t->call_deferred(this, [this] { place_on_world(); });
}

void OriginalDefusableMine::on_exit_tree() {
    end_defuse();
    GameItem::on_exit_tree();
}

void OriginalDefusableMine::reload_localization() {
    set_item_label(GameLocalization::ui(MINE_LABEL));
    refresh_hint();
}

void OriginalDefusableMine::read_definition_fields() {
    // The level build hands only records that pass; one made otherwise is kept harmless: no model
    // path of its own and no rhythm to defuse.
    const std::string fault = MineRecord::fault(mine_definition);
    if (!fault.empty()) {
        engine::Log::warning(source_level + "/mines.json: " + name() + ": field '" + fault +
                             "' of its mine record is missing or bad; the mine shows no model and cannot be defused");
        pattern_.clear();
        model_directory_.clear();
    } else {
        model_directory_ = mine_definition["directory"].get<std::string>();
        // The optional is read without a test because MineRecord::fault has already passed the
        // record.
        for (const nlohmann::json& step : mine_definition["pattern"]) pattern_.push_back(int(*engine::JsonAccess::as_int(step)));
        // Phase and staging are optional; without them the mine keeps a shift of 0 and is not
        // staged.
        if (const nlohmann::json* phase = member(mine_definition, "phase_seconds"))
            phase_seconds_ = *engine::JsonAccess::as_number(*phase);
        if (const nlohmann::json* staged = member(mine_definition, "staged")) staged_ = staged->get<bool>();
    }
    // Read whether or not the mine's record passed, since the explosion comes from the assets.
    explosion_directory_.clear();
    if (const nlohmann::json* boom = member(mine_assets, "explosion"))
        if (const nlohmann::json* directory = member(*boom, "directory"); directory && directory->is_string())
            explosion_directory_ = directory->get<std::string>();
}

void OriginalDefusableMine::make_children() {
    if (!model_directory_.empty()) {
        std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(model_directory_ + "/worn");
        model->set_name(MODEL_NAME);
        original_visual_ = add_child(std::move(model));
    }
    if (!explosion_directory_.empty()) {
        std::unique_ptr<engine::Node> boom = OriginalCinematicActor::instantiate_model(explosion_directory_ + "/worn");
        boom->set_name(EXPLOSION_NAME);
        boom->set_visible(false);
        explosion_ = add_child(std::move(boom));
    }
    auto* player = add_new_child<engine::AudioPlayer3D>(FINAL_AUDIO_NAME);
    player->set_volume_db(SOUND_VOLUME_DB);
    player->set_max_distance(SOUND_MAX_DISTANCE);
    final_audio_ = player;
    auto* mesh = add_new_child<engine::MeshInstance>(RING_NAME);
    mesh->set_visible(false);
    mesh->set_cast_shadow(false);
    auto material = engine::ShaderMaterial::create(RING_SHADER);
    if (!material) material = std::make_shared<engine::ShaderMaterial>();
    mesh->set_material_override(std::move(material));
    ring_ = mesh;
    auto made = std::make_unique<OriginalMinePanel>(PANEL_NAME);
    // Set before the panel joins the tree, so it knows its mine from the start.
    made->mine = this;
    panel_ = add_child(std::move(made));
}

// Once the level is set up: laid on the ground under it, and from there its reset position.
void OriginalDefusableMine::place_on_world() {
    if (ready_world_) return;   // deployed before the level was done
    // A staged mine starts disabled: it is not laid on the ground, and reset_mine below keeps it
    // hidden until deploy_at enables it.
    enabled_ = !staged_;
    engine::Vec3 at = global_position();
    if (enabled_) {
        if (engine::World3D* space = world()) {
            engine::ExcludeList exclude;
            // The wolf may stand over the mine; without this the ray could hit it and leave the
            // mine on top of it.
            if (WolfBody* w = wolf()) exclude.push_back(&w->body());
            // With the mine at height 1.0 the ray runs from 3.0 down to -3.0; ground at 0.3 puts
            // the mine at 0.32. If nothing is hit, the mine stays where the level put it.
            const auto hit = space->ext<engine::PhysicsWorld>().intersect_ray(
                at + engine::Vec3(0.0f, GROUND_RAY_ABOVE, 0.0f), at - engine::Vec3(0.0f, GROUND_RAY_BELOW, 0.0f),
                GROUND_LAYER, exclude);
            if (hit) at = hit->point + engine::Vec3(0.0f, GROUND_LIFT, 0.0f);
        }
    }
    set_global_position(at);
    // Recorded before reset_mine, which moves the mine to reset_position_.
    reset_position_ = level_position_ = at;
    set_home_position(at);
    ready_world_ = true;
    reset_mine();
    // Comes after the reset, which would put the state back to ARMED.
    apply_pending_state();
}

// The cast gives null once the cached wolf is freed, and the group is searched again. The signal
// is connected only when a wolf is found that way, so calls answered from the cache add no second
// connection.
WolfBody* OriginalDefusableMine::wolf() {
    if (auto* w = dynamic_cast<WolfBody*>(player_.get())) return w;
    engine::SceneTree* t = tree();
    if (!t) return nullptr;
    for (engine::Node* member : t->group_members(PLAYER_GROUP)) {
        auto* w = dynamic_cast<WolfBody*>(member);
        if (!w) continue;
        player_ = member;
        w->respawned().connect(this, [this] { on_wolf_respawned(); });
        return w;
    }
    return nullptr;
}

// ------------------------------------------------------------------------------------------------
// Reset and deployment

void OriginalDefusableMine::reset_mine() {
    // The defuse is ended and the holder dropped before the mine is moved, so it goes back as a
    // free item.
    end_defuse();
    set_holder(nullptr);
    set_deployed(false);
    set_active(false);
    // A unit basis also drops any turn or scale the mine took on while carried.
    set_global_transform(engine::Transform(engine::Basis(1.0f), reset_position_));
    set_phase(State::ARMED);
    failed_ = hit_ = false;
    // A disabled mine is reset too, but stays hidden and cannot be taken.
    set_available(enabled_);
    set_visible(enabled_);
    hide_hint();
    if (OriginalCinematicActor* model = original_visual()) model->set_visible(true);
    if (OriginalCinematicActor* boom = explosion()) boom->set_visible(false);
    if (engine::MeshInstance* mesh = ring()) mesh->set_visible(false);
    pose_model(RED_CLIP, 0.0);
}

// The point is used as given, with no ray to the ground. Setting ready_world_ here makes a
// place_on_world still waiting return at once, so it cannot move the mine or disable it again.
void OriginalDefusableMine::deploy_at(const engine::Vec3& point) {
    enabled_ = true;
    ready_world_ = true;
    set_global_position(point);
    reset_position_ = level_position_ = point;
    set_home_position(point);
    reset_mine();
}

// Before the mine is placed, reset_position_ is still zero, and a reset would move it to the
// world's origin.
void OriginalDefusableMine::restore() {
    if (ready_world_) reset_mine();
}

// A blast starts the short countdown, not the explosion itself. Mines that are carried, hidden or
// in any state but ARMED ignore it, so a second blast cannot restart a running countdown.
void OriginalDefusableMine::on_blast(const engine::Vec3&) {
    const OriginalCinematicActor* model = original_visual();
    if (!enabled_ || state_ != State::ARMED || !is_visible_in_tree() || holder()) return;
    if (model && !model->visible()) return;
    set_phase(State::COUNTDOWN);
}

// ------------------------------------------------------------------------------------------------
// States

void OriginalDefusableMine::set_phase(State state) {
    state_ = state;
    enter_state(state);
}

void OriginalDefusableMine::enter_state(State state) {
    // Cleared for each state before its own entry work, so no time, light or direction carries
    // over from the last one.
    elapsed_ = 0.0;
    shown_direction_ = -1;
    played_beat_ = false;
    lights_shown_ = 0;
    switch (state) {
        case State::PLAYBACK:
        case State::INPUT:
            seq_index_ = 0;
            // Taken from clock_, which does not restart with the state.
            step_start_ = clock_;
            hit_ = failed_ = false;
            return;   // the closing phrase may go on into the input
        case State::SAFE:
            end_defuse();
            pose_model(GREEN_CLIP, 0.0);
            break;
        case State::EXPLODING:
            set_available(false);
            if (OriginalCinematicActor* model = original_visual()) model->set_visible(false);
            if (engine::MeshInstance* mesh = ring()) mesh->set_visible(false);
            // Cues at time 0 are played here, because step_exploding plays only those later than
            // the previous time.
            previous_boom_time_ = 0.0;
            if (OriginalCinematicActor* boom = explosion()) {
                boom->set_visible(true);
                boom->sample_animation(BOOM_CLIP, 0.0);
                if (const RigClip* clip = boom->rig().clip(BOOM_CLIP))
                    for (const SoundCue& cue : clip->sound_cues)
                        if (cue.time <= 0.0) play_sound(cue.sound_id);
            }
            // Runs within the state change, after state_ is already EXPLODING, so an explode()
            // called from a target's reaction returns at once.
            blast_around();
            break;
        case State::ARMED:
        case State::COUNTDOWN:
        case State::EXPLODED:
        case State::REARMING:
            break;
    }
    if (engine::AudioPlayer3D* player = final_audio()) player->stop();
}

void OriginalDefusableMine::item_step(double delta) {
    // A disabled, carried or hidden mine stands still in time: neither clock moves, and the pulse
    // later goes on from where it stopped.
    if (!ready_world_ || !enabled_ || holder() || !visible()) return;
    WolfBody* w = wolf();
    // If the wolf dies during a defuse, the mine goes back to ARMED and does not explode.
    if (session_ && w && w->is_dying()) {
        end_defuse();
        set_phase(State::ARMED);
    }
    clock_ += delta;
    elapsed_ += delta;
    // A negative time means no action clip is running; once the clip has played out, the wolf
    // returns to its idle one.
    if (session_ && defuse_action_time_ >= 0.0) {
        defuse_action_time_ += delta;
        if (w && defuse_action_time_ >= w->clip_length(WOLF_ACTION_CLIP)) {
            defuse_action_time_ = -1.0;
            w->play_anim(WOLF_IDLE_CLIP);
        }
    }
    // Done before the check for a held wolf, so the pulse keeps its rhythm while the state steps
    // wait. elapsed_ has grown by then as well, so a countdown that ran out meanwhile ends on the
    // first free step.
    advance_pulse();
    // A sequence or a staged action holds the wolf: the world around it waits, the ring with it.
    if (w && w->cinematic_controls_locked() && !session_) {
        if (engine::MeshInstance* mesh = ring()) mesh->set_visible(false);
        return;
    }
    if (state_ == State::ARMED) alternate_model();
    switch (state_) {
        case State::PLAYBACK:
        case State::INPUT: step_beats(); break;
        case State::ARMED: step_armed(); break;
        case State::COUNTDOWN: step_countdown(); break;
        case State::EXPLODING: step_exploding(); break;
        case State::EXPLODED: step_exploded(); break;
        case State::REARMING: step_rearming(); break;
        case State::SAFE: break;
    }
    // Last, so that a mine set off in this step loses its ring in the same step.
    update_ring();
}

void OriginalDefusableMine::advance_pulse() {
    // With clock_ 0.5 and a shift of -1.0, fmod gives -0.5, as it keeps the sign; adding 3.0 makes
    // the phase 2.5. That is 1.0 s into the growing half, so the radius is 1.0 * 2.0 / 1.5, about
    // 1.33 m.
    double phase = std::fmod(clock_ + phase_seconds_, PULSE_SECONDS);
    if (phase < 0.0) phase += PULSE_SECONDS;
    const bool was_dormant = dormant_;
    dormant_ = phase < QUIET_SECONDS;
    wave_radius_ = dormant_ ? 0.0f : float((phase - QUIET_SECONDS) * RING_RADIUS / (PULSE_SECONDS - QUIET_SECONDS));
    // Sounds once, on the step where the quiet half ends, and only while armed.
    if (was_dormant && !dormant_ && state_ == State::ARMED) play_sound(PULSE_SOUND);
}

void OriginalDefusableMine::step_armed() {
    if (dormant_ || holder()) return;
    engine::SceneTree* t = tree();
    if (!t) return;
    for (const char* group : {PLAYER_GROUP, BlastTarget::GROUP, ROCK_GROUP, ICE_GROUP}) {
        for (engine::Node* member : t->group_members(group)) {
            // Other mines and breakable ground may be in the groups scanned, but they must not set
            // this one off.
            if (member == this || member->is_in_group(GROUP) || member->is_in_group(BREAKABLE_GROUND_GROUP)) continue;
            if (member->world() != world() || !member->is_visible_in_tree()) continue;
            if (inside_ring(*member)) {
                set_phase(State::COUNTDOWN);
                return;
            }
        }
    }
}

// Tests the whole disc inside the ring, not just its band, against the target's origin. The height
// limit is half the radius: with the ring at 1.0 m, a target 0.6 m higher is outside even when it
// stands right over the mine.
bool OriginalDefusableMine::inside_ring(const engine::Node& target) const {
    const auto* node = dynamic_cast<const engine::Node3D*>(&target);
    if (!node) return false;
    const engine::Vec3 d = node->global_position() - global_position();
    return std::fabs(d.y) <= wave_radius_ * 0.5f && d.x * d.x + d.z * d.z <= wave_radius_ * wave_radius_;
}

void OriginalDefusableMine::step_countdown() {
    // The limit is about 0.1665 s: at 60 steps a second, nine steps give 0.15 and the tenth, at
    // 0.1667, explodes.
    if (elapsed_ + TIME_EPSILON >= COUNTDOWN_SECONDS) explode();
}

void OriginalDefusableMine::explode() {
    if (state_ == State::EXPLODING || state_ == State::EXPLODED) return;
    // Needed here because entering EXPLODING, unlike SAFE, does not end the defuse.
    end_defuse();
    set_phase(State::EXPLODING);
}

// Works in two passes: the targets are gathered first and struck afterwards, since a reaction may
// free nodes or change the groups being walked. Mines, this one included, are left out, so one
// explosion does not set off the next from here.
void OriginalDefusableMine::blast_around() {
    engine::SceneTree* t = tree();
    if (!t) return;
    const engine::Vec3 origin = global_position();
    std::vector<engine::WeakRef<engine::Node>> targets;
    std::vector<engine::Node*> seen;
    for (const char* group : {BlastTarget::GROUP, PLAYER_GROUP}) {
        for (engine::Node* member : t->group_members(group)) {
            auto* node = dynamic_cast<engine::Node3D*>(member);
            if (!node || member->world() != world() || member->is_in_group(GROUP)) continue;
            // A node in both groups must be struck only once.
            if (std::find(seen.begin(), seen.end(), member) != seen.end()) continue;
            seen.push_back(member);
            const engine::Vec3 d = node->global_position() - origin;
            // The reach is an upright cylinder, not a ball. A target at (2, 2.9, 2) from the mine
            // is struck, as 4 + 4 is below 9 and 2.9 below 3, though it is about 4 m away in a
            // straight line.
            if (d.x * d.x + d.z * d.z > BLAST_RADIUS * BLAST_RADIUS || std::fabs(d.y) > BLAST_RADIUS) continue;
            targets.emplace_back(member);
        }
    }
    for (const auto& ref : targets) {
        // A target freed by an earlier reaction reads as null here and fails both casts. The wolf
        // is put into its blast death only if it does not take blasts itself.
        if (auto* target = dynamic_cast<BlastTarget*>(ref.get())) target->on_blast(origin);
        else if (auto* w = dynamic_cast<WolfContract*>(ref.get())) w->set_state(WolfState::BLAST_DEATH);
    }
}

void OriginalDefusableMine::step_exploding() {
    OriginalCinematicActor* boom = explosion();
    if (boom) boom->sample_animation(BOOM_CLIP, elapsed_);
    // Each cue falls into exactly one step's span: a cue at 0.40 plays in the step from 0.38 to
    // 0.42, and not in the next, which starts after 0.42.
    if (const RigClip* clip = boom ? boom->rig().clip(BOOM_CLIP) : nullptr)
        for (const SoundCue& cue : clip->sound_cues)
            if (cue.time > previous_boom_time_ && cue.time <= elapsed_) play_sound(cue.sound_id);
    previous_boom_time_ = elapsed_;
    if (elapsed_ + TIME_EPSILON >= clip_length(boom, BOOM_CLIP)) {
        if (boom) boom->set_visible(false);
        set_phase(State::EXPLODED);
    }
}

void OriginalDefusableMine::step_exploded() {
    // The small margin absorbs rounding in the summed deltas, which could otherwise hold the state
    // for one step more.
    if (elapsed_ + TIME_EPSILON < EXPLODED_SECONDS) return;
    // The order matters: reset_mine shows the mine again but leaves it ARMED, and the next line
    // replaces that before a trigger scan can run.
    reset_mine();
    set_phase(State::REARMING);
}

void OriginalDefusableMine::step_rearming() {
    // Waiting for the quiet half keeps the mine from arming with its ring already grown. If the 5
    // s end at phase 2.0, it arms about 1 s later, when the phase wraps.
    if (elapsed_ + TIME_EPSILON >= REARM_SECONDS && dormant_) set_phase(State::ARMED);
}

// ------------------------------------------------------------------------------------------------
// The model, the ring and the sounds

void OriginalDefusableMine::pose_model(const char* clip, double time) {
    if (OriginalCinematicActor* model = original_visual()) {
        model->idle_clip.clear();
        model->sample_animation(clip, time);
    }
}

void OriginalDefusableMine::alternate_model() {
    const OriginalCinematicActor* model = original_visual();
    const double red = clip_length(model, RED_CLIP), green = clip_length(model, GREEN_CLIP);
    if (red + green <= 0.0) return;
    const double v = std::fmod(clock_, red + green);
    if (v < red) pose_model(RED_CLIP, v);
    else pose_model(GREEN_CLIP, v - red);
}

void OriginalDefusableMine::update_ring() {
    engine::MeshInstance* mesh = ring();
    if (!mesh) return;
    const bool shown = state_ == State::ARMED && !dormant_ && !holder();
    mesh->set_visible(shown);
    if (!shown) return;
    // A closed circle of 48 segments, each a thin flat band, drawn in the mine's own space.
    engine::MeshBuilder builder;
    builder.set_color(RING_COLOR);
    builder.set_normal(engine::Vec3(0.0f, 1.0f, 0.0f));
    // Near the start the band would reach past the centre: at radius 0.01 the inner edge would be
    // -0.01, so it is held at 0 and the ring begins as a small disc.
    const float inner = std::max(0.0f, wave_radius_ - RING_WIDTH * 0.5f), outer = wave_radius_ + RING_WIDTH * 0.5f;
    constexpr float TURN = 6.28318530718f;
    for (int i = 0; i < RING_SEGMENTS; ++i) {
        // The last segment ends at a full turn, where the first began, which closes the circle.
        const float a0 = TURN * float(i) / RING_SEGMENTS, a1 = TURN * float(i + 1) / RING_SEGMENTS;
        const engine::Vec3 d0(std::cos(a0), 0.0f, std::sin(a0)), d1(std::cos(a1), 0.0f, std::sin(a1));
        const engine::Vec3 lift(0.0f, RING_LIFT, 0.0f);
        // Segments share no vertices, so the full ring has 192 vertices and 96 triangles.
        const uint32_t q0 = builder.add_vertex(lift + d0 * inner), q1 = builder.add_vertex(lift + d0 * outer);
        const uint32_t q2 = builder.add_vertex(lift + d1 * outer), q3 = builder.add_vertex(lift + d1 * inner);
        builder.add_triangle(q0, q1, q2);
        builder.add_triangle(q0, q2, q3);
    }
    // The radius grows with each step, so the mesh is built anew whenever the ring is shown.
    mesh->set_mesh(builder.build(nullptr, RING_NAME));
}

void OriginalDefusableMine::play_sound(int id, bool loop) {
    // The bank is keyed by the number as text, so 125 is looked up as "125"; a sound without a
    // path is silently left out.
    const nlohmann::json* path = member(sounds, std::to_string(id).c_str());
    if (path && path->is_string()) play_item_sound_replacing(path->get<std::string>(), loop);
}

void OriginalDefusableMine::play_closing_phrase() {
    engine::AudioPlayer3D* player = final_audio();
    const nlohmann::json* path = member(sounds, std::to_string(CLOSING_SOUND).c_str());
    // A phrase already playing is left alone, so repeated calls do not start it over.
    if (!player || player->is_playing() || !path || !path->is_string()) return;
    const std::string file = path->get<std::string>();
    if (!engine::ResourceFS::exists(file)) return;
    std::shared_ptr<engine::AudioStream> stream = engine::AudioStream::load(file);
    if (!stream) return;
    // Looping is set on a copy, so the loaded stream itself keeps its own setting. The phrase then
    // repeats until the player is stopped, as enter_state does.
    stream = stream->duplicate();
    stream->set_loop(true);
    player->set_stream(std::move(stream));
    player->play();
}

}  // namespace woolbane
