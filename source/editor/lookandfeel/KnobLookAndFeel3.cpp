/*
 * Supplies the cyan knob strips, normal and double size, for the base class to draw.
 */
#include "editor/lookandfeel/KnobLookAndFeel3.h"

#include <BinaryData.h>

KnobLookAndFeel3::KnobLookAndFeel3()
    : FilmstripKnobLookAndFeel (BinaryData::knob_cyan_png, BinaryData::knob_cyan_pngSize,
                                BinaryData::knob_cyan_2x_png, BinaryData::knob_cyan_2x_pngSize)
{
}
