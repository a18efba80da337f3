// The statistics of an estimated equation read as its data members, against
// statsmodels and gretl on the 200 observations of the regression page.
#include <cmath>
#include <memory>
#include <string>

#include "core/text/current_error.h"
#include "matrix/objects/scalar.h"
#include "../regression_page_fixture.h"

namespace {

class StatisticMembers : public RegressionPageTest {};

// statsmodels 0.13: f = sm.OLS(y, sm.add_constant(np.column_stack([x1, x2,
// x3]))).fit() on the fixture's formulas: f.rsquared, f.ssr,
// sqrt(f.scale), durbin_watson(f.resid), f.llf, f.aic/f.nobs,
// f.bic/f.nobs, f.rsquared_adj, f.fvalue, y.mean(), y.std(ddof=1);
// gretl 2022: ols y const x1 x2 x3, then $hqc/$T.
TEST_F(StatisticMembers, EqualThePeersValues) {
    Equation eq;
    Estimate(eq, "Y C X1 X2 X3");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const struct {
        const char* name;
        double expected;
    } rows[] = {
        {"@R2", 0.6287052231883825},      {"@SSR", 24.781932694551465},     {"@SE", 0.35558182196937244},
        {"@DW", 1.9195169045758003},      {"@LOGL", -74.96745671513276},    {"@AIC", 0.7896745671513276},
        {"@SC", 0.8556409144822882},      {"@SCHWARZ", 0.8556409144822882}, {"@HQ", 0.81637013883698617},
        {"@EQHQ", 0.81637013883698617},   {"@RBAR2", 0.6230221398698373},   {"@F", 110.62748651542336},
        {"@MEANDEP", 0.9609986824155616}, {"@SDDEP", 0.5791374218588733},   {"@NCOEF", 4},
        {"@NCOEFS", 4},                   {"@REGOBS", 200},
    };
    for (const auto& row : rows) {
        std::unique_ptr<object> value(eq.GetDataMember(row.name));
        auto* scalar = dynamic_cast<Scalar*>(value.get());
        ASSERT_TRUE(scalar) << row.name << " " << ErrorCode();
        EXPECT_NEAR(scalar->GetValue(), row.expected, 1e-12 * std::fabs(row.expected)) << row.name;
    }
}

TEST_F(StatisticMembers, NeedEstimates) {
    Equation eq;
    std::unique_ptr<object> value(eq.GetDataMember("@AIC"));
    EXPECT_FALSE(value);
    EXPECT_EQ(ErrorCode(), 186);
    ClearError();
}

}  // namespace
