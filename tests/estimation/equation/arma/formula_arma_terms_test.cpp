// The ARMA terms of a formula's bracket as the estimators make them: the
// innovations over a sample of the fixture's regression, read back through
// the formula, for an equation whose target is data and for a line whose
// value is its own residual; the coefficients the terms add; the bracket's
// errors.
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/observation_sample.h"
#include "estimation/equation/arma/formula_arma_terms.h"
#include "expr/eval/rpn_equation.h"
#include "matrix/objects/matrix_objects.h"
#include "support/test_page.h"
#include "../regression_page_fixture.h"

namespace {

// Observations first ... last (0-based), no gaps.
class RangeSample final : public ObservationSample {
public:
    RangeSample(int first, int last) : first_(first), last_(last) {}
    int FirstIncluded() const override { return first_; }
    int LastIncluded() const override { return last_; }
    int GapCount() const override { return 0; }
    int IncludedCount() const override { return last_ - first_ + 1; }
    bool IsIncluded(int obs) const override { return obs >= first_ && obs <= last_; }
    void GetBounds(int, int* first, int* last) const override {
        *first = first_;
        *last = last_;
    }

private:
    int first_, last_;
};

class FormulaArmaTermsTest : public RegressionPageTest {
protected:
    void SetUp() override {
        RegressionPageTest::SetUp();
        auto* c = dynamic_cast<nvMatrix*>(Page()->FindObject("C", 0, false));
        ASSERT_NE(c, nullptr);
        const double values[] = {1.0, 0.5, 0.6, 0.3, 0.2};
        for (int i = 0; i < 5; ++i) c->Data()[i] = values[i];
    }
};

// u = Y - 1 - 0.5 X1 and its innovations from observation 7 (1-based), the
// pre-sample innovation 0: e_t = v_t - 0.3 e_(t-1), with v_t = u_t -
// 0.6 u_(t-1) (AR) or that less 0.2 u_(t-4) plus 0.6*0.2 u_(t-5) (AR times
// SAR(4)). R 4.x (Rscript), over the fixture's data:
//   t <- 1:200; x1 <- sin(0.7*t) + 0.1*((t*17) %% 7); x2 <- cos(1.3*t) + 0.01*t
//   x3 <- ((t*37) %% 11)/10; e0 <- (((t*7919) %% 1013)/1013 - 0.5) + 0.3*sin(5.1*t^2)
//   y <- 1 + 0.5*x1 - 0.3*x2 + 0.2*x3 + e0; u <- y - 1 - 0.5*x1
//   inn <- function(phi, Phi, theta) { e <- rep(0, 200)
//     for (i in 7:200) { v <- u[i] - phi*u[i-1] - Phi*u[i-4] + phi*Phi*u[i-5]; e[i] <- v - theta*e[i-1] }
//     e }
//   print(inn(0.6, 0, 0.3)[c(7, 8, 100, 200)], digits=17); print(inn(0.6, 0.2, 0.3)[c(7, 8, 100, 200)], digits=17)
// R writes the noise's argument 5.1*t^2, the fixture (5.1 t) t: the two
// roundings of an argument near 2e5 move the data by up to 1e-11.
const int kChecked[] = {7, 8, 100, 200};
const double kArma[] = {-0.11500972594116166, 0.13700946315897064, -0.71021305498038600, 0.21044203507891138};
const double kSeasonal[] = {-0.10612555148602031, 0.25139874284530550, -0.64009670451135292, 0.32329284865574370};

TEST_F(FormulaArmaTermsTest, TheFormulaLeavesTheInnovationsAsItsResidual) {
    const struct {
        const char* text;
        bool residualForm;
        const double* expected;
        int coefficients;
    } rows[] = {
        {"Y = C(1) + C(2)*X1 + [AR(1)=C(3), MA(1)=C(4)]", false, kArma, 2},
        {"RES = Y - C(1) - C(2)*X1 + [AR(1)=C(3), MA(1)=C(4)]", true, kArma, 2},
        // A fixed value beside an estimated one; terms written out of order
        // keep their coefficients (AR, SAR, then MA).
        {"RES = Y - C(1) - C(2)*X1 + [MA(1)=C(4), SAR(4)=C(5), AR(1)=0.6]", true, kSeasonal, 2},
        {"Y = C(1) + C(2)*X1 + [SAR(4)=0.2, AR(1)=C(3), MA(1)=0.3]", false, kSeasonal, 1},
        {"Y = C(1) + C(2)*X1 + [SAR(4)=2E-1, AR(1)=C(3), MA(1)=3E-1]", false, kSeasonal, 1},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.text);
        auto* res = new series("RES", 1, 1, kSeriesStored);
        Page()->AddObject(res);
        RPNequation eq;
        eq.armaMaker = row.residualForm ? &MakeResidualArmaTerms : &MakeTargetArmaTerms;
        eq.Compile(row.text, kCompileAssignment);
        ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
        ASSERT_TRUE(eq.HasArmaTerms());
        EXPECT_EQ(eq.arma->CoefficientCount(), row.coefficients);
        const RangeSample sample(6, kObservations - 1);
        ASSERT_TRUE(eq.arma->ComputeInnovations(&sample, sample.IncludedCount()));
        ASSERT_TRUE(eq.PrepareEvaluation(true));
        eq.SelectEvaluator(true);
        series* y = Series("Y");
        for (int k = 0; k < 4; ++k) {
            const int t = kChecked[k] - 1;
            const double value = eq.Evaluate(t);
            const double innovation = row.residualForm ? value : y->Value(t) - value;
            EXPECT_NEAR(innovation, row.expected[k], 5e-11) << "observation " << kChecked[k];
        }
        // Outside the sample the bracket has no term.
        EXPECT_TRUE(IsMissing(eq.Evaluate(5)));
        // Released, the bracket reads 0: the formula is its own again.
        eq.arma->ReleaseInnovations();
        const double plain = eq.Evaluate(99);
        const double u = y->Value(99) - 1.0 - 0.5 * Series("X1")->Value(99);
        EXPECT_NEAR(row.residualForm ? plain : y->Value(99) - plain, u, 1e-13);
        Page()->RemoveObject("RES", kTypeSeries, false);
        ClearError();
    }
}

// On a panel page each cross-section filters its own residuals: the
// first observation of each has no AR lag, and the MA recursion starts
// again. Two cross-sections of 6, u = Y = 1 2 3 4 5 6 | 10 8 6 4 2 0,
// e_t = u_t - 0.5 u_(t-1) - 0.25 e_(t-1) from each one's second
// observation; /usr/bin/python3:
//   y = [1,2,3,4,5,6,10,8,6,4,2,0]
//   for s in (0, 6):
//       e = 0
//       for t in range(s + 1, s + 6): e = y[t] - 0.5*y[t-1] - 0.25*e; print(t, e)
TEST(FormulaArmaTermsPanel, EachCrossSectionFiltersItsOwnResiduals) {
    ClearError();
    StartData();
    StartExpr();
    TestPage page(kFrequencyUndated, "1", 12, 2);
    ASSERT_FALSE(ErrorPending());
    const double y[] = {1, 2, 3, 4, 5, 6, 10, 8, 6, 4, 2, 0};
    auto* ys = new series("Y", 1, 1, kSeriesStored);
    page->AddObject(ys);
    page->AddObject(new series("RES", 1, 1, kSeriesStored));
    for (int t = 0; t < 12; ++t) ys->SetValue(t, y[t]);
    RPNequation eq;
    eq.armaMaker = &MakeResidualArmaTerms;
    eq.Compile("RES = Y + [AR(1)=0.5, MA(1)=0.25]", kCompileAssignment);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    const RangeSample sample(0, 11);
    ASSERT_TRUE(eq.arma->ComputeInnovations(&sample, 12));
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    eq.SelectEvaluator(true);
    const double expected[] = {NA,  1.5, 1.625, 2.09375,   2.4765625, 2.880859375,
                               NA,  3.0, 1.25,  0.6875,    -0.171875, -0.95703125};
    for (int t = 0; t < 12; ++t) {
        if (IsMissing(expected[t])) EXPECT_TRUE(IsMissing(eq.Evaluate(t))) << t;
        else EXPECT_DOUBLE_EQ(eq.Evaluate(t), expected[t]) << t;
    }
    ClearError();
}

TEST_F(FormulaArmaTermsTest, TheTermsAddTheirCoefficientElements) {
    RPNequation eq;
    eq.armaMaker = &MakeTargetArmaTerms;
    eq.Compile("Y = C(1) + C(2)*X1 + [MA(2)=C(5), AR(1)=C(3), SMA(4)=0.1, AR(2)=C(4)]", kCompileAssignment);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    ASSERT_EQ(eq.arma->CoefficientCount(), 3);
    nobject* c = Page()->FindObject("C", 0, false);
    std::vector<int> elements;
    for (int i = 0; i < 3; ++i) {
        nobject* vector = nullptr;
        int element = -1;
        eq.arma->GetCoefficient(i, &vector, &element);
        EXPECT_EQ(vector, c);
        elements.push_back(element);
    }
    // AR terms first, in the order written, then MA.
    EXPECT_EQ(elements, (std::vector<int>{2, 3, 4}));
}

TEST_F(FormulaArmaTermsTest, BadBracketsAreRefused) {
    const struct {
        const char* text;
        int code;
    } rows[] = {
        {"Y = C(1) + [AR(0)=C(3)]", kErrorNonPositiveArmaTerm},
        {"Y = C(1) + [AR(1)]", kErrorSyntax},
        {"Y = C(1) + [ARX(1)=C(3)]", kErrorSyntax},
        {"Y = C(1) + [AR(1)=C(3)+1]", kErrorSyntax},
        {"Y = C(1) + [AR(A)=C(3)]", kErrorSyntax},
        {"Y = C(1) + [AR(1)=NA]", kErrorSyntax},
        {"Y = C(1) + [AR(1)=X1]", kErrorSyntax},
        {"Y = C(1) + []", kErrorSyntax},
        {"Y = C(1) + [AR(1)=C(1),AR(2)=C(1),AR(3)=C(1),AR(4)=C(1),AR(5)=C(1),AR(6)=C(1),AR(7)=C(1),AR(8)=C(1),"
         "AR(9)=C(1),AR(10)=C(1),AR(11)=C(1),AR(12)=C(1),AR(13)=C(1),AR(14)=C(1),AR(15)=C(1),AR(16)=C(1),"
         "AR(17)=C(1),AR(18)=C(1),AR(19)=C(1),AR(20)=C(1),AR(21)=C(1),AR(22)=C(1),AR(23)=C(1),AR(24)=C(1),"
         "AR(25)=C(1)]",
         kErrorTooManyArmaTerms},
    };
    for (const auto& row : rows) {
        RPNequation eq;
        eq.armaMaker = &MakeTargetArmaTerms;
        eq.Compile(row.text, kCompileAssignment);
        EXPECT_EQ(ErrorCode(), row.code) << row.text;
        EXPECT_FALSE(eq.HasArmaTerms()) << row.text;
        ClearError();
    }
}

}  // namespace
