// Option text of distribution and quantile-quantile layers: the words read,
// the fields they give, the text printed back and the checks.
#include "statlayers/dist_transfers.h"

#include <gtest/gtest.h>

#include "layer_test_support.h"

namespace {

// Parse must turn the words into fields, and ToOptionText must turn those fields back into text.
// The printed text is often shorter than the input because defaults are left out, although the
// anchor is printed even at 0. The fill default depends on the type: type 0 starts filled and
// prints only nofill, while type 1 starts unfilled and prints only fill.
TEST(HistogramTransferTest, WordsFieldsAndText) {
    struct Case {
        int type;
        const char* words;
        int rule, scale, fill;
        const char* userWidth;
        const char* printed;
    } cases[] = {
        {0, "anchor=0,binw=freedman,scale=dens,nofill", 4, 1, 0, "", "anchor=0,binw=freedman,scale=dens,nofill"},
        {0, "binw=0.5", 5, 0, 1, "0.5", "anchor=0,binw=0.5"},
        {0, "binw=-1", 0, 0, 1, "", "anchor=0"},
        {0, "binw=2*0.25", 5, 0, 1, "2*0.25", "anchor=0,binw=2*0.25"},  // an expression, kept as typed
        {0, "binw=sigma,binw=ostrel", 1, 0, 1, "", "anchor=0,binw=sigma"},  // the first item counts
        {0, "anchor=2.5,scale=relfreq,rightclosed,lgnd=none", 0, 2, 1, "", "anchor=2.5,scale=relfreq,rightclosed,lgnd=none"},
        {1, "", 0, 0, 0, "", "anchor=0"},
        {1, "fill", 0, 0, 1, "", "anchor=0,fill"},
        {0, "nshifts=40", 0, 0, 1, "", "anchor=0"},  // a plain histogram ignores the shifts
        {3, "nshifts=40,binw=iqr", 2, 0, 0, "", "anchor=0,binw=iqr,nshifts=40"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        OptionWordList words(c.words);
        HistogramTransfer t(c.type);
        t.Parse(words.Words());
        // A width that is not accepted, as in binw=-1, is dropped silently: the rule stays 0 and
        // no error is left pending.
        EXPECT_FALSE(ErrorPending());
        EXPECT_EQ(t.binWidthRule, c.rule);
        EXPECT_EQ(t.scale, c.scale);
        EXPECT_EQ(t.fill, c.fill);
        // The width is compared as text, so 2*0.25 must not have been reduced to 0.5.
        EXPECT_EQ(t.userBinWidth, c.userWidth);
        EXPECT_EQ(t.ToOptionText(), c.printed);
    }
}

// Check reports a bad field in one of two ways: with true it leaves error 1912 followed by the
// detail, with false it puts a sentence with the same detail on the status bar. The shift count
// matters only to the shifted type, so 256 fails for type 3 and passes for type 0.
TEST(HistogramTransferTest, ChecksOfAnchorWidthAndShifts) {
    struct Case {
        int type;
        const char* words;
        const char* anchor;
        const char* detail;  // "" passes
    } cases[] = {
        {3, "nshifts=255", nullptr, ""},
        {3, "nshifts=256", nullptr,
         "for the shifted histogram evaluations (must be an integer greater than 0 and less than 255)."},
        {3, "nshifts=0", nullptr,
         "for the shifted histogram evaluations (must be an integer greater than 0 and less than 255)."},
        {0, "nshifts=256", nullptr, ""},
        {0, "", "abc", "for the histogram anchor point."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        OptionWordList words(c.words);
        HistogramTransfer t(c.type);
        t.Parse(words.Words());
        // The anchor is set after Parse so that the bad text reaches Check. Given as an option
        // word, an undefined name is refused during parsing and the field keeps its default.
        if (c.anchor) t.anchor = c.anchor;
        const bool passes = *c.detail == 0;
        EXPECT_EQ(t.Check(true), passes ? 1 : 0);
        EXPECT_EQ(TakeError(), passes ? "" : std::string("1912 ") + c.detail);
        // Created anew for each case, and after the error form has run, so Last() can only hold
        // what Check(false) wrote for this case.
        CaughtStatusBar status;
        EXPECT_EQ(t.Check(false), passes ? 1 : 0);
        EXPECT_EQ(status.Last(), passes ? "" : std::string("Please enter a valid value ") + c.detail);
    }
    // Rule 5 is the one binw=0.5 selects, which makes the width text count. Setting the fields
    // directly lets a width of 0 reach Check.
    HistogramTransfer width;
    width.binWidthRule = 5;
    width.userBinWidth = "0";
    EXPECT_EQ(width.Check(true), 0);
    EXPECT_EQ(TakeError(), "1912 for the histogram bin width.");
}

TEST(HistogramTransferTest, UndefinedAnchorLeavesTheErrorForTheCaller) {
    OptionWordList words("anchor=NOSUCHNAME");
    HistogramTransfer t;
    t.Parse(words.Words());
    EXPECT_TRUE(ErrorPending());
    // The pending error is cleared here so that it cannot carry over into later tests that expect
    // none.
    ClearError();
    EXPECT_EQ(t.anchor, "0");
}

TEST(TheoryDistTransferTest, WordsTextAndSummary) {
    OptionWordList words("dist=tdist,p3=5,fill");
    TheoryDistTransfer t;
    t.Parse(words.Words());
    EXPECT_EQ(t.distribution, 10);
    // The option words count parameters from 1 and the array from 0, so p3 lands in parameters[2].
    EXPECT_EQ(t.parameters[2], "5");
    EXPECT_EQ(t.fill, 1);
    EXPECT_EQ(t.ToOptionText(), "dist=tdist,p3=5,fill");
    std::vector<std::string> lines;
    t.AppendSummary(lines);
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines[0], "Distribution: Student's t");
    EXPECT_EQ(lines[1], "Parameter 3: 5");
    EXPECT_EQ(lines[2], "Convergence: 0.0001");
    // The expected count is taken from the default function, not written as a literal, so the test
    // follows a changed default.
    EXPECT_EQ(lines[3], "Maximum Iterations: " + DecimalOptionText(DefaultLayerMaxIterations()));

    // A distribution whose fit does not iterate shows no estimation lines.
    OptionWordList normal("p1=1,p2=2");
    TheoryDistTransfer n;
    n.Parse(normal.Words());
    // The vector still holds the first summary, and the comparison below is of the whole vector,
    // so one leftover or extra estimation line would fail it.
    lines.clear();
    n.AppendSummary(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"Distribution: Normal", "Parameter 1: 1", "Parameter 2: 2"}));
}

TEST(TheoryDistTransferTest, CasesOfWords) {
    struct Case {
        const char* words;
        int distribution;
        const char* printed;
        const char* detail;  // "" passes the check
    } cases[] = {
        {"type=gamma", 9, "dist=gamma", ""},
        {"dist=exp,type=gamma", 1, "dist=exp", ""},
        {"p1=abc", 0, "", "for the first distribution parameter."},
        {"dist=weibull,p1=0,p2=x+", 8, "dist=weibull,p1=0", "for the second distribution parameter."},
        {"c=1", 0, "c=0.2", ""},  // clamped into [1e-24, 0.2]
        {"c=1e-30", 0, "c=1e-24", ""},
        {"m=0", 0, "", ""},  // not above 0: the default stays
        {"m=25,b,s", 0, "m=25,b,s", ""},
        {"dist=logit,lgnd=short", 2, "dist=logit,lgnd=short", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        OptionWordList words(c.words);
        TheoryDistTransfer t;
        t.Parse(words.Words());
        // Unlike an undefined histogram anchor, a bad parameter such as p1=abc leaves no error at
        // parsing; it surfaces only in Check.
        EXPECT_FALSE(ErrorPending());
        EXPECT_EQ(t.distribution, c.distribution);
        // A parameter that cannot be evaluated is left out of the text but still fails Check:
        // dist=weibull,p1=0,p2=x+ prints only up to p1=0, then is refused for the second
        // parameter.
        EXPECT_EQ(t.ToOptionText(), c.printed);
        const bool passes = *c.detail == 0;
        EXPECT_EQ(t.Check(true), passes ? 1 : 0);
        EXPECT_EQ(TakeError(), passes ? "" : std::string("1912 ") + c.detail);
    }
    OptionWordList convergence("c=1");
    TheoryDistTransfer t;
    t.Parse(convergence.Words());
    EXPECT_EQ(t.estimation.convergence, "0.2");
}

// The confidence level counts only while intervals are on. With them off, ci=0.9 vanishes from the
// printed text and even ci=1 passes Check, whereas ci=1 alone is refused. A level equal to the
// default, typed as .95, is not printed.
TEST(EmpiricalDistTransferTest, IntervalsLevelsAndMethod) {
    struct Case {
        const char* words;
        int intervals;
        const char* printed;
        const char* detail;
    } cases[] = {
        {"noci,ci=0.9", 0, "q=r,noci", ""},
        {"ci=0.9,q=b", 1, "q=b,ci=0.9", ""},
        {"ci=.95", 1, "q=r", ""},
        {"ci=1", 1, "q=r,ci=1", "for the confidence interval probability."},
        {"n,ci=1", 0, "q=r,noci", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        OptionWordList words(c.words);
        EmpiricalDistTransfer t;
        t.Parse(words.Words());
        EXPECT_EQ(t.confidenceIntervals, c.intervals);
        EXPECT_EQ(t.ToOptionText(), c.printed);
        const bool passes = *c.detail == 0;
        EXPECT_EQ(t.Check(true), passes ? 1 : 0);
        EXPECT_EQ(TakeError(), passes ? "" : std::string("1912 ") + c.detail);
    }
}

// Both transfers read the same words. The base one passes over the distribution words, and the
// theoretical one prints them between the quantile method and the legend item.
TEST(QuantileTransferTest, BaseAndTheoreticalText) {
    struct Case {
        const char* words;
        const char* base;
        const char* theory;
    } cases[] = {
        {"", "q=r", "q=r"},
        {"q=b,noline", "q=b,noline", "q=b,noline"},
        {"dist=exp,p1=2,lgnd=none", "q=r,lgnd=none", "q=r,dist=exp,p1=2,lgnd=none"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        OptionWordList words(c.words);
        QuantileBaseTransfer base(words.Words());
        EXPECT_EQ(base.ToOptionText(), c.base);
        QuantileTheoryTransfer theory(words.Words());
        EXPECT_EQ(theory.ToOptionText(), c.theory);
    }
    // The distribution's parameter check also runs through the quantile layer's Check, with the
    // same message as for a distribution layer.
    OptionWordList bad("dist=tdist,p1=abc");
    QuantileTheoryTransfer theory(bad.Words());
    EXPECT_EQ(theory.Check(true), 0);
    EXPECT_EQ(TakeError(), "1912 for the first distribution parameter.");
}

}  // namespace
