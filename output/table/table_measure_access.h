// What tables ask of the display: the measure of text in a font, the
// program's average character width and default table font, and the
// option that makes frozen tables editable. The window framework registers
// the display's answers at start-up (OutputFrontEndAccess); until then a
// fixed measure serves, in which every character is as wide as the average
// character (7 pixels).
#pragma once

#include "output/table/table_entries.h"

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
