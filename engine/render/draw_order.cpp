// Depth-friendly reordering of a view's draws.
#include "engine/render/draw_order.h"

#include <algorithm>

namespace engine {

namespace {
bool writes_depth(const RenderState& s) { return s.depth_test && s.depth_write; }

bool background(const RenderState& s) { return s.background && s.blend == BlendMode::Opaque && s.depth_test && !s.depth_write; }
}  // namespace

bool commutes(const RenderState& s) { return s.blend == BlendMode::Opaque && writes_depth(s); }

std::vector<PlacedDraw> draw_order(const std::vector<DrawOrderEntry>& entries, size_t background_after) {
    std::vector<PlacedDraw> out;
    out.reserve(entries.size());
    bool depth_clear = true;   // nothing has written depth yet
    size_t i = 0;
    while (i < entries.size()) {
        // A run: background surfaces met while the depth buffer is clear, then opaque depth writers.
        std::vector<size_t> backgrounds, writers;
        size_t j = i;
        for (; j < entries.size() && depth_clear && background(entries[j].state); ++j) backgrounds.push_back(j);
        for (; j < entries.size() && commutes(entries[j].state); ++j) writers.push_back(j);
        if (j == i) {
            depth_clear = depth_clear && !writes_depth(entries[i].state);
            out.push_back({i, false});
            ++i;
            continue;
        }
        std::stable_sort(writers.begin(), writers.end(),
                         [&](size_t a, size_t b) { return entries[a].depth < entries[b].depth; });
        bool backgrounds_placed = false;
        size_t weight = 0;
        for (size_t w : writers) {
            out.push_back({w, false});
            weight += entries[w].weight;
            if (backgrounds_placed || weight < background_after) continue;
            for (size_t b : backgrounds) out.push_back({b, true});
            backgrounds_placed = true;
        }
        // With no writer after them, the backgrounds stay where they were, drawn as they are.
        if (!backgrounds_placed)
            for (size_t b : backgrounds) out.push_back({b, !writers.empty()});
        if (!writers.empty()) depth_clear = false;
        i = j;
    }
    return out;
}

}  // namespace engine
