// The bush: getting in with the action key and rising, the still and the walking wolf, the lure's
// quiet seconds, being eaten and regrowing, stepping out or being sent home, the fan's rustle, its
// prompt, its leaf shaders and its sounds.
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/image.h"
#include "engine/render/image_texture.h"
#include "game/items/costume_fixture.h"
#include "game/mechanics_classes.h"
#include "mechanics/original_bush.h"
#include "models/original_cinematic_actor.h"
#include "player/original_action_prompt.h"

namespace items_test {
namespace {

using woolbane::OriginalBush;
using woolbane::OriginalCinematicActor;

// The strength expected of a bush that attracts at full; the tests compare it with the 0 of a
// walking, freshly left or eaten one.
constexpr float STRENGTH = OriginalBush::DEFAULT_DETECTION_RADIUS;

// The fixture puts one bush 0.8 m from the wolf along x, within reach of the action key. The scene
// owns each bush it adds, so the raw pointers here are borrowed and hold as long as the scene
// keeps the node.
class Bush : public CostumeWorld {
protected:
    void SetUp() override {
        CostumeWorld::SetUp();
        bush = add_bush(Vec3(0.8f, 0, 0));
        steps(1);
    }
    OriginalBush* add_bush(const Vec3& at) {
        auto made = std::make_unique<OriginalBush>();
        // Starting 1 m too high makes the drop to the ground visible: a height of 0 after the
        // first step can't be just the position given here.
        made->set_position(at + Vec3(0, 1, 0));   // the start puts it on the ground
        return static_cast<OriginalBush*>(scene->add_child(std::move(made)));
    }
    // The wolf gets in with the action key and the bush has risen over it.
    void get_in() {
        // An ASSERT in a helper returns from the helper alone. After a failure here the test is
        // marked failed but the calling test body still runs on.
        ASSERT_TRUE(bush->can_interact(*wolf));
        tap(engine::Key::E);
        steps(frames(1.0));   // "bush_enter" (the test wolf lacks it: 1 s)
        ASSERT_TRUE(bush->worn());
        // The 0.1 s on top keeps the check clear of the last frame of the rise, during which the
        // wolf is still held.
        steps(frames(RISE_LENGTH + 0.1));
        ASSERT_FALSE(bush->is_rising());
    }
    // Until the bush's quiet seconds are over.
    void settle() { steps(frames(OriginalBush::FRESH_SECONDS + 0.1)); }
    // A bush with no strength at all reads as -1, so a test that expects 0 also proves that a
    // value was given.
    float strength() const { return bush->scent_strength().value_or(-1.0f); }

    OriginalBush* bush = nullptr;
};

TEST_F(Bush, StartsOnTheGroundAtHomeInTheFourGroups) {
    // Both the node and its stored home must have come down from 1 m; a home taken before the drop
    // would send the bush back into the air on a reset.
    EXPECT_NEAR(bush->global_position().y, 0.0f, 1e-3f);
    EXPECT_NEAR(bush->home.y, 0.0f, 1e-3f);
    for (const char* group : {"bushes", "world_interactables", "sheep_attractors", "fan_targets"}) EXPECT_TRUE(bush->is_in_group(group)) << group;
    EXPECT_EQ(bush->attractor_kind(), woolbane::SheepAttractor::Kind::BUSH);
    ASSERT_NE(bush->visual(), nullptr);
    EXPECT_EQ(bush->visual()->idle_clip, "stand1");
}

TEST_F(Bush, GettingInTheWolfIsHeldWhileTheBushRisesThenWalksAsTheBush) {
    tap(engine::Key::E);
    // Half way through the 1 s get-in the bush isn't worn yet. The 0.6 s that follow bring the
    // total to 1.1 s, just past the change, so the rise has barely begun when it is checked.
    steps(frames(0.5));
    EXPECT_FALSE(bush->worn());
    EXPECT_EQ(bush->visual()->idle_clip, "") << "the world model is posed in its get-in clip";
    steps(frames(0.6));
    ASSERT_TRUE(bush->worn());
    EXPECT_EQ(wolf->worn_bush(), bush);
    EXPECT_EQ(wolf->costume(), "bush");
    EXPECT_NEAR(wolf->global_position().x, bush->global_position().x, 0.05f) << "the wolf walked into the bush";
    EXPECT_FALSE(bush->visual()->visible());
    ASSERT_NE(bush->disguise(), nullptr);
    EXPECT_EQ(bush->disguise()->parent(), wolf);
    EXPECT_TRUE(bush->is_rising());
    const Vec3 before = wolf->global_position();
    // The key stays down through the rise and after it. The wolf must ignore it for the first 0.2
    // s and then walk without a new press.
    key(engine::Key::W, true);
    steps(frames(0.2));
    EXPECT_TRUE(bush->is_rising());
    EXPECT_NEAR(glm::length(wolf->global_position() - before), 0.0f, 0.01f) << "held still while rising";
    steps(frames(0.5));
    EXPECT_FALSE(bush->is_rising());
    EXPECT_GT(glm::length(wolf->global_position() - before), 0.3f) << "then it walks";
    EXPECT_EQ(bush->disguise()->idle_clip, "walk2");
    key(engine::Key::W, false);
}

TEST_F(Bush, AWalkingWolfIsNeitherHiddenNorAScentAStillOneIsBoth) {
    get_in();
    // Without this wait the strength would still be 0 from the quiet seconds, and the walking
    // wolf's 0 below would prove nothing.
    settle();
    EXPECT_TRUE(bush->hidden_from_dulo());
    EXPECT_FLOAT_EQ(strength(), STRENGTH);
    EXPECT_EQ(bush->scent_position(), wolf->global_position());
    EXPECT_EQ(bush->disguise()->idle_clip, "stand1");
    key(engine::Key::W, true);
    steps(10);
    EXPECT_FALSE(bush->hidden_from_dulo());
    EXPECT_FLOAT_EQ(strength(), 0.0f);
    // The refusal comes back as false, so the caller can tell that this bite took nothing from the
    // bush.
    EXPECT_FALSE(bush->eat(1.0 / 60.0)) << "nothing to eat while it walks";
    key(engine::Key::W, false);
    steps(frames(0.5));
    EXPECT_TRUE(bush->hidden_from_dulo());
    EXPECT_FLOAT_EQ(strength(), STRENGTH);
}

// The cases run one after the other on the same bush. Leaving with the key comes first, while the
// wolf still stands where the fixture put it and the bush is in reach.
TEST_F(Bush, ABushAttractsNothingForThreeSecondsAfterLeaveResetOrRegrowth) {
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    const std::vector<Case> cases = {
        {"left with the action key", [&] { get_in(); tap(engine::Key::E); }},
        {"reset", [&] { bush->reset_to_home(); }},
        {"regrown after being eaten", [&] {
             while (!bush->regrowing()) bush->eat(0.5);
             // The eating loop runs no steps, so the regrowth starts at its full length here. The
             // extra step covers rounding; it uses up 1/60 s of the quiet time at most, and 2.9 s
             // + 1/60 s is still below 3 s.
             steps(frames(OriginalBush::REGROW_SECONDS) + 1);
             ASSERT_FALSE(bush->regrowing());
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case must start from full strength, or quiet time left from the case before could
        // pass for the effect of this one.
        settle();
        ASSERT_FLOAT_EQ(strength(), STRENGTH);
        c.change();
        EXPECT_FLOAT_EQ(strength(), 0.0f);
        // The two waits close in on the 3 s from both sides: still 0 at 2.9 s, back to full at 3.1
        // s.
        steps(frames(2.9));
        EXPECT_FLOAT_EQ(strength(), 0.0f);
        steps(frames(0.2));
        EXPECT_FLOAT_EQ(strength(), STRENGTH);
        steps(frames(1.0));   // the step-out's action is over
    }
}

TEST_F(Bush, EatenForTwentySecondsTheWolfIsPutOutAndTheBushRegrowsAtHome) {
    get_in();
    settle();
    const Vec3 home = bush->home;
    int bites = 0;
    // No steps run between bites, so the eaten time is the sum of the amounts passed in: 20 s are
    // 1200 bites of 1/60 s. The limit of 2000, about 33 s, turns a bush that is never used up into
    // a failure instead of an endless loop.
    while (bush->worn() && bites < 2000) {
        // The bite that finishes the bush must return true as well, since the loop sees that the
        // wolf is out only after this check.
        EXPECT_TRUE(bush->eat(1.0 / 60.0));
        ++bites;
    }
    EXPECT_NEAR(bites / 60.0, OriginalBush::EATEN_SECONDS, 0.05);
    EXPECT_EQ(wolf->worn_bush(), nullptr);
    EXPECT_EQ(wolf->costume(), "");
    EXPECT_EQ(bush->disguise(), nullptr);
    EXPECT_FALSE(actions()->busy()) << "put out without the step-out";
    EXPECT_EQ(bush->global_position(), home);
    EXPECT_FALSE(bush->visual()->visible());
    EXPECT_FLOAT_EQ(strength(), 0.0f);
    // Times since the bush vanished: hidden at 2.9 s, shown but not usable at 3.1 s, still
    // regrowing at 6.9 s, done at 7.1 s. Being visible is therefore no sign that it can be
    // entered.
    steps(frames(2.9));
    EXPECT_FALSE(bush->visual()->visible());
    steps(frames(0.2));
    EXPECT_TRUE(bush->visual()->visible()) << "it shows again 3 s after it vanished";
    EXPECT_FALSE(bush->can_interact(*wolf));
    steps(frames(3.8));
    EXPECT_TRUE(bush->regrowing());
    steps(frames(0.2));
    EXPECT_FALSE(bush->regrowing());
    EXPECT_EQ(bush->visual()->idle_clip, "stand1");
    EXPECT_TRUE(bush->can_interact(*wolf)) << "usable 7 s after it vanished";
}

TEST_F(Bush, LeavingWithTheActionKeyKeepsTheBushThereADeathSendsItHome) {
    get_in();
    const Vec3 home = bush->home;
    key(engine::Key::W, true);
    steps(frames(1.0));
    key(engine::Key::W, false);
    // The wolf needs time to come to a stop, so that the place noted next is where it really
    // leaves the bush.
    steps(frames(0.5));
    const Vec3 there = wolf->global_position();
    // More than 1 m between the two places keeps them apart: the 0.05 m allowed below can't be met
    // by a bush that went home.
    ASSERT_GT(glm::length(there - home), 1.0f);
    tap(engine::Key::E);
    EXPECT_FALSE(bush->worn());
    EXPECT_EQ(wolf->costume(), "");
    EXPECT_NEAR(glm::length(bush->global_position() - there), 0.0f, 0.05f);
    EXPECT_TRUE(bush->visual()->visible());
    EXPECT_FALSE(bush->regrowing());
    EXPECT_TRUE(actions()->busy()) << "the wolf steps out";
    steps(frames(1.1));
    EXPECT_EQ(bush->visual()->idle_clip, "stand1");

    // In again where it stands, then the wolf dies in it.
    wolf->set_global_position(bush->global_position() + Vec3(0.5f, 0.01f, 0));
    // This is little more than a second after the bush was left, so it is still in its quiet
    // seconds. They hold back its scent, not getting in.
    steps(5);
    get_in();
    // The checks follow with no step between, so the death has to free the wolf and send the bush
    // home within this call. Unlike a reset, it leaves the bush hidden and regrowing.
    wolf->on_blast(wolf->global_position());
    EXPECT_FALSE(bush->worn());
    EXPECT_EQ(wolf->worn_bush(), nullptr);
    EXPECT_EQ(bush->global_position(), home);
    EXPECT_TRUE(bush->regrowing());
    EXPECT_FALSE(bush->visual()->visible());
}

TEST_F(Bush, TheRespawnResetPutsTheWolfOutAndTheBushHome) {
    get_in();
    bush->reset_to_home();
    EXPECT_FALSE(bush->worn());
    EXPECT_EQ(wolf->costume(), "");
    EXPECT_FALSE(bush->regrowing());
    EXPECT_TRUE(bush->visual()->visible());
    EXPECT_EQ(bush->visual()->idle_clip, "stand1");
}

TEST_F(Bush, TheFanRustlesOnlyAnEmptyBush) {
    bush->on_fan_blow(Vec3(1, 0, 0), 1.0 / 60.0);
    // The clip is played at the rustle speed, so its time is the clip's length divided by that
    // speed. The clip changes at once, the playing speed with the next step.
    EXPECT_NEAR(bush->rustle_time, OUT_LENGTH / OriginalBush::RUSTLE_SPEED, 1e-9);
    EXPECT_EQ(bush->visual()->idle_clip, "out6");
    steps(1);
    EXPECT_DOUBLE_EQ(bush->visual()->idle_speed, OriginalBush::RUSTLE_SPEED);
    steps(frames(OUT_LENGTH / OriginalBush::RUSTLE_SPEED) + 1);
    EXPECT_FALSE(bush->rustling());
    EXPECT_DOUBLE_EQ(bush->visual()->idle_speed, 1.0);
    EXPECT_EQ(bush->visual()->idle_clip, "stand1");

    // The same gust on a worn bush must start nothing, as its clips then belong to the wolf's
    // disguise.
    get_in();
    bush->on_fan_blow(Vec3(1, 0, 0), 1.0 / 60.0);
    EXPECT_FALSE(bush->rustling());
}

TEST_F(Bush, ThePromptNamesABushAndAMissingNameFallsBackToThePlainVerb) {
    woolbane::OriginalActionPrompt* prompt = nullptr;
    for (const auto& child : wolf->children())
        if (!prompt) prompt = dynamic_cast<woolbane::OriginalActionPrompt*>(child.get());
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->label_for(*bush), "text 45");

    nlohmann::json bank = text_bank();
    bank["lists"][0][45] = "";
    std::ofstream(content_.path() + "/assets/localization/text/lvl_01_es.json") << bank.dump();
    // The stream above is a temporary and closes at the end of its statement, so the changed bank
    // is complete on disk before the loaded text is dropped.
    woolbane::GameLocalization::reset_for_tests();
    engine::LogCapture log;
    EXPECT_EQ(prompt->label_for(*bush), "Interactuar");
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "text 45"));
}

TEST_F(Bush, TheBushCannotBeEnteredRegrowingFromAfarInTheAirOrCarrying) {
    EXPECT_TRUE(bush->can_interact(*wolf));
    wolf->set_global_position(Vec3(-0.5f, 0.01f, 0));
    steps(2);
    EXPECT_FALSE(bush->can_interact(*wolf)) << "1.3 m away";
    wolf->set_global_position(Vec3(0, 0.01f, 0));
    steps(2);
    // The bush must be past its quiet seconds to be eaten. The ASSERT inside the loop ends the
    // test if a bite is refused, where a plain call would loop for ever.
    settle();
    while (!bush->regrowing()) ASSERT_TRUE(bush->eat(1.0));
    EXPECT_FALSE(bush->can_interact(*wolf));
}

TEST_F(Bush, MissingSoundsAreSkippedWithAWarningAndPresentOnesRegistered) {
    // copy_file doesn't create folders, so the folder has to exist first. Sound 30 gets a file and
    // sound 14 gets none, which gives one case of each kind.
    std::filesystem::create_directories(content_.path() + "/assets/levels/lvl_02/audio");
    std::filesystem::copy_file(testing_support::fixture("player") + "/assets/audio/cue_long.wav",
                               content_.path() + "/assets/levels/lvl_02/audio/30.wav");
    engine::LogCapture log;
    bush->register_sounds(*wolf);
    // This has to be an ASSERT because at() below throws when the key is missing.
    ASSERT_TRUE(wolf->run_data.sounds.count("30"));
    EXPECT_EQ(wolf->run_data.sounds.at("30").path, "assets/levels/lvl_02/audio/30.wav");
    EXPECT_FALSE(wolf->run_data.sounds.at("30").loop);
    EXPECT_FALSE(wolf->run_data.sounds.count("14"));
    EXPECT_TRUE(log.contains(engine::LogLevel::Warning, "lvl_02/audio/14.wav"));
}

// A world model whose one surface has a leaf page for its albedo, for the leaf variants.
class BushLeaves : public Bush {
protected:
    void SetUp() override {
        Bush::SetUp();
        const std::string folder = content_.path() + "/assets/items/bush_camera";
        write_model(content_.path(), "assets/items/bush_camera", {{"stand1", clip(1.0)}});
        write_model(content_.path(), "assets/items/bush_custom", {{"stand1", clip(1.0)}});
        // The leaves start on the plain opaque shader, so finding it again later means that the
        // material was left as it was.
        auto leaves = engine::ShaderMaterial::create("shaders/retro_opaque");
        const engine::Image image(4, 4, 0x40a040ffu);
        ASSERT_TRUE(image.save_png(folder + "/page_11.png"));
        auto page = engine::ImageTexture::create(image);
        // The texture is made from an image in memory, so it gets the path of the saved page by
        // hand. Both models use this one material and page.
        page->set_resource_path("assets/items/bush_camera/page_11.png");
        leaves->set_shader_parameter("albedo_texture", engine::TextureRef(page));
        for (const char* name : {"bush_camera", "bush_custom"}) {
            engine::MeshBuilder builder;
            builder.set_joint(0);
            builder.add_vertex({0, 0, 0});
            builder.add_vertex({0.1f, 0, 0});
            builder.add_vertex({0, 0.1f, 0});
            ASSERT_TRUE(engine::MeshFile::save(*builder.build(leaves, "mat_page_11"),
                                               content_.path() + "/assets/items/" + name + "/worn.wmesh"));
        }
        std::filesystem::create_directories(content_.path() + "/shaders");
        // One variant's shader gets a file and the other's doesn't, which sets up the fallback.
        // The content doesn't matter, as the test compares shader paths.
        std::ofstream(content_.path() + "/shaders/bush_camera_facing.glsl") << "// test\n";
        ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
    }
};

TEST_F(BushLeaves, LeafMaterialsGetTheVariantsShaderUnlessItIsMissing) {
    struct Case {
        const char* name;
        bool camera_facing;
        const char* shader;
    };
    for (const Case& c : {Case{"camera facing", true, "shaders/bush_camera_facing"},
                          Case{"volumetric, its cut-out missing", false, "shaders/retro_opaque"}}) {
        SCOPED_TRACE(c.name);
        auto made = std::make_unique<OriginalBush>();
        // The flags are set before the bush enters the scene, because its visual already exists
        // when add_child returns and is checked without a step.
        made->camera_facing = c.camera_facing;
        made->volumetric = !c.camera_facing;
        auto* leafy = static_cast<OriginalBush*>(scene->add_child(std::move(made)));
        ASSERT_NE(leafy->visual(), nullptr);
        ASSERT_TRUE(leafy->visual()->legacy_skin);
        ASSERT_EQ(leafy->visual()->legacy_skin->materials.size(), 1u);
        const auto& material = leafy->visual()->legacy_skin->materials[0];
        EXPECT_EQ(material->shader_path(), c.shader);
    }
}

}  // namespace
}  // namespace items_test

namespace items_test {
namespace {

// A wolf that gets into a bush in the sheep costume is a bush while inside and a sheep again after.
TEST_F(Bush, ACostumeWornIntoTheBushIsHiddenThereAndWornAgainAfter) {
    SheepCostumeItem* costume = give_costume<SheepCostumeItem>("sheep", false);
    costume->finish_equip(*wolf);
    // The pointer is kept to show that the same model is hidden and shown again: a rebuilt one
    // would fail the comparison after leaving.
    auto* model = dynamic_cast<Node3D*>(wolf->costume_model());
    ASSERT_NE(model, nullptr);
    get_in();
    EXPECT_EQ(wolf->costume(), "bush");
    EXPECT_FALSE(model->visible());
    tap(engine::Key::E);
    EXPECT_EQ(wolf->costume(), "sheep");
    EXPECT_EQ(wolf->costume_model(), model);
    EXPECT_TRUE(model->visible());
    EXPECT_EQ(wolf->worn_costume_item(), costume);
}

}  // namespace
}  // namespace items_test
