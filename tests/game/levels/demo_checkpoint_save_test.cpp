// The level snapshot in the demo levels with every real class: a capture then a restore puts every
// listed object of levels 01, 02 and 03 back after it was moved; a regrowing lettuce, an item saved
// active but not deployed and an opened mailbox come back as they should; a controller's record with
// a value of the wrong kind is not applied in part; a checkpoint taken in level 01 comes back over a
// real scene reload through `pending`; and the win's autosave keeps the snapshot to resume from.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include <nlohmann/json.hpp>

#include "demo_level_fixture.h"
#include "actors/original_sheep.h"
#include "contracts/inventory_contract.h"
#include "contracts/level_director_contract.h"
#include "contracts/level_movie.h"
#include "data/original_resource.h"
#include "flow/imported_checkpoint_save.h"
#include "flow/original_checkpoint_manager.h"
#include "items/dynamite_item.h"
#include "items/original_defusable_mine.h"
#include "items/original_elastic_controller.h"
#include "items/original_elastic_item.h"
#include "items/original_elastic_tree.h"
#include "items/lettuce_item.h"
#include "items/original_breakable_rocks.h"
#include "mechanics/original_falling_gate.h"
#include "mechanics/original_mailbox.h"
#include "mechanics/original_mobile_platform.h"
#include "mechanics/original_pushable_rock.h"
#include "mechanics/original_raft.h"
#include "mechanics/original_snowball.h"
#include "mechanics/original_time_keeper.h"
#include "mechanics/original_weighted_platform.h"
#include "models/original_cinematic_actor.h"
#include "save/original_progress.h"
#include "save/save_files.h"

namespace demo_test {
namespace {

using nlohmann::json;
using woolbane::ImportedCheckpointSave;
using woolbane::SaveFiles;

constexpr double TOLERANCE = 1e-3;

// Numbers within TOLERANCE, everything else equal, reported by path.
void expect_json_near(const json& a, const json& b, const std::string& path = "") {
    if (a.is_number() && b.is_number()) {
        EXPECT_NEAR(a.get<double>(), b.get<double>(), TOLERANCE) << path;
        return;
    }
    ASSERT_EQ(a.type(), b.type()) << path << ": " << a.dump() << " vs " << b.dump();
    if (a.is_object()) {
        ASSERT_EQ(a.size(), b.size()) << path << ": " << a.dump() << " vs " << b.dump();
        for (auto it = a.begin(); it != a.end(); ++it) {
            ASSERT_TRUE(b.contains(it.key())) << path << "." << it.key();
            expect_json_near(it.value(), b[it.key()], path + "." + it.key());
        }
    } else if (a.is_array()) {
        ASSERT_EQ(a.size(), b.size()) << path;
        for (size_t i = 0; i < a.size(); ++i) expect_json_near(a[i], b[i], path + "[" + std::to_string(i) + "]");
    } else {
        EXPECT_EQ(a, b) << path;
    }
}

// An armed mine keeps no time of its phase across a restore (its pulse runs on its own clock).
json without_armed_time(json record) {
    for (auto& [name, state] : record["world"]["controllers"].items())
        if (state.is_object() && state.value("phase", -1) == int(woolbane::OriginalDefusableMine::State::ARMED))
            state.erase("elapsed");
    return record;
}

class DemoCheckpointSave : public DemoLevelWorld {
protected:
    ImportedCheckpointSave* save() const {
        return level_->get_node_as<ImportedCheckpointSave>(ImportedCheckpointSave::NODE_NAME);
    }
    woolbane::OriginalCheckpointManager* checkpoints() const {
        return level_->get_node_as<woolbane::OriginalCheckpointManager>(woolbane::OriginalCheckpointManager::NODE_NAME);
    }
    template <typename T>
    T* first() const {
        for (const auto& child : level_->children())
            if (auto* found = dynamic_cast<T*>(child.get())) return found;
        return nullptr;
    }
    // Moves or flips every object the snapshot lists.
    void disturb() {
        const engine::Vec3 away(1.5f, 0.0f, 1.5f);
        for (const auto& owned : level_->children()) {
            engine::Node* child = owned.get();
            if (auto* p = dynamic_cast<woolbane::OriginalMobilePlatform*>(child)) p->set_distance(p->distance + 1.0f);
            if (auto* raft = dynamic_cast<woolbane::OriginalRaft*>(child)) raft->set_global_position(raft->global_position() + away);
            if (auto* g = dynamic_cast<woolbane::OriginalFallingGate*>(child)) g->restore_state(!g->opened, !g->latched);
            if (auto* w = dynamic_cast<woolbane::OriginalWeightedPlatform*>(child)) w->set_height(w->height() - 0.5f);
            if (auto* rock = dynamic_cast<woolbane::OriginalPushableRock*>(child)) {
                rock->set_global_position(rock->global_position() + away);
                rock->box_delivered = !rock->box_delivered;
            }
            if (auto* item = dynamic_cast<woolbane::GameItem*>(child)) {
                item->set_global_position(item->global_position() + away);
                item->set_home_position(item->home_position() + away);
                item->set_available(!item->available());
            }
            if (auto* sheep = dynamic_cast<woolbane::OriginalSheep*>(child)) sheep->set_respawn_position(sheep->home + away);
            if (auto* rocks = dynamic_cast<woolbane::OriginalBreakableRocks*>(child)) rocks->restore_saved_state(!rocks->broken());
            if (auto* box = dynamic_cast<woolbane::OriginalMailbox*>(child))
                box->restore_saved_state(!box->opened, !box->committed, json::array());
        }
    }
};

struct LevelCase {
    const char* scene;
    std::vector<const char*> lists;   // world lists that must not be empty
};

class EachDemoLevel : public DemoCheckpointSave, public ::testing::WithParamInterface<LevelCase> {};

TEST_P(EachDemoLevel, ACaptureThenARestoreReturnsEveryListedObjectToItsCapturedState) {
    ASSERT_NO_FATAL_FAILURE(enter(GetParam().scene));
    ImportedCheckpointSave* node = save();
    ASSERT_NE(node, nullptr);
    // The start snapshot of the first frame, or that of a checkpoint the wolf took during the entry.
    ASSERT_NE(checkpoints(), nullptr);
    EXPECT_EQ(node->snapshot()["checkpoint"]["index"], checkpoints()->current_index);
    node->capture_checkpoint();
    const json captured = node->snapshot();
    ASSERT_TRUE(SaveFiles::valid(captured)) << captured.dump();
    for (const char* list : GetParam().lists) EXPECT_FALSE(captured["world"][list].empty()) << list;

    disturb();
    node->capture_checkpoint();
    for (const char* list : GetParam().lists)
        if (std::string(list) != "controllers") {
            EXPECT_NE(node->snapshot()["world"][list], captured["world"][list]) << list;
        }
    ASSERT_TRUE(node->restore_checkpoint(captured));
    node->capture_checkpoint();
    expect_json_near(without_armed_time(node->snapshot()), without_armed_time(captured));
    // The level plays on from there.
    tree_.run_frames(30);
    EXPECT_FALSE(node->restoring());
}

INSTANTIATE_TEST_SUITE_P(
    Levels, EachDemoLevel,
    ::testing::Values(LevelCase{"scenes/levels/Level01", {"items", "sheep", "mailboxes", "rocks"}},
                      LevelCase{"scenes/levels/Level02",
                                {"items", "sheep", "rafts", "gates", "pushables", "controllers"}},
                      LevelCase{"scenes/levels/Level03",
                                {"sheep", "mobile_platforms", "weighted_platforms", "gates", "pushables"}}),
    [](const auto& info) { return std::string(info.param.scene).substr(std::string("scenes/levels/").size()); });

// Entries of the level-01 snapshot, edited, then restored.
TEST_F(DemoCheckpointSave, RegrowingLettuceActiveItemsAndAnOpenedMailboxComeBackAsTheyShould) {
    ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level01"));
    auto* lettuce = first<woolbane::LettuceItem>();
    auto* dynamite = first<woolbane::DynamiteItem>();
    auto* mailbox = first<woolbane::OriginalMailbox>();
    ASSERT_TRUE(lettuce && dynamite && mailbox);
    ImportedCheckpointSave* node = save();

    // The lettuce is eaten: it regrows, hidden, where the sheep left it.
    const engine::Vec3 home = lettuce->home_position();
    lettuce->set_global_position(home + engine::Vec3(2.0f, 0.0f, 0.0f));
    while (!lettuce->eaten()) ASSERT_TRUE(lettuce->eat(0.5));
    node->capture_checkpoint();
    json record = node->snapshot();
    for (json& item : record["world"]["items"]) {
        if (item["id"] == lettuce->item_id()) {
            EXPECT_EQ(item["respawning"], true);
        }
        if (item["id"] == dynamite->item_id()) {
            item["active"] = true;
            item["deployed"] = false;
        }
    }
    for (json& box : record["world"]["mailboxes"]) box["opened"] = true;

    ASSERT_TRUE(node->restore_checkpoint(record));
    EXPECT_LT(glm::distance(lettuce->global_position(), home), 1e-3f);
    EXPECT_TRUE(lettuce->available());
    EXPECT_TRUE(lettuce->visible());
    EXPECT_FALSE(lettuce->eaten());
    EXPECT_FALSE(dynamite->is_active());
    EXPECT_FALSE(dynamite->deployed());

    ASSERT_TRUE(mailbox->opened);
    const woolbane::OriginalCinematicActor* model = mailbox->model();
    ASSERT_NE(model, nullptr);
    const auto* clip = model->rig().clip(woolbane::OriginalMailbox::LETTER_CLIP);
    ASSERT_NE(clip, nullptr);
    EXPECT_GT(clip->duration, 0.0);
    EXPECT_DOUBLE_EQ(mailbox->animation_time, clip->duration);
    EXPECT_DOUBLE_EQ(mailbox->previous_time, clip->duration);
    EXPECT_TRUE(model->idle_clip.empty());   // no standing loop poses over the open letter
    // A frame later it still stands fully open rather than playing the opening again.
    tree_.run_frames(1);
    EXPECT_GE(mailbox->animation_time, clip->duration);

    // An earlier record closes it again, on its standing loop.
    for (json& box : record["world"]["mailboxes"]) {
        box["opened"] = false;
        box["committed"] = false;
    }
    mailbox->committed = true;
    ASSERT_TRUE(node->restore_checkpoint(record));
    EXPECT_FALSE(mailbox->opened);
    EXPECT_FALSE(model->idle_clip.empty());
    EXPECT_EQ(mailbox->animation_time, 0.0);
}

// A restore while level 01's intro plays ends it as skipped, marks every movie played and gives the
// wolf its controls; the entry then finishes without playing it again.
TEST_F(DemoCheckpointSave, ARestoreDuringTheIntroEndsItAsSkipped) {
    ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
    engine::UserData::set_root_for_tests(user_.path());
    woolbane::GameLocalization::reset_for_tests();
    engine::ClassRegistry& classes = engine::ClassRegistry::instance();
    engine::register_module_classes(classes);
    woolbane::register_game_classes(classes);
    auto scene = engine::SceneLoader::load("scenes/levels/Level01", &classes);
    ASSERT_NE(scene, nullptr);
    level_ = dynamic_cast<woolbane::ImportedLevel*>(scene.get());
    tree_.set_fixed_step(true);
    tree_.set_current_scene(std::move(scene));
    auto* quillo = dynamic_cast<woolbane::LevelDirectorContract*>(level_->find_child(ImportedCheckpointSave::QUILLO_NODE));
    ASSERT_NE(quillo, nullptr);
    auto playing = [&] {
        for (const auto& [id, node] : quillo->movies())
            if (auto* movie = dynamic_cast<woolbane::LevelMovie*>(node); movie && movie->is_playing()) return true;
        return false;
    };
    for (int i = 0; i < ENTRY_FRAME_LIMIT && !playing(); ++i) tree_.run_frames(1);
    ASSERT_TRUE(playing());
    ASSERT_FALSE(quillo->intro_finished());

    // The start snapshot was taken before the intro ended: the director's own record sets its flag
    // back; a record without the director's state leaves the intro finished.
    const json start = save()->snapshot();
    ASSERT_EQ(start["lessons"]["quillo_state"]["intro_finished"], false);
    ASSERT_TRUE(save()->restore_checkpoint(start));
    EXPECT_FALSE(playing());
    EXPECT_FALSE(quillo->has_active_movie());
    EXPECT_FALSE(quillo->intro_finished());
    json without_state = start;
    without_state["lessons"].erase("quillo_state");
    ASSERT_TRUE(save()->restore_checkpoint(without_state));
    EXPECT_TRUE(quillo->intro_finished());
    auto* wolf = level_->get_node_as<woolbane::TovikController>("Player");
    ASSERT_NE(wolf, nullptr);
    EXPECT_FALSE(wolf->cinematic_controls_locked());
    for (int i = 0; i < ENTRY_FRAME_LIMIT && !entry_done(); ++i) tree_.run_frames(1);
    EXPECT_TRUE(entry_done());
    EXPECT_FALSE(playing());
}

// An item picked up since the snapshot leaves the paw and lies where the snapshot saw it.
TEST_F(DemoCheckpointSave, AnItemInThePawGoesBackToWhereTheSnapshotSawIt) {
    ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level01"));
    auto* dynamite = first<woolbane::DynamiteItem>();
    woolbane::InventoryContract* inventory = wolf_->companions().inventory();
    ASSERT_TRUE(dynamite && inventory);
    ImportedCheckpointSave* node = save();
    node->capture_checkpoint();
    const json start = node->snapshot();
    const engine::Vec3 lying = dynamite->global_position();
    ASSERT_TRUE(dynamite->collect(*inventory));
    tree_.run_frames(30);
    ASSERT_TRUE(inventory->has_item(dynamite->item_id()));

    ASSERT_TRUE(node->restore_checkpoint(start));
    EXPECT_FALSE(inventory->has_item(dynamite->item_id()));
    EXPECT_EQ(inventory->equipped_node(), nullptr);
    EXPECT_EQ(dynamite->holder(), nullptr);
    EXPECT_TRUE(dynamite->available());
    EXPECT_TRUE(dynamite->visible());
    EXPECT_LT(glm::distance(dynamite->global_position(), lying), 1e-3f);
    tree_.run_frames(5);
    EXPECT_EQ(inventory->equipped_node(), nullptr);
}

// A delivered mailbox keeps its boxes: a restore after the delivery was taken back rebuilds them where
// they stood, and the mailbox stands open and committed.
TEST_F(DemoCheckpointSave, AMailboxsDeliveryComesBackWithItsBoxes) {
    ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level01"));
    auto* mailbox = first<woolbane::OriginalMailbox>();
    ASSERT_NE(mailbox, nullptr);
    mailbox->deliver(wolf_);
    ASSERT_TRUE(mailbox->opened);
    ASSERT_FALSE(mailbox->live_boxes().empty());
    mailbox->commit();
    ImportedCheckpointSave* node = save();
    node->capture_checkpoint();
    const json captured = node->snapshot();
    ASSERT_TRUE(SaveFiles::valid(captured)) << captured["world"]["mailboxes"].dump();
    ASSERT_EQ(captured["world"]["mailboxes"][0]["containers"].size(), mailbox->live_boxes().size());

    mailbox->committed = false;
    mailbox->rollback();
    tree_.run_frames(1);
    ASSERT_TRUE(mailbox->live_boxes().empty());
    ASSERT_TRUE(node->restore_checkpoint(captured));
    EXPECT_TRUE(mailbox->opened);
    EXPECT_TRUE(mailbox->committed);
    node->capture_checkpoint();
    expect_json_near(node->snapshot()["world"]["mailboxes"], captured["world"]["mailboxes"]);
}

// The clock stands taken exactly when the restored progress holds its level's clock.
TEST_F(DemoCheckpointSave, TheClockFollowsTheRestoredProgress) {
    ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level01"));
    using Clock = woolbane::OriginalTimeKeeper;
    auto* clock = first<Clock>();
    ASSERT_NE(clock, nullptr);
    ImportedCheckpointSave* node = save();
    for (const bool taken : {true, false}) {
        SCOPED_TRACE(taken);
        woolbane::OriginalProgress::reset_for_tests();
        if (taken) {
            ASSERT_TRUE(woolbane::OriginalProgress::award_clock(clock->level_id));
        }
        json record = node->snapshot();
        record["progress"] = woolbane::OriginalProgress::snapshot();
        woolbane::OriginalProgress::reset_for_tests();
        clock->set_state(taken ? Clock::State::AVAILABLE : Clock::State::COLLECTED);
        ASSERT_TRUE(node->restore_checkpoint(record));
        EXPECT_EQ(clock->state(), taken ? Clock::State::COLLECTED : Clock::State::AVAILABLE);
        EXPECT_EQ(woolbane::OriginalProgress::has_clock(clock->level_id), taken);
    }
    woolbane::OriginalProgress::reset_for_tests();
}

// A controller's record that lacks keys is taken; one with a value of the wrong kind counts as missing.
TEST_F(DemoCheckpointSave, ASnowballRecordWithAWrongValueIsNotAppliedInPart) {
    ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level02"));
    auto* ball = first<woolbane::OriginalSnowball>();
    ASSERT_NE(ball, nullptr);
    const engine::Vec3 start = ball->global_position();
    const engine::Vec3 moved = start + engine::Vec3(0.5f, 0.0f, 0.5f);
    const json position = json::array({moved.x, moved.y, moved.z});
    struct Case {
        const char* name;
        json record;
        bool moves;
    };
    const Case cases[] = {
        {"only a position", {{"position", position}}, true},
        {"a position and a scale that is text", {{"position", position}, {"scale", "big"}}, false},
        {"a position and a list for the roll time", {{"position", position}, {"roll_seconds", json::array()}}, false},
        {"a position that is not a vector", {{"position", "there"}}, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ball->set_global_position(start);
        ball->restore_world_state(c.record);
        EXPECT_LT(glm::distance(ball->global_position(), c.moves ? moved : start), 1e-3f);
    }
}

// The elastic band strung between two trees comes back strung between them.
TEST_F(DemoCheckpointSave, AStrungElasticBandComesBackBetweenItsTrees) {
    ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level02"));
    auto* band = first<woolbane::OriginalElasticItem>();
    ASSERT_NE(band, nullptr);
    woolbane::OriginalElasticController* controller = band->controller();
    ASSERT_NE(controller, nullptr);
    std::vector<int> trees;
    for (const auto& child : level_->children())
        if (auto* tree = dynamic_cast<woolbane::OriginalElasticTree*>(child.get())) trees.push_back(tree->resource());
    ASSERT_GE(trees.size(), 2u);
    controller->restore_saved_state({{"a", trees[0]}, {"b", trees[1]}, {"kept", true}});
    const json strung = controller->capture_state();
    ASSERT_EQ(strung["a"], trees[0]);
    ImportedCheckpointSave* node = save();
    node->capture_checkpoint();
    const json captured = node->snapshot();
    bool listed = false;
    for (const json& item : captured["world"]["items"])
        if (item["id"] == band->item_id()) listed = item["elastic"] == strung;
    EXPECT_TRUE(listed);

    controller->restore_saved_state({{"a", -1}, {"b", -1}});
    ASSERT_NE(controller->capture_state(), strung);
    ASSERT_TRUE(node->restore_checkpoint(captured));
    EXPECT_EQ(controller->capture_state(), strung);

    // A kept flag that is text makes the whole band record count as missing: it comes back untied.
    json broken = captured;
    for (json& item : broken["world"]["items"])
        if (item["id"] == band->item_id()) item["elastic"]["kept"] = "yes";
    ASSERT_TRUE(node->restore_checkpoint(broken));
    EXPECT_EQ(controller->capture_state()["a"], -1);
}

// A raft's entry is used only with a number resource and a valid position.
TEST_F(DemoCheckpointSave, ARaftEntryWithoutANumberResourceOrAValidPositionIsSkipped) {
    ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level02"));
    auto* raft = first<woolbane::OriginalRaft>();
    ASSERT_NE(raft, nullptr);
    const std::optional<int64_t> found = woolbane::OriginalResource::of(*raft);
    ASSERT_TRUE(found.has_value());
    const int64_t resource = *found;
    ImportedCheckpointSave* node = save();
    const engine::Vec3 start = raft->global_position();
    const engine::Vec3 moved = start + engine::Vec3(0.5f, 0.0f, 0.0f);
    const json position = json::array({moved.x, moved.y, moved.z});
    struct Case {
        const char* name;
        json entry;
        bool moves;
    };
    const Case cases[] = {
        {"a sound entry", {{"resource", resource}, {"position", position}}, true},
        {"a position of two numbers", {{"resource", resource}, {"position", {moved.x, moved.y}}}, false},
        {"a position that is text", {{"resource", resource}, {"position", "deck"}}, false},
        {"no position", {{"resource", resource}}, false},
        {"another raft's resource", {{"resource", resource + 1}, {"position", position}}, false},
    };
    // Without an entry the raft keeps what the respawn gave it.
    auto restore_with = [&](const json& rafts) {
        raft->set_global_position(start);
        raft->reset_motion();
        node->capture_checkpoint();
        json record = node->snapshot();
        record["world"]["rafts"] = rafts;
        EXPECT_TRUE(node->restore_checkpoint(record));
        return raft->global_position();
    };
    const engine::Vec3 respawned = restore_with(json::array());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_LT(glm::distance(restore_with(json::array({c.entry})), c.moves ? moved : respawned), 1e-3f);
    }
}

// Tried as the player meets it: the wolf takes a checkpoint, the level changes, the scene is loaded
// again with the snapshot pending, and the new level's snapshot puts everything back.
TEST_F(DemoCheckpointSave, ACheckpointOfLevel01ComesBackOverASceneReload) {
    ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level01"));
    woolbane::OriginalCheckpointManager* manager = checkpoints();
    ASSERT_NE(manager, nullptr);
    ASSERT_GE(manager->entries.size(), 2u);
    // A dynamite in the paw, then the second checkpoint keeps it.
    auto* dynamite = first<woolbane::DynamiteItem>();
    woolbane::InventoryContract* inventory = wolf_->companions().inventory();
    ASSERT_TRUE(dynamite && inventory);
    ASSERT_TRUE(dynamite->collect(*inventory));
    const engine::Vec3 spot = manager->destination_point(*manager->entries[1].wolf);
    wolf_->set_global_position(spot);
    for (int i = 0; i < 240 && manager->current_index != 1; ++i) {
        wolf_->set_global_position(spot);
        tree_.run_frames(1);
    }
    ASSERT_EQ(manager->current_index, 1);
    tree_.run_frames(1);
    const json snapshot = save()->snapshot();
    EXPECT_EQ(snapshot["checkpoint"]["index"], 1);
    ASSERT_EQ(snapshot["inventory"].size(), 1u);
    EXPECT_EQ(snapshot["inventory"][0]["id"], dynamite->item_id());

    // A fall brings the wolf back there with what the checkpoint kept.
    wolf_->set_global_position(spot + engine::Vec3(6.0f, 0.0f, 0.0f));
    wolf_->respawn_at_checkpoint();
    EXPECT_LT(glm::distance(wolf_->global_position(), spot), 0.5f);
    EXPECT_TRUE(inventory->has_item(dynamite->item_id()));

    // Moving on: the rocks break, the sheep wander, the item is gone from the paw.
    disturb();
    SaveFiles::pending = snapshot;
    auto scene = engine::SceneLoader::load("scenes/levels/Level01", &engine::ClassRegistry::instance());
    ASSERT_NE(scene, nullptr);
    level_ = dynamic_cast<woolbane::ImportedLevel*>(scene.get());
    tree_.set_current_scene(std::move(scene));
    wolf_ = level_->get_node_as<woolbane::TovikController>("Player");
    ASSERT_NE(wolf_, nullptr);
    for (int i = 0; i < ENTRY_FRAME_LIMIT && !entry_done(); ++i) tree_.run_frames(1);

    EXPECT_TRUE(SaveFiles::pending.empty());
    EXPECT_EQ(checkpoints()->current_index, 1);
    EXPECT_LT(glm::distance(wolf_->global_position(), spot), 0.5f);
    inventory = wolf_->companions().inventory();
    ASSERT_NE(inventory, nullptr);
    EXPECT_TRUE(inventory->has_item(snapshot["inventory"][0]["id"].get<std::string>()));
    ImportedCheckpointSave* reloaded = save();
    json now = reloaded->snapshot();
    expect_json_near(now["world"], snapshot["world"]);
    reloaded->capture_checkpoint();
    expect_json_near(reloaded->snapshot()["world"]["rocks"], snapshot["world"]["rocks"]);
    expect_json_near(reloaded->snapshot()["world"]["sheep"], snapshot["world"]["sheep"]);
}

TEST_F(DemoCheckpointSave, TheWinsAutosaveKeepsTheLevelsSnapshotToResumeFrom) {
    ASSERT_NO_FATAL_FAILURE(enter("scenes/levels/Level01"));
    auto* rocks = first<woolbane::OriginalBreakableRocks>();
    ASSERT_NE(rocks, nullptr);
    rocks->restore_saved_state(true);
    ASSERT_EQ(SaveFiles::save_level_completion(level_), woolbane::SaveError::OK);
    const json autosave = SaveFiles::read_slot(SaveFiles::AUTO_SLOT);
    const json& resume = autosave["resume_checkpoint"];
    ASSERT_FALSE(resume.empty());
    EXPECT_EQ(resume["level"], "lvl_01");
    EXPECT_EQ(resume["world"]["rocks"][0]["broken"], true);
    // Leaving the level remembers the same snapshot.
    SaveFiles::resume_checkpoint = json::object();
    SaveFiles::remember_level_exit(level_);
    EXPECT_EQ(SaveFiles::resume_checkpoint["level"], "lvl_01");
    EXPECT_EQ(SaveFiles::resume_checkpoint["world"], save()->snapshot()["world"]);
}

}  // namespace
}  // namespace demo_test
