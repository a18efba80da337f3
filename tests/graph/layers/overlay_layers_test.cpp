// Fitted lines and confidence ellipses over scatters: R's fits and ellipses on the 96-dpi image, and the pole of a reciprocal.
#include "graph/layers/overlay_layers.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <memory>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "type_drawing.h"

namespace {

using namespace type_drawing;

const std::vector<double> kX{1.2, 2.5, 3.1, 4.8, 5.0, 6.7, 7.3, 8.8, 9.1, 10.4};
const std::vector<double> kY{2.3, 3.9, 4.1, 6.8, 6.1, 8.9, 9.2, 11.5, 11.0, 13.6};

// A scatter of x and y with `overlay` added after it; the overlay draws in blue.
Graph* DrawWithOverlay(Graph* graph, const std::vector<double>& x, const std::vector<double>& y,
                       std::unique_ptr<GraphLayer> overlay) {
    std::vector<const double*> data{x.data(), y.data()};
    graph->AddDataLayers(0x20001, 0, data, static_cast<int32_t>(x.size()), nullptr);
    graph->InsertLayer(std::move(overlay), kLayerXY, 0, 32000);
    graph->PrepareLayers();
    PlainStyles(graph);
    graph->GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(384, 288, 96));
    graph->Draw();
    return graph;
}

// The same scatter with series 0 on the left axis and series 1 across the bottom.
void DrawSwapped(Graph* graph, std::unique_ptr<GraphLayer> overlay) {
    std::vector<const double*> data{kX.data(), kY.data()};
    GraphLayer* layer = graph->AddDataLayers(0x20001, 0, data, static_cast<int32_t>(kX.size()), nullptr);
    graph->InsertLayer(std::move(overlay), kLayerXY, 0, 32000);
    graph->PrepareLayers();
    PlainStyles(graph);
    layer->SetSeriesAxis(0, 0);
    layer->SetSeriesAxis(1, 2);
    graph->GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(384, 288, 96));
    graph->Draw();
}

TEST(XYLineLayer, AFittedLineMeetsRsFitAtTheEndsOfTheData) {
    // Rscript: coef(lm(y ~ x)) with the x and y above.
    const double b0 = 0.672471150113521, b1 = 1.19992000846969;
    Graph graph(nullptr);
    DrawWithOverlay(&graph, kX, kY, std::make_unique<XYLineLayer>(&graph, std::vector<double>{b0, b1}, 0, 0, 0, 0));
    const AxisScaleState* xs = GetAxisScale(&graph, 2);
    const AxisScaleState* ys = GetAxisScale(&graph, 0);
    ASSERT_TRUE(xs && ys);
    // The fit runs on across the plot; at the first and last x it is R's fitted value.
    for (double x : {1.2, 10.4}) {
        const int32_t column = xs->ValueToCoord(x);
        const int32_t expected = ys->ValueToCoord(b0 + b1 * x);
        const auto rows = RowExtent(&graph, column, kBlue);
        ASSERT_GE(rows.first, 0) << column;
        EXPECT_LE(std::abs((rows.first + rows.second) / 2 - expected), 1) << column;
    }
    // At the plot's ends the line stops where R's fit leaves the frame:
    // at its side, or where the fit reaches the frame's top or bottom
    // (x = (y - b0) / b1 for the y of that edge).
    const Rect& plot = graph.frameRect;
    const auto valueAt = [](const AxisScaleState* scale, double coord) { return (coord - scale->offset) / scale->slope; };
    const double xLeft = std::max(valueAt(xs, plot.left), (valueAt(ys, plot.bottom) - b0) / b1);
    const double xRight = std::min(valueAt(xs, plot.right), (valueAt(ys, plot.top) - b0) / b1);
    const auto columns = ColumnsWith(&graph, kBlue);
    ASSERT_FALSE(columns.empty());
    EXPECT_LE(std::abs(columns.front() - xs->ValueToCoord(xLeft)), 1);
    EXPECT_LE(std::abs(columns.back() - xs->ValueToCoord(xRight)), 1);
}

TEST(XYLineLayer, WithTheFirstSeriesUpThePlotTheFitRunsUpItToo) {
    // The same fit, with series 0 (the fit's x) on the left axis and
    // series 1 across the bottom: at the height of each end of the data
    // the line stands at R's fitted value along the bottom axis.
    // Rscript: coef(lm(y ~ x)) with the x and y above.
    const double b0 = 0.672471150113521, b1 = 1.19992000846969;
    Graph graph(nullptr);
    DrawSwapped(&graph, std::make_unique<XYLineLayer>(&graph, std::vector<double>{b0, b1}, 0, 0, 0, 0));
    ASSERT_EQ(graph.GetLayer(0)->FindRotatedSeries(), 1);
    const AxisScaleState* xs = GetAxisScale(&graph, 0);
    const AxisScaleState* ys = GetAxisScale(&graph, 2);
    ASSERT_TRUE(xs && ys);
    for (double x : {1.2, 10.4}) {
        const int32_t row = xs->ValueToCoord(x);
        const int32_t expected = ys->ValueToCoord(b0 + b1 * x);
        const auto columns = ColumnExtent(&graph, row, kBlue);
        ASSERT_GE(columns.first, 0) << row;
        EXPECT_LE(std::abs((columns.first + columns.second) / 2 - expected), 1) << row;
    }
}

TEST(XYLineLayer, AReciprocalCrossingZeroDrawsThePoleLine) {
    const std::vector<double> x{-2, -1, -0.5, 0.5, 1, 2}, y{-2, -1, -2, 2, 1, 0.5};
    Graph graph(nullptr);
    DrawWithOverlay(&graph, x, y, std::make_unique<XYLineLayer>(&graph, std::vector<double>{0, 1}, 2, 0, 0, 0));
    const int32_t zero = GetAxisScale(&graph, 2)->ValueToCoord(0);
    const Rect& plot = graph.frameRect;
    bool pole = false;
    for (int column = zero - 3; column <= zero + 3; ++column) {
        const auto rows = RowExtent(&graph, column, kBlue);
        if (rows.first >= 0 && rows.first <= plot.top + 1 && rows.second >= plot.bottom - 1) pole = true;
    }
    EXPECT_TRUE(pole);
}

TEST(XYLineLayer, TransformsOutsideTheirDomainAreMissing) {
    Graph graph(nullptr);
    XYLineLayer logarithmic(&graph, {1, 2}, 1, 0, 0, 0);
    EXPECT_TRUE(IsNA(logarithmic.Evaluate(0)));
    EXPECT_TRUE(IsNA(logarithmic.Evaluate(-1)));
    EXPECT_DOUBLE_EQ(logarithmic.Evaluate(std::exp(1.0)), 3);
    EXPECT_FALSE(ErrorPending());
    XYLineLayer reciprocal(&graph, {1, 0}, 0, 0, 2, 0);
    EXPECT_DOUBLE_EQ(reciprocal.Evaluate(5), 1);
    XYLineLayer zeroAtP(&graph, {0, 0}, 0, 0, 2, 0);
    EXPECT_TRUE(IsNA(zeroAtP.Evaluate(5)));
}

TEST(XYEllipseLayer, TheEllipseSpansWhatCarsEllipseSpans) {
    // Rscript: library(car); V <- matrix(c(2, 0.8, 0.8, 1), 2)
    // range of ellipse(c(1, 2), V, radius = sqrt(2 * qf(0.95, 2, 30)), draw = FALSE, segments = 3600),
    // and with radius = sqrt(qchisq(0.95, 2)) for df 0. With V = diag(1, 4)
    // the ellipse stands upright: centre +- sqrt(-2 log(0.05)) x (1, 2), the
    // chi-square quantile of 2 degrees of freedom in closed form.
    struct Case {
        double varX, covXY, varY, df;
        double xLow, xHigh, yLow, yHigh;
    } cases[] = {{2, 0.8, 1, 30, -2.641883854, 4.641883854, -0.5751997925, 4.575199793},
                 {2, 0.8, 1, 0, -2.461636765, 4.461636765, -0.4477459023, 4.447745902},
                 {1, 0, 4, 0, -1.447746831, 3.447746831, -2.895493661, 6.895493661}};
    const std::vector<double> x{0, 1, 2}, y{1, 2, 3};
    for (const Case& c : cases) {
        Graph graph(nullptr);
        DrawWithOverlay(&graph, x, y, std::make_unique<XYEllipseLayer>(&graph, 1, 2, c.varX, c.covXY, c.varY, 0.95, c.df, 1));
        const AxisScaleState* xs = GetAxisScale(&graph, 2);
        const AxisScaleState* ys = GetAxisScale(&graph, 0);
        ASSERT_TRUE(xs && ys);
        // The axes include the whole ellipse.
        EXPECT_LE(xs->low, c.xLow);
        EXPECT_GE(xs->high, c.xHigh);
        EXPECT_LE(ys->low, c.yLow);
        EXPECT_GE(ys->high, c.yHigh);
        const auto columns = ColumnsWith(&graph, kBlue);
        ASSERT_FALSE(columns.empty());
        EXPECT_LE(std::abs(columns.front() - xs->ValueToCoord(c.xLow)), 1) << c.df;
        EXPECT_LE(std::abs(columns.back() - xs->ValueToCoord(c.xHigh)), 1) << c.df;
        int top = 288, bottom = -1;
        for (int column : columns) {
            const auto rows = RowExtent(&graph, column, kBlue);
            top = std::min(top, rows.first);
            bottom = std::max(bottom, rows.second);
        }
        EXPECT_LE(std::abs(top - ys->ValueToCoord(c.yHigh)), 1) << c.df;
        EXPECT_LE(std::abs(bottom - ys->ValueToCoord(c.yLow)), 1) << c.df;
    }
}

TEST(XYAngleLineLayer, AnglesReduceIntoAHalfTurnAndAVerticalLineSpansThePlot) {
    Graph graph(nullptr);
    EXPECT_NEAR(XYAngleLineLayer(&graph, 0, 0, 7 * M_PI / 2).angle, M_PI / 2, 1e-12);
    EXPECT_NEAR(XYAngleLineLayer(&graph, 0, 0, -M_PI / 4).angle, 3 * M_PI / 4, 1e-12);
    DrawWithOverlay(&graph, kX, kY, std::make_unique<XYAngleLineLayer>(&graph, 5, 7, M_PI / 2));
    const int32_t at = GetAxisScale(&graph, 2)->ValueToCoord(5);
    const auto rows = RowExtent(&graph, at, kBlue);
    EXPECT_LE(rows.first, graph.frameRect.top + 1);
    EXPECT_GE(rows.second, graph.frameRect.bottom - 1);
    EXPECT_TRUE(ColumnsWith(&graph, kBlue).size() <= 2u);

    // With series 0 up the plot, the line of constant x = 5 runs across it.
    Graph swapped(nullptr);
    DrawSwapped(&swapped, std::make_unique<XYAngleLineLayer>(&swapped, 5, 7, M_PI / 2));
    const int32_t row = GetAxisScale(&swapped, 0)->ValueToCoord(5);
    const auto columns = ColumnExtent(&swapped, row, kBlue);
    EXPECT_LE(columns.first, swapped.frameRect.left + 1);
    EXPECT_GE(columns.second, swapped.frameRect.right - 1);
    EXPECT_EQ(ColumnExtent(&swapped, row - 3, kBlue).first, -1);
}

}  // namespace
