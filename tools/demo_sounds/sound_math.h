#pragma once
// Constants every generated sound shares.

namespace demo_sounds {

// A full turn in radians, for the phase of a tone.
inline constexpr double TAU = 6.283185307179586;

}  // namespace demo_sounds
