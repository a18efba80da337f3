// Reading and building series reference text, the values of a reference,
// and the trend series.
#include "data/series/series_reference.h"

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/objects/current_page.h"
#include "core/objects/dependency_spec.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "core/text/text_case.h"
#include "data/dates/date_settings.h"
#include "data/samples/sample_page_access.h"
#include "data/samples/vsample.h"
#include "data/series/series.h"

namespace {

// NAME(a, b, ...) into the name and its arguments, split at the commas that
// lie outside quotes and nested parentheses. False when the text is not a
// call that ends with its closing parenthesis.
bool SplitCall(const std::string& text, std::string* name, std::vector<std::string>* arguments) {
    size_t open = text.find('(');
    // A parenthesis at position 0 has no name before it, so (X+Y) is no call. Finding a
    // parenthesis also proves the text is not empty, which back() needs.
    if (open == std::string::npos || open == 0 || text.back() != ')') return false;
    int depth = 0;
    bool quoted = false;
    std::string current;
    arguments->clear();
    for (size_t i = open; i < text.size(); ++i) {
        char c = text[i];
        if (c == '"') quoted = !quoted;
        if (!quoted && c == '(') {
            // The outermost parenthesis is dropped and inner ones are kept: D(X(-1),2) gives the
            // name D and the arguments X(-1) and 2.
            if (depth++ == 0) continue;
        } else if (!quoted && c == ')') {
            if (--depth == 0) {
                // The call must close at the very end: X(1)+Y(2) is no call.
                if (i != text.size() - 1) return false;
                // Runs for empty parentheses too, so X() has one empty argument rather than none.
                arguments->push_back(TrimmedBlanks(current, kWhiteSpace));
                continue;
            }
        } else if (!quoted && c == ',' && depth == 1) {
            arguments->push_back(TrimmedBlanks(current, kWhiteSpace));
            current.clear();
            continue;
        }
        current += c;
    }
    // Reached with a depth above 0 when the last parenthesis lies inside quotes or closes only an
    // inner call. The name is then left as the caller had it, which SplitDifferenceReference has
    // to allow for.
    if (depth != 0) return false;
    *name = TrimmedBlanks(text.substr(0, open), kWhiteSpace);
    return true;
}

// A name part of a reference: letters, digits, '_' and '@' (and the
// constant's '&'), so that an expression such as (X+Y)(-1) is not split.
bool IsPlainName(const std::string& name) {
    if (name.empty()) return false;
    for (char c : name)
        if (!std::isalnum(static_cast<unsigned char>(c)) && c != '_' && c != '@' && c != '&' && c != '.') return false;
    return true;
}

// Whether an argument is an integer lag: digits with an optional sign, no
// further than the largest page reaches (a longer one is left to the
// formula compiler, which calls it illegal, rather than cut to int).
bool IsInteger(const std::string& text) {
    // strtoll would stop at once on the terminator of an empty text and pass it as 0, so X() would
    // count as a lag.
    if (text.empty()) return false;
    char* end = nullptr;
    // strtoll sets errno on overflow but does not reset it on success, so an old ERANGE would
    // reject a good number.
    errno = 0;
    const long long value = std::strtoll(text.c_str(), &end, 10);
    return end && *end == '\0' && errno != ERANGE && value >= -kMaxPageObservations && value <= kMaxPageObservations;
}

// The integer an argument reads as (0 for none or a text that is not one).
int ReadInteger(const std::string& text) { return IsInteger(text) ? static_cast<int>(std::strtoll(text.c_str(), nullptr, 10)) : 0; }

bool StartsWithTrend(const std::string& text) {
    static const char kTrend[] = "@TREND";
    if (text.size() < 6) return false;
    for (int i = 0; i < 6; ++i)
        if (std::toupper(static_cast<unsigned char>(text[static_cast<size_t>(i)])) != kTrend[i]) return false;
    // The character after the six letters must end the word, so a name such as @TRENDY is not
    // taken for the trend.
    return text.size() == 6 || text[6] == '(' || std::isspace(static_cast<unsigned char>(text[6]));
}

std::string TrendText(const std::string& text, int lag) {
    std::string name = "@TREND";
    std::vector<std::string> arguments;
    std::string called;
    vsample range = CurrentPageRange();
    long long base = 0;
    if (SplitCall(text, &called, &arguments) && !arguments.empty() && !arguments[0].empty()) {
        // The base date is read whatever the lag, so that a trend written
        // from another date keeps it.
        base = range.DateTextToObs(arguments[0].c_str(), DateFormatSetting(), false);
        // A date that cannot be read counts as observation 0, and its error is not passed on to
        // whoever asked for the text.
        if (ErrorPending()) {
            ClearError();
            base = 0;
        }
    }
    vstring& label = range.FormatObsLabel(base + lag);
    return name + "(" + label.c_str() + ")";
}

}  // namespace

// Built anew and returned by value, so callers can work on it without changing the page. Without a
// structure only the count is set, and frequency and calendar keep the defaults of vsample.
vsample CurrentPageRange() {
    viewObject* page = GetCurrentPage();
    const SampleStructure* structure = PageStructureOf(page);
    vsample range(structure ? structure->count : CurrentPageObservationCount());
    if (structure) {
        range.frequency = structure->frequency;
        range.calendar = structure->calendar;
    }
    return range;
}

// Takes off at most one D( ) and then at most one lag: D(X(-1),2) gives base X, lag -1, order 2
// and span 0. Text that fits neither form stays whole as the base, so LOG(X) comes back as it is.
SeriesReference SplitDifferenceReference(const char* text) {
    SeriesReference reference;
    std::string current = TrimmedBlanks(text ? text : "", kWhiteSpace);
    std::string name;
    std::vector<std::string> arguments;
    if (SplitCall(current, &name, &arguments)) {
        std::string upper = name;
        for (char& c : upper) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        if (upper == "D" && !arguments.empty()) {
            reference.order = arguments.size() > 1 ? ReadInteger(arguments[1]) : 0;
            reference.span = arguments.size() > 2 ? ReadInteger(arguments[2]) : 0;
            // D(X) names no order and means the first difference. D(X,0,4) keeps order 0, because
            // its span already says what to take.
            if (reference.order == 0 && reference.span == 0) reference.order = 1;
            current = arguments[0];
            // When the inner text is no call, name still holds D and arguments may still be those
            // of the outer call. Going on to the lag test would then read D(5) as a series D with
            // lag 5, so the base is returned here.
            if (!SplitCall(current, &name, &arguments)) {
                reference.base = current.c_str();
                return reference;
            }
        }
        // The trend is kept out because its argument is a date: the 1990 of @TREND(1990) would
        // otherwise pass as a lag.
        if (IsPlainName(name) && arguments.size() == 1 && IsInteger(arguments[0]) && !StartsWithTrend(name)) {
            reference.lag = ReadInteger(arguments[0]);
            reference.base = name.c_str();
            return reference;
        }
    }
    reference.base = current.c_str();
    return reference;
}

// Adds to the lag and differences the text already has, rather than wrapping it again: D(X(-1))
// with lag -1 and order 1 becomes D(X(-2),2). A lag that sums to 0 is not written, so X(-1) with
// lag 1 is X.
vstring& MakeReferenceText(const char* text, int lag, int order, int span) {
    vstring& out = NextTempString();
    std::string source = TrimmedBlanks(text ? text : "", kWhiteSpace);
    if (StartsWithTrend(source)) {
        out = TrendText(source, lag).c_str();
        return out;
    }
    SeriesReference reference = SplitDifferenceReference(source.c_str());
    lag += reference.lag;
    order += reference.order;
    span += reference.span;
    std::string written = reference.base.c_str();
    if (lag != 0) written += "(" + std::to_string(lag) + ")";
    if (order != 0 || span != 0) {
        std::string differenced = "D(" + written;
        // Arguments are read by position, so a span needs the order before it even when that is 0,
        // as in D(X,0,4). Order 1 without a span is written as plain D(X).
        if (order != 1 || span != 0) differenced += "," + std::to_string(order);
        if (span != 0) differenced += "," + std::to_string(span);
        written = differenced + ")";
    }
    out = written.c_str();
    return out;
}

// This and GetDerivedReferenceText call each other. With plain set, an unnamed derived series is
// treated by its name, which is what ends the exchange.
vstring& GetReferenceText(nobject* target, int lag, int order, bool plain) {
    if (!plain && target->IsUnnamedDerivedSeries()) return GetDerivedReferenceText(*static_cast<series*>(target), lag, order);
    // The constant is written C whatever the lag and order.
    if (std::strcmp(target->GetNameChars(), kConstantSeriesName) == 0) {
        vstring& out = NextTempString();
        out = "C";
        return out;
    }
    vstring name(target->GetNameText());
    return MakeReferenceText(name.c_str(), lag, order, 0);
}

namespace {

// Decides where a word ends for LagOccurrences: with the name X, neither X1 nor A.X is an
// occurrence.
bool IsNameCharacter(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_' || c == '@' || c == '.'; }

// Each whole-word occurrence of the name, with the parenthesised argument
// that follows it, replaced by its reference lagged by lag.
std::string LagOccurrences(const std::string& expression, const std::string& name, int lag) {
    std::string result;
    size_t i = 0;
    auto equalsIgnoringCase = [](char a, char b) {
        return std::toupper(static_cast<unsigned char>(a)) == std::toupper(static_cast<unsigned char>(b));
    };
    while (i < expression.size()) {
        bool match = i + name.size() <= expression.size() && (i == 0 || !IsNameCharacter(expression[i - 1]));
        for (size_t k = 0; match && k < name.size(); ++k) match = equalsIgnoringCase(expression[i + k], name[k]);
        if (match && i + name.size() < expression.size() && IsNameCharacter(expression[i + name.size()])) match = false;
        if (!match) {
            result += expression[i++];
            continue;
        }
        size_t end = i + name.size();
        // An existing lag is taken along, so that MakeReferenceText can add to it: X(-1)+LOG(X)
        // lagged by -1 becomes X(-2)+LOG(X(-1)).
        if (end < expression.size() && expression[end] == '(') {
            int depth = 0;
            size_t close = end;
            for (; close < expression.size(); ++close) {
                if (expression[close] == '(') ++depth;
                else if (expression[close] == ')' && --depth == 0) break;
            }
            // If the parenthesis is never closed, only the name is replaced and the rest is copied
            // as it stands.
            if (close < expression.size()) end = close + 1;
        }
        result += MakeReferenceText(expression.substr(i, end - i).c_str(), lag, 0, 0).c_str();
        // The scan goes on behind the occurrence in the old text, so a replacement is not itself
        // searched and lagged again.
        i = end;
    }
    return result;
}

}  // namespace

vstring& GetDerivedReferenceText(series& derived, int lag, int order) {
    dependencySpec* spec = derived.GetDependency();
    // Without sources there is nothing to lag inside the expression. Passing plain as true is
    // essential, since GetReferenceText would otherwise come straight back here.
    if (!spec || spec->Sources().Count() == 0) return GetReferenceText(&derived, lag, order, true);
    std::string expression = derived.GetExpressionText().c_str();
    vstring& out = NextTempString();
    if (lag == 0 && order == 0) {
        out = expression.c_str();
        return out;
    }
    // The lag goes to the sources inside the expression, because NAME(n) is a lag only after a
    // plain name: LOG(X) lagged by -1 is LOG(X(-1)).
    if (lag != 0) {
        for (int i = 0; i < spec->Sources().Count(); ++i) {
            object* source = spec->Sources().At(i);
            std::string name = source->GetNameChars();
            // An empty name must not get through: LagOccurrences could match it without moving
            // forward and never finish.
            if (!name.empty()) expression = LagOccurrences(expression, name, lag);
        }
    }
    if (order != 0) {
        int span = 0;
        std::string name;
        std::vector<std::string> arguments;
        // An expression that is already a difference is merged instead of nested: D(X) with order
        // 1 becomes D(X,2), and D(X,0,4) becomes D(X,1,4). Anything else is wrapped, so LOG(X)
        // becomes D(LOG(X)).
        if (SplitCall(expression, &name, &arguments) && (name == "D" || name == "d") && !arguments.empty()) {
            order += arguments.size() > 1 && IsInteger(arguments[1]) ? ReadInteger(arguments[1]) : 1;
            span = arguments.size() > 2 ? ReadInteger(arguments[2]) : 0;
            expression = arguments[0];
        }
        std::string written = "D(" + expression;
        if (order > 1 || span != 0) written += "," + std::to_string(order);
        if (span != 0) written += "," + std::to_string(span);
        expression = written + ")";
    }
    out = expression.c_str();
    return out;
}

// For an unnamed derived series the label comes from its name text whatever useName says, with
// exactly one pair of parentheses when it is compound and none around it otherwise.
vstring& GetColumnLabel(series& target, bool useName) {
    vstring& out = NextTempString();
    out = useName ? target.GetNameText() : target.GetDisplayName();
    if (target.IsUnnamedDerivedSeries()) {
        std::string text = TrimmedBlanks(target.GetNameText().c_str(), kWhiteSpace);
        while (text.size() >= 2 && text.front() == '(' && text.back() == ')') {
            int depth = 0;
            bool encloses = true;
            // Stops before the last character: if the depth returns to 0 by then, the first
            // parenthesis does not belong to the last. So ((X+Y)) is stripped to X+Y, while
            // (X)+(Y) is left alone.
            for (size_t i = 0; i < text.size() - 1; ++i) {
                if (text[i] == '(') ++depth;
                else if (text[i] == ')' && --depth == 0) {
                    encloses = false;
                    break;
                }
            }
            if (!encloses) break;
            text = TrimmedBlanks(text.substr(1, text.size() - 2), kWhiteSpace);
        }
        int depth = 0;
        bool compound = false;
        for (size_t i = 0; i < text.size(); ++i) {
            char c = text[i];
            if (c == '(') ++depth;
            else if (c == ')') --depth;
            else if (depth == 0 && i > 0 && std::strchr("+-*/^<>=&|", c)) compound = true;
        }
        out = compound ? ("(" + text + ")").c_str() : text.c_str();
    }
    return out;
}

// Applies the lag first, then the differences, so NA spreads from each step to the next: 1, 4, 9,
// 16 with order 2 gives NA, NA, 2, 2. The result is assigned last, so values may be the same
// vector as base.
void ApplyLagAndDifferences(const std::vector<double>& base, int lag, int order, int span, std::vector<double>* values) {
    size_t n = base.size();
    viewObject* page = GetCurrentPage();
    std::vector<double> current(n, NA);
    for (size_t i = 0; i < n; ++i) {
        int obs = static_cast<int>(i);
        // The index is used directly after this test, so base is expected to hold one value for
        // each observation of the page.
        if (IsSameCrossSectionOf(page, obs, lag)) current[i] = base[static_cast<size_t>(obs + lag)];
    }
    // (1 - L)^order (1 - L^span) applied one factor at a time; a lag that
    // crosses into another cross-section gives NA.
    auto difference = [&](int step) {
        // Written to a second vector because each step needs the undifferenced value at obs -
        // step, which an update in place would already have replaced.
        std::vector<double> next(n, NA);
        for (size_t i = 0; i < n; ++i) {
            int obs = static_cast<int>(i);
            if (!IsSameCrossSectionOf(page, obs, -step)) continue;
            double a = current[i], b = current[static_cast<size_t>(obs - step)];
            if (!IsNA(a) && !IsNA(b)) next[i] = a - b;
        }
        current.swap(next);
    };
    for (int k = 0; k < order; ++k) difference(1);
    // An order or span of 0 or below takes no difference.
    if (span > 0) difference(span);
    *values = current;
}

// Handles a lagged or differenced name, not a general expression: LOG(X) stays whole as the base,
// is looked up as a name and ends in the not-defined error. On false the values are left
// untouched.
bool EvaluateReference(const char* text, std::vector<double>* values) {
    if (ErrorPending()) return false;
    SeriesReference reference = SplitDifferenceReference(text);
    nobject* found = FindPageObject(reference.base.c_str(), 0);
    // The type is checked before the cast below, since the lookup was made with type 0 and not for
    // a series in particular.
    if (!found || found->GetTypeCode() != kTypeSeries) {
        SetErrorWithChars(kErrorNotDefined, reference.base.c_str(), "");
        return false;
    }
    series& base = *static_cast<series*>(found);
    std::vector<double> data(static_cast<size_t>(base.Count()));
    for (int i = 0; i < base.Count(); ++i) data[static_cast<size_t>(i)] = base.Value(i);
    ApplyLagAndDifferences(data, reference.lag, reference.order, reference.span, values);
    return true;
}

// The caller owns the result. Failures show only as a pending error, so it is checked after the
// construction and again after the expression is set, and the unfinished series is deleted.
series* MakeTrendSeries() {
    if (ErrorPending()) return nullptr;
    auto* trend = new series(kSeriesStored);
    if (ErrorPending()) {
        delete trend;
        return nullptr;
    }
    // The value is the observation's index, 0 at the first one, which is why the text below names
    // the date of observation 0 as the base.
    for (int i = 0; i < trend->Count(); ++i) trend->SetValue(i, i);
    vsample range = CurrentPageRange();
    std::string text = std::string("@TREND(") + range.FormatObsLabel(0).c_str() + ")";
    trend->SetExpressionText(text.c_str());
    if (ErrorPending()) {
        delete trend;
        return nullptr;
    }
    return trend;
}
