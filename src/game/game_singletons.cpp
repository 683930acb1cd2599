// The singletons in start-up order: the update service first, so that an installed content pack is
// mounted before anything else reads the resources it may replace; then, through the bridge, the
// scene changes (with the controls help and the statistics consent), the loading screen and the
// touch controls.
#include "game/game_singletons.h"

#include "updates/content_updates.h"
#include "game/singleton_bridge.h"

namespace woolbane {

std::vector<std::unique_ptr<engine::Node>> create_game_singletons() {
    std::vector<std::unique_ptr<engine::Node>> singletons;
    singletons.push_back(ContentUpdates::create());
    for (const std::string& name : SingletonBridge::singleton_names()) singletons.push_back(SingletonBridge::create(name));
    return singletons;
}

}  // namespace woolbane
