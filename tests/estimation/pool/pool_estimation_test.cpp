// The Hausman counterpart of a random-effects pool: every random effect
// asked for is made fixed, and only a pool without any of them refuses.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/objects/text_object.h"
#include "core/text/command.h"
#include "estimation/panel/panel_effects_tests.h"
#include "estimation/panel/panel_transform_spec.h"
#include "estimation/pool/pool_handler.h"
#include "graph/draw_object.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "graph/gr_series.h"
#include "output/table/table.h"
#include "pool_fixture.h"

namespace {

class PoolEstimationTest : public PoolTest {
protected:
    void SetUp() override {
        PoolTest::SetUp();
        const double yus[kRows] = {2, 3, 7, 8, 11, 12.5};
        const double yjp[kRows] = {5, 1, 3, 17, 10, 2};
        const double yuk[kRows] = {9, 12, 1, 2, 11, 4};
        AddSeries("YUS", yus);
        AddSeries("YJP", yjp);
        AddSeries("YUK", yuk);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    static void Estimate(Pool& pool, const char* option) {
        OptionList options;
        options.Add(option);
        EstimatePoolCommand(pool, false, options, "Y? C X?");
    }
};

TEST_F(PoolEstimationTest, FixedCounterpartOfEveryRandomEffectAsked) {
    struct Case {
        const char* option;
        int which;
        bool refused;
    } cases[] = {
        {"CX=R", 1, false},
        // Both kinds asked, only the cross-section one random: it is tested.
        {"CX=R", 3, false},
        {"CX=R", 2, true},
        {"CX=F", 3, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " which " + std::to_string(c.which));
        Pool pool("US JP UK");
        Estimate(pool, c.option);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        ASSERT_TRUE(pool.estimated);
        std::unique_ptr<Pool> fixed = pool.EstimateFixedEffectsCounterpart(c.which);
        if (c.refused) {
            EXPECT_EQ(fixed, nullptr);
            EXPECT_EQ(ErrorCode(), kErrorNoSuchEffects);
            ClearError();
            continue;
        }
        ASSERT_NE(fixed, nullptr) << ErrorCode();
        EXPECT_TRUE(fixed->estimated);
        EXPECT_EQ(fixed->effectsCase, 1);
        // The tested pool keeps its random-effects estimates.
        EXPECT_EQ(pool.effectsCase, 2);
    }
}

// Regressors that the fixed effects make collinear in the counterpart of a
// random-effects pool: ZJP is constant (JP's effect absorbs it) and VUS is
// 2 ZUS + 3 (US's effect and ZUS). The counterpart gives them NA and
// estimates the rest as least squares on the stacked data does; the
// Hausman test compares only what both estimated.
TEST_F(PoolEstimationTest, FixedCounterpartGivesCollinearRegressorsNa) {
    const double zus[kRows] = {1, 2, 4, 3, 7, 5}, zjp[kRows] = {5, 5, 5, 5, 5, 5}, zuk[kRows] = {2, 9, 1, 4, 3, 8};
    const double vus[kRows] = {5, 7, 11, 9, 17, 13}, vjp[kRows] = {1, 4, 2, 8, 5, 7}, vuk[kRows] = {3, 1, 4, 1, 5, 9};
    AddSeries("ZUS", zus);
    AddSeries("ZJP", zjp);
    AddSeries("ZUK", zuk);
    AddSeries("VUS", vus);
    AddSeries("VJP", vjp);
    AddSeries("VUK", vuk);
    Pool pool("US JP UK");
    OptionList options;
    // Wallace-Hussain: its components come from the pooled fit, in which
    // nothing is collinear.
    options.Add("CX=R");
    options.Add("RANCALC=WH");
    EstimatePoolCommand(pool, false, options, "Y? C X? @CXREG Z? V?");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<Pool> fixed = pool.EstimateFixedEffectsCounterpart(1);
    ASSERT_NE(fixed, nullptr) << ErrorCode();
    ASSERT_TRUE(fixed->estimates);
    // R: y, x, z, v stacked US, JP, UK over the 6 rows; zu = z*(id=="US")
    // and so on; f <- lm(y ~ id + x + zu + zj + zk + vu + vj + vk), zj and vu
    // NA, df.residual 6. The fit counts every regressor in its degrees of
    // freedom (14 - 10), so its standard errors are lm's * sqrt(6 / 4).
    const struct {
        const char* label;
        double coefficient, error;  // NA: dropped
    } expected[] = {
        {"X?", 1.9188156654243771, 0.0694855564964613},
        {"US--ZUS", 0.2318290342029370, 0.1050576021239304},
        {"JP--ZJP", NA, NA},
        {"UK--ZUK", -0.0487195140403601, 0.0687450573860780},
        {"US--VUS", NA, NA},
        {"JP--VJP", 0.0342042282865011, 0.0783745358906319},
        {"UK--VUK", 0.1863563385888175, 0.0809304992516237},
    };
    const std::vector<std::string> labels = SplitLabelWords(fixed->CoefficientLabelText("", false));
    const EqEstimates& e = *fixed->estimates;
    for (const auto& c : expected) {
        SCOPED_TRACE(c.label);
        size_t j = 0;
        while (j < labels.size() && labels[j] != c.label) ++j;
        ASSERT_LT(j, labels.size());
        if (IsMissing(c.coefficient)) {
            EXPECT_TRUE(IsMissing(e.coefficients[j]));
            for (size_t i = 0; i < labels.size() && labels[i] != "@"; ++i) EXPECT_TRUE(IsMissing(e.covariance(i, j)));
            continue;
        }
        EXPECT_NEAR(e.coefficients[j], c.coefficient, 1e-10);
        EXPECT_NEAR(std::sqrt(e.covariance(j, j)), c.error * std::sqrt(6.0 / 4.0), 1e-10);
    }
    std::vector<std::string> names;
    std::vector<double> fixedCoefficients, randomCoefficients, differences;
    std::vector<int> positions;
    HausmanAgainstFixedEffects(pool, *fixed, names, fixedCoefficients, randomCoefficients, differences, positions);
    ClearError();
    EXPECT_EQ(names, (std::vector<std::string>{"X?", "US--ZUS", "UK--ZUK", "JP--VJP", "UK--VUK"}));
}

TEST_F(PoolEstimationTest, RestrictedPoolWithoutEveryFixedEffectAsked) {
    struct Case {
        const char* option;
        int bits;
        bool refused;
    } cases[] = {
        {"CX=F", 1, false},
        // Both kinds asked, only the cross-section one present: it goes.
        {"CX=F", 3, false},
        {"CX=F", 2, true},
        {"PER=F", 1, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.option) + " bits " + std::to_string(c.bits));
        Pool pool("US JP UK");
        Estimate(pool, c.option);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        std::unique_ptr<Pool> restricted = pool.EstimateWithoutEffects(c.bits);
        if (c.refused) {
            EXPECT_EQ(restricted, nullptr);
            EXPECT_EQ(ErrorCode(), kErrorNoSuchEffects);
            ClearError();
            continue;
        }
        ASSERT_NE(restricted, nullptr) << ErrorCode();
        EXPECT_TRUE(restricted->estimated);
        EXPECT_EQ(restricted->effectsCase, 0);
    }
}

// Y? X? with cross-section fixed effects: a current pool puts the constant
// the effects need first among the regressors, and its effects are
// deviations about it; an old pool has no constant, and its effects are
// the cross-sections' levels.
TEST_F(PoolEstimationTest, FixedEffectsRepresentations) {
    const struct {
        bool old;
        const char* us;
        const char* jp;
    } cases[] = {
        {false, "YUS = C(3) + C(1) + C(2)*XUS", "YJP = C(4) + C(1) + C(2)*XJP"},
        {true, "YUS = C(2) + C(1)*XUS", "YJP = C(3) + C(1)*XJP"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.old ? "old" : "current");
        Pool pool("US JP");
        if (c.old) pool.optionFormatStamp = Pool::kLegacyFormatLimit - 1;
        OptionList options;
        options.Add("CX=F");
        EstimatePoolCommand(pool, false, options, "Y? X?");
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        std::unique_ptr<viewObject> view(pool.ViewRepresentations());
        auto* text = dynamic_cast<TextObject*>(view.get());
        ASSERT_NE(text, nullptr) << ErrorCode();
        const std::string written = text->Text();
        EXPECT_NE(written.find(c.us), std::string::npos) << written;
        EXPECT_NE(written.find(c.jp), std::string::npos) << written;
    }
}

// The model maker's text of a pool is the representations' equations with
// the estimated values in place of the references: the same coefficient
// at the same place in each line.
TEST_F(PoolEstimationTest, SpecificationTextHoldsTheEstimatedValues) {
    Pool pool("US JP");
    EXPECT_EQ(pool.GetSpecificationText(), nullptr) << "not estimated";
    Estimate(pool, "CX=F");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<vstring> text(pool.GetSpecificationText());
    ASSERT_NE(text, nullptr) << ErrorCode();
    const std::vector<double>& b = pool.estimates->coefficients;
    ASSERT_GE(b.size(), 4u);
    auto value = [](double x, bool first) {
        char chars[40];
        std::snprintf(chars, sizeof chars, "%.12g", std::fabs(x));
        return std::string(x < 0 ? (first ? "-" : " - ") : (first ? "" : " + ")) + chars;
    };
    // YJP = C(4) + C(1) + C(2)*XJP with the values of 4, 1 and 2.
    const std::string jp = "YJP = " + value(b[3], true) + value(b[0], false) + value(b[1], false) + "*XJP";
    EXPECT_NE(std::string(text->c_str()).find(jp), std::string::npos) << text->c_str() << "\n" << jp;
}

// Test pools and the system made from a pool substitute the pool's @INGRP
// calls as the pool does, though copies of a pool have no groups.
TEST_F(PoolEstimationTest, TestPoolsKeepTheGroupsOfTheirPool) {
    Pool pool("US JP UK");
    pool.SetGroup("G1", "US JP");
    OptionList options;
    options.Add("CX=F");
    EstimatePoolCommand(pool, false, options, "Y? C X?*@INGRP(G1)");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<viewObject> fixed(pool.ViewFixedEffectsTest());
    EXPECT_NE(fixed, nullptr) << ErrorCode();
    ClearError();
    std::unique_ptr<viewObject> added(pool.ViewOmittedVariablesTest("X?^2*@INGRP(G1)"));
    EXPECT_NE(added, nullptr) << ErrorCode();
    ClearError();
    OptionList named;
    named.Add("NAME=SG");
    pool.MakeSystem("Y? C X?*@INGRP(G1)", named);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    ClearError();
}

// The old form is the same fit: its slope, standard error and statistics
// are the current pool's, each effect is the current constant plus that
// cross-section's deviation, and its residuals are the current ones.
TEST_F(PoolEstimationTest, OldFixedEffectsAreLevelsOfTheSameFit) {
    Pool current("US JP UK"), old("US JP UK");
    old.optionFormatStamp = Pool::kLegacyFormatLimit - 1;
    for (Pool* pool : {&current, &old}) {
        OptionList options;
        options.Add("CX=F");
        EstimatePoolCommand(*pool, false, options, "Y? X?");
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        ASSERT_TRUE(pool->estimated);
    }
    const std::vector<double>& a = current.estimates->coefficients;  // C, X, 3 deviations
    const std::vector<double>& b = old.estimates->coefficients;      // X, 3 levels
    ASSERT_EQ(a.size(), 5u);
    ASSERT_EQ(b.size(), 4u);
    EXPECT_NEAR(b[0], a[1], 1e-12);
    for (int i = 0; i < 3; ++i) EXPECT_NEAR(b[1 + i], a[0] + a[2 + i], 1e-10) << i;
    ASSERT_EQ(old.estimates->covariance.order, 1);
    EXPECT_NEAR(old.estimates->covariance(0, 0), current.estimates->covariance(1, 1), 1e-14);
    // R-squared, S.E. of regression, sum of squared residuals, log likelihood.
    for (int code : {0, 4, 6, 8})
        EXPECT_NEAR(old.estimates->statistics.GetStat(code), current.estimates->statistics.GetStat(code), 1e-10)
            << code;
    EXPECT_EQ(*old.labelText, "X? @ US--C JP--C UK--C @") << "no constant among the coefficients";
    std::unique_ptr<Table> covariance(old.ViewResidualCovariance(0)), expected(current.ViewResidualCovariance(0));
    ASSERT_NE(covariance, nullptr) << ErrorCode();
    ASSERT_NE(expected, nullptr) << ErrorCode();
    for (int i = 1; i <= 3; ++i)
        for (int j = 2; j <= 4; ++j)
            EXPECT_EQ(std::string(covariance->GetCell(i, j)->GetText(0, "NA").c_str()),
                      std::string(expected->GetCell(i, j)->GetText(0, "NA").c_str()));
}

// The specification of an estimated pool names its coefficients, not the
// effects that follow them.
TEST_F(PoolEstimationTest, SpecificationLeavesTheEffectsOut) {
    Pool pool("US JP UK");
    Estimate(pool, "CX=F");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    command specification;
    pool.GetSpecification(specification);
    EXPECT_STREQ(specification.c_str(), "C(1) C(2)");
}

// Weights kept with the estimates go into the pool's record: read back,
// ITER=NONE re-uses them and gives the estimates of the weighted fit.
TEST_F(PoolEstimationTest, KeptWeightsSurviveTheRecord) {
    for (const char* weights : {"WGT=CXDIAG", "WGT=CXSUR", "CX=R"}) {
        SCOPED_TRACE(weights);
        Pool pool("US JP UK");
        Estimate(pool, weights);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        ASSERT_NE(pool.keptWeights, nullptr);
        const std::vector<double> fitted = pool.estimates->coefficients;
        RecordHeader header;
        auto after = Read(Written(pool, &header), header);
        ASSERT_NE(after, nullptr) << ErrorCode();
        ASSERT_NE(after->keptWeights, nullptr) << "the weights are in the record";
        const RandomEffectsComponents& was = *pool.keptWeights;
        const RandomEffectsComponents& read = *after->keptWeights;
        EXPECT_EQ(read.status, was.status);
        EXPECT_EQ(read.dimension, was.dimension);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(read.components[i], was.components[i]) << i;
        ASSERT_EQ(read.weights.length, was.weights.length);
        for (int i = 0; i < was.weights.length; ++i) EXPECT_EQ(read.weights[i], was.weights[i]) << i;
        ASSERT_EQ(read.surCovariance.order, was.surCovariance.order);
        for (int j = 0; j < was.surCovariance.order; ++j)
            for (int i = j; i < was.surCovariance.order; ++i)
                EXPECT_EQ(*read.surCovariance.At(i, j), *was.surCovariance.At(i, j)) << i << " " << j;
        OptionList reuse;
        reuse.Add(weights);
        reuse.Add("ITER=NONE");
        EstimatePoolCommand(*after, false, reuse, "Y? C X?");
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        ASSERT_EQ(after->estimates->coefficients.size(), fitted.size());
        for (size_t i = 0; i < fitted.size(); ++i) EXPECT_NEAR(after->estimates->coefficients[i], fitted[i], 1e-12) << i;
    }
    // An unweighted pool writes no weights record.
    Pool plain("US JP UK");
    Estimate(plain, "");
    RecordHeader header;
    auto after = Read(Written(plain, &header), header);
    ASSERT_NE(after, nullptr) << ErrorCode();
    EXPECT_EQ(after->keptWeights, nullptr);
}

// The residual graph has one graph per cross-section holding its residuals
// (those MAKERESIDS writes) over the common sample, a zero line and, for
// unweighted estimates without random cross-section effects, lines at plus
// and minus the standard error of regression.
TEST_F(PoolEstimationTest, ResidualGraphHasAGraphPerCrossSection) {
    for (const char* option : {"", "CX=R"}) {
        SCOPED_TRACE(option);
        Pool pool("US JP UK");
        Estimate(pool, option);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        pool.MakeResidualSeries("", OptionList());
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        std::unique_ptr<viewObject> view(pool.MakeView(3, 0));
        auto* graph = dynamic_cast<Graph*>(view.get());
        ASSERT_NE(graph, nullptr) << ErrorCode();
        const double se = pool.GetEstimateStat(4, false);
        const std::vector<double> expectedLines =
            *option ? std::vector<double>{0.0} : std::vector<double>{0.0, se, -se};
        const char* const made[] = {"RESIDUS", "RESIDJP", "RESIDUK"};
        int i = 0;
        for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph(), ++i) {
            ASSERT_LT(i, 3);
            std::vector<double> lines;
            for (int c = 0; c < leaf->GetChildCount(); ++c)
                if (auto* line = dynamic_cast<DrawObj*>(leaf->GetChild(c))) lines.push_back(line->firstPosition);
            EXPECT_EQ(lines, expectedLines) << i;
            // The common sample drops observation 1 (XUS, XJP missing):
            // the graph runs from observation 0 to 5 and shows row 4.
            series* residuals = Series(made[i]);
            ASSERT_NE(residuals, nullptr);
            EXPECT_EQ(leaf->GetObservationCount(), kRows);
            EXPECT_NEAR(leaf->GetLayer(0)->series[0]->GetExactValue(4), residuals->Value(4), 1e-9) << i;
        }
        EXPECT_EQ(i, 3);
    }
}

// ELLIPSE of a pool with effects pairs the coefficients that have a
// covariance (the effects have none); an unestimated pool refuses.
TEST_F(PoolEstimationTest, EllipseOfTheCoefficientsWithACovariance) {
    Pool pool("US JP UK");
    std::unique_ptr<viewObject> none(pool.ViewConfidenceEllipse("", OptionList()));
    EXPECT_EQ(ErrorCode(), kErrorObjectEstimatesNotValid);
    ClearError();
    const double zus[kRows] = {1, 0, 2, 1, 3, 1}, zjp[kRows] = {0, 1, 1, 2, 1, 4}, zuk[kRows] = {2, 2, 0, 1, 1, 0};
    AddSeries("ZUS", zus);
    AddSeries("ZJP", zjp);
    AddSeries("ZUK", zuk);
    OptionList options;
    options.Add("CX=F");
    EstimatePoolCommand(pool, false, options, "Y? X? Z?");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<viewObject> view(pool.MakeView(12, 0));
    EXPECT_NE(dynamic_cast<Graph*>(view.get()), nullptr) << ErrorCode();
    ClearError();
}

// The handler finds a pool's series by their names in page order and reads
// them in place: the same values under other names give the same fit to
// the bit, whether an item's names sort as the cross-sections do or not
// (YA < YAB < YAC but ABX < ACX < AX), one series serves every
// cross-section (Z), an expression goes through the series list, and the
// sample skips a row or loses a period (Z missing at the fifth row).
TEST_F(PoolEstimationTest, SameFitWhateverTheNamesAndTheirOrder) {
    const double z[kRows] = {0.5, -1, 2, 0.25, NA, 3};
    for (const char* id : {"US", "JP", "UK"}) AddSeries((std::string("Z") + id).c_str(), z);
    AddSeries("Z", z);
    const char* const from[] = {"US", "JP", "UK"};
    const char* const to[] = {"A", "AB", "AC"};
    for (int i = 0; i < 3; ++i) {
        const std::string x = std::string("X") + from[i], y = std::string("Y") + from[i];
        std::vector<double> values(kRows);
        for (int r = 0; r < kRows; ++r) values[static_cast<size_t>(r)] = Series(x.c_str())->Value(r);
        AddSeries((std::string(to[i]) + "X").c_str(), values.data());
        for (int r = 0; r < kRows; ++r) values[static_cast<size_t>(r)] = Series(y.c_str())->Value(r);
        AddSeries((std::string("Y") + to[i]).c_str(), values.data());
    }
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const struct {
        const char* option;
        const char* sample;  // empty: the page's
    } cases[] = {{"", ""}, {"CX=F", ""}, {"", "1 2 4 6"}, {"WGT=CXDIAG", "1 3 5 6"}};
    for (const auto& c : cases) {
        Pool named("US JP UK"), renamed("A AB AC");
        OptionList options;
        if (*c.option) options.Add(c.option);
        EstimatePoolCommand(named, false, options, "Y? C X? Z?");
        EstimatePoolCommand(renamed, false, options, "Y? C ?X*1 Z");
        if (*c.sample) {
            for (Pool* pool : {&named, &renamed}) {
                pool->sampleText = c.sample;
                EstimatePool(*pool);
            }
        }
        ASSERT_FALSE(ErrorPending()) << c.option << " " << c.sample << ": " << ErrorCode();
        ASSERT_TRUE(named.estimated && renamed.estimated);
        EXPECT_EQ(named.estimates->coefficients, renamed.estimates->coefficients) << c.option << " " << c.sample;
        // Every statistic, the observation counts among them.
        const SummaryStatList& a = named.estimates->statistics;
        const SummaryStatList& b = renamed.estimates->statistics;
        ASSERT_EQ(a.Count(), b.Count());
        for (int k = 0; k < a.Count(); ++k) {
            EXPECT_EQ(a.At(k).code, b.At(k).code);
            if (!IsNA(a.At(k).value) || !IsNA(b.At(k).value)) {
                EXPECT_EQ(a.At(k).value, b.At(k).value) << c.option << " " << c.sample << " code " << a.At(k).code;
            }
        }
    }
}

}  // namespace
