// The command entry point. Its keyword table is still empty, so every
// keyword is an illegal command.
#include "command/command_processor.h"

#include "core/text/command.h"
#include "core/text/current_error.h"

namespace {

struct KeywordRow {
    const char* keyword;
    int code;
};

// The command keywords, sorted; an empty row ends the table. When commands
// come, each is one row of an X-macro table (keyword, code, handler) beside
// this file, expanded here and into the enum of command codes, as the error
// codes (core/text/error_codes.def) and the matrix views
// (matrix/objects/matrix_views.def) are.
constexpr KeywordRow kCommandKeywords[] = {{nullptr, -1}};

int LookupCommandKeyword(const vstring& keyword) {
    for (const KeywordRow* row = kCommandKeywords; row->keyword; ++row)
        if (keyword.EqualsChars(row->keyword)) return row->code;
    return -1;
}

}  // namespace

int ExecuteCommandLine(const vstring& line) {
    if (ErrorPending()) return ErrorCode();
    command text(line);
    // A single quote outside double quotes starts a comment.
    int commentStart = text.FindCommentStart();
    if (commentStart > 0) text.Truncate(commentStart - 1);
    vstring keyword(text.NextWord());
    if (keyword.IsEmpty() && !ErrorPending()) return 0;
    if (!ErrorPending()) {
        keyword.MakeUpperAll();
        if (LookupCommandKeyword(keyword) < 0) SetErrorWithText(kErrorIllegalCommand, keyword, EmptyVString());
    }
    int code = ErrorCode();
    PumpMessages();
    if (ErrorPending()) {
        code = ErrorCode();
        ShowError();
    }
    return code;
}
