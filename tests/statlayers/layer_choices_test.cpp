// Legend-label choices, quantile methods and kernel specifications read
// from option words, checked and printed back.
#include "statlayers/layer_choices.h"

#include <gtest/gtest.h>

#include <cmath>
#include <random>

#include "core/numbers/number_values.h"

#include "core/numbers/na.h"
#include "layer_test_support.h"

namespace {

// Reads comma-separated option words into legend, quantile and kernel specifications, and checks
// the fields, the printed text and the summaries. An OptionWordList splits the text, Construct or
// ParseQuantileMethod takes its words, and ToOptionText prints a form that can be read again.
// Kernel numbers stay text in KernelSpec until Check judges them or KernelValues::FromSpec
// converts them. Pending errors are shared between tests, so a test that raises one takes or
// clears it before it ends.
TEST(LegendLabelSpecTest, ChoicesFromWordsAndBack) {
    struct Case {
        const char* words;
        int choice;
        const char* printed;
    } cases[] = {
        {"lgnd=none", 1, "lgnd=none"},
        {"lgnd=det", 3, "lgnd=detail"},
        {"leg=short,lgnd=none", 2, "lgnd=short"},  // "leg" is read first
        {"LGND=Detail", 3, "lgnd=detail"},
        {"lgnd=n", 1, "lgnd=none"},
        {"lgnd=bogus", 0, ""},
        {"fill", 0, ""},
        // What is printed reads back: the short multiple choice too.
        {"lgnd=shortmult", 4, "lgnd=shortmult"},
        {"lgnd=sm", 4, "lgnd=shortmult"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        OptionWordList words(c.words);
        LegendLabelSpec spec;
        spec.Construct(words.Words());
        EXPECT_EQ(spec.choice, c.choice);
        EXPECT_EQ(spec.ToOptionText(), c.printed);
        // The printed text may differ from the input, but must give the same choice: "lgnd=sm" is
        // choice 4, prints as "lgnd=shortmult" and reads as 4 again. Choice 0 prints nothing, and
        // an empty list reads back as 0.
        OptionWordList again(spec.ToOptionText().c_str());
        LegendLabelSpec back;
        back.Construct(again.Words());
        EXPECT_EQ(back.choice, c.choice);
    }
}

// Unknown and absent methods both fall back to choice 0, whose code is "q=r", so GetCode has text
// even when nothing was chosen. Case is ignored on input, and the code comes out in lower case.
TEST(QuantileMethodTest, CodesFromWords) {
    struct Case {
        const char* words;
        int choice;
        const char* code;
    } cases[] = {{"q=V", 2, "q=v"}, {"q=x", 0, "q=r"}, {"", 0, "q=r"}, {"q=g", 5, "q=g"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        OptionWordList words(c.words);
        QuantileMethodSpec spec;
        ParseQuantileMethod(spec, words.Words());
        EXPECT_EQ(spec.choice, c.choice);
        EXPECT_EQ(spec.GetCode(), c.code);
    }
    QuantileMethodSpec blom;
    blom.choice = 3;
    std::vector<std::string> lines;
    blom.AppendSummary(lines);
    EXPECT_EQ(lines, std::vector<std::string>{"Quantile method: Blom"});
}

// The letter b has two uses: "b=0.5" stores a bandwidth and sets userBandwidth, while a bare "b"
// sets bracketed. A bare number such as "300" is the grid size. An unknown kernel falls back to 0,
// printed as "k=e", and foreign words such as "fill" are skipped. The end adjustment is printed
// only if it was given.
TEST(KernelSpecTest, WordsGiveFieldsAndPrintBack) {
    struct Case {
        const char* words;
        int kernel;
        const char* grid;
        const char* bandwidth;
        int user, bracketed, exact;
        const char* printed;
    } cases[] = {
        {"k=n,b=0.5,b,x", 5, "100", "0.5", 1, 1, 1, "k=n,ngrid=100,b=0.5,b,x"},
        {"k=t,300", 4, "300", "", 0, 0, 0, "k=t,ngrid=300"},
        {"k=zz,ngrid=50,ends=3", 0, "50", "", 0, 0, 0, "k=e,ngrid=50,ends=3"},
        {"fill,k=c", 6, "100", "", 0, 0, 0, "k=c,ngrid=100"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        OptionWordList words(c.words);
        KernelSpec spec;
        spec.Construct(words.Words());
        // Construct judges no values, so it must leave no error behind; bad numbers are found
        // later by Check.
        EXPECT_FALSE(ErrorPending());
        EXPECT_EQ(spec.kernel, c.kernel);
        EXPECT_EQ(spec.gridPoints, c.grid);
        EXPECT_EQ(spec.bandwidth, c.bandwidth);
        EXPECT_EQ(spec.userBandwidth, c.user);
        EXPECT_EQ(spec.bracketed, c.bracketed);
        EXPECT_EQ(spec.exact, c.exact);
        EXPECT_EQ(spec.ToOptionText(), c.printed);
    }
}

TEST(KernelSpecTest, ChecksReportQuietlyOrInTheStatusBar) {
    struct Case {
        const char* words;
        int passes;
        const char* message;
        const char* detail;
    } cases[] = {
        {"ngrid=1000", 1, "", ""},
        {"ngrid=1001", 0, "Please enter a valid value ",
         "for the number of grid points (must be greater than 0 and less than 1000)."},
        {"ngrid=0", 0, "Please enter a valid value ",
         "for the number of grid points (must be greater than 0 and less than 1000)."},
        {"b=-1", 0, "Please enter a positive value ", "for the user-specified bandwidth."},
        {"b=abc", 0, "Please enter a positive value ", "for the user-specified bandwidth."},
        {"ends=0", 0, "Please enter a positive value ", "for the user-specified endpoint adjustment."},
        {"b=0.2,ends=1.5", 1, "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.words);
        OptionWordList words(c.words);
        KernelSpec spec;
        spec.Construct(words.Words());
        EXPECT_EQ(spec.Check(true), c.passes);
        // The quiet form leaves error 1912 with the detail text alone. Taking it here also clears
        // it, which the ErrorPending check after the second call depends on.
        EXPECT_EQ(TakeError(), c.passes ? "" : std::string("1912 ") + c.detail);
        // Made anew for every case: the last row passes after failing ones and expects an empty
        // text, so no earlier message may show through.
        CaughtStatusBar status;
        EXPECT_EQ(spec.Check(false), c.passes);
        EXPECT_FALSE(ErrorPending());
        EXPECT_EQ(status.Last(), c.passes ? "" : std::string(c.message) + c.detail);
    }
}

TEST(KernelSpecTest, DefaultSummary) {
    KernelSpec spec;
    std::vector<std::string> lines;
    spec.AppendSummary(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"Kernel: Epanechnikov", "Number of grid points: 100",
                                               "Bandwidth: Ostrel", "Evaluation: Linear binning"}));
    // Construct runs on the spec already summarised. No grid size is given, so 100 stays, and the
    // bare "b" adds "(bracketed)" to the bandwidth line.
    OptionWordList words("k=u,b=0.4,b,x");
    spec.Construct(words.Words());
    // AppendSummary adds to the vector, so the first four lines must go before the second
    // comparison.
    lines.clear();
    spec.AppendSummary(lines);
    EXPECT_EQ(lines, (std::vector<std::string>{"Kernel: Uniform", "Number of grid points: 100",
                                               "Bandwidth: 0.4 (bracketed)", "Evaluation: Exact"}));
}

TEST(OptionWordsTest, TextsFromWordsAreCutToTheirFields) {
    const std::string longValue(300, '7');
    // The joined string is a temporary that ends with this declaration, while the words are read
    // below, so the list needs its own copy of the text.
    OptionWordList kernelWords(("b=" + longValue + ",ngrid=" + longValue + ",ends=" + longValue).c_str());
    KernelSpec spec;
    spec.Construct(kernelWords.Words());
    EXPECT_EQ(spec.bandwidth, std::string(256, '7'));
    EXPECT_EQ(spec.gridPoints, std::string(256, '7'));
    EXPECT_EQ(spec.endAdjustment, std::string(256, '7'));
    // A grid size that does not fit 32 bits fails the check, not the program.
    EXPECT_EQ(spec.Check(true), 0);
    EXPECT_EQ(TakeError(), "1912 for the number of grid points (must be greater than 0 and less than 1000).");
}

TEST(OptionWordsTest, NumbersEvaluateAsExpressions) {
    EXPECT_EQ(EvaluateOptionNumber("2*0.25"), 0.5);
    EXPECT_EQ(EvaluateOptionNumber(" 1.5 "), 1.5);
    EXPECT_TRUE(IsMissing(EvaluateOptionNumber("NA")));
    // An unfinished expression gives a missing value, just like a literal NA, and by default no
    // error stays pending.
    EXPECT_TRUE(IsMissing(EvaluateOptionNumber("2*")));
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(EvaluateOptionInteger("7.9"), 7);
    // The value is beyond 32 bits and gives 0 instead of wrapped digits. For a grid size, 0 then
    // fails the check.
    EXPECT_EQ(EvaluateOptionInteger("99999999999"), 0);
    EXPECT_FALSE(ErrorPending());
    // With false as the second argument the same kind of failure does leave an error pending, and
    // it must be cleared before the next test.
    EXPECT_TRUE(IsMissing(EvaluateOptionNumber("NOSUCHNAME", false)));
    EXPECT_TRUE(ErrorPending());
    ClearError();
}

TEST(OptionWordsTest, NumbersPrintAsTheFormatterPrintsThem) {
    // Twelve significant digits, ties rounded away from zero, exponents
    // beyond the plain range: the fast path must agree with "g.12".
    std::mt19937_64 random(17);
    for (int i = 0; i < 100000; ++i) {
        const double mantissa = std::uniform_real_distribution<double>(-10, 10)(random);
        // The exponent runs from -20 to 19, so magnitudes stay below 1e20 and fall on both sides
        // of the twelve-digit limit.
        double x = mantissa * std::pow(10.0, static_cast<int>(random() % 40) - 20);
        if (i % 3 == 0) x = std::round(x * 1000) / 1000;
        // Eighths are exact in binary, so large values can be true ties: 123456789012.5 lies
        // halfway between two twelve-digit results.
        if (i % 5 == 0) x = std::round(x * 8) / 8;
        ASSERT_EQ(FormatOptionNumber(x), FormatValue(x, "g.12").c_str()) << x;
    }
    for (double x : {0.0, -0.0, 1e12, -1e12, 0.1, 1e-300, 1e300, 123456789012.5, NA}) {
        EXPECT_EQ(FormatOptionNumber(x), FormatValue(x, "g.12").c_str()) << x;
    }
}

TEST(KernelValuesTest, FromSpecAndToSpecAdjustTheEnds) {
    KernelSpec spec;
    KernelValues values;
    values.FromSpec(spec);
    // Without an "ends" word the value is 1.0, not the "2" that the untouched spec holds. Writing
    // it back therefore marks the adjustment as given, with the text "1".
    EXPECT_EQ(values.endAdjustment, 1.0);
    EXPECT_TRUE(IsMissing(values.bandwidth));
    EXPECT_EQ(values.gridPoints, 100);
    EXPECT_EQ(values.linearBinning, 1);
    KernelSpec back;
    values.ToSpec(back);
    EXPECT_EQ(back.endAdjustmentGiven, 1);
    EXPECT_EQ(back.endAdjustment, "1");
    // An NA adjustment (a matrix cell) goes back to the untouched default.
    values.endAdjustment = NA;
    // The target still holds given = 1 and "1" from the call above, so ToSpec has to reset both
    // fields and not merely skip them.
    values.ToSpec(back);
    EXPECT_EQ(back.endAdjustmentGiven, 0);
    EXPECT_EQ(back.endAdjustment, "2");

    OptionWordList words("k=b,b=0.25,ngrid=64,x,ends=3");
    spec.Construct(words.Words());
    values.FromSpec(spec);
    EXPECT_EQ(values.kernel, 3);
    EXPECT_EQ(values.bandwidth, 0.25);
    EXPECT_EQ(values.gridPoints, 64);
    // linearBinning is the reverse of the spec's exact flag, so the word "x" turns it off.
    EXPECT_EQ(values.linearBinning, 0);
    EXPECT_EQ(values.endAdjustment, 3.0);
    KernelValues copy;
    KernelSpec through;
    values.ToSpec(through);
    copy.FromSpec(through);
    EXPECT_TRUE(copy.Equals(values));
    // Changing one field shows that the equality above was a real comparison and not a constant
    // answer.
    copy.bandwidth = 0.5;
    EXPECT_FALSE(copy.Equals(values));
}

}  // namespace
