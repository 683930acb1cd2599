#pragma once
// The game's process-wide singleton nodes, created at start-up before any resource beyond config/
// is read, in the order they must start.
#include <memory>
#include <vector>

namespace engine {
class Node;
}

namespace woolbane {

std::vector<std::unique_ptr<engine::Node>> create_game_singletons();

}  // namespace woolbane
