#pragma once
// Registers the level mechanisms: the level environment and its object factory.

namespace engine { class ClassRegistry; }

namespace woolbane {

void register_mechanics_classes(engine::ClassRegistry& registry);

}  // namespace woolbane
