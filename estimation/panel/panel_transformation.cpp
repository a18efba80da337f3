// The block transformation of the panel data matrix (group means, fractions
// of them, weights and the SUR step) and the group means it subtracts.

#include <algorithm>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/panel/estimator_settings.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_sample_structure.h"
#include "estimation/panel/panel_transform_spec.h"
#include "matrix/dense/lapack_blas.h"

// Builds the data block of one cross-section or period, transforms it and, on request, spreads it
// over all positions of the other dimension for the SUR step. FillBlock drives this: it loads the
// raw rows, calls ApplyRowTransform and then multiplies by the weighting matrix. The group means
// that a spec points at come from the same raw blocks, so ComputeEffectsMeans must have filled
// them before a block is transformed with that spec. Both halves depend on structure_ for the rows
// of each group and on dropFirst_ for the row lost to differencing.
void PanelDataMatrix::ApplyRowTransform(int dimension, int group, RealMatrix& block, int count,
                                        const PanelTransformSpec& spec) const {
    if (ErrorPending() || !spec.IsActive()) return;
    // The ordinals give each row's place in the other dimension: the period for a cross-section
    // block, the cross-section for a period block.
    const int* ordinals = nullptr;
    if (dimension == 1) structure_->GetCrossSectionObs(group, nullptr, &ordinals, nullptr);
    else structure_->GetPeriodObs(group, nullptr, &ordinals, nullptr);
    const bool alternative = spec.twoWayUnbalanced && !spec.balanced;
    // The unbalanced two-way sweep reads the effects means, which only
    // PanelMeans::ComputeTwoWayUnbalanced fills.
    if (alternative && spec.overallMeans &&
        (!spec.alternativeMeans || !spec.alternativeOverall || spec.alternativeMeans->rows != ColumnCount() ||
         spec.alternativeOverall->rows != ColumnCount())) {
        SetError(kErrorInternal);
        return;
    }
    const RealMatrix* crossMeans = spec.crossMeans;
    const RealMatrix* periodMeans = spec.periodMeans;
    // The alternative means stand in for the dimension that is not the alternative one. With
    // alternativeDimension 1 the cross-section means stay and the period means are swapped.
    if (alternative && spec.alternativeDimension != 1 && crossMeans) crossMeans = spec.alternativeMeans;
    if (alternative && spec.alternativeDimension != 2 && periodMeans) periodMeans = spec.alternativeMeans;
    const int columns = ColumnCount();
    // Each part of the transformation is one pass over the rows, in the
    // order the parts apply, so that every value takes the same operations
    // in the same order as a row-by-row evaluation while the passes leave
    // the tests of which parts apply out of the row loops.
    const bool byCross = dimension == 1;
    auto crossOf = [&](int r) { return byCross ? group : ordinals[r]; };
    auto periodOf = [&](int r) { return byCross ? ordinals[r] : group; };
    for (int i = 0; i < columns; ++i) {
        double* x = &block(0, i);
        if (crossMeans)
            for (int r = 0; r < count; ++r) x[r] -= (*crossMeans)(i, crossOf(r));
        if (periodMeans)
            for (int r = 0; r < count; ++r) x[r] -= (*periodMeans)(i, periodOf(r));
        // The plain overall mean is one number per column, while the unbalanced one differs by
        // group of the alternative dimension.
        if (spec.overallMeans) {
            if (!alternative)
                for (int r = 0; r < count; ++r) x[r] += (*spec.overallMeans)[i];
            else
                for (int r = 0; r < count; ++r)
                    x[r] += (*spec.alternativeOverall)(i, spec.alternativeDimension == 1 ? crossOf(r) : periodOf(r));
        }
        if (spec.quasiCrossMeans)
            for (int r = 0; r < count; ++r) {
                // The theta and the mean must be taken for the same group, so the index is worked
                // out once for both.
                const int c = crossOf(r);
                x[r] -= (spec.balanced ? spec.crossTheta : (*spec.crossThetas)[c]) * (*spec.quasiCrossMeans)(i, c);
            }
        if (spec.quasiPeriodMeans)
            for (int r = 0; r < count; ++r) {
                const int t = periodOf(r);
                x[r] -= (spec.balanced ? spec.periodTheta : (*spec.periodThetas)[t]) * (*spec.quasiPeriodMeans)(i, t);
            }
        if (spec.quasiOverallMeans)
            for (int r = 0; r < count; ++r) x[r] += spec.overallTheta * (*spec.quasiOverallMeans)[i];
        if (spec.added)
            for (int r = 0; r < count; ++r) x[r] += (*spec.added)[i];
        // Weights come last and scale what was added back too: a value of 10 with mean 6, added
        // mean 4 and weight 0.5 ends as (10 - 6 + 4) * 0.5 = 4. Moving them earlier would change
        // the result.
        if (spec.crossWeights)
            for (int r = 0; r < count; ++r) x[r] *= (*spec.crossWeights)[crossOf(r)];
        if (spec.periodWeights)
            for (int r = 0; r < count; ++r) x[r] *= (*spec.periodWeights)[periodOf(r)];
    }
}

// Returns the rows now in use: the group's own count, or all positions when spread. 0 can mean an
// error as well as an empty group. With spread, target needs room for every position, not just the
// group's rows.
int PanelDataMatrix::FillBlock(int dimension, int group, RealMatrix& target, PanelTransformSpec* spec,
                               bool spread) const {
    if (ErrorPending()) return 0;
    const int count = BuildBlock(dimension, group, target);
    if (spec) ApplyRowTransform(dimension, group, target, count, *spec);
    const int columns = ColumnCount();
    // The first row of a cross-section is differenced away: it holds
    // nothing, whatever the means made of it.
    if (dimension == 1 && dropFirst_ && count > 0)
        for (int c = 0; c < columns; ++c) target(0, c) = 0.0;
    if (!spread) return count;

    const int positions = structure_->OtherGroupCount(dimension);
    const int* ordinals = nullptr;
    if (dimension == 1) structure_->GetCrossSectionObs(group, nullptr, &ordinals, nullptr);
    else structure_->GetPeriodObs(group, nullptr, &ordinals, nullptr);
    // Positions ascend with the rows, so moving from the last row down never
    // overwrites a row still to move.
    for (int c = 0; c < columns; ++c) {
        double* x = &target(0, c);
        // The rows past the data may hold values of an earlier block and must be zero before the
        // rows move.
        std::fill(x + count, x + positions, 0.0);
        // With ordinals {0, 2, 3} and four positions, rows a, b, c end as a, 0, b, c: c moves to 3
        // first, then b to 2.
        for (int q = count - 1; q >= 0; --q) {
            const int p = ordinals[q];
            // A row already in place is skipped, because the clearing step below would wipe it.
            if (p == q) continue;
            x[p] = x[q];
            x[q] = 0.0;
        }
    }
    if (!spec || !spec->HasSur()) return positions;

    // The SUR step across the positions: W x for every column, W the full
    // weighting or the one of the present positions.
    std::vector<unsigned char> present(static_cast<size_t>(positions), 0);
    for (int q = 0; q < count; ++q) present[static_cast<size_t>(ordinals[q])] = 1;
    // Here 1 stands for the cross-section covariance, whose blocks are periods, so this is the
    // opposite of the block's own dimension.
    const int surDimension = spec->crossSur ? 1 : 2;
    const RealMatrix& w = spec->ReducedWeighting(surDimension, present.data(), count);
    if (ErrorPending()) return 0;
    // The matrix order must equal the number of positions, which also catches a SUR spec used on
    // blocks of the wrong dimension.
    if (w.rows != positions) {
        SetError(kErrorSizeMismatch);
        return 0;
    }
    // dgemm must not write over its own input, so the product is taken from a copy. Columns are
    // copied one at a time because the two matrices may have different leading dimensions.
    RealMatrix copy;
    if (!copy.Allocate(positions, columns)) return 0;
    for (int c = 0; c < columns; ++c) std::copy_n(&target(0, c), positions, &copy(0, c));
    const double one = 1.0, zero = 0.0;
    const int ld = target.ld;
    dgemm_("N", "N", &positions, &columns, &positions, &one, w.data, &w.ld, copy.data, &copy.ld, &zero, target.data,
           &ld, 1, 1);
    return positions;
}

// ---- means ----

int PanelDataMatrix::GroupColumnSums(int dimension, int group, RealMatrix& block, RealVector& sums) const {
    // The block keeps the group's rows after the call, and TwoPassMean reads them again. The
    // returned count includes a dropped first row, so callers subtract it themselves.
    const int count = BuildBlock(dimension, group, block);
    const int first = dimension == 1 ? dropFirst_ : 0;
    const int columns = ColumnCount();
    for (int c = 0; c < columns; ++c) {
        double s = 0.0;
        const double* x = &block(0, c);
        for (int r = first; r < count; ++r) s += x[r];
        sums[c] = s;
    }
    return count;
}

namespace {

// The means of rows first .. count - 1 of a block in two passes: the
// mean, then the mean of the deviations added. No rows: zero means.
void TwoPassMean(double* mean, int columns, const RealMatrix& block, int first, int count, const RealVector& sums) {
    const int rows = count - first;
    // A cross-section with a single row that is dropped has 1 - 1 = 0 rows, and an empty one gives
    // -1; both get zero means.
    if (rows <= 0) {
        std::fill_n(mean, columns, 0.0);
        return;
    }
    for (int c = 0; c < columns; ++c) {
        const double m = sums[c] / rows;
        double correction = 0.0;
        const double* x = &block(0, c);
        // In exact arithmetic these deviations sum to zero, so what is left is rounding error in
        // m. For {1, 2, 4} with m held as 2.33 they sum to 0.01, and adding 0.01 / 3 restores
        // 2.3333.
        for (int r = first; r < count; ++r) correction += x[r] - m;
        mean[c] = m + correction / rows;
    }
}

}  // namespace

void PanelDataMatrix::ComputeCrossSectionMeans(RealMatrix& target) const {
    if (ErrorPending()) return;
    const int columns = ColumnCount();
    RealMatrix block;
    RealVector sums;
    // Sizes are at least 1, so an empty sample still gets a valid block. The buffer fits the
    // largest group and is reused for each one.
    if (!block.Allocate(std::max(1, structure_->LargestCrossSection()), std::max(1, columns)) ||
        !sums.Allocate(std::max(1, columns)))
        return;
    for (int i = 0; i < structure_->CrossSectionCount(); ++i) {
        const int count = GroupColumnSums(1, i, block, sums);
        TwoPassMean(&target(0, i), columns, block, dropFirst_, count, sums);
    }
}

void PanelDataMatrix::ComputePeriodMeans(RealMatrix& target) const {
    if (ErrorPending()) return;
    const int columns = ColumnCount();
    RealMatrix block;
    RealVector sums;
    if (!block.Allocate(std::max(1, structure_->LargestPeriod()), std::max(1, columns)) ||
        !sums.Allocate(std::max(1, columns)))
        return;
    for (int t = 0; t < structure_->PeriodCount(); ++t) {
        const int count = GroupColumnSums(2, t, block, sums);
        // Starts at row 0, matching the sums, which skip a first row in cross-section blocks
        // alone.
        TwoPassMean(&target(0, t), columns, block, 0, count, sums);
    }
}

void PanelDataMatrix::ComputeOverallMeans(RealVector& target) const {
    if (ErrorPending()) return;
    const int columns = ColumnCount();
    RealMatrix block;
    RealVector sums;
    if (!block.Allocate(std::max(1, structure_->LargestCrossSection()), std::max(1, columns)) ||
        !sums.Allocate(std::max(1, columns)))
        return;
    std::vector<double> total(static_cast<size_t>(columns), 0.0);
    int64_t rows = 0;
    for (int i = 0; i < structure_->CrossSectionCount(); ++i) {
        // The clamp stops an empty cross-section from lowering the total: counts 5, 0 and 3 with
        // one dropped row give 4 + 0 + 2 = 6.
        rows += std::max(0, GroupColumnSums(1, i, block, sums) - dropFirst_);
        for (int c = 0; c < columns; ++c) total[static_cast<size_t>(c)] += sums[c];
    }
    if (rows <= 0) {
        for (int c = 0; c < columns; ++c) target[c] = 0.0;
        return;
    }
    std::vector<double> correction(static_cast<size_t>(columns), 0.0);
    for (int c = 0; c < columns; ++c) target[c] = total[static_cast<size_t>(c)] / static_cast<double>(rows);
    // The correction needs the finished overall mean, so every block is built a second time; the
    // buffer holds one cross-section at a time.
    for (int i = 0; i < structure_->CrossSectionCount(); ++i) {
        const int count = BuildBlock(1, i, block);
        for (int c = 0; c < columns; ++c) {
            const double* x = &block(0, c);
            double s = 0.0;
            for (int r = dropFirst_; r < count; ++r) s += x[r] - target[c];
            correction[static_cast<size_t>(c)] += s;
        }
    }
    for (int c = 0; c < columns; ++c) target[c] += correction[static_cast<size_t>(c)] / static_cast<double>(rows);
}

void PanelDataMatrix::ComputeMeans(int mask, PanelMeans& means) const {
    if (ErrorPending()) return;
    // Means whose storage does not match the structure are skipped without an error, so allocation
    // has to come first.
    if ((mask & 1) && means.crossSection.columns == structure_->CrossSectionCount())
        ComputeCrossSectionMeans(means.crossSection);
    if ((mask & 2) && means.period.columns == structure_->PeriodCount()) ComputePeriodMeans(means.period);
    // The overall mean goes with either dimension, as one-way models may add it back.
    if ((mask & 3) && means.overall.length == ColumnCount()) ComputeOverallMeans(means.overall);
}

void PanelDataMatrix::ComputeEffectsMeans(const TsCxEstimatorSettings& settings, PanelMeans& means) const {
    if (ErrorPending()) return;
    // Fixed and random dimensions need the same group means: fixed cross-sections (1) with random
    // periods (2) give 3, both sets.
    const int bits = settings.fixedBits | settings.randomBits;
    // Storage is kept when the column count still matches and renewed when it changed or the
    // overall means were not yet allocated.
    if (means.columns != ColumnCount() || (bits && means.overall.length == 0))
        means.Allocate(bits, structure_->CrossSectionCount(), structure_->PeriodCount(), ColumnCount());
    ComputeMeans(bits, means);
    // Fills the alternative means; without them ApplyRowTransform rejects an unbalanced two-way
    // spec with the internal error.
    if (settings.IsUnbalancedTwoWay()) means.ComputeTwoWayUnbalanced(*structure_, settings);
}
