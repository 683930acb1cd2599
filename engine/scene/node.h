#pragma once
// Node: the element of the scene tree. A parent owns its children in attachment order; names are
// unique among siblings; freeing is deferred to the end of the frame; WeakRef<T> reads as empty once
// the node is gone. Nodes carry metadata, groups, visibility and a process mode.
//
// A parent keeps an index of its children's names, so that naming a new child and finding one by
// name cost the same at any number of children, however many of them want the same name. A clash
// gives the child the first free numbered form of its name ("Sheep" -> "Sheep2", "Sheep2" ->
// "Sheep3"); the warnings about renamed children are held to a few per parent, the rest summed up
// in one line once the parent is ready (or gone).
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/variant.h"

namespace engine {

class SceneTree;
class World3D;
class InputEvent;
class Node;
class Tween;

enum class ProcessMode { Inherit, Pausable, WhenPaused, Always, Disabled };

// Shared anchor: points at its node until the node is destroyed.
struct NodeAnchor {
    Node* node = nullptr;
};

template <typename T>
class WeakRef {
public:
    WeakRef() = default;
    WeakRef(T* node);  // defined below Node
    T* get() const { return anchor_ && anchor_->node ? static_cast<T*>(anchor_->node) : nullptr; }
    T* operator->() const { return get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() { anchor_.reset(); }
    bool operator==(const WeakRef& o) const { return get() == o.get(); }

private:
    std::shared_ptr<NodeAnchor> anchor_;
};

class Node {
public:
    Node();
    explicit Node(std::string name);
    virtual ~Node();
    Node(const Node&) = delete;
    Node& operator=(const Node&) = delete;

    // --- identity and hierarchy ---
    const std::string& name() const { return name_; }
    void set_name(std::string name);              // a clash among siblings gets a numbered suffix and a warning
    Node* parent() const { return parent_; }
    const std::vector<std::unique_ptr<Node>>& children() const { return children_; }
    int child_count() const { return int(children_.size()); }
    Node* child(int index) const;
    int index_in_parent() const;

    Node* add_child(std::unique_ptr<Node> child);  // attaches last; enter/ready run if this node is in a tree
    template <typename T, typename... Args>
    T* add_new_child(Args&&... args) {
        return static_cast<T*>(add_child(std::make_unique<T>(std::forward<Args>(args)...)));
    }
    std::unique_ptr<Node> remove_child(Node* child);  // detaches (exit runs) and hands ownership back
    void move_child(Node* child, int to_index);
    virtual void reparent(Node* new_parent);       // Node3D overrides keep the global transform

    Node* find_child(std::string_view name) const;                   // direct child by name
    Node* find_descendant(std::string_view name) const;              // depth-first, attachment order
    Node* get_node(std::string_view path) const;                     // "A/B/C", "..", "/root/..."; nullptr when absent
    template <typename T> T* get_node_as(std::string_view path) const { return dynamic_cast<T*>(get_node(path)); }
    bool is_ancestor_of(const Node* other) const;
    std::string path() const;                                        // "/root/Level/Player"

    // --- tree membership ---
    SceneTree* tree() const { return tree_; }
    bool is_inside_tree() const { return tree_ != nullptr; }
    bool is_ready() const { return ready_; }
    // The 3D world (physics space and render scene) this node lives in: the nearest ancestor's own world,
    // else the tree's main world.
    World3D* world() const;
    void set_own_world(std::unique_ptr<World3D> world);   // sub-views give their subtree a world of its own
    World3D* own_world() const { return own_world_.get(); }

    // --- freeing ---
    void queue_free();                            // deferred to the end of the frame
    bool is_queued_for_deletion() const { return queued_free_; }
    std::shared_ptr<NodeAnchor> anchor() const { return anchor_; }
    // A tween bound to this node (it dies with the node); nullptr with a warning outside a tree.
    std::shared_ptr<Tween> create_tween();

    // --- metadata ---
    void set_meta(const std::string& key, Variant value);
    const Variant* get_meta(const std::string& key) const;   // nullptr when absent
    bool has_meta(const std::string& key) const { return get_meta(key) != nullptr; }
    void remove_meta(const std::string& key);
    const std::map<std::string, Variant>& meta() const { return meta_; }

    // --- groups (members are iterated in the order they joined) ---
    void add_to_group(const std::string& group);
    void remove_from_group(const std::string& group);
    bool is_in_group(const std::string& group) const;
    const std::vector<std::string>& groups() const { return groups_; }

    // --- visibility (Node3D and canvas items use it; hidden parents hide their children) ---
    void set_visible(bool visible);
    bool visible() const { return visible_; }
    bool is_visible_in_tree() const;

    // --- processing ---
    void set_process_mode(ProcessMode mode);
    ProcessMode process_mode() const { return process_mode_; }
    bool can_process() const;                     // resolves Inherit against the tree's pause state
    void set_process(bool on);
    void set_physics_process(bool on);
    // Both input stages on or off.
    void set_process_input(bool on);
    // The key switches one at a time: the first stage (on_input) and the last (on_unhandled_input).
    void set_reads_input(bool on) { input_on_ = on; }
    void set_reads_unhandled_input(bool on) { unhandled_input_on_ = on; }
    bool reads_input() const { return input_on_; }
    bool reads_unhandled_input() const { return unhandled_input_on_; }
    bool is_processing() const { return process_on_; }
    bool is_physics_processing() const { return physics_on_; }
    bool is_processing_input() const { return input_on_ || unhandled_input_on_; }
    void set_process_priority(int priority);          // per-frame update order, lower first
    void set_physics_process_priority(int priority);  // physics step order, lower first
    int process_priority() const { return process_priority_; }
    int physics_process_priority() const { return physics_priority_; }

    // --- settings from scene descriptions; unknown keys are ignored, bad values warn ---
    virtual void apply_settings(const nlohmann::json& settings);
    // The type name under which the class registry knows this node.
    virtual const char* type_name() const { return "Node"; }

protected:
    // Hooks, called by the tree: enter (parent first), ready (children first, once), exit (children first).
    virtual void on_enter_tree() {}
    virtual void on_ready() {}
    virtual void on_exit_tree() {}
    // Per-frame update and fixed physics step; called only while enabled and allowed by the process mode.
    virtual void process(double delta) {}
    virtual void physics_process(double delta) {}
    // Input stages: on_input first, then the interface layers, then on_unhandled_input.
    // Mark the event handled to stop it.
    virtual void on_input(InputEvent& event) {}
    virtual void on_unhandled_input(InputEvent& event) {}
    // A child was added or removed.
    virtual void on_child_changed() {}
    // This node's own visibility or an ancestor's changed.
    virtual void on_visibility_changed() {}
    // This node was attached to or detached from a parent.
    virtual void on_parent_changed() {}

private:
    friend class SceneTree;
    void propagate_enter(SceneTree* tree);
    void propagate_ready();
    void propagate_exit();
    struct NameIndex;
    // The name `wanted` when no child has it, else its first free numbered form.
    std::string unique_child_name(const std::string& wanted);
    void index_child_name(Node* child);
    void unindex_child_name(Node* child);
    void warn_renamed(const std::string& wanted, const std::string& given);
    void flush_rename_warnings();
    void propagate_visibility_changed();
    // The chain of ancestors changed: Node3D refreshes its global transform; plain nodes pass it down.
    virtual void ancestry_changed();

    std::string name_;
    Node* parent_ = nullptr;
    std::vector<std::unique_ptr<Node>> children_;
    std::unique_ptr<NameIndex> names_;   // made with the first child
    SceneTree* tree_ = nullptr;
    std::unique_ptr<World3D> own_world_;
    std::shared_ptr<NodeAnchor> anchor_;
    std::map<std::string, Variant> meta_;
    std::vector<std::string> groups_;
    ProcessMode process_mode_ = ProcessMode::Inherit;
    // The mode can_process() last found up the chain of parents, good while no node anywhere has
    // changed its mode or its parent since (a count every such change moves on).
    mutable uint64_t resolved_mode_count_ = 0;
    mutable ProcessMode resolved_mode_ = ProcessMode::Inherit;
    int process_priority_ = 0;
    int physics_priority_ = 0;
    bool process_on_ = true;
    bool physics_on_ = true;
    bool input_on_ = true;
    bool unhandled_input_on_ = true;
    bool visible_ = true;
    bool ready_ = false;
    bool queued_free_ = false;
};

template <typename T>
WeakRef<T>::WeakRef(T* node) : anchor_(node ? static_cast<Node*>(node)->anchor() : nullptr) {}

}  // namespace engine
