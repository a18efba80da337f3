// The formula text rewriter: lags shifted and references replaced, word by
// word over the formula text.
#include "expr/compiler/formula_text_rewriter.h"

#include <cctype>
#include <cstring>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/nobject.h"
#include "core/objects/type_codes.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/text/text_builder.h"
#include "core/text/text_case.h"
#include "core/text/vstring.h"
#include "data/lists/var_list.h"
#include "expr/compiler/formula_scanner.h"
#include "matrix/objects/matrix_objects.h"
#include "matrix/objects/scalar.h"

namespace {

// Only space and tab are blanks here, unlike in the scanner, because Run has to see a line end and
// stop there.
inline bool IsBlank(char c) { return c == ' ' || c == '\t'; }

bool IsOperatorChar(char c) { return c != 0 && std::strchr("()*+,-/<=>^", c) != nullptr; }

// The last character of the built text other than blanks, and its index
// (-1 when there is none).
int LastNonBlank(const std::string& built, int from) {
    int k = from;
    while (k >= 0 && IsBlank(built[static_cast<size_t>(k)])) --k;
    return k;
}

bool EndsInBlank(const std::string& built) { return !built.empty() && IsBlank(built.back()); }

// The top-level arguments of a parenthesised group "(a, b, ...)", empty
// ones kept (so "(,-1)" is two arguments), quotes and inner groups honoured.
std::vector<std::string> SplitGroup(const std::string& group) {
    std::vector<std::string> out;
    // No group gives no arguments, while "()" passes this test and gives one empty argument.
    if (group.size() < 2) return out;
    std::string inner = group.substr(1, group.size() - 2);
    std::string current;
    int depth = 0;
    bool quoted = false;
    for (char c : inner) {
        if (c == '"') quoted = !quoted;
        if (!quoted) {
            if (c == '(') ++depth;
            if (c == ')') --depth;
            if (c == ',' && depth == 0) {
                out.push_back(current);
                current.clear();
                continue;
            }
        }
        current += c;
    }
    out.push_back(current);
    for (std::string& part : out) {
        while (!part.empty() && IsBlank(part.front())) part.erase(part.begin());
        while (!part.empty() && IsBlank(part.back())) part.pop_back();
    }
    return out;
}

// The integer a lag argument spells; false for an expression.
bool IntegerArgument(const std::string& text, int* value) {
    *value = 0;
    // An omitted lag is 0, so X() reads as X. Callers that need a written index test for an empty
    // argument themselves.
    if (text.empty()) return true;
    return ParseFormulaInteger(vstring(text.c_str()), value);
}

bool IsObservationFunction(const std::string& upper, bool* lagIsSecond) {
    static const char* const kSecond[] = {"@TREND", "@TRENDC", "@SEAS"};
    static const char* const kFirst[] = {"@OBSNUM", "@CELLID", "@OBSID", "@DAY",   "@DATE",
                                         "@WEEKDAY", "@YEAR",  "@QUARTER", "@MONTH"};
    for (const char* name : kSecond)
        if (upper == name) return *lagIsSecond = true;
    for (const char* name : kFirst)
        if (upper == name) {
            *lagIsSecond = false;
            return true;
        }
    return false;
}

// The comparison starts behind the "@" and covers the whole rest of the name, so @SUMSQ does not
// match SUM.
bool IsWholeSampleStatistic(const std::string& upper) {
    static const char* const kNames[] = {"OBS",    "SUM",  "MEAN", "MIN",  "MAX",      "MEDIAN", "VAR",
                                         "VARP",   "VARS", "STDEV", "STDEVP", "STDEVS", "SUMSQ", "SKEW",
                                         "KURT",   "NAS",  "PROD", "GMEAN", "COV",    "COVP",   "COVS",
                                         "COR",    "CROSS", "INNER", "QUANTILE"};
    for (const char* name : kNames)
        if (upper.compare(1, std::string::npos, name) == 0) return true;
    return false;
}

// Word asks only for words of up to 4 characters, the length of the longest entry here; a longer
// entry would also need that test changed.
bool IsReservedWord(const std::string& upper) {
    static const char* const kWords[] = {"LOG", "SQR", "ABS", "EXP", "SIN", "COS", "D",
                                         "OR",  "NA",  "AND", "RND", "DLOG", "NRND", "NOT"};
    for (const char* word : kWords)
        if (upper == word) return true;
    return upper == "IF";
}

// The parenthesised group at the cursor (blanks before it skipped), or
// empty with the cursor unmoved when none follows.
std::string ReadGroup(command& cursor) {
    const char* s = cursor.c_str();
    int p = cursor.Cursor();
    while (IsBlank(s[p])) ++p;
    if (s[p] != '(') return std::string();
    // ReadParenGroup is called with the cursor on the parenthesis, past the blanks, so blanks
    // between a name and its group are dropped from the output. Without a group the cursor has not
    // moved, and Run copies the blanks.
    cursor.SetCursor(p);
    vstring& group = cursor.ReadParenGroup();
    return group.c_str();
}

// The first character after the cursor other than blanks.
char NextChar(const command& cursor) {
    const char* s = cursor.c_str();
    int p = cursor.Cursor();
    while (IsBlank(s[p])) ++p;
    return s[p];
}

bool HasDefiningFormula(nobject* found) {
    return found && found->IsFormulaSeries() && !found->GetExpressionText().IsEmpty();
}

// One rewrite with its switches. Run walks the text and copies blanks and operators, Word either
// copies a word as written or hands it on, and Reference shifts or replaces what names an object.
// They all append to built, and its tail matters: the sign and the parentheses of a replacement
// depend on what already stands there.
class Rewriter {
public:
    Rewriter(int shift, int expand, int coefficients, int objectValues, int unknownAreSeries,
             const PtrList<object>* restriction)
        : shift_(shift),
          expand_(expand),
          coefficients_(coefficients),
          objectValues_(objectValues),
          unknownAreSeries_(unknownAreSeries),
          restriction_(restriction) {}

    int Run(const char* input, std::string& built);

private:
    // The rewrite of text with other switches, for formulas and groups
    // inside this one.
    std::string Nested(const char* text, int shift, int unknownAreSeries, int* result) const {
        // The inner text is rewritten without a restriction, and objectValues_ fills both value
        // switches, so coefficients_ has no say inside it. The results are or-ed so that a
        // replacement reported by the inner text counts for the outer one.
        vstring out;
        *result |= FormulaTextRewriter::Rewrite(text, out, shift, expand_, objectValues_, objectValues_,
                                                unknownAreSeries, nullptr);
        return out.c_str();
    }
    void Word(command& cursor, const std::string& word, bool followsOperator, std::string& built, int* result);
    void Reference(command& cursor, const std::string& word, nobject* found, std::string& built, int* result);

    int shift_, expand_, coefficients_, objectValues_, unknownAreSeries_;
    const PtrList<object>* restriction_;
};

int Rewriter::Run(const char* input, std::string& built) {
    command cursor(input ? input : "");
    int result = 0;
    bool followsOperator = true;
    built.reserve(2048);
    while (!ErrorPending()) {
        const char* s = cursor.c_str();
        int p = cursor.Cursor();
        char c = s[p];
        if (c == 0) break;
        if (c == '\n' || c == '\r' || c == '[') {
            // An ARMA bracket or a second line is not formula text: it goes
            // through as it is.
            built.append(s + p);
            break;
        }
        if (IsBlank(c) || IsOperatorChar(c)) {
            built += c;
            cursor.SetCursor(p + 1);
            followsOperator = true;
            continue;
        }
        vstring read;
        ReadFormulaToken(cursor, read);
        if (ErrorPending()) return 1;
        if (read.IsEmpty()) {
            // A comment: the rest of the text stays as written.
            built.append(s + p);
            break;
        }
        Word(cursor, read.c_str(), followsOperator, built, &result);
        followsOperator = false;
        if (cursor.Cursor() < 0) break;
    }
    return result;
}

// The order of the tests matters: @-words, then literals and words with a point, then reserved
// words, and only then the objects of the page. A page object named like a reserved word is
// therefore not looked up here.
void Rewriter::Word(command& cursor, const std::string& word, bool followsOperator, std::string& built, int* result) {
    const std::string upper = UpperAscii(word.c_str());
    if (word[0] == '@') {
        if (word.size() == 1) {
            built += word;
            built.append(cursor.c_str() + cursor.Cursor());
            cursor.SetCursor(cursor.Length());
            return;
        }
        built += word;
        // Without a shift the group is not read here. Run goes on into it as ordinary text, so
        // references inside it are still replaced. The same happens after the last return of this
        // branch for other functions, whose arguments are then shifted one by one.
        if (shift_ == 0) return;
        bool lagIsSecond = false;
        if (IsObservationFunction(upper, &lagIsSecond)) {
            std::vector<std::string> arguments = SplitGroup(ReadGroup(cursor));
            if (ErrorPending()) return;
            size_t lagIndex = lagIsSecond ? 1 : 0;
            int lag = 0;
            if (arguments.size() > lagIndex && !IntegerArgument(arguments[lagIndex], &lag)) lag = 0;
            // With a shift of -1, @TREND(1990,-1) becomes @TREND(1990,-2), @TREND becomes
            // @TREND(,-1), and @OBSNUM(1) loses its group because its lag comes to 0.
            int newLag = shift_ + lag;
            bool first = lagIsSecond && !arguments.empty() && !arguments[0].empty();
            if (newLag != 0 || first) {
                built += '(';
                if (lagIsSecond && !arguments.empty()) built += arguments[0];
                if (newLag != 0) {
                    if (lagIsSecond) built += ',';
                    built += std::to_string(newLag);
                }
                built += ')';
            }
            return;
        }
        if (IsWholeSampleStatistic(upper)) {
            std::string group = ReadGroup(cursor);
            if (ErrorPending()) return;
            // A whole-sample statistic is one number: lags inside it keep
            // their meaning.
            if (!group.empty()) built += Nested(group.c_str(), 0, 0, result);
        }
        return;
    }
    const unsigned char first = static_cast<unsigned char>(word[0]);
    if (first == '"' || first < 32 || word.find('.') != std::string::npos || IsNumberText(word.c_str())) {
        built += word;
        return;
    }
    if (word.size() <= 4 && IsReservedWord(upper)) {
        // The blank keeps a logical word apart from what was built before it: "(a)AND" becomes
        // "(a) AND". Run sets followsOperator after blanks as well as operators, so IF gets a
        // blank only directly behind a word or the group read with it.
        bool logical = upper == "AND" || upper == "OR" || upper == "NOT" || (upper == "IF" && !followsOperator);
        if (logical && !built.empty() && !EndsInBlank(built)) built += ' ';
        built += word;
        return;
    }
    const bool qualified = word.find("::") != std::string::npos;
    nobject* found = qualified ? nullptr : FindPageObject(word.c_str(), 0);
    // Run stops at a pending error, so one left by the lookup must not survive; whether the name
    // exists is judged by found alone.
    ClearError();
    // A qualified name is not looked up and passes both tests below, so it goes to Reference as an
    // unknown series whatever unknownAreSeries_ says.
    if (!found) {
        // A function of the table is no series, whatever the switches say.
        if (!qualified && LookupFunctionName(upper.c_str(), false) != 0) {
            built += word;
            return;
        }
        if (!unknownAreSeries_ && !qualified) {
            built += word;
            return;
        }
    } else {
        int type = found->GetTypeCode();
        bool seriesLike = found->IsSeries() || type == kTypeLink || type == kTypeAlpha;
        // An object of type kTypeCoef is handed on only when both switches are set. In this branch
        // and the next only the word is copied, so a group behind it is left to Run and references
        // among its indices are still rewritten.
        if (type == kTypeCoef && !(coefficients_ && objectValues_)) {
            built += word;
            return;
        }
        if (!seriesLike && type != kTypeSample && type != kTypeGroup && type != kTypeCoef && !objectValues_) {
            built += word;
            return;
        }
    }
    Reference(cursor, word, found, built, result);
}

void Rewriter::Reference(command& cursor, const std::string& word, nobject* found, std::string& built,
                         int* result) {
    const std::string group = ReadGroup(cursor);
    if (ErrorPending()) return;
    const std::vector<std::string> arguments = SplitGroup(group);
    const std::string reference = word + group;
    const int type = found ? found->GetTypeCode() : kTypeSeries;
    const bool seriesLike = !found || found->IsSeries() || type == kTypeLink || type == kTypeAlpha ||
                            type == kTypeSample;
    if (seriesLike) {
        std::string lagText = arguments.empty() ? std::string() : arguments[0];
        int lag = 0;
        // X(k+1) with a shift of -2 becomes X((k+1)+-2). The inner parentheses keep the shift from
        // binding to just a part of the expression.
        if (!IntegerArgument(lagText, &lag)) {
            // A lag given by an expression keeps it and adds the shift.
            built += word;
            if (shift_ != 0) built += "((" + lagText + ")+" + std::to_string(shift_) + ")";
            else built += "((" + lagText + "))";
            return;
        }
        const int newLag = shift_ + lag;
        bool listed = !restriction_ || (found && restriction_->FindObject(found));
        if (expand_ && found && listed && HasDefiningFormula(found)) {
            vstring formula(found->GetExpressionText());
            // The lag moves into the formula: with X defined as Y+Z(-2), 2*X(-1) becomes
            // 2*(Y(-1)+Z(-3)). The group has been read by now, so NextChar sees what follows the
            // whole reference.
            std::string expanded = Nested(formula.c_str(), newLag, unknownAreSeries_, result);
            FormulaTextRewriter::AppendExpanded(NextChar(cursor), built, expanded);
            *result = 1;
            return;
        }
        built += word;
        if (newLag != 0) built += "(" + std::to_string(newLag) + ")";
        return;
    }
    switch (type) {
    case kTypeScalar:
        FormulaTextRewriter::AppendNumber(built, static_cast<Scalar*>(found)->GetValue());
        return;
    case kTypeGroup: {
        auto* members = dynamic_cast<var_list*>(found);
        int index = 0;
        if (members && arguments.size() == 1 && !arguments[0].empty() && IntegerArgument(arguments[0], &index) &&
            index >= 1 && index <= members->Count()) {
            // Written indices start at 1 and entries at 0, so G(2) takes Entry(1). The entry's own
            // shift adds to that of the text: -1 and -2 give -3.
            const VarListEntry& entry = members->Entry(index - 1);
            nobject* member = entry.object;
            const int memberShift = shift_ + entry.shift;
            if (HasDefiningFormula(member)) {
                vstring formula(member->GetExpressionText());
                std::string expanded = Nested(formula.c_str(), memberShift, unknownAreSeries_, result);
                FormulaTextRewriter::AppendExpanded(NextChar(cursor), built, expanded);
            } else {
                built += member->GetNameChars();
                if (memberShift != 0) built += "(" + std::to_string(memberShift) + ")";
            }
            *result = 1;
            return;
        }
        ClearError();
        built += reference;
        return;
    }
    case kTypeSym: case kTypeMatrix: case kTypeVector: case kTypeCoef: {
        auto* values = dynamic_cast<nvMatrix*>(found);
        // These two types take two written indices; the others take one, and j keeps its start
        // value 1. The size test below stands first, so the arguments exist when they are read.
        const bool twoIndices = type == kTypeSym || type == kTypeMatrix;
        int i = 0, j = 1;
        bool indexed = values && arguments.size() == (twoIndices ? 2u : 1u) && !arguments[0].empty() &&
                       IntegerArgument(arguments[0], &i) &&
                       (!twoIndices || (!arguments[1].empty() && IntegerArgument(arguments[1], &j)));
        // The second written index comes first in both calls, and both are made zero-based: (2,3)
        // asks for ElementAt(2, 1).
        if (indexed && values->CheckIndex(j - 1, i - 1, false)) {
            FormulaTextRewriter::AppendNumber(built, *values->ElementAt(j - 1, i - 1));
            *result = 1;
            return;
        }
        ClearError();
        built += reference;
        return;
    }
    default:
        built += reference;
        return;
    }
}

}  // namespace

int FormulaTextRewriter::Rewrite(const char* input, vstring& output, int shift, int expandFormulas,
                                 int substituteCoefficients, int substituteObjectValues, int unknownNamesAreSeries,
                                 const PtrList<object>* restriction) {
    const char* text = input ? input : "";
    // Run stops at the first line end and copies the rest, so without this split the second
    // formula would stay as written. The part behind the gap goes through Rewrite again, which
    // splits off a third formula in the same way.
    if (const char* gap = std::strstr(text, "\r\n\r\n")) {
        // Two parts separated by a blank line are two formulas.
        std::string head(text, static_cast<size_t>(gap - text));
        vstring first, second;
        int result = Rewrite(head.c_str(), first, shift, expandFormulas, substituteCoefficients,
                             substituteObjectValues, unknownNamesAreSeries, restriction);
        result |= Rewrite(gap + 4, second, shift, expandFormulas, substituteCoefficients, substituteObjectValues,
                          unknownNamesAreSeries, restriction);
        std::string joined = std::string(first.c_str()) + "\r\n\r\n" + second.c_str();
        output = joined.c_str();
        return result ? 1 : 0;
    }
    std::string built;
    Rewriter rewriter(shift, expandFormulas, substituteCoefficients, substituteObjectValues, unknownNamesAreSeries,
                      restriction);
    int result = rewriter.Run(text, built);
    // The output is assigned only after Run is done with the input, and also after an error, when
    // it holds the text built so far; the caller has to look at the pending error.
    output = built.c_str();
    return result;
}

// A minus is merged with the sign already written: "X + " and -2 give "X - 2", "X-" and -2 give
// "X+2", and "(-" and -2 give "(2". After other characters the number keeps its minus, so "X*"
// gives "X*-2".
void FormulaTextRewriter::AppendNumber(std::string& built, double value) {
    if (IsMissing(value)) {
        built += "NA";
        return;
    }
    auto number = [](double x) {
        TextBuilder writer(32);
        writer.AppendNumber(x);
        return std::string(writer.Terminate());
    };
    if (value < 0) {
        int k = LastNonBlank(built, static_cast<int>(built.size()) - 1);
        if (k >= 0 && built[static_cast<size_t>(k)] == '+') {
            built[static_cast<size_t>(k)] = '-';
            built += number(-value);
            return;
        }
        if (k >= 0 && built[static_cast<size_t>(k)] == '-') {
            int before = LastNonBlank(built, k - 1);
            char c = before >= 0 ? built[static_cast<size_t>(before)] : 0;
            if (c == '(' || c == '*' || c == '/' || c == '^') built.erase(static_cast<size_t>(k), 1);
            else built[static_cast<size_t>(k)] = '+';
            built += number(-value);
            return;
        }
    }
    built += number(value);
}

// Puts the text of a formula in place of a reference, in parentheses unless it can stand bare;
// next is the character that follows the reference. With A+B for X, 2+X becomes 2+A+B, 2-X becomes
// 2-(A+B) and X*3 becomes (A+B)*3.
void FormulaTextRewriter::AppendExpanded(char next, std::string& built, const std::string& expanded) {
    bool single = false;
    {
        SavedError saved;
        // The trial read finds out whether the text is one word with at most one group behind it,
        // such as Y(-1). A failure here only leaves single false, and its error is cleared before
        // the block ends.
        command reader(expanded.c_str());
        vstring word;
        ReadFormulaToken(reader, word);
        if (!ErrorPending() && !word.IsEmpty() && !IsOperatorChar(word[0])) {
            ReadGroup(reader);
            const char* s = reader.c_str();
            int p = reader.Cursor();
            while (IsBlank(s[p])) ++p;
            single = !ErrorPending() && s[p] == 0;
        }
        ClearError();
    }
    int k = LastNonBlank(built, static_cast<int>(built.size()) - 1);
    char before = k >= 0 ? built[static_cast<size_t>(k)] : 0;
    // A minus in front does not count as alone, since it would reach just the first term of a bare
    // sum.
    bool alone = (next == 0 || next == ')' || next == '+' || next == '-') && (k < 0 || before == '+' || before == '(');
    if (!single && !alone) {
        built += "(" + expanded + ")";
        return;
    }
    // With -A for X, 2+X becomes 2-A instead of 2+-A. The index k is valid here because before can
    // be '+' only when a character was found.
    if (before == '+' && !expanded.empty() && (expanded[0] == '-' || expanded[0] == '+'))
        built.erase(static_cast<size_t>(k), 1);
    built += expanded;
}
