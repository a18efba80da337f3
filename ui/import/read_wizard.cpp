// The read wizard of text tables: its pages, their controls and what they
// set in the TextReadSpec, and the preview refresh after each change (the
// pages' templates are templates/read_wizard.dlg).
#include "ui/import/read_wizard.h"

#include <algorithm>
#include <cstdlib>
#include <strings.h>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/vstring.h"
#include "import/dset/dset.h"
#include "import/sheet_range.h"
#include "import/text_read_preview.h"
#include "import/text_read_spec.h"
#include "ui/kit/message_box.h"

namespace {

// A count edit's value: -1 when it is empty or no number.
int CountOf(const std::string& text) {
    // Blanks around the number are accepted, anything else is not: " 12 " gives 12, while "12a"
    // and "" give -1. A typed "-3" comes back as -3, so callers test for a value below zero rather
    // than for -1.
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return -1;
    char* end = nullptr;
    const long value = std::strtol(text.c_str() + first, &end, 10);
    while (end && *end == ' ') ++end;
    return end && *end == 0 ? static_cast<int>(value) : -1;
}

}  // namespace

// --- the options dialog ----------------------------------------------------------------------

AsciiOptionDialog::AsciiOptionDialog(TBaseWindow* owner, Values& values)
    : TDialog(owner, "IO_ASCII_OPTIONS"), values_(values) {}

// Fills the controls from the caller's values. The comment text is cut to 39 characters here and
// again on saving, the same limit the edit has.
int AsciiOptionDialog::OnInitDialog() {
    TDialog::OnInitDialog();
    SetCaption("Options");
    SetControlTextLimit(kOptCommentText, 39);
    SetControlValue(kOptIgnoreEmpty, values_.skipEmptyLines != 0);
    SetControlValue(kOptRemoveComments, values_.commentGiven != 0);
    SetControlText(kOptCommentText, values_.commentText.substr(0, 39));
    EnableControl(kOptCommentText, values_.commentGiven != 0);
    SetControlText(kOptTabSize, std::to_string(values_.tabWidth));
    return 1;
}

// Switching comments off also empties their text, so nothing stale shows behind the disabled edit.
void AsciiOptionDialog::OnControlChanged(const DialogControl& control) {
    if (control.id != kOptRemoveComments) return;
    EnableControl(kOptCommentText, control.value);
    if (!control.value) SetControlText(kOptCommentText, "");
}

// Copies the controls into the caller's values on saving alone; the other direction is done by
// OnInitDialog.
bool AsciiOptionDialog::DoDataExchange(bool save) {
    if (!save) return true;
    values_.skipEmptyLines = Control(kOptIgnoreEmpty).value ? 1 : 0;
    values_.commentGiven = Control(kOptRemoveComments).value ? 1 : 0;
    // Without comment removal the text is stored empty, whatever the edit holds.
    values_.commentText = values_.commentGiven ? ControlText(kOptCommentText).substr(0, 39) : "";
    values_.tabWidth = CountOf(ControlText(kOptTabSize));
    return true;
}

// --- the page base ------------------------------------------------------------------------

AsciiDlgPage::AsciiDlgPage(TPropertySheet* sheet, const char* templateName, const char* title, TextReadSpec& spec,
                           TextReadPreview& preview)
    : TPropertyPage(sheet, templateName), spec_(spec), preview_(preview), title_(title) {}

int AsciiDlgPage::OnInitDialog() {
    TPropertyPage::OnInitDialog();
    SetCaption(title_);
    SetControlText(kWizTitle, title_);
    return 1;
}

// Shows the message and returns false, so a Validate can name the bad item and fail in one
// statement.
bool AsciiDlgPage::Refuse(const char* item) {
    SetErrorWithChars(kErrorInvalidValueFor, "", item);
    ShowError();
    return false;
}

// The common path of every preview change: choose the read flags, validate, read, then fill the
// list and its companions. False means that the list was not refilled, either because a read is
// running, the input was refused or the read failed. Pages use this to decide whether they may go
// on.
bool AsciiDlgPage::RefreshPreview(bool /*toTop*/) {
    if (preview_.GetState() == TextReadPreview::kReading) return false;
    // This refresh covers whatever edit was waiting, so the timer need not run another.
    timerPending_ = false;
    // The low byte goes to the reader. The mask drops kEditBreaks (256), which concerns the list's
    // drawing alone.
    int flags = PreviewFlags() & 0xFF;
    if (spec_.formatCode == kDsFormatText || spec_.formatCode == kDsFormatBinary) {
        // Binary records show as bytes; a C scanf format converts its own
        // fields; every other field is shown as its text.
        flags &= ~kTextReadRawFields;
        if (spec_.binary) flags |= kTextReadBinaryDisplay;
        else if (!(spec_.fieldType == 2 && spec_.formatKind == 2)) flags |= kTextReadRawFields;
    } else {
        flags |= kTextReadRawFields;
    }
    // Checked before the read, so a refused count leaves the last good preview on display.
    if (!Validate()) return false;
    preview_.Refresh(spec_, flags, 100);
    ++refreshes_;
    // The old list stays as it was, since its items and display_ are updated only after this
    // point.
    if (ErrorPending()) {
        ShowError();
        return false;
    }
    std::vector<std::string> rows;
    // The mask 3 is kWholeLines | kRawNames, the same test as in Fill. Both must skip the same
    // rows, because ItemPicture draws item n from row n of display_.
    const int skipped = (PreviewFlags() & 3) ? 0 : preview_.HeaderRows();
    for (int row = skipped; row < preview_.HeaderRows() + preview_.Rows(); ++row) {
        std::string line;
        for (int column = 0; column < preview_.Columns(); ++column) {
            const char* cell = preview_.CellText(row, column);
            // Cells are joined by a blank, and a missing cell adds empty text so that the columns
            // after it keep their order.
            line += (column ? " " : "") + std::string(cell ? cell : "");
        }
        rows.push_back(line);
    }
    SetControlItems(kWizPreview, rows);
    // Fill comes before RepaintAuxiliary: the fixed-width page then lays its own breaks over the
    // totals that Fill has just set.
    display_.Fill(preview_, PreviewFlags());
    RepaintAuxiliary();
    return true;
}

// Draws one list row or the header strip into picture_. The page owns that single picture and the
// next drawing call replaces it, so a caller must finish with the pointer before asking again. A
// null result means there is no such row or control.
platform::DeviceContext* AsciiDlgPage::ItemPicture(int controlId, int item) const {
    auto& display = const_cast<AsciiDisplayList&>(display_);
    const int rowHeight = display.CharHeight();
    // As wide as every column of the preview and a character beyond, when
    // that is wider than the list: the list scrolls across to the rest.
    const std::vector<int> edges = display.ColumnEdges(const_cast<TextReadPreview&>(preview_));
    const int whole = edges.empty() ? 0 : (edges.back() + 1) * display.CharWidth();
    // At least one pixel wide, so an empty preview in an unsized control still gives a valid image
    // size.
    const int width = std::max({Control(kWizPreview).rect.Width(), whole, 1});
    if (controlId == kWizPreview) {
        if (item < 0 || item >= display.ShownRows()) return nullptr;
        picture_ = platform::DeviceContext::CreateImage(width, rowHeight, 96);
        display.DrawRow(*picture_, preview_, item, SelectedColumn());
    } else if (controlId == kWizColumnHeader && HasControl(kWizColumnHeader)) {
        // Half a row higher than a list row, which gives the names a margin above and below.
        picture_ = platform::DeviceContext::CreateImage(width, rowHeight + rowHeight / 2, 96);
        DrawAsciiColumnHeader(*picture_, display, preview_, SelectedColumn());
    } else {
        return nullptr;
    }
    return picture_.get();
}

void AsciiDlgPage::ClickStrip(int controlId, int x, int) {
    if (controlId == kWizColumnHeader) ClickColumnHeader(x);
}

// Spin buttons and choices refresh at once. Typing only marks a refresh as waiting, so several
// keystrokes before the timer fires cost one read, and a half-typed number isn't refused at each
// key.
void AsciiDlgPage::RequestRefresh(bool fromSpin) {
    if (fromSpin) {
        RefreshPreview(false);
        return;
    }
    timerPending_ = true;
}

void AsciiDlgPage::FireTimer() {
    if (!timerPending_) return;
    // Cleared first, so the same request cannot be run twice.
    timerPending_ = false;
    RefreshPreview(false);
}

bool AsciiDlgPage::OnCommand(int id) {
    // The cast requires that these pages are placed in no sheet but an AsciiReadDialog.
    auto* wizard = static_cast<AsciiReadDialog*>(Sheet());
    switch (id) {
        case kWizNext: wizard->Next(); return true;
        // Back and Finish drop a refresh still waiting for the timer, since the page is about to
        // be left.
        case kWizBack: timerPending_ = false; wizard->Back(); return true;
        case kWizFinish: timerPending_ = false; wizard->Finish(); return true;
        default: return TPropertyPage::OnCommand(id);
    }
}

// --- first page ---------------------------------------------------------------------------

AsciiDlgPage1::AsciiDlgPage1(TPropertySheet* sheet, TextReadSpec& spec, TextReadPreview& preview)
    : AsciiDlgPage(sheet, "IO_ASCII_PAGE1", "ASCII Read - Step 1 of 3", spec, preview) {}

int AsciiDlgPage1::OnInitDialog() {
    AsciiDlgPage::OnInitDialog();
    ShowRecordType();
    ShowRowOptions(false);
    return 1;
}

// The row options and the instructions with their button take turns: exactly one of the two groups
// is visible.
void AsciiDlgPage1::ShowRowOptions(bool shown) {
    rowOptionsShown_ = shown;
    // The casts give every entry the type int, which the list needs because it mixes a plain
    // number with the enumerators.
    for (int id : {103, static_cast<int>(kWizLinesRadio), static_cast<int>(kWizCharsRadio),
                   static_cast<int>(kWizValuesRadio), static_cast<int>(kWizLinesLabel),
                   static_cast<int>(kWizCharsLabel), static_cast<int>(kWizValuesLabel),
                   static_cast<int>(kWizLinesCount), static_cast<int>(kWizCharsCount),
                   static_cast<int>(kWizValuesCount), static_cast<int>(kWizAdvanced)})
        ShowControl(id, shown ? kShowShow : kShowHide);
    ShowControl(kWizInstructions, shown ? kShowHide : kShowShow);
    ShowControl(kWizShowRowOptions, shown ? kShowHide : kShowShow);
}

// The dialog edits a copy of the four settings, so closing it with anything but OK leaves the spec
// as it was and reads nothing.
void AsciiDlgPage1::RunAdvanced() {
    AsciiOptionDialog::Values values;
    values.commentText = spec_.commentText.c_str();
    values.commentGiven = spec_.commentGiven;
    values.skipEmptyLines = spec_.skipEmptyLines;
    values.tabWidth = spec_.tabWidth;
    if (RunModalDialog(new AsciiOptionDialog(Sheet()->Owner(), values), 1) != kIdOk) return;
    spec_.commentText.AssignFromChars(values.commentText.c_str());
    spec_.commentGiven = values.commentGiven;
    spec_.skipEmptyLines = values.skipEmptyLines;
    spec_.tabWidth = values.tabWidth;
    RequestRefresh(true);
}

// Sets all controls of the page from the spec, so it is called after any change that affects more
// than the control touched.
void AsciiDlgPage1::ShowRecordType() {
    // Any field type other than 1 and 2 shows as delimited.
    SetControlValue(kWizDelimitedRadio, spec_.fieldType != 1 && spec_.fieldType != 2);
    SetControlValue(kWizFixedRadio, spec_.fieldType == 1);
    SetControlValue(kWizFormatRadio, spec_.fieldType == 2);
    SetControlValue(kWizLinesRadio, spec_.recordType == 0);
    SetControlValue(kWizCharsRadio, spec_.recordType == 1);
    SetControlValue(kWizValuesRadio, spec_.recordType == 2);
    // Just the count of the chosen record type can be edited; the other two keep their numbers for
    // a later change of mind.
    EnableControl(kWizLinesCount, spec_.recordType == 0);
    EnableControl(kWizCharsCount, spec_.recordType == 1);
    EnableControl(kWizValuesCount, spec_.recordType == 2);
    // RefreshPreview turns fixed columns into delimited ones for record type 2, so the choice
    // isn't offered there.
    EnableControl(kWizFixedRadio, spec_.recordType != 2);
    SetControlText(kWizSkipLabel, spec_.recordType == 0 ? "Skip lines:" : "Skip bytes:");
    SetControlText(kWizLinesCount, std::to_string(spec_.linesPerRecord));
    SetControlText(kWizCharsCount, std::to_string(spec_.recordLength));
    SetControlText(kWizValuesCount, std::to_string(spec_.fieldsPerRecord));
    SetControlText(kWizSkipEdit, std::to_string(spec_.SkipCount()));
}

// The first page has nothing to go back to, and Finish waits until a second page has been reached.
bool AsciiDlgPage1::OnSetActive() {
    EnableControl(kWizBack, 0);
    EnableControl(kWizFinish, 0);
    RefreshPreview(true);
    return true;
}

// A format or binary read shows whole lines here (3 is kWholeLines | kRawNames), because the
// fields are not cut until a later page. Otherwise the columns show with their raw names (2).
int AsciiDlgPage1::PreviewFlags() const { return spec_.fieldType == 2 || spec_.binary ? 3 : 2; }

bool AsciiDlgPage1::RefreshPreview(bool toTop) {
    // Streamed records are never cut in fixed columns.
    if (spec_.recordType == 2 && spec_.fieldType == 1) spec_.fieldType = 0;
    const bool done = AsciiDlgPage::RefreshPreview(toTop);
    // The refresh may have detected another count, so the edit is set from the spec again, and
    // only after success; a refused entry stays as typed.
    if (done) SetControlText(kWizSkipEdit, std::to_string(spec_.SkipCount()));
    return done;
}

// Checks the count that the chosen record type uses. A bad number left in one of the other two
// doesn't block the page. Zero passes.
bool AsciiDlgPage1::Validate() {
    if (spec_.SkipCount() < 0) return Refuse("Skip lines.");
    if (spec_.recordType == 0 && spec_.linesPerRecord < 0) return Refuse("Lines per observation.");
    if (spec_.recordType == 1 && spec_.recordLength < 0) return Refuse("Chars per observation.");
    if (spec_.recordType == 2 && spec_.fieldsPerRecord < 0) return Refuse("Values per observation.");
    return true;
}

bool AsciiDlgPage1::OnCommand(int id) {
    if (id == kWizShowRowOptions) {
        ShowRowOptions(true);
        return true;
    }
    if (id == kWizAdvanced) {
        RunAdvanced();
        return true;
    }
    if (id == kWizSkipUp || id == kWizSkipDown) {
        // A refused entry of -1 counts as 0 first, so up gives 1 and down gives 0.
        const int value = std::max(0, std::max(spec_.SkipCount(), 0) + (id == kWizSkipUp ? 1 : -1));
        SetControlText(kWizSkipEdit, std::to_string(value));
        spec_.SkipCount() = value;
        // The skip count is now the user's and is kept, while the header count is released for
        // detection, since other lines now come first.
        spec_.SkipGiven() = 1;
        spec_.HeaderGiven() = 0;
        // Fixed widths were found on the lines read before, so they are detected again too.
        if (spec_.fieldType == 1) spec_.widthsGiven = 0;
        RequestRefresh(true);
        return true;
    }
    return AsciiDlgPage::OnCommand(id);
}

void AsciiDlgPage1::OnControlChanged(const DialogControl& control) {
    auto clearDetection = [this]() {
        // The library detects these anew.
        spec_.delimiterGiven = 0;
        spec_.widthsGiven = 0;
        for (auto& set : spec_.skip) set.given = 0;
        for (auto& set : spec_.header) set.given = 0;
    };
    switch (control.id) {
        case kWizDelimitedRadio:
        case kWizFixedRadio:
        case kWizFormatRadio:
            // Relies on the three radio ids being consecutive in this order: delimited 0, fixed 1,
            // format 2.
            if (control.value) spec_.fieldType = control.id - kWizDelimitedRadio;
            ShowRecordType();
            RequestRefresh(true);
            break;
        case kWizLinesRadio:
        case kWizCharsRadio:
        case kWizValuesRadio:
            // A change of choice also reports the radio that went off; acting on that one would
            // store the wrong type.
            if (!control.value) break;
            spec_.recordType = control.id - kWizLinesRadio;
            clearDetection();
            ShowRecordType();
            RequestRefresh(true);
            break;
        case kWizLinesCount:
        case kWizCharsCount:
            (control.id == kWizLinesCount ? spec_.linesPerRecord : spec_.recordLength) = CountOf(control.text);
            // Another record length shifts every field, so delimiter, widths, skip and header
            // counts found earlier no longer hold.
            clearDetection();
            RequestRefresh(false);
            break;
        case kWizValuesCount:
            // Unlike the other two counts, this one keeps what was detected.
            spec_.fieldsPerRecord = CountOf(control.text);
            RequestRefresh(false);
            break;
        case kWizSkipEdit:
            // An edit emptied while typing stores -1, which Validate refuses if it is still there
            // when the timer fires.
            spec_.SkipCount() = CountOf(control.text);
            spec_.SkipGiven() = 1;
            spec_.HeaderGiven() = 0;
            if (spec_.fieldType == 1) spec_.widthsGiven = 0;
            RequestRefresh(false);
            break;
        default: break;
    }
}

// --- delimited page ----------------------------------------------------------------------

AsciiDlgPageDelimited::AsciiDlgPageDelimited(TPropertySheet* sheet, TextReadSpec& spec, TextReadPreview& preview)
    : AsciiDlgPage(sheet, "IO_ASCII_PAGE2_DELIM", "ASCII Read - Step 2 of 3", spec, preview) {}

int AsciiDlgPageDelimited::OnInitDialog() {
    AsciiDlgPage::OnInitDialog();
    // The order of the entries is the meaning of delimiterKind 0 to 5, and that of the quote list
    // the meaning of quotes 0 to 2. Reordering either would change what is read.
    SetControlItems(kWizStandardList, {"single comma", "single tab", "1 or more spaces", "2 or more spaces",
                                       "1 or more spaces or tabs", "2 or more spaces or tabs"});
    SetControlItems(kWizQuoteList, {"'", "\"", "either"});
    SetControlTextLimit(kWizCustomEdit, 39);
    SetControlText(kWizCustomEdit, spec_.customDelimiters.c_str());
    ShowChoices();
    return 1;
}

// Brings the controls into line with the spec. The standard list and the custom controls exclude
// each other, and the quote list is enabled while quoting is on.
void AsciiDlgPageDelimited::ShowChoices() {
    SetControlValue(kWizStandardRadio, !spec_.customDelimiter);
    SetControlValue(kWizCustomRadio, spec_.customDelimiter);
    EnableControl(kWizStandardList, !spec_.customDelimiter);
    EnableControl(kWizCustomEdit, spec_.customDelimiter);
    EnableControl(kWizMultipleAsOne, spec_.customDelimiter);
    // A kind outside 0 to 5 shows as the first entry, without changing the spec.
    SetControlValue(kWizStandardList, spec_.delimiterKind >= 0 && spec_.delimiterKind <= 5 ? spec_.delimiterKind : 0);
    SetControlValue(kWizMultipleAsOne, spec_.multipleAsOne);
    SetControlValue(kWizKeepQuoted, spec_.quotes != 3);
    EnableControl(kWizQuoteList, spec_.quotes != 3);
    EnableControl(kWizQuoteLabel, spec_.quotes != 3);
    // A value of 3 means no quotes and has no list entry. The list keeps its last choice then,
    // which is taken up again when quoting is switched back on.
    if (spec_.quotes != 3) SetControlValue(kWizQuoteList, spec_.quotes);
}

bool AsciiDlgPageDelimited::OnSetActive() {
    EnableControl(kWizBack, 1);
    EnableControl(kWizFinish, 1);
    RefreshPreview(true);
    // Shown after the refresh, so that a delimiter detected by it appears in the controls.
    ShowChoices();
    return true;
}

void AsciiDlgPageDelimited::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
        case kWizStandardRadio:
        case kWizCustomRadio:
            if (!control.value) return;
            spec_.customDelimiter = control.id == kWizCustomRadio;
            // Takes over the text that was already in the edit while it was disabled.
            if (spec_.customDelimiter) spec_.customDelimiters.AssignFromChars(ControlText(kWizCustomEdit).c_str());
            break;
        case kWizStandardList:
            spec_.delimiterKind = control.value;
            break;
        case kWizCustomEdit:
            spec_.customDelimiters.AssignFromChars(control.text.substr(0, 39).c_str());
            spec_.delimiterGiven = 1;
            ShowChoices();
            RequestRefresh(false);
            // Leaves before the common ending, because typed text waits for the timer while the
            // other choices refresh at once.
            return;
        case kWizMultipleAsOne:
            spec_.multipleAsOne = control.value;
            break;
        case kWizKeepQuoted:
            // Switching on takes the list's current choice, or 2 (either kind) when nothing is
            // chosen. Switching off stores 3.
            spec_.quotes = control.value ? (Control(kWizQuoteList).value >= 0 ? Control(kWizQuoteList).value : 2) : 3;
            break;
        case kWizQuoteList:
            if (control.value >= 0) spec_.quotes = control.value;
            break;
        default: return;
    }
    // Marks the delimiter as the user's, so the next read doesn't detect another in its place.
    spec_.delimiterGiven = 1;
    ShowChoices();
    RequestRefresh(true);
}

// --- fixed-width page ----------------------------------------------------------------------

AsciiDlgPageFixed::AsciiDlgPageFixed(TPropertySheet* sheet, TextReadSpec& spec, TextReadPreview& preview)
    : AsciiDlgPage(sheet, "IO_ASCII_PAGE2_FIXED", "ASCII Read - Step 2 of 3", spec, preview) {}

bool AsciiDlgPageFixed::OnSetActive() {
    EnableControl(kWizBack, 1);
    EnableControl(kWizFinish, 1);
    RefreshPreview(true);
    return true;
}

// Runs at the end of each refresh and rebuilds the breaks from the spec. Edits that StoreBreaks
// has not yet written there are replaced, so they must be stored before a refresh that should keep
// them.
void AsciiDlgPageFixed::RepaintAuxiliary() {
    // The undo copy is taken the first time alone. Undo therefore goes back to the breaks first
    // shown, even after the page was left and entered again.
    display_.SetBreaksFromWidths(spec_.columnWidths, spec_.breakBefore, !shownOnce_);
    shownOnce_ = true;
    display_.SetRowCount(preview_.Rows() + preview_.HeaderRows());
    EnableControl(kWizUndoBreaks, display_.UndoEnabled());
}

bool AsciiDlgPageFixed::OnCommand(int id) {
    if (id == kWizUndoBreaks) {
        // Undo changes the display; the spec takes the restored breaks over when StoreBreaks next
        // runs.
        display_.Undo();
        EnableControl(kWizUndoBreaks, 0);
        return true;
    }
    // Finish closes the sheet from this page, so the edited breaks must be in the spec before the
    // base class handles it.
    if (id == kWizFinish) StoreBreaks();
    return AsciiDlgPage::OnCommand(id);
}

void AsciiDlgPageFixed::StoreBreaks() {
    // With no breaks there would be no columns; the widths already in the spec stay.
    if (display_.Breaks().Count() == 0) return;
    display_.BreaksToWidths(&spec_.columnWidths, &spec_.breakBefore);
    // Keeps the next read from detecting widths over the edited ones.
    spec_.widthsGiven = 1;
}

bool AsciiDlgPageFixed::OnKillActive() {
    // Stored on leaving, so that the next page's first refresh already cuts the columns at the
    // edited breaks.
    StoreBreaks();
    return AsciiDlgPage::OnKillActive();
}

// --- formatted page -------------------------------------------------------------------------

namespace {

// The format languages of the list, by format kind 1 to 3.
const char* const kFormatExamples[] = {"Example:  (A16, 4(2X, F10))", "Example:  %2i %3s %g (%3s %4s),%g,%g",
                                       "Example:  x 1-5 y $ 6-10 z # 15-17"};

// Returns false for the same reason as Refuse: the caller can pass the result straight on.
bool RefuseEmptyFormat() {
    SetError(kErrorInvalidFormatString);
    ShowError();
    return false;
}

}  // namespace

AsciiDlgPageFormatted::AsciiDlgPageFormatted(TPropertySheet* sheet, TextReadSpec& spec, TextReadPreview& preview)
    : AsciiDlgPage(sheet, "IO_ASCII_PAGE2_FORMATTED", "ASCII Read - Step 2 of 3", spec, preview) {}

int AsciiDlgPageFormatted::OnInitDialog() {
    AsciiDlgPage::OnInitDialog();
    SetControlItems(kWizFormatLanguage, {"Fortran format", "C scanf format", "Column range format"});
    SetControlTextLimit(kWizFormatText, 63999);
    SetControlText(kWizFormatText, spec_.formatText.c_str());
    ShowExample();
    return 1;
}

void AsciiDlgPageFormatted::ShowExample() {
    // Kind 0, the binary language, shows the first entry.
    const int kind = spec_.formatKind >= 1 && spec_.formatKind <= 3 ? spec_.formatKind : 1;
    // Format kinds count from 1 and the entries from 0, so kind 2 selects entry 1 and shows the
    // second example.
    SetControlValue(kWizFormatLanguage, kind - 1);
    SetControlText(kWizFormatExample, kFormatExamples[kind - 1]);
}

bool AsciiDlgPageFormatted::OnSetActive() {
    EnableControl(kWizBack, 1);
    EnableControl(kWizFinish, 1);
    RefreshPreview(true);
    return true;
}

bool AsciiDlgPageFormatted::OnCommand(int id) {
    switch (id) {
        case kWizUpdatePreview:
            // Without a format text there is nothing to apply, so the button gives the unformatted
            // preview.
            formattedPreview_ = !spec_.formatText.IsEmpty();
            // After a failure the page counts as unformatted again, so further typing doesn't
            // repeat the failing read.
            if (!RefreshPreview(true) && formattedPreview_) formattedPreview_ = false;
            return true;
        case kWizUnformattedPreview:
            formattedPreview_ = false;
            RefreshPreview(true);
            return true;
        // An empty format shows its message and ends with true: the comma drops the false result,
        // and the command counts as handled without a change of page.
        case kWizNext:
            // The last page needs fields cut by the format.
            if (spec_.formatText.IsEmpty()) return RefuseEmptyFormat(), true;
            formattedPreview_ = true;
            // The read with the format is the test of it. If it fails, its message has been shown
            // and the wizard stays here for a correction.
            if (!RefreshPreview(true)) {
                formattedPreview_ = false;
                return true;
            }
            return AsciiDlgPage::OnCommand(id);
        default: return AsciiDlgPage::OnCommand(id);
    }
}

void AsciiDlgPageFormatted::OnControlChanged(const DialogControl& control) {
    // A cleared selection (-1) is ignored, so formatKind keeps a value from 1 to 3.
    if (control.id == kWizFormatLanguage && control.value >= 0 && control.value <= 2) {
        spec_.formatKind = control.value + 1;
        ShowExample();
        // While the preview is unformatted the language makes no difference to it, so no read is
        // needed.
        if (formattedPreview_) RequestRefresh(true);
    } else if (control.id == kWizFormatText) {
        spec_.formatText.AssignFromChars(control.text.c_str());
        if (formattedPreview_) RequestRefresh(false);
    }
}

// --- binary page -------------------------------------------------------------------------------

AsciiDlgPageBinary::AsciiDlgPageBinary(TPropertySheet* sheet, TextReadSpec& spec, TextReadPreview& preview)
    : AsciiDlgPage(sheet, "IO_BINARY_PAGE", "Binary Read - Step 1 of 2", spec, preview) {}

int AsciiDlgPageBinary::OnInitDialog() {
    AsciiDlgPage::OnInitDialog();
    // Byte order 0 is big-endian; any other value shows as little-endian.
    SetControlValue(kWizBigEndian, spec_.byteOrder == 0);
    SetControlValue(kWizLittleEndian, spec_.byteOrder != 0);
    SetControlValue(kWizNullTerminated, spec_.stringLayout == 0);
    SetControlValue(kWizNullPadded, spec_.stringLayout == 1);
    SetControlValue(kWizSpacePadded, spec_.stringLayout == 2);
    SetControlTextLimit(kWizFormatText, 198);
    SetControlText(kWizFormatText, spec_.formatText.c_str());
    // An unset or invalid negative count is shown as 0, with the spec itself left alone.
    SetControlText(kWizSkipEdit, std::to_string(std::max(spec_.SkipCount(), 0)));
    return 1;
}

bool AsciiDlgPageBinary::OnSetActive() {
    EnableControl(kWizBack, 0);
    EnableControl(kWizFinish, 1);
    RefreshPreview(true);
    return true;
}

bool AsciiDlgPageBinary::Validate() {
    if (spec_.SkipCount() < 0) return Refuse("Skip lines.");
    return true;
}

// Tries the format as binary, kind 0. On success the kind stays 0; when the refresh is refused or
// fails, the kind becomes 3 and the preview counts as unformatted. An empty format is refused
// before anything is changed.
bool AsciiDlgPageBinary::UpdateFormattedPreview() {
    if (spec_.formatText.IsEmpty()) return RefuseEmptyFormat();
    formattedPreview_ = true;
    spec_.formatKind = 0;
    if (RefreshPreview(true)) return true;
    spec_.formatKind = 3;
    formattedPreview_ = false;
    return false;
}

bool AsciiDlgPageBinary::OnCommand(int id) {
    switch (id) {
        case kWizUpdatePreview: UpdateFormattedPreview(); return true;
        case kWizNext:
        // Both ways out of the page need a format, Finish as well as Next.
        case kWizFinish:
            // Records are read only through a format.
            if (spec_.formatText.IsEmpty()) return RefuseEmptyFormat(), true;
            return AsciiDlgPage::OnCommand(id);
        case kWizSkipUp:
        case kWizSkipDown:
            // Starts from 0 when the stored count is negative and stays within 0 to 32767, so at
            // 32767 a further step up changes nothing.
            spec_.SkipCount() = std::clamp(std::max(spec_.SkipCount(), 0) + (id == kWizSkipUp ? 1 : -1), 0, 32767);
            spec_.SkipGiven() = 1;
            SetControlText(kWizSkipEdit, std::to_string(spec_.SkipCount()));
            RequestRefresh(true);
            return true;
        default: return AsciiDlgPage::OnCommand(id);
    }
}

void AsciiDlgPageBinary::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
        case kWizBigEndian:
        case kWizLittleEndian:
            if (!control.value) return;
            // The comparison gives 0 for big-endian and 1 for little-endian, matching
            // OnInitDialog.
            spec_.byteOrder = control.id == kWizLittleEndian;
            RequestRefresh(true);
            break;
        case kWizNullTerminated:
        case kWizNullPadded:
        case kWizSpacePadded:
            if (!control.value) return;
            // The three ids must be consecutive: 0 null-terminated, 1 null-padded, 2 space-padded.
            spec_.stringLayout = control.id - kWizNullTerminated;
            RequestRefresh(true);
            break;
        // Typing stores the format without a refresh; the Update button applies it to the preview.
        case kWizFormatText: spec_.formatText.AssignFromChars(control.text.c_str()); break;
        case kWizSkipEdit:
            spec_.SkipCount() = CountOf(control.text);
            spec_.SkipGiven() = 1;
            RequestRefresh(false);
            break;
        default: break;
    }
}

// --- HTML page --------------------------------------------------------------------------------

AsciiDlgPageHtml::AsciiDlgPageHtml(TPropertySheet* sheet, TextReadSpec& spec, TextReadPreview& preview)
    : AsciiDlgPage(sheet, "IO_HTML_PAGE", "HTML Read - Step 1 of 2", spec, preview) {}

int AsciiDlgPageHtml::OnInitDialog() {
    AsciiDlgPage::OnInitDialog();
    tables_.clear();
    const int n = preview_.TableCount();
    for (int i = 0; i < n; ++i) {
        vstring name, description;
        // The list ends at the first table that gives no information, so its indices match the
        // library's from 0 up to there.
        if (!preview_.TableInfo(i, name, description)) break;
        tables_.push_back(name.c_str());
    }
    // An error left from listing would be taken for a failure of the first refresh, which tests
    // ErrorPending after its read.
    ClearError();
    SetControlItems(kWizTableList, tables_);
    // A default beyond the listed tables falls back to the last one: default 3 with two tables
    // gives 1. With no tables the result is -1 and nothing is chosen.
    const int chosen = std::min(preview_.DefaultTable(), static_cast<int>(tables_.size()) - 1);
    ClearError();
    spec_.rangeByName = 1;
    if (chosen >= 0) {
        SetControlValue(kWizTableList, chosen);
        // The table is handed over by name, not by index.
        spec_.rangeName.AssignFromChars(tables_[static_cast<size_t>(chosen)].c_str());
    }
    return 1;
}

bool AsciiDlgPageHtml::OnSetActive() {
    EnableControl(kWizBack, 0);
    EnableControl(kWizFinish, 1);
    RefreshPreview(true);
    return true;
}

bool AsciiDlgPageHtml::RefreshPreview(bool toTop) {
    // Done before the read, so the edit shows the count even when the read fails.
    SetControlText(kWizSkipEdit, std::to_string(std::max(spec_.SkipCount(), 0)));
    return AsciiDlgPage::RefreshPreview(toTop);
}

bool AsciiDlgPageHtml::Validate() {
    if (spec_.SkipCount() < 0) return Refuse("Skip lines.");
    return true;
}

bool AsciiDlgPageHtml::OnCommand(int id) {
    if (id == kWizSkipUp || id == kWizSkipDown) {
        spec_.SkipCount() = std::clamp(std::max(spec_.SkipCount(), 0) + (id == kWizSkipUp ? 1 : -1), 0, 32767);
        spec_.SkipGiven() = 1;
        // Other rows now come first, so the number of header lines is detected again.
        spec_.HeaderGiven() = 0;
        RequestRefresh(true);
        return true;
    }
    return AsciiDlgPage::OnCommand(id);
}

void AsciiDlgPageHtml::OnControlChanged(const DialogControl& control) {
    // The bounds test ignores a cleared selection, which would otherwise index tables_ with -1.
    if (control.id == kWizTableList && control.value >= 0 && control.value < static_cast<int>(tables_.size())) {
        spec_.rangeName.AssignFromChars(tables_[static_cast<size_t>(control.value)].c_str());
        spec_.HeaderGiven() = 0;
        RequestRefresh(true);
    } else if (control.id == kWizSkipEdit) {
        spec_.SkipCount() = CountOf(control.text);
        spec_.SkipGiven() = 1;
        spec_.HeaderGiven() = 0;
        RequestRefresh(false);
    }
}

// --- spreadsheet page ------------------------------------------------------------------------

AsciiDlgPageExcel::AsciiDlgPageExcel(TPropertySheet* sheet, TextReadSpec& spec, TextReadPreview& preview)
    : AsciiDlgPage(sheet, "IO_EXCEL_PAGE", "Spreadsheet Read - Step 1 of 2", spec, preview) {}

int AsciiDlgPageExcel::OnInitDialog() {
    AsciiDlgPage::OnInitDialog();
    tables_.clear();
    sheets_.clear();
    const int n = preview_.TableCount();
    for (int i = 0; i < n; ++i) {
        vstring name, description;
        if (!preview_.TableInfo(i, name, description)) break;
        tables_.push_back(name.c_str());
        const std::string text = description.c_str();
        // A table whose description ends in "Sheet" is a whole sheet and is also offered for
        // custom ranges. The length test comes first because size() - 5 is unsigned and would wrap
        // for a shorter text.
        if (text.size() >= 5 && text.compare(text.size() - 5, 5, "Sheet") == 0) sheets_.push_back(name.c_str());
    }
    ClearError();
    SetControlItems(kWizRangeList, tables_);
    SetControlItems(kWizSheetList, sheets_);
    const int chosen = std::min(preview_.DefaultTable(), static_cast<int>(tables_.size()) - 1);
    ClearError();
    spec_.rangeByName = 1;
    if (chosen >= 0) {
        SetControlValue(kWizRangeList, chosen);
        spec_.rangeName.AssignFromChars(tables_[static_cast<size_t>(chosen)].c_str());
        for (size_t k = 0; k < sheets_.size(); ++k)
            if (strcasecmp(sheets_[k].c_str(), tables_[static_cast<size_t>(chosen)].c_str()) == 0)
                SetControlValue(kWizSheetList, static_cast<int>(k));
    }
    ShowMode();
    return 1;
}

// The named range and the custom controls exclude each other. The arrows are reached by number,
// four from each of two starting ids, so those ids must stay consecutive.
void AsciiDlgPageExcel::ShowMode() {
    const bool named = spec_.rangeByName != 0;
    SetControlValue(kWizPredefinedRadio, named);
    SetControlValue(kWizCustomRangeRadio, !named);
    EnableControl(kWizRangeList, named);
    for (int id : {kWizRangeText, kWizSheetList, kWizStartCell, kWizEndCell}) EnableControl(id, !named);
    for (int k = 0; k < 4; ++k) {
        EnableControl(kWizStartUp + k, !named);
        EnableControl(kWizEndUp + k, !named);
    }
}

// Writes the stored range back in its normal form to all the custom controls. With no range set
// the two cell edits keep their text, as there are no cells to show.
void AsciiDlgPageExcel::ShowRange() {
    char text[SheetRange::kTextSize] = {};
    spec_.cellRange.ToText(text);
    SetControlText(kWizRangeText, text);
    char cell[32] = {};
    if (spec_.cellRange.IsSet()) {
        FormatCellAddress(cell, spec_.cellRange.firstRow, spec_.cellRange.firstColumn);
        SetControlText(kWizStartCell, cell);
        FormatCellAddress(cell, spec_.cellRange.lastRow, spec_.cellRange.lastColumn);
        SetControlText(kWizEndCell, cell);
    }
    for (size_t k = 0; k < sheets_.size(); ++k)
        if (strcasecmp(sheets_[k].c_str(), spec_.cellRange.sheetName) == 0) SetControlValue(kWizSheetList, static_cast<int>(k));
}

bool AsciiDlgPageExcel::OnSetActive() {
    EnableControl(kWizBack, 0);
    EnableControl(kWizFinish, 1);
    RefreshPreview(true);
    return true;
}

// Moves one corner of the custom range by one of four directions. The move is tried on a copy, so
// a refused one leaves the stored range and the preview untouched. Returns false when nothing
// moved.
bool AsciiDlgPageExcel::MoveCell(int id) {
    if (spec_.rangeByName || !spec_.cellRange.IsSet()) return false;
    const bool start = id < kWizEndUp;
    // The offset within its group of four is the direction, 0 to 3: kWizStartUp + 2 moves the
    // first cell in direction 2.
    const int direction = id - (start ? kWizStartUp : kWizEndUp);
    SheetRange range;
    range.CopyFrom(spec_.cellRange);
    if (!(start ? range.MoveFirst(direction) : range.MoveLast(direction))) return false;
    spec_.cellRange.CopyFrom(range);
    // The header was counted in the old range.
    spec_.HeaderGiven() = 0;
    ShowRange();
    RequestRefresh(true);
    return true;
}

bool AsciiDlgPageExcel::UsesNamedRange() const { return spec_.rangeByName != 0; }

ExcelButton& AsciiDlgPageExcel::Arrow(int id) {
    // The eight arrows are made together on first use and belong to the page, so the references
    // given out stay valid as long as it does.
    if (arrows_.empty())
        for (int k = 0; k < 8; ++k) arrows_.push_back(std::make_unique<ExcelButton>(*this, kWizStartUp + k));
    // Needs the end arrows to follow the start arrows directly. An id outside the eight gives the
    // nearest arrow.
    const int k = std::clamp(id - kWizStartUp, 0, 7);
    return *arrows_[static_cast<size_t>(k)];
}

bool AsciiDlgPageExcel::OnCommand(int id) {
    if (id >= kWizStartUp && id < kWizEndUp + 4) {
        // A click is a press and a release at once.
        MoveCell(id);
        // Handled even when the cell could not move, so the id never reaches the base class.
        return true;
    }
    return AsciiDlgPage::OnCommand(id);
}

// Moves the cell at once and then arms the first, separate delay before FireTimer repeats it.
void ExcelButton::Press() {
    // With a named range the arrows take no press.
    if (held_ || moving_ || page_.UsesNamedRange()) return;
    held_ = inside_ = true;
    delay_ = kFirstDelayMs;
    // MoveCell refreshes the preview; while it runs, moving_ turns away a press or tick that would
    // start a second move inside the first.
    moving_ = true;
    page_.MoveCell(id_);
    moving_ = false;
}

void ExcelButton::Release() {
    // A delay of 0 means that no repeat is due, which FireTimer checks.
    held_ = inside_ = false;
    delay_ = 0;
}

// The arrow still counts as held, but the repeat pauses until the pointer comes back.
void ExcelButton::PointerLeft() {
    inside_ = false;
    delay_ = 0;
}

void ExcelButton::PointerEntered() {
    // Entering without a press must not start a repeat.
    if (!held_) return;
    inside_ = true;
    // A resumed repeat goes on at the repeat delay and doesn't wait for the first one again.
    delay_ = kRepeatDelayMs;
}

// One tick moves one cell. From the first tick on, the repeat delay replaces the longer or shorter
// first one.
void ExcelButton::FireTimer() {
    if (!held_ || !inside_ || delay_ == 0 || moving_) return;
    delay_ = kRepeatDelayMs;
    moving_ = true;
    page_.MoveCell(id_);
    moving_ = false;
}

void AsciiDlgPageExcel::OnControlChanged(const DialogControl& control) {
    SheetRange range;
    // Edits go into a copy, so a half-typed address cannot damage the stored range.
    range.CopyFrom(spec_.cellRange);
    bool complete = false;
    switch (control.id) {
        case kWizPredefinedRadio:
        case kWizCustomRangeRadio:
            if (!control.value) return;
            spec_.rangeByName = control.id == kWizPredefinedRadio;
            ShowMode();
            RequestRefresh(true);
            return;
        case kWizRangeList:
            if (control.value < 0 || control.value >= static_cast<int>(tables_.size())) return;
            spec_.rangeName.AssignFromChars(tables_[static_cast<size_t>(control.value)].c_str());
            spec_.HeaderGiven() = 0;
            RequestRefresh(true);
            return;
        case kWizRangeText: complete = range.Parse(control.text.c_str()); break;
        case kWizSheetList:
            if (control.value < 0 || control.value >= static_cast<int>(sheets_.size())) return;
            // The sheet name counts once the range has cells. Until then it stays in the copy and
            // is dropped with it.
            CopySheetName(range.sheetName, sheets_[static_cast<size_t>(control.value)].c_str(), SheetRange::kSheetNameSize);
            complete = range.IsSet();
            break;
        // Both conditions are needed: the typed cell must be valid, and the range as a whole must
        // be set.
        case kWizStartCell: complete = range.SetFirstCell(control.text.c_str()) && range.IsSet(); break;
        case kWizEndCell: complete = range.SetLastCell(control.text.c_str()) && range.IsSet(); break;
        default: return;
    }
    // An incomplete range changes nothing; a new one is stored and shown.
    if (!complete || range.Equals(spec_.cellRange)) return;
    // Reached for a complete range that differs from the stored one, so retyping the same range
    // causes no read.
    spec_.cellRange.CopyFrom(range);
    spec_.HeaderGiven() = 0;
    RequestRefresh(true);
    if (control.id != kWizRangeText) SetControlText(kWizRangeText, "");
    ShowRange();
}

// Decides whether the focus may leave an edit; false keeps it there after the message. Cancelling
// must work with any text, and with a named range the custom edits don't matter, so neither case
// is checked.
bool AsciiDlgPageExcel::FocusLeftEdit(int id, bool toCancel) {
    if (toCancel || spec_.rangeByName) return true;
    const std::string& text = ControlText(id);
    SheetRange range;
    // The check parses into a copy and doesn't store it. Storing is done by OnControlChanged while
    // the text is being typed.
    range.CopyFrom(spec_.cellRange);
    const char* refusal = nullptr;
    char normal[SheetRange::kTextSize] = {};
    if (id == kWizRangeText) {
        if (!range.Parse(text.c_str())) refusal = "Invalid range";
        else range.ToText(normal);
    } else if (id == kWizStartCell || id == kWizEndCell) {
        const bool start = id == kWizStartCell;
        if (!(start ? range.SetFirstCell(text.c_str()) : range.SetLastCell(text.c_str())))
            refusal = start ? "Invalid start cell" : "Invalid end cell";
        else if (start) FormatCellAddress(normal, range.firstRow, range.firstColumn);
        else FormatCellAddress(normal, range.lastRow, range.lastColumn);
    } else {
        return true;
    }
    if (refusal) {
        ShowMsgDialog("MSG_EXCLAMATION", refusal, 1, 0);
        return false;
    }
    // Replaces accepted text by its normal form, as the range or the cell address formatter writes
    // it.
    SetControlText(id, normal);
    return true;
}

// --- last page ------------------------------------------------------------------------------

AsciiDlgPage3::AsciiDlgPage3(TPropertySheet* sheet, TextReadSpec& spec, TextReadPreview& preview)
    : AsciiDlgPage(sheet, "IO_ASCII_PAGE3",
                   spec.formatCode == kDsFormatHtml                                             ? "HTML Read - Step 2 of 2"
                   : spec.formatCode == kDsFormatExcel || spec.formatCode == kDsFormatExcelXml ? "Spreadsheet Read - Step 2 of 2"
                   : spec.binary                                                                ? "Binary Read - Step 2 of 2"
                                                                                                : "ASCII Read - Step 3 of 3",
                   spec,
                   preview) {}

int AsciiDlgPage3::OnInitDialog() {
    AsciiDlgPage::OnInitDialog();
    // The position of an entry is the value of namePosition, so the order must not change.
    SetControlItems(kWizHeaderType,
                    {"Names only", "Descriptions only", "Names in first line", "Names in last line", "Ignore header lines"});
    SetControlText(kWizNaText, spec_.naText.c_str());
    // The type is shown for information and cannot be edited.
    EnableControl(kWizColumnType, 0);
    ShowHeader();
    return 1;
}

void AsciiDlgPage3::ShowHeader() {
    SetControlText(kWizHeaderEdit, std::to_string(spec_.HeaderLines()));
    SetControlValue(kWizHeaderType, spec_.namePosition);
    // Where the names stand matters only when there are header lines to hold them.
    EnableControl(kWizHeaderType, spec_.HeaderLines() > 0);
    // Clearing is offered once the user has given a name or a description.
    EnableControl(kWizClearColumnInfo, spec_.namesGiven || spec_.descriptionsGiven);
}

bool AsciiDlgPage3::OnSetActive() {
    EnableControl(kWizBack, 1);
    EnableControl(kWizNext, 0);
    EnableControl(kWizFinish, 1);
    RefreshPreview(true);
    // Both follow the refresh, because it may change the header count and supplies the columns
    // whose details are shown.
    ShowHeader();
    ShowColumnInfo();
    return true;
}

void AsciiDlgPage3::RepaintAuxiliary() {
    std::vector<std::string> names;
    for (int column = 0; column < preview_.Columns(); ++column) {
        // With no header rows, row 0 is data, so each column gets an empty name; the strip still
        // has one item per column.
        const char* name = preview_.HeaderRows() > 0 ? preview_.CellText(0, column) : "";
        names.push_back(name ? name : "");
    }
    SetControlItems(kWizColumnHeader, names);
}

void AsciiDlgPage3::ClickColumnHeader(int x) {
    const int column = AsciiColumnHeaderHit(display_, preview_, x);
    // A click beyond the cells keeps the current column.
    if (column < 0) return;
    column_ = column;
    SetControlValue(kWizColumnHeader, column);
    ShowColumnInfo();
}

void AsciiDlgPage3::ShowColumnInfo() {
    // A refresh may leave fewer columns than before. A choice that no longer exists blanks the
    // three fields instead of reading past the end.
    if (column_ < 0 || column_ >= preview_.Columns()) {
        SetControlText(kWizColumnName, "");
        SetControlText(kWizColumnDescription, "");
        SetControlText(kWizColumnType, "");
        return;
    }
    const size_t k = static_cast<size_t>(column_);
    std::string name = spec_.namesGiven && k < spec_.names.size() ? spec_.names[k].c_str() : "";
    // An empty entry means that the user gave none, so what the file reports is shown in its
    // place.
    if (name.empty()) name = ReportedText(true);
    SetControlText(kWizColumnName, name);
    std::string description =
        spec_.descriptionsGiven && k < spec_.descriptions.size() ? spec_.descriptions[k].c_str() : "";
    if (description.empty()) description = ReportedText(false);
    SetControlText(kWizColumnDescription, description);
    static const char* const kTypes[] = {"Do not import", "Character", "Number", "Date"};
    const int type = preview_.ColumnTypeOf(column_);
    // A type outside 0 to 3 shows as blank.
    SetControlText(kWizColumnType, type >= 0 && type <= 3 ? kTypes[type] : "");
}

std::string AsciiDlgPage3::ReportedText(bool name) {
    // The preview's header rows: the names, then the descriptions.
    const int row = name ? 0 : 1;
    // Row 1 exists only with at least two header rows; with one, names are reported and
    // descriptions are empty.
    if (column_ < 0 || preview_.HeaderRows() <= row) return "";
    const char* text = preview_.CellText(row, column_);
    return text ? text : "";
}

// Stores a typed name or description for the chosen column. Text equal to what is already
// displayed isn't an edit, which matters because ShowColumnInfo fills the same controls. If the
// file reports "Age", typing "Age" stores nothing, while "Years" brings the list into use with
// that one entry filled.
void AsciiDlgPage3::EditColumnText(bool name, const std::string& typed) {
    if (column_ < 0) return;
    const std::string text = typed.substr(0, 63);
    const size_t k = static_cast<size_t>(column_);
    // References, so the one body below serves names and descriptions and writes directly to the
    // spec.
    int& inUse = name ? spec_.namesGiven : spec_.descriptionsGiven;
    std::vector<vstring>& list = name ? spec_.names : spec_.descriptions;
    const std::string reported = ReportedText(name).substr(0, 63);
    if (inUse) {
        // The list may be shorter than the preview's columns; the entries added are empty and so
        // fall back to the reported text.
        if (k >= list.size()) list.resize(k + 1, vstring(""));
        const std::string entry = list[k].c_str();
        // Compares with what the user sees: the stored entry, or the reported text when the entry
        // is empty. Both are cut to 63 characters like the typed text, so a longer original
        // doesn't look edited.
        if (text == (entry.empty() ? reported : entry.substr(0, 63))) return;
    } else {
        // The list comes into use with the first text that differs from
        // what the file gives.
        if (text == reported) return;
        // One empty entry for each column, and at least enough to reach column_, so the assignment
        // below stays within the list.
        list.assign(static_cast<size_t>(std::max(preview_.Columns(), column_ + 1)), vstring(""));
        inUse = 1;
    }
    list[k].AssignFromChars(text.c_str());
    EnableControl(kWizClearColumnInfo, 1);
    RequestRefresh(false);
}

// Catches the -1 that an empty or non-numeric header edit leaves in the spec.
bool AsciiDlgPage3::Validate() {
    if (spec_.HeaderLines() < 0) return Refuse("Header lines.");
    return true;
}

bool AsciiDlgPage3::OnCommand(int id) {
    if (id == kWizClearColumnInfo) {
        spec_.names.clear();
        spec_.descriptions.clear();
        spec_.namesGiven = spec_.descriptionsGiven = 0;
        EnableControl(kWizClearColumnInfo, 0);
        // Refreshed before the details are shown, so that they come from a read without the
        // cleared texts.
        RefreshPreview(false);
        ShowColumnInfo();
        return true;
    }
    if (id == kWizHeaderUp || id == kWizHeaderDown) {
        // As with the skip arrows, a negative count is taken as 0 before the step.
        spec_.HeaderLines() = std::max(0, std::max(spec_.HeaderLines(), 0) + (id == kWizHeaderUp ? 1 : -1));
        // From now on the count is the user's and isn't detected again.
        spec_.HeaderGiven() = 1;
        ShowHeader();
        RequestRefresh(true);
        return true;
    }
    return AsciiDlgPage::OnCommand(id);
}

void AsciiDlgPage3::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
        case kWizHeaderEdit:
            spec_.HeaderLines() = CountOf(control.text);
            spec_.HeaderGiven() = 1;
            // Done at once rather than with the delayed refresh, so the list of name positions
            // follows the typing.
            EnableControl(kWizHeaderType, spec_.HeaderLines() > 0);
            RequestRefresh(false);
            break;
        case kWizHeaderType:
            // A cleared selection keeps the last position.
            if (control.value >= 0) spec_.namePosition = control.value;
            RequestRefresh(true);
            break;
        case kWizNaText:
            spec_.naText.AssignFromChars(control.text.c_str());
            RequestRefresh(false);
            break;
        case kWizColumnHeader:
            // May be -1 when nothing is chosen; ShowColumnInfo and EditColumnText both test for
            // that.
            column_ = control.value;
            ShowColumnInfo();
            break;
        case kWizColumnName: EditColumnText(true, control.text); break;
        case kWizColumnDescription: EditColumnText(false, control.text); break;
        default: break;
    }
}

// --- the sheet -------------------------------------------------------------------------------

AsciiReadDialog::AsciiReadDialog(TBaseWindow* owner, TextReadPreview& preview, TextReadSpec& spec)
    : TPropertySheet("ASCII Read", owner, 0), spec_(spec) {
    // An unresolved spec is filled by the library's own detection first.
    if (spec.unresolved) {
        preview.Refresh(spec, 6, 100);
        // An error in this first detection must not keep the wizard from opening or be blamed on a
        // page's own refresh.
        ClearError();
    }
    const bool book = spec.formatCode == kDsFormatExcel || spec.formatCode == kDsFormatExcelXml;
    // Spreadsheets, HTML and binary data need one page of their own before the last; plain text
    // goes through three of five pages. Read after the detection above.
    twoPages_ = book || spec.formatCode == kDsFormatHtml || spec.binary;
    if (twoPages_) {
        if (book) AddPage(new AsciiDlgPageExcel(this, spec, preview));
        else if (spec.formatCode == kDsFormatHtml) AddPage(new AsciiDlgPageHtml(this, spec, preview));
        else AddPage(new AsciiDlgPageBinary(this, spec, preview));
        AddPage(new AsciiDlgPage3(this, spec, preview));
        return;
    }
    // The order fixes the page numbers that SecondPage, Next and Back use: 0 first, 1 delimited, 2
    // fixed, 3 last, 4 formatted. A page added in between would shift them.
    AddPage(new AsciiDlgPage1(this, spec, preview));
    AddPage(new AsciiDlgPageDelimited(this, spec, preview));
    AddPage(new AsciiDlgPageFixed(this, spec, preview));
    AddPage(new AsciiDlgPage3(this, spec, preview));
    AddPage(new AsciiDlgPageFormatted(this, spec, preview));
}

// Picks the page for the field type: 1 gives the fixed page (2), 2 the formatted page (4),
// anything else the delimited page (1).
int AsciiReadDialog::SecondPage() const { return spec_.fieldType == 1 ? 2 : spec_.fieldType == 2 ? 4 : 1; }

// From the first page the way depends on the field type, and all three second pages lead to the
// last. On the last page nothing happens.
void AsciiReadDialog::Next() {
    const int at = ActivePageIndex();
    if (twoPages_) {
        if (at == 0) SetActivePage(1);
        return;
    }
    if (at == 0) SetActivePage(SecondPage());
    else if (at == 1 || at == 2 || at == 4) SetActivePage(3);
}

void AsciiReadDialog::Back() {
    const int at = ActivePageIndex();
    if (twoPages_) {
        if (at == 1) SetActivePage(0);
        return;
    }
    // The field type is looked up again, so Back returns to the page that fits it, although the
    // pages are not neighbours by number.
    if (at == 3) SetActivePage(SecondPage());
    else if (at == 1 || at == 2 || at == 4) SetActivePage(0);
}

// Ends the sheet like its OK button, which is the result RunReadWizard tests for.
void AsciiReadDialog::Finish() { PressButton(kIdOk); }

// Returns true for OK or Finish. The pages write to the caller's spec as the user works, so after
// false it may already hold changes; a caller that needs the old settings must keep its own copy.
bool RunReadWizard(TextReadPreview& preview, TextReadSpec& spec, TBaseWindow* owner) {
    AsciiReadDialog sheet(owner, preview, spec);
    return sheet.DoModal() == kIdOk;
}
