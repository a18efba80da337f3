// The shared small operations of the panel code and the pool member table.

#include "estimation/panel/panel_support.h"

#include <cmath>
#include <cstdint>

#include "command/keyword_tables.h"
#include "core/text/current_error.h"
#include "estimation/panel/panel_data_matrix.h"
#include "estimation/panel/panel_sample_structure.h"
#include "matrix/dense/lapack_blas.h"
#include "matrix/dense/products.h"
#include "workfile/pages/wf_structure.h"
#include "workfile/pages/workfile.h"

// Supplies the pool keyword table and small matrix helpers for the panel code. The helpers that
// return a matrix or vector give back an empty one when an error is already pending, so calls can
// be chained and the error tested afterwards. They check sizes before they allocate and report
// failure through the shared error state. The last two methods order data columns by variable and
// allocate the group means of an estimation's matrices.
extern const KeywordEntry PoolMemberKeywordTable[] = {
#define POOL_MEMBER(text, token, subCode, name) {text, token, subCode},
#include "estimation/panel/pool_members.def"
    kEndOfKeywords,
};

int GetCrossSectionCount(const workfile& page) {
    return page.structure ? page.structure->CrossSectionCount() : 1;
}

RealVector AbsoluteValues(const RealVector& x) {
    RealVector result;
    if (ErrorPending()) return result;
    // 268,435,455 doubles take 2,147,483,640 bytes, the last multiple of 8 below 2^31; one more
    // element would pass a signed 32-bit byte count.
    if (x.length > 268435455) {
        SetError(kErrorTooLarge);
        return result;
    }
    if (!result.Allocate(x.length)) return RealVector();
    for (int i = 0; i < x.length; ++i) result[i] = std::fabs(x[i]);
    return result;
}

RealMatrix MultiplyRealMatrices(const RealMatrix& a, const RealMatrix& b) {
    RealMatrix c;
    if (ErrorPending()) return c;
    if (a.columns != b.rows) {
        SetError(kErrorSizeMismatch);
        return c;
    }
    if (!c.Allocate(a.rows, b.columns)) return RealMatrix();
    c.Fill(0.0);
    // With an inner dimension of 0 the product is all zeros, which the fill has already given, so
    // the multiplication runs for non-empty shapes alone.
    if (a.rows > 0 && b.columns > 0 && a.columns > 0) RealMatrix::Multiply(c, a, b, 1.0, 0.0);
    return c;
}

PackedSymMatrix PackedCongruenceOf(const PackedSymMatrix& a, const RealMatrix& b) {
    PackedSymMatrix c;
    if (ErrorPending()) return c;
    // The 64-bit order keeps m(m + 1)/2 from overflowing in the test below. Order 23,169 needs
    // 2,147,302,920 bytes and passes; 23,170 needs 2,147,488,280 and fails.
    const int64_t m = b.columns;
    // Byte counts of the result must stay within 32 bits.
    if (m < 0 || PackedSymmetricSize(m) * static_cast<int64_t>(sizeof(double)) > INT32_MAX) {
        SetError(kErrorTooLarge);
        return c;
    }
    if (b.rows != a.order) {
        SetError(kErrorSizeMismatch);
        return c;
    }
    if (!c.Allocate(m)) return PackedSymMatrix();
    c.Fill(0.0);
    if (m > 0 && a.order > 0) PackedCongruence(c, a, b, 1.0, 0.0);
    return c;
}

bool PackedCountMatrix::Allocate(int64_t n) {
    // Emptied before the tests, so a failed call leaves order 0 and no counts instead of the old
    // matrix.
    counts_.clear();
    order_ = 0;
    if (ErrorPending()) return false;
    if (n < 0 || PackedSymmetricSize(n) * static_cast<int64_t>(sizeof(int32_t)) > INT32_MAX) {
        SetError(kErrorTooLarge);
        return false;
    }
    counts_.assign(static_cast<size_t>(PackedSymmetricSize(n)), 0);
    order_ = static_cast<int>(n);
    return true;
}

int64_t PackedCountMatrix::Index(int i, int j) const { return PackedSymmetricIndex(order_, i, j); }

void DivideByPairCounts(PackedSymMatrix& m, const PackedCountMatrix& counts) {
    if (ErrorPending()) return;
    if (m.order != counts.Order()) {
        SetError(kErrorInternal);
        return;
    }
    const int64_t stored = PackedSymmetricSize(m.order);
    // Both triangles are packed in the same order, so one storage index pairs each element with
    // its count.
    for (int64_t e = 0; e < stored; ++e) m.data[e] /= counts.Stored(e);
}

PackedSymMatrix PackedSymDifference(const PackedSymMatrix& a, const PackedSymMatrix& b) {
    PackedSymMatrix c;
    if (ErrorPending()) return c;
    const int64_t n = a.order;
    if (n < 0 || PackedSymmetricSize(n) * static_cast<int64_t>(sizeof(double)) > INT32_MAX) {
        SetError(kErrorTooLarge);
        return c;
    }
    if (b.order != a.order) {
        SetError(kErrorSizeMismatch);
        return c;
    }
    if (!c.Allocate(n)) return PackedSymMatrix();
    const int64_t stored = PackedSymmetricSize(n);
    for (int64_t e = 0; e < stored; ++e) c.data[e] = a.data[e] - b.data[e];
    return c;
}

void PanelDataMatrix::ColumnOrderByVariable(std::vector<int>& out) const {
    // The key of a column is its variable's data row; a stable counting
    // sort keeps ties in column order.
    const int columns = ColumnCount(), variables = VariableCount();
    std::vector<int> counts(static_cast<size_t>(variables) + 1, 0);
    // Tallies go one slot up, so that after the running sum counts[v] is the first output slot of
    // variable v. For column variables {1, 0, 1} the tallies {0, 1, 2} become {0, 1, 3}, and the
    // order comes out as {1, 0, 2}.
    for (int c = 0; c < columns; ++c) ++counts[static_cast<size_t>(columnVariable_[static_cast<size_t>(c)]) + 1];
    for (int v = 0; v < variables; ++v) counts[static_cast<size_t>(v) + 1] += counts[static_cast<size_t>(v)];
    out.assign(static_cast<size_t>(columns), 0);
    for (int c = 0; c < columns; ++c)
        out[static_cast<size_t>(counts[static_cast<size_t>(columnVariable_[static_cast<size_t>(c)])]++)] = c;
}

void PanelEstData::AllocateMeans(int mask) {
    if (ErrorPending()) return;
    auto allocate = [mask](PanelDataMatrix* matrix, PanelMeans& means) {
        const PanelSampleStructure& s = matrix->Structure();
        means.Allocate(mask, s.CrossSectionCount(), s.PeriodCount(), matrix->ColumnCount());
    };
    allocate(dependent, dependent->means);
    allocate(regressors, regressors->means);
    // Instruments may be null; the dependent and regressor matrices must exist.
    if (instruments) allocate(instruments, instruments->means);
}
