// The statistics of cells and margins of a category table, over the contraction kernels.
//
// An error of one cell (1068, 506) stays pending and leaves that cell
// missing; the other cells are still computed.
#include "data/categories/category_statistics.h"

#include <cassert>

#include "core/numbers/contraction.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/categories/category_dims.h"

double IndexedRunStatistic(int n, const double* values, const int* positions, int code, int naMode, double p,
                           int* work) {
    if (code < 0 || code > kContractNone) {
        SetError(kErrorBadIndexedStatistic);
        return NA;
    }
    if (code == kContractValidCount || code == kContractMissingCount) {
        if (naMode == kNAModeNone) return code == kContractValidCount ? n : 0;
        int missing = 0;
        for (int i = 0; i < n; ++i) missing += IsNA(values[positions[i]]);
        return code == kContractValidCount ? n - missing : missing;
    }
    if (code == kContractSum || code == kContractSumSquares) {
        // Missing values are skipped in mode 1 and spread otherwise.
        double sum = 0;
        for (int i = 0; i < n; ++i) {
            const double x = values[positions[i]];
            if (naMode == kNAModeSkip && IsNA(x)) continue;
            sum += code == kContractSum ? x : x * x;
        }
        return sum;
    }
    if (n == 0) return NA;
    if (naMode == kNAModeNone) {
        // Every value is used: one missing value makes the moments missing.
        if (code != kContractFirst && code != kContractLast && code != kContractNone)
            for (int i = 0; i < n; ++i)
                if (IsNA(values[positions[i]])) return NA;
        return ContractIndexedNumbers(values, positions, n, code, true, p, work);
    }
    return ContractIndexedNumbers(values, positions, n, code, naMode == kNAModePropagate, p, work);
}

void ComputeCellStatistic(std::vector<double>* result, const double* values, const int* list,
                          const CategoryCoding& coding, int code, int naMode, double p) {
    const CategoryDims& dims = coding.dims;
    const int cells = dims.CellCount();
    const int n = coding.Count();
    result->assign(static_cast<size_t>(cells), NA);
    std::vector<int> margins;
    for (int d = 0; d < dims.Count(); ++d)
        if (dims.HasAllSlot(d)) margins.push_back(d);
    std::vector<int> reduced(static_cast<size_t>(n));
    std::vector<int> order(static_cast<size_t>(n));
    std::vector<int> work(static_cast<size_t>(n));
    std::vector<int> counts, starts;
    // Every subset of the margin dimensions, from the empty one up: the
    // subset's dimensions are pooled (dropped), and the statistics of the
    // reduced cells are written where those dimensions stand at All.
    const unsigned subsets = 1u << margins.size();
    for (unsigned subset = 0; subset < subsets; ++subset) {
        std::vector<bool> dropped(static_cast<size_t>(dims.Count()), false);
        for (size_t m = 0; m < margins.size(); ++m)
            if (subset & (1u << m)) dropped[static_cast<size_t>(margins[m])] = true;
        // The reduced strides: running products over the remaining dimensions.
        std::vector<int> stride(static_cast<size_t>(dims.Count()), 0);
        int reducedCells = 1;
        for (int d = 0; d < dims.Count(); ++d) {
            if (dropped[static_cast<size_t>(d)]) continue;
            stride[static_cast<size_t>(d)] = reducedCells;
            reducedCells *= dims.SlotCount(d);
        }
        for (int i = 0; i < n; ++i) {
            const int cell = coding.cells[static_cast<size_t>(i)];
            int r = 0;
            for (int d = 0; d < dims.Count(); ++d)
                if (!dropped[static_cast<size_t>(d)]) r += dims.SlotOfCell(cell, d) * stride[static_cast<size_t>(d)];
            reduced[static_cast<size_t>(i)] = r;
        }
        // A stable counting sort of the entries by reduced cell.
        counts.assign(static_cast<size_t>(reducedCells), 0);
        for (int i = 0; i < n; ++i) ++counts[static_cast<size_t>(reduced[static_cast<size_t>(i)])];
        starts.assign(static_cast<size_t>(reducedCells) + 1, 0);
        for (int c = 0; c < reducedCells; ++c) starts[static_cast<size_t>(c) + 1] = starts[static_cast<size_t>(c)] + counts[static_cast<size_t>(c)];
        std::vector<int> next(starts.begin(), starts.end() - 1);
        for (int i = 0; i < n; ++i)
            order[static_cast<size_t>(next[static_cast<size_t>(reduced[static_cast<size_t>(i)])]++)] = list ? list[i] : i;
        const CategoryDims target = dims.CollapseToAll(dropped);
        assert(target.CellCount() == reducedCells && "the collapsed view walks the reduced cells in order");
        CellCursor cursor;
        cursor.InitWhole(target);
        int r = 0;
        do {
            const int first = starts[static_cast<size_t>(r)];
            const double value = IndexedRunStatistic(counts[static_cast<size_t>(r)], values, order.data() + first, code,
                                                     naMode, p, work.data());
            (*result)[static_cast<size_t>(target.BaseOffset() + cursor.Offset())] = value;
            ++r;
        } while (cursor.Next() && r < reducedCells);
    }
}
