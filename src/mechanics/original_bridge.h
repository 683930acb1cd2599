#pragma once
// OriginalBridge: one half of a rope bridge. The two halves creak while the wolf and a sheep (or two
// sheep) stand on them together; if they stay, the bridge holds the wolf still at the end of the 7th
// creak cycle (showing the pair from the side when the sheep is more than 3 m away) and gives way at
// the end of the 13th: the sheep are lost and the wolf falls. Stepping off in time sets it back to rest
// and the count starts again. Only the master half (`definition.master`) runs the bridge; the peer shows
// the master's clip and follows it into "breaking" and "broken". A respawn makes each half whole.
//
// States of the master ("idle", "creak", "breaking", "broken"): entered by enter_*, stepped by step_*.
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "data/game_space.h"
#include "engine/physics/static_body.h"
#include "engine/scene/node3d.h"
#include "mechanics/prop_sound_table.h"

namespace engine {
class AudioPlayer3D;
class Camera;
}

namespace woolbane {

class OriginalCinematicActor;
class WolfBody;

class OriginalBridge : public engine::Node3D {
public:
    static constexpr const char* TYPE_NAME = "OriginalBridge";
    static constexpr const char* GROUP = "original_bridges";
    static constexpr const char* SHEEP_GROUP = "sheep_targets";
    static constexpr const char* IDLE = "idle";
    static constexpr const char* CREAK = "creak";
    static constexpr const char* BREAKING = "breaking";
    static constexpr const char* BROKEN = "broken";
    static constexpr const char* REST_CLIP = "pose1";
    static constexpr const char* CREAK_CLIP = "pose2";
    static constexpr const char* BREAK_CLIP = "brake2";
    static constexpr const char* BROKEN_CLIP = "fbrake2";
    static constexpr const char* DEFAULT_ASSET_DIRECTORY = "assets/levels/lvl_01/models/10";
    static constexpr const char* DEFAULT_AUDIO_BANK = "assets/levels/lvl_01/data/ai_audio.json";
    static constexpr int OCCUPANTS_TO_CREAK = 2;
    // Completed creak cycles at the end of which the wolf is held (the 7th) and the bridge falls (the 13th).
    static constexpr int HOLD_AFTER_CYCLES = 6;
    static constexpr int COLLAPSE_AFTER_CYCLES = 12;
    static constexpr double FRESH_CUE_TIME = -0.001;
    static constexpr float SOUND_MAX_DISTANCE = 30.0f;
    // The side view of the pair: only beyond this distance, at least this far out, this high.
    static constexpr float SIDE_VIEW_MIN_DISTANCE = 3.0f;
    static constexpr float SIDE_VIEW_MIN_OFFSET = 6.0f;
    static constexpr float SIDE_VIEW_RISE = 1.0f;
    static constexpr const char* FALL_CAUSE = "fall";

    OriginalBridge();
    const char* type_name() const override { return TYPE_NAME; }
    // "asset_directory", "audio_bank_path", "definition" besides the Node3D settings.
    void apply_settings(const nlohmann::json& settings) override;

    // --- fields set before it enters ---
    std::string asset_directory = DEFAULT_ASSET_DIRECTORY;
    std::string audio_bank_path = DEFAULT_AUDIO_BANK;
    nlohmann::json definition = nlohmann::json::object();   // res, master, fall_zone

    // --- what it is now ---
    const std::string& state() const { return state_; }
    double elapsed() const { return elapsed_; }
    int loops() const { return loops_; }
    bool frozen() const { return frozen_; }
    bool master() const;
    OriginalBridge* peer() const;
    engine::StaticBody* body() const { return body_.get(); }
    OriginalCinematicActor* model() const;
    engine::Camera* borrowed_camera() const;

    // The wolf when it stands in the fall zone, then every living sheep of the world whose goal
    // position lies in it.
    std::vector<engine::Node*> occupants() const;
    // Whole and at rest: the wolf let go, "idle", pose "pose1", collision back on and rebuilt.
    void reset();
    // Gives way under whoever stands on it.
    void collapse();

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;

private:
    WolfBody* wolf() const;
    std::vector<GameSpace::WorldBox> fall_zone() const;   // the definition's "fall_zone" boxes
    const char* clip_of_state() const;

    // --- the states ---
    void enter_idle();
    void enter_creak();
    void enter_breaking();
    void enter_broken();
    void step_clip(double delta);    // creak, breaking and broken play their clip
    void end_of_cycle();

    void hold_wolf(const std::vector<engine::Node*>& objects);
    void let_go();
    void restart_clip();
    void pose(const char* clip, double time);
    void rebuild_collision();
    void set_collision_enabled(bool on);

    std::string state_ = IDLE;
    double elapsed_ = 0.0;
    int loops_ = 0;
    double last_cue_time_ = FRESH_CUE_TIME;
    bool frozen_ = false;
    engine::WeakRef<engine::Node> wolf_;
    engine::WeakRef<engine::Node> peer_;
    engine::WeakRef<engine::Node> model_;
    engine::WeakRef<engine::StaticBody> body_;
    engine::WeakRef<engine::AudioPlayer3D> sound_;
    PropSoundTable::Table sounds_;
    // The wolf's camera while it shows the pair: where it hung and how.
    engine::WeakRef<engine::Camera> camera_;
    engine::WeakRef<engine::Node> camera_parent_;
    engine::Transform camera_local_;
};

}  // namespace woolbane
