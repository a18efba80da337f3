// The regression and instrument texts a panel equation estimates from: the
// constant inserted for effects, removed under differencing with the period
// dummies appended, and the level and dynamic wrappers read.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/equation/core/method_codes.h"
#include "estimation/panel/panel_effects_view.h"
#include "estimation/panel/panel_handler.h"
#include "estimation/panel/panel_options.h"

namespace {

// Text builders are checked by exact string comparison. For regression and instrument texts,
// option items fill a list from slot 0, a PanelEqTran parses them, and the builder receives that
// record with a lower-case specification and must return normalised upper-case words. The effects
// bracket and the word splitter are called directly, without a record. Parsing reports failure
// through the shared current error, so both option-driven loops clear it before each case and
// check it before building.
PanelEqTran Options(int method, const std::vector<std::string>& items) {
    EquationOptions list;
    for (size_t i = 0; i < items.size(); ++i) list.items[i] = items[i];
    PanelEqTran options(method);
    options.ParseOptions(&list);
    return options;
}

struct TextCase {
    std::vector<std::string> options;
    const char* specification;
    const char* expected;
};

TEST(PanelHandlerTest, RegressionTexts) {
    // A constant goes in after the dependent variable unless the text already carries one: "y x"
    // becomes "Y C X", while C, @SYSPER or @CROSS(C) in the list prevents it. Differencing keeps
    // @LEV, which is otherwise unwrapped, and an @LEV(@SYSPER) already present is not followed by
    // a second dummy term.
    const TextCase cases[] = {
        {{"CX=F"}, "y x", "Y C X"},
        {{"CX=R"}, "y x z", "Y C X Z"},
        {{"PER=F"}, "y c x", "Y C X"},
        {{"CX=F"}, "y x c", "Y X C"},
        {{"CX=F"}, "y x @sysper", "Y X @SYSPER"},
        {{"CX=F"}, "y @lev(@cross(c)) x", "Y @CROSS(C) X"},
        {{}, "y x", "Y X"},
        {{}, "y @lev(x) log(z)", "Y X LOG(Z)"},
        {{"CX=FD"}, "y c x", "Y X"},
        {{"CX=FD", "PER=F"}, "y c x", "Y X @SYSPER"},
        {{"CX=FD", "PER=F", "LEVELPER"}, "y c x", "Y X @LEV(@SYSPER)"},
        {{"CX=OD", "PER=F"}, "y x @lev(@sysper)", "Y X @LEV(@SYSPER)"},
        {{"CX=FD"}, "y y(-1) @lev(z)", "Y Y(-1) @LEV(Z)"},
    };
    for (const TextCase& c : cases) {
        ClearError();
        const PanelEqTran options = Options(kMethodGMM, c.options);
        ASSERT_FALSE(ErrorPending()) << c.specification;
        EXPECT_EQ(BuildPanelRegressionText(c.specification, options), c.expected) << c.specification;
    }
}

TEST(PanelHandlerTest, InstrumentTexts) {
    // Instrument lists have no dependent variable, so an inserted constant comes first. Without
    // differencing a @DYN word is dropped entirely, not unwrapped as @LEV is.
    const TextCase cases[] = {
        {{"CX=F"}, "z w", "C Z W"},
        {{"CX=F"}, "z c", "Z C"},
        {{}, "z @lev(w)", "Z W"},
        {{}, "z @dyn(y, -2)", "Z"},
        {{"CX=FD"}, "c @dyn(y,-2) w", "@DYN(Y,-2) W"},
        {{"CX=FD", "PER=F", "LEVELPER"}, "@dyn(n,-2) w", "@DYN(N,-2) W @LEV(@SYSPER)"},
    };
    for (const TextCase& c : cases) {
        ClearError();
        const PanelEqTran options = Options(kMethodGMM, c.options);
        ASSERT_FALSE(ErrorPending()) << c.specification;
        EXPECT_EQ(BuildPanelInstrumentText(c.specification, "Y X", options), c.expected) << c.specification;
    }
}

TEST(PanelHandlerTest, EffectsBracketOfTheSubstitutedCoefficients) {
    // The effects go ahead of an existing AR bracket, whether or not a blank precedes it. With
    // differencing the text stays unchanged, even when period effects are fixed.
    const struct {
        int cross, period;
        const char* text;
        const char* expected;
    } cases[] = {
        {kCrossFixed, kPeriodRandom, "Y = C(1) + C(2)*X + [AR(1)=C(3)]", "Y = C(1) + C(2)*X + [CX=F, PER=R] + [AR(1)=C(3)]"},
        {kCrossRandom, kPeriodNone, "Y = 1.5 + 2*X", "Y = 1.5 + 2*X + [CX=R]"},
        {kCrossNone, kPeriodFixed, "Y = 1.5 + 2*X", "Y = 1.5 + 2*X + [PER=F]"},
        {kCrossNone, kPeriodFixed, "Y = 1.5 + 2*X+[AR(1)=0.5,AR(2)=0.1]", "Y = 1.5 + 2*X + [PER=F] +[AR(1)=0.5,AR(2)=0.1]"},
        {kCrossNone, kPeriodNone, "Y = 1.5 + 2*X + [AR(1)=0.5]", "Y = 1.5 + 2*X + [AR(1)=0.5]"},
        {kCrossFirstDifference, kPeriodFixed, "@DADJ(Y) = 2*@DADJ(X)", "@DADJ(Y) = 2*@DADJ(X)"},
    };
    for (const auto& c : cases) EXPECT_EQ(AddPanelEffectsBracket(c.text, c.cross, c.period), c.expected) << c.text;
}

TEST(PanelHandlerTest, WordsKeepParenthesisedArguments) {
    // Blanks and tabs separate words only outside parentheses; inner blanks and letter case
    // survive.
    EXPECT_EQ(SpecificationWords("y  @dyn(n, -2)\tlog(x (-1))"),
              (std::vector<std::string>{"y", "@dyn(n, -2)", "log(x (-1))"}));
}

}  // namespace
