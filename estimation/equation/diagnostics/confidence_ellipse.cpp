// The confidence-ellipse view: the options of CELLIPSE, the expressions'
// values and covariance by the delta method, and the graph of their pairs.
#include "estimation/equation/diagnostics/confidence_ellipse.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <memory>

#include "command/command_processor.h"
#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/text_case.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/summary_stats.h"
#include "estimation/equation/diagnostics/equation_graph_dialog_records.h"
#include "estimation/equation/diagnostics/wald_test.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "graph/layers/overlay_layers.h"
#include "numerics/sampling/sampling_distributions.h"
#include "numerics/special/normal_family.h"

namespace {

// Expressions past this number are dropped without an error. Thirty expressions already give 30 *
// 29 / 2 = 435 pair graphs.
constexpr int kMaxExpressions = 30;
constexpr int kVerticalAxis = 0, kHorizontalAxis = 2;

// Returns false so that an option reader can set the error and leave in one statement.
bool RefuseOption(const std::string& option) {
    SetErrorWithChars(kErrorUnrecognizedOptionFor, option.c_str(), "CELLIPSE");
    return false;
}

// A word that is not wholly a number becomes NA and stays in the list, so "0.9 0.95x" gives {0.9,
// NA} and EllipseOptions::Finish refuses the whole list instead of losing a level silently.
std::vector<double> ReadLevels(std::string text) {
    text.erase(std::remove(text.begin(), text.end(), '"'), text.end());
    std::vector<double> levels;
    for (const std::string& word : SplitLabelWords(text)) {
        char* end = nullptr;
        const double value = std::strtod(word.c_str(), &end);
        levels.push_back(end && *end == '\0' ? value : NA);
    }
    return levels;
}

// The pair graph of expressions f (vertical) and i (horizontal).
Graph* MakePairGraph(GraphObject* parent, const CoefRestrictions& parsed, const std::vector<std::string>& names,
                     int f, int i, const EllipseOptions& options) {
    const size_t q = parsed.values.size();
    // The covariance is a full q by q matrix stored row by row: with q = 3, w(2, 1) reads element
    // 7.
    const auto w = [&](int r, int c) { return parsed.covariance[static_cast<size_t>(r) * q + static_cast<size_t>(c)]; };
    // Element 0 belongs to the vertical expression and element 1 to the horizontal one; the series
    // numbers, axes and names below follow this order.
    const double point[2] = {parsed.values[static_cast<size_t>(f)], parsed.values[static_cast<size_t>(i)]};
    auto graph = std::make_unique<Graph>(parent);
    const std::vector<const double*> columns{&point[0], &point[1]};
    if (!graph->AddDataLayers(kLayerXY, 0, columns, 1, nullptr) || ErrorPending()) return nullptr;
    graph->GetAttributes()->frameWidth = 300;
    graph->GetAttributes()->frameHeight = 300;
    GrAttributes& defaults = GlobalGraphDefaults();
    // One layer is added for each level. Finish has sorted the levels downwards, so the widest
    // ellipse is inserted first. A -1 takes the place of the degrees of freedom when the
    // finite-sample distribution is not used.
    for (double level : options.levels) {
        auto layer = std::make_unique<XYEllipseLayer>(graph.get(), point[0], point[1], w(f, f), w(f, i), w(i, i), level,
                                                      options.finiteSample ? options.degreesOfFreedom : -1, 1);
        graph->InsertLayer(std::move(layer), kLayerXY, 0, 32000);
    }
    graph->PrepareLayers();
    // After the default styles, which would put series 0 across.
    graph->SetSeriesAxis(0, kVerticalAxis);
    graph->SetSeriesAxis(1, kHorizontalAxis);
    graph->SetElementStyle(0, defaults.GetElementColor(1), 128, 1.25, 1, 2);
    // Elements 0 and 1 are the two coefficient series, so the shared colour starts at element 2.
    for (int n = 2; n < graph->SeriesTotal(); ++n)
        if (GraphElementStyle* style = graph->GetElement(n)) style->color = defaults.GetElementColor(0);
    graph->SetOption(13, 1);
    if (GraphElementStyle* style = graph->GetElement(0)) style->name = names[static_cast<size_t>(f)];
    if (GraphElementStyle* style = graph->GetElement(1)) style->name = names[static_cast<size_t>(i)];
    graph->ClearGrids();
    if (options.individualIntervals != 0) {
        // Half widths of the separate intervals: standard error times critical value. A variance
        // of 0.04 and a critical value of 1.96 give 0.2 * 1.96 = 0.392, so an estimate of 1.5 is
        // marked at 1.108 and 1.892.
        const double hf = std::sqrt(w(f, f)) * options.criticalValue, hi = std::sqrt(w(i, i)) * options.criticalValue;
        if (options.individualIntervals == 1) {
            const int64_t colour = graph->GetAttributes()->lineColor;
            graph->AddLine(kVerticalAxis, point[0] - hf, colour, 1, 0.5);
            graph->AddLine(kVerticalAxis, point[0] + hf, colour, 1, 0.5);
            graph->AddLine(kHorizontalAxis, point[1] - hi, colour, 1, 0.5);
            graph->AddLine(kHorizontalAxis, point[1] + hi, colour, 1, 0.5);
        } else {
            int grey = ColorToGrayLevel(graph->GetAttributes()->backgroundColor);
            // The band must differ from the background, so it moves 32 grey steps away: darker
            // from 96 up, lighter below. A white background of 255 gives 223, a dark one of 40
            // gives 72.
            grey = grey >= 96 ? grey - 32 : grey + 32;
            const auto level = static_cast<uint32_t>(grey);
            // The same grey goes into all three colour bytes: 223 (0xDF) becomes 0xDFDFDF.
            const int64_t colour = level | (level << 8) | (level << 16);
            graph->AddShade(kVerticalAxis, point[0] - hf, point[0] + hf, colour);
            graph->AddShade(kHorizontalAxis, point[1] - hi, point[1] + hi, colour);
        }
    }
    return ErrorPending() ? nullptr : graph.release();
}

}  // namespace

// Resets the intervals and levels to their defaults but not finiteSample or degreesOfFreedom,
// which the caller must set beforehand. When a key is repeated, the last one stands. After a
// refusal the fields may be partly changed.
bool EllipseOptions::Read(const OptionList& options) {
    individualIntervals = 1;
    levels = {0.95};
    for (int n = 0; n < options.count && n < OptionList::kMaxOptions; ++n) {
        const std::string option = options.items[n].c_str();
        const size_t equals = option.find('=');
        if (equals == std::string::npos) return RefuseOption(option);
        const std::string key = UpperAscii(TrimmedBlanks(option.substr(0, equals)));
        const std::string value = TrimmedBlanks(option.substr(equals + 1));
        const std::string upper = UpperAscii(value);
        if (key == "IND" || key == "I") {
            if (upper == "NONE") individualIntervals = 0;
            else if (upper == "LINE") individualIntervals = 1;
            else if (upper == "SHADE") individualIntervals = 2;
            else return RefuseOption(option);
        } else if (key == "SIZE" || key == "LEVEL") {
            // The levels are only parsed here; their range is checked in Finish, once all options
            // are read.
            levels = ReadLevels(value);
        } else if (key == "DIST") {
            if (upper == "F") finiteSample = 1;
            else if (upper == "C") finiteSample = 0;
            else return RefuseOption(option);
        } else {
            return RefuseOption(option);
        }
    }
    return Finish();
}

// Must run after the levels and the distribution are settled and before any graph is made, since
// it sorts the levels and derives the critical value.
bool EllipseOptions::Finish() {
    if (degreesOfFreedom <= 0) finiteSample = 0;
    std::sort(levels.begin(), levels.end(), std::greater<double>());
    // Both ends are excluded: a level of 1 would need an infinite critical value. Levels are
    // fractions, so 95 is refused where 0.95 passes.
    for (double level : levels)
        if (IsMissing(level) || !(level > 0 && level < 1)) {
            SetError(kErrorEllipseLevel);
            return false;
        }
    // The loop above accepts an empty list, and front() below needs at least one level.
    if (levels.empty()) {
        SetError(kErrorEllipseLevel);
        return false;
    }
    // The separate intervals use the largest level only, with two equal tails: levels of 0.5 and
    // 0.95 give p = 1.95 / 2 = 0.975, about 1.96 under the normal distribution.
    const double p = (1 + levels.front()) / 2;
    criticalValue = finiteSample ? TDistQuantile(p, degreesOfFreedom) : NormalQuantile(p);
    return true;
}

Graph* MakeConfidenceEllipseGraph(const std::string& expressions, const PackedSymMatrix& covariance,
                                  const std::string& coefficientNames, const EllipseOptions& options) {
    if (ErrorPending()) return nullptr;
    std::vector<std::string> names = SplitCoefRestrictions(expressions);
    if (names.size() > static_cast<size_t>(kMaxExpressions)) names.resize(kMaxExpressions);
    if (names.size() < 2) {
        SetError(kErrorEllipseTwoExpressions);
        return nullptr;
    }
    std::string used;
    // The text is rebuilt from the names kept, so that the parsed values match the names by
    // position.
    for (const std::string& name : names) used += (used.empty() ? "" : ",") + name;
    CoefRestrictions parsed;
    if (ParseCoefRestrictions(used, covariance, coefficientNames, 0, true, parsed) != 0 || ErrorPending()) return nullptr;
    const int count = static_cast<int>(parsed.values.size());
    // Counted again, because the pairs are formed from the parsed values and not from the texts.
    if (count < 2) {
        SetError(kErrorEllipseTwoExpressions);
        return nullptr;
    }
    // A single pair needs no enclosing graph; the second expression goes on the vertical axis and
    // the first on the horizontal.
    if (count == 2) return MakePairGraph(nullptr, parsed, names, 1, 0, options);
    auto outer = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    // Each unordered pair is drawn once, row by row: three expressions give (1,0), (2,0) and
    // (2,1), the order in which the lower triangle is laid out.
    for (int f = 1; f < count; ++f)
        for (int i = 0; i < f; ++i) {
            Graph* pair = MakePairGraph(outer.get(), parsed, names, f, i, options);
            if (!pair) return nullptr;
            outer->AddChild(pair);
        }
    Graph::ArrangeLowerTriangle(outer.get(), 0, 0, 0);
    return ErrorPending() ? nullptr : outer.release();
}

namespace {

// Each level in the "g.12" form followed by a blank.
std::string LevelsText(const std::vector<double>& levels) {
    std::string text;
    char buffer[40];
    for (double level : levels) {
        std::snprintf(buffer, sizeof buffer, "%.12g ", level);
        text += buffer;
    }
    return text;
}

// The dialog until it holds expressions: false on Cancel (no error).
bool AskForEllipse(std::string& expressions, EllipseOptions& ellipse) {
    EllipseDialogBuffer buffer;
    buffer.expressions = expressions.substr(0, 3600);
    buffer.levels = LevelsText({0.95}).substr(0, 256);
    for (;;) {
        // The dialog edits a copy. If the expressions come back blank, the copy becomes the next
        // starting point, so the other entries are kept.
        EllipseDialogBuffer answer = buffer;
        if (RunDialog("EQ_CONFIDENCE_ELLIPSE", answer) != kDialogOk || ErrorPending()) return false;
        expressions = UpperAsciiOutsideQuotes(TrimmedBlanks(answer.expressions));
        if (expressions.empty()) {
            ShowStatusText("Please specify valid coefficient expressions");
            buffer = answer;
            continue;
        }
        // The levels are not checked here: a bad one ends the command with the error from Finish
        // and does not reopen the dialog.
        ellipse.levels = ReadLevels(answer.levels);
        ellipse.individualIntervals = answer.noPlot ? 0 : answer.line ? 1 : 2;
        return true;
    }
}

}  // namespace

Graph* ShowConfidenceEllipse(Equation& eq, const OptionList& options, const std::string& typed, bool fromMenu) {
    if (ErrorPending()) return nullptr;
    if (!eq.estimated || !eq.estimates) {
        SetError(kErrorEstimatesNotValid);
        return nullptr;
    }
    const std::string names = eq.coefficientListText ? *eq.coefficientListText : std::string();
    std::string expressions = TrimmedBlanks(typed);
    // Blank text stands for all the equation's coefficients, joined by commas as the expression
    // list expects.
    if (expressions.empty()) {
        for (const std::string& name : SplitLabelWords(UpperAscii(names)))
            expressions += (expressions.empty() ? "" : ",") + name;
    }
    expressions = UpperAsciiOutsideQuotes(expressions);
    const SummaryStatList& stats = eq.estimates->statistics;
    // Observations less estimated coefficients: 100 observations and 4 coefficients leave 96.
    const double df = stats.GetStat(16) - stats.GetStat(15);
    if (IsMissing(df) || df <= 0) {
        SetError(kErrorInsufficientDegreesOfFreedom);
        return nullptr;
    }
    EllipseOptions ellipse;
    ellipse.degreesOfFreedom = static_cast<int>(df);
    // Least squares and its kin use the finite-sample F and t; estimates by
    // maximum likelihood the chi-square and normal.
    const int method = eq.coarseMethod;
    ellipse.finiteSample = method == kMethodLS || method == kMethodTSLS || method == kMethodStepwise ? 1 : 0;
    // Typed expressions or any option suppress the dialog. The menu bypasses CanShowDialog, but
    // the dialog must still be registered; otherwise Read applies the defaults.
    const bool interactive = TrimmedBlanks(typed).empty() && options.count == 0 && (fromMenu || CanShowDialog()) &&
                             HasDialog("EQ_CONFIDENCE_ELLIPSE");
    if (interactive) {
        // On Cancel, Finish is not reached and null is returned without an error; a refused level
        // also returns null, but with the error pending.
        if (!AskForEllipse(expressions, ellipse) || !ellipse.Finish()) return nullptr;
    } else if (!ellipse.Read(options)) {
        return nullptr;
    }
    SavedCoefficients saved;
    eq.UpdateCoefs(1, &saved);
    // A failure yields a null graph instead of an early return, because the saved coefficients
    // must be restored on every path after UpdateCoefs.
    Graph* graph = ErrorPending() ? nullptr : MakeConfidenceEllipseGraph(expressions, eq.estimates->covariance, names, ellipse);
    Equation::RestoreCoefs(saved);
    return graph;
}
