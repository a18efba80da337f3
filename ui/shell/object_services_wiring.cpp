// The window kit's side of the object layer's window services (destroying,
// showing, finding and refreshing object windows, the commands' windows,
// the pane of a view that goes, status messages and questions), and of the
// file utilities' overwrite question and file dialog.
#include <algorithm>
#include <string>

#include "core/files/file_prompt_access.h"
#include "core/files/file_types.h"
#include "core/objects/nobject.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "core/text/vstring.h"
#include "ui/kit/class_descriptors.h"
#include "ui/kit/base_window.h"
#include "ui/kit/file_dialog.h"
#include "ui/kit/message_box.h"
#include "ui/kit/nob_window.h"
#include "ui/kit/status_bar.h"
#include "ui/kit/sub_window.h"
#include "ui/kit/window_kit.h"
#include "ui/kit/window_registry.h"
#include "ui/series/series_window.h"
#include "ui/shell/command_dialogs.h"
#include "ui/text/text_window.h"
#include "workfile/pages/workfile.h"

namespace {

void DestroyWindow(nobject*, TBaseWindow* window) {
    if (window) window->DestroyAndUnregister();
}

// A window brings itself up to date; without one, a named object opens
// its window (a bare name typed as a command). An unnamed value belongs to
// the statement that made it and opens none.
void ShowWindow(nobject* object, TBaseWindow* window, int flag) {
    if (window) window->UpdateIfStale();
    else if (object && object->HasName()) ShowObjectWindow(object, nullptr, flag);
}

void RefreshWindow(TBaseWindow* window, int now) {
    if (!window) return;
    if (now) window->Update();
    else window->MarkOutOfDate();
}

void RepaintStaleWindows() { UpdateStaleWindows(0); }

void SetStatusMessage(const char* text) { TheStatusBar().SetMessage(text); }

int AskQuestion(const char* templateName, const char* text) { return ShowMsgDialog(templateName, text, 0, 0); }

int AskFileQuestion(const char* templateName, const char* text, int) { return ShowMsgDialog(templateName, text, 0, 0); }

// The open commands choose through the shared file dialog: workfiles and
// foreign data from the workfile list (its ODBC entry is the action that
// answers kind 1, a Brenholt Macintosh workfile kind 2), programs and text
// files from all files, READ and WRITE (and TSD files) any file through an
// open or a save dialog, graphs and tables their own formats, the format
// they are saved as listed first.
int PromptForFileName(int commandCode, const char* defaultName, int startFormat, char* path, int size,
                      int* choiceKind) {
    if (path && size > 0) path[0] = '\0';
    if (choiceKind) *choiceKind = 0;
    int filter = 0;
    int actionEntries = 0;
    bool open = true;
    int filterIndex = 1;
    if (commandCode == kFilePromptOpenAnyFile || commandCode == kFilePromptSaveAnyFile) {
        filter = 809;
        open = commandCode == kFilePromptOpenAnyFile;
    } else if (commandCode == kFilePromptSaveGraph) {
        constexpr int kGraphLists[] = {814, 826, 836, 832, 833, 834, 835};
        filter = kGraphLists[startFormat >= 0 && startFormat <= 6 ? startFormat : 0];
        open = false;
    } else if (commandCode == kFilePromptSaveTable) {
        filter = 839;
        filterIndex = startFormat >= 1 && startFormat <= 3 ? startFormat + 1 : 1;
        open = false;
    } else if (commandCode == kFilePromptOpenSeasonalFile) {
        filter = 809;
    } else if (commandCode == kFileCommandOpen || commandCode == kFileCommandOpenWorkfile || commandCode == kFileCommandOpenForeignWorkfile) {
        filter = kWorkfileOpenList;
        actionEntries = 1;
    } else if (commandCode == kFileCommandOpenProgram || commandCode == kFileCommandOpenText) {
        filter = 809;
    } else if (commandCode == 0) {
        // A save command (WFSAVE, PAGESAVE) typed without a file name.
        filter = kWorkfileSaveList;
        open = false;
    } else {
        SetErrorWithChars(kErrorNotAvailableYet, "The file dialog", nullptr);
        return 0;
    }
    const vstring initial(defaultName ? defaultName : "");
    int chosen = 0;
    const std::string answer =
        ::PromptForFileName(filter, open, initial.IsEmpty() ? nullptr : &initial, nullptr, false, filterIndex,
                                                 actionEntries, &chosen);
    if (chosen < 0) {
        if (choiceKind) *choiceKind = 1;
        return 1;
    }
    if (answer.empty() || !path || size <= 0) return 0;
    int format = -1;
    if (filter == kWorkfileOpenList && FileTypeFromFilterIndex(filter, chosen, &format) == 5 && choiceKind) *choiceKind = 2;
    const size_t n = std::min(answer.size(), static_cast<size_t>(size - 1));
    answer.copy(path, n);
    path[n] = '\0';
    return 1;
}

// Every object window shows data of the old range: a series window first
// moves a series the page did not resize; each is refreshed on the next
// walk over stale windows.
void PageRangeChanged(viewObject*, const nobject& oldRange) {
    WindowRegistry& registry = TheWindowRegistry();
    registry.Collect(nullptr, 1);
    for (int index = 0; index < registry.Count(); ++index) {
        TBaseWindow* window = registry.At(index);
        if (auto* seriesWindow = dynamic_cast<TSeriesWindow*>(window)) seriesWindow->PageRangeChanged(oldRange);
        else window->MarkOutOfDate();
    }
}

}  // namespace

void RegisterObjectWindowServices() {
    ObjectWindowAccess access;
    access.DestroyWindow = DestroyWindow;
    access.ShowWindow = ShowWindow;
    access.RefreshWindow = RefreshWindow;
    access.RepaintStaleWindows = RepaintStaleWindows;
    access.ForgetViewIfCurrent = ForgetViewIfCurrent;
    access.PageRangeChanged = PageRangeChanged;
    access.SetStatusMessage = SetStatusMessage;
    access.SetPassingStatusMessage = [](const char* text) { TheStatusBar().SetPassingMessage(text); };
    access.ReportProgress = [](double i, double n, long long& now, long long& last, const char* prefix,
                               const char* suffix, bool showRemaining) {
        ReportProgress(i, n, now, last, prefix, suffix, showRemaining);
    };
    access.AskQuestion = AskQuestion;
    // Object commands open and find object windows here, OPEN of a program
    // file opens a program window, and a workfile that goes closes its
    // windows.
    access.ShowObjectWindow = ShowObjectWindow;
    access.WindowOf = ObjectWindowOf;
    access.OpenProgramWindow = [](const char* path) { return OpenProgramWindow(path); };
    access.CloseWorkbookWindows = CloseWorkbookWindows;
    // Every deletion of an object or a page closes the windows that hold
    // it before anything of it goes.
    access.ObjectGoing = [](nobject* object) { TheWindowRegistry().CloseWindowsOfObject(object); };
    access.PageGoing = [](viewObject* page) {
        TheWindowRegistry().CloseWindowsOfPage(dynamic_cast<workfile*>(page));
    };
    access.StandardButtonBar = StandardButtonBar;
    RegisterObjectWindowAccess(access);

    // The overwrite question of the file utilities; the file dialog comes
    // with the desktop front end.
    FilePromptAccess files;
    files.ShowMsgDialog = AskFileQuestion;
    files.PromptForFileName = PromptForFileName;
    RegisterFilePromptAccess(files);
}
