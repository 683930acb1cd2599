#pragma once
// Camera-facing orientation shared by sprites and labels.
#include "engine/render/draw_item.h"

namespace engine {

enum class BillboardMode { Disabled, Enabled, FixedY };
enum class TextureFilter { Nearest, Linear };

// The global transform an object draws with: its own, or turned to face the view (keeping its
// origin and scale).
Transform billboard_transform(const Transform& global, const ViewInfo& view, BillboardMode mode);

}  // namespace engine
