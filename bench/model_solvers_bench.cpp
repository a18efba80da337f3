// Times the model solvers on a 1,000-equation nonlinear model with one
// simultaneous block of 50 equations (475 recursive equations before it,
// 475 after), solved period by period over 100 periods by Gauss-Seidel
// (Arg 0), Newton (1) and Broyden (2). The model is the one of
// model_solvers_peers.py, whose scipy loop it is compared with; the counter
// ms_per_solve is one solve of all 100 periods.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "expr/eval/rpn_equation.h"
#include "expr/solvers/rpn_solver.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kBlock = 50;
constexpr int kRecursive = 475;
constexpr int kPeriods = 100;

std::string Name(const char* stem, int k) { return stem + std::to_string(k); }

// The model: X0..X49 exogenous; R_k = 1.01 X_{k mod 50} + 0.5 X_{(k+1) mod 50};
// Y_i = X_i + 0.1 Y_i(-1) + 0.3 LOG(1 + Y_{i+1}^2) - 0.2 Y_{i+7} / (1 + Y_{i+3}^2)
//       + 0.001 R_{9i mod 475} (indices of Y mod 50);
// S_k = Y_{k mod 50}^2 + 0.1 R_k.
struct BenchModel : public SolverModel {
    BenchModel() {
        StartData();
        StartWorkfile();
        SetCurrentWorkfile(&page);
        page.InitPage(kFrequencyUndated, "1", std::to_string(kPeriods + 1).c_str(), 1, 0);
        for (int i = 0; i < kBlock; ++i) {
            series* x = new series(Name("X", i).c_str(), 1, 1, kSeriesStored);
            for (int t = 0; t <= kPeriods; ++t) x->Data()[t] = 1 + 0.1 * std::sin(t + i);
        }
        std::vector<std::string> lines;
        for (int k = 0; k < kRecursive; ++k) {
            names.push_back(Name("R", k));
            lines.push_back(Name("R", k) + " = 1.01*" + Name("X", k % kBlock) + " + 0.5*" + Name("X", (k + 1) % kBlock));
        }
        for (int i = 0; i < kBlock; ++i) {
            auto y = [&](int j) { return Name("Y", (i + j) % kBlock); };
            names.push_back(Name("Y", i));
            lines.push_back(Name("Y", i) + " = " + Name("X", i) + " + 0.1*" + y(0) + "(-1) + 0.3*LOG(1 + " + y(1) +
                            "^2) - 0.2*" + y(7) + "/(1 + " + y(3) + "^2) + 0.001*" + Name("R", (9 * i) % kRecursive));
        }
        for (int k = 0; k < kRecursive; ++k) {
            names.push_back(Name("S", k));
            lines.push_back(Name("S", k) + " = " + Name("Y", k % kBlock) + "^2 + 0.1*" + Name("R", k));
        }
        for (const std::string& name : names) variables.push_back(new series(name.c_str(), 1, 1, kSeriesStored));
        for (const std::string& line : lines) {
            auto explicitForm = std::make_unique<RPNequation>();
            explicitForm->Compile(line.c_str(), kCompileAssignment);
            size_t equals = line.find('=');
            std::string residual = line.substr(0, equals) + "-(" + line.substr(equals + 1) + ")";
            auto implicitForm = std::make_unique<RPNequation>();
            implicitForm->Compile(residual.c_str(), 0);
            equations.push_back(std::move(explicitForm));
            implicit.push_back(std::move(implicitForm));
        }
        texts = lines;
    }
    void Reset() {
        for (size_t v = 0; v < variables.size(); ++v) {
            double* data = variables[v]->Data();
            for (int t = 0; t <= kPeriods; ++t) data[t] = t == 0 ? 1.0 : NA;
        }
    }

    int EquationCount() override { return static_cast<int>(equations.size()); }
    ModelBlockStructure* BlockStructure() override {
        if (!structure) {
            std::vector<std::vector<int>> refs(equations.size());
            for (size_t i = 0; i < equations.size(); ++i) {
                refs[i].push_back(static_cast<int>(i));
                for (const SeriesSlot& slot : implicit[i]->series) {
                    if (slot.lag != 0) continue;
                    for (size_t v = 0; v < variables.size(); ++v)
                        if (slot.object == variables[v]) refs[i].push_back(static_cast<int>(v));
                }
            }
            structure = AnalyzeBlockStructure(ModelIncidence::FromReferences(EquationCount(), refs, false));
        }
        return structure.get();
    }
    double* VariableData(int i) override { return variables[static_cast<size_t>(i)]->Data(); }
    int ObservationCount() override { return kPeriods + 1; }
    std::string VariableName(int i) override { return names[static_cast<size_t>(i)]; }
    std::string EquationText(int i) override { return texts[static_cast<size_t>(i)]; }
    bool IsImplicit(int) override { return false; }
    bool PrepareEquation(int i, bool implicitForm) override {
        if (!prepared[static_cast<size_t>(i)]) {
            equations[static_cast<size_t>(i)]->PrepareEvaluation(true);
            implicit[static_cast<size_t>(i)]->PrepareEvaluation(true);
            prepared[static_cast<size_t>(i)] = 1;
        }
        (void)implicitForm;
        return !ErrorPending();
    }
    void SelectEvaluators(int i, bool checked) override {
        equations[static_cast<size_t>(i)]->SelectEvaluator(checked);
        implicit[static_cast<size_t>(i)]->SelectEvaluator(checked);
    }
    void LagRange(int i, int* smallestLag, int* largestLead) override {
        implicit[static_cast<size_t>(i)]->ScanLagRange(smallestLag, largestLead);
        *smallestLag = std::min(*smallestLag, 0);
        *largestLead = std::max(*largestLead, 0);
    }
    bool InPage(int obs, int offset) override { return obs + offset >= 0 && obs + offset <= kPeriods; }
    double Evaluate(int i, int obs) override { return equations[static_cast<size_t>(i)]->Evaluate(obs); }
    double EvaluateImplicit(int i, int obs) override { return implicit[static_cast<size_t>(i)]->Evaluate(obs); }
    std::string ObsLabel(int obs) override { return std::to_string(obs + 1); }
    int LastSampleObservation() override { return kPeriods; }

    workfile page;
    std::vector<std::string> names, texts;
    std::vector<series*> variables;
    std::vector<std::unique_ptr<RPNequation>> equations, implicit;
    std::vector<char> prepared = std::vector<char>(2 * kRecursive + kBlock, 0);
    std::unique_ptr<ModelBlockStructure> structure;
};

BenchModel& Model() {
    static BenchModel model;
    return model;
}

void BM_SolveModel(benchmark::State& state) {
    BenchModel& model = Model();
    const int type = static_cast<int>(state.range(0));
    for (auto _ : state) {
        model.Reset();
        SolveSpec spec;
        auto solver = CreateRPNSolver(type, &model, spec);
        for (int t = 1; t <= kPeriods; ++t) solver->Solve(t, 1, 0);
        if (ErrorPending()) {
            state.SkipWithError(GetErrorMessage().c_str());
            ClearError();
            return;
        }
    }
    // The first variable of the block at the last period, for the peer to
    // compare with.
    state.counters["y0_last"] = model.variables[kRecursive]->Data()[kPeriods];
    state.counters["ms_per_solve"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * 1e-3, benchmark::Counter::kIsRate |
                                                                              benchmark::Counter::kInvert);
}
BENCHMARK(BM_SolveModel)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

}  // namespace
