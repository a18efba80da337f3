// Resolving object arguments to an open page and a name, or to a database
// and a record name.
#include "command/commands/object_location.h"

#include <cstring>
#include <string>

#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace {

bool HasWildcards(const char* text) { return std::strpbrk(text, "*?") != nullptr; }

std::string Unquoted(std::string text) {
    if (text.size() >= 2 && text.front() == '"' && text.back() == '"') text = text.substr(1, text.size() - 2);
    return text;
}

bool Refuse(const vstring& argument) {
    SetErrorWithChars(kErrorBadObjectSpecification, "", argument.c_str());
    return false;
}

// The object name of either side: the default for an empty name, and for
// a lone "*" unless the default is itself a pattern; upper case.
void SetName(std::string text, const vstring& defaultName, ObjectLocation* location) {
    if (text.empty() || (text == "*" && !defaultName.IsEmpty() && !HasWildcards(defaultName.c_str())))
        text = defaultName.c_str();
    location->name.AssignFromChars(UpperAscii(text).c_str());
}

}  // namespace

bool ParseObjectLocation(const vstring& argument, const vstring& defaultName, const char* commandWord,
                         ObjectLocation* location, const char* typedArgument) {
    (void)commandWord;
    // The typed text keeps the case of a database path; names are
    // upper-cased below either way.
    std::string text(typedArgument && *typedArgument ? typedArgument : argument.c_str());
    size_t colons = 0;
    while (colons < text.size() && text[colons] == ':') ++colons;
    if (colons > 4) return Refuse(argument);
    text.erase(0, colons);
    // Three colons stand for one and four for two; neither may be followed
    // by a database part of its own.
    if (colons >= 3 && text.find("::") != std::string::npos) return Refuse(argument);
    location->isDatabase = false;
    location->databaseName.clear();
    location->book = GetCurrentWorkbook();
    location->page = ActivePageOf(GetCurrentWorkfile());
    if (colons == 2 || colons == 4) {
        location->isDatabase = true;
        location->databaseName = "_DEF_DB_";
    } else if (colons == 0) {
        if (const size_t split = text.find("::"); split != std::string::npos) {
            const std::string databasePart = Unquoted(text.substr(0, split));
            text.erase(0, split + 2);
            if (databasePart.empty()) return Refuse(argument);
            // An open workfile of that name or path is meant before any
            // database.
            if (workbook* book = LookupWorkbook(databasePart.c_str())) {
                location->book = book;
                location->page = book->ActivePage();
            } else {
                location->isDatabase = true;
                location->databaseName = databasePart;
            }
        }
    }
    if (location->isDatabase) {
        // A page part stays in front of the record name.
        location->book = nullptr;
        location->page = nullptr;
        SetName(text, defaultName, location);
        return true;
    }
    const size_t slash = text.find_last_of('\\');
    if (slash != std::string::npos) {
        const std::string pagePart = UpperAscii(text.substr(0, slash));
        text.erase(0, slash + 1);
        workfile* page = nullptr;
        if (location->book) {
            page = location->book->FindPage(pagePart.c_str());
            if (!page) page = location->book->ResolvePageSpec(pagePart.c_str(), false);
        }
        if (ErrorPending()) ClearError();
        if (!page) return Refuse(argument);
        if (workbook* owner = page->GetWorkbook()) location->book = owner;
        location->page = page;
    }
    if (!location->page) return Refuse(argument);
    SetName(text, defaultName, location);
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
