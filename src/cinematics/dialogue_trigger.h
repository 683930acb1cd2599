#pragma once
// DialogueTrigger: a box of a level that speaks to the player when the wolf walks into it. A "line"
// trigger says a line once per visit: its text in the letterbox bars, paged by its marks, with its
// voice; a "note" trigger shows a text box while the wolf stands inside. The texts are entries of the
// level's text bank and the voice a speaker's voice of the localisation manifest, both read in the
// current language when the wolf walks in; a note or line on screen when the language changes is
// read again in the new one (a line's voice goes on). Built from the level's data/dialogue_triggers.json.
#include <optional>
#include <string>

#include <nlohmann/json.hpp>

#include "engine/audio/audio_player.h"
#include "engine/canvas/label.h"
#include "engine/scene/node.h"
#include "contracts/localization_contract.h"
#include "text/original_level_dialogue.h"
#include "text/original_text_box.h"

namespace woolbane {

class LevelRoot;

class DialogueTrigger : public engine::Node, public LocalizationContract {
public:
    static constexpr const char* TYPE_NAME = "DialogueTrigger";
    static constexpr const char* FILE_NAME = "dialogue_triggers.json";
    static constexpr int NOTE_LAYER = 41;
    static constexpr int MAX_TEXT_ID = 65535;

    enum class Style { Line, Note };

    // One record of the file: {"name", "box" (a raw box), "text": [list, index] of the level's text
    // bank, "style": "line" (the default) or "note", and for lines "voice" (a voice id of the
    // manifest, optional) and "automatic" (page by two wrapped lines; default true)}.
    struct Record {
        std::string name;
        nlohmann::json box;
        int text_list = 0;
        int text_index = 0;
        Style style = Style::Line;
        std::optional<int> voice;
        bool automatic = true;
    };
    // The checked record; none with the faulty field ("box", "text", ...) named in `fault`.
    static std::optional<Record> parse(const nlohmann::json& record, std::string& fault);
    // One trigger per good record of the file at `path` (nothing when it is absent), attached under
    // the level; a bad record is skipped with a warning naming the file, its index and the field
    // (warnings capped per file).
    static void install(LevelRoot& level, const std::string& path);

    DialogueTrigger(Record record, std::string level_id);
    const char* type_name() const override { return TYPE_NAME; }

    // The node whose position is tested: the level's wolf.
    engine::WeakRef<engine::Node> watched;

    const Record& record() const { return record_; }
    bool wolf_inside() const { return inside_; }
    // A line is on screen (from the wolf's entry to the line's end), or the note is shown.
    bool showing() const;
    OriginalLevelDialogue* dialogue() const { return dialogue_.get(); }
    OriginalTextBox* text_box() const { return text_box_.get(); }
    engine::AudioPlayer* voice_player() const { return voice_.get(); }

    // --- LocalizationContract: an open note or a line being said shows its text in the new language ---
    void reload_localization() override;

protected:
    void on_enter_tree() override;
    void physics_process(double delta) override;

private:
    void build();
    std::string text() const;
    void start_line();
    void end_line();

    Record record_;
    std::string level_id_;
    bool built_ = false;
    bool inside_ = false;
    bool speaking_ = false;
    engine::WeakRef<OriginalLevelDialogue> dialogue_;
    engine::WeakRef<engine::AudioPlayer> voice_;
    engine::WeakRef<engine::Label> note_label_;
    engine::WeakRef<OriginalTextBox> text_box_;
};

}  // namespace woolbane
