#pragma once
// ClassRegistry: maps the type names used in scene descriptions to factories. The engine registers
// "Node" and "Node3D"; modules and the game register theirs from explicit register functions.
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/scene/node.h"

namespace engine {

class ClassRegistry {
public:
    using Factory = std::function<std::unique_ptr<Node>()>;

    ClassRegistry();   // with "Node" and "Node3D"
    // The registry scene files are loaded with.
    static ClassRegistry& instance();

    template <typename T>
    void register_type(const std::string& name) {
        register_factory(name, [] { return std::unique_ptr<Node>(std::make_unique<T>()); });
    }
    // A second registration of a name replaces the first (with a warning).
    void register_factory(const std::string& name, Factory factory);
    bool has(std::string_view name) const;
    std::unique_ptr<Node> create(std::string_view name) const;   // nullptr when unknown
    std::vector<std::string> names() const;                     // sorted

private:
    std::map<std::string, Factory, std::less<>> factories_;
};

}  // namespace engine
