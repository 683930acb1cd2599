// Collision that follows props moved by cinematics, against a stand-in director, and the wolf-only
// walls of level 02's start passage.
#include <map>

#include <nlohmann/json.hpp>

#include "levels/cinematic_prop_collision.h"
#include "contracts/cinematic_prop_director.h"
#include "levels/imported_level.h"
#include "data/original_solid_builder.h"
#include "levels/start_passage_boundary.h"
#include "test_level_collision_fixture.h"

namespace woolbane::collision_test {
namespace {

using nlohmann::json;

// Checks that an object's collision body stays with the prop or cinematic actor it belongs to, and
// that the boundary built at a rock closes the passage around its opening. The director below
// links one actor, "3:1" of the movie "bridge", and lets a test switch that movie between playing
// and played. Setup builds the solid body, then a prop with the same resource number, then the
// director that ties the prop to the movie. The prop tests install the followers, change the prop
// or the director, and compare the body's place with the expected one.
class FakeDirector : public engine::Node, public CinematicPropDirector {
public:
    FakeDirector() : engine::Node("LevelCinematics") {}
    std::vector<std::string> movie_ids() const override { return {"intro", "bridge"}; }
    // The key is selector and index joined by a colon, so "3:1" here belongs to the track with
    // selector 3 and index 1 in movie_tracks. "intro" links nothing, which makes it the movie that
    // must add no follower.
    std::map<std::string, engine::Node*> world_actors(const std::string& movie) const override {
        if (movie == "bridge") return {{"3:1", bound}};
        return {};
    }
    engine::Node3D* movie_actor(const std::string& movie, const std::string& key) const override {
        return movie == "bridge" && key == "3:1" ? actor : nullptr;
    }
    bool movie_playing(const std::string& movie) const override { return movie == "bridge" && playing; }
    bool movie_played(const std::string& movie) const override { return movie == "bridge" && played; }
    // The first track holds the values the restore test expects. Its last record has no keys and
    // so must change nothing, and the track of index 2 would put the prop at x = 99 if it were
    // taken by mistake.
    json movie_tracks(const std::string& movie) const override {
        if (movie != "bridge") return json::array();
        return json::parse(R"([
            {"selector": 3, "index": 1, "records": [
                {"opcode": 1, "keys": [{"value": [0, 0, 0]}, {"value": [500, -200, -300]}]},
                {"opcode": 2, "keys": [{"value": [0, 1024, 0]}]},
                {"opcode": 1, "keys": []}]},
            {"selector": 3, "index": 2, "records": [{"opcode": 1, "keys": [{"value": [9900, 0, 0]}]}]}])");
    }
    engine::Signal<>& progress_restored() override { return restored; }

    // Plain pointers to nodes the scene tree owns; SetUp fills them once both nodes have been
    // added.
    engine::Node* bound = nullptr;
    engine::Node3D* actor = nullptr;
    bool playing = false;
    bool played = false;
    engine::Signal<> restored;
};

class PropCollisionTest : public LevelCollisionFixture {
protected:
    void SetUp() override {
        LevelCollisionFixture::SetUp();
        // The record's z is the negative of the scene's: -2 here and 2 for the prop below, so body
        // and prop start at the same place.
        const json records = json::parse(R"([{"class_name": "Plank", "res": 40, "position": [1, 0, -2],
            "boxes": [{"flags": 0, "min": [-50, -10, -50], "max": [50, 0, 50]}]}])");
        // The records are passed in directly, so the path can stay empty. This must come before
        // the lookup of "Plank_40", which is a child of the node that build adds.
        OriginalSolidBuilder::build(*level, "", {}, &records);
        body = static_cast<engine::Node3D*>(level->find_child("OriginalObjectCollisions")->find_child("Plank_40"));
        auto made = std::make_unique<engine::Node3D>("Plank_40");
        // The number 40 matches the record's "res"; the test with resource 41 shows that a prop
        // the director does not link is left alone.
        made->set_meta("original_resource", int64_t(40));
        made->set_meta("original_class", std::string("MiscStatic"));
        made->set_position(Vec3(1, 0, 2));
        prop = static_cast<engine::Node3D*>(level->add_child(std::move(made)));
        director = static_cast<FakeDirector*>(level->add_child(std::make_unique<FakeDirector>()));
        director->bound = prop;
        director->actor = static_cast<engine::Node3D*>(director->add_child(std::make_unique<engine::Node3D>("Actor")));
    }

    engine::Node3D* body = nullptr;
    engine::Node3D* prop = nullptr;
    FakeDirector* director = nullptr;
};

TEST_F(PropCollisionTest, TheBodyFollowsThePlayingMovieActorElseTheProp) {
    // An unlinked prop gets no follower.
    auto loose = std::make_unique<engine::Node3D>("Stone_41");
    loose->set_meta("original_resource", int64_t(41));
    loose->set_meta("original_class", std::string("MiscStatic"));
    level->add_child(std::move(loose));
    // Two props carry a resource number but only number 40 is in world_actors, hence one follower.
    ASSERT_EQ(CinematicPropCollision::install(*level, *director), 1);
    auto* follower = dynamic_cast<CinematicPropCollision*>(level->find_child("CinematicPropCollision_40"));
    ASSERT_NE(follower, nullptr);
    // Lower priorities step earlier, so at -40 the follower runs after the ice access (-100) and
    // before the walking profile (-20).
    EXPECT_EQ(follower->physics_process_priority(), -40);
    EXPECT_TRUE(follower->is_in_group("checkpoint_controllers"));

    prop->set_position(Vec3(4, 1, 2));
    // The body moves in the physics step, not when the prop is set, so one step is needed before
    // each comparison.
    steps(1);
    EXPECT_EQ(body->global_position(), Vec3(4, 1, 2));
    director->playing = true;
    director->actor->set_position(Vec3(-3, 2, 0));
    steps(1);
    EXPECT_EQ(body->global_position(), Vec3(-3, 2, 0));
    // When the movie stops, the body returns to the prop, which still stands at (4, 1, 2).
    director->playing = false;
    steps(1);
    EXPECT_EQ(body->global_position(), Vec3(4, 1, 2));
}

TEST_F(PropCollisionTest, RestoredProgressPutsPropsWhereThePlayedMoviesLeftThem) {
    CinematicPropCollision::install(*level, *director);
    director->played = true;
    // No step follows, so the signal's handler itself has to move both the prop and the body. The
    // played flag is set first for the same reason.
    director->restored.emit();
    // The last key of each record of the prop's own track: raw position and rotation units.
    EXPECT_NEAR(prop->global_position().x, 5.0f, 1e-5f);
    // Raw positions are hundredths with y and z negated: (500, -200, -300) becomes (5, 2, 3). The
    // first key, all zeros, must not win.
    EXPECT_NEAR(prop->global_position().y, 2.0f, 1e-5f);
    EXPECT_NEAR(prop->global_position().z, 3.0f, 1e-5f);
    // 4096 raw units make a full turn and the sign flips, so 1024 gives minus a quarter turn.
    EXPECT_NEAR(prop->rotation().y, -engine::PI / 2, 1e-5f);
    EXPECT_EQ(body->global_position(), prop->global_position());
}

TEST_F(PropCollisionTest, WorldStateRoundTripsAndIgnoresBadVectors) {
    CinematicPropCollision::install(*level, *director);
    auto* follower = dynamic_cast<CinematicPropCollision*>(level->find_child("CinematicPropCollision_40"));
    ASSERT_NE(follower, nullptr);
    prop->set_position(Vec3(7, 0, 1));
    prop->set_visible(false);
    const json saved = follower->capture_world_state();
    EXPECT_EQ(saved["position"], json::array({7.0, 0.0, 1.0}));
    EXPECT_EQ(saved["visible"], false);

    // Both values are changed away from the saved ones, so the checks below can pass only if the
    // restore really writes them.
    prop->set_position(Vec3(0));
    prop->set_visible(true);
    follower->restore_world_state(saved);
    EXPECT_EQ(prop->global_position(), Vec3(7, 0, 1));
    EXPECT_FALSE(prop->visible());
    // The body is already in place without a step, as after restored progress.
    EXPECT_EQ(body->global_position(), Vec3(7, 0, 1));

    // The string inside the position spoils that vector, so the prop stays where the last restore
    // put it. The record has no "visible", and the prop was hidden until now, so the default is
    // what shows it.
    follower->restore_world_state(json{{"position", {1, "x", 2}}, {"rotation", {1e9, 0, 0}}});
    EXPECT_EQ(prop->global_position(), Vec3(7, 0, 1));
    EXPECT_TRUE(prop->visible());   // visible by default

    // One value of the wrong kind: the whole record counts as missing, its valid position is not taken.
    prop->set_visible(false);
    follower->restore_world_state(json{{"position", {3, 0, 3}}, {"visible", "no"}});
    EXPECT_EQ(prop->global_position(), Vec3(7, 0, 1));
    EXPECT_TRUE(prop->visible());
}

TEST_F(LevelCollisionFixture, TheStartPassageLeavesOnlyTheOpeningAtTheRock) {
    // A level root whose build finds no data: only its entity list matters here.
    auto made = std::make_unique<ImportedLevel>();
    // The directory is set before the node enters the tree.
    made->asset_directory = "lvl_none";
    auto* root = static_cast<ImportedLevel*>(level->add_child(std::move(made)));
    EntityRecord rock;
    rock.class_name = "Rock";
    rock.res = 49;
    rock.pos = Vec3(4, 1.5f, -2);   // export space: the passage stands at (4, 0, 2)
    // The entity and the node "Rock_49" share class name and number, the same pairing of record
    // and node as in the prop tests.
    root->entities.push_back(rock);
    root->add_child(std::make_unique<engine::Node3D>("Rock_49"));
    FakeWolf* wolf = add_wolf(Vec3(0, 0, 2));
    // Added last, after the rock and the wolf: the mask is checked at once with no step between,
    // so the boundary must find the wolf as it is added. Bit 8 joins the wolf's own 1, giving 9.
    root->add_child(std::make_unique<StartPassageBoundary>());
    EXPECT_EQ(wolf->collision_mask(), 1u | 8u);

    struct Case {
        const char* name;
        float y, z;
        bool blocked;
    };
    // Each ray runs along x at one height and z. The opening is centred on z = 2: a ray 1 m to the
    // side at height 2.1 still passes, while one at height 3, or 3 m to the left or 8 m to the
    // right, is stopped.
    const Case cases[] = {
        {"through the opening", 1.0f, 2.0f, false},
        {"opening edge, inside", 2.1f, 2.0f + 1.0f, false},
        {"over the rock", 3.0f, 2.0f, true},
        {"round the left", 1.0f, 2.0f - 3.0f, true},
        {"round the right", 1.0f, 2.0f + 8.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Mask 8 looks at the boundary layer alone, so the wolf standing at the ray's start does
        // not count as a hit.
        const auto hit = world().intersect_ray(Vec3(0, c.y, c.z), Vec3(8, c.y, c.z), 8);
        EXPECT_EQ(hit.has_value(), c.blocked);
        if (hit) {
            // The wall's near face stands 0.3 m before the rock's x of 4, so the ray meets it at
            // 3.7.
            EXPECT_NEAR(hit->point.x, 4.0f - 0.3f, 1e-3f);
            // Only the presence of the tag is checked, not its value.
            EXPECT_EQ(hit->collider->get_meta("run_impact_exempt") != nullptr, true);
        }
    }
}

}  // namespace
}  // namespace woolbane::collision_test
