// The string list handle and the loading of its lines from a text file.
#include "core/objects/string_list.h"

#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <string>

#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "platform/text_encoding.h"

constexpr int kErrorFileNotFound = 9;
constexpr int kErrorOpen = 46;
constexpr int kErrorRead = 47;

void StringList::Make() {
    if (ErrorPending() || list_) return;
    list_ = new ptrArray(10);
}

void StringList::MakeSized(int n) {
    if (ErrorPending() || list_) return;
    list_ = new ptrArray(n > 10 ? n : 10);
    Resize(n);
}

int StringList::Count() const { return list_ ? list_->Count() : 0; }

vstring& StringList::Get(int i) const { return *static_cast<vstring*>(list_->At(i)); }

int StringList::Add(const char* text) {
    if (ErrorPending()) return -1;
    Make();
    if (!list_) return -1;
    vstring* copy = new vstring(text);
    if (ErrorPending() || !list_->Add(copy)) {
        delete copy;
        return -1;
    }
    return list_->Count() - 1;
}

void StringList::RemoveAt(int i) {
    if (ErrorPending() || !list_ || i < 0 || i >= list_->Count()) return;
    vstring* text = static_cast<vstring*>(list_->At(i));
    list_->RemoveAt(i);
    delete text;
}

void StringList::Resize(int n) {
    if (n < 0) n = 0;
    while (Count() > n) {
        int last = Count() - 1;
        delete static_cast<vstring*>(list_->At(last));
        list_->Truncate(last);
    }
    while (Count() < n) {
        if (Add("") < 0) return;
    }
}

void StringList::DeleteStrings() {
    if (list_) list_->DeleteObjects();
}

void StringList::Delete() {
    DeleteStrings();
    delete list_;
    list_ = nullptr;
}

void StringList::CopyFrom(const StringList& other) {
    if (&other == this) return;
    DeleteStrings();
    for (int index = 0; index < other.Count(); ++index) {
        if (Add(other.Get(index).c_str()) < 0) return;
    }
}

namespace {

// One line without its end (LF, CR LF or a lone CR before LF); false at the
// end of the file with nothing read.
bool ReadOneLine(FILE* stream, std::string& line) {
    line.clear();
    int c;
    bool any = false;
    while ((c = std::fgetc(stream)) != EOF) {
        any = true;
        if (c == '\n') break;
        line.push_back(static_cast<char>(c));
    }
    if (!line.empty() && line.back() == '\r') line.pop_back();
    return any;
}

}  // namespace

int StringList::LoadFromFile(const char* path, bool keepOpenError) {
    if (ErrorPending()) return 0;
    struct stat info;
    if (!path || stat(path, &info) != 0) {
        if (keepOpenError) SetErrorWithChars(kErrorFileNotFound, path ? path : "", "");
        return 0;
    }
    FILE* stream = std::fopen(path, "r");
    if (!stream) {
        if (keepOpenError) SetErrorWithChars(kErrorOpen, "", path);
        return 0;
    }
    int countBefore = Count();
    std::string line;
    bool failed = false;
    while (ReadOneLine(stream, line)) {
        vstring text(platform::Utf8ToWindows1252IfValid(line).c_str());
        text.Trim();
        if (!text.IsEmpty() && Add(text.c_str()) < 0) {
            failed = true;
            break;
        }
    }
    if (std::ferror(stream)) failed = true;
    std::fclose(stream);
    if (!failed) return 1;
    Resize(countBefore);
    if (!ErrorPending()) SetErrorWithChars(kErrorRead, "", path);
    return 0;
}
