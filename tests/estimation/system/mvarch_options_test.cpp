// The multivariate ARCH option record: the specification texts of the three
// models, the lags filled with terms of kind none, truncation, and the
// exogenous names keeping their kinds and their case.
#include <gtest/gtest.h>

#include <string>

#include "core/text/current_error.h"
#include "estimation/system/mvarch_options.h"

namespace {

TEST(MVArchOptionsTest, SpecificationTextsOfTheModels) {
    MVArchOptions vech;
    vech.AddTerm(MVArchOptions::kArch, "DIAG", 1, "");
    vech.AddTerm(MVArchOptions::kConstant, "INDEF", 0, "");
    EXPECT_EQ(vech.SpecificationText(), "@DIAGVECH  C(INDEF)  ARCH(1,Diag)");
    vech.AddTerm(MVArchOptions::kGarch, "FULLRANK", 1, "");
    vech.AddTerm(MVArchOptions::kTarch, "RANK1", 1, "");
    EXPECT_EQ(vech.SpecificationText(), "@DIAGVECH  C(INDEF)  ARCH(1,Diag)  TARCH(1,RANK1)  GARCH(1,FULLRANK)");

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
    EXPECT_EQ(ccc.SetExogenous("x1 x2"), 2);
    ccc.SetKindCode(3, 1);
    EXPECT_EQ(ccc.SpecificationText(), "@CCC C(VT) ARCH(1) GARCH(1) Exog(x1,COMMON) Exog(x2,INDIV)");
}

TEST(MVArchOptionsTest, MissingLagsAreFilledWithKindNoneAndTruncated) {
    MVArchOptions options;
    options.AddTerm(MVArchOptions::kArch, "DIAG", 3, "");
    options.FillMissingLags();
    ASSERT_EQ(options.TermCount(), 3);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(options.lags[static_cast<size_t>(i)], i + 1);
        EXPECT_EQ(options.kinds[static_cast<size_t>(i)], i < 2 ? MVArchOptions::kNone : MVArchOptions::kDiagonal);
    }
    EXPECT_EQ(options.SpecificationText(), "@DIAGVECH  ARCH(3,Diag)");
    options.SetOrder(MVArchOptions::kArch, 5, "SCALAR");
    EXPECT_EQ(options.highestArch, 5);
    options.TruncateTerms(MVArchOptions::kArch, 3);
    EXPECT_EQ(options.TermCount(), 3);
    EXPECT_EQ(options.highestArch, 3);
}

TEST(MVArchOptionsTest, ExogenousNamesKeepTheirKindsAndCase) {
    MVArchOptions options;
    options.AddTerm(MVArchOptions::kConstant, "INDEF", 0, "");
    EXPECT_EQ(options.SetExogenous("Alpha beta"), 2);
    options.SetTermKindChoice(1, 2);  // Alpha: diagonal
    EXPECT_EQ(options.SetExogenous("beta Alpha gamma"), 1);
    EXPECT_EQ(options.names, "beta Alpha gamma");
    EXPECT_EQ(options.kinds[1], MVArchOptions::kIndefinite);  // beta
    EXPECT_EQ(options.kinds[2], MVArchOptions::kDiagonal);    // Alpha
    EXPECT_EQ(options.SpecificationText(), "@DIAGVECH  C(INDEF)  Exog(beta,INDEF)  Exog(Alpha,Diag)  Exog(gamma,INDEF)");
    options.SummaryText();
    EXPECT_EQ(options.summary, " CONSTANT BETA ALPHA GAMMA");
    EXPECT_EQ(options.ExogNameAt(2), "ALPHA");
    EXPECT_EQ(options.ExogNameAt(9), "");
    EXPECT_EQ(options.SetExogenous(""), -3);
    EXPECT_EQ(options.TermCount(), 1);
}

}  // namespace
