// The property pages of the page commands that make a new page.
#include "ui/page_destination.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/numbers/na.h"
#include "ui/dialog_template.h"
#include "workfile/pages/workbook.h"
#include "workfile/restructure/page_copy.h"

namespace {

// Builds and runs the property sheet that asks what a page copy takes and where the copy goes. The
// templates are registered by name and the page constructors refer to those names, so registration
// comes before a sheet is opened. Each page works through a pointer on the caller's spec:
// DoDataExchange fills the controls from it or writes them back, and OnControlChanged keeps the
// open and closed controls in step with the choices. Copies by link and by value share one extract
// page class over two templates.
constexpr int kCurrentRadio = 1266, kNewRadio = 1267, kWorkfileEdit = 1269, kPageEdit = 1268;
constexpr int kSampleEdit = 2540, kRandomList = 2544, kRandomLabel = 2545, kRandomEdit = 2546;
constexpr int kAllRadio = 4002, kListedRadio = 4005, kListEdit = 4006;
constexpr int kSeriesCheck = 1140, kLinksCheck = 1161, kEstimationCheck = 1141, kOthersCheck = 1164;

void AddDestinationTemplate() {
    DialogTemplate t;
    t.name = "WF_DESTINATION";
    t.caption = "Page Destination";
    t.clientWidth = 300;
    t.clientHeight = 150;
    auto add = [&](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    using K = ControlKind;
    // Controls given a bare number, here 1265, 1270 and 1271, are the frame and labels that the
    // page code does not address; those it reads or sets go by the shared constants.
    add(1265, K::kGroupBox, "Destination", 10, 6, 280, 70);
    add(kCurrentRadio, K::kRadioButton, "Current default workfile", 20, 22, 200, 14);
    add(kNewRadio, K::kRadioButton, "New workfile", 20, 40, 200, 14);
    add(1270, K::kStatic, "Workfile:", 10, 88, 80, 14);
    add(kWorkfileEdit, K::kEdit, "", 90, 86, 200, 18);
    add(1271, K::kStatic, "Page:", 10, 112, 80, 14);
    add(kPageEdit, K::kEdit, "", 90, 110, 200, 18);
    RegisterDialogTemplate(t);
}

// One layout serves both kinds of copy. byLink changes captions and moves controls away, but
// leaves none out, so the page can use the same ids with either template.
void AddExtractTemplate(const char* name, bool byLink) {
    DialogTemplate t;
    t.name = name;
    t.caption = "Extract Spec";
    t.clientWidth = 360;
    t.clientHeight = 260;
    auto add = [&](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        t.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
    using K = ControlKind;
    add(2539, K::kStatic, "S&ample - observations to copy", 10, 8, 200, 14);
    add(kSampleEdit, K::kEdit, "", 10, 24, 340, 18);
    // By link the random subsample and the kinds other than links are
    // closed and placed outside the page.
    const int away = byLink ? 1000 : 0;
    // By link this label lands at x = 1010, far beyond the client width of 360: it is out of
    // sight, yet the control exists and can still be set by its id.
    add(2543, K::kStatic, "Random subsample:", 10 + away, 50, 120, 14);
    add(kRandomList, K::kComboBox, "", 130 + away, 48, 220, 20);
    add(kRandomLabel, K::kStatic, "%", 130 + away, 74, 30, 14);
    add(kRandomEdit, K::kEdit, "", 160 + away, 72, 80, 18);
    add(4001, K::kGroupBox, "Objects to copy", 10, 100, 340, 100);
    add(kAllRadio, K::kRadioButton, byLink ? "All Series - Alphas - Valmaps" : "All objects", 20, 116, 220, 14);
    add(kListedRadio, K::kRadioButton, byLink ? "Listed Series -  Alphas - Valmaps" : "Listed objects", 20, 134,
        220, 14);
    add(kListEdit, K::kEdit, "", 20, 152, 320, 18);
    add(kSeriesCheck, K::kCheckBox, "&Series", 10 + away, 210, 80, 14);
    // The one check of this row that both kinds of copy show, so it takes no shift and only its
    // caption differs.
    add(kLinksCheck, K::kCheckBox, byLink ? "&Include Links" : "&Links", 95, 210, 100, 14);
    add(kEstimationCheck, K::kCheckBox, "&Estimation", 200 + away, 210, 80, 14);
    add(kOthersCheck, K::kCheckBox, "&Others", 285 + away, 210, 70, 14);
    RegisterDialogTemplate(t);
}

// Nine significant digits without trailing zeros: 12.5 gives "12.5" and 10.0 gives "10".
std::string NumberText(double x) {
    char buffer[40];
    std::snprintf(buffer, sizeof buffer, "%.9g", x);
    return buffer;
}

}  // namespace

// --- destination --------------------------------------------------------------------------

WFDestSpecPage::WFDestSpecPage(TPropertySheet* sheet, DestSpec* destination)
    : TPropertyPage(sheet, "WF_DESTINATION"), destination_(destination) {}

// A mode that allows a single destination closes the radio button of the other one; with any other
// mode both stay open.
int WFDestSpecPage::OnInitDialog() {
    TDialog::OnInitDialog();
    EnableControl(kNewRadio, destination_->mode == DestSpec::kCurrentOnly ? 0 : 1);
    EnableControl(kCurrentRadio, destination_->mode == DestSpec::kNewOnly ? 0 : 1);
    return 1;
}

// On save the page name goes back in upper case, but the workfile name is written only for a new
// workfile; with the current one chosen, workfileName keeps what it held.
bool WFDestSpecPage::DoDataExchange(bool save) {
    ExchangeEditString(*this, save, kPageEdit, destination_->pageName, static_cast<int>(DestSpec::kPageNameLength));
    if (save) {
        // Names typed here are read as the command line reads its options.
        for (char& c : destination_->pageName) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        destination_->newWorkfile = Control(kNewRadio).value != 0 ? 1 : 0;
        if (destination_->newWorkfile)
            destination_->workfileName = ControlText(kWorkfileEdit).substr(0, DestSpec::kWorkfileNameLength);
        return true;
    }
    // Mode kNewOnly overrules a stored newWorkfile of 0, because the button for the current
    // workfile is closed in that mode and must not be the one selected.
    const bool newWorkfile = destination_->newWorkfile != 0 || destination_->mode == DestSpec::kNewOnly;
    SetControlValue(kCurrentRadio, newWorkfile ? 0 : 1);
    SetControlValue(kNewRadio, newWorkfile ? 1 : 0);
    SetControlTextLimit(kWorkfileEdit, static_cast<int>(DestSpec::kWorkfileNameLength));
    if (newWorkfile) SetControlText(kWorkfileEdit, destination_->workfileName);
    // Passing true for wasNew keeps the name that was just put into the edit; with false
    // ShowChoice would blank it.
    ShowChoice(newWorkfile, true);
    return true;
}

void WFDestSpecPage::OnControlChanged(const DialogControl& control) {
    if ((control.id == kCurrentRadio || control.id == kNewRadio) && control.value) {
        // Read before the next line overwrites it. ShowChoice empties the edit only on the step
        // from current to new, so choosing New while it is already chosen keeps the typed name.
        const bool wasNew = destination_->newWorkfile != 0;
        destination_->newWorkfile = control.id == kNewRadio ? 1 : 0;
        ShowChoice(control.id == kNewRadio, wasNew);
    }
}

// For a new workfile the edit is open for typing; for the current one it is closed and merely
// displays that workfile's name, which replaces any text typed before.
void WFDestSpecPage::ShowChoice(bool newWorkfile, bool wasNew) {
    if (newWorkfile) {
        EnableControl(kWorkfileEdit, 1);
        if (!wasNew) SetControlText(kWorkfileEdit, "");
        return;
    }
    EnableControl(kWorkfileEdit, 0);
    // Without a book the edit is shown empty; a name that is longer than 31 characters is cut for
    // display.
    const char* current = destination_->book ? destination_->book->GetWorkfileName() : "";
    SetControlText(kWorkfileEdit, std::string(current).substr(0, 31));
}

// --- extract ------------------------------------------------------------------------------

WFExtractPage::WFExtractPage(TPropertySheet* sheet, CopySpec* spec, long long observations, long long included)
    : TPropertyPage(sheet, spec->byLink ? "WF_EXTRACT0" : "WF_EXTRACT1"),
      spec_(spec),
      count_(std::max({std::min(observations, 10LL), observations / 10, included / 5})) {}

int WFExtractPage::OnInitDialog() {
    // The rows are set before the base class starts the dialog, so that the list has them when its
    // selection is set. Their order matters: the row number is stored as randomMode.
    SetControlItems(kRandomList, {"No random subsampling", "Fixed subsample size - number of obs",
                                  "Fixed subsample size - % of total", "Random size - % applied to each obs"});
    TDialog::OnInitDialog();
    // ShowRandom returns at once for a copy by link, so nothing opens the random controls again
    // after this.
    if (spec_->byLink)
        for (int id : {kRandomList, kRandomLabel, kRandomEdit, kSeriesCheck, kEstimationCheck, kOthersCheck})
            EnableControl(id, 0);
    return 1;
}

// The exchange helpers work in both directions according to save. The rest is split: the save
// branch reads the radio buttons and the random size, the load branch sets them and the state of
// the edits that depend on them.
bool WFExtractPage::DoDataExchange(bool save) {
    ExchangeEditString(*this, save, kSampleEdit, spec_->sampleText, static_cast<int>(CopySpec::kSampleLength));
    ExchangeEditString(*this, save, kListEdit, spec_->objectList, static_cast<int>(CopySpec::kListLength));
    ExchangeCheck(*this, save, kSeriesCheck, spec_->seriesFlag);
    ExchangeCheck(*this, save, kLinksCheck, spec_->linksFlag);
    ExchangeCheck(*this, save, kEstimationCheck, spec_->estimationFlag);
    ExchangeCheck(*this, save, kOthersCheck, spec_->othersFlag);
    if (save) {
        spec_->listed = Control(kListedRadio).value != 0 ? 1 : 0;
        // By link the list lies outside the page, so its value is not read. A value out of range,
        // such as -1 for no selection, becomes 0, and the size text is then stored empty.
        const int mode = spec_->byLink ? CopySpec::kRandomNone : Control(kRandomList).value;
        spec_->randomMode = mode >= CopySpec::kRandomNone && mode <= CopySpec::kRandomProbability ? mode : 0;
        spec_->randomText =
            spec_->randomMode ? ControlText(kRandomEdit).substr(0, CopySpec::kRandomTextLength) : std::string();
        return true;
    }
    SetControlValue(kAllRadio, spec_->listed ? 0 : 1);
    SetControlValue(kListedRadio, spec_->listed ? 1 : 0);
    EnableControl(kListEdit, spec_->listed ? 1 : 0);
    SetControlValue(kRandomList, spec_->randomMode);
    SetControlTextLimit(kRandomEdit, static_cast<int>(CopySpec::kRandomTextLength));
    // Until a stored text replaces it, count_ holds the constructor's default, the largest of
    // three numbers: 500 observations with 400 included give 10, 50 and 80, so 80. The text goes
    // to the count or to the percentage, depending on the mode it was saved with.
    if (!spec_->randomText.empty()) {
        const double typed = std::strtod(spec_->randomText.c_str(), nullptr);
        if (spec_->randomMode == CopySpec::kRandomCount) count_ = static_cast<long long>(typed);
        else if (spec_->randomMode != CopySpec::kRandomNone) percentage_ = typed;
    }
    // Comes after the stored text was read, because it writes count_ or percentage_ into the edit.
    ShowRandom(spec_->randomMode);
    return true;
}

void WFExtractPage::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
    case kAllRadio:
    case kListedRadio:
        // Only the button being turned on acts; the event of the one going off would set the
        // opposite state.
        if (control.value) EnableControl(kListEdit, control.id == kListedRadio ? 1 : 0);
        break;
    case kRandomList:
        if (control.value >= 0) ShowRandom(control.value);
        break;
    case kRandomEdit: {
        // A number the mode accepts becomes its size; the edit keeps what
        // was typed until the page shows the mode again.
        const std::string text = control.text.substr(0, CopySpec::kRandomTextLength);
        char* end = nullptr;
        const double x = std::strtod(text.c_str(), &end);
        // strtod leaves end at the start when no number begins the text, so "abc" is passed over,
        // while "25abc" counts as 25.
        if (text.empty() || end == text.c_str() || IsNA(x)) break;
        const int mode = Control(kRandomList).value;
        // Both bounds are exclusive: 0.5 and 99 are taken, while 0 and 100 leave the earlier
        // percentage. A count has to be above 1 and loses its fraction, so 20.9 becomes 20.
        if ((mode == CopySpec::kRandomShare || mode == CopySpec::kRandomProbability) && x > 0 && x < 100)
            percentage_ = x;
        else if (mode == CopySpec::kRandomCount && x > 1)
            count_ = static_cast<long long>(std::trunc(x));
        break;
    }
    default: break;
    }
}

// The count and the percentage are kept in separate fields, so a change from one mode to the other
// and back brings the earlier size up again. Without subsampling the edit is closed but keeps its
// text.
void WFExtractPage::ShowRandom(int mode) {
    if (spec_->byLink) return;
    EnableControl(kRandomLabel, mode != CopySpec::kRandomNone ? 1 : 0);
    EnableControl(kRandomEdit, mode != CopySpec::kRandomNone ? 1 : 0);
    if (mode == CopySpec::kRandomCount) {
        SetControlText(kRandomLabel, "Obs");
        SetControlText(kRandomEdit, std::to_string(count_));
    } else if (mode != CopySpec::kRandomNone) {
        SetControlText(kRandomLabel, "%");
        SetControlText(kRandomEdit, NumberText(percentage_));
    }
}

// --- sheets -------------------------------------------------------------------------------

int RunPageCopySheet(CopySpec& spec, long long observations, long long included) {
    TPropertySheet sheet(nullptr, spec.byLink ? "Workfile Copy By Link" : "Workfile Copy By Value");
    // Both pages keep pointers into spec, which therefore has to outlive DoModal. They are
    // allocated here and handed to the sheet; this function does not delete them.
    sheet.AddPage(new WFExtractPage(&sheet, &spec, observations, included));
    sheet.AddPage(new WFDestSpecPage(&sheet, &spec.destination));
    return sheet.DoModal() == kIdOk ? 1 : 0;
}

// The names must match those the page constructors pass: WF_EXTRACT0 is the layout by link and
// WF_EXTRACT1 the one by value.
void RegisterPageDestinationSheets() {
    AddDestinationTemplate();
    AddExtractTemplate("WF_EXTRACT0", true);
    AddExtractTemplate("WF_EXTRACT1", false);
}
