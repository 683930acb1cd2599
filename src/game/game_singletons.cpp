// The singletons in start-up order: the update service first, so that an installed content pack is
// mounted before anything else reads the resources it may replace; then, through the bridge, the
// scene changes (with the controls help and the statistics consent), the loading screen and the
// touch controls. Before any scene the progress of the newest save is read, so that a level entered
// straight from the command line is won on top of what was won before.
#include "game/game_singletons.h"

#include "save/save_files.h"
#include "updates/content_updates.h"
#include "game/singleton_bridge.h"

namespace woolbane {

std::vector<std::unique_ptr<engine::Node>> create_game_singletons() {
    std::vector<std::unique_ptr<engine::Node>> singletons;
    singletons.push_back(ContentUpdates::create());
    for (const std::string& name : SingletonBridge::singleton_names()) singletons.push_back(SingletonBridge::create(name));
    SaveFiles::load_saved_progress();
    return singletons;
}

}  // namespace woolbane
