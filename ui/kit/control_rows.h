// The controls of a dialog template written one by one, for the
// registration that takes a list.
#pragma once

#include <vector>

#include "ui/kit/dialog_template.h"

// add(id, kind, text, x, y, width, height) appends one control row.
struct ControlRows {
    std::vector<DialogControl> rows;
    void operator()(int id, ControlKind kind, const char* text, int x, int y, int width, int height) {
        rows.push_back(MakeControl(id, kind, text, MakeRect(x, y, width, height)));
    }
};
