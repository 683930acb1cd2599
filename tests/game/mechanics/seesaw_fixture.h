#pragma once
// Seesaw boards in the wolf's flat test world: a board built from a record in world metres (turned
// into the raw centimetres the data uses), bodies that stand in for sheep, rocks and delivery boxes
// on it, and a manager that records what the board asks it to launch.
#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "contracts/seesaw_manager.h"
#include "contracts/seesaw_rider.h"
#include "engine/core/capped_warnings.h"
#include "mechanics/original_seesaw.h"
#include "../player/wolf_fixture.h"

namespace wolf_test {

using nlohmann::json;
using woolbane::OriginalSeesaw;
using woolbane::SeesawRecord;
using woolbane::SeesawRider;

// A raw point of the data from a world point: x, -y, -z in centimetres.
inline Vec3 raw_point(Vec3 w) { return Vec3(w.x * 100.0f, -w.y * 100.0f, -w.z * 100.0f); }
inline json raw(Vec3 w) { return json::array({w.x * 100.0f, -w.y * 100.0f, -w.z * 100.0f}); }

// A body a test places and moves by hand, reporting what the board did with it.
class FakeRider : public Node3D, public SeesawRider {
public:
    explicit FakeRider(Kind kind) : Node3D("Rider"), kind_(kind) {}
    Kind seesaw_kind() const override { return kind_; }
    bool ignored_by_seesaws() const override { return ignored; }
    Vec3 seesaw_position() const override { return global_position(); }
    Vec3 seesaw_velocity() const override { return velocity; }
    bool seesaw_on_floor() const override { return on_floor; }
    float feet_height() const override { return global_position().y; }
    float landed_speed() const override { return landed; }
    void clear_landed_speed() override { landed = 0.0f; }
    void rest_on_seesaw(Node&) override { ++rests; }
    void launch_from_seesaw(Node&, const std::vector<Vec3>& points, bool rock_impact) override {
        launches.push_back(points);
        rock_impacts.push_back(rock_impact);
    }
    Vec3 velocity{0.0f};
    bool on_floor = true;
    bool ignored = false;
    float landed = 0.0f;
    int rests = 0;
    std::vector<std::vector<Vec3>> launches;
    std::vector<bool> rock_impacts;

private:
    Kind kind_;
};

class FakeManager : public woolbane::SeesawManager {
public:
    bool player_launching() const override { return flying; }
    void launch(Node& actor, const std::vector<Vec3>&) override { launched.push_back(&actor); }
    const json& seesaw_data() const override { return data; }
    bool flying = false;
    json data = json::object();
    std::vector<Node*> launched;
};

class SeesawWorld : public WolfWorld {
protected:
    // A board 4 m long (x from -2 to 2 around the pivot), 1 m wide, its top 0.2 m above the pivot.
    static json board_record(Vec3 pivot = Vec3(0.0f)) {
        return {{"res", 7},
                {"pos", {pivot.x, pivot.y, -pivot.z}},
                {"rot_deg", {0, 0, 0}},
                {"boxes", json::array({raw_box(Vec3(-2, -0.2f, -0.5f), Vec3(2, 0.2f, 0.5f))})},
                {"props", {{"0x20", 1}, {"0x24", 20}, {"0x28", 0}}},
                {"ejection_boxes", json::array({raw_box(Vec3(-6, 2, -1), Vec3(-4, 4, 1)), nullptr})},
                {"trajectories", json::array({json::array({raw(Vec3(0)), raw(Vec3(-3, 5, 0)), raw(Vec3(-6, 0, 0))}),
                                              json::array({raw(Vec3(0)), raw(Vec3(3, 5, 0)), raw(Vec3(6, 0, 0))})})}};
    }
    OriginalSeesaw* add_board(const json& record, Vec3 at = Vec3(0.0f)) {
        engine::CappedWarnings warnings("test");
        auto checked = SeesawRecord::read(record, "test", warnings);
        EXPECT_TRUE(checked.has_value());
        auto made = std::make_unique<OriginalSeesaw>();
        made->definition = *checked;
        board = static_cast<OriginalSeesaw*>(scene->add_child(std::move(made)));
        board->set_global_position(at);
        return board;
    }
    FakeRider* add_rider(SeesawRider::Kind kind, Vec3 at) {
        auto* r = static_cast<FakeRider*>(scene->add_child(std::make_unique<FakeRider>(kind)));
        r->set_global_position(at);
        riders.push_back(r);
        return r;
    }
    // One board step of a physics step's length with the wolf (or none) and the riders.
    void board_step(bool with_wolf = true, double delta = DT) {
        std::vector<Node*> objects(riders.begin(), riders.end());
        board->step(delta, with_wolf ? wolf : nullptr, objects, manager);
    }
    OriginalSeesaw* board = nullptr;
    std::vector<Node*> riders;
    FakeManager manager;
};

}  // namespace wolf_test
