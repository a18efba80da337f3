// The save through a temporary file, and the open of a workfile file.
#include "workfile/file/workfile_save.h"

#include <unistd.h>

#include <cctype>
#include <cstring>

#include "core/files/file_types.h"
#include "core/files/paths.h"
#include "core/files/work_io_file.h"
#include "core/lists/object_list.h"
#include "core/objects/option_list.h"
#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/files/save_replacement.h"
#include "core/text/current_error.h"
#include "core/text/program_executor_access.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/series/formula_series.h"
#include "data/series/series.h"
#include "workfile/file/database_save_access.h"
#include "workfile/file/page_io.h"
#include "workfile/file/predecessor_files.h"
#include "workfile/file/save_options_dialog_records.h"
#include "workfile/pages/workbook.h"

namespace {

bool storageDecided = false;

// The storage choice lasts for one save and is forgotten on every way out.
class SeriesSaveScope {
public:
    explicit SeriesSaveScope(const OptionList* options) : chosen_(ChooseSeriesStorage(options) != 0) {}
    ~SeriesSaveScope() { EndSeriesStorage(); }
    SeriesSaveScope(const SeriesSaveScope&) = delete;
    SeriesSaveScope& operator=(const SeriesSaveScope&) = delete;
    bool Chosen() const { return chosen_; }

private:
    bool chosen_;
};

}  // namespace

namespace {
DatabaseSaveAccess databaseSave;
}  // namespace

void RegisterDatabaseSaveAccess(const DatabaseSaveAccess& access) { databaseSave = access; }
const DatabaseSaveAccess& GetDatabaseSaveAccess() { return databaseSave; }

int ChooseSeriesStorage(const OptionList* options) {
    if (storageDecided) return 1;
    const bool decidedByOptions = options && (options->Has("1") || options->Has("2") || options->Has("C"));
    int word = GetProgramSettings().Option(kKeyWFStorageOptions);
    const bool ask = (word & kStoragePrompt) && !decidedByOptions && !IsProgramRunning() && HasDialog("WF_SAVEOPT");
    if (!ask) {
        PrepareSeriesSaveFormat(options);
    } else {
        SaveOptionsRecord record;
        record.storageWord = word;
        if (RunDialog("WF_SAVEOPT", record) != kDialogOk) return 0;
        word = record.storageWord;
        // The answer replaces the setting's defaults for this save.
        OptionList answer;
        answer.Add(word & kStorageSinglePrecision ? "1" : "2");
        if (word & kStorageCompressed) answer.Add("C");
        PrepareSeriesSaveFormat(&answer);
    }
    storageDecided = true;
    return 1;
}

void EndSeriesStorage() {
    storageDecided = false;
    EndSeriesSave();
}

bool SaveWorkfile(workbook* book, const std::string& path, const OptionList* options, bool keepBackup,
                  workfile* onlyPage) {
    if (ErrorPending()) return false;
    if (!book || path.empty()) {
        SetError(kErrorNoFileName);
        return false;
    }
    SeriesSaveScope storage(options);
    // A cancelled choice ends the save without an error.
    if (!storage.Chosen()) return false;
    // The pages name the file by the name the user gave, not by the
    // temporary's nor by a link's target.
    SaveReplacement replacement;
    if (!replacement.Begin(path) ||
        !WriteWorkbookFile(book, replacement.TemporaryPath(), SeriesSaveCompression() != 0, true, path, onlyPage) ||
        !replacement.Commit(keepBackup))
        return false;
    if (onlyPage) {
        onlyPage->changed = 0;
        return true;
    }
    for (int i = 0; i < book->PageCount(); ++i) book->PageAt(i)->changed = 0;
    book->changed = 0;
    return true;
}

namespace {

// The database links of the pages read from firstPage on fetch their data
// again when the user agrees (asked once for the load; never in a
// program). A link that fails keeps its values and is named afterwards in
// error 1788, shown at once; the error the load left (456 for a partial
// load) is pending again afterwards.
void RefreshLoadedDatabaseLinks(workbook* book, int firstPage) {
    SavedError load;
    StartLinkRefresh(-1);
    for (int i = firstPage; i < book->PageCount(); ++i) {
        workfile* page = book->PageAt(i);
        if (!page || !page->objects) continue;
        CurrentPageScope current(page);
        for (int k = 0; k < page->objects->Count(); ++k) {
            auto* linked = dynamic_cast<series*>(page->objects->At(k));
            if (linked && linked->IsDatabaseSeries()) linked->RefreshLinkOnLoad();
            if (ErrorCode() == kErrorUserBreak) break;
            ClearError();
        }
    }
    ReportLinkRefreshFailures();
    if (ErrorPending()) ShowError();
    StartLinkRefresh(-1);
}

// A record that does not hold what its sizes say was read from a damaged
// file: the error names the file, and keeps what was wrong as its detail.
void NameDamagedFile(const std::string& path) {
    if (ErrorCode() != kErrorRecordOverrun) return;
    vstring detail(CurrentError().detail);
    detail.Trim();
    if (detail.IsEmpty()) detail.AssignFromChars("a record does not hold what its sizes say");
    else if (detail[0] == '-') detail.AssignSubstring(vstring(detail), 1, detail.Length() - 1);
    detail.Trim();
    const std::string subject = "\"" + path + "\"";
    ClearError();
    SetErrorWithText(kErrorDamagedFile, vstring(subject.c_str()), detail);
}

}  // namespace

workbook* OpenWorkfile(const std::string& path) {
    if (ErrorPending()) return nullptr;
    if (!CanOpenAnotherWorkbook()) return nullptr;
    workIOFile file;
    if (!file.OpenForRead(path)) return nullptr;
    workfile* saved = GetCurrentWorkfile();
    auto* book = new workbook();
    SetCurrentWorkfile(book);
    LoadWorkbookPages(book, &file);
    NameDamagedFile(path);
    file.Close();
    if (ErrorPending() && !(ErrorCode() == kErrorPartialLoad && book->PageCount() > 0)) {
        SetCurrentWorkfile(saved);
        SavedError keep;
        delete book;
        return nullptr;
    }
    // The workfile is named by its file, without folder and extension.
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos && dot > 0) name.resize(dot);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    book->SetWorkfileName(name.c_str());
    // A partial load keeps no file: saving it there would lose what could
    // not be read.
    if (!ErrorPending()) book->SetFilePath(path);
    RegisterWorkbook(book);
    SetCurrentWorkfile(book);
    RefreshLoadedDatabaseLinks(book, 0);
    // A workfile just read holds what its file holds: no page of it is
    // changed, whatever reading a later page marked on an earlier one, or
    // leaving would ask to save what was never touched.
    for (int i = 0; i < book->PageCount(); ++i) book->PageAt(i)->changed = 0;
    book->changed = 0;
    return book;
}

namespace {

// The value of the option "name=value" (name without regard to case), or
// empty.
std::string OptionValueOf(const OptionList* options, const char* name) {
    if (!options) return std::string();
    const size_t length = std::strlen(name);
    for (int k = 0; k < options->count; ++k) {
        const std::string item = options->items[k].c_str();
        if (item.size() <= length || item[length] != '=') continue;
        bool same = true;
        for (size_t c = 0; c < length && same; ++c)
            same = std::tolower(static_cast<unsigned char>(item[c])) == std::tolower(static_cast<unsigned char>(name[c]));
        if (same) return item.substr(length + 1);
    }
    return std::string();
}

void Remember(const std::string& path) {
    GetProgramSettings().AddRecentFile(vstring(path.c_str()), false);
}

}  // namespace

workbook* OpenWorkfileFile(const std::string& path, int fileType, bool remember) {
    if (ErrorPending()) return nullptr;
    workbook* book = nullptr;
    switch (fileType) {
        case kFileWorkfile: case kFileWorkfileNew: book = OpenWorkfile(path); break;
        case kFileBrenholtWorkfile: case kFileBrenholtMac: book = OpenPredecessorFile(path, fileType); break;
        default: SetErrorWithChars(kErrorNotAWorkfileType, path.c_str(), ""); return nullptr;
    }
    if (book && remember && (!ErrorPending() || ErrorCode() == kErrorPartialLoad)) {
        SavedError keep;
        Remember(path);
    }
    return book;
}

bool LoadIntoWorkbook(workbook* book, const std::string& path, int fileType, bool remember) {
    if (ErrorPending()) return false;
    CurrentPageScope current(book);
    const int firstNewPage = book->PageCount();
    if (fileType == kFileWorkfile || fileType == kFileWorkfileNew) {
        workIOFile file;
        if (!file.OpenForRead(path)) return false;
        LoadWorkbookPages(book, &file);
        NameDamagedFile(path);
        if (!ErrorPending() || ErrorCode() == kErrorPartialLoad) RefreshLoadedDatabaseLinks(book, firstNewPage);
    } else if (fileType == kFileBrenholtWorkfile || fileType == kFileBrenholtMac) {
        auto* page = new workfile;
        if (fileType == kFileBrenholtMac) ReadMacWorkfile(page, path);
        else ReadPredecessorPair(page, path);
        if (ErrorPending()) {
            SavedError keep;
            delete page;
            return false;
        }
        book->AddPage(page);
    } else {
        SetErrorWithChars(kErrorFileRead, path.c_str(), "- this file type cannot be loaded into an open workfile");
        return false;
    }
    if (ErrorPending() && ErrorCode() != kErrorPartialLoad) return false;
    book->changed = 1;
    if (remember) {
        SavedError keep;
        Remember(path);
    }
    return !ErrorPending();
}

bool SaveWorkfileAs(workbook* book, const std::string& path, int fileType, const OptionList* options, bool ask,
                    workfile* onlyPage) {
    if (ErrorPending()) return false;
    if (!book || path.empty()) {
        SetError(kErrorNoFileName);
        return false;
    }
    if (ask && FileExists(vstring(path.c_str()))) {
        if (IsProgramRunning()) {
            if (LowerAscii(OptionValueOf(options, "mode")) == "create") {
                SetErrorWithChars(kErrorExists, path.c_str(), "");
                return false;
            }
        } else if (!ConfirmOverwrite(vstring(path.c_str()))) {
            return false;
        }
    }
    switch (fileType) {
        case kFileWorkfile: case kFileWorkfileNew: {
            const bool backup = GetProgramSettings().Option(kKeyBackupWF) != 0;
            // A cancelled storage choice ends the save quietly.
            if (!SaveWorkfile(book, path, options, backup, onlyPage) && !ErrorPending()) return false;
            break;
        }
        case kFileBrenholtWorkfile: WritePredecessorPair(onlyPage ? onlyPage : ActivePageOf(book), path); break;
        case kFileBrenholtMac: WriteMacWorkfile(onlyPage ? onlyPage : ActivePageOf(book), path); break;
        case kFileNativeDatabase:
            if (!databaseSave.SaveWorkfileAsDatabase)
                SetErrorWithChars(kErrorNotAvailableYet, "Saving a page as a database", "");
            else
                databaseSave.SaveWorkfileAsDatabase(path.c_str(), onlyPage ? onlyPage : ActivePageOf(book));
            break;
        case kFileRats: case kFileTrl: case kFileAremosTsd: case kFileTsp: case kFileGiveWin:
            SetErrorWithChars(kErrorNotAvailableYet, "Saving a foreign database file", "");
            break;
        default:
            SetErrorWithChars(kErrorNotAvailableYet, "Saving a foreign dataset", "");
            break;
    }
    if (ErrorPending()) return false;
    Remember(path);
    return true;
}
