// The multivariate ARCH option record: the specification texts of the three
// models, the lags filled with terms of kind none, truncation, and the
// exogenous names keeping their kinds and their case.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/system/mvarch_options.h"

namespace {

TEST(MVArchOptionsTest, SpecificationTextsOfTheModels) {
    MVArchOptions vech;
    // ARCH is added before the constant here, and GARCH before TARCH further down. The text still
    // lists C, ARCH, TARCH, GARCH, so clause order follows the term type and not the order of the
    // calls.
    vech.AddTerm(MVArchOptions::kArch, "DIAG", 1, "");
    vech.AddTerm(MVArchOptions::kConstant, "INDEF", 0, "");
    EXPECT_EQ(vech.SpecificationText(), "@DIAGVECH  C(INDEF)  ARCH(1,Diag)");
    vech.AddTerm(MVArchOptions::kGarch, "FULLRANK", 1, "");
    vech.AddTerm(MVArchOptions::kTarch, "RANK1", 1, "");
    EXPECT_EQ(vech.SpecificationText(), "@DIAGVECH  C(INDEF)  ARCH(1,Diag)  TARCH(1,RANK1)  GARCH(1,FULLRANK)");

    // The copy carries all four terms over with the kinds they were given. Only the model changes,
    // so any difference in the text comes from the model alone.
    MVArchOptions bekk = vech;
    bekk.model = MVArchOptions::kDiagonalBekk;
    // Every lag clause ends in ",RANK1)" whatever its kind.
    EXPECT_EQ(bekk.SpecificationText(), "@DIAGBEKK  C(INDEF)  ARCH(1,RANK1)  TARCH(1,RANK1)  GARCH(1,RANK1)");
    EXPECT_EQ(bekk.TermKindChoice(1), 2);

    MVArchOptions ccc;
    ccc.model = MVArchOptions::kConstantCorrelation;
    ccc.AddTerm(MVArchOptions::kConstant, "VT", 0, "");
    ccc.AddTerm(MVArchOptions::kArch, "SCALAR", 1, "");
    ccc.AddTerm(MVArchOptions::kGarch, "SCALAR", 1, "");
    // The result is the change in the number of terms, here two added.
    EXPECT_EQ(ccc.SetExogenous("x1 x2"), 2);
    // Terms count from 0: constant 0, ARCH 1, GARCH 2, x1 3. Code 1 turns x1 into COMMON, while x2
    // keeps the INDIV it got when added.
    ccc.SetKindCode(3, 1);
    // This model separates clauses by one space, not two, and its lag clauses show no kind
    // although SCALAR was passed.
    EXPECT_EQ(ccc.SpecificationText(), "@CCC C(VT) ARCH(1) GARCH(1) Exog(x1,COMMON) Exog(x2,INDIV)");
}

TEST(MVArchOptionsTest, MissingLagsAreFilledWithKindNoneAndTruncated) {
    MVArchOptions options;
    options.AddTerm(MVArchOptions::kArch, "DIAG", 3, "");
    // Only lag 3 exists so far. Filling puts lags 1 and 2 before it, so that lag k sits at index k
    // - 1.
    options.FillMissingLags();
    ASSERT_EQ(options.TermCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(options.lags[static_cast<size_t>(i)], i + 1);
        EXPECT_EQ(options.kinds[static_cast<size_t>(i)], i < 2 ? MVArchOptions::kNone : MVArchOptions::kDiagonal);
    }
    // Terms of kind none hold a place in the record but are left out of the text.
    EXPECT_EQ(options.SpecificationText(), "@DIAGVECH  ARCH(3,Diag)");
    options.SetOrder(MVArchOptions::kArch, 5, "SCALAR");
    EXPECT_EQ(options.highestArch, 5);
    // Cutting back from order 5 drops lags 4 and 5, and the highest order must follow the terms
    // down to 3.
    options.TruncateTerms(MVArchOptions::kArch, 3);
    EXPECT_EQ(options.TermCount(), 3);
    EXPECT_EQ(options.highestArch, 3);
}

TEST(MVArchOptionsTest, ExogenousNamesKeepTheirKindsAndCase) {
    MVArchOptions options;
    options.AddTerm(MVArchOptions::kConstant, "INDEF", 0, "");
    EXPECT_EQ(options.SetExogenous("Alpha beta"), 2);
    // Index 1 is the first exogenous name because the constant holds index 0.
    options.SetTermKindChoice(1, 2);  // Alpha: diagonal
    // Only gamma is new, so the result is 1. Kinds are matched by name and not by position: Alpha
    // moves from index 1 to 2 and stays diagonal, and gamma starts as INDEF.
    EXPECT_EQ(options.SetExogenous("beta Alpha gamma"), 1);
    EXPECT_EQ(options.names, "beta Alpha gamma");
    EXPECT_EQ(options.kinds[1], MVArchOptions::kIndefinite);  // beta
    EXPECT_EQ(options.kinds[2], MVArchOptions::kDiagonal);    // Alpha
    EXPECT_EQ(options.SpecificationText(), "@DIAGVECH  C(INDEF)  Exog(beta,INDEF)  Exog(Alpha,Diag)  Exog(gamma,INDEF)");
    // The call is made for its effect on the summary member, which holds upper-case names, each
    // after a space, while the names member keeps the case as typed.
    options.SummaryText();
    EXPECT_EQ(options.summary, " CONSTANT BETA ALPHA GAMMA");
    EXPECT_EQ(options.ExogNameAt(2), "ALPHA");
    // An index past the last term gives an empty name.
    EXPECT_EQ(options.ExogNameAt(9), "");
    // An empty list removes the three exogenous terms, hence -3, and leaves the constant.
    EXPECT_EQ(options.SetExogenous(""), -3);
    EXPECT_EQ(options.TermCount(), 1);
}

}  // namespace

#include "estimation/system/system.h"
#include "estimation/system/system_estimation_sheet.h"

namespace {

TEST(SystemEstimationSheetTest, ArchOptionsRoundTripThroughTheRecord) {
    System system(1, nullptr);
    system.methodCode = kSystemARCH;
    system.archSpecText = "@diagvech c(indef) arch(1,diag) garch(1,diag)";
    system.options[0] = "BACKCAST=0.5";
    system.options[1] = "TDIST";
    system.options[2] = "H";
    SysEstimationDialogData data;
    FillEstimationDialog(system, data);
    // Stops here if the specification text failed to parse, since the fields checked below are
    // filled from it.
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(data.methodChoice, 9);
    EXPECT_EQ(data.presampleChoice, 5);
    EXPECT_EQ(data.distribution, 1);
    EXPECT_EQ(data.bollerslevWooldridge, 0);
    EXPECT_STREQ(data.archOrder, "1");
    ApplyEstimationDialog(system, data);
    // A DERIV option now takes slot 0, so BACKCAST and TDIST each move up one slot, and slot 3,
    // where H would follow, is empty.
    EXPECT_EQ(system.options[0].substr(0, 5), "DERIV");
    std::vector<std::string> rest(system.options + 1, system.options + 4);
    EXPECT_EQ(rest, (std::vector<std::string>{"BACKCAST=0.5", "TDIST", ""}));
    // The lower-case input comes back in the record's own spelling and spacing.
    EXPECT_EQ(system.archSpecText, "@DIAGVECH  C(INDEF)  ARCH(1,Diag)  GARCH(1,Diag)");
    // The option COEF= is written only for a name other than C.
    for (const std::string& option : system.options) EXPECT_EQ(option.rfind("COEF=", 0), std::string::npos);
}

TEST(SystemEstimationSheetTest, BandwidthTextsAndTheOrderLimit) {
    System system(1, nullptr);
    system.methodCode = kSystemGMM;
    SysEstimationDialogData data;
    FillEstimationDialog(system, data);
    EXPECT_EQ(data.methodChoice, 8);
    EXPECT_STREQ(data.bandwidthText, "NW");
    std::strcpy(data.bandwidthText, "-3");
    ApplyEstimationDialog(system, data);
    // A negative number ends as 0, which keeps it apart from the -1 that NW stores below.
    EXPECT_EQ(system.fixedBandwidth, 0);
    std::strcpy(data.bandwidthText, "NW");
    ApplyEstimationDialog(system, data);
    EXPECT_EQ(system.fixedBandwidth, -1);
    // An ARCH order of 12 reads 9 at the next tick and changes nothing yet.
    std::strcpy(data.archOrder, "12");
    EXPECT_FALSE(ReadArchOrders(data));
    EXPECT_STREQ(data.archOrder, "9");
    // The second call reads the corrected text 9, and only now does the order reach the term
    // record.
    EXPECT_TRUE(ReadArchOrders(data));
    EXPECT_EQ(data.terms.highestArch, 9);
    // Lowering the order works as well: the record shrinks from 9 to 2 in a single call.
    std::strcpy(data.archOrder, "2");
    EXPECT_TRUE(ReadArchOrders(data));
    EXPECT_EQ(data.terms.highestArch, 2);
}

}  // namespace
