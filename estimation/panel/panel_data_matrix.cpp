// The panel data matrix: the classification of its variables, the column
// layout and the untransformed cross-section and period blocks.

#include "estimation/panel/panel_data_matrix.h"

#include <algorithm>
#include <cstdint>
#include <cmath>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/panel/panel_sample_structure.h"

namespace {

// First differences down a column of m values in place; row 0 becomes 0.
void DifferenceColumn(double* x, int m) {
    // Runs from the last row up so that x[k - 1] is still the raw value when it is subtracted;
    // going down would subtract differences. {3, 5, 9} becomes {0, 2, 4}.
    for (int k = m - 1; k >= 1; --k) x[k] -= x[k - 1];
    if (m > 0) x[0] = 0.0;
}

// Forward orthogonal deviations with the one-row shift, in place: row k + 1
// receives sqrt(l / (l + 1)) (x_k - mean of the l later values), l = m - 1 - k;
// row 0 becomes 0.
void OrthogonalDeviations(double* x, int m) {
    // Sum of the raw values after row k, extended by one value per step, so the whole column takes
    // a single pass.
    double later = 0.0;
    for (int k = m - 2; k >= 0; --k) {
        // x[k + 1] has to join the sum before the next statement overwrites it. Writes go only to
        // row k + 1, so x[k] is still raw here. For {1, 2, 6}: k = 1 gives sqrt(1/2) (2 - 6) =
        // -2.83 in row 2, then k = 0 gives sqrt(2/3) (1 - 8/2) = -2.45 in row 1.
        later += x[k + 1];
        const double count = m - 1 - k;
        x[k + 1] = std::sqrt(count / (count + 1.0)) * (x[k] - later / count);
    }
    if (m > 0) x[0] = 0.0;
}

}  // namespace

// The structure is read at once for its period count, so it must not be null. The column starts
// stay zero here, so ColumnCount() is 0 until Prepare has run.
PanelDataMatrix::PanelDataMatrix(std::vector<const double*> rows, const PanelSampleStructure* structure)
    : rows_(std::move(rows)), structure_(structure) {
    // Counts the member, since the rows parameter has just been moved from.
    const size_t count = rows_.size();
    order_.resize(count);
    for (size_t v = 0; v < count; ++v) order_[v] = static_cast<int>(v);
    kind_.assign(count, kColumnCommon);
    differenceKind_.assign(count, kDifferenceLevels);
    lagLow_.assign(count, 0);
    lagHigh_.assign(count, 0);
    const int periods = structure_->PeriodCount();
    periodMap_.resize(static_cast<size_t>(periods));
    for (int t = 0; t < periods; ++t) periodMap_[static_cast<size_t>(t)] = t;
    keptPeriods_ = periods;
}

// The rows are compared pointer by pointer and stored only when all match; after a mismatch the
// previous writable rows, if there were any, stay in force.
void PanelDataMatrix::SetWritableRows(const std::vector<double*>& rows) {
    if (ErrorPending()) return;
    bool same = rows.size() == rows_.size();
    for (size_t v = 0; same && v < rows.size(); ++v) same = rows[v] == rows_[v];
    if (!same) {
        SetError(kErrorInternal);
        return;
    }
    writable_ = rows;
}

// The column's kind is found by comparing its index with the start of each block, so the layout
// from Prepare must exist. The lag is only reported, not applied to the observations returned.
int PanelDataMatrix::GetColumnObservations(int column, const int** observations, const int** second, int* lag,
                                           const double** data) const {
    const int group = ColumnGroup(column);
    if (lag) *lag = ColumnLag(column);
    if (data) *data = rows_[static_cast<size_t>(ColumnVariable(column))];
    const int* ignored = nullptr;
    // Callers may pass null for the second list; a local pointer takes its place so that the
    // structure always gets somewhere to write.
    if (!second) second = &ignored;
    // The tests rely on the starts being non-decreasing. A kind without columns has the same start
    // as the next kind, so no index can land in it.
    if (column < start_[1]) return structure_->GetCrossSectionObs(group, observations, second, nullptr);
    if (column < start_[2]) return structure_->GetPeriodObs(group, observations, second, nullptr);
    if (column < start_[3]) return structure_->GetPositionGroupObs(group, observations, second, nullptr);
    return structure_->GetAllObs(observations, second);
}

void PanelDataMatrix::AddScaledToColumns(const RealVector& b, double x) {
    if (ErrorPending()) return;
    // The writable rows are empty until SetWritableRows succeeds, so comparing the sizes turns
    // away a matrix over read-only rows before any value changes.
    if (writable_.size() != rows_.size() || b.length < ColumnCount()) {
        SetError(kErrorInternal);
        return;
    }
    for (int c = 0; c < ColumnCount(); ++c) {
        const int* obs = nullptr;
        const int count = GetColumnObservations(c, &obs, nullptr, nullptr, nullptr);
        double* values = writable_[static_cast<size_t>(ColumnVariable(c))];
        // One step serves the whole group: with x = -1 and b[c] = 2.5, each observation of the
        // column's group goes down by 2.5.
        const double step = x * b[c];
        for (int q = 0; q < count; ++q) values[obs[q]] += step;
    }
}

// Nothing is laid out here; the settings take effect at the next Prepare. v must be a valid
// variable index and kind must be 0 to 3, because ClassifyVariables uses kind as an index into
// four lists without checking it. The two lag bounds may come in either order.
int PanelDataMatrix::SetVariable(int v, int kind, int lagLow, int lagHigh) {
    if (ErrorPending()) return v;
    kind_[static_cast<size_t>(v)] = kind;
    lagLow_[static_cast<size_t>(v)] = lagLow;
    lagHigh_[static_cast<size_t>(v)] = lagHigh;
    return v;
}

void PanelDataMatrix::SetDifferenceKind(int v, int kind) {
    if (ErrorPending()) return;
    differenceKind_[static_cast<size_t>(v)] = kind;
}

// The order of the steps matters: classification sets the variable order, the kind counts and the
// kept periods; counting turns these into the column starts; building sizes its tables by the last
// start. The prepared flag is set only at the end, so PlainLevels() stays false after a failed
// first call.
int PanelDataMatrix::Prepare(int transformationType) {
    if (ErrorPending()) return 0;
    differenceMode_ = transformationType == 1 || transformationType == 2;
    ClassifyVariables();
    if (ErrorPending()) return 0;
    CountColumns();
    BuildColumns();
    prepared_ = true;
    return ColumnCount();
}

// Groups the variables by kind and keeps their relative order within a kind. With kinds {3, 0, 3,
// 1} the order becomes {1, 3, 0, 2}, with one cross-section, one period and two common variables.
// The other methods find a kind's variables by offsets into this order.
void PanelDataMatrix::ClassifyVariables() {
    nCross_ = nPeriod_ = nDynamic_ = nCommon_ = 0;
    kindMask_ = 0;
    hasFirstDifferences_ = hasOrthogonal_ = false;
    std::vector<int> lists[4];
    for (int variable : order_) {
        const int kind = kind_[static_cast<size_t>(variable)];
        lists[kind].push_back(variable);
        // Bits 0, 1 and 2 record the cross-section, period and dynamic kinds; common variables
        // leave no bit.
        if (kind < 3) kindMask_ |= 1 << kind;
        const int difference = differenceKind_[static_cast<size_t>(variable)];
        if (difference == kDifferenceFirst) hasFirstDifferences_ = true;
        if (difference == kDifferenceOrthogonal) hasOrthogonal_ = true;
    }
    nCross_ = static_cast<int>(lists[0].size());
    nPeriod_ = static_cast<int>(lists[1].size());
    nDynamic_ = static_cast<int>(lists[2].size());
    nCommon_ = static_cast<int>(lists[3].size());
    order_.clear();
    for (const std::vector<int>& list : lists) order_.insert(order_.end(), list.begin(), list.end());
    dropFirst_ = differenceMode_ ? 1 : 0;
    // Both difference kinds leave row 0 of a cross-section empty, and only difference mode marks
    // that row as dropped, so the combination without the mode is refused.
    if ((hasFirstDifferences_ || hasOrthogonal_) && !differenceMode_) {
        SetError(kErrorInternal);
        return;
    }
    const int periods = structure_->PeriodCount();
    periodMap_.assign(static_cast<size_t>(periods), 0);
    keptPeriods_ = 0;
    if (!differenceMode_) {
        // Without differencing every period keeps its own ordinal, even one that no cross-section
        // observes.
        for (int t = 0; t < periods; ++t) periodMap_[static_cast<size_t>(t)] = keptPeriods_++;
        return;
    }
    // A period is kept when some observation in it is not the first of its
    // cross-section.
    std::vector<int> counts(static_cast<size_t>(periods), 0);
    // The count starts at k = 1 because the first observation of a cross-section is lost to
    // differencing. With cross-sections observed in periods {0, 1, 2} and {1, 2} the counts are
    // {0, 1, 2}, so period 0 maps to -1, periods 1 and 2 map to 0 and 1, and two periods are kept.
    for (int c = 0; c < structure_->CrossSectionCount(); ++c) {
        const int* periodOf = nullptr;
        const int m = structure_->GetCrossSectionObs(c, nullptr, &periodOf, nullptr);
        for (int k = 1; k < m; ++k) ++counts[static_cast<size_t>(periodOf[k])];
    }
    for (int t = 0; t < periods; ++t)
        periodMap_[static_cast<size_t>(t)] = counts[static_cast<size_t>(t)] > 0 ? keptPeriods_++ : -1;
}

void PanelDataMatrix::ComputeGroupRange() {
    // The lowest and highest period-position groups that a lag can reach:
    // each cross-section's page observations before and after its sample
    // observations extend its positions on the lag grid.
    groupLow_ = 0;
    groupHigh_ = structure_->PositionCount() - 1;
    for (int i = 0; i < structure_->CrossSectionCount(); ++i) {
        const int* obs = nullptr;
        const int* positions = nullptr;
        const int m = structure_->GetCrossSectionObs(i, &obs, nullptr, &positions);
        // Without observations there is no first or last one to start from, and obs[m - 1] would
        // read before the list.
        if (m < 1) continue;
        int before = 0, after = 0;
        // A negative position means that the observation is not on the lag grid; the walk on that
        // side is then skipped. Each walk stops at the edge of the grid, at another cross-section
        // or at a slot without an observation.
        const int first = structure_->ExtendedPosition(obs[0]), last = structure_->ExtendedPosition(obs[m - 1]);
        if (first >= 0)
            while (first - before - 1 >= 0 && structure_->ExtendedCrossSection(first - before - 1) == i &&
                   structure_->ExtendedObservation(first - before - 1) >= 0)
                ++before;
        if (last >= 0)
            while (last + after + 1 < structure_->ExtendedCount() &&
                   structure_->ExtendedCrossSection(last + after + 1) == i &&
                   structure_->ExtendedObservation(last + after + 1) >= 0)
                ++after;
        // Two usable page observations before a first position of 0 lower the range to -2, so lags
        // at the first group can still reach them.
        groupLow_ = std::min(groupLow_, positions[0] - before);
        groupHigh_ = std::max(groupHigh_, positions[m - 1] + after);
    }
}

namespace {

// Written as a subtraction because 2147483648 does not fit an int, so negating that literal would
// give a wider type.
constexpr int kMinusInfinity = -2147483647 - 1;
constexpr int kPlusInfinity = 2147483647;

// low + g without overflow: the infinite bounds stay beyond every group.
long long OffsetGroup(int bound, int g) {
    // The infinite bounds are returned unshifted: adding a positive g to the minus bound would
    // make it a finite number. Other bounds are widened before the addition, so a very large bound
    // plus g cannot overflow.
    if (bound == kMinusInfinity) return kMinusInfinity;
    if (bound == kPlusInfinity) return kPlusInfinity;
    return static_cast<long long>(bound) + g;
}

}  // namespace

// With window -3 .. 0 and groups 0 .. 9, group 5 keeps the low bound -3. At group 1 the reach is
// -2, below the lowest group, so the bound is cut to 0 - 1 = -1 and lags -1 and 0 remain.
int PanelDataMatrix::LagWindowLow(int v, int g, int* available) const {
    const int lo = std::min(lagLow_[static_cast<size_t>(v)], lagHigh_[static_cast<size_t>(v)]);
    const long long reach = OffsetGroup(lo, g);
    // Even the lowest offset lands above the highest group, so no lag of the window exists at g.
    if (reach > groupHigh_) {
        if (available) *available = 0;
        return -999999;
    }
    if (available) *available = 1;
    return reach >= groupLow_ ? lo : groupLow_ - g;
}

// Mirror image of LagWindowLow. A window ending at -2 reaches -1 from group 1; if the lowest group
// is 0, the entire window lies before the grid and is reported as unavailable.
int PanelDataMatrix::LagWindowHigh(int v, int g, int* available) const {
    const int hi = std::max(lagLow_[static_cast<size_t>(v)], lagHigh_[static_cast<size_t>(v)]);
    const long long reach = OffsetGroup(hi, g);
    if (reach < groupLow_) {
        if (available) *available = 0;
        return 999999;
    }
    if (available) *available = 1;
    return reach <= groupHigh_ ? hi : groupHigh_ - g;
}

// Used for both counting and building the columns, so the two always agree on the size of each
// window. The flags are tested before the subtraction because an unavailable bound holds a
// placeholder, not a lag.
int PanelDataMatrix::DynamicColumnsAt(int v, int g) const {
    int lowOk = 0, highOk = 0;
    const int low = LagWindowLow(v, g, &lowOk), high = LagWindowHigh(v, g, &highOk);
    if (!lowOk || !highOk || high < low) return 0;
    return high - low + 1;
}

// Each start is the previous one plus the columns of its kind. Three cross-sections with 2
// specific variables, 4 kept periods with 1, no dynamic and 2 common variables give the starts 0,
// 6, 10, 10, 12.
void PanelDataMatrix::CountColumns() {
    start_[0] = 0;
    start_[1] = structure_->CrossSectionCount() * nCross_;
    start_[2] = start_[1] + keptPeriods_ * nPeriod_;
    int dynamicColumns = 0;
    const int groups = structure_->PositionCount();
    // Must come before the loop, since DynamicColumnsAt cuts its windows to this range. The range
    // may extend past the position groups, but only the groups 0 .. count - 1 get columns.
    if (nDynamic_ > 0) ComputeGroupRange();
    for (int i = 0; i < nDynamic_; ++i) {
        const int variable = order_[static_cast<size_t>(nCross_ + nPeriod_ + i)];
        for (int g = 0; g < groups; ++g) dynamicColumns += DynamicColumnsAt(variable, g);
    }
    start_[3] = start_[2] + dynamicColumns;
    start_[4] = start_[3] + nCommon_;
}

// Fills the tables that lead from a column back to its variable, group and lag, using the same
// index formulas as the block builders; a change of layout has to be made in both.
void PanelDataMatrix::BuildColumns() {
    const size_t columns = static_cast<size_t>(start_[4]);
    columnVariable_.assign(columns, 0);
    columnGroup_.assign(columns, -1);
    columnLag_.assign(columns, 0);
    for (int i = 0; i < structure_->CrossSectionCount(); ++i)
        for (int v = 0; v < nCross_; ++v) {
            const size_t column = static_cast<size_t>(start_[0] + i * nCross_ + v);
            columnVariable_[column] = order_[static_cast<size_t>(v)];
            columnGroup_[column] = i;
        }
    for (int t = 0; t < structure_->PeriodCount(); ++t) {
        const int kept = periodMap_[static_cast<size_t>(t)];
        // A dropped period has no columns, and its -1 would give an index before the period block.
        if (kept < 0) continue;
        for (int v = 0; v < nPeriod_; ++v) {
            const size_t column = static_cast<size_t>(start_[1] + kept * nPeriod_ + v);
            columnVariable_[column] = order_[static_cast<size_t>(nCross_ + v)];
            // Holds the original period ordinal, not the kept one, because GetColumnObservations
            // passes it to the structure.
            columnGroup_[column] = t;
        }
    }
    const int groups = structure_->PositionCount();
    // One entry more than there are groups: the last one keeps start[3], so group g always spans
    // entries g to g + 1, and a group without columns is an empty range.
    dynamicStarts_.assign(static_cast<size_t>(groups) + 1, start_[3]);
    size_t column = static_cast<size_t>(start_[2]);
    for (int g = 0; g < groups; ++g) {
        dynamicStarts_[static_cast<size_t>(g)] = static_cast<int>(column);
        for (int i = 0; i < nDynamic_; ++i) {
            const int variable = order_[static_cast<size_t>(nCross_ + nPeriod_ + i)];
            const int columns = DynamicColumnsAt(variable, g);
            // The low bound may be the -999999 placeholder when the window is empty, so it is read
            // only when there are columns.
            const int low = columns > 0 ? LagWindowLow(variable, g, nullptr) : 0;
            for (int lag = low; lag < low + columns; ++lag, ++column) {
                columnVariable_[column] = variable;
                columnGroup_[column] = g;
                columnLag_[column] = lag;
            }
        }
    }
    // Common columns keep the group -1 and lag 0 set above.
    for (int v = 0; v < nCommon_; ++v)
        columnVariable_[static_cast<size_t>(start_[3] + v)] =
            order_[static_cast<size_t>(nCross_ + nPeriod_ + nDynamic_ + v)];
}

// Reads the variable the column's lag away on the grid: lag -2 at grid position 7 reads slot 5.
// Whatever cannot be read gives 0 instead of a missing value: a slot off the grid, one of another
// cross-section, one without an observation, or a missing number.
double PanelDataMatrix::DynamicValue(int column, int gridPosition, int crossSection) const {
    const int lagged = gridPosition + columnLag_[static_cast<size_t>(column)];
    if (gridPosition < 0 || lagged < 0 || lagged >= structure_->ExtendedCount()) return 0.0;
    // Adjacent grid slots can belong to different cross-sections, so without this test a long lag
    // would pick up another unit's data.
    if (structure_->ExtendedCrossSection(lagged) != crossSection) return 0.0;
    const int obs = structure_->ExtendedObservation(lagged);
    if (obs < 0) return 0.0;
    const double value = rows_[static_cast<size_t>(columnVariable_[static_cast<size_t>(column)])][obs];
    return IsMissing(value) ? 0.0 : value;
}

// Every condition is checked before anything is written; when the result is false, base and ld are
// left as they were.
bool PanelDataMatrix::InPlaceColumns(const double** base, int* ld) const {
    const int k = ColumnCount(), n = structure_->ObservationCount();
    if (!PlainLevels() || k < 1 || nCommon_ != k || n < 1) return false;
    // The flags behind PlainLevels() date from the last Prepare, while this reads the difference
    // kinds as they stand now.
    for (int v = 0; v < k; ++v)
        if (differenceKind_[static_cast<size_t>(order_[static_cast<size_t>(v)])] != kDifferenceLevels) return false;
    const double* first = rows_[static_cast<size_t>(order_[0])];
    // One column needs no stride: any leading dimension of n rows serves.
    const ptrdiff_t stride = k > 1 ? rows_[static_cast<size_t>(order_[1])] - first : INT32_MAX;
    // A stride below n covers negative and zero distances as well as overlapping columns; the
    // upper limit keeps it within the int leading dimension.
    if (stride < n || stride > INT32_MAX) return false;
    for (int v = 1; v < k; ++v)
        if (rows_[static_cast<size_t>(order_[static_cast<size_t>(v)])] != first + v * stride) return false;
    // The row where the next cross-section must begin, or -1 until the first one with observations
    // sets it.
    int next = -1;
    for (int i = 0; i < structure_->CrossSectionCount(); ++i) {
        const int* obs = nullptr;
        const int m = structure_->GetCrossSectionObs(i, &obs, nullptr, nullptr);
        if (m < 1) continue;
        if (next < 0) next = obs[0];
        // The observations ascend, so a last minus first of m - 1 proves that there are no gaps.
        if (obs[0] != next || obs[m - 1] - obs[0] != m - 1) return false;
        next += m;
    }
    if (next < 0) return false;
    // After the loop next is one past the last row. Cross-sections of 3 and 2 observations at rows
    // 4 - 6 and 7 - 8 leave next = 9, so the data start at 9 - 5 = 4.
    const int start = next - n;
    // With several columns the n rows must end within one stride, or the block would run into the
    // following column.
    if (start < 0 || (k > 1 && start + n > stride)) return false;
    *base = first + start;
    *ld = k > 1 ? static_cast<int>(stride) : n;
    return true;
}

// Any dimension other than 1 builds a period block. A pending error returns 0 rows and leaves the
// target untouched.
int PanelDataMatrix::BuildBlock(int dimension, int group, RealMatrix& target) const {
    if (ErrorPending()) return 0;
    return dimension == 1 ? BuildCrossSectionBlock(group, target) : BuildPeriodBlock(group, target);
}

int PanelDataMatrix::BuildCrossSectionBlock(int i, RealMatrix& target) const {
    const int* obs = nullptr;
    const int* periodOf = nullptr;
    const int* positionOf = nullptr;
    const int m = structure_->GetCrossSectionObs(i, &obs, &periodOf, &positionOf);
    // Every column but this cross-section's own and the common ones (which
    // the levels below fill whole) starts at zero.
    const int ownFirst = start_[0] + i * nCross_, ownEnd = ownFirst + nCross_;
    // The code further down relies on these zeros: differenced period columns are added to in
    // place, and dynamic rows write only the columns of their own group.
    for (int c = 0; c < start_[3]; ++c)
        if (c < ownFirst || c >= ownEnd) std::fill_n(&target(0, c), m, 0.0);

    // Cross-section-specific and common columns: one column of the variable.
    // The observations ascend; when they are a run of rows (a stacked pool,
    // a panel without gaps) a column is one copy.
    const bool run = m > 0 && obs[m - 1] - obs[0] == m - 1;
    // Differencing works on the copy in the target, so the variable's own row is never changed. A
    // variable kept in levels still loses its first row in difference mode, to match the
    // differenced columns beside it.
    auto fillLevels = [&](int column, int variable) {
        const double* x = rows_[static_cast<size_t>(variable)];
        double* out = &target(0, column);
        if (run) std::copy_n(x + obs[0], m, out);
        else
            for (int k = 0; k < m; ++k) out[k] = x[obs[k]];
        switch (differenceKind_[static_cast<size_t>(variable)]) {
            case kDifferenceFirst: DifferenceColumn(out, m); break;
            case kDifferenceOrthogonal: OrthogonalDeviations(out, m); break;
            default: if (differenceMode_ && m > 0) out[0] = 0.0;
        }
    };
    for (int v = 0; v < nCross_; ++v) fillLevels(start_[0] + i * nCross_ + v, order_[static_cast<size_t>(v)]);
    for (int v = 0; v < nCommon_; ++v)
        fillLevels(start_[3] + v, order_[static_cast<size_t>(nCross_ + nPeriod_ + nDynamic_ + v)]);

    for (int v = 0; v < nPeriod_; ++v) {
        const int variable = order_[static_cast<size_t>(nCross_ + v)];
        const double* x = rows_[static_cast<size_t>(variable)];
        const int difference = differenceKind_[static_cast<size_t>(variable)];
        for (int k = difference == kDifferenceLevels ? dropFirst_ : 1; k < m; ++k) {
            const int kept = periodMap_[static_cast<size_t>(periodOf[k])];
            if (kept < 0) continue;
            double* out = &target(0, start_[1] + kept * nPeriod_ + v);
            const double value = x[obs[k]];
            if (difference == kDifferenceFirst) {
                // In a column that holds only x_k, the value enters its own difference with a plus
                // and the next one with a minus: a value 4 at row 2 leaves 4 in row 2 and -4 in
                // row 3. The last row has no successor.
                out[k] += value;
                if (k + 1 < m) out[k + 1] -= value;
            } else if (difference == kDifferenceOrthogonal) {
                // The deviations of a column that holds only x_k at row k.
                const double later = m - 1 - k;
                // Gives what OrthogonalDeviations would return for this column without building
                // it. For m = 3 and a value 6 at k = 1, row 2 gets sqrt(1/2) 6 = 4.24 and row 1
                // gets -sqrt(2/3) 6/2 = -2.45. The last observation has no later values, so it
                // appears only in the means of the earlier rows.
                if (later > 0) out[k + 1] += std::sqrt(later / (later + 1.0)) * value;
                for (int j = 0; j < k; ++j) {
                    const double count = m - 1 - j;
                    out[j + 1] -= std::sqrt(count / (count + 1.0)) * value / count;
                }
            } else {
                out[k] = value;
            }
        }
    }

    if (nDynamic_ > 0) {
        // Each row fills only the columns of its own position group. The first row is skipped in
        // difference mode and keeps its zeros.
        for (int k = dropFirst_; k < m; ++k) {
            const int g = positionOf[k];
            const int grid = structure_->ExtendedPosition(obs[k]);
            for (int c = dynamicStarts_[static_cast<size_t>(g)]; c < dynamicStarts_[static_cast<size_t>(g) + 1]; ++c)
                target(k, c) = DynamicValue(c, grid, i);
        }
    }
    return m;
}

// Row k belongs to cross-section crossOf[k], so neighbouring rows are different units at one point
// in time. Rows of the target beyond the returned count are not touched.
int PanelDataMatrix::BuildPeriodBlock(int t, RealMatrix& target) const {
    const int* obs = nullptr;
    const int* crossOf = nullptr;
    const int* positionOf = nullptr;
    const int m = structure_->GetPeriodObs(t, &obs, &crossOf, &positionOf);
    const int columns = ColumnCount();
    // Needed because most writes below are sparse: a row sets only its own cross-section's and
    // position group's columns.
    for (int c = 0; c < columns; ++c) std::fill_n(&target(0, c), m, 0.0);
    for (int v = 0; v < nCross_; ++v) {
        const double* x = rows_[static_cast<size_t>(order_[static_cast<size_t>(v)])];
        // With two cross-section variables and rows from cross-sections 0 and 2, the second
        // variable (v = 1) goes to columns 1 and 5.
        for (int k = 0; k < m; ++k) target(k, start_[0] + crossOf[k] * nCross_ + v) = x[obs[k]];
    }
    const int kept = periodMap_[static_cast<size_t>(t)];
    // All rows share period t, so each period variable fills one whole column; for a dropped
    // period the period columns stay zero.
    if (kept >= 0)
        for (int v = 0; v < nPeriod_; ++v) {
            const double* x = rows_[static_cast<size_t>(order_[static_cast<size_t>(nCross_ + v)])];
            double* out = &target(0, start_[1] + kept * nPeriod_ + v);
            for (int k = 0; k < m; ++k) out[k] = x[obs[k]];
        }
    if (nDynamic_ > 0)
        for (int k = 0; k < m; ++k) {
            // The position group is looked up for each row, since cross-sections in the same
            // period need not share one.
            const int g = positionOf[k];
            const int grid = structure_->ExtendedPosition(obs[k]);
            for (int c = dynamicStarts_[static_cast<size_t>(g)]; c < dynamicStarts_[static_cast<size_t>(g) + 1]; ++c)
                target(k, c) = DynamicValue(c, grid, crossOf[k]);
        }
    for (int v = 0; v < nCommon_; ++v) {
        const double* x = rows_[static_cast<size_t>(order_[static_cast<size_t>(nCross_ + nPeriod_ + nDynamic_ + v)])];
        double* out = &target(0, start_[3] + v);
        for (int k = 0; k < m; ++k) out[k] = x[obs[k]];
    }
    return m;
}
