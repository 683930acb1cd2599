// The world note: reading it, yielding to a pickup in reach, closing it and its text in every language.
#include "items/original_world_note.h"

#include <cmath>

#include "contracts/wolf_body.h"
#include "data/original_resource.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/label.h"
#include "engine/physics/character_body.h"
#include "engine/scene/scene_tree.h"
#include "models/original_cinematic_actor.h"
#include "text/game_localization.h"
#include "text/original_text_box.h"

namespace woolbane {

using nlohmann::json;

namespace {

// Shows a note's text over the screen while the wolf stands still. on_ready builds a hidden canvas
// layer with a label and a text box; interact makes the layer and box visible and locks the wolf's
// movement, and physics_process watches for the press that ends the reading. Two one-step flags
// keep a single key press from both opening and closing the note. The text reaches the screen
// through refresh_text, so a change to the text field has to be followed by that call. Views and
// reader are held as weak references and tested before use.
std::string trimmed(const std::string& s) {
    const char* space = " \t\r\n";
    const size_t first = s.find_first_not_of(space);
    if (first == std::string::npos) return "";
    return s.substr(first, s.find_last_not_of(space) - first + 1);
}

}  // namespace

OriginalWorldNote::OriginalWorldNote() : GameItem(TYPE_NAME) { set_class_id(CLASS_ID); }

void OriginalWorldNote::apply_settings(const json& settings) {
    GameItem::apply_settings(settings);
    if (!settings.is_object()) return;
    if (settings.contains("visual_scene") && settings["visual_scene"].is_string()) visual_scene = settings["visual_scene"].get<std::string>();
    if (settings.contains("text") && settings["text"].is_string()) text = settings["text"].get<std::string>();
    if (settings.contains("source_level") && settings["source_level"].is_string()) source_level = settings["source_level"].get<std::string>();
    // The index is clamped while still 64 bits wide, so 5000000000 becomes 65535 instead of
    // wrapping when narrowed to int. Anything below zero becomes -1, which reload_localization
    // takes as having no bank index.
    if (settings.contains("native_text_index") && settings["native_text_index"].is_number_integer())
        native_text_index = int(std::clamp<int64_t>(settings["native_text_index"].get<int64_t>(), -1, 65535));
    // Zero or a negative distance is accepted and makes the note unreadable, since can_interact
    // needs a distance strictly below it.
    if (settings.contains("read_distance") && settings["read_distance"].is_number() &&
        std::isfinite(settings["read_distance"].get<double>()))
        read_distance = settings["read_distance"].get<float>();
}

engine::CanvasLayer* OriginalWorldNote::reading_view() const { return view_.get(); }
OriginalTextBox* OriginalWorldNote::text_box() const { return box_.get(); }
std::string OriginalWorldNote::shown_text() const { return trimmed(text); }

void OriginalWorldNote::on_ready() {
    set_class_id(CLASS_ID);
    GameItem::on_ready();
    add_to_group(WorldInteractableContract::GROUP);
    if (!visual_scene.empty()) add_child(OriginalCinematicActor::instantiate_model(visual_scene));
    set_item_label(LABEL);
    auto* layer = add_new_child<engine::CanvasLayer>("ReadingView");
    layer->set_layer(READING_LAYER);
    layer->set_visible(false);
    // The label stays hidden even while reading: it carries the text and is handed to the box as
    // its text_label.
    auto* label = layer->add_new_child<engine::Label>("NoteText");
    label->set_visible(false);
    auto* box = layer->add_new_child<OriginalTextBox>();
    box->text_label = engine::WeakRef<engine::Label>(label);
    box->set_visible(false);
    view_ = engine::WeakRef<engine::CanvasLayer>(layer);
    label_ = engine::WeakRef<engine::Label>(label);
    box_ = engine::WeakRef<OriginalTextBox>(box);
    // Has to come after label_ is set, because refresh_text does nothing without a label.
    refresh_text();
}

void OriginalWorldNote::refresh_text() {
    if (engine::Label* label = label_.get()) label->set_text(shown_text());
}

// ------------------------------------------------------------------------------------------------
// Reading it

bool OriginalWorldNote::can_interact(WolfBody& wolf) {
    // closed_this_step_ matters here: the press that closed the note may still count as just
    // pressed when the wolf looks for something to use, and would open it again at once.
    if (opened_ || closed_this_step_ || !available() || !wolf.can_use_item() || !wolf.body().is_on_floor()) return false;
    const engine::Vec3 at = wolf.body().global_position();
    const float d = glm::distance(at, global_position());
    // Written as a negation so that a distance that is not a number also refuses.
    if (!(d < read_distance)) return false;
    // An item within reach wins over the note.
    auto* actor = dynamic_cast<engine::Node*>(&wolf);
    if (tree() && actor) {
        for (engine::Node* n : tree()->group_members(PICKUP_GROUP)) {
            auto* item = dynamic_cast<GameItem*>(n);
            if (!item || item == this || n->world() != world() || !item->can_pickup(*actor)) continue;
            // An equal distance goes to the item: with the note and a pickup both 0.6 m away the
            // note refuses, while a pickup at 0.61 m leaves it readable.
            if (glm::distance(at, item->global_position()) <= d) return false;
        }
    }
    return true;
}

bool OriginalWorldNote::interact(WolfBody& wolf) {
    if (!can_interact(wolf)) return false;
    // The reader is remembered so that physics_process can watch its key and close can free the
    // same wolf.
    reader_ = engine::WeakRef<engine::Node>(dynamic_cast<engine::Node*>(&wolf));
    wolf.interrupt_actions();
    wolf.set_tutorial_movement_locked(true);
    opened_ = true;
    opened_this_step_ = true;
    refresh_text();
    if (engine::CanvasLayer* view = reading_view()) view->set_visible(true);
    if (OriginalTextBox* box = text_box()) box->set_visible(true);
    return true;
}

void OriginalWorldNote::physics_process(double delta) {
    GameItem::physics_process(delta);
    // Cleared at the start of the note's next step, so the block on reopening lasts from the
    // closing step until then, whichever of wolf and note is stepped first.
    closed_this_step_ = false;
    if (!opened_) return;
    auto* wolf = dynamic_cast<WolfBody*>(reader_.get());
    // The press that opened the note is not the one that closes it.
    if (opened_this_step_) {
        opened_this_step_ = false;
        return;
    }
    // A reader that no longer exists also closes the note, so the text box does not stay on screen
    // with nobody to dismiss it.
    if (!wolf || wolf->action_just_pressed("action")) {
        close();
        closed_this_step_ = true;
    }
}

void OriginalWorldNote::close() {
    opened_ = false;
    if (engine::CanvasLayer* view = reading_view()) view->set_visible(false);
    if (OriginalTextBox* box = text_box()) box->set_visible(false);
    if (auto* wolf = dynamic_cast<WolfBody*>(reader_.get())) wolf->set_tutorial_movement_locked(false);
}

void OriginalWorldNote::reload_localization() {
    GameItem::reload_localization();
    set_item_label(LABEL);
    const auto id = OriginalResource::of(*this);
    // Without a resource id the text from the settings stays as it is; only the item label has
    // been renewed.
    if (!id) return;
    if (native_text_index >= 0) {
        text = GameLocalization::text(source_level, TEXT_LIST, native_text_index);
    } else {
        const json notes = GameLocalization::load_data(LEVEL01_NOTES);
        const std::string key = std::to_string(*id);
        // A missing file entry or one that is not a string keeps the present text, so the note
        // does not go blank.
        if (notes.is_object() && notes.contains(key) && notes[key].is_string()) text = notes[key].get<std::string>();
    }
    refresh_text();
}

}  // namespace woolbane
