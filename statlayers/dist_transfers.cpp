// Option text of histograms, kernel densities, theoretical and empirical
// distributions and quantile-quantile layers.
#include "statlayers/dist_transfers.h"

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/na_operators.h"

namespace {

// The position in these tables is the type, rule or scale code, and those codes are stored in
// layer records. Reordering entries would change the meaning of existing records; the width names
// and keywords must also stay in step with each other.
const char* const kHistogramTypeNames[] = {"Histogram", "Histogram Polygon", "Histogram Edge Polygon",
                                           "Average Shifted Histogram"};
const char* const kBinWidthNames[] = {"Ostrel Default",     "Normal (Sigma)",    "Normal (IQR)",
                                      "Normal (Silverman)", "Freedman-Diaconis", "User-specified"};
const char* const kBinWidthKeywords[] = {"ostrel", "sigma", "iqr", "silverman", "freedman", "user"};
const char* const kScaleNames[] = {"Frequency", "Density", "Relative Frequency"};

const char* const kDistributionNames[] = {"Normal",      "Exponential", "Logistic", "Uniform",
                                          "Extreme-Max", "Extreme-Min", "Chi-Square", "Pareto",
                                          "Weibull",     "Gamma",       "Student's t"};
// Runs parallel to the names above: a keyword's position is its distribution code. Both tables are
// indexed up to kTheoryDistributionCount, so a new distribution needs an entry in each.
const char* const kDistributionKeywords[] = {"normal", "exp",    "logit",   "uniform", "xman", "xmin",
                                             "chisq",  "pareto", "weibull", "gamma",   "tdist"};
const char* const kEmpiricalNames[] = {"Empirical CDF", "Empirical Survivor", "Empirical Log-Survivor",
                                       "Empirical Quantiles"};
const char* const kParameterDetails[] = {"for the first distribution parameter.",
                                         "for the second distribution parameter.",
                                         "for the third distribution parameter."};

// The options keep the count of shifts in one byte, which is what sets this limit.
constexpr int kMaxShifts = 255;

// Used when printing to leave out texts that have no value, so that neither the option text nor
// the summary shows them.
bool Evaluates(const std::string& text) { return !IsMissing(EvaluateOptionNumber(text)); }

}  // namespace

// ---- histograms -----------------------------------------------------------------------

HistogramTransfer::HistogramTransfer(int t) {
    // The constructor fixes the default fill along with the type. A type outside 1 to 3 becomes a
    // plain, filled histogram.
    if (t >= 1 && t <= 3) {
        type = t;
        fill = 0;
    } else {
        type = 0;
        fill = 1;
    }
}

// The lookups answer an empty text for a code outside their table instead of reading past its end;
// rule 6, set by the histogram's matrix mode, depends on this.
const char* HistogramTransfer::TypeName(int t) { return t >= 0 && t < 4 ? kHistogramTypeNames[t] : ""; }
const char* HistogramTransfer::BinWidthName(int r) { return r >= 0 && r < 6 ? kBinWidthNames[r] : ""; }
const char* HistogramTransfer::BinWidthKeyword(int r) { return r >= 0 && r < 6 ? kBinWidthKeywords[r] : ""; }
const char* HistogramTransfer::ScaleName(int s) { return s >= 0 && s < 3 ? kScaleNames[s] : ""; }

void HistogramTransfer::Parse(const vstring* words) {
    if (ErrorPending() || !words) return;
    // An anchor or width that raises an error (an unknown name) leaves it
    // pending, so that the caller sees it.
    const std::string anchorValue = OptionWordValue(words, "anchor");
    // The value is evaluated just to see whether it can be used. What is kept is the text as
    // typed, cut to the permitted length, so an expression remains an expression when the options
    // are printed again.
    if (!anchorValue.empty() && !IsMissing(EvaluateOptionNumber(anchorValue, false)))
        anchor = CutOptionText(anchorValue, kOptionTextLength);
    if (ErrorPending()) return;
    const std::string width = OptionWordValue(words, "binw");
    if (!width.empty()) {
        const std::string lower = LowerOptionText(width);
        int match = -1;
        for (int r = 0; r < 6; ++r)
            if (lower == kBinWidthKeywords[r]) match = r;
        // The word binw=iqr matches position 2 and becomes rule 2, while ostrel matches 0 and
        // leaves the rule as it stands.
        if (match >= 1 && match <= 4) {
            binWidthRule = match;
        } else if (match != 0) {
            // Anything else has to evaluate to a positive width: binw=2.5 stores the text 2.5 with
            // rule 5, and binw=-1 is ignored. The word user also comes this way, since rule 5
            // needs a number.
            const double w = EvaluateOptionNumber(width, false);
            if (!IsMissing(w) && w > 0) {
                userBinWidth = CutOptionText(width, kOptionTextLength);
                binWidthRule = 5;
            }
        }
    }
    if (ErrorPending()) return;
    const std::string scaleValue = LowerOptionText(OptionWordValue(words, "scale"));
    if (scaleValue == "dens") scale = 1;
    else if (scaleValue == "freq") scale = 0;
    else if (scaleValue == "relfreq") scale = 2;
    // A missing word switches this setting off, whereas without fill or nofill the fill below
    // keeps the default of its type.
    rightClosed = HasOptionWord(words, "rightclosed") ? 1 : 0;
    const std::string shiftValue = OptionWordValue(words, "nshifts");
    // Shifts matter only to the average shifted histogram, so the word is dropped for other types.
    // The text is stored without being evaluated; Check tests its range.
    if (!shiftValue.empty() && type == 3) shifts = CutOptionText(shiftValue, kOptionTextLength);
    if (HasOptionWord(words, "fill")) fill = 1;
    else if (HasOptionWord(words, "nofill")) fill = 0;
    legend.Parse(words);
}

int HistogramTransfer::Check(bool quiet) const {
    const double a = anchorMode == 1 ? EvaluateOptionNumber(anchor) : NA;
    if (IsMissing(a)) return ReportCheckFailure(quiet, kEnterValidValue, "for the histogram anchor point.");
    // The width and the shifts are tested only where they are used, so an unusable text left in a
    // field that the chosen rule or type ignores does not fail the check.
    if (binWidthRule == 5) {
        const double w = EvaluateOptionNumber(userBinWidth);
        if (IsMissing(w) || w <= 0) return ReportCheckFailure(quiet, kEnterValidValue, "for the histogram bin width.");
    }
    if (type == 3) {
        const int n = EvaluateOptionInteger(shifts);
        if (n < 1 || n > kMaxShifts)
            return ReportCheckFailure(
                quiet, kEnterValidValue,
                "for the shifted histogram evaluations (must be an integer greater than 0 and less than " +
                    DecimalOptionText(kMaxShifts) + ").");
    }
    return 1;
}

std::string HistogramTransfer::ToOptionText() const {
    if (ErrorPending()) return std::string();
    std::vector<std::string> parts;
    parts.push_back("anchor=" + anchor);
    // Rules 1 to 4 print their keyword and rule 5 the width itself, the two forms Parse accepts.
    // Rule 0 prints nothing.
    if (binWidthRule != 0) parts.push_back("binw=" + (binWidthRule == 5 ? userBinWidth : std::string(BinWidthKeyword(binWidthRule))));
    if (scale == 1) parts.push_back("scale=dens");
    if (scale == 2) parts.push_back("scale=relfreq");
    if (rightClosed) parts.push_back("rightclosed");
    // The default is recognised by its text, so the number 25 written in another way is still
    // printed.
    if (type == 3 && shifts != "25") parts.push_back("nshifts=" + shifts);
    // The fill is printed only where it departs from the default of the type: nofill for a plain
    // histogram, fill for the others.
    if (type == 0 && fill == 0) parts.push_back("nofill");
    if (type != 0 && fill == 1) parts.push_back("fill");
    parts.push_back(legend.ToOptionText());
    return JoinOptionParts(parts);
}

void HistogramTransfer::AppendSummary(std::vector<std::string>& lines) const {
    lines.push_back("Anchor: " + anchor);
    if (binWidthRule == 5) lines.push_back("Binwidth: " + userBinWidth);
    else lines.push_back(std::string("Bin width: ") + BinWidthName(binWidthRule));
    lines.push_back(scale == 1 ? "Scale: Density" : scale == 2 ? "Scale: Relative frequency" : "Scale: Frequency");
    if (rightClosed) lines.push_back("Bins: Right Closed");
    if (type == 3) lines.push_back("Number of shifts: " + shifts);
}

// ---- kernel densities -------------------------------------------------------------------

void KernelDistTransfer::Parse(const vstring* words) {
    // If both words are given, fill wins; if neither is, the current setting stays.
    if (HasOptionWord(words, "fill") || HasOptionWord(words, "nofill")) fill = HasOptionWord(words, "fill") ? 1 : 0;
    kernel.Parse(words);
    legend.Parse(words);
}

std::string KernelDistTransfer::ToOptionText() const {
    return JoinOptionParts({kernel.ToOptionText(), fill ? "fill" : "", legend.ToOptionText()});
}

// ---- estimation settings ----------------------------------------------------------------

EstimationOptionsTransfer::EstimationOptionsTransfer()
    : convergence(DefaultConvergenceText()),
      maxIterations(DecimalOptionText(DefaultLayerMaxIterations())),
      displaySettings(DefaultLayerShowSettings()) {}

void EstimationOptionsTransfer::Parse(const vstring* words) {
    if (ErrorPending() || !words) return;
    const std::string c = OptionWordValue(words, "c");
    if (!c.empty()) {
        const double value = EvaluateOptionNumber(c, false);
        // Unlike the distribution parameters, the convergence is stored as the clamped number, not
        // as the text typed, so an expression is replaced by its value.
        if (!IsMissing(value)) convergence = FormatOptionNumber(ClampOptionConvergence(value));
    }
    if (ErrorPending()) return;
    const std::string m = OptionWordValue(words, "m");
    if (!m.empty()) {
        const int n = EvaluateOptionInteger(m);
        // A count of zero or less is ignored and the earlier limit stays.
        if (n > 0) maxIterations = DecimalOptionText(n);
    }
    // Leaving out b or s turns the setting off. The display setting has three cases instead:
    // without any of its words it keeps its default, and -showopts wins when both forms are
    // present because it is read last.
    bhhh = HasOptionWord(words, "b") ? 1 : 0;
    userStartValues = HasOptionWord(words, "s") ? 1 : 0;
    if (HasOptionWord(words, "+showopts") || HasOptionWord(words, "showopts")) displaySettings = 1;
    if (HasOptionWord(words, "-showopts")) displaySettings = 0;
}

std::string EstimationOptionsTransfer::ToOptionText() const {
    std::vector<std::string> parts;
    const double c = EvaluateOptionNumber(convergence);
    // Values are compared, not texts, so a default written in another way is recognised and left
    // out.
    if (!IsMissing(c) && c != DefaultLayerConvergence()) parts.push_back("c=" + convergence);
    if (EvaluateOptionInteger(maxIterations) != DefaultLayerMaxIterations()) parts.push_back("m=" + maxIterations);
    if (bhhh) parts.push_back("b");
    if (userStartValues) parts.push_back("s");
    if (displaySettings != DefaultLayerShowSettings()) parts.push_back(displaySettings ? "+showopts" : "-showopts");
    return JoinOptionParts(parts);
}

void EstimationOptionsTransfer::AppendSummary(std::vector<std::string>& lines) const {
    if (Evaluates(convergence)) lines.push_back("Convergence: " + convergence);
    lines.push_back("Maximum Iterations: " + maxIterations);
    if (bhhh) lines.push_back("BHHH: Yes");
}

// ---- theoretical distributions ----------------------------------------------------------

const char* TheoryDistSpecTransfer::DistributionName(int d) {
    return d >= 0 && d < kTheoryDistributionCount ? kDistributionNames[d] : "";
}
const char* TheoryDistSpecTransfer::DistributionKeyword(int d) {
    return d >= 0 && d < kTheoryDistributionCount ? kDistributionKeywords[d] : "";
}
bool TheoryDistSpecTransfer::IsIterative(int d) {
    // These are logistic, both extreme-value distributions, chi-square, Weibull, gamma and
    // Student's t. For normal, exponential, uniform and Pareto the summary leaves out the
    // estimation settings, although ToOptionText still prints them.
    return d == 2 || d == 4 || d == 5 || d == 6 || d == 8 || d == 9 || d == 10;
}

void TheoryDistSpecTransfer::Parse(const vstring* words) {
    if (ErrorPending() || !words) return;
    std::string name = OptionWordValue(words, "dist");
    // The word type is a second spelling that is read only when dist has no value.
    if (name.empty()) name = OptionWordValue(words, "type");
    name = LowerOptionText(name);
    // Matching is on the lower-case name: dist=Gamma gives code 9. An unknown name raises no error
    // here and leaves the distribution unchanged.
    for (int d = 0; d < kTheoryDistributionCount; ++d)
        if (name == kDistributionKeywords[d]) distribution = d;
    const char* keys[] = {"p1", "p2", "p3"};
    for (int k = 0; k < 3; ++k) {
        const std::string value = OptionWordValue(words, keys[k]);
        // The text is stored without being evaluated, so a bad parameter does not stop the parse;
        // Check reports it later.
        if (!value.empty()) parameters[k] = CutOptionText(value, kOptionTextLength);
    }
    estimation.Parse(words);
}

int TheoryDistSpecTransfer::Check(bool quiet) const {
    // An empty parameter passes, since it asks for an estimate. The first text that cannot be
    // evaluated ends the check, and its position selects the wording of the message.
    for (int k = 0; k < 3; ++k)
        if (!parameters[k].empty() && !Evaluates(parameters[k]))
            return ReportCheckFailure(quiet, kEnterValidValue, kParameterDetails[k]);
    return 1;
}

std::string TheoryDistSpecTransfer::ToOptionText() const {
    std::vector<std::string> parts;
    if (distribution != 0) parts.push_back(std::string("dist=") + DistributionKeyword(distribution));
    const char* keys[] = {"p1=", "p2=", "p3="};
    for (int k = 0; k < 3; ++k)
        if (Evaluates(parameters[k])) parts.push_back(keys[k] + parameters[k]);
    parts.push_back(estimation.ToOptionText());
    return JoinOptionParts(parts);
}

void TheoryDistSpecTransfer::AppendSummary(std::vector<std::string>& lines) const {
    lines.push_back(std::string("Distribution: ") + DistributionName(distribution));
    const char* labels[] = {"Parameter 1: ", "Parameter 2: ", "Parameter 3: "};
    for (int k = 0; k < 3; ++k)
        if (Evaluates(parameters[k])) lines.push_back(labels[k] + parameters[k]);
    if (IsIterative(distribution)) estimation.AppendSummary(lines);
}

// Adds the fill and the legend to what the base class reads. All parts search the same word list
// and pick out their own words, so their order in the text does not matter.
void TheoryDistTransfer::Parse(const vstring* words) {
    if (HasOptionWord(words, "fill") || HasOptionWord(words, "nofill")) fill = HasOptionWord(words, "fill") ? 1 : 0;
    TheoryDistSpecTransfer::Parse(words);
    legend.Parse(words);
}

std::string TheoryDistTransfer::ToOptionTextWithoutLegend() const {
    if (ErrorPending()) return std::string();
    return JoinOptionParts({TheoryDistSpecTransfer::ToOptionText(), fill ? "fill" : ""});
}

std::string TheoryDistTransfer::ToOptionText() const {
    if (ErrorPending()) return std::string();
    return JoinOptionParts({ToOptionTextWithoutLegend(), legend.ToOptionText()});
}

// ---- empirical distribution functions ---------------------------------------------------

const char* EmpiricalDistTransfer::FunctionName(int f) { return f >= 0 && f < 4 ? kEmpiricalNames[f] : ""; }

void EmpiricalDistTransfer::Parse(const vstring* words) {
    if (!words) return;
    // Either word turns the intervals off, and ci does not turn them on again: noci with ci=0.9
    // stores the level but draws no bands.
    if (HasOptionWord(words, "n") || HasOptionWord(words, "noci")) confidenceIntervals = 0;
    const std::string level = OptionWordValue(words, "ci");
    if (!level.empty()) confidenceLevel = CutOptionText(level, kOptionTextLength);
    ParseQuantileMethod(quantileMethod, words);
    legend.Parse(words);
}

int EmpiricalDistTransfer::Check(bool quiet) const {
    // The level is not looked at when no intervals are wanted. Otherwise it must be a proportion
    // strictly between 0 and 1, so 0.95 passes and 95 is refused.
    if (!confidenceIntervals) return 1;
    const double p = EvaluateOptionNumber(confidenceLevel);
    if (IsMissing(p) || p <= 0 || p >= 1)
        return ReportCheckFailure(quiet, kEnterValidValue, "for the confidence interval probability.");
    return 1;
}

std::string EmpiricalDistTransfer::ToOptionText() const {
    std::vector<std::string> parts{quantileMethod.GetCode()};
    // Without intervals the level is not printed, so it is lost when the text is read again. The
    // default is compared by value, so .95 and 0.95 are both left out.
    if (!confidenceIntervals) parts.push_back("noci");
    else if (!IsEqualTreatingNA(EvaluateOptionNumber(confidenceLevel), 0.95)) parts.push_back("ci=" + confidenceLevel);
    parts.push_back(legend.ToOptionText());
    return JoinOptionParts(parts);
}

void EmpiricalDistTransfer::AppendSummary(std::vector<std::string>& lines) const {
    quantileMethod.AppendSummary(lines);
    lines.push_back(confidenceIntervals ? "Confidence intervals: " + confidenceLevel : "Confidence intervals: None");
}

// ---- quantile-quantile layers -----------------------------------------------------------

void QuantileBaseTransfer::Parse(const vstring* words) {
    if (ErrorPending() || !words) return;
    ParseQuantileMethod(quantileMethod, words);
    // The line is on unless noline appears, so parsing a text without that word turns it back on.
    fitLine = HasOptionWord(words, "noline") ? 0 : 1;
    legend.Parse(words);
}

// The quantile method, line and legend are choices with no free number or text to evaluate, so
// there is nothing that could fail.
int QuantileBaseTransfer::Check(bool) const { return 1; }

std::string QuantileBaseTransfer::BaseText(bool withLegend) const {
    // The flag lets the theoretical layer place its reference distribution between these settings
    // and the legend.
    return JoinOptionParts({quantileMethod.GetCode(), fitLine ? "" : "noline", withLegend ? legend.ToOptionText() : ""});
}

std::string QuantileBaseTransfer::ToOptionText() const { return BaseText(true); }

void QuantileTheoryTransfer::Parse(const vstring* words) {
    // The base class and the reference distribution read the same words: the method and the line
    // go to the first, and the distribution, its parameters and the estimation settings to the
    // second.
    QuantileBaseTransfer::Parse(words);
    reference.Parse(words);
    legend.Parse(words);
}

std::string QuantileTheoryTransfer::ToOptionText() const {
    if (ErrorPending()) return std::string();
    // The legend labels print once, at the end, though the reference
    // distribution reads them too.
    return JoinOptionParts({BaseText(false), reference.ToOptionTextWithoutLegend(), legend.ToOptionText()});
}
