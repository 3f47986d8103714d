// Draws the three knob filmstrips of the editor and writes them as PNG files. Each strip stacks
// 31 square frames vertically, frame 0 at the top; the pointer or ring turns clockwise from about
// 7:30 (frame 0) to about 4:30 (frame 30). Nothing here is random, so every run writes the same
// bytes and a regenerated strip only shows up in git when the artwork was changed on purpose.
//
// Usage: quorlsynth_filmstrips <folder> [--preview <file.png>]
// Writes knob_green.png, knob_orange.png and knob_cyan.png into the folder (created if needed),
// and each at twice the pixels a side (knob_green_2x.png, ...);
// --preview also writes a sheet of frames at real size and enlarged, for judging the artwork.

#include "KnobArt.h"

#include <juce_graphics/juce_graphics.h>

#include <iostream>

namespace
{
bool writePng (const juce::Image& image, const juce::File& file)
{
    if (! file.getParentDirectory().createDirectory())
        return false;

    file.deleteFile();
    juce::FileOutputStream stream (file);
    return stream.openedOk() && juce::PNGImageFormat().writeImageToStream (image, stream);
}

// Frames on the editor's panel colour, once at real size in a row as a knob group shows them and
// once enlarged with square pixels, so both the impression and the single pixels can be judged.
juce::Image makePreviewSheet (const std::vector<KnobArt::Strip>& strips)
{
    constexpr int shownFrames[] = { 0, 1, 8, 15, 22, 29, 30 };
    constexpr int columns = (int) std::size (shownFrames);
    constexpr int enlargement = 4;
    constexpr int gap = 12;
    constexpr int realSizeRow = 38 + gap;
    constexpr int enlargedCell = 38 * enlargement + gap;
    constexpr int rowHeight = realSizeRow + enlargedCell;

    juce::Image sheet (juce::Image::ARGB, gap + columns * enlargedCell, (int) strips.size() * rowHeight + gap, true,
                       juce::SoftwareImageType());
    juce::Graphics g (sheet);
    g.fillAll (juce::Colour (0xFF0F0F0F));
    g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);

    for (size_t row = 0; row < strips.size(); ++row)
    {
        const auto& strip = strips[row];
        const auto size = strip.image.getWidth();
        const auto top = gap + (int) row * rowHeight;

        for (int column = 0; column < columns; ++column)
        {
            const auto frameTop = shownFrames[column] * size;
            g.drawImage (strip.image, gap + column * (size + 8), top, size, size, 0, frameTop, size, size);
            g.drawImage (strip.image, gap + column * enlargedCell, top + realSizeRow, size * enlargement,
                         size * enlargement, 0, frameTop, size, size);
        }
    }

    return sheet;
}
} // namespace

int main (int argc, char* argv[])
{
    juce::StringArray args;
    for (int i = 1; i < argc; ++i)
        args.add (juce::String::fromUTF8 (argv[i]));

    juce::String previewPath;
    if (const auto index = args.indexOf ("--preview"); index >= 0)
    {
        previewPath = args[index + 1];
        args.removeRange (index, 2);
    }

    if (args.size() != 1 || args[0].isEmpty() || args[0].startsWith ("-"))
    {
        std::cerr << "usage: quorlsynth_filmstrips <folder> [--preview <file.png>]\n";
        return 2;
    }

    const auto cwd = juce::File::getCurrentWorkingDirectory();
    const auto folder = cwd.getChildFile (args[0]);
    const auto strips = KnobArt::drawAllStrips();

    for (const auto& strip : strips)
    {
        const auto file = folder.getChildFile (strip.fileName);
        if (! writePng (strip.image, file))
        {
            std::cerr << "quorlsynth_filmstrips: cannot write " << file.getFullPathName() << "\n";
            return 1;
        }
    }

    // The sheet shows the strips drawn one pixel per point; the doubled ones are the same art.
    std::vector<KnobArt::Strip> onePixelPerPoint;
    for (const auto& strip : strips)
        if (! strip.fileName.contains ("_2x"))
            onePixelPerPoint.push_back (strip);

    if (previewPath.isNotEmpty() && ! writePng (makePreviewSheet (onePixelPerPoint), cwd.getChildFile (previewPath)))
    {
        std::cerr << "quorlsynth_filmstrips: cannot write " << previewPath << "\n";
        return 1;
    }

    return 0;
}
