// The ARMA structure view of an estimated equation: its errors, the
// impulse response table's periods and responses (sigma psi_j against R's
// ARMAtoMA at the estimates), the graph forms and the matrices of SAVE.
#include <memory>
#include <sstream>
#include <string>

#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "estimation/equation/arma/arma_views.h"
#include "../equation_fixture.h"
#include "graph/gr_series.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"

namespace {

OptionList ViewOptions(std::initializer_list<const char*> items) {
    OptionList options;
    for (const char* item : items) options.items[options.count++] = item;
    return options;
}

class ArmaViewTest : public EquationTest {
protected:
    static void Estimate(Equation& eq, const char* spec, std::initializer_list<const char*> items) {
        const std::string specification(spec), sample("1 40");
        EquationOptions options;
        int i = 0;
        for (const char* item : items) options.items[i++] = item;
        eq.SetSpecAndEstimate(1, specification, &options, nullptr, &sample);
    }
    static std::string Text(Table& table) {
        std::unique_ptr<TextObject> text(table.ToText(-1, -1, -1, -1, 0));
        return text ? text->Text() : std::string();
    }
};

TEST_F(ArmaViewTest, Errors) {
    Equation plain, arma, unestimated;
    Estimate(plain, "Y C X", {});
    Estimate(arma, "Y C X AR(1)", {});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const struct {
        Equation* eq;
        std::initializer_list<const char*> options;
        int code;
    } cases[] = {
        {&plain, {"TYPE=ACF", "T"}, kErrorNoArmaTerms},
        {&arma, {"TYPE=ACF", "T", "HRZ=1"}, kErrorInsufficientObservations},
        {&arma, {"TYPE=FIT", "T"}, kErrorUnrecognizedOptionFor},
        {&unestimated, {"T"}, kErrorEstimatesNotValid},
        // Y is a series: no result matrix can take its name.
        {&arma, {"TYPE=ACF", "SAVE=Y"}, kErrorDifferentType},
        {&arma, {"TYPE=IMP", "T", "SAVE=Y"}, kErrorDifferentType},
    };
    for (const auto& c : cases) {
        ClearError();
        std::unique_ptr<viewObject> view(ShowArmaStructure(*c.eq, ViewOptions(c.options)));
        EXPECT_FALSE(view);
        EXPECT_EQ(ErrorCode(), c.code) << *c.options.begin();
    }
    ClearError();
}

// LS(Z) Y C X AR(1) MA(1) estimated tightly: with b the arima CSS
// estimates of arma_estimation_test.cpp (phi 0.726758038473919, theta
// -0.388010080244842) and s = sqrt(SSR/35) = 1.299268082,
// s * c(1, ARMAtoMA(phi, theta, 3)) = 1.299268082, 0.4401244101,
// 0.3198639529, 0.2324636990: a horizon of 3 has the 4 periods 1 to 4.
TEST_F(ArmaViewTest, ImpulseResponses) {
    Equation eq;
    Estimate(eq, "Y C X AR(1) MA(1)", {"Z", "C=1e-12"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    std::unique_ptr<viewObject> view(ShowArmaStructure(eq, ViewOptions({"TYPE=IMP", "T", "HRZ=3"})));
    auto* table = dynamic_cast<Table*>(view.get());
    ASSERT_TRUE(table) << ErrorCode();
    std::istringstream lines(Text(*table));
    std::string line;
    std::vector<std::pair<int, double>> rows;
    while (std::getline(lines, line)) {
        std::istringstream words(line);
        int period = 0;
        double response = 0;
        if (words >> period >> response) rows.emplace_back(period, response);
    }
    const double expected[] = {1.299268082, 0.4401244101, 0.3198639529, 0.2324636990};
    ASSERT_EQ(rows.size(), 4u);
    for (int j = 0; j < 4; ++j) {
        EXPECT_EQ(rows[static_cast<size_t>(j)].first, j + 1);
        EXPECT_NEAR(rows[static_cast<size_t>(j)].second, expected[j], 1e-6) << j;
    }
}

Matrix* Stored(const char* name) {
    return dynamic_cast<Matrix*>(ActivePageOf(GetCurrentWorkfile())->FindObject(name, 0, false));
}

std::vector<double> LeafValues(Graph* leaf, int column) {
    std::vector<double> values;
    GraphLayer* layer = leaf ? leaf->GetLayer(0) : nullptr;
    if (!layer || column >= layer->SeriesCount()) return values;
    GrSeries& s = *layer->series[static_cast<size_t>(column)];
    for (int32_t i = 0; i < leaf->GetObservationCount(); ++i) values.push_back(s.GetExactValue(i));
    return values;
}

// The graph forms hold the numbers of the tables, and SAVE stores them.
// Peers at phi = 0.726758038473919, theta = -0.388010080244842 (the arima
// CSS estimates), s = 1.299268082: the inverse AR root is phi and the
// inverse MA root -theta (1/polyroot(c(1, -phi)), 1/polyroot(c(1, theta)));
// the model correlogram ARMAacf(phi, theta, 4) and with pacf=TRUE (R
// 4.2.2); the impulse responses as above.
TEST_F(ArmaViewTest, GraphsAndSavedMatrices) {
    Equation eq;
    Estimate(eq, "Y C X AR(1) MA(1)", {"Z", "C=1e-12"});
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const double phi = 0.726758038473919, theta = -0.388010080244842;

    std::unique_ptr<viewObject> roots(ShowArmaStructure(eq, ViewOptions({"TYPE=ROOTS", "SAVE=RR"})));
    auto* rootsGraph = dynamic_cast<Graph*>(roots.get());
    ASSERT_TRUE(rootsGraph) << ErrorCode();
    // The circle's pair, then the AR and the MA pair (imaginary, real).
    ASSERT_EQ(rootsGraph->GetLayer(0)->SeriesCount(), 6);
    EXPECT_NEAR(LeafValues(rootsGraph, 3)[0], phi, 1e-6);
    EXPECT_NEAR(LeafValues(rootsGraph, 5)[0], -theta, 1e-6);
    EXPECT_EQ(LeafValues(rootsGraph, 4)[0], 0.0);
    EXPECT_TRUE(IsMissing(LeafValues(rootsGraph, 5)[1]));
    EXPECT_EQ(rootsGraph->GetElement(2)->name, "AR roots");
    EXPECT_EQ(rootsGraph->GetElement(4)->name, "MA roots");
    Matrix* ar = Stored("RR_AR");
    Matrix* ma = Stored("RR_MA");
    ASSERT_TRUE(ar && ma);
    ASSERT_EQ(ar->GetRowCount(), 3);
    ASSERT_EQ(ar->GetColumnCount(), 1);
    EXPECT_NEAR(*ar->ElementAt(0, 0), phi, 1e-6);
    EXPECT_EQ(*ar->ElementAt(0, 1), 0.0);
    EXPECT_NEAR(*ar->ElementAt(0, 2), phi, 1e-6);
    EXPECT_NEAR(*ma->ElementAt(0, 0), -theta, 1e-6);

    std::unique_ptr<viewObject> acf(ShowArmaStructure(eq, ViewOptions({"TYPE=ACF", "HRZ=4", "SAVE=CG"})));
    auto* acfGraph = dynamic_cast<Graph*>(acf.get());
    ASSERT_TRUE(acfGraph) << ErrorCode();
    ASSERT_EQ(acfGraph->CountLeafGraphs(), 2);
    const double model[] = {0.414653653425226, 0.301352875809362, 0.219010624911686, 0.159167732165764};
    const double partial[] = {0.4146536534252262, 0.1562868108539892, 0.0603807846034741, 0.0234132356453021};
    Graph* first = Graph::FirstLeafGraph(acfGraph);
    Graph* second = Graph::NextLeafGraph();
    const std::vector<double> spikes = LeafValues(first, 1), partialSpikes = LeafValues(second, 1);
    ASSERT_EQ(spikes.size(), 4u);
    ASSERT_EQ(partialSpikes.size(), 4u);
    Matrix* cg = Stored("CG");
    ASSERT_TRUE(cg);
    ASSERT_EQ(cg->GetRowCount(), 4);
    ASSERT_EQ(cg->GetColumnCount(), 5);
    for (int k = 1; k <= 4; ++k) {
        EXPECT_NEAR(spikes[static_cast<size_t>(k - 1)], model[k - 1], 1e-6) << k;
        EXPECT_NEAR(partialSpikes[static_cast<size_t>(k - 1)], partial[k - 1], 1e-6) << k;
        EXPECT_NEAR(*cg->ElementAt(k, 1), model[k - 1], 1e-6) << k;
        EXPECT_NEAR(*cg->ElementAt(k, 3), partial[k - 1], 1e-6) << k;
        EXPECT_EQ(*cg->ElementAt(k, 0), LeafValues(first, 0)[static_cast<size_t>(k - 1)]);
    }

    std::unique_ptr<viewObject> imp(ShowArmaStructure(eq, ViewOptions({"TYPE=IMP", "HRZ=3", "SAVE=IR"})));
    auto* impGraph = dynamic_cast<Graph*>(imp.get());
    ASSERT_TRUE(impGraph) << ErrorCode();
    ASSERT_EQ(impGraph->CountLeafGraphs(), 2);
    Graph* response = Graph::FirstLeafGraph(impGraph);
    const std::vector<double> value = LeafValues(response, 0), upper = LeafValues(response, 1),
                              lower = LeafValues(response, 2);
    Matrix* ir = Stored("IR");
    ASSERT_TRUE(ir);
    ASSERT_EQ(ir->GetColumnCount(), 4);
    const double expected[] = {1.299268082, 0.4401244101, 0.3198639529, 0.2324636990};
    ASSERT_EQ(value.size(), 4u);
    for (int j = 0; j < 4; ++j) {
        EXPECT_NEAR(value[static_cast<size_t>(j)], expected[j], 1e-6) << j;
        EXPECT_NEAR(*ir->ElementAt(j, 0), expected[j], 1e-6) << j;
        // The bands are two standard errors either side.
        EXPECT_NEAR(upper[static_cast<size_t>(j)] - value[static_cast<size_t>(j)], 2 * *ir->ElementAt(j, 1), 1e-12);
        EXPECT_NEAR(value[static_cast<size_t>(j)] - lower[static_cast<size_t>(j)], 2 * *ir->ElementAt(j, 1), 1e-12);
    }
    // A second save replaces the matrix with the new shape.
    std::unique_ptr<viewObject> again(ShowArmaStructure(eq, ViewOptions({"TYPE=IMP", "T", "HRZ=1", "SAVE=IR"})));
    ASSERT_TRUE(again) << ErrorCode();
    EXPECT_EQ(Stored("IR")->GetColumnCount(), 2);
}

}  // namespace
