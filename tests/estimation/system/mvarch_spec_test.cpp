// The multivariate ARCH building blocks: index vectors and factor
// Jacobians, the parameter blocks and counts, the rules of the diagonal
// VECH / BEKK and constant-correlation specifications, the evaluation
// workspaces against the history recursion, and analytic derivatives
// against central differences.
#include <gtest/gtest.h>

#include <algorithm>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "estimation/system/arch/arch_matrix_utilities.h"
#include "estimation/system/arch/arch_densities.h"
#include "estimation/system/arch/arch_param_blocks.h"
#include "estimation/system/arch/mvarch_var_spec.h"
#include "matrix/dense/dense_views.h"

namespace {

TEST(ArchMatrixUtilitiesTest, IndexVectorsAndFactorJacobian) {
    EXPECT_EQ(CommutationPermutation(2, 3), (std::vector<int>{0, 2, 4, 1, 3, 5}));
    EXPECT_EQ(VechPositions(3), (std::vector<int>{0, 1, 2, 4, 5, 8}));
    std::vector<double> identity = {1, 0, 1};
    PackedSymMatrix p;
    p.data = identity.data();
    p.order = 2;
    const std::vector<double> j = FactorProductJacobian(p);
    EXPECT_EQ(j[0], 2.0);
    EXPECT_EQ(j[4], 1.0);
    EXPECT_EQ(j[8], 2.0);
    std::vector<double> stale = {NA, NA, NA}, x = {1, 2};
    PackedSymMatrix q;
    q.data = stale.data();
    q.order = 2;
    RealVector v;
    v.data = x.data();
    v.length = 2;
    PackedRankOneUpdate(q, v, 1.0, 0.0);
    EXPECT_EQ(stale, (std::vector<double>{1, 2, 4}));
}

// Slice z of a 2 x 3 x 4 cube is storage column z in column-major order;
// views write through to the storage; a block copy takes the source's
// last row, column and slice for -1; a resize keeps what both shapes hold.
TEST(ArchMatrixUtilitiesTest, RealCubeSlicesColumnsAndBlocks) {
    RealCube cube(2, 3, 4);
    for (int z = 0; z < 4; ++z) {
        RealMatrix slice = cube.Slice(z);
        for (int j = 0; j < 3; ++j)
            for (int i = 0; i < 2; ++i) slice(i, j) = 100 * z + 10 * i + j;
    }
    RealMatrix third = cube.Slice(2);
    EXPECT_EQ(third.ld, 2);
    EXPECT_EQ(third.data[1 + 2 * 2], 212.0);  // element (1, 2) at row 1 + 2 r
    RealVector column = cube.Column(1, 3);
    EXPECT_EQ(column.length, 2);
    EXPECT_EQ(column[1], 311.0);
    column[0] = -1;
    EXPECT_EQ(cube.Slice(3)(0, 1), -1.0);

    std::vector<double> values = {7, 8};
    RealVector v;
    v.data = values.data();
    v.length = 2;
    cube.SetColumn(v, 2, 0);
    EXPECT_EQ(cube.Slice(0)(1, 2), 8.0);
    EXPECT_EQ(cube.Slice(0)(1, 1), 11.0);
    cube.SetColumnsOfSlice(v, 1);
    for (int j = 0; j < 3; ++j) EXPECT_EQ(cube.Slice(1)(0, j), 7.0);
    cube.AddToSliceDiagonal(v, 1);
    EXPECT_EQ(cube.Slice(1)(0, 0), 14.0);
    EXPECT_EQ(cube.Slice(1)(1, 1), 16.0);
    EXPECT_EQ(cube.Slice(1)(1, 0), 8.0);

    RealCube block(1, 2, 4);
    block.CopyBlockFrom(cube, 1, 1, 2, -1, -1, -1);
    EXPECT_EQ(block.Slice(2)(0, 0), 211.0);
    EXPECT_EQ(block.Slice(2)(0, 1), 212.0);
    EXPECT_EQ(block.Slice(3)(0, 0), 311.0);
    cube.SetAllColumns(v);
    EXPECT_EQ(cube.Slice(3)(1, 2), 8.0);
    ASSERT_TRUE(cube.Resize(2, 3, 5));
    EXPECT_EQ(cube.SliceCount(), 5);
    EXPECT_EQ(cube.Slice(3)(1, 2), 8.0);
}

// The element-wise and product helpers on A = [1 2; 3 4; 5 6], x = (1, -1,
// 2), P = [2 1; 1 3], B = [1 .5; .5 2], M = [1 2; 3 4], Q = [4 2; 2 9];
// the expected values are R's:
//   t(A) %*% x; t(A) %*% A; B %*% P %*% B; as.vector(P %*% M %*% B);
//   P %*% c(1, 2); P * Q^0.5
TEST(ArchMatrixUtilitiesTest, PackedAndVectorHelpersEqualR) {
    std::vector<double> aValues = {1, 3, 5, 2, 4, 6}, xValues = {1, -1, 2};
    RealMatrix a;
    a.data = aValues.data();
    a.rows = a.ld = 3;
    a.columns = 2;
    RealVector x;
    x.data = xValues.data();
    x.length = 3;
    auto packed = [](std::vector<double>& values, int n) {
        PackedSymMatrix p;
        p.data = values.data();
        p.order = n;
        return p;
    };
    std::vector<double> pValues = {2, 1, 3}, bValues = {1, 0.5, 2}, qValues = {4, 2, 9};
    const PackedSymMatrix p = packed(pValues, 2), b = packed(bValues, 2), q = packed(qValues, 2);

    const RealVector atx = TransposeTimesVector(a, x);
    EXPECT_EQ(atx[0], 8.0);
    EXPECT_EQ(atx[1], 10.0);
    const PackedSymMatrix ata = PackedCrossProduct(a);
    EXPECT_EQ(*ata.At(0, 0), 35.0);
    EXPECT_EQ(*ata.At(1, 0), 44.0);
    EXPECT_EQ(*ata.At(1, 1), 56.0);
    const PackedSymMatrix sandwich = PackedSandwich(p, b);
    EXPECT_DOUBLE_EQ(*sandwich.At(0, 0), 3.75);
    EXPECT_DOUBLE_EQ(*sandwich.At(1, 0), 6.25);
    EXPECT_DOUBLE_EQ(*sandwich.At(1, 1), 14.5);
    std::vector<double> mValues = {1, 3, 2, 4};
    RealVector m;
    m.data = mValues.data();
    m.length = 4;
    SymmetricCongruenceInPlace(m, p, b);
    EXPECT_EQ(mValues, (std::vector<double>{9, 17, 18.5, 33}));
    std::vector<double> twoValues = {1, 2};
    RealVector two;
    two.data = twoValues.data();
    two.length = 2;
    const RealVector px = PackedSymTimesVector(p, two);
    EXPECT_EQ(px[0], 4.0);
    EXPECT_EQ(px[1], 7.0);
    std::vector<double> powered = pValues;
    PackedSymMatrix pp = packed(powered, 2);
    PackedMultiplyByPower(pp, q, 0.5);
    EXPECT_DOUBLE_EQ(powered[1], 1.4142135623730951);
    EXPECT_EQ(powered[2], 9.0);

    EXPECT_EQ(PackedElementSum(p), 6.0);
    EXPECT_EQ(ScaledPackedCopy(2.0, p).data[1], 2.0);
    EXPECT_EQ(PackedScaledCopy(p, -1.0).data[2], -3.0);
    const RealMatrix lower = LowerTriangleAsMatrix(p);
    EXPECT_EQ(lower(1, 0), 1.0);
    EXPECT_EQ(lower(0, 1), 0.0);
    EXPECT_EQ(ScaledMatrixCopy(a, 0.5)(2, 1), 3.0);
    const RealVector negated = NegatedCopy(x);
    EXPECT_EQ(negated[1], 1.0);
    EXPECT_EQ(MinElement(x), -1.0);
}

TEST(ArchParamBlocksTest, CoefficientCursorHandsOutConsecutiveViews) {
    std::vector<double> values = {1, 2, 3, 4, 5, 6, 7, 8};
    CoefficientCursor cursor(values.data());
    const RealVector first = cursor.NextVector(2);
    const PackedSymMatrix packed = cursor.NextPacked(2);
    const RealVector rest = cursor.NextVector(3);
    EXPECT_EQ(cursor.Offset(), 8);
    EXPECT_EQ(first.length, 2);
    EXPECT_EQ(first[1], 2.0);
    EXPECT_EQ(packed.order, 2);
    EXPECT_EQ(packed(0, 1), 4.0);
    EXPECT_EQ(packed(1, 1), 5.0);
    EXPECT_EQ(rest[0], 6.0);
    EXPECT_EQ(rest[2], 8.0);
    // Views, not copies, and owning nothing.
    EXPECT_EQ(rest.data, values.data() + 5);
    EXPECT_FALSE(packed.block.OwnsStorage());
}

TEST(ArchParamBlocksTest, CountsAndTermLists) {
    EXPECT_EQ(CoefficientCountOfKind(5, 3, 2), 5);
    EXPECT_EQ(CoefficientCountOfKind(5, 3, 3), 6);
    EXPECT_EQ(CoefficientCountOfKind(6, 3, -1), 6);
    VechParams params;
    params.SetConstant(6, -2);
    params.SetArch(3, 6, -2);
    EXPECT_EQ(params.ArchCount(true), 3);
    EXPECT_EQ(params.ArchCount(false), 1);
    params.Flatten(2);
    EXPECT_EQ(params.termCount, 4);
    EXPECT_EQ(params.kinds, (std::vector<int>{6, 0, 0, 6}));
    EXPECT_EQ(params.ranks[0], 2);  // -2 becomes n
}

struct RuleCase {
    const char* text;
    int equations;
    int error;      // 0: accepted
    int estimated;  // variance coefficients when accepted
};

// The rules of the two specifications: the error each text leaves after
// parsing, validation and the count, or the count when it is accepted.
const RuleCase kRules[] = {
    {"@DIAGBEKK C(VT) ARCH(1) GARCH(1)", 2, 1433, 0},
    {"@DIAGVECH C(VT) ARCH(1) GARCH(1)", 2, 0, 6},
    {"@DIAGVECH C ARCH(10) GARCH(1)", 2, 1432, 0},
    {"@DIAGVECH C ARCH(0)", 2, 1432, 0},
    {"@DIAGVECH C ARCH(9)", 2, 0, 6},
    {"@DIAGVECH C ARCH(1,DIAG)", 3, 0, 9},
    {"@DIAGBEKK C ARCH(1,DIAG)", 3, 0, 9},
    {"@DIAGVECH C(MATRIX,2) ARCH(1)", 3, 1424, 0},
    {"@DIAGVECH ARCH(1) GARCH(1)", 2, 1417, 0},
    {"@DIAGVECH C(VT) ARCH(1,DIAG) GARCH(1,SCALAR)", 2, 1412, 0},
    {"@DIAGVECH C(VT) GARCH(1)", 2, 1413, 0},
    {"@DIAGVECH C(VT) ARCH(1)", 2, 1414, 0},
    {"@DIAGVECH C(VT) ARCH(1) TARCH(1) GARCH(1)", 2, 1419, 0},
    {"@DIAGVECH C", 2, 1406, 0},
    {"@DIAGVECH BACKCAST=0 C ARCH(1)", 2, 1421, 0},
    {"@DIAGVECH C(INDEF) ARCH(1,RANK1) GARCH(1,FULLRANK) TDIST", 2, 0, 3 + 2 + 3 + 1},
    {"@CCC C ARCH(1) GARCH(1) EXOG(X,COMMON)", 2, 0, 8},
    {"@CCC C ARCH(1) ARCH(3) GARCH(1)", 2, 0, 9},
    {"@CCC C(VT) ARCH(1) GARCH(1)", 2, 0, 5},
    {"@CCC C(VT) ARCH(1) GARCH(1) EXOG(X)", 2, 1418, 0},
    {"@CCC C(VT) ARCH(1) TARCH(1) GARCH(1)", 2, 1419, 0},
    {"@CCC C(NONE) ARCH(1)", 2, 1417, 0},
    {"@CCC C", 2, 1406, 0},
    {"@CCC C ARCH(1) ASY(1)", 2, 1401, 0},
    {"@BEKK C ARCH(1)", 2, 1401, 0},
    {"@CCC", 2, 711, 0},
};

TEST(MVArchVarSpecTest, RulesOfTheSpecifications) {
    for (const RuleCase& c : kRules) {
        ClearError();
        std::unique_ptr<MVArchVarSpec> spec = MVArchVarSpec::Make(c.text, c.equations);
        if (spec) {
            spec->CountCoefficients();
            if (!ErrorPending()) spec->Validate();
        }
        EXPECT_EQ(ErrorPending() ? ErrorCode() : 0, c.error) << c.text;
        if (c.error == 0 && spec) {
            EXPECT_EQ(spec->EstimatedCount(), c.estimated) << c.text;
        }
    }
    ClearError();
}

std::unique_ptr<MVArchVarSpec> Ready(const std::string& text, int n, const std::vector<double>& p) {
    std::unique_ptr<MVArchVarSpec> spec = MVArchVarSpec::Make(text, n);
    spec->CountCoefficients();
    spec->SetPresample(p, p);
    return spec;
}

// The univariate GARCH(1,1) fits start the factor and indefinite terms of
// the VECH models (their first column, or v v' with the constant weighted by
// the correlations of P) and every block of the constant-correlation model
// (the squared roots, 0.01 for the other lags, the regressor coefficients,
// a common regressor at its coefficient of largest magnitude).
TEST(MVArchVarSpecTest, StartingValuesFromUnivariateFits) {
    const std::vector<double> p = {4.0, 1.0, 1.0};  // correlation 0.5, smallest variance 1
    ArchUnivariateStart start;
    start.roots = {0.5, 0.3, 0.9, 0.4, 0.2, 0.7};
    start.regressors = {0.3, -0.2, 0.1, 0.5};
    start.regressorCount = 2;
    const double w = 0.4 / 9;  // two ARCH lags, one GARCH lag
    const struct {
        const char* text;
        std::vector<double> expected;
    } cases[] = {
        {"@DIAGVECH C(INDEF) ARCH(1,INDEF) GARCH(1,INDEF)", {0.25, 0.1, 0.16, 0.09, 0.06, 0.04, 0.81, 0.63, 0.49}},
        {"@DIAGVECH C(FULLRANK) ARCH(1,RANK1) ARCH(2,INDEF) GARCH(1,DIAG)",
         {0.5, 0.4, 0.1, 0.3, 0.2, 1e-6, 1e-6, 1e-6, 12 * w, 12 * w}},
        {"@CCC C ARCH(1) GARCH(1) EXOG(X) EXOG(Z,COMMON)", {0.25, 0.09, 0.81, 0.3, 0.16, 0.04, 0.49, 0.1, 0.5, 0.5}},
        {"@CCC C(VT) ARCH(1) ARCH(2) GARCH(1)", {0.09, 0.01, 0.81, 0.04, 0.01, 0.49, 0.5}},
        {"@CCC C ARCH(1)", {0.25, 0.01, 0.16, 0.01, 0.5}},
    };
    for (const auto& c : cases) {
        ClearError();
        auto spec = Ready(c.text, 2, p);
        ASSERT_FALSE(ErrorPending()) << c.text << " " << ErrorCode();
        std::vector<double> out;
        spec->StartingValues(out, &start);
        ASSERT_EQ(out.size(), c.expected.size()) << c.text;
        for (size_t k = 0; k < out.size(); ++k) EXPECT_NEAR(out[k], c.expected[k], 1e-15) << c.text << " " << k;
    }
}

TEST(MVArchVarSpecTest, CoefficientTablesAndTexts) {
    const std::vector<double> p = {2.0, 0.5, 1.0};  // packed (1,1) (2,1) (2,2)
    auto ccc = Ready("@CCC C(VT) ARCH(1) GARCH(1)", 2, p);
    const std::vector<double> estimated = {0.1, 0.8, 0.05, 0.9, 0.3};
    std::vector<double> covariance(25, 0.0);
    for (int i = 0; i < 5; ++i) covariance[static_cast<size_t>(i * 6)] = 0.01;
    const std::vector<ArchCoefficientRow> rows = ccc->CoefficientTable(estimated, covariance);
    ASSERT_EQ(rows.size(), 7u);
    EXPECT_EQ(rows[0].name, " M(1)");
    EXPECT_NEAR(rows[0].value, 2.0 * (1 - 0.1 - 0.8), 1e-15);
    EXPECT_TRUE(IsNA(rows[0].se) && IsNA(rows[0].z) && IsNA(rows[0].probability));
    EXPECT_NEAR(rows[3].value, 1.0 * (1 - 0.05 - 0.9), 1e-15);
    EXPECT_EQ(rows[6].name, " R(1,2)");
    EXPECT_TRUE(ccc->MatrixText().empty());
    auto gapped = Ready("@CCC C ARCH(1) ARCH(3) GARCH(1)", 1, {1.0});
    const std::vector<ArchCoefficientRow> lags = gapped->CoefficientTable({0.1, 0.1, 0.1, 0.7}, {});
    EXPECT_EQ(lags[1].name, " A1(1)");
    EXPECT_EQ(lags[2].name, " A3(1)");
    const std::vector<std::string> single = gapped->RepresentationText(lags, false);
    EXPECT_EQ(single[0], "Variance specification: Constant Conditional Correlation");
    for (const std::string& line : single) EXPECT_EQ(line.find("COV("), std::string::npos);
    auto bekk = Ready("@DIAGBEKK C(INDEF) ARCH(1,RANK1) GARCH(1,DIAG) EXOG(X,SCALAR) EXOG(Z,SCALAR)", 2, p);
    EXPECT_EQ(bekk->MatrixText(), (std::vector<std::string>{"M is an indefinite matrix", "A1 is diagonal matrix",
                                                             "B1 is diagonal matrix", "E1 is a scalar", "E2 is a scalar"}));
    auto vech = Ready("@DIAGVECH C(INDEF) ARCH(1,INDEF) GARCH(1,INDEF)", 2, p);
    EXPECT_EQ(vech->MatrixText(), (std::vector<std::string>{"M is an indefinite matrix", "A1 is an indefinite matrix",
                                                             "B1 is an indefinite matrix"}));
}

// The full representation writes one equation per element of the
// covariance, by name and with the table's values: a BEKK term of rank one
// multiplies the vector's elements, a diagonal VECH term leaves the
// covariance alone, and variance targeting starts each CCC variance with
// its unconditional value times one less the persistence.
TEST(MVArchVarSpecTest, FullRepresentationHasAnEquationPerElement) {
    const std::vector<double> p = {4.0, 1.0, 1.0};
    auto row = [](const char* name, double value) { return ArchCoefficientRow{name, value, NA, NA, NA}; };
    const struct {
        const char* spec;
        std::vector<ArchCoefficientRow> rows;
        std::vector<std::string> named, substituted;
    } cases[] = {
        {"@DIAGBEKK C(INDEF) ARCH(1,RANK1) GARCH(1,DIAG)",
         {row(" M(1,1)", 0.5), row(" M(1,2)", -0.1), row(" M(2,2)", 0.4), row(" A1(1,1)", 0.3), row(" A1(2,2)", 0.2),
          row(" B1(1,1)", 0.9), row(" B1(2,2)", 0.8)},
         {"GARCH1 = M(1,1) + A1(1,1)^2*RESID1(-1)^2 + B1(1,1)^2*GARCH1(-1)",
          "COV1_2 = M(1,2) + A1(1,1)*A1(2,2)*RESID1(-1)*RESID2(-1) + B1(1,1)*B1(2,2)*COV1_2(-1)",
          "GARCH2 = M(2,2) + A1(2,2)^2*RESID2(-1)^2 + B1(2,2)^2*GARCH2(-1)"},
         {"GARCH1 = 0.5 + 0.09*RESID1(-1)^2 + 0.81*GARCH1(-1)",
          "COV1_2 = -0.1 + 0.06*RESID1(-1)*RESID2(-1) + 0.72*COV1_2(-1)",
          "GARCH2 = 0.4 + 0.04*RESID2(-1)^2 + 0.64*GARCH2(-1)"}},
        {"@DIAGVECH C(DIAG) TARCH(1,SCALAR)",
         {row(" M(1,1)", 0.5), row(" M(2,2)", 0.4), row(" D1", -0.05)},
         {"GARCH1 = M(1,1) + D1*RESID1(-1)^2*(RESID1(-1)<0)",
          "COV1_2 = D1*RESID1(-1)*(RESID1(-1)<0)*RESID2(-1)*(RESID2(-1)<0)",
          "GARCH2 = M(2,2) + D1*RESID2(-1)^2*(RESID2(-1)<0)"},
         {"GARCH1 = 0.5 - 0.05*RESID1(-1)^2*(RESID1(-1)<0)",
          "COV1_2 = -0.05*RESID1(-1)*(RESID1(-1)<0)*RESID2(-1)*(RESID2(-1)<0)",
          "GARCH2 = 0.4 - 0.05*RESID2(-1)^2*(RESID2(-1)<0)"}},
        {"@CCC C(VT) ARCH(1) GARCH(1)",
         {row(" A1(1)", 0.1), row(" B1(1)", 0.8), row(" A1(2)", 0.05), row(" B1(2)", 0.9), row(" R(1,2)", 0.5)},
         {"GARCH1 = 4*(1 - A1(1) - B1(1)) + A1(1)*RESID1(-1)^2 + B1(1)*GARCH1(-1)",
          "GARCH2 = 1*(1 - A1(2) - B1(2)) + A1(2)*RESID2(-1)^2 + B1(2)*GARCH2(-1)",
          "COV1_2 = R(1,2)*@sqrt(GARCH1*GARCH2)"},
         {"GARCH1 = 4*(1 - 0.1 - 0.8) + 0.1*RESID1(-1)^2 + 0.8*GARCH1(-1)",
          "GARCH2 = 1*(1 - 0.05 - 0.9) + 0.05*RESID2(-1)^2 + 0.9*GARCH2(-1)",
          "COV1_2 = 0.5*@sqrt(GARCH1*GARCH2)"}},
    };
    for (const auto& c : cases) {
        auto spec = Ready(c.spec, 2, p);
        ASSERT_FALSE(ErrorPending()) << c.spec;
        const std::vector<std::string> lines = spec->RepresentationText(c.rows, true);
        // The equations stand between their heading and the substituted
        // ones, each followed by an empty line.
        auto block = [&lines](const std::string& heading) {
            std::vector<std::string> equations;
            auto at = std::find(lines.begin(), lines.end(), heading);
            if (at == lines.end()) return equations;
            for (at += 2; at != lines.end() && !at->empty() && at->back() != ':'; at += 2) {
                equations.push_back(*at);
                if (at + 1 == lines.end()) break;
            }
            return equations;
        };
        EXPECT_EQ(block("Variance and Covariance Equations:"), c.named) << c.spec;
        EXPECT_EQ(block("Substituted Coefficients:"), c.substituted) << c.spec;
        // The output's compact form has no element equations.
        for (const std::string& line : spec->RepresentationText(c.rows, false))
            EXPECT_EQ(line.find("GARCH1 ="), std::string::npos) << c.spec;
    }
}

// A residual path of 37 observations (the workspaces roll every 10).
std::vector<std::vector<double>> Path(int n) {
    std::vector<std::vector<double>> e(37, std::vector<double>(static_cast<size_t>(n)));
    for (int t = 0; t < 37; ++t)
        for (int i = 0; i < n; ++i) e[static_cast<size_t>(t)][static_cast<size_t>(i)] = std::sin(1.3 * t + 0.7 * i) * (1 + 0.1 * i);
    return e;
}

// The log likelihood through the history recursion and through the
// workspace, observation by observation (the workspace's density includes
// its constants; so does the history path written here).
void CompareWithHistory(MVArchVarSpec& spec, const std::vector<double>& estimated) {
    const int n = spec.EquationCount();
    std::vector<double> internal;
    ASSERT_TRUE(spec.ExpandCoefficients(internal, estimated));
    ArchHistory h1, h2, h3;
    spec.InitHistory(h1, h2, h3);
    spec.PrepareEvaluation(nullptr);
    const auto path = Path(n);
    for (size_t t = 0; t < path.size(); ++t) {
        std::vector<double> e = path[t], h(static_cast<size_t>(n * (n + 1) / 2));
        spec.PushHistory(h1, h2, e.data(), h3);
        spec.ConditionalCovariance(h1, h2, h3, internal, static_cast<int>(t));
        std::copy(h1.Column(0), h1.Column(0) + h.size(), h.begin());
        RealVector ev;
        ev.data = e.data();
        ev.length = n;
        PackedSymMatrix hm;
        hm.data = h.data();
        hm.order = n;
        std::vector<double> copy = path[t];
        const double expected = MVNormalLogDensity(ev, hm, false, true, 1e-12);
        EXPECT_NEAR(spec.ObservationLogLikelihood(copy.data(), internal), expected, 1e-12) << t;
    }
}

TEST(VarianceWorkspacesTest, EqualTheHistoryRecursionAcrossTheRoll) {
    const std::vector<double> p = {1.2, 0.3, 0.9};
    auto vech = Ready("@DIAGVECH C(INDEF) ARCH(1,INDEF) ARCH(2,DIAG) GARCH(1,INDEF)", 2, p);
    CompareWithHistory(*vech, {0.1, 0.02, 0.1, 0.1, 0.05, 0.08, 0.05, 0.04, 0.6, 0.5, 0.6});
    auto ccc = Ready("@CCC C ARCH(1) ARCH(3) GARCH(1) GARCH(2)", 2, p);
    CompareWithHistory(*ccc, {0.1, 0.1, 0.05, 0.5, 0.2, 0.2, 0.08, 0.02, 0.4, 0.3, 0.35});
    // Gapped lags up to 9: one parameter per lag present, no reads past
    // the parameters or the history.
    auto long_ = Ready("@CCC C ARCH(1) ARCH(9) GARCH(2)", 2, p);
    CompareWithHistory(*long_, {0.1, 0.1, 0.05, 0.6, 0.2, 0.1, 0.05, 0.5, 0.3});
    auto pure = Ready("@CCC C ARCH(2)", 3, {1.0, 0.1, 0.2, 1.5, 0.1, 2.0});
    CompareWithHistory(*pure, {0.5, 0.3, 0.7, 0.2, 0.9, 0.4, 0.1, 0.2, 0.1});
}

// Recursions run side by side in the cells of history grids, each cell
// primed with its own presample and expanded with its own unconditional
// covariance, give exactly the H(t) of separate runs with that presample.
// The constant-correlation model with ARCH(3) reads its presample for three
// observations, the variance-targeted VECH its unconditional covariance in
// every one.
TEST(VarianceWorkspacesTest, HistoryGridCellsRunTheirOwnPresamples) {
    const std::vector<std::vector<double>> s = {{1.2, 0.3, 0.9}, {0.8, -0.1, 1.4}}, q = {{1.0, 0.2, 0.7}, {2.0, 0.5, 0.6}};
    struct Case {
        const char* text;
        std::vector<double> estimated;
    } cases[] = {
        {"@CCC C ARCH(1) ARCH(3) GARCH(1)", {0.1, 0.1, 0.05, 0.6, 0.2, 0.1, 0.05, 0.5, 0.3}},
        {"@DIAGVECH C(VT) ARCH(1,DIAG) GARCH(1,DIAG)", {0.1, 0.05, 0.8, 0.7}},
    };
    for (const Case& c : cases) {
        auto spec = Ready(c.text, 2, {1.0, 0.0, 1.0});
        const int w = spec->EstimatedCount(), cells = 2;
        // Slice 1 holds the cells; slice 0 is left at zero and not expanded.
        RealCube estimated(w, cells, 2), internal(spec->InternalCount(), cells, 2), sGrid(3, cells, 2), qGrid(3, cells, 2);
        for (int z = 0; z < 2; ++z)
            for (int i = 0; i < cells; ++i)
                for (int r = 0; r < 3; ++r) {
                    sGrid.Column(i, z)[r] = s[static_cast<size_t>(i)][static_cast<size_t>(r)];
                    qGrid.Column(i, z)[r] = q[static_cast<size_t>(i)][static_cast<size_t>(r)];
                }
        for (int i = 0; i < cells; ++i)
            for (int r = 0; r < w; ++r) estimated.Column(i, 1)[r] = c.estimated[static_cast<size_t>(r)] * (1 + 0.1 * i);
        ASSERT_TRUE(spec->ExpandCells(internal, estimated, sGrid, 2)) << c.text;
        RealCube b1(0, 0, 0), b2(0, 0, 0), b3(0, 0, 0);
        spec->SizeHistory(b1, b2, b3, cells);
        spec->InitHistoryByColumn(b1, b2, b3, qGrid, 1);
        // The model's own presample is untouched by the grid operations.
        EXPECT_EQ(spec->Presample(), (std::vector<double>{1.0, 0.0, 1.0}));
        const auto path = Path(2);
        for (int i = 0; i < cells; ++i) {
            std::vector<double> alone, scaled = c.estimated;
            for (double& v : scaled) v *= 1 + 0.1 * i;
            spec->SetPresample(s[static_cast<size_t>(i)], q[static_cast<size_t>(i)]);
            ASSERT_TRUE(spec->ExpandCoefficients(alone, scaled));
            const RealVector grid = internal.Column(i, 1);
            for (int r = 0; r < grid.length; ++r) EXPECT_EQ(grid[r], alone[static_cast<size_t>(r)]) << c.text << " " << r;
            ArchHistory h1, h2, h3, g1, g2, g3;
            spec->InitHistory(h1, h2, h3);
            ArchHistory::ViewCell(g1, b1, i);
            ArchHistory::ViewCell(g2, b2, i);
            ArchHistory::ViewCell(g3, b3, i);
            std::vector<double> cellInternal(grid.data, grid.data + grid.length);
            // The separate run with its presample in the model, the cell's
            // with another one there: the cell must not read it.
            for (size_t t = 0; t < 6; ++t) {
                std::vector<double> e = path[t];
                spec->SetPresample(s[static_cast<size_t>(i)], q[static_cast<size_t>(i)]);
                spec->PushHistory(h1, h2, e.data(), h3);
                spec->ConditionalCovariance(h1, h2, h3, alone, static_cast<int>(t));
                spec->SetPresample({1.0, 0.0, 1.0}, {1.0, 0.0, 1.0});
                spec->PushHistory(g1, g2, e.data(), g3);
                spec->ConditionalCovariance(g1, g2, g3, cellInternal, static_cast<int>(t));
                for (int r = 0; r < 3; ++r) EXPECT_EQ(g1.Column(0)[r], h1.Column(0)[r]) << c.text << " cell " << i << " t " << t;
            }
        }
    }
}

// The score of one pass (summed over observations) in the estimated
// coefficients and the mean shifts, analytic against central differences.
void CompareDerivatives(const std::string& text, int n, const std::vector<double>& p, const std::vector<double>& start) {
    auto spec = Ready(text, n, p);
    const auto path = Path(n);
    std::vector<double> u(static_cast<size_t>(n), 0.05);
    auto total = [&](const std::vector<double>& estimated, const std::vector<double>& shift) {
        std::vector<double> internal;
        spec->ExpandCoefficients(internal, estimated);
        spec->PrepareEvaluation(nullptr);
        double sum = 0;
        for (const auto& row : path) {
            std::vector<double> e = row;
            for (int i = 0; i < n; ++i) e[static_cast<size_t>(i)] -= shift[static_cast<size_t>(i)];
            sum += spec->ObservationLogLikelihood(e.data(), internal);
        }
        return sum;
    };
    std::vector<double> internal, gradient, chained, sum(start.size(), 0.0), mean(static_cast<size_t>(n)), meanSum(static_cast<size_t>(n), 0.0);
    spec->ExpandCoefficients(internal, start);
    spec->PrepareEvaluation(nullptr);
    for (const auto& row : path) {
        std::vector<double> e = row;
        spec->ObservationDerivatives(e.data(), internal, gradient, mean.data());
        spec->ChainRule(chained, gradient, start);
        for (size_t k = 0; k < start.size(); ++k) sum[k] += chained[k];
        for (int i = 0; i < n; ++i) meanSum[static_cast<size_t>(i)] += mean[static_cast<size_t>(i)];
    }
    const std::vector<double> zero(static_cast<size_t>(n), 0.0);
    for (size_t k = 0; k < start.size(); ++k) {
        std::vector<double> up = start, down = start;
        const double h = 1e-6;
        up[k] += h;
        down[k] -= h;
        EXPECT_NEAR(sum[k], (total(up, zero) - total(down, zero)) / (2 * h), 1e-6) << text << " coefficient " << k;
    }
    // Without presample residuals the mean shift moves only the residuals.
    for (int i = 0; i < n; ++i) {
        std::vector<double> up = zero, down = zero;
        up[static_cast<size_t>(i)] += 1e-6;
        down[static_cast<size_t>(i)] -= 1e-6;
        EXPECT_NEAR(meanSum[static_cast<size_t>(i)], (total(start, up) - total(start, down)) / 2e-6, 1e-6) << text << " mean " << i;
    }
    (void)u;
}

TEST(VarianceWorkspacesTest, AnalyticScoresEqualNumericOnes) {
    const std::vector<double> p = {1.2, 0.3, 0.9};
    CompareDerivatives("@DIAGVECH C(INDEF) ARCH(1,INDEF) GARCH(1,INDEF)", 2, p,
                       {0.1, 0.02, 0.1, 0.1, 0.05, 0.08, 0.6, 0.5, 0.6});
    CompareDerivatives("@DIAGVECH C(FULLRANK) ARCH(1,RANK1) GARCH(1,DIAG) TDIST", 2, p,
                       {0.3, 0.05, 0.3, 0.3, 0.25, 0.6, 0.7, 8.0});
    CompareDerivatives("@DIAGBEKK C(INDEF) ARCH(1,DIAG) GARCH(1,DIAG)", 2, p, {0.1, 0.02, 0.1, 0.3, 0.25, 0.8, 0.75});
    CompareDerivatives("@DIAGVECH C(VT) ARCH(1,SCALAR) GARCH(1,SCALAR)", 2, p, {0.1, 0.8});
    CompareDerivatives("@CCC C ARCH(1) ARCH(3) GARCH(1)", 2, p, {0.1, 0.1, 0.05, 0.6, 0.2, 0.1, 0.05, 0.5, 0.3});
    CompareDerivatives("@CCC C(VT) ARCH(1) GARCH(1) TDIST", 3, {1.0, 0.1, 0.2, 1.5, 0.1, 2.0},
                       {0.1, 0.8, 0.1, 0.7, 0.2, 0.6, 0.1, 0.2, 0.3, 9.0});
}

}  // namespace

namespace {

bool SameBits(double a, double b) { return DoubleBits(a) == DoubleBits(b); }

struct OnePassCase {
    const char* text;
    std::vector<double> estimated;
    bool fusedScores;  // the model's coefficients are its internal parameters
    bool fails;        // a variance turns negative within the path
};

// One equation's whole-pass loops give bit for bit what the calls one
// observation at a time give (the contributions, their sum in the same
// order, the scores with and without the mean shift), over a path longer
// than the history's roll and the pass's ring, and after a variance that
// turns negative (every later contribution 0). Models whose coefficients
// are not their internal parameters keep the step-by-step scores.
TEST(VarianceWorkspacesTest, OneEquationPassesEqualTheStepByStepOnes) {
    const OnePassCase cases[] = {
        {"@DIAGVECH C(INDEF) ARCH(1,INDEF) GARCH(1,INDEF)", {0.1, 0.2, 0.7}, true, false},
        {"@DIAGVECH C ARCH(1,DIAG) ARCH(2,SCALAR) GARCH(1,DIAG) GARCH(2,INDEF)", {0.1, 0.15, 0.05, 0.5, 0.2}, true, false},
        {"@DIAGVECH C(INDEF) ARCH(2,INDEF) GARCH(1,INDEF)", {0.1, 0.2, 0.6}, false, false},
        {"@DIAGVECH C(FULLRANK) ARCH(1,INDEF) GARCH(1,INDEF)", {0.3, 0.2, 0.7}, false, false},
        {"@DIAGVECH C(INDEF) ARCH(1,INDEF) GARCH(1,INDEF)", {-0.1, 0.1, 0.9}, true, true},
    };
    const auto path = Path(1);
    std::vector<double> e(path.size());
    for (size_t t = 0; t < path.size(); ++t) e[t] = path[t][0];
    const int t = static_cast<int>(e.size());
    const double u = 0.3;  // the presample residual level of the mean shifts
    for (const OnePassCase& c : cases) {
        ClearError();
        auto spec = Ready(c.text, 1, {1.2});
        ASSERT_EQ(spec->EstimatedCount(), static_cast<int>(c.estimated.size())) << c.text;
        std::vector<double> internal;
        ASSERT_TRUE(spec->ExpandCoefficients(internal, c.estimated)) << c.text;
        // The likelihood.
        spec->PrepareEvaluation(nullptr);
        std::vector<double> stepwise(e.size());
        long double stepSum = 0;
        for (int p = 0; p < t; ++p) stepSum += stepwise[static_cast<size_t>(p)] = spec->ObservationLogLikelihood(&e[static_cast<size_t>(p)], internal);
        spec->PrepareEvaluation(nullptr);
        std::vector<double> fused(e.size(), -1.0);
        long double fusedSum = 0;
        ASSERT_TRUE(spec->OneEquationPass(e.data(), t, internal, fused.data(), &fusedSum)) << c.text;
        bool failed = false;
        for (int p = 0; p < t; ++p) {
            EXPECT_TRUE(SameBits(fused[static_cast<size_t>(p)], stepwise[static_cast<size_t>(p)])) << c.text << " at " << p;
            failed = failed || !std::isfinite(stepwise[static_cast<size_t>(p)]);
        }
        EXPECT_EQ(failed, c.fails) << c.text;
        EXPECT_TRUE(SameBits(static_cast<double>(fusedSum), static_cast<double>(stepSum))) << c.text;
        // The scores, without and with the mean shift.
        const int k = spec->EstimatedCount();
        for (bool withMean : {false, true}) {
            std::vector<double> expected(static_cast<size_t>((k + 1) * t), 0.0), got(expected.size(), -1.0);
            spec->PrepareEvaluation(withMean ? &u : nullptr);
            std::vector<double> gradient, chained;
            for (int p = 0; p < t; ++p) {
                double mean = 0.0;
                const double l = spec->ObservationDerivatives(&e[static_cast<size_t>(p)], internal, gradient, withMean ? &mean : nullptr);
                if (!std::isfinite(l) || l == 0.0) {
                    std::fill(gradient.begin(), gradient.end(), 0.0);
                    mean = 0.0;
                }
                spec->ChainRule(chained, gradient, c.estimated);
                for (int j = 0; j < k; ++j) expected[static_cast<size_t>(j * t + p)] = chained[static_cast<size_t>(j)];
                expected[static_cast<size_t>(k * t + p)] = withMean ? mean : -1.0;
            }
            spec->PrepareEvaluation(withMean ? &u : nullptr);
            std::vector<double*> rows;
            for (int j = 0; j < k; ++j) rows.push_back(got.data() + static_cast<size_t>(j * t));
            const bool fusedScores = spec->OneEquationScores(e.data(), t, internal, rows.data(),
                                                             withMean ? got.data() + static_cast<size_t>(k * t) : nullptr);
            EXPECT_EQ(fusedScores, c.fusedScores) << c.text;
            if (!fusedScores) continue;
            for (size_t at = 0; at < expected.size(); ++at)
                EXPECT_TRUE(SameBits(got[at], expected[at])) << c.text << (withMean ? " with" : " without")
                                                             << " the mean, entry " << at << ": " << got[at] << " " << expected[at];
        }
    }
    ClearError();
}

}  // namespace
