// Principal components against R: eigenvalues of the correlation and
// covariance forms, scores, the selection of components, the sign rule,
// weighted scores, and the eigen decomposition of given matrices.
#include "stats/pca/eigen_results.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "stats/covariance/covariance_engine.h"
#include "stats/covariance/covariance_statistics.h"
#include "stats/pca/principal_components_spec.h"

namespace {

const std::vector<double> kX = {1.2, 3.4, 2.2, 5.1, 4.4, 3.3, 6.0, 2.8};
const std::vector<double> kY = {2.0, 2.5, 1.9, 4.2, 4.0, 2.2, 5.5, 3.1};
const std::vector<double> kZ = {0.5, 0.1, 0.9, 0.3, 0.8, 0.2, 0.4, 0.7};

std::vector<int> AllRows(int n) {
    std::vector<int> rows(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) rows[static_cast<size_t>(i)] = i;
    return rows;
}

class EigenResultsTest : public ::testing::Test {
protected:
    void TearDown() override { ClearError(); }

    // The decomposition of the fixture as the record asks.
    void Decompose(const std::vector<const char*>& words, const std::vector<double>* weights = nullptr) {
        OptionList options;
        for (const char* word : words) options.Add(word);
        spec = std::make_unique<PrCompTran>(3, kPrincipalComponentsGroupView, "", &options);
        data.observationCount = 8;
        data.analysis = {kX, kY, kZ};
        if (weights) {
            data.weights = *weights;
            data.weightType = kCovarWeightVariance;
        }
        ASSERT_TRUE(data.Prepare(AllRows(8)));
        ASSERT_TRUE(data.Compute(spec->GetStatisticCode(), false, results, false));
        ASSERT_TRUE(eigen.FromCovariance(results, *spec));
    }

    std::unique_ptr<PrCompTran> spec;
    CovarDataSet data;
    CovarResults results;
    EigenResults eigen;
};

// R: X <- cbind(x, y, z), n <- 8.
TEST_F(EigenResultsTest, EigenvaluesMatchPrcomp) {
    const struct {
        std::vector<const char*> options;
        double expected[3];
        const char* source;
    } cases[] = {
        {{}, {1.9710434084238571, 0.96841177978909843, 0.060544811787043629}, "prcomp(X, scale.=TRUE)$sdev^2"},
        {{"cov"}, {3.440795848978242, 0.17301271034167032, 0.044160190680089334}, "prcomp(X)$sdev^2*(n-1)/n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.source);
        data = CovarDataSet();
        results = CovarResults();
        eigen = EigenResults();
        Decompose(c.options);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(eigen.eigenvalues[static_cast<size_t>(i)], c.expected[i], 1e-10);
    }
}

// princomp(X, cor=TRUE)$scores rows 1 and 8: its loadings already sum to
// a positive number in each column, so the signs agree with ours.
TEST_F(EigenResultsTest, ScoresMatchPrincomp) {
    Decompose({});
    RealMatrix scores;
    const std::vector<int> rows = {0, 7};
    ASSERT_TRUE(eigen.ScoresFromData(scores, rows, data, false, 1.0, 8, FirstPositions(3)));
    const double expected[2][3] = {{-1.7948987551764259, -0.31274266237338194, -0.46810721778309294},
                                   {-0.58505799652205281, 0.70689364090850459, -0.19580989975662996}};
    for (int r = 0; r < 2; ++r)
        for (int c = 0; c < 3; ++c) EXPECT_NEAR(scores(r, c), expected[r][c], 1e-10);
}

// Under weights the scores are centred at the weighted means, so their
// weighted mean is 0.
TEST_F(EigenResultsTest, WeightedScoresHaveWeightedMeanZero) {
    const std::vector<double> weights = {1, 2, 1, 3, 1, 2, 2, 1};
    Decompose({"cov"}, &weights);
    RealMatrix scores;
    ASSERT_TRUE(eigen.ScoresFromData(scores, AllRows(8), data, false, 1.0, 8, FirstPositions(3)));
    for (int c = 0; c < 3; ++c) {
        double sum = 0, total = 0;
        for (int r = 0; r < 8; ++r) {
            sum += weights[static_cast<size_t>(r)] * scores(r, c);
            total += weights[static_cast<size_t>(r)];
        }
        EXPECT_NEAR(sum / total, 0.0, 1e-12);
    }
}

// The retained count by N, MINEIGEN and CPROPORT over eigenvalues
// 4, 2, 1, 0.5, -0.5 (total 7).
TEST_F(EigenResultsTest, SelectionOfComponents) {
    EigenResults chosen;
    chosen.n = 5;
    chosen.eigenvalues = {4, 2, 1, 0.5, -0.5};
    chosen.total = 7;
    const struct {
        int maximum;
        double minimum, target;
        int expected;
    } cases[] = {
        {5, 0, 1, 5},      // the defaults keep every component, the negative one too
        {4, 0, 1, 3},      // N below n: the first three already hold all of the total
        {5, 0.75, 1, 3},   // the first eigenvalue at most the minimum stops the count
        {5, 0, 0.8, 2},    // 6/7 reaches 0.8 with the second component
        {5, 0, 0.5, 1},    // 4/7 reaches 0.5 at once
        {5, 1e-9, 1, 3},   // MINEIGEN above 0: the count stops once 7/7 is reached
        {2, 0, 0.95, 2},   // N wins before the target is reached
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.expected);
        EXPECT_EQ(chosen.SelectCount(c.maximum, c.minimum, c.target), c.expected);
    }
}

// Eigen decompositions of given matrices: 1 x 1, and an indefinite one
// (R: eigen(matrix(c(2,1,0, 1,-3,1, 0,1,1), 3))) whose eigenvector signs
// already make positive column sums; a missing element is error 704.
TEST_F(EigenResultsTest, GivenMatrices) {
    PackedSymMatrix one;
    one.Allocate(1);
    one.data[0] = 2.5;
    EigenResults single;
    ASSERT_TRUE(single.FromSymmetric(one, nullptr, nullptr, nullptr));
    EXPECT_EQ(single.eigenvalues, std::vector<double>{2.5});
    EXPECT_EQ(single.eigenvectors(0, 0), 1.0);

    PackedSymMatrix indefinite;
    indefinite.Allocate(3);
    const double lower[3][3] = {{2, 0, 0}, {1, -3, 0}, {0, 1, 1}};
    for (int j = 0; j < 3; ++j)
        for (int i = j; i < 3; ++i) *indefinite.At(i, j) = lower[i][j];
    EigenResults decomposed;
    ASSERT_TRUE(decomposed.FromSymmetric(indefinite, nullptr, nullptr, nullptr));
    const double values[3] = {2.2266815969056775, 1.1847925309040952, -3.4114741278097749};
    const double vectors[3][3] = {{0.95979508052393891, -0.21756788155537954, -0.17736296207931873},
                                  {0.21756788155537962, 0.17736296207931818, 0.95979508052393891},
                                  {0.17736296207931859, 0.95979508052393903, -0.21756788155537940}};
    for (int j = 0; j < 3; ++j) {
        EXPECT_NEAR(decomposed.eigenvalues[static_cast<size_t>(j)], values[j], 1e-12);
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(decomposed.eigenvectors(i, j), vectors[i][j], 1e-12);
    }
    EXPECT_NEAR(decomposed.total, 0.0, 1e-12);

    indefinite.data[1] = NA;
    EigenResults missing;
    EXPECT_FALSE(missing.FromSymmetric(indefinite, nullptr, nullptr, nullptr));
    EXPECT_EQ(ErrorCode(), kErrorMissingValue);
}

// The record's validation: N, CPROPORT, the save list of a procedure and
// scores with Kendall's tau.
TEST_F(EigenResultsTest, RecordValidation) {
    const struct {
        int mode;
        const char* arguments;
        std::vector<const char*> options;
        int code;
    } cases[] = {
        {kPrincipalComponentsGroupView, "", {"n=0"}, kErrorIllegalSpecification},
        {kPrincipalComponentsGroupView, "", {"cproport=1.5"}, kErrorIllegalSpecification},
        {kPrincipalComponentsGroupProc, "", {}, kErrorIllegalSpecification},
        {kPrincipalComponentsGroupProc, "s1 s2", {"cov=taub"}, kErrorScoresNotAvailable},
        {kPrincipalComponentsGroupView, "", {"out=scores", "cov=taub"}, 0},  // "scores" is not offered with taub
        {kPrincipalComponentsGroupProc, "", {"eigval=v"}, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.arguments);
        OptionList options;
        for (const char* word : c.options) options.Add(word);
        PrCompTran record(3, c.mode, c.arguments, &options);
        record.SetSample("1 8");
        EXPECT_EQ(record.Validate(true), c.code == 0 ? 1 : 0);
        EXPECT_EQ(ErrorCode(), c.code);
        ClearError();
    }
}

}  // namespace
