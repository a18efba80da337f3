// The special @-functions: whole-sample statistics, statistics by
// category, cumulative statistics and ranks, computed once over a sample.
#include "expr/eval/special_functions.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <map>
#include <numeric>
#include <cstring>
#include <string>

#include "core/numbers/compensated_sum.h"
#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/objects/current_page.h"
#include "core/objects/observation_sample.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/samples/sample.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "data/valmaps/valmap.h"
#include "expr/compiler/formula_scanner.h"
#include "expr/eval/rpn_code.h"
#include "expr/eval/rpn_equation.h"
#include "expr/eval/rpn_interpreter.h"
#include "matrix/functions/sample_moments.h"
#include "numerics/random/rnd_gen.h"

namespace {

// The moments of a list of numbers (no NA among them) by the statistics
// that every view of a series shares, so that @MEAN, @STDEV and the rest
// agree with them to the last digit. An empty list has count 0, every
// statistic NA, and sums of 0.
struct Moments {
    SampleMoments s;
    double n = 0;
    double sum = 0, sumsq = 0;
};

// Computes the moments first and adds the order statistics only on request. With median true, v
// comes back reordered, so a caller that still needs observation order must pass a copy, as
// ComputeWholeSample does.
Moments MomentsOf(std::vector<double>& v, bool median = false) {
    Moments m;
    const int count = static_cast<int>(v.size());
    ColumnMoments(m.s, v.data(), count);
    if (median) ColumnOrderStatistics(m.s, v.data(), count);
    m.n = count;
    // An empty list skips this and keeps the member defaults, which is where its sums of 0 come
    // from.
    if (count > 0) {
        m.sum = m.s.sum;
        m.sumsq = m.s.sumOfSquares;
    }
    return m;
}

// Variances and standard deviations with divisor n - offset; NA when the
// divisor is below 1.
double VarianceOf(const Moments& m, int offset) { return m.n - offset >= 1 ? m.s.sumSqDev / (m.n - offset) : NA; }
// The NA test comes before the root. For the single value 7, offset 1 leaves a divisor of 0 and
// gives NA, while offset 0 gives sqrt(0 / 1) = 0.
double StdevOf(const Moments& m, int offset) {
    double variance = VarianceOf(m, offset);
    return IsMissing(variance) ? NA : std::sqrt(variance);
}

// The statistic by category codes, as the categorical statistics number
// them: 0 mean, 1 median, 2 maximum, 3 minimum, 4 sum, 5 sum of squares,
// 6 variance (divisor n), 7 standard deviation (divisor n - 1), 8 skewness,
// 9 kurtosis, 10 quantile, 11 count, 12 missing count.
double StatisticByCode(int code, std::vector<double>& v, int missing, double q) {
    Moments m = MomentsOf(v, code == 1);
    switch (code) {
    case 11: return m.n;
    case 12: return missing;
    default: break;
    }
    // The two counts are answered before this test, so a category whose values are all NA still
    // reports count 0 and its number of missing values. The other codes give NA there, the sum
    // included, whereas OP_SUM over a whole sample without values gives 0.
    if (v.empty()) return NA;
    switch (code) {
    case 0: return m.s.mean;
    case 1: return m.s.median;
    case 2: return m.s.maximum;
    case 3: return m.s.minimum;
    case 4: return m.sum;
    case 5: return m.sumsq;
    case 6: return VarianceOf(m, 0);
    case 7: return StdevOf(m, 1);
    case 8: return m.s.skewness;
    case 9: return m.s.kurtosis;
    case 10: {
        std::vector<double> copy(v);
        return QuantileOfDoubles(static_cast<int>(copy.size()), copy.data(), q, 0, false, nullptr);
    }
    default: return NA;
    }
}

bool IsQuoted(const vstring& text) { return text.Length() >= 2 && text[0] == '"'; }

vstring Unquoted(const vstring& text) {
    vstring out(text);
    out.Trim();
    if (IsQuoted(out)) out.AssignSubstring(vstring(text), 1, text.Length() - 2);
    out.Trim();
    return out;
}

// Tells a trailing sample from one more classifier in the by-category functions. Only a quoted
// argument or @ALL, in any letter case, counts as a sample; a sample object named without quotes
// is taken as a classifier.
bool IsSampleArgument(const vstring& text) {
    vstring upper;
    upper.AssignUpper(text.c_str());
    return IsQuoted(text) || upper.EqualsChars("@ALL");
}

void ArgumentCountError(int32_t token) {
    vstring detail(TokenDisplayName(token));
    detail.AppendChars(" function");
    SetErrorWithText(kErrorArgumentCount, vstring(), detail);
}

}  // namespace

// The copy takes over the values already computed, the arguments and the frozen sample, so nothing
// is computed again here. Shifts add up: a function with lag -1 copied with shift -2 has lag -3.
// The new object is handed to the caller.
RPNSpecialFunction* RPNSpecialFunction::CopyWithShift(int shift) const {
    RPNSpecialFunction* copy = new RPNSpecialFunction(*this);
    copy->lag_ += shift;
    return copy;
}

// Only looks up what Compute stored. A scalar is the same at every observation whatever the lag;
// for a series, lag -1 makes observation 5 read element 4, and an index outside the page gives NA.
double RPNSpecialFunction::ValueAt(int obs) const {
    if (!hasSeries_) return scalar_;
    int t = obs + lag_;
    if (t < 0 || t >= static_cast<int>(series_.size())) return NA;
    // In a panel, the element before the first observation of a cross-section belongs to another
    // cross-section, so a shifted read that crosses the border gives NA instead of the neighbour's
    // value. Lag 0 cannot cross one and skips the call.
    if (lag_ != 0 && !IsSameCrossSectionOf(GetCurrentPage(), obs, lag_)) return NA;
    return series_[t];
}

// The result refers into texts_, or to one static empty string when the shifted index leaves the
// page or the cross-section. Do not keep the reference across a Compute, which clears texts_.
const std::string& RPNSpecialFunction::TextAt(int obs) const {
    static const std::string empty;
    const int t = obs + lag_;
    if (t < 0 || t >= static_cast<int>(texts_.size())) return empty;
    if (lag_ != 0 && !IsSameCrossSectionOf(GetCurrentPage(), obs, lag_)) return empty;
    return texts_[static_cast<size_t>(t)];
}

// Compiles the argument as a formula of its own and evaluates it at every page observation, in the
// sample or not. The values therefore line up with the flags of SampleMask by index, and the
// callers apply the mask themselves. On false the caller must stop.
bool RPNSpecialFunction::ArgumentValues(const vstring& text, std::vector<double>& values) {
    int n = CurrentPageObservationCount();
    values.assign(std::max(n, 0), NA);
    RPNequation eq;
    eq.Compile(text.c_str(), kCompileResultDecidesKind);
    if (ErrorPending()) return false;
    if (eq.targetKind == kTargetAlphaSeries) {
        vstring detail("function ");
        detail.AppendChars(TokenDisplayName(token_));
        SetErrorWithText(kErrorNumericOperatorOnString, vstring(), detail);
        return false;
    }
    if (!eq.PrepareEvaluation(true)) return false;
    eq.SelectEvaluator(true);
    for (int t = 0; t < n; ++t) {
        values[t] = eq.Evaluate(t);
        // A math error at one observation leaves NA there, as in any series.
        ClearError();
    }
    return true;
}

// Gives one flag per page observation, 1 for included. The function's own sample text comes first,
// then the page's current sample; @ALL, or a page without a sample, includes everything.
bool RPNSpecialFunction::SampleMask(std::vector<unsigned char>& mask) {
    int n = CurrentPageObservationCount();
    mask.assign(std::max(n, 0), 1);
    vstring text = Unquoted(sampleText_);
    vstring upper;
    upper.AssignUpper(text.c_str());
    if (upper.EqualsChars("@ALL")) return true;
    if (!text.IsEmpty()) {
        // Date pairs, sample object names and IF conditions, read by the
        // page's sample parser; its error stops the computation.
        sample own(GetCurrentPage(), text.c_str());
        if (ErrorPending()) return false;
        for (int t = 0; t < n; ++t) mask[t] = own.IsIncluded(t) ? 1 : 0;
        return true;
    }
    const ObservationSample* sample = CurrentPageSample();
    if (!sample) return true;
    for (int t = 0; t < n; ++t) mask[t] = sample->IsIncluded(t) ? 1 : 0;
    return true;
}

// Takes effect once, on the first Compute, as frozen_ is set at the start. Later computations find
// the text in sampleText_, and SampleMask treats it like a sample written in the formula.
bool RPNSpecialFunction::FreezeSample() {
    frozen_ = true;
    // There is nothing to freeze when the formula brings its own sample, and @ELEM and the value
    // map functions do not use one.
    if (!sampleText_.IsEmpty() || token_ == OP_ELEM || (token_ >= OP_MAP && token_ <= OP_UNMAPTXT)) return true;
    // Without a sample of its own the statistic keeps the page's sample of
    // the moment it is made, whatever the page's sample becomes later. That
    // sample may not rest on a condition: its observations would depend on
    // values the statistic itself may help compute.
    sample* page = PageCurrentSample(GetCurrentPage());
    if (!page) return true;
    vstring text(page->GetText(false));
    vstring condition;
    condition.AssignUpperOutsideQuotes(text.c_str());
    // The added spaces let IF match as a whole word even at either end of the text: IF X>1 is
    // searched as " IF X>1 " and is found, while a name such as GIFT is not.
    if (std::strstr((" " + std::string(condition.c_str()) + " ").c_str(), " IF ")) {
        SetError(kErrorSampleDependsOnFunction);
        return false;
    }
    if (!text.IsEmpty()) {
        // The quotes make the text pass IsSampleArgument when the formula is compiled again, and
        // SampleMask takes them off through Unquoted.
        sampleText_ = "\"";
        sampleText_.Append(text);
        sampleText_.AppendChars("\"");
        frozeFromPage_ = true;
    }
    return true;
}

// Writes the samples taken from the page into the equation's text, so that compiling this text
// again does not pick up a later page sample. With a page sample of 1 50, @MEAN(X) becomes
// @MEAN(X,"1 50"). Calls that already had a sample of their own are left as they are.
void RPNSpecialFunction::WriteFrozenSamples(RPNequation& equation) {
    for (const RPNSpecialFunction* function : equation.specialFunctions) {
        if (!function->frozeFromPage_ || function->callText_.IsEmpty()) continue;
        vstring frozen(function->callText_);
        const int open = frozen.FindChar('(');  // counts from 1
        if (open <= 0) continue;
        // For @MEAN(X) open is 6, so cutting at 5 keeps the bare name; the parenthesis and the
        // arguments are then rebuilt from arguments_.
        frozen.Truncate(open - 1);
        frozen.AppendChar('(');
        for (size_t i = 0; i < function->arguments_.size(); ++i) {
            if (i > 0) frozen.AppendChar(',');
            frozen.Append(function->arguments_[i]);
        }
        // The optional arguments before the sample take their defaults, so
        // that the sample is read back as the sample.
        const int32_t token = function->token_;
        size_t inUse = function->arguments_.size();
        // Setup accepts a sample for OP_QUANTILE and OP_RANKS only in fourth place.
        // @QUANTILE(X,0.5) must become @QUANTILE(X,0.5,"R","1 50"), because without the "R" the
        // sample would be read as the quantile type.
        if (token == OP_QUANTILE)
            for (; inUse < 3; ++inUse) frozen.AppendChars(",\"R\"");
        if (token == OP_RANKS)
            for (; inUse < 3; ++inUse) frozen.AppendChars(",\"A\"");
        frozen.AppendChar(',');
        frozen.Append(function->sampleText_);
        frozen.AppendChar(')');
        equation.text.Replace(function->callText_.c_str(), frozen.c_str(), true);
    }
}

// Splits the call, checks the number of arguments for the token's family, moves a trailing sample
// from arguments_ to sampleText_ and then computes. The compute methods index arguments_ without
// testing its size for required arguments, so these checks must come first. callText_ keeps the
// call as written, for WriteFrozenSamples to find in the equation's text.
bool RPNSpecialFunction::Setup(const vstring& group, const vstring& word) {
    callText_ = word;
    callText_.Append(group);
    if (!SplitFormulaArguments(group, arguments_, word)) return false;
    // This must precede the tests below, as the later code has cases for OP_CROSS but none for
    // OP_INNER.
    if (token_ == OP_INNER) token_ = OP_CROSS;  // @INNER is @CROSS
    if (arguments_.empty()) {
        ArgumentCountError(token_);
        return false;
    }
    // Counts the places before the sample, optional ones included: 1 for a plain statistic, 2 for
    // a pair of series, 3 for a quantile (values, probability, type) and for ranks (values,
    // direction, ties).
    size_t inUse = 1;
    if (token_ >= OP_COV && token_ <= OP_CROSS) inUse = 2;
    else if (token_ == OP_QUANTILE) inUse = 3;
    else if (token_ == OP_RANKS) inUse = 3;
    if (token_ >= OP_OBSBY && token_ <= OP_GROUPID) {
        // Values and one classifier are required, plus a probability for OP_QUANTILESBY;
        // OP_GROUPID has classifiers only. The number of classifiers is open, so position cannot
        // mark the sample: with minimum 2, (X,A,B) has two classifiers, while (X,A,"1 50") has one
        // classifier and a sample.
        size_t minimum = token_ == OP_QUANTILESBY ? 3 : (token_ == OP_GROUPID ? 1 : 2);
        if (arguments_.size() > minimum && IsSampleArgument(arguments_.back())) {
            sampleText_ = arguments_.back();
            arguments_.pop_back();
        }
        if (arguments_.size() < minimum) {
            ArgumentCountError(token_);
            return false;
        }
        return Compute();
    }
    if (token_ >= OP_MAP && token_ <= OP_UNMAPTXT) return SetupValueMap();
    if (token_ == OP_ELEM) {
        // @ELEM(x, date): no sample argument.
        if (arguments_.size() != 2) {
            ArgumentCountError(token_);
            return false;
        }
        return Compute();
    }
    if (token_ == OP_QUANTILE && arguments_.size() < 2) {
        ArgumentCountError(token_);
        return false;
    }
    if (inUse == 2 && arguments_.size() < 2) {
        SetError(kErrorSyntax);
        return false;
    }
    if (arguments_.size() > inUse + 1) {
        ArgumentCountError(token_);
        return false;
    }
    // Here position alone decides, and the sample needs no quotes. @COV(X,Y,S) has 3 = 2 + 1
    // arguments, so S becomes the sample; @QUANTILE(X,0.5) has 2 and keeps both.
    if (arguments_.size() == inUse + 1 || (token_ < OP_COV && arguments_.size() == 2) ||
        (token_ >= OP_CUMMEAN && token_ <= OP_CUMBNAS && arguments_.size() == 2)) {
        sampleText_ = arguments_.back();
        arguments_.pop_back();
    }
    return Compute();
}

// Arguments and samples are kept as text, so the objects behind them have to be found again. Each
// text is tried as an object name first; if that fails it is compiled, and the series it reads are
// added. An object enters the list once, in the order found.
void RPNSpecialFunction::CollectDependencies(const RPNequation& equation, std::vector<nobject*>& out) {
    auto add = [&out](nobject* found) {
        if (found && std::find(out.begin(), out.end(), found) == out.end()) out.push_back(found);
    };
    SavedError saved;
    for (const RPNSpecialFunction* function : equation.specialFunctions) {
        std::vector<vstring> texts(function->arguments_);
        if (!function->sampleText_.IsEmpty()) texts.push_back(Unquoted(function->sampleText_));
        for (const vstring& text : texts) {
            if (nobject* named = FindPageObject(text.c_str(), 0)) {
                add(named);
                continue;
            }
            RPNequation expression;
            expression.Compile(text.c_str(), 0);
            std::vector<nobject*> read;
            if (!ErrorPending()) expression.CollectReadSeries(read);
            for (nobject* series : read) add(series);
            // A text that does not compile adds nothing. Its error is cleared here so that the
            // ErrorPending test for the next text is not misled by it.
            ClearError();
        }
    }
}

// Runs in list order and stops at the first failure; the functions after it keep the values of
// their previous computation. The frozen samples are used again, not taken anew.
bool RPNSpecialFunction::ComputeAll(RPNequation& equation) {
    for (RPNSpecialFunction* function : equation.specialFunctions)
        if (!function->Compute()) return false;
    return true;
}

namespace {

// The texts of a text expression at every page observation (an observation
// that fails keeps the empty text); false, with nothing done, for an
// expression that gives numbers. A compile error is left pending.
bool ExpressionTexts(const vstring& text, std::vector<std::string>& out) {
    RPNequation eq;
    eq.Compile(text.c_str(), kCompileResultDecidesKind);
    // False has two meanings, so callers test ErrorPending next: with an error pending the
    // expression failed, without one it gives numbers and can go to ArgumentValues.
    if (ErrorPending() || eq.targetKind != kTargetAlphaSeries) return false;
    if (!eq.PrepareEvaluation(true)) return false;
    eq.SelectEvaluator(true);
    const int n = std::max(CurrentPageObservationCount(), 0);
    out.assign(static_cast<size_t>(n), std::string());
    for (int t = 0; t < n; ++t) {
        eq.Evaluate(t);
        if (!ErrorPending()) out[static_cast<size_t>(t)] = LastStringResult().c_str();
        ClearError();
    }
    return true;
}

}  // namespace

// Checks the arguments once, when the call is set up, and replaces the names of objects it finds
// by the objects' own name texts. The lookups that count for the result are made again in
// ComputeValueMap.
bool RPNSpecialFunction::SetupValueMap() {
    if (arguments_.size() > 2) {
        ArgumentCountError(token_);
        return false;
    }
    vstring detail("function ");
    detail.AppendChars(TokenDisplayName(token_));
    nobject* x = FindPageObject(arguments_[0].c_str(), 0);
    if (x && !x->IsSeries()) {
        vstring subject(arguments_[0]);
        SetErrorWithText(kErrorNotASeries, subject, detail);
        return false;
    }
    bool alpha = x && x->GetValueTypeCode() == kTypeAlpha;
    if (!x) {
        // An expression: its names must exist; it gives texts or numbers.
        std::vector<std::string> texts;
        alpha = ExpressionTexts(arguments_[0], texts);
        if (ErrorPending()) return false;
        std::vector<double> values;
        // The numbers are dropped: this call is made for its errors, and ComputeValueMap evaluates
        // the expression again.
        if (!alpha && !ArgumentValues(arguments_[0], values)) return false;
    } else {
        arguments_[0] = x->GetNameText();
    }
    // OP_MAP accepts numbers as well as texts. The other functions of this family start from a
    // label, so a numeric argument cannot be looked up.
    if (token_ != OP_MAP && !alpha) {
        SetErrorWithText(kErrorNumericToStringArgument, vstring(), detail);
        return false;
    }
    if (arguments_.size() == 2) {
        // A name that finds no map stays as written, and ComputeValueMap then reports the error.
        if (nobject* map = FindPageObject(arguments_[1].c_str(), kTypeValmap)) arguments_[1] = map->GetNameText();
    }
    return Compute();
}

bool RPNSpecialFunction::ComputeValueMap() {
    // The map named by the second argument, else the one attached to x;
    // both are looked up again at each computation, as either may have
    // changed since the formula was compiled.
    nobject* x = FindPageObject(arguments_[0].c_str(), 0);
    ValMap* map = nullptr;
    if (arguments_.size() == 2) {
        map = dynamic_cast<ValMap*>(FindPageObject(arguments_[1].c_str(), kTypeValmap));
    } else if (auto* attached = dynamic_cast<series*>(x)) {
        // Only a series can bring a map with it. An expression without a second argument leaves
        // map null and ends in the error below.
        if (!attached->ValueMapName().IsEmpty())
            map = dynamic_cast<ValMap*>(FindPageObject(attached->ValueMapName().c_str(), kTypeValmap));
    }
    if (!map) {
        vstring where(TokenDisplayName(token_));
        where.AppendChars(" function");
        SetErrorWithText(kErrorValueMapNotFound, vstring(), where);
        return false;
    }
    const int n = std::max(CurrentPageObservationCount(), 0);
    auto* source = dynamic_cast<series*>(x);
    std::vector<std::string> sourceTexts;
    std::vector<double> values;
    bool alpha = source && source->IsTextValued();
    if (alpha) {
        sourceTexts.resize(static_cast<size_t>(n));
        for (int t = 0; t < n; ++t) sourceTexts[static_cast<size_t>(t)] = source->GetText(t).c_str();
    } else if (!source) {
        alpha = ExpressionTexts(arguments_[0], sourceTexts);
        if (ErrorPending()) return false;
    }
    if (!alpha && !ArgumentValues(arguments_[0], values)) return false;
    hasSeries_ = true;
    // OP_UNMAP fills series_ with numbers, the other functions fill texts_. Both start out blank,
    // so an observation whose value or text has no entry in the map keeps NA or the empty text.
    const bool textResult = token_ != OP_UNMAP;
    if (textResult) texts_.assign(static_cast<size_t>(n), std::string());
    else series_.assign(static_cast<size_t>(n), NA);
    for (int t = 0; t < n; ++t) {
        if (!alpha) {
            // @MAP of numbers: the label of the entry holding the value.
            const int entry = map->Lookup(values[static_cast<size_t>(t)]);
            if (entry >= 0) texts_[static_cast<size_t>(t)] = map->Entry(entry).label.c_str();
            continue;
        }
        const char* text = t < static_cast<int>(sourceTexts.size()) ? sourceTexts[static_cast<size_t>(t)].c_str() : "";
        if (token_ == OP_MAP) {
            const int entry = map->FindText(text);
            if (entry >= 0) texts_[static_cast<size_t>(t)] = map->Entry(entry).label.c_str();
        } else if (token_ == OP_UNMAP) {
            double value = NA;
            map->TextToValue(text, &value);
            series_[static_cast<size_t>(t)] = value;
        } else {
            vstring valueText;
            if (map->TextToText(text, valueText)) texts_[static_cast<size_t>(t)] = valueText.c_str();
        }
    }
    return true;
}

// Chooses the method by ranges of token values, so the order of the OP_ constants matters: a token
// added inside a range goes to that range's method. The old results are cleared before the work
// starts, so values of an earlier run cannot mix with new ones.
bool RPNSpecialFunction::Compute() {
    if (!frozen_ && !FreezeSample()) return false;
    scalar_ = NA;
    hasSeries_ = false;
    series_.clear();
    texts_.clear();
    if (token_ <= OP_QUANTILE) return ComputeWholeSample();
    if (token_ == OP_ELEM) return ComputeElement();
    if (token_ >= OP_OBSBY && token_ <= OP_GROUPID) return ComputeByCategory();
    if (token_ >= OP_CUMMEAN && token_ <= OP_CUMBNAS) return ComputeCumulative();
    if (token_ == OP_RANKS) return ComputeRanks();
    if (token_ >= OP_MAP && token_ <= OP_UNMAPTXT) return ComputeValueMap();
    SetErrorWithChars(kErrorNotAvailableYet, TokenDisplayName(token_), "");
    return false;
}

bool RPNSpecialFunction::ComputeWholeSample() {
    std::vector<double> x, y;
    std::vector<unsigned char> mask;
    if (!ArgumentValues(arguments_[0], x) || !SampleMask(mask)) return false;
    const bool pair = token_ >= OP_COV && token_ <= OP_CROSS;
    if (pair && !ArgumentValues(arguments_[1], y)) return false;
    std::vector<double> v, w;
    int counted = 0;
    for (size_t t = 0; t < x.size(); ++t) {
        if (!mask[t]) continue;
        ++counted;
        // A pair counts only if both values are present, so v[i] and w[i] come from the same
        // observation. counted was raised before this test, which gives OP_NAS its result: 10
        // observations in the sample with 7 present make 10 - 7 = 3.
        if (IsMissing(x[t]) || (pair && IsMissing(y[t]))) continue;
        v.push_back(x[t]);
        if (pair) w.push_back(y[t]);
    }
    // The order statistics sort a copy: the pairs below still need v in
    // observation order.
    const bool order = token_ == OP_MEDIAN;
    std::vector<double> sorted;
    if (order) sorted = v;
    const Moments m = MomentsOf(order ? sorted : v, order);
    const double n = m.n;
    double r = NA;
    switch (token_) {
    case OP_OBS: r = n; break;
    case OP_SUM: r = m.sum; break;
    case OP_MEAN: r = m.s.mean; break;
    case OP_MIN: r = m.s.minimum; break;
    case OP_MAX: r = m.s.maximum; break;
    case OP_MEDIAN: r = m.s.median; break;
    case OP_VAR: case OP_VARP: r = VarianceOf(m, 0); break;
    case OP_VARS: r = VarianceOf(m, 1); break;
    case OP_STDEV: case OP_STDEVS: r = StdevOf(m, 1); break;
    case OP_STDEVP: r = StdevOf(m, 0); break;
    case OP_SUMSQ: r = m.sumsq; break;
    case OP_SKEW: r = m.s.skewness; break;
    case OP_KURT: r = m.s.kurtosis; break;
    case OP_NAS: r = counted - n; break;
    case OP_PROD:
        if (!v.empty()) {
            r = 1;
            for (double value : v) {
                r *= value;
                if (r == 0) break;
            }
        }
        break;
    case OP_GMEAN: {
        if (v.empty()) break;
        double logs = 0;
        bool zero = false, negative = false;
        for (double value : v) {
            negative |= value < 0;
            zero |= value == 0;
            if (value > 0) logs += std::log(value);
        }
        // Summing logs avoids the overflow of a long product: 2 and 8 give exp(log(16) / 2) = 4.
        // One negative value makes the result NA, even if there is a zero as well; otherwise a
        // zero makes it 0.
        r = negative ? NA : (zero ? 0 : std::exp(logs / n));
        break;
    }
    case OP_COV: case OP_COVP: case OP_COVS: case OP_COR: case OP_CROSS: {
        if (v.empty()) break;
        // For x = 1, 2, 3 and y = 2, 4, 6 the deviations give sxy = 4 and syy = 8. OP_COVS is then
        // 4 / 2 = 2, OP_COR is 4 / sqrt(2 * 8) = 1, and OP_COV and OP_COVP are 4 / 3. OP_CROSS
        // uses the raw products, 2 + 8 + 18 = 28.
        CompensatedSum totalY, sumXY, sumYY, sumCross;
        for (double value : w) totalY.Add(value);
        const double my = totalY.Value() / n;
        for (size_t i = 0; i < v.size(); ++i) {
            sumXY.Add((v[i] - m.s.mean) * (w[i] - my));
            sumYY.Add((w[i] - my) * (w[i] - my));
            sumCross.Add(v[i] * w[i]);
        }
        const double sxy = sumXY.Value(), syy = sumYY.Value(), cross = sumCross.Value();
        // The correlation is NA when either series is constant, since its sum of squared
        // deviations is then 0 and the quotient would have no meaning.
        if (token_ == OP_CROSS) r = cross;
        else if (token_ == OP_COVS) r = n > 1 ? sxy / (n - 1) : NA;
        else if (token_ == OP_COR) r = m.s.sumSqDev > 0 && syy > 0 ? sxy / std::sqrt(m.s.sumSqDev * syy) : NA;
        else r = sxy / n;
        break;
    }
    case OP_QUANTILE: {
        std::vector<double> q;
        if (!ArgumentValues(arguments_[1], q)) return false;
        // The probability is evaluated like a series, but only its value at the first page
        // observation is used. A page without observations gives NA and so the range error below.
        double p = q.empty() ? NA : q[0];
        int method = 0;
        if (arguments_.size() > 2) {
            vstring text = Unquoted(arguments_[2]);
            vstring upper;
            upper.AssignUpper(text.c_str());
            int k = 0;
            // The type may be a number from 1 to 6 or a letter, and number k becomes method k - 1,
            // so 4 and B both choose method 3. An empty text or an unlisted letter chooses method
            // 0, the same as number 1.
            if (ParseFormulaInteger(upper, &k)) {
                if (k - 1 < 0 || k - 1 > 5) {
                    SetErrorWithChars(kErrorInvalidArgument, "", "value for quantile type");
                    return false;
                }
                method = k - 1;
            } else {
                switch (upper.IsEmpty() ? 'R' : upper[0]) {
                case 'B': method = 3; break;
                case 'O': method = 1; break;
                case 'T': method = 4; break;
                case 'V': method = 2; break;
                case 'G': method = 5; break;
                default: method = 0; break;
                }
            }
        }
        if (IsMissing(p) || p < 0 || p > 1) {
            SetError(kErrorProbabilityRange);
            return false;
        }
        r = QuantileOfDoubles(static_cast<int>(v.size()), v.data(), p, method, false, nullptr);
        break;
    }
    default: break;
    }
    scalar_ = r;
    return true;
}

bool RPNSpecialFunction::ComputeElement() {
    std::vector<double> x;
    if (!ArgumentValues(arguments_[0], x)) return false;
    vstring date;
    date.AssignUpperOutsideQuotes(arguments_[1].c_str());
    date = Unquoted(date);
    // The observation the date names, read as a one-date sample of the
    // page, so that every date form of the page's calendar is understood.
    vstring pair(date);
    // The date is written twice so that the range starts and ends at it, and the first observation
    // of that sample is the one wanted.
    pair.AppendChars(" ");
    pair.Append(date);
    int obs = -1;
    {
        sample named(GetCurrentPage(), pair.c_str());
        if (!ErrorPending() && named.included > 0) obs = static_cast<int>(named.first);
    }
    // Whatever the sample parser objected to is dropped, because the test below reports the
    // failure in terms of the argument as the user wrote it.
    ClearError();
    const int n = static_cast<int>(x.size());
    if (obs < 0 || obs + lag_ < 0 || obs + lag_ >= n || (lag_ != 0 && !IsSameCrossSectionOf(GetCurrentPage(), obs, lag_))) {
        vstring subject(arguments_[1]);
        subject.AppendChars(" is out of range in @ELEM");
        SetErrorWithText(kErrorMessageInSubject, subject, vstring());
        return false;
    }
    // The lag is already applied here, and the result is a scalar, so ValueAt gives this one
    // number at every observation.
    scalar_ = x[obs + lag_];
    return true;
}

bool RPNSpecialFunction::ComputeByCategory() {
    std::vector<unsigned char> mask;
    if (!SampleMask(mask)) return false;
    std::vector<std::vector<double>> columns(arguments_.size());
    for (size_t i = 0; i < arguments_.size(); ++i)
        if (!ArgumentValues(arguments_[i], columns[i])) return false;
    const bool groupId = token_ == OP_GROUPID;
    const size_t firstClassifier = groupId ? 0 : 1;
    size_t lastClassifier = columns.size();
    double q = NA;
    if (token_ == OP_QUANTILESBY) {
        // One probability serves all categories, its value at the first page observation. It is
        // the last column and has to be taken out of the classifiers, or it would split the
        // categories.
        q = columns.back().empty() ? NA : columns.back()[0];
        --lastClassifier;
    }
    if (lastClassifier - firstClassifier >= 7) {
        vstring detail("in ");
        detail.AppendChars(TokenDisplayName(token_));
        SetErrorWithChars(kErrorTooManyCategories, "", detail.c_str());
        return false;
    }
    const size_t n = mask.size();
    // Categories: the distinct tuples of classifier values, ordered by
    // value with NA lowest.
    auto key = [&](size_t t) {
        // NA is replaced by the lowest finite number, so missing classifier values form a category
        // of their own that sorts first. With one classifier holding 5, NA, 2 the map orders NA,
        // 2, 5, and OP_GROUPID returns 3, 1, 2.
        std::vector<double> k;
        for (size_t c = firstClassifier; c < lastClassifier; ++c)
            k.push_back(IsMissing(columns[c][t]) ? -DBL_MAX : columns[c][t]);
        return k;
    };
    std::map<std::vector<double>, std::vector<size_t>> categories;
    // Observations outside the sample enter no category and keep the NA that series_ is filled
    // with next.
    for (size_t t = 0; t < n; ++t)
        if (mask[t]) categories[key(t)].push_back(t);
    series_.assign(n, NA);
    hasSeries_ = true;
    int number = 0;
    for (auto& [tuple, members] : categories) {
        ++number;
        double value = number;
        if (!groupId) {
            std::vector<double> v;
            int missing = 0;
            for (size_t t : members) {
                double x = columns[0][t];
                if (IsMissing(x)) ++missing;
                else v.push_back(x);
            }
            static const int kCodes[] = {11, 4, 0, 3, 2, 1, 6, 6, 7, 7, 6, 7, 5, 10, 8, 9, 12};
            // The table is indexed by the distance from OP_OBSBY, so it must follow the order of
            // the by-category tokens; a token added or moved there needs the same change here.
            int code = kCodes[token_ - OP_OBSBY];
            value = StatisticByCode(code, v, missing, q);
            // The codes offer a variance with divisor n and a standard deviation with divisor n -
            // 1, and the two missing combinations are derived from them. For the values 1 and 5
            // the squared deviations sum to 8: the deviation sqrt(8 / 1) squared gives the
            // variance 8.
            if (token_ == OP_VARSSBY && !IsMissing(value)) value *= value;          // @VARSSBY
            // For the same values the variance 8 / 2 = 4 gives the standard deviation 2.
            if (token_ == OP_STDEVPSBY && !IsMissing(value)) value = std::sqrt(value);  // @STDEVPSBY
        }
        // Members whose own value is NA get the category's statistic too.
        for (size_t t : members) series_[t] = value;
    }
    return true;
}

bool RPNSpecialFunction::ComputeCumulative() {
    std::vector<double> x;
    std::vector<unsigned char> mask;
    if (!ArgumentValues(arguments_[0], x) || !SampleMask(mask)) return false;
    const int n = static_cast<int>(x.size());
    const bool backwards = token_ >= OP_CUMBMEAN;
    // The backward tokens lie 14 above their forward counterparts, so one switch serves both
    // directions. This holds only while the two groups list the same statistics in the same order.
    const int rule = backwards ? token_ - 14 : token_;
    series_.assign(n, NA);
    hasSeries_ = true;
    double count = 0, missing = 0, sum = 0, sumsq = 0, product = 1, mx = -DBL_MAX, mn = DBL_MAX;
    viewObject* page = GetCurrentPage();
    for (int step = 0; step < n; ++step) {
        int t = backwards ? n - 1 - step : step;
        // The running state restarts at the page's first observation and at
        // the first of each cross-section.
        if (step == 0 || !IsSameCrossSectionOf(page, t, backwards ? 1 : -1)) {
            // The restart comes before the mask test, so it also happens when the first
            // observation of a cross-section is outside the sample; otherwise the totals of the
            // previous cross-section would run on.
            count = missing = sum = sumsq = 0;
            product = 1;
            mx = -DBL_MAX;
            mn = DBL_MAX;
        }
        // An excluded observation keeps NA but does not break the run: the next included one
        // continues from the same totals.
        if (!mask[t]) continue;
        double v = x[t];
        // A missing value leaves the totals alone, and the observation still gets the statistic so
        // far: 1, NA, 3 has the running sums 1, 1, 4. Before the first value the sum is 0 and the
        // product 1, while mean, maximum and minimum are NA.
        if (IsMissing(v)) {
            ++missing;
        } else {
            ++count;
            sum += v;
            sumsq += v * v;
            product *= v;
            mx = std::max(mx, v);
            mn = std::min(mn, v);
        }
        double mean = count > 0 ? sum / count : NA;
        auto variance = [&](double offset) {
            // With too few values this returns before mean, which may be NA, is used. For 1 and 3,
            // sumsq is 10 and the mean 2, so 10 - 2 * 4 = 2 is divided by 2 or by 1. Rounding can
            // push the difference slightly below 0, hence the floor, which keeps the callers'
            // square root defined.
            if (count <= offset) return NA;
            return std::max(sumsq - count * mean * mean, 0.0) / (count - offset);
        };
        double r = NA;
        switch (rule) {
        case OP_CUMMEAN: r = mean; break;
        case OP_CUMSUM: r = sum; break;
        case OP_CUMPROD: r = product; break;
        case OP_CUMSTDEV: case OP_CUMSTDEVS: { double s = variance(1); r = IsMissing(s) ? NA : std::sqrt(s); break; }
        case OP_CUMSTDEVP: { double s = variance(0); r = IsMissing(s) ? NA : std::sqrt(s); break; }
        case OP_CUMVAR: case OP_CUMVARP: r = variance(0); break;
        case OP_CUMVARS: r = variance(1); break;
        case OP_CUMMAX: r = count > 0 ? mx : NA; break;
        case OP_CUMMIN: r = count > 0 ? mn : NA; break;
        case OP_CUMSUMSQ: r = sumsq; break;
        case OP_CUMOBS: r = count; break;
        case OP_CUMNAS: r = missing; break;
        default: break;
        }
        series_[t] = r;
    }
    return true;
}

// Sorts the indices of the usable observations, not the values, so that each rank can be written
// back to its own observation. Observations that are missing or outside the sample take no rank
// and keep NA.
bool RPNSpecialFunction::ComputeRanks() {
    std::vector<double> x;
    std::vector<unsigned char> mask;
    if (!ArgumentValues(arguments_[0], x) || !SampleMask(mask)) return false;
    // Only the first letter of an option counts, in either case; an absent or empty option reads
    // as A, which means ascending order and average ranks.
    auto letter = [&](size_t i) -> char {
        if (arguments_.size() <= i) return 'A';
        vstring upper;
        upper.AssignUpper(Unquoted(arguments_[i]).c_str());
        return upper.IsEmpty() ? 'A' : upper[0];
    };
    const bool descending = letter(1) == 'D';
    const char ties = letter(2);
    series_.assign(x.size(), NA);
    hasSeries_ = true;
    std::vector<size_t> order;
    for (size_t t = 0; t < x.size(); ++t)
        if (mask[t] && !IsMissing(x[t])) order.push_back(t);
    std::stable_sort(order.begin(), order.end(),
                     [&](size_t a, size_t b) { return descending ? x[a] > x[b] : x[a] < x[b]; });
    for (size_t i = 0; i < order.size();) {
        size_t j = i;
        while (j + 1 < order.size() && x[order[j + 1]] == x[order[i]]) ++j;
        // Positions i .. j hold one tie group (ranks i + 1 .. j + 1).
        for (size_t k = i; k <= j; ++k) {
            double rank;
            switch (ties) {
            case 'I': rank = static_cast<double>(k + 1); break;  // order of appearance
            case 'F': rank = static_cast<double>(i + 1); break;  // lowest of the group
            case 'L': rank = static_cast<double>(j + 1); break;  // highest of the group
            default: rank = (i + j + 2) / 2.0; break;            // average
            }
            series_[order[k]] = rank;
        }
        if (ties == 'R') {
            // The group's ranks i + 1 .. j + 1 in an order drawn from the
            // current generator (a Fisher-Yates shuffle).
            for (size_t k = i; k <= j; ++k) series_[order[k]] = static_cast<double>(k + 1);
            RndGen& generator = CurrentRndGen();
            // A group of m equal values uses m - 1 draws, and a value without ties uses none, so
            // the ties in the data decide how far the generator advances.
            for (size_t k = j; k > i; --k) {
                size_t pick = i + static_cast<size_t>(generator.Uniform() * static_cast<double>(k - i + 1));
                // A draw of exactly 1 would give k + 1, one past the positions still open, so it
                // is brought back to k.
                if (pick > k) pick = k;
                std::swap(series_[order[k]], series_[order[pick]]);
            }
        }
        i = j + 1;
    }
    return true;
}
