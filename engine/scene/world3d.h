#pragma once
// World3D: what a 3D subtree lives in. Modules attach their per-world state (the physics space, the
// render scene) as extensions, so this header knows nothing about them.
#include <memory>
#include <typeindex>
#include <unordered_map>

namespace engine {

class WorldExtension {
public:
    virtual ~WorldExtension() = default;
};

class World3D {
public:
    World3D() = default;
    World3D(const World3D&) = delete;
    World3D& operator=(const World3D&) = delete;

    // The extension of type T, created on first use (T must derive from WorldExtension and have T(World3D&)).
    template <typename T>
    T& ext() {
        auto it = extensions_.find(typeid(T));
        if (it == extensions_.end()) it = extensions_.emplace(typeid(T), std::make_unique<T>(*this)).first;
        return static_cast<T&>(*it->second);
    }
    template <typename T>
    T* find_ext() const {
        auto it = extensions_.find(typeid(T));
        return it == extensions_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

private:
    std::unordered_map<std::type_index, std::unique_ptr<WorldExtension>> extensions_;
};

}  // namespace engine
