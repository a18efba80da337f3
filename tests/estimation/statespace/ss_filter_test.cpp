// The Kalman filter and smoother against R and statsmodels: the Nile local
// level model, partially missing signals (KFAS through statsmodels), and
// outputs that are kept rather than recomputed.
//
// Nile (R's Nile, statsmodels' nile) with H = 15098.577 and Q = 1469.147:
//   R: mod <- list(T=matrix(1), Z=1, h=H, V=matrix(Q), a=0, P=matrix(0),
//        Pn=matrix(1e6*max(1,H,Q)));  k <- KalmanLike(y, mod, nit=0L)
//      -(n*log(2*pi) + 2*n*k$Lik - n*log(k$s2) + n*k$s2)/2  -645.1835378636107
//      KalmanSmooth(y, mod, nit=0L)$smooth[c(1,100)]   1111.66827949351887 798.36814688421794
//   statsmodels 0.13.5 (/usr/bin/python3): UnobservedComponents(y, 'llevel')
//   with ssm.initialize_known([0], [[1e6*max(1,H,Q)]]), loglikelihood_burn=0,
//   .filter([H, Q]): filtered_state[0, [0, 1, 99]] 1119.99888 1140.92734992
//   798.36814688, predicted_state_cov[0, 0, [1, 100]] 16567.708903
//   5501.29431527, forecast(3) 798.36814688 (each step).
#include <bit>
#include <cmath>
#include <cstdint>

#include "core/numbers/na.h"
#include "kfas_missing_data.h"
#include "ss_fixture.h"

namespace {

const char* kNileSpec =
    "@signal NILE = SV1 + [VAR = 15098.577]\r\n"
    "@state SV1 = SV1(-1) + [VAR = 1469.147]\r\n";

class SSFilterTest : public StateSpaceTest {
protected:
    std::unique_ptr<SSHandler> Nile() {
        MakePage(100);
        AddSeries("NILE", NileData());
        ss_ = Spec(kNileSpec);
        auto handler = std::make_unique<SSHandler>(*ss_, false);
        EXPECT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().detail.c_str();
        handler->ApplyInitialConditions();
        return handler;
    }
    std::unique_ptr<StateSpace> ss_;
};

TEST_F(SSFilterTest, NileLikelihoodStatesAndSmoothedStates) {
    auto handler = Nile();
    ASSERT_TRUE(handler->Ready());
    EXPECT_NEAR(handler->filter->LogLikelihood(nullptr), -645.1835378636107, 645.2 * 1e-9);
    EXPECT_EQ(handler->filter->diffuseCount, 1);
    std::vector<double> filtered, predictedCov, smoothed;
    ASSERT_TRUE(handler->filter->GetOutputMatrix(kFilterCurrState, filtered));
    EXPECT_NEAR(filtered[0], 1119.99888, 1e-5);
    EXPECT_NEAR(filtered[1], 1140.92734992, 1e-7);
    EXPECT_NEAR(filtered[99], 798.36814688, 1e-7);
    ASSERT_TRUE(handler->filter->GetOutputMatrix(kFilterPredStateCov, predictedCov));
    EXPECT_NEAR(predictedCov[1], 16567.708903, 1e-5);
    handler->filter->EnsureOutputs(kFilterPredState | kFilterPredStateCov);
    EXPECT_NEAR(handler->filter->Output(kFilterPredState)[100], 798.36814688, 1e-7);
    EXPECT_NEAR(handler->filter->Output(kFilterPredStateCov)[100], 5501.29431527, 1e-6);
    ASSERT_TRUE(handler->smoother->GetOutputMatrix(kSmoothState, smoothed));
    EXPECT_NEAR(smoothed[0], 1111.66827949351887, 1e-8);
    EXPECT_NEAR(smoothed[99], 798.36814688421794, 1e-8);
    // The variance recursion gives the same states as the forward pass.
    handler->smoother->EnsureOutputs(kSmoothState | kSmoothStateCov);
    EXPECT_NEAR(handler->smoother->Output(kSmoothState)[0], 1111.66827949351887, 1e-8);
    EXPECT_NEAR(handler->smoother->Output(kSmoothState)[100], handler->filter->Output(kFilterPredState)[100], 1e-12);
    // KalmanSmooth(y, mod, nit=0L)$var[c(2, 50, 100)]; at the first
    // observation both lose digits to the diffuse prior's cancellation.
    EXPECT_NEAR(handler->smoother->Output(kSmoothStateCov)[1], 3242.9082156720633, 1e-6);
    EXPECT_NEAR(handler->smoother->Output(kSmoothStateCov)[49], 2326.7598379964575, 1e-6);
    EXPECT_NEAR(handler->smoother->Output(kSmoothStateCov)[99], 4032.1473152692615, 1e-6);
}

TEST_F(SSFilterTest, AHeldOutputAskedAgainRunsNoPass) {
    auto handler = Nile();
    SSKalmanFilter& filter = *handler->filter;
    filter.EnsureOutputs(kFilterPredErr | kFilterPredErrCovInv);
    const int passes = filter.passes;
    filter.EnsureOutputs(kFilterPredErr);
    const double stored = filter.LogLikelihood(nullptr);
    EXPECT_EQ(filter.passes, passes);
    EXPECT_NEAR(stored, -645.1835378636107, 645.2 * 1e-9);
    // A new bit reruns the whole pass once; new initial conditions make
    // every output stale.
    filter.EnsureOutputs(kFilterGain);
    EXPECT_EQ(filter.passes, passes + 1);
    handler->ApplyInitialConditions();
    filter.EnsureOutputs(kFilterGain);
    EXPECT_EQ(filter.passes, passes + 2);
    const int smootherPasses = handler->smoother->passes;
    handler->smoother->EnsureOutputs(kSmoothStateCov);
    handler->smoother->EnsureOutputs(kSmoothStateCov);
    EXPECT_EQ(handler->smoother->passes, smootherPasses + 1);
}

TEST_F(SSFilterTest, MissingSignalsAreSkippedAndShownAsNA) {
    MakePage(100);
    std::vector<double> values = NileData();
    values[10] = NA;
    AddSeries("NILE", values);
    ss_ = Spec(kNileSpec);
    SSHandler handler(*ss_, false);
    ASSERT_TRUE(handler.Ready());
    handler.ApplyInitialConditions();
    std::vector<double> contributions;
    handler.filter->LogLikelihood(&contributions);
    EXPECT_TRUE(IsMissing(contributions[11]));
    handler.filter->EnsureOutputs(kFilterPredErr | kFilterPredErrCov | kFilterGain | kFilterPredStateCov);
    EXPECT_TRUE(IsMissing(handler.filter->Output(kFilterPredErr)[10]));
    EXPECT_EQ(handler.filter->Output(kFilterPredErrCov)[10], 0.0);
    EXPECT_EQ(handler.filter->Output(kFilterGain)[10], 0.0);
    // Without an update, P_{t+1} = P_t + Q.
    const double* P = handler.filter->Output(kFilterPredStateCov);
    EXPECT_NEAR(P[11], P[10] + 1469.147, 1e-9 * P[11]);
    EXPECT_EQ(handler.filter->validCount, 99);
}

// statsmodels' TestMultivariateMissing (KFAS): three random walks observed
// with noise, H = Q = I, P0 = 10^6 I, parts of every signal missing.
TEST(SSKfasTest, PartiallyMissingSignalsMatchKfas) {
    ClearError();
    SSModelStructure model(3, 3);
    ASSERT_FALSE(ErrorPending());
    for (int i = 0; i < 3; ++i) {
        model.T->SetCellValue(1.0, model.T->CellIndex(i, i));
        model.Z->SetCellValue(1.0, model.Z->CellIndex(i, i));
        model.H->SetCellValue(1.0, model.H->CellIndex(i, i));
        model.Q->SetCellValue(1.0, model.Q->CellIndex(i, i));
    }
    model.FillUnsetCells();
    std::vector<double> data(static_cast<size_t>(kKfasRows) * 3);
    for (int t = 0; t < kKfasRows; ++t)
        for (int i = 0; i < 3; ++i) data[static_cast<size_t>(t) * 3 + i] = std::isnan(kKfasData[t][i]) ? NA : kKfasData[t][i];
    SSKalmanFilter filter(data.data(), kKfasRows, model);
    std::vector<double> mean(3, 0.0), variance(9, 0.0);
    for (int i = 0; i < 3; ++i) variance[static_cast<size_t>(i * 4)] = 1e6;
    filter.SetInitialConditions(mean, variance);
    // statsmodels test_smoothing.py: sum(llf_obs) -205310.9767.
    EXPECT_NEAR(filter.LogLikelihood(nullptr), -205310.9767, 205310.9767 * 1e-9);
    EXPECT_GT(filter.partialCount, 0);
    SSKalmanSmoother smoother(filter);
    smoother.EnsureOutputs(kSmoothR | kSmoothState | kSmoothStateErr | kSmoothSignalErr | kSmoothStateCov);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto close = [](double actual, double expected) {
        EXPECT_NEAR(actual, expected, 1e-6 * std::fmax(1.0, std::fabs(expected)));
    };
    for (int q = 0; q < 6; ++q) {
        const int t = kKfasCheckRows[q];
        for (int i = 0; i < 3; ++i) {
            close(smoother.Output(kSmoothState)[t * 3 + i], kKfasAlphaHat[q][i]);
            close(smoother.Output(kSmoothStateErr)[t * 3 + i], kKfasEtaHat[q][i]);
            close(smoother.Output(kSmoothSignalErr)[t * 3 + i], kKfasEpsHat[q][i]);
            close(smoother.Output(kSmoothR)[t * 3 + i], kKfasR[q][i]);
        }
    }
}

// Packed lower storage by columns, both triangles on one element.
TEST(SSPackedIndexTest, LowerPackedByColumns) {
    const struct {
        int n, i, j;
        int64_t expected;
    } cases[] = {{3, 0, 0, 0}, {3, 2, 0, 2}, {3, 1, 1, 3}, {3, 2, 1, 4}, {3, 1, 2, 4}, {3, 2, 2, 5}, {4, 3, 3, 9}};
    for (const auto& c : cases) EXPECT_EQ(PackedSymmetricIndex(c.n, c.i, c.j), c.expected) << c.i << "," << c.j;
    // Orders whose products pass 2^31 stay exact.
    EXPECT_EQ(PackedSymmetricIndex(100000, 99999, 99999), 100000LL * 99999 - 99999LL * 100000 / 2 + 99999);
}

}  // namespace

namespace {

// The likelihood pass of a time-invariant system steps only the state once
// the variance has settled; the same system with a signal loading read
// from a series of ones is time-varying and takes every full step. Their
// terms must agree to the bit, through gaps, a settled cycle of two, the
// gain form of a disturbance shared by signal and state, and several
// states and signals.
TEST_F(SSFilterTest, SettledStepsGiveTheFullStepsTermsToTheBit) {
    const int T = 3000;
    MakePage(T);
    std::vector<double> y(T), z(T), one(T, 1.0);
    for (int t = 0; t < T; ++t) {
        y[static_cast<size_t>(t)] = 100.0 * std::sin(0.001 * t) + ((t * 7919LL) % 1000) / 10.0;
        z[static_cast<size_t>(t)] = 0.8 * y[static_cast<size_t>(t)] + 10.0 * std::cos(0.37 * t);
    }
    for (int t : {700, 701, 2100}) y[static_cast<size_t>(t)] = NA;
    z[1500] = NA;
    AddSeries("Y", y);
    AddSeries("Z", z);
    AddSeries("ONE", one);
    const struct {
        const char* settled;
        const char* full;
    } cases[] = {
        {"@signal Y = SV1 + [VAR = 83.418052]\r\n@state SV1 = SV1(-1) + [VAR = 579.702371]",
         "@signal Y = SV1*ONE + [VAR = 83.418052]\r\n@state SV1 = SV1(-1) + [VAR = 579.702371]"},
        {"@signal Y = SV1 + [VAR = 840.212955503015]\r\n@state SV1 = SV1(-1) + [VAR = 0.485614131462179]",
         "@signal Y = SV1*ONE + [VAR = 840.212955503015]\r\n@state SV1 = SV1(-1) + [VAR = 0.485614131462179]"},
        {"@signal Y = 3 + 0.9*SV1 + [VAR = 200]\r\n@state SV1 = 0.5 + 0.95*SV1(-1) + [VAR = 300]",
         "@signal Y = 3 + 0.9*SV1*ONE + [VAR = 200]\r\n@state SV1 = 0.5 + 0.95*SV1(-1) + [VAR = 300]"},
        {"@ename E1\r\n@ename E2\r\n@evar VAR(E1) = 83\r\n@evar VAR(E2) = 500\r\n@signal Y = SV1 + E1\r\n"
         "@state SV1 = SV1(-1) + 0.5*E1 + E2",
         "@ename E1\r\n@ename E2\r\n@evar VAR(E1) = 83\r\n@evar VAR(E2) = 500\r\n@signal Y = SV1*ONE + E1\r\n"
         "@state SV1 = SV1(-1) + 0.5*E1 + E2"},
        {"@signal Y = SV1 + [VAR = 100]\r\n@signal Z = 0.8*SV1 + SV2 + [VAR = 50]\r\n"
         "@state SV1 = SV1(-1) + [VAR = 400]\r\n@state SV2 = 0.7*SV2(-1) + [VAR = 20]",
         "@signal Y = SV1*ONE + [VAR = 100]\r\n@signal Z = 0.8*SV1 + SV2 + [VAR = 50]\r\n"
         "@state SV1 = SV1(-1) + [VAR = 400]\r\n@state SV2 = 0.7*SV2(-1) + [VAR = 20]"},
    };
    for (const auto& c : cases) {
        std::vector<double> terms[2];
        double totals[2] = {0, 0};
        for (int variant = 0; variant < 2; ++variant) {
            auto ss = Spec(variant == 0 ? c.settled : c.full);
            SSHandler handler(*ss, false);
            ASSERT_TRUE(handler.Ready()) << c.settled << " " << ErrorCode() << " " << CurrentError().detail.c_str();
            EXPECT_EQ(handler.model->IsTimeInvariant(), variant == 0) << c.settled;
            totals[variant] = handler.LogLikelihood(&terms[variant]);
            ASSERT_FALSE(ErrorPending()) << c.settled;
        }
        ASSERT_EQ(terms[0].size(), terms[1].size());
        for (size_t t = 0; t < terms[0].size(); ++t)
            ASSERT_EQ(std::bit_cast<uint64_t>(terms[0][t]), std::bit_cast<uint64_t>(terms[1][t]))
                << c.settled << " at " << t << ": " << terms[0][t] << " " << terms[1][t];
        EXPECT_EQ(std::bit_cast<uint64_t>(totals[0]), std::bit_cast<uint64_t>(totals[1])) << c.settled;
    }
}

}  // namespace
