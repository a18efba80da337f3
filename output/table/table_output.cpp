// The output-table operations with which views build their tables: header
// lines, wrapped text, rules, flag edits, lines with their propagation to
// neighbouring cells, merged runs, justification and cells with defaults.
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "output/table/table.h"
#include "output/table/table_measure_access.h"

namespace {

// Turns the views' requests into cell text, cell flags and row styles of the table. Header methods
// pass a row by reference and move it on as lines are written. The border and merge methods work
// on the flag word of a cell: a line between two cells is held as a flag on both sides, so the
// border methods edit the cell and its neighbours together. Merged runs have one content cell, and
// the other cells of the run carry a flag that tells on which side the content lies. Cell values
// are edited through a view that is handed back with StoreCell.
constexpr int kContinuationIndent = 8;

// Characters at which a long line may break: blanks, "*", "+", "-", "/"
// and control or non-ASCII characters.
bool IsBreakCharacter(unsigned char c) {
    if (c == ' ' || c == '*' || c == '+' || c == '-' || c == '/') return true;
    return c < 32 || c > 126;
}

}  // namespace

// --- header lines ---------------------------------------------------------------

void Table::AddSampleHeader(const vstring& sampleText, long long observationCount, int& row, int withRule) {
    // The caller's row moves on past the block. Starting at row 0 with a sample that fits on one
    // line, the date goes to row 0, the sample to 1, the observations to 2 and the rule to 3, and
    // row returns as 4, or as 3 without the rule.
    SetTextAndFlags(0, row, FormatDateTimeHeader(0), 0);
    ++row;
    vstring line("Sample: ");
    line.Append(sampleText);
    WriteWrappedText(row, line);
    // WriteWrappedText leaves row on the last line it wrote, not after it, so the step to the next
    // free row is still due here.
    ++row;
    vstring observations("Included observations: ");
    observations.Append(IntToString(observationCount));
    SetTextAndFlags(0, row, observations, 0);
    ++row;
    if (withRule) {
        // No text is written to the rule's row, so its first cell is checked before the row style
        // is set.
        CheckCell(0, row, 0);
        SetRowRule(row);
        ++row;
    }
}

// The array must hold five strings. Empty ones take no row, so the lines close up. A pending error
// stops the block, and row then stays after the lines already counted.
void Table::AddEstimationSampleHeader(const vstring lines[5], int& row, int withRule) {
    if (ErrorPending()) return;
    SetTextAndFlags(0, row, FormatDateTimeHeader(0), 0);
    ++row;
    for (int i = 0; i < 5 && !ErrorPending(); ++i) {
        if (lines[i].IsEmpty()) continue;
        WriteWrappedText(row, lines[i]);
        ++row;
    }
    if (withRule && !ErrorPending()) {
        CheckCell(0, row, 0);
        SetRowRule(row);
        ++row;
    }
}

// Each pass cuts the longest piece that fits off the front of the text, moves back to a break
// character if one is near, and carries the remainder on with an indent. Empty text still writes
// one empty line. On return row is the last line written.
void Table::WriteWrappedText(int& row, const vstring& text) {
    const int width = GetWidthSum(-1, 0) / 10;
    // One average character is kept free at the right. With a width of 60 and 7-pixel characters
    // the limit is 59 * 7 = 413 pixels.
    const int pixelLimit = (width - 1) * TableAverageCharWidth();
    // Narrow characters let more than width characters fit, so the measuring starts from one and a
    // half times the width plus 5, 95 for a width of 60. It also bounds how often a long text is
    // measured for one line.
    const int characterLimit = width * 3 / 2 + 5;
    const LogFont font = GetTableFont();

    vstring rest(text);
    bool continuation = false;
    for (;;) {
        const int length = rest.Length();
        // The count drops by one until the measure is below the pixel limit. At 7 pixels a
        // character and a limit of 413 it ends at 58, since 59 characters measure exactly 413 and
        // the test wants less.
        int c = length < characterLimit ? length : characterLimit;
        while (c > 0 && TableTextWidth(font, rest.c_str(), c) >= pixelLimit) --c;
        // A continuation line whose measure does not reach past its indent
        // would only repeat itself: it goes without the indent, and a line
        // always takes at least one character, so the loop ends.
        if (continuation && c <= kContinuationIndent) {
            rest = rest.TrimmedLeft();
            continuation = false;
            continue;
        }
        if (c == 0) c = 1;
        if (c >= length) {
            SetTextAndFlags(0, row, rest, 0);
            return;
        }
        // The search for a break goes back at most 15 characters and stays above 10, so it cannot
        // pick one of the 8 indent blanks of a continuation line. From c = 58 it looks at indexes
        // 58 down to 44. Without a break there, the line is cut at c.
        const int floor = c - 15 > 10 ? c - 15 : 10;
        for (int i = c; i > floor; --i) {
            // The first index examined is the one just after the fitting text, so a blank there
            // lets the whole piece stay on the line.
            if (IsBreakCharacter(static_cast<unsigned char>(rest[i]))) {
                c = i;
                break;
            }
        }
        const vstring remainder(rest.Mid(c + 1, length - c).TrimmedLeft());
        SetTextAndFlags(0, row, rest.Left(c), 0);
        // Text that ends in blanks leaves nothing after the trim, and returning here avoids a line
        // holding just the indent.
        if (remainder.IsEmpty()) return;
        ++row;
        vstring next = Blanks(kContinuationIndent);
        next.Append(remainder);
        rest = next;
        continuation = true;
    }
}

// --- rows, rules and flags ---------------------------------------------------------

void Table::SetRowLine(int row, int firstColumn, int lastColumn) {
    // A row equal to the row count passes this test, and the column limit below also includes the
    // column count itself: with 5 columns and lastColumn 9 the loop runs over columns 0 to 5.
    if (row < 0 || row > GetRowCount()) return;
    const int last = lastColumn < GetColumnCount() ? lastColumn : GetColumnCount();
    for (int c = firstColumn > 0 ? firstColumn : 0; c <= last; ++c) SetTextAndFlags(c, row, vstring(), kCellDoubleRule);
}

void Table::HideRowsFrom(int row) {
    // Just the rows present now are hidden; a row added later keeps its own style.
    for (int r = row > 0 ? row : 0; r < GetRowCount(); ++r) SetRowStyle(r, kRowHidden);
    InvalidateWalk();
}

void Table::AddCellFlags(int row, int firstColumn, int lastColumn, uint32_t bits) {
    if (row < 0 || row > GetRowCount()) return;
    const int last = lastColumn < GetColumnCount() ? lastColumn : GetColumnCount();
    for (int c = firstColumn > 0 ? firstColumn : 0; c <= last; ++c) AddCellFlagsAt(c, row, bits);
}

void Table::AddRowFlags(int row, uint32_t bits) { AddCellFlags(row, 0, GetColumnCount() - 1, bits); }

// Replaces the whole flag word of each cell, justification, borders and merge flags included,
// whereas AddRowFlags keeps the bits already set.
void Table::SetRowCellFlags(int row, uint32_t flags) {
    for (int c = 0; c < GetColumnCount(); ++c) SetCellFlags(c, row, flags);
}

void Table::SetColumnCellFlags(int column, uint32_t flags) {
    for (int r = 0; r < GetRowCount(); ++r) SetCellFlags(column, r, flags);
}

void Table::AddCellFlagsAt(int column, int row, uint32_t bits) {
    if (!CheckCell(column, row, 0)) return;
    SetCellFlags(column, row, GetCellFlags(column, row) | bits);
}

void Table::ClearCellFlagsAt(int column, int row, uint32_t bits) {
    // Clearing skips cells outside the table without calling CheckCell, unlike AddCellFlagsAt: a
    // cell that does not exist has no bits to clear.
    if (column < 0 || row < 0 || column >= GetColumnCount() || row >= GetRowCount()) return;
    SetCellFlags(column, row, GetCellFlags(column, row) & ~bits);
}

// --- borders ------------------------------------------------------------------------------

// A left border of a cell inside a merged run also bounds the run's cells
// to its left: each gets the left border and its left neighbour the right
// one.
void Table::PropagateMergedLeftBorder(int column, int row, bool add) {
    // The flags are edited directly and not through AddBorders or RemoveBorders, because those
    // call this method and would start the walk again for every cell.
    auto apply = [&](int c, uint32_t bits) {
        if (add)
            AddCellFlagsAt(c, row, bits);
        else
            ClearCellFlagsAt(c, row, bits);
    };
    int c = column;
    if (GetCellFlags(c, row) & kCellMergeRight) {
        // A content cell to the left belongs to another run that ends there, so the walk stops
        // before it.
        while (c > 0 && (GetCellFlags(c - 1, row) & kCellMergeRight) && !(GetCellFlags(c - 1, row) & kCellMergeContent)) {
            --c;
            apply(c, kCellLeftBorder);
            if (c > 0) apply(c - 1, kCellRightBorder);
        }
    }
    // For a run over columns 2 to 5 with its content in 2, a border at 5 gives cells 4 and 3 the
    // left flag and cells 3 and 2 the right flag. The walk ends at 3 because its left neighbour is
    // the content cell.
    while (c > 0 && (GetCellFlags(c - 1, row) & kCellMergeLeft) && !(GetCellFlags(c - 1, row) & kCellMergeContent)) {
        --c;
        apply(c, kCellLeftBorder);
        if (c > 0) apply(c - 1, kCellRightBorder);
    }
}

// Sets the bits on the cell, mirrors each on the neighbour across that side, and then makes the
// neighbours agree with the cell on the sides that have no border.
void Table::AddBorders(int column, int row, uint32_t bits) {
    AddCellFlagsAt(column, row, bits);
    if (!CheckCell(column, row, 0)) return;
    if ((bits & kCellLeftBorder) && column > 0) {
        AddCellFlagsAt(column - 1, row, kCellRightBorder);
        PropagateMergedLeftBorder(column, row, true);
    }
    if (bits & kCellRightBorder) AddCellFlagsAt(column + 1, row, kCellLeftBorder);
    if (bits & kCellBottomBorder) AddCellFlagsAt(column, row + 1, kCellTopBorder);
    if ((bits & kCellTopBorder) && row > 0) AddCellFlagsAt(column, row - 1, kCellBottomBorder);

    // The cell's final flags decide. If only a top border was added and the cell has no left
    // border, the right flag of the cell to its left is cleared, even if it was set before. A
    // caller that draws several cells must allow for this effect on their neighbours.
    const uint32_t flags = GetCellFlags(column, row);
    if (!(flags & kCellLeftBorder) && column > 0) ClearCellFlagsAt(column - 1, row, kCellRightBorder);
    if (!(flags & kCellRightBorder) && column < GetColumnCount() - 1) ClearCellFlagsAt(column + 1, row, kCellLeftBorder);
    if (!(flags & kCellBottomBorder) && row < GetRowCount() - 1) ClearCellFlagsAt(column, row + 1, kCellTopBorder);
    if (!(flags & kCellTopBorder) && row > 0) ClearCellFlagsAt(column, row - 1, kCellBottomBorder);
}

// Clears the bits on the cell and on the facing sides of its neighbours. Sides not named in bits
// stay as they are, without the general alignment of neighbours that AddBorders does.
void Table::RemoveBorders(int column, int row, uint32_t bits) {
    if (bits == 0) return;
    ClearCellFlagsAt(column, row, bits);
    if ((bits & kCellLeftBorder) && column > 0) {
        ClearCellFlagsAt(column - 1, row, kCellRightBorder);
        PropagateMergedLeftBorder(column, row, false);
    }
    if ((bits & kCellRightBorder) && column < GetColumnCount()) ClearCellFlagsAt(column + 1, row, kCellLeftBorder);
    if ((bits & kCellBottomBorder) && row < GetRowCount() - 1) ClearCellFlagsAt(column, row + 1, kCellTopBorder);
    if ((bits & kCellTopBorder) && row > 0) ClearCellFlagsAt(column, row - 1, kCellBottomBorder);
}

void Table::ApplyBorder(int column, int row, uint32_t bits, bool add) {
    if (add)
        AddBorders(column, row, bits);
    else
        RemoveBorders(column, row, bits);
}

void Table::SetLines(int c0, int r0, int c1, int r1, uint32_t setMask, uint32_t clearMask, int whole) {
    if (!CheckCell(c1, r1, 0)) return;
    // Setting runs before clearing, so a line named in both masks ends up cleared.
    SetLinesOnBlock(c0, r0, c1, r1, setMask & kCellLineMask, whole, true);
    SetLinesOnBlock(c0, r0, c1, r1, clearMask & kCellLineMask, whole, false);
}

// Border bits in the mask choose edges of the block, bit 1 stands for all four edges, 4 for the
// vertical lines between its cells and 8 for the horizontal ones. A block with reversed or
// negative corners is left alone.
void Table::SetLinesOnBlock(int c0, int r0, int c1, int r1, uint32_t mask, int whole, bool add) {
    if (whole) {
        c0 = 0;
        r0 = 0;
        c1 = GetColumnCount() - 1;
        r1 = GetRowCount() - 1;
        mask = 12;
    }
    if (mask == 0 || c0 > c1 || r0 > r1 || c0 < 0 || r0 < 0) return;
    uint32_t edges = mask & kCellBorderMask;
    if (mask & 1) edges = kCellBorderMask;
    if (edges & kCellTopBorder)
        for (int c = c0; c <= c1; ++c) ApplyBorder(c, r0, kCellTopBorder, add);
    if (edges & kCellBottomBorder)
        for (int c = c0; c <= c1; ++c) ApplyBorder(c, r1, kCellBottomBorder, add);
    for (int r = r0; r <= r1; ++r) {
        if (edges & kCellLeftBorder) {
            ApplyBorder(c0, r, kCellLeftBorder, add);
            // Printing takes a run's borders from its content cell alone. For a right-anchored run
            // the content lies to the right of the block's first column, so the border is set
            // there too: for a run over columns 0 to 3 with its content in 3, cells 0 and 3 both
            // receive it.
            if (GetCellFlags(c0, r) & kCellMergeRight) {
                int content = c0;
                while (content < GetColumnCount() - 1 && !(GetCellFlags(content, r) & kCellMergeContent)) ++content;
                if (content != c0) ApplyBorder(content, r, kCellLeftBorder, add);
            }
        }
        if (edges & kCellRightBorder) {
            ApplyBorder(c1, r, kCellRightBorder, add);
            // The mirror case: in a left-anchored run the content cell lies to the left of the
            // block's last column and needs the right border as well.
            if (GetCellFlags(c1, r) & kCellMergeLeft) {
                int content = c1;
                while (content > 0 && !(GetCellFlags(content, r) & kCellMergeContent)) --content;
                if (content != c1) ApplyBorder(content, r, kCellRightBorder, add);
            }
        }
    }
    // Inner lines: every boundary between two cells of the block, except the
    // vertical ones inside merged runs.
    if (mask & 4) {
        for (int r = r0; r <= r1; ++r) {
            for (int c = c0; c < c1; ++c) {
                if (GetCellFlags(c, r) & (kCellMergeLeft | kCellMergeRight)) continue;
                ApplyBorder(c, r, kCellRightBorder, add);
                ApplyBorder(c + 1, r, kCellLeftBorder, add);
            }
        }
    }
    if (mask & 8) {
        for (int c = c0; c <= c1; ++c) {
            for (int r = r0; r < r1; ++r) {
                ApplyBorder(c, r, kCellBottomBorder, add);
                ApplyBorder(c, r + 1, kCellTopBorder, add);
            }
        }
    }
}

// --- merging --------------------------------------------------------------------------------

void Table::MergeCells(int first, int last, int content, int row) {
    const uint32_t firstFlags = GetCellFlags(first, row);
    if (firstFlags & kCellMergeLeft) {
        // Unmerge the left-anchored run from its content cell on.
        int c = first;
        while (c > 0 && !(GetCellFlags(c, row) & kCellMergeContent) && (GetCellFlags(c - 1, row) & kCellMergeLeft)) --c;
        ClearCellFlagsAt(c, row, kCellMergeLeft | kCellMergeContent);
        for (++c; c < GetColumnCount(); ++c) {
            const uint32_t flags = GetCellFlags(c, row);
            // A further content cell starts the next run, which must stay merged.
            if (!(flags & kCellMergeLeft) || (flags & kCellMergeContent)) break;
            ClearCellFlagsAt(c, row, kCellMergeLeft);
        }
    } else if (firstFlags & kCellMergeRight) {
        // Unmerge the right-anchored run up to and with its content cell.
        int c = first;
        while (c > 0 && (GetCellFlags(c - 1, row) & kCellMergeRight) && !(GetCellFlags(c - 1, row) & kCellMergeContent)) --c;
        for (; c < GetColumnCount(); ++c) {
            const uint32_t flags = GetCellFlags(c, row);
            ClearCellFlagsAt(c, row, kCellMergeRight | kCellMergeContent);
            if (flags & kCellMergeContent) break;
        }
    } else {
        AddCellFlagsAt(content, row, kCellMergeContent);
        // The place of the content gives the direction. Merging 2 to 5 with content 2 flags all
        // four cells kCellMergeLeft, with content 5 kCellMergeRight; the content cell carries
        // kCellMergeContent besides.
        const bool leftAnchored = content == first;
        const uint32_t member = leftAnchored ? kCellMergeLeft : kCellMergeRight;
        for (int c = first; c <= last; ++c) AddCellFlagsAt(c, row, member);
        const uint32_t contentFlags = GetCellFlags(content, row);
        // This is the content cell's side that faces into the run. A border there would now cross
        // the merged area, so the content cell's borders are given to every cell of the run.
        const uint32_t border = leftAnchored ? kCellRightBorder : kCellLeftBorder;
        if (contentFlags & border)
            for (int c = first; c <= last; ++c) AddBorders(c, row, contentFlags & kCellBorderMask);
    }
    MarkModified();
}

// --- justification, indent and marks -----------------------------------------------------------

void Table::SetJustification(int c0, int r0, int c1, int r1, int code, int horizontal) {
    const bool horizontalCode = code == 0 || code == 1 || code == 2 || code == 4;
    const bool verticalCode = code == 0 || code == kCellTopAligned || code == kCellMiddleAligned;
    // A code that does not belong to the chosen direction changes nothing. Without this test its
    // bits would go into flags outside the mask: horizontal code 3, for example, is refused.
    if (horizontal ? !horizontalCode : !verticalCode) return;
    const uint32_t mask = horizontal ? kCellJustifyMask : kCellVerticalMask;
    for (int r = r0 > 0 ? r0 : 0; r <= r1 && r < GetRowCount(); ++r) {
        for (int c = c0 > 0 ? c0 : 0; c <= c1 && c < GetColumnCount(); ++c) {
            cell* view = CellForEdit(c, r);
            // Cells that are not editable are passed over one by one, and the rest of the block is
            // still changed.
            if (!view || !view->IsEditable()) continue;
            SetCellFlags(c, r, (view->GetFlags() & ~mask) | static_cast<uint32_t>(code));
        }
    }
}

void Table::SetIndent(int c0, int r0, int c1, int r1, int indent) {
    for (int r = r0 > 0 ? r0 : 0; r <= r1 && r < GetRowCount(); ++r) {
        for (int c = c0 > 0 ? c0 : 0; c <= c1 && c < GetColumnCount(); ++c) {
            cell* view = CellForEdit(c, r);
            if (!view || !view->IsEditable()) continue;
            view->SetIndent(indent);
            StoreCell(c, r, view);
        }
    }
}

void Table::MarkBlockCells(int c0, int r0, int c1, int r1) {
    // Marks go on without the editable test that SetIndent makes, and bounds outside the table are
    // cut to it.
    for (int r = r0 > 0 ? r0 : 0; r <= r1 && r < GetRowCount(); ++r)
        for (int c = c0 > 0 ? c0 : 0; c <= c1 && c < GetColumnCount(); ++c)
            SetCellFlags(c, r, GetCellFlags(c, r) | kCellMarked);
    MarkModified();
}

// --- cells with defaults -------------------------------------------------------------------------------

void Table::SetNumberWithDefaults(int column, int row, double value) {
    if (!CheckCell(column, row, 0)) return;
    cell* view = GetNumberCellForWrite(column, row);
    if (!view || !view->IsEditable()) return;
    view->SetNumber(value, defaultFormat_);
    // The bits of 0x27 come from the defaults and the others stay with the cell: flags 0x41 with
    // defaults 0x22 give 0x40 | 0x22 = 0x62. Borders or merge flags outside that mask thus survive
    // a new value.
    view->SetFlags((view->GetFlags() & ~0x27u) | (defaultFlags_ & 0x27u));
    view->SetIndent(defaultIndent_);
    StoreCell(column, row, view);
}

// Follows the same steps as SetNumberWithDefaults, but asks for the cell with the text's length.
// StoreCell comes last, after value, flags and indent are all in the view.
void Table::SetTextWithDefaults(int column, int row, const vstring& text) {
    if (!CheckCell(column, row, 0)) return;
    cell* view = GetTextCellForWrite(column, row, text.Length());
    if (!view || !view->IsEditable()) return;
    view->SetText(text);
    view->SetFlags((view->GetFlags() & ~0x27u) | (defaultFlags_ & 0x27u));
    view->SetIndent(defaultIndent_);
    StoreCell(column, row, view);
}

void Table::SetTextFromString(int column, int row, const vstring& text, uint32_t flags) {
    // The call works on a string object of its own, so it does not depend on the caller's
    // reference while cells are written.
    const vstring copy(text);
    SetTextAndFlags(column, row, copy, flags);
}

void Table::SetTextFromStringKeepFormat(int column, int row, const vstring& text) {
    const vstring copy(text);
    SetText(column, row, copy);
}
