// The level entry's stages on a fixture level with a fake wolf, with and without an opening pair of
// sequences from a fake catalogue.
#include <gtest/gtest.h>

#include <memory>

#include "level_flow_fixture.h"
#include "flow/entry_controller.h"
#include "contracts/entry_intro.h"
#include "contracts/level_entry.h"
#include "engine/scene/class_registry.h"

namespace woolbane::flow_test {
namespace {

using Stage = EntryController::Stage;

// What the fake catalogue's pair is like; the test ends the last movie through `finished`.
struct PairState {
    bool intro_finished = false;
    // Either this flag or intro_finished sends the entry to the iris without a start_first call.
    bool last_played = false;
    bool busy = false;
    // What start_first answers. With false the entry has asked once, start_calls is 1, and it
    // falls back to the iris.
    bool starts = true;
    int start_calls = 0;
    engine::Signal<> finished;
};

// Holds a reference, not a copy, so a flag the test changes later is seen by an intro the entry
// already has. The PairState must therefore outlive the intro.
class FakeIntro : public EntryIntro {
public:
    explicit FakeIntro(PairState& s) : state_(s) {}
    bool intro_finished() const override { return state_.intro_finished; }
    bool last_played() const override { return state_.last_played; }
    bool director_busy() const override { return state_.busy; }
    bool start_first() override {
        // Counted before the answer, so a refused start shows up as well.
        ++state_.start_calls;
        return state_.starts;
    }
    // Parks the callback in the signal instead of calling it: the last movie lasts until the test
    // emits `finished`.
    void on_last_finished(engine::Node* owner, std::function<void()> done) override {
        state_.finished.connect(owner, std::move(done), true);
    }

private:
    PairState& state_;
};

// Hands out a new FakeIntro per request, all of them over the one `pair`. As a member of the test
// it keeps its settings when a test runs TearDown and SetUp again, so each round has to set what
// it relies on.
class FakeCatalogue : public EntryIntroSource {
public:
    std::unique_ptr<EntryIntro> intro_for(engine::Node&) override {
        return has_pair ? std::make_unique<FakeIntro>(pair) : nullptr;
    }
    bool has_pair = true;
    PairState pair;
};

class LevelEntryTest : public LevelFlowTest {
protected:
    void TearDown() override {
        // The source is static and may point at this test's own catalogue, so it is put back
        // before the test object goes; otherwise a later test would reach a destroyed catalogue.
        EntryController::set_intro_source(installed_);
        LevelFlowTest::TearDown();
    }
    // Read when the test object is constructed, before any test body replaces the source, so
    // repeated TearDown calls restore the same one.
    EntryIntroSource* installed_ = EntryController::intro_source();
    EntryController* begin() { return EntryController::enter(*level); }
    FakeCatalogue catalogue;
};

TEST_F(LevelEntryTest, WithoutAPairTheIrisOpensAndTheEntryEndsWithTheWolfsFade) {
    for (bool catalogue_present : {false, true}) {
        SCOPED_TRACE(catalogue_present ? "a catalogue without this level" : "no catalogue");
        // gtest has already run SetUp once and will run TearDown once more at the end, so each
        // round tears down first and then sets up. `level` and `wolf` point to new nodes
        // afterwards.
        TearDown();
        SetUp();
        catalogue.has_pair = false;
        if (catalogue_present) EntryController::set_intro_source(&catalogue);
        EntryController* entry = begin();
        EXPECT_EQ(entry->stage(), Stage::IRIS);
        EXPECT_TRUE(wolf->iris);
        EXPECT_EQ(wolf->fade_amount, 1.0f);
        EXPECT_EQ(wolf->fade, EntryController::IRIS_DURATION);
        step(3);
        EXPECT_EQ(entry->stage(), Stage::IRIS);
        wolf->fade = 0.0f;   // the wolf has counted its fade down
        // One frame that finds the fade at zero is enough to end the iris; the frames before it,
        // with time left, must not.
        step();
        EXPECT_EQ(entry->stage(), Stage::DONE);
    }
}

TEST_F(LevelEntryTest, TheOpeningPairTakesTheEntryThroughItsStages) {
    struct Case {
        const char* what;
        PairState pair;
        Stage after_begin;
        int start_calls;
        float fade_at_finish;   // what the wolf has left of a fade when the last movie ends
        // Checked right after the signal with no frame in between. That is why the cases already
        // in the iris expect IRIS here although their fade is 0.0; the last step of the round
        // brings them to DONE.
        Stage after_finish;
    };
    auto pair = [](bool finished, bool played, bool busy, bool starts) {
        PairState s;
        s.intro_finished = finished;
        s.last_played = played;
        s.busy = busy;
        s.starts = starts;
        return s;
    };
    const Case cases[] = {
        {"the pair plays and ends", pair(false, false, false, true), Stage::CINEMATIC, 1, 0.0f, Stage::DONE},
        {"the pair hands back through the iris", pair(false, false, false, true), Stage::CINEMATIC, 1, 0.6f, Stage::IRIS},
        {"the director is already playing it", pair(false, false, true, true), Stage::CINEMATIC, 0, 0.0f, Stage::DONE},
        {"the intro was seen before", pair(true, false, false, true), Stage::IRIS, 0, 0.0f, Stage::IRIS},
        {"the last movie was played before", pair(false, true, false, true), Stage::IRIS, 0, 0.0f, Stage::IRIS},
        {"the first movie cannot start", pair(false, false, false, false), Stage::IRIS, 1, 0.0f, Stage::IRIS},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        TearDown();
        SetUp();
        // Only the flags are taken from the case. The catalogue's own signal stays in use, and the
        // call count is zeroed by hand because it would otherwise carry over from the previous
        // round.
        catalogue.pair.intro_finished = c.pair.intro_finished;
        catalogue.pair.last_played = c.pair.last_played;
        catalogue.pair.busy = c.pair.busy;
        catalogue.pair.starts = c.pair.starts;
        catalogue.pair.start_calls = 0;
        EntryController::set_intro_source(&catalogue);
        // Not zero on purpose: the check for a fade of 0 in the cinematic cases then proves that
        // the entry cleared it.
        wolf->fade = 0.7f;   // black from an earlier scene
        EntryController* entry = begin();
        EXPECT_EQ(entry->stage(), c.after_begin);
        // A busy director gives CINEMATIC with 0 calls: the entry joins the running movie instead
        // of starting it again.
        EXPECT_EQ(catalogue.pair.start_calls, c.start_calls);
        if (c.after_begin == Stage::CINEMATIC) {
            // A clear screen and no fade for the movies.
            EXPECT_FALSE(wolf->iris);
            EXPECT_EQ(wolf->fade_amount, 0.0f);
            EXPECT_EQ(wolf->fade, 0.0f);
        } else {
            EXPECT_TRUE(wolf->iris);
        }
        // The fade is already 0 in the cinematic cases, yet this frame must not end the stage.
        // Zero fade ends the iris only; a cinematic waits for the signal.
        step();
        if (c.after_begin == Stage::CINEMATIC) {
            EXPECT_EQ(entry->stage(), Stage::CINEMATIC);
        }
        // The fade left at this moment picks the way out of a cinematic: 0.6 leads to IRIS, 0.0
        // straight to DONE.
        wolf->fade = c.fade_at_finish;
        catalogue.pair.finished.emit();
        EXPECT_EQ(entry->stage(), c.after_finish);
        catalogue.pair.finished.emit();   // a second end changes nothing
        EXPECT_EQ(entry->stage(), c.after_finish);
        wolf->fade = 0.0f;
        step();
        EXPECT_EQ(entry->stage(), Stage::DONE);
    }
}

// The catalogue offers a startable pair by default, so zero start calls show that a missing wolf
// settles the entry before any movie is asked for.
TEST_F(LevelEntryTest, WithoutAWolfTheEntryIsDoneAtOnce) {
    level->remove_child(wolf);
    wolf = nullptr;
    EntryController::set_intro_source(&catalogue);
    EntryController* entry = begin();
    EXPECT_EQ(entry->stage(), Stage::DONE);
    EXPECT_EQ(catalogue.pair.start_calls, 0);
}

TEST_F(LevelEntryTest, BeginActsOnlyWhileWaitingAndTheLevelKeepsOneEntry) {
    EntryController* entry = begin();
    ASSERT_EQ(entry->stage(), Stage::IRIS);
    wolf->fade = 0.0f;
    step();
    ASSERT_EQ(entry->stage(), Stage::DONE);
    // Cleared by hand as a marker, since the first iris left it true: a second iris would set it
    // again.
    wolf->iris = false;
    EXPECT_EQ(begin(), entry);
    EXPECT_EQ(entry->stage(), Stage::DONE);
    EXPECT_FALSE(wolf->iris);   // no second iris
    int entries = 0;
    for (const auto& child : level->children()) entries += dynamic_cast<EntryController*>(child.get()) != nullptr;
    EXPECT_EQ(entries, 1);
}

// The loading screen knows the entry only through its contract: it makes one for a level that has
// none and begins the one a level already has.
TEST_F(LevelEntryTest, TheLoadingScreensLookupMakesOrFindsTheEntryController) {
    auto& registry = engine::ClassRegistry::instance();
    // The registry is shared by the whole process and another test may have registered the type
    // already, hence the check first.
    if (!registry.has(EntryController::TYPE_NAME)) registry.register_type<EntryController>(EntryController::TYPE_NAME);
    LevelEntry* made = LevelEntry::ensure_in(*level);
    auto* entry = dynamic_cast<EntryController*>(made);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry->name(), EntryController::NODE_NAME);
    // The lookup only makes the node. Unlike EntryController::enter, it leaves the entry waiting
    // until begin is called.
    EXPECT_EQ(entry->stage(), Stage::WAITING);
    EXPECT_EQ(LevelEntry::ensure_in(*level), made);
    made->begin();
    EXPECT_EQ(entry->stage(), Stage::IRIS);
    EXPECT_EQ(begin(), entry);
}

}  // namespace
}  // namespace woolbane::flow_test
