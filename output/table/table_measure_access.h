// What tables ask of the display: the measure of text in a font, the
// program's average character width and default table font, and the
// option that makes frozen tables editable. The window framework registers
// the display's answers at start-up; until then a fixed measure serves, in
// which every character is as wide as the average character (7 pixels).
#pragma once

#include "output/table/table_entries.h"

struct TableMeasureAccess {
    // The average character width of the program's table font, in pixels.
    int (*AverageCharWidth)() = nullptr;
    // Width in pixels of the first n characters of the text in the font,
    // made at the given pixel height (negative: character height).
    int (*TextWidth)(const LogFont& font, int pixelHeight, const char* text, int n) = nullptr;
    // Vertical pixels per inch of the main frame's device.
    int (*PixelsPerInch)() = nullptr;
    // The global default table font.
    LogFont (*DefaultFont)() = nullptr;
    // Text height plus external leading, in pixels, of the font made at the
    // pixel height (negative: character height).
    int (*FontLineHeight)(const LogFont& font, int pixelHeight) = nullptr;
    // The line height (text height plus external leading) and average
    // character width of the font at a scale of its point size on the
    // screen: the width is the wider of "Coefficien" / 8.5 (truncated) and
    // the width of "0123456789" / 10 taken up.
    void (*MeasureFontAtScale)(const LogFont& font, double scale, int* lineHeight, int* charWidth) = nullptr;
    // Whether frozen copies start in edit mode.
    bool (*FrozenTablesEditable)() = nullptr;
};
void RegisterTableMeasureAccess(const TableMeasureAccess& access);
const TableMeasureAccess& GetTableMeasureAccess();

// The answers, through the registered access or the fixed measure.
int TableAverageCharWidth();
int TableTextWidth(const LogFont& font, const char* text, int n);
// The line height of the font in pixels (the fixed measure: the character
// height and a quarter of it for the leading).
int TableFontLineHeight(const LogFont& font);
// Without a display every face counts as installed.
bool TableFaceInstalled(const char* faceName);
LogFont TableDefaultFont();
// The screen measure of a font at a scale (the fixed measure: the line
// height and the 7-pixel width times the scale, truncated).
void TableMeasureFontAtScale(const LogFont& font, double scale, int* lineHeight, int* charWidth);
bool FrozenTablesEditable();
