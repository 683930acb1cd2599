// ImportedPreviewItem: an item shown by a converted level model, labelled by its help text.
#include "items/imported_preview_item.h"

#include "engine/core/format_checked.h"
#include "engine/io/resource_fs.h"
#include "engine/scene/settings_reader.h"
#include "models/original_cinematic_actor.h"
#include "text/game_localization.h"

namespace woolbane {

// On ready the item sets its label and icon, adds its model and poses it as lying; equip_to and
// restore then switch between the held and the lying pose. These poses are single frames sampled
// at time 0, so a derived item that wants motion samples the model itself. The builder's fields
// must be set before on_ready, which loads the model once.
ImportedPreviewItem::ImportedPreviewItem(std::string name) : GameItem(std::move(name)) {}

void ImportedPreviewItem::apply_settings(const nlohmann::json& settings) {
    GameItem::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "original_scene", original_scene, *this);
    engine::SettingsReader::read_string(settings, "source_level", source_level, *this);
    engine::SettingsReader::read_int(settings, "native_text_list", native_text_list, *this, 0, 1 << 16);
}

OriginalCinematicActor* ImportedPreviewItem::original_visual() const {
    return dynamic_cast<OriginalCinematicActor*>(original_visual_.get());
}

std::string ImportedPreviewItem::label_from_text(const std::string& text) {
    std::string line = text.substr(0, text.find('\n'));
    // The carriage return has to go first, or it would hide the colon: "Umbrella:\r" becomes
    // "Umbrella:", then "Umbrella". One colon at most is removed, and empty text stays empty.
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (!line.empty() && line.back() == ':') line.pop_back();
    return line;
}

void ImportedPreviewItem::on_ready() {
    GameItem::on_ready();
    reload_localization();
    const std::string class_icon = engine::format_checked(CLASS_ICON_PATTERN, class_id());
    // Without an icon file for the class, the icon path set earlier stays.
    if (engine::ResourceFS::exists(class_icon)) set_icon_path(class_icon);
    if (!original_scene.empty()) {
        std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(original_scene);
        model->set_name(MODEL_NAME);
        original_visual_ = add_child(std::move(model));
    }
    // Does nothing when there is no model, so an item without a scene needs no special case.
    pose(LYING_CLIP);
}

void ImportedPreviewItem::pose(const char* clip) {
    if (OriginalCinematicActor* model = original_visual()) model->sample_animation(clip, 0.0);
}

void ImportedPreviewItem::reload_localization() {
    GameItem::reload_localization();
    set_item_label(label_from_text(GameLocalization::text(source_level, native_text_list, 0)));
    // Comes after the new label, since the floating hint shows it.
    refresh_hint();
}

void ImportedPreviewItem::equip_to(engine::Node& actor) {
    GameItem::equip_to(actor);
    // The base puts the item in the actor's hand; the pose then replaces the lying one.
    pose(HELD_CLIP);
}

void ImportedPreviewItem::update_held_position() { hold_in_paw(); }

void ImportedPreviewItem::restore() {
    GameItem::restore();
    pose(LYING_CLIP);
}

}  // namespace woolbane
