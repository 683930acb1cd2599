// ImportedOriginalItem: a scene-placed item with a converted model and its name from the text bank.
#include "items/imported_original_item.h"

#include "engine/core/format_checked.h"
#include "engine/scene/settings_reader.h"
#include "models/original_cinematic_actor.h"
#include "text/game_localization.h"

namespace woolbane {

namespace {

// On ready the item takes its icon from its class id, its label from the level's text bank and, if
// a scene is named, its model as a child. The label passes through label_from_text and title_case
// and is rebuilt at each localization reload. Class id and settings have to be in place before
// that, because on_ready reads original_scene just once.
bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }
char lowered(char c) { return is_upper(c) ? char(c - 'A' + 'a') : c; }
char raised(char c) { return is_lower(c) ? char(c - 'a' + 'A') : c; }

}  // namespace

ImportedOriginalItem::ImportedOriginalItem(std::string name) : GameItem(std::move(name)) {}

void ImportedOriginalItem::apply_settings(const nlohmann::json& settings) {
    GameItem::apply_settings(settings);
    engine::SettingsReader::read_string(settings, "original_scene", original_scene, *this);
    engine::SettingsReader::read_string(settings, "source_level", source_level, *this);
}

OriginalCinematicActor* ImportedOriginalItem::original_visual() const {
    // Null when no model was made, when it is gone or when it is of another type, so callers test
    // the result.
    return dynamic_cast<OriginalCinematicActor*>(original_visual_.get());
}

std::string ImportedOriginalItem::title_case(const std::string& text) {
    std::string spaced;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i] == '_' ? ' ' : text[i];
        // The letter before is read from the untouched text, because spaced is already lower-case.
        // A run of capitals is not split: "bigTNTBox" becomes "big tntbox", then "Big Tntbox".
        if (is_upper(c) && i > 0 && is_lower(text[i - 1])) spaced += ' ';
        spaced += lowered(c);
    }
    for (size_t i = 0; i < spaced.size(); ++i)
        if (i == 0 || spaced[i - 1] == ' ') spaced[i] = raised(spaced[i]);
    return spaced;
}

// Without a colon find returns npos and substr keeps the whole text.
std::string ImportedOriginalItem::label_from_text(const std::string& text) { return title_case(text.substr(0, text.find(':'))); }

void ImportedOriginalItem::on_ready() {
    GameItem::on_ready();
    set_icon_path(engine::format_checked(CLASS_ICON_PATTERN, class_id()));
    reload_localization();
    // Icon and label are set by now, so an item without a model scene still has both.
    if (original_scene.empty()) return;
    std::unique_ptr<engine::Node> model = OriginalCinematicActor::instantiate_model(original_scene);
    model->set_name(MODEL_NAME);
    original_visual_ = add_child(std::move(model));
    if (OriginalCinematicActor* actor = original_visual())
        actor->idle(actor->rig().clip(LYING_CLIP) ? LYING_CLIP : FALLBACK_CLIP);
}

void ImportedOriginalItem::reload_localization() {
    GameItem::reload_localization();
    // The list index is one above the class id: class 58 reads list 59.
    set_item_label(label_from_text(GameLocalization::text(source_level, class_id() + 1, 0)));
    refresh_hint();
}

}  // namespace woolbane
