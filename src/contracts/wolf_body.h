#pragma once
// WolfBody: the wolf as the objects that move it, carry with it or act on it see it, on top of what
// the level reads (WolfContract), what movies do (WolfMovieContract) and what the level flow does
// (WolfLevelFlow): its sliding body, who moves it now, its companions, the input as it reads it, its
// hand and clips, the placement probe and the carry walk. Items, mechanisms, props and presenters are
// written against it, never against the wolf's controller. The wolf node (TovikController) derives
// from it; callers find it with dynamic_cast on the level root's "Player" or the group "player".
#include <memory>
#include <optional>
#include <string>

#include "contracts/carry_walk.h"
#include "contracts/placement.h"
#include "contracts/wolf_companions.h"
#include "contracts/wolf_contract.h"
#include "contracts/wolf_level_flow.h"
#include "contracts/wolf_movie_contract.h"
#include "contracts/wolf_takeovers.h"
#include "engine/core/math.h"

namespace engine {
class CharacterBody;
struct Clip;
}  // namespace engine

namespace woolbane {

class WolfHeldItem;

class WolfBody : public WolfContract, public WolfMovieContract, public WolfLevelFlow {
public:
    ~WolfBody() override = default;

    // The sliding body itself: position, velocity, floor contact, collision exceptions and the slide.
    virtual engine::CharacterBody& body() = 0;
    virtual const engine::CharacterBody& body() const = 0;
    // Who moves the wolf now, and the motion modes living with it.
    virtual WolfTakeovers& takeovers() = 0;
    virtual const WolfTakeovers& takeovers() const = 0;
    // Inventory, staged actions, fade, dizzy stars, dust and the burnt tint.
    virtual WolfCompanions& companions() const = 0;

    // --- what the wolf may do now ---
    bool is_dying() const { return is_death_state(current_state()); }
    virtual bool can_use_item() const = 0;
    virtual bool can_use_inventory() const = 0;
    // The height of the wolf above the ground right below it (infinity when nothing is below).
    virtual float ground_drop() const = 0;

    // --- input as the wolf reads it ---
    // The move vector of the four move actions (x right, y backward, length up to 1).
    virtual engine::Vec2 move_vector() const = 0;
    virtual bool action_pressed(const char* action) const = 0;
    virtual bool action_just_pressed(const char* action) const = 0;
    // The camera's basis flattened onto the ground, which the move vector is read in.
    virtual engine::Basis movement_camera_basis() const = 0;
    // The view turned by a relative mouse or finger motion, and the mouse taken or given back.
    virtual void rotate_view(const engine::Vec2& relative) = 0;
    virtual void capture_mouse(bool capture, bool from_input = false) = 0;
    // Whether the wolf wants the mouse captured (the pause menu gives it back as it was).
    virtual bool mouse_capture_wanted() const { return false; }

    // --- hand, facing and pose ---
    virtual engine::Vec3 item_facing() const = 0;
    virtual engine::Vec3 item_hand_position() const = 0;
    // A joint of the wolf's skin in world space; none when the wolf has no skin or no such joint.
    virtual std::optional<engine::Transform> joint_world_transform(int joint) const = 0;
    // The equipped item when the wolf holds it.
    virtual WolfHeldItem* held_item() const = 0;
    // A pull towards `point` (an anchored object a held magnet clings to): the wolf's next own move
    // adds `strength` m/s² of it for `delta` seconds.
    virtual void apply_item_pull(const engine::Vec3& point, float strength, double delta) {}

    // --- clips and sounds ---
    virtual const std::string& current_clip() const = 0;
    // Seconds into the current clip, and a clip's length (0 when the wolf lacks it).
    virtual float clip_position() const = 0;
    virtual float clip_length(const std::string& clip) const = 0;
    // The looping movement sound and the sneak sound stop.
    virtual void stop_movement_sounds() = 0;
    // The keys of one of the wolf's clips, or nullptr when it lacks it.
    virtual const engine::Clip* clip_data(const std::string& clip) const { return nullptr; }
    // Clips stepped by hand (on) or by the wolf's own update (off); answers the mode it had before.
    virtual bool set_clips_hand_stepped(bool on) { return false; }
    // Shows `clip` at `time` at once (starting it when it is not the current clip) and refreshes the
    // skin and what hangs on it.
    virtual void pose_clip_at(const std::string& clip, float time) {}
    // The skin and what hangs on it follow the current pose.
    virtual void refresh_pose() {}
    // The heights a fall is measured from (where a jump began, the last ground) set to `y`.
    virtual void set_fall_reference_heights(float y) {}

    // --- hazards of the water ---
    // The piranhas' bite: the wolf dies where it is with "piranha_death"; refused while it is
    // cinematic-locked or dying.
    virtual void on_piranha_attack() = 0;
    // The shark's bite: the wolf dies at the shark with "shark_death" and answers true; false while it
    // is locked, fading in or dying.
    virtual bool on_shark_attack(engine::Node* shark) = 0;
    // A fixed death camera: the wolf's camera moves to `place`, looks at `target` and keeps that view
    // for the rest of the death.
    virtual void hold_death_camera(const engine::Vec3& place, const engine::Vec3& target) = 0;
    // A sound played as the wolf's clips play theirs.
    virtual void play_animation_sfx(const std::string& path, bool native_falloff = false) = 0;
    // The cues of the wolf's clip `clip` play the level's own sounds: each cue's sound id gets
    // "<audio_folder>/<id>.wav", not looping, where that file exists.
    virtual void use_level_clip_sounds(const std::string& clip, const std::string& audio_folder) = 0;

    // A step that moved the wolf along the ground keeps the wolf's ground bookkeeping as its own walk
    // does, so that leaving that ground is like walking off it.
    virtual void keep_grounded() = 0;
    // A step that slid the wolf itself (a held tool driving it) closes as the wolf's own walk does: the
    // floor contact is remembered for the next landing and the void below is checked.
    virtual void finish_driven_slide() = 0;
    // The state written without the side effects of entering it (no clip, no sound).
    virtual void write_state_quietly(WolfState state) = 0;
    // How fast the wolf's skeleton turns towards where it walks (an interpolation weight per second).
    virtual float turn_rate() const = 0;
    // The skeleton's pitch and roll (radians) beside its yaw: a ridden rocket tilts the wolf.
    virtual void set_skeleton_tilt(float pitch, float roll) = 0;

    // --- costumes and the bush ---
    // Puts on a costume kind ("" takes it off): the previous costume model goes, the kind's model
    // "assets/items/<kind>_costume/worn" is made when it exists and can build, and the wolf's own mesh
    // is hidden while such a model shows.
    virtual void set_item_costume(const std::string& kind, engine::Node* item) = 0;
    // The worn costume's model and item, or nullptr.
    virtual engine::Node* costume_model() const = 0;
    virtual engine::Node* worn_costume_item() const = 0;
    // The worn kind alone, with no model (the bush wears its own).
    virtual void set_costume_kind(const std::string& kind) = 0;
    // Shows or hides the wolf's own skinned mesh.
    virtual void set_own_mesh_visible(bool visible) = 0;
    // Registers a sound file in the wolf's sound bank under a sound id, not looping, so that the cues
    // of its clips play it.
    virtual void register_clip_sound(int sound_id, const std::string& path) = 0;

    // --- placing and carrying ---
    // A place to set `object` down at the wolf's feet or in front of it (the object, when it is a
    // body, is left out of the tests), or none.
    virtual std::optional<Placement> placement_for(engine::Node* object, bool at_feet) const = 0;
    // Makes `object` ride the placement's support when that support moves.
    virtual void follow_support(engine::Node& object, const Placement& placement) const = 0;
    // The walk for carrying something over the wolf's head.
    virtual std::unique_ptr<CarryWalk> make_carry_walk() const = 0;
};

}  // namespace woolbane
