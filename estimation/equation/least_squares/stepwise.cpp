// Stepwise least squares: options, the search on the sweep operator, the
// notes of the output and the record of the step history.
#include "estimation/equation/least_squares/stepwise.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>

#include "core/files/disk_buffer.h"
#include "core/files/record_layout.h"
#include "core/files/record_types.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/text/command.h"
#include "core/text/current_error.h"
#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/text_case.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/pdl_list.h"
#include "matrix/dense/dense_views.h"
#include "matrix/dense/packed_factorisations.h"
#include "numerics/sampling/sampling_distributions.h"
#include "numerics/special/beta_family.h"
#include "workfile/pages/workfile.h"

namespace {

constexpr double kSweepTolerance = 1e-11;
constexpr double kInfinity = std::numeric_limits<double>::infinity();

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    command reader(text.c_str());
    reader.ResetCursor();
    while (!reader.AtEnd()) {
        const std::string word = reader.NextWord().c_str();
        if (word.empty()) break;
        words.push_back(word);
    }
    return words;
}

bool ParseNumber(const std::string& text, double* value) {
    if (text.empty()) return false;
    char* end = nullptr;
    const double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || std::isnan(v)) return false;
    *value = v;
    return true;
}

// The key and value of an option item ("FTOL=0.1": FTOL and 0.1; a
// keyword has no value).
void SplitItem(const std::string& item, std::string& key, std::string& value) {
    const size_t sign = item.find('=');
    key = UpperAscii(TrimmedBlanks(item.substr(0, sign)));
    value = sign == std::string::npos ? std::string() : TrimmedBlanks(item.substr(sign + 1));
}

// ---------------------------------------------------------------------------
// The working matrix: symmetric, in packed storage, swept in place. A
// swept pivot holds -1/d (d the pivot before the sweep), so a regressor in
// the model has a negative diagonal and one out of it a positive one.
// Copies are deep: trial sweeps must leave the search's matrix alone.
class SweepBlock {
public:
    explicit SweepBlock(int order) {
        if (a_.Allocate(order)) a_.Fill(0.0);
        work_.Allocate(order);
    }
    SweepBlock(const SweepBlock& other) : a_(other.a_.Clone()) { work_.Allocate(other.a_.order); }
    SweepBlock& operator=(const SweepBlock& other) {
        if (this != &other) {
            a_ = other.a_.Clone();
            work_.Allocate(other.a_.order);
        }
        return *this;
    }
    double& operator()(int i, int j) { return a_(i, j); }
    double operator()(int i, int j) const { return a_(i, j); }

    // Forward sweep on a positive pivot, or the reverse sweep that takes a
    // swept pivot back out. Callers sweep only pivots clear of zero.
    void Sweep(int k) { PackedSymSweep(a_, k, work_, a_(k, k) < 0, nullptr, nullptr); }
    void SwapVariables(int p, int q) { a_.SwapVariables(p, q); }

private:
    PackedSymMatrix a_;
    RealVector work_;
};

// The search state: the block over [dependent, candidates 1..k], the
// index of the search regressor at each candidate position, the step
// history.
struct Search {
    SweepBlock& block;
    std::vector<int>& index;  // index[q - 1]: the regressor at position q
    StepwiseSearchSpec& spec;
    const StepwiseOptions& options;
    int n;
    int k;

    double Ssr() const { return block(0, 0); }
    void Exchange(int p, int q) {
        if (p == q) return;
        block.SwapVariables(p, q);
        std::swap(index[static_cast<size_t>(p - 1)], index[static_cast<size_t>(q - 1)]);
    }
    // The unswept candidate of [first, last] whose entry reduces the
    // residual sum of squares most (the lowest position on a tie); -1
    // when none qualifies.
    int BestAddition(int first, int last, double* reduction) const {
        int best = -1;
        for (int i = first; i <= last; ++i) {
            const double d = block(i, i);
            if (!(d > kSweepTolerance)) continue;
            const double r = block(i, 0) * block(i, 0) / d;
            if (best < 0 || r > *reduction) {
                best = i;
                *reduction = r;
            }
        }
        return best;
    }
    // The swept candidate whose removal raises it least.
    int BestRemoval(int first, int last, double* increase) const {
        int best = -1;
        for (int i = first; i <= last; ++i) {
            const double d = block(i, i);
            if (!(d < -kSweepTolerance)) continue;
            const double h = -block(i, 0) * block(i, 0) / d;
            if (best < 0 || h < *increase) {
                best = i;
                *increase = h;
            }
        }
        return best;
    }
    // The squared t-statistic a threshold stands for at df degrees of
    // freedom: the threshold itself squared, or the two-sided t quantile
    // of a p-value.
    double Critical(double threshold, int df) const {
        if (threshold == kInfinity) return kInfinity;
        if (options.tstat) return threshold * threshold;
        if (threshold <= 0 || df <= 0) return kInfinity;
        if (threshold >= 1) return 0.0;
        const double t = TDistQuantile(threshold / 2, df);
        return IsMissing(t) ? kInfinity : t * t;
    }
    void Record(bool added, int position, double t, double ssrBefore, double ssrAfter, double ssr0) {
        spec.direction.push_back(added ? 1 : 0);
        spec.variable.push_back(index[static_cast<size_t>(position - 1)]);
        if (spec.hasTStatistics) spec.tStatistics.push_back(t);
        if (spec.hasR2) {
            spec.r2Changes.push_back(ssr0 > 0 ? (ssrBefore - ssrAfter) / ssr0 : NA);
            spec.r2Values.push_back(ssr0 > 0 ? 1 - ssrAfter / ssr0 : NA);
        }
    }
};

// Forwards: the best addition while it passes the forward threshold, each
// followed by the removals that fail the backward one.
int StepwiseForwards(Search& s, double ftol, double btol) {
    const StepwiseOptions& o = s.options;
    const double ssr0 = s.Ssr();
    int m = 0, added = 0, removed = 0, last = s.k;
    while (std::min(s.n, s.k) >= m) {
        if (added + removed >= o.tmaxStep || added >= o.fmaxStep || (o.nvarsGiven && m >= o.nvars)) break;
        double r = 0;
        const int q = s.BestAddition(1, last, &r);
        if (q < 0) break;
        const int df = s.n - 1 - m;
        const double before = s.Ssr(), after = before - r;
        if (after <= 0) break;
        if (df * r < after * s.Critical(ftol, df)) break;
        s.Exchange(q, last);
        s.Record(true, last, std::sqrt(df * r / after), before, after, ssr0);
        s.block.Sweep(last);
        --last;
        ++m;
        ++added;
        while (added + removed < o.tmaxStep && removed < o.bmaxStep) {
            double h = 0;
            const int out = s.BestRemoval(last + 1, s.k, &h);
            if (out < 0) break;
            const double cb = !o.tstat && btol == 0 ? 0.0 : s.Critical(btol, df);
            if (df * h >= after * cb) break;
            s.Exchange(out, last + 1);
            const double prior = s.Ssr();
            s.Record(false, last + 1, std::sqrt(df * h / after), prior, prior + h, ssr0);
            s.block.Sweep(last + 1);
            ++last;
            --m;
            ++removed;
            if (m == 0) break;
        }
    }
    return m;
}

// Sweeps in up to count candidates, best first; the number swept.
int GreedySweepIn(Search& s, int count) {
    int last = s.k, swept = 0;
    while (swept < count) {
        double r = 0;
        const int q = s.BestAddition(1, last, &r);
        if (q < 0) break;
        s.Exchange(q, last);
        s.block.Sweep(last);
        --last;
        ++swept;
    }
    return swept;
}

// Backwards: every candidate in, then the removals that fail the backward
// threshold, each followed by the re-additions that pass the forward one.
int StepwiseBackwards(Search& s, double ftol, double btol) {
    const StepwiseOptions& o = s.options;
    const double ssr0 = s.Ssr();
    int m = GreedySweepIn(s, std::min(s.n, s.k));
    if (m < 1) return 0;
    int added = 0, removed = 0, front = 0;
    while (m > 0) {
        if (added + removed >= o.tmaxStep || removed >= o.bmaxStep || (o.nvarsGiven && m <= o.nvars)) break;
        double h = 0;
        const int q = s.BestRemoval(front + 1, s.k, &h);
        if (q < 0) break;
        const int df = s.n - 1 - m;
        const double before = s.Ssr(), after = before + h;
        if (df * h >= after * s.Critical(btol, df)) break;
        s.Exchange(q, front + 1);
        s.Record(false, front + 1, std::sqrt(df * h / after), before, after, ssr0);
        s.block.Sweep(front + 1);
        ++front;
        --m;
        ++removed;
        while (std::min(s.n, s.k) >= m && added + removed < o.tmaxStep && added < o.fmaxStep) {
            double r = 0;
            const int in = s.BestAddition(1, front, &r);
            if (in < 0) break;
            if (after <= 0 || df * r < after * s.Critical(ftol, df)) break;
            s.Exchange(in, front);
            const double prior = s.Ssr();
            s.Record(true, front, std::sqrt(df * r / after), prior, prior - r, ssr0);
            s.block.Sweep(front);
            --front;
            ++m;
            ++added;
        }
    }
    return m;
}

// Swapwise: one addition at a time up to NVARS regressors, each followed by
// the swaps of a chosen regressor for an unchosen one that lower the
// residual sum of squares, the largest improvement first (the smallest
// with MINR2). The forward threshold is a t-statistic here.
int SwapwiseSearch(Search& s) {
    const StepwiseOptions& o = s.options;
    const double ssr0 = s.Ssr();
    const int target = std::min(o.nvars, s.k);
    const double sign = o.minR2 ? -1.0 : 1.0;
    int m = 0, last = s.k;
    while (m < target) {
        double r = 0;
        const int q = s.BestAddition(1, last, &r);
        if (q < 0) break;
        const int df = s.n - 1 - m;
        const double before = s.Ssr();
        if ((before - r) * o.ftol * o.ftol > df * r) break;
        s.Exchange(q, last);
        s.Record(true, last, NA, before, before - r, ssr0);
        s.block.Sweep(last);
        --last;
        ++m;
        if (m <= 1) continue;
        for (;;) {
            const double current = s.Ssr();
            int bestOut = -1, bestIn = -1;
            double bestValue = 0;
            for (int out = s.k; out > last; --out) {
                SweepBlock trial = s.block;
                trial.Sweep(out);
                for (int in = 1; in <= last; ++in) {
                    const double d = trial(in, in);
                    if (!(d > kSweepTolerance)) continue;
                    const double ssr = trial(0, 0) - trial(in, 0) * trial(in, 0) / d;
                    if (!(ssr < current)) continue;
                    if (bestOut < 0 || ssr * sign < bestValue * sign) {
                        bestOut = out;
                        bestIn = in;
                        bestValue = ssr;
                    }
                }
            }
            if (bestOut < 0) break;
            s.spec.direction.push_back(0);
            s.spec.variable.push_back(s.index[static_cast<size_t>(bestOut - 1)]);
            s.spec.direction.push_back(1);
            s.spec.variable.push_back(s.index[static_cast<size_t>(bestIn - 1)]);
            s.block.Sweep(bestOut);
            s.block.Sweep(bestIn);
            // The newly chosen regressor takes the place of the one it
            // replaced, so the chosen stay at the back.
            s.Exchange(bestOut, bestIn);
            if (s.spec.hasR2) {
                s.spec.r2Changes.push_back((current - s.Ssr()) / ssr0);
                s.spec.r2Values.push_back(1 - s.Ssr() / ssr0);
            }
            if (!(s.Ssr() < current)) break;
        }
    }
    return m;
}

// Combinatorial: of every set of NVARS candidates, the one with the least
// residual sum of squares (the first found on a tie).
int CombinatorialSearch(Search& s) {
    const int b = std::min(s.options.nvars, s.k);
    double best = kInfinity;
    std::vector<int> chosen, current;
    // Depth-first over the candidates in position order, each set swept in
    // one candidate at a time and swept back out on the way up.
    auto visit = [&](auto&& self, int from) -> void {
        if (static_cast<int>(current.size()) == b) {
            if (s.Ssr() < best) {
                best = s.Ssr();
                chosen = current;
            }
            return;
        }
        for (int q = from; q <= s.k - (b - static_cast<int>(current.size())) + 1; ++q) {
            if (!(s.block(q, q) > kSweepTolerance)) continue;
            s.block.Sweep(q);
            current.push_back(q);
            self(self, q + 1);
            current.pop_back();
            s.block.Sweep(q);
        }
    };
    if (b >= 1) visit(visit, 1);
    const double total = b >= 1 ? BinomialCoefficient(s.k, b) : 0;
    s.spec.direction.assign(1, 0);
    s.spec.variable.assign(1, static_cast<int>(std::min(total, 2147483647.0)));
    if (chosen.empty()) return 0;
    // The chosen regressors go to the end of the index, the first chosen
    // to the very end.
    std::vector<int> regressors;
    for (int q : chosen) regressors.push_back(s.index[static_cast<size_t>(q - 1)]);
    std::vector<int> rest;
    for (int entry : s.index)
        if (std::find(regressors.begin(), regressors.end(), entry) == regressors.end()) rest.push_back(entry);
    for (auto it = regressors.rbegin(); it != regressors.rend(); ++it) rest.push_back(*it);
    s.index = rest;
    return b;
}

}  // namespace

void SplitStepwiseSpec(const std::string& text, std::string& first, std::string& second) {
    const size_t at = text.find("@ ");
    if (at == std::string::npos) {
        first = TrimmedBlanks(text);
        second.clear();
        return;
    }
    first = TrimmedBlanks(text.substr(0, at));
    second = TrimmedBlanks(text.substr(at + 2));
}

std::string JoinStepwiseSpec(const std::string& first, const std::string& second) {
    const std::string a = TrimmedBlanks(first), b = TrimmedBlanks(second);
    return b.empty() ? a : a + " @ " + b;
}

void StepwiseOptions::Parse(const EquationOptions& items) {
    for (const std::string& item : items.items) {
        if (item.empty()) continue;
        std::string key, value;
        SplitItem(item, key, value);
        if (item.find('=') != std::string::npos) {
            const std::string lower = UpperAscii(value);
            if (key == "METHOD") {
                if (lower == "UNI") method = kStepwiseUni;
                else if (lower == "STEP") method = kStepwiseStep;
                else if (lower == "SWAP") method = kStepwiseSwap;
                else if (lower == "COMB") method = kStepwiseComb;
            } else if (key == "FTOL") {
                ftolText = value;
            } else if (key == "BTOL") {
                btolText = value;
            } else if (key == "FMAXSTEP") {
                fmaxText = value;
            } else if (key == "BMAXSTEP") {
                bmaxText = value;
            } else if (key == "TMAXSTEP") {
                tmaxText = value;
            } else if (key == "NVARS") {
                nvarsText = value;
                nvarsGiven = true;
            }
        } else if (key == "BACK") {
            back = true;
        } else if (key == "TSTAT") {
            tstat = true;
        } else if (key == "MINR2") {
            minR2 = true;
        } else if (key == "FORCE") {
            force = true;
        }
    }
}

bool StepwiseOptions::Validate(const std::string& first, const std::string& second) {
    if (!ParseNumber(ftolText, &ftol) || ftol < 0 || !ParseNumber(btolText, &btol) || btol < 0) {
        SetErrorWithChars(kErrorMustBeNonNegative, "Tolerances", "");
        return false;
    }
    double f = 0, b = 0, t = 0;
    if (!ParseNumber(fmaxText, &f) || f < 0 || !ParseNumber(bmaxText, &b) || b < 0 || !ParseNumber(tmaxText, &t) ||
        t < 0) {
        SetErrorWithChars(kErrorMustBeNonNegative, "Maximum steps", "");
        return false;
    }
    fmaxStep = static_cast<int>(std::min(f, 2147483647.0));
    bmaxStep = static_cast<int>(std::min(b, 2147483647.0));
    tmaxStep = static_cast<int>(std::min(t, 2147483647.0));
    double v = 1;
    const bool counted = method == kStepwiseSwap || method == kStepwiseComb || nvarsGiven;
    if (!ParseNumber(nvarsText, &v) || (counted && v < 0)) {
        SetErrorWithChars(kErrorMustBeNonNegative, "Number of search regressors", "");
        return false;
    }
    nvars = static_cast<int>(std::min(v, 2147483647.0));
    if (Words(first + " " + second).size() < 2 || Words(first).empty()) {
        SetError(kErrorIncompleteSpecification);
        return false;
    }
    return true;
}

namespace {

bool IsConstant(const var_list& list, int i) {
    const VarListEntry& entry = list.Entry(i);
    return !entry.object->IsSeries() && (entry.writtenText == "C" || entry.writtenText == "c");
}

// The value of list member i at page observation t (the constant 1; NA
// outside the page at the member's lag).
double MemberValue(var_list& list, int i, int t, int count) {
    if (IsConstant(list, i)) return 1.0;
    series* s = list.GetMemberSeries(i);
    const int from = t + list.Entry(i).shift;
    if (!s || from < 0 || from >= count) return NA;
    return s->Value(from);
}

// The arguments of a term such as PDL(X,3,2): X, 3, 2.
std::vector<std::string> TermArguments(const std::string& word) {
    std::vector<std::string> arguments;
    const size_t open = word.find('('), close = word.rfind(')');
    if (open == std::string::npos || close == std::string::npos || close <= open) return arguments;
    const std::string inside = word.substr(open + 1, close - open - 1);
    size_t from = 0;
    for (;;) {
        const size_t comma = inside.find(',', from);
        const size_t length = comma == std::string::npos ? std::string::npos : comma - from;
        arguments.push_back(TrimmedBlanks(inside.substr(from, length)));
        if (comma == std::string::npos) break;
        from = comma + 1;
    }
    return arguments;
}

// The words of a list without its PDL terms, which go to the lag list
// (always-included list) or are refused (the search list, pdl null); ARMA
// terms are refused in both.
bool CheckStepwiseRegressors(const std::string& text, PDL_list* pdl, std::string& checked) {
    checked.clear();
    for (const std::string& word : Words(text)) {
        const std::string head = UpperAscii(word.substr(0, word.find('(')));
        if (head == "AR" || head == "MA" || head == "SAR" || head == "SMA") {
            SetErrorWithChars(kErrorArmaNotAllowed, "", "in procedure");
            return false;
        }
        if (head == "PDL") {
            if (!pdl) {
                SetErrorWithChars(kErrorIllegalSpecification, "", "(PDL terms not allowed in stepwise search regessors)");
                return false;
            }
            pdl->AddTermFromArgs(TermArguments(word));
            if (ErrorPending()) return false;
            continue;
        }
        checked += word + " ";
    }
    return true;
}

bool ParseList(const std::string& text, series_list& list) {
    for (const std::string& word : Words(text)) {
        list.AddItem(word.c_str(), ListItemSettings{});
        if (ErrorPending()) return false;
    }
    for (int i = 0; i < list.Count(); ++i)
        if (!IsConstant(list, i) && !RequireNumericSeries(list.Entry(i).object, 1, 1)) return false;
    return !ErrorPending();
}

// The chosen search regressors, in the order the specification lists them.
bool StepwiseSearch(Equation& eq, const std::string& first, const std::string& second, const std::string& sampleText,
                    const std::string& weightText, const StepwiseOptions& options, StepwiseSearchSpec& spec,
                    std::vector<int>& chosen) {
    chosen.clear();
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (!page) {
        SetError(kErrorNoWorkfile);
        return false;
    }
    // The dependent variable leads the search list; the rest of the first
    // part is always included.
    std::vector<std::string> head = Words(first);
    std::string always;
    for (size_t i = 1; i < head.size(); ++i) always += head[i] + " ";
    std::string checkedAlways, checkedSearch;
    PDL_list pdl;
    if (!CheckStepwiseRegressors(always, &pdl, checkedAlways) ||
        !CheckStepwiseRegressors(second, nullptr, checkedSearch))
        return false;
    series_list included(30), searched(30), weights(1);
    if (!ParseList(checkedAlways, included) || !ParseList(head[0] + " " + checkedSearch, searched)) return false;
    if (searched.Count() < 1 || IsConstant(searched, 0)) {
        SetErrorWithChars(kErrorNotASeries, head[0].c_str(), "");
        return false;
    }
    const int count = page->ObservationCount();
    // Polynomial lag terms among the always-included regressors stand in
    // the search as the variables they are estimated with.
    std::vector<std::vector<double>> lagVariables;
    for (int term = 0; term < pdl.TermCount(); ++term) {
        series_list base(1);
        if (!ParseList(pdl.Series(term), base)) return false;
        if (base.Count() != 1 || IsConstant(base, 0)) {
            SetErrorWithChars(kErrorNotASeries, pdl.Series(term).c_str(), "");
            return false;
        }
        std::vector<double> x(static_cast<size_t>(count));
        for (int t = 0; t < count; ++t) x[static_cast<size_t>(t)] = MemberValue(base, 0, t, count);
        for (auto& variable : pdl.BuildVariables(term, x)) lagVariables.push_back(std::move(variable));
    }
    const int listed = included.Count();
    const int p = listed + static_cast<int>(lagVariables.size()), k = searched.Count() - 1;
    spec.searchNames.clear();
    for (int i = 1; i <= k; ++i) spec.searchNames += UpperAscii(searched.Entry(i).writtenText) + " ";
    if (options.method == kStepwiseComb && k >= 1 && options.nvars <= k) {
        const double total = BinomialCoefficient(k, options.nvars);
        if (total > 500000000.0) {
            // Typed at the command window the user is asked; a program
            // needs FORCE.
            if (IsProgramRunning()) {
                if (!options.force) {
                    SetError(kErrorStepwiseTooManyRegressions);
                    return false;
                }
            } else {
                char text[160];
                std::snprintf(text, sizeof text,
                              "You have chosen to perform %.8g regressions. This may take a long time to complete. "
                              "Continue?",
                              total);
                if (AskWindowQuestion("MSG_QUESTION_YN", text, 6) != 6) {
                    SetError(kErrorUserBreak);
                    return false;
                }
            }
        }
    }
    if (!weightText.empty() && !ParseList(weightText, weights)) return false;
    const bool weighted = !weightText.empty() && weights.Count() > 0;

    sample estimationSample(page, sampleText.c_str());
    if (ErrorPending()) return false;
    std::vector<int> rows;
    std::vector<double> row(static_cast<size_t>(p + 1 + k));
    const int order = p + 1 + k;
    std::vector<double> cross(static_cast<size_t>(order) * order, 0.0);
    for (int t = 0; t < count; ++t) {
        if (!estimationSample.IsIncluded(t)) continue;
        bool present = true;
        for (int i = 0; i < listed && present; ++i)
            present = !IsMissing(row[static_cast<size_t>(i)] = MemberValue(included, i, t, count));
        for (int i = listed; i < p && present; ++i)
            present = !IsMissing(row[static_cast<size_t>(i)] = lagVariables[static_cast<size_t>(i - listed)][static_cast<size_t>(t)]);
        for (int i = 0; i <= k && present; ++i)
            present = !IsMissing(row[static_cast<size_t>(p + i)] = MemberValue(searched, i, t, count));
        double w = 1.0;
        if (present && weighted) present = !IsMissing(w = MemberValue(weights, 0, t, count));
        if (!present) continue;
        rows.push_back(t);
        const double w2 = w * w;
        for (int i = 0; i < order; ++i)
            for (int j = 0; j <= i; ++j)
                cross[static_cast<size_t>(i) * order + j] += w2 * row[static_cast<size_t>(i)] * row[static_cast<size_t>(j)];
    }
    if (rows.empty()) {
        SetError(kErrorInsufficientObservations);
        return false;
    }
    // Scaled to a unit diagonal, so that every pivot reads as the share of
    // its variable's raw sum of squares that is left.
    SweepBlock whole(order);
    std::vector<double> scale(static_cast<size_t>(order), 1.0);
    for (int i = 0; i < order; ++i) {
        const double d = std::fabs(cross[static_cast<size_t>(i) * order + i]);
        if (d > 0 && std::isfinite(d)) scale[static_cast<size_t>(i)] = 1 / std::sqrt(d);
    }
    for (int i = 0; i < order; ++i)
        for (int j = 0; j <= i; ++j)
            whole(i, j) = whole(j, i) = cross[static_cast<size_t>(i) * order + j] * scale[static_cast<size_t>(i)] * scale[static_cast<size_t>(j)];
    for (int i = 0; i < p; ++i) {
        if (!(whole(i, i) > kSweepTolerance)) {
            SetError(kErrorStepwiseCollinearIncluded);
            return false;
        }
        whole.Sweep(i);
    }
    SweepBlock block(k + 1);
    for (int i = 0; i <= k; ++i)
        for (int j = 0; j <= k; ++j) block(i, j) = whole(p + i, p + j);
    std::vector<int> index(static_cast<size_t>(k));
    for (int i = 0; i < k; ++i) index[static_cast<size_t>(i)] = i;
    Search search{block, index, spec, options, static_cast<int>(rows.size()), k};
    int found = 0;
    const bool uni = options.method == kStepwiseUni;
    switch (options.method) {
    case kStepwiseUni:
    case kStepwiseStep:
        found = options.back ? StepwiseBackwards(search, uni ? kInfinity : options.ftol, options.btol)
                             : StepwiseForwards(search, options.ftol, uni ? 0.0 : options.btol);
        break;
    case kStepwiseSwap: found = SwapwiseSearch(search); break;
    default: found = CombinatorialSearch(search); break;
    }
    if (ErrorPending()) return false;
    if (options.method == kStepwiseComb) {
        for (int i = 0; i < found; ++i) chosen.push_back(index[static_cast<size_t>(k - 1 - i)]);
    } else {
        // The regressors in the model: those whose pivot is swept, the
        // last position (the first that entered) first.
        for (int q = k; q >= 1; --q)
            if (block(q, q) < 0) chosen.push_back(index[static_cast<size_t>(q - 1)]);
    }
    if (chosen.empty() && p == 0) {
        SetError(kErrorStepwiseNothingChosen);
        return false;
    }
    (void)eq;
    return true;
}

}  // namespace

bool SetupStepwiseSearch(Equation& eq, const std::string& searchText, const std::string& sampleText,
                         EquationOptions& options, std::string& specification) {
    if (ErrorPending()) return false;
    // Robust covariances do not apply to the search's fit.
    EquationOptions kept;
    int at = 0;
    for (const std::string& item : options.items) {
        std::string key, value;
        SplitItem(item, key, value);
        if (item.empty() || key == "N" || key == "H") continue;
        kept.items[at++] = item;
    }
    options = kept;
    eq.stepwiseSearchText = std::make_unique<std::string>(searchText);
    eq.sampleText = sampleText;
    std::string first, second;
    SplitStepwiseSpec(searchText, first, second);
    StepwiseOptions parsed;
    parsed.Parse(options);
    if (!parsed.Validate(first, second)) return false;
    std::string weight = options.Value("W");
    if (weight.empty()) weight = options.Value("WEIGHT");
    eq.stepwiseSettings = std::make_unique<StepwiseSearchSpec>(parsed.method, 1);
    std::vector<int> chosen;
    if (!StepwiseSearch(eq, first, second, sampleText, weight, parsed, *eq.stepwiseSettings, chosen)) return false;
    specification = first;
    for (int position : chosen) specification += " " + eq.stepwiseSettings->SearchName(position);
    return true;
}

std::vector<std::string> StepwiseNotes(const Equation& eq, const std::vector<int>& rows) {
    std::vector<std::string> notes;
    if (!eq.stepwiseSearchText) return notes;
    std::string first, second;
    SplitStepwiseSpec(*eq.stepwiseSearchText, first, second);
    const std::vector<std::string> head = Words(first);
    const int p = head.size() > 1 ? static_cast<int>(head.size()) - 1 : 0;
    series_list searched(30);
    {
        SavedError kept;
        if (!ParseList(second, searched)) ClearError();
    }
    const int k = searched.Count();
    StepwiseOptions o;
    o.Parse(eq.options);
    {
        SavedError kept;
        if (!o.Validate(first, second)) ClearError();
    }
    auto number = [](double x) {
        char text[40];
        std::snprintf(text, sizeof text, "%.12g", x);
        return std::string(text);
    };
    notes.push_back(p > 0 ? "Number of always included regressors: " + std::to_string(p)
                          : std::string("No always included regressors"));
    notes.push_back(!second.empty() ? "Number of search regressors: " + std::to_string(k)
                                    : std::string("No search regressors"));
    const std::string kind = o.tstat ? "t-stat " : "p-value ";
    switch (o.method) {
    case kStepwiseUni:
        notes.push_back(std::string("Selection method: Uni-directional ") + (o.back ? "backwards" : "forwards"));
        notes.push_back("Stopping criterion: " + kind + " = " + number(o.back ? o.btol : o.ftol));
        if (o.nvarsGiven) notes.push_back("Stopping criterion: number of seach regressors = " + std::to_string(o.nvars));
        break;
    case kStepwiseStep:
        notes.push_back(std::string("Selection method: Stepwise ") + (o.back ? "backwards" : "forwards"));
        notes.push_back("Stopping criterion: " + kind + "forwards/backwards = " + number(o.ftol) + "/" + number(o.btol));
        if (o.nvarsGiven) notes.push_back("Stopping criterion: Number of search regressors = " + std::to_string(o.nvars));
        break;
    case kStepwiseSwap:
        notes.push_back(std::string("Selection method: Swapwise - ") + (o.minR2 ? "Min R-squared" : "Max R-squared"));
        notes.push_back("Number of search regressors: " + std::to_string(o.nvars));
        break;
    default:
        notes.push_back("Selection method: Combinatorial");
        notes.push_back("Number of search regressors: " + std::to_string(o.nvars));
        break;
    }
    // A rejected search regressor missing where the final equation has
    // data: the search ran on fewer observations than the estimation.
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    if (page) {
        const int count = page->ObservationCount();
        bool fewer = false;
        for (int t : rows) {
            for (int i = 0; i < searched.Count() && !fewer; ++i) fewer = IsMissing(MemberValue(searched, i, t, count));
            if (fewer) break;
        }
        if (fewer)
            notes.push_back(
                "Note: final equation sample is larger than stepwise sample (rejected regressors contain missing values)");
    }
    return notes;
}
