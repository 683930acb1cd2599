#pragma once
// ViewRegistry: the tree-wide list of sub-views, in the order they entered, for the renderer.
#include <vector>

#include "engine/scene/scene_tree.h"

namespace engine {

class SubView;

class ViewRegistry : public TreeService {
public:
    explicit ViewRegistry(SceneTree&) {}
    void add(SubView* v);
    void remove(SubView* v);
    const std::vector<SubView*>& views() const { return views_; }

private:
    std::vector<SubView*> views_;
};

}  // namespace engine
