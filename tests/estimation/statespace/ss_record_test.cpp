// Record 49 written and read back, counts that do not fit 16 bits, and
// the translation of version 3 specifications.
#include <cstdio>
#include <memory>

#include "core/files/disk_buffer.h"
#include "core/files/object_record_access.h"
#include "core/files/record_layout.h"
#include "core/files/work_io_file.h"
#include "estimation/statespace/ss_record.h"
#include "support/scoped_home.h"
#include "workfile/file/object_factory.h"
#include "ss_fixture.h"

namespace {

// Writes state space objects as records into a workfile under a temporary home, reads the bytes
// back through ReadObject and compares the result with what was stored. RoundTrip carries most
// tests: it writes the object, loads the file into memory, may restamp the version or patch bytes,
// and rebuilds the object from the header filled in by the write. The version 3 test bypasses it
// and appends the old layout by hand, since the object is written in the present one. Errors go
// through a shared pending-error state, so a test that provokes one clears it before going on.
class SSRecordTest : public StateSpaceTest {
protected:
    void SetUp() override {
        StateSpaceTest::SetUp();
        RegisterRecordHooks();
        RegisterStateSpaceRecords();
    }
    // patch, when given, changes the file's bytes before they are read
    // (the record's prefix starts at the header's position).
    std::unique_ptr<StateSpace> RoundTrip(StateSpace& ss, int minor = -1,
                                          void (*patch)(std::vector<unsigned char>&, const RecordHeader&) = nullptr) {
        const std::string path = home_.Root() + "/ss.wf1";
        RecordHeader header;
        {
            // The inner scope finishes and destroys the writer before fopen opens the same path,
            // so the bytes read below are those of a completed file.
            workIOFile file;
            EXPECT_TRUE(file.CreateForWrite(path, 1, false));
            EXPECT_TRUE(WriteObjectRecord(&file, &ss, &header)) << ErrorCode();
            file.SetLastPage(true);
            EXPECT_TRUE(file.EndPage());
            EXPECT_TRUE(file.Finish(false));
        }
        std::vector<unsigned char> bytes;
        FILE* in = std::fopen(path.c_str(), "rb");
        for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) bytes.push_back(static_cast<unsigned char>(c));
        std::fclose(in);
        // The default of -1 keeps the version the writer stamped. Both numbers are stored low byte
        // first: minor 438 is 0x01B6, so byte 36 becomes 0xB6 and byte 37 becomes 0x01.
        if (minor >= 0) {
            // The version in the first page header: major 8 and the minor.
            bytes[34] = 8;
            bytes[35] = 0;
            bytes[36] = static_cast<unsigned char>(minor & 0xFF);
            bytes[37] = static_cast<unsigned char>(minor >> 8);
        }
        // Runs while the bytes are still owned here, because the std::move below hands them to the
        // reader. The header was filled in at write time, so a patch may overwrite bytes in place
        // but must not insert or remove them, or header.position would no longer match.
        if (patch) patch(bytes, header);
        workIOFile reading;
        EXPECT_TRUE(reading.OpenForReadFromBytes("ss.wf1", std::move(bytes)));
        std::unique_ptr<object> built(ReadObject(&reading, header, nullptr));
        // A patched file is expected to fail, so its caller checks the error code itself. Without
        // a patch, a pending error is a test failure.
        if (!patch) {
            EXPECT_FALSE(ErrorPending()) << ErrorCode();
        }
        // If ReadObject gives null or an object of another type, the cast yields null, which is
        // why tests that go on to inspect the result assert on it first.
        return std::unique_ptr<StateSpace>(dynamic_cast<StateSpace*>(built.release()));
    }

protected:
    ScopedHome home_;

private:
    // The argument is evaluated while the fixture is constructed, which gtest does before SetUp,
    // so it holds the access hook in force before the registrations there.
    ScopedHook<RegisterObjectRecordAccess, GetObjectRecordAccess> factoryHook_{GetObjectRecordAccess()};
};

TEST_F(SSRecordTest, AnEstimatedObjectComesBackWhole) {
    MakePage(100);
    AddSeries("NILE", NileData());
    auto ss = Spec("@signal NILE = SV1 + [VAR = EXP(C(1))]\r\n@state SV1 = SV1(-1) + [VAR = EXP(C(2))]\r\n"
                   "@param c(1) 9.6 c(2) 7.3\r\n");
    ss->EstimateML(nullptr);
    ASSERT_TRUE(ss->IsEstimated()) << ErrorCode();
    // Set after the estimation, so the option does not influence the estimates and is seen only by
    // the record.
    ss->options[0] = "B";
    auto back = RoundTrip(*ss);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->text, ss->text);
    EXPECT_EQ(back->signalNames, ss->signalNames);
    EXPECT_EQ(back->stateNames, ss->stateNames);
    EXPECT_EQ(back->coefficientNames, ss->coefficientNames);
    EXPECT_EQ(back->sampleText, ss->sampleText);
    EXPECT_EQ(back->options[0], "B");
    EXPECT_EQ(back->messages, ss->messages);
    // Each integer field is compared as a difference, so a failure prints how far it is off but
    // not which field it was.
    for (int value : {back->nobs - ss->nobs, back->nused - ss->nused, back->n - ss->n, back->m - ss->m,
                      back->k - ss->k, back->estimated - ss->estimated, back->ndiffuse - ss->ndiffuse})
        EXPECT_EQ(value, 0);
    EXPECT_EQ(back->estimationTime, ss->estimationTime);
    EXPECT_EQ(back->logLikelihood, ss->logLikelihood);
    // Pairs of addresses avoid copying the matrices. Values must agree exactly, not within a
    // tolerance, since storing them may not round.
    for (auto pair : {std::make_pair(&back->coefficients, &ss->coefficients),
                      std::make_pair(&back->coefficientCovariance, &ss->coefficientCovariance),
                      std::make_pair(&back->finalState, &ss->finalState),
                      std::make_pair(&back->finalStateVariance, &ss->finalStateVariance),
                      std::make_pair(&back->statistics, &ss->statistics),
                      std::make_pair(&back->residualCovariance, &ss->residualCovariance)}) {
        EXPECT_EQ(pair.first->rows, pair.second->rows);
        EXPECT_EQ(pair.first->columns, pair.second->columns);
        // The EXPECT checks on the shape do not stop the test, so the loop is bounded by both
        // sizes and cannot read past the shorter matrix.
        for (size_t i = 0; i < pair.first->values.size() && i < pair.second->values.size(); ++i) {
            const double a = pair.first->values[i], b = pair.second->values[i];
            EXPECT_TRUE(a == b || (IsMissing(a) && IsMissing(b)));
        }
    }
}

TEST_F(SSRecordTest, AnOldFileLosesEstimatesWhoseCoefficientCountChanged) {
    MakePage(100);
    AddSeries("NILE", NileData());
    auto ss = Spec("@signal NILE = SV1 + [VAR = EXP(C(1))]\r\n@state SV1 = SV1(-1) + [VAR = EXP(C(2))]\r\n"
                   "@param c(1) 9.6 c(2) 7.3\r\n");
    ss->EstimateML(nullptr);
    ASSERT_TRUE(ss->IsEstimated()) << ErrorCode();
    // The control case: k is still the 2 that the text compiles to, so the older version alone
    // does not discard the estimates.
    EXPECT_TRUE(RoundTrip(*ss, 438)->IsEstimated());
    // Stored with three coefficients, the text now compiles to two.
    ss->k = 3;
    EXPECT_FALSE(RoundTrip(*ss, 438)->IsEstimated());
    // The same mismatch of 3 against 2 is kept one minor version later, which pins the boundary
    // between 438 and 439.
    EXPECT_TRUE(RoundTrip(*ss, 439)->IsEstimated());
}

TEST_F(SSRecordTest, AMessageCountPastTheRecordIsRefused) {
    MakePage(10);
    auto ss = Spec("@signal Y = SV1 + [VAR = 1]\r\n@state SV1 = SV1(-1) + [VAR = 1]\r\n");
    // The message count is the 16-bit field at byte 86 of the prefix.
    RoundTrip(*ss, -1, [](std::vector<unsigned char>& bytes, const RecordHeader& header) {
        // Low byte first this is 0x7530, or 30000: a valid positive 16-bit count, but far more
        // messages than the record holds.
        bytes[static_cast<size_t>(header.position) + 86] = 0x30;
        bytes[static_cast<size_t>(header.position) + 87] = 0x75;
    });
    EXPECT_EQ(ErrorCode(), kErrorRecordOverrun);
    ClearError();
    RoundTrip(*ss, -1, [](std::vector<unsigned char>& bytes, const RecordHeader& header) {
        // RoundTrip writes the file anew, so byte 86 has its stored value again. A high byte of
        // 0xFF makes the count negative when read as signed 16 bits (-256 to -1), and it must be
        // refused with the same error.
        bytes[static_cast<size_t>(header.position) + 87] = 0xFF;
    });
    EXPECT_EQ(ErrorCode(), kErrorRecordOverrun);
    ClearError();
}

TEST_F(SSRecordTest, LargeCountsAreHeldNotWrapped) {
    MakePage(10);
    auto ss = Spec("@signal Y = SV1 + [VAR = 1]\r\n@state SV1 = SV1(-1) + [VAR = 1]\r\n");
    // The fields are set by hand because a page of 10 cannot yield such counts. Wrapped to 16
    // bits, 70000 would come back as 4464; instead nobs returns whole and nused stops at 32767,
    // the largest signed 16-bit value.
    ss->estimated = 1;
    ss->nobs = 70000;
    ss->nused = 70000;
    auto back = RoundTrip(*ss);
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->nobs, 70000);
    EXPECT_EQ(back->nused, 32767);
}

// A version 3 record of type 42 built field by field (its layout before
// 800022), read from a file of version 8.021.
TEST_F(SSRecordTest, AVersion3RecordIsTranslatedAndNotEstimated) {
    MakePage(10);
    const std::string path = home_.Root() + "/v3.wf1";
    const std::string text = "Y = C(1)*S1(-1)\r\n@STATE S1 = C(2)*S1(-2)\r\n";
    RecordHeader header;
    {
        workIOFile file;
        ASSERT_TRUE(file.CreateForWrite(path, 1, false));
        // The terms follow the order of the appends below and add up to 418 bytes: 18 for each
        // string record or record reference, 4 for each int, 2 for each short. Adding or dropping
        // a field means changing the sum too.
        const int capacity = 3 * 18 + 4 * 18 + 2 + 4 + 2 + 2 + 4 + 4 + 2 + 2 + 2 + 2 + 18 + 3 * 18 + 2 + 2 * 18 + 4 +
                             4 * 18 + 2 + 3 * 18 + 2 + 18 + 4;
        diskBuffer record(&file, 42, capacity);
        record.AppendStringRecord("C(1) ");
        record.AppendStringRecord("Y S1 ");
        record.AppendStringRecord("1 10");
        for (int i = 0; i < 4; ++i) record.AppendRecordRef(RecordHeader());
        // Comes back as textWord, checked at the end.
        record.AppendShort(7);
        // The stored length is 42 and leaves out the terminating zero, while the bulk data flushed
        // below is 43 bytes with it.
        record.AppendInt(static_cast<int32_t>(text.size()));
        record.AppendShort(1);
        record.AppendShort(2);
        record.AppendInt(12345);
        record.AppendInt(10);
        record.AppendShort(0);
        record.AppendShort(1);
        record.AppendShort(3);
        record.AppendShort(3);
        record.AppendStringRecord("an information line");
        for (const char* option : {"B", "M=50", "C=1e-5"}) record.AppendStringRecord(option);
        record.AppendShort(0);
        record.AppendRecordRef(RecordHeader());
        record.AppendRecordRef(RecordHeader());
        record.AppendShort(0);
        record.AppendShort(0);
        for (int i = 0; i < 4; ++i) record.AppendRecordRef(RecordHeader());
        record.AppendShort(1);
        for (int i = 0; i < 3; ++i) record.AppendStringRecord("");
        record.AppendShort(0);
        record.AppendStringRecord("C(1) C(2) ");
        record.AppendShort(0);
        record.AppendShort(0);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        std::string bulk = text;
        bulk.push_back('\0');
        // Flush fills in the header that ReadObject needs later to find the record.
        record.Flush(&header, bulk.data(), static_cast<int64_t>(bulk.size()));
        file.SetLastPage(true);
        ASSERT_TRUE(file.EndPage());
        ASSERT_TRUE(file.Finish(false));
    }
    std::vector<unsigned char> bytes;
    FILE* in = std::fopen(path.c_str(), "rb");
    for (int c = std::fgetc(in); c != EOF; c = std::fgetc(in)) bytes.push_back(static_cast<unsigned char>(c));
    std::fclose(in);
    bytes[34] = 8;
    bytes[35] = 0;
    // Minor 21 is the last one before the layout changed at 22, so the reader must take the old
    // path.
    bytes[36] = 21;
    bytes[37] = 0;
    workIOFile reading;
    ASSERT_TRUE(reading.OpenForReadFromBytes("v3.wf1", std::move(bytes)));
    std::unique_ptr<object> built(ReadObject(&reading, header, nullptr));
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().detail.c_str();
    auto* ss = dynamic_cast<StateSpace*>(built.get());
    ASSERT_NE(ss, nullptr);
    EXPECT_FALSE(ss->IsEstimated());
    // Only shows that the reader runs the text through the translator; the exact wording is pinned
    // in SSVersion3Test.
    EXPECT_EQ(ss->text, TranslateVersion3Spec(text));
    EXPECT_EQ(ss->sampleText, "1 10");
    EXPECT_EQ(ss->options[0], "B");
    EXPECT_EQ(ss->options[2], "C=1e-5");
    EXPECT_EQ(ss->textWord, 7);
}

TEST(SSVersion3Test, TranslatesLagsIdentitiesAndRandomCoefficients) {
    const std::string translated = TranslateVersion3Spec("Y = C(1)*S1(-1)\r\n@STATE S1 = C(2)*S1(-2)\r\n");
    // S1_L1 stands for S1(-1), so S1(-1) becomes S1_L1 and S1(-2) becomes S1_L1(-1). The text uses
    // coefficients up to C(2), so the added variances take C(3) and C(4).
    EXPECT_EQ(translated,
              "\r\n' automatically translated state space specification\r\n"
              "Y = C(1)*S1_L1 + [var=exp(C(3))]\r\n"
              "@STATE S1 = C(2)*S1_L1(-1) + [var=exp(C(4))]\r\n"
              "\r\n' automatically generated state lag transformations\r\n"
              "@STATE S1_L1 = S1(-1)\r\n"
              "\r\n' original version 3 state space object\r\n"
              "' Y = C(1)*S1(-1)\r\n' @STATE S1 = C(2)*S1(-2)\r\n");
    // A random coefficient becomes a random walk state. The line ends in the searched strings
    // prove that neither it nor the identity gets a variance term.
    const std::string rcoef = TranslateVersion3Spec("@RCOEF B\r\n@IDENTITY Z = X + Y\r\n");
    EXPECT_NE(rcoef.find("\r\n@STATE B = B(-1)\r\n"), std::string::npos) << rcoef;
    EXPECT_NE(rcoef.find("\r\nZ = X + Y\r\n"), std::string::npos) << rcoef;
    // Names are renamed whole: S1(-1) inside XS1(-1) stays.
    const std::string whole = TranslateVersion3Spec("Y = S1(-1) + XS1(-1)\r\n@STATE S1 = S1(-1)\r\n");
    // With no coefficients in the text, numbering of the added variances starts at C(1).
    EXPECT_NE(whole.find("Y = S1_L1 + XS1(-1) + [var=exp(C(1))]"), std::string::npos) << whole;
}

}  // namespace
