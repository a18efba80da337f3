// The convergence message of an AR estimation in each iteration mode,
// with and without GLS weights.
#include <gtest/gtest.h>

#include <string>

#include "estimation/panel/estimator_settings.h"
#include "estimation/pool/pool_ar_estimator.h"

namespace {

// No estimation runs here: each row hands the settings, outcome and iteration counts straight to
// the message function and compares the whole text.
TEST(PoolArMessage, NamesTheIterationsOfTheMode) {
    struct Case {
        int weightType, mode;
        bool converged;
        // Both counts are given in every row, but only the row with 39 and 9 expects both in its
        // text; a count of 1 without weights expects the singular "iteration".
        int coefficientIterations, weightIterations;
        const char* expected;
    } cases[] = {
        {0, 0, true, 1, 0, "Convergence achieved after 1 iteration"},
        {0, 0, true, 7, 0, "Convergence achieved after 7 iterations"},
        {0, 0, false, 500, 0, "Convergence not achieved after 500 iterations"},
        {1, 0, true, 12, 1, "Convergence achieved after 12 total coef iterations"},
        {1, 2, true, 39, 9, "Convergence achieved after 39 total coef iterations and 9 weight iterations"},
        {2, 1, true, 8, 8, "Convergence achieved after 8 iterations"},
        {1, 3, true, 6, 1, "First-stage convergence achieved after 6 coef iterations"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.expected);
        // Fresh settings for each row keep one row's weight type and mode out of the next.
        TsCxEstimatorSettings settings;
        settings.SetCase(0, c.weightType, 0);
        settings.iterationMode = c.mode;
        // The two counts are both int, so swapping them would still compile; the row with 8 and 8
        // could not show it, the one with 39 and 9 would.
        EXPECT_EQ(PoolArConvergenceMessage(settings, c.converged, c.coefficientIterations, c.weightIterations),
                  c.expected);
    }
}

}  // namespace
