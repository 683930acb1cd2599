// The singletons in start-up order: the update service first, so that an installed content pack is
// mounted before anything else reads the resources it may replace.
#include "game/game_singletons.h"

#include "updates/content_updates.h"

namespace woolbane {

std::vector<std::unique_ptr<engine::Node>> create_game_singletons() {
    std::vector<std::unique_ptr<engine::Node>> singletons;
    singletons.push_back(ContentUpdates::create());
    return singletons;
}

}  // namespace woolbane
