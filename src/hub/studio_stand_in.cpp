#include "hub/studio_stand_in.h"

#include <nlohmann/json.hpp>

#include "save/save_files.h"

namespace woolbane {

void StudioStandIn::on_enter_tree() { SaveFiles::initialize_studio(); }

}  // namespace woolbane
