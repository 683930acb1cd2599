// Level 03's rock movie played as a player plays it, with the real wolf, mailbox, boulder, seesaw and
// sheep, on the recorded route of tests/fixtures/replay/level03_rock_movie.jsonl from the moment the
// wolf has the controls: up to the mailbox, which is struck and drops its sealed box onto the seesaw;
// a jump onto the ledge, a walk up against the boulder and the action key held rolls it into its
// trigger at the ledge's edge. Rock movie 1 plays while the wolf walks on, the boulder rolls down
// onto the board's near end, the box tumbles off the board and opens, and the sheep flies over the
// wall. With the camera assists on, the movie's camera shows it and the seesaw's launch shot follows
// the sheep's flight, then gives the wolf's own camera back. Left unstruck, the mailbox leaves the
// boulder without a movie: pushed through its trigger it simply rolls off.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "game/levels/demo_level_fixture.h"

#include "actors/original_sheep.h"
#include "cinematics/imported_level_cinematics.h"
#include "cinematics/original_launch_camera.h"
#include "cinematics/original_rock_sequence.h"
#include "contracts/pickup_contract.h"
#include "engine/input/input.h"
#include "engine/input/input_script.h"
#include "engine/render/camera.h"
#include "mechanics/original_delivery_box.h"
#include "mechanics/original_mailbox.h"
#include "mechanics/original_pushable_rock.h"

namespace woolbane {
namespace {

using engine::Vec3;

constexpr const char* ROUTE = "replay/level03_rock_movie.jsonl";
// The route's step at which the intro is skipped and the iris open: the wolf waits at its start.
constexpr uint64_t PLAY_STEP = 306;
// The route's tap of the action key that strikes the mailbox.
constexpr uint64_t STRIKE_FROM = 540, STRIKE_TO = 546;
// The step at which the route lets go of the boulder; without a movie to carry it on, the push must
// last this much longer to roll it off the edge.
constexpr uint64_t PUSH_RELEASE = 1131, LONGER_PUSH = 180;
constexpr int AFTER_ROUTE_FRAMES = 180;
constexpr int ROCK_MOVIE_ID = 1;
constexpr float LEDGE_TOP = 1.6f;
constexpr float WALL_TOP = 2.6f, ROCK_WALL_FAR_SIDE = 4.2f;

// What one walk along the route showed, frame by frame.
struct Seen {
    bool delivered_sealed = false;      // the box sealed on the board while the boulder waited
    bool started_in_trigger = false;    // the movie began with the boulder in its trigger
    bool movie_played = false;
    bool boulder_in_trigger = false;    // the boulder passed through its trigger at some frame
    bool wolf_locked = false;           // the wolf lost its controls at some frame of the movie
    float wolf_walked_in_movie = 0.0f;  // how far the wolf went while the movie played
    bool movie_camera_current = false;  // the movie's camera showed it (not the wolf's)
    bool launch_followed_sheep = false; // a launch shot, current, kept the flying sheep in view
    float sheep_highest = 0.0f;
};

class DemoRockMovie : public demo_test::DemoLevelWorld {
protected:
    void SetUp() override {
        ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level03"));
        director_ = level_->get_node_as<ImportedLevelCinematics>("LevelCinematics");
        mailbox_ = level_->get_node_as<OriginalMailbox>("Mailbox_62");
        boulder_ = level_->get_node_as<OriginalPushableRock>("Rock_49");
        lettuce_ = dynamic_cast<PickupContract*>(level_->find_child("Salad_161"));
        ASSERT_TRUE(director_ && mailbox_ && boulder_ && lettuce_);
        rock_movie_ = dynamic_cast<OriginalRockSequence*>(director_->level_movies().at(ROCK_MOVIE_ID));
        ASSERT_NE(rock_movie_, nullptr);
        for (const auto& child : level_->children())
            if (auto* sheep = dynamic_cast<OriginalSheep*>(child.get()))
                if (std::fabs(sheep->global_position().x) < 1.0f && std::fabs(sheep->global_position().z - 1.6f) < 1.0f)
                    sheep_ = sheep;
        ASSERT_NE(sheep_, nullptr) << "the sheep on the seesaw's far end";
    }
    static void assists(bool on) {
        GameLocalization::camera_assists_enabled();   // read the settings first
        GameLocalization::camera_assists = on;
    }
    // Plays the route from its first move on, shifted to start now, and watches; without the strike,
    // the wolf stands at the mailbox without striking it and pushes the boulder all the way off.
    Seen play_route(bool strike_mailbox = true) {
        Seen seen;
        auto recorded = engine::InputScript::load(testing_support::fixture(ROUTE));
        EXPECT_TRUE(recorded.has_value());
        if (!recorded) return seen;
        engine::Input& input = tree_.service<engine::Input>();
        const uint64_t now = input.physics_steps_done() + 1;
        engine::InputScript shifted;
        for (engine::InputScript::Entry entry : recorded->entries()) {
            if (entry.step < PLAY_STEP) continue;
            if (!strike_mailbox && entry.step >= STRIKE_FROM && entry.step <= STRIKE_TO) continue;
            if (!strike_mailbox && entry.step >= PUSH_RELEASE) entry.step += LONGER_PUSH;
            entry.step = entry.step - PLAY_STEP + now;
            shifted.add(entry);
        }
        const int frames = int(shifted.last_step() - now) + AFTER_ROUTE_FRAMES;
        input.set_replay(std::move(shifted));
        bool was_playing = false;
        Vec3 wolf_before(0.0f);
        for (int i = 0; i < frames; ++i) {
            tree_.run_frames(1);
            const bool playing = director_->active_movie() == rock_movie_;
            seen.boulder_in_trigger = seen.boulder_in_trigger ||
                                      (boulder_->record.cine_trigger && boulder_->record.cine_trigger->holds(boulder_->global_position(), false));
            if (!was_playing && !playing && boulder_->box_delivered && mailbox_->live_boxes().size() == 1)
                seen.delivered_sealed = mailbox_->live_boxes()[0]->state() == OriginalDeliveryBox::SEALED;
            if (playing && !was_playing) {
                seen.started_in_trigger = boulder_->record.cine_trigger && boulder_->record.cine_trigger->holds(boulder_->global_position(), false);
                wolf_before = wolf_->global_position();
            }
            if (playing) {
                seen.movie_played = true;
                seen.wolf_locked = seen.wolf_locked || wolf_->cinematic_controls_locked();
                const Vec3 w = wolf_->global_position();
                seen.wolf_walked_in_movie = std::max(seen.wolf_walked_in_movie, std::hypot(w.x - wolf_before.x, w.z - wolf_before.z));
                seen.movie_camera_current = seen.movie_camera_current || !wolf_->follow_camera()->is_current();
            }
            was_playing = playing;
            const Vec3 s = sheep_->global_position();
            seen.sheep_highest = std::max(seen.sheep_highest, s.y);
            if (auto* shot = dynamic_cast<OriginalLaunchCamera*>(tree_.first_in_group(OriginalLaunchCamera::GROUP)))
                if (shot->camera() && shot->camera()->is_current() && s.y > WALL_TOP) {
                    const engine::Transform view = shot->camera()->global_transform();
                    const Vec3 ahead = -glm::normalize(view.basis[2]);
                    const Vec3 to_sheep = glm::normalize(s - view.origin);
                    const float degrees = std::acos(std::clamp(glm::dot(ahead, to_sheep), -1.0f, 1.0f)) * 180.0f / float(M_PI);
                    seen.launch_followed_sheep = seen.launch_followed_sheep || degrees < shot->camera()->fov() * 0.5f;
                }
        }
        return seen;
    }
    ImportedLevelCinematics* director_ = nullptr;
    OriginalMailbox* mailbox_ = nullptr;
    OriginalPushableRock* boulder_ = nullptr;
    OriginalRockSequence* rock_movie_ = nullptr;
    PickupContract* lettuce_ = nullptr;
    OriginalSheep* sheep_ = nullptr;
};

TEST_F(DemoRockMovie, TheStruckMailboxsBoxAndThePushedBoulderPlayTheRockMovieWhileTheWolfWalksOn) {
    assists(false);
    ASSERT_FALSE(lettuce_->available());
    const Seen seen = play_route();
    EXPECT_TRUE(seen.delivered_sealed) << "the struck mailbox's box lay sealed on the seesaw";
    ASSERT_TRUE(seen.movie_played) << "the boulder pushed to the ledge's edge played rock movie 1";
    EXPECT_TRUE(seen.started_in_trigger);
    EXPECT_FALSE(seen.wolf_locked) << "the wolf kept its controls";
    EXPECT_GT(seen.wolf_walked_in_movie, 1.0f) << "and walked on while the movie played";
    EXPECT_FALSE(seen.movie_camera_current) << "with the assists off the wolf's own camera stays";
    EXPECT_FALSE(director_->has_active_movie());
    EXPECT_TRUE(director_->movie_played(std::to_string(ROCK_MOVIE_ID)));
    // The boulder rolled down off the ledge onto the board's near end, and the sheep flew over the wall.
    EXPECT_LT(boulder_->global_position().y, LEDGE_TOP);
    EXPECT_GT(boulder_->global_position().z, -4.0f);
    EXPECT_GT(sheep_->global_position().z, ROCK_WALL_FAR_SIDE);
    // The box fell off the board and opened on the quarry floor: the lettuce is free.
    EXPECT_TRUE(mailbox_->live_boxes().empty());
    EXPECT_TRUE(lettuce_->available());
}

TEST_F(DemoRockMovie, WithTheAssistsOnTheViewShowsTheMovieAndFollowsTheSheepsLaunch) {
    assists(true);
    const Seen seen = play_route();
    ASSERT_TRUE(seen.movie_played);
    EXPECT_FALSE(seen.wolf_locked);
    EXPECT_TRUE(seen.movie_camera_current) << "the movie's camera showed the boulder and the box";
    EXPECT_GT(seen.sheep_highest, WALL_TOP + 1.0f);
    EXPECT_TRUE(seen.launch_followed_sheep) << "the seesaw's launch shot kept the flying sheep in view";
    EXPECT_GT(sheep_->global_position().z, ROCK_WALL_FAR_SIDE);
    EXPECT_EQ(tree_.first_in_group(OriginalLaunchCamera::GROUP), nullptr) << "the shot closed after the landing";
    EXPECT_TRUE(wolf_->follow_camera()->is_current()) << "and the wolf's own camera is back";
}

// Before the mailbox is struck the boulder's trigger asks for no movie: the boulder simply rolls off.
TEST_F(DemoRockMovie, UnstruckTheMailboxLeavesTheBoulderWithoutAMovie) {
    assists(true);
    const Seen seen = play_route(false);
    EXPECT_TRUE(mailbox_->live_boxes().empty());
    EXPECT_TRUE(seen.boulder_in_trigger) << "the boulder went through its trigger";
    EXPECT_FALSE(seen.movie_played);
    EXPECT_FALSE(director_->movie_played(std::to_string(ROCK_MOVIE_ID)));
    EXPECT_LT(boulder_->global_position().y, LEDGE_TOP);
    EXPECT_GT(sheep_->global_position().z, ROCK_WALL_FAR_SIDE) << "and still throws the sheep over the wall";
    EXPECT_FALSE(lettuce_->available());
}

}  // namespace
}  // namespace woolbane
