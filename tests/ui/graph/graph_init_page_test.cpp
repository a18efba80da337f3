// The graph creation page over a view graph: the types and modes offered, "Quantiles", the categorical switch, the factors of "Last within factor", errors 1124 and 1093 leaving the graph as it was, the reset masks of a type change, and Cancel after a rebuild.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "graph_sheet_fixture.h"
#include "graph/stat_layer_records.h"
#include "ui/graph/graph_init_page.h"
#include "ui/graph/graph_sheet_support.h"

namespace {

using namespace sheettest;

// A view graph of n series whose object answers what the page asks.
class TestView : public Graph, public GraphViewSource {
public:
    // The series are added under a plain type, 0x10 or 0x20, and SetType then gives the graph the
    // type asked for; a view of type 0x1020, for one, gets its series as 0x20.
    TestView(int series, int frequency, long observations, uint32_t type = 0x10)
        : Graph(type, 0, nullptr), n(series), frequency_(frequency), observations_(observations) {
        AddSeries(this, type == 0x10 ? 0x10 : 0x20, series);
        SetType(type, 0, 0);
    }
    int IsObjectView() const override { return 1; }
    int ViewSeriesCount() const override { return n; }
    int ViewPageFrequency() const override { return frequency_; }
    long ViewSampleCount() const override { return observations_; }
    ByCreateOpt& ViewCreationOptions() override { return options; }
    // Accepts any name, so tests can type factors such as REGION that no series backs.
    bool ViewFactorIsSeries(const std::string&) override { return true; }
    bool ViewSampleHasGaps() const override { return gaps; }
    bool ViewHasInteriorNAs() const override { return interiorNAs; }
    // Counts the call and reports success without touching the graph, so a test can tell whether
    // OK or Apply got as far as rebuilding.
    bool Rebuild() override {
        ++rebuilds;
        return true;
    }
    // Copies the given sets over the current ones before counting. Cancel after Apply relies on
    // this: without it the changed attributes would stay and the records would differ from those
    // taken at the start.
    bool RebuildWithAttributes(const GrAttributes& set) override {
        RestoreAttributes(*GetAttributes(), set);
        ++rebuildsWithSnapshot;
        return true;
    }

    int n;
    bool gaps = false;
    bool interiorNAs = false;
    // Handed out by reference, so what the page writes on OK can be read here afterwards.
    ByCreateOpt options;
    int rebuilds = 0;
    int rebuildsWithSnapshot = 0;

private:
    int frequency_;
    long observations_;
};

class InitPageTest : public SheetTest {
protected:
    // The control as the creation page (page 0) first showed it.
    const DialogControl* Shown(int id) const {
        // Null when page 0 has no such control. The pointer leads into the last transcript entry,
        // so it is for use before another dialog is shown.
        for (const DialogControl& control : driver.Transcript().back().pages.at(0).controls)
            if (control.id == id) return &control;
        return nullptr;
    }
    // The control as it was after the last change the page made to it.
    DialogControl Last(int id) const {
        // Starts from the control as first shown and lets each later change to it on page 0
        // replace the copy, so a control that never changed comes back in its first state. The id
        // must belong to page 0, where Shown looks for it.
        DialogControl found = *Shown(id);
        for (const ShownDialog::Change& change : driver.Transcript().back().changes)
            if (change.page == 0 && change.id == id) found = change.control;
        return found;
    }
    bool ErrorShown(const std::string& text) const {
        for (const ShownDialog& shown : driver.Transcript())
            if (shown.TextOf(101).find(text) != std::string::npos) return true;
        return false;
    }
};

std::string Joined(const std::vector<std::string>& items) {
    std::string all;
    for (const std::string& item : items) all += (all.empty() ? "" : ", ") + item;
    return all;
}

TEST_F(InitPageTest, TheTypesOfferedAndTheModeCombo) {
    struct Case {
        int series, frequency;
        std::string types;
        bool modeEnabled;
    } cases[] = {
        {1, 6, "Line & Symbol, Bar, Spike, Area, Dot Plot, Distribution, Quantile - Quantile, Boxplot", false},
        {1, 1, "Line & Symbol, Bar, Spike, Area, Dot Plot, Distribution, Quantile - Quantile, Boxplot, Seasonal Graph",
         false},
        {3, 6, "Line & Symbol, Bar, Spike, Area, Area Band, Mixed with Lines, Dot Plot, Error Bar, "
               "High-Low (Open-Close), Scatter, XY Line, XY Area, XY Bar (X-X-Y triplets), Pie, Distribution, "
               "Quantile - Quantile, Boxplot",
         true},
    };
    // The list depends on the view: one series with frequency 1 gets Seasonal Graph added at the
    // end, and three series get the types that need several series, with the mode combo enabled.
    // Cancel is enough, as the lists are read from the transcript.
    for (const Case& c : cases) {
        TestView view(c.series, c.frequency, 20);
        driver.Answer("Graph Options", kIdCancel);
        ShowGraphOptionsDialog(&view, nullptr, -1);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_EQ(Joined(Last(kInitTypeList).items), c.types) << c.series;
        EXPECT_EQ(Last(kInitModeCombo).enabled, c.modeEnabled) << c.series;
    }
}

TEST_F(InitPageTest, ScatterModesOfTwoAndThreeSeries) {
    // Two series leave nothing to choose, so the combo shows its first entry disabled. The XY
    // pairs modes come with four series and not with three, which would leave one series without a
    // partner.
    struct Case {
        int series;
        std::string modes;
        bool enabled;
        std::string shown;
    } cases[] = {
        {2, "Single graph, Multiple graphs", false, "Single graph"},
        {3, "Single graph - First vs. All, Single graph - Stacked, Multiple graphs - First vs. All, "
            "Scatterplot matrix, Lower triangular matrix",
         true, "Single graph - First vs. All"},
        {4, "Single graph - First vs. All, Single graph - Stacked, Single Graph - XY pairs, "
            "Multiple graphs - First vs. All, Multiple graphs - XY pairs, Scatterplot matrix, Lower triangular matrix",
         true, "Single graph - First vs. All"},
    };
    for (const Case& c : cases) {
        TestView view(c.series, 6, 20);
        // Entry 9, counted from 0, is Scatter in the list for several series; the one-series list
        // ends before it.
        driver.Answer("Graph Options", kIdCancel, {ControlInput::Value(kInitTypeList, 9)});
        ShowGraphOptionsDialog(&view, nullptr, -1);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        const DialogControl modes = Last(kInitModeCombo);
        EXPECT_EQ(Joined(modes.items), c.modes) << c.series;
        EXPECT_EQ(modes.enabled, c.enabled) << c.series;
        EXPECT_EQ(modes.text, c.shown) << c.series;
    }
}

TEST_F(InitPageTest, QuantilesStoreTheTypedQuantile) {
    struct Case {
        const char* typed;
        // Quantiles are stored in ten-thousandths: 0.25 becomes 2500 and 0.9999 becomes 9999. The
        // entries 2, above one, and 0.00005, which would be half a unit, both end as 500, that is
        // 0.05.
        int stored;
    } cases[] = {{"2", 500}, {"0.25", 2500}, {"0.00005", 500}, {"0.9999", 9999}};
    for (const Case& c : cases) {
        TestView view(2, 6, 20, 0x20);
        driver.Answer("Graph Options", kIdOk,
                      {ControlInput::Value(kInitDataCombo, 11), ControlInput::Text(kInitQuantileEdit, c.typed)});
        ASSERT_EQ(ShowGraphOptionsDialog(&view, nullptr, -1), kIdOk) << ErrorCode();
        // The combo's entry 11 is stored as method 10, one lower.
        EXPECT_EQ(view.GetAttributes()->categoryMethod, 10) << c.typed;
        EXPECT_EQ(view.GetAttributes()->categoryTolerance, c.stored) << c.typed;
        EXPECT_EQ(view.GetAttributes()->Pair(0).flags & 0x40000, 0x40000u) << "a statistic, not raw data";
        EXPECT_EQ(view.rebuilds, 1) << c.typed;
        EXPECT_TRUE(Last(kInitQuantileEdit).visible) << "the edit shows for Quantiles";
        EXPECT_FALSE(Shown(kInitQuantileEdit)->visible) << "and not for raw data";
    }
}

TEST_F(InitPageTest, MixedWithLinesBecomesBarWhenCategorical) {
    TestView view(2, 6, 20, 0x1020);
    driver.Answer("Graph Options", kIdOk,
                  {ControlInput::Value(kInitGeneralCombo, 1), ControlInput::Text(kInitAcrossEdit, "REGION")});
    ASSERT_EQ(ShowGraphOptionsDialog(&view, nullptr, -1), kIdOk) << ErrorCode();
    EXPECT_EQ(Last(kInitTypeList).text, "Bar");
    // The mask drops bits 16 to 19 and 24 to 27 but keeps the 0x1000 that the view started with,
    // so the result 0x20 shows that this bit is gone.
    EXPECT_EQ(view.GetAttributes()->Pair(0).type & 0xF0F0FFFF, 0x20u);
    EXPECT_EQ(view.GetAttributes()->Pair(0).flags & 0x80000, 0x80000u);
}

TEST_F(InitPageTest, LastWithinFactorPutsTheSeriesAfterTheWithinFactors) {
    struct Case {
        int position;
        std::vector<std::string> factors;
        // With F1 across and F2 and F3 within, @SERIES joins one of the two groups: at position 0
        // it makes across 2 and within 2, at 2 or 3 it makes across 1 and within 3. The names come
        // out in capitals although they are typed in small letters.
        int across, within;
    } cases[] = {
        {3, {"F1", "F2", "F3", "@SERIES"}, 1, 3},
        {0, {"@SERIES", "F1", "F2", "F3"}, 2, 2},
        {2, {"F1", "@SERIES", "F2", "F3"}, 1, 3},
    };
    for (const Case& c : cases) {
        TestView view(3, 6, 20, 0x20);
        driver.Answer("Graph Options", kIdOk,
                      {ControlInput::Value(kInitGeneralCombo, 1), ControlInput::Text(kInitAcrossEdit, "f1"),
                       ControlInput::Text(kInitWithinEdit, "f2 f3"), ControlInput::Value(kInitTreatAsCombo, c.position)});
        ASSERT_EQ(ShowGraphOptionsDialog(&view, nullptr, -1), kIdOk) << ErrorCode();
        std::vector<std::string> names;
        for (int k = 0; k < view.options.FactorCount(); ++k) names.push_back(view.options.factors[k].name);
        EXPECT_EQ(names, c.factors) << c.position;
        EXPECT_EQ(view.options.acrossCount, c.across) << c.position;
        EXPECT_EQ(view.options.withinCount, c.within) << c.position;
        // Picks the place of @SERIES in the factor list: index 3 for position 3, 0 for 0, and 1
        // for 2, where it follows F1.
        EXPECT_EQ(view.options.factors[c.position == 3 ? 3 : c.position == 0 ? 0 : 1].flags, 0x0C000000u);
    }
}

TEST_F(InitPageTest, ErrorsLeaveTheGraphAsItWas) {
    struct Case {
        int frequency;
        long observations;
        // Entry 8 is Seasonal Graph, which a one-series view offers at frequency 1; at frequency 6
        // entry 1 is Bar. A count of -1 is refused with the same message as 6 observations.
        int typeEntry;  // in the list the page offers
        const char* message;
    } cases[] = {
        {1, 6, 8, "Seasonal line graph requires at least 2 years of data"},
        {1, -1, 8, "Seasonal line graph requires at least 2 years of data"},
        {6, 0, 1, "Sample contains no observations"},
    };
    for (const Case& c : cases) {
        TestView view(1, c.frequency, c.observations);
        // Laid out here and again before the second snapshot, so that both are taken of a graph in
        // the same state.
        view.UpdateLayout();
        const auto before = GraphRecords(&view);
        driver.ClearTranscript();
        driver.Answer("Graph Options", kIdOk, {ControlInput::Value(kInitTypeList, c.typeEntry)});
        // The sheet still returns OK: the error has been shown in its own dialog and none is left
        // pending.
        EXPECT_EQ(ShowGraphOptionsDialog(&view, nullptr, -1), kIdOk);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_TRUE(ErrorShown(c.message)) << c.message;
        EXPECT_EQ(view.rebuilds, 0) << c.message;
        view.UpdateLayout();
        EXPECT_EQ(GraphRecords(&view), before) << c.message;
    }
}

TEST_F(InitPageTest, CancelAfterARebuildRestoresTheRecordsByteForByte) {
    TestView view(2, 6, 20);
    view.UpdateLayout();
    const auto before = GraphRecords(&view);
    GraphWindow window(&view);
    // Apply leaves the sheet open, so the script needs a second answer to close it. The first
    // changes the type and the data choice and rebuilds; Cancel then has to undo a change already
    // made to the graph, not just drop its edits.
    driver.Answer("Graph Options", kIdApply,
                  {ControlInput::Value(kInitTypeList, 1), ControlInput::Value(kInitDataCombo, 1)});
    driver.Answer("Graph Options", kIdCancel);
    EXPECT_EQ(ShowGraphOptionsDialog(&view, &window, -1), kIdCancel);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_EQ(view.rebuilds, 1) << "Apply rebuilt the view";
    EXPECT_EQ(view.rebuildsWithSnapshot, 1) << "Cancel rebuilt it on the sets as they were";
    view.UpdateLayout();
    EXPECT_EQ(GraphRecords(&view), before);
}

TEST_F(InitPageTest, LayerChoicesStoreTheirListWithTheWords) {
    struct Case {
        const char* what;
        int series;
        std::vector<ControlInput> inputs;
        int listType;     // 0 for no list
        int optionType;   // the record of its one option
        // The three kinds differ in the 0x30000 bits: 0x20000 for a distribution, 0x10000 for a
        // fit line and both for quantiles. A scatter without a fit has neither bit and no list.
        uint32_t flagBits;  // the statistical bits of the flag word
        uint32_t typeBit1;
    } cases[] = {
        {"kernel density", 1, {ControlInput::Value(kInitTypeList, 5), ControlInput::Value(kInitDistributionCombo, 4)},
         92, 94, 0x20000, 0},
        {"a histogram by default", 1, {ControlInput::Value(kInitTypeList, 5)}, 92, 95, 0x20000, 0},
        {"regression line", 2, {ControlInput::Value(kInitTypeList, 9), ControlInput::Value(kInitFitCombo, 1)}, 86, 87,
         0x10000, 1},
        {"no fit", 2, {ControlInput::Value(kInitTypeList, 9), ControlInput::Value(kInitFitCombo, 0)}, 0, 0, 0, 1},
        {"empirical quantiles", 2,
         {ControlInput::Value(kInitTypeList, 14), ControlInput::Value(kInitQuantileCombo, 1)}, 97, 98, 0x30000, 1},
        {"theoretical quantiles", 2, {ControlInput::Value(kInitTypeList, 14)}, 97, 99, 0x30000, 0},
    };
    for (const Case& c : cases) {
        TestView view(c.series, 6, 20);
        // The type entries follow the number of series: 5 is Distribution with one series, while 9
        // and 14 are Scatter and Quantile - Quantile with two.
        driver.Answer("Graph Options", kIdOk, c.inputs);
        ASSERT_EQ(ShowGraphOptionsDialog(&view, nullptr, -1), kIdOk) << c.what << " error " << ErrorCode();
        const GrAttributes& set = *view.GetAttributes();
        EXPECT_EQ(set.Pair(0).flags & 0x30000, c.flagBits) << c.what;
        EXPECT_EQ(set.Pair(0).type & 0x1, c.typeBit1) << c.what;
        if (c.listType == 0) {
            // No layers means a null pointer, not an empty list; the checks below would read
            // through it, hence the continue.
            EXPECT_EQ(set.statLayers, nullptr) << c.what;
            continue;
        }
        ASSERT_NE(set.statLayers, nullptr) << c.what;
        EXPECT_EQ(set.statLayers->recordType, c.listType) << c.what;
        ASSERT_EQ(set.statLayers->options.size(), 1u) << c.what;
        EXPECT_EQ(set.statLayers->options[0]->recordType, c.optionType) << c.what;
    }
}

TEST_F(InitPageTest, SampleBreaksOrNAHandlingOnly) {
    struct Case {
        bool gaps, interiorNAs;
        bool breaksShown, connectShown;
        std::string connectText, group;
    } cases[] = {
        {true, false, true, true, "Connect &adjacent", "&Sample breaks && NA handling"},
        {false, true, false, true, "Connect &adjacent non-missing observations", "&NA handling"},
        {false, false, false, false, "Connect &adjacent non-missing observations", "&NA handling"},
    };
    for (const Case& c : cases) {
        TestView view(1, 6, 20);
        view.gaps = c.gaps;
        view.interiorNAs = c.interiorNAs;
        driver.Answer("Graph Options", kIdCancel);
        ShowGraphOptionsDialog(&view, nullptr, -1);
        // Gaps in the sample bring up both controls, interior NAs the connect box alone. With
        // neither, both are hidden, yet the texts are still those of the NA case, so the text
        // checks hold for hidden controls too.
        EXPECT_EQ(Last(kInitBreaksCombo).visible, c.breaksShown) << c.gaps << c.interiorNAs;
        EXPECT_EQ(Last(kInitConnectCheck).visible, c.connectShown) << c.gaps << c.interiorNAs;
        EXPECT_EQ(Last(kInitConnectCheck).text, c.connectText);
        EXPECT_EQ(Last(kInitBreaksGroup).text, c.group);
    }
}

// Calls the function directly, with no graph or dialog. An unchanged panel with plain type 0x10
// and no flags resets nothing, and a changed panel gives 0x2 there. The flag bits matter as much
// as the type: 0x20001 gives 0x40001000 with flags 0x110 but 0x2 with 0x10000.
TEST(TypeChangeResetMaskTest, ThePreviousGraphsGroups) {
    struct Case {
        uint32_t type, flags;
        bool across, panelChanged;
        uint32_t want;
    } cases[] = {
        {0x10, 0, false, false, 0},
        {0x20001, 0x110, false, false, 0x40001000},
        {0x3000000, 0, false, false, 0x21000000},
        {0x500000, 0, false, false, 0x21000000},
        {0x20, 0x80000, true, false, 0x90000048},
        {0x20001, 0x10000, false, false, 0x2},
        {0x10, 0, false, true, 0x2},
        {0x10, 0x20000, false, false, 0x100A},
        {0x10, 0x30000, false, false, 0x100A},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TypeChangeResetMask(c.type, c.flags, c.across, c.panelChanged), c.want) << std::hex << c.type;
}

}  // namespace
