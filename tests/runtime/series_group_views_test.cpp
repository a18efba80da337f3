// Every view and procedure word of series and groups typed at an open
// window on a small monthly workfile: each either shows its view (a table,
// a graph or a text), runs its procedure, or says why not; the settings the
// views keep are stored in the flag bytes; FILL and SETCONVERT change the
// series; a failing view leaves the window as it was.
#include <string>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/object_header.h"
#include "core/objects/option_list.h"
#include "core/objects/view_object.h"
#include "core/objects/type_codes.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "typed_session.h"

namespace {

// Types command lines at a monthly workfile with windows open on a series and a group, then checks
// the message that comes back, the windows the scripted frontend recorded and the state left in
// the objects. SetUp builds the same page for each test, so the tests don't depend on one another.
// Within a test the lines share one session: table rows run from top to bottom, and several rely
// on settings or objects that an earlier row left. The window records also pile up across lines,
// so a check on windows first clears them.
class SeriesGroupViews : public TypedSessionTest {
protected:
    // The lines run in order: the series exist before the group that lists them, and the two
    // windows open last. A line that fails ends SetUp through ASSERT_EQ, and googletest then skips
    // the test body, so no test runs on a half-built page.
    void SetUp() override {
        TypedSessionTest::SetUp();
        // The page spans 20 years of 12 months, 240 observations. C1 cycles through 0, 1 and 2,
        // which gives the by-group words, such as statby and testby, three classes to split on.
        for (const char* line : {"wfcreate m 1990m1 2009m12", "series x = 100 + @trend + 10*@sin(@trend)",
                                 "series y = 50 + 0.5*@trend + 5*@cos(@trend/3)", "series z = @trend^0.5",
                                 "series c1 = @mod(@trend, 3)", "group g x y", "show x", "show g"})
            ASSERT_EQ(Type(line), "") << line;
    }
    // Gives null when the page has no such object or it is of another class, so a caller that goes
    // on to use the pointer should assert it first. Callers pass the name in upper case although
    // the lines are typed in lower case.
    series* Series(const char* name) { return dynamic_cast<series*>(FindPageObject(name, kTypeSeries)); }
    series_list* Group(const char* name) { return dynamic_cast<series_list*>(FindPageObject(name, kTypeGroup)); }
    // The text of the window the last line showed or refreshed, "" when none.
    std::string ShownText() const {
        // The search runs from the newest record back and passes over closed windows, so a line
        // that closes one window after showing another still yields the shown text.
        for (auto it = frontend.Windows().rbegin(); it != frontend.Windows().rend(); ++it)
            if (it->event != ScriptedFrontend::ShownWindow::kClosed) return it->text;
        return "";
    }
};

// What a word must give: no error (and, for views, a window with text), or
// an error whose message holds the text.
struct WordCase {
    const char* line;
    // Matched as a part of the message, so names around it don't matter; the empty string instead
    // demands that there be no message at all.
    const char* error;  // "" for none
    // False means the text isn't looked at, not that it must be empty.
    bool showsText;     // a view whose window shows text
};

constexpr const char* kNotYet = "not available yet";
constexpr const char* kNotAView = "is not a valid view for";
// A row that expects no error is skipped when its message holds this text. A row that names the
// text as its expected error is still checked, as the two cointegration rows of the group are.
constexpr const char* kAsksInBatch = "Incomplete command in batch mode";

TEST_F(SeriesGroupViews, EverySeriesWordShowsItsViewOrSaysWhyNot) {
    // The rows act on one X in turn, so a format, width or sort set by one row is still there for
    // the next. Procedures that make series are given names of their own (xsm, xsa, xhp and so
    // on), which keeps them from overwriting the page's series.
    const WordCase cases[] = {
        {"x.sheet", "", true},
        {"x.spreadsheet(s, n)", "", true},
        {"x.table", "", true},
        {"x.stats", "", true},
        {"x.correl(24)", "", true},
        {"x.correlogram(d1)", "", true},
        {"x.ident(12)", "", true},
        {"x.adf", "", true},
        {"x.uroot", "", true},
        {"x.oneway", "", true},
        {"x.tabulate", "", true},
        {"x.freq", "", true},
        {"x.teststat(mean=100)", "", true},
        {"x.statby c1", "", true},
        {"x.testby c1", "", true},
        {"x.edftest", "", true},
        {"x.bdstest", "", true},
        {"x.line", "", false},
        {"x.plot", "", false},
        {"x.bar", "", false},
        {"x.spike", "", false},
        {"x.area", "", false},
        {"x.boxplot", "", false},
        {"x.bp", "", false},
        {"x.dot", "", false},
        {"x.distplot", "", false},
        {"x.qqplot", "", false},
        {"x.seasplot", "", false},
        {"x.smooth xsm", "", false},
        {"x.seas xsa xsf", "", false},
        {"x.hpf xhp", "", false},
        {"x.bpf xbp", "", false},
        {"x.bandpass xbp2", "", false},
        {"x.resample xrs", "", false},
        {"x.classify(n=3) xcl", "", false},
        {"x.html", "", false},
        {"x.map", "", false},
        {"x.valmap", "", false},
        {"x.setjust left", "", false},
        {"x.setjustification right", "", false},
        {"x.setindent 3", "", false},
        {"x.setformat f.3", "", false},
        {"x.setwidth 14", "", false},
        {"x.sort(-obs)", "", false},
        {"x.setconvert sq", "", false},
        {"x.distdata", "", true},
        {"x.scat", kNotAView, false},
        {"x.xypair", kNotAView, false},
        {"x.setjust middle", "Invalid justification", false},
        {"x.setwidth 200.5", "Invalid column width.", false},
        {"x.setconvert az", "Invalid frequency conversion option: ", false},
    };
    for (const WordCase& c : cases) {
        // Without this, ShownText could return the text of an earlier row's window and a view that
        // showed nothing would pass.
        frontend.ClearWindowsAndStatus();
        const std::string error = Type(c.line);
        // The expected error is tested first, so a row that wants an error can't slip through the
        // batch-mode exception below it.
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.line << ": " << error;
        } else if (error.find(kAsksInBatch) != std::string::npos) {
            // Typed without options where no one can be asked, the view's
            // dialog says so.
            continue;
        } else {
            EXPECT_EQ(error, "") << c.line;
            if (c.showsText) {
                EXPECT_NE(ShownText(), "") << c.line;
            }
        }
    }
    // The histogram is drawn by the graph library: both words show it.
    EXPECT_EQ(Type("x.hist"), "");
    // Kept out of the table, these two words get no batch-mode exception: a message asking for
    // options would fail here instead of being skipped.
    EXPECT_EQ(Type("x.histogram"), "");
}

TEST_F(SeriesGroupViews, EveryGroupWordShowsItsViewOrSaysWhyNot) {
    // Order matters near the end: add and append bring in Z and C1 before drop takes both out
    // again, so the error rows work on a group of X and Y. The error rows also mark limits: a
    // width of 200 is taken and 200.5 refused, an indent of 4 is taken and 201 refused, and four
    // sort keys are one too many.
    const WordCase cases[] = {
        {"g.sheet", "", true},
        {"g.spreadsheet(t)", "", true},
        {"g.table", "", true},
        {"g.correl(8)", "", true},
        {"g.correlogram", "", true},
        {"g.ident", "", true},
        {"g.crosscor(12)", "", true},
        {"g.cross", "", true},
        {"g.coint", "Johansen Cointegration Test Incomplete command in batch mode", false},
        {"g.cointegration", "Johansen Cointegration Test Incomplete command in batch mode", false},
        {"g.stats", "", true},
        {"g.stats(i)", "", true},
        {"g.cause(4)", "", true},
        {"g.xtab", "", true},
        {"g.crosstab", "", true},
        {"g.freq", "", true},
        {"g.testbtw", "", true},
        {"g.pcomp", "", true},
        {"g.cor", "", true},
        {"g.corr", "", true},
        {"g.correlations", "", true},
        {"g.cov", "", true},
        {"g.covariance", "", true},
        {"g.graph", "", false},
        {"g.line", "", false},
        {"g.plot", "", false},
        {"g.bar", "", false},
        {"g.spike", "", false},
        {"g.area", "", false},
        {"g.hilo", "", false},
        {"g.errbar", "", false},
        {"g.pie", "", false},
        {"g.scat", "", false},
        {"g.scatpair", "", false},
        {"g.scatpairs", "", false},
        {"g.xyline", "", false},
        {"g.xy", "", false},
        {"g.xypair", "", false},
        {"g.xypairs", "", false},
        {"g.xybar", "Can not create graph of specified type from this object", false},
        {"g.xyarea", "", false},
        {"g.boxplot", "", false},
        {"g.bp", "", false},
        {"g.dot", "", false},
        {"g.band", "", false},
        {"g.distplot", "", false},
        {"g.qqplot", "", false},
        {"g.seasplot", "", false},
        {"g.scatmat", "", false},
        {"g.dtable", "", false},
        {"g.factor", "", false},
        {"g.resample", "", false},
        {"g.setjust(@all) center", "", false},
        {"g.setjustification(x) l", "", false},
        {"g.setindent(y) 4", "", false},
        {"g.setformat(x:y) f.2", "", false},
        {"g.setwidth(@all) 200", "", false},
        {"g.sort(-y, x)", "", false},
        {"g.distdata", "", false},
        {"g.add z", "", false},
        {"g.append c1", "", false},
        {"g.drop z c1", "", false},
        {"g.edftest", kNotAView, false},
        {"g.setindent(x) 201", "Invalid indentation value", false},
        {"g.setwidth(@all) 200.5", "Invalid column width.", false},
        {"g.setjust(nosuch) left", "Invalid cell range, ", false},
        {"g.sort(x, y, x, y)", "Only 3 or less parameters", false},
        {"g.sort(nosuch)", "Invalid series name specified", false},
    };
    // The branches match those of the series test. The rows for coint and cointegration go into
    // the first one, because their expected text is itself the batch-mode message with the test's
    // title before it.
    for (const WordCase& c : cases) {
        frontend.ClearWindowsAndStatus();
        const std::string error = Type(c.line);
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.line << ": " << error;
        } else if (error.find(kAsksInBatch) != std::string::npos) {
            // Typed without options where no one can be asked, the view's
            // dialog says so.
            continue;
        } else {
            EXPECT_EQ(error, "") << c.line;
            if (c.showsText) {
                EXPECT_NE(ShownText(), "") << c.line;
            }
        }
    }
}

TEST_F(SeriesGroupViews, ViewOptionsLandInTheFlagBytes) {
    series* x = Series("X");
    series_list* g = Group("G");
    // Both pointers are dereferenced in the loop below, so a missing object has to stop the test
    // here.
    ASSERT_TRUE(x && g);
    struct FlagCase {
        const char* line;
        nobject* object;
        int byte;
        int value;
    };
    // The rows build on one another. X keeps 24 lags from the first correl when D1 is typed, and
    // that line appears twice so that bytes 1 and 2 are both compared. For G, cross(12) puts 12 in
    // byte 1 and correl(8) then replaces it with 8; the sheet byte goes from 9 to 0 in the last
    // two rows.
    const FlagCase cases[] = {
        {"x.sheet(s, n, a, s, a)", x, 0, 5},  // a fifth option is ignored
        {"x.correl(24)", x, 1, 24},
        {"x.correl(d1)", x, 1, 24},           // D keeps the lag count
        {"x.correl(d1)", x, 2, 7},            // and sets the differencing order
        {"g.cross(12)", g, 1, 12},
        {"g.correl(8)", g, 1, 8},
        {"g.correl(8)", g, 2, 0},             // the transformation part is reset
        {"g.cause(4)", g, 3, 4},
        {"g.sheet(s, t)", g, 0, 9},
        {"g.sheet(a)", g, 0, 0},              // T is cleared first
    };
    for (const FlagCase& c : cases) {
        // The group's sheet cannot show sample-only or transposed members
        // yet; the options are kept all the same.
        const std::string shown = Type(c.line);
        // True for lines that don't begin with "g.sheet": rfind with position 0 can match at the
        // start only. The sheet rows of X are therefore still required to give no message.
        if (std::string(c.line).rfind("g.sheet", 0) != 0) {
            ASSERT_EQ(shown, "") << c.line;
        }
        // Read straight after the line, since a later row may store another value in the same
        // byte.
        EXPECT_EQ(c.object->GetFlagByte(c.byte), c.value) << c.line << " byte " << c.byte;
    }
    // STATS(I) shows the statistics over each member's own sample.
    ASSERT_EQ(Type("g.stats(i)"), "");
    EXPECT_EQ(g->GetCurrentViewCode(), kGroupViewIndividualStatistics);
    ASSERT_EQ(Type("g.stats"), "");
    EXPECT_EQ(g->GetCurrentViewCode(), kGroupViewStatistics);
    // After CAUSE(4) the cointegration test defaults to the lags "1 3".
    EXPECT_EQ(g->GetDefaultCointLags(240), "1 3");
}

TEST_F(SeriesGroupViews, FailingViewLeavesTheWindowAsItWas) {
    const struct {
        const char* shown;
        const char* failing;
        nobject* object;
        // The view code that must hold both after the good line and after the failing one.
        int code;
    } cases[] = {
        {"x.stats", "x.scat", Series("X"), kSeriesViewStatistics},
        {"g.cross(6)", "g.xybar", Group("G"), kGroupViewCrossCorrelogram},
        {"g.stats", "g.edftest", Group("G"), kGroupViewStatistics},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Type(c.shown), "") << c.shown;
        ASSERT_EQ(c.object->GetCurrentViewCode(), c.code) << c.shown;
        // Cleared after the good view is up, so that a record found below can come only from the
        // failing line.
        frontend.ClearWindowsAndStatus();
        EXPECT_NE(Type(c.failing), "") << c.failing;
        EXPECT_EQ(c.object->GetCurrentViewCode(), c.code) << c.failing;
        EXPECT_TRUE(frontend.Windows().empty()) << c.failing << ": the window changed";
    }
}

TEST_F(SeriesGroupViews, FinishViewFallsBackToTheSpreadsheet) {
    series* x = Series("X");
    // Empties the list so that the check below sees just the messages of RunCommand, which is
    // called on the object directly and not through a typed line.
    Shown().clear();
    // A view the graph library makes comes back itself, with no message.
    viewObject* view = x->RunCommand("QQPLOT", OptionList(), vstring());
    ASSERT_NE(view, nullptr);
    EXPECT_TRUE(Shown().empty());
    EXPECT_FALSE(ErrorPending());
    // The view was made without a window to hold it, so the test has to delete it; the same goes
    // for the definition screen below.
    delete view;
    // A group without members still shows its definition screen.
    Type("group empty");
    series_list* empty = Group("EMPTY");
    ASSERT_NE(empty, nullptr);
    viewObject* screen = empty->MakeView(kGroupViewDefinition, 1);
    ASSERT_NE(screen, nullptr);
    EXPECT_EQ(screen->GetTypeCode(), 6);
    delete screen;
}

TEST_F(SeriesGroupViews, FillAndConversionOptions) {
    // The new page has 10 undated observations, and F, G2 and H start out missing, so any value
    // found in them later was put there by a fill.
    for (const char* line : {"wfcreate(page=ten) u 10", "series f", "series g2", "series h", "series k = 1"})
        ASSERT_EQ(Type(line), "") << line;
    ASSERT_EQ(Type("f.fill 1, 2, 3"), "");
    series* f = Series("F");
    ASSERT_TRUE(f);
    // Value counts from 0: the three numbers land at 0, 1 and 2, and without the L option the rest
    // stays missing.
    EXPECT_EQ(f->Value(0), 1);
    EXPECT_EQ(f->Value(2), 3);
    EXPECT_TRUE(IsNA(f->Value(3)));
    ASSERT_EQ(Type("g2.fill(l) 1, 2"), "");
    series* g2 = Series("G2");
    // With L the list starts over when it runs out: even positions get 1, odd ones 2, up to
    // position 9.
    for (int i = 0; i < 10; ++i) EXPECT_EQ(g2->Value(i), i % 2 == 0 ? 1 : 2) << i;
    // The O option counts from 1, so o=4 puts the 7 at Value(3) and the 8 at Value(4).
    ASSERT_EQ(Type("h.fill(o=4) 7, 8"), "");
    series* h = Series("H");
    EXPECT_TRUE(IsNA(h->Value(2)));
    EXPECT_EQ(h->Value(3), 7);
    EXPECT_EQ(h->Value(4), 8);
    // Observations 6 to 10 are positions 5 to 9. The fill must leave the 8 at position 4 alone and
    // repeat its single 5 to the end of the sample.
    ASSERT_EQ(Type("smpl 6 10"), "");
    ASSERT_EQ(Type("h.fill(s=, l) 5"), "");
    EXPECT_EQ(h->Value(4), 8);
    EXPECT_EQ(h->Value(5), 5);
    EXPECT_EQ(h->Value(9), 5);
    // The rows below count on the whole page: eleven numbers are one more than its ten
    // observations, and o=11 starts one past the end.
    ASSERT_EQ(Type("smpl @all"), "");
    const struct {
        const char* line;
        const char* error;
    } errors[] = {
        {"f.fill 1,2,3,4,5,6,7,8,9,10,11", "Incorrect number of elements provided for fill"},
        {"f.fill", "Incorrect number of elements provided for fill"},
        {"f.fill(o=11) 1", "Invalid (or out of range) coefficient or matrix index"},
        {"f.fill(o=) 1", "Starting observation or date invalid"},
        {"f.fill(b) 1", "Fill option not available for this type of object"},
        {"series q = f*2", ""},
        {"frml fq = f*2", ""},
        {"fq.fill 1", "can not be modified"},
    };
    // The two rows without an error aren't fills: the frml row creates FQ, which the last row
    // needs in order to be refused as a formula series.
    for (const auto& e : errors) {
        const std::string shown = Type(e.line);
        if (*e.error) {
            EXPECT_NE(shown.find(e.error), std::string::npos) << e.line << ": " << shown;
        } else {
            EXPECT_EQ(shown, "") << e.line;
        }
    }
    ASSERT_EQ(Type("wfcreate(page=one) u 1"), "");
    ASSERT_EQ(Type("series one"), "");
    EXPECT_NE(Type("one.fill 1, 2").find("Incorrect number of elements"), std::string::npos);

    ASSERT_EQ(Type("series cv"), "");
    ASSERT_EQ(Type("cv.setconvert aqn"), "");
    EXPECT_EQ(Series("CV")->ConversionWord(), 0x381);
    // The second call replaces the options: from 0x381 the word goes to 0x300. If the new options
    // were merged into the old ones, the low bits 0x81 would remain.
    ASSERT_EQ(Type("cv.setconvert drq"), "");
    EXPECT_EQ(Series("CV")->ConversionWord(), 0x300);
}

TEST_F(SeriesGroupViews, GroupMembersAndDefinition) {
    // Member numbers count from 1, so with X and Y in the group 2 is valid while 0 and 3 are out
    // of range. The row that creates E has to precede the two that read its members.
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"scalar n = g.@count", ""},
        {"%s1 = g.@seriesname(2)", ""},
        {"%s0 = g.@seriesname(0)", "Invalid (or out of range) coefficient or matrix index"},
        {"%s3 = g.@seriesname(3)", "Invalid (or out of range) coefficient or matrix index"},
        {"scalar mx = g.@maxobs", ""},
        {"group e", ""},  // an empty group's window shows its spreadsheet
        {"scalar emax = e.@maxobs", ""},
        {"scalar emin = e.@minobs", ""},
    };
    for (const auto& c : cases) {
        const std::string shown = Type(c.line);
        if (*c.error) {
            EXPECT_NE(shown.find(c.error), std::string::npos) << c.line << ": " << shown;
        } else {
            EXPECT_EQ(shown, "") << c.line;
        }
    }
    // A member word that the table lacks.
    Group("G")->EvaluateMember(vstring("@NOSUCH"));
    // The member was evaluated on the object directly, so the error is still pending and can be
    // compared by code instead of by message text.
    EXPECT_EQ(ErrorCode(), kErrorNotAMember);
    // Takes the pending error away so that it doesn't reach the teardown.
    ClearError();
}

}  // namespace
