// OriginalRockSequence: the start that gives the wolf back, the rolling frame and the hand-back.
#include "cinematics/original_rock_sequence.h"

#include <glm/gtc/matrix_transform.hpp>

#include "contracts/rock_movie_actor.h"
#include "contracts/rolling_rock_contract.h"
#include "contracts/wolf_movie_contract.h"
#include "data/tutorial_progress.h"
#include "engine/audio/audio_stream.h"
#include "text/game_localization.h"

namespace woolbane {

OriginalRockSequence::OriginalRockSequence(std::string name) : OriginalLevelSequence(std::move(name)) {
    allow_skip = false;
    preserve_player_state = true;
}

RollingRockContract* OriginalRockSequence::rolling_rock() const { return dynamic_cast<RollingRockContract*>(rock.get()); }

void OriginalRockSequence::on_enter_tree() {
    OriginalLevelSequence::on_enter_tree();
    // Whoever made it, a rock movie is never skipped and never resets the wolf.
    allow_skip = false;
    preserve_player_state = true;
    if (!roll_sound_.get()) {
        auto* sound = add_new_child<engine::AudioPlayer3D>(ROLL_SOUND_NAME);
        sound->set_max_distance(ROLL_SOUND_MAX_DISTANCE);
        roll_sound_ = engine::WeakRef<engine::AudioPlayer3D>(sound);
    }
}

// ------------------------------------------------------------------------------------------------
// Starting

bool OriginalRockSequence::start_sequence(bool replay) {
    RollingRockContract* rolling = rolling_rock();
    if (!rolling) return false;   // a rock movie rolls its rock
    allow_skip = false;
    preserve_player_state = true;
    bind_world_actors();
    if (!OriginalLevelSequence::start_sequence(replay)) return false;
    // The wolf plays on; the HUD and the rock's world object stay hidden.
    give_wolf_back();
    if (OriginalFraming* mask = framing()) mask->set_visible(false);
    carried_.clear();
    for (const auto& [key, ref] : world_actors) {
        engine::Node3D* object = ref.get();
        if (auto* carried = dynamic_cast<RockMovieActor*>(object)) {
            carried->set_movie_driven(true);
            carried_.emplace_back(object);
        }
    }
    rolling_basis = rolling->rolled();
    engine::Node3D* movie_rock = actor(ROCK_ACTOR);
    auto* rock_node = dynamic_cast<engine::Node3D*>(rock.get());
    last_rock_position = movie_rock ? movie_rock->global_position() : rock_node ? rock_node->global_position() : engine::Vec3(0.0f);
    if (engine::AudioPlayer3D* sound = roll_sound()) {
        sound->stop();
        if (std::shared_ptr<engine::AudioStream> loop = rolling->rolling_loop()) {
            sound->set_stream(std::move(loop));
            if (rock_node) sound->set_global_position(rock_node->global_position());
            sound->play();
        }
    }
    released_camera = false;
    if (!GameLocalization::camera_assists_enabled()) release_camera();
    return true;
}

void OriginalRockSequence::release_camera() {
    WolfMovieContract* movie = wolf_movie();
    if (engine::Camera* follow = movie ? movie->follow_camera() : nullptr) follow->make_current();
    released_camera = true;
}

// ------------------------------------------------------------------------------------------------
// The frame

void OriginalRockSequence::process(double delta) {
    if (!playing()) {
        OriginalLevelSequence::process(delta);
        return;
    }
    // 1. The view.
    check_camera();
    // 2. The clock, the tracks and the sounds; possibly the end.
    OriginalLevelSequence::process(delta);
    if (!playing()) return;
    // 3. to 6.
    step_rolling();
    carry_world_actors();
    if (RollingRockContract* rolling = rolling_rock()) rolling->crush_where_it_is();
}

void OriginalRockSequence::check_camera() {
    if (released_camera) return;
    bool hand_back = !GameLocalization::camera_assists_enabled();
    if (!hand_back) {
        RollingRockContract* rolling = rolling_rock();
        const std::optional<nlohmann::json> box = rolling ? rolling->movie_camera_box() : std::nullopt;
        engine::Node3D* node = wolf_node();
        if (box && node && !TutorialProgress::contains_xz(*box, node->global_position())) hand_back = true;
    }
    if (hand_back) release_camera();
}

void OriginalRockSequence::step_rolling() {
    engine::Node3D* movie_rock = actor(ROCK_ACTOR);
    if (!movie_rock) return;
    const engine::Vec3 at = movie_rock->global_position();
    if (engine::AudioPlayer3D* sound = roll_sound()) {
        sound->set_global_position(at);
        if (elapsed() > ROLL_SOUND_SECONDS && sound->is_playing()) sound->stop();
    }
    const engine::Vec3 moved = at - last_rock_position;
    last_rock_position = at;
    const RollingRockContract* rolling = rolling_rock();
    const float radius = rolling ? rolling->roll_radius() : 0.0f;
    const float distance = glm::length(moved);
    const engine::Vec3 axis = glm::cross(moved, engine::Vec3(0.0f, 1.0f, 0.0f));
    if (distance > MIN_ROLL && glm::length(axis) > MIN_ROLL && radius > 0.0f)
        rolling_basis = engine::Basis(glm::rotate(glm::mat4(1.0f), -distance / radius, glm::normalize(axis))) * rolling_basis;
    for (const auto& child : movie_rock->children()) {
        if (auto* model = dynamic_cast<engine::Node3D*>(child.get())) {
            model->set_basis(rolling_basis);
            break;
        }
    }
}

void OriginalRockSequence::carry_world_actors() {
    for (const auto& [key, ref] : world_actors) {
        engine::Node3D* object = ref.get();
        engine::Node3D* stand_in = actor(key);
        if (object && stand_in) object->set_global_transform(stand_in->global_transform());
    }
}

// ------------------------------------------------------------------------------------------------
// Finishing

void OriginalRockSequence::finish_sequence(bool skipped) {
    if (!playing()) return;
    if (engine::AudioPlayer3D* sound = roll_sound()) {
        sound->stop();
        sound->set_stream(nullptr);
    }
    // A rock movie never moves the wolf.
    wolf_remembered_ = false;
    if (engine::Node3D* node = wolf_node(); node && wolf()) {
        wolf_position_ = node->global_position();
        wolf_state_ = wolf()->current_state();
        wolf_remembered_ = true;
    }
    OriginalLevelSequence::finish_sequence(skipped);
}

// After the level movie's end has put everything back, and before `finished` is emitted.
void OriginalRockSequence::before_return(bool skipped) {
    OriginalLevelSequence::before_return(skipped);
    if (engine::Node3D* node = wolf_node(); node && wolf() && wolf_remembered_) {
        node->set_global_position(wolf_position_);
        wolf()->set_state(wolf_state_);
    }
    wolf_remembered_ = false;
    for (const engine::WeakRef<engine::Node>& ref : carried_) {
        auto* carried = dynamic_cast<RockMovieActor*>(ref.get());
        if (!carried) continue;
        carried->set_movie_driven(false);
        carried->rock_movie_released();
    }
    carried_.clear();
    if (RollingRockContract* rolling = rolling_rock()) rolling->end_rock_movie(rolling_basis);
}

}  // namespace woolbane
