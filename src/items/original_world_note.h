#pragma once
// OriginalWorldNote: a note lying in the level that the wolf reads with the action key; it is an item
// of class 78 that is never picked up. Reading opens a framed text box over the screen (layer 41) and
// holds the wolf in place; a fresh action press closes it. A pickup at least as near as the note wins
// the action key. Its text follows the language: the level's text bank (list 79) for a note with a text
// index, else the level-01 notes file keyed by its resource id.
#include <string>

#include "items/game_item.h"
#include "contracts/world_interactable_contract.h"

namespace engine {
class CanvasLayer;
class Label;
}

namespace woolbane {

class OriginalTextBox;

class OriginalWorldNote : public GameItem, public WorldInteractableContract {
public:
    static constexpr const char* TYPE_NAME = "OriginalWorldNote";
    static constexpr int CLASS_ID = 78;
    static constexpr int READING_LAYER = 41;
    static constexpr int TEXT_LIST = 79;
    static constexpr float DEFAULT_READ_DISTANCE = 0.75f;
    static constexpr const char* LABEL = "Nota";
    static constexpr const char* DEFAULT_VISUAL = "assets/levels/lvl_01/models/21/worn";
    static constexpr const char* LEVEL01_NOTES = "assets/levels/lvl_01/data/notes.json";
    static constexpr const char* PICKUP_GROUP = "inventory_pickups";

    OriginalWorldNote();
    const char* type_name() const override { return TYPE_NAME; }
    // "visual_scene", "text", "source_level", "native_text_index", "read_distance" besides the item's.
    void apply_settings(const nlohmann::json& settings) override;

    std::string visual_scene = DEFAULT_VISUAL;
    std::string text;
    std::string source_level = "lvl_01";
    int native_text_index = -1;
    float read_distance = DEFAULT_READ_DISTANCE;

    bool opened() const { return opened_; }
    engine::CanvasLayer* reading_view() const;
    OriginalTextBox* text_box() const;
    // The text the box shows: the note's text without white space at either end.
    std::string shown_text() const;

    // --- never picked up ---
    bool can_pickup(engine::Node& actor) const override { return false; }
    bool collect(InventoryContract& inventory) override { return false; }
    void reload_localization() override;

    // --- WorldInteractableContract ---
    bool can_interact(WolfBody& wolf) override;
    bool interact(WolfBody& wolf) override;
    Kind kind() const override { return Kind::NOTE; }

protected:
    void on_ready() override;
    void physics_process(double delta) override;

private:
    void close();
    void refresh_text();

    bool opened_ = false;
    bool opened_this_step_ = false;
    bool closed_this_step_ = false;
    engine::WeakRef<engine::Node> reader_;
    engine::WeakRef<engine::CanvasLayer> view_;
    engine::WeakRef<engine::Label> label_;
    engine::WeakRef<OriginalTextBox> box_;
};

}  // namespace woolbane
