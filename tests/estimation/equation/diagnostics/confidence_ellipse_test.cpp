// The confidence-ellipse view against car's ellipses, its arrangement of pairs, its options and errors.
#include "estimation/equation/diagnostics/confidence_ellipse.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <string>

#include "core/objects/option_list.h"
#include "graph/axes/scale_objects.h"
#include "graph/graph.h"
#include "graph/layers/overlay_layers.h"
#include "../regression_page_fixture.h"
#include "support/build_paths.h"


namespace {

// R 4.2 with car 3.1, on the fixture's data rebuilt from its formulas:
//   fit <- lm(y ~ x1 + x2 + x3); b <- coef(fit)[2:3]; V <- vcov(fit)[2:3, 2:3]
//   confidenceEllipse(fit, which.coef=c(2,3), levels=0.95, draw=FALSE, segments=8)
//   ellipse(b, V, radius=sqrt(qchisq(0.95, 2)), draw=FALSE, segments=8)
//   sqrt(2 * qf(0.95, 2, 196)), sqrt(qchisq(0.95, 2))
constexpr double kB[2] = {0.483333833756519, -0.308066630460281};
constexpr double kV[2][2] = {{1.15137902065906e-03, 5.17466014679881e-06}, {5.17466014679881e-06, 7.54842331526130e-04}};
constexpr double kRadiusF = 2.46657261580342, kRadiusChi = 2.44774683068082;
constexpr double kCarF[8][2] = {
    {0.567029517481202, -0.307690475683046}, {0.542515619274287, -0.259882465940901},
    {0.483333833756519, -0.240300086282592}, {0.424152048238751, -0.260414429128418},
    {0.399638150031836, -0.308442785237516}, {0.424152048238751, -0.356250794979661},
    {0.483333833756519, -0.375833174637969}, {0.542515619274287, -0.355718831792143},
};
constexpr double kCarChi[8][2] = {
    {0.566390721385196, -0.307693346634001}, {0.542063922223005, -0.260250225122910},
    {0.483333833756519, -0.240817305354521}, {0.424603745290032, -0.260778128172649},
    {0.400276946127842, -0.308439914286560}, {0.424603745290032, -0.355883035797652},
    {0.483333833756519, -0.375315955566040}, {0.542063922223005, -0.355355132747913},
};

class ConfidenceEllipseTest : public RegressionPageTest {
protected:
    static Graph* Ellipse(Equation& eq, const char* expressions, std::vector<const char*> items = {}) {
        OptionList options;
        for (const char* item : items) options.Add(item);
        return ShowConfidenceEllipse(eq, options, expressions);
    }
};

// Pixels apart along either axis (coordinates are truncated on both).
double Pixels(double dx, double dy) { return std::max(std::abs(dx), std::abs(dy)); }

// The largest distance in pixels between car's ellipse (radius r about b
// in the metric of V, C(2) across and C(3) up) and the points our layer
// draws, both mapped through the graph's axes; and car's points to ours.
double FarthestPixel(Graph* graph, const XYEllipseLayer& layer, double radius, const double (*car)[2]) {
    const AxisScaleState* across = GetAxisScale(graph, 2);
    const AxisScaleState* up = GetAxisScale(graph, 0);
    EXPECT_TRUE(across && up);
    if (!across || !up) return 1e9;
    const double det = kV[0][0] * kV[1][1] - kV[0][1] * kV[0][1];
    double farthest = 0;
    std::vector<std::pair<double, double>> ours;
    for (int k = 0; k < 360; ++k) {
        double vertical, horizontal;  // series 0 (C(3)) runs up the plot
        layer.PointAt(k * M_PI / 180, &vertical, &horizontal);
        ours.emplace_back(across->ValueToCoord(horizontal), up->ValueToCoord(vertical));
        // Along the ray from the centre to the point, where car's curve lies.
        const double dx = horizontal - kB[0], dy = vertical - kB[1];
        const double q = (kV[1][1] * dx * dx - 2 * kV[0][1] * dx * dy + kV[0][0] * dy * dy) / det;
        const double s = std::sqrt(q) / radius;
        const double cx = across->ValueToCoord(kB[0] + dx / s), cy = up->ValueToCoord(kB[1] + dy / s);
        farthest = std::max(farthest, Pixels(ours.back().first - cx, ours.back().second - cy));
    }
    for (int n = 0; n < 8; ++n) {
        const double px = across->ValueToCoord(car[n][0]), py = up->ValueToCoord(car[n][1]);
        double nearest = 1e9;
        for (const auto& point : ours) nearest = std::min(nearest, Pixels(point.first - px, point.second - py));
        farthest = std::max(farthest, nearest);
    }
    return farthest;
}

TEST_F(ConfidenceEllipseTest, TheEllipseLiesOnCarsCurve) {
    Equation eq;
    Estimate(eq, "Y C X1 X2 X3");
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const struct { std::vector<const char*> options; double radius; const double (*car)[2]; } cases[] = {
        {{}, kRadiusF, kCarF},
        {{"DIST=C"}, kRadiusChi, kCarChi},
    };
    for (const auto& c : cases) {
        std::unique_ptr<Graph> graph(Ellipse(eq, "C(2), C(3)", c.options));
        ASSERT_NE(graph, nullptr) << ErrorCode();
        EXPECT_FALSE(graph->IsMultiple());
        EXPECT_EQ(graph->GetElement(0)->name, "C(3)");
        EXPECT_EQ(graph->GetElement(1)->name, "C(2)");
        graph->GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(400, 400, 96));
        graph->Draw();
        ASSERT_EQ(graph->LayerCount(), 2);
        const auto* layer = dynamic_cast<const XYEllipseLayer*>(graph->GetLayer(1));
        ASSERT_NE(layer, nullptr);
        EXPECT_LE(FarthestPixel(graph.get(), *layer, c.radius, c.car), 1.0);
        // The interval lines are drawn: thin black dotted lines, which a
        // window shows in light grey, where the upper line of C(3) crosses
        // the middle of the plot.
        int lines = 0;
        for (int n = kFixedChildCount; n < graph->GetChildCount(); ++n)
            if (auto* line = dynamic_cast<DrawObj*>(graph->GetChild(n))) lines += line->drawable;
        EXPECT_EQ(lines, 4);
        const AxisScaleState* up = GetAxisScale(graph.get(), 0);
        const int row = up->ValueToCoord(kB[1] + 0.0541833851578630);
        int dark = 0;
        for (int column = graph->frameRect.left; column < graph->frameRect.right; ++column)
            for (int r = row - 1; r <= row + 1; ++r)
                if (graph->GetDevice()->GetDC()->PixelAt(column, r) == 0xC0C0C0) ++dark;
        EXPECT_GT(dark, (graph->frameRect.right - graph->frameRect.left) / 4) << row;
        if (c.radius == kRadiusF) {
            const std::filesystem::path dir = std::filesystem::path(BuildTreePath("pictures/equation"));
            std::filesystem::create_directories(dir);
            EXPECT_EQ(graph->WriteBitmapImage((dir / "ellipse_pair.png").c_str(), 6, 1, 0, 0, 96), 1);
        }
    }
}

TEST_F(ConfidenceEllipseTest, PairsLevelsAndIntervals) {
    Equation eq;
    Estimate(eq, "Y C X1 X2 X3");
    ASSERT_FALSE(ErrorPending());
    // Three expressions: three pairs in a lower triangle; all four
    // coefficients when none are given: six.
    std::unique_ptr<Graph> graph(Ellipse(eq, "c(1), c(2), c(3)-2*c(2)"));
    ASSERT_NE(graph, nullptr) << ErrorCode();
    EXPECT_TRUE(graph->IsMultiple());
    EXPECT_EQ(graph->CountLeafGraphs(), 3);
    const std::filesystem::path dir = std::filesystem::path(BuildTreePath("pictures/equation"));
    std::filesystem::create_directories(dir);
    EXPECT_EQ(graph->WriteBitmapImage((dir / "ellipse_triangle.png").c_str(), 6, 1, 0, 0, 96), 1);
    graph.reset(Ellipse(eq, ""));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->CountLeafGraphs(), 6);
    // 31 expressions use the first 30: 435 pairs.
    std::string many;
    for (int n = 0; n < 31; ++n) many += std::string(n ? "," : "") + "c(" + std::to_string(n % 4 + 1) + ")+" + std::to_string(n);
    graph.reset(Ellipse(eq, many.c_str()));
    ASSERT_NE(graph, nullptr) << ErrorCode();
    EXPECT_EQ(graph->CountLeafGraphs(), 30 * 29 / 2);
    // Levels 0.9 and 0.95 are drawn as 0.95, then 0.9; the intervals
    // (four lines) use 0.95 with t(196): car's 0.95 half-width of C(2) is
    // sqrt(V[1,1]) qt(0.975, 196) = 0.0669186493400163.
    graph.reset(Ellipse(eq, "C(2), C(3)", {"SIZE=0.9 0.95"}));
    ASSERT_NE(graph, nullptr);
    ASSERT_EQ(graph->LayerCount(), 3);
    const auto* outer = dynamic_cast<const XYEllipseLayer*>(graph->GetLayer(1));
    const auto* inner = dynamic_cast<const XYEllipseLayer*>(graph->GetLayer(2));
    ASSERT_TRUE(outer && inner);
    EXPECT_GT(outer->radius2, inner->radius2);
    std::vector<double> across;
    for (int n = kFixedChildCount; n < graph->GetChildCount(); ++n)
        if (auto* line = dynamic_cast<DrawObj*>(graph->GetChild(n)))
            if (line->axis == 2) across.push_back(line->firstPosition);
    ASSERT_EQ(across.size(), 2u);
    EXPECT_NEAR(across[1] - kB[0], 0.0669186493400163, 1e-9);
    // Shaded intervals are two bands; none, no objects.
    graph.reset(Ellipse(eq, "C(2), C(3)", {"IND=SHADE"}));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetChildCount(), kFixedChildCount + 2);
    EXPECT_EQ(dynamic_cast<DrawObj*>(graph->GetChild(kFixedChildCount))->isLine, 0);
    graph.reset(Ellipse(eq, "C(2), C(3)", {"I=NONE"}));
    ASSERT_NE(graph, nullptr);
    EXPECT_EQ(graph->GetChildCount(), kFixedChildCount);
    // Laid out, the pair graph titles its axes with the two expressions:
    // the second up the left side, the first along the bottom.
    graph->UpdateLayout();
    const auto title = [&](int entry) {
        auto* text = dynamic_cast<GrTextObject*>(graph->GetChild(entry));
        return text ? std::string(text->text.begin(), text->text.end()) : std::string("(none)");
    };
    EXPECT_EQ(title(kLeftAxisTitleEntry), "C(3)");
    EXPECT_EQ(title(kBottomAxisTitleEntry), "C(2)");
    // With the legend option off no title is made from the names.
    graph->SetOption(13, 0);
    graph->BuildAxisTitles();
    EXPECT_EQ(title(kLeftAxisTitleEntry), "(none)");
}

TEST_F(ConfidenceEllipseTest, Errors) {
    Equation unestimated;
    EXPECT_EQ(Ellipse(unestimated, "C(1), C(2)"), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorEstimatesNotValid);
    ClearError();
    Equation eq;
    Estimate(eq, "Y C X1 X2 X3");
    const struct { const char* expressions; std::vector<const char*> options; int code; } cases[] = {
        {"C(2), C(3)", {"SIZE=1"}, kErrorEllipseLevel},
        {"C(2), C(3)", {"LEVEL=0.9 0"}, kErrorEllipseLevel},
        {"C(2)", {}, kErrorEllipseTwoExpressions},
        {"C(2), C(3)", {"IND=BOX"}, kErrorUnrecognizedOptionFor},
        {"C(2), C(3)", {"DIST"}, kErrorUnrecognizedOptionFor},
        {"C(2), C(3)", {"COLOR=RED"}, kErrorUnrecognizedOptionFor},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ellipse(eq, c.expressions, c.options), nullptr) << c.expressions;
        EXPECT_EQ(ErrorCode(), c.code) << c.expressions;
        ClearError();
    }
    // The coefficient objects hold what they held before the view.
    EXPECT_FALSE(ErrorPending());
}

}  // namespace
