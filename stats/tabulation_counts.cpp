// Cell counts, percentages, expected counts and independence tests of a
// tabulation.
#include "stats/tabulation_counts.h"

#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "numerics/sampling/test_statistic_probabilities.h"

// Derives percentages, cumulative values, expected counts and independence tests from one table of
// counts, read from the classifier once in the constructor. Margins are stored beside the cells,
// so a percentage finds its base in the same table through a mask in which 1 keeps a dimension and
// 0 collapses it. IndependenceTests walks the layers and cells by margin strides and fills one
// LayerTest for each layer, whose methods turn the sums into probabilities and measures of
// association. The classifier is held by reference and must outlive the counts.
int MutualIndependenceDegrees(const std::vector<int>& nonEmpty) {
    int64_t product = 1, sum = 0;
    for (int k : nonEmpty) {
        product *= k;
        sum += k - 1;
    }
    // For 3 and 4 categories this is 12 - 5 - 1 = 6, the same as 2 * 3; for 2, 2 and 2 it is 8 - 3
    // - 1 = 4. A dimension without filled categories makes the product 0 and the result negative,
    // hence the floor.
    const int64_t df = product - sum - 1;
    return df < 0 ? 0 : static_cast<int>(df);
}

double LayerTest::PearsonProbability() const {
    return degreesOfFreedom < 1 ? NA : ChiSquareProb(pearson, degreesOfFreedom);
}

double LayerTest::LikelihoodRatioProbability() const {
    return degreesOfFreedom < 1 ? NA : ChiSquareProb(likelihoodRatio, degreesOfFreedom);
}

double LayerTest::Phi() const {
    if (observations < 1 || degreesOfFreedom < 1 || IsNA(pearson)) return NA;
    // A Pearson statistic of 10 from 40 observations gives sqrt(0.25) = 0.5.
    return std::sqrt(pearson / static_cast<double>(observations));
}

double LayerTest::CramersV() const {
    // The divisor holds minimumCategories - 1, so fewer than two categories would make it zero or
    // negative. With exactly two the result equals Phi.
    if (minimumCategories < 2 || observations < 1 || degreesOfFreedom < 1 || IsNA(pearson)) return NA;
    return std::sqrt(pearson / (static_cast<double>(observations) * (minimumCategories - 1)));
}

double LayerTest::ContingencyCoefficient() const {
    const double denominator = static_cast<double>(observations) + pearson;
    // The negated comparison also refuses a NaN denominator.
    if (IsNA(pearson) || IsNA(denominator) || !(denominator > 0) || degreesOfFreedom < 1) return NA;
    return std::sqrt(pearson / denominator);
}

TabulationCounts::TabulationCounts(const Classifier& classifier) : classifier_(classifier) {
    classifier.CountTableWithMargins(counts_);
    // The last position has all dimensions at their margin, so it holds the grand total.
    total_ = counts_.empty() ? 0 : counts_.back();
}

void TabulationCounts::OverallPercent(std::vector<double>& out) const {
    out.assign(counts_.size(), NA);
    if (total_ == 0) return;
    for (size_t p = 0; p < counts_.size(); ++p) out[p] = counts_[p] * 100.0 / static_cast<double>(total_);
}

void TabulationCounts::PercentOfCollapsed(std::vector<double>& out, const DimensionMask& kept) const {
    out.assign(counts_.size(), NA);
    for (int p = 0; p < static_cast<int>(counts_.size()); ++p) {
        // The base is the count at p's position with the collapsed dimensions moved to their
        // margin. A margin position thus finds its own base and shows 100 when that is not empty.
        const int64_t base = counts_[classifier_.CollapseMarginIndex(kept, p)];
        if (base >= 1) out[p] = counts_[p] * 100.0 / static_cast<double>(base);
    }
}

namespace {

DimensionMask AllBut(int dimensions, int a, int b) {
    DimensionMask mask(static_cast<size_t>(dimensions), 1);
    // An index of -1 or beyond the last dimension is skipped, which lets a table of one dimension
    // use the same calls.
    if (a >= 0 && a < dimensions) mask[a] = 0;
    if (b >= 0 && b < dimensions) mask[b] = 0;
    return mask;
}

}  // namespace

void TabulationCounts::TablePercent(std::vector<double>& out) const {
    PercentOfCollapsed(out, AllBut(classifier_.DimensionCount(), 0, 1));
}

void TabulationCounts::RowPercent(std::vector<double>& out) const {
    // Collapsing the columns leaves the row total within the layer: cells of 30 and 10 give 75 and
    // 25.
    PercentOfCollapsed(out, AllBut(classifier_.DimensionCount(), 1, -1));
}

void TabulationCounts::ColumnPercent(std::vector<double>& out) const {
    PercentOfCollapsed(out, AllBut(classifier_.DimensionCount(), 0, -1));
}

void TabulationCounts::CumulativeCounts(std::vector<double>& out) const {
    const int m = static_cast<int>(counts_.size());
    out.assign(counts_.size(), NA);
    if (m == 0) return;
    double running = 0;
    // The last position is the margin and stays out of the running sum: counts 2, 3, 5 with total
    // 10 give 2, 5, 10 and then 10.
    for (int i = 0; i + 1 < m; ++i) {
        running += static_cast<double>(counts_[i]);
        out[i] = running;
    }
    out[m - 1] = static_cast<double>(counts_[m - 1]);
}

void TabulationCounts::CumulativePercent(std::vector<double>& out) const {
    CumulativeCounts(out);
    const double total = counts_.empty() ? 0 : static_cast<double>(counts_.back());
    for (double& x : out) x = total > 0 ? x / total * 100.0 : NA;
}

DimensionMask TabulationCounts::KeepNothing() const {
    return DimensionMask(static_cast<size_t>(classifier_.DimensionCount()), 0);
}

DimensionMask TabulationCounts::KeepLayers() const {
    DimensionMask mask(static_cast<size_t>(classifier_.DimensionCount()), 1);
    // With one or two dimensions nothing is kept, and the mask equals that of KeepNothing.
    for (int d = 0; d < 2 && d < classifier_.DimensionCount(); ++d) mask[d] = 0;
    return mask;
}

const std::vector<double>& TabulationCounts::OverallExpected() {
    // The flag marks the work as done, so later calls return the same stored vector.
    if (!overallDone_) classifier_.ExpectedCounts(overallExpected_, KeepNothing());
    overallDone_ = true;
    return overallExpected_;
}

const std::vector<double>& TabulationCounts::TableExpected() {
    if (!tableDone_) classifier_.ExpectedCounts(tableExpected_, KeepLayers());
    tableDone_ = true;
    return tableExpected_;
}

std::vector<LayerTest> TabulationCounts::IndependenceTests(const DimensionMask& kept) const {
    const Classifier& c = classifier_;
    const int k = c.DimensionCount();
    std::vector<double> expected;
    c.ExpectedCounts(expected, kept);
    std::vector<int> keptDims, freeDims;
    // Dimensions beyond the end of the mask count as free.
    for (int d = 0; d < k; ++d) (d < static_cast<int>(kept.size()) && kept[d] == 1 ? keptDims : freeDims).push_back(d);
    int64_t layers = 1, freeCells = 1;
    // The extra position for each kept dimension is its margin: 3 categories give 4 layers, the
    // last over all three.
    for (int d : keptDims) layers *= c.CategoryCount(d) + 1;
    for (int d : freeDims) freeCells *= c.CategoryCount(d);
    // The position of every free dimension at its margin, added to a
    // layer's base for the one-way counts of a free dimension.
    std::vector<LayerTest> tests(static_cast<size_t>(layers));
    for (int64_t layer = 0; layer < layers; ++layer) {
        int base = 0;
        int64_t rest = layer;
        for (int d : keptDims) {
            // The layer number is read digit by digit, the first kept dimension changing fastest.
            // With 2 and 3 categories the radices are 3 and 4, so layer 7 is digit 1 of the first
            // and digit 2 of the second, counted from 0.
            base += static_cast<int>(rest % (c.CategoryCount(d) + 1)) * c.MarginStride(d);
            rest /= c.CategoryCount(d) + 1;
        }
        LayerTest& test = tests[layer];
        for (int64_t cell = 0; cell < freeCells; ++cell) {
            int position = base;
            int64_t digits = cell;
            for (int d : freeDims) {
                // The radix here leaves out the margin, so totals are not added in again as cells.
                position += static_cast<int>(digits % c.CategoryCount(d)) * c.MarginStride(d);
                digits /= c.CategoryCount(d);
            }
            const double o = static_cast<double>(counts_[position]);
            const double e = expected[position];
            test.observations += counts_[position];
            // Cells without a positive expected count add to the observations only, which avoids a
            // division by zero.
            if (!IsNA(e) && e > 0) {
                test.pearson += (o - e) * (o - e) / e;
                ++test.positiveCells;
                if (e < 5) ++test.smallCells;
                // An empty cell contributes 0; computing it would multiply 0 by the logarithm of 0
                // and give NaN.
                if (o > 0) test.likelihoodRatio += o * std::log(o / e);
            }
        }
        test.likelihoodRatio *= 2;
        std::vector<int> nonEmpty;
        int minimum = static_cast<int>(std::min<int64_t>(freeCells, 2147483647));
        for (int f : freeDims) {
            // Puts the other free dimensions at their margin, so stepping through f reads its
            // one-way counts within this layer.
            int others = base;
            for (int g : freeDims)
                if (g != f) others += c.CategoryCount(g) * c.MarginStride(g);
            int categories = 0;
            for (int j = 0; j < c.CategoryCount(f); ++j)
                if (counts_[others + j * c.MarginStride(f)] != 0) ++categories;
            nonEmpty.push_back(categories);
            minimum = std::min(minimum, categories);
        }
        // Only categories filled in this layer count: a 3 by 4 layer with an empty row has 2 and
        // 4, hence 8 - 4 - 1 = 3 degrees.
        test.degreesOfFreedom = MutualIndependenceDegrees(nonEmpty);
        test.minimumCategories = minimum;
    }
    return tests;
}
