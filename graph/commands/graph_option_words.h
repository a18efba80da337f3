// The option words that graph procedures share: colours, line patterns, axis units, label angles, number formats, fonts and the OPTION words.
#pragma once

#include <cstdint>

class Graph;
class vstring;
struct GraphAxisAttributes;
struct GraphFont;

// A colour word (BLUE, RED, ...), three numbers 0-255, or RGB(r, g, b) in
// the first text; red in the low byte. 0 with error 833 naming the first
// text that is no integer 0-255 (an empty one too).
uint32_t ParseGraphColor(const vstring* arguments);
// SOLID, DASH1 to DASH10, NONE or 1-12: codes 0-11, *none 1 for NONE (code
// 11). 0 with error 835 (and *none untouched) for another word.
int ParseLinePattern(const vstring& word, int* none);
// N, P, K, M, B, G become the units code of the axis; other words change nothing.
void ParseAxisUnits(GraphAxisAttributes* axis, const vstring& word);
// -90 to 90 degrees: code (105 - n) / 15 in the angle and its working copy;
// AUTO or A: code 0. Error 862 naming the word otherwise.
void ParseAxisLabelAngle(GraphAxisAttributes* axis, const vstring& word);
// COMMADEC, KSEP, LEADZERO (signed), DEC=, PREFIX=, SUFFIX= up to the first
// empty option; others are ignored.
void ParseAxisNumberFormat(GraphAxisAttributes* axis, const vstring* options, int count);
// Point sizes ("12PT", "12"), a face the system has, and the signed letters
// B, I, U and S. 0 with error 1507 naming the first option (the font
// unchanged) when none of them was found; 1 otherwise.
int ParseFontOptions(Graph* graph, const vstring* options, int count, GraphFont* font);
// The position of an OPTION word (0 INBOX ... 45 DROP), -1 for none.
int GraphOptionCode(const char* word);
