// The string list handle and the loading of its lines from a text file.
#include "core/lists/string_list.h"

#include "core/files/io_specification.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "platform/text_encoding.h"

void StringList::Make() {
    if (ErrorPending() || list_) return;
    // Most lists of lines (an object's history, its remarks) hold one or
    // two, and every object of a page may have one: room for two at first.
    list_ = new ptrArray(2);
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

int StringList::LoadFromFile(const char* path, bool keepOpenError) {
    if (ErrorPending()) return 0;
    FileSpecification file{vstring(path ? path : "")};
    if (!file.OpenRead(false)) {
        if (!keepOpenError) ClearError();
        return 0;
    }
    int countBefore = Count();
    vstring line;
    while (!ErrorPending() && !file.AtEnd()) {
        if (!line.ReadLine(file, false)) break;
        vstring text(platform::Utf8ToWindows1252IfValid(line.c_str()).c_str());
        text.Trim();
        if (!text.IsEmpty() && Add(text.c_str()) < 0) break;
    }
    // The end of the file and a failed read both stop the loop; only the
    // stream's error flag tells them apart.
    if (!ErrorPending() && !file.CheckStreamError(1)) {
        file.Close();
        return 1;
    }
    // A list cut short by a failed read must not pass for the file's lines.
    file.Close();
    SavedError saved;
    Resize(countBefore);
    return 0;
}
