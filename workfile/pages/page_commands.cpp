// The views and procedures of a workfile window: the page commands of its
// menus, issued as command text, and the display filter.
#include "core/objects/class_info.h"
#include "core/objects/object_filter.h"
#include "core/objects/object_header.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/groups/command_line_access.h"
#include "workfile/pages/workbook.h"
#include "workfile/restructure/workbook_statistics_access.h"

namespace {

// The command text of a page command code; null for the codes that are not
// commands.
const char* PageCommandText(int code) {
    // Codes 10, 15 and 17 give null here and are handled one by one in RunPageCommand, which asks
    // this table first. Codes 22 and 25 issue the same command and differ only in the option, as
    // do 23 and 26.
    switch (code) {
    case 11: return "PAGESTACK";
    case 12: return "PAGEUNSTACK";
    case 13: return "PAGECONTRACT";
    case 14: return "SORT";
    case 16: return "PAGEAPPEND";
    case 20: return "PAGERENAME";
    case 21: return "PAGEDELETE";
    case 22: return "PAGECREATE";
    case 23: return "PAGECOPY";
    case 24: return "PAGELOAD";
    case 25: return "PAGECREATE(I)";
    case 26: return "PAGECOPY(BYLINK)";
    default: return nullptr;
    }
}

// Pasting objects (27).
const char* UnbuiltPageView(int code) {
    switch (code) {
    case 27: return "Pasting objects into the workfile";
    default: return nullptr;
    }
}

}  // namespace


// A null result is no sign of failure: the command codes, the link manager and the filter return
// null after working too. Only a pending error tells that something went wrong.
viewObject* workbook::RunPageCommand(int code, int flag) {
    // A negative code repeats the view last recorded in the header, or view 0 when there is no
    // header.
    if (code < 0) code = Header() ? Header()->lastViewCode : 0;
    if (const char* text = PageCommandText(code)) {
        const CommandLineAccess& commandAccess = GetCommandLineAccess();
        // The pointer stays null until a library registers it, so it is tested before each use and
        // the error names the command that was asked for.
        if (!commandAccess.ExecuteCommandText) {
            SetErrorWithChars(kErrorNotAvailableYet, text, "");
            return nullptr;
        }
        commandAccess.ExecuteCommandText(text);
        return nullptr;
    }
    if (const char* what = UnbuiltPageView(code)) {
        SetErrorWithChars(kErrorNotAvailableYet, what, "");
        return nullptr;
    }
    if (code == 10) {
        const CommandLineAccess& commandAccess = GetCommandLineAccess();
        if (!commandAccess.RunLinkManager) SetErrorWithChars(kErrorNotAvailableYet, "The link manager", "");
        else commandAccess.RunLinkManager();
        return nullptr;
    }
    if (code == 15) {
        const WorkbookStatisticsAccess& statistics = GetWorkbookStatistics();
        if (!statistics.BuildStatisticsTable) {
            SetErrorWithChars(kErrorNotAvailableYet, "The workfile statistics view", "");
            return nullptr;
        }
        return FinishView(15, statistics.BuildStatisticsTable(this), nullptr, true);
    }
    if (code == 17) {
        workfile* page = ActivePage();
        ObjectFilter* filter = page ? page->displayFilter : nullptr;
        // The window is redrawn only when Edit reports true, and only if there is a window.
        if (filter && filter->Edit(nullptr, this)) {
            if (TBaseWindow* window = GetWindow()) RefreshObjectWindow(window, 1);
        }
        return nullptr;
    }
    if (code == 0) return FinishView(0, nullptr, nullptr, true);
    return nobject::MakeView(code, flag);
}

// STATS is caught before the general lookup, which would otherwise have to know the word. A word
// that neither knows still returns a negative code; only its error text is replaced.
int workbook::ViewCodeFromWord(const char* word) {
    if (word && EqualsNoCase(word, "STATS")) return 15;
    const int code = nobject::ViewCodeFromWord(word);
    // The workfile has no object name: the error names the workfile.
    if (code < 0 && CurrentError().code == kErrorNotAView)
        SetErrorWithText(kErrorNotAView, vstring(word), vstring(GetWorkfileName()));
    return code;
}

TBaseWindow* workfile::GetWindow() const {
    // A workbook is itself a workfile, so a parent equal to this would make the call recurse
    // without end; such an object uses its own window.
    if (parent && parent != this) return parent->GetWindow();
    return nobject::GetWindow();
}

const ObjectClassInfo* workfile::GetClassInfo() const { return KindClassInfo(kClassWorkfile); }

viewObject* workfile::MakeView(int viewCode, int flag) {
    if (!parent) return nullptr;
    // The command texts name no page and the display filter is taken from the active page, so this
    // page must be active before the code runs.
    parent->SetActivePage(this);
    return parent->RunPageCommand(viewCode, flag);
}
