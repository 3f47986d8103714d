// Coverage-guided fuzzing of the scale and keyboard-map readers: whatever a .scl and a .kbm file
// hold, reading them must neither crash nor give a key that sounds at a pitch that is not a finite
// frequency in the playable range, and a refused pair must say which line is wrong.

#include "FuzzSeeds.h"
#include "tuning/Tuning.h"
#include "tuning/TuningFileText.h"

#include <cmath>
#include <cstdint>
#include <cstring>

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    writeSeedsOnRequest ([] (const juce::File& seeds) {
        // The input is the scale's text, a zero byte, and the keyboard map's text.
        const auto write = [&seeds] (const char* name, const juce::String& scale, const juce::String& map) {
            juce::MemoryOutputStream out;
            out << scale;
            out.writeByte (0);
            out << map;
            seeds.getChildFile (name).replaceWithData (out.getData(), out.getDataSize());
        };

        write ("equal.bin", "! 12.scl\n12 equal\n12\n100.0\n200.\n300.0\n400.0\n500.0\n600.0\n700.0\n800.0\n900.0\n1000.0\n1100.0\n2/1\n", {});
        write ("just-white-keys.bin", "Just\n7\n9/8\n5/4 third\n4/3\n3/2\n5/3\n15/8\n2\n",
               "! white.kbm\n12\n0\n127\n57\n60\n261.6256\n7\n0\nx\n1\n2\nx\n3\nx\n4\n5\nx\n6\nx\n");
        write ("archive-forms.bin", "Pythagorean\n3\n1000000000000/282429536481\n21/20!C#\n1200.!\n",
               "3\n0\n127\n60\n60\n261.6256\n3\n0\nx!none\n3\n");
        write ("tritave.bin", "BP\n 3\n-50.5 comment\n1000.0\n3/1\n", "0\n36\n96\n60\n60\n261.6256\n0\n");
    });
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto* bytes = reinterpret_cast<const char*> (data);
    const auto* zero = static_cast<const char*> (std::memchr (bytes, 0, size));
    const auto scaleSize = zero != nullptr ? (std::size_t) (zero - bytes) : size;

    // As the editor and the renderer read files.
    const auto scale = TuningFileText::textFromBytes (bytes, scaleSize);
    const auto map = zero != nullptr ? TuningFileText::textFromBytes (zero + 1, size - scaleSize - 1) : juce::String();

    const auto built = Tuning::fromTexts (scale, map);
    if (! built.tuning.has_value())
    {
        fuzzCheck (built.error.contains (", line "));
        return 0;
    }

    for (int key = 0; key < TuningKeys::numKeys; ++key)
    {
        if (! built.tuning->sounds (key))
            continue;
        const auto hz = built.tuning->frequencyOf (key);
        fuzzCheck (std::isfinite (hz) && hz >= Tuning::lowestFrequency && hz <= Tuning::highestFrequency);
    }

    return 0;
}
