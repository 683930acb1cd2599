#pragma once
// SceneLoader: loads a scene description (*.scene.json) into a detached node tree. Every fault gives
// one warning naming the file and a nullptr: no scene is ever built in part.
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "engine/scene/node.h"

namespace engine {

class ClassRegistry;

class SceneLoader {
public:
    // The metadata key under which a scene root loaded from a resource path keeps that path.
    static constexpr const char* SCENE_PATH_META = "scene_path";

    // An extension-less resource path ("scenes/levels/Level01"), resolved through ResourceFS.
    static std::unique_ptr<Node> load(std::string_view path, const ClassRegistry* registry = nullptr);
    // A file on disk (command line, tools); instanced scenes inside still come from ResourceFS.
    static std::unique_ptr<Node> load_file(const std::string& disk_path, const ClassRegistry* registry = nullptr);
    // A description held in memory; `file_label` names it in warnings.
    static std::unique_ptr<Node> load_text(const std::string& text, const std::string& file_label,
                                           const ClassRegistry* registry = nullptr);
    // The resource file of a scene path, if it exists.
    static std::optional<std::string> resolve(std::string_view path);
    // The resource path a scene root was loaded from ("" for a root made otherwise).
    static std::string scene_path_of(const Node& root);
    static void mark_scene_path(Node& root, std::string_view path);
};

}  // namespace engine
