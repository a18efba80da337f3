// Building the component graphs: panel ranges and loadings scales, the
// score and loadings layers of each pair, and the arrangement of panels.
#include "stats/pca/biplot.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/numbers/number_values.h"
#include "core/text/current_error.h"
#include "graph/graph.h"
#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
#include "numerics/sampling/sampling_distributions.h"

namespace {

// Builds scatter graphs of component scores, of loadings lines, or of both, one panel for each
// pair of components. BuildBiplot adds the title to what BuildPanels returns; BuildPanels walks
// the pairs, finds the score ranges and the loadings scale, and has Panel draw each pair. Panel
// adds and styles the layers first and settles the axis limits afterwards, with helpers that
// change the limits in place. Through all of this NA marks a range without values, and a pending
// error ends in a null graph.
constexpr uint32_t kScatter = 0x20001;
constexpr int kLeftAxis = 0;
constexpr int kBottomAxis = 2;

// Missing values are skipped. A column with no values leaves both ends NA, which callers read as
// no range.
void ColumnRange(const RealMatrix& m, int column, double* lo, double* hi) {
    *lo = *hi = NA;
    for (int r = 0; r < m.rows; ++r) {
        const double v = m(r, column);
        if (IsNA(v)) continue;
        if (IsNA(*lo) || v < *lo) *lo = v;
        if (IsNA(*hi) || v > *hi) *hi = v;
    }
}

// The factor applied to the loadings before they are drawn over the scores. An automatic scale
// multiplies the fitted factor by axisValue; otherwise axisValue is the factor itself. Without
// scores or without loadings there is nothing to match, and the factor is 1.
double LoadingsScale(const BiplotData& data, int p, int q, double xlo, double xhi, double ylo, double yhi) {
    if (data.scores.rows == 0 || data.loadings.rows == 0) return 1;
    if (!data.automaticScale) return data.axisValue;
    return FitLoadingsScale(data, p, q, xlo, xhi, ylo, yhi) * data.axisValue;
}

// The texts beside the labelled points: the observations' own labels;
// identifiers only while the set spans fewer than 251 observations, the
// observation numbers beyond. Empty texts (dots alone) without labels.
std::shared_ptr<std::vector<std::string>> ScoreLabels(const BiplotData& data, const std::vector<bool>& labelled) {
    const size_t rows = static_cast<size_t>(data.scores.rows);
    auto texts = std::make_shared<std::vector<std::string>>(rows);
    // A label list of another length cannot be matched to the rows, so the points then stay
    // without text.
    if (data.observationLabels.size() != rows) return texts;
    // Rows map to page observations where a map is given; a row beyond its end stands for itself.
    const auto rowOf = [&data](size_t r) {
        return r < data.observationRows.size() ? data.observationRows[r] : static_cast<int>(r);
    };
    int first = -1, last = -1;
    for (size_t r = 0; r < rows; ++r) {
        if (!labelled[r]) continue;
        if (first < 0) first = rowOf(r);
        first = std::min(first, rowOf(r));
        last = std::max(last, rowOf(r));
    }
    // The span runs from the lowest to the highest labelled observation and is not the number of
    // labels: two labelled points at 0 and 250 span 251 and already switch to numbers, shown from
    // 1.
    const bool numbers = data.identifierLabels && last - first + 1 >= 251;
    for (size_t r = 0; r < rows; ++r)
        if (labelled[r]) (*texts)[r] = numbers ? std::to_string(rowOf(r) + 1) : data.observationLabels[r];
    return texts;
}

// The loadings lines' texts: the variable's name (or "C" and its number)
// at the end of its line, nothing at the origin and the break.
std::shared_ptr<std::vector<std::string>> LoadingLabels(const BiplotData& data) {
    // Variable v owns points 3v to 3v + 2, the same layout that Panel gives the loadings layer.
    // Variable 2 therefore has its name at point 7. A change to one layout must be made in the
    // other.
    const int variables = data.loadings.rows;
    auto texts = std::make_shared<std::vector<std::string>>(static_cast<size_t>(3 * variables));
    for (int v = 0; v < variables; ++v)
        (*texts)[static_cast<size_t>(3 * v + 1)] = v < static_cast<int>(data.names.size())
                                                      ? data.names[static_cast<size_t>(v)]
                                                      : "C" + std::to_string(v + 1);
    return texts;
}

// The element that draws a layer of (x, y): its y series'.
GraphElementStyle* DrawnElement(Graph& panel, const GraphLayer& layer) {
    return panel.GetAttributes()->GetElement(layer.firstSeriesIndex + 1, 1);
}

// One panel of the pair (p, q) with the scale and the score ranges.
Graph* Panel(const BiplotData& data, int p, int q, double scale, double xlo, double xhi, double ylo, double yhi) {
    // The unique_ptr frees the half-built panel on each early return; only the last line hands it
    // to the caller.
    auto panel = std::make_unique<Graph>(kScatter, 0, nullptr);
    std::vector<std::vector<double>> keep;
    // Per layer: its point texts and its symbol (13 labelled, 0 not).
    struct LayerLook {
        std::shared_ptr<std::vector<std::string>> labels;
        int symbol;
        bool loadings;
    };
    // Runs parallel to the panel's layers, and the styling loop below pairs them by index. Each
    // added layer therefore needs its entry, pushed in the same order.
    std::vector<LayerLook> looks;
    if (data.scores.rows > 0) {
        // The labelled points (outliers, or all) and the others, each a
        // layer of its own; a point outside a layer's set is missing there.
        const int rows = data.scores.rows;
        // Choice 1 labels all rows and choice 0 only the outliers; with other values no row is
        // labelled and the points all land in the second set.
        std::vector<bool> labelled(static_cast<size_t>(rows), data.labelChoice == 1);
        if (data.labelChoice == 0)
            labelled = MarkScoreOutliers(data.scores, p, q, data.scoreWeights, data.outlierProbability);
        for (int set = 0; set < 2; ++set) {
            std::vector<double> x(static_cast<size_t>(rows), NA), y(static_cast<size_t>(rows), NA);
            bool any = false;
            for (int r = 0; r < rows; ++r) {
                // Set 0 takes the labelled rows and set 1 the rest. The rows passed over stay NA,
                // so both layers keep the full length and a point's index is still its row, as
                // ScoreLabels expects.
                if (labelled[static_cast<size_t>(r)] != (set == 0)) continue;
                x[static_cast<size_t>(r)] = data.scores(r, p);
                y[static_cast<size_t>(r)] = data.scores(r, q);
                any = true;
            }
            // A set without points adds neither a layer nor a look, which keeps the two lists in
            // step.
            if (!any) continue;
            keep.push_back(std::move(x));
            keep.push_back(std::move(y));
            const size_t last = keep.size();
            if (!panel->AddDataLayers(kScatter, 0, {keep[last - 2].data(), keep[last - 1].data()}, rows, nullptr))
                return nullptr;
            looks.push_back({set == 0 ? ScoreLabels(data, labelled) : nullptr, set == 0 ? 13 : 0, false});
        }
    }
    if (data.loadings.rows > 0) {
        // Each variable a line from the origin to its scaled loadings,
        // broken by a missing row.
        const int rows = 3 * data.loadings.rows;
        std::vector<double> x(static_cast<size_t>(rows), NA), y(static_cast<size_t>(rows), NA);
        for (int v = 0; v < data.loadings.rows; ++v) {
            x[static_cast<size_t>(3 * v)] = y[static_cast<size_t>(3 * v)] = 0;
            x[static_cast<size_t>(3 * v + 1)] = scale * data.loadings(v, p);
            y[static_cast<size_t>(3 * v + 1)] = scale * data.loadings(v, q);
        }
        if (!panel->AddDataLayers(kScatter, 0, {x.data(), y.data()}, rows, nullptr)) return nullptr;
        looks.push_back({LoadingLabels(data), 13, true});
        // The ranges hold the scaled loadings and the origin.
        double lo = 0, hi = 0;
        ColumnRange(data.loadings, p, &lo, &hi);
        // A missing score range counts as 0, so loadings alone still get limits. With scale 2,
        // loadings from -0.3 to 0.8 and scores from 0 to 1, the range becomes -0.6 to 1.6.
        xlo = std::min(IsNA(xlo) ? 0.0 : xlo, std::min(0.0, scale * lo));
        xhi = std::max(IsNA(xhi) ? 0.0 : xhi, std::max(0.0, scale * hi));
        ColumnRange(data.loadings, q, &lo, &hi);
        ylo = std::min(IsNA(ylo) ? 0.0 : ylo, std::min(0.0, scale * lo));
        yhi = std::max(IsNA(yhi) ? 0.0 : yhi, std::max(0.0, scale * hi));
    }
    // The layers are all added by now, and the styling below reaches their elements through the
    // prepared layers.
    panel->PrepareLayers();
    // Scores in the colour of the first default element, as dots with
    // their texts (labelled) or circles; loadings lines in the second's
    // colour beside scores (the first's alone) with the first's line
    // pattern, their ends carrying the variables' names.
    GrAttributes& defaults = GlobalGraphDefaults();
    const GraphElementStyle first = *defaults.GetElement(0, 1);
    const GraphElementStyle second = *defaults.GetElement(1, 1);
    const bool withScores = data.scores.rows > 0;
    for (int layer = 0; layer < panel->LayerCount() && layer < static_cast<int>(looks.size()); ++layer) {
        GraphLayer* drawn = panel->GetLayer(layer);
        GraphElementStyle* style = DrawnElement(*panel, *drawn);
        const LayerLook& look = looks[static_cast<size_t>(layer)];
        // Loadings take the second default only beside scores, so that the two kinds can be told
        // apart.
        const GraphElementStyle& source = look.loadings && withScores ? second : first;
        style->color = source.color;
        style->lineWidth = source.lineWidth;
        style->symbolSize = source.symbolSize;
        style->symbol = static_cast<uint8_t>(look.symbol);
        if (look.loadings) style->linePattern = static_cast<uint8_t>(first.linePattern & 0x7F);
        if (look.labels) drawn->rangeLabels = look.labels;
    }
    if (data.centre) {
        // One half-width serves both axes, which puts the origin in the middle. For x from -1 to 2
        // and y from -3 to 1 the largest distance is 3, and both axes run from -3 to 3.
        const double m = std::max(std::fabs(std::min(xlo, ylo)), std::fabs(std::max(xhi, yhi)));
        xlo = ylo = -m;
        xhi = yhi = m;
    }
    // Positions count from 0 but the default names from 1: position 0 without a label is
    // "Component 1".
    auto label = [&data](int position) {
        return position < static_cast<int>(data.labels.size()) ? data.labels[static_cast<size_t>(position)]
                                                               : "Component " + std::to_string(position + 1);
    };
    // The two columns' elements named after the components, marked as
    // named so that copied attributes keep the names.
    if (panel->GetAttributes()->ElementCount() >= 2)
        for (int e = 0; e < 2; ++e) {
            GraphElementStyle* style = panel->GetAttributes()->GetElement(e, 0);
            style->name = label(e == 0 ? p : q);
            style->nameState = 1;
        }
    // Equal data units on both axes, margins, and equal units again.
    const GrAttributes& attributes = *panel->GetAttributes();
    // Without a frame height the panel is taken as square, which avoids a division by zero.
    const double frameRatio = attributes.frameHeight > 0
                                  ? static_cast<double>(attributes.frameWidth) / attributes.frameHeight
                                  : 1.0;
    EqualizeAspect(&xlo, &xhi, &ylo, &yhi, frameRatio);
    // Each axis holds about one label per inch of its length, as the
    // graph's tick chooser counts them. A direction with an indent keeps
    // its data off the frame already: no margins there.
    const auto limits = [&attributes](double* lo, double* hi, int axis, int indent, double inches) {
        PadAxisRange(lo, hi, indent != 0 ? 0.0 : 1.0);
        NiceRange(lo, hi, inches);
        if (attributes.axes[static_cast<size_t>(axis)].rangeOption & kAxisRangeEndGaps) AddEndGaps(lo, hi, inches);
    };
    // Frame sizes are divided by 100 to give the label capacity: a width of 400 has room for about
    // 4.
    limits(&xlo, &xhi, kBottomAxis, attributes.horizontalIndent, attributes.frameWidth / 100.0);
    limits(&ylo, &yhi, kLeftAxis, attributes.verticalIndent, attributes.frameHeight / 100.0);
    // Padding and rounding stretch each axis by its own amount and so upset the equal units. The
    // axis widened here may end on limits that are no longer round.
    EqualizeAspect(&xlo, &xhi, &ylo, &yhi, frameRatio);
    panel->SetAxisRange(kBottomAxis, 2, xlo, xhi);
    panel->SetAxisRange(kLeftAxis, 2, ylo, yhi);
    if (ErrorPending()) return nullptr;
    return panel.release();
}

// The panel or the multiple graph of panels, untitled.
Graph* BuildPanels(const BiplotData& data, int positions, int arrangement);

}  // namespace

// Arrangement 6 sets the first component against each other one, 7 takes neighbours two by two,
// and the rest take all pairs. For m = 5 that makes 4, 2 and 10.
int BiplotPairCount(int arrangement, int m) {
    if (m < 2) return 0;
    switch (arrangement) {
    case 6: return m - 1;
    case 7: return m / 2;
    default: return m * (m - 1) / 2;
    }
}

// Turns a pair's number, from 0 to BiplotPairCount - 1, into its two component positions. The
// number is not checked against that count, so the same arrangement must be used for both calls.
void BiplotPairAt(int pair, int arrangement, int* first, int* second) {
    if (arrangement == 6) {
        *first = 0;
        *second = pair + 1;
    } else if (arrangement == 7) {
        *first = 2 * pair;
        *second = 2 * pair + 1;
    } else {
        // (0,1), (0,2), (1,2), (0,3), ...: ordered by the second, then the first.
        int q = 1;
        // Each second position q has q partners before it, and the loop takes off whole groups.
        // Pair 4 goes 4 - 1 = 3, 3 - 2 = 1, and stops at q = 3, giving (1,3).
        while (pair >= q) {
            pair -= q;
            ++q;
        }
        *first = pair;
        *second = q;
    }
}

// Finds the factor that brings the longest loadings line to the distance of the farthest corner of
// the score range, plus 5 percent. With scores reaching 3 and 4 the distance is 5; a longest line
// of 0.5 gives 10, and the result is 10.5. Without a complete score range it is 1.
double FitLoadingsScale(const BiplotData& data, int p, int q, double xlo, double xhi, double ylo, double yhi) {
    if (IsNA(xlo) || IsNA(xhi) || IsNA(ylo) || IsNA(yhi)) return 1;
    const double x = std::max(std::fabs(xlo), std::fabs(xhi)), y = std::max(std::fabs(ylo), std::fabs(yhi));
    const double radius = std::sqrt(x * x + y * y);
    double factor = NA;
    for (int v = 0; v < data.loadings.rows; ++v) {
        const double length = std::hypot(data.loadings(v, p), data.loadings(v, q));
        // The smallest ratio belongs to the longest line. Lines of length zero are passed over,
        // since they would divide by zero.
        if (length > 0 && (IsNA(factor) || radius / length < factor)) factor = radius / length;
    }
    return (IsNA(factor) ? 1.0 : factor) * 1.05;
}

// Makes a data unit equally long on both axes by widening the direction that has too little range,
// about its centre, so that no data is cut off. Spans of 10 and 2 in a square frame give c = 5,
// and the y range grows to 10.
void EqualizeAspect(double* xlo, double* xhi, double* ylo, double* yhi, double frameRatio) {
    const double dx = *xhi - *xlo, dy = *yhi - *ylo;
    // A flat range or a frame without a usable ratio has no scale to match, and the limits stay as
    // they are.
    if (!(dx != 0 && dy != 0) || !(frameRatio > 0)) return;
    const double c = (dx / dy) / frameRatio;
    if (c > 1) {
        const double centre = (*ylo + *yhi) / 2;
        *ylo = centre - dy * c / 2;
        *yhi = centre + dy * c / 2;
    } else if (c < 1) {
        const double centre = (*xlo + *xhi) / 2;
        *xlo = centre - dx / c / 2;
        *xhi = centre + dx / c / 2;
    }
}

void PadAxisRange(double* lo, double* hi, double marginFactor) {
    if (IsNA(*lo) || IsNA(*hi)) return;
    // A range that is flat relative to its size would leave no axis to draw, so it is opened
    // around its value whatever the margin: 10 becomes 9.5 to 10.5, -10 becomes -10.5 to -9.5, and
    // 0 becomes -1 to 1.
    if (std::fabs(*hi - *lo) <= std::fabs(*lo) * 1e-8) {
        if (*hi == 0) {
            *lo = -1;
            *hi = 1;
        } else {
            *lo = *hi > 0 ? 0.95 * *hi : 1.05 * *hi;
            *hi = 2 * *hi - *lo;
        }
        return;
    }
    // At factor 1 the margin is 0.8 percent of the range: 10 to 110 becomes 9.2 to 110.8.
    const double pad = 0.008 * (*hi - *lo) * marginFactor;
    // A range that starts at 0 or above and ends at or just under 1 or 100 is not pushed past that
    // value. From 0.2 to 0.999 the pad of 0.0064 would pass 1, so the upper end stays.
    const bool crossesOne = *hi <= 1 && *hi + pad >= 1, crossesHundred = *hi <= 100 && *hi + pad >= 100;
    // The margin must not carry an end across zero. An upper end that would cross stays where it
    // is, while a lower end that would cross is set to 0: 0.001 to 1 starts at 0.
    if (!((crossesOne || crossesHundred) && *lo >= 0) && *hi * (*hi + pad) > 0) *hi += pad;
    *lo = *lo * (*lo - pad) > 0 ? *lo - pad : 0.0;
}

// Widens each end by a twentieth of one label's share of the range. A range of 100 with capacity 5
// gains 1 at each end.
void AddEndGaps(double* lo, double* hi, double capacity) {
    if (IsNA(*lo) || IsNA(*hi) || !(capacity > 0)) return;
    const double gap = 0.05 / capacity * (*hi - *lo);
    *lo -= gap;
    *hi += gap;
}

// Moves both limits outward to multiples of a round step. It first finds the power of ten whose
// units suit the capacity, then multiplies it by 1, 2, 2.5, 4 or 5. From 0.3 to 7.2 with capacity
// 4, n rises to 1, where there are about 17 units per label; at n = 0 there are 2, so the step is
// 1 and the range 0 to 8.
void NiceRange(double* lo, double* hi, double capacity) {
    // Limits that are missing, equal or reversed are left alone, as is an axis without capacity.
    if (IsNA(*lo) || IsNA(*hi) || !(*hi > *lo) || !(capacity > 0)) return;
    // Past 10^20 the powers of ten are applied to values scaled by 1e-20,
    // so that the products stay finite.
    double scale = 1;
    while (std::max(std::fabs(*lo), std::fabs(*hi)) * scale > 1e20 && scale > 1e-300) scale *= 1e-20;
    while (std::max(std::fabs(*lo), std::fabs(*hi)) * scale < 1e-20 && scale < 1e300) scale *= 1e20;
    const double l = *lo * scale, h = *hi * scale;
    int n = 0;
    while ((h - l) * std::pow(10.0, n) < 4 * capacity && n < 400) ++n;
    // Units of 10^-n between the rounded limits, for each label the axis can hold.
    const auto labels = [&]() {
        const double g = std::pow(10.0, n);
        return (std::ceil(h * g) - std::floor(l * g)) / capacity;
    };
    double a = labels();
    // More than 12 units per label is too fine, so the unit grows tenfold. n may go below zero,
    // which gives units of 10, 100 and so on.
    while (a > 12 && n > -400) {
        --n;
        a = labels();
    }
    const double unit = std::pow(10.0, -n);
    // How far the snapped limits overshoot the data at both ends together. Between 1 and 9 a step
    // of 5 overshoots by 1 + 1 = 2 and a step of 4 by 1 + 3 = 4.
    const auto slack = [&](double step) { return (l - step * std::floor(l / step)) + (step * std::ceil(h / step) - h); };
    double multiplier;
    if (a > 5.5) {
        const double five = slack(5 * unit), four = slack(4 * unit);
        // A step that wastes over twice as much as the other loses; otherwise the count decides, 5
        // above 8 and 4 up to 8. For 1 to 9 with capacity 1, neither waste is over twice the other
        // and a is 8, so the step is 4 and the range 0 to 12.
        multiplier = (four > 2 * five || (!(five > 2 * four) && a > 8)) ? 5 : 4;
    } else {
        multiplier = a > 3 ? 2 : 1;
    }
    // Keeps the labels from getting too sparse: a = 6 with multiplier 5 gives 1.2, so the
    // multiplier drops to 2.5.
    if (a / multiplier < 1.35 && multiplier > 1) multiplier /= 2;
    const double step = multiplier * unit;
    *lo = std::floor(l / step) * step / scale;
    *hi = std::ceil(h / step) * step / scale;
}

// Marks the rows whose weighted squared distance from the origin exceeds the chi-square quantile
// with 2 degrees of freedom, one for each component. At probability 0.05 the threshold is about
// 5.99, so with weights of 1 a row at (2, 2) has distance 8 and is marked.
std::vector<bool> MarkScoreOutliers(const RealMatrix& scores, int p, int q, const std::vector<double>& weights,
                                    double probability) {
    std::vector<bool> outliers(static_cast<size_t>(scores.rows), false);
    // Without a probability, or with weights that do not reach both components, no row is marked.
    if (IsNA(probability) || static_cast<int>(weights.size()) <= std::max(p, q)) return outliers;
    const double threshold = ChiSquareQuantile(1 - probability, 2);
    for (int r = 0; r < scores.rows; ++r) {
        const double sp = scores(r, p), sq = scores(r, q);
        // A row with either score missing has no distance and stays unmarked.
        if (IsNA(sp) || IsNA(sq)) continue;
        const double distance = weights[static_cast<size_t>(p)] * sp * sp + weights[static_cast<size_t>(q)] * sq * sq;
        outliers[static_cast<size_t>(r)] = distance > threshold;
    }
    return outliers;
}

// Kind 2 names the loadings, 3 the scores and the rest the biplot. Scaling 1 with the sample size
// adjustment and kind 2 gives "Loadings (Normalized Scores)"; under scaling 0 the adjustment has
// no effect on the wording.
std::string ComponentGraphTitle(int kind, int scaling, bool sampleSizeAdjustment, double weight) {
    const std::string p = scaling != 0 && sampleSizeAdjustment ? "Normalized " : "Orthonormal ";
    const bool loadings = kind == 2, scores = kind == 3;
    switch (scaling) {
    case 0: return loadings ? p + "Loadings" : scores ? "Scores (" + p + "Loadings)" : p + "Loadings Biplot";
    case 1: return loadings ? "Loadings (" + p + "Scores)" : scores ? p + "Scores" : p + "Scores Biplot";
    case 2:
        return std::string("Symmetrically Weighted ") + (loadings ? "loadings" : scores ? "scores" : "Biplot");
    default: {
        const std::string w = FormatValue(weight, "g.12").c_str();
        return std::string(loadings ? "Loadings" : scores ? "Scores" : "Biplot") + " (Loading Weight=" + w + ")";
    }
    }
}

// The caller owns the result. The error check comes after the title, so an error raised while
// adding it also frees the graph and returns null.
Graph* BuildBiplot(const BiplotData& data, int positions, int arrangement) {
    Graph* built = BuildPanels(data, positions, arrangement);
    if (built && !data.title.empty()) built->AddText(data.title.c_str(), 0, 1);
    if (ErrorPending()) {
        delete built;
        return nullptr;
    }
    return built;
}

namespace {

Graph* BuildPanels(const BiplotData& data, int positions, int arrangement) {
    if (ErrorPending()) return nullptr;
    const int pairs = BiplotPairCount(arrangement, positions);
    // More than one panel needs at least two pairs: three components are enough for most
    // arrangements, but neighbours two by two need four.
    const bool multiple = (arrangement != 7 && positions > 2) || positions > 3;
    auto rangeOf = [&data](int position, double* lo, double* hi) {
        // Without scores the range stays NA, and Panel takes its limits from the loadings alone.
        if (data.scores.rows > 0) ColumnRange(data.scores, position, lo, hi);
        else *lo = *hi = NA;
    };
    if (!multiple || pairs <= 1) {
        // Fewer than two components give an empty graph, not a null one.
        if (pairs == 0) return new Graph(kScatter, 0, nullptr);
        double xlo, xhi, ylo, yhi;
        rangeOf(0, &xlo, &xhi);
        rangeOf(1, &ylo, &yhi);
        return Panel(data, 0, 1, LoadingsScale(data, 0, 1, xlo, xhi, ylo, yhi), xlo, xhi, ylo, yhi);
    }
    auto graph = std::make_unique<Graph>(0, kLayerFlagMultiple, nullptr);
    // The lower triangle shares one score range and one loadings scale.
    double lo = NA, hi = NA, common = 1;
    if (arrangement == 9) {
        for (int position = 0; position < positions; ++position) {
            double a, b;
            rangeOf(position, &a, &b);
            // Each end is taken from all components together, so that panels in the same row or
            // column can be compared.
            if (!IsNA(a) && (IsNA(lo) || a < lo)) lo = a;
            if (!IsNA(b) && (IsNA(hi) || b > hi)) hi = b;
        }
        bool unset = true;
        for (int i = 0; i < pairs; ++i) {
            int p, q;
            BiplotPairAt(i, arrangement, &p, &q);
            const double c = LoadingsScale(data, p, q, lo, hi, lo, hi);
            // When the scales all exceed 1 the smallest is kept, and when none does the largest: 3
            // and 2 give 2, 0.5 and 0.8 give 0.8.
            if (unset) common = c;
            else common = c <= 1 ? std::max(c, common) : std::min(c, common);
            unset = false;
        }
    }
    for (int i = 0; i < pairs; ++i) {
        int p, q;
        BiplotPairAt(i, arrangement, &p, &q);
        // Starts from the shared range and scale; arrangements other than 9 replace them with the
        // pair's own.
        double xlo = lo, xhi = hi, ylo = lo, yhi = hi, scale = common;
        if (arrangement != 9) {
            rangeOf(p, &xlo, &xhi);
            rangeOf(q, &ylo, &yhi);
            scale = LoadingsScale(data, p, q, xlo, xhi, ylo, yhi);
        }
        Graph* panel = Panel(data, p, q, scale, xlo, xhi, ylo, yhi);
        if (!panel) return nullptr;
        graph->AddChild(panel);
    }
    Graph::ArrangeMultiple(graph.get(), -1);
    if (ErrorPending()) return nullptr;
    return graph.release();
}

}  // namespace
