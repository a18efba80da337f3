// The lag-structure views on macrodata against gretl, statsmodels and
// numpy: lag order selection, the AR roots, the Granger causality and lag
// exclusion Wald tests, and the companion matrix of a lag list with gaps.
#include <cmath>
#include <memory>

#include "core/numbers/na.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"
#include "estimation/var/var_lags.h"
#include "var_fixture.h"

namespace {

class VarLagViewTest : public VarTest {
protected:
    void SetUp() override {
        VarTest::SetUp();
        var = Estimated("1 2 y1 y2 y3 @ c");
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    // The saved matrix of the name, row by row.
    static double Saved(const char* name, int row, int column) {
        auto* m = dynamic_cast<Matrix*>(Page()->FindObject(name, 0, false));
        EXPECT_NE(m, nullptr) << name;
        return m ? *m->ElementAt(column, row) : NA;
    }
    std::unique_ptr<VAR> var;
};

TEST_F(VarLagViewTest, LagOrderSelectionMatchesGretlAndStatsmodels) {
    OptionList options;
    options.Add("8");
    options.Add("mname=crit");
    options.Add("vname=chosen");
    std::unique_ptr<Table> table(var->ShowLagOrderSelection(&options));
    ASSERT_NE(table, nullptr) << ErrorCode();
    // gretl 2022c: var 8 y1 y2 y3 --lagselect (lags 1..8, loglik and AIC);
    // statsmodels VAR(x).select_order(8).ics['fpe'] (lags 0..8); the
    // modified LR (T - m_q - k)(ln|S_q| - ln|S_q+1|) from numpy over the
    // common rows 9..202 (T = 194) with S_q = U'U / T of each lag order.
    const double logL[] = {-814.6660423898036, -775.47937, -767.54948, -758.80097, -750.06668,
                           -742.49783,         -737.15230, -730.41889, -722.17505};
    const double fpe[] = {0.9193539383568745, 0.6734984125785267, 0.6810217306276747,
                          0.6829127866233315, 0.6850114586723959, 0.6955569275696243,
                          0.7228132483093879, 0.7406791587244941, 0.7475092570602904};
    const double aicLag1 = 8.118344, lrLag2 = 15.287515795481903, lrLag4 = 16.297994947188826;
    for (int lag = 0; lag <= 8; ++lag) {
        EXPECT_NEAR(Saved("CRIT", 0, lag), logL[lag], lag == 0 ? 1e-9 : 5e-6) << lag;
        EXPECT_NEAR(Saved("CRIT", 2, lag), fpe[lag], 1e-12) << lag;
    }
    EXPECT_NEAR(Saved("CRIT", 3, 1), aicLag1, 5e-7);
    EXPECT_NEAR(Saved("CRIT", 1, 2), lrLag2, 1e-9);
    EXPECT_NEAR(Saved("CRIT", 1, 4), lrLag4, 1e-9);
    EXPECT_TRUE(IsNA(Saved("CRIT", 1, 0)));
    // Every criterion and the sequential LR test choose one lag.
    auto* chosen = dynamic_cast<Vector*>(Page()->FindObject("CHOSEN", 0, false));
    ASSERT_NE(chosen, nullptr);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(chosen->Data()[i], 1) << i;

    // A name in use, a maximum below 1 and one the observations cannot
    // carry are refused before anything is computed.
    const struct {
        const char* option;
        int error;
    } refusals[] = {{"mname=crit", 8}, {"0", 1109}, {"70", 29}};
    for (const auto& c : refusals) {
        OptionList refused;
        refused.Add("4");
        refused.Add(c.option);
        EXPECT_EQ(var->ShowLagOrderSelection(&refused), nullptr);
        EXPECT_EQ(ErrorCode(), c.error) << c.option;
        ClearError();
    }
}

TEST_F(VarLagViewTest, ArRootsAreTheInverseRootsOfStatsmodels) {
    OptionList options;
    options.Add("save=roots");
    std::unique_ptr<viewObject> table(var->ShowArRoots(&options, false));
    ASSERT_NE(table, nullptr) << ErrorCode();
    // 1 / abs(VAR(x).fit(2).roots), largest first.
    const double moduli[] = {0.61445001742458616, 0.28511737575387758, 0.28511737575387758,
                             0.27087865439859238, 0.27087865439859238, 0.23508307988447202};
    for (int j = 0; j < 6; ++j)
        EXPECT_NEAR(std::hypot(Saved("ROOTS", 0, j), Saved("ROOTS", 1, j)), moduli[j], 1e-10) << j;
    auto noLags = Estimated("0 0 y1 y2 @ c");
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(noLags->ShowArRoots(nullptr, false), nullptr);
    EXPECT_EQ(ErrorCode(), 1106);
    ClearError();
}

TEST(VarCompanion, LagsOneAndThreeLeaveTheSecondBlockZero) {
    // k = 2, lags 1 and 3: variable-major columns y1(-1) y1(-3) y2(-1)
    // y2(-3).
    const double b[2][4] = {{0.5, 0.1, 0.2, -0.3}, {0.4, 0.0, 0.6, 0.25}};
    VarLagLayout layout;
    layout.k = 2;
    layout.m = 4;
    layout.lags = {1, 3};
    layout.coefficients = &b[0][0];
    const std::vector<double> a = CompanionMatrix(layout);
    ASSERT_EQ(a.size(), 36u);
    const double expected[6][6] = {
        {0.5, 0.2, 0, 0, 0.1, -0.3}, {0.4, 0.6, 0, 0, 0, 0.25}, {1, 0, 0, 0, 0, 0},
        {0, 1, 0, 0, 0, 0},          {0, 0, 1, 0, 0, 0},         {0, 0, 0, 1, 0, 0},
    };
    for (int i = 0; i < 6; ++i)
        for (int j = 0; j < 6; ++j) EXPECT_EQ(a[static_cast<size_t>(i * 6 + j)], expected[i][j]) << i << "," << j;
}

TEST_F(VarLagViewTest, WaldTestsMatchStatsmodelsAndNumpy) {
    OptionList granger;
    granger.Add("name=gc");
    std::unique_ptr<Table> exogeneity(var->RunLagTests(1, &granger));
    ASSERT_NE(exogeneity, nullptr) << ErrorCode();
    // r.test_causality(caused, causing, kind='wald').test_statistic of the
    // statsmodels fit: row caused, columns the other series, then all.
    const double causality[3][3] = {{33.943877458223298, 1.6224416758104128, 39.619364582788336},
                                    {1.1904159075470824, 2.7560392848302198, 3.2441182752670956},
                                    {5.0208477147626134, 45.057187132166824, 72.492091348720379}};
    for (int i = 0; i < 3; ++i) {
        int other = 0;
        for (int v = 0; v < 3; ++v) {
            if (v == i) continue;
            EXPECT_NEAR(Saved("GC", i, v), causality[i][other++], 1e-9) << i << "," << v;
        }
        EXPECT_NEAR(Saved("GC", i, 3), causality[i][2], 1e-9) << i;
    }
    OptionList exclusion;
    exclusion.Add("save=le");
    std::unique_ptr<Table> lags(var->RunLagTests(0, &exclusion));
    ASSERT_NE(lags, nullptr) << ErrorCode();
    // numpy: b_S' (V_SS)^-1 b_S / sigma_ii per equation and b' (Sigma (x)
    // V_SS)^-1 b jointly, V = (X'X)^-1, over the three coefficients of
    // each lag.
    const double exclusionWald[2][4] = {{40.53425363413308, 11.08091050117193, 60.614219896680481, 69.652431554719541},
                                        {10.208761503965784, 5.4523067198632713, 5.4372459306664096, 13.618871936320346}};
    for (int j = 0; j < 2; ++j)
        for (int i = 0; i < 4; ++i) EXPECT_NEAR(Saved("LE", i, j), exclusionWald[j][i], 1e-9) << i << "," << j;
}

}  // namespace
