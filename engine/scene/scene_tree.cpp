// SceneTree: the root, the current scene, the frame loop's steps (fixed physics steps from an
// accumulator, the per-frame update, timers and tweens, deferred calls and frees, scene changes),
// pausing, groups, staged input dispatch and singletons.
#include "engine/scene/scene_tree.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/scene/scene_loader.h"
#include "engine/scene/scene_timer.h"
#include "engine/scene/tween.h"
#include "engine/scene/world3d.h"

namespace engine {

namespace {
// Not owned: set_instance stores the pointer, and the destructor clears it when the tree being
// destroyed is the one stored here.
SceneTree* g_instance = nullptr;
constexpr int MAX_DEFERRED_ROUNDS = 1000;   // deferred calls that keep queueing more are cut off here
using AnchorList = std::vector<std::shared_ptr<NodeAnchor>>;
}  // namespace

struct SceneTree::Impl {
    // Cached orders; rebuilt at the start of a pass after any change. Held by shared_ptr so that a
    // pass keeps iterating its own copy if something rebuilds them meanwhile.
    bool order_dirty = true;
    // The lists hold anchors instead of nodes: an anchor outlives its node and then has a null
    // `node`, which each pass tests before use.
    std::shared_ptr<const AnchorList> tree_order, physics_order, process_order;

    // Raw pointers, so a node has to be taken out when it leaves the tree; node_exited does this
    // through group_left.
    std::unordered_map<std::string, std::vector<Node*>> groups;

    // `bound` tells a call made without an owner, which runs regardless, from one whose owner has
    // been freed, which is skipped. A null `owner` alone could not say which it is.
    struct Deferred {
        std::shared_ptr<NodeAnchor> owner;
        bool bound = false;
        std::function<void()> fn;
    };
    std::vector<Deferred> deferred;
    AnchorList free_queue;
    std::vector<std::shared_ptr<SceneTimer>> timers;
    std::vector<std::shared_ptr<Tween>> tweens;
    // Kept apart from the flag below because null is a valid request: it leaves the tree with no
    // current scene.
    std::unique_ptr<Node> pending_scene;
    bool scene_change_pending = false;
    AnchorList singletons;
    // Creation order, which the unordered map `services_` cannot give. Not owned: an entry must go
    // before its service is destroyed.
    std::vector<TreeService*> service_order;

    // Walks the tree parent first with an explicit stack. Children are pushed last to first so
    // that the first is popped next: a root with children A (child A1) and B gives root, A, A1, B.
    void rebuild(Node* root) {
        auto all = std::make_shared<AnchorList>();
        std::vector<Node*> stack{root};
        while (!stack.empty()) {
            Node* n = stack.back();
            stack.pop_back();
            all->push_back(n->anchor());
            const auto& ch = n->children();
            for (size_t i = ch.size(); i-- > 0;) stack.push_back(ch[i].get());
        }
        auto phys = std::make_shared<AnchorList>(*all);
        // Lower priorities run first, and the stable sort keeps tree order among equals: A, B, C
        // with priorities 0, -1, 0 run as B, A, C.
        std::stable_sort(phys->begin(), phys->end(), [](const auto& a, const auto& b) {
            return a->node->physics_process_priority() < b->node->physics_process_priority();
        });
        auto proc = std::make_shared<AnchorList>(*all);
        std::stable_sort(proc->begin(), proc->end(), [](const auto& a, const auto& b) {
            return a->node->process_priority() < b->node->process_priority();
        });
        tree_order = std::move(all);
        physics_order = std::move(phys);
        process_order = std::move(proc);
        order_dirty = false;
    }
};

SceneTree::SceneTree() : impl_(std::make_unique<Impl>()), main_world_(std::make_unique<World3D>()) {
    root_ = std::make_unique<Node>("root");
    // The root enters only once `impl_` exists, since the membership bookkeeping writes to it.
    root_->propagate_enter(this);
    root_->propagate_ready();
}

// Teardown order matters: the nodes exit and are destroyed while the world and the services still
// exist, so their exit code can still reach both.
SceneTree::~SceneTree() {
    impl_->tweens.clear();
    impl_->timers.clear();
    impl_->pending_scene.reset();
    if (root_) {
        root_->propagate_exit();
        root_.reset();
    }
    current_scene_ = nullptr;
    // Drops calls queued while the nodes were exiting; they are not run.
    impl_->deferred.clear();
    main_world_.reset();
    // Services go newest first.
    for (auto it = impl_->service_order.rbegin(); it != impl_->service_order.rend(); ++it) {
        for (auto s = services_.begin(); s != services_.end(); ++s) {
            if (s->second.get() == *it) {
                services_.erase(s);
                break;
            }
        }
    }
    services_.clear();
    if (g_instance == this) g_instance = nullptr;
}

SceneTree* SceneTree::instance() { return g_instance; }
void SceneTree::set_instance(SceneTree* tree) { g_instance = tree; }

// ---------------------------------------------------------------- current scene

void SceneTree::set_current_scene(std::unique_ptr<Node> scene) {
    // The old scene is removed and destroyed before the new one enters, so the two are not in the
    // tree together. adopt_current_scene is the variant that lets them overlap.
    if (current_scene_) {
        std::unique_ptr<Node> old = root_->remove_child(current_scene_);
        current_scene_ = nullptr;
        old.reset();
    }
    if (scene) {
        // Set first: the new scene's enter and ready hooks already see it as current.
        current_scene_ = scene.get();
        if (!root_->add_child(std::move(scene))) current_scene_ = nullptr;
    }
    // Emitted with null too, when no scene was given or adding it failed.
    scene_changed.emit(current_scene_);
}

// Loading happens here and now; only the swap waits for the end of the frame. On failure the
// current scene and any change already pending stay as they were.
bool SceneTree::change_scene(const std::string& path) {
    std::unique_ptr<Node> scene = SceneLoader::load(path);
    if (!scene) return false;
    change_scene_to(std::move(scene));
    return true;
}

// A second request in the same frame replaces the first, whose scene is destroyed here without
// having entered the tree.
void SceneTree::change_scene_to(std::unique_ptr<Node> scene) {
    impl_->pending_scene = std::move(scene);
    impl_->scene_change_pending = true;
}

Node* SceneTree::adopt_current_scene(std::unique_ptr<Node> scene) {
    if (!scene) return nullptr;
    Node* previous = current_scene_;
    Node* adopted = scene.get();
    // Made current before it is attached, so its enter hooks see it as current; a failed add puts
    // the previous scene back.
    current_scene_ = adopted;
    if (!root_->add_child(std::move(scene))) {
        current_scene_ = previous;
        return nullptr;
    }
    if (previous) previous->queue_free();
    scene_changed.emit(current_scene_);
    return adopted;
}

// ---------------------------------------------------------------- singletons

Node* SceneTree::add_singleton(std::unique_ptr<Node> node) {
    if (!node) return nullptr;
    // Checked before attaching. A rejected node is destroyed on return, since this function owns
    // it.
    if (singleton(node->name())) {
        Log::warning("Singleton '" + node->name() + "' already exists");
        return nullptr;
    }
    Node* n = root_->add_child(std::move(node));
    if (!n) return nullptr;
    // Singletons come before the current scene in tree order.
    if (current_scene_) root_->move_child(n, current_scene_->index_in_parent());
    impl_->singletons.push_back(n->anchor());
    return n;
}

// Entries whose node was freed or has left the tree are passed over, so their name can be used
// again.
Node* SceneTree::singleton(std::string_view name) const {
    for (const auto& a : impl_->singletons)
        if (a->node && a->node->tree() == this && a->node->name() == name) return a->node;
    return nullptr;
}

// ---------------------------------------------------------------- main loop

void SceneTree::advance(double frame_delta) {
    if (fixed_step_) {
        advance_fixed();
        return;
    }
    // One NaN or infinity would spoil the accumulator for later frames. Such a frame still runs,
    // with a delta of zero.
    if (!std::isfinite(frame_delta) || frame_delta < 0.0) frame_delta = 0.0;
    accumulator_ += frame_delta;
    int steps = 0;
    // The tolerance lets a sum that rounding left just short of 1/60 count as a full step. With an
    // empty accumulator, 0.11 s holds 6 steps: 4 run, about 0.0433 s remains, and the fmod below
    // cuts it to about 0.01 s.
    while (accumulator_ + 1e-9 >= PHYSICS_DELTA && steps < MAX_STEPS_PER_FRAME) {
        accumulator_ -= PHYSICS_DELTA;
        ++steps;
    }
    // After a stall the steps that did not fit are dropped, not carried into later frames.
    if (accumulator_ >= PHYSICS_DELTA) accumulator_ = std::fmod(accumulator_, PHYSICS_DELTA);
    // A step taken within the tolerance can leave a tiny negative rest, which would make the
    // interpolation fraction negative.
    if (accumulator_ < 0.0) accumulator_ = 0.0;
    run_frame(frame_delta, steps);
}

void SceneTree::advance_fixed() { run_frame(PHYSICS_DELTA, 1); }

void SceneTree::run_frames(int n) {
    // The quit flag is tested between frames: the frame that requests it still completes.
    for (int i = 0; i < n && !quit_requested_; ++i) advance_fixed();
}

void SceneTree::run_frame(double frame_delta, int physics_steps) {
    // Index loops: a hook may create another service.
    auto each_service = [this](auto&& fn) {
        for (size_t i = 0; i < impl_->service_order.size(); ++i) fn(impl_->service_order[i]);
    };
    flush_deferred();  // calls queued between frames (a scene set up by hand) run before its first update
    each_service([&](TreeService* s) { s->before_frame(frame_delta); });
    for (int i = 0; i < physics_steps; ++i) {
        each_service([](TreeService* s) { s->before_physics_step(PHYSICS_DELTA); });
        physics_step();
        each_service([](TreeService* s) { s->after_physics_step(PHYSICS_DELTA); });
    }
    frame_update(frame_delta);
    each_service([&](TreeService* s) { s->after_frame(frame_delta); });
    if (render_hook) render_hook(frame_delta);
    // Comes after the render hook, so nodes queued for freeing during the update are still in the
    // tree when it draws.
    end_of_frame();
    ++frames_;
}

void SceneTree::physics_step() {
    if (impl_->order_dirty) impl_->rebuild(root_.get());
    // Holding the list keeps it alive if a hook causes a rebuild. A node that enters during the
    // pass is not in it and waits for the next pass.
    std::shared_ptr<const AnchorList> order = impl_->physics_order;
    for (const auto& a : *order) {
        Node* n = a->node;
        // Tested just before each call, so a node that an earlier one freed, removed or switched
        // off is skipped in this same pass.
        if (!n || n->tree_ != this || !n->physics_on_ || !n->can_process()) continue;
        n->physics_process(PHYSICS_DELTA);
    }
    ++physics_steps_;
}

void SceneTree::frame_update(double delta) {
    // Advanced first, so time_seconds() read inside process() already includes this frame. It also
    // runs on while the tree is paused.
    time_ += delta;
    if (impl_->order_dirty) impl_->rebuild(root_.get());
    std::shared_ptr<const AnchorList> order = impl_->process_order;
    for (const auto& a : *order) {
        Node* n = a->node;
        if (!n || n->tree_ != this || !n->process_on_ || !n->can_process()) continue;
        n->process(delta);
    }
    // Runs after the nodes, so a timer created in process() is charged this frame's delta at once:
    // 0.1 s has about 0.083 s left after a 1/60 s frame.
    process_timers_and_tweens(delta);
}

void SceneTree::process_timers_and_tweens(double delta) {
    auto timers = impl_->timers;  // timeouts may create timers; those start next frame
    for (auto& t : timers) t->step(delta, paused_);
    // Cancelled timers leave here as well. A handle kept by a caller stays valid.
    std::erase_if(impl_->timers, [](const auto& t) { return t->done(); });

    // The copy allows steps to create tweens, and keeps every tween alive so that the addresses in
    // `over` stay unique until the erase.
    auto tweens = impl_->tweens;
    std::vector<Tween*> over;
    for (auto& t : tweens) {
        if (!t->is_valid()) { over.push_back(t.get()); continue; }
        if (!t->can_process(paused_)) continue;
        if (!t->step(delta)) over.push_back(t.get());
    }
    // Validity is tested again because a later tween's step may have invalidated one that was
    // already passed.
    std::erase_if(impl_->tweens, [&](const auto& t) {
        return !t->is_valid() || std::find(over.begin(), over.end(), t.get()) != over.end();
    });
}

void SceneTree::flush_deferred() {
    for (int round = 0; !impl_->deferred.empty(); ++round) {
        if (round == MAX_DEFERRED_ROUNDS) {
            Log::warning("Deferred calls keep queueing new ones; " + std::to_string(impl_->deferred.size()) + " dropped");
            impl_->deferred.clear();
            return;
        }
        std::vector<Impl::Deferred> batch;
        // Calls made by the batch queue into the emptied vector, not the one being iterated, and
        // run in the next round of this same flush.
        batch.swap(impl_->deferred);
        for (auto& d : batch) {
            // Only a freed owner cancels the call; one that is alive but outside the tree does
            // not.
            if (d.bound && !(d.owner && d.owner->node)) continue;
            if (d.fn) d.fn();
        }
    }
}

void SceneTree::end_of_frame() {
    auto free_queued = [this] {
        while (!impl_->free_queue.empty()) {
            AnchorList batch;
            batch.swap(impl_->free_queue);
            for (const auto& a : batch) {
                Node* n = a->node;
                // A node queued twice, or destroyed along with its parent earlier in the batch,
                // shows up as null. The root and nodes without a parent are not freed here.
                if (!n || n == root_.get() || !n->parent()) continue;
                std::unique_ptr<Node> owned = n->parent()->remove_child(n);
                owned.reset();
            }
        }
    };
    // Deferred calls go before the frees, so they can still use nodes that are queued to go.
    flush_deferred();
    free_queued();
    if (impl_->scene_change_pending) {
        // Cleared before the swap: if the new scene's enter hook asks for another change, that
        // request survives and is carried out at the end of the next frame.
        impl_->scene_change_pending = false;
        set_current_scene(std::move(impl_->pending_scene));
        // The new scene's deferred calls run before its first update.
        flush_deferred();
        free_queued();
    }
}

void SceneTree::set_paused(bool paused) { paused_ = paused; }

// ---------------------------------------------------------------- input

void SceneTree::dispatch_input(InputEvent& event) {
    input_handled_ = false;
    auto handled = [&] { return input_handled_ || (input_handled_probe && input_handled_probe(event)); };
    if (impl_->order_dirty) impl_->rebuild(root_.get());
    // Both node stages share this list, so a node that enters during the first stage does not get
    // this event in the unhandled stage.
    std::shared_ptr<const AnchorList> order = impl_->tree_order;
    // Deepest and latest nodes first, as they are drawn on top.
    for (auto it = order->rbegin(); it != order->rend() && !handled(); ++it) {
        Node* n = (*it)->node;
        if (!n || n->tree_ != this || !n->input_on_ || !n->can_process()) continue;
        n->on_input(event);
    }
    if (!handled() && interface_input_hook) interface_input_hook(event);
    for (auto it = order->rbegin(); it != order->rend() && !handled(); ++it) {
        Node* n = (*it)->node;
        if (!n || n->tree_ != this || !n->unhandled_input_on_ || !n->can_process()) continue;
        n->on_unhandled_input(event);
    }
}

// ---------------------------------------------------------------- groups

std::vector<Node*> SceneTree::group_members(const std::string& group) const {
    auto it = impl_->groups.find(group);
    if (it == impl_->groups.end()) return {};
    // Returns a copy, so nodes may join or leave while the caller loops. The pointers do not track
    // frees; call_group holds anchors for that.
    return it->second;
}

Node* SceneTree::first_in_group(const std::string& group) const {
    auto it = impl_->groups.find(group);
    if (it == impl_->groups.end() || it->second.empty()) return nullptr;
    return it->second.front();
}

void SceneTree::group_joined(Node* node, const std::string& group) { impl_->groups[group].push_back(node); }

void SceneTree::group_left(Node* node, const std::string& group) {
    auto it = impl_->groups.find(group);
    if (it == impl_->groups.end()) return;
    auto& v = it->second;
    // Nodes usually leave in reverse of joining (a subtree exits children first): search from the back.
    auto r = std::find(v.rbegin(), v.rend(), node);
    // A reverse iterator's base() is one past its element, hence the next(): in {a, b, c} with r
    // at b, r.base() is c and next(r).base() is b. One entry goes and the others keep their join
    // order.
    if (r != v.rend()) v.erase(std::next(r).base());
    if (v.empty()) impl_->groups.erase(it);
}

// ---------------------------------------------------------------- deferred calls, timers, tweens

void SceneTree::call_deferred(std::function<void()> fn) { impl_->deferred.push_back({nullptr, false, std::move(fn)}); }

void SceneTree::call_deferred(Node* owner, std::function<void()> fn) {
    impl_->deferred.push_back({owner ? owner->anchor() : nullptr, owner != nullptr, std::move(fn)});
}

void SceneTree::queue_node_free(Node* node) { impl_->free_queue.push_back(node->anchor()); }

// The tree shares ownership, so the timer fires even if the caller drops the handle. With a delay
// of zero or less it fires on its first unpaused step.
std::shared_ptr<SceneTimer> SceneTree::create_timer(double seconds, bool process_always) {
    auto t = std::make_shared<SceneTimer>(seconds, process_always);
    impl_->timers.push_back(t);
    return t;
}

std::shared_ptr<Tween> SceneTree::create_tween(Node* bound_to) {
    auto t = std::make_shared<Tween>(bound_to);
    impl_->tweens.push_back(t);
    return t;
}

// ---------------------------------------------------------------- services

void SceneTree::service_added(TreeService* service) { impl_->service_order.push_back(service); }

// For service<T>() and find_service<T>() to find it, the key must be typeid(T).name() and the
// object a T, as they cast without checking. A null service just removes the old one.
void SceneTree::set_service(const char* key, std::unique_ptr<TreeService> s) {
    auto it = services_.find(key);
    if (it != services_.end()) {
        // Has to precede the erase, which destroys the service and would leave a dangling pointer
        // in the order.
        std::erase(impl_->service_order, it->second.get());
        services_.erase(it);
    }
    if (!s) return;
    TreeService* raw = s.get();
    services_.emplace(key, std::move(s));
    service_added(raw);
}

// ---------------------------------------------------------------- membership bookkeeping

void SceneTree::node_entered(Node* node) {
    // Only marks the orders stale, so adding a large subtree costs one rebuild at the next pass
    // instead of one per node.
    impl_->order_dirty = true;
    for (const auto& g : node->groups()) impl_->groups[g].push_back(node);
    // Freed before it had a tree to free it: it goes at the end of this frame.
    if (node->queued_free_) impl_->free_queue.push_back(node->anchor());
}

void SceneTree::node_exited(Node* node) {
    impl_->order_dirty = true;
    for (const auto& g : node->groups()) group_left(node, g);
    // Covers a current scene removed by other means. After adopt_current_scene the pointer already
    // names the new scene, so the old one's exit leaves it alone.
    if (node == current_scene_) current_scene_ = nullptr;
}

void SceneTree::order_changed() { impl_->order_dirty = true; }

}  // namespace engine
