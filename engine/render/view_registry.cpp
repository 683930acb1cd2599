// ViewRegistry: sub-views in entry order.
#include "engine/render/view_registry.h"

#include <algorithm>

namespace engine {

void ViewRegistry::add(SubView* v) {
    if (std::find(views_.begin(), views_.end(), v) == views_.end()) views_.push_back(v);
}

void ViewRegistry::remove(SubView* v) { views_.erase(std::remove(views_.begin(), views_.end(), v), views_.end()); }

}  // namespace engine
