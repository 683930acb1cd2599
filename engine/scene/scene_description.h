#pragma once
// SceneDescription: a validated *.scene.json file held in memory, with the files it instances already
// read. Parsing needs no scene tree (the background load parses on its own thread); instancing
// creates the nodes and runs on the main thread.
#include <atomic>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/scene/node.h"

namespace engine {

class ClassRegistry;

class SceneDescription {
public:
    static constexpr int MAX_DEPTH = 128;          // nesting of nodes within one file
    static constexpr int MAX_INSTANCE_DEPTH = 16;  // files instancing files

    struct NodeDesc {
        std::string type;                                // empty for an instance
        std::string name;                                // empty: the type's (or instanced root's) name
        std::shared_ptr<const nlohmann::json> settings;  // null when absent
        std::vector<NodeDesc> children;
        std::string instance_path;                       // as written in the file
        std::shared_ptr<const SceneDescription> instance;
    };

    // Reads one file's text by its resolved resource name; nullopt when unreadable.
    using Reader = std::function<std::optional<std::string>(const std::string& file)>;
    // Turns a scene path from data ("scenes/player/Tovik") into the file to read; nullopt when missing.
    using Resolver = std::function<std::optional<std::string>(const std::string& path)>;
    struct Sources {
        Reader read;
        Resolver resolve;
        // Called with (files done, files known) as instanced files are discovered and read.
        std::function<void(int, int)> progress;
    };

    // Validates the text of `file` and reads every file it instances. nullptr on any fault; the one
    // warning naming the file is appended to `warnings`.
    static std::shared_ptr<const SceneDescription> parse(const std::string& text, const std::string& file,
                                                         const Sources& sources, std::vector<std::string>& warnings);
    // The standard sources: the resource file system.
    static Sources resource_sources();

    // Creates the nodes (main thread). Unknown types warn and become Node or Node3D.
    std::unique_ptr<Node> instantiate(const ClassRegistry& registry) const;

    const std::string& file() const { return file_; }
    const NodeDesc& root() const { return root_; }
    int node_count() const;

private:
    struct ParseState;
    static std::shared_ptr<const SceneDescription> parse_file(const std::string& text, const std::string& file,
                                                              ParseState& state);
    std::unique_ptr<Node> instantiate_node(const NodeDesc& d, const ClassRegistry& registry, Node* parent) const;

    std::string file_;
    NodeDesc root_;
};

}  // namespace engine
