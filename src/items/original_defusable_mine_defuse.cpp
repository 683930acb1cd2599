// OriginalDefusableMine: the defuse (its start and end, the beat steps, the presses), and the safe
// mine taken, held and put down.
#include <cmath>

#include "contracts/action_stage.h"
#include "contracts/inventory_contract.h"
#include "contracts/wolf_actions.h"
#include "contracts/wolf_body.h"
#include "engine/audio/audio_player_3d.h"
#include "engine/input/input_event_key.h"
#include "engine/physics/character_body.h"
#include "engine/render/mesh_instance.h"
#include "items/original_defusable_mine.h"
#include "models/original_cinematic_actor.h"
#include "text/game_localization.h"

namespace woolbane {

namespace {

// Whether `since` seconds have reached a moment `at` of a step (step times summed from frame steps
// reach it).
bool reached(double since, double at) { return since + OriginalDefusableMine::TIME_EPSILON >= at; }

// The direction a key stands for: W and Up 0, D and Right 1, A and Left 2, S and Down 3; else -1.
int direction_of(engine::Key key) {
    switch (key) {
        case engine::Key::W:
        case engine::Key::Up: return 0;
        case engine::Key::D:
        case engine::Key::Right: return 1;
        case engine::Key::A:
        case engine::Key::Left: return 2;
        case engine::Key::S:
        case engine::Key::Down: return 3;
        default: return -1;
    }
}

}  // namespace

// ------------------------------------------------------------------------------------------------
// Starting and ending a defuse

bool OriginalDefusableMine::can_interact(WolfBody& w) {
    if (!enabled_ || !available() || holder()) return false;
    if (w.cinematic_controls_locked() || !w.can_use_item() || !w.body().is_on_floor()) return false;
    const engine::Vec3 d = global_position() - w.body().global_position();
    if (std::fabs(d.y) >= INTERACT_HEIGHT || d.x * d.x + d.z * d.z > INTERACT_RADIUS * INTERACT_RADIUS) return false;
    if (state_ == State::SAFE) return true;
    return state_ == State::ARMED && dormant_ && !pattern_.empty();
}

bool OriginalDefusableMine::interact(WolfBody& w) {
    if (!can_interact(w)) return false;
    if (state_ == State::SAFE) {
        // Taken for good at once: a safe mine in the inventory is never dropped at a respawn.
        set_kept(true);
        InventoryContract* inventory = w.companions().inventory();
        return inventory && collect(*inventory);
    }
    begin_defuse(w);
    return true;
}

std::optional<std::string> OriginalDefusableMine::action_label(WolfBody&) {
    return GameLocalization::ui(state_ == State::SAFE ? TAKE_LABEL : DEFUSE_LABEL);
}

void OriginalDefusableMine::begin_defuse(WolfBody& w) {
    w.interrupt_actions();
    w.set_state(WolfState::IDLE);
    saved_lock_ = w.cinematic_controls_locked();
    w.set_cinematic_controls_locked(true);
    w.body().velocity = engine::Vec3(0.0f);
    if (WolfActions* actions = w.companions().item_actions()) actions->face(global_position());
    w.play_anim(WOLF_IDLE_CLIP);
    defuse_action_time_ = -1.0;
    session_ = true;
    set_phase(State::PLAYBACK);
}

void OriginalDefusableMine::end_defuse() {
    if (session_) {
        if (WolfBody* w = wolf()) {
            w->set_cinematic_controls_locked(saved_lock_);
            const std::string& clip = w->current_clip();
            if (w->current_state() == WolfState::IDLE && (clip == WOLF_IDLE_CLIP || clip == WOLF_ACTION_CLIP))
                w->play_anim(WOLF_STAND_CLIP);
        }
    }
    defuse_action_time_ = -1.0;
    session_ = false;
    if (engine::AudioPlayer3D* player = final_audio()) player->stop();
    shown_direction_ = -1;
}

// ------------------------------------------------------------------------------------------------
// The beat steps

int OriginalDefusableMine::pattern_at(int index) const {
    return index >= 0 && index < int(pattern_.size()) ? pattern_[size_t(index)] : -1;
}

void OriginalDefusableMine::step_beats() {
    const int count = int(pattern_.size());
    if (seq_index_ >= count) {
        // Nothing left to show or ask (a rhythm without beats): the defuse gives up.
        end_defuse();
        set_phase(State::ARMED);
        return;
    }
    const double since = clock_ - step_start_;
    const int lights = reached(since, LIGHTS_UNTIL)
                           ? 0
                           : std::min(MAX_LIGHTS, 1 + int(std::floor((since + TIME_EPSILON) * LIGHTS_PER_SECOND)));
    if (lights != lights_shown_ && lights >= 1 && lights <= 3) play_sound(TICK_SOUND);
    lights_shown_ = lights;
    const bool last = seq_index_ == count - 1;

    if (state_ == State::PLAYBACK) {
        shown_direction_ = reached(since, BEAT_AT) && !reached(since, STEP_SECONDS) ? pattern_at(seq_index_) : -1;
        if (reached(since, BEAT_AT) && !played_beat_) {
            played_beat_ = true;
            play_sound(BEAT_SOUND);
        }
        if (last && reached(since, STEP_SECONDS)) play_closing_phrase();
        if (!reached(since, last ? LAST_SHOWN_STEP_SECONDS : STEP_SECONDS)) return;
        ++seq_index_;
        step_start_ = clock_;
        played_beat_ = false;
        lights_shown_ = 0;
        if (seq_index_ >= count) {
            if (engine::AudioPlayer3D* player = final_audio()) player->stop();
            set_phase(State::INPUT);
        }
        return;
    }

    // INPUT: each step is judged when it ends.
    if (!reached(since, STEP_SECONDS)) return;
    if (failed_ || !hit_) {
        explode();
        return;
    }
    ++seq_index_;
    step_start_ = clock_;
    hit_ = false;
    shown_direction_ = -1;
    lights_shown_ = 0;
    if (seq_index_ >= count) set_phase(State::SAFE);
}

void OriginalDefusableMine::press_direction(int direction) {
    if (!session_ || state_ != State::INPUT) return;
    if (defuse_action_time_ < 0.0) {
        defuse_action_time_ = 0.0;
        if (WolfBody* w = wolf()) w->play_anim(WOLF_ACTION_CLIP);
    }
    const bool on_time = std::fabs(clock_ - (step_start_ + BEAT_AT)) <= HIT_WINDOW + TIME_EPSILON;
    if (on_time && direction == pattern_at(seq_index_) && !failed_ && !hit_) {
        hit_ = true;
        shown_direction_ = direction;
        play_sound(BEAT_SOUND);
        return;
    }
    // Wrong, off the beat, or a second press in the step.
    failed_ = true;
    hit_ = false;
    play_sound(WRONG_SOUND);
}

// The direction keys belong to the defuse while it runs, from the first shown beat to the last
// asked one; their presses count only while the rhythm is asked for.
void OriginalDefusableMine::on_input(engine::InputEvent& event) {
    if (!session_) return;
    auto* key = dynamic_cast<engine::InputEventKey*>(&event);
    if (!key) return;
    const int direction = direction_of(key->key_or_physical());
    if (direction < 0) return;
    event.accept();
    if (key->pressed && !key->echo) press_direction(direction);
}

// ------------------------------------------------------------------------------------------------
// The safe mine: taken, held, put down

bool OriginalDefusableMine::can_pickup(engine::Node& actor) const {
    return enabled_ && state_ == State::SAFE && GameItem::can_pickup(actor);
}

void OriginalDefusableMine::equip_to(engine::Node& actor) {
    if (state_ != State::SAFE) set_phase(State::SAFE);
    GameItem::equip_to(actor);
    pose_model(HELD_CLIP, 0.0);
}

void OriginalDefusableMine::prepare_held_visual() { pose_model(HELD_CLIP, 0.0); }

void OriginalDefusableMine::update_held_position() { hold_in_paw(); }

std::optional<engine::Transform> OriginalDefusableMine::attachment_transform(engine::Node& actor) const {
    return hand_transform(actor);
}

ItemUseResult OriginalDefusableMine::use_item(engine::Node& actor) {
    auto* w = dynamic_cast<WolfBody*>(&actor);
    if (!w || !w->body().is_on_floor() || state_ != State::SAFE) return {};
    // A mine sets itself down in the world: it obeys the inventory's rule as every such item does.
    if (const InventoryContract* inventory = w->companions().inventory(); inventory && !inventory->world_placement_allowed())
        return {};
    WolfActions* actions = w->companions().item_actions();
    if (!actions) return {};

    auto stages = std::make_shared<ActionStages>();
    std::weak_ptr<ActionStages> list = stages;
    engine::WeakRef<engine::Node> self(this);
    engine::WeakRef<engine::Node> wolf_ref(&w->body());
    ActionStage place;
    place.clip = THROW_PLACE_CLIP;
    place.exit = [self, wolf_ref, list] {
        auto* mine = dynamic_cast<OriginalDefusableMine*>(self.get());
        auto* placer = dynamic_cast<WolfBody*>(wolf_ref.get());
        if (!mine || !placer || mine->state_ != State::SAFE) return;
        const std::optional<Placement> spot = placer->placement_for(mine, true);
        if (!spot) {
            // No room: the wolf shows it and keeps the mine in its paw.
            if (auto shared = list.lock(); shared && shared->size() > 1) {
                ActionStage refused;
                refused.clip = REFUSED_CLIP;
                (*shared)[1] = std::move(refused);
            }
            return;
        }
        mine->set_holder(nullptr);
        mine->set_global_transform(engine::Transform(engine::Basis(1.0f), spot->position));
        if (spot->support) placer->follow_support(*mine, *spot);
        mine->set_available(true);
        mine->set_deployed(true);
        mine->set_visible(true);
        mine->hide_hint();
        if (OriginalCinematicActor* model = mine->original_visual()) model->set_visible(true);
        mine->pose_model(RED_CLIP, 0.0);
        mine->remove_own_record();
        mine->set_phase(State::REARMING);
    };
    ActionStage end;
    end.clip = THROW_END_CLIP;
    stages->push_back(std::move(place));
    stages->push_back(std::move(end));
    return {actions->begin(stages), false};
}

}  // namespace woolbane
