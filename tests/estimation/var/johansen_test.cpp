// The Johansen cointegration test: the eigenvalues and statistics of the
// five trend cases on the Danish money demand data against gretl, urca and
// statsmodels, the rank statistics' identities, the option parser, the
// built-in critical values and the simulated-table reader.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "estimation/var/johansen/cointegration_tables.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/johansen/johansen_summary.h"
#include "estimation/var/johansen/johansen_test.h"
#include "estimation/var/var.h"
#include "expr/expr_startup.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"
#include "stats/unit_root/urc_table.h"
#include "support/scoped_hook.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"
#include "denmark_page.h"
#include "support/build_paths.h"

namespace {

class JohansenTestFixture : public DenmarkPageTest {
protected:
    void SetUp() override {
        DenmarkPageTest::SetUp();
        var_.endogenousText = "LRM LRY IBO IDE";
        var_.lagText = "1 1";
    }

    // The test of trend case t run to its statistics.
    std::unique_ptr<JohansenTest> Computed(int trendCase) {
        auto test = std::make_unique<JohansenTest>(&var_, true);
        test->trendCase = trendCase;
        EXPECT_TRUE(test->BuildRegressorLists() && test->ComputeEigenSystem() && test->ComputeStatistics(nullptr))
            << ErrorCode();
        return test;
    }

    VAR var_;
};

struct PeerCase {
    int trendCase;
    const char* peer;
    double eigenvalues[4];  // NA when the peer gives none at full precision
    double trace[4];        // r = 0, 1, 2, 3
    double maximum[4];
};

// Peers on tests/estimation/var/denmark_data.h (x = the four columns), two
// lags in levels:
// A, C: statsmodels 0.13.5 coint_johansen(x, -1|0, 1) .eig, .lr1, .lr2
// B, D: urca 1.3-3 ca.jo(x, K=2, spec="transitory", ecdet="const"|"trend",
//       type="trace"|"eigen") @lambda, @teststat (reversed)
// E:    gretl 2022c: coint2 2 LRM LRY IBO IDE --ct --quiet; $test (trace,
//       lmax columns), printf "%.17g"
const PeerCase kPeerCases[] = {
    {kJohansenCaseA, "statsmodels det_order=-1",
     {0.2731319247912909, 0.13815923576490244, 0.10426082353395201, 0.04121084985155216},
     {32.8539121464763, 15.946367171189506, 8.066075227826447, 2.2304569056655557},
     {16.907544975286793, 7.8802919433630585, 5.835618322160892, 2.2304569056655557}},
    {kJohansenCaseB, "urca ecdet=const",
     {4.6967665581002477e-01, 1.7424112670598377e-01, 1.1808255829099296e-01, 4.2248536427420991e-02},
     {52.7108660387706891, 19.0946421593258648, 8.9476613007396679, 2.2878492651090854},
     {33.6162238794448243, 10.1469808585862005, 6.6598120356305825, 2.2878492651089677}},
    {kJohansenCaseC, "statsmodels det_order=0",
     {0.44821425567266704, 0.17421468245744262, 0.116901339412221, 0.01043602625502255},
     {48.803730957707, 17.29017198119105, 7.144888376823752, 0.5560157619043323},
     {31.513558976515952, 10.145283604367298, 6.58887261491942, 0.5560157619043323}},
    {kJohansenCaseD, "urca ecdet=trend",
     {4.6221599764338961e-01, 2.5893642376676629e-01, 1.5015408127546168e-01, 3.9396225952265697e-02},
     {59.5116128843130170, 26.6358039359490064, 10.7533543834627565, 2.1302428284915704},
     {32.8758089483640106, 15.8824495524862517, 8.6231115549711852, 2.1302428284915704}},
    {kJohansenCaseE, "gretl coint2 --ct",
     {NA, NA, NA, NA},
     {58.508910082305874, 26.282911215465681, 10.40371816809855, 1.9369588726315787},
     {32.225998866840193, 15.879193047367131, 8.4667592954669715, 1.9369588726315787}},
};

TEST_F(JohansenTestFixture, FiveTrendCasesMatchThePeers) {
    for (const PeerCase& peer : kPeerCases) {
        SCOPED_TRACE(peer.peer);
        auto test = Computed(peer.trendCase);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(test->T, 53);
        EXPECT_EQ(test->p, peer.trendCase == kJohansenCaseB || peer.trendCase == kJohansenCaseD ? 5 : 4);
        for (int r = 0; r < 4; ++r) {
            if (!IsNA(peer.eigenvalues[r])) {
                EXPECT_NEAR(test->eigenvalues[static_cast<size_t>(r)], peer.eigenvalues[r], 1e-8);
            }
            EXPECT_NEAR(test->statistics(1, 3 - r), peer.trace[r], 1e-8 * std::max(1.0, peer.trace[r])) << r;
            EXPECT_NEAR(test->statistics(0, 3 - r), peer.maximum[r], 1e-8 * std::max(1.0, peer.maximum[r])) << r;
        }
    }
}

TEST_F(JohansenTestFixture, VectorsAreNormalisedAndLikelihoodsStepByHalfTheMaximumStatistic) {
    for (int trendCase : {kJohansenCaseA, kJohansenCaseB, kJohansenCaseC, kJohansenCaseD, kJohansenCaseE}) {
        SCOPED_TRACE(trendCase);
        auto test = Computed(trendCase);
        const int p = test->p, k = test->k;
        // b' S11 b = I.
        for (int i = 0; i < p; ++i)
            for (int j = 0; j < p; ++j) {
                double sum = 0;
                for (int a = 0; a < p; ++a)
                    for (int b = 0; b < p; ++b) sum += test->vectors(i, a) * test->S11(a, b) * test->vectors(j, b);
                EXPECT_NEAR(sum, i == j ? 1.0 : 0.0, 1e-9);
            }
        const VarMatrix& m = test->statistics;
        EXPECT_NEAR(m(1, 0), m(0, 0), 1e-12);  // at most k - 1: trace = maximum
        for (int c = 0; c < k; ++c) EXPECT_NEAR(m(2, c) - m(2, c + 1), m(0, c) / 2, 1e-9);
    }
}

// The log likelihood of rank 0 and rank 4, case C: gretl 2022c `coint2 2
// LRM LRY IBO IDE` prints "Log-likelihood = 803.807 (including constant
// term: 653.399)" for rank 4; the rank-0 value is that less the trace
// statistic over 2.
TEST_F(JohansenTestFixture, LogLikelihoodOfFullRankMatchesGretl) {
    auto test = Computed(kJohansenCaseC);
    EXPECT_NEAR(test->statistics(2, 0), 653.399, 5e-4);
    EXPECT_NEAR(test->statistics(2, 4), 653.399 - 48.803730957707 / 2, 5e-4);
}

TEST_F(JohansenTestFixture, TooShortASampleIsRefusedOneObservationBelowTheLimit) {
    // k (n + 2) + 3 = 4 * 3 + 3 = 15 observations with one lagged difference.
    var_.sampleText = "1 17";  // observations 1-17: the first two lose the lags
    {
        JohansenTest test(&var_, true);
        test.trendCase = kJohansenCaseC;
        ASSERT_TRUE(test.BuildRegressorLists());
        EXPECT_EQ(test.T, 15);
        EXPECT_TRUE(test.ComputeEigenSystem()) << ErrorCode();
    }
    ClearError();
    var_.sampleText = "1 16";
    JohansenTest test(&var_, true);
    test.trendCase = kJohansenCaseC;
    ASSERT_TRUE(test.BuildRegressorLists());
    EXPECT_EQ(test.T, 14);
    EXPECT_FALSE(test.ComputeEigenSystem());
    EXPECT_EQ(ErrorCode(), kErrorInsufficientObservations);
}

TEST_F(JohansenTestFixture, NoLagsAndNoDeterministicTermsUseTheRawData) {
    var_.lagText = "0 0";
    auto test = Computed(kJohansenCaseA);
    EXPECT_TRUE(test->shortRun.empty());
    EXPECT_EQ(test->T, 54);
    // S00 is then the plain mean square of the first differences.
    double sum = 0;
    for (int t = 1; t < kDenmarkRows; ++t) sum += std::pow(kDenmarkData[t][0] - kDenmarkData[t - 1][0], 2);
    EXPECT_NEAR(test->S00(0, 0), sum / 54, 1e-15);
}

struct OptionCase {
    std::vector<const char*> options;
    const char* arguments;
    bool complete;
    int trendCase;
    const char* lagText;
    const char* exogenous;
    int errorCode;
};

TEST_F(JohansenTestFixture, OptionsParse) {
    const OptionCase cases[] = {
        {{"C"}, "1 2 @ X C", true, kJohansenCaseC, "1 2", "X", 0},
        {{"E", "4"}, "", true, kJohansenCaseE, "1 4", "", 0},
        {{"A", "0"}, "", true, kJohansenCaseA, "0 0", "", 0},
        {{"S"}, "", true, kJohansenSummary, "1 1", "", 0},
        {{"4"}, "", false, kJohansenCaseC, "1 4", "", 0},     // no trend letter
        {{"B", "C=0.001"}, "", true, kJohansenCaseB, "1 1", "", 0},  // C= is the convergence
        {{"D", "MAXITER=40000"}, "", false, kJohansenCaseD, "1 1", "", kErrorMessageInSubject},
    };
    for (const OptionCase& c : cases) {
        SCOPED_TRACE(c.arguments + std::string(" ") + c.options[0]);
        ClearError();
        JohansenTest test(&var_, true);
        OptionList list;
        for (const char* option : c.options) list.Add(option);
        EXPECT_EQ(test.ParseOptions(c.arguments, &list), c.complete);
        EXPECT_EQ(ErrorPending() ? ErrorCode() : 0, c.errorCode);
        if (c.errorCode) continue;
        EXPECT_EQ(test.trendCase, c.trendCase);
        EXPECT_EQ(test.lagText, c.lagText);
        EXPECT_EQ(test.exogenousText, c.exogenous);
    }
    ClearError();
    JohansenTest convergence(&var_, true);
    OptionList list;
    list.Add("B");
    list.Add("C=0.001");
    convergence.ParseOptions("", &list);
    EXPECT_DOUBLE_EQ(convergence.convergence, 0.001);
}

TEST_F(JohansenTestFixture, TestSizeBoundsHoldForTheSimulatedTablesOnly) {
    const struct {
        const char* size;
        bool builtIn;
        double expected;
    } cases[] = {{"CVSIZE=0.00005", false, 0.05}, {"CVSIZE=0.0001", false, 0.0001}, {"CVSIZE=0.9999", false, 0.9999},
                 {"CVSIZE=0.00005", true, 0.00005}};
    for (const auto& c : cases) {
        JohansenTest test(&var_, false);
        OptionList list;
        list.Add("C");
        list.Add(c.size);
        list.Add("R");
        if (c.builtIn) list.Add("CVTYPE=OL");
        ASSERT_TRUE(test.ParseOptions("", &list));
        EXPECT_DOUBLE_EQ(test.testSize, c.expected) << c.size;
        EXPECT_EQ(test.restrictFlag, 0);  // not allowed here
    }
}

// urca 1.3-3 ca.jo(x, K=2, spec="transitory", ecdet="const"|"trend")@cval
// (rows r <= 3 .. r = 0, columns 10pct 5pct 1pct) for n - r = 1 .. 4.
TEST(CointegrationTables, BuiltInRowsOfCasesBAndDEqualUrca) {
    const struct {
        int trendCase;
        bool trace;
        double five[4], one[4];
    } rows[] = {
        {kJohansenCaseB, true, {9.24, 19.96, 34.91, 53.12}, {12.97, 24.60, 41.07, 60.16}},
        {kJohansenCaseB, false, {9.24, 15.67, 22.00, 28.14}, {12.97, 20.20, 26.81, 33.24}},
        {kJohansenCaseD, true, {12.25, 25.32, 42.44, 62.99}, {16.26, 30.45, 48.45, 70.05}},
        {kJohansenCaseD, false, {12.25, 18.96, 25.54, 31.46}, {16.26, 23.65, 30.34, 36.65}},
    };
    for (const auto& row : rows)
        for (int j = 0; j < 4; ++j) {
            EXPECT_NEAR(OsterwaldLenumValue(row.trendCase, j + 1, 5, row.trace), row.five[j], 1e-5);
            EXPECT_NEAR(OsterwaldLenumValue(row.trendCase, j + 1, 1, row.trace), row.one[j], 1e-5);
        }
    EXPECT_TRUE(IsNA(OsterwaldLenumValue(kJohansenCaseC, 12, 5, true)));
    EXPECT_TRUE(IsNA(OsterwaldLenumValue(kJohansenCaseC, 1, 10, true)));
}

TEST(CointegrationTables, ARankWithoutCriticalValueEndsTheCountThere) {
    // 12 series, every statistic huge: the row n - r = 12 has no value, so
    // no hypothesis is rejected and the count is 0, not 12.
    VarMatrix m;
    m.Reset(3, 13);
    for (int c = 0; c < 12; ++c) m(0, c) = m(1, c) = 1e6;
    EXPECT_EQ(CountRankOL(m, 12, kJohansenCaseC, 5, true), 0);
    EXPECT_EQ(CountRankOL(m, 11, kJohansenCaseC, 5, true), 11);
    EXPECT_EQ(CountRankOL(m, 11, kJohansenSummary, 5, true), 0);
}

TEST(CointegrationTables, BlockIndicesAndTableCases) {
    EXPECT_EQ(JohansenTableBlock(1, 1, JohansenTableCase(kJohansenCaseA)), 0);
    EXPECT_EQ(JohansenTableBlock(12, 2, JohansenTableCase(kJohansenCaseD)), 119);
    EXPECT_EQ(JohansenTableCase(7), 1);
}

class JohansenTableFile : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        // CTest runs each test in a process of its own, at the same time
        // as the others: every test writes its table into its own folder.
        folder_ = ::testing::TempDir() + "johtab_test_" +
                  ::testing::UnitTest::GetInstance()->current_test_info()->name() + "_" +
                  std::to_string(static_cast<long>(getpid()));
        std::remove((folder_ + "/johtab.bin").c_str());
        std::string command = "mkdir -p '" + folder_ + "'";
        ASSERT_EQ(std::system(command.c_str()), 0);
        SetJohansenTableFolder(folder_);
        SetUrcTableFolder(CheckoutPath("app"));
    }
    void TearDown() override {
        ClearError();
        SetJohansenTableFolder("");
        SetUrcTableFolder("");
        if (!folder_.empty()) {
            std::remove((folder_ + "/johtab.bin").c_str());
            rmdir(folder_.c_str());
        }
    }
    // Every block holds the chi-square(1) quantiles at the grid's
    // probabilities (stored last element first), or bytes of them.
    void WriteChiSquareTable(long bytes) {
        const UrcTable* grid = SharedUrcTable();
        ASSERT_NE(grid, nullptr);
        std::vector<unsigned char> block;
        for (int i = kJohansenTableRows - 1; i >= 0; --i) {
            const double z = grid->NormalQuantiles()[i];
            // The chi-square(1) quantile at probability p is the normal
            // quantile at (1 + p) / 2, squared; the grid gives z = Phi^-1(p).
            const double p = grid->Probabilities()[i];
            const double zz = NormalQuantileOf((1 + p) / 2);
            (void)z;
            const double pair[2] = {zz * zz, 0.001};
            for (double value : pair) {
                uint64_t bits;
                std::memcpy(&bits, &value, 8);
                for (int b = 0; b < 8; ++b) block.push_back(static_cast<unsigned char>(bits >> (8 * b)));
            }
        }
        std::ofstream out(folder_ + "/johtab.bin", std::ios::binary | std::ios::trunc);
        long written = 0;
        for (int b = 0; b < 120 && written < bytes; ++b) {
            const long count = std::min<long>(kJohansenTableBlockBytes, bytes - written);
            out.write(reinterpret_cast<const char*>(block.data()), count);
            written += count;
        }
    }
    static double NormalQuantileOf(double p);
    std::string folder_;
};

// Acklam's rational approximation refined by one Halley step: accurate to
// machine precision, and independent of the library's own.
double JohansenTableFile::NormalQuantileOf(double p) {
    static const double a[] = {-3.969683028665376e+01, 2.209460984245205e+02, -2.759285104469687e+02,
                               1.383577518672690e+02, -3.066479806614716e+01, 2.506628277459239e+00};
    static const double b[] = {-5.447609879822406e+01, 1.615858368580409e+02, -1.556989798598866e+02,
                               6.680131188771972e+01, -1.328068155288572e+01};
    static const double c[] = {-7.784894002430293e-03, -3.223964580411365e-01, -2.400758277161838e+00,
                               -2.549732539343734e+00, 4.374664141464968e+00, 2.938163982698783e+00};
    static const double d[] = {7.784695709041462e-03, 3.224671290700398e-01, 2.445134137142996e+00,
                               3.754408661907416e+00};
    double x;
    if (p < 0.02425) {
        const double q = std::sqrt(-2 * std::log(p));
        x = (((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    } else if (p > 1 - 0.02425) {
        const double q = std::sqrt(-2 * std::log(1 - p));
        x = -(((((c[0] * q + c[1]) * q + c[2]) * q + c[3]) * q + c[4]) * q + c[5]) /
            ((((d[0] * q + d[1]) * q + d[2]) * q + d[3]) * q + 1);
    } else {
        const double q = p - 0.5, r = q * q;
        x = (((((a[0] * r + a[1]) * r + a[2]) * r + a[3]) * r + a[4]) * r + a[5]) * q /
            (((((b[0] * r + b[1]) * r + b[2]) * r + b[3]) * r + b[4]) * r + 1);
    }
    const double e = 0.5 * std::erfc(-x / std::sqrt(2.0)) - p;
    const double u = e * std::sqrt(2 * M_PI) * std::exp(x * x / 2);
    return x - u / (1 + x * u / 2);
}

// qchisq(0.95, 1) = 3.841458820694124 (R 4.2.2); pchisq(3.841458820694124,
// 1, lower.tail=FALSE) = 0.05.
TEST_F(JohansenTableFile, QuantileAndPValueOfAKnownLaw) {
    WriteChiSquareTable(kJohansenTableFileSize);
    EXPECT_NEAR(JohansenPValue(1, 2, kJohansenCaseA, 1, 0.05), 3.841458820694124, 1e-3);
    EXPECT_NEAR(JohansenPValue(1, 2, kJohansenCaseA, 2, 3.841458820694124), 0.05, 1e-4);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(JohansenTableFile, MissingOrShortFilesGiveError46AndNA) {
    for (long bytes : {0L, kJohansenTableFileSize - 16}) {
        SCOPED_TRACE(bytes);
        ClearError();
        if (bytes > 0) WriteChiSquareTable(bytes);
        EXPECT_TRUE(IsNA(JohansenPValue(1, 2, kJohansenCaseC, 2, 3.0)));
        EXPECT_EQ(ErrorCode(), kErrorFileOpen);
        EXPECT_NE(std::string(CurrentError().detail.c_str()).find("johtab.bin"), std::string::npos);
    }
    ClearError();
    EXPECT_TRUE(IsNA(JohansenPValue(1, 2, kJohansenCaseC, 1, 0.00005)));
    EXPECT_EQ(ErrorCode(), kErrorMessageInSubject);
    ClearError();
    double q[kJohansenTableRows], e[kJohansenTableRows];
    EXPECT_FALSE(ReadCointegrationBlock(13, 2, 0, q, e));
    EXPECT_EQ(ErrorCode(), kErrorInternal);
}

TEST_F(JohansenTestFixture, ViewWithBuiltInValuesConcludesAsTheTablesSay) {
    OptionList list;
    list.Add("C");
    list.Add("CVTYPE=OL");
    std::unique_ptr<Table> table(var_.ShowCointegrationTest("1 1", &list, true));
    ASSERT_NE(table, nullptr) << ErrorCode();
    // Case C: trace 48.80 > 47.21 (5%) but < 54.46 (1%); 17.29 < 29.68.
    const std::string text = TableText(*table);
    EXPECT_NE(text.find("Trace test indicates 1 cointegrating equation(s) at the 5% level"), std::string::npos) << text;
    EXPECT_NE(text.find("Trace test indicates no cointegration at the 1% level"), std::string::npos);
    EXPECT_NE(text.find("None *"), std::string::npos);
    EXPECT_NE(text.find("47.21"), std::string::npos);
}

TEST_F(JohansenTestFixture, ViewWithoutTheTableFileShowsNAAndConcludesNothing) {
    SetJohansenTableFolder(::testing::TempDir() + "no_such_folder");
    OptionList list;
    list.Add("C");
    std::unique_ptr<Table> table(var_.ShowCointegrationTest("1 1", &list, true));
    ASSERT_NE(table, nullptr) << ErrorCode();
    EXPECT_FALSE(ErrorPending());
    const std::string text = TableText(*table);
    EXPECT_NE(text.find("Trace test indicates no cointegration at the 0.05 level"), std::string::npos) << text;
    EXPECT_EQ(text.find("None *"), std::string::npos);
}

// The matrices the panel Fisher test combines: row i for "at most 3 - i",
// the maximum-eigenvalue, trace and log-likelihood columns with the peers'
// statistics of case C, and p-values on the right side of 5% where the
// statistic is on the right side of statsmodels' coint_tables 5% trace
// values (n - r = 4: 47.8545, 3: 29.7961). Without the table file the
// p-values are NA and the statistics stay; no error is left pending.
TEST_F(JohansenTestFixture, MatrixModeFillsPValuesAndStatisticsInsteadOfATable) {
    const PeerCase& peer = kPeerCases[2];
    ASSERT_EQ(peer.trendCase, kJohansenCaseC);
    for (const bool withFile : {true, false}) {
        SCOPED_TRACE(withFile);
        SetJohansenTableFolder(withFile ? CheckoutPath("app") : ::testing::TempDir() + "no_such_folder");
        SetUrcTableFolder(CheckoutPath("app"));
        JohansenTest test(&var_, false);
        test.trendCase = kJohansenCaseC;
        VarMatrix pValues, statistics;
        EXPECT_EQ(test.Run(&pValues, &statistics), nullptr);
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        ASSERT_EQ(pValues.rows, 5);
        ASSERT_EQ(pValues.columns, 3);
        ASSERT_EQ(statistics.rows, 5);
        for (int r = 0; r < 4; ++r) {
            const int i = 3 - r;
            EXPECT_NEAR(statistics(i, 0), peer.maximum[r], 1e-8 * peer.maximum[r]) << r;
            EXPECT_NEAR(statistics(i, 1), peer.trace[r], 1e-8 * peer.trace[r]) << r;
            EXPECT_EQ(pValues(i, 2), statistics(i, 2));
            if (!withFile) {
                EXPECT_TRUE(IsNA(pValues(i, 0)) && IsNA(pValues(i, 1))) << r;
                continue;
            }
            for (int c = 0; c < 2; ++c) EXPECT_TRUE(pValues(i, c) > 0 && pValues(i, c) < 1) << r << " " << c;
        }
        if (withFile) {
            EXPECT_LT(pValues(3, 1), 0.05);
            EXPECT_GT(pValues(2, 1), 0.05);
            // The same p-values as the view's rank tables show, trace first.
            OptionList list;
            list.Add("C");
            std::unique_ptr<Table> table(var_.ShowCointegrationTest("1 1", &list, false));
            ASSERT_NE(table, nullptr) << ErrorCode();
            std::vector<std::string> shown;
            std::istringstream lines(TableText(*table));
            for (std::string line; std::getline(lines, line);)
                if (line.rfind("None", 0) == 0 || line.rfind("At most", 0) == 0) shown.push_back(line.substr(line.rfind(" | ") + 3));
            ASSERT_EQ(shown.size(), 8u);
            for (int pass = 0; pass < 2; ++pass)
                for (int r = 0; r < 4; ++r) {
                    char expected[32];
                    std::snprintf(expected, sizeof expected, "%.4f", pValues(3 - r, pass == 0 ? 1 : 0));
                    EXPECT_EQ(shown[static_cast<size_t>(4 * pass + r)], expected) << pass << " " << r;
                }
        }
        // Row 4 is the full rank: its log likelihood, as the view's results
        // matrix has it.
        EXPECT_EQ(statistics(4, 2), test.statistics(2, 4));
    }
    SetJohansenTableFolder("");
}

// gretl 2022c, `vecm 2 r LRM LRY IBO IDE [--nc|--rc|--crt|--ct] --quiet`,
// printf "%.17g" of $lnl, for (model, rank) = (A, 1), (B, 2), (C, 1),
// (D, 3), (E, 1). The selected ranks follow from the peers' statistics
// above and the 5% Osterwald-Lenum values (case C: trace 48.80 > 47.21,
// 17.29 < 29.68; case B: trace 52.71 < 53.12, max 33.62 > 28.14, ...).
TEST_F(JohansenTestFixture, SummaryOverTheFiveModels) {
    JohansenTest base(&var_, true);
    base.criticalValueKind = 0;
    JohansenSummary summary;
    ASSERT_TRUE(ComputeJohansenSummary(base, &summary)) << ErrorCode();
    const struct {
        int model, rank;
        double logLikelihood;
    } peers[] = {{0, 1, 635.49763614356277}, {1, 2, 648.92546602557752}, {2, 1, 644.75421068456092},
                 {3, 3, 657.68811622395231}, {4, 1, 645.61178203046393}};
    for (const auto& peer : peers)
        EXPECT_NEAR(summary.logLikelihood(peer.model, peer.rank), peer.logLikelihood, 1e-8) << peer.model;
    EXPECT_EQ(summary.selectedTrace, (std::vector<int>{0, 0, 1, 0, 1}));
    EXPECT_EQ(summary.selectedMaximum, (std::vector<int>{0, 1, 1, 1, 1}));
    // Model C at rank 1 has k (k L + 2) + k = 28 parameters, T = 53.
    EXPECT_NEAR(summary.akaike(2, 1), (-2 * 644.75421068456092 + 2.0 * 28) / 53, 1e-9);
    std::unique_ptr<Table> table(MakeJohansenSummary(base));
    ASSERT_NE(table, nullptr);
    const std::string text = TableText(*table);
    EXPECT_NE(text.find("Osterwald-Lenum (1992)"), std::string::npos) << text;
    // One smallest Schwarz criterion, marked without a blank.
    size_t marks = 0;
    for (size_t at = text.find('*'); at != std::string::npos; at = text.find('*', at + 1)) ++marks;
    EXPECT_GE(marks, 3u);
}

}  // namespace

namespace {

// statsmodels 0.13.5: VECM(x, k_ar_diff=1, coint_rank=1,
// deterministic="co").fit(): beta, stderr_beta, alpha, stderr_alpha,
// sigma_u[0] (divided by T); gretl 2022c `vecm 2 1 LRM LRY IBO IDE` gives
// the same beta and alpha ($jbeta, $jalpha) and sigma ($sigma).
TEST_F(JohansenTestFixture, RankOneNormalisationMatchesStatsmodelsVecm) {
    auto test = Computed(kJohansenCaseC);
    JohansenNormalized n;
    ASSERT_TRUE(test->NormalizeRank(1, &n)) << ErrorCode();
    const double beta[] = {1, -0.9756548952928904, 5.408587667935783, -4.162443413469123};
    const double betaErrors[] = {0, 0.13595747495691873, 0.5192962777686295, 1.0699478893223664};
    const double alpha[] = {-0.28146947762963803, 0.0374694325961042, -0.0039021513728735, 0.01996040352437042};
    const double alphaErrors[] = {0.07089235677066985, 0.06107647084459474, 0.02227999378683527, 0.01483899228758526};
    const double sigma[] = {6.725126990144598e-04, 3.395144099376991e-04, -7.317044930703215e-05, -4.346465499136240e-06};
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(n.beta(0, j), beta[j], 1e-8) << j;
        EXPECT_NEAR(n.betaErrors(0, j), betaErrors[j], 1e-8) << j;
        EXPECT_NEAR(n.alpha(j, 0), alpha[j], 1e-10) << j;
        EXPECT_NEAR(n.alphaErrors(j, 0), alphaErrors[j], 1e-10) << j;
        EXPECT_NEAR(n.sigma(0, j), sigma[j], 1e-14) << j;
    }
    EXPECT_NEAR(n.logLikelihood, 644.75421068456092, 1e-8);  // gretl $lnl
}

// gretl 2022c `vecm 2 2 LRM LRY IBO IDE --rc`: $jbeta and $jalpha.
TEST_F(JohansenTestFixture, RankTwoWithRestrictedConstantMatchesGretl) {
    auto test = Computed(kJohansenCaseB);
    JohansenNormalized n;
    ASSERT_TRUE(test->NormalizeRank(2, &n)) << ErrorCode();
    const double beta[2][5] = {{1, 0, 19.069831250253171, -35.453004990058119, -11.595008149131736},
                               {0, 1, 14.102598359832024, -32.310545429033859, -5.2800231276624441}};
    const double alpha[4][2] = {{-0.32511505854708217, 0.3253806846839396},
                                {0.026652499147018224, -0.025711167286998217},
                                {-0.0063592121967263448, 0.010345680212636578},
                                {-0.0063306829272066802, 0.016848718219571776}};
    for (int i = 0; i < 2; ++i)
        for (int j = 0; j < 5; ++j) EXPECT_NEAR(n.beta(i, j), beta[i][j], 1e-7 * std::max(1.0, std::fabs(beta[i][j])));
    for (int i = 0; i < 4; ++i)
        for (int j = 0; j < 2; ++j) EXPECT_NEAR(n.alpha(i, j), alpha[i][j], 1e-9);
}

}  // namespace

namespace {

// statsmodels coint_johansen(x, 0, 1): eig[0], lr2[0], lr1[0], lr1[3];
// gretl `vecm 2 1 ...` $lnl for rank 1.
TEST_F(JohansenTestFixture, SaveStoresTheResultsMatrix) {
    OptionList list;
    list.Add("C");
    list.Add("CVTYPE=OL");
    list.Add("SAVE=jres");
    std::unique_ptr<Table> table(var_.ShowCointegrationTest("1 1", &list, true));
    ASSERT_NE(table, nullptr) << ErrorCode();
    auto* saved = dynamic_cast<Matrix*>(Page()->FindObject("JRES", 0, false));
    ASSERT_NE(saved, nullptr);
    EXPECT_NEAR(*saved->ElementAt(0, 0), 0.44821425567266704, 1e-8);
    EXPECT_NEAR(*saved->ElementAt(0, 1), 31.513558976515952, 1e-7);
    EXPECT_NEAR(*saved->ElementAt(0, 2), 48.803730957707, 1e-7);
    EXPECT_NEAR(*saved->ElementAt(3, 2), 0.5560157619043323, 1e-8);
    EXPECT_NEAR(*saved->ElementAt(1, 3), 644.75421068456092, 1e-8);
    EXPECT_TRUE(IsNA(*saved->ElementAt(4, 0)));
    // The VAR remembers the test and its first k vectors (p = 4 in case C).
    ASSERT_TRUE(var_.cointegrationSpec);
    EXPECT_EQ(var_.cointegrationSpec->trendCase, kJohansenCaseC);
    EXPECT_EQ(var_.cointegrationSpec->saveName, "JRES");
    EXPECT_EQ(var_.cointegratingVectors.rows, 4);
    EXPECT_EQ(var_.cointegratingVectors.columns, 4);
}


// The simulated table the program ships (app/johtab.bin, written by
// tools/make_johtab.py) against MacKinnon, Haug and Michelis' critical
// values as statsmodels 0.13.5 carries them:
//   /usr/bin/python3 -c "from statsmodels.tsa.coint_tables import c_sjt, c_sja;
//                        print(c_sjt(n, p), c_sja(n, p))"
// (90%, 95% and 99%; p = -1 is trend case A, 0 case C, 1 case E), and for
// cases B and D, which statsmodels does not carry, Osterwald-Lenum's 5% and
// 1% values built into the program. Those come from finite samples and lie
// below the limit law's quantiles as n - r grows (in case C up to 2.7%
// below MacKinnon, Haug and Michelis' 5% trace values, and ours in B and D
// up to 4.1% above them).
class ShippedJohansenTable : public JohansenTableFile {
protected:
    void SetUp() override {
        ClearError();
        SetJohansenTableFolder(CheckoutPath("app"));
        SetUrcTableFolder(CheckoutPath("app"));
    }
};

TEST_F(ShippedJohansenTable, CriticalValuesMatchPublishedOnes) {
    struct Row {
        int trendCase, nMinusR, kind;
        double at90, at95, at99;
    };
    const Row rows[] = {
        {kJohansenCaseA, 1, 2, 2.9762, 4.1296, 6.9406},
        {kJohansenCaseA, 2, 2, 10.4741, 12.3212, 16.364},
        {kJohansenCaseA, 3, 2, 21.7781, 24.2761, 29.5147},
        {kJohansenCaseA, 4, 2, 37.0339, 40.1749, 46.5716},
        {kJohansenCaseA, 5, 2, 56.2839, 60.0627, 67.6367},
        {kJohansenCaseA, 6, 2, 79.5329, 83.9383, 92.7136},
        {kJohansenCaseA, 7, 2, 106.7351, 111.7797, 121.7375},
        {kJohansenCaseA, 8, 2, 137.9954, 143.6691, 154.7977},
        {kJohansenCaseA, 9, 2, 173.2292, 179.5199, 191.8122},
        {kJohansenCaseA, 10, 2, 212.4721, 219.4051, 232.8291},
        {kJohansenCaseA, 11, 2, 255.6732, 263.2603, 277.9962},
        {kJohansenCaseA, 12, 2, 302.9054, 311.1288, 326.9716},
        {kJohansenCaseA, 1, 1, 2.9762, 4.1296, 6.9406},
        {kJohansenCaseA, 2, 1, 9.4748, 11.2246, 15.0923},
        {kJohansenCaseA, 3, 1, 15.7175, 17.7961, 22.2519},
        {kJohansenCaseA, 4, 1, 21.837, 24.1592, 29.0609},
        {kJohansenCaseA, 5, 1, 27.916, 30.4428, 35.7359},
        {kJohansenCaseA, 6, 1, 33.9271, 36.6301, 42.2333},
        {kJohansenCaseA, 7, 1, 39.9085, 42.7679, 48.6606},
        {kJohansenCaseA, 8, 1, 45.893, 48.8795, 55.0335},
        {kJohansenCaseA, 9, 1, 51.8528, 54.9629, 61.3449},
        {kJohansenCaseA, 10, 1, 57.7954, 61.0404, 67.6415},
        {kJohansenCaseA, 11, 1, 63.7248, 67.0756, 73.8856},
        {kJohansenCaseA, 12, 1, 69.6513, 73.0946, 80.0937},
        {kJohansenCaseC, 1, 2, 2.7055, 3.8415, 6.6349},
        {kJohansenCaseC, 2, 2, 13.4294, 15.4943, 19.9349},
        {kJohansenCaseC, 3, 2, 27.0669, 29.7961, 35.4628},
        {kJohansenCaseC, 4, 2, 44.4929, 47.8545, 54.6815},
        {kJohansenCaseC, 5, 2, 65.8202, 69.8189, 77.8202},
        {kJohansenCaseC, 6, 2, 91.109, 95.7542, 104.9637},
        {kJohansenCaseC, 7, 2, 120.3673, 125.6185, 135.9825},
        {kJohansenCaseC, 8, 2, 153.6341, 159.529, 171.0905},
        {kJohansenCaseC, 9, 2, 190.8714, 197.3772, 210.0366},
        {kJohansenCaseC, 10, 2, 232.103, 239.2468, 253.2526},
        {kJohansenCaseC, 11, 2, 277.374, 285.1402, 300.2821},
        {kJohansenCaseC, 12, 2, 326.5354, 334.9795, 351.215},
        {kJohansenCaseC, 1, 1, 2.7055, 3.8415, 6.6349},
        {kJohansenCaseC, 2, 1, 12.2971, 14.2639, 18.52},
        {kJohansenCaseC, 3, 1, 18.8928, 21.1314, 25.865},
        {kJohansenCaseC, 4, 1, 25.1236, 27.5858, 32.7172},
        {kJohansenCaseC, 5, 1, 31.2379, 33.8777, 39.3693},
        {kJohansenCaseC, 6, 1, 37.2786, 40.0763, 45.8662},
        {kJohansenCaseC, 7, 1, 43.2947, 46.2299, 52.3069},
        {kJohansenCaseC, 8, 1, 49.2855, 52.3622, 58.6634},
        {kJohansenCaseC, 9, 1, 55.2412, 58.4332, 64.996},
        {kJohansenCaseC, 10, 1, 61.2041, 64.504, 71.2525},
        {kJohansenCaseC, 11, 1, 67.1307, 70.5392, 77.4877},
        {kJohansenCaseC, 12, 1, 73.0563, 76.5734, 83.7105},
        {kJohansenCaseE, 1, 2, 2.7055, 3.8415, 6.6349},
        {kJohansenCaseE, 2, 2, 16.1619, 18.3985, 23.1485},
        {kJohansenCaseE, 3, 2, 32.0645, 35.0116, 41.0815},
        {kJohansenCaseE, 4, 2, 51.6492, 55.2459, 62.5202},
        {kJohansenCaseE, 5, 2, 75.1027, 79.3422, 87.7748},
        {kJohansenCaseE, 6, 2, 102.4674, 107.3429, 116.9829},
        {kJohansenCaseE, 7, 2, 133.7852, 139.278, 150.0778},
        {kJohansenCaseE, 8, 2, 169.0618, 175.1584, 187.1891},
        {kJohansenCaseE, 9, 2, 208.3582, 215.1268, 228.2226},
        {kJohansenCaseE, 10, 2, 251.6293, 259.0267, 273.3838},
        {kJohansenCaseE, 11, 2, 298.8836, 306.8988, 322.4264},
        {kJohansenCaseE, 12, 2, 350.1125, 358.719, 375.3203},
        {kJohansenCaseE, 1, 1, 2.7055, 3.8415, 6.6349},
        {kJohansenCaseE, 2, 1, 15.0006, 17.1481, 21.7465},
        {kJohansenCaseE, 3, 1, 21.8731, 24.2522, 29.2631},
        {kJohansenCaseE, 4, 1, 28.2398, 30.8151, 36.193},
        {kJohansenCaseE, 5, 1, 34.4202, 37.1646, 42.8612},
        {kJohansenCaseE, 6, 1, 40.5244, 43.4183, 49.4095},
        {kJohansenCaseE, 7, 1, 46.5583, 49.5875, 55.8171},
        {kJohansenCaseE, 8, 1, 52.5858, 55.7302, 62.1741},
        {kJohansenCaseE, 9, 1, 58.5316, 61.8051, 68.503},
        {kJohansenCaseE, 10, 1, 64.5292, 67.904, 74.7434},
        {kJohansenCaseE, 11, 1, 70.463, 73.9355, 81.0678},
        {kJohansenCaseE, 12, 1, 76.4081, 79.9878, 87.2395}
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "case " << row.trendCase << " n-r " << row.nMinusR << " kind " << row.kind);
        const double sizes[] = {0.10, 0.05, 0.01};
        const double published[] = {row.at90, row.at95, row.at99};
        for (int i = 0; i < 3; ++i) {
            const double critical = JohansenPValue(row.nMinusR, row.kind, row.trendCase, 1, sizes[i]);
            EXPECT_NEAR(critical / published[i], 1.0, 0.005) << sizes[i];
        }
        EXPECT_FALSE(ErrorPending());
    }
    for (int trendCase : {kJohansenCaseB, kJohansenCaseD}) {
        for (int nMinusR = 1; nMinusR <= 11; ++nMinusR) {
            for (bool trace : {false, true}) {
                SCOPED_TRACE(testing::Message() << "case " << trendCase << " n-r " << nMinusR << " trace " << trace);
                for (int level : {5, 1}) {
                    const double critical = JohansenPValue(nMinusR, trace ? 2 : 1, trendCase, 1, level / 100.0);
                    EXPECT_NEAR(critical / OsterwaldLenumValue(trendCase, nMinusR, level, trace), 1.0, 0.05) << level;
                }
            }
        }
    }
}

// With one common trend, cases C and E regress the shocks on a fixed
// function of time alone, so both statistics are exactly chi-square(1):
// the stored quantiles lie within 3 of their standard errors of
// qchisq(p, 1), here the squared normal quantile at (1 + p) / 2. Of 221
// honest estimates about 0.6 fall outside 3 errors by chance, 4 or more
// with probability 0.003; none may fall outside 4.
TEST_F(ShippedJohansenTable, OneTrendInCasesCAndEIsChiSquareOne) {
    const UrcTable* grid = SharedUrcTable();
    ASSERT_NE(grid, nullptr);
    for (int trendCase : {kJohansenCaseC, kJohansenCaseE}) {
        for (int kind : {1, 2}) {
            SCOPED_TRACE(testing::Message() << "case " << trendCase << " kind " << kind);
            double q[kJohansenTableRows], e[kJohansenTableRows];
            ASSERT_TRUE(ReadCointegrationBlock(1, kind, JohansenTableCase(trendCase), q, e));
            int outside = 0;
            for (int i = 0; i < kJohansenTableRows; ++i) {
                const double z = NormalQuantileOf((1 + grid->Probabilities()[i]) / 2);
                if (std::fabs(q[i] - z * z) > 3 * e[i]) ++outside;
                EXPECT_LE(std::fabs(q[i] - z * z), 4 * e[i]) << grid->Probabilities()[i];
            }
            EXPECT_LE(outside, 3);
        }
    }
}

// A p-value at the table's own stored quantile returns its size, within
// the noise the local regression smooths out of it: four of the
// quantile's stored errors (90 checks), turned into probability by the
// slope of the grid around it. The p-values fall as the statistic grows,
// also beyond the ends of the table, where the local cubic alone can turn
// back and read a far-out statistic as p = 1.
TEST_F(ShippedJohansenTable, PValuesInvertTheStoredQuantilesAndFallWithTheStatistic) {
    const UrcTable* grid = SharedUrcTable();
    ASSERT_NE(grid, nullptr);
    for (int trendCase : {kJohansenCaseA, kJohansenCaseB, kJohansenCaseC, kJohansenCaseD, kJohansenCaseE}) {
        for (int nMinusR : {1, 6, 12}) {
            for (int kind : {1, 2}) {
                SCOPED_TRACE(testing::Message() << "case " << trendCase << " n-r " << nMinusR << " kind " << kind);
                double q[kJohansenTableRows], e[kJohansenTableRows];
                ASSERT_TRUE(ReadCointegrationBlock(nMinusR, kind, JohansenTableCase(trendCase), q, e));
                for (double size : {0.10, 0.05, 0.01}) {
                    int row = 0;
                    while (std::fabs(grid->Probabilities()[row] - (1 - size)) > 1e-9) ++row;
                    const double* probs = grid->Probabilities();
                    const double slope = (probs[row + 1] - probs[row - 1]) / (q[row + 1] - q[row - 1]);
                    EXPECT_NEAR(JohansenPValue(nMinusR, kind, trendCase, 2, q[row]), size, 4 * e[row] * slope)
                        << size;
                }
                double last = 1.0;
                const double median = JohansenPValue(nMinusR, kind, trendCase, 1, 0.5);
                for (double scale : {0.05, 0.3, 0.6, 0.8, 1.0, 1.3, 1.6, 2.0, 3.0, 6.0}) {
                    const double p = JohansenPValue(nMinusR, kind, trendCase, 2, median * scale);
                    EXPECT_GE(p, 0.0);
                    EXPECT_LE(p, last);
                    last = p;
                }
            }
        }
    }
    EXPECT_FALSE(ErrorPending());
}

// The asymptotic p-values of the Danish money-demand statistics (gretl's
// denmark.gdt, LRM LRY IBO IDE) as gretl 2022c gives them by Doornik's
// gamma approximation:
//   open denmark.gdt
//   coint2 2 LRM LRY IBO IDE --nc | --rc | (none) | --crt | --ct
// (trace and maximum-eigenvalue statistics with their p-values, rank 0 to
// 3). Two approximations of one law: they agree to 0.02 (largest gap
// 0.0173).
TEST_F(ShippedJohansenTable, PValuesAgreeWithAGammaApproximation) {
    struct Row {
        int trendCase, nMinusR;
        double trace, tracePValue, maxEig, maxEigPValue;
    };
    const Row rows[] = {
        {kJohansenCaseA, 4, 32.854, 0.2274, 16.908, 0.3622},
        {kJohansenCaseA, 3, 15.946, 0.3891, 7.8803, 0.7192},
        {kJohansenCaseA, 2, 8.0661, 0.2331, 5.8356, 0.3766},
        {kJohansenCaseA, 1, 2.2305, 0.1586, 2.2305, 0.1597},
        {kJohansenCaseB, 4, 52.711, 0.0647, 33.616, 0.0079},
        {kJohansenCaseB, 3, 19.095, 0.7791, 10.147, 0.8181},
        {kJohansenCaseB, 2, 8.9477, 0.7424, 6.6598, 0.7131},
        {kJohansenCaseB, 1, 2.2878, 0.7208, 2.2878, 0.7197},
        {kJohansenCaseC, 4, 48.804, 0.0389, 31.514, 0.0120},
        {kJohansenCaseC, 3, 17.290, 0.6274, 10.145, 0.7345},
        {kJohansenCaseC, 2, 7.1449, 0.5673, 6.5889, 0.5467},
        {kJohansenCaseC, 1, 0.55602, 0.4559, 0.55602, 0.4559},
        {kJohansenCaseD, 4, 59.512, 0.1089, 32.876, 0.0366},
        {kJohansenCaseD, 3, 26.636, 0.7039, 15.882, 0.5684},
        {kJohansenCaseD, 2, 10.753, 0.8833, 8.6231, 0.7617},
        {kJohansenCaseD, 1, 2.1302, 0.9457, 2.1302, 0.9467},
        {kJohansenCaseE, 4, 58.509, 0.0234, 32.226, 0.0295},
        {kJohansenCaseE, 3, 26.283, 0.3191, 15.879, 0.4392},
        {kJohansenCaseE, 2, 10.404, 0.4500, 8.4668, 0.5590},
        {kJohansenCaseE, 1, 1.9370, 0.1640, 1.9370, 0.1640},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(testing::Message() << "case " << row.trendCase << " n-r " << row.nMinusR);
        EXPECT_NEAR(JohansenPValue(row.nMinusR, 2, row.trendCase, 2, row.trace), row.tracePValue, 0.02);
        EXPECT_NEAR(JohansenPValue(row.nMinusR, 1, row.trendCase, 2, row.maxEig), row.maxEigPValue, 0.02);
    }
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
