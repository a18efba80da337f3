// Method keywords, fine codes, titles and the option items an equation
// reads itself.
#include <gtest/gtest.h>

#include <initializer_list>
#include <string>

#include "estimation/equation/core/method_codes.h"

namespace {

// Checks the method-code functions through what they return: a keyword and its option items become
// a fine code, a fine code folds to a coarse one, and codes with items turn back into keyword text
// and titles. The later tests cover the item list itself, as it is cleaned, searched and
// reordered. Options fills the slots from 0 in list order and has no bounds check, so a list must
// fit the item array.
EquationOptions Options(std::initializer_list<const char*> items) {
    EquationOptions options;
    int i = 0;
    for (const char* item : items) options.items[i++] = item;
    return options;
}

// Item order counts: COUNT with D=B then V=0.5 gives 37, but with V=0.5 first it gives 34. An
// unknown keyword gives 0.
TEST(MethodCodesTest, KeywordsAndOptionsGiveFineCodes) {
    const struct {
        const char* keyword;
        std::initializer_list<const char*> options;
        int fine;
    } cases[] = {
        {"LS", {}, 1},           {"TSLS", {}, 2},
        {"BINARY", {}, 4},       {"BINARY", {"D=L"}, 3},
        {"BINARY", {"D=X"}, 26}, {"COUNT", {"D=G"}, 33},
        {"COUNT", {"D=B", "V=0.5"}, 37}, {"COUNT", {"V=0.5", "D=B"}, 34},
        {"COUNT", {"D=E"}, 35},  {"CENSORED", {"D=L"}, 28},
        {"TOBIT", {}, 27},       {"ORDERED", {"D=X"}, 32},
        {"ARCH", {"1", "1", "TDIST=5"}, 39}, {"ARCH", {"GED"}, 40},
        {"ARCH", {}, 38},        {"QREG", {}, 16},
        {"NOSUCH", {}, 0},
    };
    for (const auto& c : cases) {
        const EquationOptions options = Options(c.options);
        const int fine = ParseMethodKeyword(c.keyword, options);
        EXPECT_EQ(fine, c.fine) << c.keyword;
    }
    // 37 folds to 14 and 39 to 5, while 11 comes back unchanged.
    EXPECT_EQ(FineToCoarseMethod(37), 14);
    EXPECT_EQ(FineToCoarseMethod(39), 5);
    EXPECT_EQ(FineToCoarseMethod(11), 11);
}

TEST(MethodCodesTest, KeywordTextCarriesDistributionAndOptions) {
    // The distribution comes from the fine code: 3 puts D=L ahead of M=100 although the items do
    // not name it.
    EXPECT_EQ(MethodKeyword(3, 15, Options({"M=100"})), "BINARY(D=L,M=100)");
    EXPECT_EQ(MethodKeyword(39, 5, Options({"1", "1", "TDIST=5"})), "ARCH(1,1,TDIST=5)");
    // Without items the parentheses are left out too.
    EXPECT_EQ(MethodKeyword(1, 1, Options({})), "LS");
    EXPECT_EQ(MethodKeyword(1, 1, Options({"H"})), "LS(H)");
}

TEST(MethodCodesTest, Titles) {
    const struct {
        int fine, coarse;
        std::initializer_list<const char*> options;
        const char* title;
    } cases[] = {
        {1, 1, {}, "Least Squares"},
        {2, 2, {}, "Two-Stage Least Squares"},
        {16, 16, {}, "Quantile Regression (Median)"},
        {16, 16, {"QUANT=0.5"}, "Quantile Regression (Median)"},
        {16, 16, {"QUANT=0.25"}, "Quantile Regression (tau = 0.25)"},
        {4, 15, {}, "ML - Binary Probit (Quadratic hill climbing)"},
        {4, 15, {"B"}, "ML - Binary Probit (BHHH)"},
        {39, 5, {}, "ML - ARCH (Marquardt) - Student's t distribution"},
    };
    // An explicit QUANT=0.5 must read like the default median, and B replaces the optimizer named
    // in the title.
    for (const auto& c : cases) EXPECT_EQ(MethodTitle(c.fine, c.coarse, Options(c.options), true), c.title);
}

TEST(MethodCodesTest, SanitizeDropsInvalidItemsAndPacks) {
    EquationOptions options = Options({"C=0", "B", "M=-5", "W=", "ARCHM=", "C=1e-6", "M=50", "X=Y"});
    SanitizeOptions(options);
    // C=0, M=-5 and W= go, while ARCHM= stays despite its empty value. The five survivors keep
    // their order, and slot 5, which held C=1e-6, must end up empty.
    const char* expected[] = {"B", "ARCHM=", "C=1e-6", "M=50", "X=Y", ""};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(options.items[i], expected[i]) << i;
}

TEST(MethodCodesTest, FixedDistributionNote) {
    EXPECT_EQ(FixedDistributionParameterNote(Options({"1", "1", "TDIST=5"})),
              "t-distribution degree of freedom parameter fixed at 5");
    // TDIST without a value fixes nothing, so the note is empty.
    EXPECT_EQ(FixedDistributionParameterNote(Options({"TDIST"})), "");
}

TEST(MethodCodesTest, ArchOrdersGoInFrontAndTheListStaysWithinTwenty) {
    EquationOptions options;
    options.items[0] = "2";
    // The list starts full. Inserting the missing second order, 1, moves K1 to slot 2 and K18 to
    // slot 19, which pushes K19 off the end.
    for (int i = 1; i < kEquationOptionCount; ++i) options.items[i] = "K" + std::to_string(i);
    NormalizeArchOrders(options, EquationOptions(), 5, 5);
    EXPECT_EQ(options.items[0], "2");
    EXPECT_EQ(options.items[1], "1");
    EXPECT_EQ(options.items[2], "K1");
    EXPECT_EQ(options.items[19], "K18");
}

}  // namespace

namespace {

// Blanks around "=" belong to neither the key nor the value.
TEST(MethodCodesTest, KeysMatchWithBlanksAroundTheSign) {
    const EquationOptions options = Options({"BACKCAST = 1", " Z ", "M =100"});
    EXPECT_TRUE(options.Has("BACKCAST"));
    EXPECT_EQ(options.Value("BACKCAST"), "1");
    EXPECT_TRUE(options.Has("Z"));
    EXPECT_EQ(options.Value("M"), "100");
}

// The orders stay in front for every ARCH method, GED(1,1) too.
TEST(MethodCodesTest, ArchOrdersSurviveNormalisationForEveryDistribution) {
    // Both orders are already given, so nothing may be inserted and GED must remain in slot 2.
    for (int code : {5, 38, 39, 40}) {
        EquationOptions options = Options({"1", "1", "GED"});
        NormalizeArchOrders(options, EquationOptions(), code, 5);
        EXPECT_EQ(options.items[0], "1") << code;
        EXPECT_EQ(options.items[1], "1") << code;
        EXPECT_EQ(options.items[2], "GED") << code;
    }
}

}  // namespace
