// LabelTable, the label view of every object: a two-column table whose
// cells are computed per access from the object's name and label.
#pragma once

#include "output/table/table.h"

class nobject;

class LabelTable : public Table {
public:
    // The object is not owned; the view lives while the object's window
    // shows it.
    explicit LabelTable(nobject* object);

    cell* GetCell(int column, int row) override;
    // Column 1 edits the label (row 1 renames the object, rows 2 to 6 the
    // fields, rows from 7 the remarks and history lines); row 0 the heading.
    // An error is shown at once.
    void SetTextChars(int column, int row, const char* chars) override;
    int GetSelection(int values[6]) const override;

private:
    nobject* object_;
    vstring heading_;
};

// The object's type word as tables show it: "Matrix", "Series".
vstring CapitalisedTypeName(nobject& object);
