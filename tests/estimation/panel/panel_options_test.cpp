// The panel option record: option items parsed into codes and printed
// back in canonical order, and its refusals.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "estimation/panel/panel_options.h"

namespace {

// Option items are parsed into numeric codes, the codes are printed back as items, and invalid
// combinations must be refused with a particular error code. Records start from these defaults;
// the tests then either parse an item list or set fields directly, and read back the fields or the
// codes derived from them. Printing reuses the parsed list as its output, so that list serves as
// both input and result. Errors go to a shared current error, which has to be cleared between a
// refusal and the next check.
EstimationDefaults Defaults() {
    EstimationDefaults defaults;
    defaults.maxIterations = 500;
    defaults.tolerance = 0.0001;
    defaults.derivativeBits = 0;
    return defaults;
}

// Items occupy consecutive slots from 0, so the list passed in must not exceed
// kEquationOptionCount.
EquationOptions Items(const std::vector<std::string>& items) {
    EquationOptions options;
    for (size_t i = 0; i < items.size(); ++i) options.items[i] = items[i];
    return options;
}

// Joins the first count slots with single blanks; a count of 0 gives an empty text.
std::string Printed(const EquationOptions& options, int count) {
    std::string text;
    for (int i = 0; i < count; ++i) text += (i ? " " : "") + options.items[i];
    return text;
}

// The error state outlives a single test, so it is cleared on both sides: an error left by a
// refusal can then neither fail the next test nor satisfy its expectations.
class PanelOptionsTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(PanelOptionsTest, ParseAndPrintBack) {
    struct Case {
        int method;  // the equation's method code
        std::vector<std::string> items;
        int crossEffect, periodEffect, glsWeights, gmmWeighting, startChoice;
        double startMultiplier;
        const char* printed;
        const char* specification;  // null: no dialog text
    };
    // Of two bare effect letters the first wins ({"F", "R"} gives 1), but an explicit CX=
    // overrides a bare letter ({"F", "CX=R"} gives 2). An unusable start value such as START=2
    // falls back to choice 0 and multiplier 1.0. Values equal to a default are not printed, which
    // is why RANCALC=SA disappears and RANCALC=WH stays.
    const Case kCases[] = {
        {kMethodLS, {"F", "R"}, 1, 0, 0, 0, 0, 1.0, "CX=F", nullptr},
        {kMethodLS, {"F", "CX=R"}, 2, 0, 0, 0, 0, 1.0, "CX=R", nullptr},
        {kMethodLS, {"W", "S"}, 0, 0, 1, 0, 0, 1.0, "W WGT=CXDIAG", nullptr},
        {kMethodLS, {"S", "WGT=SUR"}, 0, 0, 2, 0, 0, 1.0, "WGT=CXSUR", nullptr},
        {kMethodLS, {"START=0.9"}, 0, 0, 0, 0, 1, 0.9, "START=0.9", "Y C X AR(1)"},
        {kMethodLS, {"START=2"}, 0, 0, 0, 0, 0, 1.0, "", "Y C X AR(1)"},
        {kMethodLS, {"START=U"}, 0, 0, 0, 0, 5, -1.0, "START=U", "Y C X AR(1)"},
        {kMethodLS, {"START=0.1"}, 0, 0, 0, 0, 4, 0.1, "START=0.1 DERIV=AA", "Y=C(1)+C(2)*X+[AR(1)=C(3)]"},
        // Differences need GMM: under least squares no effect is left.
        {kMethodLS, {"CX=FD"}, 0, 0, 0, 0, 0, 1.0, "", nullptr},
        {kMethodGMM, {"CX=FD"}, 3, 0, 0, 8, 0, 1.0, "CX=FD", nullptr},
        {kMethodGMM, {"CX=FD", "GMM=2SLS"}, 3, 0, 0, 0, 0, 1.0, "CX=FD GMM=2SLS", nullptr},
        {kMethodLS, {"LEVELPER"}, 0, 0, 0, 0, 0, 1.0, "", nullptr},
        {kMethodLS, {"PER=F", "LEVELPER"}, 0, 1, 0, 0, 0, 1.0, "PER=F LEVELPER", nullptr},
        {kMethodLS, {"CX=R", "W"}, 2, 0, 1, 0, 0, 1.0, "W CX=R", nullptr},
        {kMethodLS, {"CX=R", "RANCALC=SA"}, 2, 0, 0, 0, 0, 1.0, "CX=R", nullptr},
        {kMethodLS, {"CX=R", "RANCALC=WH"}, 2, 0, 0, 0, 0, 1.0, "CX=R RANCALC=WH", nullptr},
        // Entries the record does not own (W, MAXIT=5) stay, ahead of its own;
        // MAXIT=5 is also the iteration limit that weight iteration prints.
        {kMethodLS, {"W", "MAXIT=5", "PER=F"}, 0, 1, 1, 0, 0, 1.0, "W MAXIT=5 PER=F WGT=CXDIAG M=5", nullptr},
        {kMethodLS, {"CX=F", "WGT=CXSUR", "ITER=SIM", "M=50", "C=0.001", "COV=CXWHITE", "NODF", "KEEPWGTS"},
         1, 0, 2, 0, 0, 1.0, "CX=F WGT=CXSUR COV=CXWHITE NODF M=50 C=0.001 ITER=SIM KEEPWGTS", nullptr},
        {kMethodLS, {"COEF=BETA", "B", "H"}, 0, 0, 0, 0, 0, 1.0, "COEF=BETA B COV=STACKEDWHITE", nullptr},
        {kMethodLS, {}, 0, 0, 0, 0, 0, 1.0, "DERIV=AA", "Y=C(1)+C(2)*X"},
    };
    for (const Case& c : kCases) {
        std::string specification = c.specification ? c.specification : "";
        // The record takes a pointer to the specification, so the string is declared first and
        // outlives both records of this pass.
        PanelEstTran record(c.method, c.specification ? &specification : nullptr, Defaults());
        EquationOptions options = Items(c.items);
        record.ParseOptions(&options);
        // The label is built from the case's own items because PrintOptions overwrites options
        // below.
        const std::string label = Printed(Items(c.items), static_cast<int>(c.items.size()));
        // No case here may raise an error, so the loop never clears one; the first failure ends
        // the test.
        ASSERT_FALSE(ErrorPending()) << label;
        EXPECT_EQ(record.crossEffect, c.crossEffect) << label;
        EXPECT_EQ(record.periodEffect, c.periodEffect) << label;
        EXPECT_EQ(record.glsWeights, c.glsWeights) << label;
        EXPECT_EQ(record.gmmWeighting, c.gmmWeighting) << label;
        EXPECT_EQ(record.startChoice, c.startChoice) << label;
        EXPECT_DOUBLE_EQ(record.startMultiplier, c.startMultiplier) << label;
        // The returned count covers foreign entries as well as the record's own: {"W", "MAXIT=5",
        // "PER=F"} comes back as five items.
        const int count = record.PrintOptions(options, true);
        EXPECT_EQ(Printed(options, count), c.printed) << label;
        // Stale input must be wiped. CX=FD under least squares arrives in slot 0 and prints
        // nothing, so the count is 0 and slot 0 has to be empty too.
        for (int i = count; i < kEquationOptionCount; ++i) EXPECT_TRUE(options.items[i].empty()) << label;
        // What was printed parses into the same record.
        PanelEstTran again(c.method, c.specification ? &specification : nullptr, Defaults());
        again.ParseOptions(&options);
        EXPECT_EQ(again.crossEffect, record.crossEffect) << label;
        EXPECT_EQ(again.gmmWeighting, record.gmmWeighting) << label;
        EXPECT_EQ(again.glsWeights, record.glsWeights) << label;
    }
}

TEST_F(PanelOptionsTest, EffectsCasesAndTheirRefusal) {
    struct Case {
        int cross, period;
        int effectsCase, weightType;
        int error;
    };
    // Each pair of effect codes maps to its own case number, by table rather than by formula:
    // (1,1) is 5 but (2,1) is 7 and (1,2) is 8. The weight type depends only on which sides have
    // code 2: 5 for the cross-section, 6 for the period, 7 for both, 0 for neither.
    const Case kCases[] = {
        {0, 0, 0, 0, 0}, {1, 0, 1, 0, 0}, {2, 0, 2, 5, 0}, {0, 1, 3, 0, 0}, {0, 2, 4, 6, 0},
        {1, 1, 5, 0, 0}, {2, 2, 6, 7, 0}, {2, 1, 7, 5, 0}, {1, 2, 8, 6, 0}, {3, 0, 9, 0, 0},
        {4, 0, 10, 0, 0}, {3, 1, 11, 0, 0}, {4, 1, 12, 0, 0},
        {3, 2, 0, 0, kErrorIllegalSpecification}, {4, 2, 0, 0, kErrorIllegalSpecification},
        {5, 0, 0, 0, kErrorInternal},
    };
    for (const Case& c : kCases) {
        ClearError();
        // Setting the fields directly bypasses parsing, so a code such as 5 can be tried without
        // an item that produces it.
        TsCxEqTran record(Defaults());
        record.crossEffect = c.cross;
        record.periodEffect = c.period;
        // A refusal also returns 0, the same value as "no effects", so only the error code checked
        // next tells them apart.
        EXPECT_EQ(record.GetEffectsCase(), c.effectsCase) << c.cross << c.period;
        EXPECT_EQ(ErrorCode(), c.error) << c.cross << c.period;
        if (c.error == kErrorIllegalSpecification) {
            EXPECT_STREQ(CurrentError().detail.c_str(), "for effects");
        }
        // The weight type is asked for only when the effects case is valid.
        if (c.error) continue;
        EXPECT_EQ(record.GetWeightType(), c.weightType) << c.cross << c.period;
    }
    // Under GMM, CX=FD with PER=R is refused when the case is asked for.
    ClearError();
    PanelEqTran gmm(kMethodGMM, Defaults());
    EquationOptions options = Items({"CX=FD", "PER=R"});
    gmm.ParseOptions(&options);
    EXPECT_EQ(gmm.GetEffectsCase(), 0);
    EXPECT_EQ(ErrorCode(), kErrorIllegalSpecification);
}

TEST_F(PanelOptionsTest, IterationModesAndWeightIteration) {
    struct Case {
        std::vector<std::string> items;
        int mode;
        bool iterates;
        int noIteration;
    };
    // Mode 0 has several sources: no item at all, ITER=NONE, which alone also sets noIteration,
    // and ITER=SIM without GLS weights, where there is nothing to iterate on. ONEB keeps mode 3
    // but does not count as weight iteration.
    const Case kCases[] = {
        {{}, 0, false, 0},
        {{"I", "W"}, 1, true, 0},
        {{"ITER=SEQ", "WGT=PERDIAG"}, 2, true, 0},
        {{"ITER=ONEB"}, 3, false, 0},
        {{"ITER=NONE"}, 0, false, 1},
        {{"CX=R", "ITER=SIM"}, 0, false, 0},
    };
    for (const Case& c : kCases) {
        TsCxEqTran record(Defaults());
        EquationOptions options = Items(c.items);
        record.ParseOptions(&options);
        EXPECT_EQ(record.GetIterationMode(), c.mode) << Printed(options, 2);
        EXPECT_EQ(record.UsesWeightIteration(), c.iterates) << Printed(options, 2);
        EXPECT_EQ(record.noIteration, c.noIteration) << Printed(options, 2);
    }
}

TEST_F(PanelOptionsTest, LongTextsAndTooManyItemsAreRefused) {
    // A coefficient name is held whole or not at all.
    TsCxEqTran record(Defaults());
    // The longest name accepted is 31 characters; at 32 the parse fails and the default name C
    // stays in place instead of a truncated one.
    EquationOptions options = Items({"COEF=" + std::string(32, 'B')});
    record.ParseOptions(&options);
    EXPECT_EQ(ErrorCode(), kErrorIllegalSpecification);
    EXPECT_EQ(record.coefName, "C");
    // The same record is parsed again, so the earlier refusal must be cleared or the ErrorPending
    // check below would see it.
    ClearError();
    options = Items({"COEF=" + std::string(31, 'B')});
    record.ParseOptions(&options);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(record.coefName, std::string(31, 'B'));

    // Eighteen foreign items and three of the record's own make 21.
    std::vector<std::string> items;
    for (int i = 0; i < 18; ++i) items.push_back("X" + std::to_string(i) + "=1");
    items.push_back("CX=F");
    items.push_back("PER=F");
    TsCxEqTran full(Defaults());
    options = Items(items);
    full.ParseOptions(&options);
    // Set after parsing, this flag adds a third item of the record's own without taking up an
    // input slot.
    full.balanced = 1;
    // A refused print must leave the list exactly as it was, so a copy is kept for the
    // slot-by-slot comparison.
    const EquationOptions before = options;
    EXPECT_EQ(full.PrintOptions(options, true), 0);
    EXPECT_EQ(ErrorCode(), kErrorTooManyArguments);
    for (int i = 0; i < kEquationOptionCount; ++i) EXPECT_EQ(options.items[i], before.items[i]) << i;
    ClearError();
    // Without the flag the output is 18 + 2 = 20 items, which still fits.
    full.balanced = 0;
    EXPECT_EQ(full.PrintOptions(options, true), 20);
    EXPECT_FALSE(ErrorPending());
}

TEST_F(PanelOptionsTest, ARTermsAndFormulasOfTheDialogText) {
    struct Case {
        const char* text;
        bool ar, formula;
    };
    // AR has to be a whole word, so "arx" does not count, yet it needs no argument: "c(1)*ar"
    // does. An equals sign marks each of the formula cases.
    const Case kCases[] = {
        {"y c x ar(1)", true, false},   {"y c x ma(1)", false, false},      {"y c arx", false, false},
        {"y = c(1) + c(2)*x + [ar(1)=c(3)]", true, true}, {"y = c(1)*ar", true, true},
        {"y = c(1) + c(2)*x + [ma(1)=c(3)]", false, true},
    };
    for (const Case& c : kCases) {
        const std::string text = c.text;
        // Both answers come from the text given at construction; no options are parsed.
        PanelEstTran record(kMethodLS, &text, Defaults());
        EXPECT_EQ(record.HasARTerms(), c.ar) << c.text;
        EXPECT_EQ(record.IsFormulaSpecification(), c.formula) << c.text;
    }
    TsCxEqTran plain(Defaults());
    // The default name is C, so it must be emptied by hand to reach the refusal.
    plain.coefName.clear();
    EXPECT_FALSE(plain.CheckCoefName());
}

}  // namespace
