// Node: hierarchy with unique sibling names, paths, metadata, groups, visibility, process modes,
// enter/ready/exit hooks, deferred freeing and weak anchors.
#include "engine/scene/node.h"

#include <algorithm>
#include <atomic>
#include <charconv>
#include <functional>
#include <iterator>
#include <unordered_map>

#include <nlohmann/json.hpp>

#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/scene/scene_tree.h"
#include "engine/scene/settings_reader.h"
#include "engine/scene/world3d.h"

namespace engine {

namespace {

// Keeps a tree in which a parent owns its children and sibling names are unique. Adding a child
// names it, links it and, inside a SceneTree, runs enter hooks from the top down and then ready
// hooks from the bottom up; removal runs exit hooks first and unlinks afterwards. Hooks may change
// the tree while it is being walked, so the walks go by index and look again at what they find. A
// name index beside the child list answers look-ups and finds free numbers, and a global counter
// tells nodes when their cached process mode is stale.
constexpr const char* FALLBACK_BASE = "Node";   // the base of a wanted name made only of digits
constexpr size_t MAX_CONTINUED_DIGITS = 9;       // longer trailing numbers are not continued
// Eighteen digits fit in a long long, whose largest value has nineteen, so the arithmetic on
// indexed numbers cannot overflow.
constexpr size_t MAX_INDEXED_DIGITS = 18;        // numbered forms beyond this are never handed out
constexpr const char* RENAMED_KIND = "Node renamed";

// Moves on whenever a node changes its process mode or its parent (nodes can be built off the main
// thread, by a background scene load).
std::atomic<uint64_t> lineage_changes{1};
// One counter serves all nodes: a change anywhere makes each node resolve its mode again at its
// next can_process(). A needless bump costs a walk; a forgotten one leaves a stale mode in use.
void lineage_changed() { lineage_changes.fetch_add(1, std::memory_order_relaxed); }

// Where a name's trailing digits begin.
size_t digits_start(std::string_view name) {
    size_t cut = name.size();
    while (cut > 0 && name[cut - 1] >= '0' && name[cut - 1] <= '9') --cut;
    // "Sheep12" gives 5, "Sheep" gives its length 5, and "12" gives 0, which means there is no
    // base.
    return cut;
}

// Being transparent, it lets the maps be searched with a string_view without building a string
// first.
struct NameHash {
    using is_transparent = void;
    size_t operator()(std::string_view name) const { return std::hash<std::string_view>()(name); }
};

// Sets of whole numbers kept as their runs: first -> one past the last. Runs never touch, so the
// first number from `n` up that is not in the set is found with one look-up.
using NumberRuns = std::map<long long, long long>;

// Keeps runs from touching by growing or joining neighbours. With 2..3 and 5..6 stored as {2: 4,
// 5: 7}, adding 4 extends the first run to 5, finds the second starting there, and leaves {2: 7}.
void add_number(NumberRuns& runs, long long n) {
    auto after = runs.upper_bound(n);
    if (after != runs.begin()) {
        const auto before = std::prev(after);
        if (before->second > n) return;   // already in
        if (before->second == n) {
            before->second = n + 1;
            if (after != runs.end() && after->first == n + 1) {
                before->second = after->second;
                runs.erase(after);
            }
            return;
        }
    }
    // The number sits just in front of the next run. A map key cannot be changed in place, so that
    // run is taken out and put back starting at n.
    if (after != runs.end() && after->first == n + 1) {
        const long long end = after->second;
        runs.erase(after);
        runs.emplace(n, end);
        return;
    }
    runs.emplace(n, n + 1);
}

// Cuts the run that holds n into what lies before and after it: removing 4 from {2: 6} leaves {2:
// 4, 5: 6}. A number that is not in the set changes nothing.
void remove_number(NumberRuns& runs, long long n) {
    auto it = runs.upper_bound(n);
    if (it == runs.begin()) return;
    --it;
    if (it->second <= n) return;
    const long long first = it->first, end = it->second;
    // The bounds were copied above because erasing ends the life of the iterator.
    runs.erase(it);
    if (first < n) runs.emplace(first, n);
    if (n + 1 < end) runs.emplace(n + 1, end);
}

long long first_free_number(const NumberRuns& runs, long long from) {
    auto it = runs.upper_bound(from);
    if (it == runs.begin()) return from;
    --it;
    // When the run covers `from`, its end is the answer, as no other run may start there: with {2:
    // 6}, asking from 3 gives 6, and asking from 8 gives 8.
    return it->second > from ? it->second : from;
}

}  // namespace

// The names of a node's children, and for each base name (a name without its trailing digits) the
// numbers of its numbered forms in use, as unique_child_name() writes them (base + the number in
// decimal, no leading zero).
struct Node::NameIndex {
    // Keys are copies of the names, so a child must be taken out under its old name before that
    // name changes.
    std::unordered_map<std::string, Node*, NameHash, std::equal_to<>> by_name;
    std::unordered_map<std::string, NumberRuns, NameHash, std::equal_to<>> numbers;
    // Created by the first rename, since many parents have none to report.
    std::unique_ptr<CappedWarnings> renames;

    // The base and number of a numbered form; false for any other name.
    static bool numbered_form(std::string_view name, std::string_view& base, long long& number) {
        const size_t cut = digits_start(name);
        const size_t digits = name.size() - cut;
        // "Sheep02" is refused because a generated name has no leading zero: counting it as 2
        // would block the free name "Sheep2". Names made only of digits, or ending in more than
        // 18, are left out as well.
        if (cut == 0 || digits == 0 || digits > MAX_INDEXED_DIGITS || name[cut] == '0') return false;
        base = name.substr(0, cut);
        std::from_chars(name.data() + cut, name.data() + name.size(), number);
        return true;
    }
    void add(Node* child) {
        by_name[child->name_] = child;
        std::string_view base;
        long long number = 0;
        if (!numbered_form(child->name_, base, number)) return;
        auto it = numbers.find(base);
        if (it == numbers.end()) it = numbers.emplace(std::string(base), NumberRuns()).first;
        add_number(it->second, number);
    }
    void remove(Node* child) {
        const auto it = by_name.find(child->name_);
        // The entry must belong to this very child. That makes a second removal harmless and
        // protects a sibling that has since taken the name.
        if (it == by_name.end() || it->second != child) return;
        by_name.erase(it);
        std::string_view base;
        long long number = 0;
        if (!numbered_form(child->name_, base, number)) return;
        const auto runs = numbers.find(base);
        if (runs == numbers.end()) return;
        remove_number(runs->second, number);
        // Empty sets are dropped so that the map does not keep a base for which no number is left.
        if (runs->second.empty()) numbers.erase(runs);
    }
};

Node::Node() : Node(std::string()) {}

// The anchor is a shared object that can outlive the node; it points back here until the
// destructor clears it.
Node::Node(std::string name) : name_(std::move(name)), anchor_(std::make_shared<NodeAnchor>()) { anchor_->node = this; }

Node::~Node() {
    // Cleared before anything else, so weak references already read as empty while the children
    // are being torn down.
    anchor_->node = nullptr;
    // Children go first, newest first, while this node's world still exists: bodies and render
    // objects below deregister from it as they die.
    while (!children_.empty()) {
        // Taken out of the list before its exit hooks run, so code walking children_ from a hook
        // no longer meets it. Its parent_ stays set until afterwards, so the hooks can still find
        // their world.
        std::unique_ptr<Node> c = std::move(children_.back());
        children_.pop_back();
        unindex_child_name(c.get());
        if (c->tree_) c->propagate_exit();
        unindex_child_name(c.get());   // once more, should an exit hook have renamed it
        c->parent_ = nullptr;
        lineage_changed();
        c.reset();
    }
    if (tree_) {
        // Destroyed while still in a tree (only the root does this): leave its registries.
        tree_->node_exited(this);
        tree_ = nullptr;
    }
    // The world goes after the children, which may still have to deregister from it.
    own_world_.reset();
}

// ---------------------------------------------------------------- hierarchy

void Node::set_name(std::string name) {
    if (name == name_) return;
    if (!parent_) {
        name_ = std::move(name);
        return;
    }
    // The node's own name is free while it takes a new one.
    Node* parent = parent_;
    parent->unindex_child_name(this);
    std::string unique = parent->unique_child_name(name);
    if (unique != name) parent->warn_renamed(name, unique);
    // The index looks a child up by name_, so the order is fixed: remove under the old name,
    // assign, then add under the new one.
    name_ = std::move(unique);
    parent->index_child_name(this);
}

Node* Node::child(int index) const {
    if (index < 0 || index >= int(children_.size())) return nullptr;
    return children_[size_t(index)].get();
}

int Node::index_in_parent() const {
    if (!parent_) return -1;
    const auto& sib = parent_->children_;
    for (size_t i = 0; i < sib.size(); ++i)
        if (sib[i].get() == this) return int(i);
    return -1;
}

std::string Node::unique_child_name(const std::string& wanted) {
    // A free name is returned exactly as wanted, with its digits untouched.
    if (!names_ || !names_->by_name.contains(std::string_view(wanted))) return wanted;
    // "Sheep" -> "Sheep2", "Sheep2" -> "Sheep3": the number continues any trailing digits.
    const size_t cut = digits_start(wanted);
    std::string base = wanted.substr(0, cut);
    // Numbering starts at 2, the unnumbered sibling counting as the first.
    long long n = 2;
    // A taken "Sheep7" starts the search at 8. The digit limit keeps std::stoll in range; a longer
    // number is cut off and the search starts at 2 from the bare base.
    if (cut < wanted.size() && wanted.size() - cut <= MAX_CONTINUED_DIGITS) n = std::stoll(wanted.substr(cut)) + 1;
    // A taken "12" has no base and becomes "Node13", if that is free.
    if (base.empty()) base = FALLBACK_BASE;
    const auto runs = names_->numbers.find(std::string_view(base));
    // The runs hold the numbers in use for this base, so the first gap gives an unused name in one
    // step: with 2, 3 and 4 taken, "Sheep" becomes "Sheep5".
    if (runs != names_->numbers.end()) n = first_free_number(runs->second, n);
    return base + std::to_string(n);
}

void Node::index_child_name(Node* child) {
    if (!names_) names_ = std::make_unique<NameIndex>();
    names_->add(child);
}

void Node::unindex_child_name(Node* child) {
    if (names_) names_->remove(child);
}

void Node::warn_renamed(const std::string& wanted, const std::string& given) {
    if (!names_) names_ = std::make_unique<NameIndex>();
    if (!names_->renames) names_->renames = std::make_unique<CappedWarnings>("Node names under '" + path() + "'");
    names_->renames->warn(RENAMED_KIND, [&] {
        return "Node name '" + wanted + "' is already used under '" + path() + "'; renamed to '" + given + "'";
    });
}

void Node::flush_rename_warnings() {
    // Called once the node is ready, by which time the children added during its set-up have been
    // named.
    if (names_ && names_->renames) names_->renames->flush();
}

Node* Node::add_child(std::unique_ptr<Node> child) {
    if (!child) return nullptr;
    if (child->parent_) {
        Log::error("add_child: node '" + child->name_ + "' already has a parent");
        return nullptr;
    }
    if (child.get() == this || child->is_ancestor_of(this)) {
        Log::error("add_child: node '" + child->name_ + "' cannot be added under itself");
        return nullptr;
    }
    Node* c = child.get();
    if (c->name_.empty()) {
        // An unnamed child takes its type name and is numbered without a warning: two of type
        // "Label" become "Label" and "Label2".
        c->name_ = unique_child_name(c->type_name());
    } else {
        std::string unique = unique_child_name(c->name_);
        if (unique != c->name_) {
            warn_renamed(c->name_, unique);
            c->name_ = std::move(unique);
        }
    }
    // The child is linked, stored and indexed before any hook runs, so hooks see it at its final
    // place with its final name.
    c->parent_ = this;
    lineage_changed();
    children_.push_back(std::move(child));
    index_child_name(c);
    c->ancestry_changed();
    c->on_parent_changed();
    if (tree_) {
        // An enter hook may free the child; the weak reference tells whether it is still there to
        // be made ready.
        WeakRef<Node> guard(c);
        // The whole subtree enters before any of it becomes ready, so on_ready() can rely on the
        // nodes below having entered.
        c->propagate_enter(tree_);
        if (guard) c->propagate_ready();
    }
    on_child_changed();
    return c;
}

std::unique_ptr<Node> Node::remove_child(Node* child) {
    if (!child || child->parent_ != this) return nullptr;
    // Exit hooks run while the child is still linked, so they can reach their parent and world.
    if (child->tree_) child->propagate_exit();
    // Exit hooks may have moved things around: look the child up again.
    auto it = std::find_if(children_.begin(), children_.end(), [&](const auto& p) { return p.get() == child; });
    if (it == children_.end()) return nullptr;
    std::unique_ptr<Node> out = std::move(*it);
    children_.erase(it);
    // Done after the exit hooks, since set_name() in a hook would have indexed the child again
    // under a new name.
    unindex_child_name(out.get());
    out->parent_ = nullptr;
    lineage_changed();
    out->ancestry_changed();
    out->on_parent_changed();
    if (tree_) tree_->order_changed();
    on_child_changed();
    return out;
}

void Node::move_child(Node* child, int to_index) {
    if (!child || child->parent_ != this) return;
    int from = child->index_in_parent();
    // The target is the index after the move: with a, b, c, moving a to 2 gives b, c, a. Values
    // out of range go to the nearest end.
    int to = std::clamp(to_index, 0, int(children_.size()) - 1);
    if (from == to) return;
    std::unique_ptr<Node> held = std::move(children_[size_t(from)]);
    // The slot is empty by now, as `held` owns the child; erasing it first is what makes `to`
    // count positions without the child. No enter or exit hooks run.
    children_.erase(children_.begin() + from);
    children_.insert(children_.begin() + to, std::move(held));
    if (tree_) tree_->order_changed();
}

void Node::reparent(Node* new_parent) {
    // Moving a node under itself or one of its descendants would cut a loop off from the tree, so
    // it is ignored, as is a move to the present parent.
    if (!new_parent || new_parent == parent_ || new_parent == this || is_ancestor_of(new_parent)) return;
    // Ownership is taken over from the parent's list; a node without a parent is held by someone
    // this method cannot take it from.
    if (!parent_) {
        Log::error("reparent: node '" + name_ + "' has no parent that owns it");
        return;
    }
    std::unique_ptr<Node> self = parent_->remove_child(this);
    // This is a full removal and addition: in a tree the exit and enter hooks run again, and the
    // node may be renamed among its new siblings. on_ready() is not repeated, because ready_ stays
    // set.
    if (self) new_parent->add_child(std::move(self));
}

Node* Node::find_child(std::string_view name) const {
    if (!names_) return nullptr;
    const auto it = names_->by_name.find(name);
    return it == names_->by_name.end() ? nullptr : it->second;
}

Node* Node::find_descendant(std::string_view name) const {
    for (const auto& c : children_) {
        if (c->name_ == name) return c.get();
        // A child's whole subtree is searched before its next sibling, so a deep match under the
        // first child wins over the second child itself.
        if (Node* d = c->find_descendant(name)) return d;
    }
    return nullptr;
}

Node* Node::get_node(std::string_view path) const {
    const Node* cur = this;
    size_t pos = 0;
    if (!path.empty() && path[0] == '/') {
        while (cur->parent_) cur = cur->parent_;
        // The first segment names the top node itself ("/root/...").
        pos = 1;
        size_t end = path.find('/', pos);
        std::string_view first = path.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        // An absolute path fails unless it starts with the top node's own name: from a top node
        // "root", "/root/A" finds A but "/A" finds nothing.
        if (first != cur->name_) return nullptr;
        if (end == std::string_view::npos) return const_cast<Node*>(cur);
        pos = end + 1;
    }
    // `pos` may equal the length: a trailing slash, as in "A/", leaves one empty segment, which
    // stays at A. An empty path gives this node.
    while (pos <= path.size()) {
        size_t end = path.find('/', pos);
        std::string_view seg = path.substr(pos, end == std::string_view::npos ? std::string_view::npos : end - pos);
        if (seg.empty() || seg == ".") {
        } else if (seg == "..") {
            cur = cur->parent_;
            // ".." from the top node leads nowhere and ends the search with nullptr.
            if (!cur) return nullptr;
        } else {
            cur = cur->find_child(seg);
            if (!cur) return nullptr;
        }
        if (end == std::string_view::npos) break;
        pos = end + 1;
    }
    return const_cast<Node*>(cur);
}

bool Node::is_ancestor_of(const Node* other) const {
    // Starts at the parent, so a node is not its own ancestor; null gives false.
    for (const Node* p = other ? other->parent_ : nullptr; p; p = p->parent_)
        if (p == this) return true;
    return false;
}

std::string Node::path() const {
    std::vector<const Node*> chain;
    for (const Node* n = this; n; n = n->parent_) chain.push_back(n);
    std::string out;
    // The chain was gathered from the node upwards, so it is read backwards to give
    // "/root/World/Player", the form get_node() accepts as absolute.
    for (auto it = chain.rbegin(); it != chain.rend(); ++it) out += "/" + (*it)->name_;
    return out;
}

// ---------------------------------------------------------------- tree membership

World3D* Node::world() const {
    // The nearest own world wins, beginning with this node's, so a subtree can live in a world
    // apart from the tree's main one. Outside a tree and without such a world the result is null.
    for (const Node* n = this; n; n = n->parent_)
        if (n->own_world_) return n->own_world_.get();
    return tree_ ? tree_->main_world() : nullptr;
}

void Node::set_own_world(std::unique_ptr<World3D> world) { own_world_ = std::move(world); }

void Node::propagate_enter(SceneTree* tree) {
    // Set before the hook, so that on_enter_tree() can already use the tree and the children it
    // adds enter at once.
    tree_ = tree;
    tree->node_entered(this);
    on_enter_tree();
    // Children may be added by the hook; index loop so they enter exactly once.
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i].get();
        // A child added by the hook has entered through add_child() by now; this test keeps it
        // from entering twice.
        if (c->tree_ != tree) c->propagate_enter(tree);
    }
}

// Children become ready before their parent, so on_ready() finds the subtree set up.
void Node::propagate_ready() {
    for (size_t i = 0; i < children_.size(); ++i) {
        Node* c = children_[i].get();
        if (c->tree_) c->propagate_ready();
    }
    // Ready happens once in a node's life, even if it leaves and enters again. The tree is tested
    // as well, because a child's hook may have removed this node.
    if (!ready_ && tree_) {
        ready_ = true;
        on_ready();
        flush_rename_warnings();
    }
}

// Runs in the opposite order to entering: the last child first, and children before their parent.
void Node::propagate_exit() {
    for (size_t i = children_.size(); i-- > 0;) {
        // A hook may remove several siblings at once: if four children shrink to two while i is 3,
        // index 2 no longer exists and is passed over.
        if (i >= children_.size()) continue;
        Node* c = children_[i].get();
        if (c->tree_) c->propagate_exit();
    }
    // Tested after the children, since one of their hooks may already have taken this node out.
    if (!tree_) return;
    // The tree pointer is cleared last, so the hook can still reach the tree and its world.
    on_exit_tree();
    tree_->node_exited(this);
    tree_ = nullptr;
}

// ---------------------------------------------------------------- freeing

void Node::queue_free() {
    // Repeated calls do nothing, so the tree is handed the node once.
    if (queued_free_) return;
    queued_free_ = true;
    if (tree_) tree_->queue_node_free(this);
}

std::shared_ptr<Tween> Node::create_tween() {
    if (!tree_) {
        Log::warning("create_tween: node '" + name_ + "' is not in a scene tree");
        return nullptr;
    }
    return tree_->create_tween(this);
}

// ---------------------------------------------------------------- metadata

void Node::set_meta(const std::string& key, Variant value) { meta_[key] = std::move(value); }

const Variant* Node::get_meta(const std::string& key) const {
    auto it = meta_.find(key);
    // Points into the stored metadata, so it must not be kept past a removal of the key.
    return it == meta_.end() ? nullptr : &it->second;
}

void Node::remove_meta(const std::string& key) { meta_.erase(key); }

// ---------------------------------------------------------------- groups

void Node::add_to_group(const std::string& group) {
    // A group is held once per node, so a single remove_from_group() is enough to leave it.
    if (is_in_group(group)) return;
    groups_.push_back(group);
    if (tree_) tree_->group_joined(this, group);
}

void Node::remove_from_group(const std::string& group) {
    auto it = std::find(groups_.begin(), groups_.end(), group);
    if (it == groups_.end()) return;
    groups_.erase(it);
    if (tree_) tree_->group_left(this, group);
}

bool Node::is_in_group(const std::string& group) const {
    return std::find(groups_.begin(), groups_.end(), group) != groups_.end();
}

// ---------------------------------------------------------------- visibility

void Node::set_visible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    propagate_visibility_changed();
}

// Tells the whole subtree, including nodes hidden by their own flag, whose effective visibility
// has not changed; a hook that needs the real state has to ask is_visible_in_tree().
void Node::propagate_visibility_changed() {
    on_visibility_changed();
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->propagate_visibility_changed();
}

void Node::ancestry_changed() {
    for (size_t i = 0; i < children_.size(); ++i) children_[i]->ancestry_changed();
}

bool Node::is_visible_in_tree() const {
    for (const Node* n = this; n; n = n->parent_)
        if (!n->visible_) return false;
    return true;
}

// ---------------------------------------------------------------- processing

void Node::set_process_mode(ProcessMode mode) {
    process_mode_ = mode;
    // Descendants set to Inherit may have cached the old mode; moving the counter makes them look
    // again.
    lineage_changed();
}

bool Node::can_process() const {
    if (!tree_) return false;
    // Every node asks every frame: the walk up the parents is made again only after some node has
    // changed its mode or its parent.
    const uint64_t count = lineage_changes.load(std::memory_order_relaxed);
    if (resolved_mode_count_ != count) {
        resolved_mode_ = ProcessMode::Inherit;
        for (const Node* n = this; n; n = n->parent_) {
            // The nearest mode other than Inherit decides, starting with the node's own: under an
            // Always menu in a Disabled level, an inheriting button gets Always.
            if (n->process_mode_ != ProcessMode::Inherit) {
                resolved_mode_ = n->process_mode_;
                break;
            }
        }
        resolved_mode_count_ = count;
    }
    const ProcessMode mode = resolved_mode_;
    // Read afresh at each call, outside the cached part, because pausing does not move the lineage
    // counter.
    bool paused = tree_->paused();
    switch (mode) {
        // Inherit is left only when no node up to the top chose a mode, and then it acts like
        // Pausable.
        case ProcessMode::Inherit:
        case ProcessMode::Pausable: return !paused;
        case ProcessMode::WhenPaused: return paused;
        case ProcessMode::Always: return true;
        case ProcessMode::Disabled: return false;
    }
    return false;
}

void Node::set_process(bool on) { process_on_ = on; }
void Node::set_physics_process(bool on) { physics_on_ = on; }
// One switch sets both flags, for input and for unhandled input.
void Node::set_process_input(bool on) {
    input_on_ = on;
    unhandled_input_on_ = on;
}

void Node::set_process_priority(int priority) {
    // An unchanged priority returns here, so the tree is not told of a new order for nothing.
    if (priority == process_priority_) return;
    process_priority_ = priority;
    if (tree_) tree_->order_changed();
}

void Node::set_physics_process_priority(int priority) {
    if (priority == physics_priority_) return;
    physics_priority_ = priority;
    if (tree_) tree_->order_changed();
}

// ---------------------------------------------------------------- settings

void Node::apply_settings(const nlohmann::json& s) {
    // Anything but an object is refused whole; below, the settings are handled one by one, so a
    // bad one is reported and the rest still apply.
    if (!s.is_object()) {
        SettingsReader::warn(*this, "settings", "must be an object");
        return;
    }
    // Starts from the present value and goes through set_visible(), so a real change notifies the
    // subtree and an equal value does nothing.
    bool vis = visible_;
    if (SettingsReader::read_bool(s, "visible", vis, *this)) set_visible(vis);

    if (auto it = s.find("groups"); it != s.end()) {
        // One entry that is not a text rejects the whole list. Accepted groups are added to those
        // the node already has.
        bool ok = it->is_array() && std::all_of(it->begin(), it->end(), [](const auto& g) { return g.is_string(); });
        if (!ok) SettingsReader::warn(*this, "groups", "must be a list of texts");
        else
            for (const auto& g : *it) add_to_group(g.get<std::string>());
    }

    if (auto it = s.find("meta"); it != s.end()) {
        if (!it->is_object()) {
            SettingsReader::warn(*this, "meta", "must be an object");
        } else {
            // Validate every entry first: the metadata is applied whole or not at all.
            std::vector<std::pair<std::string, Variant>> values;
            bool ok = true;
            for (auto m = it->begin(); m != it->end(); ++m) {
                auto v = SettingsReader::to_variant(m.value());
                if (!v) {
                    SettingsReader::warn(*this, "meta." + m.key(), "must be a bool, number, text or [x, y, z]");
                    ok = false;
                    // Stops at the first bad entry, so one warning is given and the values
                    // gathered so far are thrown away.
                    break;
                }
                values.emplace_back(m.key(), std::move(*v));
            }
            // Merges into the metadata already there: equal keys are replaced, others stay.
            if (ok)
                for (auto& [k, v] : values) set_meta(k, std::move(v));
        }
    }

    int prio = process_priority_;
    if (SettingsReader::read_int(s, "process_priority", prio, *this)) set_process_priority(prio);
    prio = physics_priority_;
    // The key here is "physics_priority", shorter than the setter's name.
    if (SettingsReader::read_int(s, "physics_priority", prio, *this)) set_physics_process_priority(prio);

    std::string mode;
    if (SettingsReader::read_string(s, "process_mode", mode, *this)) {
        static const std::pair<const char*, ProcessMode> modes[] = {
            {"inherit", ProcessMode::Inherit}, {"pausable", ProcessMode::Pausable},
            {"when_paused", ProcessMode::WhenPaused}, {"always", ProcessMode::Always},
            {"disabled", ProcessMode::Disabled}};
        bool found = false;
        for (const auto& [n, m] : modes) {
            if (mode == n) {
                set_process_mode(m);
                found = true;
            }
        }
        // An unknown word leaves the process mode as it was.
        if (!found) SettingsReader::warn(*this, "process_mode", "must be inherit, pausable, when_paused, always or disabled");
    }
}

}  // namespace engine
