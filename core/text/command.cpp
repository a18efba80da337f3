// The readers of command text.
#include "core/text/command.h"

#include "core/text/current_error.h"
#include "core/text/temp_strings.h"

namespace {
inline bool IsBlank(char c) { return c >= 1 && c <= 32; }
}  // namespace

vstring& command::NextWord() {
    vstring& word = NextTempString();
    const char* s = c_str();
    int length = Length();
    int position = cursor_;
    while (position < length && IsBlank(s[position])) ++position;
    int start = position;
    while (position < length && !IsBlank(s[position])) ++position;
    word.AssignFromBytes(s + start, position - start);
    while (position < length && IsBlank(s[position])) ++position;
    mark_ = cursor_;
    cursor_ = position;
    return word;
}

int command::Write(diskBuffer* stream, void*) {
    if (ErrorPending()) return 0;
    const RecordWriterAccess& writer = GetRecordWriterAccess();
    if (!writer.WriteRecord) {
        SetError(590);
        return 0;
    }
    int n = Length();
    return writer.WriteRecord(stream, 8, c_str(), n ? n + 1 : 0);
}
