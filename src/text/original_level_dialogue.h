#pragma once
// OriginalLevelDialogue: a spoken line on screen. The line's text is cut into pages by timing marks
// written into it ("$25$" or "$(25)$": the next page lasts 2.5 s), cleaned of its other dollar markup,
// and shown in a card in the bottom letterbox bar by a subtitle canvas. Its clock follows the line's
// voice while the voice plays; a line can also page itself automatically, two wrapped lines a page.
// `finished` is emitted once per timed line when its pages have run (and, for an automatic voiced
// line, its voice has stopped). Owners (sequences, presenters, lessons) make their own dialogue.
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/sound_playback.h"
#include "engine/canvas/canvas_layer.h"
#include "engine/canvas/control.h"
#include "engine/canvas/label.h"
#include "engine/scene/node.h"
#include "engine/scene/signal.h"
#include "text/original_letterbox.h"
#include "text/original_subtitle_canvas.h"

namespace woolbane {

class OriginalLevelDialogue : public engine::Node {
public:
    static constexpr const char* TYPE_NAME = "OriginalLevelDialogue";
    static constexpr int LAYER = 40;
    static constexpr double MARK_UNIT_SECONDS = 0.1;   // a mark's number counts tenths of a second
    static constexpr size_t MARK_MAX_DIGITS = 5;
    static constexpr int AUTOMATIC_COLUMNS = 29;
    static constexpr size_t LINES_PER_PAGE = 2;
    static constexpr double CHARACTERS_PER_SECOND = 14.0;
    static constexpr double MIN_AUTOMATIC_SECONDS = 3.0;

    // A page mark found in a text: where it starts and ends (one past its closing '$') and its number.
    struct PageMark {
        size_t begin = 0;
        size_t end = 0;
        int tenths = 0;
    };

    explicit OriginalLevelDialogue(std::string name = "LevelDialogue");
    const char* type_name() const override { return TYPE_NAME; }

    // The text with the key placeholders replaced ("$B_ACTION$" gives "E", ...), every other span from
    // a '$' through the next with something between them removed, backslash-n turned into line breaks
    // and outer white space stripped.
    static std::string clean(std::string_view text);
    // The page marks of a text, in order.
    static std::vector<PageMark> page_marks(std::string_view text);

    // Starts a new line (see the class comment); `audio` is the line's voice player, if any: a node
    // that offers engine::SoundPlayback. Builds the dialogue first when it is not attached yet.
    void show_line(std::string_view text, engine::Node* audio = nullptr, bool advance_automatically = false);
    // The line on screen in other words (its text in a new language): cut into pages again, the page
    // shown being the one its clock is at; the voice and the clock go on. Nothing when no line shows.
    void replace_text(std::string_view text);
    // Hides the card, which closes the bars.
    void close();

    // --- the line, readable by the owners ---
    std::vector<std::string> pages;
    std::vector<double> page_durations;
    double total_duration = 0.0;
    int current_page = 0;
    double elapsed = 0.0;
    engine::WeakRef<engine::Node> voice;
    bool voiced = false;
    bool timed = false;
    bool automatic = false;
    bool completed = false;
    bool wait_for_voice = false;

    // --- the parts (null until built) ---
    engine::CanvasLayer* layer() const { return layer_.get(); }
    engine::Control* card() const { return card_.get(); }
    engine::Label* label() const { return label_.get(); }
    OriginalSubtitleCanvas* subtitle_canvas() const { return subtitle_canvas_.get(); }
    OriginalLetterbox* letterbox() const { return letterbox_.get(); }

    engine::Signal<> finished;

protected:
    void on_enter_tree() override;
    void process(double delta) override;

private:
    void build();
    engine::SoundPlayback* voice_playback() const;
    void cut_pages(std::string_view text);
    void recut_for_screen();
    void show_page(int index);
    int page_at(double clock) const;

    engine::WeakRef<engine::CanvasLayer> layer_;
    engine::WeakRef<engine::Control> card_;
    engine::WeakRef<engine::Label> label_;
    engine::WeakRef<OriginalSubtitleCanvas> subtitle_canvas_;
    engine::WeakRef<OriginalLetterbox> letterbox_;
    bool built_ = false;
};

}  // namespace woolbane
