#pragma once
// PressurePlate: what a gate's switch camera asks of the pressure button that steps it: whether the
// plate is down now, and whether a given body stands on it. The button (OriginalPressureButton)
// derives from it; the shot finds it with dynamic_cast on the button it was made for.
namespace engine { class Node; }

namespace woolbane {

class PressurePlate {
public:
    virtual ~PressurePlate() = default;
    virtual bool plate_pressed() const = 0;
    virtual bool plate_occupied_by(const engine::Node& body) const = 0;
};

}  // namespace woolbane
