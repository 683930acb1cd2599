// The frozen river with a stand-in frozen wolf, real sliding ice floes and a crane model whose clips
// last 0.5 s each: the file it needs, the floes it lets in and their drift, the queue at a node, the
// cinematic lock, the crane's cycle for the wolf and for a floe, and the respawn at any point of it.
#include <cmath>
#include <filesystem>
#include <fstream>

#include "cinematics/camera_shot_maker.h"
#include "contracts/camera_shot_factory.h"
#include "contracts/frozen_cargo.h"
#include "text/game_localization.h"
#include "engine/core/log.h"
#include "engine/io/resource_fs.h"
#include "engine/render/skeleton.h"
#include "mechanics/original_frozen_river.h"
#include "mechanics/original_sliding_ice.h"
#include "models/model_rig.h"
#include "models/original_cinematic_actor.h"
#include "support/test_paths.h"
#include "../levels/wolf_contract_stub.h"
#include "seesaw_fixture.h"

namespace wolf_test {
namespace {

using woolbane::FrozenRiverRecord;
using woolbane::OriginalCinematicActor;
using woolbane::OriginalFrozenRiver;
using woolbane::OriginalSlidingIce;

constexpr double CLIP_S = 0.5;
constexpr const char* CRANE_DIR = "assets/models/crane";
const Vec3 CRANE_AT(20, 0, -10);

// The frozen wolf as the river sees it: its lock, its respawn and its water mode's two calls.
class FakeFrozenWolf : public CharacterBody, public woolbane::WolfContractStub, public woolbane::FrozenCargo {
public:
    FakeFrozenWolf() : CharacterBody("Player") { add_to_group(woolbane::WolfContract::GROUP); }
    void update_frozen_attachment() override { ++attachments; }
    void begin_frozen_shore() override { ++shores; }
    int attachments = 0, shores = 0;
};

// A crane of 14 joints whose joint 13 hangs 5 m above and 2 m in front of its origin.
void write_crane(const std::string& root) {
    woolbane::ModelRig rig;
    for (int j = 0; j < 14; ++j) rig.joints.push_back({-1, j == 13 ? Vec3(0, 5, 2) : Vec3(0.0f)});
    for (const char* name : {"stand", "catch", "catch1", "move3", "put3", "put3a", "back3", "move", "put", "put1", "back"}) {
        woolbane::RigClip c;
        c.duration = CLIP_S;
        rig.animations[name] = c;
    }
    woolbane::RigSurface surface;
    surface.verts = {Vec3(0.0f), Vec3(1, 0, 0), Vec3(0, 1, 0)};
    surface.bones = {0, 0, 0};
    rig.surfaces["arm"] = surface;
    std::filesystem::create_directories(root + "/" + CRANE_DIR);
    std::ofstream(root + "/" + CRANE_DIR + "/worn_data.json") << woolbane::ModelRig::to_json(rig).dump();
}

// Five nodes 20 m apart along -z from the origin; the water over x -5..5, z -85..5, its top at y = 0.
json river_file(json floes = json::array({11, 12, 13})) {
    json nodes = json::array();
    for (int i = 0; i < 5; ++i) nodes.push_back(raw(Vec3(0, -1, -20.0f * i)));
    return {{"crane", {{"res", 7}}},
            {"floes", std::move(floes)},
            {"water", json::array({raw_box(Vec3(-5, -10, -85), Vec3(5, 0, 5))})},
            {"trajectory", std::move(nodes)}};
}

class River : public WolfWorld {
protected:
    void SetUp() override {
        WolfWorld::SetUp();
        write_crane(content_.path());
        ASSERT_TRUE(ResourceFS::init(content_.path()));
        add_box(Vec3(20, -0.5f, -10), Vec3(8, 0.5f, 8), "Shore");
        wolf = static_cast<FakeFrozenWolf*>(scene->add_child(std::make_unique<FakeFrozenWolf>()));
        wolf->set_collision_layer(5);
        wolf->set_collision_mask(7);
        wolf->set_global_position(Vec3(0, -1, 30));   // out of the water
    }
    OriginalFrozenRiver* add_river(const json& file = river_file()) {
        auto crane_model = OriginalCinematicActor::create_from_directory(CRANE_DIR);
        crane_model->set_name("Crane_7");
        crane_model->set_position(CRANE_AT);
        crane = static_cast<OriginalCinematicActor*>(scene->add_child(std::move(crane_model)));
        for (int res : {11, 12, 13}) {
            auto made = std::make_unique<OriginalSlidingIce>();
            made->apply_settings({{"definition", {{"res", 79}, {"boxes", json::array({raw_box(Vec3(-0.5f, 0, -0.5f), Vec3(0.5f, 1, 0.5f))})}}}});
            made->set_name("SlidingIceCube_" + std::to_string(res));
            made->set_position(Vec3(-20.0f - 3.0f * float(res - 11), 0.01f, 20));
            floes.push_back(static_cast<OriginalSlidingIce*>(scene->add_child(std::move(made))));
        }
        auto made = std::make_unique<OriginalFrozenRiver>();
        made->apply_settings({{"data", file}, {"sounds", json::object()}});
        river = static_cast<OriginalFrozenRiver*>(scene->add_child(std::move(made)));
        steps(1);
        return river;
    }
    // A frozen wolf put in the water at `at` and handed over as its water mode does.
    bool freeze_at(Vec3 at) {
        wolf->set_global_position(at);
        return river->register_actor(*wolf);
    }
    static int seconds(double s) { return int(std::lround(s * 60.0)); }
    Vec3 hook() const { return (crane->skeleton->global_transform() * crane->skeleton->joint_global_pose(13)).origin; }

    testing_support::TempDir content_;
    FakeFrozenWolf* wolf = nullptr;
    OriginalCinematicActor* crane = nullptr;
    std::vector<OriginalSlidingIce*> floes;
    OriginalFrozenRiver* river = nullptr;
};

float yaw_of(const Node3D& n) {
    const Vec3 x = n.basis()[0];
    return std::atan2(-x.z, x.x);
}

// Mended: without a water box, a node or its crane the river cannot carry anything; it says so once,
// takes nobody and lets no floe in.
TEST_F(River, WithoutWaterNodesOrCraneItWarnsOnceAndCarriesNothing) {
    struct Case {
        const char* what;
        const char* key;
        json value;
    };
    const Case cases[] = {
        {"no water", "water", json::array()},
        {"no nodes", "trajectory", json::array()},
        {"no crane record", "crane", nullptr},
        {"no crane under the level", "crane", {{"res", 8}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        json file = river_file();
        if (c.value.is_null()) file.erase(c.key);
        else file[c.key] = c.value;
        LogCapture log;
        add_river(file);
        int river_warnings = 0;
        for (const auto& line : log.lines()) river_warnings += line.text.find("frozen_river.json") != std::string::npos;
        EXPECT_EQ(river_warnings, 1);
        EXPECT_TRUE(log.contains(LogLevel::Warning, c.key));
        EXPECT_FALSE(freeze_at(Vec3(0, -1, 0)));
        steps(seconds(11));
        for (OriginalSlidingIce* floe : floes) EXPECT_FALSE(floe->visible());
        for (Node* n : std::vector<Node*>{river, crane, floes[0], floes[1], floes[2]}) n->queue_free();
        floes.clear();
        steps(1);
    }
}

TEST_F(River, AFloeComesEveryTenSecondsAndDriftsTurningDownstream) {
    add_river();
    for (OriginalSlidingIce* floe : floes) EXPECT_FALSE(floe->visible());
    steps(seconds(10) - 2);
    EXPECT_FALSE(floes[0]->visible());
    steps(2);
    ASSERT_TRUE(floes[0]->visible()) << "past 10 s the first floe comes in";
    EXPECT_TRUE(river->owns(*floes[0]));
    EXPECT_FALSE(floes[0]->is_physics_processing());
    EXPECT_FALSE(floes[0]->is_shape_disabled(0));
    const Vec3 start = floes[0]->global_position();
    EXPECT_NEAR(start.x, 0.0f, 1e-4f);
    EXPECT_NEAR(start.y, -1.1f, 1e-3f) << "1.1 m under the water line";
    EXPECT_NEAR(start.z, 0.0f, 0.06f) << "and has drifted a step or two";
    // Refused: a floe already carried, and anything out of the water.
    EXPECT_FALSE(river->register_actor(*floes[0]));
    EXPECT_FALSE(freeze_at(Vec3(10, -1, 0)));
    const float yaw = yaw_of(*floes[0]);
    steps(60);
    EXPECT_NEAR(start.z - floes[0]->global_position().z, 1.5f, 0.01f) << "1.5 m/s toward the next node";
    EXPECT_NEAR(engine::math::wrap_angle(yaw_of(*floes[0]) - yaw), glm::radians(42.1875f), 1e-3f);
    steps(seconds(10));
    EXPECT_TRUE(floes[1]->visible()) << "the next one, ten seconds later";
    EXPECT_FALSE(floes[2]->visible());
}

TEST_F(River, ActorsQueueAtANodeAndWaitForTheCraneAndTheLockStopsTheRiver) {
    json file = river_file(json::array());
    file["trajectory"] = json::array({raw(Vec3(0, -1, 0)), raw(Vec3(0, -1, -2)), raw(Vec3(0, -1, -4))});
    add_river(file);
    ASSERT_TRUE(freeze_at(Vec3(0, -1, -4)));   // at the last node: the crane takes it at once
    auto* ahead = scene->add_new_child<Node3D>("Ahead");
    ahead->set_global_position(Vec3(0, -1, -3.6f));
    auto* behind = scene->add_new_child<Node3D>("Behind");
    behind->set_global_position(Vec3(0, -1, 0.2f));
    ASSERT_TRUE(river->register_actor(*ahead));
    ASSERT_TRUE(river->register_actor(*behind));
    steps(seconds(2));
    EXPECT_EQ(river->crane_cargo.get(), wolf);
    EXPECT_NEAR(ahead->global_position().z, -3.6f, 1e-4f) << "waits at the last node while the crane has the wolf";
    EXPECT_NEAR(behind->global_position().z, -1.5f, 0.03f) << "stops within 0.5 m of its node: the next is taken";
    steps(seconds(6 * CLIP_S) - seconds(2) + 2);
    EXPECT_EQ(river->crane_cargo.get(), ahead) << "the crane's next cargo";
    EXPECT_NEAR(behind->global_position().z, -1.5f, 0.03f);
    // A cinematic holding the wolf's controls stops everything, floes included.
    wolf->locked = true;
    const double timer = river->floe_timer;
    const double crane_time = river->crane_time;
    steps(30);
    EXPECT_EQ(river->floe_timer, timer);
    EXPECT_EQ(river->crane_time, crane_time);
}

TEST_F(River, TheCraneLiftsTheWolfOntoTheShoreAndFreesItAtTheEndOfItsCycle) {
    // With the camera assists on, the crane's shot holds while it has the wolf.
    woolbane::CameraShotFactory::install(&woolbane::CameraShotMaker::make);
    woolbane::GameLocalization::camera_assists_enabled();   // read the settings first, then switch them on
    woolbane::GameLocalization::camera_assists = true;
    json file = river_file();
    file["crane_camera"] = {{"eye", raw(Vec3(25, 6, -2))}, {"rotation", {300, 200, 0}}, {"focal", 400}};
    add_river(file);
    ASSERT_TRUE(freeze_at(Vec3(0, -1, -2)));   // heading for node 1
    EXPECT_TRUE(river->owns(*wolf));
    const float yaw = wolf->skeleton;
    steps(60);
    EXPECT_NEAR(wolf->skeleton - yaw, glm::radians(42.1875f), 1e-3f) << "its model turns as it drifts";
    EXPECT_NEAR(wolf->global_position().z, -3.5f, 1e-3f);
    // Node to node down to the crane.
    for (int i = 0; i < seconds(60) && !river->crane_cargo.get(); ++i) steps(1);
    ASSERT_EQ(river->crane_cargo.get(), wolf);
    EXPECT_LT(glm::length(wolf->global_position() - Vec3(0, -1, -80)), 0.5f + 1e-3f);
    EXPECT_TRUE(wolf->locked);
    EXPECT_GT(wolf->attachments, 0);
    EXPECT_NE(river->shot.get(), nullptr) << "the crane's shot opens";
    steps(seconds(CLIP_S) + 1);
    EXPECT_TRUE(river->hook_attached);
    EXPECT_EQ(wolf->collision_layer(), 0u);
    EXPECT_LT(glm::length(wolf->global_position() - hook()), 1e-3f);
    EXPECT_GT(glm::length(hook() - CRANE_AT), 1.0f);
    steps(seconds(3 * CLIP_S));
    EXPECT_FALSE(river->hook_attached);
    EXPECT_LT(glm::length(wolf->global_position() - (CRANE_AT + Vec3(1.4f, 0, -3.16f))), 1e-4f);
    EXPECT_EQ(wolf->shores, 1);
    EXPECT_EQ(wolf->collision_layer(), 5u);
    EXPECT_EQ(wolf->collision_mask(), 7u);
    EXPECT_TRUE(river->owns(*wolf)) << "held until the crane's cycle ends";
    steps(seconds(2 * CLIP_S));
    EXPECT_FALSE(river->owns(*wolf));
    EXPECT_FALSE(wolf->locked);
    EXPECT_FALSE(river->crane_cargo.get());
    EXPECT_EQ(river->shot.get(), nullptr) << "and closes with the cycle";
    woolbane::GameLocalization::camera_assists = false;
    woolbane::CameraShotFactory::install(nullptr);
}

TEST_F(River, AFloeOnTheCraneIsSetDownAsAnOrdinaryIceBlock) {
    add_river();
    // As a release leaves it, at the last node.
    floes[0]->set_global_position(Vec3(0, -1, -80));
    floes[0]->set_shape_disabled(0, false);
    floes[0]->set_visible(true);
    ASSERT_TRUE(river->register_actor(*floes[0]));
    steps(seconds(CLIP_S) + 2);
    EXPECT_EQ(river->crane_cargo.get(), floes[0]);
    EXPECT_NEAR(engine::math::wrap_angle(yaw_of(*floes[0]) - (-341.0f / 4096.0f * engine::TAU)), 0.0f, 1e-3f);
    EXPECT_LT(river->floe_timer, 0.1) << "hooking a floe restarts the timer";
    steps(seconds(3 * CLIP_S));
    const Vec3 at = floes[0]->global_position();
    EXPECT_NEAR(at.x, CRANE_AT.x - 2.79f, 1e-3f);
    EXPECT_NEAR(at.z, CRANE_AT.z - 2.06f, 1e-3f);
    EXPECT_NEAR(floes[0]->home.x, at.x, 1e-3f) << "its new home";
    EXPECT_TRUE(floes[0]->is_physics_processing());
    EXPECT_FALSE(floes[0]->is_shape_disabled(0));
}

// Mended: the saved collision exists only once "catch" has ended; a respawn before that writes none.
TEST_F(River, ARespawnGivesBackWhatTheCraneTookAndLetsAFloeInNext) {
    add_river();
    ASSERT_TRUE(freeze_at(Vec3(0, -1, -80)));
    steps(2);
    ASSERT_EQ(river->crane_cargo.get(), wolf);
    EXPECT_LT(river->crane_time, CLIP_S);
    wolf->respawned().emit();   // during "catch"
    EXPECT_EQ(wolf->collision_layer(), 5u);
    EXPECT_EQ(wolf->collision_mask(), 7u);
    EXPECT_FALSE(wolf->locked);
    EXPECT_FALSE(river->owns(*wolf));
    steps(1);
    EXPECT_TRUE(floes[0]->visible()) << "a floe on the next step";
    // Again, once the hook holds the wolf.
    wolf->respawned().emit();
    ASSERT_TRUE(freeze_at(Vec3(0, -1, -80)));
    steps(seconds(CLIP_S) + 2);
    ASSERT_TRUE(river->hook_attached);
    ASSERT_EQ(wolf->collision_layer(), 0u);
    wolf->respawned().emit();
    EXPECT_EQ(wolf->collision_layer(), 5u);
    EXPECT_EQ(wolf->collision_mask(), 7u);
    EXPECT_FALSE(wolf->locked);
    EXPECT_FALSE(river->crane_cargo.get());
    EXPECT_FALSE(floes[0]->visible()) << "the floes hide again";
}

}  // namespace
}  // namespace wolf_test
