#pragma once
// Typed signals. A connection bound to a node ends when that node is freed; the signal's own
// connections end with the signal's owner. One-shot connections disconnect after their first call.
#include <functional>
#include <memory>
#include <vector>

#include "engine/scene/node.h"

namespace engine {

class Connection {
public:
    Connection() = default;
    explicit Connection(std::shared_ptr<bool> alive) : alive_(std::move(alive)) {}
    void disconnect() { if (alive_) *alive_ = false; }
    bool connected() const { return alive_ && *alive_; }
private:
    std::shared_ptr<bool> alive_;
};

template <typename... Args>
class Signal {
public:
    using Slot = std::function<void(Args...)>;

    Signal() = default;
    // Connections belong to one signal: a copy starts empty, a move takes them along.
    Signal(const Signal&) {}
    Signal& operator=(const Signal& other) {
        if (this != &other) disconnect_all();
        return *this;
    }
    Signal(Signal&& other) noexcept : slots_(std::move(other.slots_)) { other.slots_.clear(); }
    Signal& operator=(Signal&& other) noexcept {
        if (this != &other) {
            disconnect_all();
            slots_ = std::move(other.slots_);
            other.slots_.clear();
        }
        return *this;
    }
    // The signal's owner is gone: every connection reads as disconnected.
    ~Signal() {
        *self_alive_ = false;
        for (auto& s : slots_) *s->alive = false;
    }

    // Connection that lives until disconnected or the signal dies.
    Connection connect(Slot slot, bool one_shot = false) { return add(nullptr, std::move(slot), one_shot); }
    // Connection that also ends when `target` is freed.
    Connection connect(Node* target, Slot slot, bool one_shot = false) {
        return add(target ? target->anchor() : nullptr, std::move(slot), one_shot, target != nullptr);
    }

    void emit(Args... args) {
        // Copy so that slots may connect or disconnect while the signal is emitted.
        // A slot may also destroy the signal's owner: stop as soon as that happens.
        auto snapshot = slots_;
        auto self_alive = self_alive_;
        for (auto& s : snapshot) {
            if (!*s->alive) continue;
            if (s->bound && !(s->target && s->target->node)) { *s->alive = false; continue; }
            if (s->one_shot) *s->alive = false;
            s->slot(args...);
            if (!*self_alive) return;
        }
        prune();
    }

    int connection_count() const {
        int n = 0;
        for (auto& s : slots_) n += (*s->alive && (!s->bound || (s->target && s->target->node))) ? 1 : 0;
        return n;
    }
    void disconnect_all() { for (auto& s : slots_) *s->alive = false; slots_.clear(); }

private:
    struct Entry {
        std::shared_ptr<NodeAnchor> target;
        Slot slot;
        std::shared_ptr<bool> alive;
        bool one_shot = false;
        bool bound = false;
    };
    Connection add(std::shared_ptr<NodeAnchor> target, Slot slot, bool one_shot, bool bound = false) {
        auto e = std::make_shared<Entry>();
        e->target = std::move(target);
        e->slot = std::move(slot);
        e->alive = std::make_shared<bool>(true);
        e->one_shot = one_shot;
        e->bound = bound;
        slots_.push_back(e);
        return Connection(e->alive);
    }
    void prune() {
        std::erase_if(slots_, [](const std::shared_ptr<Entry>& s) { return !*s->alive; });
    }
    std::vector<std::shared_ptr<Entry>> slots_;
    std::shared_ptr<bool> self_alive_ = std::make_shared<bool>(true);
};

}  // namespace engine
