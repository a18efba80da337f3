// The workfile window's list pane: header lines, clicks on them, context
// menus, opening the selection and the menu commands on it.
#include "ui/lists/workfile_window_sub.h"

#include <algorithm>
#include <memory>

#include "command/command_output_access.h"
#include "command/command_processor.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/objects/view_object.h"
#include "estimation/system/system.h"
#include "estimation/system/system_builder.h"
#include "model/model.h"
#include "ui/kit/nob_window.h"
#include "ui/print/print_dialog.h"
#include "ui/print/print_views.h"
#include "core/objects/nobject.h"
#include "core/objects/object_filter.h"
#include "core/lists/object_list.h"
#include "core/objects/current_page.h"
#include "core/objects/observation_sample.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/text_case.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/message_box.h"
#include "ui/kit/window_registry.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/pages/wf_structure.h"

namespace {

// Null until SetWorkfileWindowCommandRoute is called; while set, it receives every line given to
// IssueWorkfileWindowCommand and nothing is executed from there.
WorkfileWindowCommandRoute commandRoute = nullptr;

// Shared by the context menu choice and OpenSelected, so both agree on which selections count as
// all series.
bool IsSeriesOrGroup(int type) { return type == 44 || type == 15 || type == 45 || type == 38; }
bool IsModelLike(int type) { return type == 3 || type == 8 || type == 9 || type == 10 || type == 12; }

int Width(const DeviceMetrics& metrics, const UiFont& font, const std::string& text) {
    return metrics.TextWidth(font, text.c_str(), static_cast<int>(text.size()));
}

// A new untitled model over the selected objects, each merged into it as
// the model's Merge merges one object; null with the error pending.
nobject* MakeModelOfNames(const std::vector<HolderRow>& rows) {
    // The unique_ptr frees a half-merged model on the early return; release passes ownership to
    // the caller only when no error is pending.
    auto model = std::make_unique<Model>();
    for (const HolderRow& row : rows) {
        // Tested before each merge, so the first failure ends the loop; the test after the loop
        // catches a failure of the last merge.
        if (ErrorPending()) return nullptr;
        model->Merge(row.name, OptionList());
    }
    return ErrorPending() ? nullptr : model.release();
}

// Opens a new untitled object in a window of its own; an object that no
// window takes goes.
void OpenUntitled(nobject* made) {
    // Takes ownership of the object. Null is accepted, so the result of a failed build can be
    // passed straight in, and with an error pending no window is tried.
    if (!made) return;
    if (ErrorPending() || !ShowObjectWindow(made, nullptr, 1)) delete made;
}

// Prints every selected object's current view where PRINT sends it, after
// the print options (asked once, outside programs); a user break stops
// between objects. A view made for the print goes afterwards.
void PrintSelectedObjects(const std::vector<HolderRow>& rows, workfile* page, TBaseWindow* owner) {
    if (!IsProgramRunning() && ShowPrintDialog(owner, "PRINTOPT", false, true) != kIdOk) return;
    for (const HolderRow& row : rows) {
        if (ErrorPending() || PumpMessages() == kErrorUserBreak) break;
        // Rows are looked up again by name. A name that is not found, or a null page, only skips
        // the row, while a view that fails to open ends the whole run.
        nobject* object = page ? page->FindObject(row.name.c_str(), 0, false) : nullptr;
        if (!object) continue;
        viewObject* view = object->OpenView(object->GetCurrentViewCode(), 1);
        if (!view) break;
        // PrintViewOnPrinter is the fallback for views that PrintObjectView declines by returning
        // false.
        if (!PrintObjectView(object, view)) PrintViewOnPrinter(object, view, 0);
        // OpenView may hand back the object itself as its view; the comparison keeps that object,
        // which belongs to the page, from being deleted.
        if (static_cast<nobject*>(view) != object) delete view;
    }
}

}  // namespace

// Passing null restores direct execution.
void SetWorkfileWindowCommandRoute(WorkfileWindowCommandRoute route) { commandRoute = route; }

void IssueWorkfileWindowCommand(const std::string& line, bool withDialog) {
    if (commandRoute) {
        commandRoute(line, withDialog);
        return;
    }
    if (withDialog) ExecuteCommandLine(vstring(line.c_str()), true);
    else ExecuteCommandText(line.c_str(), true);
}

// Places the range after the label and pushes the filter towards the right edge, shortening texts
// while the gap is under 12. With a client width of 400, label 50, blank 6, filter 110 and range
// 160, the gap is 400 - 6 - 50 - 2 - 110 - 160 = 72, so rangeEnd is 210, filterStart is 282 and
// the filter ends at 392.
WFHeaderLine FitWFHeaderLine(const DeviceMetrics& metrics, const UiFont& font, const std::string& rangeText,
                             int observations, const std::string& filterText, int clientWidth) {
    WFHeaderLine line;
    const int labelWidth = Width(metrics, font, " Sample: ");
    line.range = rangeText + "   --   " + std::to_string(observations) + " obs";
    line.filter = "Display Filter: " + filterText;
    // Captures by reference, so each call measures the texts as they have been cut so far.
    auto room = [&] {
        return clientWidth - Width(metrics, font, " ") - labelWidth - 2 - Width(metrics, font, line.filter) -
               Width(metrics, font, line.range);
    };
    int space = room();
    if (space < 12) {
        // Drops the 8 characters of "Display ", leaving "Filter: " and the text.
        line.filter = line.filter.substr(8);
        space = room();
    }
    if (space < 12) {
        // The second cut gives up the observation count and keeps the range itself.
        line.range = rangeText;
        space = room();
    }
    // When both cuts are not enough, the filter runs past the right edge rather than over the
    // range: a room of -20 still becomes a gap of 12.
    if (space < 12) space = 12;
    line.rangeEnd = labelWidth + Width(metrics, font, line.range);
    line.filterStart = line.rangeEnd + space;
    return line;
}

// The tab bar is built on the address of scrollPane_, whose size DrawFooter keeps current. The
// name case is read from the settings here; menu codes 12 and 13 change it later for this pane
// only.
TWFWindowSub::TWFWindowSub(TWFWindow* owner, const DeviceMetrics& metrics)
    : TObHolderSub(owner, metrics), window_(owner), tabBar_(&scrollPane_, nullptr, owner ? owner->Workbook() : nullptr) {
    SetLowerCaseNames(GetProgramSettings().Option(kKeyWFLowerCase) != 0);
}

// Computed afresh on each call from the page and the client width, so painting and hit tests use
// the same positions. Without a page structure the range is empty and the count is 0.
WFHeaderLine TWFWindowSub::HeaderLine() const {
    workfile* page = window_ ? window_->HolderPage() : nullptr;
    std::string range, filter;
    int observations = 0;
    if (page && page->structure) {
        range = page->structure->GetRangeText();
        observations = page->obsCount;
    }
    if (page && page->displayFilter) filter = page->displayFilter->NameFilter().c_str();
    return FitWFHeaderLine(metrics_, font_, range, observations, filter, ClientWidth());
}

// Splits the first header line into range, gap and filter, with 5 units of tolerance on each side.
// With rangeEnd 100 and filterStart 112, x up to 105 is the range, 106 is nothing (-99) and 107
// onwards is the filter. Other hits pass through unchanged.
int TWFWindowSub::HitTest(int x, int y) const {
    const int hit = TListSubWindow::HitTest(x, y);
    if (hit != kHitRangeLine) return hit;
    const WFHeaderLine line = HeaderLine();
    if (x >= line.filterStart - 5) return kHitFilterText;
    if (x > line.rangeEnd + 5) return -99;
    return hit;
}

void TWFWindowSub::DrawFooter(Canvas& canvas) {
    // The sizes must be set before Draw, because the tab bar works from this same scrollPane_.
    scrollPane_.clientWidth = ClientWidth();
    scrollPane_.clientHeight = ClientHeight();
    tabBar_.Draw(canvas, MakeRect(0, 0, ClientWidth(), ClientHeight()));
}

void TWFWindowSub::DrawHeader(Canvas& canvas) {
    workfile* page = window_ ? window_->HolderPage() : nullptr;
    if (!page) return;
    const CanvasColour colour = CanvasRgb(0, 0, 0);
    const UiRect clip = MakeRect(0, 0, ClientWidth(), HeaderHeight());
    // A page that lacks its sample or its object list gets a two-line notice, and the header
    // positions are not computed.
    if (!page->pageSample || !page->objects) {
        canvas.Text(0, 0, " Empty workfile", colour, clip);
        canvas.Text(0, LineHeight(), " Create or load a new workfile page", colour, clip);
        return;
    }
    const WFHeaderLine line = HeaderLine();
    // The same label text that FitWFHeaderLine measures, so the range ends exactly at
    // line.rangeEnd; the sample text below lines up with it.
    const int labelWidth = Width(metrics_, font_, " Sample: ");
    canvas.Text(0, 0, " Range:", colour, clip);
    canvas.Text(labelWidth, 0, line.range, colour, clip);
    canvas.Text(line.filterStart, 0, line.filter, colour, clip);
    canvas.Text(0, LineHeight(), " Sample:", colour, clip);
    canvas.Text(labelWidth, LineHeight(), SampleText(), colour, clip);
    // Integer arithmetic puts the double rule near the bottom of the header: with line height 14
    // and header height 31, (3 + 6) / 2 = 4, so the lines fall at 27 and 29.
    const int ruleY = HeaderHeight() - (LineHeight() / 4 + 6) / 2;
    canvas.Line(0, ruleY, ClientWidth(), ruleY, colour, 1);
    canvas.Line(0, ruleY + 2, ClientWidth(), ruleY + 2, colour, 1);
}

// The count stays 0 when the CurrentSample accessor is not set or returns null, and the text stays
// empty when the page gives none.
std::string TWFWindowSub::SampleText() const {
    workfile* page = window_ ? window_->HolderPage() : nullptr;
    if (!page) return "";
    std::string sampleText;
    int included = 0;
    const CurrentPageAccess& access = GetCurrentPageAccess();
    if (const char* text = PageSampleText(page)) sampleText = text;
    if (access.CurrentSample)
        if (const ObservationSample* current = access.CurrentSample(page)) included = current->IncludedCount();
    return sampleText + "   --   " + std::to_string(included) + " obs";
}

// The header of DrawHeader as plain strings, with blanks in place of pixel positions. It goes
// through HeaderLine, so cuts made for a narrow pane show here too.
std::vector<std::string> TWFWindowSub::HeaderTexts() const {
    workfile* page = window_ ? window_->HolderPage() : nullptr;
    if (!page) return {};
    if (!page->pageSample || !page->objects) return {" Empty workfile", " Create or load a new workfile page"};
    const WFHeaderLine line = HeaderLine();
    std::string range = " Range:  " + line.range;
    if (!line.filter.empty()) range += "    " + line.filter;
    return {range, " Sample: " + SampleText()};
}

// Returns true when the hit was a header part and has been dealt with, so that mouse handlers stop
// there; item indexes and -99 return false.
bool TWFWindowSub::HeaderCommand(int hit) {
    switch (hit) {
        case kHitFilterText: EditDisplayFilter(); return true;
        case kHitRangeLine: IssueWorkfileWindowCommand("PAGESTRUCT", false); return true;
        case kHitSampleLine: IssueWorkfileWindowCommand("SMPL", false); return true;
        default: return false;
    }
}

void TWFWindowSub::EditDisplayFilter() {
    workfile* page = window_ ? window_->HolderPage() : nullptr;
    if (!page || !page->displayFilter) return;
    // The items are listed again under the new filter before the repaint. ShowError runs whether
    // or not the edit was accepted, so an error raised by the dialog is reported.
    if (page->displayFilter->Edit(nullptr, window_)) {
        RefreshItems();
        Redraw();
    }
    ShowError();
}

void TWFWindowSub::RightButtonDown(int x, int y, unsigned modifiers) {
    const int hit = HitTest(x, y);
    if (HeaderCommand(hit)) return;
    // The base handler runs first, so the menu is chosen from the selection as it stands after the
    // click. The menu itself is only queued in Requests().
    TListSubWindow::RightButtonDown(x, y, modifiers);
    Requests().menus.push_back(ContextMenuRequest{ContextMenuOfSelection(), x, y});
}

// A mixed selection falls through to kMenuOneObject: types 44 and 15 give the series menu, 3 and 8
// the models menu, but 3 and 44 the general one.
int TWFWindowSub::ContextMenuOfSelection() const {
    const std::vector<HolderRow> rows = window_ ? window_->SelectedRows() : std::vector<HolderRow>();
    if (rows.empty()) return kMenuNothingSelected;
    if (rows.size() > 1) {
        if (std::all_of(rows.begin(), rows.end(), [](const HolderRow& r) { return IsSeriesOrGroup(r.type); }))
            return kMenuSeveralSeries;
        if (std::all_of(rows.begin(), rows.end(), [](const HolderRow& r) { return IsModelLike(r.type); }))
            return kMenuSeveralModels;
    }
    return kMenuOneObject;
}

// Header hits are negative, so they are tried before the item test; a double click on blank space
// does nothing.
void TWFWindowSub::DoubleClick(int x, int y, unsigned) {
    const int hit = HitTest(x, y);
    if (HeaderCommand(hit)) return;
    if (hit >= 0) OpenSelected(x, y, true);
}

// The index is ignored and the whole selection opens. With popup false, several series go straight
// into one window, so the coordinates are not used.
void TWFWindowSub::OpenItem(int) { OpenSelected(10, 0, false); }

// Names are joined by single blanks with none at the ends, ready to append to a command; an empty
// selection gives an empty string.
std::string TWFWindowSub::SelectedNamesText() const {
    std::string names;
    for (const HolderRow& row : window_->SelectedRows()) names += (names.empty() ? "" : " ") + row.name;
    return names;
}

// One object, all graphs, or all series without popup share a single SHOW. Several series with
// popup queue a menu instead. Any other mix, such as a graph and a series, opens one window per
// object after a question.
void TWFWindowSub::OpenSelected(int x, int y, bool popup) {
    const std::vector<HolderRow> rows = window_ ? window_->SelectedRows() : std::vector<HolderRow>();
    if (rows.empty()) {
        SetError(kErrorNoObjectSelected);
        ShowError();
        return;
    }
    BusyCursorScope busy;
    const bool allGraphs = std::all_of(rows.begin(), rows.end(), [](const HolderRow& r) { return r.type == 4; });
    const bool allSeries = std::all_of(rows.begin(), rows.end(), [](const HolderRow& r) { return IsSeriesOrGroup(r.type); });
    if (rows.size() == 1 || allGraphs || (allSeries && !popup)) {
        // One window: the object's, or one made of the names.
        IssueWorkfileWindowCommand("SHOW " + SelectedNamesText(), false);
    } else if (allSeries) {
        Requests().menus.push_back(ContextMenuRequest{kMenuOpenSeveralSeries, x, y});
    } else if (static_cast<int>(rows.size()) + TheWindowRegistry().CountWindows() > kMaxOpenWindows) {
        // Windows already open count towards the limit, and it is tested before the question so
        // that the user is not asked about something that will be refused.
        SetError(kErrorTooManyObjectWindows);
    } else if (ShowMsgDialog("MSG_QUESTION_YN",
                             "The selected objects can not be opened in a single window.\n\nOpen in multiple windows?", 1,
                             0) != kIdNo) {
        for (const HolderRow& row : rows) IssueWorkfileWindowCommand("SHOW " + row.name, false);
    }
    ShowError();
}

void TWFWindowSub::SelectAllObjects() {
    std::vector<std::string> names;
    for (const HolderRow& row : window_->ListRows()) {
        // Compared in upper case, so "c" and "Resid" are left out as well.
        const std::string upper = UpperAscii(row.name);
        if (upper != "C" && upper != "RESID") names.push_back(row.name);
    }
    window_->Select(names);
    RefreshItems();
    ResetRepaintCounts();
    Redraw();
}

// Runs a context menu command by its code. Rows and names are taken once before the switch, so a
// command that changes the selection does not disturb a loop over them.
void TWFWindowSub::RunMenuCommand(int code) {
    const std::vector<HolderRow> rows = window_->SelectedRows();
    // Only these codes are refused here when nothing is selected; code 0 makes the same check
    // inside OpenSelected.
    const bool needsSelection = (code >= 5 && code <= 9) || code == 14;
    if (needsSelection && rows.empty()) {
        SetError(kErrorNoObjectSelected);
        ShowError();
        return;
    }
    const std::string names = SelectedNamesText();
    switch (code) {
        case 0: OpenSelected(10, 0, true); return;
        case 1: SelectAllObjects(); return;
        case 2: {
            workfile* page = window_->HolderPage();
            objectList chosen(30, false);
            // The selection is replaced only when SelectByFilter succeeds; otherwise it stays, and
            // any error is shown.
            if (page && page->SelectByFilter(chosen)) {
                std::vector<std::string> picked;
                for (int k = 0; k < chosen.Count(); ++k)
                    if (auto* object = dynamic_cast<nobject*>(chosen.At(k))) picked.push_back(object->GetNameChars());
                window_->Select(picked);
                RefreshItems();
                Redraw();
            }
            ShowError();
            return;
        }
        case 3:
            PrintSelectedObjects(rows, window_->HolderPage(), window_);
            ShowError();
            return;
        case 5: {
            BusyCursorScope busy;
            // The same limit as in OpenSelected, but without a question, and series too get a
            // window each.
            if (static_cast<int>(rows.size()) + TheWindowRegistry().CountWindows() > kMaxOpenWindows) {
                SetError(kErrorTooManyObjectWindows);
                ShowError();
                return;
            }
            for (const HolderRow& row : rows) IssueWorkfileWindowCommand("SHOW " + row.name, false);
            return;
        }
        case 6: IssueWorkfileWindowCommand("SHOW " + names, false); return;
        // The constant C goes after the selected names: "x y" becomes "LS(?) x y C".
        case 7: IssueWorkfileWindowCommand("LS(?) " + names + " C", true); return;
        case 8: IssueWorkfileWindowCommand("VAREST(?) 1 2 " + names, true); return;
        case 9: {
            BusyCursorScope busy;
            OpenUntitled(MakeModelOfNames(rows));
            ShowError();
            return;
        }
        case 14: {
            BusyCursorScope busy;
            OpenUntitled(MakeSystemFromGroup(names));
            ShowError();
            return;
        }
        case 10:
            // Commands read the selection from the window, so it is emptied there as well as in
            // the pane.
            window_->Select({});
            DeselectAll();
            return;
        case 11: EditDisplayFilter(); return;
        case 12:
        case 13:
            SetLowerCaseNames(code == 13);
            Redraw();
            return;
        case 15: IssueWorkfileWindowCommand("FACTEST(?) " + names, true); return;
        case 16: IssueWorkfileWindowCommand("PAGEDELETE", true); return;
        default: return;
    }
}
