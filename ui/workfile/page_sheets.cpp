// The property pages of the page commands that make a new page (their
// templates are templates/page_sheets.dlg).
#include "ui/workfile/page_sheets.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/numbers/na.h"
#include "workfile/pages/workbook.h"
#include "ui/lists/holder_window.h"
#include "ui/kit/window_registry.h"
#include "workfile/pages/workfile.h"
#include "workfile/restructure/page_append.h"
#include "workfile/restructure/page_copy.h"
#include "workfile/restructure/page_stack.h"
#include "workfile/restructure/page_unstack.h"

namespace {

// These ids are unique only within one page's template. Other pages reuse the numbers for
// different controls, for example 1267 is kNewRadio here and kAppendWorkfileList on the append
// page, so a handler must compare only with its own page's constants.
constexpr int kCurrentRadio = 1266, kNewRadio = 1267, kWorkfileEdit = 1269, kPageEdit = 1268;
constexpr int kSampleEdit = 2540, kRandomList = 2544, kRandomLabel = 2545, kRandomEdit = 2546;
constexpr int kAllRadio = 4002, kListedRadio = 4005, kListEdit = 4006;
constexpr int kSeriesCheck = 1140, kLinksCheck = 1161, kEstimationCheck = 1141, kOthersCheck = 1164;

constexpr int kAppendTarget = 4013, kAppendWorkfileList = 1267, kAppendPageList = 1266, kAppendSample = 4001;
// The position in this array is the value stored in AppendSpec::objectChoice, so checking 4004
// stores 2. Reordering the ids changes what a stored choice means.
constexpr int kAppendChoices[] = {4002, 4003, 4004, 4005};
constexpr int kAppendList = 4006, kMergeSeries = 4008, kMergeAlpha = 4009, kSuffixEdit = 4010;
constexpr int kObsIdEdit = 4011, kPageIdEdit = 4012;
// Caps the rows of the append page's workfile list; workfiles past the first 64 are not offered as
// a source.
constexpr int kMostWorkfilesListed = 64;

constexpr int kStackIds = 4020, kStackList = 4021, kStackSource = 4025, kStackReplacement = 4033;
constexpr int kStackDelete = 4024, kStackedRadio = 4022, kInterleavedRadio = 4023;
constexpr int kUnstackId = 4030, kUnstackObsIds = 4031, kUnstackPattern = 4033, kUnstackList = 4032;
constexpr int kUnstackDelete = 4034, kUnstackSource = 4035;
constexpr size_t kListLength = 65535;

// "Source page: " and the active page of the current workfile.
std::string SourceLabel() {
    // Without a workfile or an active page the missing name is left empty, and the backslash
    // stays. Workfile SALES with page Annual gives "Source page: SALES\Annual".
    workbook* book = GetCurrentWorkbook();
    workfile* page = book ? book->ActivePage() : nullptr;
    const std::string text = std::string("Source page: ") + (book ? book->GetWorkfileName() : "") + "\\" +
                             (page ? page->GetNameChars() : "");
    // The fixed prefix takes 13 of the 95 characters, which leaves 82 for the two names and the
    // backslash.
    return text.substr(0, 95);
}

std::string NumberText(double x) {
    char buffer[40];
    // Nine significant digits drop trailing zeros and fit the buffer easily: 10.0 becomes "10" and
    // 12.5 stays "12.5".
    std::snprintf(buffer, sizeof buffer, "%.9g", x);
    return buffer;
}

}  // namespace

// --- destination --------------------------------------------------------------------------

WFDestSpecPage::WFDestSpecPage(TPropertySheet* sheet, DestSpec* destination)
    : TPropertyPage(sheet, "WF_DESTINATION"), destination_(destination) {}

int WFDestSpecPage::OnInitDialog() {
    TDialog::OnInitDialog();
    // A command that allows only one kind of destination has the radio of the other kind closed,
    // so the user cannot switch to it.
    EnableControl(kNewRadio, destination_->mode == DestSpec::kCurrentOnly ? 0 : 1);
    EnableControl(kCurrentRadio, destination_->mode == DestSpec::kNewOnly ? 0 : 1);
    return 1;
}

bool WFDestSpecPage::DoDataExchange(bool save) {
    ExchangeEditString(*this, save, kPageEdit, destination_->pageName, static_cast<int>(DestSpec::kPageNameLength));
    if (save) {
        // Names typed here are read as the command line reads its options.
        for (char& c : destination_->pageName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        // The radio is read again here, so the flag matches the page even if it was shown as new
        // only because of kNewOnly.
        destination_->newWorkfile = Control(kNewRadio).value != 0 ? 1 : 0;
        // For the current workfile the edit merely displays that workfile's name, so it is not
        // copied and workfileName keeps its earlier value.
        if (destination_->newWorkfile)
            destination_->workfileName = ControlText(kWorkfileEdit).substr(0, DestSpec::kWorkfileNameLength);
        return true;
    }
    // kNewOnly counts as a new workfile even while the flag is still 0, because the other radio is
    // closed in that mode.
    const bool newWorkfile = destination_->newWorkfile != 0 || destination_->mode == DestSpec::kNewOnly;
    SetControlValue(kCurrentRadio, newWorkfile ? 0 : 1);
    SetControlValue(kNewRadio, newWorkfile ? 1 : 0);
    SetControlTextLimit(kWorkfileEdit, static_cast<int>(DestSpec::kWorkfileNameLength));
    if (newWorkfile) SetControlText(kWorkfileEdit, destination_->workfileName);
    // Passing true for wasNew keeps the name that was just put into the edit; false would blank
    // it.
    ShowChoice(newWorkfile, true);
    return true;
}

void WFDestSpecPage::OnControlChanged(const DialogControl& control) {
    // Only the radio that is now on counts. A notice from the one switched off carries value 0 and
    // would otherwise set the flag the wrong way round.
    if ((control.id == kCurrentRadio || control.id == kNewRadio) && control.value) {
        // The old choice has to be read before the flag is overwritten, since ShowChoice needs it
        // to tell a real switch from a repeated click.
        const bool wasNew = destination_->newWorkfile != 0;
        destination_->newWorkfile = control.id == kNewRadio ? 1 : 0;
        ShowChoice(control.id == kNewRadio, wasNew);
    }
}

void WFDestSpecPage::ShowChoice(bool newWorkfile, bool wasNew) {
    if (newWorkfile) {
        EnableControl(kWorkfileEdit, 1);
        // On a switch from the current workfile the edit still shows that workfile's name, which
        // must not be taken for the new one. If new was already chosen, the text is the user's and
        // stays.
        if (!wasNew) SetControlText(kWorkfileEdit, "");
        return;
    }
    EnableControl(kWorkfileEdit, 0);
    // A destination without a workbook shows an empty name.
    const char* current = destination_->book ? destination_->book->GetWorkfileName() : "";
    SetControlText(kWorkfileEdit, std::string(current).substr(0, 31));
}

// --- extract ------------------------------------------------------------------------------

WFExtractPage::WFExtractPage(TPropertySheet* sheet, CopySpec* spec, long long observations, long long included)
    : TPropertyPage(sheet, spec->byLink ? "WF_EXTRACT0" : "WF_EXTRACT1"),
      spec_(spec),
      count_(std::max({std::min(observations, 10LL), observations / 10, included / 5})) {}

int WFExtractPage::OnInitDialog() {
    // The row number is used directly as the CopySpec random mode, both when saving and in
    // ShowRandom, so the rows must keep the order of those constants.
    SetControlItems(kRandomList, {"No random subsampling", "Fixed subsample size - number of obs",
                                  "Fixed subsample size - % of total", "Random size - % applied to each obs"});
    TDialog::OnInitDialog();
    // A copy by link takes no random subsample and offers no choice of object kinds except links,
    // so kLinksCheck is the one check box left open.
    if (spec_->byLink)
        for (int id : {kRandomList, kRandomLabel, kRandomEdit, kSeriesCheck, kEstimationCheck, kOthersCheck})
            EnableControl(id, 0);
    return 1;
}

bool WFExtractPage::DoDataExchange(bool save) {
    // These exchanges run in both directions; what follows differs for saving and loading because
    // the radios and the random size need translating.
    ExchangeEditString(*this, save, kSampleEdit, spec_->sampleText, static_cast<int>(CopySpec::kSampleLength));
    ExchangeEditString(*this, save, kListEdit, spec_->objectList, static_cast<int>(CopySpec::kListLength));
    ExchangeCheck(*this, save, kSeriesCheck, spec_->seriesFlag);
    ExchangeCheck(*this, save, kLinksCheck, spec_->linksFlag);
    ExchangeCheck(*this, save, kEstimationCheck, spec_->estimationFlag);
    ExchangeCheck(*this, save, kOthersCheck, spec_->othersFlag);
    if (save) {
        spec_->listed = Control(kListedRadio).value != 0 ? 1 : 0;
        const int mode = spec_->byLink ? CopySpec::kRandomNone : Control(kRandomList).value;
        // A list without a selection reports a negative mode, which falls back to 0 here, and the
        // size text is then stored empty as well.
        spec_->randomMode = mode >= CopySpec::kRandomNone && mode <= CopySpec::kRandomProbability ? mode : 0;
        // What is stored is the text in the edit, not count_ or percentage_, which only remember
        // sizes for display.
        spec_->randomText =
            spec_->randomMode ? ControlText(kRandomEdit).substr(0, CopySpec::kRandomTextLength) : std::string();
        return true;
    }
    SetControlValue(kAllRadio, spec_->listed ? 0 : 1);
    SetControlValue(kListedRadio, spec_->listed ? 1 : 0);
    EnableControl(kListEdit, spec_->listed ? 1 : 0);
    SetControlValue(kRandomList, spec_->randomMode);
    SetControlTextLimit(kRandomEdit, static_cast<int>(CopySpec::kRandomTextLength));
    // A stored size replaces the default of its own mode only: "25" with kRandomCount sets count_
    // to 25 and leaves percentage_ at 10. An empty text leaves both defaults.
    if (!spec_->randomText.empty()) {
        const double typed = std::strtod(spec_->randomText.c_str(), nullptr);
        if (spec_->randomMode == CopySpec::kRandomCount) count_ = static_cast<long long>(typed);
        else if (spec_->randomMode != CopySpec::kRandomNone) percentage_ = typed;
    }
    // This has to follow the parsing above, because ShowRandom fills the edit from count_ or
    // percentage_ and not from randomText.
    ShowRandom(spec_->randomMode);
    return true;
}

void WFExtractPage::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
    case kAllRadio:
    case kListedRadio:
        if (control.value) EnableControl(kListEdit, control.id == kListedRadio ? 1 : 0);
        break;
    case kRandomList:
        // Showing another mode rewrites the edit with the size remembered for it. With count_ at
        // 30, going from the fixed count to a percentage shows 10, and going back shows 30 again.
        if (control.value >= 0) ShowRandom(control.value);
        break;
    case kRandomEdit: {
        // A number the mode accepts becomes its size; the edit keeps what
        // was typed until the page shows the mode again.
        const std::string text = control.text.substr(0, CopySpec::kRandomTextLength);
        char* end = nullptr;
        const double x = std::strtod(text.c_str(), &end);
        // Text that is empty, does not start with a number or reads as NA leaves the remembered
        // size alone. strtod stops at the first character it cannot use, so "12abc" counts as 12.
        if (text.empty() || end == text.c_str() || IsNA(x)) break;
        const int mode = Control(kRandomList).value;
        // Percentages must lie strictly between 0 and 100, and both percentage modes share
        // percentage_. A count must be above 1 and loses its fraction, so 30.7 is remembered as
        // 30.
        if ((mode == CopySpec::kRandomShare || mode == CopySpec::kRandomProbability) && x > 0 && x < 100)
            percentage_ = x;
        else if (mode == CopySpec::kRandomCount && x > 1)
            count_ = static_cast<long long>(std::trunc(x));
        break;
    }
    default: break;
    }
}

void WFExtractPage::ShowRandom(int mode) {
    // By link the random controls were closed in OnInitDialog, and going on would open them again.
    if (spec_->byLink) return;
    EnableControl(kRandomLabel, mode != CopySpec::kRandomNone ? 1 : 0);
    EnableControl(kRandomEdit, mode != CopySpec::kRandomNone ? 1 : 0);
    // The constructor suggests the largest of three sizes: up to 10 observations, a tenth of the
    // page, or a fifth of the sample. With 200 observations and 150 included that is max(10, 20,
    // 30) = 30; with 8 and 8 it is max(8, 0, 1) = 8, so a small page is never asked for more than
    // it has.
    if (mode == CopySpec::kRandomCount) {
        SetControlText(kRandomLabel, "Obs");
        SetControlText(kRandomEdit, std::to_string(count_));
    } else if (mode != CopySpec::kRandomNone) {
        SetControlText(kRandomLabel, "%");
        SetControlText(kRandomEdit, NumberText(percentage_));
    }
}

// --- append -------------------------------------------------------------------------------

WFAppendSpecPage::WFAppendSpecPage(TPropertySheet* sheet, AppendSpec* spec)
    : TPropertyPage(sheet, "WF_APPEND"), spec_(spec) {}

int WFAppendSpecPage::OnInitDialog() {
    TDialog::OnInitDialog();
    workfile* destination = spec_->destination;
    workbook* own = destination ? destination->GetWorkbook() : nullptr;
    SetControlText(kAppendTarget, std::string(own ? own->GetWorkfileName() : "") + "\\" +
                                      (destination ? destination->GetNameChars() : ""));
    std::vector<std::string> names;
    for (int i = 0; i < OpenWorkbookCount() && i < kMostWorkfilesListed; ++i) {
        // books_ and names grow together, so a row of the list is also an index into books_.
        // Nothing clears books_, so this must run once per page object. The pointers are borrowed
        // from the list of open workbooks.
        books_.push_back(OpenWorkbookAt(i));
        std::string name = books_.back()->GetWorkfileName();
        // Upper case is for the list only; ChoosePage builds the source reference from the name as
        // the workbook gives it.
        for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        names.push_back(name);
    }
    SetControlItems(kAppendWorkfileList, names);
    // The destination's own workfile when it has another page to take;
    // else another open workfile.
    int chosen = 0;
    // If the destination's workfile is not among the listed ones, the first row stays chosen.
    for (size_t i = 0; i < books_.size(); ++i)
        if (books_[i] == own) chosen = static_cast<int>(i);
    // A single-page workfile in row 0 gives way to row 1, and one in row 2 gives way to row 0. If
    // it is the only one open, row 0 stays and the destination itself becomes the source.
    if (own && own->PageCount() < 2 && books_.size() > 1 && chosen == 0) chosen = 1;
    else if (own && own->PageCount() < 2) chosen = 0;
    // With no workfile open the page list stays empty and the source in the settings is not
    // touched.
    if (!books_.empty()) ChooseWorkfile(chosen);
    return 1;
}

void WFAppendSpecPage::ChooseWorkfile(int index) {
    if (index < 0 || index >= static_cast<int>(books_.size())) return;
    // The row must be set before ChoosePage is called, because ChoosePage reads the workfile back
    // from this control.
    SetControlValue(kAppendWorkfileList, index);
    workbook* book = books_[static_cast<size_t>(index)];
    std::vector<std::string> pages;
    for (int p = 0; p < book->PageCount(); ++p) pages.push_back(book->PageAt(p)->GetNameChars());
    SetControlItems(kAppendPageList, pages);
    // Avoids preselecting the destination as its own source: for pages {destination, B} row 1 is
    // chosen. A workfile with one page has no alternative, so row 0 is used.
    const bool skipFirst = book->PageCount() > 1 && book->PageAt(0) == spec_->destination;
    ChoosePage(skipFirst ? 1 : 0);
}

void WFAppendSpecPage::ChoosePage(int index) {
    const int workfileIndex = Control(kAppendWorkfileList).value;
    // The workfile row and the page row are both checked before use; if either is out of range,
    // the settings keep the previous source.
    if (workfileIndex < 0 || workfileIndex >= static_cast<int>(books_.size())) return;
    workbook* book = books_[static_cast<size_t>(workfileIndex)];
    if (index < 0 || index >= book->PageCount()) return;
    SetControlValue(kAppendPageList, index);
    // The source goes into the settings at once, which is why DoDataExchange does not handle the
    // two lists. The pointer and the text reference must be set together so that they name the
    // same page.
    spec_->source = book->PageAt(index);
    spec_->sourceReference = std::string(book->GetWorkfileName()) + "\\" + spec_->source->GetNameChars();
}

bool WFAppendSpecPage::DoDataExchange(bool save) {
    ExchangeEditString(*this, save, kAppendSample, spec_->sampleText, static_cast<int>(AppendSpec::kSampleLength));
    ExchangeEditString(*this, save, kAppendList, spec_->objectList, static_cast<int>(AppendSpec::kListLength));
    ExchangeEditString(*this, save, kSuffixEdit, spec_->suffix, static_cast<int>(AppendSpec::kSuffixLength));
    ExchangeEditString(*this, save, kObsIdEdit, spec_->obsIdName, static_cast<int>(AppendSpec::kIdNameLength));
    ExchangeEditString(*this, save, kPageIdEdit, spec_->pageIdName, static_cast<int>(AppendSpec::kIdNameLength));
    ExchangeCheck(*this, save, kMergeSeries, spec_->mergeSeries);
    ExchangeCheck(*this, save, kMergeAlpha, spec_->mergeAlpha);
    if (save) {
        // If none of the radios is on, objectChoice keeps its earlier value.
        for (int choice = 0; choice < 4; ++choice)
            if (Control(kAppendChoices[choice]).value) spec_->objectChoice = choice;
        return true;
    }
    for (int choice = 0; choice < 4; ++choice) SetControlValue(kAppendChoices[choice], choice == spec_->objectChoice);
    EnableControl(kAppendList, spec_->objectChoice == AppendSpec::kListedObjects ? 1 : 0);
    return true;
}

void WFAppendSpecPage::OnControlChanged(const DialogControl& control) {
    if (control.id == kAppendWorkfileList && control.value >= 0) ChooseWorkfile(control.value);
    else if (control.id == kAppendPageList && control.value >= 0) ChoosePage(control.value);
    // A notice from either list matches none of these ids, so the loop changes nothing then. The
    // list edit is open only while kListedObjects is the choice.
    for (int choice = 0; choice < 4; ++choice)
        if (control.id == kAppendChoices[choice] && control.value)
            EnableControl(kAppendList, choice == AppendSpec::kListedObjects ? 1 : 0);
}

// --- stack and unstack --------------------------------------------------------------------

WFStackPage::WFStackPage(TPropertySheet* sheet, StackSpec* spec) : TPropertyPage(sheet, "WF_STACK"), spec_(spec) {}

int WFStackPage::OnInitDialog() {
    TDialog::OnInitDialog();
    SetControlText(kStackSource, SourceLabel());
    // The stacking keeps its source series.
    EnableControl(kStackDelete, 0);
    return 1;
}

bool WFStackPage::DoDataExchange(bool save) {
    ExchangeEditString(*this, save, kStackIds, spec_->identifiers, static_cast<int>(kListLength));
    ExchangeEditString(*this, save, kStackList, spec_->seriesList, static_cast<int>(kListLength));
    // The replacement text is limited to 7 characters.
    ExchangeEditString(*this, save, kStackReplacement, spec_->replacement, 7);
    if (save) {
        // Only the interleaved radio is read; whenever it is off the result is plain stacking.
        spec_->interleave = Control(kInterleavedRadio).value != 0 ? 1 : 0;
        return true;
    }
    SetControlValue(kStackedRadio, spec_->interleave ? 0 : 1);
    SetControlValue(kInterleavedRadio, spec_->interleave ? 1 : 0);
    return true;
}

WFUnstackPage::WFUnstackPage(TPropertySheet* sheet, UnstackSpec* spec)
    : TPropertyPage(sheet, "WF_UNSTACK"), spec_(spec) {}

int WFUnstackPage::OnInitDialog() {
    TDialog::OnInitDialog();
    SetControlText(kUnstackSource, SourceLabel());
    // As on the stack page, the delete choice is displayed but cannot be changed.
    EnableControl(kUnstackDelete, 0);
    return 1;
}

// Every field is plain text, so the same calls serve loading and saving and no separate branch is
// needed.
bool WFUnstackPage::DoDataExchange(bool save) {
    ExchangeEditString(*this, save, kUnstackId, spec_->unstackId, static_cast<int>(UnstackSpec::kIdentifierLength));
    ExchangeEditString(*this, save, kUnstackObsIds, spec_->observationIds,
                       static_cast<int>(UnstackSpec::kObservationIdsLength));
    ExchangeEditString(*this, save, kUnstackPattern, spec_->pattern, static_cast<int>(UnstackSpec::kPatternLength));
    ExchangeEditString(*this, save, kUnstackList, spec_->seriesList, static_cast<int>(kListLength));
    return true;
}

// --- sheets -------------------------------------------------------------------------------

std::vector<std::string> SelectedObjectNames() {
    TWFWindow* window = CurrentWorkfileWindow();
    std::vector<std::string> names;
    // Without a workfile window the result is empty, which RunPageCopySheet treats like an empty
    // selection.
    if (!window) return names;
    for (const HolderRow& row : window->SelectedRows()) names.push_back(row.name);
    return names;
}

int RunPageStackSheet(StackSpec& spec) {
    TPropertySheet sheet(nullptr, "Workfile Stack");
    // Both pages hold pointers into spec and write to it directly, so spec has to outlive DoModal.
    // Some changes, such as the destination radio, arrive before OK, so a result of 0 does not
    // mean spec is unchanged.
    sheet.AddPage(new WFStackPage(&sheet, &spec));
    sheet.AddPage(new WFDestSpecPage(&sheet, &spec.destination));
    return sheet.DoModal() == kIdOk ? 1 : 0;
}

int RunPageUnstackSheet(UnstackSpec& spec) {
    TPropertySheet sheet(nullptr, "Workfile Unstack");
    sheet.AddPage(new WFUnstackPage(&sheet, &spec));
    sheet.AddPage(new WFDestSpecPage(&sheet, &spec.destination));
    return sheet.DoModal() == kIdOk ? 1 : 0;
}

// There is no destination page here, since the data goes into spec.destination, which the caller
// has to set beforehand.
int RunPageAppendSheet(AppendSpec& spec) {
    TPropertySheet sheet(nullptr, "Workfile Append");
    sheet.AddPage(new WFAppendSpecPage(&sheet, &spec));
    return sheet.DoModal() == kIdOk ? 1 : 0;
}

int RunPageCopySheet(CopySpec& spec, long long observations, long long included) {
    // A list not typed starts as the objects selected in the workfile
    // window, "*" when there are none or they do not fit.
    if (!spec.listed) {
        std::string selected;
        // Names are joined with single blanks and none in front: GDP and CPI give "GDP CPI".
        for (const std::string& name : SelectedObjectNames()) selected += (selected.empty() ? "" : " ") + name;
        // When nothing is selected or the text is too long, objectList is left as the caller
        // filled it. A long selection is dropped whole, since cutting it could split a name.
        if (!selected.empty() && selected.size() <= CopySpec::kListLength) spec.objectList = selected;
    }
    TPropertySheet sheet(nullptr, spec.byLink ? "Workfile Copy By Link" : "Workfile Copy By Value");
    sheet.AddPage(new WFExtractPage(&sheet, &spec, observations, included));
    sheet.AddPage(new WFDestSpecPage(&sheet, &spec.destination));
    return sheet.DoModal() == kIdOk ? 1 : 0;
}
