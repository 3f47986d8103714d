#pragma once

// How far the pitch wheel bends either way, in whole semitones. Twelve (an octave) is what every
// sound played before the range could be chosen, so a program, bank or project that names none
// plays with it.
namespace PitchBendRange
{
constexpr int minSemitones = 0;
constexpr int maxSemitones = 24;
constexpr int defaultSemitones = 12;

// A number from a file or a host as a range: whole semitones (toward zero), clamped to the range;
// anything that is not a finite number reads as the default.
int fromStored (double value) noexcept;

// The frequency factor of a wheel position (0..16383, centre 8192): fully down is exactly
// `semitones` below, fully up 8191/8192 of them above.
double factor (int wheelPosition, int semitones) noexcept;
} // namespace PitchBendRange
