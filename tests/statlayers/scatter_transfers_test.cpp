// Option text of scatter fits: transformations of the regression line,
// kernel and nearest-neighbour fits and confidence ellipses.
#include "statlayers/scatter_transfers.h"

#include <gtest/gtest.h>

#include "layer_test_support.h"

namespace {

// Each row is parsed into a fresh transfer, so a field that no word sets shows its default, such
// as the power text "2" and the x degree "2". Words are read without regard to case, as XP=2 gives
// xp=2, and the printed text puts y before x whatever the order typed: xi,yi,m=10 comes back as
// yi,xi,m=10.
TEST(GlobalRegTransferTest, TransformationsFromWords) {
    struct Case {
        const char* words;
        int yKind, xKind;
        const char* yText;  // the power or Box-Cox text of y
        const char* xDegree;
        const char* printed;
    } cases[] = {
        {"yl,xd=3", 1, 5, "2", "3", "yl,xd=3"},
        {"yd=3", 0, 0, "2", "2", ""},  // no polynomial in y
        {"yp=0.5,yb=0", 4, 0, "0", "2", "yb=0"},  // the later item wins
        {"XP=2", 0, 3, "2", "2", "xp=2"},
        {"xi,yi,m=10", 2, 2, "2", "2", "yi,xi,m=10"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        OptionWordList words(c.words);
        GlobalRegTransfer t;
        t.Parse(words.Words());
        EXPECT_EQ(t.y.kind, c.yKind);
        EXPECT_EQ(t.x.kind, c.xKind);
        // Kind 4 keeps its parameter in boxCox and the other kinds are checked through power. For
        // yp=0.5,yb=0 the last word leaves kind 4, so the "0" compared here is the Box-Cox text
        // and the earlier 0.5 is not looked at.
        EXPECT_EQ(c.yKind == 4 ? t.y.boxCox : t.y.power, c.yText);
        EXPECT_EQ(t.x.degree, c.xDegree);
        EXPECT_EQ(t.ToOptionText(), c.printed);
    }
}

// Both ends of the ranges count as valid: m=1000 and xd=25 pass, while m=1001, m=0 and xd=26 are
// refused. Text that is no number gets through Parse and is caught by Check.
TEST(GlobalRegTransferTest, Checks) {
    struct Case {
        const char* words;
        const char* detail;
    } cases[] = {
        {"m=0", "for the number of robust iterations (must be between 1 and 1000)."},
        {"m=1000", ""},
        {"m=1001", "for the number of robust iterations (must be between 1 and 1000)."},
        {"yp=abc", "for the power parameter."},
        {"xb=abc", "for the Box-Cox parameter."},
        {"xd=26", "for the degree of polynomial (must be between 0 and 25)."},
        {"xd=25", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        OptionWordList words(c.words);
        GlobalRegTransfer t;
        t.Parse(words.Words());
        // An empty detail marks a row that must pass, so one column carries both the expected
        // result and the error text.
        const bool passes = *c.detail == 0;
        EXPECT_EQ(t.Check(true), passes ? 1 : 0);
        // A passing row that follows a failing one expects no text here, so an error must not
        // linger from one row to the next.
        EXPECT_EQ(TakeError(), passes ? "" : std::string("1912 ") + c.detail);
    }
}

// Giving a degree switches the method from 1 to 2, and only then does the text carry d=. The
// kernel and ngrid=100 are printed even when no word sets them. Names are cut to 24 characters,
// which ends the long one at "twent", and lgnd=det is printed in its full form, detail.
TEST(KernelRegTransferTest, MethodsDegreesAndText) {
    struct Case {
        const char* words;
        int method;
        const char* printed;
        const char* detail;
    } cases[] = {
        {"d=3,k=u", 2, "k=u,ngrid=100,d=3", ""},
        {"", 1, "k=e,ngrid=100", ""},
        {"d=30", 2, "k=e,ngrid=100,d=30", "for the degree of polynomial (must be between 0 and 25)."},
        {"s=a name longer than twenty-four characters,lgnd=det", 1,
         "k=e,ngrid=100,s=a name longer than twent,lgnd=detail", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        OptionWordList words(c.words);
        KernelRegTransfer t;
        t.Parse(words.Words());
        EXPECT_EQ(t.method, c.method);
        // The text is compared before Check runs, so d=30 has to survive parsing and printing
        // unchanged; the range is enforced in Check alone.
        EXPECT_EQ(t.ToOptionText(), c.printed);
        const bool passes = *c.detail == 0;
        EXPECT_EQ(t.Check(true), passes ? 1 : 0);
        EXPECT_EQ(TakeError(), passes ? "" : std::string("1912 ") + c.detail);
    }
}

// A bare number sets the evaluation points, so 50 prints as neval=50. The word b has two forms
// that can stand together: b=0.5 sets the bandwidth and a plain b adds a flag of its own. With x
// the text drops neval, although evalPoints still holds "100".
TEST(LocalRegTransferTest, WordsAndText) {
    struct Case {
        const char* words;
        const char* evalPoints;
        const char* printed;
    } cases[] = {
        {"", "100", "b=0.3,d=1,neval=100"},
        {"x,u,s", "100", "b=0.3,d=1,x,u,s"},
        {"50", "50", "b=0.3,d=1,neval=50"},
        {"b=0.5,b,d=2,m=3,s=fit", "100", "b=0.5,b,d=2,neval=100,m=3,s=fit"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        OptionWordList words(c.words);
        LocalRegTransfer t;
        t.Parse(words.Words());
        // Plain words such as x, u, s and 50 must be recognized without raising an error, unlike
        // the unknown name in the next test.
        EXPECT_FALSE(ErrorPending());
        EXPECT_EQ(t.evalPoints, c.evalPoints);
        EXPECT_EQ(t.ToOptionText(), c.printed);
    }
}

TEST(LocalRegTransferTest, AnUnknownPlainWordLeavesTheError) {
    OptionWordList words("nosuchname");
    LocalRegTransfer t;
    t.Parse(words.Words());
    EXPECT_TRUE(ErrorPending());
    // The error is left pending on purpose up to here and has to be cleared, since other tests
    // expect to start with none.
    ClearError();
}

// The bandwidth range excludes 0 and includes 1. The number of grid points matters only when a
// grid is used: neval=1001 is refused by itself but accepted together with x.
TEST(LocalRegTransferTest, ChecksAndMessages) {
    struct Case {
        const char* words;
        const char* message;
        const char* detail;
    } cases[] = {
        {"b=1.5", "Please enter a valid number between 0 and 1 ", "for the user-specified bandwidth."},
        {"b=0", "Please enter a valid number between 0 and 1 ", "for the user-specified bandwidth."},
        {"b=1", "", ""},
        {"neval=1001", "Please enter a valid value ",
         "for the number of grid points (must be greater than 0 and less than 1000)."},
        {"neval=1001,x", "", ""},
        {"d=26", "Please enter a valid value ", "for the degree of polynomial (must be between 0 and 25)."},
        {"m=0", "Please enter a valid value ", "for the number of robust iterations (must be between 1 and 1000)."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        OptionWordList words(c.words);
        LocalRegTransfer t;
        t.Parse(words.Words());
        const bool passes = *c.detail == 0;
        CaughtStatusBar status;
        // The flag given to Check picks the channel for the same verdict: false writes the opening
        // sentence and the detail to the status bar, true raises error 1912 with the detail alone.
        EXPECT_EQ(t.Check(false), passes ? 1 : 0);
        EXPECT_EQ(status.Last(), passes ? "" : std::string(c.message) + c.detail);
        EXPECT_EQ(t.Check(true), passes ? 1 : 0);
        EXPECT_EQ(TakeError(), passes ? "" : std::string("1912 ") + c.detail);
    }
}

// The weighting line appears only when m is given, and it begins with "Local with" unless u is
// present. The word x turns the evaluation line to Exact, and a plain b adds "(bracketed)" to the
// bandwidth.
TEST(LocalRegTransferTest, SummaryWeightingLines) {
    struct Case {
        const char* words;
        std::vector<std::string> lines;
    } cases[] = {
        {"u", {"Bandwidth: 0.3", "Polynomial degree: 1", "Evaluation: Cleveland Subsampling (100 points)"}},
        {"m=4,b,x",
         {"Bandwidth: 0.3 (bracketed)", "Polynomial degree: 1", "Evaluation: Exact",
          "Weighting: Local with 4 robustness iterations"}},
        {"u,m=2,s",
         {"Bandwidth: 0.3", "Polynomial degree: 1", "Evaluation: Cleveland Subsampling (100 points)",
          "Weighting: 2 robustness iterations", "Symmetric neighbors"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        OptionWordList words(c.words);
        LocalRegTransfer t;
        t.Parse(words.Words());
        std::vector<std::string> lines;
        t.AppendSummary(lines);
        // Whole vectors are compared, so an extra line, a missing one or a changed order fails the
        // row.
        EXPECT_EQ(lines, c.lines);
    }
}

// Parse rewrites the list with one space after each size, so "0.5   0.9" becomes "0.5 0.9 ". A
// blank list leaves the default ".95", which has no trailing space. Sizes must be above 0 and at
// most 1, and a single bad entry such as abc fails the whole list.
TEST(EllipseTransferTest, SizesAndChecks) {
    struct Case {
        const char* words;
        const char* sizes;
        int passes;
    } cases[] = {
        {"size=0.9", "0.9 ", 1},
        {"size=1", "1 ", 1},
        {"size=0", "0 ", 0},
        {"size=1.2", "1.2 ", 0},
        {"size=\"0.5   0.9\",c", "0.5 0.9 ", 1},
        {"size=\"  \"", ".95", 1},
        {"size=\"0.9 abc\"", "0.9 abc ", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        OptionWordList words(c.words);
        EllipseTransfer t;
        t.Parse(words.Words());
        EXPECT_EQ(t.sizes, c.sizes);
        EXPECT_EQ(t.Check(true), c.passes);
        EXPECT_EQ(TakeError(), c.passes ? "" : "1912 for the confidence ellipse sizes.");
    }
}

TEST(EllipseTransferTest, SizesAreCutToTheirField) {
    std::string many;
    // 800 entries of four characters make 3200, well past the 2048 that are kept; the cut falls
    // after 512 whole entries.
    for (int k = 0; k < 800; ++k) many += "0.5 ";
    OptionWordList words(("size=\"" + many + "\"").c_str());
    EllipseTransfer t;
    t.Parse(words.Words());
    EXPECT_EQ(t.sizes.size(), 2048u);
}

}  // namespace
