#pragma once
// Level 01's mailbox "Mailbox_61", right of the start: it holds back a third stick of dynamite.
#include <filesystem>

namespace demo {

// Adds the held-back stick to entities.json and the mailbox, its box and sounds to mechanics.json,
// both already written into the level's data folder.
bool write_level01_mailbox(const std::filesystem::path& data);

}  // namespace demo
