// The function table: one row per identifier of function_ids.def, filled
// at start-up by the layers that implement the bodies, and the checked call.
#include "command/eval/functions/function_table.h"

#include <array>

#include "command/keyword_tables.h"
#include "core/text/current_error.h"

namespace {

// The range of identifiers the table can hold. An entry of function_ids.def outside it fails the
// static_assert in Rows, so a new identifier beyond the end needs kLastId raised.
constexpr int kFirstId = 600;
constexpr int kLastId = 1700;

// Two parallel arrays indexed by identifier minus kFirstId, so 604 sits at index 4. `known` marks
// the identifiers listed in function_ids.def and so tells a listed function without a body from a
// gap in the numbering.
struct Rows {
    std::array<FunctionEntry, kLastId - kFirstId + 1> rows{};
    std::array<bool, kLastId - kFirstId + 1> known{};
    Rows() {
#define FUNCTION_ID(number, name)                                 \
    static_assert(number >= kFirstId && number <= kLastId, #name); \
    known[number - kFirstId] = true;                              \
    rows[number - kFirstId].functionId = number;
#include "command/function_ids.def"
#undef FUNCTION_ID
    }
};

// Built on first use, so registration does not depend on the order in which static objects of
// different source files are initialised.
Rows& Table() {
    static Rows table;
    return table;
}

// The table must end with a row whose keyword is null. When several words share a code the
// earliest row wins.
const char* SearchKeywords(const KeywordEntry* table, int functionId) {
    for (const KeywordEntry* row = table; row->keyword; ++row)
        if (row->subCode == functionId) return row->keyword;
    return nullptr;
}

}  // namespace

// The range test has to come before the index is formed. A row found here may still have a null
// body, so callers test that separately.
const FunctionEntry* FindFunction(int functionId) {
    if (functionId < kFirstId || functionId > kLastId) return nullptr;
    Rows& table = Table();
    if (!table.known[functionId - kFirstId]) return nullptr;
    return &table.rows[functionId - kFirstId];
}

// Casting away const is valid because the rows live in the non-const static table. An unknown
// identifier is ignored without an error, and a second registration replaces the first.
void RegisterFunctionBody(int functionId, int minArguments, int maxArguments, FunctionBody body) {
    FunctionEntry* row = const_cast<FunctionEntry*>(FindFunction(functionId));
    if (!row) return;
    row->minArguments = minArguments;
    row->maxArguments = maxArguments;
    row->body = body;
}

// The operator words are searched first, so a code present in both tables gives its operator word.
const char* FunctionName(int functionId) {
    if (const char* word = SearchKeywords(OperatorKeywordTable, functionId)) return word;
    if (const char* word = SearchKeywords(FlowKeywordTable, functionId)) return word;
    return "";
}

// Maps step k to an argument index. For three arguments @INNER goes 2, 1, 0 and an extraction goes
// 1, 2, 0.
int ArgumentToEvaluate(int functionId, int k, int count) {
    switch (functionId) {
    case kFunctionInner: return count - 1 - k;
    case kFunctionColumnextract:
    case kFunctionGetmaindiagonal:
    case kFunctionVec:
    case kFunctionVech:
    case kFunctionRowextract:
    case kFunctionSubextract:
        // Positions 1 .. count - 1, then the object.
        return k < count - 1 ? k + 1 : 0;
    case kProcedureColplace:
    case kProcedureRowplace:
    case kProcedureMatplace:
    case kFunctionOuter:
    case kFunctionDot:
    case kFunctionEdiv:
    case kFunctionEmult:
    case kFunctionScale:
        // Positions 2 and 3 (when there are more than two), then the pair.
        if (count <= 2) return k;
        // With four arguments the order is 2, 3, 0, 1; with three it is 2, 0, 1.
        return k < count - 2 ? k + 2 : k - (count - 2);
    case kProcedureSetcell: {
        // Row and column, the table, the value, then format and justification.
        static const int kOrder[] = {1, 2, 0, 3, 4, 5};
        // Four arguments are read in the order 1, 2, 0, 3. With fewer than three the order is as
        // written, since index 2 would lie outside the list.
        if (count >= 3 && k < 6) return kOrder[k] < count ? kOrder[k] : k;
        return k;
    }
    default: return k;
    }
}

// A missing body is reported before any count error. The count check is what lets bodies index
// their required arguments without testing the count again.
FunctionValue CallFunction(int functionId, FunctionArguments& args) {
    if (ErrorPending()) return FunctionValue();
    const FunctionEntry* row = FindFunction(functionId);
    if (!row || !row->body) {
        SetErrorWithChars(kErrorIllegalFunction, "", FunctionName(functionId));
        return FunctionValue();
    }
    if (args.count > row->maxArguments) {
        SetError(kErrorTooManyArguments);
        return FunctionValue();
    }
    if (args.count < row->minArguments) {
        SetError(kErrorMoreArguments);
        return FunctionValue();
    }
    FunctionValue result = row->body(functionId, args);
    // Bodies may return a new object without checking for an error themselves: if one is pending,
    // the object is deleted here.
    if (ErrorPending()) result.Release();
    return result;
}
