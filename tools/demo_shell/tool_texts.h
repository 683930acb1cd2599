#pragma once
// The texts of the tools that drive the wolf, set into the level text banks.
#include <filesystem>

namespace demo_shell {

// The flute's help text (list 42) in "lvl_01" and "lvl_02", and the mine detector's (62) and the
// umbrella's (63) in "lvl_02"; entries already in the banks are kept.
bool write_tool_texts(const std::filesystem::path& root);

}  // namespace demo_shell
