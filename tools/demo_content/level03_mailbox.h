#pragma once
// Level 03's mailbox, tied to the boulder: its box lands sealed on the seesaw.
#include <filesystem>

namespace demo {

// Adds the held-back lettuce to entities.json (and its model to manifest.json) and the mailbox, the
// shared box and their sounds to runtime.json, all already written into the level's data folder.
bool write_level03_mailbox(const std::filesystem::path& data);

}  // namespace demo
