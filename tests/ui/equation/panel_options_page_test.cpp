// The panel options page: what it enables for the specification, the
// effects, the weights and the covariance, and what leaving it writes into
// the option record.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/panel/panel_options.h"
#include "ui/equation/panel_options_page.h"
#include "../ui_fixture.h"

namespace uitest {
namespace {

using namespace panel_options;

class PanelOptionsPageTest : public KitTest {
protected:
    // The record of the method and items over the specification, and the
    // page over it made active.
    void Open(int method, const std::string& specification, const std::vector<std::string>& items,
              const char* templateName = "PANEL_OPTS") {
        specification_ = specification;
        record_ = std::make_unique<PanelEstTran>(method, &specification_);
        EquationOptions list;
        for (size_t i = 0; i < items.size(); ++i) list.items[i] = items[i];
        record_->ParseOptions(&list);
        ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
        sheet_ = std::make_unique<TPropertySheet>(nullptr, "Equation Estimation");
        page_ = new TsCxEqOptionsPage(sheet_.get(), templateName, *record_);
        sheet_->AddPage(page_);
        ASSERT_EQ(page_->Initialise(), 1);
        ASSERT_TRUE(page_->OnSetActive());
    }
    bool Enabled(int id) const { return page_->Control(id).enabled; }

    std::string specification_;
    std::unique_ptr<PanelEstTran> record_;
    std::unique_ptr<TPropertySheet> sheet_;
    TsCxEqOptionsPage* page_ = nullptr;
};

TEST_F(PanelOptionsPageTest, EnablingRules) {
    struct Case {
        int method;
        const char* specification;
        std::vector<std::string> items;
        bool iteration, start, randomMethod, weighting, weightScheme, coefName, derivatives, noDf;
        const char* templateName = "PANEL_OPTS";
    };
    const Case cases[] = {
        // A list without AR terms, GLS weights: iteration on, AR start off.
        {kMethodLS, "y c x", {"CX=F", "WGT=CXDIAG"}, true, false, false, true, true, true, false, false},
        // Random effects without weights: the weighting group for the
        // method list, nothing to iterate.
        {kMethodLS, "y c x", {"CX=R"}, false, false, true, true, false, true, false, false},
        // AR terms: iteration and AR starting values.
        {kMethodLS, "y c x ar(1)", {"CX=F"}, true, true, false, false, false, true, false, false},
        // A formula: derivatives instead of the coefficient name, no AR start.
        {kMethodLS, "y = c(1) + c(2)*x", {"CX=F"}, true, false, false, false, false, false, true, false},
        // GMM: the weighting group; the covariance and NODF are the panel
        // specification page's.
        {kMethodGMM, "y c x", {"CX=F", "COV=CXWHITE"}, false, false, false, true, false, true, false, false},
        // The pool page chooses the covariance: a robust one allows NODF.
        {kMethodLS, "y c x", {"CX=F", "COV=CXWHITE"}, false, false, false, false, false, true, false, true, "POOL_OPTS"},
    };
    for (const Case& c : cases) {
        Open(c.method, c.specification, c.items, c.templateName);
        SCOPED_TRACE(c.specification);
        EXPECT_EQ(Enabled(kIterationGroup), c.iteration);
        EXPECT_EQ(Enabled(kMaxIterationsEdit), c.iteration);
        EXPECT_EQ(Enabled(kStartList), c.start);
        EXPECT_EQ(Enabled(kRandomMethodList), c.randomMethod);
        EXPECT_EQ(Enabled(kWeightingGroup), c.weighting);
        EXPECT_EQ(Enabled(kKeepWeightsCheck), c.weighting);
        EXPECT_EQ(Enabled(kSimultaneousRadio), c.weightScheme);
        EXPECT_EQ(Enabled(kCoefNameEdit), c.coefName);
        EXPECT_EQ(Enabled(kSpeedRadio), c.derivatives);
        EXPECT_EQ(Enabled(kNoDfCheck), c.noDf);
    }
}

TEST_F(PanelOptionsPageTest, ChoosingTheCovarianceEnablesTheCorrection) {
    Open(kMethodLS, "y c x", {"CX=F"}, "POOL_OPTS");
    EXPECT_FALSE(Enabled(kNoDfCheck));
    ASSERT_TRUE(page_->SelectValue(kCovarianceList, 2));
    EXPECT_TRUE(Enabled(kNoDfCheck));
    EXPECT_EQ(record_->covarianceMethod, 2);
}

TEST_F(PanelOptionsPageTest, LeavingThePageWritesTheListsAndTheStartMultiplier) {
    Open(kMethodLS, "y c x ar(1)", {"CX=R"});
    EXPECT_EQ(page_->Control(kRandomMethodList).value, 0);
    ASSERT_TRUE(page_->SelectValue(kStartList, 2));
    ASSERT_TRUE(page_->SelectValue(kRandomMethodList, 2));
    ASSERT_TRUE(page_->TypeText(kMaxIterationsEdit, "77"));
    ASSERT_TRUE(page_->OnKillActive());
    EXPECT_EQ(record_->startChoice, 2);
    EXPECT_DOUBLE_EQ(record_->startMultiplier, 0.5);
    EXPECT_EQ(record_->randomMethod, 2);
    EXPECT_EQ(record_->maxIterationsText, "77");
}

TEST_F(PanelOptionsPageTest, TheIterationSchemesExcludeOneAnother) {
    Open(kMethodLS, "y c x", {"CX=F", "WGT=CXDIAG"});
    EXPECT_EQ(page_->Control(kIterateCoefsRadio).value, 1);
    ASSERT_TRUE(page_->Click(kSimultaneousRadio));
    EXPECT_EQ(page_->Control(kIterateCoefsRadio).value, 0);
    EXPECT_EQ(record_->iterateSimultaneous, 1);
    EXPECT_EQ(record_->iterateOneCoefficients, 0);
}

}  // namespace
}  // namespace uitest
