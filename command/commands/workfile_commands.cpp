// The commands that create, select, rename, delete, resize and close
// workfiles and their pages: WFCREATE and PAGECREATE, WF, WFSELECT,
// PAGESELECT, PAGERENAME, PAGEDELETE, EXPAND and RANGE, CLOSE and WFCLOSE.
#include "command/commands/workfile_commands.h"

#include <string>

#include "command/command_processor.h"
#include "command/commands/command_dialog_records.h"
#include "command/commands/database_command_access.h"
#include "command/commands/page_struct_command.h"
#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workbook.h"
#include "workfile/restructure/page_from_ids.h"
#include "workfile/restructure/workbook_statistics_access.h"

namespace {

// The typed argument words, read from the start of the text.
std::string TypedWord(CommandProcessor& processor, int index) {
    return std::string(processor.typedArguments.Word(index).c_str());
}

// The identifiers of the current page's structure, the date apart, for a
// request that names none.
void PrefillIdentifiers(IdPageSpec& spec) {
    if (!spec.ids.empty() || !spec.dateId.empty()) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page || !page->structure || !page->structure->hasIds) return;
    page->structure->GetIdentifierNames(&spec.dateId, &spec.ids);
}

// PAGECREATE with an identifier option (I, ID, BYID, IDCROSS, IDUNION,
// IDINTERSECT): false when none is given. Without identifier names inside
// a program the command is incomplete (error 80); interactively the
// request is shown in its dialog first.
bool CreatePageFromIdentifiers(CommandProcessor& processor) {
    bool byId = false;
    for (const char* option : {"I", "ID", "BYID", "IDCROSS", "IDUNION", "IDINTERSECT"})
        byId = byId || processor.HasOption(option);
    if (!byId) return false;
    IdPageSpec spec;
    if (processor.HasOption("IDCROSS")) spec.method = IdPageSpec::kCross;
    if (processor.HasOption("IDUNION")) spec.method = IdPageSpec::kUnion;
    if (processor.HasOption("IDINTERSECT")) spec.method = IdPageSpec::kIntersection;
    spec.workfileName = processor.GetOptionValue("WF").c_str();
    if (spec.workfileName.size() > 255) {
        SetError(kErrorWorkfileNameTooLong);
        return true;
    }
    spec.pageName = std::string(processor.GetOptionValue("PAGE").c_str()).substr(0, 31);
    const std::string sampleText = processor.GetOptionValue("SMPL").c_str();
    if (!sampleText.empty()) spec.sample = sampleText;
    ReadIdPageWords(spec, processor.typedArguments.c_str());
    if (!CanShowDialog() || !HasDialog("WF_INDEX_CREATE")) {
        if (spec.ids.empty() && spec.dateId.empty()) {
            SetErrorWithChars(kErrorIncompleteInBatch, "PAGECREATE", "");
            return true;
        }
    } else {
        // Interactively the dialog shows the request, the current page's
        // own identifiers when none were typed; Cancel ends the command.
        PrefillIdentifiers(spec);
        IdPageRecord asked;
        asked.spec = &spec;
        if (RunDialog("WF_INDEX_CREATE", asked) != kDialogOk) return true;
    }
    if (ExecuteIdPage(spec)) RepaintStaleObjectWindows();
    return true;
}

// WFCREATE, CREATE (a new workfile) and PAGECREATE, CREATEPAGE (a page of
// the current workfile). The options WF= and PAGE= name the workfile and
// the page; the argument text is the creation specification.
void CreateWorkfile(CommandProcessor& processor) {
    if (ErrorPending()) return;
    const bool newPage = processor.IsKeyword("PAGECREATE") || processor.IsKeyword("CREATEPAGE");
    workbook* book = nullptr;
    if (newPage) {
        if (CheckWorkfileAvailable(0)) return;
        book = GetCurrentWorkbook();
    }
    vstring workfileName(processor.GetOptionValue("WF"));
    vstring pageName(processor.GetOptionValue("PAGE"));
    if (newPage && CreatePageFromIdentifiers(processor)) return;
    CreateWorkfileCommand(book, processor.typedArguments.c_str(), pageName.c_str(), workfileName.c_str());
    if (!ErrorPending()) RepaintStaleObjectWindows();
}

// Makes the workfile (and, after a backslash or "::", its page) that the
// word names current; error 182 or 866 when nothing matches.
bool SelectWorkfileByName(const std::string& word) {
    std::string workfileName, pageName;
    if (!SplitPageSpec(word.c_str(), &workfileName, &pageName)) workfileName = word;
    workbook* book = LookupWorkbook(workfileName.c_str());
    if (!book) {
        vstring subject("Workfile ");
        subject.AppendChars(workfileName.c_str());
        SetErrorWithText(kErrorNotFound, subject, vstring("- Use NEW or OPEN to create or load a workfile."));
        return false;
    }
    if (!pageName.empty()) {
        workfile* page = book->FindPage(pageName.c_str(), true);
        if (!page) return false;
        book->SetActivePage(page);
    }
    SetCurrentWorkfile(book);
    RepaintStaleObjectWindows();
    return true;
}

// WORKFILE, WF: selects an open workfile of the first word's name, or
// otherwise reads the whole argument text as a creation specification.
void Workfile(CommandProcessor& processor) {
    if (ErrorPending()) return;
    if (GetCurrentWorkfile() && !processor.typedArguments.Trimmed().IsEmpty()) {
        std::string name = TypedWord(processor, 0);
        std::string workfileName, pageName;
        if (!SplitPageSpec(name.c_str(), &workfileName, &pageName)) workfileName = name;
        if (LookupWorkbook(workfileName.c_str())) {
            if (SelectWorkfileByName(name)) return;
        }
        ClearError();
    }
    CreateWorkfileCommand(nullptr, processor.typedArguments.c_str(), nullptr, nullptr);
    if (!ErrorPending()) RepaintStaleObjectWindows();
}

void SelectWorkfile(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    std::string name = TypedWord(processor, 0);
    if (name.empty()) {
        SetError(kErrorPageNameMissing);
        return;
    }
    SelectWorkfileByName(name);
}

// WFSTATS: the statistics view of the current workfile, or of the one
// named (selected first, as WFSELECT selects it).
void ShowWorkfileStats(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    std::string name = TypedWord(processor, 0);
    if (!name.empty() && !SelectWorkfileByName(name)) return;
    // The view goes to the workfile's window; one handed back has no window
    // to go to.
    workbook* book = GetCurrentWorkbook();
    const WorkbookStatisticsAccess& statistics = GetWorkbookStatistics();
    if (!book) return;
    if (!statistics.MakeStatisticsTable) {
        SetErrorWithChars(kErrorNotAvailableYet, "The workfile statistics view", "");
        return;
    }
    delete statistics.MakeStatisticsTable(book);
}

void SelectPage(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(0)) return;
    std::string name = TypedWord(processor, 0);
    if (name.empty()) {
        SetError(kErrorPageNameMissing);
        return;
    }
    if (name.find('\\') != std::string::npos || name.find("::") != std::string::npos) {
        SelectWorkfileByName(name);
        return;
    }
    workbook* book = GetCurrentWorkbook();
    workfile* page = book ? book->FindPage(name.c_str(), true) : nullptr;
    if (!page) return;
    book->SetActivePage(page);
    RepaintStaleObjectWindows();
}

void RenamePage(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(0)) return;
    workbook* book = GetCurrentWorkbook();
    if (!book) return;
    std::string oldName = TypedWord(processor, 0), newName = TypedWord(processor, 1);
    if (oldName.empty() || newName.empty()) {
        SetError(kErrorPageNameMissing);
        return;
    }
    if (book->RenamePage(oldName.c_str(), newName.c_str())) RepaintStaleObjectWindows();
}

void DeletePage(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(0)) return;
    workbook* book = GetCurrentWorkbook();
    if (!book) return;
    std::string name = TypedWord(processor, 0);
    if (book->DeletePage(name.c_str())) RepaintStaleObjectWindows();
}

// EXPAND grows the page range to cover the dates; RANGE sets it to them,
// shrinking the page when asked.
void SetRange(CommandProcessor& processor) {
    if (CheckWorkfileAvailable(1)) return;
    std::string start = TypedWord(processor, 0), end = TypedWord(processor, 1);
    // Typed without a range, they open the structure dialog.
    if (start.empty() && !processor.programRunning) {
        PageStruct(processor);
        return;
    }
    if (CheckRegularPage(true)) return;
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page->HasDates() && !start.empty() && end.empty()) {
        // One number on an undated page is the new end. (Assigning the
        // literal trips a false -Wrestrict of GCC 12 here.)
        end.swap(start);
        start.assign(1, '1');
    }
    if (end.empty()) {
        // No page structure dialog can ask for the end here.
        SetError(kErrorIncompleteInBatch);
        return;
    }
    if (processor.IsKeyword("EXPAND")) page->ExtendRange(start.c_str(), end.c_str());
    else page->SetRange(start.c_str(), end.c_str(), !processor.programRunning);
    if (!ErrorPending()) {
        page->changed = 1;
        RepaintStaleObjectWindows();
    }
}

// Closes an open workfile: it leaves the list of open workfiles and, when
// it was current, the most recently opened other workfile becomes current.
void CloseWorkbook(workbook* book) {
    const bool wasCurrent = GetCurrentWorkbook() == book;
    UnregisterWorkbook(book);
    if (wasCurrent) {
        int count = OpenWorkbookCount();
        SetCurrentWorkfile(count > 0 ? OpenWorkbookAt(count - 1) : nullptr);
    }
    if (GetObjectWindowAccess().CloseWorkbookWindows) GetObjectWindowAccess().CloseWorkbookWindows(book);
    delete book;
}

// CLOSE and WFCLOSE: every word names a workfile or an open database to
// close (WFCLOSE without a word closes the current workfile). A name that
// matches nothing is skipped without an error, as an object window that is
// not open would be.
void Close(CommandProcessor& processor) {
    if (ErrorPending()) return;
    const int count = processor.typedArguments.CountWords();
    if (count == 0 && processor.IsKeyword("WFCLOSE")) {
        if (workbook* book = GetCurrentWorkbook()) CloseWorkbook(book);
        RepaintStaleObjectWindows();
        return;
    }
    for (int index = 0; index < count && !ErrorPending(); ++index) {
        vstring word(processor.typedArguments.Word(index));
        word.Dequote();
        std::string name(word.c_str());
        std::string::size_type dot = name.rfind('.');
        // Another extension than a workfile's names a database alone.
        bool workfileName = true;
        if (dot != std::string::npos && dot > 0) {
            std::string extension = name.substr(dot + 1);
            if (extension.empty() || (extension[0] != 'W' && extension[0] != 'w')) workfileName = false;
            else name.resize(dot);
        }
        if (workfileName) {
            if (workbook* book = LookupWorkbook(name.c_str())) {
                CloseWorkbook(book);
                continue;
            }
        }
        // The database step: an open database of the name, with its window.
        const DatabaseCommandAccess& databases = GetDatabaseCommandAccess();
        if (databases.CloseOpenDatabase)
            databases.CloseOpenDatabase(word.c_str(), processor.typedOptions, CommandProcessor::kMaxOptions);
    }
    RepaintStaleObjectWindows();
}

}  // namespace

void RegisterWorkfileCommands() {
    RegisterCommandHandler(kHandlerCreateWorkfile, CreateWorkfile);
    RegisterCommandHandler(kHandlerWorkfile, Workfile);
    RegisterCommandHandler(kHandlerSelectWorkfile, SelectWorkfile);
    RegisterCommandHandler(kHandlerShowWorkfileStats, ShowWorkfileStats);
    RegisterCommandHandler(kHandlerSelectPage, SelectPage);
    RegisterCommandHandler(kHandlerRenamePage, RenamePage);
    RegisterCommandHandler(kHandlerDeletePage, DeletePage);
    RegisterCommandHandler(kHandlerSetRange, SetRange);
    RegisterCommandHandler(kHandlerClose, Close);
}
