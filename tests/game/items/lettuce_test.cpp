// The lettuce: the plant lifted onto the ground, eating that survives interruptions, regrowth at home,
// the wolf's throw with its refusals, the guidance's ranges and scores, and the range prompt's picture.
#include <functional>

#include "actors/original_sheep.h"
#include "engine/core/log.h"
#include "lures_fixture.h"
#include "models/original_cinematic_actor.h"

namespace items_test {
namespace {

// Follows a lettuce through its uses as bait: it settles on the floor, is eaten over gathered
// time, grows back at home and is thrown down by the wolf, and the guidance query and the
// on-screen range prompt answer to it. Time passes through steps() of a sixtieth of a second, so
// step counts stand for durations. The snap to the floor comes in the first step after placing, so
// tests that depend on an exact position or home step first, then read or move the item.
class Lettuce : public LureWorld {
protected:
    LettuceItem* lettuce(const std::string& id, Vec3 at, bool with_plant = false) {
        nlohmann::json fields = nlohmann::json::object();
        if (with_plant) fields = {{"original_scene", PLANT_SCENE}, {"preserve_source_pivot", true}};
        return place<LettuceItem>(LettuceItem::CLASS_ID, id, at, fields);
    }
    // Eats for a number of steps; the number of steps that answered true.
    int eat_steps(LettuceItem* item, int count) {
        // A refused step does not stop the loop, so a result equal to the count proves that no
        // step was refused. The step that finishes the lettuce counts too, since it answers true.
        int fed = 0;
        for (int i = 0; i < count; ++i) fed += item->eat(STEP) ? 1 : 0;
        return fed;
    }
    woolbane::OriginalSheep* sheep_at(Vec3 at) {
        auto made = std::make_unique<woolbane::OriginalSheep>();
        made->visual_scene = "assets/models/none/worn";
        made->add_to_group(OriginalLettuceGuidance::SHEEP_GROUP);   // as the level builds tag them
        auto* s = static_cast<woolbane::OriginalSheep*>(scene->add_child(std::move(made)));
        s->set_position(at);
        return s;
    }
};

TEST_F(Lettuce, APlantLiesOnTheGroundAndALettuceDropsOntoTheFloorWhereTheLevelPutIt) {
    LettuceItem* plain = lettuce("plain", Vec3(4, 0.3f, 4));
    LettuceItem* plant = lettuce("plant", Vec3(-4, 0, 4), true);
    steps(1);
    // Snapped 0.005 m above the floor, and that is its home.
    EXPECT_NEAR(plain->global_position().y, LettuceItem::SNAP_LIFT, 1e-4f);
    // place() recorded the home at 0.3 m, so the snap must move the home as well as the item;
    // otherwise regrowth would put the lettuce back in the air.
    EXPECT_NEAR(plain->home_position().y, LettuceItem::SNAP_LIFT, 1e-4f);
    ASSERT_NE(plant->original_visual(), nullptr);
    // The lowest vertex is at -0.3 m, so the model is lifted by 0.3 m: -0.3 + 0.3 = 0 brings the
    // lowest leaf level with the item's origin.
    EXPECT_NEAR(plant->ground_visual_offset(), -PLANT_BOTTOM, 1e-4f);
    EXPECT_NEAR(plant->original_visual()->position().y, -PLANT_BOTTOM, 1e-4f);
    EXPECT_FALSE(plant->visual() && plant->visual()->visible());
    EXPECT_TRUE(plant->is_in_group(woolbane::SheepAttractor::GROUP));
    EXPECT_EQ(plant->scent_strength(), ItemRules::LETTUCE_RADIUS);
}

TEST_F(Lettuce, EatingGathersAcrossInterruptionsAndAThrownLettuceGrowsBackAtHome) {
    LettuceItem* item = lettuce("eaten", Vec3(4, 0, 4));
    steps(1);
    const Vec3 home = item->home_position();
    // Thrown down somewhere else.
    item->set_global_position(Vec3(-6, 0.005f, 2));
    // Marks it as thrown without staging a throw. The flag outlasts the regrowth, although the
    // lettuce comes back at home and not where it was thrown.
    item->set_deployed(true);
    EXPECT_EQ(eat_steps(item, 120), 120);   // 2 s
    EXPECT_NEAR(item->eat_time(), 2.0, 1e-6);
    // These 1.5 s without a call to eat() neither count as eating nor wipe the 2 s gathered: 120 +
    // 59 steps still leave the lettuce one short of the 180 that finish it.
    steps(90);                               // the sheep went away for a while
    EXPECT_TRUE(item->available());
    EXPECT_EQ(eat_steps(item, 59), 59);
    EXPECT_FALSE(item->eaten());
    EXPECT_TRUE(item->eat(STEP)) << "the step that finishes it answers true";
    EXPECT_TRUE(item->eaten());
    EXPECT_FALSE(item->available());
    EXPECT_FALSE(item->visible());
    EXPECT_DOUBLE_EQ(item->eat_time(), 0.0);
    EXPECT_EQ(item->scent_strength(), 0.0f);
    EXPECT_FALSE(item->eat(STEP)) << "an eaten lettuce cannot be eaten";
    // 599 steps stop one short of 10 s, so the checks on both sides of the next step pin the
    // regrowth to step 600.
    steps(599);
    EXPECT_TRUE(item->eaten());
    steps(1);
    EXPECT_FALSE(item->eaten());
    EXPECT_TRUE(item->available());
    EXPECT_TRUE(item->visible());
    EXPECT_TRUE(item->deployed());
    EXPECT_NEAR(glm::length(item->global_position() - home), 0.0f, 1e-4f);
}

// Holding and visibility act separately: a lettuce in hand gives off its scent but refuses to be
// eaten, and hiding it cuts the scent.
TEST_F(Lettuce, AHeldLettuceLuresButIsNeverEatenAndRestoreClearsEating) {
    LettuceItem* item = held(lettuce("held", Vec3(20, 0, 20)));
    EXPECT_TRUE(item->held());
    EXPECT_EQ(item->scent_strength(), ItemRules::LETTUCE_RADIUS);
    EXPECT_FALSE(item->eat(STEP));
    item->set_visible(false);
    EXPECT_EQ(item->scent_strength(), 0.0f) << "stored out of sight";
    LettuceItem* other = lettuce("restored", Vec3(6, 0, 6));
    steps(1);
    eat_steps(other, 100);
    other->restore();
    EXPECT_DOUBLE_EQ(other->eat_time(), 0.0);
    // Had the 100 earlier steps survived, the meal would end at the 80th of these, as 100 + 80 =
    // 180, and the rest would be refused.
    EXPECT_EQ(eat_steps(other, 179), 179);
    EXPECT_FALSE(other->eaten()) << "restore forgot the earlier eating";
}

TEST_F(Lettuce, ALessonRevealsAHiddenLettuceGrowingInWithItsAppearClip) {
    LettuceItem* item = lettuce("revealed", Vec3(4, 0, 4), true);
    steps(1);
    item->set_available(false);
    item->set_visible(false);
    EXPECT_EQ(item->scent_strength(), 0.0f);
    item->reveal_from_lesson();
    EXPECT_TRUE(item->available());
    EXPECT_TRUE(item->visible());
    EXPECT_DOUBLE_EQ(item->appear_time(), 0.0);
    EXPECT_TRUE(item->original_visual()->idle_clip.empty()) << "the idle waits for the clip's end";
    // The half-second clip spans 30 steps: after 29 it is still running, and after 31 it is over
    // and the idle clip has been set.
    steps(29);
    EXPECT_NEAR(item->appear_time(), 29.0 / 60.0, 1e-6);
    steps(2);   // the clip lasts half a second
    EXPECT_DOUBLE_EQ(item->appear_time(), LettuceItem::NOT_APPEARING);
    EXPECT_EQ(item->original_visual()->idle_clip, LettuceItem::LYING_CLIP);
}

TEST_F(Lettuce, TheWolfThrowsItDownAtItsFeetAndARefusedThrowChangesNothing) {
    struct Case {
        const char* name;
        std::function<void()> arrange;
        bool began;   // the throw began
        bool landed;
    };
    // The arrangements run once the lettuce is in hand, right before the throw, because handing it
    // over takes steps in which a raised wolf could fall again.
    const std::vector<Case> cases = {
        {"room at the feet", [] {}, true, true},
        {"placing forbidden", [&] { inventory->allow_world_placement = false; }, false, false},
        {"in the air", [&] { wolf->set_global_position(wolf->global_position() + Vec3(0, 3, 0)); }, false, false},
        {"no room at the feet when the throw would begin",
         [&] { add_box(wolf->global_position() + Vec3(0, 0.2f, 0), Vec3(0.15f, 0.1f, 0.15f), "Block"); }, false, false},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Undoes what an earlier case arranged: the placing ban, the block and the wolf's height.
        // The 30 steps let the block go and the wolf settle before the next lettuce is handed
        // over.
        inventory->allow_world_placement = true;
        if (Node* block = scene->find_child("Block")) block->queue_free();
        wolf->set_global_position(Vec3(0, 0.01f, 0));
        steps(30);
        LettuceItem* item = held(lettuce("thrown" + std::to_string(n++), Vec3(20, 0, 20)));
        c.arrange();
        const woolbane::ItemUseResult result = item->use_item(*wolf);
        EXPECT_EQ(result.success, c.began);
        // Even a throw that begins reports nothing consumed, since the same item goes on existing
        // on the floor.
        EXPECT_FALSE(result.consumed);
        steps(90);
        EXPECT_EQ(inventory->has_item(item->item_id()), !c.landed);
        EXPECT_EQ(item->deployed(), c.landed);
        if (c.landed) {
            EXPECT_EQ(item->holder(), nullptr);
            EXPECT_TRUE(item->available());
            EXPECT_NEAR(item->global_position().x, wolf->global_position().x, 0.05f);
            EXPECT_NEAR(item->global_position().z, wolf->global_position().z, 0.05f);
            EXPECT_EQ(item->scent_strength(), ItemRules::LETTUCE_RADIUS);
        } else {
            EXPECT_EQ(item->holder(), wolf);
        }
        item->queue_free();
        steps(1);
    }
}

// Here the block appears after the throw was accepted, so success from use_item() promises no
// landing. Room is needed at the end as well, and without it the holder, the deployed flag and the
// inventory stay as they were.
TEST_F(Lettuce, NoRoomByTheEndOfTheThrowKeepsTheLettuceInHand) {
    LettuceItem* item = held(lettuce("late", Vec3(20, 0, 20)));
    ASSERT_TRUE(item->use_item(*wolf).success);
    add_box(wolf->global_position() + Vec3(0, 0.2f, 0), Vec3(0.15f, 0.1f, 0.15f), "Block");
    steps(150);
    EXPECT_EQ(item->holder(), wolf);
    EXPECT_FALSE(item->deployed());
    EXPECT_TRUE(inventory->has_item("late"));
}

// A sheep in range outranks a nearer lettuce, as the first two cases show. Height limits the
// lettuces but stays out of the distance: an offset of (2, 1.5, 0) reports 2.0 m, not 2.5 m.
TEST_F(Lettuce, GuidanceNamesTheNearestSheepOrLettuceWithinItsRange) {
    struct Candidate {
        bool sheep;
        Vec3 offset;   // from the point
    };
    struct Case {
        const char* name;
        std::vector<Candidate> candidates;
        int expected;   // index of the named candidate, or -1
        float distance;
    };
    const std::vector<Case> cases = {
        {"a sheep at 5 m beats a lettuce at 1 m", {{false, {1, 0, 0}}, {true, {0, 0, 5}}}, 1, 5.0f},
        {"a lettuce at 0.5 m still loses to a sheep at 6 m", {{true, {0, 0, 6.0f}}, {false, {0.5f, 0, 0}}}, 0, 6.0f},
        {"a sheep at 6.0 m is in range", {{true, {6.0f, 0, 0}}}, 0, 6.0f},
        {"a sheep at 6.01 m is not", {{true, {6.01f, 0, 0}}}, -1, 0.0f},
        {"a lettuce 1.5 m above is in range", {{false, {2, 1.5f, 0}}}, 0, 2.0f},
        {"a lettuce 1.6 m above is not", {{false, {2, 1.6f, 0}}}, -1, 0.0f},
        {"a lettuce 1.5 m below is in range", {{false, {0, -1.5f, 3}}}, 0, 3.0f},
    };
    const Vec3 point(0, 0.5f, -20);
    // It lies by the point itself, so the cases that expect nothing would fail if the asking
    // lettuce counted as a candidate.
    LettuceItem* asking = lettuce("asking", point);
    steps(1);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<engine::Node3D*> made;
        for (size_t i = 0; i < c.candidates.size(); ++i) {
            const Candidate& k = c.candidates[i];
            if (k.sheep) {
                auto* s = sheep_at(point + k.offset);
                made.push_back(s);
            } else {
                made.push_back(lettuce("candidate" + std::to_string(i), Vec3(0)));
            }
        }
        steps(2);
        // Placed after the snap: the sheep settle on the floor, the lettuces stay where they are put.
        for (size_t i = 0; i < made.size(); ++i) {
            Vec3 at = point + c.candidates[i].offset;
            if (c.candidates[i].sheep) at.y = made[i]->global_position().y;
            made[i]->set_global_position(at);
        }
        // Asked without another step, so nothing moves the candidates off their offsets; the
        // lettuce 1.5 m below the point is under the floor, at y = -1.0.
        const auto found = OriginalLettuceGuidance::query(*asking, point);
        if (c.expected < 0) {
            EXPECT_FALSE(found.has_value());
        } else {
            ASSERT_TRUE(found.has_value());
            EXPECT_EQ(found->target, made[size_t(c.expected)]);
            EXPECT_NEAR(found->distance, c.distance, 1e-3f);
            EXPECT_EQ(found->sheep, c.candidates[size_t(c.expected)].sheep);
        }
        for (auto* node : made) node->queue_free();
        steps(1);
    }
}

// The sheep is 2 m away and the free lettuce 1 m, so the answer passes from the sheep to the
// lettuce and then to nothing as they are ruled out. The asking lettuce, 3 m off, stays unnamed
// throughout.
TEST_F(Lettuce, GuidanceSkipsLostSleepyAndCarriedSheepAndLettucesThatAreEatenOrHeld) {
    const Vec3 point(0, 0, -20);
    LettuceItem* asking = lettuce("asking", point + Vec3(0, 0, -3));
    woolbane::OriginalSheep* sheep = sheep_at(point + Vec3(2, 0, 0));
    LettuceItem* free_one = lettuce("free", point + Vec3(0, 0, 1));
    steps(2);
    auto named = [&]() -> engine::Node* {
        const Vec3 here(point.x, sheep->global_position().y, point.z);
        const auto found = OriginalLettuceGuidance::query(*asking, here);
        return found ? found->target : nullptr;
    };
    EXPECT_EQ(named(), sheep);
    sheep->sleepy = true;
    EXPECT_EQ(named(), free_one) << "sleepy";
    sheep->sleepy = false;
    sheep->lose("crush");
    EXPECT_EQ(named(), free_one) << "lost";
    free_one->eat(ItemRules::LETTUCE_EAT_TIME);
    EXPECT_EQ(named(), nullptr) << "eaten";
    // Brings the sheep back from being lost, or the check on carrying would pass for the wrong
    // reason.
    sheep->reset_to_home();
    steps(2);
    // Carried by the wolf, which stands beside it.
    wolf->set_global_position(sheep->global_position() + Vec3(0, 0.01f, -0.6f));
    wolf->set_skeleton_yaw(0.0f);
    steps(20);
    ASSERT_TRUE(sheep->interact(*wolf));
    // From the meal to the next check pass 2 + 20 + 90 = 112 steps, well short of the 600 for
    // regrowth, so the eaten lettuce cannot be the answer.
    steps(90);
    ASSERT_EQ(sheep->carried_by(), wolf);
    EXPECT_EQ(named(), nullptr) << "carried";
    // A held lettuce is no candidate either.
    LettuceItem* in_hand = place<LettuceItem>(LettuceItem::CLASS_ID, "hand", point + Vec3(1, 0, 0));
    in_hand->set_holder(wolf);
    EXPECT_EQ(named(), nullptr) << "held";
}

// ------------------------------------------------------------------------------------------------
// The range prompt

class LettucePrompt : public Lettuce {
protected:
    OriginalLettucePrompt* prompt() const {
        auto* range = dynamic_cast<OriginalLettucePrompt*>(wolf->find_child("ActionPrompt")->find_child(OriginalLettucePrompt::NODE_NAME));
        EXPECT_NE(range, nullptr);
        return range;
    }
    // The canvas is emptied first, so the list holds the pictures of this one draw. Read it before
    // calling again, as the next call resets the same canvas.
    std::vector<const engine::CanvasCommand*> textures(OriginalLettucePrompt* range) {
        canvas.reset(Vec2(1024, 720));
        range->draw(canvas);
        return canvas.commands_of(engine::CanvasCommand::Kind::Texture);
    }
    engine::Canvas canvas{Vec2(1024, 720)};
};

// The value is the distance as a share of 6 m on a scale of 65535, fraction dropped: 5.4 / 6 *
// 65535 = 58981.5 gives 58981, and 5.3 gives 57889. The tint changes somewhere between the two.
TEST_F(LettucePrompt, AHeldLettuceShowsTheNearestLureAndTurnsRedAtTheEdgeOfItsRange) {
    held(lettuce("in_hand", Vec3(20, 0, 20)));
    LettuceItem* target = lettuce("target", Vec3(0, 0, 0));
    OriginalLettucePrompt* range = prompt();
    ASSERT_NE(range, nullptr);
    struct Case {
        float distance;
        int value;
        engine::Color tint;
    };
    for (const Case& c : {Case{5.4f, 58981, OriginalLettucePrompt::RED_TINT}, Case{5.3f, 57889, OriginalLettucePrompt::BLUE_TINT}}) {
        SCOPED_TRACE(c.distance);
        const Vec3 w = wolf->global_position();
        target->set_global_position(Vec3(w.x + c.distance, w.y, w.z));
        steps(40);
        ASSERT_TRUE(range->displayed_result().has_value());
        EXPECT_EQ(range->displayed_result()->value, c.value);
        EXPECT_FALSE(range->displayed_result()->sheep);
        EXPECT_DOUBLE_EQ(range->timer(), OriginalLettucePrompt::OPEN_SECONDS);
        const auto drawn = textures(range);
        ASSERT_EQ(drawn.size(), 2u);   // the frame, then the lettuce icon
        EXPECT_EQ(drawn[0]->color, c.tint);
        EXPECT_EQ(drawn[1]->color, engine::Color(1.0f));
        // Scale 2 on a 360-unit-high screen: the 8 x 6 frame sits 18 in and 14 up from the corner.
        EXPECT_NEAR(drawn[0]->rect.position.x, 18.0f, 1e-3f);
        // Positions name the top-left corner, hence 360 - 14 - 6 = 340. Sizes are one less than
        // the pictures' pixels: the 9 x 7 frame becomes 8 x 6 and the 5-pixel icon 4.
        EXPECT_NEAR(drawn[0]->rect.position.y, 360.0f - 14.0f - 6.0f, 1e-3f);
        EXPECT_NEAR(drawn[0]->rect.size.x, 8.0f, 1e-3f);
        EXPECT_NEAR(drawn[1]->rect.size.x, 4.0f, 1e-3f);
    }
}

TEST_F(LettucePrompt, ItClosesOverHalfASecondWhenNothingIsNearAndAtOnceWhenTheWheelOpens) {
    held(lettuce("in_hand", Vec3(20, 0, 20)));
    LettuceItem* target = lettuce("target", Vec3(0, 0, 0));
    OriginalLettucePrompt* range = prompt();
    ASSERT_NE(range, nullptr);
    target->set_global_position(wolf->global_position() + Vec3(2, 0, 0));
    steps(40);
    ASSERT_DOUBLE_EQ(range->timer(), OriginalLettucePrompt::OPEN_SECONDS);
    // At 7 m the target is out of range and the prompt closes: 15 steps take 0.25 s off the 0.5 s
    // timer, and 15 more empty it.
    target->set_global_position(wolf->global_position() + Vec3(7, 0, 0));
    steps(15);
    // result() empties as soon as nothing is near, while displayed_result() keeps the last report
    // so that the closing prompt has something to draw.
    EXPECT_FALSE(range->result().has_value());
    EXPECT_NEAR(range->timer(), 0.25, 1e-6) << "closing, still showing the last report";
    EXPECT_TRUE(range->displayed_result().has_value());
    EXPECT_FALSE(textures(range).empty());
    steps(15);
    EXPECT_DOUBLE_EQ(range->timer(), 0.0);
    EXPECT_TRUE(textures(range).empty());
    target->set_global_position(wolf->global_position() + Vec3(2, 0, 0));
    steps(40);
    ASSERT_GT(range->timer(), 0.0);
    // The result goes although the target is still 2 m away. The timer need only be below its full
    // value, so the closing may still be under way.
    key(engine::Key::Tab, true);   // the wheel opens
    EXPECT_FALSE(range->result().has_value());
    EXPECT_LT(range->timer(), OriginalLettucePrompt::OPEN_SECONDS);
}

TEST_F(LettucePrompt, ABadPictureCountOrAMissingPictureDrawsNothingWithOneWarning) {
    struct Case {
        const char* name;
        const char* source;
        const char* warning;
    };
    // The fixture writes frame_0 and frame_1, so a count of 3 asks for one picture too many.
    const std::vector<Case> cases = {
        {"a count of 0", R"({"frames": 0})", "field 'frames'"},
        {"no count", R"({"pictures": 2})", "field 'frames'"},
        {"a missing picture", R"({"frames": 3})", "frame_2.png does not load"},
    };
    held(lettuce("in_hand", Vec3(20, 0, 20)));
    LettuceItem* target = lettuce("target", Vec3(0, 0, 0));
    steps(1);
    target->set_global_position(wolf->global_position() + Vec3(2, 0, 0));
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::ofstream(content_.path() + "/" + OriginalLettucePrompt::SOURCE_FILE) << c.source;
        // The new source, the cleared texture cache and the log capture must be in place before
        // the prompt is added, or it could use old pictures or warn unheard.
        ASSERT_TRUE(engine::ResourceFS::init(content_.path()));
        engine::TextureCache::clear();
        // A prompt of its own, reading the source as it opens.
        auto made = std::make_unique<OriginalLettucePrompt>("Range" + std::to_string(n++));
        made->actor = wolf;
        engine::LogCapture log;
        auto* range = static_cast<OriginalLettucePrompt*>(wolf->find_child("ActionPrompt")->add_child(std::move(made)));
        steps(40);
        EXPECT_GT(range->timer(), 0.0);
        EXPECT_TRUE(range->frames().empty());
        EXPECT_TRUE(textures(range).empty());
        // 40 steps may bring one warning, not one per step. Prompts of earlier cases remain under
        // the wolf, so they must stay quiet too.
        int warnings = 0;
        for (const auto& line : log.lines())
            if (line.text.find(OriginalLettucePrompt::SOURCE_FILE) != std::string::npos) ++warnings;
        EXPECT_EQ(warnings, 1);
        EXPECT_TRUE(log.contains(c.warning));
    }
}

}  // namespace
}  // namespace items_test
