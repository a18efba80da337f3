// workbook, a workfile of one or more pages that stands for its active page:
// what works on the current page reaches the active page's objects through
// it. Pages are added, named, found, renamed and deleted here, and a page
// of another open workfile is named "WF1::P2".
#pragma once

#include <string>
#include <vector>

#include "workfile/pages/workfile.h"

class LinkIndexCache;

class workbook : public workfile {
public:
    // The first page, or null.
    explicit workbook(workfile* firstPage = nullptr);
    // Deletes every page; leaves the open-workfile registry.
    ~workbook() override;

    workfile* ActivePage() override { return active_; }
    int PageCount() const override { return static_cast<int>(pages_.size()); }
    workfile* PageAt(int index) const { return pages_[static_cast<size_t>(index)]; }

    // The page joins under a unique form of its name and becomes active.
    void AddPage(workfile* page);
    // The wanted name ("Untitled" when empty) cut to 24 characters, or its
    // first 23 and a counter 1, 2 ... while another page bears it.
    void MakeUniquePageName(workfile* page, const char* wanted);
    // The page of that name (without regard to case); error 866 with the
    // name when report is set and there is none.
    workfile* FindPage(const char* name, bool report = false) const;
    void SetActivePage(workfile* page);
    // Deletes the named page (the active one when name is empty and a
    // window could say which); the first remaining page becomes active.
    // Deleting the last page deletes the workbook's pages and leaves it
    // without any. 1 when a page went; errors 865 and 866.
    int DeletePage(const char* name);
    // Errors 865, 866, 867 and 8 leave both names as they were.
    int RenamePage(const char* oldName, const char* newName);
    // The page of "WF::PAGE", "PAGE", "WF::" or "WF\PAGE"; null when none.
    workfile* ResolvePageSpec(const char* text, bool thisWorkbookOnly);

    // The views and procedures of the workfile window (page_commands.cpp):
    // code 0 the default view, 17 the display filter edited, the page
    // commands (11 PAGESTACK ... 26 PAGECOPY(BYLINK)) issued as command
    // text; a negative code is the view shown last.
    viewObject* RunPageCommand(int code, int flag);
    viewObject* MakeView(int viewCode, int flag) override { return RunPageCommand(viewCode, flag); }
    // NAME.STATS names the statistics view (code 15) of the workfile.
    int ViewCodeFromWord(const char* word) override;

    // The link indices of the workbook's pages, owned by the workbook.
    // Dropping those of a page (the active one when none is given), or
    // those that use a series, makes them be built again.
    LinkIndexCache* LinkIndices() const { return linkIndices_; }
    void ResetLinkIndices(workfile* page = nullptr);
    void ForgetLinkSeries(series* key);

    // The workfile-format file the workbook was opened from or last saved
    // to as a whole, made absolute; empty while it has none (new, read
    // from a foreign or predecessor file). A plain Save writes there.
    const std::string& FilePath() const { return filePath_; }
    void SetFilePath(const std::string& path);

private:
    std::string filePath_;
    std::vector<workfile*> pages_;
    workfile* active_ = nullptr;
    LinkIndexCache* linkIndices_ = nullptr;
};

// 0 when the page name is legal (1 to 24 letters, digits, "_" and "$", no
// reserved word); else 1, with error 867 when report is set.
int CheckPageName(const char* name, bool report);
// Splits a page reference at "::" (or a backslash); 1 when it had either.
int SplitPageSpec(const char* text, std::string* workfileName, std::string* pageName);
std::string FormatPageSpec(const char* workfileName, const char* pageName);

// The open workfiles (at most 30 beyond which no more may open).
void RegisterWorkbook(workbook* book);
void UnregisterWorkbook(workbook* book);
// The open workbook of that name (the current one first, without regard to
// case), or null.
workbook* LookupWorkbook(const char* name);
int OpenWorkbookCount();
workbook* OpenWorkbookAt(int index);
// 0 with error 21 when more than 30 workfiles are open.
int CanOpenAnotherWorkbook();
