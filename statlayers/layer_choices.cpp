// Legend labels, quantile methods and kernel specifications of the layers.
#include "statlayers/layer_choices.h"

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/na_operators.h"

namespace {

const char* const kLegendLabels[] = {"Default", "None", "Short", "Detailed", "Short multiple"};
const char* const kLegendKeywords[] = {"default", "none", "short", "detail", "shortmult"};
const char* const kLegendShortKeywords[] = {"def", "n", "s", "det", "sm"};

constexpr int kMaxGridPoints = 1000;

}  // namespace

const char* LegendLabelSpec::Label(int c) { return c >= 0 && c < 5 ? kLegendLabels[c] : ""; }
const char* LegendLabelSpec::Keyword(int c) { return c >= 0 && c < 5 ? kLegendKeywords[c] : ""; }
const char* LegendLabelSpec::ShortKeyword(int c) { return c >= 0 && c < 5 ? kLegendShortKeywords[c] : ""; }

void LegendLabelSpec::Construct(const vstring* words) {
    choice = 0;
    Parse(words);
}

void LegendLabelSpec::Parse(const vstring* words) {
    if (ErrorPending() || !words) return;
    std::string value = OptionWordValue(words, "leg");
    if (value.empty()) value = OptionWordValue(words, "lgnd");
    value = LowerOptionText(value);
    if (value.empty()) return;
    // All five choices read back, "shortmult" and "sm" included, so that
    // a printed choice is never lost when its text is read again.
    for (int c = 0; c < 5; ++c)
        if (value == kLegendKeywords[c]) choice = c;
    if (choice == 0)
        for (int c = 0; c < 5; ++c)
            if (value == kLegendShortKeywords[c]) choice = c;
}

std::string LegendLabelSpec::ToOptionText() const {
    if (ErrorPending() || choice <= 0 || choice > 4) return std::string();
    return std::string("lgnd=") + kLegendKeywords[choice];
}

void ParseQuantileMethod(QuantileMethodSpec& spec, const vstring* words) {
    if (!words) return;
    const std::string value = OptionWordValue(words, "q");
    if (!value.empty()) spec.Parse(value);
}

// ---- KernelSpec ----------------------------------------------------------------------

void KernelSpec::Construct(const vstring* words) {
    *this = KernelSpec();
    Parse(words);
}

void KernelSpec::Parse(const vstring* words) {
    if (ErrorPending() || !words) return;
    const int chosen = KernelFromKey(OptionWordValue(words, "k"));
    if (chosen >= 0) kernel = chosen;
    const std::string width = OptionWordValue(words, "b");
    if (!width.empty()) {
        bandwidth = CutOptionText(width, kOptionTextLength);
        userBandwidth = 1;
    }
    bracketed = HasOptionWord(words, "b") ? 1 : 0;
    const std::string grid = OptionWordValue(words, "ngrid");
    if (!grid.empty()) gridPoints = CutOptionText(grid, kOptionTextLength);
    exact = HasOptionWord(words, "x") ? 1 : 0;
    const std::string ends = OptionWordValue(words, "ends");
    if (!ends.empty()) {
        endAdjustment = CutOptionText(ends, kOptionTextLength);
        endAdjustmentGiven = 1;
    }
    // A bare positive number is the grid size ("200").
    for (int i = 0; i < kOptionWordCount; ++i) {
        const std::string item = LowerOptionText(OptionWordAt(words, i));
        if (item.empty() || item.find('=') != std::string::npos || item == "b" || item == "x") continue;
        const int n = EvaluateOptionInteger(item, false);
        if (ErrorPending()) {
            ClearError();
            continue;
        }
        if (n > 0) gridPoints = CutOptionText(item, kOptionTextLength);
    }
}

int KernelSpec::Check(bool quiet) const {
    const int grid = EvaluateOptionInteger(gridPoints);
    if (grid < 1 || grid > kMaxGridPoints) {
        return ReportCheckFailure(quiet, kEnterValidValue,
                                  "for the number of grid points (must be greater than 0 and less than " +
                                      DecimalOptionText(kMaxGridPoints) + ").");
    }
    if (userBandwidth) {
        const double h = EvaluateOptionNumber(bandwidth);
        if (IsMissing(h) || h <= 0) return ReportCheckFailure(quiet, kEnterPositiveValue, "for the user-specified bandwidth.");
    }
    if (endAdjustmentGiven) {
        const double e = EvaluateOptionNumber(endAdjustment);
        if (IsMissing(e) || e <= 0)
            return ReportCheckFailure(quiet, kEnterPositiveValue, "for the user-specified endpoint adjustment.");
    }
    return 1;
}

std::string KernelSpec::ToOptionText() const {
    std::vector<std::string> parts;
    parts.push_back(std::string("k=") + KernelKey(kernel));
    parts.push_back("ngrid=" + gridPoints);
    if (userBandwidth) parts.push_back("b=" + bandwidth);
    if (bracketed) parts.push_back("b");
    if (exact) parts.push_back("x");
    if (endAdjustmentGiven) parts.push_back("ends=" + endAdjustment);
    return JoinOptionParts(parts);
}

void KernelSpec::AppendSummary(std::vector<std::string>& lines) const {
    lines.push_back(std::string("Kernel: ") + KernelName(kernel));
    lines.push_back("Number of grid points: " + gridPoints);
    std::string width = userBandwidth ? "Bandwidth: " + bandwidth : std::string("Bandwidth: Ostrel");
    if (bracketed) width += " (bracketed)";
    lines.push_back(width);
    lines.push_back(exact ? "Evaluation: Exact" : "Evaluation: Linear binning");
}

const char* KernelSpec::GetKernelName(int index, bool shortName) { return KernelName(index, shortName); }

double KernelSpec::EvaluatedBandwidth() const {
    if (ErrorPending() || !userBandwidth) return NA;
    return EvaluateOptionNumber(bandwidth);
}

int KernelSpec::EvaluatedGridPoints() const { return ErrorPending() ? 0 : EvaluateOptionInteger(gridPoints); }

double KernelSpec::EvaluatedEndAdjustment() const {
    if (ErrorPending() || !endAdjustmentGiven) return 1.0;
    return EvaluateOptionNumber(endAdjustment);
}

// ---- KernelValues --------------------------------------------------------------------

KernelValues::KernelValues() : bandwidth(NA) {}

void KernelValues::FromSpec(const KernelSpec& spec) {
    if (ErrorPending()) return;
    kernel = spec.kernel;
    userBandwidth = spec.userBandwidth;
    bandwidth = spec.EvaluatedBandwidth();
    gridPoints = spec.EvaluatedGridPoints();
    linearBinning = spec.exact ? 0 : 1;
    bracketed = spec.bracketed == 1 ? 1 : 0;
    endAdjustment = spec.EvaluatedEndAdjustment();
}

void KernelValues::ToSpec(KernelSpec& spec) const {
    if (ErrorPending()) return;
    spec.kernel = kernel;
    if (userBandwidth) {
        spec.userBandwidth = 1;
        if (!IsMissing(bandwidth)) spec.bandwidth = FormatOptionNumber(bandwidth);
    } else {
        spec.userBandwidth = 0;
        spec.bandwidth.clear();
    }
    spec.gridPoints = DecimalOptionText(gridPoints);
    spec.exact = linearBinning ? 0 : 1;
    spec.bracketed = bracketed;
    if (IsMissing(endAdjustment)) {
        spec.endAdjustment = "2";
        spec.endAdjustmentGiven = 0;
    } else {
        spec.endAdjustment = FormatOptionNumber(endAdjustment);
        spec.endAdjustmentGiven = 1;
    }
}

bool KernelValues::Equals(const KernelValues& other) const {
    return kernel == other.kernel && gridPoints == other.gridPoints && linearBinning == other.linearBinning &&
           userBandwidth == other.userBandwidth && bracketed == other.bracketed &&
           IsEqualTreatingNA(bandwidth, other.bandwidth) && IsEqualTreatingNA(endAdjustment, other.endAdjustment);
}
