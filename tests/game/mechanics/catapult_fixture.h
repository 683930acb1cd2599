#pragma once
// The catapult's test world: the wolf's flat world with water, the real wolf with a real staged-action
// sequencer and the carry clips, small rocks built from records in world metres, and a guard that
// records the rocks that knock it out.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/rock_crush_target.h"
#include "mechanics/original_small_rock.h"
#include "player/original_item_actions.h"
#include "../player/water_fixture.h"

namespace wolf_test {

using nlohmann::json;
using woolbane::OriginalSmallRock;

// A raw point and box of the data from world ones: x, -y, -z in centimetres.
inline json raw_at(Vec3 w) { return json::array({w.x * 100.0f, -w.y * 100.0f, -w.z * 100.0f}); }
inline json raw_box_of(Vec3 lower, Vec3 upper) {
    return {{"min", raw_at(Vec3(lower.x, upper.y, upper.z))}, {"max", raw_at(Vec3(upper.x, lower.y, lower.z))}};
}

// The recording companions with a real staged-action sequencer.
class CatapultCompanions : public RecordingCompanions {
public:
    woolbane::OriginalItemActions* item_actions() const override { return actions; }
    bool actions_busy() const override { return actions && actions->busy(); }
    woolbane::OriginalItemActions* actions = nullptr;
};

// A guard as a falling rock sees it.
class CrushedGuard : public Node3D, public woolbane::RockCrushTarget {
public:
    CrushedGuard() : Node3D("Guard") { add_to_group("dulo_guards"); }
    bool on_rock_crush(engine::Node* rock) override {
        hits.push_back(rock);
        return true;
    }
    std::vector<engine::Node*> hits;
};

class CatapultWorld : public WaterWorld {
protected:
    void SetUp() override {
        WaterWorld::SetUp();
        add_floor();
    }
    static std::vector<std::pair<std::string, float>> carry_clips() {
        return {{"sheep_lift", 0.5f},        {"sheep_lift_end", 0.3f},   {"sheep_drop", 0.5f},
                {"sheep_drop_end", 0.3f},    {"sheep_carry_idle", 1.0f}, {"sheep_carry_walk", 0.8f},
                {"sheep_carry_fall", 0.5f},  {"placement_refused", 0.4f}, {"catapult_turn", 1.0f}};
    }
    // The wolf at `at`, facing +z, with a real sequencer.
    void add_staged_wolf(Vec3 at = Vec3(0, 0.01f, 0)) {
        auto made = std::make_unique<CatapultCompanions>();
        staged = made.get();
        add_wolf(at, test_clips(0.3f, carry_clips()));
        wolf->set_companions(std::move(made));
        companions = staged;
        staged->actions = wolf->add_new_child<woolbane::OriginalItemActions>();
        staged->on_cancel = [this] { staged->actions->cancel(); };
        steps(30);
        wolf->set_skeleton_yaw(0.0f);
    }
    // A rock 0.4 m wide and 0.3 m high standing on its origin.
    static json rock_record() { return {{"res", 65}, {"boxes", json::array({raw_box_of(Vec3(-0.2f, 0, -0.2f), Vec3(0.2f, 0.3f, 0.2f))})}}; }
    OriginalSmallRock* add_rock(Vec3 at, const json& record = rock_record()) {
        auto made = std::make_unique<OriginalSmallRock>();
        made->apply_settings({{"definition", record}});
        auto* rock = static_cast<OriginalSmallRock*>(scene->add_child(std::move(made)));
        rock->set_global_position(at);
        steps(2);   // homed on the ground
        return rock;
    }
    CrushedGuard* add_guard(Vec3 at) {
        auto* guard = static_cast<CrushedGuard*>(scene->add_child(std::make_unique<CrushedGuard>()));
        guard->set_global_position(at);
        return guard;
    }
    CatapultCompanions* staged = nullptr;
};

}  // namespace wolf_test
