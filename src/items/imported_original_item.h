#pragma once
// ImportedOriginalItem: an item that a scene places showing a converted level model (the item lab and
// the tutorial use it). Its label is the item's name from its level's text bank (list class id + 1),
// up to the first colon, in title case; it idles in its model's clip "objet", or "stand" when the rig
// has no "objet".
#include <string>

#include "items/game_item.h"

namespace woolbane {

class OriginalCinematicActor;

class ImportedOriginalItem : public GameItem {
public:
    static constexpr const char* TYPE_NAME = "ImportedOriginalItem";
    static constexpr const char* MODEL_NAME = "Model";
    static constexpr const char* LYING_CLIP = "objet";
    static constexpr const char* FALLBACK_CLIP = "stand";
    static constexpr const char* DEFAULT_SOURCE_LEVEL = "lvl_03";

    explicit ImportedOriginalItem(std::string name = "OriginalItem");
    const char* type_name() const override { return TYPE_NAME; }

    std::string original_scene;
    std::string source_level = DEFAULT_SOURCE_LEVEL;

    OriginalCinematicActor* original_visual() const;
    // Underscores become blanks, a blank goes between a lower-case letter and an upper-case one that
    // follows it inside a word, then every word starts upper-case and goes on lower-case ("FAN_item",
    // "hairDryer" -> "Fan Item", "Hair Dryer"). Letters beyond ASCII are kept as they are.
    static std::string title_case(const std::string& text);
    // The item's name from a text: up to its first ":", in title case.
    static std::string label_from_text(const std::string& text);

    void reload_localization() override;
    // "original_scene", "source_level" besides the item's fields.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;

private:
    engine::WeakRef<engine::Node> original_visual_;
};

}  // namespace woolbane
