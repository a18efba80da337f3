// The scanner's token reader and the resolution of names in formulas:
// string literals, data members, scalars, vector and matrix elements,
// coefficients, numeric and text series with constant or computed lags,
// groups and samples, the group argument of row functions, the parameter
// references @COEF(i), the observation functions and the assignment target.
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/object_names.h"
#include "core/objects/type_codes.h"
#include "core/objects/vmatrix.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "data/dates/date_calendar.h"
#include "data/dates/date_settings.h"
#include "data/groups/series_list.h"
#include "data/lists/list_series_access.h"
#include "data/lists/var_list.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "data/series/series_reference.h"
#include "expr/compiler/formula_scanner.h"
#include "expr/compiler/rpn_compiler.h"
#include "expr/eval/equation_arma_terms.h"
#include "expr/eval/one_shot_evaluation.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"

namespace {

inline bool IsBlankChar(char c) { return c != 0 && static_cast<unsigned char>(c) <= 32; }

bool ParseNumberText(const vstring& text, double* value) {
    vstring compact(text);
    compact.Trim();
    const char* s = compact.c_str();
    const char* body = (*s == '-' || *s == '+') ? s + 1 : s;
    if (!*body) return false;
    if (compact.EqualsChars("NA")) {
        *value = NA;
        return true;
    }
    if (!IsNumberText(body)) return false;
    vstring normal(compact);
    normal.Replace("D", "E", false);
    normal.Replace("d", "e", false);
    *value = std::strtod(normal.c_str(), nullptr);
    return true;
}

void SetErrorWithDetail(int code, const char* detailHead, const vstring& name) {
    vstring detail(detailHead);
    detail.Append(name);
    SetErrorWithText(code, vstring(), detail);
}

}  // namespace

// The arguments of a parenthesised group as texts, blanks trimmed; false
// with error 428 when an argument has no content.
bool SplitFormulaArguments(const vstring& group, std::vector<vstring>& out, const vstring& word) {
    out.clear();
    const char* s = group.c_str();
    int length = group.Length();
    if (length < 2) return true;
    int depth = 0, start = 1;
    for (int p = 1; p < length; ++p) {
        char c = s[p];
        if (c == '"') {
            const char* close = std::strchr(s + p + 1, '"');
            p = close ? static_cast<int>(close - s) : length;
            continue;
        }
        if (c == '(') ++depth;
        else if ((c == ')' && depth == 0) || (c == ',' && depth == 0)) {
            vstring part;
            part.AssignFromBytes(s + start, p - start);
            vstring content(part);
            content.RemoveBlanks();
            content.RemoveChar('+');
            content.RemoveChar('-');
            if (content.IsEmpty()) {
                SetErrorWithText(kErrorIllegalLagOrIndex, vstring(), word);
                return false;
            }
            part.Trim();
            out.push_back(part);
            start = p + 1;
            if (c == ')') break;
        } else if (c == ')') {
            --depth;
        }
    }
    return true;
}

// The integer a lag or index text spells: an optional sign and digits.
// A number outside the range of int is no integer here (false), never one
// cut to its low 32 bits.
bool ParseFormulaInteger(const vstring& text, int* value) {
    vstring compact(text);
    compact.RemoveBlanks();
    const char* s = compact.c_str();
    if (*s == '+') ++s;
    char* end = nullptr;
    errno = 0;
    const long long v = std::strtoll(s, &end, 10);
    if (end == s || *end != 0 || errno == ERANGE || v < INT_MIN || v > INT_MAX) return false;
    *value = static_cast<int>(v);
    return true;
}

bool ParseFormulaLag(const vstring& text, int* lag) { return ParseFormulaInteger(text, lag) && IsFormulaLag(*lag); }

void RPNCompiler::ReadToken() {
    const char* s = cursor_.c_str();
    int p = cursor_.Cursor();
    while (IsBlankChar(s[p])) ++p;
    cursor_.SetCursor(p);
    class_ = 6;
    operand_ = operand2_ = 0;
    char c = s[p];
    auto single = [&](int32_t token, int cls) {
        token_ = token;
        class_ = cls;
        cursor_.SetCursor(p + 1);
    };
    switch (c) {
    case 0: token_ = OP_END; class_ = 1; return;
    case '\'': token_ = OP_END; class_ = 1; return;
    case '(': single(kTokenOpen, 1); return;
    case ')': single(kTokenClose, 1); return;
    case ',': single(kTokenComma, 1); return;
    case '*': single(OP_MUL, 4); return;
    case '/': single(OP_DIV, 4); return;
    case '^': single(OP_POW, 6); return;
    case '[':
        ReadArmaBracket(p);
        return;
    case '+':
        cursor_.SetCursor(p + 1);
        if (expecting_) {
            // Unary plus is dropped: read what follows.
            ReadToken();
            return;
        }
        token_ = OP_ADD;
        class_ = 3;
        return;
    case '-':
        if (expecting_) single(OP_NEG, 5);
        else single(OP_SUB, 3);
        return;
    case '<': case '=': case '>': {
        int q = p + 1;
        while (IsBlankChar(s[q])) ++q;
        char d = s[q];
        class_ = 2;
        if ((c == '<' && d == '=') || (c == '=' && d == '<')) token_ = OP_LE;
        else if ((c == '>' && d == '=') || (c == '=' && d == '>')) token_ = OP_GE;
        else if ((c == '<' && d == '>') || (c == '>' && d == '<')) token_ = OP_NE;
        else {
            token_ = c == '<' ? OP_LT : (c == '>' ? OP_GT : OP_EQ);
            cursor_.SetCursor(p + 1);
            return;
        }
        cursor_.SetCursor(q + 1);
        return;
    }
    default:
        break;
    }
    ReadFormulaToken(cursor_, word_);
    if (ErrorPending()) return;
    if (word_.IsEmpty()) {
        token_ = OP_END;
        class_ = 1;
        return;
    }
    ClassifyWord();
}

void RPNCompiler::ReadArmaBracket(int open) {
    // The bracket of an estimation specification's ARMA error terms: its
    // text up to "]" becomes the equation's terms, made by the estimator
    // that compiles it, and the bracket an operand that reads their term
    // at each observation. One bracket a formula.
    const char* s = cursor_.c_str();
    int close = open + 1;
    while (s[close] && s[close] != ']') ++close;
    if (!s[close]) {
        SetError(kErrorUnmatchedBrackets);
        return;
    }
    if (!eq_.armaMaker) {
        SetErrorWithChars(kErrorArmaNotAllowed, "", "in this formula");
        return;
    }
    if (eq_.arma) {
        SetErrorWithChars(kErrorSyntax, "", "a second ARMA bracket");
        return;
    }
    const std::string inside(s + open + 1, s + close);
    const bool backcast = UpperAscii(s).find("BACKCAST") != std::string::npos;
    eq_.arma = eq_.armaMaker(eq_, inside.c_str(), backcast);
    if (ErrorPending()) return;
    if (!eq_.arma) {
        SetErrorWithChars(kErrorArmaNotAllowed, "", "in this formula");
        return;
    }
    cursor_.SetCursor(close + 1);
    token_ = OP_PUSH_ARMA;
    class_ = 6;
}

void RPNCompiler::ClassifyWord() {
    bool atSign = word_[0] == '@';
    const char* name = word_.c_str() + (atSign ? 1 : 0);
    if (static_cast<unsigned char>(name[0]) <= '9' && name[0] && IsNumberText(name)) {
        vstring number(name);
        number.Replace("D", "E", false);
        number.Replace("d", "e", false);
        token_ = OP_PUSH_CONST;
        literal_ = std::strtod(number.c_str(), nullptr);
        return;
    }
    size_t length = std::strlen(name);
    if (length == 2 && std::strcmp(name, "OR") == 0) {
        token_ = OP_OR;
        class_ = 1;
        return;
    }
    if (length == 2 && std::strcmp(name, "NA") == 0) {
        token_ = OP_PUSH_CONST;
        literal_ = NA;
        return;
    }
    if (length == 3 && std::strcmp(name, "AND") == 0) {
        token_ = OP_AND;
        class_ = 1;
        return;
    }
    if (length == 3 && std::strcmp(name, "NOT") == 0) {
        token_ = OP_NOT;
        class_ = 5;
        return;
    }
    // The fixed words D, DLOG, RND and NRND read the same with or without
    // the "@".
    if ((length == 1 && name[0] == 'D') || (length == 4 && std::strcmp(name, "DLOG") == 0)) {
        ExpandLagPolynomial(length == 1 ? kExpandD : OP_DLOG);
        return;
    }
    int32_t function = 0;
    if (length == 3 && std::strcmp(name, "RND") == 0) function = OP_RND;
    else if (length == 4 && std::strcmp(name, "NRND") == 0) function = OP_NRND;
    else function = LookupFunctionName(name, atSign);
    if (function == OP_RNORM) function = OP_NRND;  // @RNORM is NRND
    const bool draw = (function >= OP_RND && function <= OP_NRND) || (function >= OP_REXTREME && function <= OP_RLAPLACE) ||
                      (function >= OP_RTDIST && function <= OP_RGED) || (function >= OP_RFDIST && function <= OP_RPARETO) ||
                      function == OP_RUNIF;
    if (draw) {
        // Each draw owns one of the equation's draw cells.
        if (++eq_.drawCount > RPNequation::kMaxDraws) {
            SetError(kErrorTooManyDraws);
            return;
        }
        if (function <= OP_RLAPLACE) {
            token_ = function;
            class_ = 6;
            return;
        }
    }
    if ((function >= OP_PCH && function <= OP_PCY) || (function >= OP_LAG && function <= OP_MOVSUM)) {
        ExpandLagPolynomial(function);
        return;
    }
    if (function >= OP_OBS && function <= OP_RANKS) {
        MakeSpecialFunction(function);
        return;
    }
    if ((function >= OP_MOVSTDEV && function <= OP_MNAS) || (function >= OP_MOVCOV && function <= OP_MINNER)) {
        ExpandWindowStatistic(function);
        return;
    }
    if (function == 0 && !atSign) {
        ResolveName();
        return;
    }
    if (function == 0) {
        ResolveAtWord();
        return;
    }
    if (FunctionArity(function) > 0 || (function >= OP_LOG && function <= OP_COS)) {
        int count = CountCallArguments(cursor_);
        if (ErrorPending()) return;
        function = CheckArity(function, count);
        if (ErrorPending()) return;
        // The compiler's own rewrites of table functions.
        if (function == OP_SQRT) function = OP_SQR;
        if (function == OP_IIF) function = OP_RECODE;
        if (function == OP_SEQNA || function == OP_SNEQNA) function -= 1;
        if (!IsKnownOpcode(function)) {
            SetErrorWithChars(kErrorNotAvailableYet, TokenDisplayName(function), "");
            return;
        }
        token_ = function;
        class_ = 6;
        return;
    }
    if (function == OP_OBSRANGE || function == OP_NOW || function == OP_OBSSMPL) {
        token_ = function;
        return;
    }
    if (function >= OP_YEAR && function <= OP_ENDDATE) {
        // A date part of the observation: the operand is the lag, the
        // integer of an optional argument.
        vstring group;
        std::vector<vstring> arguments;
        int lag = 0;
        group = cursor_.ReadParenGroup();
        if (ErrorPending() || (!group.IsEmpty() && !SplitFormulaArguments(group, arguments, word_))) return;
        if (!arguments.empty() && !ParseFormulaLag(arguments[0], &lag)) {
            SetErrorWithText(kErrorIllegalLagOrIndex, vstring(), word_);
            return;
        }
        token_ = function;
        operand_ = lag;
        return;
    }
    SetErrorWithChars(kErrorNotAvailableYet, TokenDisplayName(function), "");
}

void RPNCompiler::ResolveAtWord() {
    const char* name = word_.c_str() + 1;
    vstring group;
    std::vector<vstring> arguments;
    auto readGroup = [&]() -> bool {
        group = cursor_.ReadParenGroup();
        if (ErrorPending()) return false;
        return SplitFormulaArguments(group, arguments, word_);
    };
    if (std::strcmp(name, "COEF") == 0) {
        if (!readGroup()) return;
        vstring detail("for @");
        detail.AppendChars(name);
        if (arguments.empty()) {
            SetErrorWithText(kErrorIndexMissing, vstring(), detail);
            return;
        }
        int index = 0;
        if (!ParseFormulaInteger(arguments[0], &index) || index < 1) {
            SetErrorWithText(kErrorNotValidIndex, vstring(), detail);
            return;
        }
        double start = NA;
        // The start value may be any expression that evaluates to a number.
        if (arguments.size() > 1 && !ParseNumberText(arguments[1], &start)) {
            start = EvaluateTextAsNumber(arguments[1].c_str());
            if (ErrorPending()) return;
        }
        if (static_cast<int>(eq_.scalarValues.size()) < index) eq_.scalarValues.resize(index, NA);
        if (arguments.size() > 1) eq_.scalarValues[index - 1] = start;
        token_ = OP_PUSH_SCALAR;
        operand_ = index - 1;
        return;
    }
    bool obsnum = std::strcmp(name, "OBSNUM") == 0, cellid = std::strcmp(name, "CELLID") == 0,
         obsid = std::strcmp(name, "OBSID") == 0, trend = std::strcmp(name, "TREND") == 0,
         trendc = std::strcmp(name, "TRENDC") == 0;
    if (obsnum || cellid || obsid || trend || trendc) {
        if (!GetCurrentPage()) {
            SetError(kErrorNoWorkfile);
            return;
        }
        if (!readGroup()) return;
        if (arguments.size() > 2) {
            SetErrorWithText(kErrorIllegalLagOrIndex, vstring(), word_);
            return;
        }
        const SampleStructure* structure = PageStructureOf(GetCurrentPage());
        const bool panel = structure && structure->CrossSectionCount() > 1;
        const bool identified = structure && structure->HasIdentifiers();
        const bool trends = trend || trendc;
        // The offset: 1 for the 1-based counts, 0 for the trends, which a
        // base date moves to count from that date's observation.
        int offset = trends ? 0 : 1, lag = 0;
        if (trends && !arguments.empty()) {
            const long long base = CurrentPageRange().DateTextToObs(arguments[0].c_str(), DateFormatSetting(), false);
            if (ErrorPending()) return;
            offset = -static_cast<int>(base);
        } else if (trendc && structure && panel) {
            offset = -static_cast<int>(PageCalendarIndex(*structure, 0));
        }
        const size_t lagArgument = trends ? 1 : 0;
        if (arguments.size() > lagArgument && !ParseFormulaLag(arguments[lagArgument], &lag)) {
            SetErrorWithText(kErrorIllegalLagOrIndex, vstring(), word_);
            return;
        }
        // A page without cross-sections counts observations alone: every
        // function is @OBSNUM there (obs + offset + lag), but for the calendar
        // trend of a page with identifiers, whose dates need not be regular,
        // and for the trends, which stay range-checked: a lag that leaves the
        // page gives NA, so that D(@TREND) and @MOVAV(@TREND, 3) have no value
        // where their window is not in the page.
        int32_t token = OP_OBSNUM;
        if (panel) token = obsnum ? OP_OBSNUM : cellid ? OP_CELLID : obsid ? OP_OBSID : trend ? OP_TREND : OP_TRENDC;
        else if (identified && trendc) token = OP_TRENDC;
        else if (trends) token = OP_TREND;
        token_ = token;
        if (token == OP_TREND || token == OP_TRENDC) {
            operand_ = offset;
            operand2_ = lag;
        } else {
            operand_ = offset + lag;
        }
        return;
    }
    if (std::strcmp(name, "CROSSID") == 0) {
        token_ = OP_CROSSID;
        return;
    }
    if (std::strcmp(name, "SEAS") == 0) {
        ReadSeasonFunction();
        return;
    }
    SetErrorWithText(kErrorNotAFormulaFunction, word_, vstring());
}

void RPNCompiler::ReadGroupArgument(int32_t function) {
    ReadToken();
    if (ErrorPending()) return;
    if (token_ != kTokenOpen) {
        SetError(kErrorSyntax);
        return;
    }
    OpenParenthesis();
    if (ErrorPending()) return;
    ReadFormulaToken(cursor_, word_);
    if (ErrorPending()) return;
    if (word_.IsEmpty()) {
        SetError(kErrorSyntax);
        return;
    }
    nobject* group = nullptr;
    if (word_.EqualsChars("@GRP")) {
        // A group written in place: its members are read as the items of a
        // group definition, into a group the formula owns.
        vstring items = cursor_.ReadParenGroup();
        if (ErrorPending()) return;
        if (items.Length() < 2) {
            SetError(kErrorSyntax);
            return;
        }
        auto* made = new series_list(30);
        eq_.ownedObjects.push_back(made);
        std::vector<vstring> members;
        if (!SplitFormulaArguments(items, members, word_)) return;
        ListItemSettings settings;
        for (const vstring& member : members) {
            made->AddItem(member.c_str(), settings);
            if (ErrorPending()) return;
        }
        group = made;
        word_.Append(items);
    } else {
        if (CheckWorkfileAvailable(1)) return;
        group = FindPageObject(word_.c_str(), 0);
        if (!group) {
            SetErrorWithText(kErrorNotDefined, word_, vstring());
            return;
        }
        if (group->GetTypeCode() != kTypeGroup) {
            SetErrorWithText(kErrorNeedsGroupArgument, vstring(TokenDisplayName(function)), vstring());
            return;
        }
    }
    token_ = OP_PUSH_AUX_REF;
    operand_ = eq_.AddAuxiliary(group, 0, word_.c_str());
    EmitOperand();
    expecting_ = 0;
    --balance_;
}

void RPNCompiler::ReadSeasonFunction() {
    // Seasons are periods within a year: a page of a frequency below the
    // year (quarters, months, weeks, days, half years). Undated pages have
    // no years, and annual pages only one period in each.
    const int frequency = GetCurrentPage() ? CurrentPageFrequency() : kFrequencyAnnual;
    if (frequency == kFrequencyAnnual || frequency == kFrequencyUndated) {
        SetError(kErrorSeasonsNeedFrequency);
        return;
    }
    vstring group = cursor_.ReadParenGroup();
    if (ErrorPending()) return;
    std::vector<vstring> arguments;
    if (!SplitFormulaArguments(group, arguments, word_)) return;
    int season = 0, lag = 0;
    if (arguments.empty() || arguments.size() > 2 || !ParseFormulaInteger(arguments[0], &season) ||
        (arguments.size() == 2 && !ParseFormulaLag(arguments[1], &lag))) {
        SetErrorWithText(kErrorIllegalLagOrIndex, vstring(), word_);
        return;
    }
    token_ = OP_SEAS;
    operand_ = season;
    operand2_ = lag;
}

void RPNCompiler::ResolveName() {
    // String literal.
    int length = word_.Length();
    if (word_[0] == '"') {
        vstring literal;
        literal.AssignFromBytes(word_.c_str() + 1, length >= 2 ? length - 2 : 0);
        literal.Replace("\"\"", "\"", false);
        eq_.strings.push_back(literal);
        token_ = OP_PUSH_STRING;
        operand_ = static_cast<int32_t>(eq_.strings.size()) - 1;
        return;
    }
    // A data member object.member: read the member's value and nothing else.
    int dot = word_.FindChar('.') - 1;  // FindChar counts from 1
    const char* qualifier = std::strstr(word_.c_str(), "::");
    if (dot > 0 && (!qualifier || dot < qualifier - word_.c_str())) {
        vstring objectName;
        objectName.AssignFromBytes(word_.c_str(), dot);
        vstring member(word_.c_str() + dot + 1);
        // An indexed member (eq.@coefs(2), eq.@cov(1,2)): its element, read
        // now as the other members are; row, then column.
        std::vector<int> indices;
        vstring written(word_);
        const char* text = cursor_.c_str();
        int at = cursor_.Cursor();
        while (IsBlankChar(text[at])) ++at;
        if (text[at] == '(') {
            vstring group = cursor_.ReadParenGroup();
            if (ErrorPending()) return;
            written.Append(group);
            std::vector<vstring> arguments;
            if (!SplitFormulaArguments(group, arguments, written)) return;
            for (const vstring& argument : arguments) {
                int index = 0;
                if (!ParseFormulaInteger(argument, &index) || arguments.size() > 2) {
                    SetErrorWithText(kErrorIllegalLagOrIndex, vstring(), written);
                    return;
                }
                indices.push_back(index);
            }
        }
        nobject* owner = CheckWorkfileAvailable(1) ? nullptr : FindPageObject(objectName.c_str(), 0);
        if (ErrorPending()) return;
        if (!owner) {
            SetErrorWithText(kErrorNotDefined, objectName, vstring());
            return;
        }
        if (!indices.empty()) {
            std::unique_ptr<object> made(owner->EvaluateMemberObject(member));
            if (ErrorPending()) return;
            auto* elements = dynamic_cast<vmatrix*>(made.get());
            if (!elements) {
                SetErrorWithText(kErrorIllegalLagOrIndex, vstring(), written);
                return;
            }
            const int row = indices[0] - 1, column = indices.size() > 1 ? indices[1] - 1 : 0;
            if (!elements->CheckIndex(column, row, false) || (indices.size() == 1 && elements->GetColumnCount() != 1)) {
                SetErrorWithText(kErrorIllegalLagOrIndex, vstring(), written);
                return;
            }
            const double* element = elements->ElementAt(column, row);
            literal_ = element ? *element : NA;
            token_ = OP_PUSH_CONST;
            return;
        }
        vstring value(owner->EvaluateMember(member));
        if (ErrorPending()) return;
        if (ParseNumberText(value, &literal_) && !value.IsEmpty()) {
            token_ = OP_PUSH_CONST;
        } else {
            eq_.strings.push_back(value);
            token_ = OP_PUSH_STRING;
            operand_ = static_cast<int32_t>(eq_.strings.size()) - 1;
        }
        return;
    }
    if (CheckWorkfileAvailable(1)) return;
    nobject* found = FindPageObject(word_.c_str(), 0);
    // Set while the resolver works: it compiles a reference it cannot
    // place as a formula of its own, whose name must not ask it again.
    static int resolvingQualified = 0;
    if (!found && qualifier && resolvingQualified == 0) {
        // A page-qualified name (or a database reference): the page's
        // series resolver makes the series and keeps it; when it cannot,
        // the name is not defined.
        ++resolvingQualified;
        found = ResolveListSeries(word_.c_str(), 3, nullptr, false);
        --resolvingQualified;
        if (ErrorPending()) return;
    }
    vstring group;
    std::vector<vstring> arguments;
    const char* s = cursor_.c_str();
    const int nameEnd = cursor_.Cursor();
    int p = nameEnd;
    while (IsBlankChar(s[p])) ++p;
    vstring written(word_);
    if (s[p] == '(') {
        // An unclosed group is an unmatched parenthesis of the formula.
        CountCallArguments(cursor_);
        if (ErrorPending()) return;
        group = cursor_.ReadParenGroup();
        if (ErrorPending()) return;
        written.Append(group);
        if (!SplitFormulaArguments(group, arguments, written)) return;
    }
    const int argumentCount = static_cast<int>(arguments.size());
    int type = found ? found->GetTypeCode() : kTypeSeries;
    if (found && found->IsSeries()) type = found->GetValueTypeCode();
    // A link whose source cannot be found yet has no value type: it reads
    // as a numeric series of missing values.
    if (found && found->IsSeries() && type == kTypePlainObject) type = kTypeSeries;
    switch (type) {
    case kTypeScalar: {
        if (argumentCount > 0) {
            SetErrorWithDetail(kErrorIllegalLagOrIndex, "for scalar ", word_);
            return;
        }
        // Scalars are bound by value when the formula is compiled.
        token_ = OP_PUSH_CONST;
        literal_ = static_cast<Scalar*>(found)->GetValue();
        return;
    }
    case kTypeSym: case kTypeMatrix: case kTypeVector: {
        const bool vector = type == kTypeVector;
        if (argumentCount != (vector ? 1 : 2)) {
            SetErrorWithDetail(kErrorIllegalLagOrIndex, vector ? "for vector " : "for matrix ", word_);
            return;
        }
        int i = 0, j = 1;
        nvMatrix* values = dynamic_cast<nvMatrix*>(found);
        if (!ParseFormulaInteger(arguments[0], &i) || (!vector && !ParseFormulaInteger(arguments[1], &j)) || !values) {
            SetErrorWithDetail(kErrorIllegalLagOrIndex, vector ? "for vector " : "for matrix ", word_);
            return;
        }
        // The object's own index check reports a bad index (error 132).
        if (!values->CheckIndex(j - 1, i - 1, true)) return;
        token_ = OP_PUSH_CONST;
        literal_ = *values->ElementAt(j - 1, i - 1);
        return;
    }
    case kTypeCoef: {
        if (argumentCount != 1) {
            SetErrorWithDetail(kErrorIllegalLagOrIndex, "for coefficient ", word_);
            return;
        }
        int k = 0;
        nvMatrix* values = dynamic_cast<nvMatrix*>(found);
        if (!ParseFormulaInteger(arguments[0], &k) || !values || !values->CheckIndex(0, k - 1, false)) {
            vstring subject;
            subject.AppendIndex(k);
            SetErrorWithText(kErrorNotValidIndex, subject, word_);
            return;
        }
        CoefficientSlot slot;
        slot.vector = found;
        slot.element = k - 1;
        int index = -1;
        for (size_t e = 0; e < eq_.coefficients.size(); ++e)
            if (eq_.coefficients[e].vector == found && eq_.coefficients[e].element == k - 1) index = static_cast<int>(e);
        if (index < 0) {
            eq_.coefficients.push_back(slot);
            index = static_cast<int>(eq_.coefficients.size()) - 1;
        }
        eq_.coefficientPointers.resize(eq_.coefficients.size(), nullptr);
        token_ = OP_PUSH_COEF;
        operand_ = index;
        return;
    }
    case kTypeSample:
        ResolveSample(found, arguments);
        return;
    case kTypeGroup:
        ResolveGroup(found, arguments, written, nameEnd);
        return;
    case kTypeSeries: case kTypeAlpha:
        break;
    default:
        SetErrorWithText(kErrorWrongTypeExists, word_, vstring());
        return;
    }
    if (argumentCount > 1) {
        SetErrorWithDetail(kErrorIllegalLagOrIndex, "for series ", word_);
        return;
    }
    if (!found && createMissing_ && CheckObjectName(word_.c_str(), false) == 0) {
        // Compiles that may create series (model equations) make a missing
        // name a new series of the page, taken away again if the compile
        // fails.
        found = new series(word_.c_str(), 1, 1, kSeriesStored);
        createdSeries_.push_back(found);
        if (ErrorPending()) return;
    }
    if (!found) {
        SetErrorWithText(kErrorNotDefined, word_, vstring());
        return;
    }
    // Only the first series name may be made, unless every one may.
    if (!(flags_ & kCompileCreateAllSeries)) createMissing_ = false;
    const bool text = type == kTypeAlpha;
    int lag = 0;
    bool dependent = false;
    if (argumentCount == 1 && (!EvaluateIndexText(arguments[0], &lag, &dependent) || !IsFormulaLag(lag))) {
        if (!ErrorPending()) SetErrorWithDetail(kErrorIllegalLagOrIndex, "for series ", word_);
        return;
    }
    if (dependent) {
        // A lag given by an expression of the data: the series is read at
        // obs plus the expression's value, compiled after the name.
        eq_.codeFlags |= kCodeObservationLag;
        if (ObservationFormulaPermission() == 0) {
            SetError(kErrorObservationLagNotAllowed);
            return;
        }
        token_ = text ? OP_LAG_DYN_ALPHA : OP_LAG_DYN;
        operand_ = eq_.AddSeries(found, 0, word_.c_str());
        cursor_.SetCursor(nameEnd);
        return;
    }
    token_ = text ? OP_PUSH_ALPHA : OP_PUSH_SERIES;
    operand_ = eq_.AddSeries(found, lag, written.c_str());
}

void RPNCompiler::ResolveSample(nobject* found, const std::vector<vstring>& arguments) {
    if (arguments.size() > 1) {
        SetErrorWithDetail(kErrorIllegalLagOrIndex, "for sample ", word_);
        return;
    }
    int lag = 0;
    if (!arguments.empty() && !ParseFormulaLag(arguments[0], &lag)) {
        SetErrorWithDetail(kErrorIllegalLagOrIndex, "for sample ", word_);
        return;
    }
    token_ = OP_PUSH_SAMPLE;
    operand_ = eq_.AddAuxiliary(found, lag, word_.c_str());
}

void RPNCompiler::ResolveGroup(nobject* found, const std::vector<vstring>& arguments, const vstring& written,
                               int nameEnd) {
    if (arguments.empty()) {
        SetErrorWithText(kErrorGroupIndexMissing, vstring(), word_);
        return;
    }
    if (arguments.size() > 1) {
        SetErrorWithText(kErrorBadGroupIndex, vstring(), written);
        return;
    }
    int index = 0;
    bool dependent = false;
    if (!EvaluateIndexText(arguments[0], &index, &dependent)) {
        if (!ErrorPending()) SetErrorWithText(kErrorBadGroupIndex, vstring(), written);
        return;
    }
    auto* group = dynamic_cast<var_list*>(found);
    if (dependent) {
        // A member chosen by an expression of the data, compiled after the
        // name as the instruction's index.
        eq_.codeFlags |= kCodeObservationGroupIndex;
        if (ObservationFormulaPermission() == 0) {
            SetError(kErrorObservationGroupIndexNotAllowed);
            return;
        }
        token_ = OP_GROUP_MEMBER;
        operand_ = eq_.AddAuxiliary(found, 0, word_.c_str());
        cursor_.SetCursor(nameEnd);
        return;
    }
    if (!group || index < 1 || index > group->Count()) {
        SetErrorWithText(kErrorBadGroupIndex, vstring(), written);
        return;
    }
    nobject* member = group->GetMember(index - 1);
    const bool text = member->IsSeries() && member->GetValueTypeCode() == kTypeAlpha;
    token_ = text ? OP_PUSH_ALPHA : OP_PUSH_SERIES;
    operand_ = eq_.AddSeries(member, group->GetMemberLag(index - 1), group->Entry(index - 1).writtenText.c_str());
}

bool RPNCompiler::EvaluateIndexText(const vstring& text, int* value, bool* dependent) {
    *dependent = false;
    if (ParseFormulaInteger(text, value)) return true;
    // The text is compiled and evaluated on its own; its names may hold
    // lags of their own, so the depth of such texts is bounded as the
    // parentheses of one formula are.
    static int nesting = 0;
    if (nesting >= kMaxDepth) {
        SetError(kErrorEquationTooComplex);
        return false;
    }
    ++nesting;
    int usesData = 0;
    double number = EvaluateTextAsNumber(text.c_str(), &usesData);
    --nesting;
    if (ErrorPending()) {
        if (ErrorCode() == kErrorEquationTooComplex) return false;
        ClearError();
        if (!usesData) return false;
    }
    if (usesData) {
        *dependent = true;
        return true;
    }
    if (IsMissing(number) || number < -2147483648.0 || number > 2147483647.0) return false;
    *value = static_cast<int>(std::floor(number));
    return true;
}

void RPNCompiler::ReadTarget() {
    ReadFormulaToken(cursor_, word_);
    if (ErrorPending()) return;
    if (word_.IsEmpty() || !(word_[0] > '9' || word_[0] == '_')) {
        SetError(kErrorSyntax);
        return;
    }
    if (CheckWorkfileAvailable(1)) return;
    nobject* target = FindPageObject(word_.c_str(), 0);
    vstring group = cursor_.ReadParenGroup();
    if (ErrorPending()) return;
    std::vector<vstring> arguments;
    if (!group.IsEmpty() && !SplitFormulaArguments(group, arguments, word_)) return;
    int lag = 0;
    if (!arguments.empty() && (arguments.size() > 1 || !ParseFormulaLag(arguments[0], &lag))) {
        SetErrorWithDetail(kErrorIllegalLagOrIndex, "for series ", word_);
        return;
    }
    // The left side must be "=" after the target name; an expression on the
    // left (normalisation) is still to come.
    const char* s = cursor_.c_str();
    int p = cursor_.Cursor();
    while (IsBlankChar(s[p])) ++p;
    if (s[p] != '=' || s[p + 1] == '=' || s[p + 1] == '<' || s[p + 1] == '>') {
        SetError(kErrorSyntax);
        return;
    }
    cursor_.SetCursor(p + 1);
    if (!target) {
        // A missing target becomes a new numeric series of the page when the
        // compile may create it; a text formula then retries with a text
        // series (RPNequation::Compile).
        const bool create = (flags_ & kCompileCreateAllSeries) || (flags_ & kCompileCreateFirstSeries);
        if (!create) {
            SetErrorWithText(kErrorNotDefined, word_, vstring());
            return;
        }
        if (CheckObjectName(word_.c_str(), true) != 0) return;
        target = new series(word_.c_str(), 1, 1, kSeriesStored);
        createdTarget_ = target;
        if (ErrorPending()) return;
    }
    int type = target->IsSeries() ? target->GetValueTypeCode() : target->GetTypeCode();
    if (type == kTypeCoef) {
        // A coefficient element: C(k) = formula sets element k once.
        int k = 0;
        auto* values = dynamic_cast<nvMatrix*>(target);
        if (arguments.size() != 1 || !ParseFormulaInteger(arguments[0], &k)) {
            SetErrorWithDetail(kErrorIllegalLagOrIndex, "for coefficient ", word_);
            return;
        }
        if (!values || !values->CheckIndex(0, k - 1, false)) {
            vstring subject;
            subject.AppendIndex(k);
            SetErrorWithText(kErrorNotValidIndex, subject, word_);
            return;
        }
        CoefficientSlot slot;
        slot.vector = target;
        slot.element = k - 1;
        eq_.coefficients.push_back(slot);
        eq_.coefficientPointers.resize(eq_.coefficients.size(), nullptr);
        eq_.targetName = word_;
        eq_.targetKind = kTargetCoefficient;
        return;
    }
    if (type != kTypeSeries && type != kTypeAlpha) {
        SetErrorWithText(kErrorWrongTypeExists, word_, vstring());
        return;
    }
    eq_.targetName = word_;
    eq_.targetKind = type == kTypeAlpha ? kTargetAlphaSeries : kTargetNumericSeries;
    vstring written(word_);
    written.Append(group);
    eq_.AddSeries(target, lag, written.c_str());
    if (eq_.targetKind == kTargetNumericSeries) eq_.SetOwner(target, false);
}
