// The stacked pool matrix on plm's Grunfeld in wide form (one series per
// firm, 20 years): cross products under both layouts, the unbalanced copy
// whose missing cells never enter sums, the within sweep through the panel
// kernel's transformation, N = 1 as the time series, the sample-set counts
// and AddScaled onto itself.
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "estimation/panel/grunfeld_fixture.h"
#include "estimation/panel/panel_transform_spec.h"
#include "estimation/pool/stacked_pool_matrix.h"
#include "grunfeld_expanded.h"
#include "support/scoped_hook.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

// Expected values: /usr/bin/python3 (numpy 1.24) on the fixture's arrays,
// X = column_stack([ones, value, capital])[kept rows], (X.T @ X)[tril_indices(3)]
// in row-major lower order, X.T @ inv; "within": Z = [value, capital] minus
// the firm means of the kept rows, (Z.T @ Z)[tril_indices(2)]; firm 1 alone
// for N = 1. The kept rows leave out grunfeld::kDropped.
const double kBalancedXX[6] = {200.0, 216336.2200000001, 577845085.6482, 55203.43, 98204248.03440009, 33279142.43310001};
const double kBalancedXy[3] = {29191.65000000001, 80189966.43989998, 16667497.246199993};
const double kBalancedWithin[3] = {23077814.91938002, 5935982.5634699995, 10772030.505655};
const double kUnbalancedXX[6] = {185.0, 199349.30000000008, 531498845.73219997, 52163.3, 92608665.27540004, 31935217.684600018};
const double kUnbalancedXy[3] = {27395.829999999998, 75292229.6697, 15938956.904400002};
const double kUnbalancedWithin[3] = {20510396.194190383, 6380470.9162992155, 10330694.2208095};
const double kFirmOneXX[6] = {20.0, 86676.9, 391181824.48999995, 12968.699999999997, 60894671.44, 15954387.73};

bool Dropped(int row) {
    for (int d : grunfeld::kDropped)
        if (d == row + 1) return true;
    return false;
}

class StackedPoolMatrixTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        CreateUndatedPage(nullptr, grunfeld::kYears, nullptr, nullptr);
        ASSERT_FALSE(ErrorPending());
        workfile* page = ActivePageOf(GetCurrentWorkfile());
        // The wide form: INV_f, VALUE_f and CAPITAL_f per firm f and ONE_f
        // the constant; the unbalanced sample set leaves the dropped rows'
        // cells out.
        for (int f = 0; f < grunfeld::kFirms; ++f) {
            std::vector<series*> items;
            const double* columns[4] = {nullptr, grunfeld::kValue, grunfeld::kCapital, grunfeld::kInv};
            const char* names[4] = {"ONE", "VALUE", "CAPITAL", "INV"};
            for (int k = 0; k < 4; ++k) {
                auto* s = new series((std::string(names[k]) + "_" + std::to_string(f)).c_str(), 1, 1, kSeriesStored);
                for (int y = 0; y < grunfeld::kYears; ++y) {
                    const int row = f * grunfeld::kYears + y;
                    s->SetValue(y, columns[k] ? columns[k][row] : 1.0);
                }
                page->AddObject(s);
                items.push_back(s);
            }
            regressors_.push_back({items[0], items[1], items[2]});
            dependent_.push_back({items[3]});
        }
        for (int y = 0; y < grunfeld::kYears; ++y) rows_.push_back(y);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    void TearDown() override {
        ClearError();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        ClearError();
    }
    static std::vector<unsigned char> Validity(bool unbalanced, int firms) {
        std::vector<unsigned char> valid;
        for (int f = 0; f < firms; ++f)
            for (int y = 0; y < grunfeld::kYears; ++y) valid.push_back(unbalanced && Dropped(f * grunfeld::kYears + y) ? 0 : 1);
        return valid;
    }
    void Load(StackedPoolMatrix& m, const std::vector<std::vector<series*>>& source, int layout) {
        if (layout == 1) m.LoadByCrossSection(source, rows_, 0, NA);
        else m.LoadByPeriod(source, rows_, 0, NA);
    }
    static void ExpectRelative(double actual, double expected, const std::string& what) {
        EXPECT_NEAR(actual, expected, 1e-12 * std::fabs(expected)) << what;
    }

    std::vector<std::vector<series*>> regressors_, dependent_;
    std::vector<int> rows_;

private:
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> pageHook_{GetCurrentPageAccess()};
    ScopedHook<RegisterDataPageAccess, GetDataPageAccess> sampleHook_{GetDataPageAccess()};
};

TEST_F(StackedPoolMatrixTest, CrossProductsEqualNumpyUnderBothLayouts) {
    for (bool unbalanced : {false, true}) {
        PoolSampleSet set(grunfeld::kFirms, grunfeld::kYears, Validity(unbalanced, grunfeld::kFirms));
        for (int layout : {1, 2}) {
            const std::string what = std::string(unbalanced ? "unbalanced" : "balanced") + " layout " + std::to_string(layout);
            StackedPoolMatrix x(set, 3, layout), y(set, 1, layout);
            Load(x, regressors_, layout);
            Load(y, dependent_, layout);
            EXPECT_EQ(x.Layout(), layout);
            PackedSymMatrix xx;
            x.CrossProduct(xx, nullptr);
            RealMatrix xy;
            x.CrossProductWith(y, xy, nullptr, nullptr);
            ASSERT_FALSE(ErrorPending()) << what << " " << ErrorCode();
            const double* expectedXX = unbalanced ? kUnbalancedXX : kBalancedXX;
            const double* expectedXy = unbalanced ? kUnbalancedXy : kBalancedXy;
            int k = 0;
            for (int i = 0; i < 3; ++i)
                for (int j = 0; j <= i; ++j) ExpectRelative(xx(i, j), expectedXX[k++], what);
            ASSERT_EQ(xy.rows * xy.columns, 3) << what;
            for (int i = 0; i < 3; ++i) ExpectRelative(xy.data[i], expectedXy[i], what);
            // The invalid cells hold the fill value and stay out of the sums.
            if (unbalanced) {
                EXPECT_TRUE(IsNA(x.Cell(0, 6, 1))) << what;  // row 7 of the long form
                EXPECT_EQ(set.TotalCount(), 185);
            }
        }
    }
}

// The within sweep: the firm means of the stacked rows into the panel
// kernel's transformation.
TEST_F(StackedPoolMatrixTest, TheWithinSweepEqualsNumpy) {
    for (bool unbalanced : {false, true}) {
        PoolSampleSet set(grunfeld::kFirms, grunfeld::kYears, Validity(unbalanced, grunfeld::kFirms));
        for (int layout : {1, 2}) {
            std::vector<std::vector<series*>> twoColumns;
            for (const auto& items : regressors_) twoColumns.push_back({items[1], items[2]});
            StackedPoolMatrix x(set, 2, layout);
            Load(x, twoColumns, layout);
            const std::vector<double> means = x.GroupMeans(1);
            RealMatrix crossMeans;
            ASSERT_TRUE(crossMeans.Allocate(2, grunfeld::kFirms));
            for (int r = 0; r < 2; ++r)
                for (int g = 0; g < grunfeld::kFirms; ++g)
                    crossMeans(r, g) = means[static_cast<size_t>(r) * grunfeld::kFirms + g];
            PanelTransformSpec spec;
            spec.crossMeans = &crossMeans;
            spec.balanced = unbalanced ? 0 : 1;
            PackedSymMatrix xx;
            x.CrossProduct(xx, &spec);
            ASSERT_FALSE(ErrorPending()) << ErrorCode();
            const double* expected = unbalanced ? kUnbalancedWithin : kBalancedWithin;
            ExpectRelative(xx(0, 0), expected[0], "within");
            ExpectRelative(xx(1, 0), expected[1], "within");
            ExpectRelative(xx(1, 1), expected[2], "within");
        }
    }
}

// VALUE with one coefficient per firm, CAPITAL one per year and the
// constant: the products equal numpy's X'X of the explicitly expanded
// matrix (grunfeld_expanded.py) under both layouts, balanced and without
// the dropped rows, whose cells never enter.
TEST_F(StackedPoolMatrixTest, ExpandedRowsEqualTheExpandedMatrix) {
    std::vector<std::vector<series*>> source;
    for (const auto& items : regressors_) source.push_back({items[1], items[2], items[0]});
    for (bool unbalanced : {false, true}) {
        PoolSampleSet set(grunfeld::kFirms, grunfeld::kYears, Validity(unbalanced, grunfeld::kFirms));
        for (int layout : {1, 2}) {
            const std::string what = std::string(unbalanced ? "unbalanced" : "balanced") + " layout " + std::to_string(layout);
            StackedPoolMatrix x(set, 3, layout);
            Load(x, source, layout);
            x.SetRowKind(0, kColumnCrossSection);
            x.SetRowKind(1, kColumnPeriod);
            ASSERT_EQ(x.ProductColumnCount(), grunfeld_expanded::kColumns);
            PackedSymMatrix xx;
            x.CrossProduct(xx, nullptr);
            ASSERT_FALSE(ErrorPending()) << what << " " << ErrorCode();
            ASSERT_EQ(xx.order, grunfeld_expanded::kColumns) << what;
            const double* expected = unbalanced ? grunfeld_expanded::kUnbalanced : grunfeld_expanded::kBalanced;
            int k = 0;
            for (int i = 0; i < grunfeld_expanded::kColumns; ++i)
                for (int j = 0; j <= i; ++j, ++k)
                    ExpectRelative(xx(i, j), expected[k], what + " (" + std::to_string(i) + ", " + std::to_string(j) + ")");
        }
    }
}

// The same with CAPITAL and the constant common: the product of known
// zeros summed directly, without and with an inactive transformation.
TEST_F(StackedPoolMatrixTest, CrossSectionRowsBesideCommonRowsEqualTheExpandedMatrix) {
    std::vector<std::vector<series*>> source;
    for (const auto& items : regressors_) source.push_back({items[1], items[2], items[0]});
    for (bool unbalanced : {false, true}) {
        PoolSampleSet set(grunfeld::kFirms, grunfeld::kYears, Validity(unbalanced, grunfeld::kFirms));
        for (int layout : {1, 2}) {
            const std::string what = std::string(unbalanced ? "unbalanced" : "balanced") + " layout " + std::to_string(layout);
            StackedPoolMatrix x(set, 3, layout);
            Load(x, source, layout);
            x.SetRowKind(0, kColumnCrossSection);
            ASSERT_EQ(x.ProductColumnCount(), grunfeld_expanded::kSparseColumns);
            PanelTransformSpec inactive;
            for (PanelTransformSpec* transform : {static_cast<PanelTransformSpec*>(nullptr), &inactive}) {
                PackedSymMatrix xx;
                x.CrossProduct(xx, transform);
                ASSERT_FALSE(ErrorPending()) << what << " " << ErrorCode();
                ASSERT_EQ(xx.order, grunfeld_expanded::kSparseColumns) << what;
                const double* expected = unbalanced ? grunfeld_expanded::kSparseUnbalanced : grunfeld_expanded::kSparseBalanced;
                int k = 0;
                for (int i = 0; i < grunfeld_expanded::kSparseColumns; ++i)
                    for (int j = 0; j <= i; ++j, ++k)
                        ExpectRelative(xx(i, j), expected[k], what + " (" + std::to_string(i) + ", " + std::to_string(j) + ")");
            }
        }
    }
}

TEST_F(StackedPoolMatrixTest, OneCrossSectionIsTheTimeSeries) {
    PoolSampleSet set(1, grunfeld::kYears, Validity(false, 1));
    for (int layout : {1, 2}) {
        StackedPoolMatrix x(set, 3, layout);
        Load(x, {regressors_[0]}, layout);
        for (int t = 0; t < grunfeld::kYears; ++t) EXPECT_EQ(x.Cell(0, t, 1), grunfeld::kValue[t]);
        PackedSymMatrix xx;
        x.CrossProduct(xx, nullptr);
        int k = 0;
        for (int i = 0; i < 3; ++i)
            for (int j = 0; j <= i; ++j) ExpectRelative(xx(i, j), kFirmOneXX[k++], "N = 1");
    }
}

TEST_F(StackedPoolMatrixTest, SampleSetCountsAndMeans) {
    PoolSampleSet set(grunfeld::kFirms, grunfeld::kYears, Validity(true, grunfeld::kFirms));
    EXPECT_FALSE(set.IsBalanced());
    // The first firm loses rows 7 and 14 of the long form; the first year
    // loses row 21 (the second firm's), so the two firms share 17 years.
    EXPECT_EQ(set.ValidCount(1, 0), 18);
    EXPECT_EQ(set.ValidCount(2, 0), 10 - 1);
    EXPECT_EQ(set.SharedObservations(0, 1), 17);
    // A cross-section with no valid cell: NA means, 0 shared observations.
    std::vector<unsigned char> valid(2 * 3, 1);
    valid[3] = valid[4] = valid[5] = 0;
    PoolSampleSet half(2, 3, valid);
    EXPECT_EQ(half.SharedObservations(0, 1), 0);
    StackedPoolMatrix m(half, 1, 1);
    m.Cell(0, 0, 0) = 1;
    m.Cell(0, 1, 0) = 2;
    m.Cell(0, 2, 0) = 6;
    const std::vector<double> means = m.GroupMeans(1);
    EXPECT_EQ(means[0], 3.0);
    EXPECT_TRUE(IsNA(means[1]));
    EXPECT_EQ(m.OverallMeans()[0], 3.0);
    // Demeaning in place; onto itself without the flag is refused.
    m.AddScaled(m, m.OverallMeans(), 1.0, nullptr, false);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
    EXPECT_EQ(m.Cell(0, 2, 0), 6.0) << "a refused addition changes nothing";
    m.AddScaled(m, m.OverallMeans(), -1.0, nullptr, true);
    EXPECT_EQ(m.Cell(0, 0, 0), -2.0);
    EXPECT_EQ(m.Cell(0, 2, 0), 3.0);
    EXPECT_EQ(m.Cell(1, 0, 0), 0.0) << "invalid cells are left alone";
}

}  // namespace
