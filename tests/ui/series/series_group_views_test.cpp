// Every view and procedure word of series and groups typed at an open
// window on a small monthly workfile: each either shows its view (a table,
// a graph or a text), runs its procedure, or says why not; the settings the
// views keep are stored in the flag bytes; FILL and SETCONVERT change the
// series; a failing view leaves the window as it was.
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/current_page.h"
#include "core/objects/object_header.h"
#include "core/objects/option_list.h"
#include "core/objects/view_object.h"
#include "core/objects/type_codes.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "output/views/series_spreadsheet.h"
#include "stats/unit_root/urc_table.h"
#include "../typed_session.h"
#include "ui/kit/base_window.h"
#include "ui/kit/frontend.h"
#include "support/build_paths.h"

namespace {

class SeriesGroupViews : public TypedSessionTest {
public:
    using TypedSessionTest::frontend;
    using TypedSessionTest::Type;

protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        SetUrcTableFolder(CheckoutPath("app"));
        for (const char* line : {"wfcreate m 1990m1 2009m12", "rndseed 7", "series x = 100 + @trend/10 + 5*nrnd",
                                 "series y = 50 + 0.5*x + 5*nrnd", "series z = @trend^0.5",
                                 "series c1 = @mod(@trend, 3)", "group g x y", "show x", "show g"})
            ASSERT_EQ(Type(line), "") << line;
    }
    series* Series(const char* name) { return dynamic_cast<series*>(FindPageObject(name, kTypeSeries)); }
    series_list* Group(const char* name) { return dynamic_cast<series_list*>(FindPageObject(name, kTypeGroup)); }
public:
    // The text of the window the last line showed or refreshed, "" when none.
    std::string ShownText() const {
        for (auto it = frontend.Windows().rbegin(); it != frontend.Windows().rend(); ++it)
            if (it->event != ScriptedFrontend::ShownWindow::kClosed) return it->text;
        return "";
    }
};

// What a word typed at the window must give: the view code the object
// keeps afterwards (the code its window shows again when it is made
// afresh) and no error, or an error whose message holds the text. Each
// case starts with the window on the statistics view, so that a word that
// shows nothing the window keeps can be told from one that leaves the
// spreadsheet's code.
struct WordCase {
    const char* line;
    int code;           // kKept: the statistics view stays; kAnyCode: the graph decides
    const char* error;  // "" for none
};

constexpr int kKept = -1;
constexpr int kAnyCode = -2;
constexpr const char* kNotAView = "is not a valid view for";
constexpr const char* kAsksInBatch = "Incomplete command in batch mode";

// Runs the cases on the object; statsLine puts its window on the
// statistics view (code statsCode) first.
void RunWordCases(SeriesGroupViews& session, nobject* object, const char* statsLine, int statsCode,
                  const std::vector<WordCase>& cases);

TEST_F(SeriesGroupViews, EverySeriesWordShowsItsViewOrSaysWhyNot) {
    const std::vector<WordCase> cases = {
        {"x.sheet", kSeriesViewSheet, ""},
        {"x.spreadsheet(s, n)", kSeriesViewSheet, ""},
        {"x.table", kSeriesViewSheet, ""},
        {"x.stats", kSeriesViewStatistics, ""},
        {"x.correl(24)", kSeriesViewCorrelogram, ""},
        {"x.correlogram(d1)", kSeriesViewCorrelogram, ""},
        {"x.ident(12)", kSeriesViewCorrelogram, ""},
        {"x.hist", kSeriesViewHistogram, ""},
        {"x.histogram", kSeriesViewHistogram, ""},
        // The views made with their options leave the spreadsheet's code.
        {"x.adf(adf)", kSeriesViewSheet, ""},
        {"x.uroot(adf, trend)", kSeriesViewSheet, ""},
        {"x.oneway(n)", kSeriesViewSheet, ""},
        {"x.tabulate", kKept, kAsksInBatch},
        {"x.freq(nocount)", kSeriesViewSheet, ""},
        {"x.teststat(mean=100)", kSeriesViewSheet, ""},
        {"x.statby(mean) c1", kSeriesViewSheet, ""},
        {"x.testby(med) c1", kSeriesViewSheet, ""},
        {"x.edftest", kKept, kAsksInBatch},
        {"x.bdstest", kKept, kAsksInBatch},
        {"x.line", kAnyCode, ""},
        {"x.plot", kAnyCode, ""},
        {"x.bar", kAnyCode, ""},
        {"x.spike", kAnyCode, ""},
        {"x.area", kAnyCode, ""},
        {"x.boxplot", kAnyCode, ""},
        {"x.bp", kAnyCode, ""},
        {"x.dot", kAnyCode, ""},
        {"x.distplot", kAnyCode, ""},
        {"x.qqplot", kAnyCode, ""},
        {"x.seasplot", kAnyCode, ""},
        {"x.smooth(s) xsm", kSeriesViewSheet, ""},
        {"x.seas(m) xsa xsf", kSeriesViewSheet, ""},
        {"x.hpf(lambda=14400) xhp", kAnyCode, ""},
        {"x.bpf xbp", kSeriesViewSheet, ""},
        {"x.bandpass xbp2", kSeriesViewSheet, ""},
        // X11, X12 and TRAMO/SEATS run their programs and library: the
        // program series_group_words runs them beside ostrel.
        {"x.classify(n=3) xcl", kKept, kAsksInBatch},
        {"x.distdata", kSeriesViewSheet, ""},
        // The procedures, and those that make objects and no view, leave the
        // window's view as it was.
        {"x.resample xrs", kKept, ""},
        {"x.html", kKept, ""},
        {"x.map", kKept, ""},
        {"x.valmap", kKept, ""},
        {"x.setjust left", kKept, ""},
        {"x.setjustification right", kKept, ""},
        {"x.setindent 3", kKept, ""},
        {"x.setformat f.3", kKept, ""},
        {"x.setwidth 14", kKept, ""},
        {"x.sort(-obs)", kKept, ""},
        {"x.setconvert sq", kKept, ""},
        {"x.fill 1", kKept, ""},
        {"x.scat", kKept, kNotAView},
        {"x.xypair", kKept, kNotAView},
        {"x.setjust middle", kKept, "Invalid justification"},
        {"x.setwidth 200.5", kKept, "Invalid column width."},
        {"x.setconvert az", kKept, "Invalid frequency conversion option: "},
    };
    RunWordCases(*this, Series("X"), "x.stats", kSeriesViewStatistics, cases);
}

TEST_F(SeriesGroupViews, EveryGroupWordShowsItsViewOrSaysWhyNot) {
    const std::vector<WordCase> cases = {
        {"g.sheet", kGroupViewSheet, ""},
        {"g.spreadsheet(t)", kGroupViewSheet, ""},
        {"g.table", kGroupViewSheet, ""},
        {"g.dtable", kGroupViewDatedTable, ""},
        {"g.correl(8)", kGroupViewCorrelogram, ""},
        {"g.correlogram", kKept, kAsksInBatch},
        {"g.ident(12)", kGroupViewCorrelogram, ""},
        {"g.crosscor(12)", kGroupViewCrossCorrelogram, ""},
        {"g.cross", kKept, kAsksInBatch},
        {"g.stats", kGroupViewStatistics, ""},
        {"g.stats(i)", kGroupViewIndividualStatistics, ""},
        // Tests and analyses leave the spreadsheet's code once shown.
        {"g.coint(c, 2)", kGroupViewSheet, ""},
        {"g.cointegration", kKept, "Johansen Cointegration Test Incomplete command in batch mode"},
        {"g.cause(4)", kGroupViewSheet, ""},
        {"g.uroot(sum)", kGroupViewSheet, ""},
        {"g.xtab(nocount)", kGroupViewSheet, ""},
        {"g.crosstab", kKept, kAsksInBatch},
        {"g.freq(nocount)", kGroupViewSheet, ""},
        {"g.testbtw(mean)", kGroupViewSheet, ""},
        {"g.pcomp(cor)", kGroupViewSheet, ""},
        {"g.makepcomp(cor) p1 p2", kKept, ""},
        {"g.cor", kGroupViewSheet, ""},
        {"g.corr", kGroupViewSheet, ""},
        {"g.correlations", kGroupViewSheet, ""},
        {"g.cov", kGroupViewSheet, ""},
        {"g.covariance", kGroupViewSheet, ""},
        // Procedures that make objects and no view leave the window's view.
        {"g.resample", kKept, ""},
        {"g.distdata", kKept, ""},
        {"g.graph", kAnyCode, ""},
        {"g.line", kAnyCode, ""},
        {"g.plot", kAnyCode, ""},
        {"g.bar", kAnyCode, ""},
        {"g.spike", kAnyCode, ""},
        {"g.area", kAnyCode, ""},
        {"g.hilo", kAnyCode, ""},
        {"g.errbar", kAnyCode, ""},
        {"g.pie", kAnyCode, ""},
        {"g.scat", kAnyCode, ""},
        {"g.scatpair", kAnyCode, ""},
        {"g.scatpairs", kAnyCode, ""},
        {"g.xyline", kAnyCode, ""},
        {"g.xy", kAnyCode, ""},
        {"g.xypair", kAnyCode, ""},
        {"g.xypairs", kAnyCode, ""},
        {"g.xyarea", kAnyCode, ""},
        {"g.boxplot", kAnyCode, ""},
        {"g.bp", kAnyCode, ""},
        {"g.dot", kAnyCode, ""},
        {"g.band", kAnyCode, ""},
        {"g.distplot", kAnyCode, ""},
        {"g.qqplot", kAnyCode, ""},
        {"g.seasplot", kAnyCode, ""},
        {"g.scatmat", kAnyCode, ""},
        // FACTOR is the factor objects' FACTEST over the members; without a
        // method it asks for the specification sheet, which closes here
        // unanswered and shows nothing, and leaves the group's view.
        {"g.factor", kKept, ""},
        // The procedures leave the window's view as it was; APPEND and DROP
        // (below) show it again with the new members.
        {"g.setjust(@all) center", kKept, ""},
        {"g.setjustification(x) l", kKept, ""},
        {"g.setindent(y) 4", kKept, ""},
        {"g.setformat(x:y) f.2", kKept, ""},
        {"g.setwidth(@all) 200", kKept, ""},
        {"g.sort(-y, x)", kKept, ""},
        {"g.xybar", kKept, "Can not create graph of specified type from this object"},
        {"g.edftest", kKept, kNotAView},
        {"g.setindent(x) 201", kKept, "Invalid indentation value"},
        {"g.setwidth(@all) 200.5", kKept, "Invalid column width."},
        {"g.setjust(nosuch) left", kKept, "Invalid cell range, "},
        {"g.sort(x, y, x, y)", kKept, "Only 3 or less parameters"},
        {"g.sort(nosuch)", kKept, "Invalid series name specified"},
        // The members change last.
        {"g.add z", kKept, ""},
        {"g.append c1", kKept, ""},
        {"g.drop z c1", kKept, ""},
    };
    RunWordCases(*this, Group("G"), "g.stats", kGroupViewStatistics, cases);
}

void RunWordCases(SeriesGroupViews& session, nobject* object, const char* statsLine, int statsCode,
                  const std::vector<WordCase>& cases) {
    ASSERT_NE(object, nullptr);
    for (const WordCase& c : cases) {
        ASSERT_EQ(session.Type(statsLine), "") << c.line;
        ASSERT_EQ(object->GetCurrentViewCode(), statsCode);
        session.frontend.ClearWindowsAndStatus();
        const std::string error = session.Type(c.line);
        if (*c.error) {
            EXPECT_NE(error.find(c.error), std::string::npos) << c.line << ": " << error;
            EXPECT_EQ(object->GetCurrentViewCode(), statsCode) << c.line << ": a failed word changed the view";
            continue;
        }
        EXPECT_EQ(error, "") << c.line;
        if (c.code == kAnyCode) continue;
        const int expected = c.code == kKept ? statsCode : c.code;
        EXPECT_EQ(object->GetCurrentViewCode(), expected) << c.line;
        if (c.code != kKept) {
            EXPECT_FALSE(session.frontend.Windows().empty()) << c.line << ": no view was shown";
        }
    }
}

TEST_F(SeriesGroupViews, ViewOptionsLandInTheFlagBytes) {
    series* x = Series("X");
    series_list* g = Group("G");
    ASSERT_TRUE(x && g);
    struct FlagCase {
        const char* line;
        nobject* object;
        int byte;
        int value;
    };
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
        if (std::string(c.line).rfind("g.sheet", 0) != 0) {
            ASSERT_EQ(shown, "") << c.line;
        }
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
    ASSERT_EQ(Type("group g1 x"), "");
    ASSERT_EQ(Type("show g1"), "");
    const struct {
        const char* shown;
        const char* failing;
        nobject* object;
        int code;
    } cases[] = {
        {"x.stats", "x.scat", Series("X"), kSeriesViewStatistics},
        {"g.cross(6)", "g.xybar", Group("G"), kGroupViewCrossCorrelogram},
        {"g.stats", "g.edftest", Group("G"), kGroupViewStatistics},
        // Views that fail while they are made.
        {"g1.stats", "g1.cross", Group("G1"), kGroupViewStatistics},
        {"x.correl(6)", "x.statby(mean) nosuch", Series("X"), kSeriesViewCorrelogram},
    };
    for (const auto& c : cases) {
        ASSERT_EQ(Type(c.shown), "") << c.shown;
        ASSERT_EQ(c.object->GetCurrentViewCode(), c.code) << c.shown;
        auto* window = static_cast<TBaseWindow*>(c.object->Header()->window);
        ASSERT_NE(window, nullptr) << c.shown;
        std::string before, after;
        ASSERT_TRUE(WindowViewText(*window, &before)) << c.shown;
        frontend.ClearWindowsAndStatus();
        EXPECT_NE(Type(c.failing), "") << c.failing;
        EXPECT_EQ(c.object->GetCurrentViewCode(), c.code) << c.failing;
        EXPECT_TRUE(frontend.Windows().empty()) << c.failing << ": the window changed";
        ASSERT_TRUE(WindowViewText(*window, &after)) << c.failing;
        EXPECT_EQ(after, before) << c.failing << ": the shown view lost its data";
    }
}

TEST_F(SeriesGroupViews, GraphViewIsMadeAgainFromItsCode) {
    // A graph command leaves the graph view's code, and the view of that
    // code is the graph again (the group's window opens on it), not the
    // spreadsheet.
    for (nobject* object : {static_cast<nobject*>(Series("X")), static_cast<nobject*>(Group("G"))}) {
        const std::string line = std::string(object == Series("X") ? "x" : "g") + ".bar";
        ASSERT_EQ(Type(line), "") << line;
        ASSERT_EQ(object->GetCurrentViewCode(), kGroupViewGraph) << line;
        viewObject* view = object->OpenView(-1, 1);
        ASSERT_NE(view, nullptr) << line;
        EXPECT_EQ(view->GetTypeCode(), kTypeGraph) << line;
        delete view;
    }
}

TEST_F(SeriesGroupViews, FinishViewFallsBackToTheSpreadsheet) {
    // A series without values has no statistics: the view fails, its error
    // is shown and the spreadsheet comes back in its place.
    ASSERT_EQ(Type("series e"), "");
    series* e = Series("E");
    Shown().clear();
    viewObject* view = e->RunCommand("STATS", OptionList(), vstring());
    ASSERT_NE(view, nullptr);
    EXPECT_NE(dynamic_cast<SeriesSpreadSheet*>(view), nullptr);
    ASSERT_EQ(Shown().size(), 1u);
    EXPECT_NE(Shown().back().find("Insufficient number of observations"), std::string::npos) << Shown().back();
    EXPECT_FALSE(ErrorPending());
    delete view;
    // A view that is made comes back itself, with no message.
    Shown().clear();
    view = Series("X")->RunCommand("QQPLOT", OptionList(), vstring());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(dynamic_cast<SeriesSpreadSheet*>(view), nullptr);
    EXPECT_TRUE(Shown().empty());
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
    for (const char* line : {"wfcreate(page=ten) u 10", "series f", "series g2", "series h", "series k = 1"})
        ASSERT_EQ(Type(line), "") << line;
    ASSERT_EQ(Type("f.fill 1, 2, 3"), "");
    series* f = Series("F");
    ASSERT_TRUE(f);
    EXPECT_EQ(f->Value(0), 1);
    EXPECT_EQ(f->Value(2), 3);
    EXPECT_TRUE(IsNA(f->Value(3)));
    ASSERT_EQ(Type("g2.fill(l) 1, 2"), "");
    series* g2 = Series("G2");
    for (int i = 0; i < 10; ++i) EXPECT_EQ(g2->Value(i), i % 2 == 0 ? 1 : 2) << i;
    ASSERT_EQ(Type("h.fill(o=4) 7, 8"), "");
    series* h = Series("H");
    EXPECT_TRUE(IsNA(h->Value(2)));
    EXPECT_EQ(h->Value(3), 7);
    EXPECT_EQ(h->Value(4), 8);
    ASSERT_EQ(Type("smpl 6 10"), "");
    ASSERT_EQ(Type("h.fill(s=, l) 5"), "");
    EXPECT_EQ(h->Value(4), 8);
    EXPECT_EQ(h->Value(5), 5);
    EXPECT_EQ(h->Value(9), 5);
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
    ASSERT_EQ(Type("cv.setconvert drq"), "");
    EXPECT_EQ(Series("CV")->ConversionWord(), 0x300);
}

TEST_F(SeriesGroupViews, GroupMembersAndDefinition) {
    const struct {
        const char* line;
        const char* error;
    } cases[] = {
        {"scalar n = g.@count", ""},
        {"%s1 = g.@seriesname(2)", ""},
        {"%s0 = g.@seriesname(0)", "Invalid (or out of range) coefficient or matrix index"},
        {"%s3 = g.@seriesname(3)", "Invalid (or out of range) coefficient or matrix index"},
        {"scalar mx = g.@maxobs", ""},
        {"!c = g.@nosuch(1)", "@NOSUCH(1) is not a member or procedure of G"},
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
    // APPEND and DROP take names typed in either case.
    ASSERT_EQ(Type("g.add z c1"), "");
    EXPECT_EQ(Group("G")->Count(), 4);
    ASSERT_EQ(Type("g.drop z C1"), "");
    ASSERT_EQ(Group("G")->Count(), 2);
    EXPECT_EQ(Group("G")->Entry(1).writtenText, "Y");
    // A member word that the table lacks.
    Group("G")->EvaluateMember(vstring("@NOSUCH"));
    EXPECT_EQ(ErrorCode(), kErrorNotAMember);
    ClearError();
}

}  // namespace
