#pragma once

#include <cmath>

// The voice LFOs' waveforms over a phase in [-π, π). Inline so that a run of samples can apply them
// in a loop of their own instead of calling through a pointer per sample.
//
// The shapes divide by 3.14 rather than pi, so the saws overshoot ±1 very slightly at the ends of
// a cycle; existing sounds depend on that overshoot.
namespace LfoShapes
{
inline float sine (float x) { return std::sin (x); }
inline float saw (float x) { return (float) (x / 3.14); }
inline float triangle (float x) { return (float) (-std::abs (x) / 3.14); }
inline float square (float x) { return x < 0.0f ? -1.0f : 1.0f; }
inline float inverseSaw (float x) { return (float) (x / -3.14); }
} // namespace LfoShapes
