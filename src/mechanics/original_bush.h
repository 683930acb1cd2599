#pragma once
// OriginalBush: a bush the wolf gets into with the action key and walks around in, disguised (entity
// class 48). Standing still on the ground inside it, the wolf is hidden from the guard, and the bush
// lures the sheep, which come to nibble it: after 20 s of eating a wolf inside is put out and the bush
// vanishes, to grow back at home 7 s later. Stepping out with the action key leaves the bush where the
// wolf stood; an interrupt or a death sends it home to regrow, and the wolf's respawn resets it. A fan
// blowing on an empty bush makes it rustle. A costume the wolf wore into the bush is hidden under it
// and worn again when the wolf steps out.
//
// States (the fields say which):
//   grown, empty  -> interact -> entering ("bush_enter") -> worn, rising ("head1") -> worn
//   worn          -> leave(true)  -> grown, empty at the wolf's place
//   worn          -> leave(false) / eaten -> regrowing at home (7 s, shown again at 4 s left)
//   grown, empty  -> eaten -> regrowing;   any -> reset_to_home -> grown, empty at home
// Entries: wear, leave, regrow, reset_to_home; steps: step_rustle, step_regrowth, step_worn.
#include <array>
#include <set>
#include <string>

#include "contracts/bush_contract.h"
#include "contracts/fan_target.h"
#include "contracts/sheep_attractor.h"
#include "contracts/wolf_motion_link.h"
#include "contracts/world_interactable_contract.h"
#include "engine/scene/node3d.h"

namespace woolbane {

class OriginalCinematicActor;

class OriginalBush : public engine::Node3D,
                     public BushContract,
                     public SheepAttractor,
                     public FanTarget,
                     public WorldInteractableContract,
                     public WolfMotionLink {
public:
    static constexpr const char* TYPE_NAME = "OriginalBush";
    static constexpr int CLASS_ID = 48;
    static constexpr const char* GROUP = "bushes";
    // Models by setting: none, volumetric, camera-facing.
    static constexpr const char* WORLD_MODEL = "assets/items/bush_world/worn";
    static constexpr const char* DISGUISE_MODEL = "assets/items/bush_disguise/worn";
    static constexpr const char* CUSTOM_WORLD_MODEL = "assets/items/bush_custom/worn";
    static constexpr const char* CUSTOM_DISGUISE_MODEL = "assets/items/bush_custom_disguise/worn";
    static constexpr const char* CAMERA_WORLD_MODEL = "assets/items/bush_camera/worn";
    static constexpr const char* CAMERA_DISGUISE_MODEL = "assets/items/bush_camera_disguise/worn";
    static constexpr const char* VISUAL_NAME = "Visual";
    static constexpr const char* DISGUISE_NAME = "BushDisguise";
    // Clips of the world model, the disguise and the wolf.
    static constexpr const char* STAND = "stand1";
    static constexpr const char* GET_IN = "jump6";
    static constexpr const char* STEP_OUT = "out6";
    static constexpr const char* RISE = "head1";
    static constexpr const char* SNEAK_WALK = "walk1";
    static constexpr const char* WALK = "walk2";
    static constexpr const char* RISING = "jump1";
    static constexpr const char* FALLING = "fall1";
    static constexpr const char* WOLF_ENTER = "bush_enter";
    static constexpr const char* WOLF_EXIT = "bush_exit";
    static constexpr const char* BUSH_KIND = "bush";   // the wolf's costume kind while it wears a bush
    // The leaf materials and their cut-out shaders by render variant (0 keeps the model's own).
    static constexpr std::array<const char*, 2> LEAF_PAGES{"page_11.png", "page_9.png"};
    static constexpr std::array<const char*, 4> LEAF_SHADERS{"", "shaders/bush_depth_cutout",
                                                             "shaders/bush_backface_cutout",
                                                             "shaders/bush_alpha_prepass"};
    static constexpr const char* CAMERA_FACING_SHADER = "shaders/bush_camera_facing";
    static constexpr const char* ALBEDO_PARAMETER = "albedo_texture";
    static constexpr const char* SKIN_PARAMETER = "use_legacy_skin";
    // The sounds its clips cue, from level 02's audio whatever the level.
    static constexpr std::array<int, 3> SOUND_IDS{14, 30, 33};
    static constexpr const char* SOUND_PATTERN = "assets/levels/lvl_02/audio/%d.wav";
    // Tuning.
    static constexpr float DEFAULT_DETECTION_RADIUS = 2.5f;
    static constexpr int DEFAULT_RENDER_VARIANT = 2;
    static constexpr float ENTER_DISTANCE = 1.2f;          // the wolf gets in from closer than this
    static constexpr float HIDDEN_SPEED = 0.05f;           // m/s: slower than this the wolf is still
    static constexpr double FRESH_SECONDS = 3.0;           // no lure for this long after a change
    static constexpr double EATEN_SECONDS = 20.0;
    static constexpr double REGROW_SECONDS = 7.0;
    static constexpr double SHOWN_AGAIN_SECONDS = 4.0;     // regrowth left when it shows again
    static constexpr double RUSTLE_SPEED = 6.0;
    static constexpr float GROUND_RAY_ABOVE = 3.0f;
    static constexpr float GROUND_RAY_BELOW = 10.0f;
    static constexpr uint32_t GROUND_LAYER = 1;

    OriginalBush();
    const char* type_name() const override { return TYPE_NAME; }

    // --- settings, fixed when the bush is made ---
    float sheep_detection_radius = DEFAULT_DETECTION_RADIUS;
    int render_variant = DEFAULT_RENDER_VARIANT;
    bool volumetric = false;
    bool camera_facing = false;

    // --- what the bush is now ---
    engine::Node* wearer() const { return wearer_.get(); }
    bool worn() const { return wearer_.get() != nullptr; }
    bool regrowing() const { return respawn_time > 0.0; }
    bool rustling() const { return rustle_time > 0.0; }
    OriginalCinematicActor* visual() const;
    OriginalCinematicActor* disguise() const;
    engine::Vec3 home{0.0f};
    double age = 0.0;
    double eaten_time = 0.0;
    double respawn_time = 0.0;
    double rise_time = 0.0;
    double rustle_time = 0.0;
    engine::Vec3 entering_from{0.0f};
    // Seconds of the disguise's rise ("head1" in its rig; 0 without one).
    double rise_seconds() const;

    // --- WorldInteractableContract: getting in ---
    bool can_interact(WolfBody& wolf) override;
    bool interact(WolfBody& wolf) override;
    // Text 45 of list 0 of the bank "lvl_01", whatever the level; the plain verb when it is missing.
    std::optional<std::string> action_label(WolfBody& wolf) override;

    // --- WolfMotionLink ---
    // The wolf steps out: the bush stays at the wolf's place (restore) or goes home to regrow, with
    // the step-out clip (animate) or at once. The action key leaves (true, true); an interrupt or a
    // death (false, false).
    void leave(bool restore = true, bool animate = true) override;
    bool is_rising() const override;
    // --- BushContract (and the level's reset) ---
    bool hidden_from_dulo() const override;
    void reset_to_home() override;
    // --- SheepAttractor ---
    SheepAttractor::Kind attractor_kind() const override { return SheepAttractor::Kind::BUSH; }
    engine::Vec3 scent_position() const override;
    std::optional<float> scent_strength() const override;
    bool offers_eat() const override { return true; }
    bool eat(double delta) override;
    // --- FanTarget ---
    void on_fan_blow(const engine::Vec3& direction, double delta) override;

    // The leaf materials of a model get the variant's cut-out shader.
    void apply_leaf_variant(OriginalCinematicActor& model) const;
    // The sound files of the bush's cues, put in the wolf's sound bank; a missing one is warned about
    // once per bush.
    void register_sounds(WolfBody& wolf);

    // "sheep_detection_radius", "render_variant", "volumetric", "camera_facing".
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_enter_tree() override;
    void on_ready() override;
    void process(double delta) override;

private:
    // Entries.
    void wear(WolfBody& wolf);
    void regrow();
    // Steps.
    void step_rustle(double delta);
    void step_regrowth(double delta);
    void step_worn(double delta);

    void settle_on_ground();
    void show_standing();
    WolfBody* wearing_wolf() const;
    void warn_once(const std::string& line);

    engine::WeakRef<engine::Node> wearer_;
    engine::WeakRef<engine::Node> visual_;
    engine::WeakRef<engine::Node> disguise_;
    std::set<std::string> warned_;
    std::string kind_before_;   // the costume the wolf wore into the bush ("" for none)
};

}  // namespace woolbane
