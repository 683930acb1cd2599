#pragma once
// SequenceCameraReturn: the camera that blends the view back from a movie camera to the wolf's. It
// starts where the source camera was, with its field of view, and eases (smoothstep) towards the
// destination camera as it is on each frame, so a moving destination is still reached; then the
// destination becomes current and the blend camera removes itself. It gives way at once when the
// destination is freed or another camera becomes current.
#include <string>

#include "engine/render/camera.h"
#include "engine/scene/node.h"

namespace woolbane {

class SequenceCameraReturn : public engine::Camera {
public:
    static constexpr const char* TYPE_NAME = "SequenceCameraReturn";
    static constexpr const char* NODE_NAME = "SequenceCameraReturn";

    explicit SequenceCameraReturn(std::string name = NODE_NAME);
    const char* type_name() const override { return TYPE_NAME; }

    // Makes the blend camera under `level` and makes it current; answers it. A length of 0 s or
    // less (or a missing source) makes the destination current at once and answers nullptr; so does
    // a missing destination, which leaves the view alone.
    static SequenceCameraReturn* start(engine::Node* level, engine::Camera* source, engine::Camera* destination,
                                       double seconds);

    // 3u^2 - 2u^3 for u = min(1, clock / seconds).
    static double eased(double clock, double seconds);

    double clock() const { return clock_; }
    double seconds() const { return seconds_; }

protected:
    void process(double delta) override;

private:
    engine::WeakRef<engine::Camera> destination_;
    engine::Transform from_;
    float from_fov_ = DEFAULT_FOV;
    double seconds_ = 0.0;
    double clock_ = 0.0;
};

}  // namespace woolbane
