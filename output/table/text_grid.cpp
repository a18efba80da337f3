// Counting the lines and fields of pasted text.
#include "output/table/text_grid.h"

#include <algorithm>

void CountTextGrid(const char* text, int length, int* rows, int* columns) {
    *rows = 0;
    *columns = 0;
    if (!text) return;
    int lines = 0, widestTabs = -1, tabs = 0;
    bool lineOpen = false;
    for (int i = 0; length < 0 ? text[i] != '\0' : i < length; ++i) {
        const char c = text[i];
        if (c == '\0') break;
        if (c == '\r' || c == '\n') {
            // The other half of a CR LF or LF CR pair belongs to this break.
            const char next = (length < 0 || i + 1 < length) ? text[i + 1] : '\0';
            if ((next == '\r' || next == '\n') && next != c) ++i;
            ++lines;
            widestTabs = std::max(widestTabs, tabs);
            tabs = 0;
            lineOpen = false;
            continue;
        }
        lineOpen = true;
        if (c == '\t') ++tabs;
    }
    if (lineOpen) {
        ++lines;
        widestTabs = std::max(widestTabs, tabs);
    }
    *rows = lines;
    *columns = widestTabs > 0 ? widestTabs + 1 : 0;
}
