// The graph fonts' road through the kit's font chooser: heights in graph units to points and back.
#include "ui/graph/graph_font_dialog.h"

#include <cmath>
#include <cstdlib>
#include <cstring>

#include "graph/graph_font.h"
#include "ui/kit/font_dialog.h"

// Lets the kit's font chooser edit graph fonts by translating a log font record into the chooser's
// record and back. The log font version converts heights and copies the choice back only after OK,
// so Cancel leaves font and colour as they were. The graph font version wraps it, going through a
// temporary log font. At scale 72 a height of 1200 becomes 120 tenths, that is 12 points.
int RunFontDialog(LogFontRecord* font, uint32_t* colour, TBaseWindow* owner, int fontScale) {
    if (!font) return 0;
    const int scale = fontScale > 0 ? fontScale : 72;
    FontDialogRecord record;
    record.faceName = font->faceName[0] ? font->faceName : "Arial";
    // Tenths of a point: |height| x 720 / (scale x 100).
    record.pointTenths = static_cast<int>(std::lround(std::abs(static_cast<double>(font->height)) * 7.2 / scale));
    if (record.pointTenths < record.minPoints * 10) record.pointTenths = record.minPoints * 10;
    if (record.pointTenths > record.maxPoints * 10) record.pointTenths = record.maxPoints * 10;
    record.weight = font->weight ? font->weight : 400;
    record.italic = font->italic;
    record.underline = font->underline;
    record.strikeOut = font->strikeOut;
    if (colour) record.colour = *colour & 0xFFFFFF;
    if (!RunFontDialog(owner, record)) return 0;
    if (colour) *colour = record.colour;
    std::memset(font->faceName, 0, sizeof font->faceName);
    // The cleared buffer and the one byte held back keep a long name terminated.
    std::strncpy(font->faceName, record.faceName.c_str(), sizeof font->faceName - 1);
    // Comes back negative whatever the sign was: 120 tenths at scale 72 give -1200.
    font->height = -static_cast<int32_t>(std::lround(record.pointTenths * scale / 7.2));
    font->weight = record.weight;
    font->italic = static_cast<uint8_t>(record.italic ? 1 : 0);
    font->underline = static_cast<uint8_t>(record.underline ? 1 : 0);
    font->strikeOut = static_cast<uint8_t>(record.strikeOut ? 1 : 0);
    return 1;
}

int RunGraphFontDialog(GraphFont* font, int fontScale, TBaseWindow* owner, uint32_t* colour) {
    if (!font) return 0;
    LogFontRecord record;
    font->ToLogFont(&record);
    // Held aside because the record round trip may not preserve it.
    const int16_t escapement = font->escapement;
    if (!RunFontDialog(&record, colour, owner, fontScale)) return 0;
    font->SetFromLogFont(record);
    font->escapement = escapement;
    return 1;
}
