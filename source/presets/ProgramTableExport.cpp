/*
 * Builds the whole table in memory and then hands it to AtomicFileWriter in one piece. An empty
 * list yields empty text, which the writing function takes as its signal to refuse before the file
 * is touched.
 */
#include "presets/ProgramTableExport.h"

#include "presets/AtomicFileWriter.h"

#include <string>

namespace ProgramTableExport
{
const juce::String fileName { "PimSynth.txt" };

juce::String createText (const std::vector<QuorlSynthProgram>& programs)
{
    if (programs.empty())
        return {};

    std::string text = "#pragma once\n";
    text += "#define NUM_OF_DEFAULT_PRESET " + std::to_string (programs.size()) + "\n \n";
    text += "std::vector<float>param[NUM_OF_DEFAULT_PRESET] = {\n";

    for (const auto& program : programs)
    {
        auto values = program.getTableValues();
        values.push_back (program.mono ? 1.0f : 0.0f);

        std::string line = "{";
        for (size_t i = 0; i < values.size(); ++i)
        {
            if (i > 0)
                line += ",";
            // Six decimals each: 0.5 becomes "0.500000".
            line += std::to_string (values[i]);
        }
        text += line + "},\n";
    }

    // At least one row exists here because an empty list returned early, so the text ends in
    // "},\n" and keeps its "}".
    text.resize (text.size() - 2); // the last line's "," and newline
    text += "}; \n";
    return juce::String::fromUTF8 (text.data(), (int) text.size());
}

bool write (const juce::File& file, const std::vector<QuorlSynthProgram>& programs)
{
    const auto text = createText (programs);
    if (text.isEmpty())
        return false;

    const auto utf8 = text.toUTF8();
    // sizeInBytes() counts the terminating zero, hence one less.
    return AtomicFileWriter::replaceContent (file, utf8.getAddress(), utf8.sizeInBytes() - 1);
}
} // namespace ProgramTableExport
