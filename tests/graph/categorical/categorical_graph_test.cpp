// Categorical graphs over R's warpbreaks: box plots by tension, panels of
// means titled by their categories with common scales, the total category,
// and the limits on panels and categories.
#include "graph/categorical/categorical_graph.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "core/files/work_io_file.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "data/series/series.h"
#include "data/valmaps/valmap.h"
#include "graph/axes/scale_objects.h"
#include "graph/axes/value_axis.h"
#include "graph/graph.h"
#include "graph/layers/bar_layer.h"
#include "graph/layers/box_plot_layer.h"
#include "support/test_page.h"

namespace {

// Builds categorical graphs from the 54 warpbreaks observations and checks the panels, layers,
// labels, titles and axis ranges that result. A test fills a CategoricalGraphRequest with data
// series, factor series and the matching factor options, passes it to BuildCategoricalGraph and
// owns the returned graph. The fixture's factors are laid out so that the observations of any cell
// can be computed, which lets raw values be compared straight with this array. Statistical layers
// come from a recording source instead of real ones. Axis scales are read only after UpdateLayout,
// and tests that expect an error clear it before going on.
const double kBreaks[] = {26, 30, 54, 25, 70, 52, 51, 26, 67, 18, 21, 29, 17, 12, 18, 35, 30, 36,
                          36, 21, 24, 18, 10, 43, 28, 15, 26, 27, 14, 29, 19, 29, 31, 41, 20, 44,
                          42, 26, 19, 16, 39, 28, 21, 39, 29, 20, 21, 24, 17, 13, 15, 15, 16, 28};

// The default flags keep missing categories out. Passing other flags replaces that default, so a
// caller that still wants it must include kFactorExcludeNA again.
ByFactor Factor(const char* name, uint32_t flags = kFactorExcludeNA, int binType = 0) {
    ByFactor factor;
    factor.name = name;
    factor.flags = flags;
    factor.binType = static_cast<uint8_t>(binType);
    return factor;
}

// The series factor first among the across factors, then the others.
ByCreateOpt Options(const std::vector<ByFactor>& across, const std::vector<ByFactor>& within) {
    ByCreateOpt options;
    // Slot 0 is the series factor, with independent scales as the option parser gives the one it
    // inserts. With one data series it adds no panels of its own.
    options.factors[0] = Factor(kSeriesFactorName, kFactorIndependentX | kFactorIndependentY);
    int slot = 1;
    // Slots hold the across factors first, then the within factors; only the two counts tell where
    // one kind ends. One of each gives acrossCount 2, series factor included, and withinCount 1,
    // with the within factor in slot 2.
    for (const ByFactor& f : across) options.factors[slot++] = f;
    for (const ByFactor& f : within) options.factors[slot++] = f;
    options.acrossCount = 1 + static_cast<int>(across.size());
    options.withinCount = static_cast<int>(within.size());
    return options;
}

// The page is declared before the series, so it is constructed first and destroyed last. Requests
// carry plain pointers to these series, so the fixture has to outlive the building of the graph.
struct Warpbreaks {
    TestPage page{54};
    std::unique_ptr<series> breaks = std::make_unique<series>("BREAKS", 1, 1, kSeriesStored);
    std::unique_ptr<series> wool = std::make_unique<series>("WOOL", 1, 1, kSeriesStored);
    std::unique_ptr<series> tension = std::make_unique<series>("TENSION", 1, 1, kSeriesStored);
    std::unique_ptr<series> id = std::make_unique<series>("ID", 1, 1, kSeriesStored);

    Warpbreaks() {
        for (int i = 0; i < 54; ++i) {
            breaks->SetValue(i, kBreaks[i]);
            // Rows 0 to 26 are wool 1 and rows 27 to 53 are wool 2.
            wool->SetValue(i, i < 27 ? 1 : 2);
            // Tension changes every 9 rows and starts again with the second wool: row 40 gives 40
            // % 27 = 13, 13 / 9 = 1, so tension 2. With w and t counted from 0, a cell therefore
            // begins at row 27 * w + 9 * t.
            tension->SetValue(i, (i % 27) / 9 + 1);
            // ID equals the row number, which makes its category means easy to work out by hand.
            id->SetValue(i, i);
        }
    }
    // The bar graph of the means of breaks within wool across tension.
    CategoricalGraphRequest MeansByWoolAcrossTension(const ByFactor& across, const ByFactor& within) const {
        CategoricalGraphRequest request;
        request.data = {breaks.get()};
        // The factor series stand in the order of the option slots after the series factor: the
        // across one first, then the within one. Swapping only one of the two lists would pair a
        // series with the wrong options.
        request.factors = {tension.get(), wool.get()};
        request.type = kLayerBar;
        // Statistic 0 is the mean.
        request.statistic = 0;
        request.options = Options({across}, {within});
        return request;
    }
};

// The vectors are moved in, but the series they point to stay with the caller. Flags and the
// source of statistical layers keep their defaults until a test sets them.
CategoricalGraphRequest Request(std::vector<series*> data, std::vector<series*> factors, uint32_t type, int statistic,
                                const ByCreateOpt& options) {
    CategoricalGraphRequest request;
    request.data = std::move(data);
    request.factors = std::move(factors);
    request.type = type;
    request.statistic = statistic;
    request.options = options;
    return request;
}

// Texts and other objects are children too, so the cast filters them out. Child order is kept,
// which lets tests take index t as the panel of the t-th category.
std::vector<Graph*> Panels(Graph* graph) {
    std::vector<Graph*> panels;
    for (int n = 0; n < graph->GetChildCount(); ++n)
        if (Graph* member = GraphObject::CastToGraph(graph->GetChild(n))) panels.push_back(member);
    return panels;
}

// Texts come back in child order. Tests rely on that: a panel's title is read from the front of
// the list, and a text of the whole graph from the back.
std::vector<std::string> Texts(Graph* graph) {
    std::vector<std::string> texts;
    for (int n = 0; n < graph->GetChildCount(); ++n)
        if (graph->GetChild(n) && graph->GetChild(n)->GetKind() == kTextObjectKind) {
            // The kind was checked just above, which is what makes the static cast valid.
            const auto* text = static_cast<const GrTextObject*>(graph->GetChild(n));
            texts.emplace_back(text->text.begin(), text->text.end());
        }
    return texts;
}

TEST(CategoricalGraphTest, BoxPlotsByTension) {
    Warpbreaks data;
    CategoricalGraphRequest request = Request({data.breaks.get()}, {data.tension.get()},
                                            kLayerBoxPlot, kStatisticRawData, Options({}, {Factor("TENSION")}));
    std::unique_ptr<Graph> graph(BuildCategoricalGraph(request));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_NE(graph, nullptr);
    // Without an across factor besides the series factor there is one panel, and the graph itself
    // holds the layer.
    EXPECT_FALSE(graph->IsMultiple());
    auto* layer = dynamic_cast<BoxPlotLayer*>(graph->GetLayer(0));
    ASSERT_NE(layer, nullptr);
    // Categories that are plain numbers carry the factor's name, since a bare 1 would not tell
    // what it counts.
    EXPECT_EQ(layer->boxLabels, (std::vector<std::string>{"TENSION=1", "TENSION=2", "TENSION=3"}));
    // Rscript: range(warpbreaks$breaks); the boxes hold 18 observations each.
    EXPECT_EQ(layer->dataMinimum, 10);
    EXPECT_EQ(layer->dataMaximum, 70);
    for (const BPelement& box : layer->boxes) EXPECT_EQ(box.count, 18);
}

TEST(CategoricalGraphTest, AMappedFactorIsLabelledByItsMap) {
    // The categories of a factor with a value map read as the map says
    // (and, being no plain numbers, without the factor's name).
    Warpbreaks data;
    // The map is a local declared after the fixture, so it is destroyed before the series it is
    // attached to.
    ValMap map;
    // Each entry is a value followed by its label: wool 1 reads A and wool 2 reads B.
    map.Append("1 A", false, false);
    map.Append("2 B", false, false);
    data.wool->AttachValueMap(&map);
    CategoricalGraphRequest request = Request({data.breaks.get()}, {data.wool.get()}, kLayerBoxPlot,
                                            kStatisticRawData, Options({}, {Factor("WOOL")}));
    std::unique_ptr<Graph> graph(BuildCategoricalGraph(request));
    // Detached before any check can leave the test, so the series is not left pointing at the
    // destroyed map. The labels below must by then be strings of the layer's own.
    data.wool->DetachValueMap();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* layer = dynamic_cast<BoxPlotLayer*>(graph->GetLayer(0));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->boxLabels, (std::vector<std::string>{"A", "B"}));
}

TEST(CategoricalGraphTest, PanelsOfMeansShareTheirScale) {
    Warpbreaks data;
    std::unique_ptr<Graph> graph(BuildCategoricalGraph(data.MeansByWoolAcrossTension(Factor("TENSION"), Factor("WOOL"))));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_TRUE(graph->IsMultiple());
    const std::vector<Graph*> panels = Panels(graph.get());
    ASSERT_EQ(panels.size(), 3u);
    // Rscript: tapply(breaks, list(wool, tension), mean)
    const double means[3][2] = {{44.555555555555557, 28.222222222222221},
                                {24, 28.777777777777779},
                                {24.555555555555557, 18.777777777777779}};
    for (int t = 0; t < 3; ++t) {
        const std::vector<std::string> texts = Texts(panels[static_cast<size_t>(t)]);
        ASSERT_FALSE(texts.empty());
        EXPECT_EQ(texts.front(), "Means by WOOL for TENSION=" + std::to_string(t + 1));
        GraphLayer* layer = panels[static_cast<size_t>(t)]->GetLayer(0);
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->SeriesCount(), 1);
        // The mean of category w is value w of the panel's single series. With two categories both
        // values are ends of the series' range, so even the 16-bit storage returns them within the
        // tight tolerance.
        for (int w = 0; w < 2; ++w) EXPECT_NEAR(layer->series[0]->GetValue(w), means[t][w], 1e-12);
        auto* bars = dynamic_cast<BarLayer*>(layer);
        ASSERT_NE(bars, nullptr);
        EXPECT_EQ(bars->categoryLabels, (std::vector<std::string>{"WOOL=1", "WOOL=2"}));
        // One scale from the smallest to the largest mean of all panels.
        const GraphAxisAttributes& left = panels[static_cast<size_t>(t)]->GetAttributes()->axes[0];
        // A nonzero rangeMode marks a range set on the axis instead of one found from the panel's
        // own data.
        EXPECT_NE(left.rangeMode, 0);
        ASSERT_NE(left.range, nullptr);
        // The stored ends are the bare extremes: the smallest mean comes from tension 3 with wool
        // 2, the largest from tension 1 with wool 1. Rounding to ticks happens only at layout.
        EXPECT_NEAR(left.range->values[0], 18.777777777777779, 1e-12);
        EXPECT_NEAR(left.range->values[1], 44.555555555555557, 1e-12);
    }
    // Searching backwards from position 0 can match only at the start, so this tests a prefix;
    // what follows the line break is left open.
    EXPECT_EQ(Texts(graph.get()).back().rfind("Mean of BREAKS\r\n", 0), 0u);
    // Laid out, every panel's value axis runs over the same range, and a
    // copy keeps the categories under its bars.
    graph->UpdateLayout();
    const AxisScaleState* first = GetAxisScale(panels[0], 0);
    ASSERT_NE(first, nullptr);
    EXPECT_LE(first->low, 18.777777777777779);
    EXPECT_GE(first->high, 44.555555555555557);
    for (Graph* panel : panels) {
        const AxisScaleState* scale = GetAxisScale(panel, 0);
        ASSERT_NE(scale, nullptr);
        // Exact equality is intended: the panels start from the same stored range, so their
        // layouts have to reach identical ends.
        EXPECT_EQ(scale->low, first->low);
        EXPECT_EQ(scale->high, first->high);
    }
    // The copy is owned through the base type; the cast pointer below is only a view of it.
    std::unique_ptr<viewObject> copy(graph->MakeFrozenCopy());
    auto* frozen = dynamic_cast<Graph*>(copy.get());
    ASSERT_NE(frozen, nullptr);
    auto* bars = dynamic_cast<BarLayer*>(Panels(frozen).front()->GetLayer(0));
    ASSERT_NE(bars, nullptr);
    EXPECT_EQ(bars->categoryLabels, (std::vector<std::string>{"WOOL=1", "WOOL=2"}));
}

TEST(CategoricalGraphTest, BoxesGroupedByTheEarlierWithinFactor) {
    // WITHIN(WOOL) WITHIN(TENSION): the last listed factor gives the boxes,
    // the earlier one the groups under them.
    Warpbreaks data;
    CategoricalGraphRequest request = Request({data.breaks.get()}, {data.wool.get(), data.tension.get()},
        kLayerBoxPlot, kStatisticRawData, Options({}, {Factor("WOOL"), Factor("TENSION")}));
    std::unique_ptr<Graph> graph(BuildCategoricalGraph(request));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* layer = dynamic_cast<BoxPlotLayer*>(graph->GetLayer(0));
    ASSERT_NE(layer, nullptr);
    EXPECT_EQ(layer->boxLabels, (std::vector<std::string>{"TENSION=1", "TENSION=2", "TENSION=3", "TENSION=1",
                                                          "TENSION=2", "TENSION=3"}));
    // Two wools by three tensions split the 54 rows into six boxes of 9.
    for (const BPelement& box : layer->boxes) EXPECT_EQ(box.count, 9);
    const ObsGrpLabel& groups = graph->GetObsGroupLabels();
    EXPECT_EQ(groups.labels, (std::vector<std::string>{"WOOL=1", "WOOL=2"}));
    // Each entry is the zero-based index of a group's last box: boxes 0 to 2 belong to WOOL=1 and
    // 3 to 5 to WOOL=2.
    EXPECT_EQ(groups.lastObservation, (std::vector<int>{2, 5}));
}

TEST(CategoricalGraphTest, RawLinesByCategory) {
    // Without a statistic the data are drawn as they are: one line per wool
    // in each tension's panel, over that panel's observations numbered
    // from 1 and labelled by the page.
    Warpbreaks data;
    // Starts from the request for means and changes only the type and the statistic, so the panels
    // and categories are those of the bar graph.
    CategoricalGraphRequest request = data.MeansByWoolAcrossTension(Factor("TENSION"), Factor("WOOL"));
    request.type = kLayerLine;
    request.statistic = kStatisticRawData;
    std::unique_ptr<Graph> graph(BuildCategoricalGraph(request));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const std::vector<Graph*> panels = Panels(graph.get());
    ASSERT_EQ(panels.size(), 3u);
    for (int t = 0; t < 3; ++t) {
        Graph* panel = panels[static_cast<size_t>(t)];
        ASSERT_EQ(panel->LayerCount(), 2);
        for (int w = 0; w < 2; ++w) {
            GraphLayer* layer = panel->GetLayer(w);
            // Only the bits under 0xF0 are compared, so the test does not fix the other bits of
            // the layer type.
            EXPECT_EQ(layer->GetTypePair().type & 0xF0, kLayerLine);
            // The sample has the length of the cell, 9, not that of the page, 54: the observations
            // are packed together.
            ASSERT_EQ(layer->sample.included.size(), 9u);
            // Observation 27 w + 9 t + i of the page.
            for (int i = 0; i < 9; ++i)
                EXPECT_NEAR(layer->series[0]->GetExactValue(i), kBreaks[27 * w + 9 * t + i], 1e-12) << t << w << i;
            // Each layer has one drawn series, so element w belongs to layer w.
            EXPECT_EQ(panel->GetElement(w)->name, "WOOL=" + std::to_string(w + 1));
        }
        ASSERT_NE(panel->GetObsLabels(), nullptr);
        // Both lines share one set of labels, and the first wool's rows supply its start. The
        // second panel begins at row 9, which the page labels 10, although its second line starts
        // at row 27 + 9 = 36.
        EXPECT_EQ(panel->GetObsLabels()->front(), std::to_string(9 * t + 1));
        EXPECT_EQ(Texts(panel).front(), "BREAKS by WOOL for TENSION=" + std::to_string(t + 1));
    }
}

TEST(CategoricalGraphTest, ContractedLinesGroupTheirObservations) {
    // Both within factors along the observations: TENSION names them, WOOL
    // groups them, and one empty observation separates the groups.
    Warpbreaks data;
    CategoricalGraphRequest request = Request({data.breaks.get()}, {data.wool.get(), data.tension.get()},
                                            kLayerLine, 0, Options({}, {Factor("WOOL"), Factor("TENSION")}));
    // With no unique element neither within factor gets lines of its own; both run along the
    // observation axis of a single line.
    request.options.uniqueCount = 0;
    std::unique_ptr<Graph> graph(BuildCategoricalGraph(request));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    GraphLayer* layer = graph->GetLayer(0);
    ASSERT_NE(layer, nullptr);
    // Three means, the excluded separator at row 3, then three more.
    EXPECT_EQ(layer->sample.included, (std::vector<uint8_t>{1, 1, 1, 0, 1, 1, 1}));
    // Rscript: tapply(breaks, list(tension, wool), mean)
    const double means[] = {44.555555555555557, 24, 24.555555555555557, 28.222222222222221, 28.777777777777779,
                            18.777777777777779};
    // The rows that hold means, in the order of the array above; row 3 is skipped because it is
    // the gap.
    const int rows[] = {0, 1, 2, 4, 5, 6};
    for (int k = 0; k < 6; ++k) EXPECT_NEAR(layer->series[0]->GetExactValue(rows[k]), means[k], 1e-12);
    ASSERT_NE(graph->GetObsLabels(), nullptr);
    EXPECT_EQ(*graph->GetObsLabels(),
              (std::vector<std::string>{"TENSION=1", "TENSION=2", "TENSION=3", "", "TENSION=1", "TENSION=2", "TENSION=3"}));
    EXPECT_EQ(graph->GetObsGroupLabels().labels, (std::vector<std::string>{"WOOL=1", "WOOL=2"}));
    // The gap counts as an observation, so the second group ends at 6, where the same factors
    // drawn as boxes end at 5.
    EXPECT_EQ(graph->GetObsGroupLabels().lastObservation, (std::vector<int>{2, 6}));
}

TEST(CategoricalGraphTest, BarLabelsAndGroupLabelsSurviveASavedFile) {
    // Mean bars along TENSION grouped by WOOL: the labels under the bars and
    // the group labels under them are written with the graph and read back.
    Warpbreaks data;
    CategoricalGraphRequest request = Request({data.breaks.get()}, {data.wool.get(), data.tension.get()},
                                            kLayerBar, 0, Options({}, {Factor("WOOL"), Factor("TENSION")}));
    // Puts all six means into one row of bars, so there are six category labels to save.
    request.options.uniqueCount = 0;
    std::unique_ptr<Graph> graph(BuildCategoricalGraph(request));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* bars = dynamic_cast<BarLayer*>(graph->GetLayer(0));
    ASSERT_NE(bars, nullptr);
    // Copied before writing, as the reference for the graph that is read back.
    const std::vector<std::string> labels = bars->categoryLabels;
    // Bars have no separating entry between the groups, unlike the contracted line with its seven
    // rows.
    EXPECT_EQ(labels.size(), 6u);
    EXPECT_EQ(labels.front(), "TENSION=1");
    const std::string path = ::testing::TempDir() + "categorical_bar_labels.wf1";
    // Declared outside the writing block because WriteRecord fills it and the read cursor needs it
    // afterwards to find the record.
    RecordHeader header;
    {
        // The inner scope destroys the writing object before the same path is opened for reading.
        workIOFile file;
        ASSERT_TRUE(file.CreateForWrite(path, 1, false));
        graph->WriteRecord(&file, &header);
        file.SetLastPage(true);
        // The page must be ended before the file is finished; the && skips Finish when EndPage
        // fails.
        ASSERT_TRUE(file.EndPage() && file.Finish(false));
    }
    workIOFile file;
    ASSERT_TRUE(file.OpenForRead(path));
    // The cursor takes its place from the header and reads through the open file, so the file must
    // stay alive while the graph is rebuilt.
    diskBuffer cursor(header, &file);
    std::unique_ptr<Graph> reloaded(Graph::ConstructFromRecord(nullptr, &cursor));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_NE(reloaded, nullptr);
    auto* reloadedBars = dynamic_cast<BarLayer*>(reloaded->GetLayer(0));
    ASSERT_NE(reloadedBars, nullptr);
    EXPECT_EQ(reloadedBars->categoryLabels, labels);
    EXPECT_EQ(reloaded->GetObsGroupLabels().labels, (std::vector<std::string>{"WOOL=1", "WOOL=2"}));
    // Compared with the graph that was written, so the check concerns the round trip and not the
    // choice of indices.
    EXPECT_EQ(reloaded->GetObsGroupLabels().lastObservation, graph->GetObsGroupLabels().lastObservation);
    std::remove(path.c_str());
}

// A stand-in for the view's statistical layers: one XY layer of each
// category's values against their rank, named "Density"; every call is
// recorded.
class RecordingLayers : public CategoricalLayerSource {
public:
    // The flag is what PairsSeries reports: true asks the builder for calls with two series, false
    // for calls with one.
    explicit RecordingLayers(bool pairs) : pairs_(pairs) {}
    // Records the call, then adds one XY layer so that the builder has something to name. The
    // observations are row numbers into the columns, and the last column is the one recorded: the
    // series itself in a single call, the second of the two in a paired call.
    bool AddLayers(Graph* graph, const std::vector<const double*>& columns, const std::vector<std::string>& names,
                   int, const std::vector<int>& observations, int cell, std::vector<std::string>* elementNames) override {
        Call call{names, cell, {}};
        for (int obs : observations) call.values.push_back(columns.back()[obs]);
        calls.push_back(call);
        std::vector<double> rank, value = call.values;
        for (size_t k = 0; k < value.size(); ++k) rank.push_back(static_cast<double>(k));
        // The graph is given bare pointers to these numbers, so they are kept for the recorder's
        // lifetime. Growth of the outer vector moves the inner ones without moving their elements,
        // so earlier pointers stay valid. Tests declare the recorder before the graph, so the
        // graph is destroyed first.
        kept_.push_back({rank, value});
        const std::vector<const double*> data{kept_.back()[0].data(), kept_.back()[1].data()};
        graph->AddDataLayers(kLayerXY, 0, data, static_cast<int>(value.size()), nullptr);
        // One name per column passed: an empty one for the ranks, then the layer's name. The drawn
        // element of the k-th layer, counted from 0, is thus element 2 * k + 1.
        elementNames->push_back("");
        elementNames->push_back("Density");
        return true;
    }
    bool PairsSeries() const override { return pairs_; }

    // What one call was given: the series names, the category's cell and the values at its
    // observations.
    struct Call {
        std::vector<std::string> names;
        int cell;
        std::vector<double> values;
    };
    std::vector<Call> calls;

private:
    bool pairs_;
    std::vector<std::vector<std::vector<double>>> kept_;
};

TEST(CategoricalGraphTest, DistributionLayersOfEachCategory) {
    // A distribution graph of breaks within wool across tension: the layers
    // of each tension's panel are made for each wool's observations, named
    // by the layer and the wool.
    Warpbreaks data;
    RecordingLayers layers(false);
    CategoricalGraphRequest request = data.MeansByWoolAcrossTension(Factor("TENSION"), Factor("WOOL"));
    request.type = 0;
    request.flags = 0x20000;
    request.statistic = kStatisticRawData;
    // The request takes only the address, so the recorder has to exist for the whole build.
    request.statLayers = &layers;
    std::unique_ptr<Graph> graph(BuildCategoricalGraph(request));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const std::vector<Graph*> panels = Panels(graph.get());
    ASSERT_EQ(panels.size(), 3u);
    // Three panels by two wools; the exact count also protects the indexing below.
    ASSERT_EQ(layers.calls.size(), 6u);
    for (int t = 0; t < 3; ++t)
        for (int w = 0; w < 2; ++w) {
            // Calls come panel by panel, with the wools inside each: tension 2 with wool 1 is t =
            // 1, w = 0, call 2.
            const RecordingLayers::Call& call = layers.calls[static_cast<size_t>(2 * t + w)];
            EXPECT_EQ(call.cell, w);
            EXPECT_EQ(call.names, (std::vector<std::string>{"BREAKS"}));
            ASSERT_EQ(call.values.size(), 9u);
            // The builder hands over the page's own values with nothing computed, so they are
            // compared exactly.
            for (int i = 0; i < 9; ++i) EXPECT_EQ(call.values[static_cast<size_t>(i)], kBreaks[27 * w + 9 * t + i]);
            // Each wool adds two elements to its panel, so the named ones are 1 and 3.
            EXPECT_EQ(panels[static_cast<size_t>(t)]->GetElement(2 * w + 1)->name,
                      "Density, WOOL=" + std::to_string(w + 1));
        }
    EXPECT_EQ(Texts(panels[1]).front(), "BREAKS by WOOL for TENSION=2");
}

TEST(CategoricalGraphTest, QuantilePlotsOfPairsByCategory) {
    // Empirical quantile plots pair the first series with each other one:
    // one graph, one call per tension with the pair's names, and no call for
    // the first series alone; one category per graph numbers no cell.
    Warpbreaks data;
    RecordingLayers layers(true);
    // The order of the data matters: ID comes first and is therefore the series paired with
    // BREAKS.
    CategoricalGraphRequest request = Request({data.id.get(), data.breaks.get()}, {data.tension.get()}, 0x1,
                                            kStatisticRawData, Options({}, {Factor("TENSION")}));
    request.flags = 0x30000;
    request.statLayers = &layers;
    std::unique_ptr<Graph> graph(BuildCategoricalGraph(request));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_EQ(layers.calls.size(), 3u);
    for (int t = 0; t < 3; ++t) {
        const RecordingLayers::Call& call = layers.calls[static_cast<size_t>(t)];
        EXPECT_EQ(call.names, (std::vector<std::string>{"ID", "BREAKS"}));
        EXPECT_EQ(call.cell, t);
        // Each tension gathers its 9 rows from both wools.
        ASSERT_EQ(call.values.size(), 18u);
        // The recorded values are those of BREAKS, the last column, and the first row of tension t
        // + 1 is 9 * t.
        EXPECT_EQ(call.values.front(), kBreaks[9 * t]);
    }
    // A space joins the layer's name and the category here, where the distribution graph by wool
    // puts a comma.
    EXPECT_EQ(graph->GetElement(1)->name, "Density TENSION=1");

    // One category alone: the cell is -1.
    RecordingLayers single(false);
    CategoricalGraphRequest one = Request({data.breaks.get()}, {data.wool.get()}, 0, kStatisticRawData,
                                          Options({Factor("WOOL")}, {}));
    one.flags = 0x20000;
    one.statLayers = &single;
    std::unique_ptr<Graph> across(BuildCategoricalGraph(one));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // Two panels with one category each, hence one call per panel.
    ASSERT_EQ(single.calls.size(), 2u);
    EXPECT_EQ(single.calls[0].cell, -1);
}

TEST(CategoricalGraphTest, XYByCategoryPairsTheFirstSeriesWithTheOthers) {
    // ID is the X variable of every category, BREAKS the Y.
    Warpbreaks data;
    CategoricalGraphRequest request = Request({data.id.get(), data.breaks.get()}, {data.tension.get()},
                                            kLayerXY, 0, Options({}, {Factor("TENSION")}));
    std::unique_ptr<Graph> contracted(BuildCategoricalGraph(request));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    ASSERT_TRUE(Panels(contracted.get()).empty());
    GraphLayer* means = contracted->GetLayer(0);
    ASSERT_NE(means, nullptr);
    // One layer holds X and Y as two series, with one point per tension.
    ASSERT_EQ(means->SeriesCount(), 2);
    // Rscript: tapply(0:53, tension, mean); tapply(breaks, tension, mean)
    const double x[] = {17.5, 26.5, 35.5}, y[] = {36.388888888888886, 26.388888888888889, 21.666666666666668};
    for (int t = 0; t < 3; ++t) {
        // Tension 1 covers rows 0 to 8 and 27 to 35, whose mean IDs are 4 and 31, so its X is
        // 17.5.
        EXPECT_NEAR(means->series[0]->GetExactValue(t), x[t], 1e-12);
        EXPECT_NEAR(means->series[1]->GetExactValue(t), y[t], 1e-12);
    }
    EXPECT_EQ(contracted->GetElement(0)->name, "ID");
    EXPECT_EQ(contracted->GetElement(1)->name, "BREAKS");
    // The title names only the Y series; ID, being X, is left out.
    EXPECT_EQ(Texts(contracted.get()).back(), "BREAKS by TENSION");

    // Raw: one XY layer per tension over its observations.
    request.statistic = kStatisticRawData;
    std::unique_ptr<Graph> raw(BuildCategoricalGraph(request));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    // Without a statistic each category becomes a layer of its own.
    ASSERT_EQ(raw->LayerCount(), 3);
    for (int t = 0; t < 3; ++t) {
        const std::vector<uint8_t>& included = raw->GetLayer(t)->sample.included;
        ASSERT_EQ(included.size(), 54u);
        // Here the sample is a mask over the whole page, 54 long, unlike raw lines, whose 9
        // observations are packed.
        for (int i = 0; i < 54; ++i) EXPECT_EQ(included[static_cast<size_t>(i)], (i % 27) / 9 == t ? 1 : 0) << t << i;
        // Every layer brings an X and a Y element, and the category names the Y one: tension 2 is
        // element 3.
        EXPECT_EQ(raw->GetElement(2 * t + 1)->name, "TENSION=" + std::to_string(t + 1));
    }
    EXPECT_EQ(raw->GetElement(0)->name, "ID");
}

TEST(CategoricalGraphTest, XYPanelsShareEachAxisOverItsOwnSeries) {
    // Panels by wool, X from 0 to 530: the X axes share X's range, the Y
    // axes that of BREAKS alone (10 to 70), untouched by X.
    Warpbreaks data;
    auto x = std::make_unique<series>("X", 1, 1, kSeriesStored);
    // X reaches 530, far beyond the largest value of BREAKS, so mixing the two ranges would show
    // at once.
    for (int i = 0; i < 54; ++i) x->SetValue(i, 10.0 * i);
    CategoricalGraphRequest request = Request({x.get(), data.breaks.get()}, {data.wool.get()},
                                            kLayerXY, kStatisticRawData, Options({Factor("WOOL")}, {}));
    std::unique_ptr<Graph> graph(BuildCategoricalGraph(request));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const std::vector<Graph*> panels = Panels(graph.get());
    ASSERT_EQ(panels.size(), 2u);
    // The scales checked below are computed by the layout, so it has to run first.
    graph->UpdateLayout();
    for (Graph* panel : panels) {
        const AxisScaleState* left = GetAxisScale(panel, 0);
        // Axis 0 is the left axis and axis 2 the bottom one.
        const AxisScaleState* bottom = GetAxisScale(panel, 2);
        ASSERT_NE(left, nullptr);
        ASSERT_NE(bottom, nullptr);
        EXPECT_LE(left->low, 10);
        EXPECT_GE(left->high, 70);
        // A left axis that also covered X would have to reach 530; staying below 100 shows that it
        // follows BREAKS alone.
        EXPECT_LT(left->high, 100);
        EXPECT_LE(bottom->low, 0);
        EXPECT_GE(bottom->high, 530);
        EXPECT_EQ(left->high, GetAxisScale(panels[0], 0)->high);
        EXPECT_EQ(bottom->low, GetAxisScale(panels[0], 2)->low);
        EXPECT_EQ(bottom->high, GetAxisScale(panels[0], 2)->high);
    }
}

TEST(CategoricalGraphTest, AxisTitleOfTheYSeries) {
    const struct {
        std::vector<std::string> labels;
        const char* title;
    } cases[] = {
        {{"BREAKS"}, "BREAKS"},
        {{"ALPHA", "BETA", "GAMMA"}, "ALPHA, BETA, GAMMA"},
        // 38 characters: broken before the label nearest the middle.
        {{"CONSUMPTION_REAL", "INVESTMENT_NOMINAL"}, "CONSUMPTION_REAL\r\nINVESTMENT_NOMINAL"},
        {{"FIRST_SERIES", "SECOND_SERIES", "THIRD_SERIES"}, "FIRST_SERIES,\r\nSECOND_SERIES, THIRD_SERIES"},
        // Over 60 characters: no title.
        {{"A_VERY_LONG_SERIES_NAME_X", "A_VERY_LONG_SERIES_NAME_Y", "A_VERY_LONG_SERIES_NAME_Z"}, ""},
    };
    // The three labels of the fourth case join to 41 characters, with the middle near 20. The
    // second label starts at 14 and the third at 29, so the break goes before the second, and the
    // comma stays on the first line. A title broken between just two labels has no comma.
    for (const auto& c : cases) EXPECT_EQ(JoinAxisTitle(c.labels), c.title);
}

TEST(CategoricalGraphTest, PieSlicesSumTheirCategories) {
    // A pie without a statistic shows sums: one slice per tension.
    Warpbreaks data;
    CategoricalGraphRequest request = Request({data.breaks.get()}, {data.tension.get()},
                                            kLayerPie, kStatisticRawData, Options({}, {Factor("TENSION")}));
    std::unique_ptr<Graph> graph(BuildCategoricalGraph(request));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    GraphLayer* layer = graph->GetLayer(0);
    ASSERT_NE(layer, nullptr);
    // Each slice is a series of its own holding one value, so the categories are counted as series
    // and read at index 0.
    ASSERT_EQ(layer->SeriesCount(), 3);
    // Rscript: tapply(breaks, tension, sum)
    const double sums[] = {655, 475, 390};
    for (int t = 0; t < 3; ++t) {
        // The sum is the category's mean times its 18 observations: about 36.389 * 18 = 655 for
        // tension 1.
        EXPECT_NEAR(layer->series[static_cast<size_t>(t)]->GetExactValue(0), sums[t], 1e-9);
        EXPECT_EQ(graph->GetElement(t)->name, "TENSION=" + std::to_string(t + 1));
    }
}

TEST(CategoricalGraphTest, NoObservationToClassify) {
    // A factor missing everywhere leaves nothing: an empty graph, no error.
    Warpbreaks data;
    // The WOOL factor excludes missing values, so this removes every row from the classification
    // although TENSION is still complete.
    for (int i = 0; i < 54; ++i) data.wool->SetValue(i, NA);
    std::unique_ptr<Graph> graph(
        BuildCategoricalGraph(data.MeansByWoolAcrossTension(Factor("TENSION"), Factor("WOOL"))));
    EXPECT_FALSE(ErrorPending()) << ErrorCode();
    // Having nothing to draw is not an error: the caller still receives a graph to own, unlike the
    // null returned when a limit is passed.
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->LayerCount(), 0);
    EXPECT_TRUE(Panels(graph.get()).empty());
}

TEST(CategoricalGraphTest, TotalCategoryAndIndependentScales) {
    Warpbreaks data;
    // TENSION asks for independent Y scales and WOOL for a total. Both keep kFactorExcludeNA,
    // because given flags replace the helper's default.
    std::unique_ptr<Graph> graph(BuildCategoricalGraph(data.MeansByWoolAcrossTension(
        Factor("TENSION", kFactorExcludeNA | kFactorIndependentY), Factor("WOOL", kFactorExcludeNA | kFactorTotal))));
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const std::vector<Graph*> panels = Panels(graph.get());
    ASSERT_EQ(panels.size(), 3u);
    // Rscript: tapply(breaks, tension, mean): the total over both wools.
    const double totals[] = {36.388888888888886, 26.388888888888889, 21.666666666666668};
    // The total is the third category, index 2, after the two wools. Both wools have 9 rows in a
    // panel, so it is the plain average of their means: (44.556 + 28.222) / 2 = 36.389 for tension
    // 1.
    for (int t = 0; t < 3; ++t) {
        GraphLayer* layer = panels[static_cast<size_t>(t)]->GetLayer(0);
        // A series entry keeps 16-bit codes of its range: a value inside it
        // comes back within a 1/61439 step of about 26.
        EXPECT_NEAR(layer->series[0]->GetValue(2), totals[t], 1e-3);
        EXPECT_EQ(static_cast<BarLayer*>(layer)->categoryLabels.back(), "WOOL=All");
        // With independent scales no common range is stored, so each panel finds its own.
        EXPECT_EQ(panels[static_cast<size_t>(t)]->GetAttributes()->axes[0].rangeMode, 0);
    }
}

TEST(CategoricalGraphTest, LimitsOnPanelsAndCategories) {
    // One row more than 1000, so that ID can supply 1001 different categories.
    TestPage page(1001);
    auto y = std::make_unique<series>("Y", 1, 1, kSeriesStored);
    auto id = std::make_unique<series>("ID", 1, 1, kSeriesStored);
    auto small = std::make_unique<series>("SMALL", 1, 1, kSeriesStored);
    for (int i = 0; i < 1001; ++i) {
        y->SetValue(i, i);
        id->SetValue(i, i);
        // Values 0 to 200 repeat, which makes 201 categories, one more than the panels allowed.
        small->SetValue(i, i % 201);
    }
    const struct {
        series* factor;
        bool across;
        int error;
    } cases[] = {{small.get(), true, kErrorTooManyGraphs}, {id.get(), false, kErrorTooManyGraphCategories}};
    // The same kind of factor meets a different limit by its place: across, its 201 categories
    // would be panels; within, its 1001 would be categories of one graph.
    for (const auto& c : cases) {
        CategoricalGraphRequest request;
        request.data = {y.get()};
        request.factors = {c.factor};
        request.type = kLayerBar;
        request.statistic = 0;
        // Bin type 3 means no binning, so each distinct value stays a category; grouping values
        // into bins would bring the counts under the limits.
        const ByFactor factor = Factor("F", kFactorExcludeNA, 3);
        request.options = c.across ? Options({factor}, {}) : Options({}, {factor});
        EXPECT_EQ(BuildCategoricalGraph(request), nullptr);
        EXPECT_EQ(ErrorCode(), c.error);
        // The error stays set until it is cleared, and would otherwise be seen by the next case
        // and by the check after the loop.
        ClearError();
    }
    // 200 panels are allowed.
    for (int i = 0; i < 1001; ++i) small->SetValue(i, i % 200);
    CategoricalGraphRequest request = Request({y.get()}, {small.get()},
                                            kLayerBar, 0, Options({Factor("F", kFactorExcludeNA, 3)}, {}));
    std::unique_ptr<Graph> graph(BuildCategoricalGraph(request));
    ASSERT_FALSE(ErrorPending());
    // Exactly 200 succeeds where 201 failed, which fixes the limit from both sides.
    EXPECT_EQ(Panels(graph.get()).size(), 200u);
}

}  // namespace
