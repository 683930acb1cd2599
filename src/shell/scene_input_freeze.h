#pragma once
// SceneInputFreeze: switches off both key switches of a scene's root and of every object below it,
// remembering each object's own two flags, and gives them back later to the objects that still
// exist (objects freed meanwhile are skipped). The language overlay holds the scene's input with it.
#include <vector>

#include "engine/scene/node.h"

namespace woolbane {

class SceneInputFreeze {
public:
    // Records the flags of `root` and its descendants (parents before children), then switches them
    // off. A freeze that is already holding gives its records back first.
    void hold(engine::Node& root);
    // Gives every recorded object that still exists its two flags back and forgets the records.
    void release();
    bool holding() const { return !records_.empty(); }

private:
    struct Record {
        engine::WeakRef<engine::Node> object;
        bool reads_input = true;
        bool reads_unhandled_input = true;
    };
    void record(engine::Node& node);

    std::vector<Record> records_;
};

}  // namespace woolbane
