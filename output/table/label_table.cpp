// The label view: names, label fields, remarks and history of an object as
// a computed two-column table.
#include "output/table/label_table.h"

#include "core/objects/nobject.h"
#include "core/objects/object_label.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"

namespace {

// Computes the label view from the object on each access and sends edits back to it by the same
// row mapping; only the heading is stored here. Row 0 is the heading, row 1 the name, rows 2 to 6
// go through FieldOfRow, and from this row on the row less 7 is the line number for remarks and
// history. GetCell fills one shared record, so its result holds only until the next call.
constexpr int kFirstLabelLineRow = 7;

// The label field that rows 2 to 6 show.
int FieldOfRow(int row) {
    // Valid for rows 2 to 6 only, as the index is not checked. The order is not numeric: row 4,
    // the description, gives field 0.
    static const int fields[] = {1, 50, 0, 2, 3};
    return fields[row - 2];
}

// Indexed by table row, so it needs an entry for each row up to kFirstLabelLineRow. Entry 0 is a
// placeholder, since GetCell returns the heading for row 0 first.
const char* const kRowTitles[] = {"", "Name:", "Display Name:", "Last Update:", "Description:", "Source:", "Units:",
                                  "Remarks:"};

}  // namespace

LabelTable::LabelTable(nobject* object) : Table(2, 23, 2560, 10, 0), object_(object) {
    kind_ = kTableKindLabel;
    SetGridLines(1);
    SetHeaderCounts(0, 1);
    SetHeaderRow(0);
    SetEditMode(1);
    SetRowStyle(0, kRowSpanning);
    SetColumnWidth(0, 135);
    // Without an object the type word is empty, and the heading is then just "Description" with no
    // leading blank.
    vstring heading(object ? CapitalisedTypeName(*object).c_str() : "");
    if (!heading.IsEmpty()) heading.AppendChar(' ');
    heading.AppendChars("Description");
    heading_ = heading;
}

cell* LabelTable::GetCell(int column, int row) {
    if (column < 0 || column > 1 || row < 0 || row >= GetRowCount() || !object_) return nullptr;
    strRefCell& view = referenceView_;
    view.InitRecord();
    if (column == 0) {
        view.SetIndent(1);
        view.SetFlags(kCellFixed | kCellJustifyRight);
        if (row == 0) {
            view.SetFlags(kCellFixed | kCellJustifyCentre);
            view.SetText(heading_);
            return &view;
        }
        // The bound keeps the index inside the title array: row 7 gives "Remarks:" and row 8 an
        // empty title.
        const char* title = row < kFirstLabelLineRow + 1 ? kRowTitles[row] : "";
        ObjectLabel* label = object_->GetLabel(0);
        if (label && label->history.Count() > 0 && row == kFirstLabelLineRow + 1 + label->remarks.Count())
            title = "History:";
        view.SetText(title);
        return &view;
    }
    view.SetIndent(2);
    view.SetFlags(0);
    switch (row) {
        case 0:
            view.SetFlags(kCellFixed);
            view.SetText(vstring());
            break;
        case 1: {
            const vstring name(object_->GetNameText());
            view.SetText(name.IsEmpty() ? vstring("Untitled") : name);
            if (object_->IsProtected()) view.SetFlags(kCellFixed);
            break;
        }
        case 3:
            view.SetFlags(kCellFixed);
            view.SetText(object_->GetLabelField(50));
            break;
        case 2:
        case 4:
        case 5:
        case 6:
            view.SetText(object_->GetLabelField(FieldOfRow(row)));
            break;
        default:
            view.SetText(object_->GetRemarkOrHistory(row - kFirstLabelLineRow));
            break;
    }
    return &view;
}

void LabelTable::SetTextChars(int column, int row, const char* chars) {
    // Row 0 accepts either column, since both edit the one heading; in other rows only column 1
    // can be edited.
    if (!object_ || row < 0 || (column != 1 && row != 0)) return;
    if (row == 0) {
        heading_ = chars;
    } else if (row == 1) {
        if (object_->IsProtected())
            SetErrorWithText(kErrorProtected, object_->GetNameText(), vstring());
        else
            object_->Rename(chars, 1, 0);
    } else if (row < kFirstLabelLineRow) {
        object_->SetLabelField(FieldOfRow(row), chars);
    } else {
        object_->SetRemarkOrHistory(row - kFirstLabelLineRow, chars);
    }
    SetStructureChanged(1);
    if (ErrorPending()) ShowError();
}

int LabelTable::GetSelection(int values[6]) const {
    // Filled in spite of the 0 result, because Table::InsertDeleteBlock reads the values without
    // testing what is returned.
    for (int i = 0; i < 6; ++i) values[i] = 1;
    return 0;
}

vstring CapitalisedTypeName(nobject& object) {
    vstring type(object.GetTypeName().c_str());
    type.MakeLower();
    vstring shown;
    if (!type.IsEmpty()) {
        const char first = type[0];
        // Subtracting 32 turns an ASCII small letter into its capital, 'm' (109) into 'M' (77); a
        // first character outside a to z stays as it is.
        shown.AppendChar(first >= 'a' && first <= 'z' ? static_cast<char>(first - 32) : first);
        shown.AppendChars(type.c_str() + 1);
    }
    return shown;
}
