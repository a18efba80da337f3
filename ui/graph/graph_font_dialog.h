// The font dialog behind the "Font" buttons of the graph option pages and element dialogs, over the kit's font chooser.
#pragma once

#include <cstdint>

class TBaseWindow;
struct GraphFont;
struct LogFontRecord;

// Shows the font chooser over the font (heights in graph units, 1/100 point
// at `fontScale` 72) and its colour; 1 after OK with the choice stored (the
// font's escapement kept, the colour chosen in the chooser's colour list
// when a colour is given), 0 after Cancel or for a null font.
int RunFontDialog(LogFontRecord* font, uint32_t* colour, TBaseWindow* owner, int fontScale);
// The same for a graph font reference.
int RunGraphFontDialog(GraphFont* font, int fontScale, TBaseWindow* owner, uint32_t* colour);
