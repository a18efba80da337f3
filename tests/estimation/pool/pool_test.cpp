// The pool object: cross-section substitution and list expansion, the
// specification words, the identifier procedures and screen, the keyword
// dispatch and @-members, GENR and MAKESTATS over pool series.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/objects/option_list.h"
#include "estimation/pool/pool_commands.h"
#include "estimation/pool/pool_series_lists.h"
#include "estimation/pool/pool_spec_parts.h"
#include "matrix/objects/scalar.h"
#include "output/views/pool_spreadsheet.h"
#include "pool_fixture.h"

namespace {

std::unique_ptr<Pool> UsJp() {
    auto pool = std::make_unique<Pool>("US JP");
    pool->SetGroup("G1", "US");
    pool->SetGroup("G2", "US JP");
    return pool;
}

TEST_F(PoolTest, CrossSectionSubstitution) {
    auto pool = UsJp();
    const struct {
        const char* text;
        const char* identifier;
        bool placeholder, groups;
        const char* expected;
        int error;
    } cases[] = {
        {"X?*@INGRP(G1)", "US", true, true, "XUS*1", 0},
        {"X?*@INGRP(G1)", "JP", true, true, "XJP*0", 0},
        // Every call, and the same call twice in one step.
        {"@INGRP(G1)+@INGRP(G2)*@INGRP(G1)", "JP", true, true, "0+1*0", 0},
        {"@INGRP( G2 )", "JP", true, true, "1", 0},
        {"X?*@INGRP(G1)", "US", false, true, "X?*1", 0},
        {"X?*@INGRP(G1)", "US", true, false, "XUS*@INGRP(G1)", 0},
        {"X?*@INGRP(G9)", "US", true, true, "X?*@INGRP(G9)", kErrorPoolGroupNotFound},
        // An empty name is not closed by its own parenthesis: the next ")"
        // ends the call, whose name then is no group.
        {"@INGRP()+F(X)", "US", true, true, "@INGRP()+F(X)", kErrorPoolGroupNotFound},
        // Without a closing parenthesis no group is substituted.
        {"@INGRP(G1", "US", true, true, "@INGRP(G1", 0},
    };
    for (const auto& c : cases) {
        std::string text = c.text;
        SubstituteCrossSection(*pool, text, c.identifier, c.placeholder, c.groups);
        EXPECT_EQ(text, c.expected) << c.text;
        EXPECT_EQ(ErrorCode(), c.error) << c.text;
        ClearError();
    }
    std::string text = "X?*@INGRP(G9)";
    SubstituteCrossSection(*pool, text, "US", true, true);
    EXPECT_STREQ(CurrentError().detail.c_str(), "in @INGRP(G9)");
    ClearError();
}

TEST_F(PoolTest, ListExpansion) {
    auto pool = UsJp();
    const struct {
        const char* text;
        const char* expected;
    } cases[] = {
        {"X?", "XUS XJP "},
        {"X? C Y@INGRP(G1)", "XUS XJP C "},
        {"X?*@INGRP(G1) Z", "XUS*1 XJP*0 Z "},
        {"", ""},
    };
    for (const auto& c : cases) EXPECT_EQ(ExpandPoolSeriesList(*pool, c.text), c.expected) << c.text;
    Pool none;
    EXPECT_EQ(ExpandPoolSeriesList(none, "X?"), "");
}

// Names built from identifiers are checked before a command works on
// them: an identifier that makes no valid name is refused whole.
TEST_F(PoolTest, ExpandedNamesMustBeObjectNames) {
    auto pool = UsJp();
    EXPECT_EQ(ExpandPoolSeriesNames(*pool, "x? y"), (std::vector<std::string>{"XUS", "XJP", "Y"}));
    Pool odd("US A;D");
    EXPECT_TRUE(ExpandPoolSeriesNames(odd, "X?").empty());
    EXPECT_EQ(ErrorCode(), kErrorIllegalName);
    ClearError();
    Pool none;
    EXPECT_TRUE(ExpandPoolSeriesNames(none, "X?").empty());
    EXPECT_EQ(ErrorCode(), kErrorNoPoolIdentifiers);
    ClearError();
    // So do STORE and FETCH, before any command is built; an option that
    // could close the option list is refused too.
    for (bool fetch : {false, true}) {
        PoolStoreOrFetch(odd, fetch, "X?", OptionList());
        EXPECT_EQ(ErrorCode(), kErrorIllegalName);
        ClearError();
        OptionList closing;
        closing.Add("D=X) DELETE XUS (");
        PoolStoreOrFetch(*pool, fetch, "X?", closing);
        EXPECT_EQ(ErrorCode(), kErrorInvalidOption);
        ClearError();
    }
    EXPECT_NE(Series("XUS"), nullptr);
    // DELETE goes through the same check: nothing is deleted.
    Pool unsafe("US JP(1)");
    PoolDeleteSeries(unsafe, "X?");
    EXPECT_EQ(ErrorCode(), kErrorIllegalName);
    ClearError();
    EXPECT_NE(Series("XUS"), nullptr);
    PoolDeleteSeries(*pool, "X?");
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(Series("XUS"), nullptr);
    EXPECT_EQ(Series("XJP"), nullptr);
    EXPECT_NE(Series("XUK"), nullptr);
}

TEST_F(PoolTest, SpecificationWords) {
    const struct {
        const char* text;
        bool instruments;
        const char* canonical;
        const char* crossSection;
    } cases[] = {
        {"Y? C X? @ Z? W?", false, "Y? C X? @CXREG Z? W?", "Z? W? "},
        // Only the first "@ " is a section word.
        {"Y? C @ Z? @ W?", false, "Y? C @CXREG Z? @ W?", "Z? @ W? "},
        {"Y? C @CXREG @PERREG X?", false, "Y? C @CXREG X?", "X? "},
        {"y? c @perreg t @inst z", true, "y? c @PERREG t @INST z", ""},
        {"y? c @perreg t @inst z", false, "y? c @PERREG t", ""},
        {"Y? C @CXINST Q? @REG X?", true, "Y? C X? @CXINST Q?", ""},
    };
    for (const auto& c : cases) {
        PoolSpecParts parts;
        parts.Parse(c.text, c.instruments, false);
        EXPECT_EQ(parts.Build(), c.canonical) << c.text;
        EXPECT_EQ(parts.crossSectionRegressors, c.crossSection) << c.text;
    }
    EXPECT_EQ(PoolSpecParts::KeywordIndex("@perinst"), 5);
    EXPECT_EQ(PoolSpecParts::KeywordIndex("@X"), -1);
    Pool pool("US");
    PoolSpecParts parts;
    parts.Parse("Y? C X? @ Z?", false, false);
    BuildPoolSpecification(pool, parts);
    EXPECT_EQ(pool.specification, "Y? C X? @CXREG Z?");
}

TEST_F(PoolTest, IdentifierProcedures) {
    Pool pool("us jp");
    EXPECT_EQ(pool.identifierText, "US JP");
    EXPECT_EQ(pool.estimationIdentifierText, "US JP");
    pool.AddIdentifiers("uk @GROUP G1 US uk @GROUP G2");
    EXPECT_EQ(pool.identifierText, "US JP uk");
    ASSERT_EQ(pool.Groups().size(), 1u) << "a group without members is not made";
    EXPECT_EQ(pool.Groups()[0].members, "US uk");
    // The section word in lower case is an identifier.
    pool.AddIdentifiers("FR @group G3 FR");
    EXPECT_EQ(pool.identifierText, "US JP uk FR @group G3 FR");
    pool.DropIdentifiers("FR @group G3 XX");
    EXPECT_EQ(pool.identifierText, "US JP uk");
    pool.DefineIdentifiers("de fr");
    EXPECT_EQ(pool.identifierText, "de fr");
    pool.DefineIdentifiers("  ");
    EXPECT_EQ(pool.identifierText, "de fr");
    pool.AddGroupFromText("G1  de fr");
    EXPECT_EQ(pool.Groups()[0].members, "DE FR") << "a group is replaced in place";
    // ADDGROUP typed in lower case names the same group, in capitals, and
    // its members match the identifiers DEFINE kept in lower case.
    pool.AddGroupFromText("g1 fr");
    ASSERT_EQ(pool.Groups().size(), 1u);
    EXPECT_EQ(pool.FindGroup("G1"), 0);
    EXPECT_EQ(pool.Groups()[0].members, "FR");
    EXPECT_EQ(pool.IsInGroup(0, "fr"), 1);
    EXPECT_EQ(pool.IsInGroup(0, "de"), 0);
    // Copies have no groups.
    std::unique_ptr<nobject> copy(pool.Copy(vstring()));
    auto* copied = dynamic_cast<Pool*>(copy.get());
    ASSERT_NE(copied, nullptr);
    EXPECT_EQ(copied->identifierText, "de fr");
    EXPECT_TRUE(copied->Groups().empty());
    Pool duplicate;
    pool.DuplicatePool(&duplicate);
    EXPECT_EQ(duplicate.identifierText, "de fr");
    EXPECT_TRUE(duplicate.Groups().empty());
}

TEST_F(PoolTest, DefinitionScreen) {
    Pool pool("us jp");
    pool.SetGroup("G1", "US");
    const std::string screen = pool.DefinitionScreenText();
    EXPECT_EQ(screen, "Cross Section Identifiers:  (Enter identifiers below this line)\nUS\nJP\n\n@GROUP G1\nUS\n");
    pool.CommitDefinitionScreen(
        "Cross Section Identifiers:  (Enter identifiers below this line)\nus jp\nuk\n\n@GROUP g1\nus\n@GROUP G2\n");
    EXPECT_EQ(pool.identifierText, "US JP UK");
    ASSERT_EQ(pool.Groups().size(), 1u);
    EXPECT_EQ(pool.Groups()[0].name, "G1");
    EXPECT_EQ(pool.Groups()[0].members, "US");
}

TEST_F(PoolTest, KeywordDispatch) {
    auto pool = UsJp();
    const struct {
        const char* word;
        int code;
    } words[] = {{"RESIDS", 2}, {"REPRESENTATIONS", 9}, {"DEFAULT", 1}, {"ADDGROUP", 224}, {"MAKESTATS", 223}, {"D", 215}};
    for (const auto& w : words) EXPECT_EQ(pool->ViewCodeFromWord(w.word), w.code) << w.word;
    OptionList graph;
    graph.Add("g");
    int code = 2;
    EXPECT_EQ(pool->RunProc(&code, graph, vstring()), nullptr);
    EXPECT_EQ(code, 3) << "RESIDS(G) is the residual graph";
    code = 2;
    EXPECT_EQ(pool->RunProc(&code, OptionList(), vstring()), nullptr);
    EXPECT_EQ(code, 2);
    EXPECT_EQ(ErrorCode(), kErrorObjectEstimatesNotValid) << "the residual table needs estimates";
    ClearError();
    // Later operations answer that they are not available; estimation asks
    // for identifiers first, the views and procedures of results (MAKERESIDS
    // among them) for estimates. UROOT and COINT run the panel tests over the
    // members, which do not exist here. READ and WRITE need the foreign-file
    // library, which this test does not start.
    const struct {
        int code;
        bool identifiers;
        int error;
    } cases[] = {
        // Estimation reads the series of every cross-section: YUS is not there.
        {201, true, kErrorNotDefined}, {201, false, kErrorNoPoolIdentifiers}, {202, false, kErrorNoPoolIdentifiers},
        {11, true, kErrorNotDefined},  {13, true, kErrorNotDefined},
        {218, true, kErrorNotAvailableYet},    {219, true, kErrorNotAvailableYet},
        // MAKESYSTEM reads the series too.
        {218, false, kErrorNoPoolIdentifiers}, {212, true, kErrorNotDefined},
        {213, true, kErrorObjectEstimatesNotValid},
        {10, true, kErrorObjectEstimatesNotValid}, {222, true, kErrorObjectEstimatesNotValid},
    };
    Pool empty;
    for (const auto& c : cases) {
        int given = c.code;
        (c.identifiers ? *pool : empty).RunProc(&given, OptionList(), vstring("Y? C X?"));
        EXPECT_EQ(ErrorCode(), c.error) << c.code << " " << c.identifiers;
        ClearError();
    }
    // The menu's procedures ask for their texts; without a dialog GENR and
    // MAKESTATS stop as in a program, and the result procedures need
    // estimates.
    const struct {
        int code;
        int error;
    } menu[] = {
        {18, kErrorIncompleteInBatch}, {25, kErrorIncompleteInBatch}, {24, kErrorObjectEstimatesNotValid},
        {19, kErrorObjectEstimatesNotValid}, {33, kErrorObjectEstimatesNotValid},
        // MAKEGROUP takes the list remembered from the specification the
        // estimation stored, whose YUS does not exist.
        {14, kErrorNotDefined},
        // Menu codes without a view of their own show nothing and say so
        // by no error.
        {8, 0}, {30, 0}, {32, 0},
    };
    for (const auto& m : menu) {
        std::unique_ptr<viewObject> shown(pool->MakeView(m.code, 0));
        EXPECT_EQ(shown, nullptr) << m.code;
        EXPECT_EQ(ErrorCode(), m.error) << m.code;
        ClearError();
        std::unique_ptr<viewObject> refused(empty.MakeView(m.code, 0));
        EXPECT_EQ(ErrorCode(), kErrorNoPoolIdentifiers) << m.code;
        ClearError();
    }
    std::unique_ptr<viewObject> view(empty.MakeView(1, 0));
    EXPECT_EQ(ErrorCode(), kErrorNoPoolIdentifiers);
    ClearError();
    std::unique_ptr<viewObject> screen(empty.MakeView(0, 0));
    EXPECT_NE(screen, nullptr) << "the identifier screen needs no identifiers";
    // DEFINE and ADDGROUP show the screen again.
    code = 224;
    std::unique_ptr<viewObject> after(pool->RunProc(&code, OptionList(), vstring("G3 JP")));
    EXPECT_NE(after, nullptr);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(pool->Groups().size(), 3u);
}

TEST_F(PoolTest, DataMembers) {
    auto pool = UsJp();
    std::unique_ptr<object> count(pool->GetPoolDataMember("@ncross"));
    ASSERT_NE(dynamic_cast<Scalar*>(count.get()), nullptr) << ErrorCode();
    EXPECT_EQ(dynamic_cast<Scalar*>(count.get())->GetValue(), 2);
    EXPECT_STREQ(pool->EvaluateMember(vstring("@IDNAME(2)")).c_str(), "JP");
    EXPECT_STREQ(pool->EvaluateMember(vstring("@idnames(1)")).c_str(), "US");
    for (const char* outside : {"@IDNAME(0)", "@IDNAME", "@IDNAME(3)", "@IDNAMEEST(3)"}) {
        std::unique_ptr<object> none(pool->GetPoolDataMember(outside));
        EXPECT_EQ(none, nullptr);
        EXPECT_EQ(ErrorCode(), kErrorArgumentOutOfRange) << outside;
        ClearError();
    }
    for (const char* estimated : {"@REGOBS", "@NCROSSEST", "@EFFECTS", "@TOTALOBS"}) {
        std::unique_ptr<object> none(pool->GetPoolDataMember(estimated));
        EXPECT_EQ(ErrorCode(), kErrorObjectEstimatesNotValid) << estimated;
        ClearError();
    }
}

// GENR of W?=LOG(X?-2): every positive argument of every cross-section is
// computed, and the log of a non-positive number is reported after the last
// cross-section.
TEST_F(PoolTest, GenrComputesEveryCrossSectionAndThenReportsTheMathError) {
    Pool pool("UK US JP");
    PoolGenr(pool, "W?=LOG(X?-2)");
    EXPECT_EQ(ErrorCode(), kErrorLogNonPositive);
    ClearError();
    for (const char* name : {"WUK", "WUS", "WJP"}) ASSERT_NE(Series(name), nullptr) << name;
    // log(8 - 2) for JP at row 3, computed after UK and US had failures.
    EXPECT_NEAR(Series("WJP")->Value(3), std::log(6.0), 1e-15);
    EXPECT_NEAR(Series("WUK")->Value(1), std::log(4.0), 1e-15);
    Pool none;
    PoolGenr(none, "Q?=1");
    EXPECT_FALSE(ErrorPending());
}

// XMEAN and XSD equal pandas' row statistics across the cross-section
// columns (the standard deviation with divisor n - 1; NA for one value):
//   /usr/bin/python3 -c "import pandas as pd, numpy as np;
//   d=pd.DataFrame({'US':[1,np.nan,3,4,5,6],'JP':[2,np.nan,1,8,5,0.5],'UK':[4,6,np.nan,np.nan,5,1]});
//   print(d.mean(axis=1).tolist()); print(d.std(axis=1).tolist())"
TEST_F(PoolTest, MakeStatsMatchesPandasRowStatistics) {
    const double mean[kRows] = {2.3333333333333335, 6.0, 2.0, 6.0, 5.0, 2.5};
    const double sd[kRows] = {1.5275252316519465, NA, 1.4142135623730951, 2.8284271247461903, 0.0, 3.0413812651491097};
    Pool pool("US JP UK");
    OptionList individual;
    individual.Add("I");
    PoolMakeStatistics(pool, "X? @ MEAN SD", individual);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_NE(Series("XMEAN"), nullptr);
    ASSERT_NE(Series("XSD"), nullptr);
    for (int t = 0; t < kRows; ++t) {
        EXPECT_NEAR(Series("XMEAN")->Value(t), mean[t], 1e-15) << t;
        if (IsNA(sd[t])) EXPECT_TRUE(IsNA(Series("XSD")->Value(t))) << t;
        else EXPECT_NEAR(Series("XSD")->Value(t), sd[t], 1e-15) << t;
    }
    // The balanced sample keeps rows 0, 4 and 5 only; a name without "?"
    // gets "_" and the statistic.
    OptionList balanced;
    balanced.Add("B");
    PoolMakeStatistics(pool, "X? @ OBS MAX", balanced);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(Series("XOBS")->Value(0), 3);
    EXPECT_TRUE(IsNA(Series("XOBS")->Value(3)));
    EXPECT_EQ(Series("XMAX")->Value(4), 5);
    PoolMakeStatistics(pool, "XUS @ MEAN", OptionList());
    ASSERT_NE(Series("XUS_MEAN"), nullptr) << ErrorCode();
    PoolMakeStatistics(pool, "X?", OptionList());
    EXPECT_EQ(ErrorCode(), kErrorIncompleteInBatch);
    ClearError();
}

// The list the series views start from: the dependent variable and the
// regressors of the specification once each as written, without lags,
// AR terms, instruments and the constant; a remembered list wins.
TEST_F(PoolTest, DefaultSeriesListComesFromTheSpecification) {
    const struct {
        const char* specification;
        const char* remembered;
        const char* list;
    } cases[] = {
        {"Y? C X? AR(1) @CXREG Z?(-1) @PERREG W @INST V? @CXINST U?", "", "y? x? z? w "},
        {"Y? X? @ Z?", "", "y? x? z? "},
        {"Y? C X?", "A? B", "A? B"},
    };
    for (const auto& c : cases) {
        Pool pool("US JP");
        pool.specification = c.specification;
        pool.seriesListText = c.remembered;
        EXPECT_EQ(PoolDefaultSeriesList(pool), c.list) << c.specification;
        EXPECT_EQ(pool.seriesListText, c.list) << "the default is remembered";
        // Without a dialog an empty text reads the remembered list.
        EXPECT_EQ(PoolSeriesListText(pool, "", true, true), ExpandPoolSeriesList(pool, c.list));
    }
}

// SHEET X? XUS(-1): one column per pool series, rows of every observation
// of US, then of JP and UK, labelled by identifier and observation; a
// series without "?" (lagged here) repeats in every cross-section's rows.
TEST_F(PoolTest, SpreadsheetStacksTheCrossSections) {
    Pool pool("US JP UK");
    std::unique_ptr<viewObject> view(pool.ViewSpreadsheet("x? xus(-1)"));
    auto* sheet = dynamic_cast<PoolSpreadSheet*>(view.get());
    ASSERT_NE(sheet, nullptr) << ErrorCode();
    EXPECT_EQ(sheet->GetColumnCount(), 3);
    EXPECT_EQ(sheet->GetRowCount(), 3 * kRows + 1);
    auto text = [&](int column, int row) {
        cell* shown = sheet->GetCell(column, row);
        return shown ? std::string(shown->GetText(0, "NA").c_str()) : std::string("<none>");
    };
    EXPECT_EQ(text(0, 0), "obs");
    EXPECT_EQ(text(1, 0), "X?");
    EXPECT_EQ(text(2, 0), "XUS(-1)");
    EXPECT_EQ(text(0, 1), "US-1");
    EXPECT_EQ(text(0, kRows + 1), "JP-1");
    EXPECT_EQ(text(1, kRows + 4), "8.000000") << "XJP at observation 4";
    EXPECT_EQ(text(1, 2 * kRows + 3), "NA") << "XUK is missing at observation 3";
    EXPECT_EQ(text(2, 2 * kRows + 2), "1.000000") << "XUS(-1) at observation 2 in UK's rows";
    EXPECT_EQ(text(2, 1), "NA");
    EXPECT_EQ(pool.seriesListText, "x? xus(-1)") << "the typed list is remembered";
    // Stacked by date the cross-sections of one observation follow each other.
    sheet->SetStackedByDate(true);
    EXPECT_EQ(text(0, 2), "JP-1");
    EXPECT_EQ(text(1, 6), "6.000000") << "XUK at observation 2";
    // An empty text takes the remembered list; a word naming nothing fails.
    std::unique_ptr<viewObject> again(pool.ViewSpreadsheet(""));
    EXPECT_NE(dynamic_cast<PoolSpreadSheet*>(again.get()), nullptr) << ErrorCode();
    std::unique_ptr<viewObject> missing(pool.ViewSpreadsheet("Q?"));
    EXPECT_EQ(missing, nullptr);
    EXPECT_NE(ErrorCode(), 0);
    ClearError();
}

// Typing into the pool spreadsheet: in edit mode a value goes to the
// series of the row's cross-section at its observation (in either
// stacking); a lagged item, the headings and the labels take nothing.
TEST_F(PoolTest, SpreadsheetTakesTypedValues) {
    Pool pool("US JP UK");
    std::unique_ptr<viewObject> view(pool.ViewSpreadsheet("x? xus(-1)"));
    auto* sheet = dynamic_cast<PoolSpreadSheet*>(view.get());
    ASSERT_NE(sheet, nullptr) << ErrorCode();
    auto fixed = [&](int column, int row) { return (sheet->GetCell(column, row)->GetFlags() & kCellFixed) != 0; };
    EXPECT_TRUE(fixed(1, 2)) << "outside edit mode";
    sheet->SetSwitch(kSheetEditMode, true);
    EXPECT_FALSE(fixed(1, 2));
    EXPECT_TRUE(fixed(2, 2)) << "a lagged series takes no values";
    EXPECT_TRUE(fixed(0, 2));
    EXPECT_EQ(sheet->GetColumnKind(1), 2);
    EXPECT_EQ(sheet->GetColumnKind(0), 0);
    EXPECT_EQ(sheet->GetColumnKind(3), 0);
    const struct {
        bool byDate;
        int row;
        const char* typed;
        const char* target;
        int obs;
        double value;
    } cases[] = {
        // By cross-section: row kRows + 2 is JP at observation 2.
        {false, kRows + 2, "7.5", "XJP", 1, 7.5},
        // By date: row 6 is UK at observation 2, row 7 US at observation 3.
        {true, 6, "25", "XUK", 1, 25},
        {true, 7, "-1e3", "XUS", 2, -1000},
        {true, 7, "NA", "XUS", 2, NA},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        sheet->SetStackedByDate(c.byDate);
        sheet->SetTextChars(1, c.row, c.typed);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        const double stored = Series(c.target)->Value(c.obs);
        if (IsNA(c.value)) EXPECT_TRUE(IsNA(stored));
        else EXPECT_EQ(stored, c.value);
    }
    EXPECT_TRUE(IsNA(Series("XUS")->Value(1))) << "the other cross-sections keep theirs";
    EXPECT_EQ(Series("XJP")->Value(2), 1);
    // The lagged item, the heading and the label column take nothing.
    sheet->SetTextChars(2, 3, "99");
    sheet->SetTextChars(1, 0, "99");
    sheet->SetTextChars(0, 3, "99");
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ(Series("XUS")->Value(0), 1);
    EXPECT_EQ(std::string(sheet->GetCell(1, 0)->GetText(0, "NA").c_str()), "X?");
}

TEST_F(PoolTest, FreeBaseName) {
    const double values[kRows] = {};
    AddSeries("RUS", values);
    Pool pool("US JP");
    EXPECT_EQ(PoolFindFreeBaseName(pool, "r"), "R01");
    EXPECT_EQ(PoolFindFreeBaseName(pool, "Q"), "Q");
}

}  // namespace
