// The mine's interface texts, merged into the interface table.
#include "tools/demo_shell/mine_texts.h"

#include "tools/demo_shell/ui_text_table.h"

namespace demo_shell {

namespace {

// Cells follow the Spanish key by position, as English, Italian, then Portuguese: "Coger" gives
// "Take", "Prendi", "Pegar". Two swapped cells would still compile.
const UiText MINE_TEXTS[] = {
    {"Mina", {"Mine", "Mina", "Mina"}},
    {"Desactivar mina", {"Defuse mine", "Disinnesca la mina", "Desarmar mina"}},
    {"Coger", {"Take", "Prendi", "Pegar"}},
    {"Observa el ritmo", {"Watch the rhythm", "Osserva il ritmo", "Observe o ritmo"}},
    {"Repite el ritmo", {"Repeat the rhythm", "Ripeti il ritmo", "Repita o ritmo"}},
};

}  // namespace

// The result of merge_ui_texts goes back unchanged, for the caller to check.
bool write_mine_texts(const std::filesystem::path& root) { return merge_ui_texts(root, MINE_TEXTS); }

}  // namespace demo_shell
