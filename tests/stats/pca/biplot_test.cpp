// The component graphs as graph objects: panel counts of the "first",
// "pair" and "lt" arrangements, the order of the lower triangle's pairs,
// the loadings scale that fits the scores, the texts of labelled scores
// and of loadings lines (drawn on an image), the axis margins, end gaps
// and tick ranges, and the labels of a group's scores on a panel page.
#include "stats/pca/biplot.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "data/dates/date_calendar.h"
#include "data/groups/series_list.h"
#include "data/series/series.h"
#include "graph/axes/scale_objects.h"
#include "graph/graph.h"
#include "graph/graph_attributes.h"
#include "graph/graph_layer.h"
#include "graph/graph_object.h"
#include "platform/device_context.h"
#include "stats/pca/principal_components_spec.h"
#include "stats/pca/principal_components_view.h"
#include "support/fixed_metrics_text_engine.h"
#include "support/test_page.h"

namespace {

BiplotData Data(int components) {
    BiplotData data;
    data.scores.Allocate(5, components);
    data.loadings.Allocate(3, components);
    for (int c = 0; c < components; ++c) {
        for (int r = 0; r < 5; ++r) data.scores(r, c) = (r - 2) * (c + 1) * 0.5 + 0.1 * c;
        for (int v = 0; v < 3; ++v) data.loadings(v, c) = 0.2 * (v + 1) - 0.1 * c;
    }
    return data;
}

int Panels(const Graph& graph) {
    if (!graph.IsMultiple()) return 1;
    int count = 0;
    for (int c = 0; c < graph.GetChildCount(); ++c)
        if (const GraphObject* child = graph.GetChild(c)) count += child->GetKind() == kGraphKind;
    return count;
}

TEST(BiplotTest, PanelCountsOfTheArrangements) {
    const struct {
        int components, arrangement, panels;
        bool multiple;
    } cases[] = {
        {2, 6, 1, false}, {3, 6, 2, true}, {3, 7, 1, false}, {4, 7, 2, true}, {4, 9, 6, true}, {3, 9, 3, true},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.components) + " components, arrangement " + std::to_string(c.arrangement));
        std::unique_ptr<Graph> graph(BuildBiplot(Data(c.components), c.components, c.arrangement));
        ASSERT_TRUE(graph) << ErrorCode();
        EXPECT_EQ(graph->IsMultiple() != 0, c.multiple);
        EXPECT_EQ(Panels(*graph), c.panels);
    }
}

TEST(BiplotTest, LowerTrianglePairOrder) {
    const int expected[6][2] = {{0, 1}, {0, 2}, {1, 2}, {0, 3}, {1, 3}, {2, 3}};
    for (int i = 0; i < 6; ++i) {
        int p = -1, q = -1;
        BiplotPairAt(i, 9, &p, &q);
        EXPECT_EQ(p, expected[i][0]);
        EXPECT_EQ(q, expected[i][1]);
    }
}

// The longest loading vector reaches 1.05 times the radius of the scores'
// extent: scores in [-3, 3] x [-4, 4] (radius 5) and a longest loading
// vector of length 0.5 give 10.5; all loadings of length 0 give 1.05.
TEST(BiplotTest, LoadingsScaleFitsTheScores) {
    BiplotData data;
    data.loadings.Allocate(2, 2);
    data.loadings(0, 0) = 0.3;
    data.loadings(0, 1) = 0.4;
    data.loadings(1, 0) = 0.1;
    data.loadings(1, 1) = 0.0;
    EXPECT_NEAR(FitLoadingsScale(data, 0, 1, -3, 3, -4, 4), 10.5, 1e-12);
    for (int v = 0; v < 2; ++v) data.loadings(v, 0) = data.loadings(v, 1) = 0;
    EXPECT_NEAR(FitLoadingsScale(data, 0, 1, -3, 3, -4, 4), 1.05, 1e-12);
}

// Outliers of a pair: w_p s_p^2 + w_q s_q^2 above the chi-square(2)
// quantile of 0.9, qchisq(0.9, 2) = 4.6051701859880918 in R.
TEST(BiplotTest, ScoreOutliers) {
    RealMatrix scores;
    scores.Allocate(4, 2);
    const double values[4][2] = {{1, 1}, {2, 1.1}, {0.5, 2.5}, {3, 0}};
    for (int r = 0; r < 4; ++r)
        for (int c = 0; c < 2; ++c) scores(r, c) = values[r][c];
    // Distances 2, 5.21, 6.5 and 9 with unit weights; halved weights give
    // 1, 2.605, 3.25 and 4.5, none above the threshold.
    EXPECT_EQ(MarkScoreOutliers(scores, 0, 1, {1, 1}, 0.1), (std::vector<bool>{false, true, true, true}));
    EXPECT_EQ(MarkScoreOutliers(scores, 0, 1, {0.5, 0.5}, 0.1), (std::vector<bool>{false, false, false, false}));
}

TEST(BiplotTest, AspectAndMargins) {
    // x spans 8, y 2 in a 4:3 frame: c = 4 / (4/3) = 3, so y widens to 6.
    double xlo = -4, xhi = 4, ylo = -1, yhi = 1;
    EqualizeAspect(&xlo, &xhi, &ylo, &yhi, 4.0 / 3.0);
    EXPECT_DOUBLE_EQ(ylo, -3);
    EXPECT_DOUBLE_EQ(yhi, 3);
    EXPECT_DOUBLE_EQ(xlo, -4);
    const struct {
        double lo, hi, paddedLo, paddedHi;
    } cases[] = {
        {3, 3, 2.85, 3.15},     // a degenerate range
        {0, 0, -1, 1},
        {-2, 8, -2.08, 8.08},   // 0.008 of the span at each end
        {0.2, 0.999, 0.193608, 0.999},  // the top stays below 1
        {0.001, 5, 0.0, 5.039992},      // the bottom would cross 0
    };
    for (const auto& c : cases) {
        double lo = c.lo, hi = c.hi;
        PadAxisRange(&lo, &hi);
        EXPECT_NEAR(lo, c.paddedLo, 1e-12);
        EXPECT_NEAR(hi, c.paddedHi, 1e-12);
    }
}

// Tick steps by the rule written out: n the least with span x 10^n >= 4k;
// a = (ceil(hi 10^n) - floor(lo 10^n)) / k, n lowered while a > 12; then a
// multiplier of 10^-n: 5 or 4 above 5.5 by the slacks at the ends, 2 above
// 3, else 1, halved when a / multiplier < 1.35.
TEST(BiplotTest, NiceRangesEndOnTicks) {
    const struct {
        double lo, hi, capacity, niceLo, niceHi;
    } cases[] = {
        {-2.08, 8.08, 4, -3, 9},      // n 1 gives a = 25.5, n 0 a = 3: step 1
        {0.193608, 0.999, 3, 0.1, 1},  // a = 3 at n = 1: step 0.1
        {0, 37, 4, 0, 40},            // a = 9.25, equal slacks, a > 8: step 5
        {0, 6.1, 1, 0, 8},            // a = 7, slack 3.9 at 5 against 1.9 at 4: step 4
        {0, 4.5, 1, 0, 6},            // a = 5: step 2
        {0, 10, 1.6, 0, 10},          // a = 6.25 picks 5, 6.25 / 5 < 1.35 halves it to 2.5
    };
    for (const auto& c : cases) {
        double lo = c.lo, hi = c.hi;
        NiceRange(&lo, &hi, c.capacity);
        EXPECT_NEAR(lo, c.niceLo, 1e-12) << c.lo << " " << c.hi;
        EXPECT_NEAR(hi, c.niceHi, 1e-12) << c.lo << " " << c.hi;
    }
    double lo = 2, hi = 2;
    NiceRange(&lo, &hi, 4);
    EXPECT_EQ(lo, 2);
    EXPECT_EQ(hi, 2);
}

// The titles name the scaled side of a one-kind graph in brackets.
TEST(BiplotTest, Titles) {
    const struct {
        int kind, scaling;
        bool adjusted;
        double weight;
        const char* title;
    } cases[] = {
        {3, 0, true, 0, "Scores (Orthonormal Loadings)"},
        {2, 0, true, 0, "Orthonormal Loadings"},
        {2, 1, true, 1, "Loadings (Normalized Scores)"},
        {4, 1, false, 1, "Orthonormal Scores Biplot"},
        {3, 2, true, 0.5, "Symmetrically Weighted scores"},
        {4, 3, true, 0.25, "Biplot (Loading Weight=0.25)"},
    };
    for (const auto& c : cases) EXPECT_EQ(ComponentGraphTitle(c.kind, c.scaling, c.adjusted, c.weight), c.title);
}

// Five scored observations on two components; with unit weights the
// distances s1^2 + s2^2 are 0.5, 9, 2, 0.13 and 8, so rows 1 and 4 lie
// beyond qchisq(0.9, 2) = 4.6051701859880918 (R).
BiplotData LabelledScores(int choice) {
    BiplotData data;
    data.scores.Allocate(5, 2);
    const double values[5][2] = {{0.5, 0.5}, {3, 0}, {-1, 1}, {0.2, -0.3}, {-2, -2}};
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 2; ++c) data.scores(r, c) = values[r][c];
    data.labelChoice = choice;
    data.outlierProbability = 0.1;
    data.scoreWeights = {1, 1};
    data.observationLabels = {"AT", "BE", "CH", "DE", "ES"};
    data.observationRows = {0, 1, 2, 3, 4};
    data.identifierLabels = true;
    return data;
}

std::vector<std::string> Texts(const GraphLayer* layer) {
    return layer && layer->rangeLabels ? *layer->rangeLabels : std::vector<std::string>();
}

// The symbol of the element that draws a layer (its y series').
int DrawnSymbol(Graph& graph, const GraphLayer* layer) {
    return graph.GetAttributes()->GetElement(layer->firstSeriesIndex + 1, 1)->symbol;
}

TEST(BiplotTest, LabelledScoresCarryTheirObservationsTexts) {
    const std::vector<std::string> none;
    const struct {
        const char* what;
        int choice;
        std::vector<int> rows;
        bool identifiers;
        std::vector<std::string> labelled;  // texts of the first layer
        int layers;
    } cases[] = {
        {"outliers", 0, {0, 1, 2, 3, 4}, true, {"", "BE", "", "", "ES"}, 2},
        {"all", 1, {0, 1, 2, 3, 4}, true, {"AT", "BE", "CH", "DE", "ES"}, 1},
        {"symbols only", 2, {0, 1, 2, 3, 4}, true, none, 1},
        // Identifiers of a set spanning 251 observations or more give way
        // to observation numbers; dates and numbers stay at any span.
        {"all, wide", 1, {0, 10, 20, 30, 250}, true, {"1", "11", "21", "31", "251"}, 1},
        {"all, narrow", 1, {0, 10, 20, 30, 249}, true, {"AT", "BE", "CH", "DE", "ES"}, 1},
        {"outliers, wide dates", 0, {0, 10, 20, 30, 400}, false, {"", "BE", "", "", "ES"}, 2},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        BiplotData data = LabelledScores(c.choice);
        data.observationRows = c.rows;
        data.identifierLabels = c.identifiers;
        std::unique_ptr<Graph> panel(BuildBiplot(data, 2, 6));
        ASSERT_TRUE(panel) << ErrorCode();
        ASSERT_EQ(panel->LayerCount(), c.layers);
        EXPECT_EQ(Texts(panel->GetLayer(0)), c.labelled);
        EXPECT_EQ(DrawnSymbol(*panel, panel->GetLayer(0)), c.choice == 2 ? 0 : 13);
        if (c.layers == 2) {
            EXPECT_TRUE(Texts(panel->GetLayer(1)).empty());
            EXPECT_EQ(DrawnSymbol(*panel, panel->GetLayer(1)), 0);
        }
        // Both score layers in the first default element's colour.
        for (int l = 0; l < panel->LayerCount(); ++l)
            EXPECT_EQ(panel->GetAttributes()->GetElement(panel->GetLayer(l)->firstSeriesIndex + 1, 1)->color,
                      GlobalGraphDefaults().GetElement(0, 1)->color);
    }
}

TEST(BiplotTest, LoadingsAreLinesNamedAtTheirEnds) {
    BiplotData data;
    data.loadings.Allocate(2, 2);
    data.loadings(0, 0) = 0.6;
    data.loadings(0, 1) = 0.8;
    data.loadings(1, 0) = -0.8;
    data.loadings(1, 1) = 0.6;
    for (const bool named : {true, false}) {
        data.names = named ? std::vector<std::string>{"INCOME", "RATE"} : std::vector<std::string>();
        std::unique_ptr<Graph> panel(BuildBiplot(data, 2, 6));
        ASSERT_TRUE(panel) << ErrorCode();
        ASSERT_EQ(panel->LayerCount(), 1);
        const GraphLayer* lines = panel->GetLayer(0);
        const std::string first = named ? "INCOME" : "C1", second = named ? "RATE" : "C2";
        EXPECT_EQ(Texts(lines), (std::vector<std::string>{"", first, "", "", second, ""}));
        const GraphElementStyle* style = panel->GetAttributes()->GetElement(lines->firstSeriesIndex + 1, 1);
        EXPECT_EQ(style->linePattern & 0x80, 0) << "drawn as lines";
        EXPECT_EQ(style->symbol, 13);
    }
    // Beside scores the lines take the second default element's colour.
    BiplotData both = LabelledScores(2);
    both.loadings = data.loadings;
    std::unique_ptr<Graph> panel(BuildBiplot(both, 2, 6));
    ASSERT_TRUE(panel) << ErrorCode();
    ASSERT_EQ(panel->LayerCount(), 2);
    EXPECT_EQ(panel->GetAttributes()->GetElement(panel->GetLayer(1)->firstSeriesIndex + 1, 1)->color,
              GlobalGraphDefaults().GetElement(1, 1)->color);
}

// Drawn on an image, the outliers' identifiers stand beside their points
// and each variable's name at the end of its line, and the line runs from
// the origin.
TEST(BiplotTest, DrawnPanelShowsTheTexts) {
    BiplotData data = LabelledScores(0);
    data.loadings.Allocate(2, 2);
    data.loadings(0, 0) = 0.6;
    data.loadings(0, 1) = 0.8;
    data.loadings(1, 0) = -0.8;
    data.loadings(1, 1) = 0.6;
    data.names = {"INCOME", "RATE"};
    std::unique_ptr<Graph> panel(BuildBiplot(data, 2, 6));
    ASSERT_TRUE(panel) << ErrorCode();
    FixedMetricsTextEngine engine;
    panel->GetDevice()->AttachOwned(platform::DeviceContext::CreateImage(480, 400, 96));
    panel->GetDevice()->GetDC()->SetTextEngine(&engine);
    panel->Draw();
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::vector<std::string> drawn;
    for (const auto& text : engine.drawn) drawn.push_back(text.text);
    const auto shown = [&drawn](const char* text) { return std::count(drawn.begin(), drawn.end(), text); };
    EXPECT_EQ(shown("BE"), 1);
    EXPECT_EQ(shown("ES"), 1);
    EXPECT_EQ(shown("AT") + shown("CH") + shown("DE"), 0);
    EXPECT_EQ(shown("INCOME"), 1);
    EXPECT_EQ(shown("RATE"), 1);
    // Halfway along the first variable's line, in the lines' colour.
    GraphLayer* lines = panel->GetLayer(2);
    ASSERT_NE(lines, nullptr);
    const uint32_t colour = panel->GetAttributes()->GetElement(lines->firstSeriesIndex + 1, 1)->color;
    GrSeries& xs = *lines->series[0];
    GrSeries& ys = *lines->series[1];
    const AxisScaleState* x = GetAxisScale(panel.get(), 2);
    const AxisScaleState* y = GetAxisScale(panel.get(), 0);
    ASSERT_TRUE(x && y);
    const int mx = x->ValueToCoord(xs.GetExactValue(1) / 2), my = y->ValueToCoord(ys.GetExactValue(1) / 2);
    bool found = false;
    for (int dx = -2; dx <= 2; ++dx)
        for (int dy = -2; dy <= 2; ++dy) found = found || panel->GetDevice()->GetDC()->PixelAt(mx + dx, my + dy) == colour;
    EXPECT_TRUE(found) << "no line at (" << mx << ", " << my << ")";
}

// The panel limits of scores in [-10, 10] x [-1, 1] without centring in
// the 4 x 3 inch frame: the y range widens to 15 for equal units, 0.008
// margins give [-10.16, 10.16] and [-7.62, 7.62], steps of 2 give [-12, 12]
// and [-8, 8], and the final equal units widen y again. End gaps on the
// bottom axis add 0.05 / 4 of the 24 at each end; an indent of the
// horizontal direction drops the margins there ([-10, 10] stays), after
// which equal units widen x to 20 / (1.25 / (4/3)) = 21.333.
TEST(BiplotTest, MarginsEndGapsAndIndents) {
    BiplotData data;
    data.scores.Allocate(3, 2);
    const double values[3][2] = {{-10, -1}, {0, 0.5}, {10, 1}};
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 2; ++c) data.scores(r, c) = values[r][c];
    data.centre = false;
    GrAttributes& defaults = GlobalGraphDefaults();
    const uint8_t savedOption = defaults.axes[2].rangeOption, savedIndent = defaults.horizontalIndent;
    const int16_t savedWidth = defaults.frameWidth, savedHeight = defaults.frameHeight;
    defaults.frameWidth = 400;
    defaults.frameHeight = 300;
    const struct {
        const char* what;
        uint8_t option, indent;
        double lo, hi;
    } cases[] = {
        {"margins", 0, 0, -12, 12},
        {"end gaps", kAxisRangeEndGaps, 0, -12.3, 12.3},
        {"indent", 0, 2, -32.0 / 3, 32.0 / 3},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        defaults.axes[2].rangeOption = c.option;
        defaults.horizontalIndent = c.indent;
        std::unique_ptr<Graph> panel(BuildBiplot(data, 2, 6));
        ASSERT_TRUE(panel) << ErrorCode();
        const GraphAxisAttributes& bottom = panel->GetAttributes()->axes[2];
        EXPECT_EQ(bottom.rangeMode, 2);
        EXPECT_NEAR(bottom.lowerLimit, c.lo, 1e-12);
        EXPECT_NEAR(bottom.upperLimit, c.hi, 1e-12);
    }
    defaults.axes[2].rangeOption = savedOption;
    defaults.horizontalIndent = savedIndent;
    defaults.frameWidth = savedWidth;
    defaults.frameHeight = savedHeight;
}

// The scores of a group on a panel page are labelled by the page's
// identifiers (cross-section and year), the loadings by the members' names.
// X, Y and Z hold the eight values of R's x, y and z.
TEST(BiplotTest, GroupScoresOnAPanelPageCarryItsIdentifiers) {
    TestPage page(kFrequencyAnnual, "2001", 8, 2);
    const double columns[3][8] = {{1.2, 3.4, 2.2, 5.1, 4.4, 3.3, 6.0, 2.8},
                                  {2.0, 2.5, 1.9, 4.2, 4.0, 2.2, 5.5, 3.1},
                                  {0.5, 0.1, 0.9, 0.3, 0.8, 0.2, 0.4, 0.7}};
    series_list group(3);
    const char* names[3] = {"X", "Y", "Z"};
    for (int k = 0; k < 3; ++k) {
        auto* s = new series(names[k], 1, 1, kSeriesStored);
        for (int t = 0; t < 8; ++t) s->SetValue(t, columns[k][t]);
        page->AddObject(s);
        group.AddSeries(s, 0, false, -1, true, nullptr);
    }
    OptionList options;
    options.Add("out=biplot");
    options.Add("labels=all");
    std::unique_ptr<viewObject> view(ShowPrincipalComponents(group, kPrincipalComponentsGroupView, "", options));
    auto* panel = dynamic_cast<Graph*>(view.get());
    ASSERT_NE(panel, nullptr) << ErrorCode();
    ASSERT_EQ(panel->LayerCount(), 2);
    EXPECT_EQ(Texts(panel->GetLayer(0)),
              (std::vector<std::string>{"1 - 2001", "1 - 2002", "1 - 2003", "1 - 2004", "2 - 2001", "2 - 2002",
                                        "2 - 2003", "2 - 2004"}));
    EXPECT_EQ(Texts(panel->GetLayer(1)), (std::vector<std::string>{"", "X", "", "", "Y", "", "", "Z", ""}));
    // The axes' elements are named after the components with their shares,
    // prcomp(X, scale.=TRUE)$sdev^2 / 3 = 0.657014, 0.322804 (R), and kept
    // as named.
    const char* components[2] = {"Component 1 (65.7%)", "Component 2 (32.3%)"};
    for (int e = 0; e < 2; ++e) {
        const GraphElementStyle* style = panel->GetAttributes()->GetElement(e, 0);
        ASSERT_NE(style, nullptr);
        EXPECT_EQ(style->name, components[e]);
        EXPECT_NE(style->nameState, 0);
    }
}

}  // namespace
