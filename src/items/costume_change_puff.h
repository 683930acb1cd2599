#pragma once
// CostumeChangePuff: the puff of smoke on the wolf while a costume goes on or comes off. The change's
// stages make it, attach it to the wolf and pose its model ("appear", then "dappear"); each frame,
// after the wolf and the costume model, it turns to face the current camera, and it is gone the frame
// the wolf's staged action stops, so that an interrupted change leaves no smoke behind.
#include <memory>
#include <string>

#include "engine/scene/node3d.h"

namespace woolbane {

class OriginalCinematicActor;

class CostumeChangePuff : public engine::Node3D {
public:
    static constexpr const char* TYPE_NAME = "CostumeChangePuff";
    static constexpr const char* NODE_NAME = "CostumeChangePuff";
    static constexpr const char* MODEL_SCENE = "assets/effects/censored/worn";
    static constexpr const char* MODEL_NAME = "Model";
    static constexpr const char* APPEAR = "appear";
    static constexpr const char* DISAPPEAR = "dappear";
    static constexpr int PROCESS_PRIORITY = 120;   // after the wolf (100) and the costume model (110)

    explicit CostumeChangePuff(std::string name = NODE_NAME);
    const char* type_name() const override { return TYPE_NAME; }

    // Poses the model at a time of one of its clips.
    void pose(const std::string& clip, double time);
    OriginalCinematicActor* model() const;

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    engine::WeakRef<engine::Node> model_;
};

}  // namespace woolbane
