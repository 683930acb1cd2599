#pragma once
// Rafts in a test world: a raft record in world metres (a 3 m square deck, 0.3 m thick, its top on
// the raft's origin), a stand-in for the level's water that answers one zone's flags everywhere (or
// nothing while dry), and a stand-in sheep that reports the anchor a support gives it.
#include <memory>
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/level_environment_contract.h"
#include "contracts/sheep_contract.h"
#include "engine/scene/node.h"
#include "mechanics/original_raft.h"

namespace raft_test {

using engine::Vec3;
using nlohmann::json;
using woolbane::OriginalRaft;

inline constexpr float DECK_HALF = 1.5f;
inline constexpr float DECK_THICKNESS = 0.3f;

inline json raw_point(Vec3 w) { return json::array({w.x * 100.0f, -w.y * 100.0f, -w.z * 100.0f}); }
inline json raw_box(Vec3 lower, Vec3 upper) {
    return {{"min", raw_point(Vec3(lower.x, upper.y, upper.z))}, {"max", raw_point(Vec3(upper.x, lower.y, lower.z))}};
}
inline json raft_record(json extra = json::object()) {
    json record = {{"res", 53},
                   {"boxes", json::array({raw_box(Vec3(-DECK_HALF, -DECK_THICKNESS, -DECK_HALF), Vec3(DECK_HALF, 0, DECK_HALF))})}};
    for (auto& [key, value] : extra.items()) record[key] = value;
    return record;
}

// The level's water: one zone of `flags` everywhere; none while `dry`.
class FakeWater : public engine::Node, public woolbane::LevelEnvironmentContract {
public:
    FakeWater() : engine::Node("LevelEnvironment") { add_to_group(WATER_GROUP); }
    bool over_water(const Vec3&) const override { return !dry; }
    std::optional<woolbane::WaterZone> water_at(const Vec3&) const override {
        if (dry) return std::nullopt;
        woolbane::WaterZone zone;
        zone.flags = flags;
        return zone;
    }
    int64_t flags = 0;
    bool dry = false;
};

class FakeSheep : public engine::Node3D, public woolbane::SheepContract {
public:
    FakeSheep() : engine::Node3D("Sheep") { add_to_group("sheep_targets"); }
    void reset_to_home() override {}
    engine::Node* carried_by() const override { return carrier; }
    bool dead() const override { return lost; }
    Vec3 goal_position() const override { return global_position(); }
    void set_respawn_position(std::optional<Vec3>) override {}
    void stop_voice() override {}
    void set_moving_anchor(engine::Node& support, float radius) override {
        anchor = &support;
        anchor_radius = radius;
    }
    engine::Node* carrier = nullptr;
    bool lost = false;
    engine::Node* anchor = nullptr;
    float anchor_radius = 0.0f;
};

}  // namespace raft_test
