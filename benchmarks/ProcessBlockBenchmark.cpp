#include "core/PluginProcessor.h"
#include <benchmark/benchmark.h>
static void BM_Construct (benchmark::State& state) { for (auto _ : state) { QuorlSynthAudioProcessor p; benchmark::DoNotOptimize (&p); } }
BENCHMARK (BM_Construct);
