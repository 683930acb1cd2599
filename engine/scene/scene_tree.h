#pragma once
// SceneTree: the root, the current scene, the main loop's steps, pausing, groups, deferred calls,
// timers, tweens and process-wide singleton nodes.
//
// Frame order (advance): poll input -> fixed physics steps from the accumulator (1/60 s each, at most
// MAX_STEPS_PER_FRAME, extra time dropped) -> per-frame update -> timers/tweens -> render hook ->
// deferred calls in queue order -> deferred frees -> pending scene change.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/scene/node.h"
#include "engine/scene/signal.h"

namespace engine {

class World3D;
class Tween;
class SceneTimer;
class InputEvent;

// Tree-wide services (input state, audio, renderer) attach here, like World3D extensions.
class TreeService {
public:
    virtual ~TreeService() = default;
    // Hooks the tree calls each frame; services override what they need.
    virtual void before_physics_step(double delta) {}
    virtual void after_physics_step(double delta) {}
    virtual void before_frame(double delta) {}
    virtual void after_frame(double delta) {}
};

class SceneTree {
public:
    static constexpr double PHYSICS_DELTA = 1.0 / 60.0;
    static constexpr int MAX_STEPS_PER_FRAME = 4;

    SceneTree();
    ~SceneTree();
    SceneTree(const SceneTree&) = delete;
    SceneTree& operator=(const SceneTree&) = delete;

    Node* root() const { return root_.get(); }             // "root"; singletons and the current scene hang here
    World3D* main_world() const { return main_world_.get(); }

    // --- current scene ---
    Node* current_scene() const { return current_scene_; }
    // Replaces the current scene now (tests) or at the end of the frame (change_scene).
    void set_current_scene(std::unique_ptr<Node> scene);
    bool change_scene(const std::string& path);             // scene description path, extension-less; false if it fails to load
    void change_scene_to(std::unique_ptr<Node> scene);       // at the end of the frame
    // Attaches the scene under the root now and makes it current; the scene that was current stays in
    // the tree until the end of the frame, when it is freed (a scene can hand over to the next one
    // from its own code and still see what the new scene did on entering). nullptr when it fails.
    Node* adopt_current_scene(std::unique_ptr<Node> scene);
    Signal<Node*> scene_changed;

    // --- process-wide singleton nodes, found by name ("ContentUpdates", "LanguageMenu", ...) ---
    Node* add_singleton(std::unique_ptr<Node> node);
    Node* singleton(std::string_view name) const;

    // --- the main loop ---
    // One frame with wall-clock delta: physics steps from the accumulator, then the per-frame update.
    void advance(double frame_delta);
    // One frame that runs exactly one physics step (fixed-step runs and tests).
    void advance_fixed();
    // Runs n fixed frames.
    void run_frames(int n);
    void set_fixed_step(bool on) { fixed_step_ = on; }
    bool fixed_step() const { return fixed_step_; }
    uint64_t frame_count() const { return frames_; }
    uint64_t physics_step_count() const { return physics_steps_; }
    double physics_interpolation_fraction() const { return accumulator_ / PHYSICS_DELTA; }
    void quit(int code = 0) { quit_requested_ = true; exit_code_ = code; }
    bool quit_requested() const { return quit_requested_; }
    int exit_code() const { return exit_code_; }
    // Called each frame after the update, before deferred calls (the renderer draws here).
    std::function<void(double)> render_hook;

    // --- pausing ---
    void set_paused(bool paused);
    bool paused() const { return paused_; }

    // --- input: dispatched in stages to nodes that process input (on_input, interface, unhandled) ---
    void dispatch_input(InputEvent& event);
    // A handler marks the event handled to stop the remaining stages (reset for every event).
    void set_input_as_handled() { input_handled_ = true; }
    bool is_input_handled() const { return input_handled_; }
    // Optional: the input module reports whether an event carries its own "handled" mark.
    std::function<bool(const InputEvent&)> input_handled_probe;
    // The interface stage: canvas layers register a handler; it runs between on_input and unhandled.
    std::function<void(InputEvent&)> interface_input_hook;

    // --- groups ---
    std::vector<Node*> group_members(const std::string& group) const;   // attachment order (join order)
    Node* first_in_group(const std::string& group) const;
    // Members freed or taken out of the tree by an earlier call are skipped.
    template <typename F>
    void call_group(const std::string& group, F&& fn) {
        std::vector<std::shared_ptr<NodeAnchor>> members;
        for (Node* n : group_members(group)) members.push_back(n->anchor());
        for (const auto& a : members)
            if (a->node && a->node->tree() == this) fn(a->node);
    }

    // --- deferred calls, run at the end of the frame in queue order ---
    void call_deferred(std::function<void()> fn);
    // Optionally tied to a node: skipped if it has been freed by then (a null owner ties it to nothing).
    void call_deferred(Node* owner, std::function<void()> fn);

    // --- timers and tweens ---
    // A one-shot timer; `timeout` fires after the delay (process time; pausable unless process_always).
    std::shared_ptr<SceneTimer> create_timer(double seconds, bool process_always = false);
    std::shared_ptr<Tween> create_tween(Node* bound_to = nullptr);

    // --- services ---
    template <typename T>
    T& service() {
        auto it = services_.find(typeid(T).name());
        if (it == services_.end()) {
            it = services_.emplace(typeid(T).name(), std::make_unique<T>(*this)).first;
            service_added(it->second.get());
        }
        return static_cast<T&>(*it->second);
    }
    template <typename T>
    T* find_service() const {
        auto it = services_.find(typeid(T).name());
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }
    void set_service(const char* key, std::unique_ptr<TreeService> s);

    // The tree of the running game, if any (set by the application; tests may leave it null).
    static SceneTree* instance();
    static void set_instance(SceneTree* tree);

    double time_seconds() const { return time_; }            // total process time
    double physics_time_seconds() const { return physics_steps_ * PHYSICS_DELTA; }

private:
    friend class Node;
    void service_added(TreeService* service);
    void group_joined(Node* node, const std::string& group);
    void group_left(Node* node, const std::string& group);
    void queue_node_free(Node* node);
    void run_frame(double frame_delta, int physics_steps);
    void flush_deferred();
    void process_timers_and_tweens(double delta);
    void physics_step();
    void frame_update(double delta);
    void end_of_frame();
    void node_entered(Node* node);
    void node_exited(Node* node);
    void order_changed();

    struct Impl;
    std::unique_ptr<Impl> impl_;
    std::unique_ptr<World3D> main_world_;
    std::unique_ptr<Node> root_;
    Node* current_scene_ = nullptr;
    std::unordered_map<std::string, std::unique_ptr<TreeService>> services_;
    double accumulator_ = 0.0;
    double time_ = 0.0;
    uint64_t frames_ = 0;
    uint64_t physics_steps_ = 0;
    bool fixed_step_ = false;
    bool paused_ = false;
    bool quit_requested_ = false;
    int exit_code_ = 0;
    bool input_handled_ = false;
};

}  // namespace engine
