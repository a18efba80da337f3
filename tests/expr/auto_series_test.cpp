// Automatic series: expressions where a series is expected become cached
// unnamed formula series of the page, shared by equal texts.
#include <gtest/gtest.h>

#include <cmath>

#include "core/text/current_error.h"
#include "data/groups/series_list.h"
#include "data/series/alpha_series.h"
#include "data/series/database_link_access.h"
#include "data/lists/list_series_access.h"
#include "expr/expr_startup.h"
#include "formula_page.h"
#include "workfile/pages/workfile.h"
#include "support/scoped_hook.h"

namespace {

// The databases as the page sees them through its hook: the search option,
// and registered databases of which none holds the name looked for.
bool gAutoSearch = false;
int gRegisteredDatabases = 0;
bool FakeAutoSearch() { return gAutoSearch; }
int FakeSearchForObject(const char*, vstring*) { return 0; }
DatabaseLinkAccess FakeDatabases() {
    DatabaseLinkAccess access;
    access.AutoSearch = FakeAutoSearch;
    access.SearchForObject = FakeSearchForObject;
    return access;
}

class AutoSeries : public ::testing::Test {
protected:
    void SetUp() override {
        StartExpr();
        ClearError();
        page.AddSeries("X", {1, 2, 4, 8});
        page.Add(new Matrix(2, 2, 0), "M");
        ASSERT_EQ(ErrorCode(), 0);
    }
    void TearDown() override {
        ClearError();
        gRegisteredDatabases = 0;
        gAutoSearch = false;
    }
    workfile* Page() { return GetCurrentWorkfile(); }
    // A registered database MACRO; no database layer exists to read it.
    void RegisterMacroDatabase() { gRegisteredDatabases = 1; }

    ScopedHook<RegisterDatabaseLinkAccess, GetDatabaseLinkAccess> databases{FakeDatabases()};

    FormulaTestPage page{4};
};

TEST_F(AutoSeries, OneExpressionTypedTwiceIsOneCachedSeries) {
    series* first = Page()->GetAutoSeries("LOG(X)", true, false, nullptr);
    ASSERT_NE(first, nullptr) << GetErrorMessage().c_str();
    // Blanks do not make another text.
    EXPECT_EQ(Page()->GetAutoSeries("LOG( X )", true, false, nullptr), first);
    EXPECT_EQ(Page()->autoSeries->Count(), 1);
    EXPECT_NEAR(first->Value(3), std::log(8.0), 1e-15);
    EXPECT_FALSE(first->HasName());
    // Another expression is another series.
    series* difference = Page()->GetAutoSeries("X-X(-1)", true, false, nullptr);
    ASSERT_NE(difference, nullptr);
    EXPECT_NE(difference, first);
    EXPECT_EQ(difference->Value(2), 2.0);
    EXPECT_EQ(Page()->autoSeries->Count(), 2);
}

TEST_F(AutoSeries, ListsShareTheCachedSeries) {
    series_list one, two;
    one.AddItems("LOG(X) X", false, false, kItemExpressions, false, nullptr);
    two.AddItems("LOG(X)", false, false, kItemExpressions, false, nullptr);
    ASSERT_EQ(ErrorCode(), 0) << GetErrorMessage().c_str();
    EXPECT_EQ(one.GetMember(0), two.GetMember(0));
    EXPECT_EQ(Page()->autoSeries->Count(), 1);
}

TEST_F(AutoSeries, AStringExpressionGivesAnAlphaSeries) {
    series* text = Page()->GetAutoSeries("\"A\"+\"B\"", true, false, nullptr);
    ASSERT_NE(text, nullptr) << GetErrorMessage().c_str();
    EXPECT_EQ(text->GetTypeCode(), 15);
    EXPECT_STREQ(static_cast<seriesAlpha*>(text)->GetText(0), "AB");
}

// A formula ending in a date operation shows its values as dates: on an
// undated page by the period display word 112.
TEST_F(AutoSeries, DateFormulasGetADateDisplay) {
    series* dates = Page()->GetAutoSeries("@DATEVAL(\"2001-01-01\")", true, false, nullptr);
    ASSERT_NE(dates, nullptr) << GetErrorMessage().c_str();
    EXPECT_EQ(dates->cellFormat.part0.word, 112);
    series* plain = Page()->GetAutoSeries("X+1", true, false, nullptr);
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(plain->cellFormat.part0.word, DisplayFormat::kDefaultNumber);
}

TEST_F(AutoSeries, FailuresLeaveNothingInTheCache) {
    // A plain name of nothing makes no series, and leaves no error.
    EXPECT_EQ(Page()->GetAutoSeries("NOSUCH", false, false, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Page()->GetAutoSeries("", true, false, nullptr), nullptr);
    // A syntax error keeps its code and names the expression.
    EXPECT_EQ(Page()->GetAutoSeries("LOG(X", true, false, nullptr), nullptr);
    EXPECT_NE(ErrorCode(), 0);
    EXPECT_NE(std::string(CurrentError().detail.c_str()).find("in \"LOG(X\""), std::string::npos)
        << CurrentError().detail.c_str();
    ClearError();
    // Without report nothing stays set.
    EXPECT_EQ(Page()->GetAutoSeries("LOG(X", false, false, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Page()->GetAutoSeries("LOG(NOSUCH)", false, false, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Page()->autoSeries->Count(), 0);
}

TEST_F(AutoSeries, FindSeriesByNameOrExpression) {
    EXPECT_EQ(Page()->FindSeries("X", false, true), FindPageObject("X", 0));
    // A matrix is no series.
    EXPECT_EQ(Page()->FindSeries("M", false, true), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotASeries);
    ClearError();
    EXPECT_EQ(Page()->FindSeries("NOSUCH", false, true), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotDefined);
    ClearError();
    EXPECT_EQ(Page()->FindSeries("NOSUCH", false, false), nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    // An expression is found as its automatic series.
    series* made = Page()->FindSeries("X*2", true, true);
    ASSERT_NE(made, nullptr) << GetErrorMessage().c_str();
    EXPECT_EQ(made->Value(1), 4.0);
    EXPECT_EQ(Page()->FindSeries("X*2", true, true), made);
}

// A name the page lacks is not defined whether or not the databases are
// searched: with no database registered, or none holding it, the search
// finds nothing and the name, read as a formula, names nothing.
TEST_F(AutoSeries, AnUnknownNameIsNotDefinedWithTheSearchOnOrOff) {
    for (bool search : {false, true}) {
        for (int registered : {0, 1}) {
            gRegisteredDatabases = registered;
            gAutoSearch = search;
            SCOPED_TRACE(testing::Message() << "search " << search << ", databases " << registered);
            EXPECT_EQ(Page()->GetAutoSeries("NOSUCH", true, false, nullptr), nullptr);
            EXPECT_EQ(ErrorCode(), kErrorNotDefined);
            EXPECT_STREQ(CurrentError().subject.c_str(), "NOSUCH");
            ClearError();
            EXPECT_EQ(Page()->GetAutoSeries("NOSUCH", false, false, nullptr), nullptr);
            EXPECT_EQ(ErrorCode(), 0);
            EXPECT_EQ(Page()->autoSeries->Count(), 0);
        }
    }
    // The name of an object that is no series says so.
    gAutoSearch = false;
    EXPECT_EQ(Page()->FindSeries("M", true, true), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotASeries);
}

// No database layer exists to read a registered database: with the search
// on, a name is found in none of them, and a database reference fails as
// its fetch does, leaving nothing in the cache.
TEST_F(AutoSeries, WithoutADatabaseLayerNoNameBecomesALink) {
    RegisterMacroDatabase();
    gAutoSearch = true;
    EXPECT_EQ(Page()->GetAutoSeries("GDP", true, false, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotDefined);
    ClearError();
    EXPECT_EQ(Page()->GetAutoSeries("MACRO::GDP", true, true, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNoDatabase);
    EXPECT_STREQ(CurrentError().detail.c_str(), " MACRO::GDP");
    ClearError();
    EXPECT_EQ(Page()->GetAutoSeries("MACRO::GDP", false, true, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Page()->autoSeries->Count(), 0);
}

// A series of kind 1 is a database link or nothing: it never falls back
// on a formula.
TEST_F(AutoSeries, AKindOneSeriesIsALinkOrNothing) {
    gAutoSearch = true;
    EXPECT_EQ(Page()->GetAutoSeries("NOSUCH", true, true, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotFound);
    EXPECT_STREQ(CurrentError().detail.c_str(), "after database search");
    ClearError();
    // X exists, but not in a database.
    EXPECT_EQ(Page()->GetAutoSeries("X*2", true, true, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorNotFound);
    ClearError();
    EXPECT_EQ(Page()->GetAutoSeries("X*2", false, true, nullptr), nullptr);
    EXPECT_EQ(ErrorCode(), 0);
    EXPECT_EQ(Page()->autoSeries->Count(), 0);
}

// A series made for a list computes its own values; the page's placeholder
// series, which stands in for names still to come, keeps none of them.
TEST_F(AutoSeries, SeriesMadeForAListHoldTheirOwnValues) {
    series_list group;
    series* forList = Page()->GetAutoSeries("X*10", true, false, &group);
    series* plain = Page()->GetAutoSeries("X+1", true, false, nullptr);
    ASSERT_NE(forList, nullptr) << GetErrorMessage().c_str();
    ASSERT_NE(plain, nullptr);
    EXPECT_EQ(forList->Value(3), 80.0);
    EXPECT_EQ(plain->Value(3), 9.0);
    series* placeholder = ListPlaceholderSeries();
    ASSERT_NE(placeholder, nullptr);
    for (int i = 0; i < placeholder->Count(); ++i) EXPECT_TRUE(IsNA(placeholder->Value(i)));
}

}  // namespace
