// The forecast graph: its band's legend, the evaluation written on it, and a perfect fit without text.
#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "core/objects/option_list.h"
#include "data/samples/sample.h"
#include "graph/graph.h"
#include "../garch_data.h"
#include "../regression_page_fixture.h"
#include "support/build_paths.h"


namespace {

// Each test estimates an equation, then passes it to the forecast helper, which moves the page's
// sample to 181 200, runs the forecast procedure and casts the resulting view to a graph. The
// tests hold that graph in a unique_ptr and check its legend, text or child graphs. Estimation has
// to come first, because the forecast works from the equation's estimates and leaves the page on
// the forecast sample.
class ForecastGraphTest : public RegressionPageTest {
protected:
    Graph* Forecast(Equation& eq, const char* words, std::initializer_list<const char*> letters) {
        OptionList options;
        for (const char* letter : letters) options.Add(letter);
        int procedure = kEquationProcForecast;
        Page()->pageSample->SetFromText("181 200", 0, true);
        return dynamic_cast<Graph*>(eq.RunProc(&procedure, options, vstring(words)));
    }
    static GrTextObject* FreeText(Graph* graph) {
        // The search starts after the fixed children, so a text object among those is not mistaken
        // for the evaluation. The first match is returned, and null means no text was added.
        for (int n = kFixedChildCount; n < graph->GetChildCount(); ++n)
            if (auto* text = dynamic_cast<GrTextObject*>(graph->GetChild(n))) return text;
        return nullptr;
    }
};

TEST_F(ForecastGraphTest, TheBandIsListedAfterTheLineAndTheEvaluationIsWritten) {
    Equation eq;
    Estimate(eq, "Y C X1 X2 X3");
    ASSERT_FALSE(ErrorPending());
    std::unique_ptr<Graph> graph(Forecast(eq, "YF YSE", {"G", "E"}));
    ASSERT_NE(graph, nullptr) << ErrorCode();
    int hasLines = 0;
    const std::vector<LegendEntry> entries = CollectLegendEntries(graph.get(), &hasLines);
    // The band's two edges share one legend entry, so a line with its band gives two entries, not
    // three.
    ASSERT_EQ(entries.size(), 2u);
    EXPECT_EQ(entries[0].text, "YF");
    // The space after B1 ends the hex escape; a digit directly after it would be read as part of
    // the character code.
    EXPECT_EQ(entries[1].text, "\xB1 2 S.E.");
    GrTextObject* text = FreeText(graph.get());
    ASSERT_NE(text, nullptr);
    const std::vector<std::string> lines = text->Lines();
    ASSERT_GE(lines.size(), 8u);
    EXPECT_EQ(lines[0], "Forecast: YF");
    EXPECT_EQ(lines[1], "Actual: Y");
    bool shortened = false, rmse = false;
    for (const std::string& line : lines) {
        shortened = shortened || line.rfind("Mean Abs. Percent Error", 0) == 0;
        rmse = rmse || line.rfind("Root Mean Squared Error", 0) == 0;
    }
    EXPECT_TRUE(shortened);
    EXPECT_TRUE(rmse);
    EXPECT_GT(text->x, graph->GetSizeCentipoints());
    const std::filesystem::path dir = std::filesystem::path(BuildTreePath("pictures/equation"));
    std::filesystem::create_directories(dir);
    EXPECT_EQ(graph->WriteBitmapImage((dir / "forecast_band.png").c_str(), 6, 1, 0, 0, 96), 1);
}

TEST_F(ForecastGraphTest, APerfectFitDrawsNoText) {
    series* exact = new series("YX", 1, 1, kSeriesStored);
    Page()->AddObject(exact);
    // YX is an exact linear function of X1 (an X1 of 0.5 gives 3.5), so the regression on C and X1
    // leaves no error beyond rounding.
    for (int t = 0; t < kObservations; ++t) exact->SetValue(t, 2 + 3 * Series("X1")->Value(t));
    Equation eq;
    Estimate(eq, "YX C X1");
    ASSERT_FALSE(ErrorPending());
    std::unique_ptr<Graph> graph(Forecast(eq, "YXF", {"G", "E"}));
    ASSERT_NE(graph, nullptr) << ErrorCode();
    // E was requested, but a perfect forecast has no evaluation table to write, so the graph comes
    // back without text.
    EXPECT_EQ(FreeText(graph.get()), nullptr);
}

// An ARCH equation's graph has the variance forecast below the forecast.
TEST_F(ForecastGraphTest, AnArchForecastAddsTheVarianceGraph) {
    series* y = new series("YG", 1, 1, kSeriesStored);
    Page()->AddObject(y);
    for (int t = 0; t < kObservations; ++t) y->SetValue(t, kGarchData[t]);
    Equation eq;
    EquationOptions options;
    const char* items[] = {"1", "1", "BACKCAST=1", "C=1e-10"};
    for (int i = 0; i < 4; ++i) options.items[i] = items[i];
    const std::string specification("YG C"), sampleText("1 180");
    // The sample is passed explicitly and ends at 180, which keeps the forecast rows 181 to 200
    // out of the estimation.
    eq.SetSpecAndEstimate(38, specification, &options, nullptr, &sampleText);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<Graph> graph(Forecast(eq, "YGF YGSE", {"G", "E"}));
    ASSERT_NE(graph, nullptr) << ErrorCode();
    ASSERT_TRUE(graph->IsMultiple());
    ASSERT_EQ(graph->CountLeafGraphs(), 2);
    Graph* forecast = Graph::CastToGraph(graph->GetChild(0));
    Graph* variance = Graph::CastToGraph(graph->GetChild(1));
    ASSERT_TRUE(forecast && variance);
    EXPECT_EQ(variance->GetElement(0)->name, "Forecast of Variance");
    EXPECT_NE(FreeText(forecast), nullptr);
    // y grows downwards, so the larger value is the lower graph.
    EXPECT_GT(variance->y, forecast->y);
}

}  // namespace
