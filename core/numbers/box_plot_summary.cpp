// Box-plot statistics of a set of values: quantiles by the chosen definition, fences and the outliers beyond them.
#include "core/numbers/box_plot_summary.h"

#include <cfloat>
#include <cmath>

#include "core/numbers/na.h"
#include "core/numbers/sorting.h"
#include "core/text/current_error.h"

// Turns a set of values into the figures of a box plot. ComputeBoxStats first resets the box,
// because its later returns rely on the NA values set here, then drops NA input, takes count, mean
// and range, gets the quartiles from a scratch copy and sorts the values against fences built from
// them. BoxPlotSummariesOfColumns gathers the marked rows of each column in one reused buffer and
// passes them through the same computation.
void BPStruct::Clear() {
    mean = median = firstQuartile = thirdQuartile = NA;
    upperAdjacent = lowerAdjacent = NA;
    upperNotch = lowerNotch = maximum = minimum = NA;
    lowestShown = highestShown = NA;
    count = 0;
    nearOutliers.clear();
    farOutliers.clear();
    valid = 1;
}

void ComputeBoxStats(BPStruct* out, const double* values, int n, const BoxStatOptions& options, const char* label) {
    out->Clear();
    if (label) out->label = label;
    std::vector<double> kept;
    kept.reserve(static_cast<size_t>(n > 0 ? n : 0));
    double sum = 0;
    for (int i = 0; i < n; ++i) {
        if (IsNA(values[i])) continue;
        kept.push_back(values[i]);
        sum += values[i];
    }
    // With nothing but NA input the box stays as cleared apart from its label, and the mean below
    // is not divided by zero.
    if (kept.empty()) return;
    const int count = static_cast<int>(kept.size());
    out->count = count;
    out->mean = sum / count;
    double low = kept[0], high = kept[0];
    for (double v : kept) {
        if (v < low) low = v;
        if (v > high) high = v;
    }
    out->minimum = low;
    out->maximum = high;

    // The quantiles reorder their copy; the outliers below read the values in order.
    std::vector<double> scratch(kept);
    static const double kProbabilities[3] = {0.25, 0.5, 0.75};
    double quartiles[3];
    QuantilesOfDoubles(3, quartiles, 1, count, scratch.data(), kProbabilities, options.quantileMethod, false);
    // Checked before the quartiles are used. Clearing also wipes the count, mean and range stored
    // above, so an interrupted box keeps none of its figures.
    if (PumpMessages()) {
        out->Clear();
        return;
    }
    out->firstQuartile = quartiles[0];
    out->median = quartiles[1];
    out->thirdQuartile = quartiles[2];
    const double iqr = out->thirdQuartile - out->firstQuartile;
    const double root = std::sqrt(static_cast<double>(count));
    if (!IsNA(iqr) && root > 0) {
        // With 25 values and an IQR of 10 this is 10 / 5 * 1.57 = 3.14 on either side of the
        // median.
        const double half = iqr / root * 1.57;
        out->upperNotch = out->median + half;
        out->lowerNotch = out->median - half;
    }
    // Without quartiles there are no fences, so the adjacent and shown values stay NA while count,
    // mean, minimum and maximum remain.
    if (IsNA(iqr)) return;

    // Quartiles of 10 and 20 put the upper fences at 35 and 50 and the lower ones at -5 and -20,
    // so 40 is a near outlier and 60 a far one.
    const double upperOuter = out->thirdQuartile + 3 * iqr;
    const double upperInner = out->thirdQuartile + 1.5 * iqr;
    const double lowerInner = out->firstQuartile - 1.5 * iqr;
    const double lowerOuter = out->firstQuartile - 3 * iqr;
    if (options.outliers) {
        // This pass uses the same tests as the one below, so each list is allocated once at its
        // final size.
        size_t nearCount = 0, farCount = 0;
        for (double x : kept) {
            if (x > upperOuter || x < lowerOuter) ++farCount;
            else if (x > upperInner || x < lowerInner) ++nearCount;
        }
        out->nearOutliers.reserve(nearCount);
        out->farOutliers.reserve(farCount);
    }
    // These starting values lose every comparison at the end, so the adjacent values are shown
    // when no near outlier was kept.
    double highestNear = -DBL_MAX, lowestNear = DBL_MAX;
    double upperAdjacent = NA, lowerAdjacent = NA;
    // Each value goes through both the upper and the lower chain. A high outlier can therefore
    // stand as the lower adjacent value for a while, until a smaller value inside the fence
    // replaces it.
    for (double x : kept) {
        if (x > upperOuter) {
            if (options.outliers) out->farOutliers.push_back(x);
        } else if (x > upperInner) {
            if (options.outliers) {
                out->nearOutliers.push_back(x);
                if (x > highestNear) highestNear = x;
            }
        } else if (IsNA(upperAdjacent) || x > upperAdjacent) {
            upperAdjacent = x;
        }
        if (x < lowerOuter) {
            if (options.outliers) out->farOutliers.push_back(x);
        } else if (x < lowerInner) {
            if (options.outliers) {
                out->nearOutliers.push_back(x);
                if (x < lowestNear) lowestNear = x;
            }
        } else if (IsNA(lowerAdjacent) || x < lowerAdjacent) {
            lowerAdjacent = x;
        }
    }
    out->upperAdjacent = upperAdjacent;
    out->lowerAdjacent = lowerAdjacent;
    // Far outliers do not widen the shown range: with an upper adjacent value of 30, a near
    // outlier of 40 and a far one of 60, the highest shown is 40.
    out->lowestShown = IsNA(lowerAdjacent) || lowestNear < lowerAdjacent ? lowestNear : lowerAdjacent;
    out->highestShown = IsNA(upperAdjacent) || highestNear > upperAdjacent ? highestNear : upperAdjacent;
}

void BoxPlotSummariesOfColumns(std::vector<BPStruct>* list, const std::vector<const double*>& columns, int n,
                               const uint8_t* included, const BoxStatOptions& options,
                               const std::vector<std::string>* labels) {
    if (ErrorPending()) return;
    std::vector<double> values;
    values.reserve(static_cast<size_t>(n > 0 ? n : 0));
    for (size_t c = 0; c < columns.size(); ++c) {
        values.clear();
        for (int i = 0; i < n; ++i)
            if (!included || included[i]) values.push_back(columns[c][i]);
        const std::string label =
            labels && c < labels->size() ? (*labels)[c] : "C(" + std::to_string(c) + ")";
        list->emplace_back();
        ComputeBoxStats(&list->back(), values.data(), static_cast<int>(values.size()), options, label.c_str());
        // A failure in one column leaves that box empty; the next one follows.
        if (ErrorPending() && ErrorCode() != 1) ClearError();
        // Code 1 is the one error not cleared above. The box of this column is already in the list
        // then, and later columns get none.
        if (ErrorPending()) return;
    }
}
