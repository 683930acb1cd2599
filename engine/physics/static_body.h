#pragma once
// StaticBody: solid collision that does not move by itself (level geometry, walls, props).
#include "engine/physics/physics_body.h"

namespace engine {

class StaticBody : public PhysicsBody {
public:
    explicit StaticBody(std::string name = "StaticBody") : PhysicsBody(Type::Static, std::move(name)) {}
    const char* type_name() const override { return "StaticBody"; }

protected:
    StaticBody(Type type, std::string name) : PhysicsBody(type, std::move(name)) {}
};

}  // namespace engine
