// The print setup and print dialog, and the redirection it sets up.
#include "ui/print/print_dialog.h"

#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <iterator>

#include "command/command_output_access.h"
#include "core/objects/object_names.h"
#include "core/objects/program_objects_access.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/vstring.h"
#include "output/commands/output_commands.h"
#include "output/spool/print_manager.h"
#include "ui/kit/message_box.h"
#include "ui/kit/status_bar.h"
#include "ui/print/print_settings.h"
#include "ui/print/print_views.h"
#include "ui/print/printer_job.h"

namespace {

// Runs the print setup and print dialog over two shared states, the print options and the output
// redirection, and sends a window's view to the chosen destination. ShowPrintDialog loads the
// settings, runs the dialog, then completes and checks the target that the dialog stored; a target
// it refuses turns output back to the printer. Inside the dialog a change of destination, kind or
// size recomputes which controls are open. The choice of range and headers outlives the dialog in
// two flags, which PrintViewAsked reads after an OK.
enum : int {
    kPrinterRadio = 361, kRedirectRadio = 360, kPrinterList = 341, kPropertiesButton = 17,
    kRedirectList = 344, kRedirectName = 345, kRedirectLabel = 348, kClearFileButton = 366,
    kGraphOrientation = 368, kGraphSize = 355, kGraphPercent = 357, kGraphPercentLabel = 347,
    kGraphPosition = 358, kColourCheck = 359,
    kTextOrientation = 367, kTextSize = 356, kTextPercent = 365, kTextPercentLabel = 346, kBoxCheck = 343,
    kSpoolMode = 6641, kSpoolApply = 6639, kSpoolTitles = 6664, kSpoolComments = 6665, kSpoolLabelsLabel = 6666,
    kSpoolChildSize = 6645, kSpoolJustification = 6635, kSpoolSize = 6637, kSpoolPercent = 6636,
    kSpoolPercentLabel = 6638,
    kEntireRadio = 6642, kSelectionRadio = 6643, kHeadersCheck = 6647,
};

// The three groups let the destination methods open or close related controls together: the
// printer opens those that are visible, a redirection closes them all and then reopens a few.
constexpr int kGraphGroup[] = {kGraphOrientation, kGraphSize, kGraphPercent, kGraphPercentLabel, kGraphPosition,
                               kColourCheck};
constexpr int kTextGroup[] = {kTextOrientation, kTextSize, kTextPercent, kTextPercentLabel, kBoxCheck};
constexpr int kSpoolGroup[] = {kSpoolMode,   kSpoolApply,      kSpoolTitles,   kSpoolComments,
                               kSpoolLabelsLabel, kSpoolChildSize, kSpoolJustification, kSpoolSize,
                               kSpoolPercent, kSpoolPercentLabel};

// Indexed by the redirect kind, 0 to 3, like the labels below and the dialog's names_; the order
// has to stay the same in all of them.
const char* const kRedirectKinds[] = {"RTF file", "Text file (graphs print)", "Frozen objects", "Spool object"};
const char* const kRedirectLabels[] = {"     Filename:", "     Filename:", "Base Object:", "Spool Name:"};
// The graph sizes as the templates list them, Scale to Page last.
const std::vector<std::string> kGraphSizes = {"Small - 75%", "Normal - 100%", "Large - 125%", "Custom",
                                              "Scale to Page"};
// A completed path has to be shorter than this: 127 characters pass and 128 are refused.
constexpr size_t kMaxPath = 128;

// Set when the dialog saves and read after it is gone. They hold the last saved choice, so a
// caller should look at them only after an OK.
bool lastSelection = false;
bool lastHeaders = false;

// The test is whether the file opens for reading, so one that exists but may not be read counts as
// absent.
bool FileExists(const std::string& path) {
    FILE* f = std::fopen(path.c_str(), "rb");
    if (f) std::fclose(f);
    return f != nullptr;
}

// A file name completed as a redirection target: the extension added when
// it has none, a relative name taken against the data directory. The
// letters stay as typed: on this system names that differ in case are two
// files.
std::string CompletedPath(const std::string& typed, const char* extension) {
    // With ".txt" and the data directory /data, the text " out " becomes /data/out.txt, "run.log"
    // becomes /data/run.log and "/tmp/a" becomes /tmp/a.txt.
    std::string path = typed;
    while (!path.empty() && path.back() == ' ') path.pop_back();
    while (!path.empty() && path[0] == ' ') path.erase(0, 1);
    // Works only because the outer blanks are gone by now: a quote behind a blank would not be the
    // first character. Blanks inside the quotes stay part of the name.
    if (path.size() >= 2 && path.front() == '"' && path.back() == '"') path = path.substr(1, path.size() - 2);
    // Only the part after the last slash is searched for a point, so /my.dir/out still gets its
    // extension.
    const size_t slash = path.find_last_of('/');
    const std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    if (base.find('.') == std::string::npos) path += extension;
    if (path.empty() || path[0] != '/') path = std::string(GetProgramSettings().WorkingDirectory().c_str()) + "/" + path;
    return path;
}

std::string BaseName(const std::string& path) {
    const size_t slash = path.find_last_of('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// Empties the file as OUTPUT does (its old contents stay until the first
// print replaces them), or the word processor's document of it when the
// file cannot be written.
void EmptyFile(const std::string& path, const char* ddeFormat) { EmptyRedirectionFile(path, ddeFormat); }

}  // namespace

bool PrintSelectionChosen() { return lastSelection; }
bool PrintHeadersChosen() { return lastHeaders; }

// Takes a copy of all four targets, so that changing the kind in the list can show another name
// while the shared redirection stays untouched until the save.
TPrtOptDlg::TPrtOptDlg(TBaseWindow* owner, const char* templateName, bool selectionExists, bool headersPossible)
    : TDialog(owner, templateName), selectionExists_(selectionExists), headersPossible_(headersPossible) {
    const OutputRedirection& state = GetOutputRedirection();
    names_[kRedirectRtf] = state.rtfFile;
    names_[kRedirectText] = state.textFile;
    names_[kRedirectFrozen] = state.frozenName;
    names_[kRedirectSpool] = state.spoolName;
}

bool TPrtOptDlg::RedirectChosen() const { return Control(kRedirectRadio).value == 1; }

// With no valid row selected the text file is assumed, so the result can be used as an index into
// the arrays of four without a further test.
int TPrtOptDlg::RedirectKind() const {
    const int kind = Control(kRedirectList).value;
    return kind >= 0 && kind <= 3 ? kind : kRedirectText;
}

// Falls back to the printer found at opening. The result can be negative when there are no
// printers, so callers test it before they index printers_.
int TPrtOptDlg::SelectedPrinter() const {
    const int index = Control(kPrinterList).value;
    return index >= 0 && index < static_cast<int>(printers_.size()) ? index : openedPrinter_;
}

// The printer list and openedPrinter_ have to be ready before the base class starts the dialog,
// since loading the controls selects that row. The destination methods come after it, because they
// read the radio buttons and lists that loading has set.
int TPrtOptDlg::OnInitDialog() {
    // The installed printers, the one of the settings selected.
    const PrinterEntry& current = ThePrintOptions().printer;
    printers_ = InstalledPrinters(IsPdfFilePrinter(current) ? current.port : std::string());
    std::vector<std::string> items;
    for (size_t i = 0; i < printers_.size(); ++i) {
        items.push_back(printers_[i].name + " on " + printers_[i].port);
        if (printers_[i].name == current.name && printers_[i].port == current.port) openedPrinter_ = static_cast<int>(i);
    }
    // When the printer of the settings is not among those installed, the last one is selected:
    // with three printers that is index 2.
    if (openedPrinter_ < 0 && !printers_.empty()) openedPrinter_ = static_cast<int>(printers_.size()) - 1;
    SetControlItems(kPrinterList, items);
    TDialog::OnInitDialog();
    // Kept so that OnCancel can write the same font back to the settings.
    font_ = GetProgramSettings().Font(kFontPrinter);
    // DestinationRedirect can take the Scale to Page row out but does not put it in, so for kinds
    // other than RTF it is added here.
    if (RedirectChosen() && RedirectKind() != kRedirectRtf) ListScaleToPage(true);
    if (RedirectChosen()) DestinationRedirect();
    else DestinationPrinter();
    SizeListsChanged();
    return 1;
}

// Loading copies the options and the redirection into the controls. Saving goes the other way and
// also writes the printer settings; the redirection name is stored as typed, without a check.
bool TPrtOptDlg::DoDataExchange(bool save) {
    PrintOptions& options = ThePrintOptions();
    OutputRedirection& state = GetOutputRedirection();
    if (!save) {
        const bool redirect = state.active != 0;
        SetControlValue(kPrinterRadio, redirect ? 0 : 1);
        SetControlValue(kRedirectRadio, redirect ? 1 : 0);
        SetControlValue(kPrinterList, openedPrinter_);
        // A stored kind outside 0 to 3 is shown as the text file, the same fallback that
        // RedirectKind uses.
        const int kind = state.kind >= 0 && state.kind <= 3 ? state.kind : kRedirectText;
        SetControlValue(kRedirectList, kind);
        SetControlText(kRedirectList, kRedirectKinds[kind]);
        SetControlText(kRedirectName, names_[kind]);
        SetControlTextLimit(kRedirectName, kind == kRedirectFrozen ? 18 : 128);
        SetControlText(kRedirectLabel, kRedirectLabels[kind]);
        SetControlValue(kGraphOrientation, options.graphLandscape ? 1 : 0);
        SetControlValue(kGraphSize, options.graphScaleMode);
        SetControlText(kGraphPercent, options.graphScalePercent);
        SetControlValue(kGraphPosition, options.graphPosition);
        SetControlValue(kColourCheck, options.colorGraphs);
        SetControlValue(kTextOrientation, options.textLandscape ? 1 : 0);
        SetControlValue(kTextSize, options.textScaling ? 1 : 0);
        SetControlText(kTextPercent, options.textScalePercent);
        SetControlValue(kBoxCheck, options.borderBox);
        SetControlValue(kSpoolMode, options.spoolPrintMode);
        SetControlValue(kSpoolApply, options.spoolApplyMode);
        SetControlValue(kSpoolTitles, options.spoolIncludeTitles);
        SetControlValue(kSpoolComments, options.spoolIncludeComments);
        SetControlValue(kSpoolChildSize, options.spoolChildProportional);
        SetControlValue(kSpoolJustification, options.spoolJustification);
        SetControlValue(kSpoolSize, options.spoolScaling ? 1 : 0);
        SetControlText(kSpoolPercent, options.spoolScalePercent);
        for (int id : {kGraphPercent, kTextPercent, kSpoolPercent}) SetControlTextLimit(id, 3);
        // The range is not remembered between runs: each opening starts with the entire view and
        // without headers, whatever was chosen last time.
        SetControlValue(kEntireRadio, 1);
        SetControlValue(kSelectionRadio, 0);
        SetControlValue(kHeadersCheck, 0);
        return true;
    }
    options.graphLandscape = Control(kGraphOrientation).value == 1;
    // A list without a selected row has a negative value; the option then keeps what it held. The
    // position, spool mode and justification lists are treated alike.
    if (Control(kGraphSize).value >= 0) options.graphScaleMode = Control(kGraphSize).value;
    options.graphScalePercent = ControlText(kGraphPercent);
    if (Control(kGraphPosition).value >= 0) options.graphPosition = Control(kGraphPosition).value;
    options.colorGraphs = Control(kColourCheck).value;
    options.textLandscape = Control(kTextOrientation).value == 1;
    options.textScaling = Control(kTextSize).value == 1;
    options.textScalePercent = ControlText(kTextPercent);
    options.borderBox = Control(kBoxCheck).value;
    if (Control(kSpoolMode).value >= 0) options.spoolPrintMode = Control(kSpoolMode).value;
    options.spoolApplyMode = Control(kSpoolApply).value;
    options.spoolIncludeTitles = Control(kSpoolTitles).value;
    options.spoolIncludeComments = Control(kSpoolComments).value;
    options.spoolChildProportional = Control(kSpoolChildSize).value == 1;
    if (Control(kSpoolJustification).value >= 0) options.spoolJustification = Control(kSpoolJustification).value;
    options.spoolScaling = Control(kSpoolSize).value == 1;
    options.spoolScalePercent = ControlText(kSpoolPercent);
    lastSelection = Control(kSelectionRadio).value == 1;
    // Closing the check leaves its tick in place, so a ticked but closed box must be counted as
    // not chosen.
    lastHeaders = Control(kHeadersCheck).value == 1 && Control(kHeadersCheck).enabled;

    state.active = RedirectChosen() ? 1 : 0;
    // The two flags are kept as opposites; ShowPrintDialog sets them in the same way when it turns
    // output back to the printer.
    state.off = !state.active;
    if (state.active) {
        state.kind = RedirectKind();
        // Only the name of the chosen kind reaches the shared state. Names typed for the other
        // kinds go away with the dialog.
        names_[state.kind] = ControlText(kRedirectName);
        // The typed name; ShowPrintDialog completes and checks it.
        switch (state.kind) {
        case kRedirectRtf: state.rtfFile = names_[state.kind]; break;
        case kRedirectText: state.textFile = names_[state.kind]; break;
        case kRedirectFrozen: state.frozenName = names_[state.kind]; break;
        default: state.spoolName = names_[state.kind]; break;
        }
    }
    const int printer = SelectedPrinter();
    // Done for a redirection too, as the options changed above have to be stored in either case. A
    // null pointer stands for no printer.
    SavePrintSettings(printer >= 0 ? &printers_[static_cast<size_t>(printer)] : nullptr);
    return true;
}

// Adds or removes the last row of the graph sizes. Whether it is there is judged by the number of
// items, 5 with it and 4 without, and a list that is already right is left alone.
void TPrtOptDlg::ListScaleToPage(bool listed) {
    const std::vector<std::string>& items = Control(kGraphSize).items;
    const bool present = items.size() == kGraphSizes.size();
    if (present == listed) return;
    const int selected = Control(kGraphSize).value;
    std::vector<std::string> sizes = kGraphSizes;
    if (!listed) sizes.pop_back();
    SetControlItems(kGraphSize, sizes);
    // A selection that still exists is set again. If row 4, Scale to Page, was selected and has
    // just been removed, row 1, "Normal - 100%", takes its place.
    SetControlValue(kGraphSize, selected < static_cast<int>(sizes.size()) ? selected : 1);
}

// Opens a percent edit only where its size list is visible, as not every template shows all
// groups. Graphs and text also need the printer as destination and a size that uses a percentage.
// The destination methods call this last, so that it settles the percent controls after their
// loops have opened or closed whole groups.
void TPrtOptDlg::SizeListsChanged() {
    const int graphSize = Control(kGraphSize).value;
    const bool graphPercent = graphSize == kGraphScaleCustom || graphSize == kGraphScalePage;
    const bool printer = !RedirectChosen();
    const bool graphShown = Control(kGraphSize).visible;
    EnableControl(kGraphPercent, graphShown && printer && graphPercent);
    EnableControl(kGraphPercentLabel, graphShown && printer && graphPercent);
    if (graphPercent)
        SetControlText(kGraphPercentLabel, graphSize == kGraphScalePage ? "Percent of page:" : "Percent of graph:");
    const bool textShown = Control(kTextSize).visible;
    EnableControl(kTextPercent, textShown && printer && Control(kTextSize).value == 1);
    EnableControl(kTextPercentLabel, textShown && printer && Control(kTextSize).value == 1);
    const bool spoolShown = Control(kSpoolSize).visible;
    // The spool differs from graphs and text: under a redirection its percentage is open whatever
    // size is chosen.
    const bool spoolPercent = Control(kSpoolSize).value == 1 || !printer;
    EnableControl(kSpoolPercent, spoolShown && spoolPercent);
    EnableControl(kSpoolPercentLabel, spoolShown && spoolPercent);
}

// Sets both radio buttons itself, since it also runs for a printer picked in the list and at
// opening. What belongs to a redirection is closed, what belongs to the printer is opened.
void TPrtOptDlg::DestinationPrinter() {
    SetControlValue(kPrinterRadio, 1);
    SetControlValue(kRedirectRadio, 0);
    auto enableShown = [&](const int* first, const int* last) {
        // Visibility serves as the value to enable with, so controls that the template does not
        // show stay closed.
        for (const int* id = first; id != last; ++id) EnableControl(*id, Control(*id).visible);
    };
    enableShown(std::begin(kGraphGroup), std::end(kGraphGroup));
    enableShown(std::begin(kTextGroup), std::end(kTextGroup));
    enableShown(std::begin(kSpoolGroup), std::end(kSpoolGroup));
    ListScaleToPage(true);
    for (int id : {kRedirectList, kRedirectLabel, kRedirectName, kClearFileButton}) EnableControl(id, 0);
    EnableControl(kPrinterList, 1);
    EnableControl(kPropertiesButton, 1);
    const bool range = Control(kSelectionRadio).visible;
    EnableControl(kSelectionRadio, range && selectionExists_);
    // Headers need all three: a template with the range controls, an existing selection and a
    // caller that can print headers.
    EnableControl(kHeadersCheck, range && selectionExists_ && headersPossible_);
    SizeListsChanged();
}

// The reverse of DestinationPrinter, but dependent on the kind: files keep the clear button and
// the choice of a selection, while frozen objects and spools lose both.
void TPrtOptDlg::DestinationRedirect() {
    SetControlValue(kPrinterRadio, 0);
    SetControlValue(kRedirectRadio, 1);
    const int kind = RedirectKind();
    const bool file = kind == kRedirectRtf || kind == kRedirectText;
    for (int id : {kRedirectList, kRedirectLabel, kRedirectName}) EnableControl(id, 1);
    // Clearing applies to files only; the two kinds of object target have no file to empty.
    EnableControl(kClearFileButton, file);
    for (int id : kGraphGroup) EnableControl(id, 0);
    for (int id : kTextGroup) EnableControl(id, 0);
    for (int id : kSpoolGroup) EnableControl(id, 0);
    const bool spoolShown = Control(kSpoolTitles).visible;
    // Has to follow the loop over the spool group, which has just closed these controls; for a
    // file they are opened again where the template shows them.
    for (int id : {kSpoolTitles, kSpoolComments, kSpoolLabelsLabel}) EnableControl(id, spoolShown && file);
    // Moves the selection off Scale to Page before the next line can remove that row for RTF.
    if (Control(kGraphSize).value == kGraphScalePage) SetControlValue(kGraphSize, kGraphScaleFixed);
    if (kind == kRedirectRtf) ListScaleToPage(false);
    EnableControl(kPrinterList, 0);
    EnableControl(kPropertiesButton, 0);
    const bool range = Control(kSelectionRadio).visible;
    if (file) {
        EnableControl(kSelectionRadio, range && selectionExists_);
    } else {
        // An object target takes the entire view, so a selection chosen earlier is turned off and
        // not merely closed; otherwise the save would still record it.
        EnableControl(kSelectionRadio, 0);
        SetControlValue(kSelectionRadio, 0);
        SetControlValue(kEntireRadio, 1);
    }
    SizeListsChanged();
}

// Sets the state that all redirections share first, then the name, its length limit and its label
// for this kind. The switch at the end handles what differs: the headers check for files and the
// Scale to Page row, which text files list and RTF files do not.
void TPrtOptDlg::RedirectKindChanged(int kind) {
    DestinationRedirect();
    SetControlText(kRedirectName, names_[kind]);
    SetControlTextLimit(kRedirectName, kind == kRedirectFrozen ? 18 : 128);
    SetControlText(kRedirectLabel, kRedirectLabels[kind]);
    // The headers check opens only while a selection is chosen, the caller can print headers and
    // the template shows the box.
    const bool headers = Control(kSelectionRadio).value == 1 && headersPossible_ && Control(kHeadersCheck).visible;
    switch (kind) {
    case kRedirectSpool:
        for (int id : {kClearFileButton, kSpoolTitles, kSpoolComments, kHeadersCheck}) EnableControl(id, 0);
        break;
    case kRedirectFrozen:
        for (int id : {kClearFileButton, kSpoolTitles, kSpoolComments, kSpoolLabelsLabel}) EnableControl(id, 0);
        break;
    case kRedirectText:
        EnableControl(kHeadersCheck, headers);
        ListScaleToPage(true);
        break;
    default:
        EnableControl(kHeadersCheck, headers);
        if (Control(kGraphSize).value == kGraphScalePage) SetControlValue(kGraphSize, kGraphScaleFixed);
        ListScaleToPage(false);
        break;
    }
}

void TPrtOptDlg::OnControlChanged(const DialogControl& control) {
    switch (control.id) {
    case kPrinterRadio:
        // Turning one radio button on sets the other off within the method called, so the event of
        // the button going off needs no action.
        if (control.value) DestinationPrinter();
        break;
    case kRedirectRadio:
        if (control.value) DestinationRedirect();
        break;
    case kPrinterList: DestinationPrinter(); break;
    case kRedirectList:
        if (control.value >= 0 && control.value <= 3) {
            names_[RedirectKind()] = ControlText(kRedirectName);
            RedirectKindChanged(control.value);
        }
        break;
    case kRedirectName: names_[RedirectKind()] = control.text; break;
    case kGraphSize:
    case kTextSize:
    case kSpoolSize: SizeListsChanged(); break;
    case kEntireRadio:
        if (control.value) {
            SetControlValue(kSelectionRadio, 0);
            // Headers go only with a selection, so the entire view closes the check; choosing the
            // selection below opens it again.
            EnableControl(kHeadersCheck, 0);
        }
        break;
    case kSelectionRadio:
        if (control.value) {
            SetControlValue(kEntireRadio, 0);
            EnableControl(kHeadersCheck, selectionExists_ && headersPossible_ && Control(kHeadersCheck).visible);
        }
        break;
    default: break;
    }
}

// Refuses a blank name, then completes it as ShowPrintDialog will, so that both mean the same
// file. The completed path replaces the typed one in the edit even if the file does not exist or
// the user answers No.
void TPrtOptDlg::ClearFile() {
    const int kind = RedirectKind();
    const std::string typed = ControlText(kRedirectName);
    if (typed.find_first_not_of(' ') == std::string::npos) {
        ShowMsgDialog("MSG_ERROR", "Output redirection file has not been specified", 0, 0);
        return;
    }
    const std::string path = CompletedPath(typed, kind == kRedirectRtf ? ".rtf" : ".txt");
    if (FileExists(path)) {
        const std::string question = "Are you sure you want to delete file\n" + path;
        if (ShowMsgDialog("MSG_QUESTION_YN", question.c_str(), 0, 0) == kIdYes) EmptyFile(path, "Rich Text Format");
    }
    SetControlText(kRedirectName, path);
    names_[kind] = path;
}

bool TPrtOptDlg::OnCommand(int id) {
    if (id == kClearFileButton) {
        ClearFile();
        return true;
    }
    if (id == kPropertiesButton) {
        // The properties work on the saved settings, so the selected printer is stored and loaded
        // again first. This writes to the settings before any OK, which is why OnCancel has to
        // restore the printer of the opening.
        const int printer = SelectedPrinter();
        SavePrintSettings(printer >= 0 ? &printers_[static_cast<size_t>(printer)] : nullptr);
        LoadPrintSettings();
        ShowPrinterProperties(owner_);
        return true;
    }
    return TDialog::OnCommand(id);
}

void TPrtOptDlg::OnCancel() {
    // The print font as it was, and the printer of the opening, so that a
    // change saved through "Properties" does not outlive the Cancel.
    ProgramSettings& settings = GetProgramSettings();
    settings.WriteInt(kSectionPrinters, kKeyPFH, font_.height);
    settings.WriteInt(kSectionPrinters, kKeyPFW, font_.weight);
    settings.WriteInt(kSectionPrinters, kKeyPFI, font_.italic);
    settings.WriteString(kSectionPrinters, kKeyPrinterFont, font_.face);
    SavePrintSettings(openedPrinter_ >= 0 ? &printers_[static_cast<size_t>(openedPrinter_)] : nullptr);
    TDialog::OnCancel();
}

// Gives -1 when the settings cannot be loaded, 0 for a redirection to a file without a name, and
// otherwise the result of the dialog. An OK does not prove that output is redirected: a bad object
// name or a path that is too long turns it back to the printer and still returns the OK.
int ShowPrintDialog(TBaseWindow* owner, const char* templateName, bool selectionExists, bool headersPossible) {
    if (!LoadPrintSettings()) return -1;
    OutputRedirection& state = GetOutputRedirection();
    // Taken before the dialog runs, because its save overwrites both names; they are needed below
    // to tell a new target from the old one.
    const std::string textBefore = state.textFile, rtfBefore = state.rtfFile;
    // The printer counts as -1, which equals no kind, so going from the printer to a file is seen
    // as a change even when the name stays the same.
    const int destinationBefore = state.active ? state.kind : -1;
    int result = 0;
    {
        // The inner block ends this scope as soon as the dialog has closed, before the questions
        // and error messages below are shown.
        ModalDepthScope depth;
        result = RunModalDialog(new TPrtOptDlg(owner, templateName, selectionExists, headersPossible), 1);
    }
    if (result == kIdOk && state.active) {
        auto toPrinter = [&]() {
            state.active = 0;
            state.off = 1;
        };
        if (state.kind == kRedirectFrozen) {
            std::string name = state.frozenName;
            // The cast to unsigned char is needed because toupper is undefined for negative
            // values, which a plain char can hold for letters outside ASCII.
            for (char& c : name) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
            state.frozenName = name;
            if (CheckObjectName(name.c_str(), true) != 0) {
                toPrinter();
                ShowError();
            } else {
                state.description = "Output = " + name;
            }
        } else if (state.kind == kRedirectText || state.kind == kRedirectRtf) {
            const bool text = state.kind == kRedirectText;
            std::string& file = text ? state.textFile : state.rtfFile;
            // A name of blanks only counts as none. It is cleared, output goes to the printer, and
            // the caller gets 0 as if the dialog had been cancelled.
            if (file.find_first_not_of(' ') == std::string::npos) {
                file.clear();
                toPrinter();
                SetError(kErrorNoRedirectionFile);
                ShowError();
                TheStatusBar().Refresh(false);
                return 0;
            }
            const std::string path = CompletedPath(file, text ? ".txt" : ".rtf");
            const std::string& before = text ? textBefore : rtfBefore;
            // Asks only when the target is new. If text output already went to /data/a.txt and the
            // same path is confirmed, the file is left alone without a question; coming from the
            // printer or from RTF output, the user is asked about an existing file.
            if ((path != before || destinationBefore != state.kind) && FileExists(path)) {
                const std::string question =
                    "The file\n" + path + " already exists.\nWould you like to remove its current contents?";
                if (ShowMsgDialog("MSG_QUESTION_YN", question.c_str(), 0, 0) == kIdYes)
                    EmptyFile(path, text ? "TEXT" : "Rich Text Format");
            }
            if (path.size() >= kMaxPath) {
                // Puts back the name from before the dialog, so that the path that was refused
                // does not stay in the shared state.
                file = before;
                toPrinter();
                SetErrorWithChars(kErrorMessageInSubject, "Path exceeds maximum string length.", "");
                ShowError();
                TheStatusBar().Refresh(false);
                return result;
            }
            file = path;
            state.description = std::string(text ? "Output(T) = " : "Output(R) = ") + BaseName(path);
        } else {
            state.description = "Output(S) = " + state.spoolName;
        }
    }
    TheStatusBar().Refresh(false);
    return result;
}

namespace {

// Set while a window's Print sends the view it asked about, so that the
// printer road does not ask a second time.
bool printOptionsAsked = false;

}  // namespace

bool PrintOptionsAsked() { return printOptionsAsked; }

// Asks, prints and puts the range back. Without a view, or when the dialog ends with anything but
// OK, nothing is printed and the result is 0. While a program runs no dialog appears, and the
// entire view is printed without headers.
int PrintViewAsked(TBaseWindow* window, nobject* object, viewObject* view, const char* templateName,
                   bool selectionExists, bool headersPossible) {
    if (!view) return 0;
    PrintManager& layout = ThePrintManager();
    layout.printRange = 0;
    layout.includeHeaders = 0;
    if (!IsProgramRunning()) {
        if (ShowPrintDialog(window, templateName, selectionExists, headersPossible) != kIdOk) return 0;
        // The stored choice counts only if a selection exists now.
        layout.printRange = selectionExists && PrintSelectionChosen() ? 1 : 0;
        layout.includeHeaders = PrintHeadersChosen() ? 1 : 0;
    }
    // Holds just for the two print calls below, during which PrintOptionsAsked answers true; left
    // set, it would suppress the question for later prints as well.
    printOptionsAsked = true;
    // The printer gets the view only when PrintObjectView returns 0, so the view is not sent to
    // both.
    if (!PrintObjectView(object, view)) PrintViewOnPrinter(object, view, 0);
    printOptionsAsked = false;
    // The choice of range holds for this print only.
    layout.printRange = 0;
    layout.includeHeaders = 0;
    return 1;
}
