#pragma once
// The wolf's joints by their index in its rig, in the order the wolf's model is built: 0 the body
// root, 3 the rocket mount on the back, 18 the right front paw that holds items.
#include <cstddef>

namespace demo {

enum WolfJointIndex : size_t {
    WOLF_PELVIS, WOLF_CHEST, WOLF_NECK, WOLF_MOUNT, WOLF_HEAD, WOLF_SNOUT, WOLF_EAR_L, WOLF_EAR_R, WOLF_TAIL,
    WOLF_TAIL_TIP, WOLF_FL_UP, WOLF_FL_LOW, WOLF_FR_UP, WOLF_FR_LOW, WOLF_BL_UP, WOLF_BL_LOW, WOLF_BR_UP,
    WOLF_BR_LOW, WOLF_HAND, WOLF_FL_PAW
};

}  // namespace demo
