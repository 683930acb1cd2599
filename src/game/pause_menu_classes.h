#pragma once
// The pause menu: its node type for scene descriptions (the studio's) and the "PauseMenu" the level
// builds make.
namespace engine {
class ClassRegistry;
}

namespace woolbane {

void register_pause_menu_classes(engine::ClassRegistry& registry);
// Only the level object registry's part (tests that clear the registry call it again).
void register_pause_menu_objects();

}  // namespace woolbane
