// The score options (what each option changes under which flags, and the
// validation failures), the eigenvalue display flags, the stored factor
// names, the sampling adequacy and the observation scores.
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "stats/factor/factor_results.h"
#include "stats/factor/factor_routines.h"
#include "stats/factor/factor_score_spec.h"
#include "stats/factor/factor_scores.h"
#include "tests/stats/factor/factor_fixtures.h"

namespace {

// Drives the factor-analysis records with tables of inputs and expected fields, one fresh object
// per row, so a row cannot inherit settings from the row before it. Option words go through this
// helper into a list, then through a record's Init, and the test reads back the resulting fields,
// text or matrix code. The numeric tests fill small matrices by hand or take a fixture covariance
// and compare with hand-worked or R values. The current error outlives a single record, so tests
// that provoke one clear it before going on; otherwise later checks for code 0 or no pending error
// would fail.
OptionList Options(std::initializer_list<const char*> items) {
    OptionList list;
    for (const char* item : items) list.Add(item);
    return list;
}

// Each row pairs the inputs of Init with all seven fields it should leave behind, so a row also
// proves which fields an option must not touch. With empty arguments the names default to the list
// 1..m: "1" for one factor, "1 2" for two.
TEST(FactScoreTranTest, OptionsByFlags) {
    struct {
        std::initializer_list<const char*> options;
        const char* arguments;
        // The inputs end here; the fields below are expected results. The output passed in and the
        // one expected differ by design: a table request with "out=sheet" ends as 1, with
        // "out=biplot" as 4, and without an accepted "out" stays 0.
        int m, flags, output;
        int coefType, coarse, coefMethod, outputAfter, unrotated;
        const char* names;
        const char* observables;
    } cases[] = {
        // "struct" needs a rotated solution with the structure offered.
        {{"type=struct"}, "", 2, kScoreRotated | kScoreStructureOffered, kScoreOutTable, 3, 0, 0, 0, 0, "1 2", ""},
        {{"type=struct"}, "", 2, kScoreRotated, kScoreOutTable, 0, 0, 0, 0, 0, "1 2", ""},
        {{"type=struct"}, "", 2, kScoreStructureOffered, kScoreOutTable, 0, 0, 0, 0, 0, "1 2", ""},
        // "recode" is a coarse method; a method word given to "coarse" is not.
        {{"type=coefs", "coarse=recode"}, "", 2, 0, kScoreOutTable, 1, 1, 0, 0, 0, "1 2", ""},
        {{"type=coefs", "coarse=bartlett"}, "", 2, 0, kScoreOutTable, 1, 0, 0, 0, 0, "1 2", ""},
        // Coarse loadings take no coefficient method; coarse coefficients do.
        {{"type=loadings", "coef=green"}, "", 2, 0, kScoreOutTable, 2, 0, 0, 0, 0, "1 2", ""},
        {{"type=coefs", "coef=green"}, "", 2, 0, kScoreOutTable, 1, 0, 4, 0, 0, "1 2", ""},
        // One factor: the scatter and the biplot are not offered.
        {{"out=scat"}, "", 1, 0, kScoreOutTable, 0, 0, 0, 0, 0, "1", ""},
        {{"out=biplot"}, "", 2, 0, kScoreOutTable, 0, 0, 0, 4, 0, "1 2", ""},
        {{"out=sheet"}, "x1 x2", 2, 0, kScoreOutTable, 0, 0, 0, 1, 0, "1 2", "x1 x2"},
        // "unrotated" counts only with a rotated solution.
        {{"unrotated"}, "", 2, 0, kScoreOutTable, 0, 0, 0, 0, 0, "1 2", ""},
        {{"unrotated"}, "", 2, kScoreRotated, kScoreOutTable, 0, 0, 0, 0, 1, "1 2", ""},
        // Saving: indices before "@ ", observables after it; without "@ "
        // the whole text is the list.
        {{}, "1 3 @ a b c", 3, 0, kScoreOutSave, 0, 0, 0, 5, 0, "1 3", "a b c"},
        {{}, "1 3 a b c", 3, 0, kScoreOutSave, 0, 0, 0, 5, 0, "1 3 a b c", ""},
    };
    for (const auto& c : cases) {
        const OptionList list = Options(c.options);
        FactScoreTran record;
        record.Init(6, c.m, c.flags, c.arguments, nullptr, "1 60", &list, c.output);
        const std::string what = std::string(list.items[0].c_str()) + " " + c.arguments;
        EXPECT_EQ(record.coefType, c.coefType) << what;
        EXPECT_EQ(record.coarseMethod, c.coarse) << what;
        EXPECT_EQ(record.coefMethod, c.coefMethod) << what;
        EXPECT_EQ(record.output, c.outputAfter) << what;
        EXPECT_EQ(record.unrotated, c.unrotated) << what;
        EXPECT_EQ(record.names, c.names) << what;
        EXPECT_EQ(record.observables, c.observables) << what;
        // An option that does not apply is dropped silently. "type=struct" without both flags
        // falls back to type 0 and must leave no error behind.
        EXPECT_FALSE(ErrorPending());
    }
}

// A cutoff of 0 is rejected for coarse coefficients (type=coefs) but ignored for exact ones. An
// empty sample fails with code 41 only when observables are given; with neither, the record is
// valid.
TEST(FactScoreTranTest, ValidationFailures) {
    struct {
        std::initializer_list<const char*> options;
        const char* arguments;
        const char* sample;
        int output, code;
        const char* detail;
    } cases[] = {
        {{"type=coefs", "cutoff=0"}, "", "1 60", kScoreOutTable, 1912,
         "for the coarse adjustment cutoff (must be greater than zero)."},
        {{"type=exact", "cutoff=0"}, "", "1 60", kScoreOutTable, 0, ""},
        {{"type=loadings", "cutoff=0.4"}, "", "1 60", kScoreOutTable, 0, ""},
        {{}, "x1 x2", "", kScoreOutTable, 41, ""},
        {{}, "", "", kScoreOutTable, 0, ""},
    };
    for (const auto& c : cases) {
        const OptionList list = Options(c.options);
        FactScoreTran record;
        record.Init(6, 2, 0, c.arguments, nullptr, c.sample, &list, c.output);
        EXPECT_EQ(record.Validate(true), c.code == 0) << list.items[0].c_str();
        EXPECT_EQ(ErrorCode(), c.code) << list.items[0].c_str();
        // Rows expecting code 0 also expect an empty detail, so this checks that a successful
        // Validate leaves the error text alone.
        EXPECT_STREQ(CurrentError().detail.c_str(), c.detail);
        // The first row raises 1912 and the second expects 0, so the error has to be cleared
        // inside the loop.
        ClearError();
    }
    // An empty names list of the saving output.
    FactScoreTran record;
    record.Init(6, 2, 0, "", nullptr, "1 60", nullptr, kScoreOutSave);
    // Emptied after Init so that the list is blank whatever Init put there.
    record.names.clear();
    EXPECT_FALSE(record.Validate(true));
    EXPECT_EQ(ErrorCode(), 1912);
    ClearError();
}

// For type 2 the wording says "rotated" only if the solution is rotated and the unrotated field is
// 0; either condition failing gives "unrotated loadings".
TEST(FactScoreTranTest, CoefficientText) {
    struct {
        int type, flags, unrotated;
        const char* text;
    } cases[] = {
        {0, 0, 0, "Exact scoring coefficients"},
        {1, 0, 0, "Coarse scoring coefficients (from exact coefficients)"},
        {2, kScoreRotated, 0, "Coarse scoring coefficients (from rotated loadings)"},
        {2, kScoreRotated, 1, "Coarse scoring coefficients (from unrotated loadings)"},
        {2, 0, 0, "Coarse scoring coefficients (from unrotated loadings)"},
        {3, kScoreRotated | kScoreStructureOffered, 0, "Coarse scoring coefficients (from factor structure)"},
    };
    for (const auto& c : cases) {
        FactScoreTran record;
        record.Init(6, 2, c.flags, "", nullptr, "1 60", nullptr, kScoreOutTable);
        // Set directly after Init, which would otherwise choose these fields from the options;
        // only the flags have to come through Init.
        record.coefType = c.type;
        record.unrotated = c.unrotated;
        EXPECT_EQ(record.CoefficientText(), c.text);
    }
}

// The scree is on by default but gives way once a table column is asked for: "diff" alone yields
// scree 0, while "diff" with "scree" keeps both. Choosing only a source leaves the default
// display. Source words match in upper case too, and "reducedinit" (6) must not be taken for
// "reduced" (7).
TEST(FactEigenTranTest, FlagsInOrder) {
    struct {
        std::initializer_list<const char*> options;
        int format, scree, differences, cumulative, matrix, kind;
    } cases[] = {
        {{}, 0, 1, 0, 0, 0, 0},
        {{"diff"}, 1, 0, 1, 0, 0, 0},
        {{"diff", "scree"}, 1, 1, 1, 0, 0, 0},
        // The table flags come last: the format is a table, scree stays set.
        {{"scree", "matrix"}, 0, 1, 0, 0, 1, 0},
        {{"cproport", "source=reducedinit"}, 1, 0, 0, 1, 0, 6},
        {{"source=REDUCED"}, 0, 1, 0, 0, 0, 7},
        {{"source=scaled"}, 0, 1, 0, 0, 0, 1},
    };
    for (const auto& c : cases) {
        const OptionList list = Options(c.options);
        FactEigenTran record;
        record.Init(&list);
        EXPECT_EQ(record.format, c.format);
        EXPECT_EQ(record.scree, c.scree);
        EXPECT_EQ(record.differences, c.differences);
        EXPECT_EQ(record.cumulative, c.cumulative);
        EXPECT_EQ(record.matrix, c.matrix);
        EXPECT_EQ(record.GetMatrixCode(), c.kind);
    }
    FactEigenTran bad;
    // No option word is involved here: a source with no matrix code must give 0 and raise error
    // 500.
    bad.source = 4;
    EXPECT_EQ(bad.GetMatrixCode(), 0);
    EXPECT_EQ(ErrorCode(), 500);
    ClearError();
}

// Typed names are trimmed and upper-cased, then fitted to the three factors: one name leaves F2
// and F3 as defaults, five names lose the last two. A blank entry drops the stored names.
TEST(FactorNamesTest, SetFactorNames) {
    struct {
        const char* before;  // "" for none stored
        const char* typed;
        const char* after;
        bool stored;
    } cases[] = {
        {"", " verbal ", "VERBAL F2 F3", true},
        {"", "a b c d e", "A B C", true},
        {"A B C", "", "F1 F2 F3", false},
        // The current names typed again leave the default names default.
        {"", "f1 f2 f3", "F1 F2 F3", false},
    };
    for (const auto& c : cases) {
        FactorEstResults results;
        results.ResizeVariables(4, false);
        results.ResizeLoadings(3);
        // Rows with an empty "before" skip this call and so start from names never set.
        if (*c.before) results.SetFactorNames(c.before);
        results.SetFactorNames(c.typed);
        EXPECT_EQ(results.FactorNames("F"), c.after) << c.typed;
        EXPECT_EQ(results.hasFactorNames, c.stored) << c.typed;
    }
}

TEST(SamplingAdequacyTest, ZeroPartialsGiveOne) {
    PackedSymMatrix r, q;
    ASSERT_TRUE(r.Allocate(3) && q.Allocate(3));
    q.Fill(0);
    r.Fill(0);
    for (int i = 0; i < 3; ++i) *r.At(i, i) = 1;
    *r.At(1, 0) = 0.5;
    *r.At(2, 1) = 0.3;
    RealVector each;
    ASSERT_TRUE(each.Allocate(3));
    // The measure weighs squared correlations against squared correlations plus squared partials.
    // With every partial 0 the ratio is 1, overall and per variable. Each variable has at least
    // one nonzero correlation, which keeps its ratio from being 0/0.
    EXPECT_DOUBLE_EQ(SamplingAdequacy(r, q, &each), 1);
    for (int i = 0; i < 3; ++i) EXPECT_DOUBLE_EQ(each[i], 1);
}

TEST(ObservationScoresTest, CentredScaledAndMissing) {
    // Two variables, W = (1, 2)': scores (x1 - 1)/2 + 2 (x2 - 3)/1.
    RealMatrix x, w, scores;
    ASSERT_TRUE(x.Allocate(3, 2) && w.Allocate(2, 1));
    const double data[] = {1, 3, 5, 3, 4, NA};
    // Fills column by column: x1 is 1, 3, 5 and x2 is 3, 4, NA.
    for (int k = 0; k < 6; ++k) x(k % 3, k / 3) = data[k];
    w(0, 0) = 1;
    w(1, 0) = 2;
    RealVector mu, v;
    ASSERT_TRUE(mu.Allocate(2) && v.Allocate(2));
    // The v values are variances, so the divisors are their roots, 2 and 1.
    mu[0] = 1, mu[1] = 3, v[0] = 4, v[1] = 1;
    ComputeObservationScores(scores, x, w, &mu, &v);
    EXPECT_DOUBLE_EQ(scores(0, 0), 0);
    // Row 1 is (3 - 1)/2 + 2 (4 - 3)/1 = 3.
    EXPECT_DOUBLE_EQ(scores(1, 0), 3);
    // One missing variable makes the whole score missing, although x1 is present in that row.
    EXPECT_TRUE(IsMissing(scores(2, 0)));
    ComputeObservationScores(scores, x, w, nullptr, nullptr);
    // Null means and variances mean raw data: 3 + 2 * 4 = 11. The same scores matrix is reused, so
    // the earlier values must be overwritten.
    EXPECT_DOUBLE_EQ(scores(1, 0), 11);
}

}  // namespace

namespace {

// Rscript: S <- ability.cov$cov; Ri <- solve(S); d <- diag(Ri);
// A <- Ri / (d %o% d) (anti-image covariance), P <- -Ri/sqrt(d %o% d) with
// a unit diagonal (partial correlation), cov2cor(S) (scaled).
TEST(FactorMatrixKindTest, AgainstR) {
    FactorEstResults results;
    results.ResizeVariables(6, false);
    results.covariance.CopyFrom(AbilityCovariance());
    results.observations = 112;
    struct {
        int kind, i, j;
        double expected;
    } cases[] = {
        {1, 2, 0, 0.551663190180477},  {9, 1, 0, -1.60252657177745},  {9, 5, 4, -20.72848387039929},
        {9, 2, 2, 74.38973237841662},  {11, 1, 0, 0.223749774297382}, {11, 5, 4, 0.706348516105893},
        {11, 3, 1, -0.114986271806595}, {11, 3, 3, 1},                {12, 4, 1, 112},
    };
    for (const auto& c : cases) {
        PackedSymMatrix out;
        // Starts as true so that the check for false proves the call wrote it.
        bool generalized = true;
        results.MatrixOfKind(c.kind, out, &generalized);
        // The tolerance is relative, since the expected values run from about 0.1 to 112.
        EXPECT_NEAR(out(c.i, c.j), c.expected, 1e-10 * std::fabs(c.expected)) << c.kind;
        EXPECT_FALSE(generalized) << c.kind;
    }
    // Without an observation count or pairwise counts every cell is NA.
    results.observations = NA;
    PackedSymMatrix counts;
    // The last argument may be null when the caller does not need the generalized flag.
    results.MatrixOfKind(12, counts, nullptr);
    EXPECT_TRUE(IsMissing(counts(3, 2)));
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
