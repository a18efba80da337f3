// The records of the dialogs that value maps and MAKEMAP run through the
// dialog host: the sort dialog of a map ("VALMAP_SORT") and the dialog
// that names the objects MAKEMAP makes ("SERIES_ALPHATONUM"). Without the
// window kit no dialog can be shown, and what needs one fails as it does
// in a program.
#pragma once

#include <string>

#include "core/objects/dialog_host.h"

// The order of a map's sort: 0 value numeric, 1 value text, 2 label. The
// dialog opens on the order given; OK writes the choice.
struct ValMapSortRecord : DialogRecord {
    int order = 0;
};

// What the MAKEMAP dialog asks: the names of the numeric series and of the
// value map to make (either may be left empty, 23 characters each) and the
// order of the codes (0 alphabetical, 1 order of appearance); OK writes
// the choices.
struct MakeMapRequest : DialogRecord {
    std::string seriesName;
    std::string mapName;
    int order = 0;
};
