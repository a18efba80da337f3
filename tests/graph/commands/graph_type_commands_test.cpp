// The graphs of the other graph commands built from series: the type of each word, and box plots by quantile definition.
#include "graph/commands/graph_type_commands.h"

#include <gtest/gtest.h>

#include <memory>

#include "core/numbers/sorting.h"
#include "core/text/current_error.h"
#include "data/series/series.h"
#include "graph/graph.h"
#include "graph/layers/box_plot_layer.h"
#include "support/test_page.h"

namespace {

TEST(GraphTypeCommands, EachWordMakesItsLayerType) {
    struct Case {
        const char* word;
        // Zero means the word names no layer type here, as for LINE and SEASPLOT. The lower-case
        // "area" shows that case is ignored.
        uint32_t type;
    } cases[] = {{"BAR", kLayerBar},       {"area", kLayerArea},        {"BAND", kLayerBand},     {"HILO", kLayerHighLow},
                 {"ERRBAR", kLayerErrorBar}, {"XY", kLayerXY},          {"SCAT", 0x20001},        {"XYPAIR", kLayerXYPair},
                 {"XYBAR", kLayerXYBar},   {"PIE", kLayerPie},          {"BOXPLOT", kLayerBoxPlot}, {"XYAREA", kLayerXYArea},
                 {"LINE", 0},              {"SEASPLOT", 0}};
    for (const Case& c : cases) EXPECT_EQ(GraphTypeOfKeyword(vstring(c.word)), c.type) << c.word;
}

TEST(GraphTypeCommands, BoxPlotQuartilesFollowTheQuantileDefinition) {
    // warpbreaks$breaks at tension H; Rscript: quantile(x, c(.25, .5, .75), type = 9) gives 15, 20.5, 26.125
    // (Blom's definition), type = 5 gives 15, 20.5, 26 (Rankit).
    const double high[] = {36, 21, 24, 18, 10, 43, 28, 15, 26, 20, 21, 24, 17, 13, 15, 15, 16, 28};
    TestPage page(18);
    auto y = std::make_unique<series>("Y", 1, 1, kSeriesStored);
    for (int i = 0; i < 18; ++i) y->SetValue(i, high[i]);
    struct Case {
        int method;
        // Only the upper quartile separates the definitions. With 18 sorted values, Rankit reads
        // position 18 * 0.75 + 0.5 = 14, which is 26. Blom reads 18.25 * 0.75 + 0.375 = 14.0625, a
        // sixteenth of the way from 26 to 28, so 26.125.
        double q3;
    } cases[] = {{kQuantileRankit, 26}, {kQuantileBlom, 26.125}};
    for (const Case& c : cases) {
        std::unique_ptr<Graph> graph(MakeSeriesGraphOfType({y.get()}, kLayerBoxPlot, 0, c.method));
        ASSERT_FALSE(ErrorPending());
        // The dynamic cast gives null for a layer of another type, so the next check covers both a
        // missing layer and a wrong one.
        auto* layer = dynamic_cast<BoxPlotLayer*>(graph->GetLayer(0));
        ASSERT_NE(layer, nullptr);
        ASSERT_EQ(layer->BoxCount(), 1);
        // Box values are stored in quantised form, so the result is held only to within one step.
        // The step has to stay below 0.125, the distance between the two expected values, for the
        // cases to differ.
        EXPECT_NEAR(layer->Dequantise(layer->boxes[0].values[kBoxUpperQuartile]), c.q3, layer->step) << c.method;
        EXPECT_EQ(layer->boxLabels[0], "Y");
        ASSERT_NE(graph->GetAttributes()->creationOptions, nullptr);
        // The method is also kept with the graph's creation options, not just used up in computing
        // the boxes.
        EXPECT_EQ(graph->GetAttributes()->creationOptions->quantileMethod, c.method);
    }
}

}  // namespace
