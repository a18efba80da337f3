// The save through a temporary file, and the open of a workfile file.
#include "workfile/file/workfile_save.h"

#include <unistd.h>

#include "core/files/paths.h"
#include "core/files/random_access_file.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "data/series/series.h"
#include "workfile/file/page_io.h"
#include "workfile/file/work_io_file.h"
#include "workfile/pages/workbook.h"

namespace {

// The storage choice lasts for one save and is forgotten on every way out.
class SeriesSaveScope {
public:
    explicit SeriesSaveScope(const OptionList* options) { PrepareSeriesSaveFormat(options); }
    ~SeriesSaveScope() { EndSeriesSave(); }
    SeriesSaveScope(const SeriesSaveScope&) = delete;
    SeriesSaveScope& operator=(const SeriesSaveScope&) = delete;
};

}  // namespace

bool SaveWorkfile(workbook* book, const std::string& path, const OptionList* options, bool keepBackup) {
    if (ErrorPending()) return false;
    if (!book || path.empty()) {
        SetError(kErrorNoFileName);
        return false;
    }
    SeriesSaveScope storage(options);
    const std::string temporary = TemporaryPathBeside(path);
    if (!WriteWorkbookFile(book, temporary, SeriesSaveCompression() != 0)) {
        SavedError keep;
        ::unlink(temporary.c_str());
        return false;
    }
    if (keepBackup) MakeBackupFile(vstring(path.c_str()));
    if (ErrorPending() || !ReplaceFileWith(temporary, path)) {
        SavedError keep;
        ::unlink(temporary.c_str());
        if (keepBackup) RestoreBackupFile(vstring(path.c_str()));
        return false;
    }
    for (int i = 0; i < book->PageCount(); ++i) book->PageAt(i)->changed = 0;
    book->changed = 0;
    return true;
}

workbook* OpenWorkfile(const std::string& path) {
    if (ErrorPending()) return nullptr;
    if (!CanOpenAnotherWorkbook()) return nullptr;
    workIOFile file;
    if (!file.OpenForRead(path)) return nullptr;
    workfile* saved = GetCurrentWorkfile();
    auto* book = new workbook();
    SetCurrentWorkfile(book);
    LoadWorkbookPages(book, &file);
    file.Close();
    if (ErrorPending() && !(ErrorCode() == kErrorPartialLoad && book->PageCount() > 0)) {
        SetCurrentWorkfile(saved);
        SavedError keep;
        delete book;
        return nullptr;
    }
    const size_t slash = path.rfind('/');
    std::string name = slash == std::string::npos ? path : path.substr(slash + 1);
    for (char& c : name)
        if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 'a' + 'A');
    book->SetWorkfileName(name.c_str());
    RegisterWorkbook(book);
    SetCurrentWorkfile(book);
    book->changed = 0;
    return book;
}
