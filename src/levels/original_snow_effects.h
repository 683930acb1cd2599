#pragma once
// OriginalSnowEffects (node "SnowEffects"): footprints behind the wolf on snowy terrain. Every 1.5 m
// the wolf walks on the level's terrain inside a print zone it leaves a print lying flat on the ground,
// its top toward the wolf's facing, the print textures taken in turn (left and right paws). At most 128
// prints exist; after that the oldest moves. No prints while the wolf is in the air, locked by a
// cinematic, dying, in the sheep costume or on anything but the terrain, and a jump of more than 3 m
// in one step (a respawn) starts the count again.
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "data/game_space.h"

namespace engine {
class ImageTexture;
class Sprite3D;
}

namespace woolbane {

class OriginalSnowEffects : public engine::Node {
public:
    static constexpr const char* NODE_NAME = "SnowEffects";
    static constexpr const char* TERRAIN_NAME = "Collision";   // only the terrain takes prints
    static constexpr const char* PRINT_NAME_PREFIX = "SnowPrint_";
    static constexpr const char* SHEEP_COSTUME = "sheep";
    static constexpr int MAX_PRINTS = 128;
    static constexpr float PRINT_SPACING = 1.5f;
    static constexpr float PRINT_WIDTH = 0.6f;
    static constexpr float PRINT_LIFT = 0.015f;     // above the ground, along its normal
    static constexpr float TELEPORT_DISTANCE = 3.0f;
    static constexpr float RAY_ABOVE = 0.1f;
    static constexpr float RAY_BELOW = 0.3f;
    static constexpr float MIN_NORMAL_Y = 0.91f;

    OriginalSnowEffects();
    const char* type_name() const override { return "OriginalSnowEffects"; }

    // The whole snow.json: `print_zones` (raw boxes) and `sprites.prints` (texture paths). A bad zone or
    // path, and a texture that does not load, is dropped with a warning naming `source`.
    void set_data(const nlohmann::json& snow, const std::string& source);

    // The prints made so far (at most MAX_PRINTS), oldest slot first.
    std::vector<engine::Sprite3D*> prints() const;
    float distance = 0.0f;                  // metres walked since the last print
    std::optional<engine::Vec3> previous;   // the wolf's position at the last step
    int64_t cursor = 0;                     // prints stamped so far

    // The print's placement on ground of normal `normal` at `point` for a wolf facing `facing`.
    static engine::Transform print_frame(const engine::Vec3& point, const engine::Vec3& facing, const engine::Vec3& normal);
    // Lays the next print (a new one while fewer than MAX_PRINTS exist, else the oldest) with the next
    // texture in turn; nothing without a texture.
    void stamp(const engine::Vec3& point, const engine::Vec3& facing, const engine::Vec3& normal);

protected:
    void on_ready() override;
    void physics_process(double delta) override;

private:
    bool zone_holds(const engine::Vec3& point) const;

    std::vector<GameSpace::WorldBox> zones_;
    std::vector<std::shared_ptr<engine::ImageTexture>> textures_;
    std::vector<engine::WeakRef<engine::Node>> prints_;
    engine::WeakRef<engine::Node> player_;
    engine::WeakRef<engine::Node> terrain_;
};

}  // namespace woolbane
