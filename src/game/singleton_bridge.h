#pragma once
// SingletonBridge: how three of the four process-wide singletons get their behaviour. Each is made by
// its node name ("LanguageMenu", "LevelLoading", "MobileControls") from a table compiled into the
// game, after the update service has mounted an installed content pack; a name the table does not
// hold gives an inert bridge node that does nothing. Content packs are data only, so no pack can
// supply or replace a singleton's behaviour.
//
// Every singleton it makes has its behaviour in the table.
#include <memory>
#include <string>
#include <vector>

#include "engine/scene/node.h"

namespace woolbane {

class SingletonBridge : public engine::Node {
public:
    static constexpr const char* TYPE_NAME = "SingletonBridge";
    static constexpr const char* LEVEL_LOADING = "LevelLoading";

    // The singletons made through the bridge, in the order they start (after "ContentUpdates").
    static const std::vector<std::string>& singleton_names();
    // The behaviour registered under the name, or an inert bridge of that name.
    static std::unique_ptr<engine::Node> create(const std::string& name);

    explicit SingletonBridge(std::string name) : engine::Node(std::move(name)) {}
    const char* type_name() const override { return TYPE_NAME; }
};

}  // namespace woolbane
