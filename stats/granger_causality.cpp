// Pairwise Granger causality F tests and their table.
#include "stats/granger_causality.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "core/text/current_error.h"
#include "core/text/temp_strings.h"
#include "data/groups/series_list.h"
#include "data/samples/sample.h"
#include "data/series/series.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "output/table/dense_table.h"
#include "stats/view_tables.h"

// Tests, for pairs of group members and in both directions, whether lags of one help to explain
// the other, and tabulates the results. MakeGrangerTable checks the group and calls
// ComputeGrangerTests, which lines up lagged copies of the members, gathers a pair's complete
// observations into columns and a cross-product matrix, and fits a restricted and an unrestricted
// regression per direction. RegressionSSR does each fit from that shared matrix, picking its rows
// by item number, and FillTest turns two sums of squares into F and a probability. An NA sum gives
// an NA test.
double RegressionSSR(const std::vector<double>& moments, int order, const std::vector<int>& items,
                     const std::vector<std::vector<double>>& data) {
    if (ErrorPending()) return 0;
    const int k = static_cast<int>(items.size()) - 1;
    const int y = items[0];
    auto m = [&](int a, int b) { return moments[static_cast<size_t>(a) * order + static_cast<size_t>(b)]; };
    // Lower factor of the regressors' block, then forward and back
    // substitution against their cross products with y.
    std::vector<double> l(static_cast<size_t>(k) * k, 0.0), b(static_cast<size_t>(k));
    auto at = [&](int i, int j) -> double& { return l[static_cast<size_t>(i) * k + static_cast<size_t>(j)]; };
    // Works column by column, since each column needs the finished ones to its left. A block with
    // rows (4, 2) and (2, 5) gives 2 in the first column's diagonal and 2 / 2 = 1 below it, then a
    // pivot of 5 - 1 = 4 and a diagonal of 2.
    for (int j = 0; j < k; ++j) {
        const double diagonal = m(items[j + 1], items[j + 1]);
        double pivot = diagonal;
        for (int p = 0; p < j; ++p) pivot -= at(j, p) * at(j, p);
        // The limit is relative to the diagonal, so the units of a regressor do not matter.
        // Collinear regressors end here, and the negated comparison also stops a zero column or a
        // NaN before the square root and the divisions.
        if (!(pivot > 1e-11 * diagonal)) return NA;
        at(j, j) = std::sqrt(pivot);
        for (int i = j + 1; i < k; ++i) {
            double v = m(items[i + 1], items[j + 1]);
            for (int p = 0; p < j; ++p) v -= at(i, p) * at(j, p);
            at(i, j) = v / at(j, j);
        }
    }
    // Forward step, with b as scratch space. Continuing the example, cross products of 8 and 8
    // give 8 / 2 = 4 and then (8 - 1 * 4) / 2 = 2.
    for (int i = 0; i < k; ++i) {
        double v = m(items[i + 1], y);
        for (int p = 0; p < i; ++p) v -= at(i, p) * b[static_cast<size_t>(p)];
        b[static_cast<size_t>(i)] = v / at(i, i);
    }
    // Backward step in place, reading the lower factor as its transpose through at(p, i). The 4
    // and 2 become 2 / 2 = 1 for the second coefficient and (4 - 1 * 1) / 2 = 1.5 for the first.
    for (int i = k - 1; i >= 0; --i) {
        double v = b[static_cast<size_t>(i)];
        for (int p = i + 1; p < k; ++p) v -= at(p, i) * b[static_cast<size_t>(p)];
        b[static_cast<size_t>(i)] = v / at(i, i);
    }
    // The residuals from the data, not from the moments, so that the sum
    // keeps its digits when the fit is close.
    const std::vector<double>& dependent = data[static_cast<size_t>(y)];
    std::vector<double> residual(dependent);
    for (int i = 0; i < k; ++i) {
        const std::vector<double>& x = data[static_cast<size_t>(items[i + 1])];
        const double coefficient = b[static_cast<size_t>(i)];
        for (size_t t = 0; t < residual.size(); ++t) residual[t] -= coefficient * x[t];
    }
    double ssr = 0.0;
    for (double e : residual) ssr += e * e;
    return ssr;
}

namespace {

// Member m at its own shift less the lag, by page observation (NA where it
// is missing or the shift leaves the page or the cross-section).
std::vector<double> LaggedValues(series& member, int shift, int lag, const sample& range) {
    std::vector<double> values(static_cast<size_t>(range.count > 0 ? range.count : 0), NA);
    const int length = member.Count();
    for (int t = 0; t < range.count; ++t) {
        // A member that itself stands at shift -1 is read at offset -3 for lag 2, so t = 10 takes
        // the value at 7.
        const int offset = shift - lag;
        if (!range.IsValidLag(t, offset)) continue;
        const int at = t + offset;
        if (at >= 0 && at < length) values[static_cast<size_t>(t)] = member.Value(at);
    }
    return values;
}

// The F statistic and its probability from the two sums of squares.
void FillTest(GrangerRow& row, double restricted, double unrestricted, int lags, int df) {
    // Without degrees of freedom, or with an unrestricted sum of zero, the divisions below would
    // have no meaning, so the row shows NA instead.
    if (IsNA(restricted) || IsNA(unrestricted) || df <= 0 || !(unrestricted > 0)) {
        row.fStatistic = row.probability = NA;
        return;
    }
    // Sums of 120 and 100 with 2 lags and df = 50 give (20 / 2) / (100 / 50) = 5.
    row.fStatistic = ((restricted - unrestricted) / lags) / (unrestricted / df);
    row.probability = FDistProb(row.fStatistic, lags, df);
}

}  // namespace

// Rows from finished pairs may already be in the list when this returns false, so a caller must
// not use them then. The lagged columns are built once per member and shared by the pairs that
// member is in.
bool ComputeGrangerTests(series_list& group, int lags, const sample& range, std::vector<GrangerRow>& rows) {
    rows.clear();
    if (ErrorPending()) return false;
    const int members = group.Count();
    // lagged[m][l]: member m at lag l = 0 .. L.
    std::vector<std::vector<std::vector<double>>> lagged(static_cast<size_t>(members));
    for (int m = 0; m < members; ++m) {
        series* member = group.GetMemberSeries(m);
        if (!member) return false;
        for (int l = 0; l <= lags; ++l) lagged[static_cast<size_t>(m)].push_back(LaggedValues(*member, group.GetMemberLag(m), l, range));
    }
    // With 2 lags there are 7 items: 0 and 1 are the current values, 2 and 3 the lags of Yi, 4 and
    // 5 those of Yj, and 6 the constant.
    const int order = 2 * lags + 3;
    // Items: 0 Yi, 1 Yj, 2 .. L+1 Yi lags, L+2 .. 2L+1 Yj lags, 2L+2 C.
    auto item = [&](int i, int j, int q) -> const std::vector<double>* {
        if (q == 0) return &lagged[static_cast<size_t>(i)][0];
        if (q == 1) return &lagged[static_cast<size_t>(j)][0];
        if (q <= lags + 1) return &lagged[static_cast<size_t>(i)][static_cast<size_t>(q - 1)];
        if (q <= 2 * lags + 1) return &lagged[static_cast<size_t>(j)][static_cast<size_t>(q - lags - 1)];
        // The constant has no stored column. The loops below stop at order - 1 and add its 1.0
        // themselves, so this null is not dereferenced.
        return nullptr;
    };
    std::vector<std::vector<double>> data(static_cast<size_t>(order));
    std::vector<double> moments(static_cast<size_t>(order) * order);
    std::vector<double> row(static_cast<size_t>(order));
    for (int i = 0; i < members; ++i) {
        for (int j = i + 1; j < members; ++j) {
            const std::string testing = std::string("Testing ") + group.GetMemberName(i).c_str() + " against " +
                                        group.GetMemberName(j).c_str();
            ShowStatusText(testing.c_str());
            // The pair's own sample: the observations of the range where
            // no item is missing.
            for (auto& column : data) column.clear();
            for (int t = range.first < 0 ? 0 : range.first; t <= range.last && t < range.count; ++t) {
                if (!range.IsIncluded(t)) continue;
                bool complete = true;
                // One missing item drops the observation for both directions, which is why the two
                // tests of a pair can share n, df and the matrix.
                for (int q = 0; q < order - 1 && complete; ++q)
                    if (IsNA((*item(i, j, q))[static_cast<size_t>(t)])) complete = false;
                if (!complete) continue;
                for (int q = 0; q < order - 1; ++q) data[static_cast<size_t>(q)].push_back((*item(i, j, q))[static_cast<size_t>(t)]);
                data[static_cast<size_t>(order - 1)].push_back(1.0);
            }
            const int n = static_cast<int>(data[0].size());
            // A skipped pair adds no rows at all. Since rows otherwise arrive two at a time,
            // MakeGrangerTable can tell the halves of a pair by odd and even index.
            if (n < 1) continue;
            // The matrix is reused from pair to pair and must start from zero.
            std::fill(moments.begin(), moments.end(), 0.0);
            for (int t = 0; t < n; ++t) {
                for (int a = 0; a < order; ++a) row[static_cast<size_t>(a)] = data[static_cast<size_t>(a)][static_cast<size_t>(t)];
                for (int a = 0; a < order; ++a) {
                    const double ra = row[static_cast<size_t>(a)];
                    double* target = &moments[static_cast<size_t>(a) * order];
                    // Only the lower triangle is summed; the loop after this copies it to the
                    // upper one, so RegressionSSR may ask for items in either order.
                    for (int b = 0; b <= a; ++b) target[b] += ra * row[static_cast<size_t>(b)];
                }
            }
            for (int a = 0; a < order; ++a)
                for (int b = a + 1; b < order; ++b)
                    moments[static_cast<size_t>(a) * order + static_cast<size_t>(b)] = moments[static_cast<size_t>(b) * order + static_cast<size_t>(a)];
            if (PumpMessages()) return false;
            // The unrestricted regression has both sets of lags and the constant: 50 observations
            // with 2 lags leave 50 - 5 = 45.
            const int df = n - (2 * lags + 1);
            // Yj does not cause Yi: Yi on its lags, Yj's lags and C, against
            // Yi on its lags and C.
            std::vector<int> unrestricted{0}, restricted{0};
            // The first entry is the dependent item, the rest are regressors. With 2 lags the
            // unrestricted list becomes 0, 2, 3, 4, 5, 6 and the restricted one 0, 2, 3, 6.
            for (int q = 2; q <= lags + 1; ++q) {
                unrestricted.push_back(q);
                restricted.push_back(q);
            }
            for (int q = lags + 2; q <= 2 * lags + 1; ++q) unrestricted.push_back(q);
            unrestricted.push_back(order - 1);
            restricted.push_back(order - 1);
            GrangerRow first;
            first.effect = i;
            first.cause = j;
            first.observations = n;
            FillTest(first, RegressionSSR(moments, order, restricted, data), RegressionSSR(moments, order, unrestricted, data),
                     lags, df);
            if (PumpMessages()) return false;
            // Yi does not cause Yj.
            std::vector<int> unrestricted2{1}, restricted2{1};
            // Now the lags of Yi are the ones left out: with 2 lags the lists are 1, 2, 3, 4, 5, 6
            // and 1, 4, 5, 6.
            for (int q = 2; q <= lags + 1; ++q) unrestricted2.push_back(q);
            for (int q = lags + 2; q <= 2 * lags + 1; ++q) {
                unrestricted2.push_back(q);
                restricted2.push_back(q);
            }
            unrestricted2.push_back(order - 1);
            restricted2.push_back(order - 1);
            GrangerRow second;
            second.effect = j;
            second.cause = i;
            second.observations = n;
            FillTest(second, RegressionSSR(moments, order, restricted2, data),
                     RegressionSSR(moments, order, unrestricted2, data), lags, df);
            rows.push_back(first);
            rows.push_back(second);
        }
    }
    ClearStatusText();
    return !ErrorPending();
}

ActiveDenseTable* MakeGrangerTable(series_list& group, int lags, sample& range) {
    if (ErrorPending()) return nullptr;
    if (group.Count() < 2) {
        SetError(kErrorInsufficientObservations);
        return nullptr;
    }
    if (!group.RequireNumericSeries(true, false)) return nullptr;
    std::vector<GrangerRow> rows;
    if (!ComputeGrangerTests(group, lags, range, rows)) return nullptr;
    const int members = group.Count();
    std::vector<size_t> lengths;
    for (int m = 0; m < members; ++m) lengths.push_back(group.GetMemberName(m).Length());
    // Sorted longest first, so the top two bound the names in any hypothesis line. The check for
    // two members above guarantees that both entries exist.
    std::sort(lengths.rbegin(), lengths.rend());
    const int widest = static_cast<int>(lengths[0] + lengths[1]);
    // Each pair takes two test rows and a rule, so 4 members with 6 pairs need 18 rows; the 10
    // more are for the heading. Rows left over when pairs are skipped get hidden at the end.
    auto table = std::make_unique<ActiveDenseTable>(4, 3 * members * (members - 1) / 2 + 10, 100, 0);
    if (ErrorPending()) return nullptr;
    table->SetColumnWidth(0, std::max(12 * widest + 250, 380));
    table->SetColumnWidth(1, 70);
    table->SetColumnWidth(3, 80);
    int row = 0;
    table->SetTextCharsAndFlags(0, row++, "Pairwise Granger Causality Tests", kCellLeft);
    table->SetTextAndFlags(0, row++, FormatDateTimeHeader(0), kCellLeft);
    vstring line("Sample: ");
    line.Append(SampleTextOf(range));
    table->WriteWrappedText(row, line);
    ++row;
    vstring lagLine("Lags: ");
    lagLine.Append(IntToString(lags));
    table->SetTextAndFlags(0, row++, lagLine, kCellLeft);
    table->SetRowRule(row++);
    table->SetTextCharsAndFlags(0, row, " Null Hypothesis:", kCellLeft);
    table->SetTextCharsAndFlags(1, row, "Obs", kCellRight);
    table->SetTextCharsAndFlags(2, row, "F-Statistic", kCellRight);
    table->SetTextCharsAndFlags(3, row, "Prob. ", kCellRight);
    ++row;
    table->SetRowRule(row++);
    for (size_t r = 0; r < rows.size(); ++r) {
        const GrangerRow& test = rows[r];
        std::string text = std::string(" ") + group.GetMemberName(test.cause).c_str() + " does not Granger Cause " +
                           group.GetMemberName(test.effect).c_str();
        table->SetTextCharsAndFlags(0, row, text.c_str(), kCellLeft);
        // Both directions use the same observations, so the count is shown only on the first row
        // of a pair.
        if (r % 2 == 0) table->SetNumberSpecAndFlags(1, row, test.observations, 8.0, kCellRight);
        table->SetNumberSpecAndFlags(2, row, test.fStatistic, -8.0, kCellRight);
        table->SetNumberSpecAndFlags(3, row, test.probability, -7.0, kCellRight);
        ++row;
        if (r % 2 == 1) table->SetRowRule(row++);
    }
    table->HideRowsFrom(row);
    return table.release();
}
