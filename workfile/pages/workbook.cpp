// The workbook: its pages, their names and references, and the registry of
// open workfiles.
#include "workfile/pages/workbook.h"

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <strings.h>

#include "core/objects/object_names.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/samples/sample.h"
#include "workfile/matching/link_index_cache.h"

namespace {

// A name of exactly this length still passes CheckPageName, while MakeUniquePageName cuts longer
// ones down to it.
constexpr int kLongestPageName = 24;
constexpr int kMostOpenWorkbooks = 30;

// The vector is built at the first call and deliberately never destroyed, so a workbook deleted
// late in program exit can still take itself off the list. It holds plain pointers and does not
// own the workbooks.
std::vector<workbook*>& OpenWorkbooks() {
    static std::vector<workbook*>* books = new std::vector<workbook*>;
    return *books;
}

// Compares without regard to case, and only the first 128 characters count. Neither argument may
// be null.
bool SameName(const char* a, const char* b) { return strncasecmp(a, b, 128) == 0; }

// Blanks outside the quotes go, blanks inside them stay. A doubled quote inside stands for one:
// "a""b" in quotes gives a"b. A lone quote character is returned as it is, since a pair needs two
// characters.
std::string Dequoted(std::string text) {
    text = TrimmedBlanks(text, kSpacesAndTabs);
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') {
        std::string inner = text.substr(1, text.size() - 2), out;
        for (size_t i = 0; i < inner.size(); ++i) {
            out.push_back(inner[i]);
            if (inner[i] == '"' && i + 1 < inner.size() && inner[i + 1] == '"') ++i;
        }
        return out;
    }
    return text;
}

}  // namespace

workbook::workbook(workfile* firstPage) {
    if (firstPage) AddPage(firstPage);
    // While the first page is being added the cache pointer is still null, which is why
    // ResetLinkIndices and ForgetLinkSeries test it.
    linkIndices_ = new LinkIndexCache(this);
}

void workbook::SetFilePath(const std::string& path) {
    if (path.empty()) {
        filePath_.clear();
        return;
    }
    // The error_code form reports a failure instead of throwing; the path is then kept as given.
    // Normalizing works on the text alone, turning a/../b into b.
    std::error_code failed;
    const std::filesystem::path whole = std::filesystem::absolute(path, failed);
    filePath_ = failed ? path : whole.lexically_normal().string();
}

void workbook::ResetLinkIndices(workfile* page) {
    if (!page) page = active_;
    if (linkIndices_ && page) linkIndices_->PurgePage(page);
}

void workbook::ForgetLinkSeries(series* key) {
    if (linkIndices_ && key) linkIndices_->PurgeSeries(key);
}

workbook::~workbook() {
    // The workbook leaves the registry and stops being current before any page goes, so that no
    // lookup by name can reach it half destroyed.
    UnregisterWorkbook(this);
    if (GetCurrentWorkfile() == this) SetCurrentWorkfile(nullptr);
    active_ = nullptr;
    // Each page goes with itself current (its destructor sees to that).
    while (!pages_.empty()) {
        // The page is off the list before it is deleted, so FindPage cannot return it while its
        // destructor runs.
        workfile* last = pages_.back();
        pages_.pop_back();
        delete last;
    }
    // The cache must outlive the pages: each page's destructor calls ResetLinkIndices on its
    // parent, which purges through this pointer.
    delete linkIndices_;
    linkIndices_ = nullptr;
}

void workbook::AddPage(workfile* page) {
    // The name is settled before the page joins the list, so it is tested against the other pages
    // only.
    MakeUniquePageName(page, page->GetNameChars());
    page->parent = this;
    {
        SavedError keep;
        pages_.push_back(page);
    }
    active_ = nullptr;
    SetActivePage(page);
}

void workbook::MakeUniquePageName(workfile* page, const char* wanted) {
    std::string base = wanted && *wanted ? wanted : "Untitled";
    if (base.size() > kLongestPageName) base.resize(kLongestPageName);
    std::string name = base;
    // The counter is always put on the stem, not on the last name tried: with "Untitled" and
    // "Untitled1" taken, the next is "Untitled2", not "Untitled12".
    const std::string stem = base.substr(0, std::min<size_t>(base.size(), kLongestPageName - 1));
    for (int counter = 1;; ++counter) {
        workfile* holder = FindPage(name.c_str());
        // A page already in the list may keep its own name.
        if (!holder || holder == page) break;
        name = stem + std::to_string(counter);
    }
    if (!page->selection) page->selection = new objectList(20);
    page->SetNameText(name.c_str());
}

// Pages without a page sample are passed over, and a null name matches none.
workfile* workbook::FindPage(const char* name, bool report) const {
    for (workfile* page : pages_)
        if (page->pageSample && name && SameName(page->GetNameChars(), name)) return page;
    if (report) SetErrorWithChars(kErrorPageNotFound, name ? name : "", "");
    return nullptr;
}

void workbook::SetActivePage(workfile* page) {
    if (page == active_) return;
    active_ = page;
}

int workbook::DeletePage(const char* name) {
    workfile* page = nullptr;
    if (name && *name) {
        page = FindPage(name, true);
        if (!page) return 0;
    } else {
        // Without a window nothing says which page is meant.
        SetError(kErrorPageNameMissing);
        return 0;
    }
    auto at = std::find(pages_.begin(), pages_.end(), page);
    pages_.erase(at);
    // The active pointer is cleared before the delete, so ActivePage never hands out a page that
    // is going. If another page was active, it stays so.
    if (active_ == page) active_ = nullptr;
    delete page;
    if (!pages_.empty() && !active_) SetActivePage(pages_.front());
    changed = 1;
    return 1;
}

int workbook::RenamePage(const char* oldName, const char* newName) {
    workfile* page = nullptr;
    if (oldName && *oldName) {
        page = FindPage(oldName, true);
        if (!page) return 0;
    } else {
        SetError(kErrorPageNameMissing);
        return 0;
    }
    if (CheckPageName(newName, true) != 0) return 0;
    workfile* holder = FindPage(newName);
    // Finding the page itself is no conflict, so a change of case alone is allowed.
    if (holder && holder != page) {
        SetErrorWithChars(kErrorExists, newName, "");
        return 0;
    }
    page->SetNameText(newName);
    changed = 1;
    return 1;
}

// A bare word is tried as a page of this workbook first, then as a workfile name, which yields
// that workfile's active page. With an empty workfile part, as in "::P2", the page is sought here.
workfile* workbook::ResolvePageSpec(const char* text, bool thisWorkbookOnly) {
    if (!text || !*text) return nullptr;
    std::string fileName, pageName;
    SplitPageSpec(text, &fileName, &pageName);
    if (fileName.empty()) return pageName.empty() ? nullptr : FindPage(pageName.c_str());
    if (pageName.empty())
        if (workfile* page = FindPage(fileName.c_str())) return page;
    workbook* book = nullptr;
    // This workbook's own name is tested before the registry, so it is found even when it is not
    // registered or another open workfile shares its name.
    if (SameName(GetWorkfileName(), fileName.c_str())) {
        book = this;
    } else {
        book = LookupWorkbook(fileName.c_str());
        if (!book || (thisWorkbookOnly && book != this)) return nullptr;
    }
    // Under thisWorkbookOnly a workfile name alone names no page, so the result is null.
    if (pageName.empty()) return thisWorkbookOnly && book == this ? nullptr : book->ActivePage();
    return book->FindPage(pageName.c_str());
}

// The result is 0 for a legal name, so callers test for nonzero to refuse. Null counts as empty.
int CheckPageName(const char* name, bool report) {
    const std::string text = name ? name : "";
    bool legal = !text.empty() && text.size() <= kLongestPageName && !IsReservedName(text.c_str());
    for (char c : text)
        if (!((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '_' || c == '$'))
            legal = false;
    if (legal) return 0;
    if (report) {
        const bool blank = TrimmedBlanks(text, kSpacesAndTabs).empty();
        SetErrorWithChars(kErrorIllegalPageName, blank ? "An empty string" : text.c_str(), "");
    }
    return 1;
}

// A bare word lands in workfileName with result 0, and it is left to the caller to try it as a
// page.
int SplitPageSpec(const char* text, std::string* workfileName, std::string* pageName) {
    const std::string spec = text ? text : "";
    size_t at = spec.find("::");
    if (at != std::string::npos) {
        *workfileName = Dequoted(spec.substr(0, at));
        std::string page = TrimmedBlanks(spec.substr(at + 2), kSpacesAndTabs);
        // Drops the closing backslash that FormatPageSpec writes, so "WF1::P2\" splits into "WF1"
        // and "P2".
        if (!page.empty() && page.back() == '\\') page.pop_back();
        *pageName = TrimmedBlanks(page, kSpacesAndTabs);
        return 1;
    }
    at = spec.find('\\');
    if (at != std::string::npos) {
        *workfileName = Dequoted(spec.substr(0, at));
        *pageName = spec.substr(at + 1);
        return 1;
    }
    *workfileName = Dequoted(spec);
    pageName->clear();
    return 0;
}

std::string FormatPageSpec(const char* workfileName, const char* pageName) {
    std::string text = workfileName ? workfileName : "";
    if (pageName && *pageName) text += std::string("::") + pageName + "\\";
    return text;
}

// --- the open workfiles ----------------------------------------------------------------------

void RegisterWorkbook(workbook* book) {
    auto& books = OpenWorkbooks();
    // Registering twice leaves one entry, which keeps OpenWorkbookCount right.
    if (std::find(books.begin(), books.end(), book) == books.end()) books.push_back(book);
}

void UnregisterWorkbook(workbook* book) {
    auto& books = OpenWorkbooks();
    books.erase(std::remove(books.begin(), books.end(), book), books.end());
}

workbook* LookupWorkbook(const char* name) {
    if (!name) return nullptr;
    // The current workbook wins when several open workfiles share the name.
    workbook* current = GetCurrentWorkbook();
    if (current && SameName(current->GetWorkfileName(), name)) return current;
    for (workbook* book : OpenWorkbooks())
        if (SameName(book->GetWorkfileName(), name)) return book;
    // A name given without its extension finds the file of that name.
    std::string withExtension = std::string(name) + ".WF1";
    for (workbook* book : OpenWorkbooks())
        if (SameName(book->GetWorkfileName(), withExtension.c_str())) return book;
    return nullptr;
}

int OpenWorkbookCount() { return static_cast<int>(OpenWorkbooks().size()); }
// The index must lie in 0 ... OpenWorkbookCount() - 1; it is not checked.
workbook* OpenWorkbookAt(int index) { return OpenWorkbooks()[static_cast<size_t>(index)]; }

int CanOpenAnotherWorkbook() {
    if (OpenWorkbookCount() > kMostOpenWorkbooks) {
        SetError(kErrorTooManyWorkfiles);
        return 0;
    }
    return 1;
}
