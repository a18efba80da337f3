// What the print layout of text objects asks of the printing services of
// the window framework; without them the measures keep the view defaults.
#pragma once

class TextObject;

struct TextPrintAccess {
    // Average character width of the table font at screen resolution.
    int (*TableCharWidth)() = nullptr;
    // The print manager's scale (1 = 100%).
    double (*PrintScale)() = nullptr;
    // Width of n characters in the printer font.
    int (*PrinterTextWidth)(const char* chars, int n) = nullptr;
    // The printable width of the page.
    int (*PrintableWidth)() = nullptr;
    // The printer's line height.
    int (*PrinterLineHeight)() = nullptr;
    // Lays the text into a hidden editor of the width at the scale and gives
    // its extent.
    int (*LayoutInHiddenEditor)(const TextObject* text, int width, double scale) = nullptr;
};
void RegisterTextPrintAccess(const TextPrintAccess& access);
const TextPrintAccess& GetTextPrintAccess();
