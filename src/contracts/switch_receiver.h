#pragma once
// SwitchReceiver: what a pressure button drives (a falling gate, a wooden lift, a falling stone, a
// mobile platform, a catapult). A button calls set_switch on every physics step, pressed or not, for
// each of its targets: the direct children of its parent whose "original_resource" it lists. Each
// receiver decides how it combines several buttons. Buttons find it with dynamic_cast.
namespace engine { class Node; }

namespace woolbane {

class SwitchReceiver {
public:
    virtual ~SwitchReceiver() = default;
    // `sender` is the button; `on` whether it is pressed this step.
    virtual void set_switch(engine::Node& sender, bool on) = 0;
};

}  // namespace woolbane
