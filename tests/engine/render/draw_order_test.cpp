// The GPU draw order: opaque depth writers nearest first within their run, a background met before
// any depth write moved into the run that follows it (after its first writers that weigh enough),
// everything else where the painter put it.
#include <gtest/gtest.h>

#include <string>

#include "engine/render/draw_order.h"

using namespace engine;

namespace {

// One letter per draw: O opaque depth writer, S background (sky), T transparent, N opaque without
// depth writes, X opaque drawn over everything (no depth test).
DrawOrderEntry entry(char kind, float depth) {
    DrawOrderEntry e;
    e.depth = depth;
    switch (kind) {
        case 'S': e.state.depth_write = false; e.state.background = true; break;
        case 'T': e.state.blend = BlendMode::Alpha; e.state.depth_write = false; break;
        case 'N': e.state.depth_write = false; break;
        case 'X': e.state.depth_test = false; e.state.depth_write = false; break;
        default: break;
    }
    return e;
}

// The placed order as "index" or "index*" (at the far plane), space-separated.
std::string placed(const std::string& kinds, const std::vector<float>& depths) {
    std::vector<DrawOrderEntry> entries;
    for (size_t i = 0; i < kinds.size(); ++i) entries.push_back(entry(kinds[i], depths[i]));
    std::string out;
    for (const PlacedDraw& d : draw_order(entries)) {
        if (!out.empty()) out += ' ';
        out += std::to_string(d.index) + (d.at_far_plane ? "*" : "");
    }
    return out;
}

struct Case {
    const char* name;
    std::string kinds;
    std::vector<float> depths;
    std::string expected;
};

}  // namespace

TEST(DrawOrderTest, TheSkyComesOnceTheNearestWritersWeighEnough) {
    // Writers 1-4 weigh 3, 1, 4, 2 and go nearest first: 2, 4, 1, 3 (running weights 1, 3, 6, 10).
    auto placed_after = [](size_t background_after, const std::string& kinds) {
        const std::vector<float> depths = {0, 3, 1, 4, 2};
        const std::vector<size_t> weights = {0, 3, 1, 4, 2};
        std::vector<DrawOrderEntry> entries;
        for (size_t i = 0; i < kinds.size(); ++i) {
            entries.push_back(entry(kinds[i], depths[i]));
            entries.back().weight = weights[i];
        }
        std::string out;
        for (const PlacedDraw& d : draw_order(entries, background_after)) {
            if (!out.empty()) out += ' ';
            out += std::to_string(d.index) + (d.at_far_plane ? "*" : "");
        }
        return out;
    };
    EXPECT_EQ(placed_after(3, "SOOOO"), "2 4 0* 1 3");
    EXPECT_EQ(placed_after(1, "SOOOO"), "2 0* 4 1 3");
    EXPECT_EQ(placed_after(10, "SOOOO"), "2 4 1 3 0*");
    EXPECT_EQ(placed_after(11, "SOOOO"), "2 4 1 3 0*");   // never reached: the end of the run
    EXPECT_EQ(placed_after(0, "SOOOO"), "2 0* 4 1 3");    // after the first writer, never before it
    EXPECT_EQ(placed_after(1, "SOOTO"), "2 0* 1 3 4");    // within its own run only
}

TEST(DrawOrderTest, ReordersOnlyWhereThePictureCannotChange) {
    const Case cases[] = {
        {"opaque run goes nearest first, ties keep their order", "OOOO", {9, 2, 5, 2}, "1 3 2 0"},
        {"leading sky goes behind the opaque run at the far plane", "SOO", {0, 7, 3}, "2 1 0*"},
        {"several skies keep their own order", "SSO", {0, 0, 4}, "2 0* 1*"},
        {"sky with nothing opaque after it stays as it is", "ST", {0, 1}, "0 1"},
        {"transparent ends the run; the sky stays before it", "STO", {0, 1, 2}, "0 1 2"},
        {"sky after a depth write stays where it was", "OSO", {5, 0, 1}, "0 1 2"},
        {"transparent draws keep the painter's order", "OTTO", {3, 1, 2, 0}, "0 1 2 3"},
        {"an opaque draw without depth writes splits the runs", "ONOO", {4, 0, 3, 1}, "0 1 3 2"},
        {"a draw over everything keeps its place", "OOXOO", {4, 1, 0, 3, 2}, "1 0 2 4 3"},
        {"a sky followed by an opaque draw without depth writes stays", "SNO", {0, 1, 2}, "0 1 2"},
    };
    for (const Case& c : cases) EXPECT_EQ(placed(c.kinds, c.depths), c.expected) << c.name;
}
