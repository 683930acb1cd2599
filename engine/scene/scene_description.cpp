// SceneDescription: validation of *.scene.json files (with the files they instance) and the creation
// of their nodes.
#include "engine/scene/scene_description.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/io/resource_fs.h"
#include "engine/scene/class_registry.h"
#include "engine/scene/node3d.h"
#include "engine/scene/settings_reader.h"

namespace engine {

// Turns scene text into a checked tree of NodeDesc and later builds live nodes from it. parse
// starts a ParseState shared by the whole run, parse_file reads one file and calls itself for each
// file it instances, and the first fault records a warning and makes the outcome nullptr.
// instantiate then walks the finished description without going back to the sources, so one
// description can build many separate trees.
struct SceneDescription::ParseState {
    const Sources& sources;
    std::vector<std::string>& warnings;
    std::vector<std::string> stack;   // files being parsed, for instance cycles
    int files_done = 0;
    // Starts at 1 for the top file and grows as instances are found, so the total can rise midway:
    // a root with two plain instances reports 0/2, 1/2, 1/3, 2/3, 3/3, and parse repeats the last.
    int files_known = 1;
};

namespace {
void fail(std::vector<std::string>& warnings, const std::string& file, const std::string& problem) {
    warnings.push_back("Scene file '" + file + "': " + problem);
}

std::string where(const std::string& node_path) { return node_path.empty() ? "the root node" : "node '" + node_path + "'"; }

bool has_transform_keys(const nlohmann::json* s) {
    return s && s->is_object() && (s->contains("position") || s->contains("rotation_degrees") || s->contains("scale"));
}
}  // namespace

SceneDescription::Sources SceneDescription::resource_sources() {
    Sources s;
    s.read = [](const std::string& file) { return ResourceFS::read_text(file, DataLimits::SCENE_BYTES); };
    s.resolve = [](const std::string& path) -> std::optional<std::string> {
        auto confined = ResourceFS::confine(path);
        if (!confined) return std::nullopt;
        return ResourceFS::resolve(*confined, ResourceKind::Scene);
    };
    return s;
}

std::shared_ptr<const SceneDescription> SceneDescription::parse(const std::string& text, const std::string& file,
                                                                 const Sources& sources, std::vector<std::string>& warnings) {
    ParseState state{sources, warnings, {}, 0, 1};
    auto out = parse_file(text, file, state);
    if (out && sources.progress) sources.progress(state.files_known, state.files_known);
    return out;
}

std::shared_ptr<const SceneDescription> SceneDescription::parse_file(const std::string& text, const std::string& file,
                                                                     ParseState& state) {
    std::string why;
    const std::optional<nlohmann::json> parsed = JsonAccess::parse_quietly(text, &why, DataLimits::SCENE_BYTES);
    if (!parsed) {
        fail(state.warnings, file, "malformed JSON (" + why + ")");
        return nullptr;
    }
    const nlohmann::json& doc = *parsed;
    if (!doc.is_object()) {
        fail(state.warnings, file, "the top level must be a node object");
        return nullptr;
    }
    // Pushed only after the early returns above, so the one pop below keeps the stack balanced
    // whether or not read_node succeeds.
    state.stack.push_back(file);
    auto desc = std::make_shared<SceneDescription>();
    desc->file_ = file;

    // Validates one node object into `out`; false (with the warning recorded) on the first fault.
    std::function<bool(const nlohmann::json&, NodeDesc&, const std::string&, int)> read_node;
    // On false `out` may be half filled; parse_file then drops the whole description. Children are
    // read before the node's own instance.
    read_node = [&](const nlohmann::json& j, NodeDesc& out, const std::string& node_path, int depth) -> bool {
        // The root is at depth 0, so MAX_DEPTH + 1 levels pass; an instanced file counts from 0
        // again.
        if (depth > MAX_DEPTH) {
            fail(state.warnings, file, "nodes nested deeper than " + std::to_string(MAX_DEPTH));
            return false;
        }
        if (!j.is_object()) {
            fail(state.warnings, file, "a child of " + where(node_path) + " is not an object");
            return false;
        }
        // The name is read first since later messages use it. A missing one is allowed, while '/'
        // is refused because it separates names in node paths.
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string() || it->get<std::string>().empty() || it->get<std::string>().find('/') != std::string::npos) {
                fail(state.warnings, file, "field 'name' of " + where(node_path) + " must be a non-empty text without '/'");
                return false;
            }
            out.name = it->get<std::string>();
        }
        std::string here = node_path.empty() ? out.name : node_path + "/" + (out.name.empty() ? "?" : out.name);
        if (auto it = j.find("type"); it != j.end()) {
            if (!it->is_string() || it->get<std::string>().empty()) {
                fail(state.warnings, file, "field 'type' of " + where(here) + " must be a text");
                return false;
            }
            out.type = it->get<std::string>();
        }
        if (auto it = j.find("instance"); it != j.end()) {
            if (!it->is_string() || it->get<std::string>().empty()) {
                fail(state.warnings, file, "field 'instance' of " + where(here) + " must be a scene path");
                return false;
            }
            out.instance_path = it->get<std::string>();
        }
        // With both present, instantiate_node builds the instance and does not use the type.
        if (out.type.empty() && out.instance_path.empty()) {
            fail(state.warnings, file, where(here) + " has neither 'type' nor 'instance'");
            return false;
        }
        if (auto it = j.find("settings"); it != j.end()) {
            if (!it->is_object()) {
                fail(state.warnings, file, "field 'settings' of " + where(here) + " must be an object");
                return false;
            }
            // Copied, because the parsed document ends with this call while the description lives
            // on.
            out.settings = std::make_shared<const nlohmann::json>(*it);
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array()) {
                fail(state.warnings, file, "field 'children' of " + where(here) + " must be a list");
                return false;
            }
            out.children.resize(it->size());
            for (size_t i = 0; i < it->size(); ++i)
                if (!read_node((*it)[i], out.children[i], here, depth + 1)) return false;
        }
        if (!out.instance_path.empty()) {
            // The stack already holds the current file: with a limit of 3, A, B and C may nest,
            // and C instancing a fourth file is refused.
            if (int(state.stack.size()) >= MAX_INSTANCE_DEPTH) {
                fail(state.warnings, file, "instances nested deeper than " + std::to_string(MAX_INSTANCE_DEPTH));
                return false;
            }
            std::optional<std::string> target = state.sources.resolve ? state.sources.resolve(out.instance_path) : std::nullopt;
            if (!target) {
                fail(state.warnings, file, "instanced scene '" + out.instance_path + "' of " + where(here) + " not found");
                return false;
            }
            // Only files still being parsed count as a cycle, compared by resolved name. Two
            // siblings may instance the same file, since the first has been popped by then, and it
            // is parsed anew for each.
            if (std::find(state.stack.begin(), state.stack.end(), *target) != state.stack.end()) {
                fail(state.warnings, file, "instanced scene '" + out.instance_path + "' instances itself");
                return false;
            }
            ++state.files_known;
            if (state.sources.progress) state.sources.progress(state.files_done, state.files_known);
            std::optional<std::string> sub_text = state.sources.read ? state.sources.read(*target) : std::nullopt;
            if (!sub_text) {
                fail(state.warnings, *target, "cannot be read");
                return false;
            }
            auto sub = parse_file(*sub_text, *target, state);
            if (!sub) {
                // Adds this file's line after the inner one's, so the warnings trace the fault
                // outward to the top file.
                fail(state.warnings, file, "instanced scene '" + out.instance_path + "' of " + where(here) + " failed to load");
                return false;
            }
            out.instance = std::move(sub);
        }
        return true;
    };

    bool ok = read_node(doc, desc->root_, "", 0);
    state.stack.pop_back();
    ++state.files_done;
    if (state.sources.progress) state.sources.progress(state.files_done, state.files_known);
    if (!ok) return nullptr;
    return desc;
}

int SceneDescription::node_count() const {
    std::function<int(const NodeDesc&)> count = [&](const NodeDesc& d) {
        // The instance's count includes its root, which takes the place of this node, so no extra
        // 1 is added: a root with one child that instances 4 nodes gives 5.
        int n = d.instance ? d.instance->node_count() : 1;
        for (const auto& c : d.children) n += count(c);
        return n;
    };
    return count(root_);
}

std::unique_ptr<Node> SceneDescription::instantiate(const ClassRegistry& registry) const {
    // No parent is passed, even for an instanced scene, so an unknown root type is judged by its
    // transform keys alone.
    return instantiate_node(root_, registry, nullptr);
}

std::unique_ptr<Node> SceneDescription::instantiate_node(const NodeDesc& d, const ClassRegistry& registry, Node* parent) const {
    std::unique_ptr<Node> node;
    if (d.instance) {
        // The instance arrives with the name, settings and children from its own file; the name
        // and settings below are laid over them, and the children here join after its own.
        node = d.instance->instantiate(registry);
        if (!node) return nullptr;
    } else {
        node = registry.create(d.type);
        if (!node) {
            // A plain Node would ignore keys such as "position", so having one, or a Node3D
            // parent, makes the substitute a Node3D.
            bool spatial = dynamic_cast<Node3D*>(parent) != nullptr || has_transform_keys(d.settings.get());
            Log::warning("Scene file '" + file_ + "': unknown node type '" + d.type + "' for node '" +
                         (d.name.empty() ? d.type : d.name) + "'; loaded as " + (spatial ? "Node3D" : "Node"));
            node = spatial ? std::make_unique<Node3D>() : std::make_unique<Node>();
        }
        node->set_name(d.name.empty() ? d.type : d.name);
    }
    if (!d.name.empty()) node->set_name(d.name);
    if (d.settings) {
        SettingsReader::Source source(file_);
        node->apply_settings(*d.settings);
    }
    for (const auto& c : d.children) {
        // The parent passed here only serves the fallback choice above. Attaching comes once the
        // child's own subtree is built, and add_child numbers clashing names, so a second "Sheep"
        // becomes "Sheep2".
        std::unique_ptr<Node> child = instantiate_node(c, registry, node.get());
        if (child) node->add_child(std::move(child));
    }
    return node;
}

}  // namespace engine
