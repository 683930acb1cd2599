#pragma once
// ImportedPreviewItem: the base of the items that show a converted level model (the hair dryer, the
// mine detector, the umbrella). The builder gives it the model scene, the level whose text bank holds
// its help text and the index of that text list; its label is the first line of the text, without a
// closing colon. It lies posed in its model's clip "objet" and is held in "link".
#include <string>

#include "items/game_item.h"

namespace woolbane {

class OriginalCinematicActor;

class ImportedPreviewItem : public GameItem {
public:
    static constexpr const char* TYPE_NAME = "ImportedPreviewItem";
    static constexpr const char* MODEL_NAME = "Model";
    static constexpr const char* LYING_CLIP = "objet";
    static constexpr const char* HELD_CLIP = "link";

    explicit ImportedPreviewItem(std::string name = "PreviewItem");
    const char* type_name() const override { return TYPE_NAME; }

    // --- fields set by the builder before attachment ---
    std::string original_scene;   // the model scene
    std::string source_level;     // the level id of the text bank
    int native_text_list = 0;     // the text list of the help text

    OriginalCinematicActor* original_visual() const;
    // The first line of a help text, one closing ":" removed.
    static std::string label_from_text(const std::string& text);

    void equip_to(engine::Node& actor) override;
    // In the wolf's paw (the hand rule); the base rule for any other holder.
    void update_held_position() override;
    void restore() override;
    void reload_localization() override;

    // "original_scene", "source_level", "native_text_list" besides the item's fields.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;

private:
    void pose(const char* clip);
    engine::WeakRef<engine::Node> original_visual_;
};

}  // namespace woolbane
