// Equations saved in a workfile file and opened again: the results, texts
// and output table come back; an unestimated equation comes back as an
// unestimated least-squares equation.
#include <string>

#include "core/files/object_record_access.h"
#include "core/files/work_io_file.h"
#include "core/text/vstring.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/equation_record.h"
#include "support/scoped_home.h"
#include "workfile/file/object_factory.h"
#include "workfile/file/workfile_save.h"
#include "../equation_fixture.h"

namespace {

class EquationRecordTest : public EquationTest {
protected:
    void SetUp() override {
        EquationTest::SetUp();
        RegisterRecordHooks();
        RegisterEquationRecords();
        setenv("TZ", "UTC", 1);
    }
    std::string PathOf(const char* name) const { return home_.Root() + "/" + name; }

    // A named equation of the page, estimated as asked.
    static Equation* Estimated(const char* name, int fine, const char* spec, const char* option,
                               const char* instruments) {
        auto* eq = new Equation;
        eq->Rename(name, 1, 1);
        EquationOptions options;
        if (option) options.items[0] = option;
        const std::string text(spec), sampleText("1 40"), inst(instruments ? instruments : "");
        eq->SetSpecAndEstimate(fine, text, &options, instruments ? &inst : nullptr, &sampleText);
        return eq;
    }

    // Saves the current workbook, closes it and opens the file again: the
    // equation of the name in the opened page (null when missing).
    Equation* SaveAndReopen(const char* name) {
        const std::string path = PathOf("eq.wf1");
        EXPECT_TRUE(SaveWorkfile(GetCurrentWorkbook(), path, nullptr, false)) << ErrorCode();
        delete GetCurrentWorkbook();
        SetCurrentWorkfile(nullptr);
        workbook* opened = OpenWorkfile(path);
        EXPECT_NE(opened, nullptr) << ErrorCode() << " " << CurrentError().detail.c_str();
        if (!opened) return nullptr;
        return dynamic_cast<Equation*>(Page()->FindObject(name, 0, false));
    }

private:
    ScopedHome home_;
    ScopedHook<RegisterObjectRecordAccess, GetObjectRecordAccess> factoryHook_{GetObjectRecordAccess()};
};

TEST_F(EquationRecordTest, EstimatedEquationsComeBackWithTheSameOutput) {
    const struct {
        const char* name;
        int fine;
        const char* spec;
        const char* option;
        const char* instruments;
    } cases[] = {
        {"LS", 1, "Y C X", "H", nullptr},
        {"WLS", 1, "Y C X", "W=WT", nullptr},
        {"IV", 2, "Y C X", nullptr, "Z"},
        {"ALMON", 1, "Y C PDL(X,4,2)", nullptr, nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Equation* before = Estimated(c.name, c.fine, c.spec, c.option, c.instruments);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        const std::string table = RenderOutput(*before);
        const std::string equationText = before->ForecastingEquationText();
        Equation* after = SaveAndReopen(c.name);
        ASSERT_NE(after, nullptr);
        EXPECT_TRUE(after->estimated);
        EXPECT_EQ(after->estimates->Owner(), after);
        EXPECT_EQ(after->fineMethod, c.fine);
        EXPECT_EQ(after->options.items[0], c.option ? c.option : "");
        EXPECT_EQ(after->ForecastingEquationText(), equationText);
        EXPECT_EQ(RenderOutput(*after), table);
        // The reopened page carries the series for the next case.
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
}

// An ordered equation stored with one text for both equations comes back
// with its estimation text rebuilt from the dependent variable and the
// right side of that text.
TEST_F(EquationRecordTest, OrderedEquationsRebuildTheirEstimationText) {
    Equation* eq = Estimated("ORD", 1, "Y C X", nullptr, nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    eq->fineMethod = 30;
    eq->coarseMethod = 13;
    eq->specification = "I_Y = C(1)*X";
    eq->estimationIsSpecification = true;
    eq->forecastingIsEstimation = true;
    Equation* after = SaveAndReopen("ORD");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->coarseMethod, 13);
    EXPECT_EQ(after->EstimationEquationText(), "Y = C(1)*X");
    EXPECT_EQ(after->ForecastingEquationText(), "I_Y = C(1)*X");
}

// A censored equation stores its expectation text as the forecasting text:
// read back, its index equation (the estimation text) and its forecasting
// equation come back from it, and its output with the censoring counts is
// the same. One row of Y sits on the limit.
TEST_F(EquationRecordTest, CensoredEquationsRebuildTheirIndexEquation) {
    Equation* eq = Estimated("CENS", 27, "Y C X", "L=1.989", nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const std::string expectation = eq->expectationText, forecasting = eq->ForecastingEquationText();
    const std::string table = RenderOutput(*eq);
    ASSERT_NE(table.find("Left censored obs            1"), std::string::npos) << table;
    ASSERT_EQ(expectation.find("I_CENS = C(1) + C(2)*X\r\n\r\nY = 1.989*@CNORM((1.989 - I_CENS)/C(3))"), 0u);
    Equation* after = SaveAndReopen("CENS");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->coarseMethod, kMethodCensored);
    EXPECT_EQ(after->expectationText, expectation);
    EXPECT_EQ(after->EstimationEquationText(), "Y = C(1) + C(2)*X");
    EXPECT_EQ(after->ForecastingEquationText(), forecasting);
    ASSERT_TRUE(after->estimates);
    EXPECT_EQ(after->estimates->coefficients.size(), 3u);
    EXPECT_EQ(after->CoefficientLabelText("", false), "C X SCALE:C(3)");
    EXPECT_EQ(RenderOutput(*after), table);
}

// The inverted roots come back whole: a root whose real part is exactly 0
// (the pair +-0.5i) neither ends its row nor hides the roots after it, and
// rows of different lengths keep their own.
TEST_F(EquationRecordTest, RootsComeBackWhole) {
    Equation* eq = Estimated("ROOTS", 1, "Y C X", nullptr, nullptr);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    eq->estimates->rootRows[0] = {0.0, 0.0, 1.2};
    eq->estimates->rootRows[1] = {0.5, -0.5, 0.0};
    eq->estimates->rootRows[2] = {0.3};
    eq->estimates->rootRows[3] = {0.0};
    const std::string table = RenderOutput(*eq);
    Equation* after = SaveAndReopen("ROOTS");
    ASSERT_NE(after, nullptr);
    EXPECT_EQ(after->estimates->rootRows[0], (std::vector<double>{0.0, 0.0, 1.2}));
    EXPECT_EQ(after->estimates->rootRows[1], (std::vector<double>{0.5, -0.5, 0.0}));
    EXPECT_EQ(after->estimates->rootRows[2], (std::vector<double>{0.3}));
    EXPECT_EQ(after->estimates->rootRows[3], (std::vector<double>{0.0}));
    EXPECT_EQ(RenderOutput(*after), table);
}

// Twenty option items need more room than the fixed prefix of the
// equation record: they are all kept, not cut off or refused.
TEST_F(EquationRecordTest, TwentyOptionItemsAreKept) {
    auto* eq = new Equation;
    eq->Rename("FULL", 1, 1);
    eq->specification = "Y C X";
    for (int i = 0; i < kEquationOptionCount; ++i) eq->options.items[i] = "K" + std::to_string(i) + "=1";
    Equation* after = SaveAndReopen("FULL");
    ASSERT_NE(after, nullptr);
    for (int i = 0; i < kEquationOptionCount; ++i) EXPECT_EQ(after->options.items[i], "K" + std::to_string(i) + "=1");
    EXPECT_FALSE(after->estimated);
}

TEST_F(EquationRecordTest, UnestimatedEquationComesBackAsLeastSquares) {
    auto* eq = new Equation;
    eq->Rename("TODO", 1, 1);
    eq->fineMethod = 2;
    eq->coarseMethod = 2;
    eq->specification = "Y C X";
    eq->instruments = std::make_unique<std::string>("Z");
    Equation* after = SaveAndReopen("TODO");
    ASSERT_NE(after, nullptr);
    EXPECT_FALSE(after->estimated);
    EXPECT_EQ(after->estimates, nullptr);
    EXPECT_EQ(after->fineMethod, 1);
    EXPECT_EQ(after->coarseMethod, 1);
    EXPECT_EQ(after->specification, "Y C X");
    ASSERT_TRUE(after->instruments);
    EXPECT_EQ(*after->instruments, "Z");
}

// The equation record field by field: type 19, a prefix of 606 bytes; the
// specification as a string record first; the fine method at 162, the
// companion count (estimated) at 166, the option count at 168 and one
// string reference per option from 172; the four references of the later
// fields, then the option stamp; the stepwise references last.
TEST_F(EquationRecordTest, TheRecordLayout) {
    Equation* eq = Estimated("LAYOUT", 1, "Y C X", "H", nullptr);
    eq->options.items[1] = "N=2";
    ASSERT_FALSE(ErrorPending());
    const std::string path = PathOf("layout.wf1");
    workIOFile file;
    ASSERT_TRUE(file.CreateForWrite(path, 1, false));
    RecordHeader header;
    ASSERT_TRUE(WriteObjectRecord(&file, eq, &header)) << ErrorCode();
    file.SetLastPage(true);
    ASSERT_TRUE(file.EndPage());
    ASSERT_TRUE(file.Finish(false));
    EXPECT_EQ(header.type, 19);
    EXPECT_EQ(header.PrefixLength(), 606);
    EXPECT_EQ(header.bulk, 0);

    workIOFile reading;
    ASSERT_TRUE(reading.OpenForRead(path));
    std::vector<unsigned char> prefix;
    ASSERT_TRUE(LoadRecordBytes(&reading, header, 0, header.PrefixLength(), &prefix));
    const auto text = [&](int offset) { return ReadStringRecordText(&reading, GetRecordHeader(&prefix[offset])); };
    EXPECT_EQ(text(0), "Y C X");
    EXPECT_EQ(text(18), "1 40");
    EXPECT_EQ(text(3 * 18), "C(1) C(2) ");
    EXPECT_EQ(text(4 * 18), "C X ");
    EXPECT_EQ(text(5 * 18), "Y");
    EXPECT_EQ(text(6 * 18), "Y = C(1) + C(2)*X");
    EXPECT_TRUE(GetRecordHeader(&prefix[7 * 18]).IsEmpty());  // forecasting text: the same
    EXPECT_EQ(GetRecordHeader(&prefix[8 * 18]).type, 17);     // the estimates
    EXPECT_EQ(GetLE32(&prefix[162]), 1);
    EXPECT_EQ(GetLE16(&prefix[166]), 1);
    EXPECT_EQ(GetLE32(&prefix[168]), 2);
    EXPECT_EQ(text(172), "H");
    EXPECT_EQ(text(190), "N=2");
    EXPECT_EQ(GetLE16(&prefix[208 + 72]), 6000);
    for (int offset : {208, 226, 244, 262, 282, 300}) EXPECT_TRUE(GetRecordHeader(&prefix[offset]).IsEmpty()) << offset;

    // The estimates: the sample text, the covariance as a symmetric matrix
    // record, the time, the note lines, the statistics (type 101) and the
    // coefficients as the bulk.
    const RecordHeader estimates = GetRecordHeader(&prefix[8 * 18]);
    std::vector<unsigned char> record;
    ASSERT_TRUE(LoadRecordBytes(&reading, estimates, 0, estimates.total, &record));
    EXPECT_EQ(ReadStringRecordText(&reading, GetRecordHeader(&record[0])), "1 40");
    EXPECT_EQ(GetRecordHeader(&record[18]).type, 18);
    EXPECT_EQ(GetRecordHeader(&record[36]).type, 15);
    EXPECT_EQ(static_cast<time_t>(GetLE32u(&record[108])), eq->estimates->estimationTime);
    const int texts = GetLE16(&record[112]);
    EXPECT_EQ(texts, eq->estimates->NoteCount());
    EXPECT_EQ(ReadStringRecordText(&reading, GetRecordHeader(&record[114])), "Sample: 1 40");
    EXPECT_EQ(GetRecordHeader(&record[114 + 18 * texts]).type, 101);
    EXPECT_EQ(estimates.bulk, 16);
    EXPECT_DOUBLE_EQ(GetDoubleLE(&record[static_cast<size_t>(estimates.PrefixLength())]), eq->estimates->coefficients[0]);
}

}  // namespace
