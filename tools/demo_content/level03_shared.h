#pragma once
// What level 03's generators share: the quarry's rock colours, the level's model folders, and the
// ids of the models and objects that more than one of them writes or points at.
#include <string>

#include "tools/demo_content/demo_shapes.h"

namespace demo {

inline const Color QUARRY_ROCK(0.6f, 0.55f, 0.48f, 1), QUARRY_DARK(0.45f, 0.41f, 0.36f, 1);

inline constexpr const char* LEVEL03_MODELS = "assets/levels/lvl_03/models/";
inline std::string level03_model_folder(int model) { return LEVEL03_MODELS + std::to_string(model); }

inline constexpr int LEVEL03_SHEEP_MODEL = 40, LEVEL03_BOULDER_MODEL = 42, LEVEL03_BUTTON_MODEL = 471;
inline constexpr int LEVEL03_SEESAW_RES = 60, LEVEL03_BOULDER_RES = 49, LEVEL03_MAILBOX_RES = 62;
inline constexpr int LEVEL03_FRONT_BUTTON_RES = 480, LEVEL03_STONE_RES = 483;
inline constexpr Vec3 LEVEL03_SPAWN{0.0f, 0.0f, -14.0f};

}  // namespace demo
