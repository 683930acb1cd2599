// Fuzz harness: a parent's index of its children's names, driven by the input as a list of
// operations (add, rename, remove, move) over a few names that clash and number, each result
// checked against the naming rule written plainly over the list of siblings.
#include <algorithm>
#include <cctype>
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"
#include "fuzz_support.h"
#include "support/node_name_rule.h"

namespace {

// The empty string is an entry too, so adds and renames are also tried without a name.
const char* const NAMES[] = {"Sheep", "Sheep2", "Sheep3", "Sheep007", "Sheep0", "Sheep1", "Dog", "12", "Node",
                             "Node13", "Rock1234567890", "a1b", ""};
constexpr size_t NAME_COUNT = sizeof NAMES / sizeof NAMES[0];

}  // namespace

// Each step takes two bytes, and a lone last byte is ignored. The first byte modulo 5 picks the
// operation; the second picks both a name and a child. With two children, a second byte of 30
// gives name 30 % 13 = 4, "Sheep0", and child (30 / 13) % 2 = 0.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz_support::quiet_log();
    engine::Node parent("P");
    std::vector<std::unique_ptr<engine::Node>> detached;
    for (size_t i = 0; i + 1 < size; i += 2) {
        const std::string wanted = NAMES[data[i + 1] % NAME_COUNT];
        const int count = parent.child_count();
        engine::Node* some = count ? parent.child(int(data[i + 1] / NAME_COUNT) % count) : nullptr;
        switch (data[i] % 5) {
            case 0:
            case 1: {
                std::unique_ptr<engine::Node> child;
                // With nothing detached yet, operation 1 makes a new node just as operation 0
                // does.
                if (data[i] % 5 == 1 && !detached.empty()) {
                    child = std::move(detached.back());
                    detached.pop_back();
                    child->set_name(wanted);
                } else {
                    child = std::make_unique<engine::Node>(wanted);
                }
                // The expected name is worked out before the add, while the list still holds only
                // the other siblings. An empty name is numbered from "Node".
                const std::string expected = wanted.empty() ? testing_support::reference_node_name(testing_support::child_names(parent, nullptr), "Node")
                                                            : testing_support::reference_node_name(testing_support::child_names(parent, nullptr), wanted);
                if (parent.add_child(std::move(child))->name() != expected) std::abort();
                break;
            }
            case 2:
                if (!some) break;
                {
                    // Renaming a child to the name it already has must leave it unchanged.
                    const std::string expected = wanted == some->name() ? wanted : testing_support::reference_node_name(testing_support::child_names(parent, some), wanted);
                    some->set_name(wanted);
                    if (some->name() != expected) std::abort();
                }
                break;
            case 3:
                // Ownership passes to the detached list, from which operation 1 may add the node
                // again under another name.
                if (some) detached.push_back(parent.remove_child(some));
                break;
            default:
                if (some) parent.move_child(some, int(data[i]) % std::max(1, count));
                break;
        }
        // After every step each child must be found under its own name; two siblings sharing one
        // would fail here.
        for (const auto& c : parent.children())
            if (parent.find_child(c->name()) != c.get()) std::abort();
    }
    return 0;
}
