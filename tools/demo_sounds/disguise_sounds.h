#pragma once
// The disguises' sounds: the ghost costume's boo, and level 02's three bush sounds (14 the rustle of
// getting in, 30 the rustle of stepping out, 33 a snap of twigs), which every bush plays.
#include <filesystem>
#include <functional>
#include <vector>

namespace demo_sounds {

// `write` writes mono samples at `rate` (peaks already set) to a file; false when one failed.
bool write_disguise_sounds(const std::filesystem::path& root, int rate,
                           const std::function<bool(const std::filesystem::path&, const std::vector<double>&)>& write);

}  // namespace demo_sounds
