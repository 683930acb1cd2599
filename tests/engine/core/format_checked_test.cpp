// Checked formatting: matching patterns format like printf; mismatches give the pattern and one warning.
#include <gtest/gtest.h>

#include "engine/core/format_checked.h"
#include "engine/core/log.h"

using namespace engine;

TEST(FormatChecked, FormatsMatchingPatterns) {
    struct Case { const char* pattern; std::vector<FormatArg> args; const char* expected; };
    const Case cases[] = {
        {"Level autosave failed: %d", {7}, "Level autosave failed: 7"},
        {"lvl_%02d", {3}, "lvl_03"},
        {"%i%%", {50}, "50%"},
        {"%s_%d", {"Sheep", 12}, "Sheep_12"},
        {"%.2f m", {1.005}, "1.00 m"},   // binary 1.005 is just below
        {"%.1f", {2}, "2.0"},            // a whole number where a number is asked for
        {"%f", {0.5f}, "0.500000"},
        {"[%5s|%-5s]", {"ab", "cd"}, "[   ab|cd   ]"},
        {"%s and %s", {"a", 3}, "a and 3"},
        {"%+d", {5}, "+5"},
        {"no markers", {}, "no markers"},
        {"%.3s", {"abcdef"}, "abc"},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(format_checked(c.pattern, c.args), c.expected) << c.pattern;
        EXPECT_EQ(log.count(LogLevel::Warning), 0) << c.pattern;
    }
    EXPECT_EQ(format_checked("%s has %d sheep", std::string("Dulo"), 2), "Dulo has 2 sheep");
}

TEST(FormatChecked, MismatchGivesPatternAndOneWarning) {
    struct Case { const char* pattern; std::vector<FormatArg> args; };
    const Case cases[] = {
        {"%d", {}},                  // too few values
        {"%d", {1, 2}},              // too many
        {"%d", {"text"}},            // kind
        {"%d", {1.5}},
        {"%f", {"x"}},
        {"%n", {1}},                 // unknown marker
        {"%x", {255}},
        {"100%", {}},                // dangling
        {"%5%", {}},
        {"%999d", {1}},              // width out of range
        {"%s %s %s %s", {"a"}},
    };
    for (const Case& c : cases) {
        LogCapture log;
        EXPECT_EQ(format_checked(c.pattern, c.args), c.pattern);
        EXPECT_EQ(log.count(LogLevel::Warning), 1) << c.pattern;
        EXPECT_TRUE(log.contains(c.pattern)) << c.pattern;
    }
}
