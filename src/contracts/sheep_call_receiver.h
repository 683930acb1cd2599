#pragma once
// SheepCallReceiver: what the sheep costume's bleat uses of a member of "sheep_targets" (every sheep):
// whether it can be called now, the call itself, who called it last and forgetting that call. The
// sheep's body derives from it; the costume finds it with dynamic_cast.
namespace engine {
class Node;
}

namespace woolbane {

class SheepCallReceiver {
public:
    static constexpr const char* GROUP = "sheep_targets";

    virtual ~SheepCallReceiver() = default;

    // False while the sheep cannot answer a call (dead, asleep, carried, held by the guard, kept in
    // its pen by the flock).
    virtual bool accepts_sheep_call() const { return true; }
    virtual void on_sheep_call(engine::Node* caller) = 0;
    virtual void clear_sheep_call() = 0;
    // The wolf whose call the sheep follows now, or nullptr.
    virtual engine::Node* sheep_caller() const = 0;
};

}  // namespace woolbane
