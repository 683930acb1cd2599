#pragma once
// LevelRoot: the root of a level's scene as the objects it builds see it: its own node (what it builds
// lives under it, and level objects find each other through it), its data folder and level id, and the
// wolf it holds. Factories, installers and level objects take it instead of the level build itself.
// The level root (ImportedLevel) derives from it; callers find it with dynamic_cast on a parent.
#include <string>
#include <string_view>

namespace engine { class Node3D; class Node; }

namespace woolbane {

class WolfContract;

class LevelRoot {
public:
    virtual ~LevelRoot() = default;

    virtual engine::Node3D& level_node() = 0;
    virtual const engine::Node3D& level_node() const = 0;
    // The level's asset folder ("assets/levels/lvl_01") and its id from the manifest ("lvl_01", or ""
    // when the manifest names none).
    virtual const std::string& level_directory() const = 0;
    virtual const std::string& level_id() const = 0;
    // "<level directory>/data/<file>" and "<level directory>/<name>".
    virtual std::string data_path(std::string_view file) const = 0;
    virtual std::string asset_path(std::string_view name) const = 0;
    // The scene's "Player" (nullptr when it is gone or missing), and the wolf behind it.
    virtual engine::Node* player_node() const = 0;
    virtual WolfContract* player() const = 0;
};

}  // namespace woolbane
