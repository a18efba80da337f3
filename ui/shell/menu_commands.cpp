// The handlers of the menu commands: one table of command texts, and the
// items that call windows, panes, views, recent files, help and documents.
#include "ui/shell/menu_commands.h"
#include "output/table/valmap_tables.h"
#include "ui/series/group_window.h"
#include "ui/series/valmap_window.h"
#include "ui/options/options_menu.h"

#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <string>
#include <thread>
#include <typeinfo>
#include <vector>

#include "command/command_processor.h"
#include "command/quit_request.h"
#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/settings/program_settings.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/vstring.h"
#include "data/series/series.h"
#include "platform/help_library.h"
#include "ui/database/database_window.h"
#include "ui/kit/base_window.h"
#include "ui/kit/frontend.h"
#include "ui/kit/busy_cursor.h"
#include "ui/kit/dialog.h"
#include "ui/shell/object_popups.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/frame_menus.h"
#include "ui/kit/frontend.h"
#include "ui/kit/nob_window.h"
#include "ui/kit/status_bar.h"
#include "ui/kit/sub_window.h"
#include "ui/kit/window_registry.h"
#include "ui/shell/ostrel_app.h"
#include "ui/shell/ostrel_frame.h"
#include "ui/shell/program_version.h"
#include "graph/graph.h"
#include "graph/pane/graph_pane.h"
#include "ui/graph/graph_options_sheet.h"
#include "ui/print/print_views.h"
#include "ui/spool/spool_window.h"
#include "ui/table/table_window.h"
#include "ui/text/text_pane.h"
#include "ui/text/text_window.h"
#include "workfile/restructure/page_combination.h"

extern char** environ;

const char* const kHomePageAddress = "https://ostrel.example/";

namespace {

struct CommandTextRow {
    int id;
    const char* text;
    bool inWindow;
};

// Every item that is command text, as the user would type it.
constexpr CommandTextRow kCommandTexts[] = {
    {277, "CREATE", false},       {283, "DBCREATE", false},      {276, "PROGRAM", false},
    {24331, "EDIT", false},       {24332, "LOAD", false},        {24345, "LOAD(FOREIGN)", false},
    {24342, "DBOPEN", false},     {24343, "OPEN(P)", false},     {24344, "OPEN(T)", false},
    {294, "PAGELOAD", false},     {295, "PAGESAVE", false},      {226, "FETCH", false},
    {280, "TSDFETCH", false},     {791, "CFETCH", false},        {790, "READ", false},
    {281, "TSDSTORE", false},     {792, "WRITE", false},         {279, "CBOC", false},
    {228, "RUN", false},          {275, "NEW", false},           {287, "QUICKGRAPH", false},
    {203, "PAGESTRUCT", false},   {215, "DATA", false},          {242, "GENR", false},
    {272, "SHOW", false},         {222, "HIST", false},          {207, "IDENT", false},
    {208, "UROOT", false},        {258, "SMOOTH", false},        {223, "HPF", false},
    {219, "SEAS", false},         {260, "STATS(C)", false},      {267, "STATS(I)", false},
    {220, "COV", false},          {261, "COR", false},           {259, "CROSS", false},
    {262, "COINT", false},        {224, "CAUSE", false},         {240, "LS", false},
    {221, "VAR", false},          {205, "SYS", false},           {202, "SMPL", true},
    {218, "GENR", true},
    {kWorkfileStatisticsCommand, "WFSTATS", false}, {kWorkfileAppendCommand, "PAGEAPPEND", false},
    {kWorkfileContractCommand, "PAGECONTRACT", false}, {kWorkfileCopyCommand, "PAGECOPY", false},
    {kWorkfileSortCommand, "SORT", false},
};

struct HelpRow {
    int id;
    const char* context;
    const char* topic;
};
constexpr HelpRow kHelpTopics[] = {
    {1906, nullptr, nullptr},           {1900, "reference", "objects_rtf"}, {1907, "reference", "commands_rtf"},
    {1902, "user", "function_rtf"},     {1903, "reference", "matrix_rtf"},  {1904, "reference", "program_rtf"},
    {1913, "starting", "wnewpage_rtf"},
};

// A PDF document that is there when no program here reads PDF.
constexpr int kErrorNoPdfViewer = 9923;

// A PDF document names the help page that holds the same text, which the
// help viewer shows when no program opens PDF files; the sample programs'
// list is a page of its own, which the viewer shows in place of an editor.
struct DocumentRow {
    int id;
    const char* file;
    const char* samePage;
};
constexpr DocumentRow kDocuments[] = {
    {1908, "/Docs/Readme.pdf", "readme.html"},
    {1909, "/Example Files/readme.html", nullptr},
    {1912, "/Docs/Ostrel 6 Users Guide I.pdf", "guide/i/index.html"},
    {1916, "/Docs/Ostrel 6 Users Guide II.pdf", "guide/ii/index.html"},
    {1914, "/Docs/Ostrel 6 Command Ref.pdf", "reference/commands_rtf.html"},
};

void DefaultExecuteText(const char* text) { ExecuteCommandText(text, true); }

void DefaultExecuteTextInWindow(const char* text, TBaseWindow* window) {
    TheCommandProcessor().targetWindow = window;
    ExecuteCommand(vstring(text), window ? window->GetObject() : nullptr, true);
    TheCommandProcessor().targetWindow = nullptr;
}

void DefaultExecuteLine(const char* line) { ExecuteCommandLine(vstring(line), true); }

bool DefaultDocumentExists(const char* path) { return ::access(path, F_OK) == 0; }

// Starts the desktop's opener with the one argument, no shell between. A
// file that is not there is not opened. The opener of a desktop session
// hands the document on and ends at once, and its status tells; without a
// session it may run the viewer itself until the viewer closes, and the
// interface must not wait for that: an opener still running after two
// seconds has opened the document, and a thread of its own reaps it.
bool DefaultOpenDocument(const char* target) {
    std::string argument = target;
    if (argument.find("://") == std::string::npos && ::access(argument.c_str(), F_OK) != 0) return false;
    char program[] = "xdg-open";
    char* arguments[] = {program, argument.data(), nullptr};
    pid_t child = 0;
    if (posix_spawnp(&child, program, nullptr, nullptr, arguments, environ) != 0) return false;
    for (int waited = 0; waited < 2000; waited += 20) {
        int status = 0;
        const pid_t ended = waitpid(child, &status, WNOHANG);
        if (ended == child) return WIFEXITED(status) && WEXITSTATUS(status) == 0;
        if (ended < 0 && errno != EINTR) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    std::thread([child] {
        int status = 0;
        while (waitpid(child, &status, 0) < 0 && errno == EINTR) {
        }
    }).detach();
    return true;
}

MenuCommandRoute& Route() {
    static MenuCommandRoute route = DefaultMenuCommandRoute();
    return route;
}

TrackedMenu& Tracked() {
    static TrackedMenu tracked;
    return tracked;
}

bool helpStarted = false;

TBaseWindow* CurrentWindow() { return TheFrame().currentWindow; }

bool IsCommandWindow(TBaseWindow* window) { return window && window == TheFrame().commandWindow; }

// A window operation with the busy cursor, its error shown afterwards.
template <class Operation>
void CallWindowOperation(TBaseWindow* window, Operation operation) {
    TheStatusBar().Refresh(false);
    if (window) {
        BusyCursorScope busy;
        operation(window);
    }
    ShowError();
}

template <class Operation>
void CallPaneOperation(Operation operation) {
    TBaseWindow* window = CurrentWindow();
    if (!window) return;
    UpdateStaleWindows(0);
    if (TSubWindow* pane = window->GetActivePane()) operation(pane);
    ShowError();
}

// An unnamed copy of a window's object. Plain numeric series have no copy
// operation of their own: the copy takes their values and display formats
// over the same page. Matrices, groups and samples copy by their kind, the
// other objects by their own copy operation. Null when nothing was made
// (the error pending when one occurred).
nobject* UnnamedCopyOf(nobject* object) {
    if (object->GetTypeCode() == kTypeSeries && typeid(*object) == typeid(series)) {
        auto* source = static_cast<series*>(object);
        auto* copy = new series(*source, 0);
        if (ErrorPending()) {
            delete copy;
            return nullptr;
        }
        copy->CopyLabelFrom(*source, true);
        return copy;
    }
    return CopyObjectToCurrentPage(object);
}

// Object > Copy: an object window's object copies itself, unnamed, into a
// window of its own; a workfile or database window (or none) asks through
// COPY instead.
void CopyObjectOfWindow(TBaseWindow* current) {
    nobject* object = current && current->Kind() != kWindowWorkfile && current->Kind() != kWindowDatabase
                          ? current->GetObject()
                          : nullptr;
    if (!object) {
        Route().ExecuteText("COPY");
        return;
    }
    nobject* copy = UnnamedCopyOf(object);
    if (ErrorPending()) {
        delete copy;
        ShowError();
        return;
    }
    if (!copy) return;
    // The window it was made from stops being its kind's untitled window,
    // so that the copy's window does not close it to take that place.
    if (!copy->GetNameText().IsEmpty()) {
        copy->ShowWindow(nullptr, 0);
        ShowError();
        return;
    }
    current->SetUntitledWindow(nullptr);
    // The unnamed copy opens in an untitled window, which holds it from
    // then on (the object side opens windows of named objects only).
    ShowObjectWindow(copy, nullptr, 1);
    ShowError();
}

// The pane items of an object window go to that window's active pane; a
// pending error is shown after.
template <class Operation>
void CallActivePane(TBaseWindow* window, Operation operation) {
    if (window)
        if (TSubWindow* pane = window->GetActivePane()) operation(pane);
    ShowError();
}

// The window takes the focus and the option reaches its pane.
void SetPaneDisplayOption(TBaseWindow* window, int option) {
    if (!window) return;
    TSubWindow* pane = window->GetActivePane();
    if (!pane) return;
    TheFrame().keyboardFocus = window;
    pane->SetDisplayOption(option);
}

void ActivateNext() {
    WindowRegistry& registry = TheWindowRegistry();
    const int count = registry.Collect(nullptr, 1);
    if (count == 0) return;
    TBaseWindow* current = CurrentWindow();
    int next = 0;
    for (int index = 0; index < count; ++index)
        if (registry.At(index) == current) next = index + 1 < count ? index + 1 : 0;
    TBaseWindow* window = registry.At(next);
    TheFrame().BringToTop(window);
    window->MakeCurrent();
}

void ReopenRecentFile(int number) {
    std::string name = GetProgramSettings().RecentFile(number).c_str();
    if (name.empty()) return;
    if (name.size() >= 2 && name.front() == '"' && name.back() == '"') name = name.substr(1, name.size() - 2);
    // Quoted without escaping, a quote inside would end the name early.
    if (name.find('"') != std::string::npos) {
        SetErrorWithChars(kErrorPathHoldsQuote, name.c_str(), "");
        ShowError();
        return;
    }
    if (name.find_first_of(" )") != std::string::npos) name = "\"" + name + "\"";
    Route().ExecuteLine(("OPEN(HISTORY) " + name).c_str());
}

// The help folder as the help library's address: the settings' help path
// with forward slashes behind "file:///" (whose third slash an absolute
// path brings itself).
std::string HelpAddress() {
    std::string path = GetProgramSettings().HelpDirectory().c_str();
    std::replace(path.begin(), path.end(), '\\', '/');
    size_t first = 0;
    while (first < path.size() && path[first] == '/') ++first;
    return "file:///" + path.substr(first);
}

void StartHelp() {
    if (helpStarted) {
        TheStatusBar().Refresh(false);
        return;
    }
    const std::string address = HelpAddress();
    ShowStatusMessage("Initializing Help");
    PumpMessages();
    WWHelp_Startup(address.c_str());
    helpStarted = true;
    // The start is over: its message goes with it.
    ShowStatusMessage("");
}

void ShowHelp(const HelpRow& row) {
    StartHelp();
    // The help library reports nothing back: a missing topic is the
    // viewer's to show.
    if (row.context) WWHelp_DisplayHelpWithNavigation(row.context, row.topic);
    else WWHelp_DisplayHelpNavigation();
}

void ShowHelpPageInFrontend(const char* helpFolder, const char* page) {
    CurrentFrontend().ShowHelpPage(helpFolder, page);
}

void OpenDocument(const DocumentRow& row) {
    const std::string path = std::string(GetProgramSettings().ProgramDirectory().c_str()) + row.file;
    if (!Route().DocumentExists(path.c_str())) {
        SetErrorWithChars(kErrorFileOpen, path.c_str(), "");
        ShowError();
        return;
    }
    if (!row.samePage) {
        if (CurrentFrontend().ShowHelpFile(path)) return;
        if (!Route().OpenDocument(path.c_str())) {
            SetErrorWithChars(kErrorFileOpen, path.c_str(), "");
            ShowError();
        }
        return;
    }
    if (Route().OpenDocument(path.c_str())) return;
    // The file is there but nothing here reads PDF: the help viewer shows
    // the same text, and the user learns where the file is.
    ShowHelpTopic(row.samePage);
    SetErrorWithChars(kErrorNoPdfViewer, "", path.c_str());
    ShowError();
}

void OpenHomePage() {
    if (!Route().OpenDocument(kHomePageAddress)) {
        SetError(kErrorHomePageOpen);
        ShowError();
    }
}

// The libraries and tables the program is built on, with their licences.
constexpr const char* kCredits =
    "Ostrel is built on: Qt 6 (LGPL 3) for the desktop; cairo and Pango (LGPL 2.1) "
    "for drawing and PDF; OpenBLAS (BSD) for linear algebra; AsmJit (zlib) for "
    "compiled formulas; ReadStat (MIT), libxlsxwriter (BSD), libgsf (LGPL 2.1), "
    "libzip (BSD), libxml2 (MIT), SQLite (public domain) and unixODBC (LGPL) for "
    "foreign files and databases; libpng, libjpeg-turbo and giflib for pictures; "
    "the Liberation fonts (OFL).\n\n"
    "The unit-root critical values are MacKinnon's (1996) response surfaces as "
    "the R package urca carries them (GPL 2 or later).";

// The about box (its templates are templates/menu_commands.dlg).
class TAboutDialog : public TDialog {
public:
    explicit TAboutDialog(const char* templateName) : TDialog(nullptr, templateName) {}
    int OnInitDialog() override {
        TDialog::OnInitDialog();
        SetControlText(1008, std::string("Ostrel ") + ProgramVersion() +
                                 "\n\nAn econometrics and time-series workstation: workfiles, a command "
                                 "language, estimation, forecasting, graphs, tables and spools.\n\n"
                                 "Help > Ostrel Help Topics shows the help; the Users Guides walk "
                                 "through worked analyses of the sample data.");
        SetControlText(1007, kCredits);
        ShowControl(1007, kShowHide);
        return 1;
    }
    bool OnCommand(int id) override {
        if (id != 1009) return TDialog::OnCommand(id);
        // Credits swaps the two texts.
        const bool creditsShown = Control(1007).visible;
        ShowControl(1007, creditsShown ? kShowHide : 1);
        ShowControl(1008, creditsShown ? 1 : kShowHide);
        return true;
    }
};

void ShowAbout() {
    const char* name = ScreenMetrics().LogicalPixelsPerInch() < 100 ? "ABOUTBOX" : "ABOUTBOXBIGFONT";
    RunModalDialog(new TAboutDialog(name), 1);
}

}  // namespace

MenuCommandRoute DefaultMenuCommandRoute() {
    MenuCommandRoute route;
    route.ExecuteText = DefaultExecuteText;
    route.ExecuteTextInWindow = DefaultExecuteTextInWindow;
    route.ExecuteLine = DefaultExecuteLine;
    route.OpenDocument = DefaultOpenDocument;
    route.DocumentExists = DefaultDocumentExists;
    return route;
}

void SetMenuCommandRoute(const MenuCommandRoute& route) { Route() = route; }
const MenuCommandRoute& CurrentMenuCommandRoute() { return Route(); }

const char* MenuCommandText(int id, bool* inWindow) {
    for (const CommandTextRow& row : kCommandTexts)
        if (row.id == id) {
            if (inWindow) *inWindow = row.inWindow;
            return row.text;
        }
    return nullptr;
}

int ViewNumberOfCommand(int id) {
    if (id >= 1000 && id <= 1069 && id != 1051) return id - 1000;
    if (id == 1251) return 51;
    if (id >= 1070 && id <= 1079) return id - 1010;
    if (id == 1080) return 80;
    if (id == 1199) return 199;
    return -1;
}

const TrackedMenu& LastTrackedMenu() { return Tracked(); }

void ShowWindowMenu(TBaseWindow* window, int which) {
    if (!window) return;
    const AppMetrics& metrics = TheOstrelApp().Metrics();
    TrackedMenu& tracked = Tracked();
    tracked.window = window;
    tracked.which = which;
    tracked.popup = which == 0 ? window->GetViewMenuIndex() : which == 1 ? window->GetProcMenuIndex()
                                                                         : window->GetObjectMenuIndex();
    tracked.x = window->Placement().left + which * (3 * metrics.digitWidth + 2 * metrics.buttonMargin - 2);
    tracked.y = window->Placement().top + window->BarHeight() - 3;
    ShowError();
    if (TheFrame().focusWindow == TheFrame().commandWindow) TheFrame().FocusCommandWindow();
}

bool HelpStarted() { return helpStarted; }
void ResetHelpState() {
    helpStarted = false;
    WWHelp_Shutdown();
}

void ShowHelpTopic(const char* page) {
    StartHelp();
    // The library takes the page as its folder (the context) and its name
    // without ".html" (the topic).
    std::string topic = page;
    if (topic.size() > 5 && topic.compare(topic.size() - 5, 5, ".html") == 0) topic.resize(topic.size() - 5);
    std::string context;
    if (const size_t slash = topic.rfind('/'); slash != std::string::npos) {
        context = topic.substr(0, slash);
        topic.erase(0, slash + 1);
    }
    WWHelp_DisplayHelpWithNavigation(context.c_str(), topic.c_str());
}

void RegisterHelpViewer() {
    HelpViewerAccess viewer;
    viewer.ShowHelpPage = ShowHelpPageInFrontend;
    RegisterHelpViewerAccess(viewer);
}

Graph* GraphShownIn(TBaseWindow* window) {
    if (!window) return nullptr;
    if (auto* graph = dynamic_cast<Graph*>(window->GetShownObject())) return graph;
    return window->Pane() ? dynamic_cast<Graph*>(window->Pane()->View()) : nullptr;
}

bool RunWindowCommand(TBaseWindow& window, int id) {
    // A program window's Run and Encrypt are its own: they run (or copy)
    // its program, where File > Run asks for a file.
    if (auto* program = dynamic_cast<TProgramWindow*>(&window); program && program->OnCommand(id)) return true;
    return RunMenuCommand(&window, id);
}

bool RunMenuCommand(TBaseWindow* window, int id) {
    TBaseWindow* current = CurrentWindow();
    if (!window) window = current;
    bool inWindow = false;
    if (const char* text = MenuCommandText(id, &inWindow)) {
        if (inWindow) {
            // Only an object window is a target.
            TBaseWindow* target = current && current->Kind() == kWindowObject ? current : nullptr;
            Route().ExecuteTextInWindow(text, target);
        } else {
            Route().ExecuteText(text);
            if (id == 228) ShowError();
        }
        return true;
    }
    // "Templates..." of a multiple graph's menu with a text, line or legend
    // selected carries the number of a view the graph does not have: on a
    // graph it is the templates item.
    if (id == kGraphTemplatesViewCommand) {
        if (Graph* graph = GraphShownIn(current)) {
            graph->RunMenuAction(kGraphTemplatesAction);
            ShowError();
            CurrentFrontend().RefreshWindow(*current);
            return true;
        }
    }
    // A View or Proc item listed from the object's keyword table.
    if (IsKeywordItem(id)) {
        if (window) RunKeywordItem(*window, id);
        return true;
    }
    const int view = ViewNumberOfCommand(id);
    if (view >= 0) {
        SelectView(current, view);
        return true;
    }
    if (id >= 1400 && id <= 1409) {
        ReopenRecentFile(id - 1400);
        return true;
    }
    for (const HelpRow& row : kHelpTopics)
        if (row.id == id) {
            ShowHelp(row);
            return true;
        }
    for (const DocumentRow& row : kDocuments)
        if (row.id == id) {
            OpenDocument(row);
            return true;
        }
    // A spool window's bar and menus carry out their commands on its
    // current member.
    if (auto* spool = dynamic_cast<SpoolWindow*>(window); spool && spool->OnCommand(id)) return true;
    // A database window's own items (deleting the whole database).
    if (auto* database = dynamic_cast<TDBWindow*>(window); database && database->OnMenuItem(id)) return true;
    // A graph window's Proc items 1210 to 1219 are the graph's menu
    // actions (options, text, lines, templates, sort, saving).
    if (id == kGraphZoomCommand) {
        if (Graph* graph = GraphShownIn(current)) {
            graph->zoomed = graph->zoomed ? 0 : 1;
            CurrentFrontend().RefreshWindow(*current);
            return true;
        }
    }
    if (id >= kFirstGraphMenuAction && id <= kLastGraphMenuAction) {
        if (Graph* graph = GraphShownIn(current)) {
            graph->RunMenuAction(id - kFirstGraphMenuAction);
            // An action that failed says so; the graph, which draws nothing
            // while an error is pending, is then drawn again.
            ShowError();
            CurrentFrontend().RefreshWindow(*current);
            return true;
        }
    }
    // Remove selected deletes what the graph's window has selected.
    if (id == kGraphRemoveSelectedCommand) {
        if (Graph* graph = GraphShownIn(current)) {
            if (GraphPane* pane = FindShowingPane(graph)) pane->RemoveSelected();
            CurrentFrontend().RefreshWindow(*current);
            return true;
        }
    }
    if (RunTableWindowCommand(window, id)) return true;
    switch (id) {
    case 24333: CallWindowOperation(current, [](TBaseWindow* w) { w->Save(); }); return true;
    case 24334: CallWindowOperation(current, [](TBaseWindow* w) { w->SaveAs(); }); return true;
    case 227: CallWindowOperation(current, [](TBaseWindow* w) { w->Store(); }); return true;
    case 238: CallWindowOperation(current, [](TBaseWindow* w) { w->UpdateFromSource(); }); return true;
    case 225: CallWindowOperation(current, [](TBaseWindow* w) { w->Merge(); }); return true;
    case 204: CallWindowOperation(current, [](TBaseWindow* w) { w->Estimate(); }); return true;
    case 284:
        // A group window's bar names its update "UpdateGroup" beside the
        // definition; over a spreadsheet, and elsewhere, the item is the
        // pane's Wide/Transpose toggle.
        if (auto* group = dynamic_cast<TGroupWindow*>(current); group && !(group->Pane() && group->Pane()->IsTablePane()))
            group->UpdateGroup();
        else CallActivePane(window, [](TSubWindow* pane) { pane->ToggleWide(); });
        return true;
    case kValMapInsertButton:
    case kValMapDeleteButton:
    case kValMapUpdateButton:
        if (auto* map = dynamic_cast<TValMapWindow*>(current)) {
            const int code = id == kValMapInsertButton   ? ValMapTable::kInsertRow
                             : id == kValMapDeleteButton ? ValMapTable::kDeleteRows
                                                         : ValMapTable::kUpdateMap;
            map->RunTableCommand(code);
            ShowError();
            return true;
        }
        // The map's buttons share their ids with display options of the
        // other panes.
        SetPaneDisplayOption(window, id - 1210);
        return true;
    case 212: CallWindowOperation(current, [](TBaseWindow* w) { w->Forecast(); }); return true;
    case 472: CallWindowOperation(current, [](TBaseWindow* w) { w->Rename(); }); return true;
    case 418: CallWindowOperation(current, [](TBaseWindow* w) { w->Freeze(); }); return true;
    case 1237: CallWindowOperation(current, [](TBaseWindow* w) { w->DeleteObject(); }); return true;
    case 470:
        TheStatusBar().Refresh(false);
        if (current && !IsCommandWindow(current)) current->Close();
        return true;
    case 24310: RequestQuit(false); return true;
    case 278: TheOstrelFrame().CloseAllWindows(); return true;
    case 476: {
        int answer = 0;
        TheWindowRegistry().CloseObjectWindows(nullptr, answer, false);
        ShowError();
        return true;
    }
    case 199: {
        ShellFrame& frame = TheFrame();
        if (frame.keyboardFocus != frame.commandWindow || !frame.commandWindow) frame.FocusCommandWindow();
        else if (current) frame.keyboardFocus = current;
        return true;
    }
    case 198: ActivateNext(); return true;
    case 229:
        // A graph window's graph prints after the graphs' print dialog.
        if (Graph* graph = GraphShownIn(current); graph && current == window) {
            nobject* shown = current->GetShownObject();
            PrintViewAsked(current, shown ? shown : graph, graph, "PRINTOPT_GRAPH", false, false);
        } else if (window && window->GetActivePane()) {
            window->GetActivePane()->Print();
        }
        ShowError();
        return true;
    case 273: CopyObjectOfWindow(current); return true;
    case 196:
        SetError(kErrorNotYetImplemented);
        ShowError();
        return true;
    case 248: ShowAbout(); return true;
    case 1911: OpenHomePage(); return true;
    case 471: ShowWindowMenu(current, 0); return true;
    case 1236: ShowWindowMenu(current, 1); return true;
    case 274: ShowWindowMenu(current, 2); return true;
    case 266: CallActivePane(window, [](TSubWindow* pane) { pane->ClearContents(1); }); return true;
    case 254: CallActivePane(window, [](TSubWindow* pane) { pane->InsertDeleteObs(0); }); return true;
    case 255: CallActivePane(window, [](TSubWindow* pane) { pane->InsertDeleteObs(1); }); return true;
    case 253: CallActivePane(window, [](TSubWindow* pane) { pane->OpenSelected(); }); return true;
    case 252: CallActivePane(window, [](TSubWindow* pane) { pane->RemoveSeries(); }); return true;
    case 297: CallActivePane(window, [](TSubWindow* pane) { pane->InsertSeries(); }); return true;
    case 230: CallActivePane(window, [](TSubWindow* pane) { pane->ToggleSample(); }); return true;
    case 231: CallActivePane(window, [](TSubWindow* pane) { pane->ToggleLabels(); }); return true;
    case 232: CallActivePane(window, [](TSubWindow* pane) { pane->ChooseFont(); }); return true;
    case 249: CallActivePane(window, [](TSubWindow* pane) { pane->SelectAll(); }); return true;
    case 24322: CallPaneOperation([](TSubWindow* pane) { pane->Cut(); }); return true;
    case 24323: CallPaneOperation([](TSubWindow* pane) { pane->Copy(); }); return true;
    case 24324: CallPaneOperation([](TSubWindow* pane) { pane->Paste(); }); return true;
    case 24329: CallPaneOperation([](TSubWindow* pane) { pane->PasteSpecial(); }); return true;
    case kEditUndo:
    case kEditFind:
    case kEditReplace:
    case kEditFindNext:
        // Only a text pane's edit client undoes and searches.
        CallPaneOperation([id](TSubWindow* pane) {
            if (!pane->IsTextPane()) return;
            if (auto* text = dynamic_cast<TTextSubWindow*>(pane)) text->Client().RunCommand(id);
        });
        return true;
    default:
        if ((id >= 1210 && id <= 1228) || id == 1329) {
            SetPaneDisplayOption(window, id == 1329 ? 19 : id - 1210);
            return true;
        }
        return RunOptionsMenuCommand(id);
    }
}
