/*
 * Matches sheep to lures once per physics step and keeps the result in reservations, which
 * attraction() reads until the next step clears them. physics_process runs its passes in a fixed
 * order: think ticks come first, because both matching passes ask whether a button tick is due;
 * then the outside sheep, because eligible() rests on restricted(); then upkeep, which drops stale
 * targets; then keeping current lures, and last offering what is still free. Guard and members are
 * gathered once, on entering the tree, and held as weak references, so the passes test them before
 * use.
 */
#include "actors/original_flock.h"

#include <algorithm>
#include <cmath>

#include "actors/original_dulo.h"
#include "actors/original_sheep.h"
#include "contracts/sheep_attractor.h"
#include "data/game_space.h"
#include "engine/scene/scene_tree.h"

namespace woolbane {

namespace {

using Kind = SheepAttractor::Kind;

using engine::math::flat_distance;

// Null counts as not attracting, so the result of attractor_of() can be passed unchecked. Callers
// then dereference scent_strength(), so a lure that attracts must have a strength.
bool strong(const SheepAttractor* lure) { return lure && lure->attracting(); }

}  // namespace

OriginalFlock::OriginalFlock(std::string name) : engine::Node(std::move(name)) {}

// ------------------------------------------------------------------------------------------------
// FlockContract

engine::Node* OriginalFlock::guard_node() const { return guard.get(); }

bool OriginalFlock::guard_chasing() const {
    const OriginalDulo* g = guard.get();
    return g && (g->state == OriginalDulo::State::CHASE || g->state == OriginalDulo::State::CATCH);
}

// Sheep that are gone are skipped, so this list can be shorter than the sheep field and its
// indexes need not match.
std::vector<engine::Node*> OriginalFlock::members() const {
    std::vector<engine::Node*> out;
    for (const auto& member : sheep)
        if (OriginalSheep* s = member.get()) out.push_back(s);
    return out;
}

engine::Node* OriginalFlock::outside_sheep_node() const { return outside_sheep.get(); }

// With pen sheep A away, B and C standing in the pen are restricted, while A itself and sheep
// outside the pen are not. The answer is only as fresh as outside_sheep, which is found anew in
// each step.
bool OriginalFlock::restricted(const engine::Node& node) const {
    const OriginalSheep* away = outside_sheep.get();
    const auto* body = dynamic_cast<const OriginalSheep*>(&node);
    return away && body && away != body && in_pen(body->global_position());
}

bool OriginalFlock::in_pen(const engine::Vec3& point) const {
    const OriginalDulo* g = guard.get();
    return g && OriginalDulo::contains(point, g->rules.orange, true);
}

// ------------------------------------------------------------------------------------------------
// [SECTION] start

void OriginalFlock::on_enter_tree() {
    // Entering the tree again must not run start() twice, which would list the members a second
    // time.
    if (started_) return;
    started_ = true;
    start();
}

void OriginalFlock::start() {
    engine::SceneTree* t = tree();
    if (!t) return;
    // The guard has to be known before the members are visited: in_pen() picks their idle clip
    // below and is false without a guard.
    const std::vector<engine::Node*> guards = t->group_members(GUARDS_GROUP);
    for (engine::Node* g : guards) {
        if (auto* dulo = dynamic_cast<OriginalDulo*>(g)) {
            guard = engine::WeakRef<OriginalDulo>(dulo);
            break;
        }
    }
    int index = 0;
    for (engine::Node* node : t->group_members(SHEEP_GROUP)) {
        auto* member = dynamic_cast<OriginalSheep*>(node);
        // Only sheep under the same parent as this node join; the others take no index and no
        // think slot.
        if (!member || member->parent() != parent()) continue;
        sheep.emplace_back(member);
        member->flock = engine::WeakRef<OriginalFlock>(this);
        member->movement_speed = MEMBER_SPEED;
        // Where the builder placed it, before its ground snap.
        member->idle_animation = in_pen(member->global_position()) ? PEN_IDLE : FIELD_IDLE;
        member->begin_random_idle(true);
        // Member 0 is due on the first step, while member 6 starts with 6/60 = 0.1 s to wait.
        member->button_think_timer = index * THINK_STAGGER;
        ++index;
    }
}

// ------------------------------------------------------------------------------------------------
// [SECTION] physics step

void OriginalFlock::physics_process(double delta) {
    if (sheep.empty()) return;
    step_think_ticks(delta);
    find_outside_sheep();
    // A pair left over from the last step would keep its lure and its sheep out of the new
    // matching.
    reservations.clear();
    for (const auto& member : sheep)
        if (OriginalSheep* s = member.get()) upkeep(*s);
    keep_current_targets();
    offer_free_attractors();
}

void OriginalFlock::step_think_ticks(double delta) {
    for (const auto& member : sheep) {
        OriginalSheep* s = member.get();
        if (!s) continue;
        s->button_think_timer -= delta;
        s->button_think_due = s->button_think_timer <= 0.0;
        // The period is added rather than assigned, so the overshoot carries over and the members
        // stay staggered: 0.01 - 1/60 gives about -0.0067, which is due, and the next wait is
        // about 0.9933.
        if (s->button_think_due) s->button_think_timer += THINK_PERIOD;
    }
}

// A sheep belongs to the pen by its home point, not by where it stands. The first absent one in
// member order is taken, and a carried sheep counts as away even while it is held inside the pen.
void OriginalFlock::find_outside_sheep() {
    outside_sheep.reset();
    const OriginalDulo* g = guard.get();
    if (!g) return;   // no guard, no pen
    // The pen's boxes, read once for every sheep of the step.
    const std::vector<GameSpace::WorldBox> pen = GameSpace::original_boxes(g->rules.orange);
    for (const auto& member : sheep) {
        OriginalSheep* s = member.get();
        if (!s || !GameSpace::any_holds(pen, s->home)) continue;
        if (s->carried() || !GameSpace::any_holds(pen, s->global_position())) {
            outside_sheep = engine::WeakRef<OriginalSheep>(s);
            return;
        }
    }
}

// Perfume ignores the radius. For other lures both limits are inclusive: with radius 6, a scent 5
// away and 1.5 higher still reaches the sheep, one 1.6 higher does not.
bool OriginalFlock::reaches(const SheepAttractor& lure, const OriginalSheep& member, float radius) {
    const engine::Vec3 here = member.global_position();
    if (lure.attractor_kind() == Kind::PERFUME) return lure.can_smell_from(here);
    const engine::Vec3 scent = lure.scent_position();
    return std::fabs(scent.y - here.y) <= MAX_HEIGHT && flat_distance(scent, here) <= radius;
}

void OriginalFlock::upkeep(OriginalSheep& member) {
    // 1. A carried sheep forgets whatever drew it.
    if (member.carried()) {
        if (member.flock_target.get() || member.attraction_target.get() || member.last_food_position ||
            member.call_time > 0.0 || member.scent_reaction.active())
            member.forget_attraction();
        return;
    }
    // 2. The current lure must still be perceived.
    const SheepAttractor* lure = SheepItemReceiver::attractor_of(member.flock_target.get());
    if (lure && lure->scent_strength()) {
        float radius = *lure->scent_strength();
        if (lure->attractor_kind() == Kind::LETTUCE) {
            // Lettuce has a fixed reach here in place of its strength: 6, or 6.9 for a sheep that
            // remembers food and is still approaching.
            radius = LETTUCE_RADIUS;
            if (member.last_food_position && member.flock_phase == "approach") radius += FOOD_SLACK;
        }
        if (!reaches(*lure, member, radius)) member.forget_attraction();
    }
    // 3. The food memory lapses once the sheep has wandered from it without a lure.
    if (member.last_food_position && !member.flock_target.get()) {
        const engine::Vec3 food = *member.last_food_position, here = member.global_position();
        if (std::fabs(food.y - here.y) > MAX_HEIGHT || flat_distance(food, here) > FOOD_MEMORY_REACH)
            member.last_food_position.reset();
    }
}

// Gate for both matching passes: a sheep that fails it gets no reservation, so attraction()
// returns null for it in this step.
bool OriginalFlock::eligible(const OriginalSheep& member) const {
    return !member.carried() && !member.dead() && !member.sleepy && member.call_time <= 0.0 &&
           !member.dulo_recovery_owner.get() && !member.catapult_motion_owner.get() && !member.seesaw_arc &&
           !restricted(member);
}

bool OriginalFlock::reserved(const engine::Node* attractor) const {
    return std::any_of(reservations.begin(), reservations.end(),
                       [&](const Reservation& r) { return r.lure.get() == attractor; });
}

bool OriginalFlock::holds_reservation(const OriginalSheep& member) const {
    return std::any_of(reservations.begin(), reservations.end(),
                       [&](const Reservation& r) { return r.sheep.get() == &member; });
}

// Runs before the open offer, so a sheep keeps the lure it already follows even when a rival
// stands closer. If two follow the same lure, the one earlier in the member list keeps it and the
// other goes on to the offers.
void OriginalFlock::keep_current_targets() {
    for (const auto& ref : sheep) {
        OriginalSheep* member = ref.get();
        if (!member || !eligible(*member)) continue;
        engine::Node* target = member->flock_target.get();
        const SheepAttractor* lure = SheepItemReceiver::attractor_of(target);
        if (!strong(lure) || reserved(target)) continue;
        // A button is put up for competition again on every think tick.
        if (lure->attractor_kind() == Kind::PRESSURE_BUTTON && member->button_think_due) continue;
        float radius = *lure->scent_strength();
        if (lure->attractor_kind() == Kind::LETTUCE && member->last_food_position && member->flock_phase == "approach")
            radius += FOOD_SLACK;
        if (reaches(*lure, *member, radius)) reservations.push_back({engine::WeakRef<engine::Node>(target), ref});
    }
}

void OriginalFlock::offer_free_attractors() {
    engine::SceneTree* t = tree();
    if (!t) return;
    struct Pair {
        float score;
        engine::Node* lure;
        OriginalSheep* member;
    };
    std::vector<Pair> pairs;
    for (engine::Node* node : t->group_members(SheepAttractor::GROUP)) {
        const SheepAttractor* lure = SheepItemReceiver::attractor_of(node);
        if (!strong(lure) || reserved(node)) continue;
        const Kind kind = lure->attractor_kind();
        const engine::Vec3 scent = lure->scent_position();
        const float strength = *lure->scent_strength();
        for (const auto& ref : sheep) {
            OriginalSheep* member = ref.get();
            if (!member || !eligible(*member) || holds_reservation(*member)) continue;
            const engine::Vec3 here = member->global_position();
            if (kind == Kind::PRESSURE_BUTTON) {
                const auto* current = SheepItemReceiver::attractor_of(member->flock_target.get());
                // Between its think ticks a sheep is offered no button, and one already bound for
                // a button is not drawn to another.
                if (!member->button_think_due) continue;
                if (current && current != lure && current->attractor_kind() == Kind::PRESSURE_BUTTON) continue;
            }
            if (kind == Kind::PERFUME) {
                // can_smell_from() has already decided, so the strength and height limits below
                // are skipped.
                if (!lure->can_smell_from(here)) continue;
                const float d = flat_distance(scent, here);
                pairs.push_back({d * d, node, member});
                continue;
            }
            const bool bush = kind == Kind::BUSH || node->is_in_group(BUSHES_GROUP);
            // A sheep that remembers food judges lures from the food's position, except buttons
            // and bushes. If it stands 3 away from a lure and the food lies 1 away from it, the
            // distance part of the score is 1, not 9.
            const engine::Vec3 origin =
                member->last_food_position && kind != Kind::PRESSURE_BUTTON && !bush ? *member->last_food_position : here;
            const float d = flat_distance(scent, origin);
            if (std::fabs(scent.y - origin.y) > MAX_HEIGHT || d > strength) continue;
            // Penalties are in squared distance. With all in reach, a free lettuce 6 away scores
            // 36, a held one 3 away 9 + 36 = 45 and a button 2 away 4 + 72 = 76, so the farthest
            // of them wins.
            float penalty = 0.0f;
            if (kind == Kind::PRESSURE_BUTTON) penalty = BUTTON_PENALTY;
            else if (kind == Kind::LETTUCE && lure->held()) penalty = HELD_LETTUCE_PENALTY;
            pairs.push_back({d * d + penalty, node, member});
        }
    }
    // The lowest scores first; equal scores keep the order in which they were found.
    std::stable_sort(pairs.begin(), pairs.end(), [](const Pair& a, const Pair& b) { return a.score < b.score; });
    // Greedy matching: with scores A-L 1, B-L 2, A-M 4 and B-M 9, A takes L, the next two pairs
    // are skipped because one side is taken, and B gets M.
    for (const Pair& p : pairs) {
        if (reserved(p.lure) || holds_reservation(*p.member)) continue;
        reservations.push_back({engine::WeakRef<engine::Node>(p.lure), engine::WeakRef<OriginalSheep>(p.member)});
    }
}

engine::Node* OriginalFlock::attraction(const OriginalSheep& member) const {
    engine::Node* best = nullptr;
    float best_distance = 0.0f;
    const engine::Vec3 here = member.global_position();
    for (const Reservation& r : reservations) {
        engine::Node* lure = r.lure.get();
        const SheepAttractor* a = SheepItemReceiver::attractor_of(lure);
        if (r.sheep.get() != &member || !a) continue;
        const float d = flat_distance(a->scent_position(), here);
        if (!best || d < best_distance) {
            best = lure;
            best_distance = d;
        }
    }
    return best;
}

// The freed lure is matched again only when the next physics step rebuilds the reservations.
void OriginalFlock::release_attraction(const OriginalSheep& member) {
    std::erase_if(reservations, [&](const Reservation& r) { return r.sheep.get() == &member; });
    release_idle_variant(member);
}

// ------------------------------------------------------------------------------------------------
// [SECTION] idle variants

bool OriginalFlock::claim_idle_variant(OriginalSheep& member) {
    // The token holds only while its owner is alive, awake, not carried, idle and really showing
    // one of the two variant clips. Once any of these fails, the next claimant takes it over, so
    // an owner that does not release it cannot block the others.
    const OriginalSheep* holder = idle_variant_owner.get();
    if (holder && !holder->dead() && !holder->carried() && !holder->sleepy && holder->flock_phase == "idle") {
        const std::string clip = holder->idle_clip();
        if (clip == OriginalSheep::VARIANT_STAND || clip == OriginalSheep::VARIANT_BAH) return holder == &member;
    }
    idle_variant_owner = engine::WeakRef<OriginalSheep>(&member);
    return true;
}

void OriginalFlock::release_idle_variant(const OriginalSheep& member) {
    if (idle_variant_owner.get() == &member) idle_variant_owner.reset();
}

}  // namespace woolbane
