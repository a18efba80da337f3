// Formula series (recomputation, cycles, clearing, missing names, naming a
// derived series) and database-link series (no database, failing links,
// canonical text, paths).
#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/series/alpha_series.h"
#include "data/series/formula_series.h"
#include "data/series/series.h"
#include "data/series/series_reference.h"
#include "fake_formulas.h"
#include "support/series_test_page.h"
#include "support/scoped_hook.h"

namespace {

// Checks how a series defined by a formula follows its sources, and how a database-linked series
// behaves when the fetch cannot succeed. The fixture puts a stored X and Y on a four-observation
// page and registers a formula table whose functions read those same two objects, so a value set
// on X reaches Y through recomputation. The page is declared first, because the series are created
// on it and the formula compiler looks names up there.
class FormulaSeries : public testing::Test {
protected:
    // The lambdas read x_ and y_ when a formula is evaluated, so they see values set later. X
    // starts as 1, 2, 3, 4.
    FormulaSeries()
        : page_(4),
          x_(new series("X", 1, 1, kSeriesStored)),
          y_(new series("Y", 1, 1, kSeriesStored)),
          formulas_({
              {"X*2", {{"X"}, [this](int obs) { return x_->Value(obs) * 2; }}},
              {"Y+1", {{"Y"}, [this](int obs) { return y_->Value(obs) + 1; }}},
              {"X+Y(-1)", {{"X", "Y"}, [this](int obs) { return x_->Value(obs) + y_->Value(obs - 1); }}},
              {"Z+1", {{"Z"}, [](int) { return 0.0; }}},
              {"@STR(X)", {{"X"}, nullptr, [this](int obs) { return std::to_string(static_cast<int>(x_->Value(obs))); }}},
          }) {
        for (int i = 0; i < 4; ++i) x_->SetValue(i, i + 1);
    }

    SeriesTestPage page_;
    series* x_;
    series* y_;
    FakeFormulas formulas_;
};

TEST_F(FormulaSeries, RecomputesWhenASourceChanges) {
    // The table is keyed by X*2 and its lookup is case-sensitive, so this passes only if the text
    // reaches the compiler in upper case. The history line still shows it as typed.
    y_->SetFormula("x*2");
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    EXPECT_EQ(y_->Kind(), kSeriesFormula);
    EXPECT_EQ(y_->Value(3), 8.0);
    EXPECT_STREQ(y_->LastHistoryLine().c_str(), "Formula: x*2");
    x_->SetValue(3, 10.0);
    x_->MarkModified();
    x_->RecalculateDependents(-1, true);
    EXPECT_EQ(y_->Value(3), 20.0);
    // A later change is picked up when the formula series is next used.
    x_->SetValue(0, -1.0);
    x_->MarkModified();
    // RecalculateDependents is left out here, so Y has to pick up the change itself: -1*2 = -2 at
    // observation 0.
    y_->BringUpToDate();
    EXPECT_EQ(y_->Value(0), -2.0);
}

TEST_F(FormulaSeries, ListPicturesTellFormulasApart) {
    int picture = 0;
    y_->FormatListEntry(nullptr, &picture, nullptr, 0);
    EXPECT_EQ(picture, 44);
    y_->SetFormula("X*2");
    y_->FormatListEntry(nullptr, &picture, nullptr, 0);
    EXPECT_EQ(picture, 209);
}

TEST_F(FormulaSeries, TextExpressionsMakeAlphaSeries) {
    // This table entry has a text function and an empty value function, so it counts as
    // string-valued and can be evaluated only as text; the numeric evaluator would throw
    // std::bad_function_call on it.
    auto* texts = new seriesAlpha(seriesAlpha::FromExpression{}, "@STR(X)");
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    EXPECT_STREQ(texts->GetText(2).c_str(), "3");
    x_->SetValue(2, 1234.0);
    x_->MarkModified();
    x_->RecalculateDependents(-1, true);
    // The texts widen as they grow.
    EXPECT_STREQ(texts->GetText(2).c_str(), "1234");
    int picture = 0;
    texts->FormatListEntry(nullptr, &picture, nullptr, 0);
    EXPECT_EQ(picture, 210);
    delete texts;
}

TEST_F(FormulaSeries, CyclesAreRefusedAndThePreviousFormulaStays) {
    y_->SetFormula("X*2");
    ASSERT_EQ(ErrorCode(), 0);
    // X defined from Y, which is defined from X.
    x_->SetFormula("Y+1");
    EXPECT_EQ(ErrorCode(), kErrorCircular);
    // Without this the second refusal could not be told from the first, since both leave
    // kErrorCircular.
    ClearError();
    EXPECT_EQ(x_->Kind(), kSeriesStored);
    EXPECT_EQ(x_->Value(2), 3.0);
    // Y from itself: refused, and Y keeps X*2.
    y_->SetFormula("Y+1");
    EXPECT_EQ(ErrorCode(), kErrorCircular);
    ClearError();
    EXPECT_EQ(y_->Kind(), kSeriesFormula);
    EXPECT_STREQ(y_->GetExpressionText().c_str(), "X*2");
    // Keeping the text is not enough: Y must also remain a dependent of X after the refusal, so 7
    // at observation 1 has to give 14.
    x_->SetValue(1, 7.0);
    x_->MarkModified();
    x_->RecalculateDependents(-1, true);
    EXPECT_EQ(y_->Value(1), 14.0);
}

TEST_F(FormulaSeries, ClearingKeepsTheValuesAsStored) {
    y_->SetFormula("X*2");
    // @CLEAR is not in the formula table, where an unknown text gives kErrorSyntax, so a zero
    // error code means it was handled without being compiled.
    y_->SetFormula("@CLEAR");
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(y_->Kind(), kSeriesStored);
    EXPECT_EQ(y_->Value(2), 6.0);
    x_->SetValue(2, 100.0);
    x_->MarkModified();
    x_->RecalculateDependents(-1, true);
    EXPECT_EQ(y_->Value(2), 6.0);
    // On a stored series it changes nothing.
    x_->SetFormula("@CLEAR");
    EXPECT_EQ(x_->Kind(), kSeriesStored);
    EXPECT_EQ(x_->Value(2), 100.0);
}

TEST_F(FormulaSeries, AMissingNameKeepsTheFormulaAndReportsTheName) {
    // Z+1 is in the table but the page holds no Z, so compilation fails on the name. Unlike a
    // circular definition, this failure still turns Y into a formula series with the new text.
    y_->SetFormula("Z+1");
    EXPECT_EQ(ErrorCode(), kErrorNotDefined);
    EXPECT_STREQ(CurrentError().subject.c_str(), "Z");
    ClearError();
    EXPECT_EQ(y_->Kind(), kSeriesFormula);
    EXPECT_STREQ(y_->GetExpressionText().c_str(), "Z+1");
}

TEST_F(FormulaSeries, NamingADerivedSeriesKeepsItsFormula) {
    auto* derived = new series(series::FromFormula{}, 3, "X*2");
    ASSERT_EQ(ErrorCode(), 0);
    EXPECT_EQ(derived->IsUnnamedDerivedSeries(), 1);
    EXPECT_STREQ(derived->GetNameText().c_str(), "X*2");
    // The new series takes the name Z and the formula, while the unnamed one is still deleted by
    // the test. Observation 1 of X is 2, hence 4.
    series* named = series::NameDerived(*derived, "Z", nullptr);
    ASSERT_NE(named, nullptr);
    EXPECT_EQ(named->Kind(), kSeriesFormula);
    EXPECT_EQ(named->Value(1), 4.0);
    delete derived;
}

TEST_F(FormulaSeries, DerivedReferenceTextLagsEveryName) {
    auto* derived = new series(series::FromFormula{}, 3, "X+Y(-1)");
    ASSERT_EQ(ErrorCode(), 0);
    // The lag is added to the one a name already carries: X becomes X(-1) and Y(-1) becomes Y(-2).
    EXPECT_STREQ(GetReferenceText(derived, -1, 0, false).c_str(), "X(-1)+Y(-2)");
    EXPECT_STREQ(GetReferenceText(derived, 0, 1, false).c_str(), "D(X+Y(-1))");
    EXPECT_STREQ(GetReferenceText(derived, 0, 0, false).c_str(), "X+Y(-1)");
    // Inside another expression the compound text keeps its parentheses.
    EXPECT_STREQ(GetColumnLabel(*derived, true).c_str(), "(X+Y(-1))");
    EXPECT_STREQ(GetColumnLabel(*x_, true).c_str(), "X");
    delete derived;
}

TEST(FormulaSeriesWithoutEngine, DefiningAFormulaIsAClearError) {
    SeriesTestPage page(3);
    auto* y = new series("Y", 1, 1, kSeriesStored);
    y->SetFormula("X*2");
    EXPECT_EQ(ErrorCode(), kErrorNotAvailableYet);
    ClearError();
    EXPECT_EQ(y->Kind(), kSeriesStored);
}

// --- database links -----------------------------------------------------------------------------

TEST(DatabaseLinkSeries, WithoutADatabaseTheLinkFails) {
    SeriesTestPage page(3);
    auto* s = new series("GDP", 1, 1, kSeriesStored);
    s->FetchFromDatabase("MACRO::GDP", 0);
    EXPECT_EQ(ErrorCode(), kErrorNoDatabase);
    ClearError();
    EXPECT_NE(s->Kind(), kSeriesDatabaseLink);
}

// No database layer exists: every form of reference fails naming what was
// typed, and the series keeps its values and stays a plain series.
TEST(DatabaseLinkSeries, EveryFetchFailsNamingItsSpecificationAndKeepsTheValues) {
    SeriesTestPage page(3);
    auto* s = new series("GDP", 1, 1, kSeriesStored);
    for (int i = 0; i < s->Count(); ++i) s->SetValue(i, 1.0 + i);
    for (const char* typed : {"data/macro::gdp(2)", "other", "macro::missing"}) {
        SCOPED_TRACE(typed);
        s->FetchFromDatabase(typed, 0);
        EXPECT_EQ(ErrorCode(), kErrorNoDatabase);
        EXPECT_EQ(std::string(CurrentError().detail.c_str()), std::string(" ") + typed);
        ClearError();
        EXPECT_EQ(s->Kind(), kSeriesStored);
        EXPECT_EQ(s->HasLinkSpecification(), 0);
        EXPECT_EQ(s->Value(2), 3.0);
    }
}

// A link read back with a workfile cannot refresh: it is noted by name,
// its error cleared, and the load goes on.
TEST(DatabaseLinkSeries, FailedRefreshOnLoadIsNoted) {
    SeriesTestPage page(3);
    auto* s = new series("GDP", 1, 1, kSeriesStored);
    // Gives the series its link specification directly, since a fetch would fail and leave it a
    // stored series.
    s->MakeDependencySpec("MACRO::GDP", 1, GetCurrentPage());
    ASSERT_EQ(s->Kind(), kSeriesDatabaseLink);
    // Answered no (as without a window kit to ask): nothing is fetched.
    StartLinkRefresh();
    EXPECT_EQ(s->RefreshLinkOnLoad(), 1);
    EXPECT_TRUE(LinksThatFailedToRefresh().empty());
    // Answered yes: the fetch fails and is noted.
    StartLinkRefresh(1);
    // The result is 1 whether the refresh was declined or failed, so a caller must look in the
    // list to learn of a failure.
    EXPECT_EQ(s->RefreshLinkOnLoad(), 1);
    ASSERT_EQ(LinksThatFailedToRefresh().size(), 1u);
    // The name is noted in lower case although the specification was given in upper case.
    EXPECT_EQ(LinksThatFailedToRefresh()[0], "macro::gdp");
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(s->Kind(), kSeriesDatabaseLink);
    // The report names it once and empties the list.
    ReportLinkRefreshFailures();
    EXPECT_EQ(ErrorCode(), kErrorDatabaseLinkRefresh);
    EXPECT_STREQ(CurrentError().detail.c_str(), "macro::gdp");
    ClearError();
    EXPECT_TRUE(LinksThatFailedToRefresh().empty());
    ReportLinkRefreshFailures();
    EXPECT_FALSE(ErrorPending());
}

// Blanks, semicolons and dollar signs in a typed name stay literal parts of the file name.
// Enclosing quotes are dropped, and .odb is added unless the name already ends in it, as
// /srv/db/prices.odb does.
TEST(DatabaseLinkSeries, TypedNamesBecomePathsNotCommands) {
    struct Case {
        const char* typed;
        const char* ending;
    } cases[] = {
        {"macro", "/macro.odb"},
        {"\"my data;rm -rf x\"", "/my data;rm -rf x.odb"},
        {"$(reboot)|tee", "/$(reboot)|tee.odb"},
        {"/srv/db/prices.odb", "/srv/db/prices.odb"},
    };
    for (const Case& c : cases) {
        std::string path = DatabasePathFromName(c.typed);
        SCOPED_TRACE(c.typed);
        EXPECT_EQ(path.front(), '/');
        // Keeps the subtraction below from wrapping round: with a path shorter than the ending,
        // substr would get a huge position and throw.
        ASSERT_GE(path.size(), std::strlen(c.ending));
        EXPECT_EQ(path.substr(path.size() - std::strlen(c.ending)), c.ending);
    }
}

}  // namespace
