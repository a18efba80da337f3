// Font references of graph objects and the process-wide table of the fonts they name.
#pragma once

#include <cstdint>

// The full description of a font, laid out as a 60-byte record: five int32
// fields, eight bytes of flags, a 32-byte NUL-terminated face name.
struct LogFontRecord {
    int32_t height = 0;  // negative: a character height
    int32_t width = 0;
    int32_t escapement = 0;
    int32_t orientation = 0;
    int32_t weight = 0;
    uint8_t italic = 0;
    uint8_t underline = 0;
    uint8_t strikeOut = 0;
    uint8_t charSet = 0;
    uint8_t outPrecision = 0;
    uint8_t clipPrecision = 0;
    uint8_t quality = 0;
    uint8_t pitchAndFamily = 0;
    char faceName[32] = {};
};
static_assert(sizeof(LogFontRecord) == 60);

// True when weight, italic, underline, strikeout, pitch and family agree and
// the face names compare equal as object names (CompareObjectNames). Width,
// orientation, character set, precisions and quality do not take part.
bool LogFontMatches(const LogFontRecord& a, const LogFontRecord& b);

// The shared table behind every GraphFont: entries are appended, never
// changed; entry 0 is all zeros and means "no font interned". It lives until
// the program exits.
class GraphFontTable {
public:
    static int Count();
    static const LogFontRecord& Entry(int index);  // index must be below Count()
    // The index of the first entry from 1 up that matches, else appends it.
    static int Intern(const LogFontRecord& font);
};

// An 8-byte reference to a font: the table index, and the height and
// escapement, which differ from object to object and so stay in the reference.
struct GraphFont {
    int16_t index = 0;
    int16_t escapement = 0;
    int32_t height = 0;  // graph units; negative for a character height

    // The table entry with this reference's height and escapement; index 0
    // gives zeros for every other field.
    void ToLogFont(LogFontRecord* out) const;
    void SetFromLogFont(const LogFontRecord& font);
};
static_assert(sizeof(GraphFont) == 8);

// The font of new graphs: Arial-like sans face at 10 points.
const LogFontRecord& GlobalDefaultLogFont();
