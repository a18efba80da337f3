// The SOLVE, SOLVEOPT and STOCHASTIC options: letters, ranges and errors,
// the tracking flags they set, the copy rule and the output-name suffixes.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "model/solve_options.h"

namespace {

// Takes only a braced list of literals. Tests whose cases hold a vector fill their OptionList in a
// loop instead, since a vector does not convert to an initializer_list.
OptionList Options(std::initializer_list<const char*> items) {
    OptionList list;
    for (const char* item : items) list.Add(item);
    return list;
}

// `stochastic` picks the parser: true for ParseStochasticOptions, false for ParseSolveOptions.
// `code` is the error that must then be pending.
struct ErrorCase {
    std::vector<const char*> options;
    bool stochastic;
    int code;
};

TEST(SolveOptions, OutOfRangeAndBadOptionsAreRefused) {
    // The parsers share letters but not meanings or errors: M=0 is an iterations range error for a
    // solve and a bad option for a stochastic solve.
    const ErrorCase cases[] = {
        {{"C=0.2"}, false, kErrorConvergenceRange},
        {{"C=1e-16"}, false, kErrorConvergenceRange},
        {{"M=0"}, false, kErrorIterationsRange},
        {{"G=0"}, false, kErrorBadSolveOption},
        {{"O=X"}, false, kErrorBadSolveOption},
        {{"D=Q"}, false, kErrorBadSolveOption},
        {{"B=1"}, false, kErrorBadSolveOption},
        {{"Z=0.1"}, false, kErrorBadSolveOption},
        {{"A=Y"}, false, kErrorBadSolveOption},
        {{"F=0.9"}, true, kErrorBadSolveOption},
        {{"M=0"}, true, kErrorBadSolveOption},
        {{"R=0"}, true, kErrorBadSolveOption},
    };
    for (const ErrorCase& c : cases) {
        // The pending error outlives a parse, so without this a case could pass on the code left
        // by the one before it.
        ClearError();
        ModelSolveSpec spec;
        OptionList list;
        for (const char* item : c.options) list.Add(item);
        const bool ok = c.stochastic ? ParseStochasticOptions(spec, list) : ParseSolveOptions(spec, list);
        EXPECT_FALSE(ok) << c.options[0];
        EXPECT_EQ(ErrorCode(), c.code) << c.options[0];
    }
    ClearError();
    ModelSolveSpec spec;
    ParseSolveOptions(spec, Options({"G=0"}));
    // The error's detail carries the refused option as it was given.
    EXPECT_EQ(std::string(CurrentError().detail.c_str()), "G=0");
    ClearError();
}

TEST(SolveOptions, AcceptedOptionsSetTheirFields) {
    ClearError();
    ModelSolveSpec spec;
    // Letters and their values are accepted in lower case too.
    EXPECT_TRUE(ParseSolveOptions(spec, Options({"c=0.19", "m=7", "b=0.9", "o=m", "d=s", "g=n", "z=1e-5", "t=g", "i=p"})));
    EXPECT_DOUBLE_EQ(spec.convergence, 0.19);
    EXPECT_EQ(spec.maxIterations, 7);
    // B gives the confidence level but the spec stores the tail, 1 - 0.9 = 0.1, so rounding calls
    // for a tolerance.
    EXPECT_NEAR(spec.tailProbability, 0.1, 1e-15);
    EXPECT_EQ(spec.solver, 1);
    EXPECT_EQ(spec.extendedSearch, 1);
    EXPECT_EQ(spec.dynamic, 0);
    EXPECT_EQ(spec.interactions, 1);
    EXPECT_EQ(spec.digitsOn, 0);
    EXPECT_EQ(spec.zeroOn, 1);
    EXPECT_DOUBLE_EQ(spec.zeroThreshold, 1e-5);
    EXPECT_EQ(spec.terminalCondition, 3);
    EXPECT_EQ(spec.startFromActuals, 0);
    // The spec is reused on purpose: d=s left interactions at 1, so F has to reset it to 0.
    EXPECT_TRUE(ParseSolveOptions(spec, Options({"F"})));
    EXPECT_EQ(spec.dynamic, 0);
    EXPECT_EQ(spec.interactions, 0);
    // Here M is the covariance multiplier, not the iteration limit, and the quotes around the page
    // name are dropped.
    EXPECT_TRUE(ParseStochasticOptions(spec, Options({"F=0.5", "P=\"reps\"", "I=B", "M=2"})));
    EXPECT_DOUBLE_EQ(spec.failureFraction, 0.5);
    EXPECT_EQ(spec.repetitionPage, "reps");
    EXPECT_EQ(spec.bootstrap, 1);
    EXPECT_DOUBLE_EQ(spec.covarianceMultiplier, 2);
}

struct TrackCase {
    std::vector<const char*> options;
    // Expected values of track[0] to track[8], in three groups of three. S=B gives 1, 0, 1 in the
    // first group, and A=T repeats that in the other two.
    int flags[9];
};

TEST(SolveOptions, SimulationLettersSetTheTrackingFlags) {
    const TrackCase cases[] = {
        {{"S=A", "A=T"}, {1, 1, 1, 1, 1, 1, 1, 1, 1}},
        {{"S=M", "A=F"}, {1, 0, 0, 0, 0, 0, 0, 0, 0}},
        {{"S=B", "A=T"}, {1, 0, 1, 1, 0, 1, 1, 0, 1}},
        {{"S=S"}, {1, 1, 0, 0, 0, 0, 0, 0, 0}},
        // S=D leaves every flag as it was.
        {{"S=D", "A=T"}, {1, 0, 0, 1, 0, 0, 0, 0, 0}},
    };
    for (const TrackCase& c : cases) {
        ClearError();
        ModelSolveSpec spec;
        OptionList list;
        for (const char* item : c.options) list.Add(item);
        ASSERT_TRUE(ParseSolveOptions(spec, list));
        for (int k = 0; k < 9; ++k) EXPECT_EQ(spec.track[k], c.flags[k]) << c.options[0] << " flag " << k;
    }
}

// The target is fresh, so a setting wrongly copied would show as a change from its default;
// maxIterations proves that the copy took place.
TEST(SolveOptions, ACopyKeepsTheTargetsOwnStructuralAndStochasticPageSettings) {
    ModelSolveSpec source, target;
    source.structural = 1;
    source.bootstrap = 1;
    source.repetitionPage = "P";
    source.replacePage = 1;
    source.maxIterations = 12;
    source.CopyTo(target);
    EXPECT_EQ(target.maxIterations, 12);
    EXPECT_EQ(target.structural, 0);
    EXPECT_EQ(target.bootstrap, 0);
    EXPECT_EQ(target.repetitionPage, "");
    EXPECT_EQ(target.replacePage, 0);
}

TEST(SolveOptions, ScenarioSlotSuffixes) {
    // Slots run in blocks of six: from 0 the active scenario, from 6 the alternate, from 12 both.
    // The remainder picks the letter: 14 = 12 + 2 gives "_0_1" and then "S". From 12 on, AC stands
    // in for an empty suffix, and 18 and 19 give no suffix.
    struct {
        int slot;
        const char *active, *alternate, *suffix;
    } cases[] = {
        {0, "_0", "_1", "_0"},   {1, "_0", "_1", "_0M"},  {2, "_0", "_1", "_0S"},  {3, "_0", "_1", "_0H"},
        {4, "_0", "_1", "_0L"},  {6, "_0", "_1", "_1"},   {7, "_0", "_1", "_1M"},  {12, "_0", "_1", "_0_1"},
        {14, "_0", "_1", "_0_1S"}, {12, "", "_1", "_AC_1"}, {12, "_1", "", "_1AC"}, {12, "", "", "AC"},
        {0, "", "_1", ""},       {18, "_0", "_1", ""},    {19, "_0", "_1", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ScenarioSlotSuffix(c.slot, c.active, c.alternate), c.suffix) << c.slot;
}

}  // namespace
