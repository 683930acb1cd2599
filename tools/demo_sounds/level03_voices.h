#pragma once
// Level 03's voiced movie: the voice of the mailbox's hint, one murmured line per language.
#include <cstddef>
#include <filesystem>
#include <functional>
#include <vector>

namespace demo_sounds {

// A spoken line runs to a few seconds: more than a sound effect may take.
inline constexpr size_t VOICE_MAX_BYTES = 256 * 1024;

// Writes assets/audio/voices/lvl_03_mailbox_<language>.wav (es, en, it, pt_BR) through `write`
// (its path under the content root and its samples at `rate`); false when one was not written.
bool write_level03_voices(int rate, const std::function<bool(const std::filesystem::path&, std::vector<double>)>& write);

}  // namespace demo_sounds
