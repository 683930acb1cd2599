// The dialogue line: dollar markup, pages and their timing, automatic paging, the clock that follows
// the voice, and the letterbox bars that open behind its card.
#include <gtest/gtest.h>

#include "engine/audio/audio_player.h"
#include "engine/audio/audio_stream.h"
#include "engine/canvas/canvas.h"
#include "engine/input/input_map.h"
#include "engine/render/render_service.h"
#include "text/original_level_dialogue.h"
#include "ui_fixture.h"

namespace woolbane {
namespace {

using ui_test::FakeVoice;
using ui_test::UiTest;

// The cases fix an order of work as well as the replacements. In the last one, the trailing
// backslash and n become a line break before the ends are trimmed, or that break would be left
// behind.
TEST_F(UiTest, CleanReplacesKeysAndDropsOtherMarkup) {
    struct Case {
        const char* what;
        std::string text;
        std::string cleaned;
    };
    const Case cases[] = {
        {"action key", "Press $B_ACTION$", "Press E"},
        {"inventory keys", "$B_SELECT$ or $B_QUICKINV$", "Tab or Tab"},
        {"translated keys", "$B_JUMP$, $B_RUN$", "Espacio, Shift varias veces"},
        {"bound key", "$B_SNEAK$", engine::InputMap::get().action_key_label("sneak")},
        {"unknown word", "a $word$ b", "a  b"},
        {"page marks are markup too", "a$25$b", "ab"},
        {"adjacent dollars stay", "a$$b", "a$$b"},
        {"an unclosed dollar stays", "cost $5", "cost $5"},
        {"backslash n", "one\\ntwo", "one\ntwo"},
        {"outer white space", " \n padded \\n ", "padded"},
    };
    // All cases run even when one fails, and the description names the one that did.
    for (const Case& c : cases) EXPECT_EQ(OriginalLevelDialogue::clean(c.text), c.cleaned) << c.what;
    // The bound key case takes its expected text from the same input map that clean uses, so two
    // empty labels would match each other. This check rules that out.
    EXPECT_FALSE(engine::InputMap::get().action_key_label("sneak").empty());
}

// A mark gives the length, in tenths of a second, of the page that follows it:
// $(20)$Hello$15$World makes pages of 2.0 and 1.5 s, 3.5 s in all. Without a valid mark the line
// is untimed unless it is automatic.
TEST_F(UiTest, MarksCutTheLineIntoTimedPages) {
    struct Case {
        const char* what;
        const char* text;
        bool automatic;
        std::vector<std::string> pages;
        std::vector<double> durations;
        double total;
        bool timed;
    };
    const std::string a(20, 'a'), b(20, 'b'), c(20, 'c'), d(20, 'd'), e(20, 'e');
    // Case keeps plain pointers to the texts, so the built strings are named variables that
    // outlive the table. The 3.0 s of this mark are shared equally by the three pages, 1.0 s each,
    // although the last page holds one line and the others two.
    const std::string five_lines = "$30$" + a + " " + b + " " + c + " " + d + " " + e;
    const std::string seventy(70, 'x'), fourteen(14, 'y');
    // The two automatic cases without marks fit 14 characters per second with a floor: 70
    // characters give 5 s, while 14 would give 1 s and are raised to 3 s. A number of six digits
    // is dropped like other markup but times nothing.
    const Case cases[] = {
        {"two pages, text before the first mark dropped", "skipped$(20)$Hello$15$World", false,
         {"Hello", "World"}, {2.0, 1.5}, 3.5, true},
        {"no marks: one untimed page", "  Just this  ", false, {"Just this"}, {}, 0.0, false},
        {"empty text: one empty page", "", false, {""}, {}, 0.0, false},
        {"a mark alone: one empty timed page", "$10$", false, {""}, {1.0}, 1.0, true},
        {"an unclosed parenthesis still marks", "$(5$Half", false, {"Half"}, {0.5}, 0.5, true},
        {"six digits are no mark", "$(123456)$x", false, {"x"}, {}, 0.0, false},
        {"automatic, 70 characters, no voice: 5 s", seventy.c_str(), true, {seventy}, {5.0}, 5.0, true},
        {"automatic, 14 characters: at least 3 s", fourteen.c_str(), true, {fourteen}, {3.0}, 3.0, true},
        {"automatic page of five lines: three pages", five_lines.c_str(), true,
         {a + "\n" + b, c + "\n" + d, e}, {1.0, 1.0, 1.0}, 3.0, true},
    };
    // One dialogue serves all the cases, so each show_line must also replace the pages, durations
    // and total left by the case before.
    auto* dialogue = level->add_new_child<OriginalLevelDialogue>();
    for (const Case& k : cases) {
        SCOPED_TRACE(k.what);
        dialogue->show_line(k.text, nullptr, k.automatic);
        EXPECT_EQ(dialogue->pages, k.pages);
        // The loop below indexes page_durations by the expected count, so a wrong size has to stop
        // the test here.
        ASSERT_EQ(dialogue->page_durations.size(), k.durations.size());
        for (size_t i = 0; i < k.durations.size(); ++i) EXPECT_NEAR(dialogue->page_durations[i], k.durations[i], 1e-9);
        EXPECT_NEAR(dialogue->total_duration, k.total, 1e-9);
        EXPECT_EQ(dialogue->timed, k.timed);
        // No frame has run since show_line, so the first page must be on the label at once.
        EXPECT_EQ(dialogue->label()->text(), k.pages.front());
    }
}

// The steps of 0.5, 0.25 and 0.75 s are exact in binary, so the clock lands precisely on the
// limits at 1.0 and 2.0 s that this test is about.
TEST_F(UiTest, PagesFollowTheClockAndFinishOnceAtTheTotal) {
    auto* dialogue = level->add_new_child<OriginalLevelDialogue>();
    int finished = 0;
    dialogue->finished.connect([&] { ++finished; });
    dialogue->show_line("$10$One$10$Two");
    EXPECT_TRUE(dialogue->card()->visible());
    frames(1, 0.5);
    EXPECT_EQ(dialogue->current_page, 0);
    frames(1, 0.5);   // 1.0: the first page's end is not greater than the clock
    EXPECT_EQ(dialogue->current_page, 1);
    EXPECT_EQ(dialogue->label()->text(), "Two");
    frames(1, 0.75);
    EXPECT_EQ(finished, 0);
    // The clock goes from 1.75 to 2.0 s, the sum of both pages, and reaching the total is enough
    // to finish.
    frames(1, 0.25);
    EXPECT_EQ(finished, 1);
    EXPECT_TRUE(dialogue->completed);
    // The clock is now past the total in each frame, yet the signal must not be sent again.
    frames(5, 0.5);
    EXPECT_EQ(finished, 1);
    EXPECT_EQ(dialogue->current_page, 1);   // the last page stays

    // Closed, the clock stands; a line that is neither timed nor automatic never finishes.
    dialogue->close();
    const double held = dialogue->elapsed;
    frames(2, 0.5);
    EXPECT_DOUBLE_EQ(dialogue->elapsed, held);
    dialogue->show_line("Until closed");
    // Twenty seconds pass, and the count stays at the 1 left by the first line.
    frames(40, 0.5);
    EXPECT_EQ(finished, 1);
}

TEST_F(UiTest, TheClockFollowsAPlayingVoiceAndNeverRunsBackwards) {
    auto* dialogue = level->add_new_child<OriginalLevelDialogue>();
    auto* voice = level->add_new_child<FakeVoice>();
    voice->length = 5.0;
    voice->playing = true;
    int finished = 0;
    dialogue->finished.connect([&] { ++finished; });
    dialogue->show_line("$10$One$10$Two", voice);
    EXPECT_TRUE(dialogue->voiced);
    struct Step {
        double voice_at;
        double elapsed;
        int page;
    };
    // Frames of 0.1 s; the voice, not the frames, sets the clock while it plays.
    for (const Step& s : {Step{0.5, 0.5, 0}, Step{1.2, 1.2, 1}, Step{1.1, 1.2, 1}, Step{1.9, 1.9, 1}}) {
        voice->position = s.voice_at;
        frames(1, 0.1);
        EXPECT_NEAR(dialogue->elapsed, s.elapsed, 1e-9) << s.voice_at;
        EXPECT_EQ(dialogue->current_page, s.page) << s.voice_at;
    }
    EXPECT_EQ(finished, 0);
    // A line that is not automatic finishes at its total, however long its voice goes on.
    voice->position = 2.0;
    // The voice has reached the 2.0 s total of the two pages but is still playing and is 5.0 s
    // long.
    frames(1, 0.1);
    EXPECT_EQ(finished, 1);
    // Once the voice stops, frame time runs the clock again.
    voice->playing = false;
    // The clock goes on from where the voice left it, 2.0 + 0.25 s, even though the line has
    // already finished.
    frames(1, 0.25);
    EXPECT_NEAR(dialogue->elapsed, 2.25, 1e-9);
}

TEST_F(UiTest, AnAutomaticVoicedLineWaitsForItsVoiceToStop) {
    auto* dialogue = level->add_new_child<OriginalLevelDialogue>();
    auto* voice = level->add_new_child<FakeVoice>();
    voice->length = 4.0;
    voice->playing = true;
    int finished = 0;
    dialogue->finished.connect([&] { ++finished; });

    // Without marks an automatic line lasts as long as its voice.
    dialogue->show_line("Spoken words", voice, true);
    EXPECT_NEAR(dialogue->total_duration, 4.0, 1e-9);

    // Marks take precedence over the voice for the total, which is now 1.0 s. The end of the line
    // still waits for the voice to stop.
    dialogue->show_line("$10$One", voice, true);
    voice->position = 1.5;
    frames(1, 0.1);
    EXPECT_EQ(finished, 0);   // the pages have run out, the voice goes on
    EXPECT_EQ(dialogue->label()->text(), "One");
    voice->position = 3.0;
    frames(1, 0.1);
    EXPECT_EQ(finished, 0);
    voice->playing = false;
    // The clock passed the total long ago, so the first frame without a playing voice finishes the
    // line.
    frames(1, 0.1);
    EXPECT_EQ(finished, 1);
}

TEST_F(UiTest, WaitingForTheVoiceHoldsTheClock) {
    auto* dialogue = level->add_new_child<OriginalLevelDialogue>();
    auto* voice = level->add_new_child<FakeVoice>();
    voice->length = 3.0;
    dialogue->show_line("$10$One$10$Two", voice, true);
    dialogue->wait_for_voice = true;
    // Five seconds would carry the clock past both pages, 2.0 s in all, if it were not held.
    frames(10, 0.5);
    EXPECT_DOUBLE_EQ(dialogue->elapsed, 0.0);
    EXPECT_EQ(dialogue->current_page, 0);
    dialogue->wait_for_voice = false;
    voice->playing = true;
    voice->position = 0.0;
    frames(1, 0.5);
    EXPECT_DOUBLE_EQ(dialogue->elapsed, 0.0);   // the voice has only just started
    voice->position = 1.25;
    // The position of 1.25 s is taken as it is, without adding the frame's 0.5 s, and lies past
    // the first page's end at 1.0 s.
    frames(1, 0.5);
    EXPECT_DOUBLE_EQ(dialogue->elapsed, 1.25);
    EXPECT_EQ(dialogue->current_page, 1);
}

TEST_F(UiTest, AVoiceThatFailsToLoadLeavesTheLineUnvoiced) {
    auto* dialogue = level->add_new_child<OriginalLevelDialogue>();
    // Not even in a tree yet: such a player used to report playing until it was attached.
    auto voice = std::make_unique<engine::AudioPlayer>("Voice");
    voice->set_stream_path("assets/audio/voices/absent.wav");
    voice->play();
    EXPECT_FALSE(voice->is_playing());
    int finished = 0;
    dialogue->finished.connect([&] { ++finished; });
    // The text has 28 characters, 2 s at the automatic pace, so the floor of 3 s applies.
    dialogue->show_line("Twenty-eight characters long", voice.get(), true);
    EXPECT_FALSE(dialogue->voiced);
    EXPECT_NEAR(dialogue->total_duration, 3.0, 1e-9);   // timed by its text, not by a voice
    // These frames reach 2.875 s, and the next one exactly 3.0 s.
    frames(23, 0.125);
    EXPECT_EQ(finished, 0);
    frames(1, 0.125);
    EXPECT_EQ(finished, 1);
}

TEST_F(UiTest, AnAutomaticLineEndsWithARealVoice) {
    // A 1.5-second voice over the null backend, whose clock is the frames' own.
    auto* voice = level->add_new_child<engine::AudioPlayer>("Voice");
    // 1500 samples on one channel at 1000 per second last 1.5 s.
    voice->set_stream(engine::AudioStream::from_samples(std::vector<float>(1500, 0.0f), 1, 1000, "voice"));
    auto* dialogue = level->add_new_child<OriginalLevelDialogue>();
    int finished = 0;
    dialogue->finished.connect([&] { ++finished; });
    voice->play();
    dialogue->show_line("Hello there", voice, true);
    EXPECT_TRUE(dialogue->voiced);
    EXPECT_NEAR(dialogue->total_duration, 1.5, 1e-9);
    int frames_run = 0;
    // The limit of 200 frames, 10 s, turns a line that never finishes into a failed check instead
    // of an endless loop.
    while (finished == 0 && frames_run < 200) {
        frames(1, 0.05);
        ++frames_run;
    }
    EXPECT_EQ(finished, 1);
    EXPECT_FALSE(voice->is_playing());
    // The end can be noticed up to one frame of 0.05 s away from 1.5 s, and the margin is slightly
    // wider than that.
    EXPECT_NEAR(dialogue->elapsed, 1.5, 0.051);
}

TEST(LetterboxTest, BarsGrowTo47LinesThenJumpTo48) {
    struct Case {
        double timer_ms;
        int lines;
        float alpha;
    };
    // Alpha is the timer's share of 1500 ms, but the line count is not that share of 48: at 750 ms
    // alpha is 0.5 and the bar has 23 lines, not 24. A negative timer counts as zero.
    const Case cases[] = {{0, 0, 0.0f},         {31.3, 1, 31.3f / 1500},   {750, 23, 0.5f},
                          {1499, 47, 1499.0f / 1500}, {1500, 48, 1.0f}, {-5, 0, 0.0f}};
    for (const Case& c : cases) {
        EXPECT_EQ(OriginalLetterbox::bar_lines(c.timer_ms), c.lines) << c.timer_ms;
        EXPECT_FLOAT_EQ(OriginalLetterbox::bar_alpha(c.timer_ms), c.alpha) << c.timer_ms;
    }
    // The bar's 48 lines of 240 scale to 144 of 720. The card leaves 10 at the top and bottom of
    // it: 124 high, from 586 to 710.
    EXPECT_EQ(OriginalLetterbox::card_area({1280, 720}), engine::Rect2(0, 586, 1280, 124));
}

TEST_F(UiTest, BarsOpenWhileTheCardIsShownAndCloseOverASecondAndAHalf) {
    tree->service<engine::RenderService>().set_window_size({512, 240});
    auto* dialogue = level->add_new_child<OriginalLevelDialogue>();
    OriginalLetterbox* bars = dialogue->letterbox();
    ASSERT_TRUE(bars);
    EXPECT_EQ(dialogue->layer()->layer(), 40);
    frames(2, 0.5);
    EXPECT_DOUBLE_EQ(bars->timer_ms, 0.0);   // no line yet: the card is hidden

    dialogue->show_line("$10$Hi");
    frames(1, 0.75);
    EXPECT_DOUBLE_EQ(bars->timer_ms, 750.0);
    // The card lies inside the bottom bar of a 512 x 240 screen: from 38 above the bottom to 10.
    EXPECT_EQ(dialogue->card()->global_rect({512, 240}), engine::Rect2(0, 202, 512, 28));
    engine::Canvas canvas({512, 240});
    bars->draw(canvas);
    const auto rects = canvas.commands_of(engine::CanvasCommand::Kind::Rect);
    ASSERT_EQ(rects.size(), 2u);
    EXPECT_EQ(rects[0]->rect, engine::Rect2(0, 0, 512, 23));
    EXPECT_EQ(rects[1]->rect, engine::Rect2(0, 217, 512, 23));
    EXPECT_FLOAT_EQ(rects[0]->color.a, 0.5f);

    // The timer would reach 1750 ms and is capped at 1500. The line itself ended at 1.0 s, but its
    // card stays up until close, so the bars keep opening.
    frames(2, 0.5);
    EXPECT_DOUBLE_EQ(bars->timer_ms, 1500.0);
    dialogue->close();
    frames(1, 1.0);
    EXPECT_DOUBLE_EQ(bars->timer_ms, 500.0);
    // Only 500 ms were left, so a full second must stop at zero and not go below it.
    frames(1, 1.0);
    EXPECT_DOUBLE_EQ(bars->timer_ms, 0.0);
    engine::Canvas closed({512, 240});
    bars->draw(closed);
    // At zero nothing at all is drawn, not even bars of no height.
    EXPECT_TRUE(closed.commands().empty());
}

}  // namespace
}  // namespace woolbane
