// The estimation sheet's pages through the scripted driver: what OK writes
// for each method (and that the estimators' parsers read it back), the
// ARCH page, the quantile regression and stepwise pages, the options pages'
// rules, the panel pages, and estimating from what the sheet wrote.
#include <algorithm>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/objects/program_objects_access.h"
#include "core/text/error_codes.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "estimation/equation/arch/arch_likelihood.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/equation/core/option_records.h"
#include "estimation/equation/core/panel_handler_access.h"
#include "estimation/equation/least_squares/stepwise.h"
#include "estimation/panel/panel_instrument_check.h"
#include "support/scoped_hook.h"
#include "ui/equation/dynamic_panel_wizard.h"
#include "ui/equation/equation_dialog.h"
#include "ui/equation/equation_window.h"
#include "ui/equation/panel_options_page.h"
#include "../ui_fixture.h"
#include "workfile/pages/workfile.h"

namespace uitest {
namespace {

// Ten annual observations, 1990 to 1999 (the equation window's data), and
// a zero/one series for the binary models.
constexpr double kX[] = {1.0, 2.5, 2.0, 4.5, 5.0, 6.5, 6.0, 8.5, 9.0, 9.5};
constexpr double kY[] = {2.1, 3.9, 4.2, 7.8, 8.1, 11.2, 10.9, 15.3, 16.0, 16.8};
constexpr double kZ[] = {0.5, 1.0, 1.5, 2.0, 2.5, 3.5, 3.0, 4.5, 4.0, 5.0};
constexpr double kDum[] = {0, 0, 1, 0, 1, 1, 0, 1, 1, 1};

constexpr const char* kSheet = "Equation Estimation";

using Items = std::vector<std::string>;

class EquationDialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        MakeCommandWindow();
        StartData();
        workbook* book = MakeBook("EQDLG", "ANNUAL");
        SetCurrentWorkfile(book);
        page_ = book->ActivePage();
        AddData();
        RegisterEquationWindowServices();
        ASSERT_FALSE(ErrorPending()) << ErrorCode() << " " << GetErrorMessage().c_str();
    }
    void TearDown() override {
        ClearError();
        KitTest::TearDown();
    }

    // Makes the current workfile a panel of two cross-sections over
    // 1990-1994 (or the periods given, of the frequency given) with the
    // same data.
    void UsePanelPage(const char* first = "1990", const char* last = "1994", int frequency = kFrequencyAnnual) {
        auto* panel = new workfile;
        {
            CurrentPageScope current(panel);
            ASSERT_EQ(panel->InitPage(frequency, first, last, 2, 0), 1) << ErrorCode();
        }
        auto* book = new workbook(panel);
        book->SetWorkfileName("PANEL");
        RegisterWorkbook(book);
        SetCurrentWorkfile(book);
        page_ = book->ActivePage();
        AddData();
    }

    // An equation of the page (which owns it) with the method, texts and
    // items; the sheet is run over it with the answers, and the check's
    // error (of methods that need more data than the page has) dropped.
    Equation* Run(int fine, const std::string& specification, const Items& items,
                  const std::vector<ScriptedAnswer>& answers, const std::string& extra = "") {
        auto* equation = new Equation;
        equation->SetNameText(("EQ" + std::to_string(++made_)).c_str());
        page_->AddObject(equation);
        EquationOptions options;
        for (size_t i = 0; i < items.size(); ++i) options.items[i] = items[i];
        const std::string instruments = extra.empty() ? "C Z" : extra;
        equation->SetSpecification(fine, specification, &options, &instruments, nullptr);
        if (fine == kMethodStepwise) {
            equation->stepwiseSearchText = std::make_unique<std::string>(extra);
            equation->instruments = nullptr;
        }
        keyword_ = equation->MethodKeywordText();
        driver.ClearTranscript();
        for (const ScriptedAnswer& answer : answers) driver.Answer(answer);
        ok_ = RunEquationEstimationDialog(*equation);
        error_ = ErrorCode();
        ClearError();
        return equation;
    }
    static Items ItemsOf(const Equation& equation) {
        Items items;
        for (const std::string& item : equation.options.items)
            if (!item.empty()) items.push_back(item);
        return items;
    }
    // A control of a sheet's page as the user last saw it: as first shown,
    // then each change the page was told of.
    DialogControl Final(int id, int page, size_t sheet = 0) const {
        DialogControl found;
        found.id = -1;
        if (sheet >= driver.Transcript().size()) return found;
        const ShownDialog& shown = driver.Transcript()[sheet];
        for (const ShownDialog::Page& p : shown.pages)
            if (p.index == page)
                for (const DialogControl& control : p.controls)
                    if (control.id == id) found = control;
        for (const ShownDialog::Change& change : shown.changes)
            if (change.page == page && change.id == id) found = change.control;
        return found;
    }

    // A control of a sheet's page as first shown.
    DialogControl Shown(int id, int page, size_t sheet = 0) const {
        DialogControl found;
        found.id = -1;
        if (sheet >= driver.Transcript().size()) return found;
        for (const ShownDialog::Page& p : driver.Transcript()[sheet].pages)
            if (p.index == page)
                for (const DialogControl& control : p.controls)
                    if (control.id == id) found = control;
        return found;
    }
    size_t SheetsShown() const {
        size_t sheets = 0;
        for (const ShownDialog& shown : driver.Transcript()) sheets += shown.templateName == kSheet ? 1 : 0;
        return sheets;
    }

    workfile* page_ = nullptr;
    std::string keyword_;
    bool ok_ = false;
    // The error the run left pending.
    int error_ = 0;

private:
    void AddData() {
        const struct {
            const char* name;
            const double* values;
        } data[] = {{"X", kX}, {"Y", kY}, {"Z", kZ}, {"DUM", kDum}};
        for (const auto& column : data) {
            auto* made = new series(column.name, 1, 1, kSeriesStored);
            for (int i = 0; i < 10; ++i) made->SetValue(i, column.values[i]);
            page_->AddObject(made);
        }
    }

    int made_ = 0;
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> pageHook_{GetCurrentPageAccess()};
    ScopedHook<RegisterDataPageAccess, GetDataPageAccess> sampleHook_{GetDataPageAccess()};
};

// OK without a change writes exactly the items the method's records print
// (here the items the equation started from, an item no record knows
// aside), so the method keyword the equation shows stays as it was.
TEST_F(EquationDialogTest, OkWithoutChangesWritesWhatTheRecordsPrint) {
    struct Case {
        const char* method;
        int fine;
        const char* specification;
        Items items;
        const char* extra;
    };
    const Case cases[] = {
        {"LS", 1, "Y C X", {"S=0.5", "H", "M=50", "DERIV=AA"}, ""},
        {"TSLS", 2, "Y C X", {"NOEXINST", "N", "DERIV=AA"}, "C Z"},
        {"GMM", 6, "Y C X", {"Q", "B=3", "N", "DERIV=AA"}, "C Z"},
        {"ARCH", 38, "Y C X", {"2", "1", "ASY=1", "ARCHM=SD", "BACKCAST=0.7", "DERIV=AA"}, ""},
        {"BINARY", 3, "DUM C X", {"H", "R", "DERIV=AA"}, ""},
        {"ORDERED", 30, "DUM C X", {"B", "DERIV=AA"}, ""},
        {"CENSORED", 27, "Y C X", {"L=1", "I", "H", "DERIV=AA"}, ""},
        {"COUNT", 33, "DUM C X", {"V=2", "G", "DERIV=AA"}, ""},
        {"QREG", 16, "Y C X", {"DERIV=AA", "QUANT=0.25", "COV=IID"}, ""},
        {"STEPLS", 17, "Y C X", {"DERIV=AA", "METHOD=UNI"}, "Y C @ X Z"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        Items given = c.items;
        given.push_back("ZZZ");
        Equation* equation = Run(c.fine, c.specification, given, {{kSheet, {}, kIdOk}}, c.extra);
        EXPECT_TRUE(ok_);
        EXPECT_EQ(ItemsOf(*equation), c.items) << "ZZZ is dropped, the rest written as it was";
        EXPECT_EQ(equation->fineMethod, c.fine);
        // Without the unknown item the keyword shown is the one typed.
        const Equation* same = Run(c.fine, c.specification, c.items, {{kSheet, {}, kIdOk}}, c.extra);
        EXPECT_EQ(same->MethodKeywordText(), keyword_);
        // The estimation commands' parsers read the items back into records
        // equal to those that printed them: printed again, they give the
        // records' part of what was written, after the method items.
        const int coarse = equation->coarseMethod;
        EqOptionsTran read;
        read.LoadFromEquation(equation->options, coarse);
        EquationOptions again;
        int index = read.FormatIterationOptions(again, read.FormatOptions(again, 0, coarse));
        if (coarse == kMethodQuantile) {
            QregOptionsTran quantile;
            quantile.LoadFromEquation(equation->options);
            index = quantile.FormatOptions(again, index);
        } else if (coarse == kMethodStepwise) {
            StepwiseOptionsTran stepwise;
            stepwise.LoadFromEquation(*equation);
            stepwise.FormatOptions(again, index);
        }
        Items printed;
        for (const std::string& item : again.items)
            if (!item.empty()) printed.push_back(item);
        ASSERT_LE(printed.size(), c.items.size());
        EXPECT_EQ(Items(c.items.end() - static_cast<long>(printed.size()), c.items.end()), printed);
    }
}

TEST_F(EquationDialogTest, StepwiseOkSetsUpTheSearchFromItsTwoLists) {
    Equation* equation = Run(17, "Y C X", {"METHOD=UNI"}, {{kSheet, {}, kIdOk}}, "Y C @ X Z");
    ASSERT_NE(equation->stepwiseSearchText, nullptr);
    EXPECT_EQ(*equation->stepwiseSearchText, "Y C @ X Z");
    EXPECT_EQ(equation->specification.rfind("Y C ", 0), 0u) << equation->specification;
    EXPECT_NE(equation->stepwiseSettings, nullptr);
    // Another method drops the search.
    equation = Run(1, "Y C X", {}, {{kSheet, {}, kIdOk}});
    EXPECT_EQ(equation->stepwiseSearchText, nullptr);
}

// The ARCH page's settings go into the items the ARCH estimator reads: each
// case's items are read back by it into the model they were written from.
TEST_F(EquationDialogTest, ArchPageWritesTheItemsTheEstimatorReads) {
    struct Case {
        const char* name;
        int fine;
        Items items;
        std::vector<ControlInput> inputs;
        Items written;
        int writtenFine;
        int model, q, p, r;
        bool integrated;
    };
    const Case cases[] = {
        {"orders 1 1", 38, {"1", "1"}, {}, {}, 38, 0, 1, 1, 0, false},
        {"orders 2 1", 38, {"2", "1"}, {}, {"2", "1", "ASY=1"}, 38, 0, 2, 1, 0, false},
        {"NGARCH kept", 38, {"NGARCH"}, {}, {"NGARCH"}, 38, 8, 1, 1, 0, false},
        {"EGARCH resets IGARCH",
         38,
         {"INTEGRATED"},
         {ControlInput::Value(kEqArchModelList, 1)},
         {"EGARCH"},
         38,
         1, 1, 1, 0, false},
        {"IGARCH turns order 0 into 1",
         38,
         {"T"},
         {ControlInput::Text(kEqArchOrderEdit, "0"), ControlInput::Value(kEqArchRestrictionList, 1)},
         {"INTEGRATED"},
         38,
         0, 1, 1, 0, true},
        {"t with fixed df",
         38,
         {},
         {ControlInput::Value(kEqArchDistributionList, 3), ControlInput::Text(kEqTDegreesEdit, "5")},
         {"TDIST=5"},
         39,
         0, 1, 1, 0, false},
        {"t", 38, {}, {ControlInput::Value(kEqArchDistributionList, 1)}, {"TDIST"}, 39, 0, 1, 1, 0, false},
        {"component with threshold",
         38,
         {},
         {ControlInput::Value(kEqArchModelList, 3), ControlInput::Value(kEqThresholdTermCheck, 1)},
         {"THRSH=1", "CGARCH"},
         38,
         2, 1, 1, 1, false},
        {"robust needs normal errors", 39, {"TDIST", "H"}, {}, {"TDIST"}, 39, 0, 1, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Equation* equation = Run(c.fine, "Y C X", c.items, {{kSheet, c.inputs, kIdOk}});
        Items expected = c.written;
        expected.push_back("BACKCAST=0.7");
        expected.push_back("DERIV=AA");
        EXPECT_EQ(ItemsOf(*equation), expected);
        EXPECT_EQ(equation->fineMethod, c.writtenFine);
        ArchSpec spec;
        ASSERT_TRUE(spec.Read(equation->options)) << ErrorCode();
        EXPECT_EQ(spec.model, c.model);
        EXPECT_EQ(spec.q, c.q);
        EXPECT_EQ(spec.p, c.p);
        EXPECT_EQ(spec.r, c.r);
        EXPECT_EQ(spec.integrated, c.integrated);
    }
}

TEST_F(EquationDialogTest, ArchPageShowsWhatTheModelAndDistributionUse) {
    // NGARCH opens as GARCH/TARCH, with the threshold order and the
    // restriction.
    Run(38, "Y C X", {"NGARCH"}, {{kSheet, {ControlInput::Value(kEqArchModelList, 1)}, kIdCancel}});
    EXPECT_EQ(Shown(kEqArchModelList, 0).value, 0);
    EXPECT_EQ(Shown(kEqArchModelList, 0).text, "GARCH/TARCH");
    EXPECT_TRUE(Shown(kEqThresholdOrderEdit, 0).visible);
    struct Expect {
        int id;
        bool visible, enabled;
        const char* text;
    };
    // After EGARCH was chosen: the threshold order hidden, the asymmetric
    // order shown, the restriction back to "None" and closed.
    const Expect egarch[] = {
        {kEqThresholdOrderEdit, false, true, nullptr},
        {kEqAsymmetricOrderEdit, true, true, nullptr},
        {kEqArchRestrictionList, true, false, "None"},
        {kEqFixPowerCheck, false, false, nullptr},
    };
    for (const Expect& e : egarch) {
        SCOPED_TRACE(e.id);
        const DialogControl control = Final(e.id, 0);
        EXPECT_EQ(control.visible, e.visible);
        EXPECT_EQ(control.enabled, e.enabled);
        if (e.text) {
            EXPECT_EQ(control.text, e.text);
        }
    }
    // IGARCH turns an order of 0 into 1 and the threshold order into 0.
    Run(38, "Y C X", {"T"},
        {{kSheet, {ControlInput::Text(kEqGarchOrderEdit, "0"), ControlInput::Value(kEqArchRestrictionList, 1)},
          kIdCancel}});
    EXPECT_EQ(Final(kEqGarchOrderEdit, 0).text, "1");
    EXPECT_EQ(Final(kEqThresholdOrderEdit, 0).text, "0");
    EXPECT_FALSE(Final(kEqThresholdOrderEdit, 0).enabled);
    // A non-normal distribution unchecks and closes the robust covariance
    // of the ARCH options page.
    Run(38, "Y C X", {"H"},
        {{kSheet,
          {ControlInput::Value(kEqArchDistributionList, 2), ControlInput::Value(kEqBackcastCheck, 1, 1)},
          kIdOk}});
    const DialogControl robust = Final(kEqRobustCheck, 1);
    EXPECT_EQ(robust.value, 0);
    EXPECT_FALSE(robust.enabled);
    EXPECT_FALSE(Final(kEqCovarianceGroup, 1).enabled);
}

// The binary options page opens the covariance choices with robust
// covariance only.
TEST_F(EquationDialogTest, BinaryOptionsOpenTheCovarianceChoicesWithRobustCovariance) {
    for (int robust : {0, 1}) {
        SCOPED_TRACE(robust);
        Equation* equation =
            Run(3, "DUM C X", {}, {{kSheet, {ControlInput::Value(kEqRobustCheck, robust, 1)}, kIdOk}});
        for (int id : {kEqWhiteRadio, kEqGlmRadio, kEqNeweyWestRadio}) EXPECT_EQ(Final(id, 1).enabled, robust == 1) << id;
        EXPECT_FALSE(Final(kEqNeweyWestRadio, 1).visible) << "Newey-West is for least squares";
        EXPECT_EQ(Final(kEqStartingValuesList, 1).items[0], "Ostrel Supplied");
        const Items written = robust ? Items{"H", "DERIV=AA"} : Items{"DERIV=AA"};
        EXPECT_EQ(ItemsOf(*equation), written);
    }
}

// The quantile options page: which controls each choice shows and opens.
TEST_F(EquationDialogTest, QuantileOptionsFollowCovarianceSparsityAndBandwidth) {
    struct Expect {
        int id;
        bool visible, enabled;
    };
    struct Case {
        const char* name;
        Items items;
        std::vector<Expect> controls;
    };
    const Case cases[] = {
        {"iid",
         {"COV=IID"},
         {{kEqReplicationsEdit, true, false}, {kEqBootstrapObservationsEdit, true, false}, {kEqSeedEdit, true, false}}},
        {"residual bootstrap",
         {"COV=BOOT", "BTMETHOD=RESID"},
         {{kEqReplicationsEdit, true, true}, {kEqBootstrapObservationsEdit, true, false}, {kEqGeneratorList, true, true}}},
        {"pair bootstrap", {"COV=BOOT"}, {{kEqBootstrapObservationsEdit, true, true}}},
        {"Bofinger",
         {"BWMETHOD=BF"},
         {{kEqBandwidthLabel, false, true}, {kEqBandwidthSizeEdit, false, true}, {kEqUserBandwidthEdit, false, true}}},
        {"user bandwidth",
         {"BWMETHOD=USER", "BW=0.2"},
         {{kEqBandwidthSizeEdit, false, true}, {kEqUserBandwidthEdit, true, true}}},
        {"fitted Siddiqui", {"SPMETHOD=FIT"}, {{kEqKernelList, false, true}, {kEqQuantileMethodList, false, true}}},
        {"residual Siddiqui",
         {"COV=IID", "SPMETHOD=RESID"},
         {{kEqKernelList, false, true}, {kEqQuantileMethodList, true, true}}},
        {"kernel", {}, {{kEqKernelList, true, true}, {kEqQuantileMethodList, true, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Run(16, "Y C X", c.items, {{kSheet, {ControlInput::Value(kEqDisplaySettingsCheck, 0, 1)}, kIdCancel}});
        for (const Expect& e : c.controls) {
            SCOPED_TRACE(e.id);
            EXPECT_EQ(Final(e.id, 1).visible, e.visible);
            EXPECT_EQ(Final(e.id, 1).enabled, e.enabled);
        }
    }
    EXPECT_EQ(Final(kEqBandwidthLabel, 1).text, "&Size Param:");
}

TEST_F(EquationDialogTest, QuantileOptionsWriteTheirChoices) {
    struct Case {
        const char* name;
        Items items;
        std::vector<ControlInput> inputs;
        Items written;
    };
    const Case cases[] = {
        // The sandwich leaves two sparsity entries, the residual Siddiqui
        // estimate turned into the kernel.
        {"sandwich", {"COV=IID", "SPMETHOD=RESID"}, {ControlInput::Value(kEqQregCovarianceList, 1, 1)}, {}},
        {"weight typed", {}, {ControlInput::Text(kEqWeightEdit, "z", 1)}, {"W=Z"}},
        {"weight cleared", {"W=Z"}, {ControlInput::Text(kEqWeightEdit, "", 1)}, {}},
        {"quantile", {}, {ControlInput::Text(kEqQuantileEdit, ".75")}, {"QUANT=.75"}},
        {"bootstrap", {}, {ControlInput::Value(kEqQregCovarianceList, 2, 1), ControlInput::Text(kEqSeedEdit, "7", 1)},
         {"COV=BOOT", "BTSEED=7", "BTRNG=MT"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Equation* equation = Run(16, "Y C X", c.items, {{kSheet, c.inputs, kIdOk}});
        Items expected = c.written;
        // The general options come before the quantile options.
        const bool weighted = !expected.empty() && expected[0].rfind("W=", 0) == 0;
        expected.insert(expected.begin() + (weighted ? 1 : 0), "DERIV=AA");
        EXPECT_EQ(ItemsOf(*equation), expected);
        QregOptionsTran read;
        read.LoadFromEquation(equation->options);
        EXPECT_EQ(read.sparsity, QregOptionsTran::kKernel);
    }
    Run(16, "Y C X", {"COV=IID", "SPMETHOD=RESID"},
        {{kSheet, {ControlInput::Value(kEqQregCovarianceList, 1, 1)}, kIdCancel}});
    EXPECT_EQ(Final(kEqSparsityList, 1).items.size(), 2u);
    EXPECT_EQ(Final(kEqSparsityList, 1).value, 1);
}

// The stepwise options page shows the controls of the chosen method.
TEST_F(EquationDialogTest, StepwiseOptionsShowTheControlsOfTheMethod) {
    struct Expect {
        int id;
        bool visible, enabled;
    };
    struct Case {
        int method;
        std::vector<Expect> controls;
    };
    const Case cases[] = {
        {0, {{kEqStepNumberEdit, true, false}, {kEqTotalStepsEdit, true, false}, {kEqMaxR2Radio, false, true},
             {kEqBackwardsToleranceEdit, true, false}}},
        {1, {{kEqTotalStepsEdit, true, true}, {kEqBackwardsToleranceEdit, true, true}, {kEqSwapNumberEdit, false, true}}},
        {2, {{kEqSwapNumberEdit, true, true}, {kEqStepNumberEdit, false, false}, {kEqMaxR2Radio, true, true},
             {kEqMaxStepsGroup, false, true}, {kEqForwardsRadio, false, true}}},
        {3, {{kEqCombNumberEdit, true, true}, {kEqMaxStepsGroup, false, true}, {kEqMaxR2Radio, false, true},
             {kEqPValueRadio, false, true}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        Equation* equation =
            Run(17, "Y C X", {}, {{kSheet, {ControlInput::Value(kEqStepMethodList, c.method, 1)}, kIdOk}}, "Y C @ X Z");
        for (const Expect& e : c.controls) {
            SCOPED_TRACE(e.id);
            EXPECT_EQ(Final(e.id, 1).visible, e.visible);
            EXPECT_EQ(Final(e.id, 1).enabled, e.enabled);
        }
        static const char* const kWritten[] = {"METHOD=UNI", "", "METHOD=SWAP", "METHOD=COMB"};
        Items expected = {"DERIV=AA"};
        if (*kWritten[c.method]) expected.push_back(kWritten[c.method]);
        if (c.method >= 2) expected.push_back("NVARS=1");
        EXPECT_EQ(ItemsOf(*equation), expected);
    }
}

// Leaving stepwise for least squares shows the estimated specification while
// the first list is as it was, else the edited list; coming to stepwise
// from least squares shows the least-squares specification.
TEST_F(EquationDialogTest, StepwiseAndLeastSquaresHandTheSpecificationOver) {
    struct Case {
        const char* name;
        int fine;
        const char* edited;
        int method;
        const char* shown;
    };
    const Case cases[] = {
        {"unedited", 17, nullptr, 0, "Y C X"},
        {"edited", 17, "Y C Z", 0, "Y C Z"},
        {"from LS", 1, nullptr, 9, "Y C X"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ControlInput> inputs;
        if (c.edited) inputs.push_back(ControlInput::Text(kEqSpecificationEdit, c.edited));
        inputs.push_back(ControlInput::Value(kEqMethodList, c.method));
        Run(c.fine, "Y C X", {}, {{kSheet, inputs, kIdOk}, {kSheet, {}, kIdCancel}},
            c.fine == 17 ? "Y C @ X Z" : "");
        ASSERT_EQ(driver.Transcript().size(), 2u);
        std::string shown = driver.Transcript()[1].TextOf(kEqSpecificationEdit, 0);
        std::transform(shown.begin(), shown.end(), shown.begin(), ::toupper);
        EXPECT_EQ(shown, c.shown);
    }
}

// The panel pages: the effect lists, the weights they allow, and the
// lagged-regressors check of the instruments page.
TEST_F(EquationDialogTest, PanelEffectsChooseTheWeightsTheyAllow) {
    UsePanelPage();
    // First differences turn the GMM weights 0 into 8.
    Run(6, "Y C X", {}, {{kSheet, {ControlInput::Value(kEqCrossEffectsList, 3, 1)}, kIdCancel}});
    DialogControl weights = Final(kEqGmmWeightsList, 1);
    ASSERT_GE(weights.value, 0);
    EXPECT_EQ(weights.items[static_cast<size_t>(weights.value)], "Difference (AB 1-step)");
    // Orthogonal deviations never offer it.
    Run(6, "Y C X", {}, {{kSheet, {ControlInput::Value(kEqCrossEffectsList, 4, 1)}, kIdCancel}});
    weights = Final(kEqGmmWeightsList, 1);
    EXPECT_EQ(std::count(weights.items.begin(), weights.items.end(), "Difference (AB 1-step)"), 0);
    EXPECT_EQ(weights.value, 0);
    EXPECT_NE(std::find(weights.items.begin(), weights.items.end(), "White period (AB n-step)"), weights.items.end());
    // Random effects close the weights.
    Run(1, "Y C X", {}, {{kSheet, {ControlInput::Value(kEqCrossEffectsList, 2, 1)}, kIdCancel}});
    EXPECT_FALSE(Final(kEqPanelWeightsGroup, 1).enabled);
    EXPECT_FALSE(Final(kEqGlsWeightsList, 1).enabled);
    // Least squares offers no transformation: first differences left by
    // way of the method list come back as fixed effects.
    Equation* equation = Run(6, "Y C X", {"CX=FD"}, {{kSheet, {ControlInput::Value(kEqMethodList, 0)}, kIdOk},
                                                     {kSheet, {ControlInput::Value(kEqPeriodEffectsList, 0, 1)}, kIdOk}});
    EXPECT_EQ(Final(kEqCrossEffectsList, 1, 1).value, 1);
    Items items = ItemsOf(*equation);
    EXPECT_NE(std::find(items.begin(), items.end(), "CX=F"), items.end());
    EXPECT_EQ(equation->coarseMethod, 1);
}

TEST_F(EquationDialogTest, PanelLaggedRegressorsNeedArTerms) {
    UsePanelPage();
    struct Case {
        const char* specification;
        bool open;
    };
    const Case cases[] = {
        {"Y C X AR(1)", true},
        {"Y C X", false},
        {"Y = C(1) + C(2)*X + [AR(1)=C(3)]", true},
        {"Y = C(1) + C(2)*X + [MA(1)=C(3)]", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.specification);
        Equation* equation =
            Run(2, c.specification, {}, {{kSheet, {ControlInput::Text(kEqInstrumentEdit, "c z x(-1)", 2)}, kIdOk}});
        EXPECT_EQ(Final(kEqIncludeLaggedCheck, 2).enabled, c.open);
        EXPECT_TRUE(Final(kEqNonGmmTagsNote, 2).visible);
        ASSERT_NE(equation->instruments, nullptr);
        EXPECT_EQ(*equation->instruments, "C Z X(-1)");
    }
}

// The panel options page in the sheet as a user meets it: what it lets the
// user reach for the specification, effects and weights, and the items OK
// writes from it.
TEST_F(EquationDialogTest, PanelOptionsPageInTheSheet) {
    using namespace panel_options;
    UsePanelPage();
    struct Case {
        const char* name;
        const char* specification;
        Items items;
        std::vector<ControlInput> inputs;
        int error;
        Items written;
    };
    const Case cases[] = {
        // ".5 x OLS/TSLS" for an AR specification prints as START=0.5.
        {"AR start", "Y C X AR(1)", {"CX=F"}, {ControlInput::Value(kStartList, 2, 2)}, 0, {"CX=F", "START=0.5"}},
        // GLS weights open the iteration scheme.
        {"weights", "Y C X", {"CX=F", "WGT=CXDIAG"}, {ControlInput::Value(kSimultaneousRadio, 1, 2)}, 0,
         {"CX=F", "WGT=CXDIAG", "ITER=SIM"}},
        // Without AR terms the starting values are closed: the script
        // cannot choose one and the sheet ends as cancelled.
        {"no AR terms", "Y C X", {"CX=F", "WGT=CXDIAG"}, {ControlInput::Value(kStartList, 2, 2)},
         kErrorIncompleteInBatch, {"CX=F", "WGT=CXDIAG"}},
        // The covariance and its correction are the specification page's:
        // the options page, shown before and after, keeps them.
        {"covariance",
         "Y C X",
         {"CX=F"},
         {ControlInput::Text(kCoefNameEdit, "C", 2), ControlInput::Value(kEqPanelCovarianceList, 1, 1),
          ControlInput::Value(kEqNoDfCorrectionCheck, 1, 1), ControlInput::Text(kCoefNameEdit, "C", 2)},
         0,
         {"CX=F", "COV=CXWHITE", "NODF"}},
        // Random effects without weights: the method list is open.
        {"random", "Y C X", {"CX=R"}, {ControlInput::Value(kRandomMethodList, 1, 2)}, 0, {"CX=R", "RANCALC=WH"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Equation* equation = Run(kMethodLS, c.specification, c.items, {{kSheet, c.inputs, kIdOk}});
        EXPECT_EQ(ok_, c.error == 0);
        EXPECT_EQ(error_, c.error);
        EXPECT_EQ(ItemsOf(*equation), c.written);
    }
}

// The dynamic panel wizard from the panel GMM page, page by page: what
// Finish writes into the equation, and a start from the dialog's texts.
TEST_F(EquationDialogTest, DynamicPanelWizardWritesTheSpecificationInstrumentsAndOptions) {
    using namespace dpd_wizard;
    constexpr const char* kWizard = "Dynamic Panel Wizard";
    UsePanelPage();
    const auto next = [&](std::vector<ControlInput> inputs = {}) { return ScriptedAnswer{kWizard, inputs, kNext}; };
    struct Case {
        const char* name;
        const char* specification;
        Items items;
        const char* instruments;
        // What the estimation sheet is given before its wizard button.
        std::vector<ControlInput> before;
        std::vector<ScriptedAnswer> wizard;
        const char* writtenSpecification;
        const char* writtenInstruments;
        Items written;
    };
    const Case cases[] = {
        // Y with two lags and X Y(-1): one Y(-1) is kept; the instruments
        // default to the dependent variable's levels from two back (the
        // dialog's ordinary instruments are cleared on their page). A name
        // that is no series keeps the user on the first step. The options
        // page, looked at before, shows the wizard's iteration choice, which
        // OK then keeps.
        {"from nothing",
         "",
         {},
         "C Z",
         {ControlInput::Text(panel_options::kCoefNameEdit, "C", 3), ControlInput::Text(kEqSampleEdit, "1990 1994", 0)},
         {next(),
          next({ControlInput::Text(kDependentEdit, "nosuch")}),
          next({ControlInput::Text(kDependentEdit, "Y"), ControlInput::Value(kLagList, 1)}),
          next({ControlInput::Text(kRegressorsEdit, "X Y(-1)")}), next(), next(),
          next({ControlInput::Text(kTransformedEdit, "")}), next(),
          {kWizard, {}, kFinish}},
         "Y Y(-1) Y(-2) X",
         "@DYN(Y,-2)",
         {"CX=FD", "COV=PERWHITE", "GMM=PERWHITE", "ITER=ONEB"}},
        // The dialog's texts and options start the wizard: Y(-3) among the
        // instruments is the dependent variable's and goes; orthogonal
        // deviations and period dummies, which the wizard leaves
        // untransformed; 1-step with robust SUR standard errors.
        {"from the dialog",
         "Y Y(-1) X",
         {"CX=OD", "PER=F"},
         "@DYN(Y,-2) @LEV(Z) W Y(-3)",
         {},
         {next(), next(), next(), next(), next(), next({ControlInput::Text(kTransformedEdit, "W")}),
          next({ControlInput::Value(kIterationList, 0), ControlInput::Value(kRobustSurRadio, 1)}),
          {kWizard, {}, kFinish}},
         "Y Y(-1) X",
         "@DYN(Y,-2) W @LEV(Z)",
         {"CX=OD", "PER=F", "COV=PERSUR", "LEVELPER"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<ScriptedAnswer> answers = {{kSheet, c.before, kEqPanelWizardButton}};
        answers.insert(answers.end(), c.wizard.begin(), c.wizard.end());
        answers.push_back({kSheet, {}, kIdOk});
        Equation* equation = Run(kMethodGMM, c.specification, c.items, answers, c.instruments);
        EXPECT_TRUE(ok_);
        EXPECT_EQ(driver.PendingAnswers(), 0u);
        EXPECT_EQ(equation->specification, c.writtenSpecification);
        ASSERT_NE(equation->instruments, nullptr);
        EXPECT_EQ(*equation->instruments, c.writtenInstruments);
        EXPECT_EQ(ItemsOf(*equation), c.written);
    }
    // The untransformed period dummies' note, and the 1-step weights under
    // orthogonal deviations (the wizard's sheet ends first, inside the
    // estimation sheet's run).
    ASSERT_GE(driver.Transcript().size(), 2u);
    EXPECT_EQ(driver.Transcript()[0].templateName, kWizard);
    EXPECT_EQ(Final(kDummiesNote, 5).text,
              "Note: the period dummies will automatically be added to the no-transformation list.");
    EXPECT_TRUE(Final(kDummiesNote, 5).visible);
    EXPECT_EQ(Final(kTransformLabel, 5).text, "Transform (orthogonal deviations):");
    EXPECT_EQ(Final(kFixedWeightsText, 6).text, "Fixed identity weights for i.i.d. innovations");
    EXPECT_TRUE(Final(kFixedWeightsText, 6).visible);
    EXPECT_FALSE(Final(kStandardErrorText, 6).visible);
}

// A cancelled wizard leaves the dialog's texts and record as they were;
// the first step refuses a name that is no series expression; the sheet's
// OK finishes; an undated panel is warned of.
TEST_F(EquationDialogTest, DynamicPanelWizardCancelOkAndUndatedPanels) {
    using namespace dpd_wizard;
    constexpr const char* kWizard = "Dynamic Panel Wizard";
    UsePanelPage();
    Equation* equation = Run(kMethodGMM, "Y C X", {"CX=F"},
                             {{kSheet, {}, kEqPanelWizardButton},
                              {kWizard, {}, kNext},
                              {kWizard, {ControlInput::Text(kDependentEdit, "nosuch")}, kNext},
                              {kWizard, {}, kIdCancel},
                              {kSheet, {}, kIdOk}},
                             "C Z");
    EXPECT_TRUE(ok_);
    EXPECT_EQ(driver.PendingAnswers(), 0u);
    EXPECT_EQ(equation->specification, "Y C X");
    ASSERT_NE(equation->instruments, nullptr);
    EXPECT_EQ(*equation->instruments, "C Z");
    EXPECT_EQ(ItemsOf(*equation), Items{"CX=F"});
    const DialogControl message = Final(kDependentError, 1);
    EXPECT_TRUE(message.visible);
    EXPECT_EQ(message.text, "NOSUCH is not a valid series expression.");
    EXPECT_FALSE(Final(kNext, 1).enabled) << "Back only until the name changes";
    EXPECT_FALSE(Final(kUndatedWarning, 0).visible) << "the page is dated";

    // OK of the wizard's sheet, as a front end that walks the pages offers
    // it, finishes as Finish does.
    equation = Run(kMethodGMM, "Y C X", {"CX=F"},
                   {{kSheet, {}, kEqPanelWizardButton}, {kWizard, {}, kNext}, {kWizard, {}, kIdOk}, {kSheet, {}, kIdOk}},
                   "C Z");
    EXPECT_EQ(driver.PendingAnswers(), 0u);
    EXPECT_EQ(equation->specification, "Y Y(-1) C X");
    EXPECT_EQ(ItemsOf(*equation), (Items{"CX=FD", "COV=PERWHITE", "GMM=PERWHITE", "ITER=ONEB"}));

    // On an undated panel the welcome page warns of it.
    UsePanelPage("1", "5", kFrequencyUndated);
    Run(kMethodGMM, "Y C X", {}, {{kSheet, {}, kEqPanelWizardButton}, {kWizard, {}, kIdCancel}, {kSheet, {}, kIdCancel}});
    EXPECT_EQ(driver.PendingAnswers(), 0u);
    EXPECT_TRUE(Final(kUndatedWarning, 0).visible);
}

namespace {

// The answers of the instrument question, and the questions asked.
struct QuestionScript {
    std::vector<int> answers;
    std::vector<std::string> asked;
};
QuestionScript& Questions() {
    static QuestionScript script;
    return script;
}
int AnswerQuestion(const char* /*templateName*/, const char* text) {
    QuestionScript& script = Questions();
    script.asked.push_back(text);
    if (script.answers.empty()) return kIdYes;
    const int answer = script.answers.front();
    script.answers.erase(script.answers.begin());
    return answer;
}

}  // namespace

// A panel equation with more than 500 instruments asks whether to go on;
// No brings the sheet back, Yes ends it. More instruments than
// observations are refused.
TEST_F(EquationDialogTest, DeclinedInstrumentQuestionReopensTheSheet) {
    // Two cross-sections of 300 years: 600 observations, with series of
    // their own over all of them.
    UsePanelPage("1700", "1999");
    const int observations = page_->ObservationCount();
    ASSERT_EQ(observations, 600);
    for (int k = 0; k <= 501; ++k) {
        const std::string name = k == 0 ? "YW" : k == 1 ? "XW" : "Z" + std::to_string(k - 1);
        auto* made = new series(name.c_str(), 1, 1, kSeriesStored);
        for (int t = 0; t < observations; ++t) made->SetValue(t, (t * (k + 3)) % 17 + 0.5 * k);
        page_->AddObject(made);
    }
    // C and Z1 to Zn.
    const auto instrumentsUpTo = [](int last) {
        std::string text = "C";
        for (int k = 1; k <= last; ++k) text += " Z" + std::to_string(k);
        return text;
    };
    ObjectWindowAccess windows = GetObjectWindowAccess();
    windows.AskQuestion = AnswerQuestion;
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> windowHook(windows);
    PanelHandlerAccess panelAccess = GetPanelHandlerAccess();
    panelAccess.CheckPanelEquation = CheckPanelInstrumentCount;
    ScopedHook<RegisterPanelHandlerAccess, GetPanelHandlerAccess> panelHook(panelAccess);

    struct Case {
        const char* name;
        int lastZ;
        std::vector<int> answers;
        size_t sheets, questions;
    };
    const Case cases[] = {
        {"501: No, then Yes", 500, {kIdNo, kIdYes}, 2, 2},
        {"501: Yes", 500, {kIdYes}, 1, 1},
        {"500: no question", 499, {}, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Questions() = QuestionScript{c.answers, {}};
        const std::string instruments = instrumentsUpTo(c.lastZ);
        std::vector<ScriptedAnswer> sheets(c.sheets, ScriptedAnswer{kSheet, {}, kIdOk});
        Equation* equation = Run(2, "YW C XW", {}, sheets, instruments);
        EXPECT_TRUE(ok_);
        EXPECT_EQ(error_, 0);
        EXPECT_EQ(SheetsShown(), c.sheets);
        ASSERT_EQ(Questions().asked.size(), c.questions);
        if (c.questions) {
            EXPECT_EQ(Questions().asked[0], "Number of instruments is 501. Do you wish to continue.");
        }
        ASSERT_NE(equation->instruments, nullptr);
        EXPECT_EQ(*equation->instruments, instruments);
    }
    // Over ten observations twelve instruments are too many: no question.
    Questions() = QuestionScript{};
    Equation* equation = Run(2, "YW C XW", {}, {{kSheet, {ControlInput::Text(kEqSampleEdit, "1700 1704")}, kIdOk}},
                             instrumentsUpTo(11));
    EXPECT_TRUE(ok_);
    EXPECT_EQ(error_, kErrorMoreInstrumentsThanObservations);
    EXPECT_TRUE(Questions().asked.empty());
    EXPECT_EQ(equation->sampleText, "1700 1704");
    // Two written instruments, but the dynamic one has a column for every
    // period and every lag from two back: far more than 596 observations.
    Questions() = QuestionScript{};
    Run(kMethodGMM, "YW XW", {"CX=FD"}, {{kSheet, {}, kIdOk}}, "@DYN(YW) XW");
    EXPECT_EQ(error_, kErrorMoreInstrumentsThanObservations);
    EXPECT_TRUE(Questions().asked.empty());
}

// What the sheet wrote is what the estimation runs on.
TEST_F(EquationDialogTest, EstimateInteractiveEstimatesWhatTheSheetWrote) {
    struct Case {
        const char* name;
        int fine;
        const char* specification;
        std::vector<ControlInput> inputs;
        double constant, slope;
    };
    const Case cases[] = {
        // numpy 1.24: np.linalg.lstsq(np.c_[np.ones(10), X], Y)[0]
        {"LS", 1, "Y C X", {}, 0.04410587873191738, 1.7588796552785475},
        // R 4.2 glm(d ~ x, family=binomial(link="logit"),
        // control=glm.control(epsilon=1e-15, maxit=100)), with a tight
        // convergence typed on the options page
        {"BINARY", 3, "DUM C X", {ControlInput::Text(kEqConvergenceEdit, "1e-10", 1)}, -2.17764425584541454,
         0.50727874924477168},
        // R 4.2 glm(d ~ z, family=binomial(link="probit"), control as
        // above), the probit button chosen on the page
        {"BINARY probit",
         3,
         "DUM C Z",
         {ControlInput::Value(kEqSecondDistributionRadio, 1), ControlInput::Text(kEqConvergenceEdit, "1e-10", 1)},
         -1.80697588346032911,
         0.81493087810148213},
        // R 4.2, quantreg 5.94: coef(rq(y ~ x, tau=0.25)), the quantile typed
        {"QREG", 16, "Y C X", {ControlInput::Text(kEqQuantileEdit, "0.25")}, -0.70714285714285763,
         1.84285714285714297},
    };
    int made = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* equation = new Equation;
        equation->SetNameText(("EQI" + std::to_string(++made)).c_str());
        page_->AddObject(equation);
        equation->SetSpecification(c.fine, c.specification, nullptr, nullptr, nullptr);
        driver.ClearTranscript();
        driver.Answer(kSheet, kIdOk, c.inputs);
        State().notices.clear();
        ASSERT_TRUE(equation->EstimateInteractive()) << (State().notices.empty() ? "" : State().notices[0]);
        ASSERT_TRUE(equation->estimated);
        ASSERT_NE(equation->estimates, nullptr);
        ASSERT_EQ(equation->estimates->coefficients.size(), 2u);
        EXPECT_NEAR(equation->estimates->coefficients[0], c.constant, 1e-6);
        EXPECT_NEAR(equation->estimates->coefficients[1], c.slope, 1e-6);
    }
}

}  // namespace
}  // namespace uitest
