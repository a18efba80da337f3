// The string @-functions: lengths, substrings, trimming and case, search,
// and the conversions between numbers and texts.
#include <initializer_list>

#include "command/eval/functions/argument_checks.h"
#include "command/eval/functions/function_families.h"
#include "command/eval/functions/function_table.h"
#include "command/keyword_tables.h"
#include "core/numbers/number_format_spec.h"
#include "core/numbers/number_parse.h"
#include "core/numbers/number_values.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"

namespace {

// The count that means "to the end of the text".
constexpr int kWholeText = 65520;

// Accepts only a value that is already a text. Length and Substring use it, while the functions
// below convert their arguments with TextOf.
bool RequireText(const FunctionValue& value) {
    if (value.IsText()) return true;
    SetError(kErrorInvalidArgument);
    return false;
}

FunctionValue Length(int, FunctionArguments& args) {
    if (!RequireText(args[0])) return {};
    return FunctionValue::Number(args[0].text.Length());
}

// Left, Right and Mid all clamp their counts to the text, so a count that is too large gives what
// is there and one of 0 or less gives an empty text.
FunctionValue Substring(int id, FunctionArguments& args) {
    if (!RequireText(args[0])) return {};
    const vstring& s = args[0].text;
    const int length = s.Length();
    vstring result;
    if (id == kFunctionMid) {
        int start = IntegerArgument(args, 1, 0);
        const int n = IntegerArgument(args, 2, kWholeText);
        if (ErrorPending()) return {};
        // A start before the text is moved to 1 without shortening the count.
        if (start < 1) start = 1;
        // For "abcdef" with start 3 and count 10, 6 - 3 + 1 = 4 characters remain, which gives
        // "cdef". A start past the end skips the copy and leaves the result empty.
        if (start <= length && n > 0) result.AssignSubstring(s, start - 1, n < length - start + 1 ? n : length - start + 1);
        return FunctionValue::Text(result);
    }
    const int n = IntegerArgument(args, 1, kWholeText);
    if (ErrorPending()) return {};
    // With take kept between 0 and the length, the start of Right, length - take, cannot be
    // negative: "abcdef" with 2 starts at 4 and gives "ef".
    const int take = n <= 0 ? 0 : (n < length ? n : length);
    if (id == kFunctionLeft) result.AssignSubstring(s, 0, take);
    else result.AssignSubstring(s, length - take, take);
    return FunctionValue::Text(result);
}

FunctionValue StringCase(int id, FunctionArguments& args) {
    vstring text = TextOf(args[0]);
    if (ErrorPending()) return {};
    switch (id) {
    case kFunctionLtrim: {
        // Only blanks are skipped, not tabs. A text of blanks alone moves start to its length and
        // leaves an empty result.
        int start = 0;
        while (start < text.Length() && text[start] == ' ') ++start;
        vstring result;
        result.AssignSubstring(text, start, text.Length() - start);
        return FunctionValue::Text(result);
    }
    case kFunctionRtrim: {
        int end = text.Length();
        while (end > 0 && text[end - 1] == ' ') --end;
        text.Truncate(end);
        return FunctionValue::Text(text);
    }
    case kFunctionTrim: text.Trim(); break;
    case kFunctionUpper: text.MakeUpperAll(); break;
    case kFunctionLower: text.MakeLower(); break;
    default: SetError(kErrorIllegalFunction); return {};
    }
    return FunctionValue::Text(text);
}

FunctionValue Instr(int, FunctionArguments& args) {
    vstring s = TextOf(args[0]);
    vstring t = TextOf(args[1]);
    // The third argument picks which occurrence to find, by default the first.
    const int n = IntegerArgument(args, 2, 1);
    if (ErrorPending()) return {};
    return FunctionValue::Number(s.FindNth(t.c_str(), n));
}

FunctionValue Str(int, FunctionArguments& args) {
    const double x = ToNumber(args[0]);
    vstring format;
    if (args.Has(1)) format = TextOf(args[1]);
    if (ErrorPending()) return {};
    // An empty format text is treated like one not given.
    vstring result = FormatValue(x, format.IsEmpty() ? nullptr : format.c_str());
    if (ErrorPending()) return {};
    return FunctionValue::Text(result);
}

FunctionValue Val(int, FunctionArguments& args) {
    vstring s = TextOf(args[0]);
    NumberFormatSpec spec;
    if (args.Has(1)) {
        vstring format = TextOf(args[1]);
        if (ErrorPending()) return {};
        if (!ParseNumberFormatSpec(format.c_str(), spec)) {
            SetErrorWithText(kErrorInvalidArgument, vstring(), format);
            return {};
        }
    }
    // Covers the conversion of the first argument when no format was given, as the test above runs
    // only with one.
    if (ErrorPending()) return {};
    double value = NA;
    bool failed = false;
    ParseNumberText(spec, s.c_str(), -1, nullptr, &value, &failed);
    // A text that does not parse gives NA, not an error, whereas a bad format is an error.
    return FunctionValue::Number(failed ? NA : value);
}

FunctionValue IsObject(int, FunctionArguments& args) {
    if (CheckWorkfileAvailable(0)) return {};
    vstring name = TextOf(args[0]);
    if (ErrorPending()) return {};
    // The lookup is made with the upper-case name, so the case in which it is written does not
    // matter.
    name.MakeUpperAll();
    return FunctionValue::Number(FindPageObject(name.c_str(), 0) ? 1 : 0);
}

}  // namespace

// Instr is registered with at least two arguments because its body reads args[1] without a test;
// the optional ones are read through Has or with a default.
void RegisterStringFunctions() {
    RegisterFunctionBody(kFunctionLen, 1, 1, Length);
    RegisterFunctionBody(kFunctionLeft, 1, 2, Substring);
    RegisterFunctionBody(kFunctionRight, 1, 2, Substring);
    RegisterFunctionBody(kFunctionMid, 1, 3, Substring);
    for (int id : {kFunctionLtrim, kFunctionRtrim, kFunctionTrim, kFunctionUpper, kFunctionLower})
        RegisterFunctionBody(id, 1, 1, StringCase);
    RegisterFunctionBody(kFunctionInstr, 2, 3, Instr);
    RegisterFunctionBody(kFunctionStr, 1, 2, Str);
    RegisterFunctionBody(kFunctionVal, 1, 2, Val);
    RegisterFunctionBody(kFunctionIsobject, 1, 1, IsObject);
}
