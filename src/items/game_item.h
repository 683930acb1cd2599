#pragma once
// GameItem: the base of every item of the game. One object is the item all its life: it lies in the
// world as a pickup, flies into the inventory when taken, hides while stored, sits in the wolf's hand
// while equipped and is set down, lit, ridden or spent by its use. Its inventory record is what the
// inventory keeps. A class of item overrides the operations it needs (use, equip, restore, the
// per-step hook...); the rest is shared here.
//
// At attachment an item reads its entry of the item definitions (label, icon, mesh), remembers where
// it lies as its home and makes its hidden "E · label" hint and its own sound player. Every physics
// step it keeps a held item in the holder's hand and runs its class's step; items that can be left
// lying after a use (dynamite, lettuce, perfume, mine detector) are kept on the ground under them by a
// MovingSupport follower while they follow ground support.
#include <array>
#include <optional>
#include <string>

#include "contracts/game_item_contract.h"
#include "contracts/item_checkpoint.h"
#include "contracts/localization_contract.h"
#include "contracts/wolf_held_item.h"
#include "contracts/world_item_contract.h"
#include "engine/core/math.h"
#include "engine/scene/node.h"
#include "inventory/inventory_pickup.h"
#include "inventory/item_definitions.h"

namespace engine {
class AudioPlayer3D;
class Label3D;
class MeshInstance;
}

namespace woolbane {

class GameItem : public InventoryPickup,
                 public GameItemContract,
                 public WorldItemContract,
                 public WolfHeldItem,
                 public ItemCheckpoint,
                 public LocalizationContract {
public:
    static constexpr const char* TYPE_NAME = "GameItem";
    static constexpr const char* GROUP = "game_items";
    static constexpr const char* VISUAL_NAME = "Visual";
    static constexpr const char* HINT_NAME = "Hint";
    static constexpr const char* SOUND_NAME = "ItemSound";
    static constexpr const char* CLASS_ICON_PATTERN = "assets/ui/inventory/icon_%d.png";
    static constexpr const char* SLUG_ICON_PATTERN = "assets/items/%s/icon.png";
    // The floating hint.
    static constexpr const char* HINT_PREFIX = "E · ";
    static constexpr int HINT_FONT_SIZE = 36;
    static constexpr float HINT_PIXEL_SIZE = 0.005f;
    static constexpr float HINT_HEIGHT = 0.9f;
    // The item's own sounds.
    static constexpr float SOUND_VOLUME_DB = -3.0f;
    static constexpr float SOUND_MAX_DISTANCE = 25.0f;
    // Within reach of an actor on the floor: this far apart horizontally and in height.
    static constexpr float PICKUP_RADIUS = 1.0f;
    static constexpr float PICKUP_HEIGHT = 0.5f;
    // The wolf's hand is this joint of its skin.
    static constexpr int WOLF_HAND_JOINT = 18;
    // Setting an item down in front of its holder: how far ahead, and the ray down at that spot.
    static constexpr float PLACE_DISTANCE = 1.2f;
    static constexpr float PLACE_RAY_ABOVE = 2.0f;
    static constexpr float PLACE_RAY_BELOW = 5.0f;
    static constexpr float MIN_GROUND_NORMAL_Y = 0.5f;   // steeper ground is refused
    static constexpr uint32_t GROUND_LAYER = 1;
    // The classes kept on the ground by a follower, and those whose start hides, raises or measures
    // the definition's mesh (they cannot do without an entry).
    static constexpr std::array<int, 4> GROUND_FOLLOWING_CLASSES{2, 3, 39, 61};
    static constexpr std::array<int, 5> MESH_REQUIRED_CLASSES{2, 3, 7, 10, 39};

    explicit GameItem(std::string name = "Item");
    const char* type_name() const override { return TYPE_NAME; }

    // --- fields set by the builder before attachment ---
    // The mesh keeps its own pivot; otherwise it is raised so that its lowest point lies on the origin.
    bool preserve_source_pivot = false;

    // --- what the item is now ---
    const std::string& definition_key() const { return definition_key_; }
    const std::optional<ItemDefinition>& definition() const { return definition_; }
    // Without an entry although the class needs one: no mesh, and the steps that use it are skipped.
    bool lacks_required_definition() const { return lacks_required_definition_; }
    bool is_active() const override { return active_; }
    void set_active(bool active) override { active_ = active; }
    void set_deployed(bool deployed) override { deployed_ = deployed; }
    engine::MeshInstance* visual() const;
    engine::Label3D* hint() const;
    engine::AudioPlayer3D* sound() const;

    // --- the item's operations ---
    // Takes the item into an inventory: handed to the wolf's staged pick-up when the inventory is the
    // wolf's, else at once; false when it is not available or the inventory refuses it.
    bool collect(InventoryContract& inventory) override;
    // True when available and the actor stands on the floor close enough.
    bool can_pickup(engine::Node& actor) const override;
    void equip_to(engine::Node& actor) override;
    void store() override;
    void deactivate() override;
    // Back home, available and shown.
    void restore() override;
    ItemUseResult use_item(engine::Node& actor) override { return {}; }
    // Sets the item down 1.2 m in front of the actor; false (the item stays in hand) when the wolf may
    // not place items, or there is no flat ground within 2 m above to 5 m below that spot.
    bool place_in_world(engine::Node& actor);
    // Whether a MovingSupport follower keeps the item on the ground under it.
    virtual bool follows_ground_support() const;
    // Puts the item where its holder holds it (the base rule); nothing without a holder.
    virtual void update_held_position();
    // The class's own per-physics-step work.
    virtual void item_step(double delta) {}
    // Plays a sound file on the item's player, unless another is still playing (a sound never
    // interrupts the item's current sound) or no resource exists at the path.
    void play_item_sound(const std::string& path, bool loop = false) override;
    // Plays a sound file on the item's player, stopping whatever it was playing; nothing (and the
    // current sound goes on) when no resource exists at the path.
    void play_item_sound_replacing(const std::string& path, bool loop = false);
    // The label from the definition, translated again.
    void reload_localization() override;

    // The base rule: at the holder's hand position, +z along where it faces, world up kept up; none for
    // a holder that has no hand.
    std::optional<engine::Transform> base_hold_transform(engine::Node& actor) const;
    // The hand rule of the classes that sit in the wolf's paw: the wolf skin's hand joint turned into
    // world space; the base rule for any other holder and for a wolf without a skin.
    std::optional<engine::Transform> hand_transform(engine::Node& actor) const;

    // --- GameItemContract ---
    bool deployed() const override { return deployed_; }
    engine::Node* holder() const override { return holder_.get(); }
    void set_holder(engine::Node* holder) override { holder_ = holder; }
    InventoryContract* owning_inventory() const override;
    void set_owning_inventory(InventoryContract* inventory) override;
    void hide_hint() override;

    // --- WolfHeldItem (holder, deactivate and is_active above serve both) ---
    int item_class() const override { return class_id(); }
    void sync_held_pose() override { update_held_position(); }

    // --- WorldItemContract ---
    engine::Vec3 home_position() const override { return home_position_; }
    void set_home_position(const engine::Vec3& position) override { home_position_ = position; }

    // "preserve_source_pivot" besides the pickup's fields.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;
    void physics_process(double delta) override;
    // The lowest point of the mesh shown, in the item's own space (0 without a mesh).
    float mesh_bottom() const;
    // Takes the item's own record out of the inventory that took it.
    void remove_own_record();
    // The hint's text again, after a change of the label.
    void refresh_hint();
    // Puts a held item where the hand rule holds it (the classes held in the wolf's paw).
    void hold_in_paw();

private:
    void read_definition();
    void make_children();
    void start_item_sound(const std::string& path, bool loop, bool replacing);

    bool active_ = false;
    bool deployed_ = false;
    engine::WeakRef<engine::Node> holder_;
    engine::WeakRef<engine::Node> owning_inventory_;
    engine::Vec3 home_position_{0.0f};
    std::string definition_key_;
    std::optional<ItemDefinition> definition_;
    bool lacks_required_definition_ = false;
    engine::WeakRef<engine::MeshInstance> visual_;
    engine::WeakRef<engine::Label3D> hint_;
    engine::WeakRef<engine::AudioPlayer3D> sound_;
};

}  // namespace woolbane
