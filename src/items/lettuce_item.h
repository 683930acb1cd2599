#pragma once
// LettuceItem: the wolf's bait. Lying in the world, or held and shown in the wolf's paw, it draws the
// sheep within 6 m; the wolf throws it down at its feet. A sheep that stands at a free lettuce eats it
// in 3 s in all (the time gathered survives interruptions and a change of sheep); an eaten lettuce is
// gone for 10 s and then grows back at its home spot. A held lettuce is followed but never eaten.
// While held it reports the nearest sheep or free lettuce to the wolf's range prompt.
//
// States: lying (available, at home or thrown) -> eaten (hidden, respawn_time > 0) -> grown back at
// home; lying -> picked up -> stored or held -> thrown down -> lying where it landed (deployed).
#include <optional>
#include <string>

#include "contracts/detection_report.h"
#include "contracts/placement.h"
#include "contracts/sheep_attractor.h"
#include "items/game_item.h"

namespace woolbane {

class OriginalCinematicActor;

class LettuceItem : public GameItem, public SheepAttractor, public DetectionSource {
public:
    static constexpr const char* TYPE_NAME = "LettuceItem";
    static constexpr int CLASS_ID = 3;
    static constexpr const char* PLANT_NAME = "Plant";
    static constexpr const char* LYING_CLIP = "objet";
    static constexpr const char* HELD_CLIP = "link";
    static constexpr const char* APPEAR_CLIP = "appear";
    // The snap onto the ground after the level build has placed it.
    static constexpr float SNAP_ABOVE = 0.5f, SNAP_BELOW = 2.0f, SNAP_LIFT = 0.005f;
    static constexpr const char* PLAYER_GROUP = "player";
    static constexpr const char* GROUNDED_GROUP = "grounded_npcs";
    static constexpr double NOT_APPEARING = -1.0;
    static constexpr double TIME_EPSILON = 1e-6;   // step times that sum to a duration reach it

    explicit LettuceItem(std::string name = "Lettuce");
    const char* type_name() const override { return TYPE_NAME; }

    // --- fields set by the builder before attachment ---
    std::string original_scene;   // the plant's model scene; "" shows the definition's mesh

    // --- what the lettuce is now ---
    OriginalCinematicActor* original_visual() const;
    double appear_time() const { return appear_time_; }
    double eat_time() const { return eat_time_; }
    double respawn_time() const { return respawn_time_; }
    bool respawning() const override { return respawn_time_ > 0.0; }
    bool eaten() const { return respawn_time_ > 0.0; }
    float ground_visual_offset() const { return ground_visual_offset_; }

    // --- the item's operations ---
    // The wolf throws it down at its feet; any other actor sets it down in front of itself.
    ItemUseResult use_item(engine::Node& actor) override;
    void equip_to(engine::Node& actor) override;
    void prepare_held_visual() override;
    void update_held_position() override;
    std::optional<engine::Transform> attachment_transform(engine::Node& actor) const override;
    void restore() override;
    void item_step(double delta) override;
    // The pig's lettuce lesson shows the lettuce again, growing in with "appear" when the plant has it.
    void reveal_from_lesson();
    // Lands at a spot the wolf's throw found, riding its support when that moves.
    void land(WolfBody& wolf, const Placement& spot);

    // --- SheepAttractor ---
    Kind attractor_kind() const override { return Kind::LETTUCE; }
    engine::Vec3 scent_position() const override { return global_position(); }
    std::optional<float> scent_strength() const override;
    bool offers_eat() const override { return true; }
    // One step of a sheep eating; false when it cannot be eaten now (held, not available, eaten).
    bool eat(double delta) override;
    bool held() const override { return holder() != nullptr; }

    // --- DetectionSource: the guidance around its holder ---
    std::optional<DetectionReport> detection_report() const override;

    // "original_scene" besides the item's fields.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;

private:
    void make_plant();
    float plant_lowest_point() const;
    void snap_to_ground();
    void pose_plant(const char* clip);

    double appear_time_ = NOT_APPEARING;
    double eat_time_ = 0.0;
    double respawn_time_ = 0.0;
    float ground_visual_offset_ = 0.0f;
    engine::WeakRef<engine::Node> plant_;
};

}  // namespace woolbane
