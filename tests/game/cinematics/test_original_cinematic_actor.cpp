// The model actor: building rigged and static models from a folder, sampling clips at a time
// (looping and held), the idle loop, collision boxes switched with the cinematic visibility, and
// creation through the model scene.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include <nlohmann/json.hpp>

#include "game/cinematics_classes.h"
#include "models/original_cinematic_actor.h"
#include "engine/core/log.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/scene_tree.h"
#include "player/tovik_run_data.h"
#include "data/game_space.h"
#include "model_folder_fixture.h"

namespace {

using engine::Quat;
using engine::Vec3;
using woolbane::GameSpace;
using woolbane::OriginalCinematicActor;
using woolbane::TovikRunData;

Quat turn_about_y(float degrees) {
    return engine::math::basis_to_quat(engine::math::basis_from_axis_angle({0, 1, 0}, engine::math::deg_to_rad(degrees)));
}

bool same_rotation(const Quat& a, const Quat& b) { return std::fabs(glm::dot(a, b)) > 1.0f - 1e-5f; }

class RiggedActor : public ::testing::Test {
protected:
    void SetUp() override {
        dir = model_fixture::make_folder(temp, "three_joint_rig", 3);
        actor = OriginalCinematicActor::create_from_directory(dir);
        ASSERT_TRUE(actor->build());
    }
    testing_support::TempDir temp;
    std::string dir;
    std::unique_ptr<OriginalCinematicActor> actor;
};

TEST_F(RiggedActor, BuildsSkeletonFromTheRigWithJointsAtRest) {
    ASSERT_NE(actor->skeleton, nullptr);
    ASSERT_EQ(actor->skeleton->joint_count(), 3);
    EXPECT_EQ(actor->skeleton->joint_name(2), "joint_02");
    EXPECT_EQ(actor->skeleton->joint_parent(2), 1);
    EXPECT_EQ(actor->skeleton->joint_rest(1).origin, Vec3(0, 0, 1));
    EXPECT_EQ(actor->skeleton->joint_pose_position(1), Vec3(0, 0, 1));
    ASSERT_NE(actor->legacy_skin, nullptr);
    EXPECT_TRUE(actor->legacy_skin->is_set_up());
    ASSERT_NE(actor->visual(), nullptr);
    EXPECT_EQ(actor->visual()->name(), "Visual");
    EXPECT_EQ(actor->visual()->parent(), actor->skeleton);
    ASSERT_NE(actor->animation_player, nullptr);
    EXPECT_DOUBLE_EQ(actor->rig().animations.at("bend").duration, 2.0);
}

struct SampleCase {
    const char* clip;
    double time;
    bool looping;
    float expected_degrees;   // joint_01 about y
};

TEST_F(RiggedActor, SamplesAClipAtATimeLoopingOrHeldAtTheEnd) {
    const SampleCase cases[] = {
        {"bend", 1.0, false, 45.0f},   // inside the clip
        {"bend", 5.0, false, 90.0f},   // held at its end
        {"bend", 3.0, true, 45.0f},    // wrapped by the 2 s length
        {"bend", 4.0, true, 0.0f},     // a whole number of cycles is the start
        {"bend", -0.5, true, 67.5f},   // negative times wrap forward
        {"bend", 0.5, false, 22.5f},
        {"flat", 1.0, false, 0.0f},    // a clip of length 0 is always sampled at 0
        {"flat", 1.0, true, 0.0f},
    };
    for (const SampleCase& c : cases) {
        actor->sample_animation(c.clip, c.time, c.looping);
        EXPECT_TRUE(same_rotation(actor->skeleton->joint_pose_rotation(1), turn_about_y(c.expected_degrees)))
            << c.clip << " at " << c.time << (c.looping ? " looping" : " held");
        // The skin follows every sample: joint 1's matrix is the mirrored pose rotation.
        const engine::Basis expected = GameSpace::EXPORT_TO_WORLD * engine::math::quat_to_basis(turn_about_y(c.expected_degrees));
        EXPECT_TRUE(actor->legacy_skin->last_matrices[1].is_equal_approx(
            engine::Transform(expected, GameSpace::from_export(Vec3(0, 1, 1))), 1e-4f));
    }
}

TEST_F(RiggedActor, UnknownClipLeavesThePoseAlone) {
    actor->sample_animation("bend", 1.0);
    actor->sample_animation("no_such_clip", 2.0);
    EXPECT_TRUE(same_rotation(actor->skeleton->joint_pose_rotation(1), turn_about_y(45)));
    EXPECT_EQ(actor->animation_player->current_clip(), "bend");
    actor->sample_animation("still", 0.2);
    EXPECT_EQ(actor->animation_player->current_clip(), "still");
}

TEST_F(RiggedActor, IdleLoopAdvancesWithFramesAndStopsWhenCleared) {
    engine::SceneTree tree;
    auto* node = static_cast<OriginalCinematicActor*>(tree.root()->add_child(std::move(actor)));
    node->idle("bend");
    EXPECT_DOUBLE_EQ(node->idle_time, 0.0);
    tree.advance(0.5);
    tree.advance(0.5);
    EXPECT_NEAR(node->idle_time, 1.0, 1e-9);
    EXPECT_TRUE(same_rotation(node->skeleton->joint_pose_rotation(1), turn_about_y(45)));

    node->idle_speed = 2.0;
    node->idle("bend");   // restarts at 0, keeps the speed
    tree.advance(0.75);   // 1.5 s into the loop
    EXPECT_TRUE(same_rotation(node->skeleton->joint_pose_rotation(1), turn_about_y(67.5f)));

    node->idle_clip.clear();
    tree.advance(0.5);
    EXPECT_TRUE(same_rotation(node->skeleton->joint_pose_rotation(1), turn_about_y(67.5f)));
}

TEST(StaticActor, BuildsOneSwitchedOffBoxBodyPerValidCollisionBox) {
    testing_support::TempDir temp;
    const std::string dir = model_fixture::make_folder(temp, "static_crate", 0);
    engine::LogCapture log;
    auto actor = OriginalCinematicActor::create_from_directory(dir);
    ASSERT_TRUE(actor->build());
    EXPECT_TRUE(actor->is_static());
    EXPECT_EQ(actor->skeleton, nullptr);
    EXPECT_EQ(actor->legacy_skin, nullptr);
    ASSERT_NE(actor->visual(), nullptr);

    // The third box has no volume: skipped with a warning naming the file and the box.
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "collision_boxes[2]"));
    ASSERT_EQ(actor->collision_bodies().size(), 2u);
    struct Expected { Vec3 centre, half; };
    const Expected expected[] = {{{0, 0.5f, 0}, {0.5f, 0.5f, 0.25f}}, {{1.5f, 0.25f, -0.5f}, {0.5f, 0.25f, 0.5f}}};
    for (size_t i = 0; i < 2; ++i) {
        const engine::StaticBody* body = actor->collision_bodies()[i];
        EXPECT_TRUE(glm::all(glm::epsilonEqual(body->position(), expected[i].centre, 1e-5f))) << "box " << i;
        ASSERT_EQ(body->shape_count(), 1);
        EXPECT_TRUE(glm::all(glm::epsilonEqual(body->shape_entry(0).shape->half_extents(), expected[i].half, 1e-5f)));
        EXPECT_TRUE(body->is_shape_disabled(0));
    }

    // In a scene the boxes follow the cinematic visibility at the end of the frame.
    engine::SceneTree tree;
    auto* node = static_cast<OriginalCinematicActor*>(tree.root()->add_child(std::move(actor)));
    auto boxes_solid = [&](bool solid) {
        for (auto* body : node->collision_bodies())
            if (body->is_shape_disabled(0) == solid) return false;
        return true;
    };
    node->movie_visibility(true);
    EXPECT_TRUE(node->movie_shown);
    EXPECT_TRUE(node->visible());
    EXPECT_TRUE(boxes_solid(false)) << "not before the end of the frame";
    tree.advance(1.0 / 60.0);
    EXPECT_TRUE(boxes_solid(true));
    node->movie_visibility(true);   // no change
    tree.advance(1.0 / 60.0);
    EXPECT_TRUE(boxes_solid(true));
    node->movie_visibility(false);
    EXPECT_FALSE(node->visible());
    tree.advance(1.0 / 60.0);
    EXPECT_TRUE(boxes_solid(false));
    // Shown and hidden again within one frame ends passable.
    node->movie_visibility(true);
    node->movie_visibility(false);
    tree.advance(1.0 / 60.0);
    EXPECT_TRUE(boxes_solid(false));

    node->sample_animation("anything", 1.0);   // a static model has nothing to pose
}

TEST(ActorFailures, AFolderWithoutARigBuildsNothingAndSaysWhichFile) {
    testing_support::TempDir temp;
    if (engine::ResourceFS::initialized()) engine::ResourceFS::shutdown();
    engine::LogCapture log;
    auto actor = OriginalCinematicActor::create_from_directory(temp.file("missing_model"));
    EXPECT_FALSE(actor->build());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "missing_model/worn_data.json"));
    EXPECT_EQ(actor->child_count(), 0);
    actor->sample_animation("bend", 1.0);
    actor->idle("bend");
}

TEST(ActorFailures, ARigOfMoreJointsThanThePaletteKeepsItsSkeletonButIsNotSkinned) {
    testing_support::TempDir temp;
    const std::string dir = model_fixture::make_folder(temp, "three_joint_rig", 3);
    nlohmann::json rig = {{"joints", nlohmann::json::array()}};
    for (int j = 0; j < 33; ++j) rig["joints"].push_back({{"parent", j - 1}, {"offset", {0, 0.1, 0}}});
    std::ofstream(dir + "/worn_data.json") << rig.dump();
    engine::LogCapture log;
    auto actor = OriginalCinematicActor::create_from_directory(dir);
    ASSERT_TRUE(actor->build());
    EXPECT_EQ(actor->skeleton->joint_count(), 33);
    EXPECT_FALSE(actor->legacy_skin->is_set_up());
    EXPECT_FALSE(actor->visual()->visible());
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "33 joints"));
    actor->sample_animation("bend", 1.0);   // poses the skeleton; the refused skin stays untouched
    EXPECT_TRUE(actor->legacy_skin->palette().empty());
}

// A model folder is read once while the resources stay mounted as they are: every actor of the folder
// shares its rig, mesh and clips, and only the skinned models' materials are each actor's own.
TEST(SharedModels, ActorsOfOneFolderShareItsRigMeshAndClips) {
    testing_support::TempDir temp;
    model_fixture::make_folder(temp, "three_joint_rig", 3);
    model_fixture::make_folder(temp, "static_crate", 0);
    ASSERT_TRUE(engine::ResourceFS::init(temp.path()));
    auto a = OriginalCinematicActor::create_from_directory("three_joint_rig");
    auto b = OriginalCinematicActor::create_from_directory("three_joint_rig");
    ASSERT_TRUE(a->build() && b->build());
    EXPECT_EQ(&a->rig(), &b->rig());
    EXPECT_EQ(a->animation_player->library(), b->animation_player->library());
    ASSERT_TRUE(a->legacy_skin && b->legacy_skin);
    EXPECT_NE(a->legacy_skin->materials[0], b->legacy_skin->materials[0]);
    auto crate_a = OriginalCinematicActor::create_from_directory("static_crate");
    auto crate_b = OriginalCinematicActor::create_from_directory("static_crate");
    ASSERT_TRUE(crate_a->build() && crate_b->build());
    EXPECT_EQ(crate_a->visual()->mesh(), crate_b->visual()->mesh());

    // The rig file changing on disk is not read again until the resources are mounted anew.
    std::ofstream(temp.file("three_joint_rig/worn_data.json")) << R"({"joints": [{"parent": -1, "offset": [0, 0, 0]}]})";
    auto c = OriginalCinematicActor::create_from_directory("three_joint_rig");
    ASSERT_TRUE(c->build());
    EXPECT_EQ(&c->rig(), &a->rig());
    ASSERT_TRUE(engine::ResourceFS::init(temp.path()));
    auto d = OriginalCinematicActor::create_from_directory("three_joint_rig");
    ASSERT_TRUE(d->build());
    EXPECT_EQ(d->rig().joints.size(), 1u);
    EXPECT_EQ(a->rig().joints.size(), 3u);   // the earlier actors keep the rig they were built from
    engine::ResourceFS::shutdown();
}

TEST(ModelScene, LevelsMakeTheActorFromTheFoldersWornScene) {
    testing_support::TempDir temp;
    const std::string dir = model_fixture::make_folder(temp, "three_joint_rig", 3);
    namespace fs = std::filesystem;
    fs::create_directories(temp.file("content/assets/models"));
    fs::rename(dir, temp.file("content/assets/models/rig"));
    std::ofstream(temp.file("content/assets/models/rig/worn.scene.json"))
        << R"({"type": "OriginalCinematicActor", "name": "Rig", "settings": {"asset_directory": "assets/models/rig", "idle_clip": "bend"}})";
    fs::create_directories(temp.file("content/assets/models/bare"));
    fs::copy_file(temp.file("content/assets/models/rig/worn_data.json"), temp.file("content/assets/models/bare/worn_data.json"));

    woolbane::register_cinematics_classes(engine::ClassRegistry::instance());
    ASSERT_TRUE(engine::ResourceFS::init(temp.file("content")));
    auto made = OriginalCinematicActor::instantiate_model("assets/models/rig/worn");
    auto* actor = dynamic_cast<OriginalCinematicActor*>(made.get());
    ASSERT_NE(actor, nullptr);
    EXPECT_EQ(actor->name(), "Rig");
    EXPECT_EQ(actor->asset_directory, "assets/models/rig");
    EXPECT_EQ(actor->idle_clip, "bend");
    {
        engine::SceneTree tree;
        tree.root()->add_child(std::move(made));   // attaching builds it
        EXPECT_TRUE(actor->is_built());
        ASSERT_NE(actor->skeleton, nullptr);
        EXPECT_TRUE(actor->legacy_skin->is_set_up());
    }

    // A folder without a model scene still gets an actor for the folder.
    auto bare = OriginalCinematicActor::instantiate_model("assets/models/bare/worn");
    auto* bare_actor = dynamic_cast<OriginalCinematicActor*>(bare.get());
    ASSERT_NE(bare_actor, nullptr);
    EXPECT_EQ(bare_actor->asset_directory, "assets/models/bare");
    engine::ResourceFS::shutdown();
}

// The demo content's wolf carries the clips the wolf's states play, in its rig and clip library alike.
TEST(DemoModels, WolfSheepAndCrateLoadWithTheirClips) {
    if (engine::ResourceFS::initialized()) engine::ResourceFS::shutdown();
    auto wolf = OriginalCinematicActor::create_from_directory("assets/models/tovik_wolf");
    ASSERT_TRUE(wolf->build());
    ASSERT_TRUE(wolf->legacy_skin && wolf->animation_player);
    EXPECT_TRUE(wolf->legacy_skin->is_set_up());
    EXPECT_GT(wolf->skeleton->joint_count(), 18);   // joint 18 holds items
    // The clips the wolf's states and idles play, in the rig, the clip library and the run data.
    const char* const wolf_clips[] = {"idle", "walk", "sneak", "run", "run_start", "run_stop", "run_crash", "run_recover",
                                      "jump_start", "jump", "double_jump", "jump_apex", "fall", "land", "land_move",
                                      "idle_stand1", "idle_stand2", "idle_stand3", "idle_stand5", "held_item_idle",
                                      "held_item_fidget", "flute_fidget", "rocket_idle"};
    for (const char* clip : wolf_clips) {
        ASSERT_NE(wolf->rig().clip(clip), nullptr) << clip;
        EXPECT_NEAR(wolf->animation_player->clip_length(clip), wolf->rig().clip(clip)->duration, 1e-6) << clip;
    }
    ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
    const TovikRunData run = TovikRunData::assemble();
    for (const char* clip : wolf_clips) {
        ASSERT_NE(run.clip(clip), nullptr) << clip;
        EXPECT_NEAR(run.clip(clip)->duration, wolf->rig().clip(clip)->duration, 1e-6) << clip;
    }
    engine::ResourceFS::shutdown();
    auto sheep = OriginalCinematicActor::create_from_directory("assets/models/sheep");
    ASSERT_TRUE(sheep->build());
    ASSERT_TRUE(sheep->legacy_skin && sheep->animation_player);
    EXPECT_TRUE(sheep->legacy_skin->is_set_up());
    EXPECT_TRUE(sheep->animation_player->has_clip("walk1"));
    auto crate = OriginalCinematicActor::create_from_directory("assets/models/crate");
    ASSERT_TRUE(crate->build());
    EXPECT_TRUE(crate->is_static());
    EXPECT_EQ(crate->collision_bodies().size(), 1u);
}

}  // namespace
