#pragma once
// Screenshot tests: a rendered picture against the one stored under tests/fixtures. The stored
// picture is read as a plain file, whatever resource tree the test has mounted; with
// WOOLBANE_UPDATE_GOLDEN=1 the test rewrites it instead of comparing.
#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

#include "engine/render/image.h"

namespace testing_support {

inline bool golden_update_requested() {
    const char* update = std::getenv("WOOLBANE_UPDATE_GOLDEN");
    return update && std::string(update) == "1";
}

// The share of pixels whose every colour channel lies within `tolerance` (of 255) of the stored
// picture's; none when the stored picture is missing, unreadable or of another size.
inline std::optional<double> golden_matching_share(const engine::Image& shot, const std::string& golden_path,
                                                   int tolerance) {
    std::ifstream file(golden_path, std::ios::binary);
    const std::vector<uint8_t> bytes((std::istreambuf_iterator<char>(file)), std::istreambuf_iterator<char>());
    const auto golden = engine::Image::decode_png(bytes, golden_path);
    if (!golden || golden->width() != shot.width() || golden->height() != shot.height()) return std::nullopt;
    int matching = 0;
    for (int y = 0; y < shot.height(); ++y)
        for (int x = 0; x < shot.width(); ++x) {
            const engine::Vec4 diff = glm::abs(shot.get_color(x, y) - golden->get_color(x, y)) * 255.0f;
            if (std::max({diff.r, diff.g, diff.b}) <= float(tolerance)) ++matching;
        }
    return double(matching) / double(std::max(1, shot.width() * shot.height()));
}

}  // namespace testing_support
