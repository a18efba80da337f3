// The classifier's tables with margins, sub-tables, expected counts and the
// chi-square statistic of independence.
#include <algorithm>
#include <cmath>

#include "core/numbers/na.h"
#include "data/keys/key_index.h"
#include "stats/classifier.h"
#include "stats/tabulation_counts.h"

namespace {

// A mask may be shorter than the number of dimensions; those past its end count as not selected,
// and so does an entry other than 1.
bool Selected(const DimensionMask& mask, int d) { return d < static_cast<int>(mask.size()) && mask[d] == 1; }

// Calls body(lineStart) for every line of dimension d in a table with
// margins: the positions whose place in d is 0.
template <class Body>
void ForEachLine(int marginCells, int stride, int count, Body body) {
    // A block spans one full run of the dimension, margin place included. With 24 positions,
    // stride 4 and count 2 the block is 12, and lines start at 0 to 3 and 12 to 15.
    const int block = stride * (count + 1);
    for (int high = 0; high < marginCells; high += block)
        for (int low = 0; low < stride; ++low) body(high + low);
}

}  // namespace

// Reads the cell number digit by digit with the counts as bases, first dimension fastest, and
// rebuilds it with bases one larger to leave room for the margin. For counts 2 and 3, cell 3 has
// codes 1 and 1 and lands at 1 + 1 * 3 = 4.
int Classifier::MarginIndex(int cell) const {
    int position = 0, q = 1;
    for (int count : counts_) {
        position += (cell % count) * q;
        cell /= count;
        q *= count + 1;
    }
    return position;
}

// Reverses MarginIndex. A place equal to the count is the margin, which has no cell, hence -1: for
// counts 2 and 3, position 4 gives cell 3 and position 5 gives -1.
int Classifier::CellOfPosition(int position) const {
    int cell = 0, p = 1;
    for (int count : counts_) {
        const int place = position % (count + 1);
        if (place == count) return -1;
        cell += place * p;
        position /= count + 1;
        p *= count;
    }
    return cell;
}

// Fills the margins from the inner cells, one dimension at a time. Later passes also sum the
// margins written earlier, which produces the grand total: cells 1, 2, 3, 4 in a 2 by 2 table give
// 3 and 7, then 4, 6 and 10.
void Classifier::SumCountMargins(std::vector<int64_t>& table) const {
    for (int d = 0; d < DimensionCount(); ++d) {
        const int q = MarginStride(d), s = counts_[d];
        ForEachLine(marginCellCount_, q, s, [&](int start) {
            int64_t sum = 0;
            for (int j = 0; j < s; ++j) sum += table[start + j * q];
            table[start + s * q] = sum;
        });
    }
}

void Classifier::SumMargins(std::vector<double>& table) const {
    for (int d = 0; d < DimensionCount(); ++d) {
        const int q = MarginStride(d), s = counts_[d];
        ForEachLine(marginCellCount_, q, s, [&](int start) {
            // Starting from NA rather than 0 keeps a line without values distinct from one that
            // sums to zero. NA entries are skipped, so NA, 3, 4 gives 7.
            double sum = NA;
            for (int j = 0; j < s; ++j) {
                const double x = table[start + j * q];
                if (IsNA(x)) continue;
                sum = IsNA(sum) ? x : sum + x;
            }
            table[start + s * q] = sum;
        });
    }
}

namespace {

// Works dimension by dimension like the sums, which is valid because the extreme of line extremes
// is the extreme of the whole. NA entries are passed over, and a line holding nothing else gets
// NA.
template <class Better>
void ExtremeMargins(const Classifier& classifier, std::vector<double>& table, Better better) {
    for (int d = 0; d < classifier.DimensionCount(); ++d) {
        const int q = classifier.MarginStride(d), s = classifier.CategoryCount(d);
        ForEachLine(classifier.MarginCellCount(), q, s, [&](int start) {
            double best = NA;
            for (int j = 0; j < s; ++j) {
                const double x = table[start + j * q];
                if (!IsNA(x) && (IsNA(best) || better(x, best))) best = x;
            }
            table[start + s * q] = best;
        });
    }
}

}  // namespace

void Classifier::MinMargins(std::vector<double>& table) const {
    ExtremeMargins(*this, table, [](double a, double b) { return a < b; });
}

void Classifier::MaxMargins(std::vector<double>& table) const {
    ExtremeMargins(*this, table, [](double a, double b) { return a > b; });
}

void Classifier::CountTableWithMargins(std::vector<int64_t>& out) const {
    std::vector<int> counts;
    CountByCell(counts);
    out.assign(static_cast<size_t>(marginCellCount_), 0);
    // Only inner places are filled here; SumCountMargins needs them complete before it runs.
    for (int c = 0; c < cellCount_; ++c) out[MarginIndex(c)] = counts[c];
    SumCountMargins(out);
}

// The product is kept in 64 bits because counts multiply quickly. With no dimension selected it is
// 1, a single cell for the total.
int64_t Classifier::SubTableCellCount(const DimensionMask& mask) const {
    int64_t n = 1;
    for (int d = 0; d < DimensionCount(); ++d)
        if (Selected(mask, d)) n *= counts_[d];
    return n;
}

int64_t Classifier::SubTableMarginCount(const DimensionMask& mask) const {
    int64_t n = 1;
    for (int d = 0; d < DimensionCount(); ++d)
        if (Selected(mask, d)) n *= counts_[d] + 1;
    return n;
}

int Classifier::SubCellOfCell(const DimensionMask& mask, int cell) const {
    int sub = 0, p = 1;
    for (int d = 0; d < DimensionCount(); ++d) {
        const int code = cell % counts_[d];
        // The cell is divided for unselected dimensions too, or later codes would be misread. With
        // counts 2, 3, 4 and mask 1, 0, 1, cell 17 has codes 1, 2, 2 and becomes 1 + 2 * 2 = 5.
        cell /= counts_[d];
        if (!Selected(mask, d)) continue;
        sub += code * p;
        p *= counts_[d];
    }
    return sub;
}

void Classifier::ProjectCells(std::vector<int>& out, const DimensionMask& mask) const {
    out.resize(static_cast<size_t>(cellCount_));
    for (int c = 0; c < cellCount_; ++c) out[c] = SubCellOfCell(mask, c);
}

// Unselected dimensions sit at their margin place, so a sub-table cell maps to the entry summed
// over them. For counts 2 and 3 with only the second selected, sub-cell 1 maps to 2 + 1 * 3 = 5.
int Classifier::MarginIndexOfSubCell(const DimensionMask& mask, int subCell) const {
    int position = 0, q = 1;
    for (int d = 0; d < DimensionCount(); ++d) {
        int place = counts_[d];
        if (Selected(mask, d)) {
            place = subCell % counts_[d];
            subCell /= counts_[d];
        }
        position += place * q;
        q *= counts_[d] + 1;
    }
    return position;
}

// Writes only the places belonging to sub-table cells; other entries of withMargins keep their
// values. withMargins must already have its full size.
void Classifier::ScatterSubTable(const DimensionMask& mask, std::vector<double>& withMargins,
                                 const std::vector<double>& subTable) const {
    const int n = static_cast<int>(SubTableCellCount(mask));
    for (int k = 0; k < n; ++k) withMargins[MarginIndexOfSubCell(mask, k)] = subTable[k];
}

// Moves unselected dimensions to their margin and leaves the others in place, margins included.
// For counts 2 and 3 with only the second selected, position 4 becomes 5; with everything selected
// the position is unchanged.
int Classifier::CollapseMarginIndex(const DimensionMask& mask, int position) const {
    int result = 0, q = 1;
    for (int d = 0; d < DimensionCount(); ++d) {
        const int place = position % (counts_[d] + 1);
        position /= counts_[d] + 1;
        result += (Selected(mask, d) ? place : counts_[d]) * q;
        q *= counts_[d] + 1;
    }
    return result;
}

// Multiplies the share of each category over the dimensions and scales by n. With n = 20 and
// marginal counts 8 and 5, a cell expects 0.4 * 0.25 * 20 = 2. nonEmpty receives the number of
// categories in use per dimension, needed for the degrees of freedom.
void Classifier::IndependenceExpected(std::vector<double>& out, std::vector<int>& nonEmpty) const {
    const double n = CountMatched();
    out.assign(static_cast<size_t>(cellCount_), 1.0);
    nonEmpty.assign(counts_.size(), 0);
    for (int d = 0; d < DimensionCount(); ++d) {
        std::vector<int> f;
        CountByDimension(f, d);
        nonEmpty[d] = static_cast<int>(std::count_if(f.begin(), f.end(), [](int x) { return x != 0; }));
        // The test on n avoids 0 / 0 when no observation is matched; the expected counts are then
        // zero.
        for (int c = 0; c < cellCount_; ++c) out[c] *= n > 0 ? f[CodeOfCell(c, d)] / n : 0.0;
    }
    for (double& e : out) e *= n;
}

void Classifier::ChiSquareIndependence(double* pearson, double* corrected, int* degreesOfFreedom) const {
    std::vector<int> observed, nonEmpty;
    std::vector<double> expected;
    CountByCell(observed);
    IndependenceExpected(expected, nonEmpty);
    double x2 = 0, yates = 0;
    for (int c = 0; c < cellCount_; ++c) {
        const double e = expected[c];
        // A zero expected count means that one of the categories is empty, so the observed count
        // is zero too and the term would be 0 / 0.
        if (!(e > 0)) continue;
        const double deviation = std::fabs(observed[c] - e);
        x2 += (observed[c] - e) * (observed[c] - e) / e;
        // The continuity correction takes half a unit off the deviation but stops at zero, or
        // small deviations would grow again when squared. Observed 6 against expected 4 adds 1 to
        // the plain statistic and 1.5 * 1.5 / 4 = 0.5625 to the corrected one.
        const double shrunk = std::max(deviation - 0.5, 0.0);
        yates += shrunk * shrunk / e;
    }
    *pearson = x2;
    *corrected = yates;
    *degreesOfFreedom = MutualIndependenceDegrees(nonEmpty);
}

// Expected counts when the other dimensions are independent given the conditioning ones, for
// margins as well as cells. It starts from the conditioning total and multiplies by one share per
// other dimension. Without conditioning, a total of 20 and margins 8 and 5 give 20 * 8 / 20 * 5 /
// 20 = 2.
void Classifier::ExpectedCounts(std::vector<double>& out, const DimensionMask& conditioning) const {
    std::vector<int64_t> t;
    CountTableWithMargins(t);
    out.assign(static_cast<size_t>(marginCellCount_), NA);
    std::vector<int> base(static_cast<size_t>(marginCellCount_));
    for (int p = 0; p < marginCellCount_; ++p) {
        base[p] = CollapseMarginIndex(conditioning, p);
        out[p] = static_cast<double>(t[base[p]]);
    }
    // Extended to full length so that withI[i] can be set even when the caller's mask is short.
    DimensionMask widened(conditioning);
    widened.resize(counts_.size(), 0);
    for (int i = 0; i < DimensionCount(); ++i) {
        if (Selected(conditioning, i)) continue;
        DimensionMask withI(widened);
        for (int d = 0; d < DimensionCount(); ++d) withI[d] = Selected(conditioning, d) ? 1 : 0;
        withI[i] = 1;
        for (int p = 0; p < marginCellCount_; ++p) {
            const double divisor = static_cast<double>(t[base[p]]);
            if (IsNA(out[p])) continue;
            // An empty conditioning group has no shares, so the result becomes NA and later passes
            // leave it so. At a margin place of dimension i both counts are equal and the factor
            // is 1.
            out[p] = divisor < 1 ? NA : t[CollapseMarginIndex(withI, p)] * out[p] / divisor;
        }
    }
}

// Splits the dimensions three ways: in totals and held, fixed at a place decoded from position; in
// totals only, fixed at the margin; not in totals, left to be walked, whatever held says. For
// counts 2 and 3, with the first in both masks and position 1, base is 1, stride 3 and extent 3.
void Classifier::SlicePlan(const DimensionMask& totals, const DimensionMask& held, int position, int* base,
                           std::vector<int>* strides, std::vector<int>* extents) const {
    *base = 0;
    strides->clear();
    extents->clear();
    for (int d = 0; d < DimensionCount(); ++d) {
        const int q = MarginStride(d), s = counts_[d];
        // Only these dimensions use up a digit of position, so it must be numbered over them
        // alone, with count + 1 places each.
        if (Selected(totals, d) && Selected(held, d)) {
            *base += (position % (s + 1)) * q;
            position /= s + 1;
        } else if (Selected(totals, d)) {
            *base += s * q;
        } else {
            strides->push_back(q);
            extents->push_back(s);
        }
    }
}

std::vector<double> Classifier::SliceMarginTable(const std::vector<int>& dimensions, const std::vector<int>& places,
                                                 const std::vector<double>& withMargins) const {
    // A place of -1 means walk the dimension and 0 or more means fix it there; -2 marks dimensions
    // the caller did not list, which are taken at their margin.
    std::vector<int> place(counts_.size(), -2);
    for (size_t i = 0; i < dimensions.size(); ++i) place[dimensions[i]] = places[i];
    int base = 0;
    size_t size = 1;
    for (int d = 0; d < DimensionCount(); ++d)
        if (place[d] != -1) base += (place[d] >= 0 ? place[d] : counts_[d]) * MarginStride(d);
    std::vector<int> strides, extents;
    // Strides follow the order of the dimensions argument, not that of the table. Extents include
    // the margin place: for counts 2 and 3, walking only the second gives base 2, stride 3 and
    // size 4. With nothing to walk, the result is one value.
    for (size_t i = 0; i < dimensions.size(); ++i) {
        const int d = dimensions[i];
        if (places[i] != -1) continue;
        strides.push_back(MarginStride(d));
        extents.push_back(counts_[d] + 1);
        size *= static_cast<size_t>(counts_[d]) + 1;
    }
    std::vector<double> out(size);
    WalkSlice(size, base, strides, extents, [&](size_t k, int p) { out[k] = withMargins[p]; });
    return out;
}

void Classifier::SetCellValuesFromGroups(const KeyIndex& index, std::vector<double>& cellTable,
                                         const std::vector<double>& groupValues) const {
    // With a mask of ones a sub-cell number equals the cell number, so the general version serves
    // the full table.
    SetSubTableValuesFromGroups(DimensionMask(counts_.size(), 1), index, cellTable, groupValues);
}

void Classifier::SetSubTableValuesFromGroups(const DimensionMask& mask, const KeyIndex& index,
                                             std::vector<double>& subTable,
                                             const std::vector<double>& groupValues) const {
    size_t group = 0;
    for (int p = 0; p < index.Count() && group < groupValues.size(); ++p) {
        // Group values are matched to the positions where Break is at least 1, in index order, and
        // the observation there decides the cell for its group.
        if (index.Break(p) < 1) continue;
        const int cell = cells_[index.Observation(p)];
        // If several groups share a sub-cell, the last one stays. Entries that no group reaches
        // keep what the caller put there.
        if (cell >= 0) subTable[SubCellOfCell(mask, cell)] = groupValues[group];
        // The counter advances even when the observation has no cell; otherwise the later values
        // would shift to the wrong groups.
        ++group;
    }
}
