#pragma once
// OriginalCactus: the behaviour of a cactus's static body. Its model stands still at the end of
// "stand1" and shakes ("boom") when the running wolf crashes into the body within 4 m of it. The early
// polish adds it under the body, beside the model "Model" it poses.
#include <string>

#include "engine/scene/node3d.h"
#include "contracts/run_impact_receiver.h"

namespace woolbane {

class OriginalCinematicActor;

class OriginalCactus : public engine::Node3D, public RunImpactReceiver {
public:
    static constexpr const char* TYPE_NAME = "OriginalCactus";
    static constexpr const char* MODEL_NODE = "Model";
    static constexpr const char* STAND_CLIP = "stand1";
    static constexpr const char* SHAKE_CLIP = "boom";
    static constexpr float SHAKE_REACH = 4.0f;   // |dx| + |dz| between the wolf and the cactus

    explicit OriginalCactus(std::string name = TYPE_NAME);
    const char* type_name() const override { return TYPE_NAME; }

    std::string clip = STAND_CLIP;
    double elapsed = 0.0;
    OriginalCinematicActor* visual() const;

    void on_tovik_run_impact(WolfBody& actor, const engine::Vec3& point, const engine::Vec3& normal,
                             float speed) override;
    // The same for any wolf position (the crash's test).
    void shake_if_near(const engine::Vec3& wolf);

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    engine::WeakRef<OriginalCinematicActor> visual_;
};

}  // namespace woolbane
