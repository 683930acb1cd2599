// Node: names, paths, hooks, groups, metadata, freeing, weak handles and Node3D transforms.
#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/world3d.h"
#include "recorder.h"

using namespace engine;
using scene_test::Journal;
using scene_test::Recorder;

// A name that ends in a number counts on from it, and one without starts at 2. Names given here
// run Sheep, Sheep2, Sheep3, Sheep4, and each child that does not get the name it asked for adds
// one warning.
TEST(Node, ClashingSiblingNamesGetNumberedSuffixAndOneWarningEach) {
    Node parent("Flock");
    LogCapture log;
    parent.add_new_child<Node>("Sheep");
    Node* b = parent.add_new_child<Node>("Sheep");
    Node* c = parent.add_new_child<Node>("Sheep");
    // Counting on from 2, the next candidate is Sheep3, which c holds, so d ends up as Sheep4.
    Node* d = parent.add_new_child<Node>("Sheep2");   // "Sheep2" is taken by b
    EXPECT_EQ(b->name(), "Sheep2");
    EXPECT_EQ(c->name(), "Sheep3");
    EXPECT_EQ(d->name(), "Sheep4");
    EXPECT_EQ(log.count(LogLevel::Warning), 3);
    EXPECT_TRUE(log.contains(LogLevel::Warning, "'Sheep'"));
    // The node's own name does not count as taken while it is being renamed. Sheep and Sheep2
    // belong to siblings, so the first free form is the Sheep3 it already had. The name stays the
    // same, yet the clash still logs the fourth warning.
    c->set_name("Sheep");   // renaming into a clash too
    EXPECT_EQ(c->name(), "Sheep3");
    // The default name Node is free under this parent, so the warning count stays at 4.
    Node* unnamed = parent.add_new_child<Node>();
    EXPECT_EQ(unnamed->name(), "Node");
    EXPECT_EQ(log.count(LogLevel::Warning), 4);
}

TEST(Node, LooksUpByNameAndRelativeOrAbsolutePath) {
    SceneTree tree;
    auto level = std::make_unique<Node>("Level");
    Node* player = level->add_new_child<Node>("Player");
    Node* cam = player->add_new_child<Node3D>("Camera");
    Node* flock = level->add_new_child<Node>("Flock");
    tree.set_current_scene(std::move(level));
    EXPECT_EQ(cam->path(), "/root/Level/Player/Camera");
    // The two dots climb from Flock to Level, and the rest of the path descends from there.
    EXPECT_EQ(flock->get_node("../Player/Camera"), cam);
    EXPECT_EQ(cam->get_node("/root/Level/Flock"), flock);
    EXPECT_EQ(cam->get_node("."), cam);
    EXPECT_EQ(tree.root()->get_node("Level/Player"), player);
    EXPECT_EQ(flock->get_node("../Nobody"), nullptr);
    // An absolute path has to start with the root's own name, so a wrong first part gives null
    // even though Level exists below the root.
    EXPECT_EQ(cam->get_node("/elsewhere/Level"), nullptr);
    EXPECT_EQ(tree.root()->get_node(".."), nullptr);
    EXPECT_NE(player->get_node_as<Node3D>("Camera"), nullptr);
    EXPECT_EQ(tree.root()->find_descendant("Camera"), cam);
    EXPECT_TRUE(tree.root()->is_ancestor_of(cam));
    EXPECT_FALSE(cam->is_ancestor_of(player));
}

TEST(Node, EnterParentFirstReadyChildrenFirstOnceExitChildrenFirst) {
    auto j = std::make_shared<Journal>();
    SceneTree tree;
    auto a = std::make_unique<Recorder>("A", j);
    auto* b = a->add_new_child<Recorder>("B", j);
    b->add_new_child<Recorder>("C", j);
    a->add_new_child<Recorder>("D", j);
    Node* a_raw = tree.root()->add_child(std::move(a));
    // Entering goes down the tree and ready comes back up: C is ready before its parent B, and A
    // comes last, after both of its branches.
    EXPECT_EQ(*j, (Journal{"A:enter", "B:enter", "C:enter", "D:enter", "C:ready", "B:ready", "D:ready", "A:ready"}));
    j->clear();
    // Reparenting exits and enters again, but ready stays once.
    b->reparent(tree.root());
    // Only the moved branch is notified, so A and D stay silent. Exits run from the deepest node
    // up, enters from the top down.
    EXPECT_EQ(*j, (Journal{"C:exit", "B:exit", "B:enter", "C:enter"}));
    j->clear();
    // The returned pointer owns the removed branch and keeps A alive for the check below. B and C
    // now hang from the root, so only D and A exit.
    auto out = tree.root()->remove_child(a_raw);
    EXPECT_EQ(*j, (Journal{"D:exit", "A:exit"}));
    EXPECT_FALSE(out->is_inside_tree());
}

TEST(Node, MetadataGroupsAndVisibility) {
    SceneTree tree;
    auto scene = std::make_unique<Node>("Level");
    Node* late = scene->add_new_child<Node>("Late");
    Node* early = scene->add_new_child<Node>("Early");
    early->add_to_group("sheep_targets");   // joins before entering the tree
    tree.set_current_scene(std::move(scene));
    late->add_to_group("sheep_targets");
    late->add_to_group("sheep_targets");    // once only
    // Members are listed in the order they joined, not in child order: Late is the first child but
    // joined after Early, who was enrolled when the scene entered the tree.
    EXPECT_EQ(tree.group_members("sheep_targets"), (std::vector<Node*>{early, late}));
    early->remove_from_group("sheep_targets");
    EXPECT_EQ(tree.first_in_group("sheep_targets"), late);
    int called = 0;
    tree.call_group("sheep_targets", [&](Node* n) { called += n == late; });
    EXPECT_EQ(called, 1);

    late->set_meta("original_resource", int64_t(12));
    EXPECT_EQ(variant_int(*late->get_meta("original_resource")), 12);
    EXPECT_EQ(late->get_meta("missing"), nullptr);
    late->remove_meta("original_resource");
    EXPECT_FALSE(late->has_meta("original_resource"));

    Node* child = late->add_new_child<Node>("Child");
    late->set_visible(false);
    // The child's own flag is untouched by hiding its parent; only the query that also looks at
    // ancestors turns false.
    EXPECT_TRUE(child->visible());
    EXPECT_FALSE(child->is_visible_in_tree());
    // Leaving the tree leaves the groups; coming back restores them.
    auto held = tree.current_scene()->remove_child(late);
    EXPECT_TRUE(tree.group_members("sheep_targets").empty());
    tree.current_scene()->add_child(std::move(held));
    EXPECT_EQ(tree.first_in_group("sheep_targets"), late);
}

TEST(Node, QueueFreeIsDeferredAndWeakHandlesEmpty) {
    SceneTree tree;
    auto scene = std::make_unique<Node>("Level");
    Node* victim = scene->add_new_child<Node>("Victim");
    Node* grandchild = victim->add_new_child<Node>("Inner");
    tree.set_current_scene(std::move(scene));
    WeakRef<Node> weak(victim), weak_inner(grandchild);
    victim->queue_free();
    victim->queue_free();   // twice is harmless
    // Inner is queued on its own and also goes with Victim, so the deletion pass has to cope with
    // a queued node whose ancestor is queued too.
    grandchild->queue_free();
    EXPECT_TRUE(victim->is_queued_for_deletion());
    EXPECT_TRUE(weak);   // still alive until the end of the frame
    tree.advance_fixed();
    EXPECT_FALSE(weak);
    EXPECT_FALSE(weak_inner);
    EXPECT_EQ(weak.get(), nullptr);
    EXPECT_EQ(tree.current_scene()->child_count(), 0);
}

namespace {
// World data made on demand: ext creates it for a world when first asked, while find_ext only
// looks and gives null if nothing has asked yet.
struct Registry : WorldExtension {
    explicit Registry(World3D&) {}
    std::vector<std::string> bodies;
};
// Registers with its world on entering and deregisters on leaving, like physics bodies do.
class Body : public Node3D {
public:
    using Node3D::Node3D;
protected:
    void on_enter_tree() override {
        reg_ = &world()->ext<Registry>();
        reg_->bodies.push_back(name());
    }
    // Uses the pointer stored on entering, so the world's registry must still exist when the body
    // exits.
    void on_exit_tree() override { std::erase(reg_->bodies, name()); }
private:
    Registry* reg_ = nullptr;
};
}  // namespace

TEST(Node, OwnWorldOutlivesTheChildrenThatUseIt) {
    SceneTree tree;
    auto view = std::make_unique<Node>("SubView");
    // Set before the view enters the tree, so that Crate finds this world, not the main one, when
    // its enter hook runs.
    view->set_own_world(std::make_unique<World3D>());
    World3D* own = view->own_world();
    view->add_new_child<Body>("Crate");
    Node* v = tree.root()->add_child(std::move(view));
    EXPECT_EQ(own->find_ext<Registry>()->bodies.size(), 1u);
    EXPECT_EQ(tree.main_world()->find_ext<Registry>(), nullptr);
    // Freeing the view exits the body (which touches the world) before the world goes.
    v->queue_free();
    tree.advance_fixed();
    EXPECT_EQ(tree.root()->child_count(), 0);
}

TEST(Node3D, GlobalTransformsReparentKeepsGlobalAndLookAt) {
    SceneTree tree;
    auto scene = std::make_unique<Node3D>("Level");
    scene->set_position({10, 0, 0});
    auto* plain = scene->add_new_child<Node>("Group");   // plain nodes pass transforms through
    auto* holder = plain->add_new_child<Node3D>("Holder");
    holder->set_rotation({0, PI / 2, 0});
    holder->set_scale({2, 2, 2});
    auto* item = holder->add_new_child<Node3D>("Item");
    item->set_position({0, 0, -1});
    auto* other = scene->add_new_child<Node3D>("Other");
    other->set_position({0, 5, 0});
    tree.set_current_scene(std::move(scene));

    // Holder faces -x after yaw +90 and scales by 2: local -z 1 m lands 2 m along -x.
    Vec3 g = item->global_position();
    // Level's 10 minus the 2 m offset gives x = 8.
    EXPECT_NEAR(g.x, 8.0f, 1e-5f);
    EXPECT_NEAR(g.z, 0.0f, 1e-5f);
    Vec3 rot = holder->rotation();
    EXPECT_NEAR(rot.y, PI / 2, 1e-5f);
    EXPECT_NEAR(holder->scale().x, 2.0f, 1e-5f);

    Transform before = item->global_transform();
    // Other sits at (10, 5, 0) without rotation or scale, so keeping the global transform means
    // the item's local one must change: its position becomes (-2, -5, 0), and it takes on Holder's
    // yaw and scale.
    item->reparent(other);
    EXPECT_EQ(item->parent(), other);
    EXPECT_TRUE(item->global_transform().is_equal_approx(before, 1e-4f));

    // Moving an ancestor moves the child.
    tree.current_scene()->get_node_as<Node3D>(".")->translate({0, 1, 0});
    EXPECT_NEAR(item->global_position().y, before.origin.y + 1.0f, 1e-5f);

    auto* eye = tree.current_scene()->add_child(std::make_unique<Node3D>("Eye"));
    auto* eye3 = static_cast<Node3D*>(eye);
    // Level now stands at (10, 1, 0), so a global origin means a local position of (-10, -1, 0).
    eye3->set_global_position({0, 0, 0});
    eye3->look_at({10, 0, 0});
    // Nodes face along their local -z, so forward is the negated third basis vector.
    Vec3 fwd = -eye3->global_transform().basis[2];
    EXPECT_NEAR(fwd.x, 1.0f, 1e-5f);
    EXPECT_NEAR(eye3->global_position().x, 0.0f, 1e-5f);
}

TEST(Node, FreedBeforeEnteringATreeGoesAtTheEndOfThatFrame) {
    SceneTree tree;
    tree.set_current_scene(std::make_unique<Node>("Level"));
    auto detached = std::make_unique<Node>("Spark");
    // The request has to stay with the node until it joins a tree, whose next end of frame then
    // carries it out.
    detached->queue_free();   // no tree yet to free it
    WeakRef<Node> weak(detached.get());
    tree.current_scene()->add_child(std::move(detached));
    EXPECT_TRUE(weak);
    tree.advance_fixed();
    EXPECT_FALSE(weak);
    EXPECT_EQ(tree.current_scene()->child_count(), 0);
}

namespace {
// Notes its global position whenever it enters a tree.
class PlaceProbe : public Node3D {
public:
    using Node3D::Node3D;
    std::vector<Vec3> seen_on_enter;
protected:
    // Reads the position inside the hook, so a transform corrected only after entering would show
    // up here as a wrong value.
    void on_enter_tree() override { seen_on_enter.push_back(global_position()); }
};
}  // namespace

TEST(Node3D, ReparentedNodeEntersItsNewParentAlreadyInPlace) {
    SceneTree tree;
    auto scene = std::make_unique<Node3D>("Level");
    auto* from = scene->add_new_child<Node3D>("From");
    from->set_position({1, 0, 0});
    auto* to = scene->add_new_child<Node>("Plain")->add_new_child<Node3D>("To");
    to->set_position({5, 0, 3});
    auto* probe = from->add_new_child<PlaceProbe>("Probe");
    probe->set_position({1, 2, 0});
    tree.set_current_scene(std::move(scene));
    ASSERT_EQ(probe->seen_on_enter.size(), 1u);

    // The probe is at (1, 0, 0) + (1, 2, 0) = (2, 2, 0) globally. Under To, at (5, 0, 3), its
    // local position must become (-3, 2, -3) before the enter hook runs; with the old local
    // position the hook would record (6, 2, 3).
    probe->reparent(to);
    ASSERT_EQ(probe->parent(), to);
    ASSERT_EQ(probe->seen_on_enter.size(), 2u);
    for (const Vec3& p : {probe->seen_on_enter.back(), probe->global_position()}) {
        EXPECT_NEAR(p.x, 2.0f, 1e-5f);
        EXPECT_NEAR(p.y, 2.0f, 1e-5f);
        EXPECT_NEAR(p.z, 0.0f, 1e-5f);
    }
    // A move under its own child is refused and changes nothing.
    auto* below = probe->add_new_child<Node3D>("Below");
    // Accepting this would make the probe its own ancestor and cut the pair off from the tree.
    probe->reparent(below);
    EXPECT_EQ(probe->parent(), to);
    EXPECT_NEAR(probe->global_position().x, 2.0f, 1e-5f);
}
