#pragma once
// OriginalFlock: the one coordinator of a level's sheep, the node "Flock" under the level root,
// attached after every entity. Once per physics step, before any sheep moves, it decides what no
// single sheep can decide alone: which sheep follows which lure (each lure to at most one sheep and
// each sheep to at most one lure), which pen sheep is away from the guard's pen (only one may be, and
// while it is the others inside the pen are restricted), and which sheep may play a rare idle
// variant. It also gives each member its walking speed, its idle clip and a staggered once-a-second
// think tick for pressure buttons.
//
// [SECTION] start            the guard and the members
// [SECTION] physics step     think ticks, the outside sheep, upkeep, keeping and offering lures, matching
// [SECTION] idle variants    the token
#include <vector>

#include "contracts/flock_contract.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"

namespace woolbane {

class OriginalDulo;
class OriginalSheep;
class SheepAttractor;

class OriginalFlock : public engine::Node, public FlockContract {
public:
    static constexpr const char* TYPE_NAME = "OriginalFlock";
    static constexpr const char* GUARDS_GROUP = "dulo_guards";
    static constexpr const char* SHEEP_GROUP = "sheep_targets";
    static constexpr const char* BUSHES_GROUP = "bushes";
    static constexpr float MEMBER_SPEED = 2.5f;
    static constexpr const char* PEN_IDLE = "stand1";
    static constexpr const char* FIELD_IDLE = "stand3";
    static constexpr double THINK_PERIOD = 1.0;
    static constexpr double THINK_STAGGER = 1.0 / 60.0;   // one physics frame between members
    static constexpr float LETTUCE_RADIUS = 6.0f;
    static constexpr float FOOD_SLACK = 0.9f;            // a lettuce's extra reach while approaching from food
    static constexpr float MAX_HEIGHT = 1.5f;
    static constexpr float FOOD_MEMORY_REACH = 1.0f;     // x/z; the food memory lapses farther away
    static constexpr float BUTTON_PENALTY = 72.0f;
    static constexpr float HELD_LETTUCE_PENALTY = 36.0f;

    explicit OriginalFlock(std::string name = NODE_NAME);
    const char* type_name() const override { return TYPE_NAME; }

    // --- fields ---
    std::vector<engine::WeakRef<OriginalSheep>> sheep;
    engine::WeakRef<OriginalDulo> guard;
    engine::WeakRef<OriginalSheep> outside_sheep;
    // This step's matching, in the order it was made: a lure and the sheep it is reserved for.
    struct Reservation {
        engine::WeakRef<engine::Node> lure;
        engine::WeakRef<OriginalSheep> sheep;
    };
    std::vector<Reservation> reservations;
    engine::WeakRef<OriginalSheep> idle_variant_owner;

    // --- FlockContract ---
    engine::Node* guard_node() const override;
    bool guard_chasing() const override;
    std::vector<engine::Node*> members() const override;
    engine::Node* outside_sheep_node() const override;
    bool restricted(const engine::Node& sheep) const override;

    // The pen: the guard's "orange" boxes; inside means the box test with height. No guard, no pen.
    bool in_pen(const engine::Vec3& point) const;
    // The lure reserved for the sheep this step (the nearest in x/z should it hold several), or none.
    engine::Node* attraction(const OriginalSheep& sheep) const;
    void release_attraction(const OriginalSheep& sheep);
    // [SECTION] idle variants
    bool claim_idle_variant(OriginalSheep& sheep);
    void release_idle_variant(const OriginalSheep& sheep);

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;

private:
    void start();
    void step_think_ticks(double delta);
    void find_outside_sheep();
    void upkeep(OriginalSheep& member);
    bool eligible(const OriginalSheep& member) const;
    bool reserved(const engine::Node* attractor) const;
    bool holds_reservation(const OriginalSheep& member) const;
    void keep_current_targets();
    void offer_free_attractors();
    // Whether a lure at its strength reaches the sheep (perfumes by smell), with the lettuce's slack.
    static bool reaches(const SheepAttractor& lure, const OriginalSheep& member, float radius);

    bool started_ = false;
};

}  // namespace woolbane
