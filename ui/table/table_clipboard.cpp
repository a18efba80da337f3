// The table pane's Cut, Copy, Paste and Paste Special: the selected block
// goes to the clipboard as Rich Text and plain text through the output
// filters; delimited text comes back cell by cell, numbers and dates
// recognised, repeated over a selection that is a multiple of it.
#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/display_format.h"
#include "core/numbers/na.h"
#include "core/settings/text_settings.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/dates/clipboard_table.h"
#include "data/dates/date_picture.h"
#include "data/dates/date_text.h"
#include "output/filters/output_filter.h"
#include "output/filters/spool.h"
#include "output/table/table.h"
#include "output/table/text_grid.h"
#include "output/views/group_spreadsheet.h"
#include "platform/clipboard.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/dialog.h"
#include "ui/kit/message_box.h"
#include "ui/kit/shell_services.h"
#include "ui/kit/window_registry.h"
#include "ui/table/table_clipboard.h"
#include "ui/table/table_pane.h"

namespace {

constexpr int kCopyFormattedRadio = 870;
constexpr int kCopyUnformattedRadio = 871;
constexpr int kCopyHeaderCheck = 873;
constexpr int kPasteDelimiterCombo = 898;
constexpr int kPasteTransposeCheck = 899;
// The locale item that goes with the text: the user's default language.
constexpr uint32_t kDefaultLocale = 2048;
// Longest raw field written into a cell.
constexpr size_t kLongestField = 511;

// The combo box items of Paste Special in order, and the reader's modes.
const char* const kDelimiterItems[] = {"Auto Selection", "Tab", "Comma", "Semicolon",
                                       "1 or more Spaces", "2 or more Spaces", "None"};
// Runs parallel to kDelimiterItems: the combo's index picks the mode, so both lists must change
// together, and so must the bound of 7 in DoDataExchange.
const int kDelimiterModes[] = {kDelimitDetect, kDelimitTab, kDelimitComma, kDelimitSemicolon,
                               kDelimitBlank, kDelimitDoubleBlank, kDelimitNone};

// Asks for formatted or unformatted text and, where the template offers it, for headers. It writes
// through the options pointer it was given, which must outlive the dialog.
class CopyDialog : public TDialog {
public:
    CopyDialog(TBaseWindow* owner, const char* templateName, CopyOptions* options)
        : TDialog(owner, templateName), options_(options) {}

    bool DoDataExchange(bool save) override {
        if (!save) {
            SetControlValue(kCopyFormattedRadio, options_->unformatted ? 0 : 1);
            SetControlValue(kCopyUnformattedRadio, options_->unformatted ? 1 : 0);
            SetControlValue(kCopyHeaderCheck, options_->includeHeaders ? 1 : 0);
            return true;
        }
        // The unformatted button alone decides both fields, so they come out as opposites.
        options_->unformatted = Control(kCopyUnformattedRadio).value ? 1 : 0;
        options_->formatted = options_->unformatted ? 0 : 1;
        // A header check that is not visible counts as off, whatever value it holds.
        options_->includeHeaders = Control(kCopyHeaderCheck).visible && Control(kCopyHeaderCheck).value ? 1 : 0;
        return true;
    }

    // The two radio buttons are one group.
    void OnControlChanged(const DialogControl& control) override {
        // Only a button that was switched on clears the other. The clearing itself brings a value
        // of 0, which neither test reacts to, so the two cannot keep switching each other.
        if (control.id == kCopyFormattedRadio && control.value) SetControlValue(kCopyUnformattedRadio, 0);
        if (control.id == kCopyUnformattedRadio && control.value) SetControlValue(kCopyFormattedRadio, 0);
    }

private:
    CopyOptions* options_;
};

class TabPasteSpecialDlg : public TDialog {
public:
    TabPasteSpecialDlg(TBaseWindow* owner, PasteOptions* options) : TDialog(owner, "TAB_PASTESPECIAL"), options_(options) {}

    int OnInitDialog() override {
        const int result = TDialog::OnInitDialog();
        SetControlItems(kPasteDelimiterCombo, std::vector<std::string>(std::begin(kDelimiterItems), std::end(kDelimiterItems)));
        // Item 1 is Tab. The dialog opens on Tab without transposing, whatever the options passed
        // in say.
        SelectValue(kPasteDelimiterCombo, 1);
        SetControlValue(kPasteTransposeCheck, 0);
        return result;
    }

    bool DoDataExchange(bool save) override {
        // Nothing is loaded from the options here, since OnInitDialog has already set the
        // controls.
        if (!save) return true;
        const int item = Control(kPasteDelimiterCombo).value;
        // An index outside 0 to 6 falls back to Tab instead of reading past the mode list.
        options_->delimiterMode = item >= 0 && item < 7 ? kDelimiterModes[item] : kDelimitTab;
        options_->transpose = Control(kPasteTransposeCheck).value ? 1 : 0;
        return true;
    }

private:
    PasteOptions* options_;
};

// Kinds that open Copy with Formatted chosen: stored and dense tables,
// group reports and plain tables; spreadsheets open with Unformatted.
bool CopiesFormatted(int kind) {
    return kind == kTableKindDense || kind == kTableKindGroupReport || kind == kTableKindStored ||
           kind == kTableKindPlain;
}

// Two conditions must hold: the table is of one of three kinds, and it has something to serve as
// headers. A header row of 0 counts as present; only a negative one means none.
bool OffersHeaderChoice(Table& table) {
    const int kind = table.GetKindCode();
    if (kind != kTableKindDense && kind != kTableKindSpreadSheet && kind != kTableKindGroupReport) return false;
    return table.GetHeaderRow() >= 0 || table.GetHeaderColumnCount() > 0 || table.GetStoredSettings() > 0;
}

// The editor's selected text becomes the clipboard's text.
void PutEditorSelection(const TEditField& editor) {
    // The selection's end is exclusive: 3 and 7 copy the four characters from index 3 on.
    const size_t first = static_cast<size_t>(editor.SelectionFirst());
    const size_t count = static_cast<size_t>(editor.SelectionLast() - editor.SelectionFirst());
    platform::SetClipboardText(editor.Text().substr(first, count).c_str());
}

// "Copy Precision" opened on the choice the table's kind suggests; false
// for any answer but OK.
bool AskCopyOptions(TBaseWindow* owner, Table& table, CopyOptions* options) {
    options->unformatted = CopiesFormatted(table.GetKindCode()) ? 0 : 1;
    options->formatted = 1 - options->unformatted;
    return RunCopyDialog(owner, OffersHeaderChoice(table), *options) == 1;
}

// Runs one block through a fresh filter and spool, so the two clipboard formats share no state.
// Header, table and trailer must be written in this order to make a whole document.
std::string RenderBlock(int filterKind, Table& table, const TableWriteRequest& request) {
    std::unique_ptr<OutputFilter> filter(CreateOutputFilter(filterKind));
    RamSpool spool(2000);
    filter->WriteHeader(spool);
    filter->WriteTable(spool, table, request);
    filter->WriteTrailer(spool);
    // The document in memory ends with its NUL, which the item leaves out.
    int length = spool.Length();
    while (length > 0 && spool.Bytes()[length - 1] == '\0') --length;
    // The bytes belong to the spool, which ends with this function, so they are copied into the
    // string.
    return std::string(spool.Bytes(), static_cast<size_t>(length));
}

// The kind a reader's column profile decided: 3 date, 2 number, 1 text.
int DetectedKind(const ColumnProfile& profile) {
    // Any type other than date or text counts as a number.
    if (profile.type == kColumnDate) return 3;
    if (profile.type == kColumnText) return 1;
    return 2;
}

// Turns a raw field into the text to store for its kind. A field that does not read as its
// column's number or date gives empty text, so "abc" in a number column is not carried over.
// Without a profile the readers get default settings.
std::string FieldText(const std::string& field, int kind, const ColumnProfile* profile) {
    if (kind == 2) {
        double value = NA;
        if (!ReadColumnNumber(field.c_str(), static_cast<int>(field.size()), profile ? profile->numberSetting : 0x8000,
                              &value) ||
            !std::isfinite(value))
            return std::string();
        // The cell receives the value written anew in the general format, not the characters the
        // source used for it.
        DisplayFormat general;
        general.word = DisplayFormat::kModeGeneral;
        return FormatByDisplayFormat(value, general, true);
    }
    if (kind == 3) {
        DateValue date;
        if (!ParseDate(&date, field.c_str(), static_cast<int>(field.size()), nullptr, true, false, nullptr,
                       profile ? profile->flags : 0))
            return std::string();
        char buffer[64];
        int written = 0;
        // The day before the month under the European date option, as
        // the series that takes the text reads it.
        const bool dayFirst = EuropeanDates();
        // The year leads in both pictures and only day and month change places: 2 March 2024
        // begins 2024-02-03 with the day first and 2024-03-02 otherwise. The order must match the
        // one used when the text is read back, or the two would be swapped.
        const char* picture = dayFirst ? "YYYY-DD-MM HH:MI:SS.SSS" : "YYYY-MM-DD HH:MI:SS.SSS";
        if (!FormatDate(date, picture, buffer, sizeof buffer, &written, nullptr, false))
            return std::string();
        return std::string(buffer, static_cast<size_t>(written));
    }
    // Only plain text is cut to the limit; numbers and dates are read from the whole field above.
    return field.size() > kLongestField ? field.substr(0, kLongestField) : field;
}

}  // namespace

// The header choice selects the template, and CopyDialog works with either one because it tests
// whether the check is visible.
int RunCopyDialog(TBaseWindow* owner, bool headerChoice, CopyOptions& options) {
    return RunDialogOnCopy(options, [&](CopyOptions* edited) {
        return new CopyDialog(owner, headerChoice ? "TAB_COPYFMT_HDR" : "TAB_COPYFORMAT", edited);
    });
}

int RunPasteSpecialDialog(TBaseWindow* owner, PasteOptions& options) {
    return RunDialogOnCopy(options, [&](PasteOptions* edited) { return new TabPasteSpecialDlg(owner, edited); });
}

// --- the pane's commands ------------------------------------------------------------------------

TEditField* TTableSubWindow::EditingEditor() const {
    // Decides whether a command means text being edited or the block of cells: Cut, CopySelection
    // and PasteClipboard all ask here. The in-cell editor comes before the edit bar, which counts
    // only in caret mode. Null means the cells; the pane keeps ownership of the editor.
    if (inCell_ && inCell_->IsVisible()) return inCell_.get();
    if (editBar_ && editBar_->CaretMode()) return editBar_.get();
    return nullptr;
}

void TTableSubWindow::CopySelection() {
    // An error left from earlier is shown first, because CopyBlockToClipboard would take it for a
    // failure of its own.
    if (ErrorPending()) {
        ShowError(Owner());
        return;
    }
    if (!cells_) return;
    // The selection is first column, first row, last column, last row; a negative first column
    // means there is none.
    const int* s = cells_->Selection();
    if (s[0] < 0) {
        WriteStatus("Nothing has been selected");
        ShellBeep();
        return;
    }
    if (TEditField* editor = EditingEditor()) {
        PutEditorSelection(*editor);
        return;
    }
    // Text still being typed must reach the table before the block is rendered from it. This
    // happens ahead of the dialog, so cancelling the copy does not take the entry back.
    CommitPendingEdit();
    CopyOptions options;
    if (!AskCopyOptions(Owner(), *table_, &options)) return;
    CopyBlockToClipboard(options);
}

// Returns 1 once the text is on the clipboard and 0 otherwise; Cut clears the cells only on 1. The
// caller must have checked that there is a grid and a selection.
int TTableSubWindow::CopyBlockToClipboard(const CopyOptions& options) {
    const int* s = cells_->Selection();
    // The selection may reach past the table, so both directions are clipped. Columns 2 to 9 of a
    // five-column table end at 4, which makes a count of 3.
    const int lastColumn = std::min(s[2], table_->GetColumnCount() - 1);
    const int firstRow = cells_->DisplayRowToTableRow(std::max(0, s[1]));
    int rowCount = 0;
    // Selected display rows that map beyond the table's last row are not counted.
    for (int r = std::max(0, s[1]); r <= s[3]; ++r)
        if (cells_->DisplayRowToTableRow(r) < table_->GetRowCount()) ++rowCount;
    TableWriteRequest request;
    request.firstRow = firstRow;
    request.rowCount = rowCount;
    request.firstColumn = std::max(0, s[0]);
    // A block wholly to the right of the table gives 0 columns, not a negative count.
    request.columnCount = std::max(0, lastColumn - request.firstColumn + 1);
    request.fullPrecision = options.unformatted;
    request.writeStyleTables = 1;
    request.useScale = 0;
    request.scale = 1.0;
    request.naText = nullptr;
    request.includeHeaders = options.includeHeaders;
    // Both forms are rendered before the clipboard is touched, so an error while rendering leaves
    // its old contents in place.
    const std::string rtf = RenderBlock(kFilterRtf, *table_, request);
    const std::string text = RenderBlock(kFilterText, *table_, request);
    if (ErrorPending() || !platform::SetClipboardText(text.c_str())) {
        if (ErrorPending()) ShowError(Owner());
        return 0;
    }
    std::unique_ptr<OutputFilter> rtfFilter(CreateOutputFilter(kFilterRtf));
    (void)rtfFilter->GetClipboardFormat();
    platform::AddClipboardNamedFormat("Rich Text Format", rtf);
    platform::AddClipboardLocale(kDefaultLocale);
    return 1;
}

void TTableSubWindow::Cut() {
    if (TEditField* editor = EditingEditor()) {
        // With nothing selected, the Backspace below would delete the character before the caret.
        if (editor->SelectionFirst() == editor->SelectionLast()) return;
        // The text must be copied before the Backspace, which removes it from the editor.
        PutEditorSelection(*editor);
        constexpr int kBackspace = 8;
        editor->Char(kBackspace);
        return;
    }
    if (!cells_ || cells_->Selection()[0] < 0) {
        // CopySelection is called for its message: it finds the same missing selection and reports
        // it.
        CopySelection();
        return;
    }
    CommitPendingEdit();
    CopyOptions options;
    if (!AskCopyOptions(Owner(), *table_, &options)) return;
    // A failed copy must stop here, or the cells would be cleared with their contents saved
    // nowhere.
    if (!CopyBlockToClipboard(options)) return;
    ClearContents(false);
}

// Pastes into an open editor as typed characters, otherwise into the cells. For the cells it reads
// the whole text into lines, checks the shape, asks its questions and only then writes, so each
// refusal before the write loop leaves the cells as they were.
void TTableSubWindow::PasteClipboard(bool special) {
    if (!cells_) return;
    if (TEditField* editor = EditingEditor()) {
        // Line breaks are dropped, so two lines holding 12 and 34 arrive as 1234. The cast keeps
        // bytes above 127 from turning into negative key codes.
        for (char c : platform::GetClipboardText())
            if (c != '\r' && c != '\n') editor->Char(static_cast<unsigned char>(c));
        return;
    }
    if (!editBar_) {
        SetError(kErrorWindowNotEditable);
        ShowError(Owner());
        return;
    }
    const int* s = cells_->Selection();
    if (s[0] < 0 || s[1] < 0) {
        WriteStatus("You must select the upper-left corner of the paste area");
        return;
    }
    const bool hasText = platform::ClipboardHasText() && !platform::GetClipboardText().empty();
    const bool hasCsv = platform::ClipboardHasNamedFormat("CSV");
    if (!hasText && !hasCsv) {
        SetError(kErrorClipboardUnusable);
        return;
    }
    // Text wins when both are present; CSV data is used only when there is no text.
    const std::string data = hasText ? platform::GetClipboardText() : platform::GetClipboardNamedFormat("CSV");
    // Plain text splits at tabs alone by default, so commas and spaces stay inside a field. CSV
    // data has its delimiter detected.
    int mode = hasText ? kDelimitTab : kDelimitDetect;
    // Must follow the default above and precede Paste Special: a label table takes undivided lines
    // from either source, unless the user picks a delimiter.
    if (table_->GetKindCode() == kTableKindLabel) mode = kDelimitNone;
    auto* group = dynamic_cast<GroupSpreadSheet*>(table_);
    bool transposed = group && sheetCommands_ && sheetCommands_->IsTransposed(*table_);
    if (group && group->Transposed()) transposed = true;
    if (special) {
        PasteOptions options;
        if (RunPasteSpecialDialog(Owner(), options) != 1) return;
        mode = options.delimiterMode;
        // The option turns the current direction around, so on a transposed group sheet it brings
        // the lines back to rows.
        if (options.transpose) transposed = !transposed;
    }
    // s points at the grid's own selection. The copy fixes the target, so that a selection changed
    // during the paste does not move it.
    const int selection[4] = {std::max(0, s[0]), std::max(0, s[1]), s[2], s[3]};
    BusyCursorScope busy;
    ClipboardTable reader;
    if (!reader.Open(data.data(), static_cast<int>(data.size()), !hasText)) {
        SetError(kErrorClipboardUnusable);
        return;
    }
    if (mode == kDelimitDetect) mode = reader.DetectDelimiter();
    reader.SetDelimiters(mode);
    // True when the paste starts where a group sheet keeps its series names: row 0, or column 0
    // when transposed.
    const bool onNamesRow = group && (transposed ? selection[0] == 0 : selection[1] == 0);
    reader.DetectLayout(onNamesRow ? 2 : 0, 0x7FFFFFFF, 0.95);
    reader.Reset();
    // The delimiters are set again after Reset, so that the fields read below are split just as
    // they were for the layout detection.
    reader.SetDelimiters(mode);
    std::vector<std::vector<std::string>> lines;
    do {
        std::vector<std::string> fields;
        int length = 0;
        while (const char* field = reader.NextField(&length)) fields.emplace_back(field, static_cast<size_t>(length));
        // A line that yields no fields is kept as an empty one, which holds the later lines in
        // place. Only such lines at the very end are dropped, so they do not enlarge the paste.
        lines.push_back(std::move(fields));
    } while (reader.NextLine());
    while (!lines.empty() && lines.back().empty()) lines.pop_back();
    size_t widest = 0;
    for (const auto& line : lines) widest = std::max(widest, line.size());
    // Three lines of at most two fields make 3 rows by 2 columns, or 2 by 3 when transposed. The
    // minimum of 1 also keeps the remainders below from dividing by zero.
    const int dataRows = std::max(1, static_cast<int>(transposed ? widest : lines.size()));
    const int dataColumns = std::max(1, static_cast<int>(transposed ? lines.size() : widest));

    // The shape: one cell pastes once; a block must hold whole copies.
    int repeatDown = 1, repeatAcross = 1;
    // A single cell only marks the upper-left corner, and the data may run beyond it; a larger
    // block sets the exact area to fill.
    const bool singleCell = selection[0] == selection[2] && selection[1] == selection[3];
    if (!singleCell) {
        const int height = selection[3] - selection[1] + 1, width = selection[2] - selection[0] + 1;
        // Data of 3 rows by 2 columns fits a block of 6 by 4 as two copies down and two across; a
        // block 5 rows high is refused.
        if (height % dataRows != 0 || width % dataColumns != 0) {
            SetError(kErrorPasteShape);
            ShowError(Owner());
            return;
        }
        repeatDown = height / dataRows;
        repeatAcross = width / dataColumns;
        if ((repeatDown > 1 || repeatAcross > 1) &&
            ShowMsgDialogFor(Owner(), "MSG_QUESTION_YN",
                             "Paste area is larger than the copy area; the data will be repeated. This cannot be "
                             "undone, would you like to continue?",
                             0, 0) != kIdYes)
            return;
    }
    if (group && !hasCsv) {
        // A group sheet sizes the paste from the text itself before it
        // makes new series.
        int textRows = 0, textColumns = 0;
        CountTextGrid(data.c_str(), static_cast<int>(data.size()), &textRows, &textColumns);
        const int pastedColumns = std::max(textColumns, 1) * repeatAcross;
        const int pastedRows = std::max(textRows, 1) * repeatDown;
        // A refusal ends the paste before any cell is written.
        if (!group->ConfirmPaste(selection[0], selection[1], transposed ? pastedRows : pastedColumns,
                                 transposed ? pastedColumns : pastedRows))
            return;
    }
    // All four loops stop at the first pending error; the cells written up to then keep their new
    // contents.
    for (int down = 0; down < repeatDown && !ErrorPending(); ++down) {
        for (int i = 0; i < dataRows && !ErrorPending(); ++i) {
            const int displayRow = selection[1] + down * dataRows + i;
            // Each display row is mapped by itself, since neighbouring rows on screen need not be
            // neighbours in the table.
            const int row = cells_->DisplayRowToTableRow(displayRow);
            for (int across = 0; across < repeatAcross && !ErrorPending(); ++across) {
                for (int j = 0; j < dataColumns && !ErrorPending(); ++j) {
                    const int column = selection[0] + across * dataColumns + j;
                    const size_t line = static_cast<size_t>(transposed ? j : i);
                    const size_t fieldIndex = static_cast<size_t>(transposed ? i : j);
                    // A line shorter than the widest one gives empty text for its missing fields,
                    // so every cell of the area is still written.
                    const std::string field =
                        line < lines.size() && fieldIndex < lines[line].size() ? lines[line][fieldIndex] : std::string();
                    // Profiles belong to the fields of the source, so the index is the field's
                    // place in its line even when the paste is transposed.
                    const int sourceSeries = static_cast<int>(fieldIndex);
                    const ColumnProfile* profile =
                        sourceSeries < reader.SeriesCount() ? &reader.Profile(sourceSeries) : nullptr;
                    // This asks how the sheet itself lies, not how the data is turned: on a
                    // transposed group sheet a series runs along a row, so the row stands in for
                    // the column. The transposed flag would be wrong here, as the Paste Special
                    // option may have flipped it.
                    const int targetAlong = group && group->Transposed() ? row : column;
                    // A target whose column kind is not 0 takes text whatever was detected, and so
                    // does a field without a profile.
                    int kind = table_->GetColumnKind(targetAlong) != 0 ? 1 : (profile ? DetectedKind(*profile) : 1);
                    const bool namesRow = group && (group->Transposed() ? column == 0 : row == 0);
                    // Series names go in exactly as they were read; FieldText could rewrite a name
                    // that looks like a number or a date.
                    const std::string text = namesRow ? field : FieldText(field, kind, profile);
                    table_->SetTextCharsAlias(column, row, text.c_str(), kind);
                }
            }
        }
    }
    // The paste may have changed the table's size and headers, so the grid is set up again and its
    // cached cells dropped before the new layout and repaint. This also runs after an error in the
    // loops, to show the cells already written.
    cells_->Initialize();
    InitializeHeaders();
    cells_->ForgetCellCache();
    UpdateStaleWindows(0);
    Relayout();
    GiveFocus(Focus::kCells);
    cells_->InvalidateAll();
    PlaceEditorsOnCurrentCell();
    // Comes after the editors are placed, so that the bar does not count as edited by the user and
    // its text is not taken for a pending entry.
    if (editBar_) editBar_->SetModified(false);
}
