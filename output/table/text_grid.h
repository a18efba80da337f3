// The size of a block of tab-delimited text as a paste would lay it out:
// how many lines and how many fields the widest line holds.
#pragma once

// Rows are lines: a CR, an LF, or a CR LF or LF CR pair ends one, and a
// line break at the very end adds no row. The widest column count is one
// more than the largest number of tabs in a line, 0 when the text holds no
// tab. An empty or null text gives 0 and 0. Every byte counts, those above
// 127 (Windows-1252 letters) included; the scan ends at the NUL or after
// length bytes (length < 0: at the NUL).
void CountTextGrid(const char* text, int length, int* rows, int* columns);
