// The eleven kinds of statistical layer options: names, kinds and counts,
// defaults and equality, copies, validation, and option text read, printed
// and read again.
#include "statlayers/layer_options.h"

#include <gtest/gtest.h>

#include <functional>
#include <random>

#include "core/numbers/na.h"
#include "layer_test_support.h"

namespace {

using Maker = std::function<std::unique_ptr<StatGraphLayerOptions>(const vstring*)>;

// A label paired with a factory that builds the option from a word list; a null list gives the
// defaults. The labels are keys: the case tables look them up by text and RandomWords branches on
// them, so a renamed label has to change in those places too.
struct Kind {
    const char* label;
    Maker make;
};

// Fourteen entries cover eleven classes, since HistogramOptions serves sub-kinds 0, 1 and 3 and
// EmpiricalDistOptions serves 6 and 9. The vector is a function static, built once and returned by
// reference, so a pointer to an entry stays valid for the whole run.
const std::vector<Kind>& Kinds() {
    static const std::vector<Kind> kinds = {
        {"histogram", [](const vstring* w) { return std::make_unique<HistogramOptions>(0, w); }},
        {"polygon", [](const vstring* w) { return std::make_unique<HistogramOptions>(1, w); }},
        {"ash", [](const vstring* w) { return std::make_unique<HistogramOptions>(3, w); }},
        {"kernel", [](const vstring* w) { return std::make_unique<KernelDistOptions>(w); }},
        {"theory", [](const vstring* w) { return std::make_unique<TheoryDistOptions>(w); }},
        {"cdf", [](const vstring* w) { return std::make_unique<EmpiricalDistOptions>(6, w); }},
        {"quantiles", [](const vstring* w) { return std::make_unique<EmpiricalDistOptions>(9, w); }},
        {"qqtheory", [](const vstring* w) { return std::make_unique<QuantileTheoryOptions>(w); }},
        {"qqempirical", [](const vstring* w) { return std::make_unique<QuantileEmpiricalOptions>(w); }},
        {"regression", [](const vstring* w) { return std::make_unique<GlobalRegOptions>(w); }},
        {"kernelfit", [](const vstring* w) { return std::make_unique<KernelRegOptions>(w); }},
        {"nearest", [](const vstring* w) { return std::make_unique<LocalRegOptions>(w); }},
        {"orthogonal", [](const vstring* w) { return std::make_unique<OrthRegOptions>(w); }},
        {"ellipse", [](const vstring* w) { return std::make_unique<ScatCellipseOptions>(w); }},
    };
    return kinds;
}

// Sub-kind numbers repeat between families: histogram, qqtheory and regression all answer 0. A
// sub-kind therefore identifies an option only within its family, and the rows are found by label
// instead.
TEST(LayerOptionsTest, NamesKindsAndCounts) {
    struct Case {
        const char* kind;
        const char* words;
        int subKind;
        const char* shortName;
        const char* longName;
        // Lines and areas are counted per layer. An ellipse with three sizes has three layers but
        // a line count of 1, and a kernel with "b" has 3 lines, which become 3 areas and no lines
        // once "fill" is added.
        int layers, lines, linesBit21, areas;
    } cases[] = {
        {"histogram", "", 0, "Histogram", "Histogram", 1, 0, 0, 1},
        {"polygon", "", 1, "Hist. Polygon", "Histogram Polygon", 1, 0, 0, 1},
        {"ash", "", 3, "ASH", "Average Shifted Histogram", 1, 0, 0, 1},
        {"kernel", "", 4, "Kernel", "Kernel Density", 1, 1, 1, 0},
        {"kernel", "b", 4, "Kernel", "Kernel Density", 1, 3, 1, 0},
        {"kernel", "b,fill", 4, "Kernel", "Kernel Density", 1, 0, 0, 3},
        {"theory", "fill", 5, "Theoretical", "Theoretical Distribution", 1, 0, 0, 1},
        {"theory", "", 5, "Theoretical", "Theoretical Distribution", 1, 1, 1, 0},
        {"cdf", "", 6, "CDF", "Empirical CDF", 1, 1, 1, 0},
        {"quantiles", "", 9, "Quantiles", "Empirical Quantiles", 1, 1, 1, 0},
        {"qqtheory", "", 0, "Theoretical Q-Q", "Theoretical Quantile-Quantile", 2, 2, 2, 0},
        {"qqempirical", "noline", 1, "Empirical Q-Q", "Empirical Quantile-Quantile", 1, 1, 1, 0},
        {"regression", "", 0, "Regression", "Regression Line", 1, 1, 1, 0},
        {"kernelfit", "b", 1, "Kernel", "Kernel Fit", 1, 3, 1, 0},
        {"nearest", "b", 2, "Nearest Neighbor", "Nearest Neighbor Fit", 1, 3, 1, 0},
        {"orthogonal", "", 3, "Orthogonal", "Orthogonal Regression", 1, 1, 1, 0},
        {"ellipse", "size=\"0.5 0.9 0.99\"", 4, "Ellipse", "Confidence Ellipse", 3, 1, 1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.words);
        OptionWordList words(c.words);
        const Kind* kind = nullptr;
        for (const Kind& k : Kinds())
            if (std::string(k.label) == c.kind) kind = &k;
        // A misspelt label in the table stops the test here, before the null pointer would be
        // used.
        ASSERT_NE(kind, nullptr);
        auto option = kind->make(words.Words());
        EXPECT_EQ(option->GetSubKind(), c.subKind);
        EXPECT_EQ(option->GetLayerCode(), c.subKind);
        EXPECT_EQ(option->GetName(1), c.shortName);
        EXPECT_EQ(option->GetName(0), c.longName);
        EXPECT_EQ(option->GetLayerCount(), c.layers);
        // Zero sets no flag bits, so this is the full count. The check after it sets bits 21 and
        // 22 together: a bracketed kernel goes from 3 lines to 1, and qqtheory, listed as 2, is
        // expected to give 1 because its fit line goes as well.
        EXPECT_EQ(option->GetLineCount(0), c.lines);
        // Bit 21 draws one line; bit 22 draws no fit line of a Q-Q plot.
        EXPECT_EQ(option->GetLineCount(0x200000 | 0x400000), c.linesBit21 == 2 ? 1 : c.linesBit21);
        EXPECT_EQ(option->GetAreaCount(0), c.areas);
    }
}

// A refused kind still leaves a usable object: an error is set and the sub-kind falls back to 0
// for the histogram class and 6 for the empirical one. TakeError also clears the pending error, so
// the second check sees just its own. The error text is the code, a space and the detail, hence
// the trailing space when there is no detail.
TEST(LayerOptionsTest, ConstructorsRefuseKindsOutsideTheirRange) {
    HistogramOptions histogram(5);
    EXPECT_EQ(TakeError(), "500 ");
    EXPECT_EQ(histogram.GetSubKind(), 0);
    EmpiricalDistOptions empirical(10);
    EXPECT_EQ(TakeError(), "500 ");
    EXPECT_EQ(empirical.GetSubKind(), 6);
}

TEST(LayerOptionsTest, DefaultsEqualityAndCopies) {
    for (const Kind& kind : Kinds()) {
        SCOPED_TRACE(kind.label);
        auto fresh = kind.make(nullptr);
        EXPECT_EQ(fresh->IsDefault(), 1);
        auto copy = fresh->Clone();
        EXPECT_TRUE(copy->Equals(*fresh));
    }
    // One word that differs from the defaults is enough to make the option non-default.
    OptionWordList fill("fill");
    KernelDistOptions kernel(fill.Words());
    EXPECT_EQ(kernel.IsDefault(), 0);
    // The legend labels take no part in equality, but copies keep them.
    OptionWordList legend("lgnd=none");
    GlobalRegOptions line(legend.Words());
    EXPECT_EQ(line.legendLabels, 1);
    EXPECT_EQ(line.IsDefault(), 1);
    EXPECT_EQ(line.Clone()->legendLabels, 1);
    // The reference distribution is no part of a Q-Q option's equality,
    // and a copy carries it.
    OptionWordList student("dist=tdist,p3=5");
    QuantileTheoryOptions qq(student.Words());
    EXPECT_EQ(qq.IsDefault(), 1);
    auto qqCopy = qq.Clone();
    // Clone returns the base pointer but keeps the dynamic class, which makes this downcast valid.
    // The distribution name "tdist" is stored as code 10.
    const auto& reference = static_cast<QuantileTheoryOptions&>(*qqCopy).referenceDist;
    EXPECT_EQ(reference.distribution, 10);
    EXPECT_EQ(reference.param3, 5);
    OptionWordList sizes("size=\"0.5 0.9\"");
    ScatCellipseOptions ellipse(sizes.Words());
    auto ellipseCopy = ellipse.Clone();
    EXPECT_EQ(static_cast<ScatCellipseOptions&>(*ellipseCopy).sizes, (std::vector<double>{0.5, 0.9}));
    EXPECT_FALSE(ellipseCopy->Equals(ScatCellipseOptions()));
}

TEST(LayerOptionsTest, ConversionsOfStoredValues) {
    KernelRegOptions fit;
    // A non-zero degree selects method 2 and is printed as it is. Degree 0 selects method 0 and
    // shows "2" in the degree field. The same transfer record is used for both conversions, so the
    // second must also overwrite the "3" left by the first.
    fit.regressionDegree = 3;
    KernelRegTransfer t;
    fit.ToTransfer(t);
    EXPECT_EQ(t.method, 2);
    EXPECT_EQ(t.degree, "3");
    fit.regressionDegree = 0;
    fit.ToTransfer(t);
    EXPECT_EQ(t.method, 0);
    EXPECT_EQ(t.degree, "2");

    // "yl" takes no value, so its parameter must be the missing value and not 0, while "xd=3"
    // stores kind 5 with the degree as its parameter.
    OptionWordList words("yl,xd=3,m=7");
    GlobalRegOptions line(words.Words());
    EXPECT_EQ(line.yTransform.kind, 1);
    EXPECT_TRUE(IsMissing(line.yTransform.param));
    EXPECT_EQ(line.xTransform.kind, 5);
    EXPECT_EQ(line.xTransform.param, 3);
    EXPECT_EQ(line.robustIterations, 7);
    GlobalRegTransfer back;
    line.xTransform.param = 3.7;  // a degree is its integer part
    line.ToTransfer(back);
    EXPECT_EQ(back.x.degree, "3");
    // A stored degree far past the integers is printed, and refused.
    line.xTransform.param = -3.6e255;
    // Converting a double this large to an int is undefined in C++, so the integer-part rule used
    // for 3.7 cannot apply here. The transfer has to carry the number as text, and the range check
    // in Validate then turns it down.
    line.ToTransfer(back);
    EXPECT_EQ(back.x.degree, "-3.6e+255");
    EXPECT_EQ(line.Validate(1), 0);
    EXPECT_EQ(TakeError(), "1912 for the degree of polynomial (must be between 0 and 25).");

    // With "x" among the words the bare 50 leaves no count behind: both subsample and evalPoints
    // are 0. The transfer shows that stored 0 as "100".
    OptionWordList local("x,50,m=3");
    LocalRegOptions nearest(local.Words());
    EXPECT_EQ(nearest.subsample, 0);
    EXPECT_EQ(nearest.evalPoints, 0);
    EXPECT_EQ(nearest.robustIterations, 3);
    LocalRegTransfer lt;
    nearest.ToTransfer(lt);
    EXPECT_EQ(lt.evalPoints, "100");

    // A number after "binw=" selects rule 5 and is kept as the user width; names such as
    // "freedman" select other rules.
    OptionWordList hist("binw=0.5,anchor=1");
    HistogramOptions h(0, hist.Words());
    EXPECT_EQ(h.binWidthRule, 5);
    EXPECT_EQ(h.userBinWidth, 0.5);
    EXPECT_EQ(h.anchor, 1);
    // Matrix mode overrides what the words chose: the rule goes from 5 to 6, and the axis label
    // and anchor modes both become 2.
    h.SetMatrixMode();
    EXPECT_EQ(h.axisLabelMode, 2);
    EXPECT_EQ(h.anchorMode, 2);
    EXPECT_EQ(h.binWidthRule, 6);

    // For a density, matrix mode also turns filling on and makes the end adjustment missing, even
    // though this option was built from defaults.
    KernelDistOptions density;
    density.SetMatrixMode();
    EXPECT_EQ(density.matrixMode, 1);
    EXPECT_TRUE(IsMissing(density.kernelValues.endAdjustment));
    EXPECT_EQ(density.fill, 1);
}

TEST(LayerOptionsTest, ValidateReportsAndResetsFromTheTransfer) {
    struct Case {
        const char* kind;
        const char* words;
        // Text expected from TakeError after Validate(1). An empty string stands for a pass, which
        // the loop detects by testing the first character.
        const char* quietError;  // "" passes
    } cases[] = {
        {"kernel", "ngrid=1001", "1912 for the number of grid points (must be greater than 0 and less than 1000)."},
        {"ash", "nshifts=255", ""},
        {"regression", "m=0", ""},  // no robustness: nothing to check
        {"nearest", "b=1.5", "1912 for the user-specified bandwidth."},
        {"kernelfit", "d=26", "1912 for the degree of polynomial (must be between 0 and 25)."},
        {"theory", "", ""},
        {"qqempirical", "", ""},
        {"orthogonal", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.kind) + " " + c.words);
        OptionWordList words(c.words);
        std::unique_ptr<StatGraphLayerOptions> option;
        for (const Kind& k : Kinds())
            if (std::string(k.label) == c.kind) option = k.make(words.Words());
        ASSERT_TRUE(option);
        const bool passes = *c.quietError == 0;
        EXPECT_EQ(option->Validate(1), passes ? 1 : 0);
        // Checked for passing rows too, where it proves that no error was left pending. Taking the
        // error also keeps one row's failure out of the next.
        EXPECT_EQ(TakeError(), c.quietError);
    }
}

// The argument of Validate chooses where a failure is reported: 1 sets a pending error, 0 writes a
// message to the status bar and leaves no error pending. Both return 0.
TEST(LayerOptionsTest, EmpiricalLevelIsAProbability) {
    EmpiricalDistOptions cdf;
    cdf.ciLevel = 1.5;
    EXPECT_EQ(cdf.Validate(1), 0);
    EXPECT_EQ(TakeError(), "605 ");
    CaughtStatusBar status;
    EXPECT_EQ(cdf.Validate(0), 0);
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(status.Last(), "Invalid probability value (p=1.5) specified");
    // A missing level fails validation silently, so a caller has to look at the return value and
    // not at the pending error.
    cdf.ciLevel = NA;
    EXPECT_EQ(cdf.Validate(1), 0);
    EXPECT_FALSE(ErrorPending());  // a missing level sets no error
    // The upper end is inclusive: a level of exactly 1 passes.
    cdf.ciLevel = 1;
    EXPECT_EQ(cdf.Validate(1), 1);
}

// Unreadable sizes are not reported when the transfer is read. They become a single missing value,
// and Validate later returns 0 and replaces the list with the one size 0.95, so a second look at
// the option finds it usable.
TEST(LayerOptionsTest, EllipseWithUnreadableSizesIsMendedByValidate) {
    ScatCellipseOptions ellipse;
    EllipseTransfer t;
    t.sizes = "abc ";
    ellipse.FromTransfer(t);
    EXPECT_FALSE(ErrorPending());
    ASSERT_EQ(ellipse.sizes.size(), 1u);
    EXPECT_TRUE(IsMissing(ellipse.sizes[0]));
    EXPECT_EQ(ellipse.Validate(1), 0);
    // Clears the error set by Validate; its text is not checked here.
    TakeError();
    EXPECT_EQ(ellipse.sizes, std::vector<double>{0.95});
}

TEST(LayerOptionsTest, SummariesOfOptions) {
    OptionWordList words("u,m=4");
    LocalRegOptions nearest(words.Words());
    std::vector<std::string> lines;
    nearest.AppendSummary(lines);
    EXPECT_EQ(lines.back(), "Weighting: 4 robustness iterations");
    // AppendSummary adds to the vector it is given, so the lines of the first option are removed
    // before the second is summarised.
    lines.clear();
    OptionWordList fit("d=3");
    KernelRegOptions kernel(fit.Words());
    kernel.AppendSummary(lines);
    EXPECT_EQ(lines.back(), "Polynomial degree: 3");
}

// ---- option text read, printed and read again ---------------------------------------------

// Words drawn for one kind of option; values are numbers, so that the text
// never needs the page.
std::string RandomWords(const std::string& kind, std::mt19937& random) {
    // The candidates are complete strings by the time pick runs, so numbers inside them are drawn
    // even for items that are not chosen.
    auto pick = [&](std::initializer_list<std::string> items) {
        std::vector<std::string> v(items);
        return v[random() % v.size()];
    };
    // Both ends are included: number(-5, 5) takes a remainder from 0 to 10 and adds it to -5. The
    // cast to int matters for a negative low, which would otherwise be added as unsigned.
    auto number = [&](int low, int high) { return std::to_string(low + static_cast<int>(random() % (high - low + 1))); };
    // Lies strictly between 0 and 1, from "0.01"-free text such as "0.1" up to "0.99": a drawn 5
    // gives "0.5", not 0.05.
    auto fraction = [&] { return "0." + number(1, 99); };
    std::vector<std::string> words;
    // Keeps a word about one time in three. With none kept the text is empty, so plain defaults
    // are among the cases tried.
    auto maybe = [&](const std::string& word) {
        if (random() % 3 == 0) words.push_back(word);
    };
    const std::string legend = "lgnd=" + pick({"default", "none", "short", "detail", "shortmult", "n", "s", "det", "sm"});
    // Built for every kind, used by two. "b=" with a value and a bare "b" are separate words and
    // may appear together, as may "x" and a bare number.
    const std::string kernelWords[] = {"k=" + pick({"e", "u", "r", "b", "t", "n", "c"}), "b=" + fraction(), "b",
                                       "ngrid=" + number(1, 1000), "x", "ends=" + number(1, 4), number(1, 999)};
    if (kind == "histogram" || kind == "polygon" || kind == "ash") {
        maybe("anchor=" + number(-5, 5));
        maybe("binw=" + pick({"sigma", "iqr", "silverman", "freedman", "ostrel", "0.25", "2", "-1"}));
        maybe("scale=" + pick({"dens", "freq", "relfreq"}));
        maybe("rightclosed");
        maybe("nshifts=" + number(1, 300));
        maybe(pick({"fill", "nofill"}));
    } else if (kind == "kernel" || kind == "kernelfit") {
        // The ranges here go beyond what Validate accepts, with up to 1000 grid points and degrees
        // up to 30. That does no harm, because the round trip reads and prints options without
        // validating them.
        for (const std::string& w : kernelWords) maybe(w);
        if (kind == "kernel") maybe(pick({"fill", "nofill"}));
        else maybe("d=" + number(0, 30));
    } else if (kind == "theory" || kind == "qqtheory") {
        maybe("dist=" + pick({"normal", "exp", "logit", "uniform", "xman", "xmin", "chisq", "pareto", "weibull",
                              "gamma", "tdist"}));
        maybe("p1=" + number(-3, 3));
        maybe("p2=" + fraction());
        maybe("p3=" + number(1, 9));
        maybe("c=" + pick({"1e-6", "0.001", "1"}));
        maybe("m=" + number(0, 900));
        maybe("b");
        maybe("s");
        maybe(pick({"+showopts", "-showopts"}));
        if (kind == "theory") maybe(pick({"fill", "nofill"}));
        else maybe("noline");
    } else if (kind == "cdf" || kind == "quantiles") {
        // The two words contradict each other, so one is picked before maybe decides whether to
        // keep it.
        maybe(random() % 2 ? std::string("noci") : "ci=" + fraction());
    } else if (kind == "qqempirical") {
        maybe("noline");
    } else if (kind == "regression") {
        maybe(pick({"yl", "yi", "yp=" + fraction(), "yb=" + number(-2, 2)}));
        maybe(pick({"xl", "xi", "xp=" + number(1, 3), "xb=" + fraction(), "xd=" + number(0, 25)}));
        maybe("m=" + number(1, 50));
    } else if (kind == "nearest") {
        maybe("b=" + fraction());
        maybe("b");
        maybe("d=" + number(0, 5));
        maybe("neval=" + number(1, 900));
        maybe("x");
        maybe("u");
        maybe("s");
        maybe("m=" + number(1, 9));
        maybe(number(1, 900));
    } else if (kind == "ellipse") {
        // The sizes are separated by a space, so they are quoted to stay one word.
        maybe("size=\"" + fraction() + " " + fraction() + "\"");
        maybe("c");
    }
    if (kind == "cdf" || kind == "quantiles" || kind == "qqtheory" || kind == "qqempirical")
        maybe("q=" + pick({"r", "o", "v", "b", "t", "g"}));
    maybe(legend);
    // Word order varies from round to round, so printed text is compared with its own second
    // printing and not with the text drawn here.
    std::shuffle(words.begin(), words.end(), random);
    std::string text;
    for (const std::string& w : words) text += (text.empty() ? "" : ",") + w;
    return text;
}

// The option moved into a default transfer record of its class and back
// into a fresh option: equal, legend labels included.
template <typename Options, typename Transfer, typename... Args>
bool KeepsThroughTransfer(const StatGraphLayerOptions& option, Args... args) {
    // If the record type and the class do not belong together the cast gives null and the check
    // fails, instead of reading the object as the wrong class.
    const auto* typed = dynamic_cast<const Options*>(&option);
    if (!typed) return false;
    Transfer transfer(args...);
    typed->ToTransfer(transfer);
    // Starts as a copy of the option, so whatever FromTransfer leaves alone already matches; a
    // difference found below comes from a field that the trip altered.
    Options back = *typed;
    back.FromTransfer(transfer);
    return back.Equals(option) && back.legendLabels == option.legendLabels;
}

bool TransferKeepsEqual(const StatGraphLayerOptions& o) {
    // The record type selects the option class and its transfer class. Type 90 has only legend
    // labels and passes without a trip. Histograms need their type to construct the transfer. A
    // type without a case returns false, so a new class fails the round trip until it is added
    // here.
    switch (o.RecordType()) {
    case 87: return KeepsThroughTransfer<GlobalRegOptions, GlobalRegTransfer>(o);
    case 88: return KeepsThroughTransfer<KernelRegOptions, KernelRegTransfer>(o);
    case 89: return KeepsThroughTransfer<LocalRegOptions, LocalRegTransfer>(o);
    case 90: return true;
    case 91: return KeepsThroughTransfer<ScatCellipseOptions, EllipseTransfer>(o);
    case 93: return KeepsThroughTransfer<TheoryDistOptions, TheoryDistTransfer>(o);
    case 94: return KeepsThroughTransfer<KernelDistOptions, KernelDistTransfer>(o);
    case 95: return KeepsThroughTransfer<HistogramOptions, HistogramTransfer>(o, static_cast<const HistogramOptions&>(o).histogramType);
    case 96: return KeepsThroughTransfer<EmpiricalDistOptions, EmpiricalDistTransfer>(o);
    case 98: return KeepsThroughTransfer<QuantileEmpiricalOptions, QuantileBaseTransfer>(o);
    case 99: return KeepsThroughTransfer<QuantileTheoryOptions, QuantileTheoryTransfer>(o);
    default: return false;
    }
}

TEST(LayerOptionsTest, OptionTextReadsBackEqual) {
    // A fixed seed repeats the same cases from run to run with one build; std::shuffle may order
    // words differently under another standard library.
    std::mt19937 random(20261217);
    const int rounds = 10000;
    for (int round = 0; round < rounds; ++round) {
        // Cycles through the kinds, so 10000 rounds over 14 entries give each kind 714 or 715
        // texts.
        const Kind& kind = Kinds()[static_cast<size_t>(round) % Kinds().size()];
        const std::string text = RandomWords(kind.label, random);
        SCOPED_TRACE(std::string(kind.label) + ": " + text);
        OptionWordList words(text.c_str());
        auto first = kind.make(words.Words());
        // The streamed TakeError runs only when the assertion fails, so a passing round does not
        // touch the error state.
        ASSERT_FALSE(ErrorPending()) << TakeError();
        const std::string printed = first->ToOptionText();
        OptionWordList again(printed.c_str());
        auto second = kind.make(again.Words());
        ASSERT_FALSE(ErrorPending()) << TakeError();
        EXPECT_TRUE(second->Equals(*first)) << printed;
        EXPECT_EQ(second->legendLabels, first->legendLabels) << printed;
        EXPECT_EQ(second->ToOptionText(), printed);
        // Equals ignores the reference distribution, so losing it in the text would go unnoticed
        // without this separate comparison.
        if (auto* qq = dynamic_cast<QuantileTheoryOptions*>(first.get())) {
            EXPECT_TRUE(static_cast<QuantileTheoryOptions&>(*second).referenceDist.Equals(qq->referenceDist)) << printed;
        }
        EXPECT_TRUE(TransferKeepsEqual(*first)) << printed;
        // Setting an existing default option from text must give the same result as constructing
        // one from it.
        auto copy = kind.make(nullptr);
        copy->SetFromOptionText(again.Words());
        EXPECT_TRUE(copy->Equals(*first));
        // Stops at the first failing round, so the log shows one traced case instead of thousands.
        if (HasFailure()) break;
    }
}

}  // namespace
