#pragma once
// Registers the level collision and sky objects: their node types by name, and the objects and
// installers the level builds ask the level object registry for.
namespace engine { class ClassRegistry; }

namespace woolbane {

void register_level_collision_classes(engine::ClassRegistry& registry);
// Only the level object registry's part (tests that clear the registry call it again).
void register_level_collision_objects();

}  // namespace woolbane
