// The system record (types 37 and 108): a new and an estimated system
// written and read back, the prefix size, 16-bit counts past 32,767, the
// refusal of damaged counts, and copies that own their results.
#include <cmath>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "core/files/object_record_access.h"
#include "core/files/record_layout.h"
#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "estimation/system/system.h"
#include "estimation/system/system_handler.h"
#include "estimation/system/system_record.h"
#include "estimation/var/var_fixture.h"
#include "support/object_record_bytes.h"
#include "support/scoped_home.h"
#include "workfile/file/object_factory.h"

namespace {

class SystemRecordTest : public VarTest {
protected:
    void SetUp() override {
        VarTest::SetUp();
        RegisterRecordHooks();
        RegisterSystemRecords();
    }
    std::vector<unsigned char> Written(System& system, RecordHeader* header) {
        return WrittenRecordBytes(system, header, home_.Root() + "/system.wf1");
    }
    static std::unique_ptr<System> Read(std::vector<unsigned char> bytes, const RecordHeader& header) {
        return ReadRecordBytes<System>(std::move(bytes), header, "system.wf1");
    }
    // Two equations of the macro growth rates, estimated by SUR.
    static std::unique_ptr<System> Estimated() {
        auto system = std::make_unique<System>(1, nullptr);
        system->AppendLineChars("y1 = c(1) + c(2)*y2(-1)");
        system->AppendLineChars("y2 = c(3) + c(4)*y1(-1) + c(5)*y3(-1)");
        OptionList options;
        system->EstimateByProc(kSystemSUR, &options);
        return system;
    }

private:
    ScopedHome home_;
    ScopedHook<RegisterObjectRecordAccess, GetObjectRecordAccess> factoryHook_{GetObjectRecordAccess()};
};

TEST_F(SystemRecordTest, ANewSystemKeepsItsDefaults) {
    System system(1, nullptr);
    RecordHeader header;
    auto after = Read(Written(system, &header), header);
    ASSERT_NE(after, nullptr) << ErrorCode();
    EXPECT_EQ(header.type, 37);
    EXPECT_EQ(header.PrefixLength(), SystemPrefixBytes(0, false));
    EXPECT_EQ(after->methodCode, kSystemLS);
    EXPECT_EQ(std::string(after->Text() ? after->Text() : ""), "");
    EXPECT_FALSE(after->IsEstimated());
    EXPECT_EQ(after->fixedBandwidth, -1);
    EXPECT_EQ(after->results.instrumentCount, 1);
    EXPECT_EQ(after->momentColumns, 1);
    EXPECT_TRUE(IsNA(after->results.jStatistic));
    EXPECT_TRUE(IsNA(after->results.logLikelihood));
}

TEST_F(SystemRecordTest, AnEstimatedSystemComesBackWhole) {
    auto system = Estimated();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_TRUE(system->IsEstimated());
    RecordHeader header;
    auto after = Read(Written(*system, &header), header);
    ASSERT_NE(after, nullptr) << ErrorCode();
    const int notes = static_cast<int>(system->results.notes.size());
    EXPECT_EQ(header.PrefixLength(), 18 * (28 + notes) + 70);
    EXPECT_STREQ(after->Text(), system->Text());
    EXPECT_EQ(after->methodCode, kSystemSUR);
    EXPECT_EQ(after->results.coefNames, system->results.coefNames);
    EXPECT_EQ(after->results.coefValues, system->results.coefValues);
    EXPECT_EQ(after->results.coefCovariance, system->results.coefCovariance);
    EXPECT_EQ(after->results.residCovariance, system->results.residCovariance);
    EXPECT_EQ(after->results.notes, system->results.notes);
    EXPECT_EQ(after->results.totalObs, system->results.totalObs);
    EXPECT_EQ(after->results.includedObs, system->results.includedObs);
    ASSERT_EQ(after->results.equationStats.size(), system->results.equationStats.size());
    for (size_t i = 0; i < after->results.equationStats.size(); ++i) {
        const double a = after->results.equationStats[i], b = system->results.equationStats[i];
        EXPECT_TRUE((IsNA(a) && IsNA(b)) || a == b) << i;
    }
    EXPECT_EQ(after->results.specTextCopy, system->results.specTextCopy);
}

// What files of older versions lack comes back as the defaults: the GMM
// settings before 800002 (bandwidth and J 0, not NA), the log likelihood
// before 800006 (NA), the included observations and balanced flag before
// 800020 (-1 and 0); from 800500 to 800550 the Durbin-Watson statistic
// was stored in column 11 and moves to column 10. The bytes are those of
// a current record with the version patched, so only the fields the gates
// default are compared.
TEST_F(SystemRecordTest, TheVersionGatesDefaultWhatOlderFilesLack) {
    auto system = Estimated();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // A J and a log likelihood to see them defaulted.
    system->results.jStatistic = 2.5;
    system->results.logLikelihood = -10;
    system->results.equationStats[kStatFProbability] = 1.75;
    RecordHeader header;
    const std::vector<unsigned char> bytes = Written(*system, &header);
    const struct {
        int minor;
        bool gmmDefaults, logLikelihoodNA, includedUnknown, statsMoved;
    } cases[] = {
        {1, true, true, true, false},      {5, false, true, true, false},    {19, false, false, true, false},
        {20, false, false, false, false},  {500, false, false, false, true}, {550, false, false, false, true},
        {551, false, false, false, false},
    };
    for (const auto& c : cases) {
        std::vector<unsigned char> patched = bytes;
        PutLE16(&patched[34], 8);
        PutLE16(&patched[36], c.minor);
        auto after = Read(patched, header);
        ASSERT_NE(after, nullptr) << c.minor << " " << ErrorCode();
        if (c.gmmDefaults) {
            EXPECT_EQ(after->results.bandwidth, 0.0);
            EXPECT_EQ(after->results.jStatistic, 0.0);
            EXPECT_EQ(after->fixedBandwidth, -1);
        } else {
            EXPECT_EQ(after->results.jStatistic, 2.5) << c.minor;
        }
        if (!c.gmmDefaults) {
            EXPECT_EQ(IsNA(after->results.logLikelihood), c.logLikelihoodNA) << c.minor;
        }
        if (c.includedUnknown) {
            EXPECT_EQ(after->results.includedObs, -1) << c.minor;
            EXPECT_EQ(after->results.balanced, 0) << c.minor;
        } else {
            EXPECT_EQ(after->results.includedObs, system->results.includedObs) << c.minor;
        }
        const double dw = after->results.Stat(0, kStatDurbinWatson), probability = after->results.Stat(0, kStatFProbability);
        if (c.statsMoved) {
            EXPECT_EQ(dw, 1.75) << c.minor;
            EXPECT_TRUE(IsNA(probability)) << c.minor;
        } else {
            EXPECT_EQ(dw, system->results.Stat(0, kStatDurbinWatson)) << c.minor;
            EXPECT_EQ(probability, 1.75) << c.minor;
        }
    }
}

TEST_F(SystemRecordTest, ThreeNotesGiveA628BytePrefix) { EXPECT_EQ(SystemPrefixBytes(3, false), 628); }

TEST_F(SystemRecordTest, CountsPastThe16BitSignedRangeReadBackWhole) {
    struct Case {
        int written, read;
    } cases[] = {{40000, 40000}, {65534, 65534}, {-1, -1}, {70000, -1}};
    for (const Case& c : cases) {
        System system(1, nullptr);
        system.results.includedObs = c.written;
        RecordHeader header;
        auto after = Read(Written(system, &header), header);
        ASSERT_NE(after, nullptr);
        EXPECT_EQ(after->results.includedObs, c.read) << c.written;
    }
}

TEST_F(SystemRecordTest, NoteAndOptionCountsBeyondTheirSlotsAreRefused) {
    System system(1, nullptr);
    RecordHeader header;
    std::vector<unsigned char> bytes = Written(system, &header);
    // The note count sits at offset 150 of the prefix, the option count at
    // 152.
    for (int offset : {150, 152}) {
        std::vector<unsigned char> damaged = bytes;
        damaged[static_cast<size_t>(header.position + offset)] = 21;
        auto after = Read(damaged, header);
        EXPECT_EQ(after, nullptr);
        EXPECT_EQ(ErrorCode(), kErrorRecordOverrun) << offset;
        ClearError();
    }
}

TEST_F(SystemRecordTest, ACopyOwnsItsResults) {
    auto source = Estimated();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<System> copy(source->Duplicate());
    const std::vector<double> covariance = source->results.coefCovariance;
    source.reset();
    EXPECT_EQ(copy->results.coefCovariance, covariance);
    OptionList options;
    copy->EstimateByProc(kSystemLS, &options);
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_TRUE(copy->IsEstimated());
}

TEST_F(SystemRecordTest, AFailedEstimationKeepsThePreviousResults) {
    auto system = Estimated();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const std::vector<double> before = system->results.coefValues;
    OptionList options;
    options.Add("E");
    system->EstimateByProc(kSystemSUR, &options);
    EXPECT_EQ(ErrorCode(), kErrorGmmOnlyIteration);
    ClearError();
    EXPECT_TRUE(system->IsEstimated());
    EXPECT_EQ(system->results.coefValues, before);
    EXPECT_EQ(system->methodCode, kSystemSUR);
}

TEST_F(SystemRecordTest, AResidualCovarianceThatIsNotPositiveDefiniteIsError15) {
    // Two equations with the same residuals make a singular covariance.
    System system(1, nullptr);
    system.AppendLineChars("y1 = c(1) + c(2)*y2(-1)");
    system.AppendLineChars("y1 = c(3) + c(4)*y2(-1)");
    OptionList options;
    system.EstimateByProc(kSystemSUR, &options);
    EXPECT_EQ(ErrorCode(), kErrorNearSingular);
    ClearError();
    EXPECT_FALSE(system.IsEstimated());
}

// What a model reads of an estimated system: each equation with the
// estimates in place of its coefficients, then an empty line; refused
// before an estimation.
TEST_F(SystemRecordTest, TheSpecificationTextCarriesTheEstimates) {
    System fresh(1, nullptr);
    fresh.AppendLineChars("y1 = c(1) + c(2)*y2(-1)");
    EXPECT_EQ(fresh.GetSpecificationText(), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorObjectEstimatesNotValid);
    ClearError();
    auto system = Estimated();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<vstring> text(system->GetSpecificationText());
    ASSERT_NE(text, nullptr);
    const std::string shown = text->c_str();
    EXPECT_EQ(shown.find("C("), std::string::npos) << shown;
    EXPECT_EQ(shown.rfind("Y1 = ", 0), 0u) << shown;
    EXPECT_NE(shown.find("\r\n\r\nY2 = "), std::string::npos) << shown;
    EXPECT_NE(shown.find("*Y3(-1)"), std::string::npos) << shown;
}

TEST_F(SystemRecordTest, OptionsMatchWholeKeys) {
    // COEF= never reads as the convergence C=, BACKCAST= never as the
    // bandwidth B=; the bandwidth stays the Newey-West rule.
    auto system = std::make_unique<System>(1, nullptr);
    system->AppendLineChars("y1 = c(1) + c(2)*y2(-1) @ y2(-1) y3(-1)");
    OptionList options;
    options.Add("COEF=0.5");
    options.Add("BACKCAST=7");
    system->EstimateByProc(kSystemGMM, &options);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(system->fixedBandwidth, -1);
    EXPECT_EQ(system->bandwidthMethod, 0);
}

// The kernels: T = 100 gives the Newey-West bandwidth 4, and the Bartlett
// lags of B = floor(4) + 1 = 5 weigh 1 - j/5; the quadratic spectral
// weights (25 / (12 pi^2 x^2)) (sin(6 pi x / 5) / (6 pi x / 5) - cos(6 pi x
// / 5)) at x = j / 2, from Andrews (1991), in R:
//   qs <- function(x) { a <- 6*pi*x/5; 25/(12*pi^2*x^2)*(sin(a)/a - cos(a)) }
//   sprintf("%.17g", qs(c(1, 2, 3) / 2))
TEST(SystemKernelTest, BandwidthAndWeights) {
    EXPECT_DOUBLE_EQ(SysHandler::NeweyWestBandwidth(100), 4.0);
    const struct {
        int lag;
        double bandwidth;
        bool quadratic;
        double weight;
    } cases[] = {
        {1, 5, false, 0.8}, {2, 5, false, 0.6}, {4, 5, false, 0.2}, {5, 5, false, 0.0}, {1, 1, false, 0.0},
        {1, 2, true, 0.68693073006405947},   // qs(0.5)
        {2, 2, true, 0.13786058167459359},   // qs(1)
        {3, 2, true, -0.085650197184126906}, // qs(1.5)
    };
    for (const auto& c : cases)
        EXPECT_NEAR(SysHandler::KernelWeight(c.lag, c.bandwidth, c.quadratic), c.weight, 1e-12)
            << c.lag << " " << c.bandwidth;
}

}  // namespace
