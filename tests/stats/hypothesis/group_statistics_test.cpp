// The equality-test statistics of the group-statistics accumulator against
// R on warpbreaks and on simulated groups of unequal sizes and variances.
#include "stats/hypothesis/group_statistics.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "stats/classifier.h"

namespace {

// R 4.2 (car 3.1):
//   y <- warpbreaks$breaks; g <- warpbreaks$wool (or $tension)
//   t.test(y[g=="A"], y[g=="B"], var.equal=TRUE / FALSE); var.test(...)
//   wilcox.test(y[g=="A"], y[g=="B"], exact=FALSE, correct=TRUE)
//   oneway.test(y~g, var.equal=TRUE / FALSE); bartlett.test(y, g)
//   leveneTest(y, g, center=mean / median); kruskal.test(y, g)
//   chisq.test(table(g, y > median(y)), correct=FALSE)
// The simulated groups: set.seed(58); s <- round(c(rnorm(7, 10, 1),
//   rnorm(12, 11, 3), rnorm(20, 9.5, 0.5)), 3), groups of 7, 12 and 20;
//   "sim2" is its first two groups.
const std::vector<double> kBreaks = {26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36,
                                     36, 21, 24, 18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44,
                                     42, 26, 19, 16, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28};
const std::vector<int> kTension = {0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2,
                                   0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 1, 1, 1, 1, 1, 1, 1, 2, 2, 2, 2, 2, 2, 2, 2, 2};
const std::vector<double> kSimulated = {9.55,   10.43, 10.982, 9.295, 9.381,  8.147, 9.726, 12.489, 16.659, 13.555,
                                        11.382, 9.076, 6.897,  9.454, 9.756,  12.9,  10.899, 13.931, 7.524, 9.346,
                                        9.884,  9.757, 9.034,  10.257, 8.809, 9.184, 8.796, 8.94,   9.502, 8.902,
                                        9.732,  8.395, 9.368,  9.451, 8.77,   9.236, 9.854, 10.117, 9.176};

std::vector<int> Runs(std::vector<int> sizes) {
    std::vector<int> codes;
    for (size_t g = 0; g < sizes.size(); ++g) codes.insert(codes.end(), static_cast<size_t>(sizes[g]), static_cast<int>(g));
    return codes;
}

struct Expected {
    // t, Welch t and its df, its probability (two cells only; NA otherwise)
    double t, welchT, welchTDf, welchTProbability;
    double anovaF, anovaProbability, welchF, welchDf, welchProbability;
    double bartlett, bartlettProbability, levene, leveneProbability, brownForsythe, brownForsytheProbability;
    double varianceRatio, varianceRatioProbability, wilcoxonProbability;
    double kruskalWallis, kruskalWallisProbability, medianChiSquare, medianProbability;
};

struct Case {
    const char* name;
    std::vector<double> values;
    std::vector<int> codes;
    int cells;
    Expected r;
};

const Case kCases[] = {
    {"wool", kBreaks, Runs({27, 27}), 2,
     {1.633537131425737, 1.633537131425737, 42.005547677054743, 0.109830321713655, 2.668443559746625,
      0.108397092425231, 2.668443559746625, 42.005547677054743, 0.109830321713655, 6.9314010650317712,
      0.0084695314920149, 4.5209900444876991, 0.0382479339607871, 2.378469814097467, 0.129082191321581,
      2.90459096298247932, 0.00846083281784216, 0.253085071381464, 1.326058883018983, 0.249507558598003,
      0.0744827586206896, 0.7849183284431098}},
    {"tension", kBreaks, kTension, 3,
     {NA, NA, NA, NA, 7.20611388087115934, 0.00175281674585271, 5.8018048548040912, 32.3199673339781697,
      0.0070316506526074, 9.65711813841332933, 0.00799803758549638, 7.34405584874007733, 0.00157444198191208,
      2.8180476658944484, 0.0690494519399047, NA, NA, NA, 10.80926527061719966, 0.00449570566138045,
      7.299310344827586, 0.026000092782384}},
    {"sim", kSimulated, Runs({7, 12, 20}), 3,
     {NA, NA, NA, NA, 5.0169120457660528, 0.0119690049086558, 2.746468167826895, 11.837315189496776,
      0.104750581798999, 3.93597822806809e+01, 2.83878089192342e-09, 1.63009617766873e+01, 9.10734389620926e-06,
      1.62057519293762e+01, 9.57459781144548e-06, NA, NA, NA, 5.3319597069596938, 0.0695311897652208,
      3.252687969924811, 0.196647206634497}},
    {"sim2", std::vector<double>(kSimulated.begin(), kSimulated.begin() + 19), Runs({7, 12}), 2,
     {-1.399983588336667, -1.7604683821581337, 14.3189053101471764, 0.0996628043061602, 1.959954047612010,
      0.179503543088194, 3.0992489245784767, 14.3189053101471728, 0.0996628043061602, 6.87049597980438342,
      0.00876303277028423, 7.0020745386567507, 0.0169761243530726, 7.0594559640698957, 0.0165986022956111,
      10.015048587153824, 0.010318087025684, 0.220396804930844, 1.607142857142861, 0.204893893816378,
      1.570767195767196, 0.210095633269122}},
};

void ExpectClose(double actual, double expected, const char* what, const char* name) {
    if (IsMissing(expected)) return;
    EXPECT_NEAR(actual, expected, 1e-9 * std::max(1.0, std::fabs(expected))) << what << " of " << name;
}

Classifier Classify(const Case& c) {
    Classifier classifier(static_cast<int>(c.values.size()));
    EXPECT_TRUE(classifier.AddDimensionCodes(c.codes, c.cells));
    return classifier;
}

class GroupStatisticsTest : public ::testing::TestWithParam<Case> {
protected:
    void SetUp() override { ClearError(); }
};

TEST_P(GroupStatisticsTest, StatisticsEqualR) {
    const Case& c = GetParam();
    const Classifier classifier = Classify(c);
    const std::vector<std::string> labels(static_cast<size_t>(c.cells));
    GroupStatistics levels;
    ASSERT_TRUE(levels.FillByClassifier(c.values.data(), classifier, labels));
    ExpectClose(levels.AnovaF(), c.r.anovaF, "Anova F", c.name);
    ExpectClose(levels.AnovaFProbability(), c.r.anovaProbability, "Anova p", c.name);
    double df = 0, f = 0, p = 0;
    levels.WelchF(&df, &f, &p);
    ExpectClose(f, c.r.welchF, "Welch F", c.name);
    ExpectClose(df, c.r.welchDf, "Welch df", c.name);
    ExpectClose(p, c.r.welchProbability, "Welch p", c.name);
    if (c.cells == 2) {
        ExpectClose(levels.SignedT(), c.r.t, "t", c.name);
        const double signedWelch = (levels.means[0] < levels.grandMean ? -1 : 1) * std::sqrt(f);
        ExpectClose(signedWelch, c.r.welchT, "Welch t", c.name);
        std::string dfText;
        levels.VarianceRatioF(&dfText, &f, &p);
        ExpectClose(f, c.r.varianceRatio, "variance ratio", c.name);
        ExpectClose(p, c.r.varianceRatioProbability, "variance ratio p", c.name);
    }
    int bartlettDf = 0;
    levels.Bartlett(&bartlettDf, &f, &p);
    EXPECT_EQ(bartlettDf, c.cells - 1);
    ExpectClose(f, c.r.bartlett, "Bartlett", c.name);
    ExpectClose(p, c.r.bartlettProbability, "Bartlett p", c.name);

    GroupStatistics spreadLevels, levene, brownForsythe;
    ASSERT_TRUE(FillVarianceTests(c.values.data(), classifier, labels, spreadLevels, levene, brownForsythe));
    ExpectClose(levene.AnovaF(), c.r.levene, "Levene", c.name);
    ExpectClose(levene.AnovaFProbability(), c.r.leveneProbability, "Levene p", c.name);
    ExpectClose(brownForsythe.AnovaF(), c.r.brownForsythe, "Brown-Forsythe", c.name);
    ExpectClose(brownForsythe.AnovaFProbability(), c.r.brownForsytheProbability, "Brown-Forsythe p", c.name);

    GroupStatistics ranks;
    ASSERT_TRUE(ranks.FillRanks(c.values.data(), classifier, labels, false));
    int kwDf = 0;
    ranks.KruskalWallis(&f, &p, &kwDf, true);
    ExpectClose(f, c.r.kruskalWallis, "Kruskal-Wallis", c.name);
    ExpectClose(p, c.r.kruskalWallisProbability, "Kruskal-Wallis p", c.name);
    if (c.cells == 2) {
        double z = 0;
        ranks.MannWhitney(&z, &p, nullptr, true, true);
        ExpectClose(p, c.r.wilcoxonProbability, "rank-sum p", c.name);
    }
    MedianChiSquareResult median;
    ASSERT_TRUE(MedianChiSquare(c.values.data(), classifier, median));
    EXPECT_EQ(median.df, c.cells - 1);
    ExpectClose(median.chiSquare, c.r.medianChiSquare, "median chi-square", c.name);
}

INSTANTIATE_TEST_SUITE_P(AgainstR, GroupStatisticsTest, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

// A two-way classification (wool x tension) keeps the medians and the
// counts above the overall median of both margins between its cells and
// the overall ones. R 4.2: y <- warpbreaks$breaks; a <- y > median(y);
//   tapply(y, list(wool, tension), median); tapply(y, wool, median);
//   tapply(y, tension, median); the same of a with sum.
TEST(GroupStatisticsMedians, TwoWayMarginsFollowTheCells) {
    ClearError();
    std::vector<int> wool(54), tension(kTension);
    for (int i = 0; i < 54; ++i) wool[i] = i < 27 ? 0 : 1;
    Classifier classifier(54);
    ASSERT_TRUE(classifier.AddDimensionCodes(wool, 2));
    ASSERT_TRUE(classifier.AddDimensionCodes(tension, 3));
    MedianChiSquareResult median;
    ASSERT_TRUE(MedianChiSquare(kBreaks.data(), classifier, median));
    // Cells A.L, B.L, A.M, B.M, A.H, B.H; wool A, B; tension L, M, H; all.
    const std::vector<double> medians = {51, 29, 21, 28, 24, 17, 26, 24, 29.5, 27, 20.5, 26};
    const std::vector<double> above = {6, 6, 4, 5, 3, 1, 13, 12, 12, 9, 4, 25};
    EXPECT_EQ(median.medians, medians);
    EXPECT_EQ(median.aboveCounts, above);
    EXPECT_EQ(median.df, 5);
    // One dimension has no margins but the overall one.
    Classifier byWool(54);
    ASSERT_TRUE(byWool.AddDimensionCodes(wool, 2));
    ASSERT_TRUE(MedianChiSquare(kBreaks.data(), byWool, median));
    EXPECT_EQ(median.medians, (std::vector<double>{26, 24, 26}));
    EXPECT_EQ(median.aboveCounts, (std::vector<double>{13, 12, 25}));
}

// Ranks {1, 2, 3} against {4, 5, 6, 7}: U = 0, c = |0 - 6| - 0.5, V = 8;
// R: wilcox.test(1:3, 4:7, exact=FALSE, correct=TRUE)$p.value = 0.05182992.
TEST(GroupStatisticsRanks, RankSumOfSeparatedCells) {
    ClearError();
    const std::vector<double> values = {1, 2, 3, 4, 5, 6, 7};
    Classifier classifier(7);
    ASSERT_TRUE(classifier.AddDimensionCodes(Runs({3, 4}), 2));
    GroupStatistics ranks;
    ASSERT_TRUE(ranks.FillRanks(values.data(), classifier, {"a", "b"}, false));
    double z = 0, p = 0;
    std::vector<double> meanRanks;
    ranks.MannWhitney(&z, &p, &meanRanks, true, false);
    EXPECT_NEAR(std::fabs(z), 5.5 / std::sqrt(8.0), 1e-12);
    EXPECT_NEAR(p, 0.05182992, 1e-7);
    EXPECT_DOUBLE_EQ(meanRanks[0], 2);
    EXPECT_DOUBLE_EQ(meanRanks[1], 5.5);
    EXPECT_DOUBLE_EQ(meanRanks[2], 4);
}

// Siegel-Tukey ranks of 1..6 (cells {1, 2, 6} and {3, 4, 5}): the order
// 1, 6, 5, 2, 3, 4 gets ranks 1..6, so the first cell holds 1, 4, 2 (sum
// 7) and the second 5, 6, 3 (sum 14): U1 = 9 + 6 - 7 = 8, U2 = 1,
// c = |1 - 4.5| - 0.5 = 3, V = 9 x 7 / 12 = 5.25. Van der Waerden on
// average ranks of 1..4 in cells {1, 4}, {2, 3}: scores q(r / 5), cell
// means 0 and 0, so the statistic is 0.
TEST(GroupStatisticsRanks, SiegelTukeyAndVanDerWaerdenByFormula) {
    ClearError();
    const std::vector<double> values = {1, 2, 6, 3, 4, 5};
    Classifier classifier(6);
    ASSERT_TRUE(classifier.AddDimensionCodes(Runs({3, 3}), 2));
    GroupStatistics siegel;
    ASSERT_TRUE(siegel.FillRanks(values.data(), classifier, {"a", "b"}, true));
    EXPECT_DOUBLE_EQ(siegel.means[0], 7.0 / 3);
    EXPECT_DOUBLE_EQ(siegel.means[1], 14.0 / 3);
    double z = 0, p = 0;
    siegel.MannWhitney(&z, &p, nullptr, true, true);
    EXPECT_NEAR(std::fabs(z), 3 / std::sqrt(5.25), 1e-12);

    const std::vector<double> four = {1, 4, 2, 3};
    Classifier pairs(4);
    ASSERT_TRUE(pairs.AddDimensionCodes(Runs({2, 2}), 2));
    std::vector<double> averageRanks;
    GroupStatistics ranked;
    ASSERT_TRUE(ranked.FillRanks(four.data(), pairs, {"a", "b"}, false, &averageRanks));
    GroupStatistics scores;
    ASSERT_TRUE(scores.FillNormalScores(averageRanks.data(), pairs, {"a", "b"}));
    double statistic = 0;
    int df = 0;
    scores.VanDerWaerden(&statistic, &p, &df);
    EXPECT_EQ(df, 1);
    EXPECT_NEAR(statistic, 0, 1e-12);
    // Cells {1, 2} and {3, 4}: means -+(q(.2) + q(.4)) / 2, each squared
    // times 2, over the variance of the four scores.
    const std::vector<double> sorted = {1, 2, 3, 4};
    ASSERT_TRUE(ranked.FillRanks(sorted.data(), pairs, {"a", "b"}, false, &averageRanks));
    ASSERT_TRUE(scores.FillNormalScores(averageRanks.data(), pairs, {"a", "b"}));
    scores.VanDerWaerden(&statistic, &p, &df);
    const double q1 = -0.8416212335729143, q2 = -0.2533471031357997;  // qnorm(.2), qnorm(.4)
    const double s = 4 * std::pow((q1 + q2) / 2, 2);
    const double variance = 2 * (q1 * q1 + q2 * q2) / 3;
    EXPECT_NEAR(statistic, s / variance, 1e-12);
}

// Cases where a statistic cannot be formed: it is NA, and no error is set.
TEST(GroupStatisticsEdges, UnformableStatisticsAreNA) {
    ClearError();
    {  // One non-empty cell.
        const std::vector<double> values = {1, 2, 3};
        Classifier classifier(3);
        ASSERT_TRUE(classifier.AddDimensionCodes({0, 0, 0}, 2));
        GroupStatistics levels;
        ASSERT_TRUE(levels.FillByClassifier(values.data(), classifier, {"a", "b"}));
        EXPECT_TRUE(IsMissing(levels.AnovaF()));
        double df, f, p;
        levels.WelchF(&df, &f, &p);
        EXPECT_TRUE(IsMissing(f));
        int bdf = -1;
        levels.Bartlett(&bdf, &f, &p);
        EXPECT_EQ(bdf, 0);
        EXPECT_TRUE(IsMissing(f));
    }
    {  // A cell of one observation: no Welch; Bartlett skips it.
        const std::vector<double> values = {1, 2, 3, 10};
        Classifier classifier(4);
        ASSERT_TRUE(classifier.AddDimensionCodes({0, 0, 0, 1}, 2));
        GroupStatistics levels;
        ASSERT_TRUE(levels.FillByClassifier(values.data(), classifier, {"a", "b"}));
        double df, f, p;
        levels.WelchF(&df, &f, &p);
        EXPECT_TRUE(IsMissing(f) && IsMissing(df) && IsMissing(p));
        EXPECT_FALSE(IsMissing(levels.AnovaF()));
    }
    {  // All values tied: the tie-corrected H is NA, the plain one 0.
        const std::vector<double> values = {5, 5, 5, 5};
        Classifier classifier(4);
        ASSERT_TRUE(classifier.AddDimensionCodes({0, 0, 1, 1}, 2));
        GroupStatistics ranks;
        ASSERT_TRUE(ranks.FillRanks(values.data(), classifier, {"a", "b"}, false));
        EXPECT_DOUBLE_EQ(ranks.tieSum, 64 - 4);
        double h, p;
        int df;
        ranks.KruskalWallis(&h, &p, &df, true);
        EXPECT_TRUE(IsMissing(h));
        ranks.KruskalWallis(&h, &p, &df, false);
        EXPECT_NEAR(h, 0, 1e-12);
        // Every value at the median: the adjusted statistic is the sum of
        // 0.25 over each category's count.
        MedianChiSquareResult median;
        ASSERT_TRUE(MedianChiSquare(values.data(), classifier, median));
        EXPECT_DOUBLE_EQ(median.chiSquare, 0);
        EXPECT_DOUBLE_EQ(median.adjustedChiSquare, 0.25 / 2 + 0.25 / 2);
    }
    EXPECT_FALSE(ErrorPending());
}

TEST(GroupStatisticsEdges, VarianceRatioIsSymmetricAndTwoSided) {
    ClearError();
    // Variances 4 (n = 11) and 1 (n = 21): F = 4 on (10, 20), probability
    // 2 x pf(4, 10, 20, lower.tail=FALSE) = 0.00807908226 (R 4.2).
    std::vector<double> values;
    for (int i = 0; i < 11; ++i) values.push_back(i % 2 ? 2 : -2);
    values.back() = 0;
    std::vector<int> codes(11, 0);
    for (int i = 0; i < 21; ++i) {
        values.push_back(i % 2 ? 1 : -1);
        codes.push_back(1);
    }
    values.back() = 0;
    for (int swap = 0; swap < 2; ++swap) {
        std::vector<int> shown = codes;
        if (swap)
            for (int& c : shown) c = 1 - c;
        Classifier classifier(static_cast<int>(values.size()));
        ASSERT_TRUE(classifier.AddDimensionCodes(shown, 2));
        GroupStatistics levels;
        ASSERT_TRUE(levels.FillByClassifier(values.data(), classifier, {"a", "b"}));
        std::string text;
        double f, p;
        levels.VarianceRatioF(&text, &f, &p);
        EXPECT_EQ(text, "(10, 20)");
        EXPECT_NEAR(f, 4.0, 1e-9);
        EXPECT_NEAR(p, 0.00807908226041, 1e-10);
    }
}

TEST(GroupStatisticsEdges, NoClassifiedObservationIsError29) {
    ClearError();
    const std::vector<double> values = {NA, NA};
    Classifier classifier(2);
    ASSERT_TRUE(classifier.AddDimensionCodes({0, 1}, 2));
    GroupStatistics levels;
    EXPECT_FALSE(levels.FillByClassifier(values.data(), classifier, {"a", "b"}));
    EXPECT_EQ(ErrorCode(), kErrorInsufficientObservations);
    ClearError();
}

}  // namespace
