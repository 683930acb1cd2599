#pragma once
// Registers the level mechanisms: the level environment and its object factory, the climb file's zones
// (both level builds run the installer) and a cover rock for every entity of class 35.
namespace engine { class ClassRegistry; }

namespace woolbane {

void register_mechanics_classes(engine::ClassRegistry& registry);

}  // namespace woolbane
