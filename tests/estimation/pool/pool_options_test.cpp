// The pool estimation option record: option words with the pool's C and N,
// the AR starting values, RANCALC, the effects case and the option texts
// stored back into the pool.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/pool/pool.h"
#include "estimation/pool/pool_options.h"

namespace {

// Fills the slots from 0 in the order given and leaves the rest as constructed. The list must not
// be longer than the items array.
EquationOptions Options(std::initializer_list<const char*> items) {
    EquationOptions options;
    int i = 0;
    for (const char* item : items) options.items[i++] = item;
    return options;
}

// Skips empty slots, so comparisons depend on the order of the words and not on the slots they
// occupy.
std::vector<std::string> Items(const EquationOptions& options) {
    std::vector<std::string> items;
    for (const std::string& item : options.items)
        if (!item.empty()) items.push_back(item);
    return items;
}

class PoolOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

// Each row parses its words against the same specification. A START value of 1.5 leaves the
// multiplier at 1.0 and the choice at 0, while 0.5 is taken with choice 2. An unknown RANCALC word
// leaves the method at 0 without an error. C moves the constant to the front of the common
// regressors, and N removes it.
TEST_F(PoolOptionsTest, OptionWords) {
    const struct {
        std::vector<const char*> options;
        int crossEffect, periodEffect, randomMethod;
        double startMultiplier;
        int startChoice;
        const char* commonRegressors;
    } cases[] = {
        {{"F", "CX=R"}, 2, 0, 0, 1.0, 0, "X? C Z? "},
        {{"START=1.5"}, 0, 0, 0, 1.0, 0, "X? C Z? "},
        {{"START=0.5"}, 0, 0, 0, 0.5, 2, "X? C Z? "},
        {{"START=0"}, 0, 0, 0, 0.0, 4, "X? C Z? "},
        {{"START=U"}, 0, 0, 0, -1.0, 5, "X? C Z? "},
        {{"R", "RANCALC=XX"}, 2, 0, 0, 1.0, 0, "X? C Z? "},
        {{"R", "RANCALC=WK"}, 2, 0, 2, 1.0, 0, "X? C Z? "},
        {{"C", "PER=F"}, 0, 1, 0, 1.0, 0, "C X? Z? "},
        {{"N"}, 0, 0, 0, 1.0, 0, "X? Z? "},
    };
    for (const auto& c : cases) {
        Pool pool("US JP");
        pool.specification = "Y? X? C Z?";
        // The record takes its regressor lists from the pool here, so the specification must be
        // set before; ParseOptions then edits those lists for C and N.
        PoolEqTran record(pool);
        EquationOptions options;
        int i = 0;
        for (const char* item : c.options) options.items[i++] = item;
        record.ParseOptions(&options);
        // Only the first word labels a failure, so the two rows starting with R print alike and
        // are told apart by their expected randomMethod.
        const std::string what = c.options.front();
        ASSERT_FALSE(ErrorPending()) << what << " " << ErrorCode();
        EXPECT_EQ(record.crossEffect, c.crossEffect) << what;
        EXPECT_EQ(record.periodEffect, c.periodEffect) << what;
        EXPECT_EQ(record.randomMethod, c.randomMethod) << what;
        EXPECT_EQ(record.startMultiplier, c.startMultiplier) << what;
        EXPECT_EQ(record.startChoice, c.startChoice) << what;
        EXPECT_EQ(record.commonRegressors, c.commonRegressors) << what;
        // The flag is 1 for random effects too: the CX=R row has crossEffect 2 and still expects
        // 1.
        EXPECT_EQ(record.crossSectionFixedEffects, c.crossEffect != 0 ? 1 : 0) << what;
    }
}

// Cross-section random with period fixed effects is case 7 and prints
// CX=R PER=F; Swamy-Arora is not written; the canonical specification and
// the sample go back into the pool.
TEST_F(PoolOptionsTest, StoringWritesThePoolsCodesAndOptions) {
    Pool pool("US JP");
    pool.specification = "Y? C X? @ Z?";
    // A word already in the pool that the effects options do not replace; it must survive the
    // store, ahead of the words written.
    pool.options = Options({"XYZ"});
    PoolEqTran record(pool);
    EquationOptions options = Options({"CX=R", "PER=F", "RANCALC=SA"});
    record.ParseOptions(&options);
    // Lower case outside the quotes and inside them shows that storing raises only the unquoted
    // text: x? becomes X?, while "a" is kept.
    record.sampleText = "1 10 if x?>\"a\"";
    StoreEstimationOptions(pool, record, false);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(pool.effectsCase, 7);
    EXPECT_EQ(pool.weightingType, 5);
    // The bare @ list is stored under its explicit @CXREG keyword, which is why the second record
    // below reads Z? as cross-section regressors and finds no instruments.
    EXPECT_EQ(pool.specification, "Y? C X? @CXREG Z?");
    EXPECT_EQ(pool.sampleText, "1 10 IF X?>\"a\"");
    EXPECT_EQ(Items(pool.options), (std::vector<std::string>{"XYZ", "CX=R", "PER=F"}));
    // Read again from the pool, the case gives the effects back.
    PoolEqTran again(pool);
    EXPECT_EQ(again.crossEffect, 2);
    EXPECT_EQ(again.periodEffect, 1);
    EXPECT_EQ(again.crossSectionInstruments, "");
    EXPECT_EQ(again.crossSectionRegressors, "Z? ");
}

TEST_F(PoolOptionsTest, EffectsCasesAndMethods) {
    // The index is the case and each pair is {crossEffect, periodEffect}, so case 7 is {2, 1}:
    // random cross-section with fixed period effects. Case 9 is past the last code and gives no
    // effects.
    const int expected[10][2] = {{0, 0}, {1, 0}, {2, 0}, {0, 1}, {0, 2}, {1, 1}, {2, 2}, {2, 1}, {1, 2}, {0, 0}};
    for (int effectsCase = 0; effectsCase <= 9; ++effectsCase) {
        PoolEqTran record;
        record.SetEffectsFromCase(effectsCase);
        EXPECT_EQ(record.crossEffect, expected[effectsCase][0]) << effectsCase;
        EXPECT_EQ(record.periodEffect, expected[effectsCase][1]) << effectsCase;
        // Case 9 yields the same pair as case 0, so it is left out of the round trip.
        if (effectsCase <= 8) {
            EXPECT_EQ(record.GetEffectsCase(), effectsCase);
        }
    }
    Pool pool("US");
    pool.specification = "Y? C AR(1)";
    // The coarse method is translated while the record is constructed, so it is set first.
    pool.coarseMethod = kMethodTSLS;
    PoolEqTran tsls(pool);
    EXPECT_EQ(tsls.method, kPanelTSLS);
    EXPECT_TRUE(tsls.HasARTerms());
    EXPECT_TRUE(tsls.HasSpecification());
    pool.coarseMethod = kMethodQuantile;
    // A constructor has no result to return, so a method the record does not accept shows only as
    // a pending error, cleared before the next record is built.
    PoolEqTran refused(pool);
    EXPECT_EQ(ErrorCode(), kErrorInternal);
    ClearError();
    PoolEqTran empty;
    EXPECT_FALSE(empty.HasSpecification());
}

}  // namespace
