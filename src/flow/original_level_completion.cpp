/*
 * Carries a won level from the goal to the studio scene. begin() stills the actors and reaches
 * finish() either directly or through the put-down's callback; finish() saves and defers
 * return_to_studio() through the tree. From then on process() serves only as a retry loop,
 * switched on when the scene change is refused. Wolf and sheep are held weakly, so a step skips
 * whichever is gone.
 */
#include "flow/original_level_completion.h"

#include "contracts/sheep_contract.h"
#include "engine/core/log.h"
#include "engine/core/format_checked.h"
#include "engine/physics/character_body.h"
#include "engine/scene/scene_tree.h"
#include "contracts/goal_put_down.h"
#include "contracts/faded_scene_change.h"
#include "contracts/wolf_contract.h"
#include "contracts/wolf_level_flow.h"
#include "save/original_progress.h"
#include "save/save_files.h"

namespace woolbane {

OriginalLevelCompletion::OriginalLevelCompletion() : engine::Node(NODE_NAME) {
    // Asks again for the studio while paused too (a transition can pause the game).
    set_process_mode(engine::ProcessMode::Always);
    // Stays off until return_to_studio() meets a refusal.
    set_process(false);
}

void OriginalLevelCompletion::begin(const std::string& level_id, engine::Node* goal_sheep) {
    if (running_ || done_) return;
    running_ = true;
    level_id_ = level_id;
    engine::Node* root = parent();
    player_ = root ? root->find_child(PLAYER_NODE) : nullptr;
    sheep_ = goal_sheep;
    // Goes before finish(), so the progress already counts this level when the autosave is
    // written.
    OriginalProgress::complete_level(level_id);

    auto* wolf = dynamic_cast<WolfContract*>(player_.get());
    if (wolf) {
        wolf->interrupt_actions();
        wolf->set_state(WolfState::IDLE);
    }
    stop_sheep();

    // A sheep the wolf carries is set down first; the finish waits for the put-down.
    const auto* sheep = dynamic_cast<const SheepContract*>(sheep_.get());
    auto* put_down = dynamic_cast<GoalPutDown*>(sheep_.get());
    if (wolf && sheep && put_down && sheep->carried_by() == player_.get()) {
        // The callback may run after this node is gone, hence the weak reference instead of a bare
        // this. If put_down_at_goal() returns false, control falls through to the direct finish().
        engine::WeakRef<OriginalLevelCompletion> self(this);
        if (put_down->put_down_at_goal([self] {
                if (OriginalLevelCompletion* completion = self.get()) completion->finish();
            }))
            return;
    }
    finish();
}

void OriginalLevelCompletion::stop_sheep() {
    engine::Node* node = sheep_.get();
    if (!node) return;
    if (auto* body = dynamic_cast<engine::CharacterBody*>(node)) body->velocity = engine::Vec3(0.0f);
    if (auto* sheep = dynamic_cast<SheepContract*>(node)) sheep->stop_voice();
    node->set_physics_process(false);
}

void OriginalLevelCompletion::finish() {
    // A repeated call ends here, since the first one clears running_.
    if (!running_) return;
    if (auto* wolf = dynamic_cast<WolfContract*>(player_.get())) wolf->set_cinematic_controls_locked(true);
    if (auto* flow = dynamic_cast<WolfLevelFlow*>(player_.get())) flow->commit_inventory_at_checkpoint();
    // Follows the commit of the pickups. A failure is only kept and logged; the return still goes
    // ahead.
    save_error_ = error_code(SaveFiles::save_level_completion(parent()));
    done_ = true;
    running_ = false;
    engine::Log::info("Level complete: " + level_id_);
    if (save_error_ != 0) engine::Log::warning(engine::format_checked(SAVE_FAILED, save_error_));
    if (engine::SceneTree* tree = this->tree()) tree->call_deferred(this, [this] { return_to_studio(); });
}

void OriginalLevelCompletion::return_to_studio() {
    // Kept out of the retried part, so later frames repeat only the scene change.
    SaveFiles::remember_level_exit(parent());
    if (!change_to_studio()) set_process(true);
}

void OriginalLevelCompletion::process(double) {
    if (change_to_studio()) set_process(false);
}

// False while the faded change refuses (another transition runs); true once asked for, or when
// there is nothing to ask.
bool OriginalLevelCompletion::change_to_studio() {
    engine::SceneTree* tree = this->tree();
    if (!tree) return true;
    if (auto* faded = dynamic_cast<FadedSceneChange*>(tree->singleton(FadedSceneChange::NODE_NAME)))
        return faded->change_scene(SaveFiles::STUDIO_SCENE);
    // A missing scene still yields true, so the warning is not repeated every frame.
    if (!tree->change_scene(SaveFiles::STUDIO_SCENE))
        engine::Log::warning(std::string("Studio scene missing: ") + SaveFiles::STUDIO_SCENE);
    return true;
}

}  // namespace woolbane
