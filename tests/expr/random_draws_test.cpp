// Random draws in formulas: each call draws from the current generator
// with the parameters in formula order, so a seed repeats a series.
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "expr/eval/rpn_equation.h"
#include "numerics/random/rnd_gen.h"
#include "tests/expr/formula_page.h"

namespace {

constexpr int kDraws = 20000;

std::vector<double> Values(const char* text, int* code) {
    ClearError();
    RPNequation eq;
    eq.Compile(text, 0);
    std::vector<double> values(kDraws, NA);
    if (!ErrorPending() && eq.PrepareEvaluation(true)) {
        eq.SelectEvaluator(true);
        for (int t = 0; t < kDraws; ++t) values[t] = eq.Evaluate(t);
    }
    *code = ErrorCode();
    ClearError();
    return values;
}

double Mean(const std::vector<double>& v) {
    double sum = 0;
    for (double x : v) sum += x;
    return sum / static_cast<double>(v.size());
}

TEST(RandomDraws, DrawsFollowTheirParametersAndTheSeed) {
    FormulaTestPage page(kDraws);
    CurrentRndGen().Seed(12345);
    int code = 0;
    std::vector<double> uniform = Values("@RUNIF(2, 3)", &code);
    ASSERT_EQ(code, 0) << GetErrorMessage().c_str();
    for (double u : uniform) {
        ASSERT_GE(u, 2.0);
        ASSERT_LT(u, 3.0);
    }
    CurrentRndGen().Seed(12345);
    EXPECT_EQ(Values("@RUNIF(2, 3)", &code), uniform);
    // Means within five standard errors of the distributions' means:
    // uniform(2, 3) 2.5 (sd 0.2887), chi-square(4) 4 (sd 2.83), Poisson(3)
    // 3 (sd 1.73), gamma with scale 2 and shape 3 mean 6 (sd 3.46).
    struct Case {
        const char* text;
        double mean, sd;
    };
    const Case cases[] = {
        {"@RUNIF(2, 3)", 2.5, 0.2887},
        {"@RCHISQ(4)", 4, 2.83},
        {"@RPOISSON(3)", 3, 1.73},
        {"@RGAMMA(2, 3)", 6, 3.46},
    };
    for (const Case& c : cases) {
        std::vector<double> draws = Values(c.text, &code);
        EXPECT_EQ(code, 0) << c.text;
        EXPECT_NEAR(Mean(draws), c.mean, 5 * c.sd / std::sqrt(static_cast<double>(kDraws))) << c.text;
    }
    // A missing parameter gives NA.
    std::vector<double> missing = Values("@RCHISQ(NA)", &code);
    EXPECT_EQ(code, 0);
    EXPECT_TRUE(IsMissing(missing[0]));
}

// The draws without parameters, the limit of four per formula, and the
// cells that let an observation be evaluated again with the same draws.
// RND and NRND are fixed words: written with "@" they are the same draws.
TEST(RandomDraws, FixedWordsReadTheSameWithTheAtSign) {
    FormulaTestPage page(kDraws);
    for (const char* word : {"RND", "NRND"}) {
        int code = 0;
        CurrentRndGen().Seed(777);
        const std::vector<double> plain = Values(word, &code);
        ASSERT_EQ(code, 0) << word;
        CurrentRndGen().Seed(777);
        const std::vector<double> marked = Values((std::string("@") + word).c_str(), &code);
        ASSERT_EQ(code, 0) << GetErrorMessage().c_str();
        EXPECT_EQ(marked, plain) << word;
    }
}

TEST(RandomDraws, DrawCellsAndTheirLimit) {
    FormulaTestPage page(kDraws);
    int code = 0;
    std::vector<double> normal = Values("NRND", &code);
    ASSERT_EQ(code, 0) << GetErrorMessage().c_str();
    EXPECT_NEAR(Mean(normal), 0, 5 / std::sqrt(static_cast<double>(kDraws)));
    std::vector<double> uniform = Values("RND + @RNORM * 0", &code);
    ASSERT_EQ(code, 0);
    EXPECT_NEAR(Mean(uniform), 0.5, 5 * 0.2887 / std::sqrt(static_cast<double>(kDraws)));
    Values("RND + NRND + @RNORM + @RUNIF(0, 1)", &code);
    EXPECT_EQ(code, 0);
    Values("RND + NRND + @RNORM + @RUNIF(0, 1) + @RLOGISTIC", &code);
    EXPECT_EQ(code, kErrorTooManyDraws);

    ClearError();
    RPNequation eq;
    eq.Compile("RND + 10 * RND", 0);
    ASSERT_TRUE(eq.PrepareEvaluation(true));
    eq.SelectEvaluator(true);
    double first = eq.Evaluate(0);
    eq.freshDraws = 0;
    EXPECT_EQ(eq.Evaluate(0), first);
    eq.freshDraws = 1;
    EXPECT_NE(eq.Evaluate(0), first);
}

}  // namespace
