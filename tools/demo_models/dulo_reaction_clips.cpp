// The sheepdog's reaction and carrying clips, written with the wolf-shaped body's joints.
#include "tools/demo_models/dulo_reaction_clips.h"

#include <algorithm>
#include <cmath>

namespace demo {

namespace {

using engine::Vec3;

// Builds each clip as a function that writes joint rotations into a Pose, mostly from a few shared
// helpers: flat, arms, bend, walk_legs and sway. The helpers assign rather than add, so where two
// touch the same joint in one clip the later call wins, and clip-specific adjustments come after
// them. Finished clips are appended to the model they are given, and the second carrying joint is
// added by a separate function.
constexpr int DULO_FOOTSTEP = 301;
// The head's place at rest, in the body's own axes, and the portrait camera's target height: the
// portrait pose moves the body by their difference.
constexpr Vec3 REST_HEAD{0.0f, 0.73f, 0.38f};
constexpr float PORTRAIT_HEAD_Y = 0.245f;
// Works out to (0, 0.485, 0.38); taking it off the body's position brings the resting head to (0,
// 0.245, 0).
constexpr Vec3 PORTRAIT_SHIFT{REST_HEAD.x, REST_HEAD.y - PORTRAIT_HEAD_Y, REST_HEAD.z};

}  // namespace

void add_dulo_reaction_clips(ModelSpec& dulo, const DuloBody& b) {
    // Copied into the helpers, as the joint indices are, because the clips keep these functions
    // after this call has returned and must not refer back to its arguments.
    const float root_y = b.root_y;
    // Flat on its belly (amount 0..1): legs splayed, head down.
    auto flat = [=](float amount, Pose& p) {
        p.rotations[size_t(b.fl_up)].x = p.rotations[size_t(b.fr_up)].x = -1.3f * amount;
        p.rotations[size_t(b.bl_up)].x = p.rotations[size_t(b.br_up)].x = 1.3f * amount;
        p.rotations[size_t(b.neck)].x = 0.5f * amount;
        p.rotations[size_t(b.tail)].x = 0.4f * amount;
        p.has_root_position = true;
        // At amount 0 this is the standing position, so a clip easing to or from 0 meets the
        // upright pose without a jump; bend keeps to the same rule.
        p.root_position = Vec3(0, root_y - 0.3f * amount, -0.18f);
    };
    // Forelegs held up in front, holding what it carries (amount 0..1), the body upright. The lower
    // forelegs, which carry the sheep, hang straight down again, so a carried sheep stays upright.
    auto arms = [=](float amount, Pose& p) {
        constexpr float CHEST_TILT = -0.35f, UPPER_RAISE = -1.2f;
        p.rotations[size_t(b.chest)].x = CHEST_TILT * amount;
        p.rotations[size_t(b.fl_up)].x = p.rotations[size_t(b.fr_up)].x = UPPER_RAISE * amount;
        // Cancels the turns above it in the chain: at amount 1 the chest gives -0.35, the upper
        // foreleg -1.2 and this 1.55, which sum to 0.
        p.rotations[size_t(b.fl_low)].x = p.rotations[size_t(b.fr_low)].x = -(CHEST_TILT + UPPER_RAISE) * amount;
        p.rotations[size_t(b.neck)].x = -0.3f * amount;
    };
    // Bent down to the ground in front (amount 0..1).
    auto bend = [=](float amount, Pose& p) {
        p.rotations[size_t(b.chest)].x = 0.4f * amount;
        p.rotations[size_t(b.neck)].x = 0.5f * amount;
        p.rotations[size_t(b.fl_up)].x = p.rotations[size_t(b.fr_up)].x = -0.6f * amount;
        p.has_root_position = true;
        p.root_position = Vec3(0, root_y - 0.08f * amount, -0.18f);
    };
    auto walk_legs = [=](float ph, float swing, Pose& p) {
        // The hind legs swing half a turn apart, so c is always the opposite of a.
        const float a = std::sin(ph), c = std::sin(ph + engine::PI);
        p.rotations[size_t(b.bl_up)].x = swing * c;
        p.rotations[size_t(b.br_up)].x = swing * a;
        // The max lets each knee bend in one half of the stride only, and the halves alternate, so
        // both are never bent at once.
        p.rotations[size_t(b.bl_low)].x = -0.4f * std::max(0.0f, -std::cos(ph));
        p.rotations[size_t(b.br_low)].x = -0.4f * std::max(0.0f, std::cos(ph));
        p.has_root_position = true;
        // The absolute value makes the body rise twice per stride, once for each step.
        p.root_position = Vec3(0, root_y + 0.012f * std::fabs(std::cos(ph)), -0.18f);
    };
    // Swaying under the spell: the whole body rocks, the head rolls.
    auto sway = [=](float ph, Pose& p) {
        p.rotations[size_t(b.pelvis)].z = 0.12f * std::sin(ph);
        p.rotations[size_t(b.neck)].z = -0.25f * std::sin(ph);
        p.rotations[size_t(b.head)].y = 0.3f * std::sin(ph + 0.6f);
        p.rotations[size_t(b.tail)].y = 0.5f * std::sin(2 * ph);
    };
    const std::vector<ClipSpec> clips = {
        {"squash", 0.45f, {}, [=](float, float t, Pose& p) { flat(ease(t, 0.3f), p); }},
        {"squash1", 1.6f, {}, [=](float ph, float, Pose& p) {
             flat(1.0f, p);
             p.rotations[size_t(b.head)].z = 0.25f + 0.05f * std::sin(ph);
         }},
        {"squash2", 0.7f, {}, [=](float, float t, Pose& p) {
             flat(1.0f - ease(t - 0.1f, 0.5f), p);
             p.rotations[size_t(b.head)].y = 0.4f * std::sin(engine::TAU * 2.0f * t) * (1.0f - ease(t, 0.7f));
         }},
        {"hypnos1", 0.8f, {}, [=](float ph, float t, Pose& p) {
             const float k = ease(t, 0.8f);
             sway(ph, p);
             // Only the rocking of the pelvis and the neck's lift grow in with k; the head and
             // tail sway at full strength from the start.
             p.rotations[size_t(b.pelvis)].z *= k;
             p.rotations[size_t(b.neck)].x = -0.5f * k;
         }},
        {"hypnos2", 2.0f, {}, [=](float ph, float, Pose& p) {
             sway(ph, p);
             p.rotations[size_t(b.neck)].x = -0.5f;
         }},
        {"walk2", 1.2f, {{0.0, DULO_FOOTSTEP}, {0.6, DULO_FOOTSTEP}}, [=](float ph, float, Pose& p) {
             walk_legs(ph, 0.35f, p);
             const float a = std::sin(ph);
             p.rotations[size_t(b.fl_up)].x = 0.3f * std::sin(ph + engine::PI);
             p.rotations[size_t(b.fr_up)].x = 0.3f * a;
             p.rotations[size_t(b.neck)].x = -0.45f;
             // Half the stride's rate, so the head leans to one side for a whole stride.
             p.rotations[size_t(b.neck)].z = -0.2f * std::sin(0.5f * ph);
         }},
        {"carry1a", 0.5f, {}, [=](float, float t, Pose& p) { bend(ease(t, 0.4f), p); }},
        {"carry3a", 0.5f, {}, [=](float, float t, Pose& p) {
             arms(1.0f - 0.5f * ease(t, 0.4f), p);
             // Added on top of what arms has just set, so it must come after it.
             p.rotations[size_t(b.chest)].x += 0.3f * ease(t, 0.4f);
         }},
        {"carry1b", 0.5f, {}, [=](float, float t, Pose& p) {
             bend(1.0f - ease(t, 0.35f), p);
             // Runs after bend and replaces its chest, neck and upper foreleg angles; what remains
             // of bend here is the body's height.
             arms(ease(t, 0.5f), p);
         }},
        {"carry2a", 0.5f, {}, [=](float, float t, Pose& p) {
             arms(1.0f - ease(t, 0.45f), p);
             // The order is the reverse of carry1b: bend now decides the chest, neck and upper
             // forelegs, while the lower forelegs still follow arms.
             bend(ease(t, 0.4f), p);
         }},
        {"carry2b", 0.4f, {}, [=](float, float t, Pose& p) { bend(1.0f - ease(t, 0.35f), p); }},
        {"walk4", 0.9f, {{0.0, DULO_FOOTSTEP}, {0.45, DULO_FOOTSTEP}}, [=](float ph, float, Pose& p) {
             walk_legs(ph, 0.4f, p);
             arms(1.0f, p);
         }},
        {"walk5", 1.0f, {{0.0, DULO_FOOTSTEP}, {0.5, DULO_FOOTSTEP}}, [=](float ph, float, Pose& p) {
             walk_legs(ph, 0.3f, p);
             arms(1.0f, p);
             // Leans the chest a further 0.1 back without a matching change in the lower forelegs,
             // so they hang 0.1 off vertical.
             p.rotations[size_t(b.chest)].x -= 0.1f;
         }},
        // The portrait: the head raised and still, the body lowered and drawn back so that the head
        // sits where the portrait's camera looks, PORTRAIT_HEAD.
        {"default", 1.0f, {}, [=](float, float, Pose& p) {
             p.rotations[size_t(b.neck)].x = -0.35f;
             p.rotations[size_t(b.tail)].x = -0.5f;
             p.has_root_position = true;
             p.root_position = Vec3(0, root_y, -0.18f) - PORTRAIT_SHIFT;
         }},
    };
    dulo.clips.insert(dulo.clips.end(), clips.begin(), clips.end());
}

// Kicks the legs around a bent middle angle, left against right: each foreleg moves between 0 and
// 0.7, each hind leg between -0.65 and -0.05. The legs go through two kicks for one turn of the
// head, and the hind pair is offset by 1.0 in phase so that it doesn't move in step with the
// front.
void add_sheep_held_by_dulo_clip(ModelSpec& sheep, int head, int fl, int fr, int bl, int br) {
    sheep.clips.push_back({"carry1b", 1.2f, {}, [=](float ph, float, Pose& p) {
        p.rotations[size_t(fl)].x = 0.35f + 0.35f * std::sin(2 * ph);
        p.rotations[size_t(fr)].x = 0.35f - 0.35f * std::sin(2 * ph);
        p.rotations[size_t(bl)].x = -0.35f - 0.3f * std::sin(2 * ph + 1.0f);
        p.rotations[size_t(br)].x = -0.35f + 0.3f * std::sin(2 * ph + 1.0f);
        p.rotations[size_t(head)].y = 0.4f * std::sin(ph);
    }});
}

// Appends the joint only when the model has exactly 20, which gives it index 20. With another
// count the model is left unchanged and nothing is reported, so a second call has no effect. The
// zero offset puts it right on its parent's origin.
void add_dulo_carry_joint(ModelSpec& dulo) {
    constexpr int OTHER_FORELEG = 13;
    if (dulo.joints.size() != 20) return;
    dulo.joints.push_back({OTHER_FORELEG, Vec3(0.0f)});
}

}  // namespace demo
