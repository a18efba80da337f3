// The edit bar and the in-cell editor: loading a cell, the key and
// character rules, mirroring between the two, fitting the in-cell editor
// to its text, committing and cancelling.
#include "ui/table/edit_field.h"

#include <algorithm>

#include "output/table/table.h"
#include "ui/kit/base_window.h"
#include "ui/kit/event_driver.h"
#include "ui/kit/status_bar.h"
#include "ui/table/table_pane.h"
#include "ui/table/table_section.h"

// Runs one control class in two roles per pane, the edit bar and the in-cell editor, which reach
// each other through the pane. Key presses enter through KeyDown and typed characters through
// Char; an edit changes the model of the receiving control, is mirrored into the partner, and the
// in-cell editor is refitted to the text. Navigation keys call Commit and then Navigate, in that
// order, because Commit writes to whichever cell the cell section calls current. The modified_
// flag decides whether Commit stores anything, and LoadCell clears it together with the old text.
TEditField::TEditField(TTableSubWindow* pane, bool inCell) : pane_(pane), inCell_(inCell) {}

// The result is tested for null by callers, so a pane may have just one of the two controls.
TEditField* TEditField::Other() const { return inCell_ ? pane_->EditBar() : pane_->InCellEditor(); }
TTableWinSection* TEditField::Cells() const { return pane_->CellSection(); }

// Leaves modified_ alone, so text set this way is not stored by Commit until something else raises
// the flag.
void TEditField::SetText(const std::string& text) {
    text_ = text;
    caret_ = anchor_ = static_cast<int>(text_.size());
}

// Positions outside the text are pulled to its nearest end: SetCaret(600) on a five-character text
// gives 5, which is how PressF2 reaches the end.
void TEditField::SetCaret(int position) {
    caret_ = anchor_ = std::clamp(position, 0, static_cast<int>(text_.size()));
}

// The extent test is inclusive, so the row and column just past the last one count as editable:
// with 3 columns, column 3 passes. A stored table has no such limit. LoadCell applies the same
// test, and the two must agree.
bool TEditField::CurrentCellEditable() const {
    TTableWinSection* cells = Cells();
    const int column = cells->CurrentColumn(), row = cells->CurrentRow();
    if (column < 0 || row < 0) return false;
    Table* table = cells->GetTable();
    const int tableRow = cells->DisplayRowToTableRow(row);
    const bool inside = table->IsStoredTable() || (column <= table->GetColumnCount() && tableRow <= table->GetRowCount());
    return inside && !(cells->FlagsAt(column, row) & kCellFixed);
}

// Resets the whole edit state before looking at the cell, so uncommitted text is lost here;
// callers that want to keep it call Commit first. Negative indexes end in the read-only message.
void TEditField::LoadCell(int column, int row) {
    readOnly_ = false;
    caretMode_ = false;
    text_.clear();
    caret_ = anchor_ = 0;
    modified_ = false;
    cellJustification_ = 0;
    TTableWinSection* cells = Cells();
    Table* table = cells->GetTable();
    const int tableRow = cells->DisplayRowToTableRow(row);
    const bool valid = column >= 0 && row >= 0;
    const bool inside = valid && (table->IsStoredTable() ||
                                  (column <= table->GetColumnCount() && tableRow <= table->GetRowCount()));
    if (inside) {
        cell* view = cells->CellAt(column, row);
        // A null view is an empty cell within the allowed extent: it stays editable and starts
        // with empty text.
        if (!view || !(view->GetFlags() & kCellFixed)) {
            if (view && !view->IsEmpty()) {
                // Leading blanks are removed, so "  12.5" is edited as "12.5". A text of blanks
                // alone has no first non-blank, and is erased entirely.
                std::string text = view->GetText(1, "NA").c_str();
                // Numbers are edited without the blank they are shown with.
                text.erase(0, text.find_first_not_of(' ') == std::string::npos ? text.size() : text.find_first_not_of(' '));
                text_ = text;
                // With everything selected, the first character typed replaces the old contents
                // through InsertText.
                SelectAll();
                cellJustification_ = view->GetJustification();
            }
            return;
        }
    }
    // Reached for a fixed cell or one outside the extent. readOnly_ makes Commit return early, so
    // the message text is not written into the table.
    readOnly_ = true;
    text_ = kCellNotEditable;
    caret_ = anchor_ = 0;
}

void TEditField::Commit() {
    TTableWinSection* cells = Cells();
    // The position is recorded before the early return, so CommittedRow and CommittedColumn are
    // updated even when there is nothing to store.
    commitRow_ = cells->CurrentRow();
    commitColumn_ = cells->CurrentColumn();
    if (!modified_ || commitRow_ < 0 || commitColumn_ < 0 || readOnly_) return;
    // Both flags are cleared before the write, so a following KillFocus or Commit on either
    // control does not store the same text again.
    modified_ = false;
    if (TEditField* other = Other()) other->SetModified(false);
    TheStatusBar().Refresh(true);
    Table* table = cells->GetTable();
    // Taken before the write so that growth caused by it can be detected below.
    const int rows = table->GetRowCount(), columns = table->GetColumnCount();
    // The whole text goes into the cell: a long entry is never cut.
    table->SetTextChars(commitColumn_, cells->DisplayRowToTableRow(commitRow_), text_.c_str());
    cells->ForgetCellCache();
    // The repaint covers the full row, from the left edge of column 0 to the right edge of the
    // client area, not just the edited cell.
    const UiRect first = cells->CellRect(0, commitRow_);
    cells->Invalidate(UiRect{first.left, first.top, cells->ClientWidth(), first.bottom});
    if (table->IsStoredTable() || table->GetRowCount() != rows || table->GetColumnCount() != columns) {
        // The table may have grown (a stored table's used extent, and with it
        // the rows and columns shown for editing): measure it again, keeping
        // the current cell.
        const int column = cells->CurrentColumn(), row = cells->CurrentRow();
        // Selection() returns a pointer, so its four values are copied before Initialize runs and
        // are put back afterwards.
        int selection[4];
        std::copy(cells->Selection(), cells->Selection() + 4, selection);
        cells->Initialize();
        pane_->InitializeHeaders();
        cells->SetCurrent(column, row);
        cells->SetSelectionBlock(selection[0], selection[1], selection[2], selection[3]);
        pane_->Relayout();
    }
    if (TBaseWindow* owner = pane_->Owner()) owner->MarkUpdated();
}

// kAlignFromCell is resolved from the justification that LoadCell remembered, so it has to be
// called after the load. Anything but right or centre becomes left.
void TEditField::SetAlignment(int alignment) {
    if (alignment == kAlignFromCell) {
        switch (cellJustification_) {
        case kCellJustifyRight: alignment_ = kAlignRight; break;
        case kCellJustifyCentre: alignment_ = kAlignCentre; break;
        default: alignment_ = kAlignLeft; break;
        }
        return;
    }
    alignment_ = alignment;
}

// Measures the text against the current cell and takes in neighbouring columns until it fits. It
// works on its own rect_, so the other methods call it on the in-cell editor.
void TEditField::FitToCell(const std::string* given) {
    TTableWinSection* cells = Cells();
    const int column = cells->CurrentColumn(), row = cells->CurrentRow();
    if (column < 0 || row < 0) return;
    const std::string text = given ? *given : text_;
    Table* table = cells->GetTable();
    const int tableRow = cells->DisplayRowToTableRow(row);
    const DeviceMetrics& metrics = pane_->Metrics();
    // A cell's own font is asked for only inside the real extent; the editable row or column just
    // past it uses the table font.
    const UiFont font = tableRow < table->GetRowCount() && column < table->GetColumnCount()
                            ? cells->FontFor(table->GetCellLogFont(column, tableRow))
                            : cells->FontFor(table->GetTableFont());
    const int needed = metrics.TextWidth(font, text.c_str(), static_cast<int>(text.size())) + 5;
    cell* view = cells->CellAt(column, row);
    const int justification = view ? view->GetJustification() : cellJustification_;
    const UiRect cellRect = cells->CellRect(column, row);
    int left = column, right = column;
    // Right-justified text first takes columns on its left, other text takes columns on its right.
    bool grewRight = justification != kCellJustifyRight;
    // Distance from the left edge of the first column taken to the left edge of the column after
    // the last one.
    auto covered = [&] { return cells->ColumnPos(right + 1) - cells->ColumnPos(left); };
    // The guard ends the loop after 1000 steps even if further columns add no width.
    for (int guard = 0; covered() < needed && guard < 1000; ++guard) {
        if (!grewRight) {
            // At column 0 or at the left edge of the view there is no more room, so the growth
            // turns to the right for the rest of the loop.
            if (cells->CellRect(left, row).left <= 0 || left == 0) {
                grewRight = true;
                continue;
            }
            --left;
        }
        else {
            ++right;
        }
    }
    // With columns 50 wide and 130 needed, three columns are taken, and the width becomes the
    // larger of 130 and 149.
    const int width = std::max(needed, covered() - 1);
    UiRect rect = rect_;
    if (justification == kCellJustifyRight) {
        const int x = cells->CellRect(left, row).left;
        rect = UiRect{x, cellRect.top + 2, x + width, cellRect.bottom - 2};
        // Left alignment is used only when all the growth went to the right; once a column on the
        // left was taken, the text stays right-aligned.
        alignment_ = grewRight && left == column && right > column ? kAlignLeft : kAlignRight;
        if (left < column) alignment_ = kAlignRight;
    }
    else {
        const int height = cellRect.Height() - 4;
        // Only the size changes here and the corner stays, since Navigate has already placed the
        // rectangle at the cell.
        if (rect.Width() != width || rect.Height() != height) rect = UiRect{rect.left, rect.top, rect.left + width, rect.top + height};
        if (justification == kCellJustifyCentre) {
            const int cellWidth = cellRect.Width();
            if (needed > cellWidth) {
                // Recorded only at the moment of switching. In a cell 80 wide, a need of 84 stores
                // 84 and turns to left alignment; a later need of 90 leaves 84 in place. When the
                // text fits again, centring returns.
                if (alignment_ != kAlignLeft) centreSwitchWidth_ = needed;
                alignment_ = kAlignLeft;
            }
            else {
                alignment_ = kAlignCentre;
            }
        }
    }
    if (!(rect == rect_)) {
        // The old area is repainted before rect_ is overwritten, otherwise traces of the editor
        // could stay on the grid after it shrinks or moves.
        cells->Invalidate(UiRect{rect_.left - 3, rect_.top - 3, rect_.right + 3, rect_.bottom + 3});
        rect_ = rect;
        if (visible_) cells->Invalidate(UiRect{rect_.left - 3, rect_.top - 3, rect_.right + 3, rect_.bottom + 3});
    }
    else if (!visible_) {
        cells->Invalidate(UiRect{rect_.left - 3, rect_.top - 3, rect_.right + 3, rect_.bottom + 3});
    }
}

// Always acts on the pane's in-cell editor, so the edit bar can call it too. A rectangle that
// already has a width is kept.
void TEditField::ShowOverCell() {
    TEditField* editor = pane_->InCellEditor();
    if (!editor) return;
    if (!editor->visible_) {
        TTableWinSection* cells = Cells();
        const UiRect cellRect = cells->CellRect(cells->CurrentColumn(), cells->CurrentRow());
        if (editor->rect_.Width() <= 0) editor->rect_ = UiRect{cellRect.left + 2, cellRect.top + 2, cellRect.right - 3, cellRect.bottom - 2};
        cells->Invalidate(editor->rect_);
    }
    editor->visible_ = true;
}

// Copies text, caret and read-only state. The receiver's selection collapses to the caret, and its
// modified_ and caretMode_ stay as they were; Char copies modified_ itself.
void TEditField::MirrorInto(TEditField& other) {
    other.text_ = text_;
    other.caret_ = other.anchor_ = std::min(caret_, static_cast<int>(text_.size()));
    other.readOnly_ = readOnly_;
}

// Replaces the selection, or inserts at the caret when there is none: "X" over characters [1, 3)
// of "abcd" gives "aXd" with the caret at 2. An empty string deletes the selection. Callers check
// readOnly_ first.
void TEditField::InsertText(const std::string& text) {
    const int first = SelectionFirst(), last = SelectionLast();
    text_.replace(static_cast<size_t>(first), static_cast<size_t>(last - first), text);
    caret_ = anchor_ = first + static_cast<int>(text.size());
}

void TEditField::EditKey(int key, unsigned modifiers) {
    const int size = static_cast<int>(text_.size());
    const bool extend = modifiers & kModShift;
    auto move = [&](int position) {
        caret_ = std::clamp(position, 0, size);
        // With Shift the anchor stays behind and the selection grows: from 2, two steps right
        // select [2, 4). Without Shift any selection collapses.
        if (!extend) anchor_ = caret_;
    };
    switch (key) {
    case kKeyLeft: move(caret_ - 1); break;
    case kKeyRight: move(caret_ + 1); break;
    case kKeyHome: move(0); break;
    case kKeyEnd: move(size); break;
    case kKeyDelete:
        if (readOnly_) return;
        if (SelectionFirst() != SelectionLast()) InsertText("");
        else if (caret_ < size) text_.erase(static_cast<size_t>(caret_), 1);
        break;
    default: break;
    }
    modified_ = true;
}

// Expects the text to be committed or given up already, because both controls are reloaded from
// the new current cell.
void TEditField::Navigate(int key, unsigned modifiers, int repeat) {
    TTableWinSection* cells = Cells();
    if (TEditField* other = Other()) other->SetModified(false);
    cells->ShowSelection(true);
    cells->KeyDown(key, modifiers, repeat);
    if (key == kKeyShift) return;
    const int column = cells->CurrentColumn(), row = cells->CurrentRow();
    LoadCell(column, row);
    if (column >= 0 && row >= 0) {
        if (TEditField* other = Other()) other->LoadCell(column, row);
        if (TEditField* editor = pane_->InCellEditor()) {
            // Fitting comes first because the rectangle set below keeps only the fitted width and
            // height and puts the corner back at the new cell.
            editor->FitToCell(&editor->text_);
            editor->visible_ = false;
            const UiRect cellRect = cells->CellRect(column, row);
            editor->rect_ = UiRect{cellRect.left + 2, cellRect.top + 2, cellRect.left + 2 + editor->rect_.Width(),
                                   cellRect.top + 2 + editor->rect_.Height()};
            cells->Invalidate(editor->rect_);
        }
        pane_->GiveFocus(TTableSubWindow::Focus::kCells);
    }
    // Must follow the loads above, which supply the justification it reads.
    if (TEditField* editor = pane_->InCellEditor()) editor->SetAlignment(kAlignFromCell);
    if (pane_->TopHeader()) pane_->TopHeader()->InvalidateAll();
    if (pane_->LeftHeader()) pane_->LeftHeader()->InvalidateAll();
}

// Switches caret mode. Switching it on in the edit bar also opens the in-cell editor and hands it
// the focus; switching it off changes nothing but the flag.
void TEditField::PressF2() {
    TTableWinSection* cells = Cells();
    if (!caretMode_) {
        SetCaret(600);
        modified_ = true;
        cells->InvalidateCell(cells->CurrentColumn(), cells->CurrentRow());
        TEditField* editor = pane_->InCellEditor();
        if (editor && editor != this && CurrentCellEditable()) {
            MirrorInto(*editor);
            editor->FitToCell(&editor->text_);
            editor->visible_ = true;
            pane_->GiveFocus(TTableSubWindow::Focus::kInCell);
            // Overrides the caret that MirrorInto brought over from the end of the text.
            editor->SetCaret(0);
            editor->caretMode_ = true;
            cells->Invalidate(editor->rect_);
        }
    }
    caretMode_ = !caretMode_;
}

void TEditField::DeleteInEditBar(unsigned modifiers) {
    TTableWinSection* cells = Cells();
    const int* s = cells->Selection();
    // Selection values 0 and 2, or 1 and 3, differ when the block spans more than one cell; a
    // negative first value means there is no block.
    const bool several = s[0] >= 0 && (s[0] != s[2] || s[1] != s[3]);
    // True right after LoadCell, which selects everything. Once the user has placed the caret
    // inside the text, Delete edits characters even with a block selected.
    const bool whole = text_.empty() || (SelectionFirst() == 0 && SelectionLast() == static_cast<int>(text_.size()));
    TEditField* editor = pane_->InCellEditor();
    if (several && (whole || !CurrentCellEditable()) && !(editor && editor->visible_)) {
        // The block delete of the cell section: consumed, nothing more.
        return;
    }
    EditKey(kKeyDelete, modifiers);
    if (editor) {
        MirrorInto(*editor);
        ShowOverCell();
        editor->FitToCell(&editor->text_);
    }
}

void TEditField::KeyDown(int key, unsigned modifiers, int repeat) {
    if (inCell_) visible_ = true;
    switch (key) {
    case kKeyReturn:
    case kKeyUp:
    case kKeyDown:
    case kKeyTab:
    case kKeyPageUp:
    case kKeyPageDown:
        Commit();
        // Tab moves like the Right key, and by this point the text is already stored in the old
        // cell.
        Navigate(key == kKeyTab ? kKeyRight : key, modifiers, repeat);
        return;
    case kKeyLeft:
    case kKeyRight:
    case kKeyHome:
    case kKeyEnd:
        // In caret mode these keys move within the text; otherwise they leave the cell and store
        // it.
        if (caretMode_) {
            EditKey(key, modifiers);
            return;
        }
        Commit();
        Navigate(key, modifiers, repeat);
        return;
    case kKeyEscape:
        // The first Escape reloads the cell and, through LoadCell, ends caret mode. Outside caret
        // mode Escape drops the change and is passed on to the cell section.
        if (caretMode_) {
            TTableWinSection* cells = Cells();
            LoadCell(cells->CurrentColumn(), cells->CurrentRow());
            if (TEditField* other = Other()) other->LoadCell(cells->CurrentColumn(), cells->CurrentRow());
            return;
        }
        modified_ = false;
        Navigate(key, modifiers, repeat);
        return;
    case kKeyShift: Cells()->KeyDown(key, modifiers, repeat); return;
    case kKeyF2:
        // Auto-repeat is ignored, so holding the key does not toggle the mode back and forth.
        if (repeat == 1) PressF2();
        return;
    case kKeyControl: Cells()->SetCtrlDown(true); return;
    case kKeyDelete:
        if (!inCell_) {
            DeleteInEditBar(modifiers);
            return;
        }
        EditKey(key, modifiers);
        if (TEditField* other = Other()) MirrorInto(*other);
        FitToCell(&text_);
        return;
    default: modified_ = true; return;
    }
}

void TEditField::KeyUp(int key, unsigned modifiers) { Cells()->KeyUp(key, modifiers); }

void TEditField::Char(int character) {
    TTableWinSection* cells = Cells();
    if (cells->CurrentColumn() < 0 || cells->CurrentRow() < 0) return;
    constexpr int kTab = 9, kEnter = 13, kEsc = 27, kBackspace = 8;
    if (character == kEsc && caretMode_) {
        LoadCell(cells->CurrentColumn(), cells->CurrentRow());
        if (TEditField* other = Other()) other->LoadCell(cells->CurrentColumn(), cells->CurrentRow());
        return;
    }
    // Tab, Enter and Escape are handled as keys in KeyDown and must not end up in the text.
    if (!readOnly_ && character != kTab && character != kEnter && character != kEsc) {
        if (character == kBackspace) {
            if (SelectionFirst() != SelectionLast()) InsertText("");
            else if (caret_ > 0) {
                text_.erase(static_cast<size_t>(caret_) - 1, 1);
                caret_ = anchor_ = caret_ - 1;
            }
        }
        else {
            InsertText(std::string(1, static_cast<char>(character)));
        }
    }
    if (character != kEnter && character != kEsc) modified_ = true;
    if (!CurrentCellEditable() || readOnly_) return;
    TEditField* editor = pane_->InCellEditor();
    if (!editor) return;
    // The control typed into is the source and the partner the copy. In both branches the in-cell
    // editor then holds the current text, which the fit at the end relies on.
    if (!inCell_) {
        MirrorInto(*editor);
        editor->modified_ = modified_;
        if (character != kTab && character != kEnter && character != kEsc) ShowOverCell();
    }
    else if (TEditField* bar = pane_->EditBar()) {
        MirrorInto(*bar);
        bar->modified_ = modified_;
        ShowOverCell();
    }
    editor->FitToCell(&editor->text_);
}

void TEditField::ButtonDown(int x, int) {
    // The caret goes to the character boundary nearest the click.
    const DeviceMetrics& metrics = pane_->Metrics();
    TTableWinSection* cells = Cells();
    const UiFont font = cells->FontFor(cells->GetTable()->GetTableFont());
    int position = 0;
    // Takes the last boundary that is not right of the click: with prefix widths 8, 16 and 24 and
    // x = 20, the sums 10 and 18 pass, 26 does not, and the caret goes to 2.
    while (position < static_cast<int>(text_.size()) && metrics.TextWidth(font, text_.c_str(), position + 1) + 2 <= x)
        ++position;
    SetCaret(position);
    caretMode_ = true;
    commitRow_ = cells->CurrentRow();
    commitColumn_ = cells->CurrentColumn();
}

// Only queues a request with the pane; no menu is opened here.
void TEditField::RightButtonUp(int x, int y) { pane_->Requests().menus.push_back(ContextMenuRequest{127, x, y}); }

// Moving to the partner stores nothing, since the edit goes on there. Otherwise the bar is
// reloaded after the commit, so it shows what the table made of the text.
void TEditField::KillFocus(bool otherIsEditor) {
    if (!modified_ || otherIsEditor) return;
    Commit();
    pane_->HideInCellEditor();
    TTableWinSection* cells = Cells();
    if (TEditField* bar = pane_->EditBar()) bar->LoadCell(cells->CurrentColumn(), cells->CurrentRow());
}
