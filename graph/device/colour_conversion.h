// Colour conversions of graph drawing: greys for monochrome output and the hue-lightness-saturation scale of gradients.
#pragma once

#include <cstdint>

#include "platform/gdi_types.h"

using platform::ColorRef;

// A grey of similar luminance: y = (3R + 5G + 2B) / 10, pulled away from mid
// grey by k / 9 where k is 9 plus one for each channel below 5, clamped to
// 0-255, in all three channels.
ColorRef ColorToGray(ColorRef colour);

// Hue, lightness and saturation on a 0-240 scale with channels 0-255; every
// division is an integer division, so a round trip through both directions
// gives the colour back for the pure and mixed colours of the palettes.
void ColorToHLS(ColorRef colour, int* hue, int* lightness, int* saturation);
ColorRef HLSToColor(int hue, int lightness, int saturation);
int HueToChannel(int low, int high, int hue);
