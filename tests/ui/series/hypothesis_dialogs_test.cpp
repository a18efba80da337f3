// The hypothesis tests of series typed without options (or with options
// that do not validate) ask in their dialogs: OK gives the table of the
// same typed options, an invalid answer brings the dialog again with the
// reason on the status bar, Cancel gives no table and no message.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "core/objects/current_page.h"
#include "core/objects/text_object.h"
#include "core/objects/view_object.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "output/table/table.h"
#include "../typed_session.h"
#include "ui/kit/frontend.h"

namespace {

// Each test queues scripted dialog answers first and then types a command, or calls MakeView, that
// opens the dialog, because the dialog takes its answer while that call is still running. The
// resulting table is compared with the one the same options give when typed out, or searched for a
// value only the answer could have set. Refusals are read from the status lines or from the text
// Type returns. The ids below tie each scripted input to its control, and the refusal checks also
// spell two of them out as text.
constexpr int kClassifierEdit = 1485;
constexpr int kVarianceRadio = 1499;
constexpr int kCommonSampleCheck = 1500;
constexpr int kByValuesCheck = 1524;
constexpr int kMaxDistinctEdit = 1525;
constexpr int kMeanEdit = 1497;
constexpr int kMedianEdit = 1498;
constexpr int kStdDevEdit = 1501;
constexpr int kFixedValueRadio = 2533;
constexpr int kEpsilonEdit = 2534;
constexpr int kDimensionEdit = 2535;
constexpr int kRepetitionsEdit = 2536;

class HypothesisDialogsTest : public TypedSessionTest {
protected:
    // Every test gets the same small page, and the clears come last so that windows, status lines
    // and dialogs left by the setup commands cannot satisfy a later check.
    void SetUp() override {
        TypedSessionTest::SetUp();
        Type("wfcreate u 60");
        Type("rndseed 99");
        Type("series y = nrnd");
        Type("series x = 2 * nrnd + 1");
        // g is 0 for observations 1 to 30 and 1 for 31 to 60, which gives the by-group test two
        // classes of 30.
        Type("series g = @obsnum > 30");
        Type("group grp y x");
        frontend.ClearWindowsAndStatus();
        frontend.ClearTranscript();
    }
};

TEST_F(HypothesisDialogsTest, OkGivesTheTableOfTheTypedOptions) {
    const struct {
        const char* line;
        ScriptedAnswer answer;
        // Null means there is no typed line to compare with; the table is then searched for the
        // epsilon that was answered.
        const char* typed;
    } cases[] = {
        {"show y.testby",
         {"STAT_ByGroupTest", {ControlInput::Text(kClassifierEdit, "g"), ControlInput::Value(kVarianceRadio, 1)}, kIdOk},
         "show y.testby(var) g"},
        {"show grp.testbtw",
         {"STAT_BETWEENTEST", {ControlInput::Value(kVarianceRadio, 1), ControlInput::Value(kCommonSampleCheck, 1)}, kIdOk},
         "show grp.testbtw(var,c)"},
        {"show y.teststat",
         {"STAT_TestStatistics", {ControlInput::Text(kMeanEdit, "0.1"), ControlInput::Text(kStdDevEdit, "1"),
                                  ControlInput::Text(kMedianEdit, "0")}, kIdOk},
         "show y.teststat(mean=0.1,std=1,med=0)"},
        {"show y.bdstest",
         {"STAT_BDSSpec", {ControlInput::Value(kFixedValueRadio, 1), ControlInput::Text(kEpsilonEdit, "0.5"),
                           ControlInput::Text(kDimensionEdit, "3")}, kIdOk},
         // A program runs the typed options without the dialog.
         nullptr},
    };
    for (const auto& c : cases) {
        const std::string answered = AnsweredView(c.line, {c.answer});
        // Checked before the comparison, since two empty views would compare equal and hide a
        // dialog that gave nothing.
        ASSERT_FALSE(answered.empty()) << c.line;
        if (c.typed) EXPECT_EQ(answered, TypedView(c.typed)) << c.line;
        else EXPECT_NE(answered.find("Raw epsilon               0.500000"), std::string::npos) << answered;
    }
}

TEST_F(HypothesisDialogsTest, AnInvalidAnswerBringsTheDialogAgainWithTheReason) {
    // No classifier: asked again; then a distinct-value limit of 0 is put
    // back to 100 and asked again.
    const std::string view = AnsweredView(
        "show y.testby(mean)",
        {{"STAT_ByGroupTest", {ControlInput::Text(kClassifierEdit, "")}, kIdOk},
         {"STAT_ByGroupTest", {ControlInput::Text(kClassifierEdit, "g"), ControlInput::Text(kMaxDistinctEdit, "0")}, kIdOk},
         {"STAT_ByGroupTest", {}, kIdOk}});
    // The messages are joined so that one search covers them all; the semicolon keeps the end of
    // one from running into the start of the next. Their order is not checked.
    std::string reasons;
    for (const std::string& line : frontend.StatusLines()) reasons += line + ";";
    EXPECT_NE(reasons.find("Please enter a list of series/groups"), std::string::npos) << reasons;
    EXPECT_NE(reasons.find("Maximum number of distinct values must be positive integer"), std::string::npos) << reasons;
    // The third answer changes nothing and only presses OK, so this equality holds only if the
    // dialog kept the classifier g from the second round when it came up again.
    EXPECT_EQ(view, TypedView("show y.testby(mean) g"));
    // A BDS dimension of 1 is refused in the dialog, then 2 runs.
    AnsweredView("show y.bdstest", {{"STAT_BDSSpec", {ControlInput::Text(kDimensionEdit, "1")}, kIdOk},
                                    {"STAT_BDSSpec", {ControlInput::Text(kDimensionEdit, "2")}, kIdOk}});
    // Here a whole status line must equal the message, not merely contain it.
    bool told = false;
    for (const std::string& line : frontend.StatusLines()) told = told || line == "Illegal maximum dimension";
    EXPECT_TRUE(told);
}

TEST_F(HypothesisDialogsTest, TheDialogsOfferWhatTheirTestsTake) {
    // Binning limits follow their check boxes; the repetitions follow the
    // bootstrap box; the between-series dialog has no classifier.
    frontend.Answer("STAT_ByGroupTest", kIdOk,
                    {ControlInput::Text(kClassifierEdit, "g"), ControlInput::Value(kByValuesCheck, 0),
                     ControlInput::Text(kMaxDistinctEdit, "7")});
    // The inputs apply in order: clearing the by-values box disables the limit edit, so typing 7
    // into it is refused and the returned text names control 1525.
    EXPECT_NE(Type("show y.testby").find("control 1525"), std::string::npos);
    frontend.Answer("STAT_BDSSpec", kIdOk, {ControlInput::Text(kRepetitionsEdit, "100")});
    EXPECT_NE(Type("show y.bdstest").find("control 2536"), std::string::npos);
    // The same kind of refusal is expected here, because this dialog does not offer control 1485
    // at all.
    frontend.Answer("STAT_BETWEENTEST", kIdOk, {ControlInput::Text(kClassifierEdit, "g")});
    EXPECT_NE(Type("show grp.testbtw").find("control 1485"), std::string::npos);
}

// The text without its date and time line, and with one final line end.
std::string WithoutDateLine(const std::string& text) {
    std::string kept, line;
    // A last line without a line end is closed by taking the text size as its end, and start then
    // passes the size and stops the loop. Both "a\nb" and "a\nb\n" give "a\nb\n"; empty text stays
    // empty.
    for (size_t start = 0; start < text.size();) {
        size_t end = text.find('\n', start);
        if (end == std::string::npos) end = text.size();
        line = text.substr(start, end - start);
        if (line.find("Date: ") == std::string::npos) kept += line + "\n";
        start = end + 1;
    }
    return kept;
}

// The views made by code, as a window's view list asks for them, run the
// same dialogs and give the tables of the typed options.
TEST_F(HypothesisDialogsTest, ViewsMadeByCodeAskInTheirDialogs) {
    auto* y = dynamic_cast<series*>(FindPageObject("Y", kTypeSeries));
    ASSERT_NE(y, nullptr);
    const struct {
        int code;
        ScriptedAnswer answer;
        const char* typed;
    } cases[] = {
        {14,
         {"STAT_TestStatistics", {ControlInput::Text(kMeanEdit, "0.1"), ControlInput::Text(kStdDevEdit, "1"),
                                  ControlInput::Text(kMedianEdit, "0")}, kIdOk},
         "show y.teststat(mean=0.1,std=1,med=0)"},
        {16,
         {"STAT_ByGroupTest", {ControlInput::Text(kClassifierEdit, "g"), ControlInput::Value(kVarianceRadio, 1)}, kIdOk},
         "show y.testby(var) g"},
        {27,
         {"STAT_BDSSpec", {ControlInput::Value(kFixedValueRadio, 1), ControlInput::Text(kEpsilonEdit, "0.5"),
                           ControlInput::Text(kDimensionEdit, "3")}, kIdOk},
         // The typed BDS test asks in its dialog too.
         nullptr},
    };
    for (const auto& c : cases) {
        frontend.Answer(c.answer);
        viewObject* view = y->MakeView(c.code, 1);
        // No pending answer proves that the dialog really opened; a view made without asking would
        // leave it queued.
        EXPECT_EQ(frontend.PendingAnswers(), 0u) << c.code;
        ASSERT_NE(view, nullptr) << c.code << " error " << ErrorCode();
        auto* table = dynamic_cast<Table*>(view);
        ASSERT_NE(table, nullptr) << c.code;
        std::unique_ptr<TextObject> rendered(table->ToText(-1, -1, -1, -1, 0));
        ASSERT_NE(rendered, nullptr) << c.code;
        // The comparison below is exact, so carriage returns are dropped from the rendered text
        // first.
        std::string chosen;
        for (const char* p = rendered->Text(); *p; ++p)
            if (*p != '\r') chosen += *p;
        // table points to this same object, so neither pointer may be used after this; chosen
        // holds its own copy of the text.
        delete view;
        // The two tables are made at different moments, so the date line is removed from both
        // sides.
        if (c.typed) EXPECT_EQ(WithoutDateLine(chosen), WithoutDateLine(TypedView(c.typed))) << c.code;
        else EXPECT_NE(chosen.find("Raw epsilon               0.500000"), std::string::npos) << chosen;
    }
    auto* grp = dynamic_cast<series_list*>(FindPageObject("GRP", kTypeGroup));
    ASSERT_NE(grp, nullptr);
    frontend.Answer({"STAT_BETWEENTEST", {ControlInput::Value(kVarianceRadio, 1)}, kIdOk});
    // View codes belong to the object asked: 14 opened the test-statistics dialog on the series
    // above and opens the between-series dialog on a group.
    viewObject* between = grp->MakeView(14, 1);
    ASSERT_NE(between, nullptr) << ErrorCode();
    delete between;
}

TEST_F(HypothesisDialogsTest, CancelGivesNoTableAndNoMessage) {
    for (const char* templateName : {"STAT_ByGroupTest", "STAT_TestStatistics", "STAT_BDSSpec"}) {
        frontend.ClearWindowsAndStatus();
        frontend.Answer(templateName, kIdCancel);
        // The command is picked from the letters after "STAT_". Index 5 is B for both
        // STAT_ByGroupTest and STAT_BDSSpec, so index 6 (y or D) tells them apart; T at index 5
        // means teststat.
        const std::string line = std::string("y.") +
                                 (templateName[5] == 'B' && templateName[6] == 'y' ? "testby"
                                  : templateName[5] == 'T'                         ? "teststat"
                                                                                   : "bdstest");
        EXPECT_EQ(Type(line), "") << templateName;
        EXPECT_EQ(LastView(), "") << templateName;
        EXPECT_EQ(frontend.PendingAnswers(), 0u) << templateName;
    }
}

}  // namespace
