/*
 * Supplies the version text from WOOLBANE_VERSION, which the build must define.
 */
#include "contracts/game_info.h"

namespace woolbane {
const char* game_version() { return WOOLBANE_VERSION; }
}  // namespace woolbane
