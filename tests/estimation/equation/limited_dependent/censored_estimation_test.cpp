// Censored and truncated regression on censored_data.h against R (AER,
// survival, maxLik, numDeriv) and gretl: estimates, log likelihoods and the
// three covariances; the three residuals of each distribution; the
// category statistics; the notes, edge cases and errors of the set-up.
//
// Every number comes from tests/estimation/equation/limited_dependent/censored_reference.R
// (Rscript, R 4.2.2); the call that produced a row is named beside it.
// The standard errors of every row are sqrt(diag(solve(-H))) with H the
// numDeriv::hessian of the log likelihood written in R in (b, sigma) at
// the maximum that maxLik(ll, method="NR") finds from the peer's estimates;
// maxLik(ll, hess=function(th) hessian(ll, th), method="NR") gives the same
// vcov() to 1e-9 (with its own Hessian, a difference of differences, it is
// off by up to 3e-4).
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "censored_data.h"
#include "core/numbers/na.h"
#include "estimation/equation/limited_dependent/censored_estimation.h"
#include "estimation/equation/core/equation_handler.h"
#include "../equation_fixture.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"

namespace {

class CensoredTest : public EquationTest {
protected:
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        CreateUndatedPage(nullptr, kCensoredObservations, nullptr, nullptr);
        const char* names[6] = {"X1", "X2", "Y", "Y2", "LIM", "YL"};
        for (int j = 0; j < 6; ++j) {
            std::vector<double> values;
            for (int i = 0; i < kCensoredObservations; ++i) values.push_back(kCensoredData[i][j]);
            AddSeries(names[j], values);
        }
        // The indicators of the left-censored rows of Y and of YL, and of
        // the right-censored rows of Y2.
        std::vector<double> left, right, limit;
        for (int i = 0; i < kCensoredObservations; ++i) {
            left.push_back(kCensoredData[i][2] == 0 ? 1 : 0);
            right.push_back(kCensoredData[i][3] == 2 ? 1 : 0);
            limit.push_back(kCensoredData[i][5] == kCensoredData[i][4] ? 1 : 0);
        }
        AddSeries("DL", left);
        AddSeries("DR", right);
        AddSeries("DLIM", limit);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    static void AddSeries(const char* name, const std::vector<double>& values) {
        auto* s = new series(name, 1, 1, kSeriesStored);
        for (size_t i = 0; i < values.size(); ++i) s->SetValue(static_cast<int>(i), values[i]);
        Page()->AddObject(s);
    }
    static void Estimate(Equation& eq, int fine, const std::string& specification, const std::vector<std::string>& items) {
        EquationOptions options;
        for (size_t i = 0; i < items.size(); ++i) options.items[i] = items[i];
        const std::string sample = "1 50";
        eq.SetSpecAndEstimate(fine, specification, &options, nullptr, &sample);
    }
    static double Se(const Equation& eq, int i) { return std::sqrt(eq.estimates->covariance(i, i)); }
    static std::vector<std::string> Notes(const Equation& eq) {
        std::vector<std::string> notes;
        for (int i = EqEstimates::kFirstNote; i < eq.estimates->NoteCount(); ++i) notes.push_back(eq.estimates->Note(i));
        return notes;
    }
    static bool HasNote(const Equation& eq, const std::string& note) {
        for (const std::string& line : Notes(eq))
            if (line == note) return true;
        return false;
    }
    static coefficient& C() { return *dynamic_cast<coefficient*>(Page()->FindObject("C", 0, false)); }
};

void ExpectRelative(double actual, double expected, double tolerance, const char* what, int i) {
    EXPECT_NEAR(actual, expected, tolerance * std::max(1.0, std::fabs(expected))) << what << " " << i;
}

// Coefficients (C, X1, X2, SCALE:) to 1e-6 and the log likelihood to 1e-8
// relative; standard errors to 1e-6.
TEST_F(CensoredTest, EstimatesAgainstPeers) {
    const struct {
        const char* what;
        int fine;
        const char* specification;
        std::vector<std::string> options;
        double b[4], logL, se[4];
    } cases[] = {
        // tobit(y ~ x1 + x2, left=0); gretl tobit y 0 x1 x2 --llimit=0
        // agrees to 1e-9.
        {"left at zero", kMethodCensoredNormal, "y c x1 x2", {},
         {0.826010267287868, 1.134794808757926, -0.407276958454565, 0.882947593383515}, -46.752405375249872,
         {0.280000824836444, 0.183898257364276, 0.236320343882911, 0.126342908280085}},
        // The same limits as 0/1 indicators.
        {"indicators", kMethodCensoredNormal, "y c x1 x2", {"L=DL", "I"},
         {0.826010267287868, 1.134794808757926, -0.407276958454565, 0.882947593383515}, -46.752405375249872,
         {0.280000824836444, 0.183898257364276, 0.236320343882911, 0.126342908280085}},
        // Starting from zero coefficients reaches the same maximum.
        {"S=0", kMethodCensoredNormal, "y c x1 x2", {"S=0"},
         {0.826010267287868, 1.134794808757926, -0.407276958454565, 0.882947593383515}, -46.752405375249872,
         {0.280000824836444, 0.183898257364276, 0.236320343882911, 0.126342908280085}},
        // tobit(y2 ~ x1 + x2, left=0, right=2); gretl tobit y2 0 x1 x2
        // --llimit=0 --rlimit=2 gives 0.849458845064578 1.18957173624448
        // -0.435382363116521 0.921793855821495, lnl -44.130601792444899.
        {"left 0 right 2", kMethodCensoredNormal, "y2 c x1 x2", {"L=0", "R=2"},
         {0.84945884491391, 1.18957173939007, -0.43538236410916, 0.92179385745124}, -44.130601792444885,
         {0.303757569193656, 0.232487927238126, 0.257968058077048, 0.160189788957112}},
        {"right as indicators", kMethodCensoredNormal, "y2 c x1 x2", {"L=DL", "R=DR", "I"},
         {0.84945884491391, 1.18957173939007, -0.43538236410916, 0.92179385745124}, -44.130601792444885,
         {0.303757569193656, 0.232487927238126, 0.257968058077048, 0.160189788957112}},
        // survreg(Surv(lo, yl, type="interval2") ~ x1 + x2), lo NA where
        // yl <= lim.
        {"limit series", kMethodCensoredNormal, "yl c x1 x2", {"L=LIM"},
         {0.892996450566875, 1.144260334736459, -0.454063936938261, 0.846000298395992}, -39.696308594962844,
         {0.272067091179226, 0.195739752279372, 0.247363825325412, 0.130664178794948}},
        {"limit indicators", kMethodCensoredNormal, "yl c x1 x2", {"L=DLIM", "I"},
         {0.892996450566875, 1.144260334736459, -0.454063936938261, 0.846000298395992}, -39.696308594962844,
         {0.272067091179226, 0.195739752279372, 0.247363825325412, 0.130664178794948}},
        // survreg(Surv(y, y > 0, type="left") ~ x1 + x2, dist="logistic"),
        // SCALE: its $scale.
        {"logistic", kMethodCensoredLogistic, "y c x1 x2", {"D=L"},
         {0.856850207955457, 1.141788956042857, -0.427928703891721, 0.515665710958054}, -47.295944766285928,
         {0.2814783399626757, 0.1888589424682557, 0.2334531997729337, 0.0820640341890282}},
        // ... dist="extreme"; maxLik's estimates, the survreg ones within
        // 1e-10.
        {"extreme value", kMethodCensoredExtreme, "y c x1 x2", {"D=X"},
         {1.184301629790220, 1.100753039279560, -0.378844329670853, 0.917974246277299}, -47.013807804218274,
         {0.299696014892785, 0.158892684681932, 0.254108930063669, 0.131856331089935}},
        // maxLik(method="NR") on the truncated likelihood over y > 0:
        // sum of log(f((y - xb)/s)/s) - log(1 - F(-xb/s)).
        {"truncated normal", kMethodCensoredNormal, "y c x1 x2", {"T"},
         {0.817532035484415, 1.191260127699831, -0.328040773031352, 0.812058781314273}, -22.160855842257078,
         {0.466259280106340, 0.349942390517076, 0.318799377785718, 0.170400106014629}},
        {"truncated logistic", kMethodCensoredLogistic, "y c x1 x2", {"T", "D=L"},
         {0.801651925331574, 1.240944586753348, -0.362966779188362, 0.475262858724093}, -22.609753483742008,
         {0.517781419335064, 0.402475144578128, 0.300103382379599, 0.100725001410781}},
        {"truncated extreme value", kMethodCensoredExtreme, "y c x1 x2", {"T", "D=X"},
         {1.060773853261056, 1.101892081951175, -0.323509062133893, 0.973263187443594}, -22.436501684813543,
         {0.504725213472180, 0.268769944693568, 0.370841008220410, 0.279536876373943}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearError();
        Equation eq;
        Estimate(eq, c.fine, c.specification, c.options);
        ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().detail.c_str();
        ASSERT_EQ(eq.estimates->coefficients.size(), 4u);
        for (int i = 0; i < 4; ++i) {
            ExpectRelative(eq.estimates->coefficients[static_cast<size_t>(i)], c.b[i], 1e-6, "coefficient", i);
            ExpectRelative(Se(eq, i), c.se[i], 1e-6, "standard error", i);
        }
        EXPECT_NEAR(eq.estimates->statistics.GetStat(8), c.logL, 1e-8 * std::fabs(c.logL));
        EXPECT_TRUE(HasNote(eq, "Covariance matrix computed using second derivatives"));
    }
}

// "B": the inverse outer product of the scores, as maxLik(llv,
// method="BHHH") at its maximum; "H": the sandwich
// solve(H) crossprod(J) solve(H) of numDeriv::hessian and
// numDeriv::jacobian at the estimates.
TEST_F(CensoredTest, OuterProductAndSandwichCovariances) {
    const struct {
        const char* what;
        int fine;
        std::vector<std::string> options;
        double se[4];
        const char* note;
    } cases[] = {
        {"normal B", kMethodCensoredNormal, {"B", "C=1e-10"},
         {0.285537465306638, 0.200710710696515, 0.249791448876729, 0.146499465701057},
         "Covariance matrix computed using first derivatives"},
        {"normal H", kMethodCensoredNormal, {"H"},
         {0.277893976009360, 0.170496177405112, 0.225496778470755, 0.111262172247254},
         "QML (Huber/White) standard errors & covariance"},
        {"logistic B", kMethodCensoredLogistic, {"D=L", "B", "C=1e-10"},
         {0.2752186800692086, 0.1958811254716224, 0.2451321211135571, 0.0950449652042712},
         "Covariance matrix computed using first derivatives"},
        {"extreme value H", kMethodCensoredExtreme, {"D=X", "H"},
         {0.254174848480041, 0.139815374875208, 0.218198386766065, 0.118486889211410},
         "QML (Huber/White) standard errors & covariance"},
        {"truncated normal H", kMethodCensoredNormal, {"T", "H"},
         {0.427260108456623, 0.263971476578638, 0.263710638075617, 0.127822022845724},
         "QML (Huber/White) standard errors & covariance"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearError();
        Equation eq;
        Estimate(eq, c.fine, "y c x1 x2", c.options);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        for (int i = 0; i < 4; ++i) ExpectRelative(Se(eq, i), c.se[i], 1e-5, "standard error", i);
        EXPECT_TRUE(HasNote(eq, c.note));
    }
}

// Rows 1, 2, 6, 7, 9 and 12 (page observations 0, 1, 5, 6, 8, 11): the
// ordinary residual y - E[y] with E[y] from integrate() of y f((y-xb)/s)/s
// over the observed range plus the limit masses, the standardized one over
// the integrate() variance, the generalized one numDeriv::grad of the
// row's log likelihood in xb (show() of censored_reference.R).
TEST_F(CensoredTest, ResidualsAgainstIntegrals) {
    const int rows[6] = {0, 1, 5, 6, 8, 11};
    const struct {
        const char* what;
        int fine;
        const char* specification;
        std::vector<std::string> options;
        double e[6][3];  // ordinary, standardized, generalized
    } cases[] = {
        {"normal", kMethodCensoredNormal, "y c x1 x2", {},
         {{-1.05272148457468, -1.33914105992643, -1.84382008219285},
          {-0.111273512079071, -0.386273002701775, -0.429512846031415},
          {1.28605155769687, 1.52433934674294, 1.67404094309360},
          {-1.12405638044752, -1.40592502759532, -1.92912459268547},
          {0.221318036314384, 0.374974025325603, 0.606378506356864},
          {-0.2654511317265084, -0.4646832201969251, 0.0128294645335308}}},
        {"logistic", kMethodCensoredLogistic, "y c x1 x2", {"D=L"},
         {{-1.09245728128717, -1.34010161733642, -1.70612997845912},
          {-0.122940486889570, -0.355736647613562, -0.411354402233139},
          {1.25348297229430, 1.44036320889464, 1.64167276236011},
          {-1.13564815821161, -1.38012246057924, -1.72485944819761},
          {0.209005700286982, 0.331870419383587, 0.815449011247692},
          {-0.286515373253870, -0.464409794207813, -0.030712294379342}}},
        // A right limit far above the data: L(zR) rounds to 1, and the
        // partial mean there is its limit, so the residuals stay those of
        // the left limit alone (integrate() over (0, 100) plus 100 S(zR)).
        {"logistic, R=100", kMethodCensoredLogistic, "y c x1 x2", {"D=L", "L=0", "R=100"},
         {{-1.09245728128717, -1.34010161733642, -1.70612997845912},
          {-0.122940486889570, -0.355736647613562, -0.411354402233139},
          {1.25348297229430, 1.44036320889464, 1.64167276236011},
          {-1.13564815821161, -1.38012246057924, -1.72485944819761},
          {0.209005700286982, 0.331870419383587, 0.815449011247692},
          {-0.286515373253869, -0.464409794207813, -0.030712294379342}}},
        {"extreme value", kMethodCensoredExtreme, "y c x1 x2", {"D=X"},
         {{-1.018949049739422, -1.271221196221800, -0.968893985347196},
          {-0.117861444903129, -0.453229306004491, -0.519482149780300},
          {1.35816160810800, 1.50215043978887, 1.99086525903322},
          {-1.105863756311140, -1.334028263317821, -0.981788416463612},
          {0.195634073610088, 0.339822343975056, 0.101037125096014},
          {-0.283585437312534, -0.514954820012850, -0.360162545907122}}},
        {"normal, left 0 right 2", kMethodCensoredNormal, "y2 c x1 x2", {"L=0", "R=2"},
         {{-1.01919018355095, -1.46657231420692, -1.75409779944992},
          {-0.110042742997363, -0.379566701434673, -0.397853008201666},
          {0.658151564413085, 1.014569902976514, 1.281902473267053},
          {-1.06947195028155, -1.54275194431865, -1.82122792868504},
          {0.223394444373355, 0.384945337915937, 0.572109701417905},
          {-0.2679333596548846, -0.4735225590858292, 0.0219075588856488}}},
        // Truncated: E[y | y > 0] = integrate() / P; rows at zero are out
        // of the sample; the generalized residual includes the derivative
        // of -log P.
        {"truncated normal", kMethodCensoredNormal, "y c x1 x2", {"T"},
         {{NA, NA, NA},
          {NA, NA, NA},
          {1.15853797658183, 1.53477527157272, 1.75685265935277},
          {NA, NA, NA},
          {-0.0628009361829674, -0.1159939548384008, -0.0952338154115508},
          {-0.520329484721169, -1.014526121904516, -0.789048143290474}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearError();
        Equation eq;
        Estimate(eq, c.fine, c.specification, c.options);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        const int types[3] = {0, 3, 2};
        for (int kind = 0; kind < 3; ++kind) {
            std::vector<double> residuals;
            EqHandler handler(eq);
            ASSERT_TRUE(handler.CensoredResiduals(residuals, types[kind])) << ErrorCode();
            for (int r = 0; r < 6; ++r) {
                const double expected = c.e[r][kind], actual = residuals[static_cast<size_t>(rows[r])];
                if (IsMissing(expected)) {
                    EXPECT_TRUE(IsMissing(actual)) << kind << " " << r;
                    continue;
                }
                ExpectRelative(actual, expected, kind == 2 ? 1e-7 : 1e-6, "residual", kind * 10 + r);
            }
        }
    }
}

// The variance of y that standardizes the residuals, kept per row: the
// integrate() variance, (e / e_std)^2 of the normal rows 1 and 6 above.
TEST_F(CensoredTest, VarianceOfTheDependentVariable) {
    Equation eq;
    Estimate(eq, kMethodCensoredNormal, "y c x1 x2", {});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EqHandler handler(eq);
    CensoredRun run;
    ASSERT_TRUE(handler.SetupCensored(run, true)) << ErrorCode();
    run.model->Residuals(3);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const double v1 = std::pow(-1.05272148457468 / -1.33914105992643, 2);
    const double v6 = std::pow(1.28605155769687 / 1.52433934674294, 2);
    EXPECT_NEAR(run.model->variance[0], v1, 1e-6 * v1);
    EXPECT_NEAR(run.model->variance[5], v6, 1e-6 * v6);
    // The error mean of row 1, censored at zero: E[y] = P (xb + m) there,
    // E[y] / pnorm(xb/s) - xb with xb = 0.995331224560925.
    EXPECT_NEAR(run.model->errorMean[0], 0.214431444663812, 1e-7);
}

// R: aggregate(cbind(y2, x1, x2) ~ cat3, d, function(v) c(length(v),
// mean(v), sd(v))) over the categories 0 (y2 <= 0), 1 and 2 (y2 >= 2), and
// the columns' mean and sd for all 50 rows.
TEST_F(CensoredTest, CategoryStatisticsAgainstAggregate) {
    Equation eq;
    Estimate(eq, kMethodCensoredNormal, "y2 c x1 x2", {"L=0", "R=2"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EqHandler handler(eq);
    CensoredRun run;
    ASSERT_TRUE(handler.SetupCensored(run, true)) << ErrorCode();
    const std::vector<double> m = CensoredCategoryStats(run, false);
    ASSERT_EQ(m.size(), 32u);
    auto at = [&](int row, int column) { return m[static_cast<size_t>(row * 4 + column)]; };
    const double counts[4] = {23, 21, 6, 50};
    // Per variable (y2, x1, x2): the means of categories 0, 1, 2, all, then
    // the standard deviations.
    const double expected[3][8] = {
        {0, 0.776571428571429, 2, 0.56616, NA, 0.458511021833562, 0, 0.712026666549471},
        {-0.7546521739130435, 0.0200952380952381, 1.1931666666666667, -0.19552, 0.7418871887224593,
         0.6748108553336931, 0.4032837297321412, 0.923245854447829},
        {1.065565217391304, 1.007761904761905, 0.889333333333333, 1.02014, 0.561784399447377, 0.660240555007181,
         0.561736474395839, 0.595778825212367},
    };
    for (int c = 0; c < 4; ++c) EXPECT_EQ(at(c, 0), counts[c]);
    for (int v = 0; v < 3; ++v)
        for (int row = 0; row < 8; ++row) {
            const double e = expected[v][row];
            // The sd of the zeros: R's 0, ours from the same sums.
            if (IsMissing(e)) continue;
            EXPECT_NEAR(at(row, v + 1), e, 1e-12) << v << " " << row;
        }
    // The stored counts the output shows.
    ASSERT_EQ(eq.estimates->censoringCounts.size(), 3u);
    EXPECT_EQ(eq.estimates->censoringCounts[0], 23);
    EXPECT_EQ(eq.estimates->censoringCounts[1], 21);
    EXPECT_EQ(eq.estimates->censoringCounts[2], 6);
}

// The view's columns: the censored categories present (none in a truncated
// sample), the uncensored heading that names them, All; the first column
// 200 wide with fewer than two censored categories, else 170.
TEST_F(CensoredTest, CategoryViewColumns) {
    const struct {
        const char* what;
        const char* specification;
        std::vector<std::string> options;
        std::vector<std::string> heads;
        int width;
    } cases[] = {
        {"both limits", "y2 c x1 x2", {"L=0", "R=2"}, {"Variable", "Dep=L", "L<Dep<R", "Dep=R", "All"}, 170},
        {"left only", "y c x1 x2", {}, {"Variable", "Dep=L", "L<Dep", "All"}, 200},
        {"truncated", "y c x1 x2", {"T"}, {"Variable", "Dep", "All"}, 200},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearError();
        Equation eq;
        Estimate(eq, kMethodCensoredNormal, c.specification, c.options);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        std::unique_ptr<Table> table(eq.ShowCensoredCategoryStats());
        ASSERT_TRUE(table) << ErrorCode();
        EXPECT_EQ(table->GetColumnCount(), static_cast<int>(c.heads.size()));
        EXPECT_EQ(table->GetColumnWidth(0), c.width);
        std::unique_ptr<TextObject> text(table->ToText(-1, -1, -1, -1, 0));
        const std::string out = text->Text();
        EXPECT_NE(out.find("Categorical Descriptive Statistics for Variables"), std::string::npos);
        EXPECT_NE(out.find("Standard Deviation"), std::string::npos);
        EXPECT_NE(out.find("Observations"), std::string::npos);
        for (const std::string& head : c.heads) EXPECT_NE(out.find(head), std::string::npos) << head;
    }
    ClearError();
    Equation ls;
    Estimate(ls, kMethodLS, "y c x1 x2", {});
    std::unique_ptr<Table> none(ls.ShowCensoredCategoryStats());
    EXPECT_FALSE(none);
    EXPECT_EQ(ErrorCode(), 77);
    ClearError();
}

// The notes, and an observation within 1e-32 of its limit: censored, and
// dropped from a truncated sample (YL sits on LIM at 27 rows).
TEST_F(CensoredTest, NotesAndLimitsAtTheData) {
    const struct {
        const char* what;
        const char* specification;
        std::vector<std::string> options;
        std::vector<std::string> notes;
        double observations;
    } cases[] = {
        {"at zero", "y c x1 x2", {}, {"Left censoring (value) at zero"}, 50},
        {"indicator at zero", "y c x1 x2", {"I"}, {"Left censoring (indicator) is always zero"}, 50},
        {"value series", "yl c x1 x2", {"L=LIM"}, {"Left censoring (value) series: LIM"}, 50},
        {"both series", "y2 c x1 x2", {"L=DL", "R=DR", "I"},
         {"Left censoring (indicator) series: DL", "Right censoring (indicator) series: DR"}, 50},
        {"truncated", "yl c x1 x2", {"L=LIM", "T"}, {"Truncated sample", "Left censoring (value) series: LIM"}, 23},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearError();
        Equation eq;
        Estimate(eq, kMethodCensoredNormal, c.specification, c.options);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        const std::vector<std::string> notes = Notes(eq);
        ASSERT_GE(notes.size(), c.notes.size());
        for (size_t i = 0; i < c.notes.size(); ++i) EXPECT_EQ(notes[i], c.notes[i]);
        EXPECT_EQ(eq.estimates->statistics.GetStat(16), c.observations);
    }
}

// The errors of the set-up and the start, each with its detail.
TEST_F(CensoredTest, Errors) {
    // An indicator of 0.5 at observation 4 and both indicators 1 at 7.
    std::vector<double> half(kCensoredObservations, 0.0), both(kCensoredObservations, 0.0);
    half[3] = 0.5;
    both[6] = 1;
    AddSeries("HALF", half);
    AddSeries("BOTH", both);
    // A regressor with values at two observations only.
    std::vector<double> few(kCensoredObservations, NA);
    few[0] = 1, few[1] = 2;
    AddSeries("FEW", few);
    const struct {
        const char* what;
        int fine;
        const char* specification;
        std::vector<std::string> options;
        // The page's C before the estimation (for "S" alone).
        std::vector<double> start;
        int code;
        const char* detail;
    } cases[] = {
        {"outside the limits", kMethodCensoredNormal, "y c x1 x2", {"L=LIM"}, {}, 607, "1"},
        {"indicators both 1", kMethodCensoredNormal, "y c x1 x2", {"L=BOTH", "R=BOTH", "I"}, {}, 609, "7"},
        {"indicator 0.5", kMethodCensoredNormal, "y c x1 x2", {"L=HALF", "I"}, {}, 610, "4"},
        {"limits crossed", kMethodCensoredNormal, "y c x1 x2", {"L=2", "R=1"}, {}, 611, "1"},
        // A start whose index lies far above a row censored at zero.
        {"no likelihood at the start", kMethodCensoredNormal, "y c x1 x2", {"S"}, {1000, 0, 0, 0.001}, 612, "1"},
        // Both limits far below the index: the truncated range has no
        // probability at the first row of the sample (y > 0).
        {"truncated range without probability", kMethodCensoredNormal, "y c x1 x2", {"T", "L=0", "R=100", "S"},
         {1000, 0, 0, 0.001}, 612, "5"},
        {"negative scale at the start", kMethodCensoredNormal, "y c x1 x2", {"S"}, {0.8, 1.1, -0.4, -1}, 613, ""},
        {"zero scale at the start", kMethodCensoredNormal, "y c x1 x2", {"S"}, {0.8, 1.1, -0.4, 0}, 613, ""},
        {"no such distribution", kMethodCensored, "y c x1 x2", {}, {}, 614, ""},
        {"indicators truncated", kMethodCensoredNormal, "y c x1 x2", {"I", "T"}, {}, 615, ""},
        {"weights", kMethodCensoredNormal, "y c x1 x2", {"W=X2"}, {}, kErrorNotAvailableYet, ""},
        {"ARMA terms", kMethodCensoredNormal, "y c x1 ar(1)", {}, {}, 474, "in procedure"},
        {"too few observations", kMethodCensoredNormal, "y c few", {}, {}, kErrorInsufficientObservations, ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        ClearError();
        for (size_t i = 0; i < c.start.size(); ++i) C().Data()[i] = c.start[i];
        Equation eq;
        Estimate(eq, c.fine, c.specification, c.options);
        EXPECT_EQ(ErrorCode(), c.code);
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail);
        EXPECT_FALSE(eq.estimated);
    }
    ClearError();
}

// "S" alone starts from the values in C, the scale among them, and
// reaches the maximum of tobit(y ~ x1 + x2, left=0).
TEST_F(CensoredTest, StartFromTheCoefficientVector) {
    const double start[4] = {0.8, 1.1, -0.4, 0.9};
    for (int i = 0; i < 4; ++i) C().Data()[i] = start[i];
    Equation eq;
    Estimate(eq, kMethodCensoredNormal, "y c x1 x2", {"S"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const double expected[4] = {0.826010267287868, 1.134794808757926, -0.407276958454565, 0.882947593383515};
    for (int i = 0; i < 4; ++i) ExpectRelative(eq.estimates->coefficients[static_cast<size_t>(i)], expected[i], 1e-6, "b", i);
}

// The partial moments M1(z) and M2(z) of the three distributions:
// integrate() of t f(t) and t^2 f(t) over t <= z; the logistic mean far
// above the median (L(40) rounds to 1) is minus the integral above 40, not
// NA; an infinite z gives the complete moments.
TEST(CensoredMoments, PartialMoments) {
    using K = IndexDistributionKind;
    const struct {
        K kind;
        double z, m1, m2;
    } cases[] = {
        {K::kNormal, -2, -0.05399096651318805, 0.13073206497455533},
        {K::kNormal, 0, -0.3989422804014326, 0.5},
        {K::kNormal, 1.5, -0.1295175956658917, 0.7389164052323045},
        {K::kLogistic, -2, -0.3653338550872076, 1.2465487016892076},
        {K::kLogistic, 0, -0.6931471805599453, 1.6449340668482266},
        {K::kLogistic, 1.5, -0.4750515636922869, 1.8516069119330025},
        {K::kExtreme, -2, -0.3840446248475844, 1.2960523183480095},
        {K::kExtreme, 0, -0.7965995992970532, 1.7824255962226050},
        {K::kExtreme, 1.5, -0.5963062085448402, 1.9456038010052512},
        // pi^2/3, digamma(1) and trigamma(1) + digamma(1)^2.
        {K::kLogistic, HUGE_VAL, 0, 3.2898681336964528},
        {K::kExtreme, HUGE_VAL, -0.5772156649015323, 1.9781119906559446},
    };
    for (const auto& c : cases) {
        EXPECT_NEAR(PartialMean(c.kind, c.z), c.m1, 1e-9) << static_cast<int>(c.kind) << " " << c.z;
        EXPECT_NEAR(PartialSecondMoment(c.kind, c.z), c.m2, 1e-9) << static_cast<int>(c.kind) << " " << c.z;
    }
    // integrate() reaches 1e-5 of it there; the closed form gives -41 e^-40
    // / (1 + e^-40) = -1.7418252e-16.
    EXPECT_NEAR(LogisticPartialMean(40), -1.741806471803419e-16, 2e-21);
    EXPECT_EQ(LogisticPartialMean(800), 0.0);
    EXPECT_TRUE(IsMissing(NormalPartialMean(NA)));
}

// A scale of 0 in the derivatives is error 613 as a negative one is; the
// likelihood at such a scale is the lowest double, without an error.
TEST(CensoredMoments, NonPositiveScaleInTheDerivatives) {
    CensoredData data;
    data.rows.n = 2;
    data.rows.y = {0.0, 1.5};
    data.rows.x = {{1.0, 1.0}};
    data.left = {0.0, 0.0};
    data.right = {kNoCensoringLimit, kNoCensoringLimit};
    CensoredModel model(data, IndexDistributionKind::kNormal, false);
    for (double sigma : {0.0, -1.0}) {
        ClearError();
        model.b = {0.5, sigma};
        EXPECT_EQ(model.LogLikelihood(), -kNoCensoringLimit);
        EXPECT_FALSE(ErrorPending());
        BorderedMatrix m;
        EXPECT_FALSE(model.Information(m, true, nullptr));
        EXPECT_EQ(ErrorCode(), 613);
    }
    ClearError();
}

// Two far outliers above the index: the iterations of the truncated
// extreme value model try steps at which their density vanishes (e^z
// overflows). Such a step is rejected, as one with a non-positive scale
// is; the estimation ends with its own message instead of error 612.
TEST_F(CensoredTest, TrialStepsWithoutLikelihoodAreRejected) {
    SetValue("Y", 4, 60);
    SetValue("Y", 6, 40);
    Equation eq;
    Estimate(eq, kMethodCensoredExtreme, "y c x1 x2", {"T", "D=X"});
    EXPECT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().detail.c_str();
    EXPECT_TRUE(eq.estimated);
    ClearError();
}

// The scale the start takes: the least-squares S.E. (or the dependent
// variable's S.D. for S=0), 1e-6 when there is none, times sqrt(3)/pi to
// eleven digits for the logistic, over the fraction of "S=" unless 0 or 1.
TEST_F(CensoredTest, StartingScale) {
    const struct {
        IndexDistributionKind kind;
        double scale, fraction, expected;
    } cases[] = {
        {IndexDistributionKind::kNormal, 0.6, 1.0, 0.6},
        {IndexDistributionKind::kLogistic, 0.6, 1.0, 0.6 * 0.55132889542},
        {IndexDistributionKind::kExtreme, 0.6, 1.0, 0.6},
        {IndexDistributionKind::kNormal, 0.6, 0.5, 1.2},
        {IndexDistributionKind::kLogistic, 2.0, 0.0, 2.0 * 0.55132889542},
        {IndexDistributionKind::kNormal, NA, 1.0, 1e-6},
        {IndexDistributionKind::kNormal, 0.0, 1.0, 1e-6},
        {IndexDistributionKind::kNormal, -3.0, 0.25, 4e-6},
    };
    for (const auto& c : cases) EXPECT_DOUBLE_EQ(CensoredStartingScale(c.kind, c.scale, c.fraction), c.expected);
}

// A list as long as the coefficient vector C: no coefficient is left for
// the scale.
TEST_F(CensoredTest, NoCoefficientLeftForTheScale) {
    std::string specification = "y c";
    for (int i = 1; i < C().GetRowCount(); ++i) specification += " x1";
    Equation eq;
    Estimate(eq, kMethodCensoredNormal, specification, {});
    EXPECT_EQ(ErrorCode(), 631);
    ClearError();
}

// Indicator limits give generalized residuals only: they are the
// equation's RESID, and the other two kinds are error 615; generalized
// residuals of another method are error 77.
TEST_F(CensoredTest, ResidualKindsOfIndicatorLimits) {
    Equation eq;
    Estimate(eq, kMethodCensoredNormal, "y c x1 x2", {"L=DL", "I"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::vector<double> generalized;
    {
        EqHandler handler(eq);
        ASSERT_TRUE(handler.CensoredResiduals(generalized, 2)) << ErrorCode();
    }
    // The normal model's generalized residual of row 1 (the value form's).
    EXPECT_NEAR(generalized[0], -1.84382008219285, 1e-7);
    const series* resid = Page()->resid;
    ASSERT_NE(resid, nullptr);
    EXPECT_NEAR(const_cast<series*>(resid)->Value(0), generalized[0], 1e-12);
    for (int type : {0, 3}) {
        ClearError();
        std::vector<double> residuals;
        EqHandler handler(eq);
        EXPECT_FALSE(handler.CensoredResiduals(residuals, type));
        EXPECT_EQ(ErrorCode(), 615);
    }
    ClearError();
    Equation ls;
    Estimate(ls, kMethodLS, "y c x1 x2", {});
    ASSERT_FALSE(ErrorPending());
    std::vector<double> residuals;
    EqHandler handler(ls);
    EXPECT_FALSE(handler.CensoredResiduals(residuals, 2));
    EXPECT_EQ(ErrorCode(), 77);
    ClearError();
}

// The index as a formula linear in its coefficients: written out it is
// the list's model; a part without coefficients is an offset, as
// survreg(Surv(y, y > 0, type="left") ~ x1 + offset(-0.4*x2)) takes it
// (SEs from the numDeriv Hessian; E[y] of row 1 pnorm(xb/s)*xb +
// s*dnorm(xb/s)). The scale takes the first coefficient the formula
// leaves; an index nonlinear in its coefficients is error 714.
TEST_F(CensoredTest, FormulaIndex) {
    Equation written;
    Estimate(written, kMethodCensoredNormal, "y = c(1) + c(2)*x1 + c(3)*x2", {});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const double list[4] = {0.826010267287868, 1.134794808757926, -0.407276958454565, 0.882947593383515};
    for (int i = 0; i < 4; ++i) ExpectRelative(written.estimates->coefficients[static_cast<size_t>(i)], list[i], 1e-6, "b", i);
    EXPECT_EQ(written.CoefficientLabelText("", false), "C(1) C(2) C(3) SCALE:C(4)");

    Equation offset;
    Estimate(offset, kMethodCensoredNormal, "y = c(1) + c(2)*x1 - 0.4*x2", {});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const double b[3] = {0.818786858770328, 1.134260587404878, 0.882694785813376};
    const double se[3] = {0.153255238735445, 0.183005926720819, 0.126023623858142};
    ASSERT_EQ(offset.estimates->coefficients.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        ExpectRelative(offset.estimates->coefficients[static_cast<size_t>(i)], b[i], 1e-6, "b", i);
        ExpectRelative(Se(offset, i), se[i], 1e-6, "se", i);
    }
    EXPECT_NEAR(offset.estimates->statistics.GetStat(8), -46.752879803694157, 1e-8 * 46.75);
    EXPECT_NEAR(offset.estimates->statistics.GetStat(1), 0.64302, 1e-12);  // mean(y), not of y less the offset
    std::vector<double> residuals;
    {
        EqHandler handler(offset);
        ASSERT_TRUE(handler.CensoredResiduals(residuals, 0)) << ErrorCode();
    }
    EXPECT_NEAR(residuals[0], -1.04658964906396, 1e-7);

    Equation nonlinear;
    Estimate(nonlinear, kMethodCensoredNormal, "Y = C(1) + EXP(C(2)*X1)", {});
    EXPECT_EQ(ErrorCode(), 714);
    EXPECT_STREQ(CurrentError().subject.c_str(), "Unable to estimate equation. Index specification");
    EXPECT_STREQ(CurrentError().detail.c_str(), "in the parameters");
    ClearError();
}

// The gradient rows (GRADS, MAKEGRADS) are the scores of the likelihood:
// in the index coefficients the generalized residual times the regressor
// (row 1: numDeriv::grad in xb, x1 = 0.165), summing to zero at the
// estimates, the scale's too.
TEST_F(CensoredTest, GradientRowsAreTheScores) {
    Equation eq;
    Estimate(eq, kMethodCensoredNormal, "y c x1 x2", {"C=1e-10"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EqHandler handler(eq);
    ASSERT_TRUE(handler.UsesMethodGradients());
    std::vector<std::vector<double>> columns;
    ASSERT_TRUE(handler.MethodGradientColumns(columns)) << ErrorCode();
    ASSERT_EQ(columns.size(), 4u);
    EXPECT_NEAR(columns[0][0], -1.84382008219285, 1e-7);
    EXPECT_NEAR(columns[1][0], -1.84382008219285 * 0.165, 1e-7);
    for (const std::vector<double>& column : columns) {
        double sum = 0.0;
        for (double v : column) sum += v;
        EXPECT_NEAR(sum, 0.0, 1e-6);
    }
}

// The expectation text of the normal model censored at zero: the index
// equation, then 0 times the distribution function at zL, and a D part with
// the left density term only; the truncated form divides by P and has no
// limit terms; indicators give NA.
TEST_F(CensoredTest, ExpectationTexts) {
    const std::string normal =
        CensoredExpectationFormula(IndexDistributionKind::kNormal, "I_EQ", "C(4)", "0", "", false);
    EXPECT_EQ(normal, "0*@CNORM((0 - I_EQ)/C(4)) + (1-@CNORM((0 - I_EQ)/C(4))>0)*(I_EQ*(1-@CNORM((0 - I_EQ)/C(4)))+"
                      "C(4)*(@DNORM((0 - I_EQ)/C(4))))");
    EXPECT_EQ(CensoredExpectationFormula(IndexDistributionKind::kNormal, "I", "S", "L", "R", true),
              "I+S*(-@DNORM((R - I)/S)+@DNORM((L - I)/S))/(@CNORM((R - I)/S)-@CNORM((L - I)/S))");
    EXPECT_EQ(CensoredExpectationFormula(IndexDistributionKind::kLogistic, "I", "S", "", "LIM+1", false),
              "(LIM+1)*(1 - @CLOGISTIC(((LIM+1) - I)/S)) + (@CLOGISTIC(((LIM+1) - I)/S)>0)*(I*(@CLOGISTIC(((LIM+1) - "
              "I)/S))+S*(@LOG(@CLOGISTIC(((LIM+1) - I)/S)) - ((LIM+1) - I)/S*(1-@CLOGISTIC(((LIM+1) - I)/S))))");

    Equation eq;
    eq.Rename("CENS1", 1, 1);
    Estimate(eq, kMethodCensoredNormal, "y c x1 x2", {});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(eq.EstimationEquationText(), "Y = C(1) + C(2)*X1 + C(3)*X2");
    EXPECT_EQ(eq.expectationText.substr(0, eq.expectationText.find("\r\n\r\n")), "I_CENS1 = C(1) + C(2)*X1 + C(3)*X2");
    EXPECT_EQ(eq.expectationText.substr(eq.expectationText.find("\r\n\r\n") + 4),
              "Y = " + CensoredExpectationFormula(IndexDistributionKind::kNormal, "I_CENS1", "C(4)", "0", "", false));
    EXPECT_EQ(eq.ForecastingEquationText().find("I_CENS1"), std::string::npos);
    EXPECT_NE(eq.ForecastingEquationText().find("(0 - (C(1) + C(2)*X1 + C(3)*X2))/C(4)"), std::string::npos);
    // Every occurrence of a coefficient takes its place in the forms that
    // models and the representations show.
    const std::string indexed = eq.ForecastingText(false, true);
    EXPECT_EQ(indexed.find("C("), std::string::npos) << indexed;
    EXPECT_NE(indexed.find("@COEF(4)*(@DNORM((0 - (@COEF(1) + @COEF(2)*X1 + @COEF(3)*X2))/@COEF(4)))"), std::string::npos)
        << indexed;
    EXPECT_EQ(eq.MethodKeywordText(), "CENSORED(D=N)");
    Equation indicator;
    Estimate(indicator, kMethodCensoredNormal, "y c x1 x2", {"L=DL", "I"});
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(indicator.expectationText.substr(indicator.expectationText.size() - 6), "Y = NA");
}

}  // namespace
