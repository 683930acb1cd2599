// DialogueTrigger: its records, the wolf's entry and what it shows.
#include "cinematics/dialogue_trigger.h"

#include <vector>

#include "engine/canvas/canvas_layer.h"
#include "engine/core/capped_warnings.h"
#include "engine/core/log.h"
#include "engine/io/json_access.h"
#include "engine/scene/node3d.h"
#include "engine/scene/node_cast.h"
#include "data/game_space.h"
#include "contracts/level_root.h"
#include "engine/scene/node3d.h"
#include "data/level_data_reader.h"
#include "data/tutorial_progress.h"
#include "text/game_localization.h"

namespace woolbane {

using nlohmann::json;

// Fields are checked in a fixed order and the first bad one ends the parse, so fault names one
// field even when several are wrong.
std::optional<DialogueTrigger::Record> DialogueTrigger::parse(const json& value, std::string& fault) {
    auto bad = [&](const char* field) -> std::optional<Record> {
        fault = field;
        return std::nullopt;
    };
    if (!value.is_object()) return bad("(record)");
    Record record;
    // Gives null for an absent key, which lets the optional fields below keep the defaults of
    // Record.
    const auto field = [&](const char* key) -> const json* {
        auto it = value.find(key);
        return it == value.end() ? nullptr : &*it;
    };
    const json* name = field("name");
    if (!name || !name->is_string() || name->get_ref<const std::string&>().empty()) return bad("name");
    record.name = name->get<std::string>();
    const json* box = field("box");
    if (!box || !GameSpace::original_box(*box)) return bad("box");
    // The conversion above serves only as a check; the raw JSON is kept because the containment
    // test in physics_process takes the box in that form.
    record.box = *box;
    const json* text = field("text");
    // The shape is settled before any element is read, so indexing happens only on an array of
    // exactly two.
    const bool pair = text && text->is_array() && text->size() == 2;
    const auto list = pair ? engine::JsonAccess::as_int((*text)[0], 0, MAX_TEXT_ID) : std::nullopt;
    const auto index = pair ? engine::JsonAccess::as_int((*text)[1], 0, MAX_TEXT_ID) : std::nullopt;
    if (!list || !index) return bad("text");
    record.text_list = int(*list);
    record.text_index = int(*index);
    if (const json* style = field("style")) {
        // A style that is not a string equals neither word and is refused like an unknown one.
        if (*style == "note") record.style = Style::Note;
        else if (*style != "line") return bad("style");
    }
    if (const json* voice = field("voice")) {
        const auto id = engine::JsonAccess::as_int(*voice, 0, MAX_TEXT_ID);
        if (!id) return bad("voice");
        record.voice = int(*id);
    }
    if (const json* automatic = field("automatic")) {
        if (!automatic->is_boolean()) return bad("automatic");
        record.automatic = automatic->get<bool>();
    }
    return record;
}

void DialogueTrigger::install(LevelRoot& level, const std::string& path) {
    auto read = LevelDataReader::read(path, false, json::array());
    if (!read.ok()) {
        engine::Log::warning("Dialogue triggers skipped: " + read.error);
        return;
    }
    std::vector<Record> records;
    // Stores each good record and reports whether it was kept; the reason for a refusal travels
    // back through fault.
    const auto keep = [&](const json& value, std::string& fault) {
        auto record = parse(value, fault);
        if (record) records.push_back(std::move(*record));
        return record.has_value();
    };
    engine::CappedWarnings warnings(path);
    std::string fault;
    // All records are gathered before any trigger is made, so a file that is not a list adds
    // nothing to the level.
    if (!LevelDataReader::record_list(std::move(read.value), path, "Dialogue trigger", warnings, fault, keep)) {
        engine::Log::warning("Dialogue triggers skipped: " + path + ": not a list of records");
        return;
    }
    for (Record& record : records) {
        // Copied first, because the record is moved into the trigger before the name is set.
        const std::string name = record.name;
        auto trigger = std::make_unique<DialogueTrigger>(std::move(record), level.level_id());
        trigger->watched = engine::WeakRef<engine::Node>(level.player_node());
        trigger->set_name(name);
        level.level_node().add_child(std::move(trigger));
    }
}

// The base class is initialised before the members, so record.name is read before the record is
// moved from.
DialogueTrigger::DialogueTrigger(Record record, std::string level_id)
    : engine::Node(record.name), record_(std::move(record)), level_id_(std::move(level_id)) {}

void DialogueTrigger::on_enter_tree() {
    engine::Node::on_enter_tree();
    // Entering the tree again must not add a second set of children.
    if (!built_) build();
}

void DialogueTrigger::build() {
    built_ = true;
    if (record_.style == Style::Line) {
        auto* dialogue = add_new_child<OriginalLevelDialogue>("Dialogue");
        auto* voice = add_new_child<engine::AudioPlayer>("Voice");
        // The dialogue's own end signal is what closes a line; the wolf leaving the box does not.
        dialogue->finished.connect(this, [this] { end_line(); });
        dialogue_ = engine::WeakRef<OriginalLevelDialogue>(dialogue);
        voice_ = engine::WeakRef<engine::AudioPlayer>(voice);
        return;
    }
    auto* layer = add_new_child<engine::CanvasLayer>("NoteLayer");
    layer->set_layer(NOTE_LAYER);
    auto* label = layer->add_new_child<engine::Label>("NoteText");
    label->set_visible(false);
    auto* box = layer->add_new_child<OriginalTextBox>();
    box->text_label = engine::WeakRef<engine::Label>(label);
    // Label and box both start hidden; from here on this class switches only the box's visibility.
    box->set_visible(false);
    note_label_ = engine::WeakRef<engine::Label>(label);
    text_box_ = engine::WeakRef<OriginalTextBox>(box);
}

bool DialogueTrigger::showing() const {
    if (record_.style == Style::Line) return speaking_;
    const OriginalTextBox* box = text_box_.get();
    return box && box->visible();
}

std::string DialogueTrigger::text() const {
    return GameLocalization::text(level_id_, record_.text_list, record_.text_index);
}

// Replaces text only while it is on display. Otherwise nothing needs refreshing, since start_line
// and the entry into a note box fetch the text anew. The voice player is left alone.
void DialogueTrigger::reload_localization() {
    engine::Label* label = note_label_.get();
    if (record_.style == Style::Note && inside_ && label) label->set_text(OriginalLevelDialogue::clean(text()));
    if (record_.style == Style::Line && speaking_)
        if (OriginalLevelDialogue* line = dialogue_.get()) line->replace_text(text());
}

void DialogueTrigger::start_line() {
    OriginalLevelDialogue* dialogue = dialogue_.get();
    engine::AudioPlayer* voice = voice_.get();
    if (!dialogue || !voice) return;
    const std::string path = record_.voice ? GameLocalization::voice_path(*record_.voice) : std::string();
    // Without a voice path the stream is cleared, so nothing set on an earlier visit is heard.
    if (path.empty()) voice->set_stream(nullptr);
    else voice->set_stream_path(path);
    voice->play();
    // Set before the line is shown, so that if the dialogue finished during that call, the reset
    // in end_line would be the last word.
    speaking_ = true;
    dialogue->show_line(text(), voice, record_.automatic);
}

// Clearing speaking_ lets a later entry start the line again. Both children are looked up
// separately, so losing one does not stop the other from being shut down.
void DialogueTrigger::end_line() {
    speaking_ = false;
    if (engine::AudioPlayer* voice = voice_.get()) voice->stop();
    if (OriginalLevelDialogue* dialogue = dialogue_.get()) dialogue->close();
}

// Works on changes between two physics steps. Outside then inside starts a line; inside then
// inside does nothing, so a line that ends while the wolf is still in the box is not repeated
// until it leaves and returns. Coming back while the line is still being said does not restart it.
void DialogueTrigger::physics_process(double) {
    const auto* wolf = engine::node_cast<engine::Node3D>(watched.get());
    const bool was_inside = inside_;
    // A hidden wolf is out of play (a movie runs): it walks into nothing.
    inside_ = wolf && wolf->is_visible_in_tree() && TutorialProgress::contains(record_.box, wolf->global_position());
    if (record_.style == Style::Line) {
        if (inside_ && !was_inside && !speaking_) start_line();
        return;
    }
    OriginalTextBox* box = text_box_.get();
    engine::Label* label = note_label_.get();
    // A note is touched only on the step where the wolf crosses the edge of the box: the text is
    // set on the way in, before the box appears, and the box is hidden on the way out.
    if (!box || !label || inside_ == was_inside) return;
    if (inside_) label->set_text(OriginalLevelDialogue::clean(text()));
    box->set_visible(inside_);
}

}  // namespace woolbane
