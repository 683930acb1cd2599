#pragma once
// CostumeItem: the base of the items the wolf wears instead of holding (the sheep and ghost
// costumes). Putting one on plays the change puff, at whose peak the wolf's mesh gives way to the
// costume's model; a wolf that is busy, or already wears this kind, puts it on at once. Storing it
// takes it off, through the same puff when the wheel swaps it. Its use plays the costume model's
// "action" clip, then the kind's own use (bleat or boo); it always succeeds and is never used up.
//
// Worn: held by the wolf, hidden, not available; the wolf's costume kind is this item's.
#include <string>

#include "items/game_item.h"

namespace woolbane {

class WolfBody;

class CostumeItem : public GameItem {
public:
    explicit CostumeItem(std::string name);

    // The kind the wolf wears: "sheep" or "ghost".
    virtual const char* costume_kind() const = 0;

    // The model shown while the costume lies in the world ("" for the definition's mesh); set before
    // attachment.
    std::string visual_scene;

    // --- the item's operations ---
    void equip_to(engine::Node& actor) override;
    bool append_equip_stages(ActionStages& stages, engine::Node& actor) override;
    bool append_store_stages(ActionStages& stages, engine::Node& actor) override;
    bool finish_equip(engine::Node& actor) override;
    void deactivate() override;
    ItemUseResult use_item(engine::Node& actor) override;
    // Worn, not held: it stays where it is, hidden.
    void update_held_position() override {}
    // True while this item is the costume the wolf wears.
    bool worn() const;

    // "visual_scene" or "original_scene" besides the item's fields.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;
    // The kind's own use, after the model's action clip.
    virtual void use_costume(WolfBody& wolf) = 0;
};

}  // namespace woolbane
