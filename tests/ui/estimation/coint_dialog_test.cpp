// The "Johansen Cointegration Test" sheet through the scripted driver: the
// size applies to the simulated critical values only, the restriction page
// comes only when restrictions may be tested, its help names the series
// without changing the VAR's list, and a COINT typed without options runs
// the test the sheet specifies; a restricted estimation that fails keeps
// the rows written before it on every road to the view.
#include <memory>
#include <string>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "core/objects/chosen_view.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "core/objects/object_header.h"
#include "output/table/table.h"
#include "data/series/series.h"
#include "estimation/var/johansen/coint_dialog_records.h"
#include "estimation/var/johansen/johansen_spec.h"
#include "estimation/var/johansen/johansen_test.h"
#include "estimation/var/var.h"
#include "estimation/var/var_spec_dialog_record.h"
#include "estimation/var/var_startup.h"
#include "estimation/var/denmark_data.h"
#include "ui/estimation/coint_dialog.h"
#include "ui/estimation/var_spec_dialog.h"
#include "../ui_fixture.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace uitest {
namespace {

class CointDialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterVarSpecDialogWithTheKit();
        RegisterCointTestDialogWithTheKit();
        var.endogenousText = "lrm lry";
    }
    VAR var;
};

TEST_F(CointDialogTest, TheSizeIsOpenForTheSimulatedValuesOnly) {
    JohansenTest test(&var, true);
    CointTestDialogRecord record;
    test.FillDialogRecord(record);
    EXPECT_EQ(record.trendChoice[2], 1);
    EXPECT_EQ(record.simulatedValues, 1);
    driver.Answer("Johansen Cointegration Test", kIdOk,
                  {ControlInput::Value(kCointOsterwaldLenumRadio, 1, 0), ControlInput::Text(kCointSizeEdit, "0.1", 0)});
    EXPECT_EQ(RunCointTestSheet(record, false, var), kIdCancel);
    EXPECT_NE(std::string(GetErrorMessage().c_str()).find("is disabled"), std::string::npos) << GetErrorMessage().c_str();
    ClearError();
    driver.Answer("Johansen Cointegration Test", kIdOk,
                  {ControlInput::Value(kCointSimulatedRadio, 1, 0), ControlInput::Text(kCointSizeEdit, "0.1", 0),
                   ControlInput::Value(kCointTrendFirstRadio + 3, 1, 0), ControlInput::Text(kCointLagEdit, "1 2", 0),
                   ControlInput::Text(kCointExogenousEdit, "c x", 0)});
    ASSERT_EQ(RunCointTestSheet(record, false, var), kIdOk) << GetErrorMessage().c_str();
    bool given = true;
    ASSERT_TRUE(test.ReadDialogRecord(record, &given));
    EXPECT_FALSE(given);
    EXPECT_EQ(test.trendCase, kJohansenCaseD);
    EXPECT_EQ(test.lagText, "1 2");
    EXPECT_EQ(test.exogenousText, "X");
    EXPECT_EQ(test.testSize, 0.1);
    EXPECT_EQ(test.criticalValueKind, 2);
    // One page only: nothing on a second page can be typed.
    EXPECT_EQ(driver.Transcript().back().pages.size(), 1u);
}

TEST_F(CointDialogTest, RestrictionsKeepTheirCaseAndTheVarItsList) {
    JohansenTest test(&var, true);
    CointTestDialogRecord record;
    test.FillDialogRecord(record);
    driver.Answer("Johansen Cointegration Test", kIdOk,
                  {ControlInput::Value(kVarImposeCheck, 1, 1), ControlInput::Text(kVarRestrictionEdit, "b(1,1) = 1", 1)});
    ASSERT_EQ(RunCointTestSheet(record, true, var), kIdOk) << GetErrorMessage().c_str();
    const ShownDialog& shown = driver.Transcript().back();
    ASSERT_EQ(shown.pages.size(), 2u);
    const std::string help = shown.TextOf(kVarRestrictionHelp, 1);
    EXPECT_NE(help.find("B(r,1)*LRM + B(r,2)*LRY"), std::string::npos) << help;
    EXPECT_NE(help.find("D(LRY)  equation"), std::string::npos) << help;
    EXPECT_EQ(var.endogenousText, "lrm lry");
    bool given = false;
    ASSERT_TRUE(test.ReadDialogRecord(record, &given));
    EXPECT_TRUE(given);
    EXPECT_EQ(test.restrictFlag, 1);
    ASSERT_TRUE(var.cointegrationRestrictions);
    EXPECT_EQ(*var.cointegrationRestrictions, "b(1,1) = 1");
}

TEST_F(CointDialogTest, ARecordWithoutATrendChoiceIsAnInternalError) {
    JohansenTest test(&var, true);
    CointTestDialogRecord record;
    bool given = false;
    EXPECT_FALSE(test.ReadDialogRecord(record, &given));
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
}

TEST_F(CointDialogTest, CointWithoutOptionsRunsTheTestOfTheSheet) {
    StartCommand();
    StartVar();
    CreateUndatedPage(nullptr, kDenmarkRows, nullptr, nullptr);
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    const char* names[4] = {"LRM", "LRY", "IBO", "IDE"};
    for (int j = 0; j < 4; ++j) {
        auto* s = new series(names[j], 1, 1, kSeriesStored);
        for (int i = 0; i < kDenmarkRows; ++i) s->SetValue(i, kDenmarkData[i][j]);
        page->AddObject(s);
    }
    auto* v = new VAR;
    OptionList none;
    v->EstimateByProc(0, "1 2 LRM LRY IBO IDE", &none);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    v->SetNameText("V");
    page->AddObject(v);
    driver.Answer("Johansen Cointegration Test", kIdOk,
                  {ControlInput::Value(kCointTrendFirstRadio + 1, 1, 0), ControlInput::Text(kCointLagEdit, "1 1", 0)});
    TheCommandProcessor().Execute(vstring("DO_ V.COINT"), nullptr, false);
    ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << CurrentError().subject.c_str();
    ASSERT_TRUE(v->cointegrationSpec);
    EXPECT_EQ(v->cointegrationSpec->trendCase, kJohansenCaseB);
    EXPECT_EQ(v->cointegrationSpec->lagText, "1 1");
    ASSERT_EQ(v->cointegratingVectors.rows, 4);
    EXPECT_EQ(v->cointegratingVectors.columns, 5);
}

// Restrictions that fix the whole first relation at 1e200 times LRM (the
// other series and the constant at zero) pass the parser but cannot be
// estimated:
// beta'S11 beta overflows, no solve of the adjustment step is a number,
// and the restricted estimation stops with error 15 at its first rank,
// after the rank tables. On each road to the view (typed with its options,
// chosen from the menu through the sheet, shown again as the current view)
// the rows written before the failure stay, and the error is given after
// them.
// The trace statistics beside: urca 1.3-3 on denmark_data.h, ca.jo(x, K=2,
// spec="transitory", ecdet="const", type="trace")@teststat, r = 0 and r <= 3
// (52.7108660387706891, 2.2878492651090854), shown in 7 digits.
class CointRowsKeptTest : public CointDialogTest {
protected:
    void SetUp() override {
        CointDialogTest::SetUp();
        StartCommand();
        StartVar();
        CreateUndatedPage(nullptr, kDenmarkRows, nullptr, nullptr);
        page = ActivePageOf(GetCurrentWorkfile());
        const char* names[4] = {"LRM", "LRY", "IBO", "IDE"};
        for (int j = 0; j < 4; ++j) {
            auto* s = new series(names[j], 1, 1, kSeriesStored);
            for (int i = 0; i < kDenmarkRows; ++i) s->SetValue(i, kDenmarkData[i][j]);
            page->AddObject(s);
        }
        v = new VAR;
        OptionList none;
        v->EstimateByProc(0, "1 1 LRM LRY IBO IDE", &none);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        v->SetNameText("V");
        page->AddObject(v);
        driver.SetNoticeSink(+[](const std::string&, const std::string& text) { Notices().push_back(text); });
        Notices().clear();
    }
    void TearDown() override {
        driver.SetNoticeSink(nullptr);
        CointDialogTest::TearDown();
    }
    static std::vector<std::string>& Notices() {
        static std::vector<std::string> notices;
        return notices;
    }
    static std::string TextOf(Table& table) {
        std::string out;
        for (int r = 0; r < table.GetRowCount(); ++r) {
            for (int c = 0; c < table.GetColumnCount(); ++c) {
                const vstring* text = table.GetCellText(c, r, 0);
                out += (c ? " | " : "") + std::string(text && text->c_str() ? text->c_str() : "");
            }
            out += "\n";
        }
        return out;
    }
    // The sheet of the menu and of the view shown again: case B, lags 1 1,
    // the restrictions imposed.
    void AnswerSheet() {
        driver.Answer("Johansen Cointegration Test", kIdOk,
                      {ControlInput::Value(kCointTrendFirstRadio + 1, 1, 0), ControlInput::Text(kCointLagEdit, "1 1", 0),
                       ControlInput::Value(kVarImposeCheck, 1, 1),
                       ControlInput::Text(kVarRestrictionEdit, kNullRelation, 1)});
    }
    static void ExpectRowsKept(Table& table, const char* road) {
        const std::string text = TextOf(table);
        for (const char* row : {"Unrestricted Cointegration Rank Test (Trace)", "None | 0.469677 | 52.71087",
                                "At most 3 | 0.042249 | 2.287849", kNullRelation})
            EXPECT_NE(text.find(row), std::string::npos) << road << ": " << row << "\n" << text;
        EXPECT_EQ(text.find("Adjustment coefficients"), std::string::npos) << road << "\n" << text;
    }
    static constexpr const char* kNullRelation = "B(1,1)=1e200, B(1,2)=0, B(1,3)=0, B(1,4)=0, B(1,5)=0";
    static constexpr const char* kNullRelationError = "Near singular matrix";

    workfile* page = nullptr;
    VAR* v = nullptr;
};

// Typed with its options, the view comes back with the error still
// pending, to be reported after it is shown.
TEST_F(CointRowsKeptTest, Typed) {
    TheCommandProcessor().Execute(vstring((std::string("DO_ V.APPEND(COINT) ") + kNullRelation).c_str()), nullptr, false);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    OptionList options;
    options.Add("B");
    options.Add("R");
    int code = kVarViewCointegration;
    std::unique_ptr<viewObject> view(v->RunProc(&code, options, vstring("1 1")));
    EXPECT_NE(std::string(GetErrorMessage().c_str()).find(kNullRelationError), std::string::npos)
        << GetErrorMessage().c_str();
    ClearError();
    auto* table = dynamic_cast<Table*>(view.get());
    ASSERT_NE(table, nullptr);
    ExpectRowsKept(*table, "typed");
    EXPECT_TRUE(Notices().empty());
}

TEST_F(CointRowsKeptTest, FromTheMenuAndShownAgain) {
    for (const bool again : {false, true}) {
        const char* road = again ? "shown again" : "menu";
        Notices().clear();
        AnswerSheet();
        if (again)
            if (ObjectHeader* header = v->Header()) header->lastViewCode = kVarViewCointegration;
        ChosenViewScope chosen;
        std::unique_ptr<viewObject> view(v->OpenView(again ? -1 : kVarViewCointegration, 1));
        EXPECT_EQ(driver.PendingAnswers(), 0u) << road;
        auto* table = dynamic_cast<Table*>(view.get());
        ASSERT_NE(table, nullptr) << road << ": " << (Notices().empty() ? "" : Notices()[0]);
        ExpectRowsKept(*table, road);
        ASSERT_EQ(Notices().size(), 1u) << road;
        EXPECT_NE(Notices()[0].find(kNullRelationError), std::string::npos) << road << ": " << Notices()[0];
        EXPECT_FALSE(ErrorPending()) << road << " " << ErrorCode();
        ClearError();
    }
}

}  // namespace
}  // namespace uitest
