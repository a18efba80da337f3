// The EcoWin browse window against a fake browser over a native database:
// selections become rows (and are fetched like any row), a listed name is
// not added twice, the browser's close request closes the window, and the
// selection value's extents and counts.
#include <gtest/gtest.h>

#include "command/command_processor.h"
#include "command/command_startup.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "database/foreign/ecowin_window.h"
#include "database/foreign/safe_array_accessor.h"
#include "database/store_fetch.h"
#include "database_fixture.h"

namespace {

// Each case is moved into an accessor, which must empty its source and then answer from what it
// took. A six-dimensional value is compared only in its first four extents.
TEST(SafeArrayAccessorTest, GivesExtentsAndCounts) {
    const struct {
        BrowserValue value;
        int dimensions, count;
        int extents[4];
    } cases[] = {
        {BrowserValue::Text("ew:ABC"), 1, 1, {1, 1, 1, 1}},
        {BrowserValue::Array(std::vector<std::string>(12, "x"), {3, 4}), 2, 12, {3, 4, 1, 1}},
        {BrowserValue::Array(std::vector<std::string>(64, "x"), {2, 2, 2, 2, 2, 2}), 6, 64, {2, 2, 2, 2}},
        // Extents that promise more than the value holds are read as far
        // as it goes.
        {BrowserValue::Array({"a", "b"}, {5}), 1, 2, {5, 1, 1, 1}},
    };
    for (auto c : cases) {
        // The accessor gets a copy because it empties what it is given; c.value keeps the texts
        // that Element(0) is compared with below.
        BrowserValue source = c.value;
        SafeArrayAccessor accessor(source);
        EXPECT_EQ(source.kind, BrowserValue::kEmpty);
        EXPECT_TRUE(source.texts.empty());
        EXPECT_EQ(accessor.DimensionCount(), c.dimensions);
        // The count follows the texts held, not the product of the extents: an extent of 5 over
        // two texts gives 2, while Extent(0) still says 5. A loop over elements must therefore be
        // bounded by ElementCount.
        EXPECT_EQ(accessor.ElementCount(), c.count);
        // A dimension the value does not have reads as 1, so a 3 by 4 array gives 3, 4, 1, 1.
        for (int d = 0; d < 4; ++d) EXPECT_EQ(accessor.Extent(d), c.extents[d]) << d;
        EXPECT_EQ(accessor.Element(0), c.value.texts[0]);
    }
}

TEST(EcoWinRowNames, DropTheBrowsersOwnPrefixOnly) {
    const struct {
        const char* code;
        const char* row;
    } cases[] = {{"ew:ABC", "ABC"}, {"EW:abc", "ABC"}, {"db:abc", "DB\\ABC"}, {":abc", "\\ABC"}, {"gdp", "GDP"}};
    // Only "ew:" is removed, in either case. Another prefix stays, with its colon turned into a
    // backslash, and the result is upper case: "db:abc" gives DB\ABC, and an empty prefix still
    // leaves the backslash.
    for (const auto& c : cases) EXPECT_EQ(EcoWinRowName(c.code), c.row) << c.code;
}

// The browser: a selection that the test sets, and events it fires as the
// control would, holding its sink while an event runs.
class FakeBrowser : public SeriesBrowser {
public:
    bool Advise(const std::shared_ptr<SeriesBrowserEvents>& sink) override {
        sink_ = sink;
        return true;
    }
    void Unadvise() override { sink_.reset(); }
    bool HasSelection() override { return !selection.texts.empty(); }
    // Returns a copy, so an accessor that empties the value it receives leaves the stored
    // selection as it was.
    BrowserValue Selection() override { return selection; }
    void Pick(BrowserValue value) {
        // The selection is set before the event fires, since the sink asks for it from inside the
        // handler. With no sink connected it is merely stored.
        selection = std::move(value);
        if (auto sink = sink_) sink->SelectionChanged();
    }
    void AskToClose() {
        // The local copy keeps the sink alive through the call: closing the window leads to
        // Unadvise, which drops sink_ while the sink's own method is still running.
        if (auto sink = sink_) sink->CloseRequested();
    }
    bool Connected() const { return sink_ != nullptr; }
    BrowserValue selection;

private:
    std::shared_ptr<SeriesBrowserEvents> sink_;
};

// Gives each test a database holding ABC and DEF and a provider that hands out the same fake
// browser every time, so a test can fire events at whatever window it opened.
class EcoWin : public DatabaseTest {
protected:
    void SetUp() override {
        DatabaseTest::SetUp();
        StartCommand();
        RegisterStoreFetchCommands();
        entry_ = MakeDatabase("ecowin");
        {
            NewWorkfile(kFrequencyAnnual, "2000", "2002");
            // The enclosing block ends the endpoint's life before a test opens its own oxDatabase
            // on the same entry.
            DBIOSpecification endpoint(entry_);
            Store(endpoint, MakeSeries("ABC", {1, 2, 3}, "Abc index"));
            Store(endpoint, MakeSeries("DEF", {4, 5, 6}));
        }
        browser_ = std::make_shared<FakeBrowser>();
        auto browser = browser_;
        // The provider captures its own shared pointer and not the fixture, so it holds the
        // browser independently of browser_. The provider it replaces is kept for TearDown.
        previous_ = RegisterSeriesBrowserProvider([browser](oxDatabase&) { return browser; });
    }
    void TearDown() override {
        // Windows go first, while the fake browser and the database's surroundings still exist.
        CloseAllEcoWinWindows();
        RegisterSeriesBrowserProvider(previous_);
        DatabaseTest::TearDown();
    }
    DBRegistryEntry entry_;
    std::shared_ptr<FakeBrowser> browser_;
    SeriesBrowserProvider previous_;
};

TEST_F(EcoWin, ASelectionBecomesRowsThatFetchLikeAnyRow) {
    oxDatabase database(entry_, false);
    ASSERT_TRUE(OpenEcoWinBrowser(&database, true)) << GetErrorMessage().c_str();
    ASSERT_EQ(EcoWinWindows().size(), 1u);
    EXPECT_EQ(database.QueryText(), "EcoWin selected");
    // The whole import runs inside Pick, so rows and any pending error can be checked as soon as
    // it returns.
    browser_->Pick(BrowserValue::Text("ew:ABC"));
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    ASSERT_EQ(database.Rows().size(), 1u);
    EXPECT_EQ(database.Rows()[0]->name, "ABC");
    EXPECT_EQ(database.Rows()[0]->type, 44);
    // The fields' tabs became column marks of widths 4, then 10.
    EXPECT_NE(database.Rows()[0]->text.find("\x01\x04"), std::string::npos);
    EXPECT_NE(database.Rows()[0]->text.find("Abc index"), std::string::npos);
    // Picking it again, with another series, adds only the other one.
    browser_->Pick(BrowserValue::Array({"EW:abc", "ew:DEF"}, {2}));
    // "EW:abc" normalizes to ABC, which is already listed, so two picked names take the list from
    // one row to two, not three.
    ASSERT_EQ(database.Rows().size(), 2u);
    EXPECT_EQ(database.Rows()[1]->name, "DEF");

    // In a fresh workfile, the ABC found below can only have come from the FETCH.
    NewWorkfile(kFrequencyAnnual, "2000", "2002");
    ExecuteCommandText(("FETCH(D=" + std::string(entry_.path.c_str()) + ") " + database.Rows()[0]->name).c_str(),
                       false);
    ASSERT_FALSE(ErrorPending()) << GetErrorMessage().c_str();
    auto* fetched = dynamic_cast<series*>(Active()->FindObject("ABC", 0, false));
    ASSERT_NE(fetched, nullptr);
    // Observations count from zero: index 2 is 2002, the last of 1, 2, 3.
    EXPECT_EQ(fetched->Value(2), 3.0);
}

TEST_F(EcoWin, TheBrowsersCloseRequestClosesTheOneWindow) {
    oxDatabase database(entry_, false);
    ASSERT_TRUE(OpenEcoWinBrowser(&database, true));
    // A second open on the same database raises the window it has; the first open does not count
    // as a raise.
    ASSERT_TRUE(OpenEcoWinBrowser(&database, false));
    ASSERT_EQ(EcoWinWindows().size(), 1u);
    EXPECT_EQ(EcoWinWindows()[0]->raisedCount, 1);
    EXPECT_TRUE(browser_->Connected());
    browser_->AskToClose();
    EXPECT_TRUE(EcoWinWindows().empty());
    // Closing has to clear three links: the window list, the database's pointer and the browser's
    // sink.
    EXPECT_EQ(database.ecoWinWindow, nullptr);
    EXPECT_FALSE(browser_->Connected());
    // A later event finds no window.
    browser_->Pick(BrowserValue::Text("ew:ABC"));
    EXPECT_TRUE(database.Rows().empty());
}

TEST_F(EcoWin, ASeriesTheDatabaseLacksEndsTheImportWithTheRowsBeforeIt) {
    oxDatabase database(entry_, false);
    ASSERT_TRUE(OpenEcoWinBrowser(&database, true));
    browser_->Pick(BrowserValue::Array({"ew:ABC", "ew:NOPE", "ew:DEF"}, {3}));
    // Names are taken in array order and NOPE ends the import, so DEF is not reached although the
    // database has it.
    ASSERT_EQ(database.Rows().size(), 1u);
    EXPECT_EQ(database.Rows()[0]->name, "ABC");
}

TEST_F(EcoWin, ClosingTheDatabaseClosesItsWindow) {
    {
        oxDatabase database(entry_, false);
        ASSERT_TRUE(OpenEcoWinBrowser(&database, true));
        ASSERT_EQ(EcoWinWindows().size(), 1u);
    }
    // The database's destructor ran at the end of the block and took the window with it, so no
    // window is left pointing at a dead database.
    EXPECT_TRUE(EcoWinWindows().empty());
    EXPECT_FALSE(browser_->Connected());
}

TEST_F(EcoWin, WithoutABrowserTheFormatIsNotAvailable) {
    // TearDown still restores the right provider, because previous_ was saved in SetUp.
    RegisterSeriesBrowserProvider(nullptr);
    oxDatabase database(entry_, false);
    EXPECT_FALSE(OpenEcoWinBrowser(&database, true));
    EXPECT_EQ(ErrorCode(), kErrorDatabase);
    EXPECT_STREQ(CurrentError().detail.c_str(), "format not available");
    ClearError();
    EXPECT_TRUE(EcoWinWindows().empty());
}

TEST_F(EcoWin, TheWindowOpensLargeAndMayThenShrink) {
    oxDatabase database(entry_, false);
    ASSERT_TRUE(OpenEcoWinBrowser(&database, true));
    TEcoWinBase* window = EcoWinWindows()[0].get();
    int width = 0, height = 0;
    window->OnGetMinMaxInfo(&width, &height);
    EXPECT_EQ(width, 650);
    EXPECT_EQ(height, 500);
    // The answer depends on an earlier call: the first gives the opening size of 650 by 500, the
    // next a minimum of 50 by 50.
    window->OnGetMinMaxInfo(&width, &height);
    EXPECT_EQ(width, 50);
    EXPECT_EQ(height, 50);
    EXPECT_EQ(window->StartupMessage()[0].text, "EcoWin Query");
}

}  // namespace
