// The eight built-in looks of graphs and the bold and wide adjustments.
#include <algorithm>
#include <cmath>

#include "graph/graph_attributes.h"

namespace {

// Sets colours, line widths, frame and grid to one of eight numbered looks, then optionally
// thickens the lines and widens the frame. ApplyPreset first gives thirty elements shared values
// from the palettes, then lets the chosen case overwrite some of them. AdjustBoldWide runs last
// because it works from the widths and frame size the preset has left. A case writes only the
// fields it names, so other fields keep what they held before.
constexpr uint32_t kPalette10A[] = {0xE10000, 0x0000E1, 0x44A000, 0x800080, 0x0096EB,
                                    0x008080, 0x808000, 0x6600D6, 0xFF5151, 0x7F7F7F};
constexpr uint32_t kPalette10B[] = {0xFFAB00, 0x5050FF, 0x64C800, 0x28A5FF, 0xFF80FF,
                                    0xD2C824, 0x00A8A8, 0x7A00F4, 0xFF5151, 0x7F7F7F};
constexpr int kPresetGrayCycle[] = {4, 9, 1, 7, 11, 3, 0, 6, 14, 10};
constexpr int kPresetElements = 30;

}  // namespace

// The palette repeats after ten entries, so 12 gives entry 2, 0x44A000; the test for negatives
// keeps the remainder from indexing before the array.
uint32_t Palette10A(int n) { return n < 0 ? 0 : kPalette10A[n % 10]; }
uint32_t Palette10B(int n) { return n < 0 ? 0 : kPalette10B[n % 10]; }

void GrAttributes::ApplyPreset(int p, int bold, int wide) {
    // Another number changes no look, but the bold and wide adjustments below still run.
    if (p >= 1 && p <= 8) {
        SetBackgroundOff(0);
        frameLineWidth = p > 2 ? 3 : 2;
        for (int j = 0; j < kPresetElements; ++j) {
            GraphElementStyle* element = GetElement(j, 1);
            element->lineWidth = 3;
            element->color = Palette10A(j);
            // Presets 1 and 2 fill from the twenty-colour function, the later ones from the second
            // ten-colour palette.
            element->fillColor = p > 2 ? Palette10B(j) : Palette20(j);
            element->fillGray = static_cast<uint8_t>(kPresetGrayCycle[j % 10]);
        }
        switch (p) {
        case 2: backgroundColor = 0xC2F2FC; break;
        case 3:
            legendFont.height = -1200;
            textFont.height = -1200;
            frameLineWidth = 4;
            frameHeight = 300;
            frameWidth = 400;
            // These two bits are cleared only while bit 0x02 of the mask is unset; otherwise the
            // preset leaves them as they are.
            if (!(userSetMask[0] & 0x02)) attributeFlags &= static_cast<uint16_t>(~0x0006u);
            gridLinePattern = 1;
            gridColor = 0xA8A8A8;
            backgroundColor = 0xC0FFFF;
            for (int j = 0; j < kPresetElements; ++j) {
                GraphElementStyle* element = GetElement(j, 1);
                // Replaces both colours from the shared loop, so line and fill match in this
                // preset.
                element->color = element->fillColor = Palette13(j);
            }
            break;
        case 4:
            backgroundColor = 0xEBE6E1;
            frameCode = 1;
            axes[0].SetGrid(1);
            gridColor = 0xD2D2D2;
            gridLinePattern = 1;
            gridLineWidth = 2;
            horizontalIndent = verticalIndent = 2;
            break;
        case 5:
            plotFillColor = 0xDCDCDC;
            frameColor = 0xAAAAAA;
            backgroundColor = 0xFFFFFF;
            frameCode = 16;
            horizontalIndent = verticalIndent = 2;
            gridColor = 0xEBEBEB;
            gridLinePattern = 0;
            gridLineWidth = 3;
            frameLineWidth = 3;
            axes[0].SetGrid(1);
            lineColor = 0xAAAAAA;
            shadeColor = 0xB9B9B9;
            lineWidth = 1;
            legendFillColor = legendFrameColor = 0xDCDCDC;
            textFrameColor = textFillColor = 0xDCDCDC;
            // Must follow the shared loop, which has just set these widths to 3.
            for (int j = 0; j < kPresetElements; ++j) GetElement(j, 1)->lineWidth = 4;
            break;
        case 6: {
            frameCode = 16;
            horizontalIndent = verticalIndent = 2;
            backgroundColor = 0xFFFFFF;
            plotFillColor = 0x564132;
            gridColor = 0xD2C0BE;
            gridLineWidth = 3;
            axes[0].SetGrid(1);
            legendFillColor = 0x564132;
            legendTextColor = 0xF5F5F5;
            legendFrameColor = 0x564632;
            shadeColor = 0x6E584A;
            lineColor = 0xD2C0BE;
            lineWidth = 2;
            textFillColor = 0xD7D2C8;
            textFrameColor = 0xAFAAA0;
            // Light colours for the first elements, which show on the dark plot.
            const uint32_t lightFirst[] = {0x60FFFF, 0xE6A0FF, 0x82FF96, Palette10B(3), 0xF0F0F0};
            for (int j = 0; j < kPresetElements; ++j) {
                GraphElementStyle* element = GetElement(j, 1);
                element->lineWidth = 5;
                element->fillColor = Palette10B(j);
                // Only the first five line colours differ from the fills' palette, and entry 3 is
                // taken from that palette anyway, so element 3 has equal line and fill colours.
                element->color = j < 5 ? lightFirst[j] : Palette10B(j);
            }
            break;
        }
        case 7: {
            frameCode = 0;
            legendBoxed = 0;
            legendColumns = 1;
            legendPosition = 2;
            backgroundColor = 0xFFFFFF;
            LogFontRecord font;
            legendFont.ToLogFont(&font);
            legendFont.SetFromLogFont(font);
            scaleFlags |= 0x08;
            break;
        }
        case 8:
            // Clears bits 0x0010 and 0x0020; the first is the one that option 2 of SetOption
            // switches.
            attributeFlags &= static_cast<uint16_t>(~0x0030u);
            frameCode = 1;
            backgroundColor = 0xFFFFFF;
            break;
        default: break;
        }
    }
    AdjustBoldWide(bold, wide);
}

void GrAttributes::AdjustBoldWide(int bold, int wide) {
    if (wide) {
        ClampFrameSize();
        // True when the width is less than 2.5 times the height. Preset 3's 300 by 400 gives 7.5 >
        // 4, so the width becomes 5 * 300 / 2 = 750; the second clamp is there because the width
        // has just changed.
        if (frameHeight * 0.025 > frameWidth * 0.01) {
            frameWidth = static_cast<int16_t>(5 * frameHeight / 2);
            ClampFrameSize();
        }
        verticalIndent = 0;
    }
    if (bold) {
        // Serves as the cap below if there is no element 0; otherwise the loop leaves the last
        // thickened element's width here.
        int w = 6;
        for (int j = 0; j < kPresetElements; ++j) {
            GraphElementStyle* element = GetElement(j, 0);
            if (!element) break;
            // Widths up to 4 grow by 3 and larger ones by 2, held to 9: 3 becomes 6, 5 becomes 7
            // and 8 becomes 9. A repeated call thickens again, unless a preset has reset the
            // widths in between.
            w = std::min(element->lineWidth <= 4 ? element->lineWidth + 3 : element->lineWidth + 2, 9);
            element->lineWidth = static_cast<uint8_t>(w);
        }
        // Grid, frame and plain lines grow by only 1 and never end up thicker than w: with w at 6,
        // a width of 3 becomes 4.
        gridLineWidth = static_cast<uint8_t>(std::min(w, gridLineWidth + 1));
        frameLineWidth = static_cast<uint8_t>(std::min(w, frameLineWidth + 1));
        lineWidth = static_cast<uint8_t>(std::min(w, lineWidth + 1));
    }
}
