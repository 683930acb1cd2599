// ClassRegistry: type name -> factory, for scene descriptions.
#include "engine/scene/class_registry.h"

#include "engine/core/log.h"
#include "engine/scene/node3d.h"

namespace engine {

// Turns type names into new nodes through a map of factories, which starts with the two basic node
// types. Scene loading falls back on the shared instance(), built on first use, but a separate
// registry can be made as well. Unknown names give nullptr from create().
ClassRegistry::ClassRegistry() {
    register_type<Node>("Node");
    register_type<Node3D>("Node3D");
}

ClassRegistry& ClassRegistry::instance() {
    static ClassRegistry registry;
    return registry;
}

void ClassRegistry::register_factory(const std::string& name, Factory factory) {
    if (!factory) return;
    // The factory is copied here, not moved, so it is still whole for the assignment below when
    // the name exists.
    auto [it, inserted] = factories_.try_emplace(name, factory);
    if (!inserted) {
        // The two built-in names can be replaced without a warning.
        if (name != "Node" && name != "Node3D") Log::warning("Node type '" + name + "' registered twice; the later one is used");
        it->second = std::move(factory);
    }
}

bool ClassRegistry::has(std::string_view name) const { return factories_.find(name) != factories_.end(); }

std::unique_ptr<Node> ClassRegistry::create(std::string_view name) const {
    auto it = factories_.find(name);
    if (it == factories_.end()) return nullptr;
    return it->second();
}

std::vector<std::string> ClassRegistry::names() const {
    std::vector<std::string> out;
    for (const auto& [n, f] : factories_) out.push_back(n);
    return out;
}

}  // namespace engine
