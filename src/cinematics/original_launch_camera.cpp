#include "cinematics/original_launch_camera.h"

#include "cinematics/wolf_camera_rig.h"
#include "contracts/seesaw_rider.h"
#include "contracts/wolf_body.h"
#include "engine/input/input_event.h"
#include "engine/physics/character_body.h"
#include "text/game_localization.h"

namespace woolbane {

OriginalLaunchCamera::OriginalLaunchCamera() : engine::Node("OriginalLaunchCamera") {}
OriginalLaunchCamera::~OriginalLaunchCamera() = default;

std::unique_ptr<OriginalLaunchCamera> OriginalLaunchCamera::make(const CameraShotRequest& request) {
    if (!request.definition || !request.player) return nullptr;
    const std::optional<CameraShotRecord> record = CameraShotRecord::read(*request.definition);
    if (!record) return nullptr;
    auto shot = std::make_unique<OriginalLaunchCamera>();
    shot->definition = *record;
    shot->player = engine::WeakRef<engine::Node>(request.player);
    shot->no_freeze = request.no_freeze;
    return shot;
}

WolfBody* OriginalLaunchCamera::wolf() const { return dynamic_cast<WolfBody*>(player.get()); }

void OriginalLaunchCamera::on_enter_tree() {
    if (entered_) return;
    entered_ = true;
    add_to_group(GROUP);
    WolfBody* w = wolf();
    const WolfCameraRig rig = WolfCameraRig::of(w);
    previous_ = engine::WeakRef<engine::Camera>(rig.current_camera());
    if (w) {
        previous_lock_ = w->launch_controls_locked();
        if (!no_freeze) w->set_launch_controls_locked(true);
        following_player_launch = w->takeovers().seesaw_launching;
        w->respawned().connect(this, [this] { close(); });
    }
    auto made = std::make_unique<engine::Camera>(CAMERA_NAME);
    camera_ = engine::WeakRef<engine::Camera>(static_cast<engine::Camera*>(add_child(std::move(made))));
    definition.place(*camera_.get());
    camera_->make_current();
}

void OriginalLaunchCamera::process(double delta) { step(delta); }

void OriginalLaunchCamera::track_subject(engine::Node& subject) {
    subject_ = engine::WeakRef<engine::Node>(&subject);
    has_subject_ = true;
    subject_seen_flying_ = subject_in_flight();
    elapsed = 0.0;
}

bool OriginalLaunchCamera::subject_in_flight() const {
    engine::Node* subject = subject_.get();
    if (!subject) return false;
    if (WolfBody* w = wolf(); w && subject == player.get()) return w->takeovers().seesaw_launching;
    if (const auto* rider = dynamic_cast<const SeesawRider*>(subject)) return rider->in_seesaw_flight();
    return false;
}

bool OriginalLaunchCamera::wolf_at_rest() const {
    const WolfBody* w = wolf();
    if (!w || w->takeovers().seesaw_launching || !w->body().is_on_floor()) return false;
    const WolfState s = w->current_state();
    return s == WolfState::IDLE || s == WolfState::LAND || s == WolfState::WALK || s == WolfState::SNEAK;
}

void OriginalLaunchCamera::step(double delta) {
    if (is_closed) return;
    WolfBody* w = wolf();
    if (!GameLocalization::camera_assists_enabled() || !w) {
        close();
        return;
    }
    elapsed += delta;
    if (w->is_dying()) {
        close();
        return;
    }
    // The body keeps its shot in place even when the node that made it moves (a falling stone).
    if (engine::Camera* camera = camera_.get()) camera->set_global_transform(definition.transform());
    if (w->takeovers().seesaw_launching) following_player_launch = true;
    const bool tracks_other = has_subject_ && subject_.get() != player.get();
    if (tracks_other) {
        const bool flying = subject_in_flight();
        if (flying) subject_seen_flying_ = true;
        if (elapsed >= MIN_SECONDS && subject_seen_flying_ && !flying) close();
        return;
    }
    if (following_player_launch && elapsed >= MIN_SECONDS && wolf_at_rest()) close();
}

void OriginalLaunchCamera::on_unhandled_input(engine::InputEvent& event) {
    if (is_closed || elapsed < MIN_SECONDS || event.is_handled()) return;
    for (const char* action : CLOSE_ACTIONS) {
        if (!event.is_action_pressed(action)) continue;
        event.accept();
        close();
        return;
    }
}

// Freed by the node that made it (a stone that has landed): the view and the lock come back all the same.
void OriginalLaunchCamera::on_exit_tree() { close(); }

void OriginalLaunchCamera::close() {
    if (is_closed) return;
    is_closed = true;
    WolfBody* w = wolf();
    WolfCameraRig::of(w).give_back_view(camera_.get(), previous_.get());
    if (w && !no_freeze) w->set_launch_controls_locked(previous_lock_);
    queue_free();
}

}  // namespace woolbane
