#pragma once
// The elastic band's wheel icon (icon_42.png): a red band looped in a figure of two rings, with the
// wheel's outline colour round it; 24 x 24 plus the row and column the wheel crops.
#include "engine/render/image.h"

namespace demo_ui {

engine::Image elastic_band_icon();

}  // namespace demo_ui
