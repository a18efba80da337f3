// The VAR record (type 36): written and read back whole, read from a file
// older than 800430 (no tail, (X'X)^-1 rebuilt on demand), and its prefix
// field by field.
#include <cmath>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/files/object_record_access.h"
#include "core/files/record_layout.h"
#include "core/files/work_io_file.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/svar_results.h"
#include "output/table/table.h"
#include "estimation/var/var_record.h"
#include "support/object_record_bytes.h"
#include "support/scoped_home.h"
#include "workfile/file/object_factory.h"
#include "var_fixture.h"

namespace {

// Writes estimated VARs into the bytes of a workfile, reads them back and compares the two
// objects, or changes bytes in between to imitate older and damaged files. SetUp registers the
// record hooks and the VAR records before a test body runs. Written fills in the record header
// that Read needs to find the record, so bytes and header have to come from the same write. The
// tests look at the VAR's own fields, at the records nested in it and at the raw prefix.
class VarRecordTest : public VarTest {
protected:
    void SetUp() override {
        VarTest::SetUp();
        RegisterRecordHooks();
        RegisterVarRecords();
    }
    // The bytes of a file holding the VAR's record, and the record's header.
    std::vector<unsigned char> Written(VAR& var, RecordHeader* header) {
        return WrittenRecordBytes(var, header, home_.Root() + "/var.wf1");
    }
    // The bytes are taken by value, so a caller that passes a named vector keeps its copy. A
    // pending error fails the test even when an object comes back; the pointer can still be null,
    // which callers assert before using it.
    static std::unique_ptr<VAR> Read(std::vector<unsigned char> bytes, const RecordHeader& header) {
        std::unique_ptr<VAR> read = ReadRecordBytes<VAR>(std::move(bytes), header, "var.wf1");
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        return read;
    }

private:
    ScopedHome home_;
    // The initialiser runs while the fixture is being constructed, so it picks up the access
    // registered before SetUp makes its own registrations.
    ScopedHook<RegisterObjectRecordAccess, GetObjectRecordAccess> factoryHook_{GetObjectRecordAccess()};
};

TEST_F(VarRecordTest, AnEstimatedVarComesBackWhole) {
    // The lag pairs 1 2 and 4 4 give lags 1, 2 and 4. The count is then 3 and the maximum 4, so a
    // record that mixed up the two fields would be noticed.
    auto var = Estimated("1 2 4 4 y1 y2 @ c y3");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    var->AppendText("B(1,1) = 1", "COINT");
    RecordHeader header;
    auto after = Read(Written(*var, &header), header);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->endogenousText, var->endogenousText);
    EXPECT_EQ(after->exogenousText, "c y3");
    EXPECT_EQ(after->lagText, "1 2 4 4");
    EXPECT_EQ(after->regressorNames, var->regressorNames);
    EXPECT_EQ(after->estimated, 1);
    EXPECT_EQ(after->nobs, var->nobs);
    EXPECT_EQ(after->stamp, var->stamp);
    EXPECT_EQ(after->totalLagCount, 3);
    EXPECT_EQ(after->maximumLag, 4);
    EXPECT_EQ(after->sampleLines[0], var->sampleLines[0]);
    // The values are compared exactly, without a tolerance: storing a double and loading it again
    // must not change it.
    for (auto member : {&VAR::coefficients, &VAR::standardErrors, &VAR::equationSums, &VAR::residualCovariance,
                        &VAR::inverseCrossProducts}) {
        EXPECT_EQ(((*after).*member).rows, ((*var).*member).rows);
        EXPECT_EQ(((*after).*member).values, ((*var).*member).values);
    }
    ASSERT_TRUE(after->cointegrationRestrictions);
    // AppendText ended the line with a carriage return and newline, and the record has to keep
    // both.
    EXPECT_EQ(*after->cointegrationRestrictions, "B(1,1) = 1\r\n");
}

TEST_F(VarRecordTest, ARestrictedVecComesBackWithItsSettingsAndStillShowsItsRelations) {
    auto var = std::make_unique<VAR>();
    // The restriction text has to be in the VAR before EstimateByProc runs, since the RESTRICT
    // option only asks for it to be applied.
    var->AppendText("B(1,1) = 1, B(1,2) = -1", "COINT");
    OptionList options;
    for (const char* option : {"RESTRICT", "MAXITER=77", "CVG=1e-9"}) options.Add(option);
    var->EstimateByProc(1, "1 1 y1 y2 y3", &options);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    RecordHeader header;
    auto after = Read(Written(*var, &header), header);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->type, 1);
    EXPECT_EQ(after->estimated, 1);
    EXPECT_EQ(after->imposeRestrictions, 1);
    EXPECT_EQ(after->restrictionIterations, 77);
    EXPECT_EQ(after->restrictionConvergence, 1e-9);
    for (auto member : {&VAR::cointegratingVectors, &VAR::cointegratingErrors, &VAR::adjustment,
                        &VAR::adjustmentErrors}) {
        EXPECT_EQ(((*after).*member).rows, ((*var).*member).rows);
        EXPECT_EQ(((*after).*member).values, ((*var).*member).values);
    }
    // The likelihood and the test results live in the nested specification, not in the VAR's own
    // fields, so they are compared separately from the matrices.
    ASSERT_TRUE(after->cointegrationSpec);
    EXPECT_EQ(after->cointegrationSpec->lrDegrees, var->cointegrationSpec->lrDegrees);
    EXPECT_EQ(after->cointegrationSpec->lrStatistic, var->cointegrationSpec->lrStatistic);
    EXPECT_EQ(after->cointegrationSpec->vecLogLikelihood, var->cointegrationSpec->vecLogLikelihood);
    // The relations are read over the page again: the same residuals.
    std::vector<std::vector<double>> before, back;
    std::vector<int> rows, rowsBack;
    ASSERT_TRUE(var->MakeCointegrationSeries(&before, &rows));
    ASSERT_TRUE(after->MakeCointegrationSeries(&back, &rowsBack));
    EXPECT_EQ(rowsBack, rows);
    EXPECT_EQ(back, before);
    std::unique_ptr<Table> table(after->MakeOutputTable());
    EXPECT_NE(table, nullptr) << ErrorCode();
}

TEST_F(VarRecordTest, AFileBefore800430ReadsWithoutItsTail) {
    auto var = Estimated("1 2 y1 y2 y3 @ c");
    ASSERT_FALSE(ErrorPending());
    RecordHeader header;
    std::vector<unsigned char> bytes = Written(*var, &header);
    // The version in the first page header: major 8, minor 429.
    PutLE16(&bytes[34], 8);
    PutLE16(&bytes[36], 429);
    // Only the version was patched; the tail is still in the bytes and the header still describes
    // the full record. Whatever is absent below was therefore left out because of the version
    // alone.
    auto after = Read(bytes, header);
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->estimated, 1);
    EXPECT_EQ(after->totalLagCount, 2);
    EXPECT_EQ(after->maximumLag, 2);
    EXPECT_FALSE(after->inverseCrossProducts.Present());
    EXPECT_FALSE(after->cointegrationRestrictions);
    // The inverse is rebuilt from the page's data when it is first needed.
    const std::vector<double> rebuilt = after->EquationCoefficientCovariance(1);
    const std::vector<double> original = var->EquationCoefficientCovariance(1);
    ASSERT_EQ(rebuilt.size(), original.size());
    // The rebuilt inverse goes through the arithmetic again, so only rounding may separate the
    // two. The bound is relative, with 1e-15 added so that an element near zero does not demand an
    // exact match.
    for (size_t i = 0; i < rebuilt.size(); ++i) EXPECT_NEAR(rebuilt[i], original[i], 1e-12 * std::fabs(original[i]) + 1e-15);
    // Asking for one equation's covariance leaves the rebuilt inverse stored in the VAR, although
    // the method looks like a plain query.
    EXPECT_TRUE(after->inverseCrossProducts.Present());
    // Equations count from 0, so 3 is one past the last of the three: the result is empty and
    // error 998 is raised.
    EXPECT_TRUE(after->EquationCoefficientCovariance(3).empty());
    EXPECT_EQ(ErrorCode(), 998);
    ClearError();
}

// Prefix of 558 bytes: ten text references, six object references, five
// text references, then eleven 16-bit fields from 378 (neq at 396,
// estimated at 398), nobs at 400, and the tail's references from 408.
TEST_F(VarRecordTest, ThePrefixLayout) {
    auto var = Estimated("1 2 y1 y2 y3 @ c");
    ASSERT_FALSE(ErrorPending());
    RecordHeader header;
    std::vector<unsigned char> bytes = Written(*var, &header);
    EXPECT_EQ(header.type, 36);
    EXPECT_EQ(header.PrefixLength(), 558);
    workIOFile reading;
    ASSERT_TRUE(reading.OpenForReadFromBytes("var.wf1", bytes));
    std::vector<unsigned char> prefix;
    ASSERT_TRUE(LoadRecordBytes(&reading, header, 0, header.PrefixLength(), &prefix));
    // A reference is itself an 18-byte record header inside the prefix, so text n starts at n *
    // 18. The lambda follows it into the file, which is why reading has to stay open while it is
    // used.
    const auto text = [&](int offset) { return ReadStringRecordText(&reading, GetRecordHeader(&prefix[offset])); };
    EXPECT_EQ(text(0), "y1 y2 y3");
    EXPECT_EQ(text(3 * 18), "1 2");
    // Names run variable by variable, with all lags of one variable before the next, and the
    // constant comes last. The coefficient columns are labelled in this order.
    EXPECT_EQ(text(8 * 18), "Y1(-1) Y1(-2) Y2(-1) Y2(-2) Y3(-1) Y3(-2) C");
    EXPECT_EQ(GetRecordHeader(&prefix[10 * 18]).type, 13);  // the coefficients
    EXPECT_EQ(GetRecordHeader(&prefix[13 * 18]).type, 15);  // the residual covariance
    EXPECT_EQ(text(16 * 18), "Sample (adjusted): 3 202");
    // The 21 references before the 16-bit fields take 21 * 18 = 378 bytes. Offset 392 holds the
    // number of coefficients per equation: 3 variables * 2 lags + 1 constant = 7.
    EXPECT_EQ(GetLE16(&prefix[378 + 14]), 7);
    EXPECT_EQ(GetLE16(&prefix[396]), 3);
    EXPECT_EQ(GetLE16(&prefix[398]), 1);
    // Two lags use up the first two of the 202 observations, leaving rows 3 to 202, which is 200.
    EXPECT_EQ(GetLE32(&prefix[400]), 200);
    EXPECT_EQ(GetRecordHeader(&prefix[408 + 7 * 18]).type, 15);  // (X'X)^-1
    EXPECT_EQ(GetLE16(&prefix[552]), 2);
    EXPECT_EQ(GetLE16(&prefix[554]), 2);
    EXPECT_EQ(GetLE16(&prefix[556]), 12);
}

// A size of the prefix that disagrees with the matrices the record holds
// is refused as damaged: the output view indexes the matrices by these
// sizes and walks the sample lines by their count.
TEST_F(VarRecordTest, ASizeThatDisagreesWithTheStoredResultsIsDamaged) {
    // Each case changes a single size in an otherwise valid record. A size that is too small is
    // refused as well as one that is too large, as the case with 2 equations instead of 3 shows.
    const struct {
        const char* what;
        const char* arguments;
        int kind;
        int offset;
        unsigned char value;
    } cases[] = {
        {"more equations than the matrices hold", "1 2 y1 y2 y3 @ c", 0, 396, 9},
        {"fewer equations than the matrices hold", "1 2 y1 y2 y3 @ c", 0, 396, 2},
        {"more coefficients than the matrices hold", "1 2 y1 y2 y3 @ c", 0, 392, 70},
        {"more sample lines than the record has", "1 2 y1 y2 y3 @ c", 0, 394, 60},
        {"a VEC's rank above its equation count", "1 1 y1 y2 y3", 1, 380, 4},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto var = std::make_unique<VAR>();
        OptionList none;
        var->EstimateByProc(c.kind, c.arguments, &none);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        RecordHeader header;
        std::vector<unsigned char> bytes = Written(*var, &header);
        ASSERT_LT(static_cast<size_t>(header.position + c.offset), bytes.size());
        // The prefix starts at header.position. The sizes are little-endian 16-bit fields, so
        // replacing the low byte of a small one sets the whole value: 3 equations are stored as 03
        // 00, and writing 9 makes them 09 00.
        bytes[static_cast<size_t>(header.position + c.offset)] = c.value;
        // ReadRecordBytes is called directly because Read treats a pending error as a test
        // failure, and here the error is the expected result.
        EXPECT_EQ(ReadRecordBytes<VAR>(bytes, header, "var.wf1"), nullptr);
        EXPECT_EQ(ErrorCode(), kErrorRecordOverrun);
        // Without this the next case would stop at its own check for a pending error after
        // estimation.
        ClearError();
    }
}

// Record 52 inside record 36: every field of the structural results comes
// back, and the VAR read back gives structural impulses at once.
TEST_F(VarRecordTest, StructuralResultsComeBackWhole) {
    auto var = Estimated("1 2 y1 y2 y3 @ c");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // The restrictions use five coefficients, while the residual covariance of three equations has
    // 3 * 4 / 2 = 6 distinct elements. That leaves the 6 - 5 = 1 overidentifying degree of freedom
    // expected further down.
    for (const char* line : {"@e1 = c(1)*@u1", "@e2 = c(2)*@e1 + c(3)*@u2", "@e3 = c(4)*@e2 + c(5)*@u3"})
        var->AppendText(line, "SVAR");
    OptionList options;
    for (const char* option : {"RTYPE=TEXT", "M=321", "C=1e-7", "F0=0.2"}) options.Add(option);
    ASSERT_TRUE(var->EstimateSVAR(&options)) << ErrorCode();
    RecordHeader header;
    auto after = Read(Written(*var, &header), header);
    ASSERT_NE(after, nullptr);
    ASSERT_TRUE(after->structuralResults);
    // This reference points into the VAR's own results and dangles once structuralResults is reset
    // near the end of the test, so comparisons that use it have to stay above that point.
    const SVARresults& r = *var->structuralResults;
    const SVARresults& back = *after->structuralResults;
    // The back pointer has to name the VAR that was read, not the one that was written, which is a
    // different object with its own lifetime.
    EXPECT_EQ(back.owner, after.get());
    EXPECT_EQ(back.coefficientNames, r.coefficientNames);
    EXPECT_EQ(back.aCellTexts, r.aCellTexts);
    EXPECT_EQ(back.bCellTexts, r.bCellTexts);
    EXPECT_EQ(back.estimates, r.estimates);
    for (auto member : {&SVARresults::aMatrix, &SVARresults::bMatrix, &SVARresults::coefCovariance,
                        &SVARresults::abCovariance, &SVARresults::scoreWork, &SVARresults::factorMatrix}) {
        EXPECT_EQ((back.*member).rows, (r.*member).rows);
        EXPECT_EQ((back.*member).values, (r.*member).values);
    }
    EXPECT_EQ(back.logLikelihood, r.logLikelihood);
    EXPECT_EQ(back.lrStatistic, r.lrStatistic);
    EXPECT_EQ(back.convergence, 1e-7);
    EXPECT_EQ(back.maxIterations, 321);
    EXPECT_EQ(back.status, r.status);
    EXPECT_EQ(back.restrictionType, kSvarShortRunText);
    EXPECT_EQ(back.iterations, r.iterations);
    EXPECT_EQ(back.overidDF, 1);
    ASSERT_TRUE(after->structuralRestrictions);
    EXPECT_EQ(*after->structuralRestrictions, *var->structuralRestrictions);
    // Without structural results the slot is empty and reads back as none.
    var->structuralResults.reset();
    // The second write fills the header anew; the one from the first write belongs to other bytes.
    auto none = Read(Written(*var, &header), header);
    ASSERT_NE(none, nullptr);
    EXPECT_FALSE(none->structuralResults);
}

// Record 50 keeps every field but the exogenous list and the save name;
// the VEC results survive as they were.
TEST_F(VarRecordTest, CointegrationSettingsComeBackWithoutExogenousOrSaveName) {
    auto var = Estimated("1 1 y1 y2 @ c");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // The specification is filled in by hand on a plain VAR, so the values need not make sense
    // together; only their passage through the record is tested.
    var->cointegrationSpec = std::make_unique<JohansenSpec>();
    JohansenSpec& spec = *var->cointegrationSpec;
    spec.trendCase = 4;
    spec.lagText = "1 4";
    spec.rank = 2;
    spec.restrictFlag = 1;
    // This is the largest value a signed 16-bit field can hold.
    spec.iterationLimit = 32767;
    spec.convergence = 1e-7;
    // Both texts are given content before the write, since the empty strings expected below would
    // otherwise prove nothing about what the record drops.
    spec.exogenousText = "Y3";
    spec.saveName = "JRES";
    // A negative value shows that the field is read back with its sign.
    spec.identified = -5;
    spec.lrStatistic = 2.5;
    RecordHeader header;
    auto after = Read(Written(*var, &header), header);
    ASSERT_NE(after, nullptr);
    ASSERT_TRUE(after->cointegrationSpec);
    const JohansenSpec& back = *after->cointegrationSpec;
    EXPECT_EQ(back.trendCase, 4);
    EXPECT_EQ(back.lagText, "1 4");
    EXPECT_EQ(back.rank, 2);
    EXPECT_EQ(back.restrictFlag, 1);
    EXPECT_EQ(back.iterationLimit, 32767);
    EXPECT_EQ(back.convergence, 1e-7);
    EXPECT_EQ(back.exogenousText, "");
    EXPECT_EQ(back.saveName, "");
    EXPECT_EQ(back.identified, -5);
    // Neither lrDegrees nor vecLogLikelihood was set above, so -1 and NA are what an untouched
    // specification reads back with.
    EXPECT_EQ(back.lrDegrees, -1);
    EXPECT_EQ(back.lrStatistic, 2.5);
    EXPECT_TRUE(IsNA(back.vecLogLikelihood));
}

}  // namespace
