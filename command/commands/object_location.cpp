// Resolving object arguments to an open page and a name.
#include "command/commands/object_location.h"

#include <cstring>
#include <string>

#include "core/text/current_error.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

bool HasWildcards(const char* text) { return std::strpbrk(text, "*?") != nullptr; }

}  // namespace

bool ParseObjectLocation(const vstring& argument, const vstring& defaultName, const char* commandWord,
                         ObjectLocation* location) {
    std::string text(argument.c_str());
    if (text.find("::") != std::string::npos) {
        SetErrorWithChars(kErrorNotAvailableYet, commandWord, "(databases)");
        return false;
    }
    size_t colons = 0;
    while (colons < text.size() && text[colons] == ':') ++colons;
    if (colons > 1) {
        SetErrorWithChars(kErrorBadObjectSpecification, "", argument.c_str());
        return false;
    }
    text.erase(0, colons);
    location->book = GetCurrentWorkbook();
    location->page = ActivePageOf(GetCurrentWorkfile());
    const size_t slash = text.find_last_of('\\');
    if (slash != std::string::npos) {
        const std::string pagePart = text.substr(0, slash);
        text.erase(0, slash + 1);
        workfile* page = nullptr;
        if (location->book) {
            page = location->book->FindPage(pagePart.c_str());
            if (!page) page = location->book->ResolvePageSpec(pagePart.c_str(), false);
        }
        if (ErrorPending()) ClearError();
        if (!page) {
            SetErrorWithChars(kErrorBadObjectSpecification, "", argument.c_str());
            return false;
        }
        if (workbook* owner = page->GetWorkbook()) location->book = owner;
        location->page = page;
    }
    if (!location->page) {
        SetErrorWithChars(kErrorBadObjectSpecification, "", argument.c_str());
        return false;
    }
    if (text.empty() || (text == "*" && !defaultName.IsEmpty() && !HasWildcards(defaultName.c_str())))
        text = defaultName.c_str();
    location->name.AssignFromChars(text.c_str());
    location->name.MakeUpperAll();
    return true;
}


void MakeLocationCurrent(workbook* book, workfile* page) {
    if (book) {
        SetCurrentWorkfile(book);
        if (page && page != book) book->SetActivePage(page);
    } else {
        SetCurrentWorkfile(page);
    }
}

CurrentLocationScope::CurrentLocationScope()
    : current_(GetCurrentWorkfile()), book_(GetCurrentWorkbook()), page_(book_ ? book_->ActivePage() : nullptr) {}

CurrentLocationScope::~CurrentLocationScope() {
    SetCurrentWorkfile(current_);
    if (book_ && page_) book_->SetActivePage(page_);
}
