// SceneInputFreeze: the records of an object tree's key switches.
#include "shell/scene_input_freeze.h"

namespace woolbane {

// Works in two passes, recording the whole tree before switching anything off, and keeps weak
// references so that release can skip freed nodes.
void SceneInputFreeze::hold(engine::Node& root) {
    // Without this, a second hold would record the switched-off flags as the ones to give back.
    release();
    record(root);
    for (const Record& r : records_) {
        r.object->set_reads_input(false);
        r.object->set_reads_unhandled_input(false);
    }
}

void SceneInputFreeze::record(engine::Node& node) {
    records_.push_back({engine::WeakRef<engine::Node>(&node), node.reads_input(), node.reads_unhandled_input()});
    for (const auto& child : node.children()) record(*child);
}

void SceneInputFreeze::release() {
    for (const Record& r : records_) {
        if (engine::Node* node = r.object.get()) {
            node->set_reads_input(r.reads_input);
            node->set_reads_unhandled_input(r.reads_unhandled_input);
        }
    }
    records_.clear();
}

}  // namespace woolbane
