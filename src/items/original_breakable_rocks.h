#pragma once
// OriginalBreakableRocks: a heap of rocks that a blast crumbles, opening a passage for good. It stands
// where the level build puts it, shows its model whole ("stand1") and blocks the way with the boxes
// of its solid record (class "Rocks"), built at its own origin. A blast plays the crumbling
// ("boom01"); when that ends the heap is gone, and so is its collision. A respawn never rebuilds it;
// only a checkpoint load puts it back as it was saved.
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/blast_target.h"
#include "contracts/breakable_rocks_checkpoint.h"
#include "engine/physics/static_body.h"

namespace woolbane {

class OriginalCinematicActor;

class OriginalBreakableRocks : public engine::StaticBody, public BlastTarget, public BreakableRocksCheckpoint {
public:
    static constexpr const char* TYPE_NAME = "OriginalBreakableRocks";
    static constexpr const char* DEFAULT_SCENE = "assets/levels/lvl_01/models/34/worn";
    static constexpr const char* SOLID_CLASS = "Rocks";
    static constexpr const char* WHOLE_CLIP = "stand1";
    static constexpr const char* CRUMBLE_CLIP = "boom01";
    static constexpr const char* VISUAL_NAME = "Visual";
    static constexpr const char* COLLISION_NAME = "Collision";

    explicit OriginalBreakableRocks(std::string name = "BreakableRocks");
    const char* type_name() const override { return TYPE_NAME; }

    // --- fields set by the builder before attachment ---
    std::string visual_scene = DEFAULT_SCENE;
    // The solid record with the heap's resource; an empty object when there is none.
    nlohmann::json definition = nlohmann::json::object();

    bool broken() const override { return broken_; }
    std::optional<int64_t> definition_resource() const override;
    double elapsed() const { return elapsed_; }
    OriginalCinematicActor* visual() const;
    // Whether any collision shape under the heap is switched on.
    bool has_collision() const;

    // Starts the crumbling, unless it has crumbled already.
    void on_blast(const engine::Vec3& origin) override;
    // As a checkpoint saved it: whole, or crumbled, hidden and without collision.
    void restore_saved_state(bool was_broken) override;

    // "visual_scene", "definition" besides the body's settings.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;
    void process(double delta) override;

private:
    double crumble_length() const;
    // Every collision shape under the heap on or off, at the end of the frame.
    void set_collision(bool enabled);

    bool broken_ = false;
    bool gone_ = false;   // the crumbling has ended
    double elapsed_ = 0.0;
    engine::WeakRef<engine::Node> visual_;
};

}  // namespace woolbane
