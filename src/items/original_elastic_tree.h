#pragma once
// OriginalElasticTree: a tree the elastic band ties to (entity class 45). Its anchor stands 0.8 m above
// its foot; the wolf acts on it from within 0.8 m and 1.28 m of height; its pull-up point is where the
// band's yo-yo return leads. It asks the band in the wolf's paw, or a band already tied, what the
// action key does here.
#include <string>

#include <nlohmann/json.hpp>

#include "contracts/world_interactable_contract.h"
#include "engine/core/math.h"
#include "engine/scene/node3d.h"

namespace woolbane {

class OriginalElasticController;

class OriginalElasticTree : public engine::Node3D, public WorldInteractableContract {
public:
    static constexpr const char* TYPE_NAME = "OriginalElasticTree";
    static constexpr const char* GROUP = "elastic_trees";
    static constexpr const char* VISUAL_NAME = "Model";
    static constexpr const char* DEFAULT_SCENE = "assets/levels/lvl_03/models/10/worn";
    static constexpr const char* IDLE_CLIP = "stand";
    static constexpr const char* TEXT_BANK = "lvl_03";
    static constexpr int TIE_TEXT = 54;
    static constexpr int UNTIE_TEXT = 58;
    static constexpr float ANCHOR_RISE = 0.8f;
    static constexpr float NEAR_HEIGHT = 1.28f;
    static constexpr float NEAR_SQUARED = 0.64f;
    static constexpr int NO_RESOURCE = -1;

    OriginalElasticTree();
    const char* type_name() const override { return TYPE_NAME; }

    // --- set before attachment ---
    nlohmann::json definition = nlohmann::json::object();
    std::string visual_scene = DEFAULT_SCENE;
    engine::Vec3 pull_up_point{0.0f};

    engine::Vec3 anchor() const;
    bool nearby(const engine::Node& actor) const;
    // The resource id the level build tagged it with, or -1.
    int resource() const;
    OriginalElasticController* relevant(engine::Node& actor) const;

    bool can_interact(WolfBody& wolf) override;
    bool interact(WolfBody& wolf) override;
    std::optional<std::string> action_label(WolfBody& wolf) override;

    // "definition", "visual_scene" and "pull_up_point" (a world point).
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;
};

}  // namespace woolbane
