#pragma once
// The level root's node type and the text service's hand-over to the saves, set up at start-up.
namespace engine {
class ClassRegistry;
}

namespace woolbane {

void register_level_classes(engine::ClassRegistry& registry);
// Only the level object registry's part for the slopes, snow and early polish (tests that clear the
// registry call it again).
void register_level_ground_objects();

}  // namespace woolbane
