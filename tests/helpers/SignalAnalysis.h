#pragma once

#include <vector>

// Measurements made on rendered signals, so tests check what a listener would hear rather than
// restating the code's arithmetic.
namespace analysis
{
// Fundamental from the upward zero crossings of the signal with its mean removed, interpolating
// between samples; 0 when fewer than two crossings exist.
double estimateFrequency (const std::vector<float>& samples, double sampleRate);
double estimateFrequency (const std::vector<double>& samples, double sampleRate);

// Seconds at each upward zero crossing (signal used as is, no mean removal).
std::vector<double> upwardCrossingTimes (const std::vector<float>& samples, double sampleRate);

// Amplitude of the component at one frequency (Goertzel, scaled so a unit sine reads about 1).
double toneAmplitude (const std::vector<float>& samples, double frequency, double sampleRate);

double rms (const std::vector<float>& samples);
float peak (const std::vector<float>& samples);
bool allFinite (const std::vector<float>& samples);

// The samples from second `from` to second `to`.
std::vector<float> slice (const std::vector<float>& samples, double sampleRate, double from, double to);
} // namespace analysis
