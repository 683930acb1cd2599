// SingletonBridge: the compiled-in table of singleton behaviours by node name.
#include "game/singleton_bridge.h"

#include <functional>
#include <map>

#include "touch/mobile_controls.h"
#include "contracts/touch_controls.h"
#include "shell/language_menu.h"
#include "shell/level_loading.h"
#include "shell/save_damage_notice.h"

namespace woolbane {

namespace {
using Factory = std::function<std::unique_ptr<engine::Node>()>;

const std::map<std::string, Factory, std::less<>>& behaviours() {
    static const std::map<std::string, Factory, std::less<>> table = {
        {LanguageMenu::NODE_NAME, [] { return std::make_unique<LanguageMenu>(); }},
        {TouchControls::NODE_NAME, [] { return std::make_unique<MobileControls>(); }},
        {LoadingScreen::NODE_NAME, [] { return std::make_unique<LevelLoading>(); }},
        {SaveDamageNotice::NODE_NAME, [] { return std::make_unique<SaveDamageNotice>(); }},
    };
    return table;
}
}  // namespace

const std::vector<std::string>& SingletonBridge::singleton_names() {
    static const std::vector<std::string> names = {LanguageMenu::NODE_NAME, LEVEL_LOADING, TouchControls::NODE_NAME,
                                                  SaveDamageNotice::NODE_NAME};
    return names;
}

std::unique_ptr<engine::Node> SingletonBridge::create(const std::string& name) {
    const auto it = behaviours().find(name);
    if (it == behaviours().end()) return std::make_unique<SingletonBridge>(name);
    std::unique_ptr<engine::Node> node = it->second();
    node->set_name(name);
    return node;
}

}  // namespace woolbane
