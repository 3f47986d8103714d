/*
 * Supplies the green knob strips, normal and double size, for the base class to draw.
 */
#include "editor/lookandfeel/KnobLookAndFeel.h"

#include <BinaryData.h>

KnobLookAndFeel::KnobLookAndFeel()
    : FilmstripKnobLookAndFeel (BinaryData::knob_green_png, BinaryData::knob_green_pngSize,
                                BinaryData::knob_green_2x_png, BinaryData::knob_green_2x_pngSize)
{
}
