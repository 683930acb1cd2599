#pragma once
// The level flow's objects: the entry's node type, and the checkpoints and the goals that the level
// builds make.
namespace engine {
class ClassRegistry;
}

namespace woolbane {

void register_level_flow_classes(engine::ClassRegistry& registry);
// Only the level object registry's part (tests that clear the registry call it again).
void register_level_flow_objects();

}  // namespace woolbane
