// How value maps and MAKEMAP reach their dialogs, which live in the window
// kit above this layer: the sort dialog of a map and the dialog that names
// the objects MAKEMAP makes. Without a registration no dialog can be shown,
// and what needs one fails as it does in a program.
#pragma once

#include <string>

// What the MAKEMAP dialog asks: the names of the numeric series and of the
// value map to make (either may be left empty, 23 characters each) and the
// order of the codes (0 alphabetical, 1 order of appearance).
struct MakeMapRequest {
    std::string seriesName;
    std::string mapName;
    int order = 0;
};

struct ValMapDialogAccess {
    // "VALMAP_SORT": 1 on OK with *order the choice (0 value numeric, 1
    // value text, 2 label; it opens on the order given), 0 on Cancel.
    int (*RunSortDialog)(int* order) = nullptr;
    // "SERIES_ALPHATONUM" over the request: 1 on OK (the request holds the
    // choices), 0 otherwise.
    int (*RunAlphaToNumDialog)(MakeMapRequest* request) = nullptr;
};
void RegisterValMapDialogs(const ValMapDialogAccess& access);
const ValMapDialogAccess& GetValMapDialogs();
