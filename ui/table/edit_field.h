// TEditField, the two text controls of a table pane in edit mode: the edit
// bar above the grid and the in-cell editor laid over the current cell.
// Each is an edit model of our own (text, caret, selection, alignment,
// read-only state); typing into either is mirrored into the other, and the
// navigation keys store the text into the table and move the current cell.
#pragma once

#include <algorithm>
#include <string>

#include "ui/kit/device_metrics.h"

class TTableSubWindow;
class TTableWinSection;

// Paragraph alignments of SetAlignment.
enum EditAlignment { kAlignFromCell = 0, kAlignLeft = 1, kAlignRight = 2, kAlignCentre = 3 };

inline constexpr int kEditBarId = 997;
inline constexpr int kInCellEditorId = 998;
// The text a control shows for a cell that cannot be edited.
inline constexpr const char* kCellNotEditable = "cell can not be edited";

class TEditField {
public:
    TEditField(TTableSubWindow* pane, bool inCell);

    // --- the edit model ---------------------------------------------------------
    const std::string& Text() const { return text_; }
    int Caret() const { return caret_; }
    // The selected characters [first, last); empty when first == last.
    int SelectionFirst() const { return std::min(anchor_, caret_); }
    int SelectionLast() const { return std::max(anchor_, caret_); }
    bool IsModified() const { return modified_; }
    void SetModified(bool on) { modified_ = on; }
    bool CaretMode() const { return caretMode_; }
    bool IsVisible() const { return visible_; }
    void SetVisible(bool on) { visible_ = on; }
    bool IsReadOnly() const { return readOnly_; }
    bool IsInCell() const { return inCell_; }
    int Alignment() const { return alignment_; }
    UiRect Rect() const { return rect_; }
    int CommittedColumn() const { return commitColumn_; }
    int CommittedRow() const { return commitRow_; }
    // Replaces the text (caret at its end, nothing selected).
    void SetText(const std::string& text);
    void SelectAll() {
        anchor_ = 0;
        caret_ = static_cast<int>(text_.size());
    }
    void SetCaret(int position);
    // Left, Right, Home and End move the caret from now on.
    void EnterCaretMode() { caretMode_ = true; }

    // --- operations ---------------------------------------------------------------
    // Shows the cell's edit text (all of it selected), or read-only "cell can
    // not be edited" for a cell that cannot be edited.
    void LoadCell(int column, int row);
    // Stores the text into the current cell when it was modified; the whole
    // text is stored, however long.
    void Commit();
    // Sizes and places the in-cell editor over the current cell for the
    // text (its own when null).
    void FitToCell(const std::string* text);
    void SetAlignment(int alignment);
    void SetPosition(const UiRect& rect) { rect_ = rect; }
    // The width at which a centred text stopped fitting its cell (-1 unset).
    int CentreSwitchWidth() const { return centreSwitchWidth_; }

    // --- input ----------------------------------------------------------------------
    void KeyDown(int key, unsigned modifiers, int repeat);
    void KeyUp(int key, unsigned modifiers);
    void Char(int character);
    // A click into the control at (x, y) of its own client area: the caret
    // goes there and caret mode goes on.
    void ButtonDown(int x, int y);
    void RightButtonUp(int x, int y);
    // The focus leaves for another target; otherIsEditor when it goes to
    // the other control.
    void KillFocus(bool otherIsEditor);

private:
    TEditField* Other() const;
    TTableWinSection* Cells() const;
    void Navigate(int key, unsigned modifiers, int repeat);
    void PressF2();
    void DeleteInEditBar(unsigned modifiers);
    void EditKey(int key, unsigned modifiers);
    void InsertText(const std::string& text);
    void ShowOverCell();
    void MirrorInto(TEditField& other);
    bool CurrentCellEditable() const;

    TTableSubWindow* pane_;
    bool inCell_;
    std::string text_;
    int caret_ = 0;
    int anchor_ = 0;
    bool modified_ = false;
    int commitRow_ = -1;
    int commitColumn_ = -1;
    bool caretMode_ = false;
    UiRect rect_{0, 0, 300, 300};
    int centreSwitchWidth_ = -1;
    bool visible_ = false;
    bool readOnly_ = false;
    int alignment_ = kAlignLeft;
    int cellJustification_ = 0;
};
