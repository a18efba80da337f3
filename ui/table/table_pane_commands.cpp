// The table pane's commands: the edit-mode question, clearing, merging,
// fonts with rows grown to fit, colours and lines on the selection, the
// series commands of group sheets, the sheet toggles, refresh and
// select-all.
#include <algorithm>
#include <cmath>
#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/text/cell_ranges.h"
#include "core/text/current_error.h"
#include "output/table/dense_table.h"
#include "output/table/table.h"
#include "output/views/table_dialog_records.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/dialog.h"
#include "ui/kit/font_dialog.h"
#include "ui/kit/message_box.h"
#include "ui/kit/window_registry.h"
#include "ui/table/table_options_sheet.h"
#include "ui/table/table_pane.h"

namespace {
constexpr const char* kEditModeQuestion = "Must be in edit mode to modify table.\n\nWould you like to switch to edit mode and ";
}  // namespace

bool TTableSubWindow::EnsureEditMode(const char* action, bool* switchAfter) {
    *switchAfter = false;
    if (table_->GetEditMode()) return true;
    const std::string text = std::string(kEditModeQuestion) + action;
    if (ShowMsgDialogFor(Owner(), "MSG_QUESTION_YN", text.c_str(), 0, 0) != kIdYes) return false;
    *switchAfter = true;
    return true;
}

bool TTableSubWindow::AllowsBlockDrag() const {
    return table_->AllowsBlockDrag() || (sheetCommands_ && sheetCommands_->AllowsSeriesDrag(*table_));
}

void TTableSubWindow::SetTableEditMode(bool on) {
    if (!sheetCommands_ || !sheetCommands_->ApplyEditMode(*table_, on)) table_->SetEditMode(on ? 1 : 0);
}

void TTableSubWindow::SwitchEditModeOn() {
    SetTableEditMode(true);
    if (!editBar_) {
        editBar_ = std::make_unique<TEditField>(this, false);
        inCell_ = std::make_unique<TEditField>(this, true);
    }
    Relayout();
    PlaceEditorsOnCurrentCell();
    cells_->InvalidateAll();
    GiveFocus(Focus::kCells);
}

int TTableSubWindow::RunCommand(int command) {
    switch (command) {
    case kCommandClearContents: ClearContents(true); return 1;
    case kCommandMergeCells: ToggleMerge(); return 1;
    case kCommandInsertCells: InsertDeleteCells(false); return 1;
    case kCommandDeleteCells: InsertDeleteCells(true); return 1;
    case kCommandRemoveSeries: RemoveSeries(); return 1;
    case kCommandInsertSeries: InsertSeries(); return 1;
    case kCommandToggleLabels: ToggleLabels(); return 1;
    case kCommandToggleSample: ToggleSample(); return 1;
    case kCommandToggleOrientation: ToggleOrientation(); return 1;
    case kCommandSelectNonEmpty: SelectAll(); return 1;
    case kCommandInsertComment: EditCellComment(); return 1;
    case kCommandDisplayFormat: ShowDisplayFormatDialog(*this); return 1;
    case kCommandSaveToDisk: SaveTableToDisk(); return 1;
    case kCommandSortAscending: SortByCurrentColumn(false); return 1;
    case kCommandSortDescending: SortByCurrentColumn(true); return 1;
    case kCommandReportTableOptions: GroupReportTableOptions(); return 1;
    case kCommandReportRowOptions: GroupReportRowOptions(); return 1;
    case kCommandCut: Cut(); return 1;
    case kCommandCopy: CopySelection(); return 1;
    case kCommandPaste: Paste(); return 1;
    case kCommandPasteSpecial: PasteSpecial(); return 1;
    default: return 0;
    }
}

void TTableSubWindow::RunSubCommand(int n) {
    switch (n) {
    case 0: ToggleMerge(); break;
    case 1: EditCellComment(); break;
    case 3: {
        const int* s = cells_->Selection();
        if (s[0] < 0) break;
        for (int c = std::max(0, s[0]); c <= s[2] && c < table_->GetColumnCount(); ++c)
            for (int r = std::max(0, s[1]); r <= s[3]; ++r) {
                const int row = cells_->DisplayRowToTableRow(r);
                if (row < table_->GetRowCount()) table_->AddCellFlagsAt(c, row, kCellMarked);
            }
        table_->MarkModified();
        break;
    }
    case 4: ShowDisplayFormatDialog(*this); break;
    case 5: SelectAll(); break;
    case 6: SaveTableToDisk(); break;
    default: break;
    }
}

void TTableSubWindow::ClearContents(bool confirm) {
    if (!cells_) return;
    const bool wasEditing = table_->GetEditMode() != 0;
    bool switchAfter = false;
    if (!EnsureEditMode("clear the contents of the highlighted cells?", &switchAfter)) return;
    if (wasEditing && confirm &&
        ShowMsgDialogFor(Owner(), "MSG_QUESTION_YN", "Are you sure you want to clear the contents of the highlighted cells?",
                         0, 0) != kIdYes)
        return;
    const int* s = cells_->Selection();
    if (s[0] < 0 && s[2] < 0) return;
    const bool group = ClassifySheet(*table_) == SheetKind::kGroup;
    {
        BusyCursorScope busy;
        const int lastColumn = std::min(s[2], table_->GetColumnCount() - 1);
        for (int c = std::max(0, s[0]); c <= lastColumn; ++c) {
            for (int r = s[3]; r >= std::max(0, s[1]); --r) {
                // A group sheet keeps its row of series names.
                if (group && r == 0) continue;
                const int row = cells_->DisplayRowToTableRow(r);
                if (row < 0 || row >= table_->GetRowCount()) continue;
                if (cells_->IsCellEmptyAt(c, r)) continue;
                table_->SetTextChars(c, row, "");
            }
        }
    }
    cells_->ForgetCellCache();
    if (switchAfter) {
        SwitchEditModeOn();
        return;
    }
    cells_->InvalidateBlock();
    PlaceEditorsOnCurrentCell();
    UpdateStaleWindows(0);
}

void TTableSubWindow::InsertDeleteCells(bool deleting) {
    if (!cells_) return;
    auto* sheet = dynamic_cast<DenseSheet*>(table_);
    const bool wasEditing = table_->GetEditMode() != 0;
    const int* s = cells_->Selection();
    if (!sheet) {
        // The spreadsheet views insert and delete observations of their
        // series; they ask their own questions.
        const int selection[4] = {s[0], cells_->DisplayRowToTableRow(s[1]), s[2], cells_->DisplayRowToTableRow(s[3])};
        if (!sheetCommands_ || sheetCommands_->InsertDeleteObs(*table_, selection, deleting ? 1 : 0) <= 0) {
            if (ErrorPending()) ShowError(Owner());
            return;
        }
        cells_->Rebuild();
        InitializeHeaders();
        if (!wasEditing && table_->GetEditMode()) SwitchEditModeOn();
        Relayout();
        PlaceEditorsOnCurrentCell();
        cells_->InvalidateAll();
        UpdateStaleWindows(0);
        return;
    }
    // Corners as the table counts them: the edit allowance past its end is
    // not part of it.
    const int selection[4] = {s[0], cells_->DisplayRowToTableRow(s[1]), std::min(s[2], table_->GetColumnCount() - 1),
                              std::min(cells_->DisplayRowToTableRow(s[3]), table_->GetRowCount() - 1)};
    if (!sheet->InsertDeleteCells(selection, deleting ? 1 : 0)) return;
    cells_->Initialize();
    InitializeHeaders();
    if (!wasEditing && table_->GetEditMode()) SwitchEditModeOn();
    Relayout();
    PlaceEditorsOnCurrentCell();
    cells_->InvalidateAll();
}

void TTableSubWindow::ToggleMerge() {
    if (!cells_) return;
    bool switchAfter = false;
    if (!EnsureEditMode("merge the highlighted cells?", &switchAfter)) return;
    const int* s = cells_->Selection();
    if (s[0] < 0) return;
    const int row = cells_->DisplayRowToTableRow(std::max(0, s[1]));
    int first = s[0], last = s[2];
    if (first == last) {
        const uint32_t flags = cells_->FlagsAt(first, s[1]);
        if ((flags & kCellMergeLeft) && (flags & kCellMergeRight)) return;
        if (flags & (kCellMergeLeft | kCellMergeRight)) cells_->MergedRunAt(first, s[1], &first, &last);
    }
    const int content = std::clamp(cells_->CurrentColumn(), first, last);
    if (first != last || (cells_->FlagsAt(first, s[1]) & kCellMergeMask)) table_->MergeCells(first, last, content, row);
    cells_->ForgetCellCache();
    if (switchAfter) SwitchEditModeOn();
    cells_->InvalidateAll();
}

void TTableSubWindow::ChooseTableFont() {
    if (!cells_) return;
    LogFont start = table_->GetTableFont();
    const int firstRow = cells_->DisplayRowToTableRow(cells_->FirstVisibleRow());
    if (table_->GetFontTable() && firstRow >= 0 && firstRow < table_->GetRowCount() && table_->GetColumnCount() > 0)
        start = table_->GetCellLogFont(0, firstRow);
    FontDialogRecord record;
    record.faceName = start.faceName;
    record.pointTenths = start.height * 10;
    record.weight = start.weight;
    record.italic = start.italic;
    record.underline = start.underline;
    record.strikeOut = start.strikeOut;
    record.minPoints = 2;
    record.maxPoints = 72;
    if (!RunFontDialog(Owner(), record)) return;
    LogFont chosen = start;
    std::strncpy(chosen.faceName, record.faceName.c_str(), sizeof chosen.faceName - 1);
    chosen.faceName[sizeof chosen.faceName - 1] = '\0';
    // The nearest whole point.
    chosen.height = (record.pointTenths + 5) / 10;
    chosen.weight = record.weight;
    chosen.italic = static_cast<uint8_t>(record.italic);
    chosen.underline = static_cast<uint8_t>(record.underline);
    chosen.strikeOut = static_cast<uint8_t>(record.strikeOut);
    ApplyFont(chosen, 63, true);
}

void TTableSubWindow::ApplyFont(const LogFont& font, int mask, bool wholeTable) {
    if (!cells_) return;
    const int* s = cells_->Selection();
    const bool complete = s[0] >= 0 && s[1] >= 0 && s[2] >= 0 && s[3] >= 0;
    if (!wholeTable && !complete) {
        SetErrorWithChars(kErrorMessageInSubject, "No cells were selected. Font will not be changed", "");
        ShowError(Owner());
        return;
    }
    const int firstRow = wholeTable ? 0 : cells_->DisplayRowToTableRow(s[1]);
    const int lastRow = wholeTable ? table_->GetRowCount() - 1 : cells_->DisplayRowToTableRow(s[3]);
    const int firstColumn = wholeTable ? 0 : s[0];
    const int lastColumn = wholeTable ? table_->GetColumnCount() - 1 : s[2];
    // The rows' pixel heights before the change: a row never shrinks.
    std::vector<int> before;
    for (int r = firstRow; r <= lastRow && r < table_->GetRowCount(); ++r)
        before.push_back(cells_->RowPos(r + 1) - cells_->RowPos(r));
    table_->SetFont(firstColumn, firstRow, lastColumn, lastRow, font, wholeTable ? 1 : 0, mask);
    if (ErrorCode() == 1) {
        ClearError();
        return;
    }
    cells_->MeasureFont();
    const int line = std::max(1, cells_->LineHeight());
    const int grid = table_->GetGridLines() ? 1 : 0;
    for (int r = firstRow; r <= lastRow && r < table_->GetRowCount(); ++r) {
        if ((r - firstRow) % 500 == 499 && PumpMessages()) break;
        int tallest = 0;
        for (int c = std::max(0, firstColumn); c <= lastColumn && c < table_->GetColumnCount(); ++c) {
            const FontTextMetrics m = metrics_.MeasureFont(cells_->FontFor(table_->GetCellLogFont(c, r)));
            tallest = std::max(tallest, m.height + m.externalLeading);
        }
        const int present = before[static_cast<size_t>(r - firstRow)];
        const int pixels = std::max(tallest, present);
        table_->SetRowHeight(r, (pixels + grid) * 10 / line);
    }
    if (ErrorCode() == 1) ClearError();
    cells_->Initialize();
    InitializeHeaders();
    Relayout();
    if (inCell_ && inCell_->IsVisible()) inCell_->FitToCell(nullptr);
    cells_->InvalidateAll();
    RepaintAll();
}

void TTableSubWindow::ApplyFillColor(CanvasColour colour) {
    const int* s = cells_->Selection();
    if (s[0] < 0) return;
    const bool whole = s[0] <= 0 && s[1] <= 0 && s[2] >= cells_->DisplayColumns() - 1 && s[3] >= cells_->DisplayRows() - 1;
    table_->SetFillColor(s[0], cells_->DisplayRowToTableRow(s[1]), s[2], cells_->DisplayRowToTableRow(s[3]), colour, whole);
    cells_->ForgetCellCache();
    cells_->InvalidateAll();
}

void TTableSubWindow::ApplyTextColor(CanvasColour colour) {
    const int* s = cells_->Selection();
    if (s[0] < 0) return;
    const bool whole = s[0] <= 0 && s[1] <= 0 && s[2] >= cells_->DisplayColumns() - 1 && s[3] >= cells_->DisplayRows() - 1;
    table_->SetTextColor(s[0], cells_->DisplayRowToTableRow(s[1]), s[2], cells_->DisplayRowToTableRow(s[3]), colour, whole);
    cells_->ForgetCellCache();
    cells_->InvalidateAll();
}

void TTableSubWindow::ApplyLines(uint32_t setMask, uint32_t clearMask, int option) {
    const int* s = cells_->Selection();
    if (s[0] < 0) return;
    table_->SetLines(s[0], cells_->DisplayRowToTableRow(s[1]), s[2], cells_->DisplayRowToTableRow(s[3]), setMask, clearMask,
                     option);
    cells_->ForgetCellCache();
    cells_->InvalidateAll();
}

void TTableSubWindow::RemoveSeries() {
    if (!cells_ || ClassifySheet(*table_) != SheetKind::kGroup) return;
    bool switchAfter = false;
    if (table_->GetEditMode()) {
        if (ShowMsgDialogFor(Owner(), "MSG_QUESTION_YN", "Are you sure you want to remove the selected series from the group?",
                             0, 0) != kIdYes)
            return;
    }
    else if (!EnsureEditMode("remove the highlighted series?", &switchAfter)) {
        return;
    }
    if (!sheetCommands_) {
        WriteStatus("not available yet");
        return;
    }
    const int* s = cells_->Selection();
    const bool transposed = sheetCommands_->IsTransposed(*table_);
    int first = transposed ? s[1] : s[0];
    const int last = transposed ? s[3] : s[2];
    // The names row (column of labels when transposed) holds no series.
    first = std::max(first, 1);
    if (last < first || !sheetCommands_->RemoveSeries(*table_, first, last)) return;
    cells_->Initialize();
    InitializeHeaders();
    const int column = std::min(s[0], std::max(0, cells_->DisplayColumns() - 1));
    cells_->SetSelectionBlock(column, s[1], column, s[3]);
    MirrorSelectionIntoHeaders();
    if (switchAfter) SwitchEditModeOn();
    cells_->InvalidateAll();
    UpdateStaleWindows(0);
}

void TTableSubWindow::InsertSeries() {
    if (!cells_ || ClassifySheet(*table_) != SheetKind::kGroup) return;
    bool switchAfter = false;
    if (!EnsureEditMode("insert series?", &switchAfter)) return;
    if (!sheetCommands_) {
        WriteStatus("not available yet");
        return;
    }
    const int* s = cells_->Selection();
    const bool transposed = sheetCommands_->IsTransposed(*table_);
    const int at = std::max(1, transposed ? s[1] : s[0]);
    const int count = std::max(1, transposed ? s[3] - s[1] + 1 : s[2] - s[0] + 1);
    if (!sheetCommands_->InsertSeries(*table_, at, count)) return;
    cells_->Initialize();
    InitializeHeaders();
    if (switchAfter) SwitchEditModeOn();
    cells_->InvalidateAll();
    UpdateStaleWindows(0);
}

void TTableSubWindow::ToggleLabels() {
    const SheetKind sheet = ClassifySheet(*table_);
    if (sheet != SheetKind::kSeries && sheet != SheetKind::kMatrix) return;
    if (!sheetCommands_ || !sheetCommands_->ToggleLabels(*table_)) {
        if (!sheetCommands_) WriteStatus("not available yet");
        return;
    }
    cells_->Rebuild();
    InitializeHeaders();
    Relayout();
    PlaceEditorsOnCurrentCell();
    GiveFocus(Focus::kCells);
    cells_->InvalidateAll();
}

void TTableSubWindow::ToggleSample() {
    if (!sheetCommands_ || !sheetCommands_->ToggleSample(*table_)) {
        if (!sheetCommands_) WriteStatus("not available yet");
        return;
    }
    table_->SetStructureChanged(2);
    Refresh();
}

void TTableSubWindow::ToggleOrientation() {
    if (!sheetCommands_ || !sheetCommands_->ToggleOrientation(*table_)) {
        if (!sheetCommands_) WriteStatus("not available yet");
        return;
    }
    DestroyChildren();
    MakeChildren();
    cells_->PlaceInitialCell(20);
    MirrorSelectionIntoHeaders();
    Relayout();
    PlaceEditorsOnCurrentCell();
    GiveFocus(Focus::kCells);
}

void TTableSubWindow::SelectAll() {
    if (cells_) cells_->SelectUsedRange();
}

void TTableSubWindow::Redraw() {
    TSubWindow::Redraw();
    // A pane just made shows the sheet as it was built for it.
    const bool fresh = justCreated_;
    justCreated_ = false;
    if (!cells_ || !sheetCommands_ || fresh) return;
    const int changed = sheetCommands_->RefreshTest(*table_, cells_->tableRows_, cells_->visibleTableRows_);
    if (changed < 0) return;
    cells_->ForgetCellCache();
    if (changed > 0) table_->SetStructureChanged(1);
    Refresh();
}

bool TTableSubWindow::TracksPageData() {
    return table_ && sheetCommands_ && sheetCommands_->EditModeOf(*table_) >= 0;
}

bool TTableSubWindow::NeedsRefresh() { return table_ && (table_->GetStructureChanged() != 0 || IsStale()); }

void TTableSubWindow::Refresh() {
    if (!cells_) return;
    const int code = table_->GetStructureChanged();
    if (code == 1 || code == 2 || code == 6) {
        cells_->Rebuild();
        if (code == 6 && cells_->CurrentRow() > 2) cells_->SetCurrent(cells_->CurrentColumn(), cells_->CurrentRow() - 1);
    }
    else if (table_->IsShapeStale()) {
        cells_->Rebuild();
    }
    InitializeHeaders();
    table_->SetStructureChanged(0);
    Relayout();
    if (Owner()) Owner()->UpdateCaption();
    cells_->InvalidateAll();
    RepaintAll();
}

// --- sorting, report options, comments and saving ---------------------------------------

void TTableSubWindow::SortByCurrentColumn(bool descending) {
    if (!cells_ || !sheetCommands_) return;
    const int* s = cells_->Selection();
    // A selection of the whole sheet sorts by the observations.
    const bool whole = s[0] <= 0 && s[1] <= 0 && s[2] >= cells_->DisplayColumns() - 1 && s[3] >= cells_->DisplayRows() - 1;
    const int column = whole ? 0 : std::max(0, cells_->CurrentColumn());
    table_->SetStructureChanged(1);
    // Tables other than the spreadsheet views keep their order.
    if (!sheetCommands_->SortByColumn(*table_, column, descending)) {
        table_->SetStructureChanged(0);
        if (ErrorPending()) ShowError(Owner());
        return;
    }
    Refresh();
}

void TTableSubWindow::SortByDialog() {
    if (!cells_ || !sheetCommands_) return;
    if (!sheetCommands_->SortByDialog(*table_)) {
        if (ErrorPending()) ShowError(Owner());
        return;
    }
    table_->SetStructureChanged(1);
    Refresh();
}

void TTableSubWindow::GroupReportTableOptions() {
    if (!cells_ || !sheetCommands_ || ClassifySheet(*table_) != SheetKind::kGroupReport) return;
    if (!sheetCommands_->ReportTableOptions(*table_)) {
        if (ErrorPending()) ShowError(Owner());
        return;
    }
    table_->SetStructureChanged(1);
    Refresh();
}

void TTableSubWindow::GroupReportRowOptions() {
    if (!cells_ || !sheetCommands_ || ClassifySheet(*table_) != SheetKind::kGroupReport) return;
    const int row = cells_->DisplayRowToTableRow(std::max(1, cells_->CurrentRow()));
    if (!sheetCommands_->ReportRowOptions(*table_, row)) {
        if (ErrorPending()) ShowError(Owner());
        return;
    }
    table_->SetStructureChanged(1);
    Refresh();
}

void TTableSubWindow::EditCellComment() {
    if (!cells_) return;
    const int* s = cells_->Selection();
    if (s[0] < 0 || s[1] < 0) return;
    int column = s[0];
    // A cell that continues a run anchored at its right end keeps the
    // comment in the run's last column.
    if (cells_->FlagsAt(column, s[1]) & kCellMergeRight) {
        int first = column, last = column;
        cells_->MergedRunAt(column, s[1], &first, &last);
        column = last;
    }
    const int row = cells_->DisplayRowToTableRow(s[1]);
    cell* view = row >= 0 && row < table_->GetRowCount() && column < table_->GetColumnCount() ? table_->GetCell(column, row)
                                                                                           : nullptr;
    if (!view || !HasDialog("TAB_CELLCOMMENT")) return;
    const char* old = view->Record().GetComment();
    CellCommentRecord comment;
    std::string& text = comment.text;
    text = old ? old : "";
    if (text.size() > 256) text.resize(256);
    if (RunDialog("TAB_CELLCOMMENT", comment) != kDialogOk) return;
    table_->SetCellComment(column, row, text.c_str());
    if (ErrorPending()) {
        ShowError(Owner());
        return;
    }
    table_->MarkModified();
    cells_->ForgetCellCache();
    cells_->InvalidateAll();
}

void TTableSubWindow::SaveTableToDisk() {
    if (!cells_) return;
    if (!HasDialog("TAB_FILESAVE")) return;
    TableFileSaveRecord record;
    TableFileSaveSettings& settings = record.settings;
    std::string name = table_->GetNameChars();
    for (char& c : name) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    if (!name.empty()) settings.path = name + ".csv";
    if (RunDialog("TAB_FILESAVE", record) != kDialogOk) return;
    static const char* const kTypes[] = {"", "TXT", "RTF", "HTML", "CSV"};
    std::vector<vstring> options;
    options.emplace_back((std::string("T=") + kTypes[std::clamp(settings.fileType, 1, 4)]).c_str());
    options.emplace_back(("S=" + std::to_string(static_cast<int>(settings.scale * 100 + 0.5))).c_str());
    options.emplace_back(("N=" + settings.naText).c_str());
    if (settings.fullPrecision) options.emplace_back("F");
    const int* s = cells_->Selection();
    if (settings.saveSelection && s[0] >= 0 && s[1] >= 0 && s[2] >= 0 && s[3] >= 0) {
        const int lastColumn = std::min(s[2], table_->GetColumnCount() - 1);
        const int lastRow = std::min(cells_->DisplayRowToTableRow(s[3]), table_->GetRowCount() - 1);
        const std::string range = std::string(ColumnLetters(s[0]).c_str()) +
                                  std::to_string(cells_->DisplayRowToTableRow(s[1]) + 1) + ":" +
                                  ColumnLetters(lastColumn).c_str() + std::to_string(lastRow + 1);
        options.emplace_back(("R=" + range).c_str());
    }
    table_->SaveToFile(options.data(), static_cast<int>(options.size()), vstring(settings.path.c_str()));
    if (ErrorPending()) ShowError(Owner());
}
