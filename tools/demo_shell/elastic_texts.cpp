// The elastic band's texts, set into the level text banks.
#include "tools/demo_shell/elastic_texts.h"

#include <array>

#include "tools/demo_shell/text_bank_entries.h"

namespace demo_shell {

namespace {

// Each row gives bank, list, entry, then the text in Spanish, English, Italian and Brazilian
// Portuguese; the texts are told apart by position alone, so keep that order.
const TextBankEntry ELASTIC_ENTRIES[] = {
    {"lvl_03", 0, 54, {"Atar la goma", "Tie the band", "Lega l'elastico", "Amarrar o elástico"}},
    {"lvl_03", 0, 58, {"Desatar la goma", "Untie the band", "Slega l'elastico", "Desamarrar o elástico"}},
    {"lvl_03", 0, 59, {"Agarrar la goma", "Grab the band", "Afferra l'elastico", "Segurar o elástico"}},
    {"lvl_03", 0, 60, {"Soltar la goma", "Let go of the band", "Lascia l'elastico", "Soltar o elástico"}},
    {"lvl_02", 43, 0,
     {"goma elástica: átala a un árbol para saltar, o tiéndela entre dos para lanzar",
      "elastic band: tie it to a tree to jump, or string it between two to fling",
      "elastico: legalo a un albero per saltare, o tendilo tra due per lanciare",
      "elástico: amarre numa árvore para pular, ou estique entre duas para lançar"}},
};

}  // namespace

// Must run after write_level02_item_texts, as main does: that call rewrites the whole "lvl_02"
// bank with lists 0 to 58 empty, so the band's name in list 43 would be lost if set earlier.
bool write_elastic_texts(const std::filesystem::path& root) { return write_text_bank_entries(root, ELASTIC_ENTRIES); }

}  // namespace demo_shell
