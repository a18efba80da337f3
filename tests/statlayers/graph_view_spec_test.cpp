// The grammar of graph view commands: type and flag words, the layer lists
// and statistic left in the attributes, the factors, and the errors.
#include "statlayers/graph_view_spec.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "graph/graph_attributes.h"
#include "statlayers/layer_lists.h"
#include "statlayers/layer_records.h"

namespace {

// One row of the grammar table: a command as the parser receives it, then the result it must give.
// TableOfCommands feeds the first fields to ParseGraphViewSpec, splits the returned 64-bit value
// into its type and flag words, and reads the stored layers back from the attributes. The other
// tests call the parser directly for what a row can't express, such as error details, quantile
// tolerances and factors.
struct GrammarCase {
    const char* what;
    // The count can change the outcome for one view code: SCATPAIR (78) gives type 0x20001 for
    // three series but 0x20020001 for four, and SCAT refuses a single one with 1767.
    int seriesCount;
    int viewCode;
    std::vector<const char*> options;
    const char* arguments;
    // Compared only in rows without an error and in the 1912 row; in other error rows the whole
    // result must be 0.
    uint32_t type;
    // The whole word is compared, so an extra bit fails the row: DISTPLOT gives 0x20000 for one
    // series and 0x20010 for a group of three.
    uint32_t flags;
    // The sub-kinds of the stored layer list, in order ("" none).
    const char* layers;
    int error;  // 0: none
};

// View codes: 70 LINE, 71 BAR, 77 SCAT, 78 SCATPAIR, 83 DISTPLOT, 84 QQPLOT,
// 85 SEASPLOT, 87 SCATMAT.
const GrammarCase kCases[] = {
    {"SCAT of one series", 1, 77, {}, "", 0, 0, "", 1767},
    {"SCATPAIR of three is SCAT", 3, 78, {}, "", 0x20001, 0, "", 0},
    {"SCATPAIR of four", 4, 78, {}, "", 0x20020001, 0, "", 0},
    {"SCATMAT of two", 2, 87, {}, "", 0x20001, 0, "", 0},
    {"SCATMAT of three", 3, 87, {}, "", 0x20001, 0x110, "", 0},
    {"SCATMAT of three, L", 3, 87, {"L"}, "", 0x20001, 0x210, "", 0},
    {"MULT=P on a bar", 3, 71, {"MULT=P"}, "", 0x20, 0, "", 0},
    {"MULT=P on a scatter of three", 3, 77, {"MULT=P"}, "", 0x20020001, 0x10, "", 0},
    {"MULT=M on a scatter of three", 3, 77, {"MULT=M"}, "", 0x20001, 0x110, "", 0},
    {"BAR with L and M", 2, 71, {"L", "M"}, "", 0x20, 0x10, "", 0},
    {"BAR with L and S", 2, 71, {"L", "S"}, "", 0x1020, 0, "", 0},
    {"BAR with S", 2, 71, {"S"}, "", 0x2020, 0, "", 0},
    {"LINE of one series ignores M", 1, 70, {"M"}, "", 0x10, 0, "", 0},
    {"DISTPLOT of a group with S", 3, 83, {"S"}, "", 0, 0x420000, "0", 0},
    {"DISTPLOT of a group", 3, 83, {}, "", 0, 0x20010, "0", 0},
    {"DISTPLOT without words", 1, 83, {}, "", 0, 0x20000, "0", 0},
    {"DISTPLOT CDF then HIST", 1, 83, {}, "CDF HIST", 0, 0x20000, "6", 0},
    {"DISTPLOT HIST then CDF", 1, 83, {}, "HIST CDF", 0, 0x20000, "0 6", 0},
    {"DISTPLOT words typed in lower case", 1, 83, {}, "hist kernel theory(dist=normal)", 0, 0x20000, "0 4 5", 0},
    {"QQPLOT EMPIRICAL then THEORY", 2, 84, {}, "EMPIRICAL THEORY", 0x20000001, 0x30000, "1", 0},
    {"QQPLOT THEORY of one series", 1, 84, {}, "THEORY", 0, 0x30000, "0", 0},
    {"QQPLOT EMPIRICAL of one series", 1, 84, {}, "EMPIRICAL", 0, 0x30000, "0", 0},
    {"SCAT with fits", 2, 77, {}, "LINEFIT NNFIT(D=2)", 0x20001, 0x10000, "0 2", 0},
    {"SCAT refuses a distribution word", 2, 77, {}, "HIST", 0, 0, "", 1768},
    {"an unknown layer", 1, 83, {}, "BOXES", 0, 0, "", 1768},
    {"an invalid layer option", 1, 83, {}, "KERNEL(B=-1)", 0, 0x20000, "", 1912},
    {"an unknown contraction", 1, 70, {"CONTRACT=MODE"}, "", 0, 0, "", 1775},
    {"a contraction", 1, 70, {"CONTRACT=MEAN"}, "", 0x10, 0x40000, "", 0},
    {"axis borders", 1, 70, {"AB=BOXPLOT"}, "", 0x10, 0x100000, "", 0},
    {"rotation", 1, 71, {"ROTATE"}, "", 0x20, 0x800000, "", 0},
    {"SEASPLOT of a group with M", 2, 85, {"M"}, "", 0x4000000, 0x10, "", 0},
    {"BAND is always mixed with L", 1, 89, {"L"}, "", 0x1070, 0, "", 0},
};

// Rebuilds the list from its stored form and joins the sub-kinds with spaces, so HIST, KERNEL and
// THEORY read "0 4 5". Attributes without layers, a list that can't be rebuilt and an empty list
// all give "".
std::string StoredKinds(const GrAttributes& set) {
    if (!set.statLayers) return "";
    std::unique_ptr<StatGraphLayerList> list = ListFromStored(*set.statLayers);
    std::string text;
    for (int i = 0; list && i < list->Count(); ++i) text += (i ? " " : "") + std::to_string(list->At(i)->GetSubKind());
    return text;
}

// Keeps the words in the order given.
OptionList Options(const std::vector<const char*>& words) {
    OptionList list;
    for (const char* word : words) list.Add(word);
    return list;
}

TEST(GraphViewSpec, TableOfCommands) {
    for (const GrammarCase& c : kCases) {
        SCOPED_TRACE(c.what);
        // Error rows leave the loop body early with their error still pending, so each row starts
        // by clearing it.
        ClearError();
        // Fresh for each row, because the parser stores its layers here and a reused object could
        // show those of an earlier row.
        GrAttributes set;
        GraphViewSubject subject;
        subject.seriesCount = c.seriesCount;
        // The SEASPLOT row needs a seasonal frequency that is accepted; with 0 the command ends in
        // error 1119.
        subject.pageFrequency = 1;
        subject.attributes = &set;
        const uint64_t words = ParseGraphViewSpec(c.viewCode, Options(c.options), vstring(c.arguments), subject);
        EXPECT_EQ(ErrorPending() ? ErrorCode() : 0, c.error);
        // Error 1912, an invalid option inside a known layer, is the exception: the words still
        // come back (flags 0x20000 for KERNEL(B=-1)) while no layer is stored, so that row goes on
        // to the checks below.
        if (c.error && c.error != 1912) {
            EXPECT_EQ(words, 0u);
            continue;
        }
        EXPECT_EQ(ViewTypeWord(words), c.type) << std::hex << ViewTypeWord(words);
        EXPECT_EQ(ViewFlagWord(words), c.flags) << std::hex << ViewFlagWord(words);
        // Order counts here: "HIST CDF" stores "0 6", but "CDF HIST" stores only "6".
        EXPECT_EQ(StoredKinds(set), c.layers);
        ClearError();
    }
}

// A valid word before the unknown one doesn't save the command: HIST is accepted, yet BOXES makes
// the whole result 0, and the error detail holds just the offending word.
TEST(GraphViewSpec, UnknownLayerNamesTheWord) {
    GrAttributes set;
    GraphViewSubject subject;
    subject.attributes = &set;
    EXPECT_EQ(ParseGraphViewSpec(83, OptionList(), vstring("HIST BOXES"), subject), 0u);
    EXPECT_STREQ(CurrentError().detail.c_str(), "BOXES");
    // The next test expects no pending error without clearing first.
    ClearError();
}

// The tolerance is the quantile times 10000, so 0.25 gives 2500 and 0.9 gives 9000. For 1.5 the
// default 500 (0.05) stays and no error is raised. CONTRACT= and DATA= both select method 10.
TEST(GraphViewSpec, QuantileContractionKeepsItsDefaultOutsideTheRange) {
    struct {
        const char* option;
        int tolerance;
    } cases[] = {{"CONTRACT=QUANTILE(1.5)", 500}, {"CONTRACT=QUANTILE(0.25)", 2500}, {"DATA=QUANT(0.9)", 9000}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.option);
        GrAttributes set;
        GraphViewSubject subject;
        subject.attributes = &set;
        ParseGraphViewSpec(70, Options({c.option}), vstring(), subject);
        EXPECT_FALSE(ErrorPending());
        EXPECT_EQ(set.categoryMethod, 10);
        EXPECT_EQ(set.categoryTolerance, c.tolerance);
    }
}

// Frequencies 0 and 6 are refused with 1119, while 2 and 7 pass. A panel page or a matrix gives
// 1767 even at frequency 1.
TEST(GraphViewSpec, SeasonalGraphsNeedSeasonsAndPlainPages) {
    struct {
        int frequency;
        bool panel;
        bool matrix;
        int error;
    } cases[] = {{0, false, false, 1119}, {6, false, false, 1119}, {2, false, false, 0}, {7, false, false, 0},
                 {1, true, false, 1767},  {1, false, true, 1767}};
    for (const auto& c : cases) {
        ClearError();
        GraphViewSubject subject;
        subject.pageFrequency = c.frequency;
        subject.panelPage = c.panel;
        // The matrix case is expressed as a subject that holds no observations.
        subject.holdsObservations = !c.matrix;
        const uint64_t words = ParseGraphViewSpec(85, OptionList(), vstring(), subject);
        EXPECT_EQ(ErrorPending() ? ErrorCode() : 0, c.error) << c.frequency;
        if (!c.error) {
            // Without options the type is 0x3000000; the table's SEASPLOT row with M on two series
            // gives 0x4000000.
            EXPECT_EQ(ViewTypeWord(words), 0x3000000u);
        }
    }
    // The last case ends with 1767 pending, which would fail the next test's check for no error.
    ClearError();
}

// Two series add an @SERIES factor that the command doesn't name. The array holds the across
// factors first and the within factors after them: @SERIES, F1, then F2 at index 2, which equals
// acrossCount.
TEST(GraphViewSpec, FactorWordsBuildTheCreationOptions) {
    GrAttributes set;
    GraphViewSubject subject;
    subject.seriesCount = 2;
    subject.attributes = &set;
    const uint64_t words =
        ParseGraphViewSpec(71, Options({"CONTRACT=MEAN"}), vstring("ACROSS(F1, BINCOUNT=7) WITHIN(F2, INCNA)"), subject);
    ASSERT_FALSE(ErrorPending());
    // With factors the contraction gives 0x80000 alone, not the 0x40000 of the table's plain
    // CONTRACT=MEAN row.
    EXPECT_EQ(ViewFlagWord(words), 0x80000u);
    // Stops the test before the null pointer would be dereferenced below.
    ASSERT_TRUE(set.factorOptions);
    const ByCreateOpt& factors = *set.factorOptions;
    EXPECT_EQ(factors.acrossCount, 2);
    EXPECT_EQ(factors.withinCount, 1);
    EXPECT_EQ(factors.factors[0].name, "@SERIES");
    // Both bits of the mask must be set, not just one.
    EXPECT_EQ(factors.factors[0].flags & 0x0C000000u, 0x0C000000u);
    EXPECT_EQ(factors.factors[1].name, "F1");
    EXPECT_EQ(factors.factors[1].binCount, 7);
    EXPECT_EQ(factors.factors[2].name, "F2");
    // F2 was given INCNA, and bit 0x200 is clear for it.
    EXPECT_EQ(factors.factors[2].flags & 0x200u, 0u);
    EXPECT_EQ(factors.seriesPosition, 0);
}

// The across side ends at eight entries. @SERIES takes index 0 and A1 to A7 fill 1 to 7, so A8 and
// A9 are dropped.
TEST(GraphViewSpec, NineAcrossWordsKeepSevenNamedFactorsAndTheSeries) {
    GrAttributes set;
    GraphViewSubject subject;
    subject.seriesCount = 2;
    subject.attributes = &set;
    ParseGraphViewSpec(71, OptionList(),
                       vstring("ACROSS(A1) ACROSS(A2) ACROSS(A3) ACROSS(A4) ACROSS(A5) ACROSS(A6) ACROSS(A7) "
                               "ACROSS(A8) ACROSS(A9)"),
                       subject);
    ASSERT_TRUE(set.factorOptions);
    EXPECT_EQ(set.factorOptions->acrossCount, 8);
    EXPECT_EQ(set.factorOptions->factors[0].name, "@SERIES");
    EXPECT_EQ(set.factorOptions->factors[7].name, "A7");
}

// Naming @SERIES inside WITHIN doesn't keep it there: it moves to the head of the across factors,
// F1 shifts to index 1, and the within side ends up empty.
TEST(GraphViewSpec, SeriesFactorOfOneSeriesGoesFirstAcross) {
    GrAttributes set;
    GraphViewSubject subject;
    subject.attributes = &set;
    ParseGraphViewSpec(71, OptionList(), vstring("ACROSS(F1) WITHIN(@SERIES)"), subject);
    ASSERT_TRUE(set.factorOptions);
    EXPECT_EQ(set.factorOptions->factors[0].name, "@SERIES");
    EXPECT_EQ(set.factorOptions->factors[1].name, "F1");
    EXPECT_EQ(set.factorOptions->acrossCount, 2);
    EXPECT_EQ(set.factorOptions->withinCount, 0);
}

}  // namespace
