// Capped warnings: a few lines per kind and source, then one line that counts the rest.
#include "engine/core/capped_warnings.h"

#include <gtest/gtest.h>

namespace {

using engine::CappedWarnings;
using engine::LogLevel;

TEST(CappedWarnings, AMillionWarningsPrintAFewLinesAndOneCount) {
    engine::LogCapture log;
    int built = 0;
    {
        CappedWarnings warnings("solid_boxes.json");
        for (int i = 0; i < 1'000'000; ++i) {
            warnings.warn("Solid box skipped", [&] {
                ++built;
                return "box " + std::to_string(i) + " has no volume";
            });
        }
        warnings.warn_line("Solid record skipped", "record 7 has no res");
        EXPECT_EQ(warnings.total(), 1'000'001);
    }   // the count comes when the reader is done with the file
    EXPECT_EQ(built, CappedWarnings::SHOWN_PER_KIND);   // lines past the cap are never even built
    ASSERT_EQ(log.count(LogLevel::Warning), CappedWarnings::SHOWN_PER_KIND + 2);
    EXPECT_EQ(log.lines()[0].text, "box 0 has no volume");
    EXPECT_EQ(log.lines()[4].text, "box 4 has no volume");
    EXPECT_EQ(log.lines()[5].text, "record 7 has no res");
    EXPECT_EQ(log.lines().back().text, "solid_boxes.json: 999995 more warnings like \"Solid box skipped\" not shown");
}

TEST(CappedWarnings, KindsWithinTheCapNeedNoCountLine) {
    engine::LogCapture log;
    CappedWarnings warnings("entities.json");
    for (int i = 0; i < CappedWarnings::SHOWN_PER_KIND; ++i) warnings.warn_line("Entity skipped", "entity");
    warnings.flush();
    warnings.flush();
    EXPECT_EQ(log.count(LogLevel::Warning), CappedWarnings::SHOWN_PER_KIND);
}

}  // namespace
