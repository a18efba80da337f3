// The residual series and joint residual tests of a system: a VAR(2) of
// the macrodata growth rates written out as a system and estimated by LS
// (its residuals are the VAR's, and S = u'u / T), against statsmodels and
// numpy; MAKERESIDS names and samples; standardised residuals; and the
// conditional covariances of an ARCH system against its own likelihood
// contributions.
//
// Peer: statsmodels 0.13.5 / numpy 1.24 (bench/multivariate_diagnostics_peer.py):
//   x = 100 * diff(log(macrodata[['realgdp','realcons','realinv']]))
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/objects/program_objects_access.h"
#include "data/series/series.h"
#include "estimation/system/system.h"
#include "estimation/system/system_from_var.h"
#include "estimation/system/system_residual_options.h"
#include "estimation/system/system_residual_work.h"
#include "estimation/var/var_fixture.h"
#include "graph/draw_object.h"
#include "graph/graph.h"
#include "graph/graph_layer.h"
#include "graph/graph_object.h"
#include "matrix/objects/matrix_objects.h"
#include "output/table/table.h"
#include "support/scoped_hook.h"

namespace {

class SystemResidualTest : public VarTest {
protected:
    // The VAR(2) with a constant of the first `count` series as an LS system.
    std::unique_ptr<System> VarSystem(const char* series) {
        std::unique_ptr<VAR> var = Estimated((std::string("1 2 ") + series + " @ c").c_str());
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        auto system = std::make_unique<System>(1, nullptr);
        system->SetText(BuildSystemTextFromVar(*var, true).c_str());
        OptionList none;
        EXPECT_TRUE(system->EstimateByProc(kSystemLS, &none)) << ErrorCode();
        return system;
    }
    static OptionList Options(std::initializer_list<const char*> words) {
        OptionList list;
        for (const char* word : words) list.Add(word);
        return list;
    }
    static Matrix* SavedMatrix(const char* name) { return dynamic_cast<Matrix*>(Page()->FindObject(name, 0, false)); }
    static double Saved(const char* name, int row, int column) {
        Matrix* m = SavedMatrix(name);
        EXPECT_NE(m, nullptr) << name;
        return m ? *m->ElementAt(column, row) : NA;
    }
    static std::string Cell(Table& table, int column, int row) {
        vstring* cell = table.GetCellText(column, row, 0);
        return cell ? cell->c_str() : "";
    }
    static int FindRow(Table& table, const std::string& text) {
        for (int row = 0; row < 200; ++row)
            if (Cell(table, 0, row).rfind(text, 0) == 0) return row;
        return -1;
    }
};

TEST_F(SystemResidualTest, PortmanteauWithTheSystemLagOrder) {
    std::unique_ptr<System> system = VarSystem("y1 y2");
    OptionList options = Options({"12", "lag=2", "save=q"});
    std::unique_ptr<Table> table(system->ShowPortmanteauTest(&options));
    ASSERT_NE(table, nullptr) << ErrorCode();
    // VAR(x[:, :2]).fit(2, trend='c').test_whiteness(12, adjusted=False|True)
    EXPECT_NEAR(Saved("Q", 0, 11), 43.05162342305185, 1e-9);
    EXPECT_NEAR(Saved("Q", 1, 11), 44.393430209224846, 1e-9);
    EXPECT_STREQ(SavedMatrix("Q")->GetRemarkOrHistory(0).c_str(), "Created by .qstats(12)");
    const int first = FindRow(*table, "1");
    ASSERT_GE(first, 0);
    const struct {
        int lag;
        const char* df;
    } rows[] = {{1, "NA*"}, {2, "NA*"}, {3, "4"}, {12, "40"}};
    for (const auto& r : rows) EXPECT_EQ(Cell(*table, 5, first + r.lag - 1), r.df) << r.lag;
    EXPECT_EQ(Cell(*table, 2, first), "NA*");
    // p < h < N is required.
    for (const char* lag : {"12", "13"}) {
        OptionList refused = Options({"12", (std::string("lag=") + lag).c_str()});
        EXPECT_EQ(system->ShowPortmanteauTest(&refused), nullptr);
        EXPECT_EQ(ErrorCode(), 1110) << lag;
        ClearError();
    }
    // h must stay below the 200 observations of the sample, not the 400
    // that the two equations hold together: lag 200 has no pair.
    for (const char* lag : {"200", "399"}) {
        OptionList tooMany = Options({lag});
        EXPECT_EQ(system->ShowPortmanteauTest(&tooMany), nullptr) << lag;
        EXPECT_EQ(ErrorCode(), 1110) << lag;
        ClearError();
    }
    OptionList longest = Options({"199"});
    std::unique_ptr<Table> last(system->ShowPortmanteauTest(&longest));
    EXPECT_NE(last, nullptr) << ErrorCode();
    ClearError();
}

TEST_F(SystemResidualTest, CorrelogramGraphDrawsAtLeastTwoLags) {
    std::unique_ptr<System> system = VarSystem("y1 y2");
    // A number option never asks; the graph display draws two lags at
    // least, one spike graph per pair of residuals.
    OptionList options = Options({"1", "g"});
    std::unique_ptr<viewObject> view(system->ShowResidualCorrelogram(&options));
    auto* graph = dynamic_cast<Graph*>(view.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    EXPECT_EQ(graph->CountLeafGraphs(), 4);
    for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph())
        EXPECT_EQ(leaf->GetObservationCount(), 2);
}

TEST_F(SystemResidualTest, ResidualGraphHasAGraphPerEquationWithItsStandardError) {
    std::unique_ptr<System> system = VarSystem("y1 y2");
    OptionList none;
    system->MakeResiduals("ra rb", none);
    ASSERT_EQ(ErrorCode(), 0);
    std::unique_ptr<viewObject> view(system->MakeResidualGraph());
    auto* graph = dynamic_cast<Graph*>(view.get());
    ASSERT_NE(graph, nullptr) << ErrorCode();
    const std::vector<std::string> names = {"RA", "RB"};
    int e = 0;
    for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph(), ++e) {
        ASSERT_LT(e, 2);
        std::vector<double> lines;
        for (int c = 0; c < leaf->GetChildCount(); ++c)
            if (auto* line = dynamic_cast<DrawObj*>(leaf->GetChild(c))) lines.push_back(line->firstPosition);
        const double se = system->results.Stat(e, kStatSe);
        EXPECT_EQ(lines, (std::vector<double>{0.0, se, -se})) << e;
        // The graph starts at the first estimation row, 2.
        auto* made = dynamic_cast<series*>(Page()->FindObject(names[static_cast<size_t>(e)].c_str(), 0, false));
        ASSERT_NE(made, nullptr);
        EXPECT_NEAR(leaf->GetLayer(0)->series[0]->GetExactValue(0), made->Value(2), 1e-12) << e;
        EXPECT_EQ(leaf->GetObservationCount(), kMacroRows - 2);
    }
    EXPECT_EQ(e, 2);
}

TEST_F(SystemResidualTest, NormalityDegreesOfFreedomAndValues) {
    std::unique_ptr<System> system = VarSystem("y1 y2 y3");
    // With S = u'u / T the components are the VAR view's: Cholesky
    // r.test_normality() 27.28426294190549; Doornik-Hansen 17.636427874 +
    // 52.300867095; Urzua joint 228.12101181530545 (the formulas in
    // multivariate_diagnostics_test.cpp).
    const struct {
        const char* factor;
        const char* df;
        double joint;
        const char* label;
    } cases[] = {{"chol", "6", 27.28426294190549, "Created by jbera(factor=chol)"},
                 {"cor", "6", 17.63642787425584 + 52.30086709538782, "Created by jbera(factor=cor)"},
                 {"cov", "25", 228.12101181530545, "Created by jbera(factor=cov)"}};
    for (const auto& c : cases) {
        const std::string name = std::string("J") + c.factor;
        OptionList options = Options({(std::string("f=") + c.factor).c_str(), ("save=" + name).c_str()});
        std::unique_ptr<Table> table(system->ShowNormalityTest(&options));
        ASSERT_NE(table, nullptr) << ErrorCode();
        const int joint = FindRow(*table, "Component") ;
        ASSERT_GE(joint, 0);
        // The third block's joint row: the last "Joint" of the table.
        int last = -1;
        for (int row = 0; row < 120; ++row)
            if (Cell(*table, 0, row) == "Joint") last = row;
        ASSERT_GE(last, 0);
        EXPECT_EQ(Cell(*table, 2, last), c.df) << c.factor;
        const std::string upper = name == "Jchol" ? "JCHOL" : name == "Jcor" ? "JCOR" : "JCOV";
        const double saved = std::string(c.factor) == "cov" ? Saved(upper.c_str(), 0, 3)
                                                            : Saved(upper.c_str(), 1, 3) + Saved(upper.c_str(), 3, 3);
        EXPECT_NEAR(saved, c.joint, 1e-9 * c.joint) << c.factor;
        EXPECT_STREQ(SavedMatrix(upper.c_str())->GetRemarkOrHistory(0).c_str(), c.label);
    }
}

TEST_F(SystemResidualTest, MakeResidsNamesKindsAndSamples) {
    std::unique_ptr<System> system = VarSystem("y1 y2 y3");
    // Two names for three equations: the third takes the next free RESID name.
    OptionList ordinary;
    system->MakeResiduals("ra rb", ordinary);
    ASSERT_EQ(ErrorCode(), 0);
    for (const char* name : {"RA", "RB", "RESID01"})
        EXPECT_NE(dynamic_cast<series*>(Page()->FindObject(name, 0, false)), nullptr) << name;
    auto* ra = dynamic_cast<series*>(Page()->FindObject("RA", 0, false));
    EXPECT_TRUE(IsNA(ra->Value(1)));  // before the sample (3 .. 202 counted from 1)
    // Cholesky-standardised: L^-1 u with S = L L' (numpy: solve(cholesky(S), u.T)).
    OptionList cholesky = Options({"chol"});
    system->MakeResiduals("za zb zc", cholesky);
    ASSERT_EQ(ErrorCode(), 0);
    const double first[] = {-0.9480328276147024, -0.8033641002616639, 1.458741205341283};
    const double last[] = {0.9370792517097607, 0.39853792726420284, 1.3537086845317168};
    const char* names[] = {"ZA", "ZB", "ZC"};
    for (int i = 0; i < 3; ++i) {
        auto* z = dynamic_cast<series*>(Page()->FindObject(names[i], 0, false));
        ASSERT_NE(z, nullptr);
        EXPECT_NEAR(z->Value(2), first[i], 1e-10) << i;
        EXPECT_NEAR(z->Value(kMacroRows - 1), last[i], 1e-10) << i;
    }
    // Correlation kind: the standardised residuals have covariance I (S is
    // their own u'u / T).
    OptionList correlation = Options({"cor"});
    system->MakeResiduals("ka kb kc", correlation);
    ASSERT_EQ(ErrorCode(), 0);
    const char* standardised[] = {"KA", "KB", "KC"};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j <= i; ++j) {
            auto* a = dynamic_cast<series*>(Page()->FindObject(standardised[i], 0, false));
            auto* b = dynamic_cast<series*>(Page()->FindObject(standardised[j], 0, false));
            double sum = 0.0;
            for (int t = 2; t < kMacroRows; ++t) sum += a->Value(t) * b->Value(t);
            EXPECT_NEAR(sum / (kMacroRows - 2), i == j ? 1.0 : 0.0, 1e-12) << i << j;
        }
}

TEST_F(SystemResidualTest, ShorterEquationSamplesAndSingularCovariance) {
    // Equation 2 needs four lags: its residuals start later than equation 1's.
    auto system = std::make_unique<System>(1, nullptr);
    system->AppendLineChars("y1 = c(1) + c(2)*y1(-1)");
    system->AppendLineChars("y2 = c(3) + c(4)*y2(-4)");
    OptionList none;
    ASSERT_TRUE(system->EstimateByProc(kSystemLS, &none)) << ErrorCode();
    system->MakeResiduals("e1 e2", none);
    ASSERT_EQ(ErrorCode(), 0);
    auto* e1 = dynamic_cast<series*>(Page()->FindObject("E1", 0, false));
    auto* e2 = dynamic_cast<series*>(Page()->FindObject("E2", 0, false));
    ASSERT_NE(e1, nullptr);
    ASSERT_NE(e2, nullptr);
    EXPECT_FALSE(IsNA(e1->Value(1)));
    EXPECT_TRUE(IsNA(e2->Value(1)));
    EXPECT_FALSE(IsNA(e2->Value(4)));
    // Two identical equations have a singular residual covariance: the
    // standardised residuals refuse it with error 15, not an internal error.
    auto twins = std::make_unique<System>(1, nullptr);
    twins->AppendLineChars("y1 = c(1) + c(2)*y2");
    twins->AppendLineChars("y1 = c(3) + c(4)*y2");
    ASSERT_TRUE(twins->EstimateByProc(kSystemLS, &none)) << ErrorCode();
    for (const char* kind : {"chol", "cor", "cov"}) {
        OptionList options = Options({kind});
        EXPECT_EQ(twins->MakeResiduals("t1 t2", options), nullptr);
        EXPECT_EQ(ErrorCode(), 15) << kind;
        ClearError();
    }
}

TEST(SystemResidualWorkTest, AConditionalCovarianceWithoutAFactorGivesNa) {
    // Three positions of two residuals: a diagonal H(t), one that is not
    // positive definite, and a missing residual. Every kind divides the
    // first by the standard deviations, makes the second NA and leaves the
    // third as it was.
    ClearError();
    System system(1, nullptr);
    for (int kind : {1, 2, 3}) {
        SystemResidualWork work(system);
        work.M = 2;
        work.T = 3;
        work.residuals = {1.0, 2.0, 5.0, 3.0, -1.0, NA};
        work.covariances = {4.0, 0.0, 9.0, 1.0, 2.0, 1.0, 1.0, 0.0, 1.0};
        ASSERT_TRUE(work.Standardise(kind)) << kind << " " << ErrorCode();
        EXPECT_FALSE(ErrorPending());
        EXPECT_NEAR(work.residuals[0], 0.5, 1e-15) << kind;
        EXPECT_NEAR(work.residuals[3], 1.0, 1e-15) << kind;
        EXPECT_TRUE(IsNA(work.residuals[1])) << kind;
        EXPECT_TRUE(IsNA(work.residuals[4])) << kind;
        EXPECT_EQ(work.residuals[2], 5.0) << kind;
        EXPECT_TRUE(IsNA(work.residuals[5])) << kind;
    }
}

TEST(MakeOptionRecordsTest, ParsingTable) {
    ClearError();
    const struct {
        std::vector<const char*> words;
        int ordinary, cholesky, correlation, covariance;
        const char* base;
        const char* firstLag;
        const char* secondLag;
    } resid[] = {{{"NAME=x", "SAVE=y"}, 1, 0, 0, 0, "Y", "", ""},
                 {{"cor", "chol"}, 0, 1, 0, 0, "RESID", "", ""},
                 {{"s", "o"}, 1, 0, 0, 0, "RESID", "", ""},
                 {{"-12", "lag=3", "bn=abc"}, 1, 0, 0, 0, "ABC", "-12", "3"}};
    for (const auto& c : resid) {
        MakeResidOptions record;
        OptionList options;
        for (const char* word : c.words) options.Add(word);
        record.ParseOptions(options, true);
        EXPECT_EQ(record.ordinary, c.ordinary);
        EXPECT_EQ(record.cholesky, c.cholesky);
        EXPECT_EQ(record.correlation, c.correlation);
        EXPECT_EQ(record.covariance, c.covariance);
        EXPECT_STREQ(record.baseName, c.base);
        EXPECT_STREQ(record.firstLag, c.firstLag);
        EXPECT_STREQ(record.secondLag, c.secondLag);
    }
    // Without standardised kinds the words are passed over.
    MakeResidOptions plain;
    OptionList cov;
    cov.Add("cov");
    plain.ParseOptions(cov, false);
    EXPECT_EQ(plain.ordinary, 1);
    // A lag text that is no number reads as 0.
    std::snprintf(plain.firstLag, sizeof plain.firstLag, "abc");
    int first = -1, second = -1;
    plain.GetLagNumbers(&first, &second);
    EXPECT_EQ(first, 0);

    const struct {
        std::vector<const char*> words;
        int error, statistic, matrixPart;
    } garch[] = {{{"mat", "var"}, 1429, 0, 2}, {{"mat", "sd"}, 1429, 1, 2},
                 {{"mat", "cor"}, 0, 2, 1}, {{"var"}, 0, 0, 2}, {{"list", "cov", "pre"}, 0, 0, 0}};
    for (const auto& c : garch) {
        MakeGarchOptions record;
        OptionList options;
        for (const char* word : c.words) options.Add(word);
        record.ParseOptions(options);
        EXPECT_EQ(ErrorCode(), c.error) << c.words[0] << " " << c.words.back();
        EXPECT_EQ(record.statistic, c.statistic);
        EXPECT_EQ(record.matrixPart, c.matrixPart);
        ClearError();
    }
    // One equation offers the diagonal only.
    MakeGarchOptions single;
    single.SetFromDialog("3 202", 1, "Y1", "S");
    EXPECT_EQ(single.matrixPart, 2);
    EXPECT_STREQ(single.dateText, "3");
    single.SetTargetFromText("s.makegarch @ y2 y1");
    EXPECT_EQ(single.variablesText, " y2 y1");
}

TEST_F(VarTest, MakeGarchOfTenEquationsNamesTwoDigits) {
    // Ten series of pseudo-normal noise, each its own equation.
    uint32_t state = 2718281u;
    auto uniform = [&] {
        state = state * 1664525u + 1013904223u;
        return static_cast<double>(state >> 8) / 16777216.0;
    };
    auto system = std::make_unique<System>(1, nullptr);
    for (int e = 1; e <= 10; ++e) {
        const std::string name = "Z" + std::to_string(e);
        auto* made = new series(name.c_str(), 1, 1, kSeriesStored);
        for (int t = 0; t < kMacroRows; ++t) {
            double sum = -6.0;
            for (int u = 0; u < 12; ++u) sum += uniform();
            made->SetValue(t, sum);
        }
        Page()->AddObject(made);
        system->AppendLineChars((name + " = c(" + std::to_string(e) + ")").c_str());
    }
    system->StoreUnderName("STEN", true, true, nullptr);
    System* owned = system.release();  // the page owns it
    OptionList none;
    const std::string text = "@DIAGVECH C(RANK1) ARCH(1,SCALAR) GARCH(1,SCALAR)";
    ASSERT_TRUE(owned->EstimateByProc(kSystemARCH, &none, &text)) << ErrorCode();
    TheMakeGarchOptions().ClearSystemName();
    OptionList options;
    options.Add("name=v");
    options.Add("var");
    owned->MakeConditionalVarianceView("", &options, 1);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    for (const char* name : {"V01", "V09", "V10"}) EXPECT_NE(Page()->FindObject(name, 0, false), nullptr) << name;
    for (const char* name : {"V1", "V010", "V01_02", "V11"}) EXPECT_EQ(Page()->FindObject(name, 0, false), nullptr) << name;
    // With five or more equations the matrix table says at every
    // observation how much is left, and clears the status line at the end.
    static std::vector<std::string> messages;
    messages.clear();
    ObjectWindowAccess status = GetObjectWindowAccess();
    status.SetStatusMessage = [](const char* text) { messages.emplace_back(text); };
    ScopedHook<RegisterObjectWindowAccess, GetObjectWindowAccess> hook(status);
    OptionList matrices;
    matrices.Add("mat");
    std::unique_ptr<viewObject> table(owned->MakeConditionalVarianceView("", &matrices, 0));
    ASSERT_NE(table, nullptr) << ErrorCode();
    std::vector<double> contributions;
    std::vector<int> rows;
    ASSERT_TRUE(owned->MakeLikelihoodContributions(contributions, rows)) << ErrorCode();
    ASSERT_EQ(messages.size(), rows.size() + 1);
    EXPECT_EQ(messages.front(), "creating table (100 % remain)");
    EXPECT_EQ(messages[messages.size() - 2], "creating table (0 % remain)");
    EXPECT_EQ(messages.back(), "");
}

// The conditional covariances of an ARCH system: the likelihood
// contribution of each observation, -(n log 2 pi + log |H| + e'H^-1 e)/2,
// is that of the covariances MAKEGARCH writes and the residuals MAKERESIDS
// writes; names, selections and the option errors follow the record.
class ArchOutputTest : public VarTest {
protected:
    void SetUp() override {
        VarTest::SetUp();
        system = std::make_unique<System>(1, nullptr);
        system->AppendLineChars("y1 = c(1)");
        system->AppendLineChars("y2 = c(2)");
        system->StoreUnderName("SA", true, true, nullptr);
        OptionList options;
        const std::string text = "@CCC C ARCH(1) GARCH(1)";
        ASSERT_TRUE(system->EstimateByProc(kSystemARCH, &options, &text)) << ErrorCode();
        TheMakeGarchOptions().ClearSystemName();
    }
    void TearDown() override {
        system.release();  // the page owns it
        VarTest::TearDown();
    }
    viewObject* Garch(std::initializer_list<const char*> words, const char* arguments, int procedure) {
        OptionList options;
        for (const char* word : words) options.Add(word);
        return system->MakeConditionalVarianceView(arguments, &options, procedure);
    }
    std::unique_ptr<System> system;
};

TEST_F(ArchOutputTest, CovariancesReproduceTheLikelihoodContributions) {
    Garch({"name=h"}, "", 1);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    OptionList none;
    system->MakeResiduals("u1 u2", none);
    ASSERT_EQ(ErrorCode(), 0);
    std::vector<double> contributions;
    std::vector<int> rows;
    ASSERT_TRUE(system->MakeLikelihoodContributions(contributions, rows)) << ErrorCode();
    auto value = [](const char* name, int row) {
        auto* s = dynamic_cast<series*>(Page()->FindObject(name, 0, false));
        EXPECT_NE(s, nullptr) << name;
        return s ? s->Value(row) : NA;
    };
    for (size_t p = 0; p < rows.size(); p += 37) {
        const int t = rows[p];
        const double h11 = value("H01", t), h21 = value("H01_02", t), h22 = value("H02", t);
        const double e1 = value("U1", t), e2 = value("U2", t);
        const double det = h11 * h22 - h21 * h21;
        const double q = (h22 * e1 * e1 - 2 * h21 * e1 * e2 + h11 * e2 * e2) / det;
        const double l = -0.5 * (2 * std::log(2 * M_PI) + std::log(det) + q);
        EXPECT_NEAR(l, contributions[p], 1e-10) << p;
    }
}

TEST_F(ArchOutputTest, MatrixTableBlocksAndTheSample) {
    std::vector<double> contributions;
    std::vector<int> rows;
    ASSERT_TRUE(system->MakeLikelihoodContributions(contributions, rows)) << ErrorCode();
    const int observations = static_cast<int>(rows.size());
    auto label = [](Table& table, int row) {
        vstring* cell = table.GetCellText(0, row, 0);
        return std::string(cell ? cell->c_str() : "");
    };
    // Blocks of k + 2 = 4 rows from row 4, one per observation, and the
    // presample block first when asked for.
    for (bool presample : {false, true}) {
        std::unique_ptr<viewObject> view(Garch(presample ? std::initializer_list<const char*>{"mat", "pre"}
                                                         : std::initializer_list<const char*>{"mat"},
                                               "", 0));
        auto* table = dynamic_cast<Table*>(view.get());
        ASSERT_NE(table, nullptr) << ErrorCode();
        const int blocks = observations + (presample ? 1 : 0);
        EXPECT_EQ(label(*table, 4), presample ? "Pre-sample" : Page()->FormatObsLabel(rows.front()));
        EXPECT_EQ(label(*table, 4 + (blocks - 1) * 4), Page()->FormatObsLabel(rows.back())) << presample;
        EXPECT_EQ(label(*table, 4 + blocks * 4), "") << presample;
    }
    // The record's sample narrows the view to its observations.
    std::snprintf(TheMakeGarchOptions().sampleText, sizeof TheMakeGarchOptions().sampleText, "100 120");
    std::unique_ptr<viewObject> narrowed(Garch({"mat"}, "", 0));
    auto* table = dynamic_cast<Table*>(narrowed.get());
    ASSERT_NE(table, nullptr) << ErrorCode();
    EXPECT_EQ(label(*table, 4), "100");
    EXPECT_EQ(label(*table, 4 + 20 * 4), "120");
    EXPECT_EQ(label(*table, 4 + 21 * 4), "");
}

TEST_F(ArchOutputTest, ListOrdersVariancesAsTheRecordAsks) {
    auto headings = [](viewObject* view) {
        std::vector<std::string> texts;
        auto* sheet = dynamic_cast<Table*>(view);
        EXPECT_NE(sheet, nullptr) << ErrorCode();
        for (int c = 1; sheet && c <= 3; ++c) {
            cell* heading = sheet->GetCell(c, 0);
            texts.push_back(heading ? heading->GetText(0, "NA").c_str() : "");
        }
        return texts;
    };
    // Group variances (the default): the variances first.
    std::unique_ptr<viewObject> grouped(Garch({"list"}, "", 0));
    EXPECT_EQ(headings(grouped.get()),
              (std::vector<std::string>{"Var(Equation(1))", "Var(Equation(2))", "Cov(Equation(1),Equation(2))"}));
    // Without them each variance is followed by its covariances.
    TheMakeGarchOptions().groupVariances = 0;
    std::unique_ptr<viewObject> packed(system->MakeConditionalVarianceView("", nullptr, 0));
    EXPECT_EQ(headings(packed.get()),
              (std::vector<std::string>{"Var(Equation(1))", "Cov(Equation(1),Equation(2))", "Var(Equation(2))"}));
    // The values are the conditional covariances, over the record's sample.
    Garch({"name=h"}, "", 1);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* sheet = dynamic_cast<Table*>(packed.get());
    ASSERT_NE(sheet, nullptr);
    cell* first = sheet->GetCell(2, 1);
    ASSERT_NE(first, nullptr);
    std::vector<double> contributions;
    std::vector<int> rows;
    ASSERT_TRUE(system->MakeLikelihoodContributions(contributions, rows)) << ErrorCode();
    const double h21 = dynamic_cast<series*>(Page()->FindObject("H01_02", 0, false))->Value(rows.front());
    const std::string text = first->GetText(0, "NA").c_str();
    EXPECT_NEAR(std::atof(text.c_str()), h21, 1e-5 * std::fabs(h21)) << text;
}

TEST_F(ArchOutputTest, GraphsOfEachDisplay) {
    // MAKEGARCH's series give the values the graphs draw.
    Garch({"name=h"}, "", 1);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    const double h11 = dynamic_cast<series*>(Page()->FindObject("H01", 0, false))->Value(60);
    const double h21 = dynamic_cast<series*>(Page()->FindObject("H01_02", 0, false))->Value(60);
    const double h22 = dynamic_cast<series*>(Page()->FindObject("H02", 0, false))->Value(60);
    std::vector<double> contributions;
    std::vector<int> rows;
    ASSERT_TRUE(system->MakeLikelihoodContributions(contributions, rows)) << ErrorCode();
    TheMakeGarchOptions().ClearSystemName();
    const struct {
        const char* display;
        const char* title;
        std::vector<std::string> labels;
        double value;  // of the last leaf at row 60
    } cases[] = {
        {"cov", "Conditional Covariance", {"Var(Equation(1))", "Cov(Equation(1),Equation(2))", "Var(Equation(2))"}, h22},
        {"cor", "Conditional Correlation", {"Cor(Equation(1),Equation(2))"}, h21 / std::sqrt(h11 * h22)},
        {"var", "Conditional Variance", {"Var(Equation(1))", "Var(Equation(2))"}, h22},
        {"sd", "Conditional Standard Deviation", {"Std( Equation(1))", "Std( Equation(2))"}, std::sqrt(h22)},
    };
    auto texts = [](Graph& graph) {
        std::vector<std::string> lines;
        for (int c = 0; c < graph.GetChildCount(); ++c)
            if (auto* text = dynamic_cast<GrTextObject*>(graph.GetChild(c)))
                for (const std::string& line : text->Lines()) lines.push_back(line);
        return lines;
    };
    for (const auto& c : cases) {
        std::unique_ptr<viewObject> view(Garch({"graph", c.display}, "", 0));
        auto* graph = dynamic_cast<Graph*>(view.get());
        ASSERT_NE(graph, nullptr) << c.display << " " << ErrorCode();
        EXPECT_EQ(texts(*graph), std::vector<std::string>{c.title}) << c.display;
        std::vector<std::string> labels;
        Graph* last = nullptr;
        for (Graph* leaf = Graph::FirstLeafGraph(graph); leaf; leaf = Graph::NextLeafGraph()) {
            const std::vector<std::string> own = texts(*leaf);
            labels.push_back(own.empty() ? "" : own[0]);
            last = leaf;
        }
        EXPECT_EQ(labels, c.labels) << c.display;
        ASSERT_NE(last, nullptr);
        // The graph runs over the estimation span.
        const double drawn = last->GetLayer(0)->series[0]->GetExactValue(60 - rows.front());
        EXPECT_NEAR(drawn, c.value, 1e-12 * std::fabs(c.value)) << c.display;
    }
}

TEST_F(ArchOutputTest, NamesSelectionsAndErrors) {
    // Variance only with base v: V01, V02 (ten equations would give V10).
    Garch({"name=v", "var"}, "", 1);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    EXPECT_NE(Page()->FindObject("V01", 0, false), nullptr);
    EXPECT_NE(Page()->FindObject("V02", 0, false), nullptr);
    EXPECT_EQ(Page()->FindObject("V01_02", 0, false), nullptr);
    // A matrix at a date; the presample matrix; a date outside the sample.
    Garch({"mat", "name=m", "date=50"}, "", 1);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* m = dynamic_cast<TriangularMatrix*>(Page()->FindObject("M", 0, false));
    ASSERT_NE(m, nullptr);
    EXPECT_NEAR(*m->At(0, 0), dynamic_cast<series*>(Page()->FindObject("V01", 0, false))->Value(49), 1e-12);
    const struct {
        std::vector<const char*> words;
        const char* arguments;
        int procedure;
        int error;
    } refusals[] = {{{"mat", "name=m2", "date=300"}, "", 1, 98},
                    {{"mat", "var"}, "", 1, 1429},
                    {{"cor"}, "@ Equation(1)", 1, 1427},
                    {{"cov"}, "@ equation(1) zz", 1, 225},
                    {{"cov"}, "@ zz Equation(1)", 1, 1428}};
    for (const auto& c : refusals) {
        OptionList options;
        for (const char* word : c.words) options.Add(word);
        EXPECT_EQ(system->MakeConditionalVarianceView(c.arguments, &options, c.procedure), nullptr);
        EXPECT_EQ(ErrorCode(), c.error) << c.arguments;
        ClearError();
    }
    // One equation named twice in two cases, then the other: each once
    // (the equations of a system without names are Equation(1), ...).
    std::unique_ptr<viewObject> table(Garch({"mat", "cov", "pre"}, "@ Equation(2) EQUATION(2) equation(1)", 0));
    ASSERT_NE(table, nullptr) << ErrorCode();
    auto* t = dynamic_cast<Table*>(table.get());
    ASSERT_NE(t, nullptr);
    vstring* head = t->GetCellText(1, 4, 0);
    ASSERT_NE(head, nullptr);
    EXPECT_STREQ(head->c_str(), "Equation(2)");
    vstring* second = t->GetCellText(2, 4, 0);
    EXPECT_STREQ(second->c_str(), "Equation(1)");
    vstring* presample = t->GetCellText(0, 4, 0);
    EXPECT_STREQ(presample->c_str(), "Pre-sample");
}

TEST_F(ArchOutputTest, DependentVariablesSelectTheirEquations) {
    // Y2 is the second equation's dependent variable, in any case, and the
    // same equation as Equation(2): the variance series of both agree.
    Garch({"name=byname", "var"}, "@ y2", 1);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    Garch({"name=bynumber", "var"}, "@ equation(2)", 1);
    ASSERT_FALSE(ErrorPending()) << ErrorCode();
    auto* byName = dynamic_cast<series*>(Page()->FindObject("BYNAME01", 0, false));
    auto* byNumber = dynamic_cast<series*>(Page()->FindObject("BYNUMBER01", 0, false));
    ASSERT_NE(byName, nullptr);
    ASSERT_NE(byNumber, nullptr);
    EXPECT_EQ(Page()->FindObject("BYNAME02", 0, false), nullptr);
    ASSERT_FALSE(IsMissing(byName->Value(60)));
    for (int t = 0; t < byName->GetLength(); ++t)
        if (!IsMissing(byNumber->Value(t))) {
            EXPECT_EQ(byName->Value(t), byNumber->Value(t)) << t;
        }
    // Both, in the order named: the table's first column is the second
    // equation.
    std::unique_ptr<viewObject> table(Garch({"mat", "cov", "pre"}, "@ Y2 y1", 0));
    ASSERT_NE(table, nullptr) << ErrorCode();
    auto* t = dynamic_cast<Table*>(table.get());
    ASSERT_NE(t, nullptr);
    EXPECT_STREQ(t->GetCellText(1, 4, 0)->c_str(), "Equation(2)");
    EXPECT_STREQ(t->GetCellText(2, 4, 0)->c_str(), "Equation(1)");
    // A word that is neither still names no equation.
    Garch({"name=none", "var"}, "@ y3", 1);
    EXPECT_EQ(ErrorCode(), kErrorViewRequires);
    ClearError();
}

}  // namespace
