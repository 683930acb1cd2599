#pragma once
// LevelWolf: how level collision objects find the wolf they adjust: the level root's "Player" when
// they live under an ImportedLevel, else the first member of the group "player" in the tree.
namespace engine {
class CharacterBody;
class Node;
class SpringArm;
}

namespace woolbane {

class WolfContract;

class LevelWolf {
public:
    LevelWolf() = delete;
    static constexpr const char* GROUP = "player";

    static engine::Node* find(const engine::Node& from);
    // The wolf's sliding body, when the wolf is one.
    static engine::CharacterBody* body(const engine::Node& from);
    static WolfContract* contract(const engine::Node& from);
    // The wolf's camera pivot: the first camera arm below the wolf.
    static engine::SpringArm* camera_pivot(const engine::Node& from);
};

}  // namespace woolbane
