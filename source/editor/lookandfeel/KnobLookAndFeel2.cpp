/*
 * Supplies the orange knob strips, normal and double size, for the base class to draw.
 */
#include "editor/lookandfeel/KnobLookAndFeel2.h"

#include <BinaryData.h>

KnobLookAndFeel2::KnobLookAndFeel2()
    : FilmstripKnobLookAndFeel (BinaryData::knob_orange_png, BinaryData::knob_orange_pngSize,
                                BinaryData::knob_orange_2x_png, BinaryData::knob_orange_2x_pngSize)
{
}
