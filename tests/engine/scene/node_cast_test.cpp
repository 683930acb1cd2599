// node_cast answers as dynamic_cast does, for the first object of a class and for every one after it
// (the answer is remembered per class, the pointer is not): a probe that lands on a base after the
// first, a class without the asked-for part, a class that only a subclass makes into one.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/node3d.h"
#include "engine/scene/node_cast.h"

using namespace engine;

namespace {

struct Probe {
    virtual ~Probe() = default;
    int tag = 7;
};

struct Other {
    virtual ~Other() = default;
    double weight = 1.5;
};

// The probed interface is the third base: its part lies away from the Node part.
struct ProbedBody : Node3D, Other, Probe {
    ProbedBody() : Node3D("ProbedBody") {}
};

struct PlainNode : Node {
    PlainNode() : Node("PlainNode") {}
};

struct ProbedNode : Node, Probe {
    ProbedNode() : Node("ProbedNode") {}
};

// Two objects of each class, so that the second of each is answered from what the first taught.
std::vector<std::unique_ptr<Node>> specimens() {
    std::vector<std::unique_ptr<Node>> nodes;
    for (int i = 0; i < 2; ++i) {
        nodes.push_back(std::make_unique<ProbedBody>());
        nodes.push_back(std::make_unique<PlainNode>());
        nodes.push_back(std::make_unique<ProbedNode>());
        nodes.push_back(std::make_unique<Node3D>("Plain3D"));
        nodes.push_back(std::make_unique<Node>("Bare"));
    }
    return nodes;
}

TEST(NodeCast, AnswersAsDynamicCastForEveryObjectOfEveryClass) {
    const auto nodes = specimens();
    for (int round = 0; round < 2; ++round) {
        for (const auto& owned : nodes) {
            Node* node = owned.get();
            const Node* const_node = node;
            SCOPED_TRACE(node->name() + " round " + std::to_string(round));
            EXPECT_EQ(node_cast<Probe>(node), dynamic_cast<Probe*>(node));
            EXPECT_EQ(node_cast<Other>(node), dynamic_cast<Other*>(node));
            EXPECT_EQ(node_cast<Node3D>(node), dynamic_cast<Node3D*>(node));
            EXPECT_EQ(node_cast<Probe>(const_node), dynamic_cast<const Probe*>(const_node));
            if (Probe* probe = node_cast<Probe>(node)) {
                EXPECT_EQ(probe->tag, 7);
            }
        }
    }
}

TEST(NodeCast, NoNodeIsNoAnswer) {
    Node* none = nullptr;
    EXPECT_EQ(node_cast<Probe>(none), nullptr);
    EXPECT_EQ(node_cast<Node3D>(static_cast<const Node*>(nullptr)), nullptr);
}

// A transform change reaches the 3D nodes below a plain node, found through the same answers.
TEST(NodeCast, TransformsStillReachThreeDNodesBelowPlainOnes) {
    Node3D root("Root");
    Node* plain = root.add_new_child<PlainNode>();
    auto* body = plain->add_new_child<ProbedBody>();
    body->set_position(Vec3(0, 1, 0));
    root.set_position(Vec3(2, 0, 0));
    EXPECT_EQ(body->global_position(), Vec3(2, 1, 0));
}

}  // namespace
