// Node names among siblings: the numbered forms a clash hands out, the index that finds children by
// name, its cost at large counts of one name, and the cap on the warnings about renamed children.
#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <string>
#include <vector>

#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/core/rng.h"
#include "engine/scene/scene_tree.h"
#include "support/node_name_rule.h"

using namespace engine;

namespace {

using testing_support::reference_node_name;
using testing_support::child_names;

}  // namespace

TEST(NodeNames, ClashesTakeTheFirstFreeNumberedForm) {
    struct Case {
        std::vector<std::string> siblings;
        std::string wanted;
        std::string given;
    };
    const Case cases[] = {
        {{"Sheep"}, "Sheep", "Sheep2"},
        {{"Sheep", "Sheep2", "Sheep4"}, "Sheep", "Sheep3"},            // a gap is filled first
        {{"Sheep2"}, "Sheep2", "Sheep3"},                              // the number goes on
        {{"Sheep007", "Sheep8"}, "Sheep007", "Sheep9"},                // leading zeros read as the number
        {{"Sheep007"}, "Sheep007", "Sheep8"},
        {{"Sheep0"}, "Sheep0", "Sheep1"},
        {{"12", "Node13"}, "12", "Node14"},                            // digits alone number "Node"
        {{"Rock1234567890"}, "Rock1234567890", "Rock2"},               // too long to go on: numbered afresh
        {{"Sheep", "Sheep02", "Sheep2"}, "Sheep", "Sheep3"},           // "Sheep02" is no numbered form
        {{"a1b", "a1b2"}, "a1b", "a1b3"},
        {{""}, "", "Node2"},
    };
    for (const Case& c : cases) {
        Node parent("P");
        for (const std::string& s : c.siblings) parent.add_new_child<Node>(s)->set_name(s);
        LogCapture log;
        Node* made = parent.add_new_child<Node>(c.wanted);
        if (c.wanted.empty()) made->set_name("");
        EXPECT_EQ(made->name(), c.given) << c.wanted;
        EXPECT_EQ(parent.find_child(c.given), made) << c.wanted;
    }
}

// Adding, renaming, removing and moving children at random over a small set of names, each child's
// name checked against the plain rule and every child found again by its name.
TEST(NodeNames, TheIndexAgreesWithThePlainRuleThroughAnySequenceOfChanges) {
    const std::vector<std::string> pool = {"Sheep", "Sheep2", "Sheep3", "Sheep007", "Sheep0", "Sheep1", "Dog", "Dog9",
                                           "12", "Node", "Node13", "Rock1234567890", "a1b"};
    LogCapture quiet;
    Rng rng(7);
    Node parent("P");
    std::vector<std::unique_ptr<Node>> detached;
    for (int step = 0; step < 4000; ++step) {
        const std::string& wanted = pool[size_t(rng.randi_range(0, int(pool.size()) - 1))];
        const int action = rng.randi_range(0, 9);
        if (action < 5 || parent.child_count() == 0) {
            std::unique_ptr<Node> child;
            if (action < 2 && !detached.empty()) {
                child = std::move(detached.back());
                detached.pop_back();
                child->set_name(wanted);
            } else {
                child = std::make_unique<Node>(wanted);
            }
            const std::string expected = reference_node_name(child_names(parent), wanted);
            ASSERT_EQ(parent.add_child(std::move(child))->name(), expected) << "step " << step;
        } else if (action < 7) {
            Node* c = parent.child(rng.randi_range(0, parent.child_count() - 1));
            const std::string expected = wanted == c->name() ? wanted : reference_node_name(child_names(parent, c), wanted);
            c->set_name(wanted);
            ASSERT_EQ(c->name(), expected) << "step " << step;
        } else if (action < 9) {
            detached.push_back(parent.remove_child(parent.child(rng.randi_range(0, parent.child_count() - 1))));
        } else {
            parent.move_child(parent.child(0), parent.child_count() - 1);
        }
        for (const auto& c : parent.children()) ASSERT_EQ(parent.find_child(c->name()), c.get()) << "step " << step;
    }
    for (const auto& d : detached) EXPECT_EQ(parent.find_child(d->name()) == d.get(), false);
    EXPECT_EQ(parent.find_child("Nobody"), nullptr);
}

TEST(NodeNames, ManyChildrenOfOneNameAreNamedAndFoundInLinearTime) {
    constexpr int CHILDREN = 20000;
    LogCapture quiet;
    const auto start = std::chrono::steady_clock::now();
    Node parent("Level");
    for (int i = 0; i < CHILDREN; ++i) parent.add_new_child<Node>(i % 2 ? "Prop_7" : "Crate_" + std::to_string(i));
    for (int i = 0; i < CHILDREN; ++i) ASSERT_NE(parent.find_child(parent.child(i)->name()), nullptr);
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
    // One name given 10,000 times took minutes with a sibling scan per candidate; now milliseconds.
    EXPECT_LT(seconds, 1.0);
    EXPECT_EQ(parent.child(1)->name(), "Prop_7");
    EXPECT_EQ(parent.child(3)->name(), "Prop_8");
    EXPECT_EQ(parent.child(4)->name(), "Crate_4");
    EXPECT_EQ(parent.child(CHILDREN - 1)->name(), "Prop_" + std::to_string(7 + CHILDREN / 2 - 1));
}

TEST(NodeNames, RenameWarningsAreCappedPerParentAndSummedUpOnceItIsReady) {
    constexpr int CLASHES = 40;
    LogCapture log;
    SceneTree tree;
    auto level = std::make_unique<Node>("Level");
    Node* flock = level->add_new_child<Node>("Flock");
    for (int i = 0; i <= CLASHES; ++i) flock->add_new_child<Node>("Sheep");
    EXPECT_EQ(log.count(LogLevel::Warning), CappedWarnings::SHOWN_PER_KIND);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "Node name 'Sheep' is already used under '/Level/Flock'; renamed to 'Sheep2'"));
    tree.set_current_scene(std::move(level));
    EXPECT_EQ(log.count(LogLevel::Warning), CappedWarnings::SHOWN_PER_KIND + 1);
    EXPECT_TRUE(log.contains(LogLevel::Warning, std::to_string(CLASHES - CappedWarnings::SHOWN_PER_KIND) +
                                                    " more warnings like \"Node renamed\" not shown"));
    // Another parent has its own few.
    log.clear();
    Node other("Other");
    other.add_new_child<Node>("Dog");
    other.add_new_child<Node>("Dog");
    EXPECT_EQ(log.count(LogLevel::Warning), 1);
}
