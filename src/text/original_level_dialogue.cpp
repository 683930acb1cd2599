// OriginalLevelDialogue: markup, pages, the voice-following clock and the card in the letterbox.
#include "text/original_level_dialogue.h"

#include <algorithm>
#include <cctype>
#include <cmath>

#include "engine/input/input_map.h"
#include "text/game_localization.h"
#include "text/original_game_font.h"
#include "text/original_text_box.h"

namespace woolbane {

namespace {

// Turns marked-up text into pages and turns them on a clock, showing the current one through a
// label inside a card. show_line() resets the line's state, cuts the pages and shows the first;
// process() then advances the clock, picks the page and emits finished. cut_pages() looks for
// marks in the raw text before it cleans each piece, because clean() would remove the marks as
// dollar spans. The built parts are held by weak references, so the code checks them for null
// before use.
bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_space(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v'; }

// The key placeholders and what they become.
std::string placeholder_text(std::string_view key) {
    if (key == "$B_SNEAK$") return engine::InputMap::get().action_key_label("sneak");
    if (key == "$B_ACTION$") return "E";
    if (key == "$B_JUMP$") return GameLocalization::ui("Espacio");
    if (key == "$B_RUN$") return GameLocalization::ui("Shift varias veces");
    return "Tab";   // "$B_SELECT$" and "$B_QUICKINV$"
}

constexpr std::string_view PLACEHOLDERS[] = {"$B_SNEAK$", "$B_ACTION$", "$B_JUMP$", "$B_RUN$", "$B_SELECT$", "$B_QUICKINV$"};

void replace_all(std::string& text, std::string_view from, const std::string& to) {
    // The search goes on behind the inserted text, so a replacement that contains the key is not
    // expanded again. The key must not be empty, or the loop would not end.
    for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
        text.replace(at, from.size(), to);
}

}  // namespace

OriginalLevelDialogue::OriginalLevelDialogue(std::string name) : engine::Node(std::move(name)) {}

std::vector<OriginalLevelDialogue::PageMark> OriginalLevelDialogue::page_marks(std::string_view text) {
    std::vector<PageMark> marks;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '$') continue;
        size_t k = i + 1;
        // Each parenthesis is optional by itself and the two are not matched, so "$(25$" counts as
        // a mark too.
        if (k < text.size() && text[k] == '(') ++k;
        const size_t digits_begin = k;
        while (k < text.size() && is_digit(text[k]) && k - digits_begin < MARK_MAX_DIGITS) ++k;
        const size_t digits = k - digits_begin;
        // A failed match goes on with the next character, not at k. In "$A$25$" the second '$' can
        // therefore still open the mark.
        if (digits == 0) continue;
        if (k < text.size() && text[k] == ')') ++k;
        // A sixth digit stops here, since the scan takes five at most and then needs the closing
        // '$'. The limit also keeps the number within an int.
        if (k >= text.size() || text[k] != '$') continue;
        int tenths = 0;
        for (size_t d = digits_begin; d < digits_begin + digits; ++d) tenths = tenths * 10 + (text[d] - '0');
        // For "ab$25$Hi" this stores begin 2, end 6 and 25 tenths, so "Hi" starts exactly at end.
        marks.push_back(PageMark{i, k + 1, tenths});
        i = k;   // the closing '$' belongs to this mark
    }
    return marks;
}

std::string OriginalLevelDialogue::clean(std::string_view text) {
    std::string out(text);
    // The placeholders must be replaced before the pass below, which would delete them like other
    // dollar spans.
    for (std::string_view key : PLACEHOLDERS) {
        if (out.find(key) != std::string::npos) replace_all(out, key, placeholder_text(key));
    }
    // Other dollar spans with something inside go; "$$" stays.
    std::string kept;
    kept.reserve(out.size());
    for (size_t i = 0; i < out.size();) {
        const size_t close = out[i] == '$' ? out.find('$', i + 1) : std::string::npos;
        // A '$' with no partner after it is ordinary text and is copied.
        if (close == std::string::npos) {
            kept.push_back(out[i++]);
            continue;
        }
        // Both signs are kept and stepped over together, so the second cannot pair with a later
        // one: "$$a$" comes out unchanged.
        if (close == i + 1) {
            kept.append("$$");
        }
        i = close + 1;
    }
    // Done before the trimming, so that written-out line breaks at either end are stripped as
    // well.
    replace_all(kept, "\\n", "\n");
    const auto first = std::find_if_not(kept.begin(), kept.end(), is_space);
    const auto last = std::find_if_not(kept.rbegin(), kept.rend(), is_space).base();
    // In text that is all white space the two searches pass each other, and the result is empty.
    return first < last ? std::string(first, last) : std::string();
}

void OriginalLevelDialogue::on_enter_tree() {
    engine::Node::on_enter_tree();
    // The parts may exist already, from an earlier entry or from show_line() on a node not yet in
    // the tree.
    if (!built_) build();
}

void OriginalLevelDialogue::build() {
    built_ = true;
    auto* layer = add_new_child<engine::CanvasLayer>("DialogueLayer");
    layer->set_layer(LAYER);
    auto* root = layer->add_new_child<engine::Control>("Root");
    root->set_fill_parent(true);
    auto* letterbox = root->add_new_child<OriginalLetterbox>();
    auto* card = root->add_new_child<engine::Control>("Card");
    card->set_visible(false);
    auto* label = card->add_new_child<engine::Label>("Label");
    label->set_fill_parent(true);
    // The label only holds the text; it stays hidden while the subtitle canvas reads it through
    // text_label and draws it.
    label->set_visible(false);
    label->set_horizontal_align(engine::Label::Align::Center);
    label->set_vertical_align(engine::Label::Align::Center);
    label->set_autowrap(true);
    OriginalGameFont::apply(*label);
    auto* canvas = card->add_new_child<OriginalSubtitleCanvas>();
    canvas->text_label = engine::WeakRef<engine::Label>(label);
    letterbox->text_card = engine::WeakRef<engine::Control>(card);
    layer_ = engine::WeakRef<engine::CanvasLayer>(layer);
    card_ = engine::WeakRef<engine::Control>(card);
    label_ = engine::WeakRef<engine::Label>(label);
    subtitle_canvas_ = engine::WeakRef<OriginalSubtitleCanvas>(canvas);
    letterbox_ = engine::WeakRef<OriginalLetterbox>(letterbox);
}

engine::SoundPlayback* OriginalLevelDialogue::voice_playback() const {
    // Casting a null pointer gives null, so callers see no difference between a missing voice and
    // a node that offers no playback.
    return dynamic_cast<engine::SoundPlayback*>(voice.get());
}

void OriginalLevelDialogue::show_line(std::string_view text, engine::Node* audio, bool advance_automatically) {
    if (!built_) build();
    // 1. A fresh line.
    completed = false;
    automatic = advance_automatically;
    // Cleared for each new line, so an owner that wants to hold the clock must set it after
    // show_line().
    wait_for_voice = false;
    voice = engine::WeakRef<engine::Node>(audio);
    const engine::SoundPlayback* playback = voice_playback();
    voiced = playback && playback->has_sound();
    // Needs automatic, voice and voiced to be set already, since the timing of an automatic line
    // depends on them.
    cut_pages(text);

    // 4. From the start, with the bars opening behind the card.
    elapsed = 0.0;
    show_page(0);
    if (OriginalLetterbox* bars = letterbox()) bars->text_card = card_;
    if (engine::Control* c = card()) c->set_visible(true);
}

// Leaves completed as it is, so a line that has already finished does not emit again, even if the
// new text runs longer.
void OriginalLevelDialogue::replace_text(std::string_view text) {
    const engine::Control* c = card();
    if (!c || !c->visible()) return;
    cut_pages(text);
    show_page(timed ? page_at(elapsed) : 0);
}

void OriginalLevelDialogue::cut_pages(std::string_view text) {
    pages.clear();
    page_durations.clear();
    total_duration = 0.0;
    timed = false;
    const engine::SoundPlayback* playback = voice_playback();

    // 2. Pages from the marks; text before the first mark is never shown.
    const auto marks = page_marks(text);
    // Each page runs from the end of its mark to the start of the next one. "$10$A$25$B" gives "A"
    // for 1 s and "B" for 2.5 s, 3.5 s in total.
    for (size_t m = 0; m < marks.size(); ++m) {
        const size_t end = m + 1 < marks.size() ? marks[m + 1].begin : text.size();
        pages.push_back(clean(text.substr(marks[m].end, end - marks[m].end)));
        page_durations.push_back(marks[m].tenths * MARK_UNIT_SECONDS);
        total_duration += page_durations.back();
    }
    timed = !marks.empty();
    // Without marks the whole text is one page. Unless the line is automatic it stays untimed, and
    // process() then never emits finished for it.
    if (!timed) pages.push_back(clean(text));
    if (pages.empty()) pages.emplace_back();

    // 3. An automatic line times and re-cuts itself.
    if (automatic) {
        if (!timed) {
            const double length = double(engine::BitmapFont::length_utf8(pages.front()));
            // A line with a sound lasts as long as its stream. Otherwise a length of 70 gives 5 s,
            // while a length of 20 would give 1.4 s and is raised to 3 s.
            const double seconds = voiced && playback ? playback->stream_length()
                                                      : std::max(MIN_AUTOMATIC_SECONDS, length / CHARACTERS_PER_SECOND);
            page_durations = {seconds};
            total_duration = seconds;
            timed = true;
        }
        // Comes last because it divides the durations set above; their sum, and so total_duration,
        // stays valid.
        recut_for_screen();
    }
}

void OriginalLevelDialogue::recut_for_screen() {
    std::vector<std::string> cut;
    std::vector<double> durations;
    for (size_t p = 0; p < pages.size(); ++p) {
        const auto lines = OriginalTextBox::wrap_text(pages[p], AUTOMATIC_COLUMNS);
        // Rounds up: five wrapped lines make three pages, and a 3 s page is shared out as 1 s
        // each. The minimum of one keeps an empty page in place along with its time.
        const size_t count = std::max<size_t>(1, (lines.size() + LINES_PER_PAGE - 1) / LINES_PER_PAGE);
        const double share = (p < page_durations.size() ? page_durations[p] : 0.0) / double(count);
        for (size_t k = 0; k < count; ++k) {
            const size_t first = k * LINES_PER_PAGE, last = std::min(lines.size(), first + LINES_PER_PAGE);
            std::string page;
            for (size_t l = first; l < last; ++l) page += (l > first ? "\n" : "") + lines[l];
            cut.push_back(std::move(page));
            durations.push_back(share);
        }
    }
    pages = std::move(cut);
    page_durations = std::move(durations);
}

// Hiding the card also stops the clock, because process() returns early for a card that is not
// shown.
void OriginalLevelDialogue::close() {
    if (engine::Control* c = card()) c->set_visible(false);
}

int OriginalLevelDialogue::page_at(double clock) const {
    double end = 0.0;
    for (size_t p = 0; p < pages.size(); ++p) {
        end += p < page_durations.size() ? page_durations[p] : 0.0;
        // The comparison is strict, so a page's end belongs to the next page. With durations of 1
        // s and 2.5 s, clock 1.0 gives page 1, and from 3.5 on the last page stays. Pages of zero
        // duration are passed over.
        if (end > clock) return int(p);
    }
    return int(pages.size()) - 1;
}

void OriginalLevelDialogue::show_page(int index) {
    if (pages.empty()) return;
    current_page = std::clamp(index, 0, int(pages.size()) - 1);
    if (engine::Label* l = label()) l->set_text(pages[size_t(current_page)]);
}

void OriginalLevelDialogue::process(double delta) {
    const engine::Control* c = card();
    if (!c || !c->is_visible_in_tree() || wait_for_voice) return;
    const engine::SoundPlayback* playback = voice_playback();
    const bool voice_playing = voiced && playback && playback->is_playing();
    // The clock follows the audible voice while it plays, never running backwards.
    if (voice_playing) elapsed = std::max(elapsed, playback->audible_position());
    else elapsed += delta;
    // An untimed line keeps counting elapsed but neither turns pages nor finishes.
    if (!timed) return;
    show_page(page_at(elapsed));
    // A voice that is not playing, or a line without a sound, waits for nothing.
    if (elapsed >= total_duration && !completed && (!automatic || !voice_playing)) {
        // Set before the signal goes out: a handler may call show_line() at once, and its reset of
        // completed must not be overwritten.
        completed = true;
        finished.emit();
    }
}

}  // namespace woolbane
