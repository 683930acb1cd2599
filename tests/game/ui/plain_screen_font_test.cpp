// The plain screens' font holds every character their texts use, in every language they speak.
#include <gtest/gtest.h>

#include "engine/io/resource_fs.h"
#include "engine/render/bitmap_font.h"
#include "support/test_paths.h"
#include "shell/first_run_help.h"
#include "shell/optional_statistics.h"
#include "shell/plain_screen.h"
#include "shell/update_gate.h"

namespace woolbane {
namespace {

TEST(PlainScreenFont, HoldsEveryCharacterOfTheGateTheHelpAndTheConsent) {
    ASSERT_TRUE(engine::ResourceFS::init(testing_support::source_dir()));
    const std::shared_ptr<engine::TrueTypeFont> font = PlainScreen::font();
    ASSERT_NE(font, nullptr);

    // The language wheel's caption and the help's touch line need these beyond any alphabet.
    std::string texts = "← / →    Enter / E · … ’ Ⅱ";
    for (const char* language : {"es", "en", "it", "pt_BR"}) {
        const FirstRunHelp::Texts help = FirstRunHelp::texts_for(language);
        const OptionalStatistics::Words consent = OptionalStatistics::words_for(language);
        texts += help.title + help.keyboard + help.touch + help.close;
        texts += consent.title + consent.body + consent.accept + consent.decline + consent.privacy;
        for (const char* key : {"title", "checking", "available", "downloading", "verifying", "restart_required",
                                "unavailable", "incompatible", "play", "download", "restart", "close", "rollback"})
            texts += UpdateGate::word_in(language, key);
    }
    texts += UpdateGate::LAUNCH_FAILED;
    for (const char32_t c : engine::BitmapFont::decode_utf8(texts)) {
        if (c == U' ' || c == U'\n') continue;
        EXPECT_TRUE(font->has_glyph(c)) << "U+" << std::hex << uint32_t(c);
    }
    engine::ResourceFS::shutdown();
}

}  // namespace
}  // namespace woolbane
