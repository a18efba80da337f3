// The joint residual tests of a VAR(2) with a constant on the macrodata
// growth rates (var_fixture.h), against statsmodels and numpy, and the
// edge cases of the diagnostics object on small fixtures.
//
// Peer: statsmodels 0.13.5 with numpy 1.24 (bench/multivariate_diagnostics_peer.py
// prints every number below):
//   x = 100 * diff(log(macrodata[['realgdp','realcons','realinv']]))
//   r = VAR(x).fit(2, trend='c'); u = r.resid - r.resid.mean(0); n = 200
//   C0 = u'u / n; C_h = u[:-h]' u[h:] / n ([lagged, current])
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "estimation/var/multivariate_diagnostics.h"
#include "estimation/var/residual_test_dialogs.h"
#include "estimation/var/var_text.h"
#include "graph/draw_object.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "graph/graph_object.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"
#include "denmark_page.h"
#include "var_fixture.h"

namespace {

// The lines of the texts and the positions of the lines of a graph, its
// own children only.
std::vector<std::string> GraphTexts(const Graph& graph) {
    std::vector<std::string> texts;
    for (int c = 0; c < graph.GetChildCount(); ++c)
        if (auto* text = dynamic_cast<GrTextObject*>(graph.GetChild(c))) {
            std::string joined;
            for (const std::string& line : text->Lines()) joined += (joined.empty() ? "" : "|") + line;
            texts.push_back(joined);
        }
    return texts;
}
std::vector<double> GraphLinePositions(const Graph& graph) {
    std::vector<double> positions;
    for (int c = 0; c < graph.GetChildCount(); ++c)
        if (auto* line = dynamic_cast<DrawObj*>(graph.GetChild(c))) positions.push_back(line->firstPosition);
    return positions;
}

class ResidualTestsTest : public VarTest {
protected:
    void SetUp() override {
        VarTest::SetUp();
        var = Estimated("1 2 y1 y2 y3 @ c");
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    static Matrix* SavedMatrix(const char* name) { return dynamic_cast<Matrix*>(Page()->FindObject(name, 0, false)); }
    static double Saved(const char* name, int row, int column) {
        Matrix* m = SavedMatrix(name);
        EXPECT_NE(m, nullptr) << name;
        return m ? *m->ElementAt(column, row) : NA;
    }
    static OptionList Options(std::initializer_list<const char*> words) {
        OptionList list;
        for (const char* word : words) list.Add(word);
        return list;
    }
    // The first row whose column 0 starts with the text; -1 when none does.
    static int FindRow(Table& table, const std::string& text) {
        for (int row = 0; row < 200; ++row) {
            vstring* cell = table.GetCellText(0, row, 0);
            if (cell && std::string(cell->c_str()).rfind(text, 0) == 0) return row;
        }
        return -1;
    }
    static std::string CellText(Table& table, int column, int row) {
        vstring* cell = table.GetCellText(column, row, 0);
        return cell ? cell->c_str() : "";
    }
    std::unique_ptr<VAR> var;
};

TEST_F(ResidualTestsTest, PortmanteauMatchesStatsmodelsWhiteness) {
    OptionList options = Options({"10", "name=q"});
    std::unique_ptr<Table> table(var->ShowPortmanteau(&options));
    ASSERT_NE(table, nullptr) << ErrorCode();
    // r.test_whiteness(h, adjusted=False|True).test_statistic
    const struct {
        int lag;
        double q, adjusted;
    } expected[] = {{3, 18.871351611385816, 19.139295672908162}, {10, 94.98409479454105, 97.98992096147683}};
    for (const auto& e : expected) {
        EXPECT_NEAR(Saved("Q", 0, e.lag - 1), e.q, 1e-10 * e.q) << e.lag;
        EXPECT_NEAR(Saved("Q", 1, e.lag - 1), e.adjusted, 1e-10 * e.adjusted) << e.lag;
    }
    EXPECT_STREQ(SavedMatrix("Q")->GetRemarkOrHistory(0).c_str(), "Created by .qstats(10)");
    // Lags up to P = 2 carry no probability; lag 3 has k^2 (3 - 2) = 9 df.
    const int first = FindRow(*table, "1");
    ASSERT_GE(first, 0);
    for (int c : {2, 4, 5}) EXPECT_EQ(CellText(*table, c, first + 1), "NA*") << c;
    EXPECT_EQ(CellText(*table, 5, first + 2), "9");
    EXPECT_EQ(CellText(*table, 5, first + 9), "72");
}

TEST_F(ResidualTestsTest, NormalityUnderEachOrthogonalisation) {
    // Cholesky: r.test_normality() = 27.28426294190549 (skewness
    // 10.404966248566614 + kurtosis 16.879296693338976).
    // Doornik-Hansen: the transform of the components E L^-1/2 E' D^-1/2 u
    // of the correlation matrix R = D^-1/2 C0 D^-1/2 = E L E', with
    //   beta = 3(n^2+27n-70)(n+1)(n+3)/((n-2)(n+5)(n+7)(n+9)),
    //   w2 = sqrt(2(beta-1))-1, delta = 1/sqrt(log(w2)/2),
    //   y = m3 sqrt((w2-1)(n+1)(n+3)/(12(n-2))), z1 = delta log(y+sqrt(y^2+1)),
    //   dk = (n-3)(n+1)(n^2+15n-4), a = (n-2)(n+5)(n+7)(n^2+27n-70)/(6dk),
    //   c = (n-7)(n+5)(n+7)(n^2+2n-5)/(6dk), kap = (n+5)(n+7)(n^3+37n^2+11n-313)/(12dk),
    //   al = a+c m3^2, chi = 2kap(m4-1-m3^2), z2 = 3 sqrt(al)((chi/(2al))^(1/3)-1+1/(9al)).
    // Urzua: components C0^-1/2 u; m3^2 (n+1)(n+3)/(6(n-2)) and
    //   (m4-3(n-1)/(n+1))^2 (n+1)^2(n+3)(n+5)/(24n(n-2)(n-3)) summed, and the
    //   joint n (sum m3^2/6 + sum (m4-3)^2/24 + co-moment sums) written out
    //   term by term in the peer script.
    const struct {
        const char* factor;
        double skewness, kurtosis, joint;
        const char* method;
    } cases[] = {
        {"chol", 10.404966248566614, 16.879296693338976, 27.28426294190549, "Cholesky (Lutkepohl)"},
        {"cor", 17.63642787425584, 52.30086709538782, 17.63642787425584 + 52.30086709538782,
         "Residual Correlation (Doornik-Hansen)"},
        {"cov", 23.283155892552532, 128.41275684147018, 228.12101181530545, "Residual Covariance (Urzua)"},
    };
    for (const auto& c : cases) {
        const std::string name = std::string("n") + c.factor;
        const std::string factor = std::string("factor=") + c.factor;
        const std::string save = "save=" + name;
        OptionList options = Options({factor.c_str(), save.c_str()});
        std::unique_ptr<Table> table(var->ShowNormality(&options));
        ASSERT_NE(table, nullptr) << c.factor << " " << ErrorCode();
        const std::string upper = UpperVarText(name);
        EXPECT_NEAR(Saved(upper.c_str(), 1, 3), c.skewness, 1e-10 * c.skewness) << c.factor;
        EXPECT_NEAR(Saved(upper.c_str(), 3, 3), c.kurtosis, 1e-10 * c.kurtosis) << c.factor;
        const int joint = FindRow(*table, "Orthogonalization: ");
        ASSERT_GE(joint, 0);
        EXPECT_EQ(CellText(*table, 0, joint), std::string("Orthogonalization: ") + c.method);
        if (std::string(c.factor) == "cov") {
            EXPECT_NEAR(Saved(upper.c_str(), 0, 3), c.joint, 1e-10 * c.joint);
        } else {
            EXPECT_TRUE(IsNA(Saved(upper.c_str(), 0, 3))) << c.factor;
            EXPECT_TRUE(IsNA(Saved(upper.c_str(), 2, 3))) << c.factor;
        }
    }
    // The Cholesky components' moments: L^-1 u with C0 = L L'.
    EXPECT_NEAR(Saved("NCHOL", 0, 0), 0.36526095173338213, 1e-12);
    EXPECT_NEAR(Saved("NCHOL", 2, 2), 3.748792658586029, 1e-12);
    // The Doornik-Hansen kurtosis of component 2 alone.
    EXPECT_NEAR(Saved("NCOR", 3, 1), 6.5765057518835635, 1e-10);
}

TEST_F(ResidualTestsTest, StructuralChoiceWithoutEstimatesFallsBackToCholesky) {
    OptionList options = Options({"factor=svar", "save=ns"});
    std::unique_ptr<Table> table(var->ShowNormality(&options));
    ASSERT_NE(table, nullptr) << ErrorCode();
    EXPECT_EQ(var->normalityFactor, 0);
    EXPECT_EQ(CellText(*table, 0, FindRow(*table, "Orthogonalization: ")), "Orthogonalization: Cholesky (Lutkepohl)");
    EXPECT_STREQ(SavedMatrix("NS")->GetRemarkOrHistory(0).c_str(), "Created by .jbera(factor=chol)");
}

TEST_F(ResidualTestsTest, LmTestsMatchTheAuxiliaryRegressions) {
    // numpy: X = [y1(-1) y1(-2) y2(-1) y2(-2) y3(-1) y3(-2) 1] (m = 7);
    // lagged = u shifted j rows down with zeros on top; e = residuals of u
    // on [X lagged]; (n - m - k - 0.5) log(det(cov(u)) / det(cov(e))), both
    // covariances with divisor n.
    OptionList options = Options({"5", "save=lm"});
    std::unique_ptr<Table> table(var->ShowLmSerialCorrelation(&options));
    ASSERT_NE(table, nullptr) << ErrorCode();
    const struct {
        int lag;
        double statistic;
    } expected[] = {{1, 15.84543311970135}, {2, 18.047062715409396}, {5, 11.218837554724788}};
    for (const auto& e : expected) EXPECT_NEAR(Saved("LM", 0, e.lag - 1), e.statistic, 1e-10 * e.statistic) << e.lag;
    EXPECT_GE(FindRow(*table, "Probs from chi-square with 9 df."), 0);
}

TEST_F(ResidualTestsTest, WhiteRegressionsWithAndWithoutCrossTerms) {
    // numpy: the six products u_i u_j (squares, then (2,1), (3,1), (3,2)),
    // demeaned; regressors the levels and squares of X (and X_i X_j, i > j),
    // demeaned, the constant's columns and the duplicated levels dropped;
    // R^2 of least squares and T N (1 - tr(Sy^-1 E'E/T)/N).
    const struct {
        int code;
        const char* option;
        int kept;
        double joint, r2First, r2Last;
    } cases[] = {{24, nullptr, 12, 116.06215415089873, 0.1404631903279544, 0.12294270218609193},
                 {24, "cross", 27, 266.43173651244575, 0.27289270474898075, 0.231881996016444},
                 {26, nullptr, 27, 266.43173651244575, 0.27289270474898075, 0.231881996016444}};
    int index = 0;
    for (const auto& c : cases) {
        const std::string name = "W" + std::to_string(index++);
        const std::string save = "save=" + name;
        OptionList options = c.option ? Options({c.option, save.c_str()}) : Options({save.c_str()});
        int code = c.code;
        std::unique_ptr<viewObject> view(var->RunProc(&code, options, vstring("")));
        ASSERT_NE(view, nullptr) << ErrorCode();
        EXPECT_NEAR(Saved(name.c_str(), 0, 6), c.joint, 1e-9 * c.joint) << name;
        EXPECT_EQ(Saved(name.c_str(), 2, 6), c.kept) << name;
        EXPECT_EQ(Saved(name.c_str(), 1, 6), 6 * c.kept) << name;
        EXPECT_NEAR(Saved(name.c_str(), 0, 0), c.r2First, 1e-10) << name;
        EXPECT_NEAR(Saved(name.c_str(), 0, 5), c.r2Last, 1e-10) << name;
    }
}

TEST_F(ResidualTestsTest, CrossCorrelationsInBothOrders) {
    // C_1[d, c] / sqrt(C0[d, d] C0[c, c]): y1 lagged with y3 current
    // 0.017811330110281978, y3 lagged with y1 current -0.019967891816522632.
    OptionList byLag = Options({"2", "bylag", "save=cl"});
    std::unique_ptr<Table> table(dynamic_cast<Table*>(var->ShowResidualCorrelogram(&byLag)));
    ASSERT_NE(table, nullptr) << ErrorCode();
    // Row = current series, column lag h k + lagged series d.
    EXPECT_NEAR(Saved("CL", 2, 3 + 0), 0.017811330110281978, 1e-12);
    EXPECT_NEAR(Saved("CL", 0, 3 + 2), -0.019967891816522632, 1e-12);
    EXPECT_NEAR(Saved("CL", 1, 1), 1.0, 1e-14);
    OptionList byVariable = Options({"2", "byvar", "save=cv"});
    table.reset(dynamic_cast<Table*>(var->ShowResidualCorrelogram(&byVariable)));
    ASSERT_NE(table, nullptr) << ErrorCode();
    // Column d (h + 1) + h.
    EXPECT_NEAR(Saved("CV", 2, 0 * 3 + 1), 0.017811330110281978, 1e-12);
    EXPECT_NEAR(Saved("CV", 0, 2 * 3 + 1), -0.019967891816522632, 1e-12);
    EXPECT_NEAR(Saved("CV", 0, 0), 1.0, 1e-14);
    EXPECT_STREQ(SavedMatrix("CV")->GetRemarkOrHistory(0).c_str(), "Created by .correl(2,V)");
    EXPECT_GE(FindRow(*table, "Asymptotic standard error (lag>0): 0.0707106781"), 0);
}

TEST_F(ResidualTestsTest, CorrelogramGraphHoldsASpikeGraphPerPair) {
    // The graph display of CORREL: row o + i k of the k^2 x L matrix is the
    // correlation of y_o(t) with y_i(t - h), the values of
    // CrossCorrelationsInBothOrders.
    OptionList options = Options({"3", "g", "save=cg"});
    std::unique_ptr<viewObject> view(var->ShowResidualCorrelogram(&options));
    auto* graph = dynamic_cast<Graph*>(view.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    ASSERT_TRUE(graph->IsMultiple());
    EXPECT_EQ(graph->CountLeafGraphs(), 9);
    EXPECT_EQ(GraphTexts(*graph), std::vector<std::string>{"Autocorrelations with 2 Std.Err. Bounds"});
    // The graph saves nothing.
    EXPECT_EQ(SavedMatrix("CG"), nullptr);
    std::vector<Graph*> leaves;
    for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph()) leaves.push_back(leaf);
    ASSERT_EQ(leaves.size(), 9u);
    const struct {
        int leaf;
        const char* label;
        double lagOne;
    } cases[] = {{6, "Cor(y3,y1(-i))", 0.017811330110281978}, {2, "Cor(y1,y3(-i))", -0.019967891816522632}};
    for (const auto& c : cases) {
        Graph& leaf = *leaves[static_cast<size_t>(c.leaf)];
        EXPECT_EQ(GraphTexts(leaf), std::vector<std::string>{c.label});
        ASSERT_EQ(leaf.LayerCount(), 1);
        EXPECT_TRUE(leaf.GetLayer(0)->IsTypeExact(kLayerSpike, 0));
        EXPECT_EQ(leaf.GetObservationCount(), 3);
        EXPECT_NEAR(leaf.GetLayer(0)->series[0]->GetExactValue(0), c.lagOne, 1e-12) << c.label;
        // The zero line and the bounds +-2/sqrt(200).
        const std::vector<double> lines = GraphLinePositions(leaf);
        ASSERT_EQ(lines.size(), 3u);
        EXPECT_EQ(lines[0], 0.0);
        EXPECT_NEAR(lines[1], 0.1414213562373095, 1e-15);
        EXPECT_NEAR(lines[2], -0.1414213562373095, 1e-15);
    }
    // The lag count may not reach the observation count.
    OptionList tooMany = Options({"200", "g"});
    EXPECT_EQ(var->ShowResidualCorrelogram(&tooMany), nullptr);
    EXPECT_EQ(ErrorCode(), 29);
    ClearError();
}

TEST_F(ResidualTestsTest, ViewRefusals) {
    // The portmanteau lag must exceed P = 2 and stay below T = 200; a name
    // in use is refused before anything is computed.
    const struct {
        int code;
        const char* lag;
        const char* option;
        int error;
    } refusals[] = {{18, "2", nullptr, 1110}, {18, "1", nullptr, 1110}, {18, "200", nullptr, 1110},
                    {21, "200", nullptr, 29},  {18, "6", "name=y1", 8},   {19, nullptr, "save=y2", 8}};
    for (const auto& c : refusals) {
        OptionList options;
        if (c.lag) options.Add(c.lag);
        if (c.option) options.Add(c.option);
        int code = c.code;
        EXPECT_EQ(var->RunProc(&code, options, vstring("")), nullptr);
        EXPECT_EQ(ErrorCode(), c.error) << c.code << " " << (c.lag ? c.lag : "");
        ClearError();
    }
    VAR unestimated;
    OptionList none;
    EXPECT_EQ(unestimated.ShowPortmanteau(&none), nullptr);
    EXPECT_EQ(ErrorCode(), 635);
    ClearError();
}

// Residual series over a range, series-major.
std::vector<double> Residuals(std::initializer_list<std::initializer_list<double>> series) {
    std::vector<double> values;
    for (const auto& s : series) values.insert(values.end(), s.begin(), s.end());
    return values;
}

TEST(MultivariateDiagnosticsTest, EdgeCases) {
    ClearError();
    // One series: every orthogonalisation divides by the standard deviation,
    // and the Urzua joint statistic is n (m3^2/6 + (m4 - 3)^2/24).
    {
        multivariateDiagnostics one(1, 6, Residuals({{1.0, -2.0, 0.5, 3.0, -1.5, 4.0}}), {});
        VarMatrix urzua, cholesky;
        ASSERT_TRUE(one.SquareRootNormalityTest(&urzua, true));
        ASSERT_TRUE(one.FactorNormalityTest(&cholesky, nullptr));
        const double m3 = urzua(0, 0), m4 = urzua(2, 0);
        EXPECT_NEAR(urzua(0, 1), 6 * (m3 * m3 / 6 + (m4 - 3) * (m4 - 3) / 24), 1e-12);
        EXPECT_NEAR(cholesky(0, 0), m3, 1e-12);
        EXPECT_NEAR(cholesky(2, 0), m4, 1e-12);
        // numpy: u = x - mean(x); (u**3).mean() / (u**2).mean()**1.5
        EXPECT_NEAR(m3, 0.10466816318387623, 1e-12);
        VarMatrix white;
        std::string names;
        std::vector<double> constant(6, 1.0);
        std::vector<double> trend = {1, 2, 3, 4, 5, 6};
        constant.insert(constant.end(), trend.begin(), trend.end());
        ASSERT_TRUE(one.WhiteTest(constant, 2, &white, &names, false));
        EXPECT_EQ(names, "res1*res1");
        // The constant's level and square are dropped; the trend's stay.
        EXPECT_EQ(white(2, 1), 2);
    }
    // A lag at or beyond the sample length leaves C_h at zero.
    {
        multivariateDiagnostics two(2, 3, Residuals({{1, 2, 6}, {0, 1, -1}}), {});
        std::vector<double> c;
        ASSERT_TRUE(two.LagCovariance(&c, 3, false));
        for (double value : c) EXPECT_EQ(value, 0.0);
        ASSERT_TRUE(two.LagCovariance(&c, 2, false));
        // u1 = (-2, -1, 3), u2 = (0, 1, -1): C_2[0, 1] = u1(0) u2(2) / 3.
        EXPECT_NEAR(c[1], 2.0 / 3, 1e-15);
    }
    // A gap: observation 2 is outside the sample, so C_1 pairs only (0, 1)
    // and (3, 4), and the LM regressor of observation 3 at lag 1 is 0.
    {
        std::vector<char> sample = {1, 1, 0, 1, 1, 1, 1, 1};
        multivariateDiagnostics gap(1, 8, Residuals({{1, -1, 99, 2, -2, 1, 0, -1}}), sample);
        EXPECT_EQ(gap.ObservationCount(), 7);
        std::vector<double> c;
        ASSERT_TRUE(gap.LagCovariance(&c, 1, false));
        // mean 0; sum over (0,1), (3,4), (4,5), (5,6), (6,7) of u(t-1) u(t).
        EXPECT_NEAR(c[0], (1 * -1 + 2 * -2 + -2 * 1 + 1 * 0 + 0 * -1) / 7.0, 1e-15);
        // With the constant alone as regressor the LM statistic at lag 1
        // is that of u on [1, u(-1) with 0 after the gap]: numpy
        // u = [1,-1,2,-2,1,0,-1]; l = [0,1,0,2,-2,1,0]; e = resid of u on
        // [1, l]; (7 - 1 - 1 - 0.5) log(var(u) / var(e))
        std::vector<double> ones(8, 1.0);
        VarMatrix lm;
        ASSERT_TRUE(gap.SerialCorrelationLMTest(ones, 1, 1, &lm));
        EXPECT_NEAR(lm(0, 0), 2.553923268324772, 1e-10);
    }
    // No observation with every residual present.
    {
        multivariateDiagnostics none(2, 2, Residuals({{1, NA}, {NA, 2}}), {});
        EXPECT_EQ(ErrorCode(), 29);
        ClearError();
    }
}

TEST(MultivariateDiagnosticsTest, CorrelogramGraphOfOneSeriesAndItsAxis) {
    // One series gives a single graph whose text holds the title, a line
    // break and the label; the value axis takes in -b .. b, b = 2/sqrt(n),
    // or the largest correlation when a spike leaves the bands.
    ClearError();
    std::vector<double> noise(100), trend(100);
    uint32_t state = 12345;
    for (int t = 0; t < 100; ++t) {
        state = state * 1664525u + 1013904223u;
        noise[static_cast<size_t>(t)] = static_cast<double>(state >> 8) / 16777216.0 - 0.5;
        trend[static_cast<size_t>(t)] = t;
    }
    const struct {
        const std::vector<double>* values;
        bool inside;
    } cases[] = {{&noise, true}, {&trend, false}};
    for (const auto& c : cases) {
        multivariateDiagnostics one(1, 100, *c.values, {});
        VarMatrix correlogram;
        ASSERT_TRUE(one.CorrelogramMatrix(&correlogram, 2, true));
        const double largest = std::max(std::fabs(correlogram(0, 0)), std::fabs(correlogram(0, 1)));
        ASSERT_EQ(largest < 0.2, c.inside) << largest;
        std::unique_ptr<Graph> graph(one.CorrelogramGraph(correlogram, "res"));
        ASSERT_NE(graph, nullptr);
        EXPECT_FALSE(graph->IsMultiple());
        EXPECT_EQ(GraphTexts(*graph), std::vector<std::string>{"Autocorrelations with 2 Std.Err. Bounds|Cor(res,res(-i))"});
        const GraphAxisAttributes& axis = graph->GetAttributes()->axes[0];
        EXPECT_EQ(axis.rangeMode, 3);
        ASSERT_NE(axis.range, nullptr);
        const double half = c.inside ? static_cast<float>(0.2) : largest;
        EXPECT_EQ(axis.range->values[0], -half);
        EXPECT_EQ(axis.range->values[1], half);
    }
    // A matrix that is not k^2 x L of these residuals gives no graph.
    multivariateDiagnostics two(2, 3, Residuals({{1, 2, 6}, {0, 1, -1}}), {});
    VarMatrix wrong;
    wrong.Reset(2, 2);
    EXPECT_EQ(two.CorrelogramGraph(wrong, "a b"), nullptr);
}

TEST(MultivariateDiagnosticsTest, CorrelationStandardiserGivesIdentityCovariance) {
    // The components R^-1/2 D^-1/2 u of a non-diagonal S have covariance I,
    // and the normality test's components are the same vectors.
    ClearError();
    const std::vector<double> s = {4.0, 1.2, -0.6, 1.2, 2.0, 0.3, -0.6, 0.3, 1.0};
    std::vector<double> w;
    ASSERT_TRUE(CorrelationStandardiser(s, 3, &w));
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            double value = 0.0;
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b) value += w[i * 3 + a] * s[a * 3 + b] * w[j * 3 + b];
            EXPECT_NEAR(value, i == j ? 1.0 : 0.0, 1e-13) << i << j;
        }
    std::vector<double> p;
    ASSERT_TRUE(SymmetricMatrixPower(s, 3, -0.5, &p));
    std::vector<double> notPositive = {1.0, 2.0, 2.0, 1.0};
    EXPECT_FALSE(SymmetricMatrixPower(notPositive, 2, -0.5, &p));
    EXPECT_EQ(ErrorCode(), 15);
    ClearError();
}

TEST(ResidualDialogRecordTest, InitialisationTable) {
    const struct {
        int display, type;
        bool withType;
        int graph, byLag, byVariable, ordinary, cholesky, correlation, covariance;
    } cases[] = {{0, 0, true, 0, 1, 0, 0, 1, 0, 0}, {1, 1, true, 0, 0, 1, 0, 0, 0, 1},
                 {2, 2, true, 1, 0, 0, 0, 0, 1, 0}, {7, 9, true, 1, 0, 0, 1, 0, 0, 0},
                 {-1, 0, false, 1, 0, 0, 0, 0, 0, 0}};
    for (const auto& c : cases) {
        CorrelogramDialogRecord record;
        InitCorrelogramDialogRecord(record, c.display, 123456, c.withType, c.type);
        EXPECT_EQ(record.graph, c.graph);
        EXPECT_EQ(record.byLag, c.byLag);
        EXPECT_EQ(record.byVariable, c.byVariable);
        EXPECT_EQ(record.ordinary, c.ordinary);
        EXPECT_EQ(record.cholesky, c.cholesky);
        EXPECT_EQ(record.sqrtCorrelation, c.correlation);
        EXPECT_EQ(record.sqrtCovariance, c.covariance);
        // At most five characters of the lag text are kept.
        EXPECT_STREQ(record.lags, "12345");
    }
}

// The portmanteau test of a VEC of the Danish money demand data with one
// cointegrating relation and the constant outside it, against statsmodels
// 0.13.5 (x the four columns of denmark_data.h):
//   r = VECM(x, k_ar_diff=d, coint_rank=1, deterministic='co').fit()
//   r.test_whiteness(8, adjusted=False|True): statistic and df
// statsmodels' df, k^2 (h - d) - k r, is the table's df when the levels
// form's lag count d + 1 stands for the VAR's lag count.
class VecPortmanteauTest : public DenmarkPageTest {};

TEST_F(VecPortmanteauTest, StatisticsAndDegreesOfFreedomMatchStatsmodels) {
    const struct {
        const char* specification;
        double q, adjusted;
        const char* firstDf;  // df of lag P + 1
        const char* lastDf;   // df of lag 8
    } cases[] = {{"1 1 LRM LRY IBO IDE", 108.7116143106688, 120.55588141830393, "12", "108"},
                 {"1 2 LRM LRY IBO IDE", 108.45633131574985, 121.31810694155486, "12", "92"}};
    int index = 0;
    for (const auto& c : cases) {
        VAR vec;
        OptionList none;
        vec.EstimateByProc(1, c.specification, &none);
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
        const std::string name = "VQ" + std::to_string(index++);
        OptionList options;
        options.Add("8");
        options.Add(("name=" + name).c_str());
        std::unique_ptr<Table> table(vec.ShowPortmanteau(&options));
        ASSERT_NE(table, nullptr) << ErrorCode();
        auto* saved = dynamic_cast<Matrix*>(Page()->FindObject(name.c_str(), 0, false));
        ASSERT_NE(saved, nullptr);
        EXPECT_NEAR(*saved->ElementAt(7, 0), c.q, 1e-9 * c.q) << c.specification;
        EXPECT_NEAR(*saved->ElementAt(7, 1), c.adjusted, 1e-9 * c.adjusted) << c.specification;
        // The rows up to the largest lag P carry "NA*"; the heading row is
        // the one above lag 1.
        int first = -1;
        for (int row = 0; row < 60 && first < 0; ++row) {
            vstring* cell = table->GetCellText(0, row, 0);
            if (cell && std::string(cell->c_str()) == "1") first = row;
        }
        ASSERT_GE(first, 0);
        const int largest = vec.LagList().back();
        auto df = [&](int lag) {
            vstring* cell = table->GetCellText(5, first + lag - 1, 0);
            return std::string(cell ? cell->c_str() : "");
        };
        EXPECT_EQ(df(largest), "NA*") << c.specification;
        EXPECT_EQ(df(largest + 1), c.firstDf) << c.specification;
        EXPECT_EQ(df(8), c.lastDf) << c.specification;
        vstring* title = table->GetCellText(0, 0, 0);
        ASSERT_NE(title, nullptr);
        EXPECT_EQ(std::string(title->c_str()).rfind("VEC ", 0), 0u);
    }
}

}  // namespace
