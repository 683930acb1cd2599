// The tools' texts, set into the level text banks; the first line of each names the item on the
// wheel, up to its colon.
#include "tools/demo_shell/tool_texts.h"

#include <array>

#include "tools/demo_shell/text_bank_entries.h"

namespace demo_shell {

namespace {

// Holds the help texts of three tools as constant data and hands the whole table to
// write_text_bank_entries, which does the work under the given root. Each text is four strings in
// a fixed order: Spanish, English, Italian, Brazilian Portuguese.
constexpr std::array<const char*, 4> FLUTE = {
    "flauta: tócala junto al perro pastor para hechizarlo; su ruido despierta al toro",
    "flute: play it near the sheepdog to charm him; its noise wakes the bull",
    "flauto: suonalo vicino al cane pastore per incantarlo; il suo rumore sveglia il toro",
    "flauta: toque perto do cão pastor para encantá-lo; o barulho acorda o touro"};

// A row names its level, its list, a further index that is 0 throughout, and the four strings.
// FLUTE stands in two rows, so an edit to it reaches both levels.
const TextBankEntry TOOL_ENTRIES[] = {
    {"lvl_01", 42, 0, FLUTE},
    {"lvl_02", 42, 0, FLUTE},
    {"lvl_02", 62, 0,
     {"Detector de minas:\nPulsa usar para levantarlo y barrer el suelo delante de ti.",
      "Mine detector:\nPress use to raise it and sweep the ground in front of you.",
      "Metal detector:\nPremi usa per alzarlo e scandagliare il terreno davanti a te.",
      "Detector de minas:\nAperte usar para erguê-lo e varrer o chão à sua frente."}},
    {"lvl_02", 63, 0,
     {"Paraguas:\nPulsa usar para abrirlo: caerás despacio y saltarás flotando.",
      "Umbrella:\nPress use to open it: you fall slowly and jump floating.",
      "Ombrello:\nPremi usa per aprirlo: cadrai piano e salterai fluttuando.",
      "Guarda-chuva:\nAperte usar para abri-lo: você cai devagar e pula flutuando."}},
};

}  // namespace

// The writer's result goes back unchanged.
bool write_tool_texts(const std::filesystem::path& root) { return write_text_bank_entries(root, TOOL_ENTRIES); }

}  // namespace demo_shell
