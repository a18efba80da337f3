// The canonical spacing of formula text: which characters get blanks, which
// signs and comparison operators stay joined, and quoted text left alone.
#include <gtest/gtest.h>

#include <string>

#include "expr/symbolic/formula_spacing.h"

namespace {

struct SpacingCase {
    const char* text;
    const char* expected;
};

const SpacingCase kSpacingCases[] = {
    {"Y=C(1)+C(2)*X", "Y = C(1) + C(2) * X"},
    {"y   =  a/b ,c", "y = a / b , c"},
    // Comparisons keep "<=" and ">=" together; "=" alone is spaced.
    {"@IIF(X<=3,1,0)", "@IIF(X<=3 , 1 , 0)"},
    {"X>=Y", "X>=Y"},
    // A sign after "(" is no operator, with or without blanks before it.
    {"X(-1)-X(+2)", "X(-1) - X(+2)"},
    {"( -1)", "( -1)"},
    // Exponent signs of numbers stay; a name ending in E is subtracted from.
    {"1.5E-3+2e+1", "1.5E-3 + 2e+1"},
    {"PRICE-1", "PRICE - 1"},
    {"E-1", "E - 1"},
    {"3E-X", "3E - X"},
    // Quoted text is copied as it stands, blanks and operators included.
    {"@STRLEN(\"a+b  c\")+1", "@STRLEN(\"a+b  c\") + 1"},
    {"-X", "- X"},
    {"", ""},
};

TEST(FormulaSpacing, TableOfTexts) {
    for (const SpacingCase& row : kSpacingCases)
        EXPECT_EQ(std::string(NormalizeFormulaSpacing(row.text).c_str()), row.expected) << row.text;
}

TEST(FormulaSpacing, LongTextGrowsBeyondTheFirstBuffer) {
    // Every character becomes three, well past 1.5 times the length.
    std::string text;
    for (int i = 0; i < 5000; ++i) text += "*";
    std::string spaced(NormalizeFormulaSpacing(text.c_str()).c_str());
    EXPECT_EQ(spaced.size(), 2u * 5000u);
    EXPECT_EQ(spaced.substr(0, 6), "* * * ");
}

}  // namespace
