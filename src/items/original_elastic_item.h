#pragma once
// OriginalElasticItem: the elastic band as an item (class 42). In the paw it is tied to a near tree
// with the action or the use key; while tied it stays out of the inventory and its controller (child
// "ElasticController") draws and runs the band. Its name is the first part of its level's text 0 of
// list 43, in title case.
#include <string>

#include <nlohmann/json.hpp>

#include "items/imported_original_item.h"

namespace woolbane {

class OriginalElasticController;

class OriginalElasticItem : public ImportedOriginalItem {
public:
    static constexpr const char* TYPE_NAME = "OriginalElasticItem";
    static constexpr int CLASS_ID = 42;
    static constexpr const char* DEFAULT_SCENE = "assets/levels/lvl_03/models/21/worn";
    static constexpr const char* ICON = "assets/ui/inventory/icon_42.png";
    static constexpr const char* STAND_CLIP = "stand";

    explicit OriginalElasticItem(std::string name = "ElasticBand");
    const char* type_name() const override { return TYPE_NAME; }

    // --- set before attachment ---
    nlohmann::json elastic_definition = nlohmann::json::object();

    OriginalElasticController* controller() const;
    // The model is shown or hidden (the band's drawing stands for it while tied).
    void show_model(bool shown);

    ItemUseResult use_item(engine::Node& actor) override;
    void store() override;
    void restore() override;
    void update_held_position() override { hold_in_paw(); }
    std::optional<engine::Transform> attachment_transform(engine::Node& actor) const override {
        return hand_transform(actor);
    }
    void reload_localization() override;
    bool band_state(nlohmann::json& record) const override;
    void restore_band_state(const nlohmann::json& record) override;
    // Underscores read as blanks; every word upper-case first, lower-case after.
    static std::string band_title(const std::string& text);

    // "elastic_definition" besides the item's fields.
    void apply_settings(const nlohmann::json& settings) override;

protected:
    void on_ready() override;

private:
    engine::WeakRef<engine::Node> controller_;
};

}  // namespace woolbane
