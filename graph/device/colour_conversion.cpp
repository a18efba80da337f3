// Grey and hue-lightness-saturation conversions of colours.
#include "graph/device/colour_conversion.h"

#include <algorithm>

using platform::BlueOf;
using platform::GreenOf;
using platform::RedOf;
using platform::Rgb;

// Converts colours with integer arithmetic alone, to greys in one direction and to and from a
// 0-240 hue circle in the other. ColorToHLS and HLSToColor are a pair that must keep the same
// scale and rounding, with red at hue 0, green at 80 and blue at 160. HLSToColor finds the highest
// and lowest channel levels first and lets HueToChannel place each channel between them.
ColorRef ColorToGray(ColorRef colour) {
    int r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
    int y = (3 * r + 5 * g + 2 * b) / 10;
    int k = 9 + (r < 5) + (g < 5) + (b < 5);
    // Pure red has y 76 and k 11, so it becomes 128 - 63 = 65; black falls to -42 before the clamp
    // makes it 0.
    int grey = std::clamp(128 + k * (y - 128) / 9, 0, 255);
    return Rgb(grey, grey, grey);
}

void ColorToHLS(ColorRef colour, int* hue, int* lightness, int* saturation) {
    int r = RedOf(colour), g = GreenOf(colour), b = BlueOf(colour);
    int high = std::max({r, g, b}), low = std::min({r, g, b});
    int l = ((high + low) * 240 + 255) / 510;
    // A grey has no hue: it keeps 160 with saturation 0, which also avoids dividing by a zero
    // spread below.
    int h = 160, s = 0;
    if (high != low) {
        int d = high - low, sum = high + low;
        s = l <= 120 ? (d * 240 + sum / 2) / sum : (d * 240 + (510 - sum) / 2) / (510 - sum);
        int rd = ((high - r) * 40 + d / 2) / d;
        int gd = ((high - g) * 40 + d / 2) / d;
        int bd = ((high - b) * 40 + d / 2) / d;
        if (r == high) h = bd - gd;
        else if (g == high) h = 80 + rd - bd;
        else h = 160 + gd - rd;
        if (h < 0) h += 240;
        if (h > 240) h -= 240;
    }
    *hue = h;
    *lightness = l;
    *saturation = s;
}

int HueToChannel(int low, int high, int hue) {
    if (hue > 240) hue -= 240;
    if (hue < 0) hue += 240;
    if (hue < 40) return low + ((high - low) * hue + 20) / 40;
    if (hue < 120) return high;
    if (hue < 160) return low + ((high - low) * (160 - hue) + 20) / 40;
    return low;
}

ColorRef HLSToColor(int hue, int lightness, int saturation) {
    hue = std::min(hue, 240);
    lightness = std::min(lightness, 240);
    saturation = std::min(saturation, 240);
    if (saturation == 0) {
        // Maps 240 to 255 and 120 to 127.
        int grey = lightness * 17 / 16;
        return Rgb(grey, grey, grey);
    }
    int high = lightness <= 120 ? (lightness * (240 + saturation) + 120) / 240
                                : lightness + saturation - (lightness * saturation + 120) / 240;
    // The two levels average to the lightness: 120 with full saturation gives high 240 and low 0.
    int low = 2 * lightness - high;
    auto channel = [&](int h) { return (HueToChannel(low, high, h) * 255 + 120) / 240; };
    // The channels sit a third of the circle apart; HueToChannel wraps the sums that leave 0-240.
    return Rgb(channel(hue + 80), channel(hue), channel(hue - 80));
}
