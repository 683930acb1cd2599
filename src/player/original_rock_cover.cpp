// The wolf's rock cover: entering beside a rock, the slide to the anchor, staying hidden, leaving, and
// the contact offset that presses the wolf's back to the rock.
#include "player/original_rock_cover.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include <nlohmann/json.hpp>

#include "contracts/cover_rock_contract.h"
#include "contracts/wolf_companions.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/scene/scene_tree.h"
#include "models/legacy_skin_renderer.h"
#include "player/tovik_controller.h"

namespace woolbane {

namespace {

using nlohmann::json;

// Eases the slide in and out: the curve is flat at both ends, so the wolf starts and stops gently.
// Input is clamped first, so 0.25 gives 0.156, 0.5 gives 0.5, and 1.3 still gives 1.
float smoothstep01(float x) {
    const float t = std::clamp(x, 0.0f, 1.0f);
    return t * t * (3.0f - 2.0f * t);
}

bool in_cover_state(WolfState s) { return s == WolfState::COVER_ENTER || s == WolfState::COVER_HIDDEN; }

constexpr double MAX_RULE_VALUE = 1e6;

}  // namespace

// ------------------------------------------------------------------------------------------------
// Rules and mesh data

float OriginalRockCover::Rules::angle_limit() const {
    // A full turn is 4096 units, so the default 512 is 45 degrees and the limit is about 0.707. A
    // wider angle gives a smaller cosine, so callers compare with "less than" to refuse a
    // direction.
    constexpr double TAU = 6.283185307179586;
    return float(std::cos(toward_side_angle_units * TAU / 4096.0));
}

// All or nothing: values are gathered in `read` while `rules` keeps the defaults, so a bad third
// field also discards the two good ones before it and the rules are not a mix of both sources.
OriginalRockCover::Rules OriginalRockCover::read_rules(const std::string& path) {
    Rules rules;
    if (!engine::ResourceFS::exists(path)) {
        engine::Log::warning(path + ": missing; the rock cover takes its default rules");
        return rules;
    }
    const std::optional<json> doc = engine::JsonAccess::read_resource(path);
    if (!doc || !doc->is_object()) {
        engine::Log::warning(path + ": not a rules record; the rock cover takes its default rules");
        return rules;
    }
    Rules read;
    struct Field {
        const char* name;
        double* value;
        double low;
    };
    const Field fields[] = {{"gap_units", &read.gap_units, 0.0},
                            {"scale", &read.scale, 0.0},
                            {"toward_side_angle_units", &read.toward_side_angle_units, 0.0}};
    for (const Field& f : fields) {
        // The key is looked for first because indexing a const json object with an absent key is
        // not allowed. An absent field and one that as_number refuses both end as nullopt.
        const std::optional<double> value =
            doc->contains(f.name) ? engine::JsonAccess::as_number((*doc)[f.name], f.low, MAX_RULE_VALUE) : std::nullopt;
        if (!value) {
            engine::Log::warning(path + ": bad field " + f.name + "; the rock cover takes its default rules");
            return rules;
        }
        *f.value = *value;
    }
    return read;
}

std::vector<OriginalRockCover::TorsoVertex> OriginalRockCover::read_torso_vertices(const std::string& path) {
    std::vector<TorsoVertex> out;
    if (!engine::ResourceFS::exists(path)) return out;
    const std::optional<json> doc = engine::JsonAccess::read_resource(path);
    if (!doc || !doc->is_object() || !doc->contains("surfaces")) return out;
    const json& surfaces = (*doc)["surfaces"];
    // Surfaces may be a list or a keyed object; the loop below visits the values of either.
    if (!surfaces.is_array() && !surfaces.is_object()) return out;
    for (const json& surface : surfaces) {
        if (!surface.is_object() || !surface.contains("verts") || !surface.contains("bones")) continue;
        const json& verts = surface["verts"];
        const json& bones = surface["bones"];
        if (!verts.is_array() || !bones.is_array()) continue;
        // The two arrays run in parallel, one bone list per vertex, and the shorter one ends the
        // loop.
        for (size_t i = 0; i < verts.size() && i < bones.size(); ++i) {
            if (!bones[i].is_array() || bones[i].empty()) continue;
            // Only the first joint listed decides: a vertex with bones [2, 7] is kept under joint
            // 2, one with [7, 2] is skipped.
            const std::optional<int64_t> joint = engine::JsonAccess::as_int(bones[i][0], 0, 1024);
            if (!joint || std::find(std::begin(TORSO_JOINTS), std::end(TORSO_JOINTS), int(*joint)) == std::end(TORSO_JOINTS))
                continue;
            const std::optional<engine::Vec3> point = engine::JsonAccess::as_vec3(verts[i]);
            if (point) out.push_back({int(*joint), *point});
        }
    }
    return out;
}

OriginalRockCover::OriginalRockCover(Rules rules) : rules_(rules) {}

// Marks the vertices as read even when the list is empty, so that a missing mesh file is not
// looked for again on each later step.
void OriginalRockCover::set_torso_vertices(std::vector<TorsoVertex> vertices) {
    torso_ = std::move(vertices);
    torso_read_ = true;
}

// The result is above zero whatever the clip data says, which step() relies on when it divides the
// elapsed time by it.
double OriginalRockCover::enter_duration(const TovikController& wolf) const {
    const TovikRunData::Clip* clip = wolf.run_data.clip(ENTER_CLIP);
    return clip && clip->duration > 0.0 ? clip->duration : DEFAULT_ENTER_SECONDS;
}

// The weak reference is asked before the raw pointer is handed out. When the rock's node is gone
// this gives null while is_active() is still true, and that is how step() notices the loss and
// leaves in the normal way.
CoverRockContract* OriginalRockCover::held_rock() const { return rock_node_.get() ? rock_ : nullptr; }

// ------------------------------------------------------------------------------------------------
// Who may hide, and behind what

bool OriginalRockCover::eligible(const TovikController& wolf) const {
    // Asked on each step that gets past the launch lock, both to enter cover and to stay in it:
    // letting go of sneak or losing the floor ends cover just as it would have prevented it.
    return wolf.action_pressed("sneak") && wolf.is_on_floor() && !wolf.inventory_controls_locked() &&
           !wolf.cinematic_controls_locked() && !wolf.tutorial_movement_locked() && wolf.restart_fade_remaining <= 0.0f &&
           !wolf.companions().actions_busy() && !wolf.carried_sheep && !wolf.active_rocket && !wolf.active_bush &&
           wolf.item_costume.empty();
}

// Picks the nearest rock that accepts the wolf. `stick` must be a unit vector when `moving` is
// set, since its dot product is compared with a cosine.
CoverRockContract* OriginalRockCover::find_rock(const TovikController& wolf, const engine::Vec3& stick, bool moving) const {
    const engine::SceneTree* tree = wolf.tree();
    if (!tree) return nullptr;
    const engine::Vec3 position = wolf.global_position();
    const float gap = rules_.gap(), limit = rules_.angle_limit();
    CoverRockContract* best = nullptr;
    float best_distance = std::numeric_limits<float>::infinity();
    for (engine::Node* member : tree->group_members(CoverRockContract::GROUP)) {
        auto* rock = dynamic_cast<CoverRockContract*>(member);
        if (!rock || member->world() != wolf.world() || !rock->accepts(wolf, gap)) continue;
        // The negated side normal points at the rock. With the default limit a stick 60 degrees
        // off gives 0.5, below 0.707, and the rock is passed over; a wolf standing still skips
        // this test.
        if (moving && glm::dot(-rock->side_normal(position), stick) < limit) continue;
        const engine::Vec3 d = rock->cover_position() - position;
        // Squared distance orders the rocks the same way without a root. On a tie the rock met
        // first stays.
        const float distance = glm::dot(d, d);
        if (distance < best_distance) {
            best_distance = distance;
            best = rock;
        }
    }
    return best;
}

// ------------------------------------------------------------------------------------------------
// COVER_ENTER: entering

void OriginalRockCover::enter(TovikController& wolf, engine::Node& rock_node, CoverRockContract& rock) {
    const engine::Vec3 position = wolf.global_position();
    rock_ = &rock;
    rock_node_ = &rock_node;
    // The side is chosen once, here. The anchor, the wolf's facing, the moving-away test and the
    // contact offset all use this stored normal until cover ends, so they agree on which side the
    // wolf is on.
    face_normal_ = rock.side_normal(position);
    entry_position_ = position;
    anchor_ = rock.cover_anchor(wolf, face_normal_);
    // The skeleton's own position has to be taken before the first contact offset moves it;
    // clear() puts this value back.
    if (const engine::Node3D* skeleton = wolf.skeleton()) skeleton_home_ = skeleton->position();
    offset_active_ = true;
    elapsed_ = 0.0;
    wolf.set_state(WolfState::COVER_ENTER);
    wolf.apply_legacy_reaction_pose();
    wolf.sounds.stop_sneak();
    wolf.velocity.x = 0.0f;
    wolf.velocity.z = 0.0f;
}

// ------------------------------------------------------------------------------------------------
// The physics step

bool OriginalRockCover::step(WolfBody& body, double delta) {
    // Returns true only when cover has moved the wolf itself. Each false leaves the step to the
    // caller, including the step on which cover is left.
    TovikController& wolf = controller_of(body);
    wolf_ = &wolf;
    // Comes before the countdown, so the re-entry delay stands still while the launch lock lasts.
    if (wolf.launch_controls_locked()) return false;
    reentry_delay_ = std::max(0.0, reentry_delay_ - delta);

    const engine::Vec2 move = wolf.move_vector();
    const engine::Basis basis = wolf.movement_camera_basis();
    const engine::Vec3 turned = basis[0] * move.x + basis[2] * move.y;
    const bool moving = glm::dot(move, move) > MOVE_THRESHOLD_SQUARED;
    // Normalized so that a half-pressed stick is judged by direction alone.
    const engine::Vec3 stick = engine::math::safe_normalized(turned, engine::Vec3(0.0f));
    const bool can_hide = eligible(wolf);
    const float gap = rules_.gap();

    if (is_active()) {
        CoverRockContract* rock = held_rock();
        // The same limit as in find_rock(), so a direction that let the wolf in also lets it stay.
        // Pushing along the rock's face gives 0 and ends cover; a released stick does not.
        const bool moving_away = moving && glm::dot(stick, -face_normal_) < rules_.angle_limit();
        if (!can_hide || !rock || !rock->accepts(wolf, gap) || moving_away || wolf.action_just_pressed("jump") ||
            wolf.action_just_pressed("run")) {
            leave(wolf);
            return false;
        }
    } else {
        const WolfState s = wolf.current_state();
        // Cover starts from these three ground states only, so a jump, a fall or another action is
        // not cut short by it.
        if (!can_hide || reentry_delay_ > 0.0 || (s != WolfState::IDLE && s != WolfState::WALK && s != WolfState::SNEAK))
            return false;
        CoverRockContract* rock = find_rock(wolf, stick, moving);
        // The rock is held through a weak reference to its node, so the contract must also be a
        // node. Casting a null rock gives null, which the next line covers.
        auto* rock_node = dynamic_cast<engine::Node*>(rock);
        if (!rock || !rock_node) return false;
        // No return here: the slide makes its first move in the same step that enters.
        enter(wolf, *rock_node, *rock);
    }

    // The slide toward the anchor, with the entry clip's cues.
    const double previous = elapsed_;
    elapsed_ += delta;
    const double duration = enter_duration(wolf);
    if (wolf.current_state() == WolfState::COVER_ENTER) wolf.fire_clip_cues(ENTER_CLIP, previous, elapsed_, false);
    // The normal points away from the rock, so turning the wolf along it puts its back to the
    // rock. A normal of +x gives a yaw of 90 degrees.
    wolf.set_skeleton_yaw(std::atan2(face_normal_.x, face_normal_.z));
    // Once hidden, progress stays at 1 and the target is the anchor itself, so a wolf pushed aside
    // is drawn back to it.
    const float progress =
        wolf.current_state() == WolfState::COVER_ENTER ? float(std::clamp(elapsed_ / duration, 0.0, 1.0)) : 1.0f;
    const engine::Vec3 position = wolf.global_position();
    const engine::Vec3 wanted = entry_position_ + (anchor_ - entry_position_) * smoothstep01(progress);
    const float dt = float(delta);
    // The speed is what covers the remaining distance in this one step: 0.02 m at 60 steps a
    // second gives 1.2 m/s. Measuring from the actual position makes up for any shortfall of the
    // step before.
    wolf.velocity.x = (wanted.x - position.x) / dt;
    wolf.velocity.z = (wanted.z - position.z) / dt;
    // The slide steers x and z only; height is left to the floor and gravity.
    wolf.velocity.y = wolf.is_on_floor() ? 0.0f
                                         : std::max(wolf.velocity.y - TovikController::FALL_GRAVITY * dt,
                                                    -TovikController::TERMINAL_VELOCITY);
    wolf.move_and_slide(delta);

    if (wolf.current_state() == WolfState::COVER_ENTER && elapsed_ >= duration) {
        // Checked after the move, and in x and z only, because the anchor's height plays no part
        // in the slide.
        const engine::Vec3 off = wolf.global_position() - anchor_;
        if (std::sqrt(off.x * off.x + off.z * off.z) > ANCHOR_TOLERANCE) {
            leave(wolf);   // blocked on its way: it never reached the rock
            return false;
        }
        wolf.set_state(WolfState::COVER_HIDDEN);
        elapsed_ = 0.0;
    }
    // Runs after the move so that it measures the new position. The weight follows the slide's
    // curve: halfway through the entry, half of the offset is applied.
    update_contact_offset(wolf, smoothstep01(progress));
    return true;
}

// ------------------------------------------------------------------------------------------------
// Out of cover

void OriginalRockCover::leave(WolfBody& body) {
    TovikController& wolf = controller_of(body);
    wolf_ = &wolf;
    // The skeleton goes home and the rock is dropped before the state changes. The delay is set
    // here and not in clear(), so a plain clear() leaves it as it was.
    clear();
    reentry_delay_ = REENTRY_DELAY;
    wolf.velocity.x = 0.0f;
    wolf.velocity.z = 0.0f;
    // A wolf that something else has already put in another state keeps that state.
    if (in_cover_state(wolf.current_state())) wolf.set_state(wolf.action_pressed("sneak") ? WolfState::SNEAK : WolfState::IDLE);
}

void OriginalRockCover::clear() {
    // Without an active offset skeleton_home_ may belong to an earlier cover, so the skeleton is
    // left alone. The flag is lowered below, which makes a second call harmless.
    if (offset_active_ && wolf_)
        if (engine::Node3D* skeleton = wolf_->skeleton()) skeleton->set_position(skeleton_home_);
    rock_ = nullptr;
    rock_node_.reset();
    elapsed_ = 0.0;
    face_normal_ = engine::Vec3(0.0f);
    offset_active_ = false;
}

bool OriginalRockCover::hidden_from(const WolfBody& wolf, const engine::Vec3& eye) const {
    const CoverRockContract* rock = held_rock();
    // Already counts during COVER_ENTER. The rock is asked again whether it accepts the wolf,
    // because this may be called between physics steps.
    return rock && in_cover_state(wolf.current_state()) && rock->accepts(wolf, rules_.gap()) &&
           rock->hides_from(wolf, eye, face_normal_);
}

// ------------------------------------------------------------------------------------------------
// The contact offset: the wolf's back to the rock's visible face

void OriginalRockCover::update_contact_offset(TovikController& wolf, float weight) {
    if (!torso_read_) set_torso_vertices(read_torso_vertices());
    const CoverRockContract* rock = held_rock();
    engine::Node3D* skeleton = wolf.skeleton();
    const LegacySkinRenderer* skin = wolf.legacy_skin();
    if (!rock || !skeleton || !offset_active_ || torso_.empty()) return;

    const engine::Transform wolf_frame = wolf.global_transform();
    const engine::Basis skeleton_basis = skeleton->global_transform().basis;
    // Built from the home position, not the skeleton's current one, so the offset of the previous
    // step does not enter this measurement and feed on itself.
    const engine::Vec3 skeleton_origin = wolf_frame.origin + wolf_frame.basis * skeleton_home_;
    std::optional<engine::Vec3> back;
    float deepest = std::numeric_limits<float>::infinity();
    for (const TorsoVertex& v : torso_) {
        engine::Vec3 posed = v.point;
        // The inverse rest takes the point into its joint's space and the joint's last matrix
        // poses it. Without matrices for the joint the unposed point is used.
        if (skin && size_t(v.joint) < skin->last_matrices.size() && size_t(v.joint) < skin->inverse_rests.size())
            posed = skin->last_matrices[size_t(v.joint)].xform(skin->inverse_rests[size_t(v.joint)].xform(v.point));
        const engine::Vec3 world = skeleton_origin + skeleton_basis * posed;
        // Depth runs along the outward normal, so the smallest value is the torso point closest to
        // the rock.
        const float depth = glm::dot(world, face_normal_);
        if (depth < deepest) {
            deepest = depth;
            back = world;
        }
    }
    if (!back) return;
    const std::optional<engine::Vec3> face = rock->visual_face_point(face_normal_, back->y);
    if (!face) return;
    // With normal +x, the back at 2.10 and the face at 2.00, this is -0.10 + 0.015 = -0.085: the
    // wolf moves in and stops 0.015 m from the face. A back sunk in to 1.95 gives +0.065 and moves
    // out. The weight is applied after the clamp.
    const float offset =
        std::clamp(glm::dot(*face - *back, face_normal_) + CONTACT_GAP, -MAX_CONTACT_OFFSET, MAX_CONTACT_OFFSET) * weight;
    // The skeleton's position is relative to the wolf, so the world normal is turned into the
    // wolf's frame; the transpose does this for a basis that only rotates.
    const engine::Vec3 local_normal = glm::transpose(wolf_frame.basis) * face_normal_;
    skeleton->set_position(skeleton_home_ + local_normal * offset);
}

}  // namespace woolbane
