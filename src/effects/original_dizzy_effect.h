#pragma once
// OriginalDizzyEffect: the turning stars above the wolf after it crashes into a wall while running
// (the wolf's child "DizzyEffect"). They follow the wolf's body root joint, 1.5 m above it.
#include <string>

#include "engine/core/math.h"
#include "engine/scene/node3d.h"

namespace woolbane {

class LegacySkinRenderer;
class OriginalCinematicActor;

class OriginalDizzyEffect : public engine::Node3D {
public:
    static constexpr const char* TYPE_NAME = "OriginalDizzyEffect";
    static constexpr const char* NODE_NAME = "DizzyEffect";
    static constexpr const char* MODEL_DIRECTORY = "assets/effects/dizzy";
    static constexpr const char* CLIP = "turn1";
    static constexpr int BODY_JOINT = 0;
    static constexpr engine::Vec3 OFFSET{0.0f, 1.5f, 0.0f};

    explicit OriginalDizzyEffect(std::string name = NODE_NAME);
    const char* type_name() const override { return TYPE_NAME; }

    // The wolf's skin, whose joint 0 the stars follow. The wolf sets it when it builds its skin; the
    // skin must outlive this effect (the wolf owns both).
    void set_skin(const LegacySkinRenderer* skin) { skin_ = skin; }

    void start();
    void stop();
    // Places the stars on the wolf's body; only while active and when the skin has joint matrices.
    void update_attachment();

    bool active() const { return active_; }
    engine::Node* actor() const { return actor_.get(); }
    OriginalCinematicActor* visual() const;

protected:
    void on_enter_tree() override;

private:
    engine::WeakRef<engine::Node> actor_;
    engine::WeakRef<engine::Node> visual_;
    const LegacySkinRenderer* skin_ = nullptr;
    bool active_ = false;
    bool set_up_ = false;
};

}  // namespace woolbane
