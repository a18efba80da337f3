// The pool's window as a user works in it: its width, the identifier
// screen shown in an editable pane, typing in it taken before the pool's
// next command and when the window closes, and the estimate button that
// runs the pool estimation sheet and estimates what it stores.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/chosen_view.h"
#include "core/objects/current_page.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/pool/pool.h"
#include "matrix/objects/scalar.h"
#include "estimation/pool/pool_def_screen.h"
#include "output/table/table.h"
#include "../typed_session.h"
#include "ui/kit/message_box.h"
#include "ui/series/panel_coint_dialog.h"
#include "ui/equation/panel_options_page.h"
#include "ui/series/panel_unit_root_dialog.h"
#include "ui/estimation/pool_estimate_dialog.h"
#include "ui/estimation/pool_window.h"
#include "ui/text/text_pane.h"

namespace {

class PoolWindowTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        ASSERT_EQ(Type("wfcreate a 1990 1999"), "");
        ASSERT_EQ(Type("series xus = @trend + 1"), "");
        ASSERT_EQ(Type("series xjp = (@trend - 4)^2"), "");
        ASSERT_EQ(Type("series yus = 2*xus + @mod(@trend, 3)"), "");
        ASSERT_EQ(Type("series yjp = 1 - xjp + @mod(@trend, 4)"), "");
        ASSERT_EQ(Type("pool p us jp"), "");
        ASSERT_EQ(Type("p.add @GROUP G1 us"), "");
    }
    static Pool* P() { return dynamic_cast<Pool*>(FindPageObject("P", 0)); }
    TPoolWindow* Open() {
        EXPECT_EQ(Type("show p"), "");
        auto* window = P() ? dynamic_cast<TPoolWindow*>(ObjectWindowOf(P())) : nullptr;
        EXPECT_NE(window, nullptr) << "a pool opens in a pool window";
        return window;
    }
    // Shows the identifier screen and types the text into its pane.
    static TTextSubWindow* Edit(TPoolWindow& window, const std::string& typed) {
        window.ShowViewCode(0, 0);
        TTextSubWindow* pane = window.ScreenPane();
        EXPECT_NE(pane, nullptr) << "the identifier screen is shown in an editable pane";
        if (!pane) return nullptr;
        pane->Client().SetText(typed);
        pane->Client().SetModified(true);
        return pane;
    }
    // The estimated coefficient index (1-based) of the pool.
    double Coefficient(int index) {
        EXPECT_EQ(Type("scalar coefvalue = p.@coefs(" + std::to_string(index) + ")"), "");
        auto* value = dynamic_cast<Scalar*>(FindPageObject("COEFVALUE", 0));
        return value ? value->GetValue() : -1e300;
    }
    // The pool's option items that are not empty.
    static std::vector<std::string> Options() {
        std::vector<std::string> items;
        for (const std::string& item : P()->options.items)
            if (!item.empty()) items.push_back(item);
        return items;
    }
    static std::string Groups(const Pool& pool) {
        std::string text;
        for (const PoolGroupDef& group : pool.Groups()) text += group.name + ":" + group.members + "|";
        return text;
    }
};

constexpr const char* kHeader = "Cross Section Identifiers:  (Enter identifiers below this line)";

TEST_F(PoolWindowTest, OpensOnTheIdentifierScreenSixtyThreeCharactersWide) {
    TPoolWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // The runtime's device: a 17-pixel scroll bar and a 7-pixel average
    // character of the table font.
    EXPECT_EQ(window->Placement().Width(), 17 + 63 * 7);
    window->ShowViewCode(0, 0);
    TTextSubWindow* pane = window->ScreenPane();
    ASSERT_NE(pane, nullptr);
    EXPECT_EQ(P()->openScreen, pane->GetTextObject());
    const std::string shown = pane->GetTextObject()->Text();
    // ADD keeps the case typed for the member; the screen upper-cases only
    // what is committed from it.
    const std::string expected = std::string(kHeader) + "\nUS\nJP\n\n@GROUP G1\nus\n";
    EXPECT_EQ(shown.substr(0, expected.size()), expected) << shown;
}

TEST_F(PoolWindowTest, TypingInTheScreenCountsBeforeTheNextCommand) {
    TPoolWindow* window = Open();
    ASSERT_NE(window, nullptr);
    // Several identifiers on one line, lower case, and a group without
    // members, which is dropped.
    ASSERT_NE(Edit(*window, std::string(kHeader) + "\r\nus jp\r\nkr\r\n\r\n@GROUP g1\r\nkr us\r\n@GROUP g2\r\n"),
              nullptr);
    // The typed command reads the pool after the screen's edits.
    EXPECT_EQ(Type("scalar n = p.@ncross"), "");
    auto* count = FindPageObject("N", 0);
    ASSERT_NE(count, nullptr);
    EXPECT_EQ(P()->Identifiers(), "US JP KR");
    EXPECT_EQ(Groups(*P()), "G1:KR US|");
}

TEST_F(PoolWindowTest, AnIdentifierCommandShowsTheScreenAnew) {
    TPoolWindow* window = Open();
    ASSERT_NE(window, nullptr);
    window->ShowViewCode(0, 0);
    ASSERT_NE(window->ScreenPane(), nullptr);
    // ADD lets the old screen go; the window shows a new one holding KR.
    ASSERT_EQ(Type("p.add kr"), "");
    TTextSubWindow* pane = window->ScreenPane();
    ASSERT_NE(pane, nullptr) << "the window shows the pool's open screen again";
    EXPECT_NE(std::string(pane->GetTextObject()->Text()).find("\nkr\n"), std::string::npos)
        << pane->GetTextObject()->Text();
}

TEST_F(PoolWindowTest, ClosingTheWindowCommitsTheScreen) {
    TPoolWindow* window = Open();
    ASSERT_NE(window, nullptr);
    ASSERT_NE(Edit(*window, std::string(kHeader) + "\r\nde\r\nfr\r\n"), nullptr);
    window->Close();
    ASSERT_EQ(ObjectWindowOf(P()), nullptr);
    EXPECT_EQ(P()->openScreen, nullptr);
    EXPECT_EQ(P()->Identifiers(), "DE FR");
    EXPECT_TRUE(P()->Groups().empty());
}

TEST_F(PoolWindowTest, EstimateRunsTheSheetAndShowsTheOutput) {
    using namespace pool_estimate;
    TPoolWindow* window = Open();
    ASSERT_NE(window, nullptr);
    constexpr const char* kSheet = "Pool Estimation";
    const std::vector<ControlInput> typed = {ControlInput::Text(kDependentEdit, "y?"),
                                             ControlInput::Text(kCommonEdit, "c x?")};
    const auto with = [&typed](std::vector<ControlInput> more) {
        std::vector<ControlInput> inputs = typed;
        inputs.insert(inputs.end(), more.begin(), more.end());
        return inputs;
    };
    struct Case {
        const char* name;
        std::vector<ScriptedAnswer> answers;
        const char* specification;
        int effectsCase;
        double constant, slope;
    };
    // R 4.2: t <- 0:9; xus <- t + 1; xjp <- (t - 4)^2; yus <- 2*xus + t %% 3;
    // yjp <- 1 - xjp + t %% 4; y <- c(yus, yjp); x <- c(xus, xjp);
    // id <- factor(rep(c("US","JP"), each=10)); coef(lm(y ~ x)) and
    // coef(lm(y ~ 0 + x + id)), whose two intercepts average to the
    // constant of the fixed-effects fit; two-stage least squares with the
    // instruments 1 and x lagged once (z <- c(lagx(xus), lagx(xjp)) with
    // lagx <- function(v) c(NA, v[-length(v)]), the rows of a lag kept,
    // X <- cbind(1, x), Z <- cbind(1, z), Xhat <- Z %*% solve(crossprod(Z),
    // crossprod(Z, X)), solve(crossprod(Xhat, X), crossprod(Xhat, y))).
    const Case cases[] = {
        {"pooled", {{kSheet, typed, kIdOk}}, "Y? C X?", 0, 9.9163956639566404, -1.0094850948509484},
        {"cross-section fixed",
         {{kSheet, with({ControlInput::Value(kCrossEffectList, 1)}), kIdOk}},
         "Y? C X?",
         1,
         (-0.39227994227994012 + 15.65793650793651182) / 2,
         -0.68326118326118335},
        {"TSLS",
         {{kSheet, with({ControlInput::Value(kCrossEffectList, 0), ControlInput::Value(kMethodList, 1)}), kIdOk},
          {kSheet, {ControlInput::Text(kCommonEdit, "c x?(-1)", 1)}, kIdOk}},
         "Y? C X? @INST C X?(-1)",
         0,
         9.96495838808584544,
         -0.88918090232150615},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const ScriptedAnswer& answer : c.answers) frontend.Answer(answer);
        Shown().clear();
        window->Estimate();
        EXPECT_FALSE(ErrorPending());
        EXPECT_TRUE(Shown().empty()) << Shown().front();
        EXPECT_EQ(frontend.PendingAnswers(), 0u);
        ASSERT_TRUE(P()->estimated);
        EXPECT_EQ(P()->specification, c.specification);
        EXPECT_EQ(P()->effectsCase, c.effectsCase);
        EXPECT_NEAR(Coefficient(1), c.constant, 1e-10);
        EXPECT_NEAR(Coefficient(2), c.slope, 1e-10);
        ASSERT_NE(window->Pane(), nullptr);
        EXPECT_NE(dynamic_cast<Table*>(window->Pane()->View()), nullptr) << "the output is a table";
    }
}

// Cancel, and a failed estimation followed by Cancel, put the estimated
// pool back as it was; the failure is shown and the sheet asked again.
TEST_F(PoolWindowTest, CancelPutsThePoolBack) {
    using namespace pool_estimate;
    ASSERT_EQ(Type("p.ls y? c x?"), "");
    ASSERT_TRUE(P()->estimated);
    const double slope = Coefficient(2);
    const std::string specification = P()->specification;
    TPoolWindow* window = Open();
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* name;
        std::vector<ScriptedAnswer> answers;
        size_t errorsShown;
    };
    const Case cases[] = {
        {"cancel", {{"Pool Estimation", {ControlInput::Text(kCommonEdit, "c")}, kIdCancel}}, 0},
        {"failed, then cancel",
         {{"Pool Estimation", {ControlInput::Text(kDependentEdit, "nosuch?")}, kIdOk},
          {"Pool Estimation", {}, kIdCancel}},
         1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const ScriptedAnswer& answer : c.answers) frontend.Answer(answer);
        Shown().clear();
        window->Estimate();
        EXPECT_FALSE(ErrorPending());
        EXPECT_EQ(frontend.PendingAnswers(), 0u);
        EXPECT_EQ(Shown().size(), c.errorsShown);
        ASSERT_TRUE(P()->estimated);
        EXPECT_EQ(P()->specification, specification);
        EXPECT_EQ(P()->Groups().size(), 1u) << "the groups stay with the pool";
        EXPECT_DOUBLE_EQ(Coefficient(2), slope);
    }
}

// What the sheet stores without estimating: the effects case and options
// of random cross-section with fixed period effects (the weighting greyed
// out meanwhile), the instrument page that TSLS adds, and the options
// page's iteration choice, open with GLS weights only.
TEST_F(PoolWindowTest, TheSheetStoresItsChoices) {
    using namespace pool_estimate;
    ASSERT_EQ(Type("p.ls y? c x?"), "");
    constexpr const char* kSheet = "Pool Estimation";
    struct Case {
        const char* name;
        std::vector<ScriptedAnswer> answers;
        int stored, method, effectsCase;
        std::vector<std::string> options;
        const char* specification;
    };
    const Case cases[] = {
        {"random and fixed",
         {{kSheet, {ControlInput::Value(kCrossEffectList, 2), ControlInput::Value(kPeriodEffectList, 1)}, kIdOk}},
         1,
         kMethodLS,
         7,
         {"CX=R", "PER=F"},
         "Y? C X?"},
        {"TSLS",
         {{kSheet, {ControlInput::Value(kMethodList, 1)}, kIdOk},
          {kSheet, {ControlInput::Text(kCommonEdit, "c x?(-1)", 1)}, kIdOk}},
         1,
         kMethodTSLS,
         0,
         {},
         "Y? C X? @INST C X?(-1)"},
        {"weights iterated",
         {{kSheet,
           {ControlInput::Value(kWeightingList, 1), ControlInput::Value(panel_options::kSimultaneousRadio, 1, 1)},
           kIdOk}},
         1,
         kMethodLS,
         0,
         {"WGT=CXDIAG", "ITER=SIM"},
         "Y? C X?"},
        // Without GLS weights the iteration choice is closed: the script
        // cannot reach it and the sheet ends as cancelled, the pool as the
        // command left it.
        {"unweighted", {{kSheet, {ControlInput::Value(panel_options::kSimultaneousRadio, 1, 1)}, kIdOk}}, 0, kMethodLS,
         0, {}, "y? c x?"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Type("p.ls y? c x?"), "");
        frontend.ClearTranscript();
        for (const ScriptedAnswer& answer : c.answers) frontend.Answer(answer);
        EXPECT_EQ(RunPoolEstimationDialog(*P()), c.stored);
        ClearError();
        EXPECT_EQ(frontend.PendingAnswers(), 0u);
        EXPECT_EQ(P()->coarseMethod, c.method);
        EXPECT_EQ(P()->effectsCase, c.effectsCase);
        EXPECT_EQ(Options(), c.options);
        EXPECT_EQ(P()->specification, c.specification);
    }
    // In the first run the random effect greyed out the weighting, and the
    // options page of a pool has no derivatives to choose.
    ASSERT_EQ(Type("p.ls y? c x?"), "");
    frontend.ClearTranscript();
    frontend.Answer(kSheet, kIdCancel, {ControlInput::Value(kPeriodEffectList, 2),
                                        ControlInput::Text(panel_options::kCoefNameEdit, "B", 1)});
    EXPECT_EQ(RunPoolEstimationDialog(*P()), 0);
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    const ShownDialog& shown = frontend.Transcript()[0];
    bool weightingGreyed = false, derivativesOpen = true;
    for (const ShownDialog::Change& change : shown.changes)
        if (change.page == 0 && change.id == kWeightingList) weightingGreyed = !change.control.enabled;
    for (const ShownDialog::Page& page : shown.pages)
        if (page.index == 1)
            for (const DialogControl& control : page.controls)
                if (control.id == panel_options::kSpeedRadio) derivativesOpen = control.enabled;
    EXPECT_TRUE(weightingGreyed);
    EXPECT_FALSE(derivativesOpen);
    EXPECT_EQ(P()->effectsCase, 0) << "Cancel stores nothing";
}

// UPDATECOEFS writes the estimates into C and says so on the status bar.
TEST_F(PoolWindowTest, UpdateCoefsSaysSoOnTheStatusBar) {
    ASSERT_EQ(Type("p.ls y? c x?"), "");
    ASSERT_EQ(Type("c = 0"), "");
    frontend.ClearWindowsAndStatus();
    EXPECT_EQ(Type("p.updatecoefs"), "");
    bool said = false;
    for (const std::string& line : frontend.StatusLines())
        said = said || line.find("Coefficient vector has been updated from Pool equation.") != std::string::npos;
    EXPECT_TRUE(said);
    ASSERT_EQ(Type("scalar c2 = c(2)"), "");
    auto* value = dynamic_cast<Scalar*>(FindPageObject("C2", 0));
    ASSERT_NE(value, nullptr);
    EXPECT_DOUBLE_EQ(value->GetValue(), Coefficient(2));
}

// GENR without a text asks for the equation and its sample in the "Genr"
// dialog; an equation that fails is shown and asked again with its text,
// and the one that computes fills every cross-section over that sample.
TEST_F(PoolWindowTest, GenrWithoutTextAsksUntilTheEquationComputes) {
    constexpr int kEquationEdit = 778, kSampleEdit = 779;
    frontend.ClearTranscript();
    frontend.Answer("Genr", kIdOk, {ControlInput::Text(kEquationEdit, "z? = x? * (2")});
    frontend.Answer("Genr", kIdOk,
                    {ControlInput::Text(kEquationEdit, "z? = x? * 2"), ControlInput::Text(kSampleEdit, "1991 1992")});
    EXPECT_NE(Type("p.genr"), "") << "the failed equation is shown";
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    ASSERT_EQ(frontend.Transcript().size(), 2u);
    EXPECT_EQ(frontend.Transcript()[1].TextOf(kEquationEdit), "Z? = X? * (2");
    // xus = t + 1 and xjp = (t - 4)^2 for t = 0 .. 9 from 1990.
    const struct {
        const char* name;
        double values[4];
    } expected[] = {{"ZUS", {NA, 4, 6, NA}}, {"ZJP", {NA, 18, 8, NA}}};
    for (const auto& e : expected) {
        auto* z = dynamic_cast<series*>(FindPageObject(e.name, 0));
        ASSERT_NE(z, nullptr) << e.name;
        for (int t = 0; t < 4; ++t) {
            if (IsMissing(e.values[t])) EXPECT_TRUE(IsMissing(z->Value(t))) << e.name << " " << t;
            else EXPECT_EQ(z->Value(t), e.values[t]) << e.name << " " << t;
        }
    }
    // Cancel computes nothing.
    frontend.Answer("Genr", kIdCancel, {ControlInput::Text(kEquationEdit, "w? = 1")});
    EXPECT_EQ(Type("p.genr"), "");
    EXPECT_EQ(FindPageObject("WUS", 0), nullptr);
}

// Deleting the series a shown spreadsheet lists: typed, the sheet keeps
// standing on placeholders while it gives way; from the menu, the window
// shows the identifier screen. Either way the series are gone.
TEST_F(PoolWindowTest, DeletingTheSeriesOfTheShownSheet) {
    TPoolWindow* window = Open();
    ASSERT_NE(window, nullptr);
    struct Case {
        const char* name;
        const char* series;
        bool menu;
    };
    const Case cases[] = {{"typed", "x?", false}, {"menu", "y?", true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_EQ(Type(std::string("show p.sheet ") + c.series), "");
        ASSERT_NE(window->Pane(), nullptr);
        ASSERT_NE(dynamic_cast<Table*>(window->Pane()->View()), nullptr) << "the sheet is shown";
        if (c.menu) {
            frontend.Answer("POOL_LIST", kIdOk, {ControlInput::Text(kOneEditId, c.series)});
            // As the window's menu chooses it.
            ChosenViewScope chosen;
            window->ShowViewCode(16, 0);
            EXPECT_FALSE(ErrorPending()) << ErrorCode();
            EXPECT_EQ(frontend.PendingAnswers(), 0u);
            EXPECT_NE(window->ScreenPane(), nullptr) << "the identifier screen replaces the sheet";
        } else {
            EXPECT_EQ(Type(std::string("p.delete ") + c.series), "");
        }
        const std::string base(1, static_cast<char>(c.series[0] - 'a' + 'A'));
        EXPECT_EQ(FindPageObject((base + "US").c_str(), 0), nullptr);
        EXPECT_EQ(FindPageObject((base + "JP").c_str(), 0), nullptr);
        if (window->Pane()) window->Pane()->Redraw();
        window->ShowViewCode(0, 0);
    }
}

// The window's menu entries of the panel tests open their dialogs, the
// pool series asked there; entries without a view show nothing and leave
// no error.
TEST_F(PoolWindowTest, TheMenuTestsAskForTheirSeries) {
    TPoolWindow* window = Open();
    ASSERT_NE(window, nullptr);
    struct Case {
        int code;
        const char* dialog;
        std::vector<ControlInput> inputs;
        int answer;
        const char* shown;
    };
    const Case cases[] = {
        {11, "POOL_UROOT", {}, kIdCancel, nullptr},
        {11,
         "POOL_UROOT",
         {ControlInput::Text(kPurPoolSeriesEdit, "x?"), ControlInput::Value(kPurTestList, 6)},
         kIdOk,
         "Series: XUS, XJP"},
        {13, "POOL_COINT", {}, kIdCancel, nullptr},
        {30, nullptr, {}, 0, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.code);
        frontend.ClearTranscript();
        Shown().clear();
        if (c.dialog) frontend.Answer(c.dialog, c.answer, c.inputs);
        window->ShowViewCode(c.code, 0);
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        ClearError();
        EXPECT_TRUE(Shown().empty()) << Shown().front();
        EXPECT_EQ(frontend.PendingAnswers(), 0u);
        EXPECT_EQ(frontend.Transcript().size(), c.dialog ? 1u : 0u);
        if (!c.shown) continue;
        auto* table = window->Pane() ? dynamic_cast<Table*>(window->Pane()->View()) : nullptr;
        ASSERT_NE(table, nullptr);
        std::string cells;
        for (int row = 0; row < table->GetRowCount(); ++row)
            for (int column = 0; column < table->GetColumnCount(); ++column)
                if (vstring* text = table->GetCellText(column, row, 0)) cells += std::string(text->c_str()) + "|";
        EXPECT_NE(cells.find(c.shown), std::string::npos) << cells;
    }
}

}  // namespace
