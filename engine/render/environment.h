#pragma once
// Environment: a world's background and ambient light. Shared by value semantics: make a copy
// (std::make_shared<Environment>(*other)) to change one scene's look without touching another's.
#include <memory>

#include "engine/core/math.h"

namespace engine {

struct Environment {
    enum class Background { ClearColor, Color, Transparent };
    static constexpr Color DEFAULT_CLEAR_COLOR{0.3f, 0.3f, 0.3f, 1.0f};

    Background background = Background::ClearColor;
    Color background_color{0.0f, 0.0f, 0.0f, 1.0f};
    Color ambient_color{1.0f};
    float ambient_energy = 1.0f;

    // The colour a view clears to with this environment.
    Color clear_color() const {
        switch (background) {
            case Background::Color: return background_color;
            case Background::Transparent: return Color(0.0f);
            default: return DEFAULT_CLEAR_COLOR;
        }
    }
};

}  // namespace engine
