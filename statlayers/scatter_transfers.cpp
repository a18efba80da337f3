// Option text of regression lines, kernel and nearest-neighbour fits and
// confidence ellipses.
#include "statlayers/scatter_transfers.h"

#include <cctype>
#include <sstream>

#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/text/current_error.h"

namespace {

// Turns the option words of each fit into settings, checks them and prints them back as words.
// Numeric settings stay as text from Parse onwards and become numbers when Check, a summary or
// some of the printing evaluates them, so a bad value can sit in a record until Check reports it.
// Check stops at its first failing setting and tests most parameters only while the choice that
// uses them is on. The regression line delegates to one transformation per axis, and each fit
// hands the same words on to its legend.
const char* const kTransformNames[] = {"Linear", "Log", "Inverse", "Power", "Box-Cox", "Polynomial"};
const char* const kKernelMethodNames[] = {"Nadaraya-Watson", "Linear", "Polynomial"};

// The degree limit serves both the range tests and the message of DegreeDetail, so a change here
// keeps the two in step.
constexpr int kMaxDegree = 25;
constexpr int kMaxRobustIterations = 1000;
constexpr int kMaxEvalPoints = 1000;

std::string DegreeDetail() {
    return "for the degree of polynomial (must be between 0 and " + DecimalOptionText(kMaxDegree) + ").";
}
std::string RobustDetail() {
    return "for the number of robust iterations (must be between 1 and " + DecimalOptionText(kMaxRobustIterations) + ").";
}

// Extraction skips leading and repeated white space, so the result holds no empty words; blank
// text gives an empty list.
std::vector<std::string> SplitBlanks(const std::string& text) {
    std::vector<std::string> out;
    std::istringstream in(text);
    std::string word;
    while (in >> word) out.push_back(word);
    return out;
}

}  // namespace

// ---- transformations --------------------------------------------------------------------

const char* TransformTransfer::KindName(int k) { return k >= 0 && k < 6 ? kTransformNames[k] : ""; }

// Matches keys of exactly two characters, the prefix and a letter, in either case: with prefix
// 'x', "XD=3" sets degree to "3" and kind to 5. Without a match kind keeps its value. A later word
// changes kind but leaves earlier parameters behind: "xp=3 xl" ends as a logarithm with power
// still "3".
void TransformTransfer::Parse(const vstring* words, char prefix, bool polynomialAllowed) {
    if (!words) return;
    // The cast matters because tolower is undefined for negative values, which a plain char can
    // hold.
    const char p = static_cast<char>(std::tolower(static_cast<unsigned char>(prefix)));
    for (int i = 0; i < kOptionWordCount; ++i) {
        const std::string item = OptionWordAt(words, i);
        const size_t equals = item.find('=');
        if (equals != std::string::npos) {
            const std::string key = LowerOptionText(item.substr(0, equals));
            std::string value = item.substr(equals + 1);
            const size_t first = value.find_first_not_of(" \t");
            // Trims both ends: for " 3 " the first and last kept positions are both 1, so the
            // length is 1. A blank value becomes empty but still selects its kind below. The key
            // is not trimmed, so a blank before "=" makes it too long to match.
            value = first == std::string::npos ? "" : value.substr(first, value.find_last_not_of(" \t") - first + 1);
            if (key.size() != 2 || key[0] != p) continue;
            if (key[1] == 'p') {
                power = CutOptionText(value, kOptionTextLength);
                kind = 3;
            } else if (key[1] == 'b') {
                boxCox = CutOptionText(value, kOptionTextLength);
                kind = 4;
            } else if (key[1] == 'd' && polynomialAllowed) {
                degree = CutOptionText(value, kOptionTextLength);
                kind = 5;
            }
        } else {
            const std::string word = LowerOptionText(item);
            // The length test comes first so that an empty or one-letter word is never indexed at
            // position 1.
            if (word.size() != 2 || word[0] != p) continue;
            if (word[1] == 'l') kind = 1;
            else if (word[1] == 'i') kind = 2;
        }
    }
}

// Tests the parameter of the selected kind alone; text left in the other two cannot fail the
// check, and kinds 0 to 2 pass without any evaluation.
int TransformTransfer::Check(bool quiet) const {
    if (kind == 3 && IsMissing(EvaluateOptionNumber(power)))
        return ReportCheckFailure(quiet, kEnterValidValue, "for the power parameter.");
    if (kind == 4 && IsMissing(EvaluateOptionNumber(boxCox)))
        return ReportCheckFailure(quiet, kEnterValidValue, "for the Box-Cox parameter.");
    if (kind == 5) {
        if (!EvaluatesToIntegerIn(degree, 0, kMaxDegree))
            return ReportCheckFailure(quiet, kEnterValidValue, DegreeDetail());
    }
    return 1;
}

// Gives the parameter as held, not evaluated, in the form Parse reads: kind 5 with degree "3" and
// prefix 'x' gives "xd=3".
std::string TransformTransfer::ToOptionText(char prefix) const {
    const std::string p(1, prefix);
    switch (kind) {
    case 1: return p + "l";
    case 2: return p + "i";
    case 3: return p + "p=" + power;
    case 4: return p + "b=" + boxCox;
    case 5: return p + "d=" + degree;
    default: return std::string();
    }
}

// ---- regression lines -------------------------------------------------------------------

void GlobalRegTransfer::Parse(const vstring* words) {
    if (ErrorPending() || !words) return;
    // Polynomials are open to x alone: "yd=3" leaves y unchanged, while "xd=3" selects kind 5 for
    // x.
    y.Parse(words, 'y', false);
    x.Parse(words, 'x', true);
    const std::string m = OptionWordValue(words, "m");
    if (!m.empty()) {
        robustIterations = CutOptionText(m, kOptionTextLength);
        // Giving a count is what turns robustness on; without "m=" both settings stay as they
        // were.
        robustness = 1;
    }
    const std::string s = OptionWordValue(words, "s");
    if (!s.empty()) name = CutOptionText(s, kNameTextLength);
    legend.Parse(words);
}

int GlobalRegTransfer::Check(bool quiet) const {
    // The short circuit means x is not checked once y has failed, so one failure is reported at a
    // time.
    if (!y.Check(quiet) || !x.Check(quiet)) return 0;
    if (robustness && !EvaluatesToIntegerIn(robustIterations, 1, kMaxRobustIterations))
        return ReportCheckFailure(quiet, kEnterValidValue, RobustDetail());
    return 1;
}

std::string GlobalRegTransfer::ToOptionText() const {
    if (ErrorPending()) return std::string();
    return JoinOptionParts({y.ToOptionText('y'), x.ToOptionText('x'), robustness ? "m=" + robustIterations : "",
                            name.empty() ? "" : "s=" + name, legend.ToOptionText()});
}

// ---- kernel fits ------------------------------------------------------------------------

const char* KernelRegTransfer::MethodName(int m) { return m >= 0 && m < 3 ? kKernelMethodNames[m] : ""; }

void KernelRegTransfer::Parse(const vstring* words) {
    kernel.Parse(words);
    const std::string d = OptionWordValue(words, "d");
    if (!d.empty()) {
        degree = CutOptionText(d, kOptionTextLength);
        // A degree implies the polynomial method. Methods 0 and 1 are not selected by words here,
        // so without "d=" the method stays as it was.
        method = 2;
    }
    const std::string s = OptionWordValue(words, "s");
    if (!s.empty()) name = CutOptionText(s, kNameTextLength);
    legend.Parse(words);
}

int KernelRegTransfer::Check(bool quiet) const {
    if (!kernel.Check(quiet)) return 0;
    if (method == 2 && !EvaluatesToIntegerIn(degree, 0, kMaxDegree))
        return ReportCheckFailure(quiet, kEnterValidValue, DegreeDetail());
    return 1;
}

std::string KernelRegTransfer::ToOptionText() const {
    // The degree is printed as its evaluated integer, unlike the regression line, which prints the
    // text it holds.
    return JoinOptionParts({kernel.ToOptionText(), method == 2 ? "d=" + DecimalOptionText(EvaluateOptionInteger(degree)) : "",
                            name.empty() ? "" : "s=" + name, legend.ToOptionText()});
}

void KernelRegTransfer::AppendSummary(std::vector<std::string>& lines) const {
    kernel.AppendSummary(lines);
    if (method == 2) lines.push_back("Polynomial degree: " + DecimalOptionText(EvaluateOptionInteger(degree)));
}

// ---- nearest-neighbour fits ---------------------------------------------------------------

void LocalRegTransfer::Parse(const vstring* words) {
    if (ErrorPending() || !words) return;
    const std::string d = OptionWordValue(words, "d");
    if (!d.empty()) degree = CutOptionText(d, kOptionTextLength);
    const std::string b = OptionWordValue(words, "b");
    if (!b.empty()) bandwidth = CutOptionText(b, kOptionTextLength);
    // "b" has two roles: "b=0.5" sets the bandwidth and the bare word "b" the bracketing; "s" is
    // likewise a name or the symmetric flag. The flags are set afresh on each parse, so a missing
    // word resets them, while the text settings keep their values.
    bracketed = HasOptionWord(words, "b") ? 1 : 0;
    const std::string n = OptionWordValue(words, "neval");
    if (!n.empty()) evalPoints = CutOptionText(n, kOptionTextLength);
    // "x" and "u" are negative words: their presence switches subsampling and local weighting off.
    subsampling = HasOptionWord(words, "x") ? 0 : 1;
    const std::string m = OptionWordValue(words, "m");
    if (!m.empty()) {
        robustIterations = CutOptionText(m, kOptionTextLength);
        robustness = 1;
    }
    localWeighting = HasOptionWord(words, "u") ? 0 : 1;
    symmetric = HasOptionWord(words, "s") ? 1 : 0;
    const std::string s = OptionWordValue(words, "s");
    if (!s.empty()) name = CutOptionText(s, kNameTextLength);
    legend.Parse(words);
    // Runs after "neval=" was read, so a plain number overrides it: "neval=50 80" leaves "80". The
    // last positive one wins, and zero or negative ones are passed over. An error ends the loop,
    // with the settings read before it already stored.
    for (int i = 0; i < kOptionWordCount && !ErrorPending(); ++i) {
        const std::string item = LowerOptionText(OptionWordAt(words, i));
        if (item.empty() || item.find('=') != std::string::npos) continue;
        // The flags must be skipped, or their letters would be evaluated as a number of points.
        if (item == "b" || item == "x" || item == "u" || item == "s") continue;
        const int points = EvaluateOptionInteger(item, false);
        if (!ErrorPending() && points > 0) evalPoints = CutOptionText(item, kOptionTextLength);
    }
}

int LocalRegTransfer::Check(bool quiet) const {
    const double h = EvaluateOptionNumber(bandwidth);
    // The bandwidth is a fraction above 0 and up to 1: 1 itself passes, 0 does not.
    if (IsMissing(h) || h <= 0 || h > 1) {
        // Drops an error left by the evaluation before the check reports its own.
        ClearError();
        return ReportCheckFailure(quiet, kEnterFraction, "for the user-specified bandwidth.");
    }
    // The number of points counts only with subsampling; exact evaluation ignores whatever text is
    // held.
    if (subsampling && !EvaluatesToIntegerIn(evalPoints, 1, kMaxEvalPoints))
        return ReportCheckFailure(quiet, kEnterValidValue,
                                  "for the number of grid points (must be greater than 0 and less than " +
                                      DecimalOptionText(kMaxEvalPoints) + ").");
    if (!EvaluatesToIntegerIn(degree, 0, kMaxDegree))
        return ReportCheckFailure(quiet, kEnterValidValue, DegreeDetail());
    if (robustness && !EvaluatesToIntegerIn(robustIterations, 1, kMaxRobustIterations))
        return ReportCheckFailure(quiet, kEnterValidValue, RobustDetail());
    return 1;
}

std::string LocalRegTransfer::ToOptionText() const {
    if (ErrorPending()) return std::string();
    // Bandwidth, degree and the evaluation choice are printed even at their defaults; the other
    // words appear only where a setting departs from its default.
    std::vector<std::string> parts{"b=" + FormatOptionNumber(EvaluateOptionNumber(bandwidth))};
    if (bracketed) parts.push_back("b");
    parts.push_back("d=" + degree);
    parts.push_back(subsampling ? "neval=" + evalPoints : std::string("x"));
    if (!localWeighting) parts.push_back("u");
    if (robustness) parts.push_back("m=" + robustIterations);
    if (symmetric) parts.push_back("s");
    if (!name.empty()) parts.push_back("s=" + name);
    parts.push_back(legend.ToOptionText());
    return JoinOptionParts(parts);
}

void LocalRegTransfer::AppendSummary(std::vector<std::string>& lines) const {
    std::string width = "Bandwidth: " + FormatOptionNumber(EvaluateOptionNumber(bandwidth));
    if (bracketed) width += " (bracketed)";
    lines.push_back(width);
    lines.push_back("Polynomial degree: " + degree);
    lines.push_back(subsampling ? "Evaluation: Cleveland Subsampling (" + evalPoints + " points)"
                                : std::string("Evaluation: Exact"));
    // With neither local weighting nor robustness no weighting line is added.
    if (localWeighting && robustness)
        lines.push_back("Weighting: Local with " + robustIterations + " robustness iterations");
    else if (localWeighting)
        lines.push_back("Weighting: Local");
    else if (robustness)
        lines.push_back("Weighting: " + robustIterations + " robustness iterations");
    if (symmetric) lines.push_back("Symmetric neighbors");
}

// ---- confidence ellipses ------------------------------------------------------------------

void EllipseTransfer::Parse(const vstring* words) {
    if (ErrorPending() || !words) return;
    const std::string value = OptionWordValue(words, "size");
    if (!value.empty()) {
        std::string joined;
        // Rejoins the sizes with one blank after each, so runs of blanks collapse; the trailing
        // blank stays in sizes until ToOptionText trims it.
        for (const std::string& word : SplitBlanks(value)) joined += word + " ";
        // A value of blanks alone falls back to the default size, while a missing "size=" keeps
        // the sizes already held.
        sizes = joined.empty() ? std::string(".95") : CutOptionText(joined, kSizesTextLength);
    }
    chiSquare = HasOptionWord(words, "c") ? 1 : 0;
    legend.Parse(words);
}

int EllipseTransfer::Check(bool quiet) const {
    const std::vector<std::string> words = SplitBlanks(sizes);
    // A record without sizes fails; otherwise every size must lie above 0 and not exceed 1, so ".9
    // 1.5" fails on its second word.
    bool good = !words.empty();
    for (const std::string& word : words) {
        const double p = ToNumber(vstring(word.c_str()));
        if (IsMissing(p) || p <= 0 || p > 1) good = false;
    }
    // Clears errors left by converting the words, on success too, so that the result rests on good
    // alone.
    ClearError();
    return good ? 1 : ReportCheckFailure(quiet, kEnterValidValue, "for the confidence ellipse sizes.");
}

std::string EllipseTransfer::ToOptionText() const {
    std::vector<std::string> parts;
    std::string trimmed = sizes;
    while (!trimmed.empty() && trimmed.back() == ' ') trimmed.pop_back();
    // The default is recognised by its text, so ".950" is still printed. The quotes hold several
    // sizes together as one value, as in size=".9 .95".
    if (trimmed != ".95" && trimmed != "0.95") parts.push_back("size=\"" + trimmed + "\"");
    if (chiSquare) parts.push_back("c");
    parts.push_back(legend.ToOptionText());
    return JoinOptionParts(parts);
}
