#pragma once
// CatalogueEntryIntro: the opening pair of a level as the camera catalogue plans it. The level root's
// `asset_directory` names the plan; the plan names the director (a child of the level root) and the
// first and last movies, each found as the first of the director's movies whose sequence file is the
// source of the catalogue's record of that name. A missing plan, director, record or movie gives no
// pair. Installed as the level entry's source of pairs when the game's classes are registered.
#include <memory>

#include "contracts/entry_intro.h"

namespace woolbane {

class CatalogueEntryIntro : public EntryIntroSource {
public:
    static CatalogueEntryIntro& instance();
    std::unique_ptr<EntryIntro> intro_for(engine::Node& level_root) override;
};

}  // namespace woolbane
