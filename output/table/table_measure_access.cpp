// The display measures of tables, with the fixed measure as the default.
#include "output/table/table_measure_access.h"

#include <cstring>

#include "output/output_front_end_access.h"

namespace {

// Width taken for each character when the display supplies no measure of its own.
constexpr int kFixedCharWidth = 7;

}  // namespace

// The names are compared up to their terminator and never past the array, so leftover bytes behind
// a shorter name make no difference.
bool LogFont::SameFont(const LogFont& other) const {
    return height == other.height && width == other.width && weight == other.weight && italic == other.italic &&
           underline == other.underline && strikeOut == other.strikeOut && pitchAndFamily == other.pitchAndFamily &&
           std::strncmp(faceName, other.faceName, sizeof faceName) == 0;
}

int TableAverageCharWidth() {
    const OutputFrontEndAccess& display = GetOutputFrontEndAccess();
    return display.AverageCharWidth ? display.AverageCharWidth() : kFixedCharWidth;
}

namespace {

// -MulDiv(pixels per inch, points, 72), rounded as the window system does.
int PixelHeightOf(const LogFont& font) {
    const int perInch = ScreenPixelsPerInch();
    // The product is formed in 64 bits so that it cannot overflow. Adding 36, half of 72, rounds
    // to the nearest pixel: 96 per inch and 10 points give (960 + 36) / 72 = 13, returned as -13.
    // In a Windows font a negative height means the height of the characters, not of the cell.
    const long long scaled = static_cast<long long>(perInch) * font.height;
    return -static_cast<int>((scaled >= 0 ? scaled + 36 : scaled - 36) / 72);
}

}  // namespace

int TableTextWidth(const LogFont& font, const char* text, int n) {
    const OutputFrontEndAccess& display = GetOutputFrontEndAccess();
    // Without a display the text itself is not read; only its length counts.
    if (!display.TextWidth) return kFixedCharWidth * n;
    return display.TextWidth(font, PixelHeightOf(font), text, n);
}

int TableFontLineHeight(const LogFont& font) {
    const int pixelHeight = PixelHeightOf(font);
    const OutputFrontEndAccess& display = GetOutputFrontEndAccess();
    if (display.FontLineHeight) return display.FontLineHeight(font, pixelHeight);
    // The sign is dropped and a quarter, rounded up, is added as line spacing: -13 gives 13 + 4 =
    // 17.
    const int characterHeight = pixelHeight < 0 ? -pixelHeight : pixelHeight;
    return characterHeight + (characterHeight + 3) / 4;
}

bool TableFaceInstalled(const char*) { return true; }

// The first test is written as a negation so that a NaN scale becomes 0 too. Without a display
// both results are cut to whole pixels: at 1.5 the width is 10, from 10.5.
void TableMeasureFontAtScale(const LogFont& font, double scale, int* lineHeight, int* charWidth) {
    // Fonts are made at most a hundred times their size.
    if (!(scale > 0)) scale = 0;
    if (scale > 100) scale = 100;
    const OutputFrontEndAccess& display = GetOutputFrontEndAccess();
    if (display.MeasureFontAtScale) {
        display.MeasureFontAtScale(font, scale, lineHeight, charWidth);
        return;
    }
    *lineHeight = static_cast<int>(TableFontLineHeight(font) * scale);
    *charWidth = static_cast<int>(kFixedCharWidth * scale);
}

LogFont TableDefaultFont() {
    const OutputFrontEndAccess& display = GetOutputFrontEndAccess();
    return display.DefaultFont ? display.DefaultFont() : LogFont{};
}

// Without a display that answers, frozen tables are not editable.
bool FrozenTablesEditable() {
    const OutputFrontEndAccess& display = GetOutputFrontEndAccess();
    return display.FrozenTablesEditable && display.FrozenTablesEditable();
}
