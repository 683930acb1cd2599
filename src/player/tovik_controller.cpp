// The wolf's controller: start-up, the state machine, the physics step and per-frame update, the
// interruption and the operations the rest of the game calls.
#include "player/tovik_controller.h"

#include "contracts/costume_model.h"
#include "player/tovik_camera_clearance.h"

#include "player/original_climb_motion.h"
#include "player/original_rock_cover.h"

#include <algorithm>
#include <cmath>

#include <nlohmann/json.hpp>

#include "models/clip_cue_tracker.h"
#include "models/original_cinematic_actor.h"
#include "engine/core/log.h"
#include "engine/input/input.h"
#include "engine/io/resource_fs.h"
#include "engine/physics/physics_world.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/settings_reader.h"
#include "player/platform_controls.h"
#include "player/inventory_component.h"
#include "inventory/original_inventory_wheel.h"
#include "contracts/level_environment_contract.h"
#include "models/legacy_skin_renderer.h"
#include "player/original_placement.h"
#include "player/original_sheep_carry.h"
#include "player/original_water_motion.h"
#include "player/tovik_air_rules.h"
#include "player/tovik_companions.h"
#include "player/tovik_deaths.h"
#include "player/tovik_locomotion.h"
#include "player/tovik_takeover_chain.h"
#include "player/tovik_view.h"
#include "contracts/wolf_held_item.h"
#include "contracts/wolf_motion_link.h"

namespace woolbane {

namespace {

using S = WolfState;

// Runs the wolf as a state machine driven from two loops. The physics step measures the ground and
// then gives the step to the first taker: an outside owner of the motion, the respawn fade, a
// cinematic lock, the takeover chain or, last, the wolf's own locomotion. set_state releases what
// the old state held and starts the clip and sounds of the new one. The per-frame update corrects
// the camera, advances the clip and then poses the skin and what hangs on it. Helpers for deaths,
// view and locomotion receive the controller itself, so the shared state lives here.
constexpr const char* COSTUME_SCENE_PATTERN = "assets/items/%s_costume/worn";

}  // namespace

TovikController::TovikController() : engine::CharacterBody("Player"), sounds(*this) {
    companions_ = std::make_unique<TovikCompanions>();
    set_capsule(CAPSULE_RADIUS, CAPSULE_HEIGHT);
    // The body's origin is at the wolf's feet.
    set_shape_transform(0, engine::Transform(engine::Basis(1.0f), engine::Vec3(0.0f, CAPSULE_HEIGHT * 0.5f, 0.0f)));
    set_collision_mask(WORLD_LAYER | WOLF_BOUNDARY_LAYER);
    water_motion = std::make_unique<OriginalWaterMotion>();
}

TovikController::~TovikController() = default;

void TovikController::set_companions(std::unique_ptr<WolfCompanions> companions) {
    // Null is replaced by a plain WolfCompanions, so companions() can be used without a test.
    // on_ready attaches whichever set is in place by then, so a replacement belongs before it.
    companions_ = companions ? std::move(companions) : std::make_unique<WolfCompanions>();
}

// ------------------------------------------------------------------------------------------------
// Attachment

void TovikController::take_scene_parts() {
    // A bare scene is tolerated: a part that is not found leaves its reference empty, and the
    // methods that use it test for that.
    camera_pivot_ = dynamic_cast<engine::SpringArm*>(find_child("CameraPivot"));
    if (engine::SpringArm* pivot = camera_pivot_.get()) {
        for (const auto& c : pivot->children())
            if (auto* cam = dynamic_cast<engine::Camera*>(c.get())) {
                camera_ = cam;
                break;
            }
    }
    OriginalCinematicActor* actor = nullptr;
    for (const auto& c : children()) {
        // The first actor and the first clip player among the children win; later ones are passed
        // over.
        if (!actor) actor = dynamic_cast<OriginalCinematicActor*>(c.get());
        if (!clip_player_) clip_player_ = dynamic_cast<TovikClipPlayer*>(c.get());
    }
    engine::Node3D* facing = dynamic_cast<engine::Node3D*>(find_child("Skeleton"));
    // The model may hang directly under the wolf or one level down, under the node that turns. The
    // second place is searched only if the first held none.
    if (facing && !actor) {
        for (const auto& c : facing->children())
            if ((actor = dynamic_cast<OriginalCinematicActor*>(c.get()))) break;
    }
    if (actor) {
        actor->build();
        model_ = actor;
        if (!facing) facing = actor->skeleton;
    }
    skeleton_ = facing;
    // Without both a clip player and a skeleton nothing is bound here. An unbound player refuses
    // clips, and play_anim then leaves everything as it is.
    if (TovikClipPlayer* player = clip_player_.get(); player && actor && actor->skeleton)
        player->bind(engine::ClipLibrary::load_shared(actor->asset_directory + "/" + OriginalCinematicActor::CLIPS_NAME),
                     actor->skeleton);
    audio_player_ = dynamic_cast<engine::AudioPlayer3D*>(find_child("AudioPlayer"));
    loop_audio_player_ = dynamic_cast<engine::AudioPlayer3D*>(find_child("LoopAudioPlayer"));
}

void TovikController::on_ready() {
    PlatformControls::configure();
    add_to_group(GROUP);
    set_process_priority(100);
    tree()->service<engine::Input>();

    take_scene_parts();
    if (engine::SpringArm* pivot = camera_pivot()) {
        // The arm must not be stopped by the wolf it circles. TovikCameraClearance leaves the wolf
        // out of its own casts too, and takes the probe radius set here for them.
        pivot->add_excluded_object(this);
        pivot->set_probe_radius(CAMERA_PROBE_RADIUS);
    }
    // Has to follow take_scene_parts: attaching asks for legacy_skin, which is found through
    // model_, and would hand the dizzy effect a null skin any earlier.
    companions_->attach(*this);
    // The boom of a straight fall into the void, placed in the world when shown.
    std::unique_ptr<engine::Node> boom = OriginalCinematicActor::instantiate_model(TovikDeaths::VOID_IMPACT_SCENE);
    boom->set_name(TovikDeaths::VOID_IMPACT_NODE);
    boom->set_visible(false);
    void_impact = dynamic_cast<OriginalCinematicActor*>(add_child(std::move(boom)));
    safe_position_ = global_position();
    last_ground_y = safe_position_.y;

    auto* sneak = add_new_child<engine::AudioPlayer3D>("SneakAudioPlayer");
    sneak->set_volume_db(TovikSounds::PLAYER_BASE_DB);
    sneak->set_max_distance(TovikSounds::PLAYER_MAX_DISTANCE);
    sneak_audio_player_ = sneak;

    capture_mouse(true);

    run_data = TovikRunData::assemble();
    sounds.connect_loop_player();
    // The motion modes that live with the wolf (a test may have given its own before).
    if (!climb_motion) climb_motion = std::make_unique<OriginalClimbMotion>();
    if (!rock_cover) rock_cover = std::make_unique<OriginalRockCover>();
    if (TovikClipPlayer* player = clip_player(); player && player->has_clip("idle")) play_anim("idle");
}

// ------------------------------------------------------------------------------------------------
// The state machine

void TovikController::set_state(WolfState next) {
    // Asking for the state already held restarts neither its clip nor state_time. begin_air_jump
    // and interrupt_actions have to work around this.
    if (next == state_) return;
    // Releases and entry actions further down can call set_state again. The limit ends a circle of
    // such calls before it exhausts the stack; the refused call leaves the state as it was.
    if (state_change_depth_ >= MAX_NESTED_STATE_CHANGES) {
        engine::Log::warning("TovikController: state changes nested too deeply; change refused");
        return;
    }
    ++state_change_depth_;
    const bool death = is_death_state(next);

    // JUMP and FALL share one animation, since a fall out of a jump goes on with it through
    // descend. It ends when the wolf enters a state outside this pair.
    if (next != S::JUMP && next != S::FALL) jump_animation.end();
    // Leaving the climb clears it; a death clears it even during the climb's exit jump.
    if (climb_motion && (death ? climb_motion->is_active() : next != S::CLIMB && climb_motion->is_climbing()))
        climb_motion->clear();
    if (next != S::COVER_ENTER && next != S::COVER_HIDDEN && rock_cover && rock_cover->is_active()) rock_cover->clear();
    // Must come before enter_state, where RUN_CRASH starts the stars. They therefore last until
    // the next change of state.
    companions().dizzy_stop();
    if (next == S::PIT_FALL) {
        // Read while state_ still names the state being left; after the assignment below it could
        // no longer be told whether the fall began in an air run.
        pit_is_air_run = state_ == S::RUN_AIR;
        direct_fall_impact_played = false;
        TovikDeaths::hide_void_impact(*this);
    }
    // Releases may ask for a state of their own (a rocket ending its flight asks for FALL); the
    // death still wins below.
    if (death) release_for_death();
    if (next == S::BLAST_DEATH) companions().set_burnt(true);

    // Read only after the releases, because one of them may have changed state_ through a nested
    // call. If that call already reached the wanted state, there is nothing left to enter.
    const WolfState previous = state_;
    if (previous != next) {
        state_ = next;
        if (next != S::SNEAK) sounds.stop_sneak();
        state_time = 0.0;
        // States that count as running keep the flag and the loop sound, so the sound is not cut
        // when one of them passes into another.
        if (!is_run_state(next)) {
            run_active = false;
            stop_loop_sfx();
        }
        enter_state(next, previous);
        // An entry action may itself have changed the state: its own change fired its cues.
        if (state_ == next && !TovikDeaths::is_straight_fall(*this)) advance_animation_sound_cues(ClipCueTracker::FRESH_CLIP_TIME, 0.0);
    }
    // No return may be added between the increment and this line, or the depth would stay raised
    // and changes would in time be refused for good.
    --state_change_depth_;
}

void TovikController::enter_state(WolfState state, WolfState previous) {
    switch (state) {
        case S::IDLE:
            original_idle.reset(*this);
            break;
        case S::WALK:
            footstep_timer = 0.0f;
            play_anim("walk");
            break;
        case S::SNEAK:
            footstep_timer = 0.0f;
            sneak_step_count = 0;
            play_anim("sneak");
            break;
        case S::RUN_START:
            run_tap_timer = 0.0f;
            run_active = true;
            play_anim("run_start");
            sounds.start_run_sound();
            break;
        case S::RUN:
            // RUN and RUN_AIR use the same clip, so the stride carries on when the wolf leaves the
            // edge or lands running instead of starting over.
            if (current_clip() != "run") play_anim("run");
            sounds.keep_run_loop();
            break;
        case S::RUN_STOP:
            play_anim("run_stop");
            break;
        case S::JUMP:
            // The flag is true only while begin_air_jump is making its call, so a jump from the
            // ground arrives here with false.
            jump_animation.begin(*this, air_jump_entry_);
            break;
        case S::FALL:
            // A fall that follows a jump continues the jump's own animation; one from another
            // state, such as a walk off an edge, gets the plain fall clip.
            if (previous == S::JUMP) jump_animation.descend(*this);
            else play_anim("fall");
            break;
        case S::LAND: {
            // The stick is read at the moment of landing: a direction held then picks the landing
            // that leads on into movement. Comparing squared lengths saves the root, so the
            // constant has to be squared as well.
            const engine::Vec2 move = move_vector();
            play_anim(glm::dot(move, move) > MOVE_DEADZONE_SQUARED ? "land_move" : "land");
            sounds.play_landing();
            break;
        }
        case S::RUN_CRASH:
            velocity.x = 0.0f;
            velocity.z = 0.0f;
            play_anim("run_crash");
            companions().dizzy_start();
            break;
        case S::RUN_RECOVER:
            play_anim("run_recover");
            break;
        case S::RUN_AIR:
            // Any rising or falling speed is dropped on entry, so the air run starts out level.
            velocity.y = 0.0f;
            if (current_clip() != "run") play_anim("run");
            sounds.keep_run_loop();
            break;
        case S::PIT_FALL:
        case S::BLAST_DEATH:
        case S::DULO_DEATH:
            TovikDeaths::enter(*this, state);
            break;
        case S::COVER_ENTER: play_anim("cover_enter"); break;
        case S::COVER_HIDDEN: play_anim("cover_hidden"); break;
        case S::FLUTE_IDLE: play_anim("flute_idle"); break;
        case S::FLUTE_WALK: play_anim("flute_walk"); break;
        case S::SWIM:
        case S::CLIMB:
        case S::SLOPE_SLIDE:
        case S::FROZEN_FLOAT:
            break;   // their modes play their own clips
    }
}

// The ground jump of the wolf's own locomotion, started by a band it let go of.
void TovikController::band_start_jump() {
    jump_origin_y = global_position().y;
    coyote_remaining = 0.0f;
    jump_timer = 0.0f;
    current_jump_height = JUMP_HEIGHT * jump_height_scale;
    current_jump_duration = JUMP_DURATION;
    // With even slowing to zero, a rise of height h in time T needs a starting speed of 2h / T.
    // For h = 2 and T = 0.5 that is 8: the average speed of 4 over half a second covers the 2.
    velocity.y = 2.0f * current_jump_height / current_jump_duration;
    can_double_jump = !active_bush;
    jump_void_grace = JUMP_DURATION + DOUBLE_JUMP_DURATION;
    was_on_floor = is_on_floor();   // leaving the ground it stands on is no landing
    // Comes last because entering JUMP hands the wolf to jump_animation.begin, which then finds
    // the height, duration and speed of this jump in place.
    set_state(WolfState::JUMP);
}

void TovikController::begin_air_jump() {
    // set_state would ignore a change from JUMP to JUMP, so a second jump in the middle of the
    // first restarts the animation directly.
    if (state_ == S::JUMP) {
        jump_animation.begin(*this, true);
        return;
    }
    // enter_state has no parameter for the kind of jump, so this flag carries it across the call.
    // It is lowered right afterwards, even if the change was refused, so that the next ground jump
    // is not taken for an air jump.
    air_jump_entry_ = true;
    set_state(S::JUMP);
    air_jump_entry_ = false;
}

void TovikController::release_for_death() {
    // link_of gives null for an empty reference, so each release stands alone and whatever is not
    // in use is passed over.
    if (WolfMotionLink* object = link_of(carried_object)) object->return_home();
    if (WolfHeldItem* item = held_item(); item && item->item_class() == WolfHeldItem::FLUTE) item->deactivate();
    // The tutorial lock is dropped only together with a launch in progress; a lock held for
    // another reason stays in force.
    if (seesaw_launching) {
        seesaw_launching = false;
        tutorial_lock_ = false;
    }
    if (WolfMotionLink* rock = link_of(push_target)) rock->stop_push(false);
    if (WolfMotionLink* bush = link_of(active_bush)) bush->leave(false, false);
    coyote_remaining = 0.0f;
    companions().cancel_actions();
    companions().close_wheel(true);
    if (WolfMotionLink* rocket = link_of(active_rocket)) rocket->finish_flight();
    if (WolfMotionLink* sheep = link_of(carried_sheep)) sheep->reset_to_home();
}

// ------------------------------------------------------------------------------------------------
// Falls, deaths and respawn (TovikDeaths)

bool TovikController::check_void_below() { return TovikDeaths::check_void_below(*this); }
void TovikController::respawn_at_checkpoint() { TovikDeaths::respawn(*this); }
void TovikController::on_blast(const engine::Vec3&) { TovikDeaths::on_blast(*this); }
void TovikController::on_piranha_attack() { TovikDeaths::on_piranha_attack(*this); }
bool TovikController::on_shark_attack(engine::Node* shark) { return TovikDeaths::on_shark_attack(*this, shark); }
void TovikController::hold_death_camera(const engine::Vec3& place, const engine::Vec3& target) {
    TovikDeaths::hold_death_camera(*this, place, target);
}

void TovikController::use_level_clip_sounds(const std::string& clip, const std::string& audio_folder) {
    const TovikRunData::Clip* data = run_data.clip(clip);
    if (!data) return;
    for (const SoundCue& cue : data->sound_cues) {
        // Files are named after the sound id: id 12 in folder "a/b" is looked for as "a/b/12.wav".
        // A cue whose file is absent keeps its present sound. The table is keyed by id alone, so a
        // replacement also counts for other clips that use the same id.
        const std::string path = audio_folder + "/" + std::to_string(cue.sound_id) + ".wav";
        if (engine::ResourceFS::exists(path)) run_data.sounds[std::to_string(cue.sound_id)] = {path, false};
    }
}
bool TovikController::on_bull_attack(engine::Node* bull) { return TovikDeaths::on_bull_attack(*this, bull); }
bool TovikController::protected_from_void() const { return TovikDeaths::protected_from_void(*this); }
bool TovikController::on_rock_crush(engine::Node* rock) { return TovikDeaths::on_rock_crush(*this, rock); }

// Narrower than release_for_death: what the wolf carries goes home, while a pushed rock, a bush, a
// rocket and the item in hand are left alone.
void TovikController::release_carried() {
    if (WolfMotionLink* object = link_of(carried_object)) object->return_home();
    if (WolfMotionLink* sheep = link_of(carried_sheep)) sheep->reset_to_home();
}

// The state and the clip stay as they are, so whoever stages the scene can go on from the present
// pose. Motion, looped sounds and dust would otherwise run on under the cinematic lock.
void TovikController::hold_still_for_movie() {
    velocity = engine::Vec3(0.0f);
    sounds.stop_loop_sfx();
    sounds.stop_sneak();
    companions().clear_dust();
}

engine::Node* TovikController::item_wheel() const {
    InventoryContract* inventory = companions().inventory();
    return inventory ? inventory->wheel_node() : nullptr;
}

void TovikController::set_restart_fade(bool iris, float amount, float remaining_seconds) {
    // amount is what shows at once, while remaining_seconds drives the steps that follow. As long
    // as it is above zero, physics_process does nothing but fade in, and each of those steps uses
    // the seconds left as the new amount: 0.5 s left is shown as 0.5.
    companions().set_fade_iris(iris);
    companions().set_fade_amount(amount);
    restart_fade_remaining = std::max(0.0f, remaining_seconds);
}

void TovikController::set_checkpoint(const engine::Vec3& position, float facing, const engine::Vec3& camera_rotation) {
    checkpoint_position = position;
    checkpoint_facing = facing;
    checkpoint_camera_rotation = camera_rotation;
}

engine::Vec3 TovikController::camera_pivot_rotation() const {
    const engine::SpringArm* pivot = camera_pivot();
    return pivot ? pivot->rotation() : engine::Vec3(0.0f);
}

engine::Vec3 TovikController::saved_checkpoint_position() const {
    // Until a checkpoint has been set, the wolf's present place stands in for it.
    return checkpoint_position.value_or(global_position());
}

void TovikController::commit_inventory_at_checkpoint() {
    if (InventoryContract* inventory = companions().inventory()) inventory->commit_at_checkpoint();
}

LevelEnvironmentContract* TovikController::level_environment() const {
    // The environment is looked for beside the wolf, among what its parent holds. Callers must
    // expect null: for a wolf without a parent, a level without such a node, or a node of that
    // name but another type.
    engine::Node* level = parent();
    return level ? dynamic_cast<LevelEnvironmentContract*>(level->find_child(LevelEnvironmentContract::NODE_NAME)) : nullptr;
}

// ------------------------------------------------------------------------------------------------
// The physics step

void TovikController::fade_in_step(double delta) {
    restart_fade_remaining = std::max(0.0f, restart_fade_remaining - float(delta));
    // Steps of 1/60 in floats leave a few millionths of the fade after its whole duration: that is
    // its end, not one more step of it.
    if (restart_fade_remaining < FADE_RESIDUE) restart_fade_remaining = 0.0f;
    companions().set_fade_amount(restart_fade_remaining);
    if (restart_fade_remaining <= 0.0f) companions().set_fade_iris(false);
    // The wolf cannot walk during the fade, but gravity still settles it on the floor.
    // physics_process returns straight afterwards, so this is the one move of that step.
    velocity.x = 0.0f;
    velocity.z = 0.0f;
    apply_gravity(delta);
    move_and_slide(delta);
}

void TovikController::physics_process(double delta) {
    // 0. An owner that moves the wolf by itself.
    if (!is_inside_tree()) return;
    // These owners place the wolf themselves. Leaving this early also holds still what is counted
    // below, so ground_distance, the probe warm-up and the fade keep their last values until the
    // owner lets go.
    if (seesaw_launching || elastic_motion_owner || catapult_motion_owner) return;
    // 1. The ground below.
    ground_distance = ground_drop();
    // Counted ahead of the fade and the cinematic lock, so the warm-up also passes while the wolf
    // is being held by either.
    floor_probe_warmup = std::max(0, floor_probe_warmup - 1);
    // 2. The fade-in after a respawn.
    if (restart_fade_remaining > 0.0f) {
        fade_in_step(delta);
        return;
    }
    // 3. Whoever holds the cinematic lock moves or holds the wolf.
    if (cinematic_lock_) return;
    // 4. The jump clip phases.
    jump_animation.step(*this, delta);
    // 5 .. 18. The takeovers, in their order.
    if (TovikTakeoverChain::run(*this, delta)) return;
    // 19. The wolf's own locomotion.
    TovikLocomotion::step(*this, delta);
}

// ------------------------------------------------------------------------------------------------
// The per-frame update

void TovikController::process(double delta) {
    TovikCameraClearance::apply(*this);
    if (TovikClipPlayer* player = clip_player()) player->advance(delta);
    // A band that pulls or moves the wolf rules out the idle sequence, but the skin and what hangs
    // on it still need this frame's pose, hence the call before the return.
    if (elastic_pull_controller || elastic_motion_owner) {
        apply_legacy_reaction_pose();
        return;
    }
    // The idle sequence may choose clips only while nothing else claims the wolf; a load, a push
    // or a rocket would lose its own clip to it.
    if (state_ == S::IDLE && !cinematic_lock_ && !push_target && !carried_sheep && !carried_object && !active_rocket) {
        const WolfHeldItem* item = held_item();
        const int kind = item ? item->item_class() : 0;
        // An item that is at work sets the clip by itself. The mine detector is judged by its
        // phase instead of is_active, so it counts as working in any phase but "idle".
        const bool item_drives_clip =
            item && ((item->is_active() && (kind == WolfHeldItem::FAN || kind == WolfHeldItem::HAIR_DRYER ||
                                            kind == WolfHeldItem::UMBRELLA)) ||
                     (kind == WolfHeldItem::MINE_DETECTOR && item->phase() != "idle"));
        if (!item_drives_clip) {
            // The fitting base clip can change while the wolf stays in IDLE, where set_state has
            // no part, so it is compared on each frame.
            if (original_idle.base_clip != original_idle.base_for(*this)) original_idle.reset(*this);
            // Under a lock or during the fade the base clip is still kept right above, but the
            // sequence itself does not move on.
            if (!inventory_lock_ && !tutorial_lock_ && restart_fade_remaining <= 0.0f) original_idle.step(*this, delta);
        }
    }
    apply_legacy_reaction_pose();
}

void TovikController::apply_legacy_reaction_pose() {
    // The skin comes first because the held item, the frozen attachment and the stars follow its
    // joints; in the other order they would trail the body by a frame.
    if (LegacySkinRenderer* skin = legacy_skin(); skin && skin->is_set_up()) skin->update_pose();
    if (WolfHeldItem* item = held_item()) {
        const int kind = item->item_class();
        if (kind == WolfHeldItem::FLUTE || kind == WolfHeldItem::HAIR_DRYER || kind == WolfHeldItem::MINE_DETECTOR ||
            kind == WolfHeldItem::UMBRELLA)
            item->sync_held_pose();
    }
    if (water_motion) water_motion->update_frozen_attachment(*this);
    companions().dizzy_update_attachment();
}

// ------------------------------------------------------------------------------------------------
// Interruption and capability queries

void TovikController::interrupt_actions() {
    // Outside owners let go before the wolf's own fields are cleared. A release may still set a
    // state or a speed of its own, and the zeroing and the change to IDLE below must have the last
    // word.
    if (climb_motion) climb_motion->clear();
    if (WolfMotionLink* owner = link_of(elastic_motion_owner)) owner->cancel_motion();
    if (WolfMotionLink* pull = link_of(elastic_pull_controller)) pull->cancel_motion();
    if (seesaw_launching) {
        seesaw_launching = false;
        tutorial_lock_ = false;
    }
    if (rock_cover) rock_cover->leave(*this);
    if (WolfMotionLink* rock = link_of(push_target)) rock->stop_push(false);
    if (WolfMotionLink* bush = link_of(active_bush)) bush->leave(false, false);
    companions().cancel_actions();
    companions().close_wheel(true);
    // The item stays equipped and is merely switched off. An umbrella is not among the kinds
    // listed and keeps its setting, whereas release_for_death switches off the flute alone.
    if (WolfHeldItem* item = held_item()) {
        const int kind = item->item_class();
        if (kind == WolfHeldItem::FAN || kind == WolfHeldItem::ROCKET || kind == WolfHeldItem::FLUTE ||
            kind == WolfHeldItem::HAIR_DRYER || kind == WolfHeldItem::MINE_DETECTOR)
            item->deactivate();
    }
    if (WolfMotionLink* rocket = link_of(active_rocket)) rocket->finish_flight();

    velocity = engine::Vec3(0.0f);
    item_pull_velocity = engine::Vec3(0.0f);
    run_active = false;
    run_tap_timer = jump_timer = jump_void_grace = coyote_remaining = footstep_timer = 0.0f;
    sneak_step_count = 0;
    state_time = 0.0;
    can_double_jump = false;
    jump_origin_y.reset();
    sounds.stop_all();
    companions().clear_dust();
    TovikDeaths::hide_void_impact(*this);
    set_state(S::IDLE);
    // set_state does nothing if the wolf was idle already, so the clip is requested here as well,
    // and the pose is refreshed at once so that the interrupted one is not shown for another
    // frame.
    play_anim("idle");
    apply_legacy_reaction_pose();
}

bool TovikController::can_use_inventory() const {
    // is_active is asked rather than is_climbing, so that the wheel also stays shut during the
    // jump that ends a climb.
    if (climb_motion && climb_motion->is_active()) return false;
    if (elastic_motion_owner || elastic_pull_controller || push_target || active_bush || active_rocket) return false;
    if (launch_lock_ || cinematic_lock_ || tutorial_lock_ || restart_fade_remaining > 0.0f) return false;
    // The allowed states are listed and the rest are refused, so a new state keeps the inventory
    // shut until it is added here. Running, the crash, frozen floating and the deaths fall under
    // the default.
    switch (state_) {
        case S::IDLE: case S::WALK: case S::SNEAK: case S::JUMP: case S::FALL: case S::LAND: case S::RUN_RECOVER:
        case S::SWIM: case S::COVER_ENTER: case S::COVER_HIDDEN: case S::FLUTE_IDLE: case S::FLUTE_WALK:
        case S::SLOPE_SLIDE:
            return true;
        default:
            return false;
    }
}

bool TovikController::can_use_item() const {
    // Using an item is allowed in more situations than opening the inventory. Climbing and the
    // pull of a band have to be tested first, as can_use_inventory would refuse both; a rocket in
    // use is let through at the end for the same reason.
    if (climb_motion && climb_motion->is_climbing())
        return !cinematic_lock_ && !launch_lock_ && restart_fade_remaining <= 0.0f;
    if (elastic_pull_controller) return !cinematic_lock_ && restart_fade_remaining <= 0.0f;
    return can_use_inventory() || bool(active_rocket);
}

// ------------------------------------------------------------------------------------------------
// Facing, view and items

float TovikController::skeleton_yaw() const {
    // The wolf faces a direction by turning the node under the body, and the body's own yaw is
    // used only if there is none. Setting the yaw has no such fallback and then does nothing.
    if (const engine::Node3D* s = skeleton()) return s->rotation().y;
    return rotation().y;
}

void TovikController::set_skeleton_yaw(float radians) {
    engine::Node3D* s = skeleton();
    if (!s) return;
    // The rotation is read, changed in one angle and written back, so yaw and tilt can be set
    // separately without undoing each other.
    engine::Vec3 r = s->rotation();
    r.y = radians;
    s->set_rotation(r);
}

void TovikController::set_skeleton_tilt(float pitch, float roll) {
    engine::Node3D* s = skeleton();
    if (!s) return;
    engine::Vec3 r = s->rotation();
    r.x = pitch;
    r.z = roll;
    s->set_rotation(r);
}

float TovikController::camera_pivot_yaw() const {
    const engine::SpringArm* pivot = camera_pivot();
    return pivot ? pivot->rotation().y : 0.0f;
}

void TovikController::set_camera_pivot_yaw(float radians) {
    engine::SpringArm* pivot = camera_pivot();
    if (!pivot) return;
    engine::Vec3 r = pivot->rotation();
    r.y = radians;
    pivot->set_rotation(r);
}

void TovikController::rotate_view(const engine::Vec2& relative) { TovikView::rotate_view(*this, relative); }
void TovikController::capture_mouse(bool capture, bool from_input) { TovikView::capture_mouse(*this, capture, from_input); }
engine::Basis TovikController::movement_camera_basis() const { return TovikView::movement_camera_basis(*this); }

void TovikController::on_unhandled_input(engine::InputEvent& event) { TovikView::handle_input(*this, event); }

LegacySkinRenderer* TovikController::legacy_skin() const {
    auto* actor = dynamic_cast<OriginalCinematicActor*>(model_.get());
    return actor ? actor->legacy_skin.get() : nullptr;
}

engine::Skeleton* TovikController::rig_skeleton() const {
    auto* actor = dynamic_cast<OriginalCinematicActor*>(model_.get());
    return actor ? actor->skeleton : nullptr;
}

WolfHeldItem* TovikController::held_item() const {
    engine::Node* node = companions().equipped_node();
    auto* item = dynamic_cast<WolfHeldItem*>(node);
    // An equipped item counts only while it names this wolf as its holder. Callers can take a
    // non-null answer to mean that the item is in this wolf's hands.
    return item && item->holder() == this ? item : nullptr;
}

engine::Vec3 TovikController::item_facing() const {
    const engine::Node3D* s = skeleton();
    const engine::Basis b = s ? s->global_transform().basis : global_transform().basis;
    // b[2] is the z axis of the basis in world space. It is normalised because a scaled parent
    // would change its length, and the world's z axis replaces one too short to have a direction.
    return engine::math::safe_normalized(b[2], engine::Vec3(0.0f, 0.0f, 1.0f));
}

engine::Vec3 TovikController::item_hand_position() const {
    // The matrices may be missing until the skin has been posed, so their number is checked before
    // the joint is used. Otherwise the hand is estimated from the feet with fixed distances up and
    // forward.
    if (const LegacySkinRenderer* skin = legacy_skin(); skin && int(skin->last_matrices.size()) > HAND_JOINT)
        if (auto t = skin->joint_world_transform(HAND_JOINT)) return t->origin;
    return global_position() + engine::Vec3(0.0f, HAND_FALLBACK_UP, 0.0f) + item_facing() * HAND_FALLBACK_FORWARD;
}

void TovikController::apply_item_pull(const engine::Vec3& point, float strength, double delta) {
    // Pulls add up over calls and are scaled by the step: a strength of 6 held for half a second
    // in one direction adds 3, whatever the step rate.
    item_pull_velocity += engine::math::safe_normalized(point - global_position()) * strength * float(delta);
}

void TovikController::set_item_costume(const std::string& kind, engine::Node* item) {
    item_costume = kind;
    costume_item = item;
    if (engine::Node* old = costume_visual.get()) old->queue_free();
    costume_visual.reset();
    if (!kind.empty()) {
        char path[128];
        std::snprintf(path, sizeof(path), COSTUME_SCENE_PATTERN, kind.c_str());
        // A kind without a scene is no error: the body is skipped and the wolf keeps its own mesh.
        if (engine::SceneLoader::resolve(path)) {
            if (std::unique_ptr<engine::Node> visual = engine::SceneLoader::load(path)) {
                // A model that could not build is dropped at once: the wolf stays itself.
                auto* model = dynamic_cast<CostumeModel*>(visual.get());
                // The costume learns its wolf before it enters the tree, so it can use it while
                // setting itself up. has_model is asked only after add_child, once it has had the
                // chance to build.
                if (model) model->set_costume_actor(this);
                engine::Node* added = add_child(std::move(visual));
                if (model && !model->has_model()) added->queue_free();
                else costume_visual = added;
            }
        }
    }
    // The wolf's own mesh is hidden only if a costume really took its place; hiding it for one
    // that is missing or failed would leave nothing to see.
    set_own_mesh_visible(kind.empty() || !costume_visual);
}

void TovikController::set_own_mesh_visible(bool visible) {
    if (engine::Node3D* model = model_.get()) model->set_visible(visible);
}

void TovikController::register_clip_sound(int sound_id, const std::string& path) {
    // Shares the table that use_level_clip_sounds writes to, so for the same id the later call
    // wins.
    run_data.sounds[std::to_string(sound_id)] = TovikRunData::Sound{path, false};
}

bool TovikController::hidden_from_observer(const engine::Vec3& observer) const {
    return rock_cover && rock_cover->hidden_from_observer(*this, observer);
}

// ------------------------------------------------------------------------------------------------
// Clips and cues

void TovikController::play_anim(const std::string& clip) {
    TovikClipPlayer* player = clip_player();
    if (!player || !player->has_clip(clip)) return;
    // A clip that has no scale keys for a joint could otherwise inherit a stretched or shrunken
    // joint from the clip before it. The reset comes before play, which poses the new clip at
    // once.
    if (engine::Skeleton* rig = rig_skeleton())
        for (int j = 0; j < rig->joint_count(); ++j) rig->set_joint_pose_scale(j, engine::Vec3(1.0f));
    player->play(clip);
}

const std::string& TovikController::current_clip() const {
    // The result is a reference, so the case without a player needs an empty string that outlives
    // the call.
    static const std::string none;
    const TovikClipPlayer* player = clip_player();
    return player ? player->current_clip() : none;
}

float TovikController::clip_position() const {
    const TovikClipPlayer* player = clip_player();
    return player ? player->position() : 0.0f;
}

const engine::Clip* TovikController::clip_data(const std::string& clip) const {
    const TovikClipPlayer* player = clip_player();
    return player ? player->clip_data(clip) : nullptr;
}

bool TovikController::set_clips_hand_stepped(bool on) {
    TovikClipPlayer* player = clip_player();
    if (!player) return false;
    // The earlier setting is returned so that a caller can put it back when done, without
    // switching off stepping that someone else had turned on.
    const bool before = player->hand_stepped;
    player->hand_stepped = on;
    return before;
}

void TovikController::pose_clip_at(const std::string& clip, float time) {
    TovikClipPlayer* player = clip_player();
    if (!player || !player->has_clip(clip)) return;
    // Starting a clip poses it at 0, so the seek has to follow. The pose is then refreshed right
    // away, letting the caller read joint positions for this time without waiting for the next
    // frame.
    if (player->current_clip() != clip || !player->is_playing()) play_anim(clip);
    player->seek(time);
    apply_legacy_reaction_pose();
}

float TovikController::clip_length(const std::string& clip) const {
    const TovikClipPlayer* player = clip_player();
    return player ? player->clip_length(clip) : 0.0f;
}

std::optional<engine::Transform> TovikController::joint_world_transform(int joint) const {
    const LegacySkinRenderer* skin = legacy_skin();
    return skin ? skin->joint_world_transform(joint) : std::nullopt;
}

void TovikController::stop_movement_sounds() {
    sounds.stop_sneak();
    sounds.stop_loop_sfx();
}

void TovikController::finish_driven_slide() {
    // Brings the floor flag up to date after a move made outside the normal locomotion, so that
    // floor reached during the slide is not taken for a fresh landing later.
    was_on_floor = is_on_floor();
    check_void_below();
}

void TovikController::keep_grounded() {
    // Leaves the wolf as if it had just stood on ground at this height: later drops count from
    // here, no jump is pending and the full coyote time is available.
    last_ground_y = global_position().y;
    jump_origin_y.reset();
    coyote_remaining = coyote_time;
}

std::optional<Placement> TovikController::placement_for(engine::Node* object, bool at_feet) const {
    return OriginalPlacement::probe(*this, object, at_feet);
}

void TovikController::follow_support(engine::Node& object, const Placement& placement) const {
    OriginalPlacement::follow_support(object, placement);
}

std::unique_ptr<CarryWalk> TovikController::make_carry_walk() const { return std::make_unique<OriginalSheepCarry>(); }

float TovikController::clip_length_or_default(const std::string& clip) const {
    const TovikClipPlayer* player = clip_player();
    // clip_length answers 0 for a clip that is missing, which would end a phase timed by it at
    // once. A clip that exists but has no length still gives its own 0.
    return player && player->has_clip(clip) ? player->clip_length(clip) : MISSING_CLIP_LENGTH;
}

// Unlike the shared tracker, a clip that does not loop has no cut-off at its end; a looping clip of
// no length counts as one cycle, and one far shorter than the span is examined for its last
// MAX_CUE_CYCLES cycles only, so that bad clip data cannot stall a step.
std::vector<int> TovikController::cues_in(const std::vector<SoundCue>& cues, double previous, double time,
                                          double duration, bool looping) {
    std::vector<int> out;
    // Written as a negation so that a time that is not a number also gives an empty list.
    if (!(time > previous)) return out;
    long first = 0, last = 0;
    if (looping && duration > 0.0) {
        // Finds the first and last loop that the span touches. With a duration of 1.0, a span from
        // 0.9 to 2.1 covers loops 0 to 2, and a cue at 0.05 is due at 1.05 and again at 2.05. A
        // start before 0 is counted with loop 0.
        first = long(std::floor(std::max(previous, 0.0) / duration));
        last = long(std::floor(time / duration));
        first = std::max(first, last - MAX_CUE_CYCLES + 1);
    }
    for (long cycle = first; cycle <= last; ++cycle)
        for (const SoundCue& cue : cues) {
            // The start of the span is left out and its end included, so a cue on the border of
            // two steps sounds once: one at 0.5 belongs to the step from 0.4 to 0.5 and not to the
            // next.
            const double at = cue.time + double(cycle) * duration;
            if (previous < at && at <= time) out.push_back(cue.sound_id);
        }
    return out;
}

void TovikController::fire_clip_cues(const std::string& clip, double previous, double time, bool falloff) {
    const TovikRunData::Clip* entry = run_data.clip(clip);
    if (!entry) return;
    // Passing false for looping counts cues in the first run of the clip only, so a caller that
    // repeats the clip has to start its times again from 0.
    for (int id : cues_in(entry->sound_cues, previous, time, entry->duration, false))
        sounds.play_cue(id, falloff);
}

// Steps pass the state's time before and after. set_state adds a call whose span ends at 0.0,
// meant for cues at the very start of a clip: later steps begin at 0 and leave their own start
// out.
void TovikController::advance_animation_sound_cues(double previous, double time) {
    std::string clip;
    switch (state_) {
        case S::RUN_STOP: clip = "run_stop"; break;
        case S::RUN_CRASH: clip = "run_crash"; break;
        case S::RUN_RECOVER: clip = "run_recover"; break;
        case S::PIT_FALL: case S::BLAST_DEATH: case S::DULO_DEATH: clip = TovikDeaths::clip(*this); break;
        default: return;
    }
    const TovikRunData::Clip* entry = run_data.clip(clip);
    if (!entry) return;
    // The recovery is the one state here whose clip may repeat while it lasts, so its cues come
    // round again; in the others each cue is due once.
    const bool looping = state_ == S::RUN_RECOVER && entry->duration > 0.0;
    for (int id : cues_in(entry->sound_cues, previous, time, entry->duration, looping))
        sounds.play_cue(id, state_ == S::DULO_DEATH);
}

// ------------------------------------------------------------------------------------------------
// Ground, footing and the void

engine::ExcludeList TovikController::ground_exclusions() const {
    engine::ExcludeList out{const_cast<TovikController*>(this)};
    // A carried sheep moves along with the wolf and could be hit by the ray in place of the ground
    // beneath them.
    if (engine::Node* sheep = carried_sheep.get()) out.push_back(sheep);
    return out;
}

float TovikController::ground_drop() const {
    const engine::PhysicsWorld* space = physics_world();
    // No physics world and no hit both count as endlessly deep. Infinity exceeds any limit, so
    // TovikAirRules::can_air_run sees a void without a special case.
    if (!space) return std::numeric_limits<float>::infinity();
    const engine::Vec3 p = global_position();
    auto hit = space->intersect_ray(p + engine::Vec3(0, GROUND_RAY_ABOVE, 0), p - engine::Vec3(0, GROUND_RAY_BELOW, 0),
                                    WORLD_LAYER, ground_exclusions());
    if (!hit) return std::numeric_limits<float>::infinity();
    // The ray starts above the feet, so ground that the feet have sunk into is still found; the
    // difference is then negative and becomes 0.
    return std::max(0.0f, p.y - hit->point.y);
}

bool TovikController::has_safe_footing() const {
    const engine::PhysicsWorld* space = physics_world();
    if (!space) return false;
    const engine::Vec3 p = global_position();
    // The centre and four points around it must all find ground. One miss is enough to refuse,
    // which keeps a spot at the very edge of a ledge from counting as safe.
    const engine::Vec3 offsets[] = {{0, 0, 0}, {FOOTING_SPREAD, 0, 0}, {-FOOTING_SPREAD, 0, 0},
                                    {0, 0, -FOOTING_SPREAD}, {0, 0, FOOTING_SPREAD}};
    const engine::ExcludeList exclude{const_cast<TovikController*>(this)};
    for (const engine::Vec3& o : offsets) {
        auto hit = space->intersect_ray(p + o + engine::Vec3(0, FOOTING_RAY_ABOVE, 0),
                                        p + o - engine::Vec3(0, FOOTING_RAY_BELOW, 0), WORLD_LAYER, exclude);
        // The y part of a unit normal is the cosine of the slope: 1 is flat and 0.5 is a slope of
        // 60 degrees, so a smaller value means steeper ground.
        if (!hit || hit->normal.y < FOOTING_MIN_NORMAL_Y) return false;
    }
    return true;
}

engine::Vec3 TovikController::respawn_ground_position(const engine::Vec3& point) const {
    const engine::PhysicsWorld* space = physics_world();
    if (!space) return point;
    // Characters and sheep standing at the spot are left out, or the wolf could be put down on top
    // of one.
    engine::ExcludeList exclude{const_cast<TovikController*>(this)};
    if (engine::SceneTree* t = tree())
        for (const char* group : {"grounded_npcs", "sheep_targets"})
            for (engine::Node* n : t->group_members(group)) exclude.push_back(n);
    auto hit = space->intersect_ray(point + engine::Vec3(0, RESPAWN_RAY_ABOVE, 0),
                                    point - engine::Vec3(0, RESPAWN_RAY_BELOW, 0), WORLD_LAYER, exclude);
    if (!hit) return point;
    // Only the height is taken from the ground; x and z stay as requested. If nothing is hit, the
    // point comes back unchanged.
    return engine::Vec3(point.x, hit->point.y, point.z);
}

// ------------------------------------------------------------------------------------------------
// Input and small helpers

engine::Vec2 TovikController::move_vector() const {
    engine::SceneTree* t = tree();
    // Outside the tree there is no input to ask. A neutral answer lets code such as the entry into
    // LAND read the stick without a test of its own.
    if (!t) return engine::Vec2(0.0f);
    return t->service<engine::Input>().get_vector("move_left", "move_right", "move_forward", "move_backward");
}

bool TovikController::action_pressed(const char* action) const {
    engine::SceneTree* t = tree();
    return t && t->service<engine::Input>().is_action_pressed(action);
}

bool TovikController::action_just_pressed(const char* action) const {
    engine::SceneTree* t = tree();
    return t && t->service<engine::Input>().is_action_just_pressed(action);
}

void TovikController::apply_gravity(double delta) {
    // Fall speed must not build up while the wolf stands, or it would leave the next ledge already
    // falling fast.
    if (is_on_floor()) {
        velocity.y = 0.0f;
        return;
    }
    // Downward speed is negative, so max is what limits it: at -10 with a gravity of 30 and a step
    // of 0.1 the result is -13, and never below minus TERMINAL_VELOCITY.
    velocity.y = std::max(velocity.y - FALL_GRAVITY * float(delta), -TERMINAL_VELOCITY);
}

WolfMotionLink* TovikController::link_of(const engine::WeakRef<engine::Node>& owner) {
    // An empty reference, an object that is gone and one that is no WolfMotionLink all give null,
    // so a single test at the call covers the three.
    return dynamic_cast<WolfMotionLink*>(owner.get());
}

void TovikController::apply_settings(const nlohmann::json& settings) {
    engine::CharacterBody::apply_settings(settings);
    if (!settings.is_object()) return;
    struct Tunable {
        const char* key;
        float* field;
        float min, max;
    };
    const Tunable tunables[] = {
        {"walk_speed", &walk_speed, 0.0f, 100.0f},
        {"run_speed", &run_speed, 0.0f, 100.0f},
        {"sneak_speed", &sneak_speed, 0.0f, 100.0f},
        {"rotation_speed", &rotation_speed, 0.0f, 1000.0f},
        {"mouse_sensitivity", &mouse_sensitivity, 0.0f, 1.0f},
        {"jump_height_scale", &jump_height_scale, 0.5f, 1.0f},
        {"coyote_time", &coyote_time, 0.0f, 0.3f},
        {"jump_void_drop_margin", &jump_void_drop_margin, 0.1f, 3.0f},
        {"direct_fall_impact_time", &direct_fall_impact_time, 0.6f, 5.0f},
        {"direct_fall_camera_tilt", &direct_fall_camera_tilt, 0.0f, 25.0f},
        {"direct_fall_camera_tilt_time", &direct_fall_camera_tilt_time, 0.2f, 1.5f},
    };
    for (const Tunable& t : tunables) {
        float v = 0.0f;
        if (!engine::SettingsReader::read_float(settings, t.key, v, *this)) continue;
        // The limits themselves are allowed. A value outside them leaves the present setting in
        // place with a warning, and the remaining keys are still read.
        if (v < t.min || v > t.max) {
            engine::SettingsReader::warn(*this, t.key, "must lie from " + std::to_string(t.min) + " to " + std::to_string(t.max));
            continue;
        }
        *t.field = v;
    }
    // Both start from the present capsule, so a single key is checked against the other's current
    // value: with a radius of 0.5, a height below 1.0 is refused.
    float radius = capsule_radius(), height = capsule_height();
    const bool r = engine::SettingsReader::read_float(settings, "capsule_radius", radius, *this);
    const bool h = engine::SettingsReader::read_float(settings, "capsule_height", height, *this);
    if (r || h) {
        // The pair is accepted or refused as a whole. A height under two radii would leave no room
        // for the round ends.
        if (radius > 0.0f && radius <= 5.0f && height >= 2.0f * radius && height <= 10.0f) {
            set_capsule(radius, height);
            // The shape is raised by half its height to keep the body's origin at the feet, as in
            // the constructor; a new height without this would sink the wolf or lift it off the
            // ground.
            set_shape_transform(0, engine::Transform(engine::Basis(1.0f), engine::Vec3(0.0f, height * 0.5f, 0.0f)));
        } else {
            engine::SettingsReader::warn(*this, "capsule_radius", "capsule must have 0 < radius <= 5 and 2 radius <= height <= 10");
        }
    }
}

}  // namespace woolbane
