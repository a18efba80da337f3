// Times the analytic derivatives of a 200-term specification in 20
// coefficients: building them (parse, differentiate, simplify, compile the
// 20 cells of a SymbolicMatrix), then filling the 20 derivative columns over
// 10^6 observations, beside the same columns by two-pass central
// differences of the specification through the interpreter (two full
// evaluations per coefficient). Both fill their columns by the series
// assignment road, so they differ only in the formulas they evaluate. The
// counter ns_per_obs is the time of one observation of all 20 columns.
#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/dates/date_calendar.h"
#include "data/series/series.h"
#include "expr/eval/rpn_equation.h"
#include "expr/symbolic/identifier_classifier.h"
#include "expr/symbolic/math_expr.h"
#include "expr/symbolic/symbolic_matrix.h"
#include "matrix/objects/matrix_objects.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

namespace {

constexpr int kCount = 1000000;
constexpr int kCoefficients = 20;
constexpr int kTerms = 200;

// One page serves all the benchmarks: regressors X1 to X5, result columns D1 to D20, the work
// series UP and DOWN, and the coefficients C. The analytic and numeric runs both overwrite the D
// columns.
struct DerivativePage {
    DerivativePage() {
        StartData();
        StartWorkfile();
        SetCurrentWorkfile(&page);
        page.InitPage(kFrequencyUndated, "1", std::to_string(kCount).c_str(), 1, 0);
        std::mt19937_64 generator(4242);
        // Values from 0.5 to 2 keep the LOG arguments positive and let the lagged series be raised
        // to a fractional power.
        std::uniform_real_distribution<double> uniform(0.5, 2.0);
        for (int m = 1; m <= 5; ++m) {
            series* x = new series(("X" + std::to_string(m)).c_str(), 1, 1, kSeriesStored);
            for (int i = 0; i < kCount; ++i) x->Data()[i] = uniform(generator);
        }
        for (int j = 0; j < kCoefficients; ++j)
            new series(("D" + std::to_string(j + 1)).c_str(), 1, 1, kSeriesStored);
        new series("UP", 1, 1, kSeriesStored);
        new series("DOWN", 1, 1, kSeriesStored);
        c = static_cast<coefficient*>(FindPageObject("C", 43));
        // Elements count from 0 but the formulas count from 1, so element j is C(j + 1). The
        // values run from 0.10 to 0.29.
        for (int j = 0; j < kCoefficients; ++j) *c->ElementAt(0, j) = 0.1 + 0.01 * j;
        // Term i: coefficient i mod 20 times one of four shapes in a second
        // coefficient and one of the five series.
        for (int i = 0; i < kTerms; ++i) {
            std::string a = "C(" + std::to_string(i % kCoefficients + 1) + ")";
            // The two indices differ by 6i + 3, which is odd and so never a multiple of 20: a term
            // never pairs a coefficient with itself.
            std::string b = "C(" + std::to_string((i * 7 + 3) % kCoefficients + 1) + ")";
            std::string x = "X" + std::to_string(i % 5 + 1);
            std::string term;
            // For i = 6 the term is C(7)*X2(-1)^C(6). As 4 and 5 both divide 20, a term depends
            // only on i mod 20, so 20 distinct terms each occur ten times.
            switch (i % 4) {
            case 0: term = a + "*EXP(" + b + "*" + x + ")"; break;
            case 1: term = a + "*LOG(" + x + " + " + b + "^2)"; break;
            case 2: term = a + "*" + x + "(-1)^" + b; break;
            default: term = a + "*" + b + "*" + x; break;
            }
            specification += (i ? " + " : "") + term;
        }
    }
    // The page is built on the first call. Each benchmark calls this before its loop, which keeps
    // the 5 million draws out of the timings.
    static DerivativePage& Instance() {
        static DerivativePage instance;
        return instance;
    }
    workfile page;
    coefficient* c = nullptr;
    std::string specification;
};

// The 20 derivative cells, compiled.
std::unique_ptr<SymbolicMatrix> BuildDerivatives(const std::string& specification) {
    // Differentiating by the list {C(1), C(2), ..., C(20)} gives an expression whose children are
    // the derivatives in that order, so child j becomes row j of the matrix.
    mathsymtable table = mathsymtable_create(JacobianIdentifierClass, 1);
    std::string list = "{";
    for (int j = 0; j < kCoefficients; ++j) list += (j ? ", C(" : "C(") + std::to_string(j + 1) + ")";
    list += "}";
    mathexpr variables = mathexpr_create(table, list.c_str());
    mathexpr formula = mathexpr_create(table, specification.c_str());
    mathexpr derivative = mathexpr_deriv(formula, variables);
    auto cells = std::unique_ptr<SymbolicMatrix>(SymbolicMatrix::ConstructVectorSized(kCoefficients, nullptr));
    int j = 0;
    // The children belong to the derivative, which must therefore outlive this loop.
    // mathexpr_next_child moves the pointer on in place, and a null pointer ends the walk.
    for (mathexpr child = mathexpr_first_child(derivative); child; mathexpr_next_child(&child), ++j)
        cells->SetCellFromExpr(child, j, 0);
    // The expressions were created on the symbol table, so they are destroyed before it.
    mathexpr_destroy(derivative);
    mathexpr_destroy(formula);
    mathexpr_destroy(variables);
    mathsymtable_destroy(table);
    return cells;
}

void BM_BuildDerivatives(benchmark::State& state) {
    DerivativePage& page = DerivativePage::Instance();
    for (auto _ : state) {
        std::unique_ptr<SymbolicMatrix> cells = BuildDerivatives(page.specification);
        // Fewer than 20 formulas means that some cell was left without a compiled derivative.
        if (cells->FormulaCount() != kCoefficients) state.SkipWithError("a derivative was not compiled");
        benchmark::DoNotOptimize(cells.get());
    }
}
BENCHMARK(BM_BuildDerivatives)->Unit(benchmark::kMillisecond);

// The rate flag gives observations per second over all iterations and kInvert turns that into
// seconds per observation. An iteration of 0.5 s over 10^6 observations gives 5e-7, which the
// console prints as 500n.
void SetCounter(benchmark::State& state) {
    state.counters["ns_per_obs"] = benchmark::Counter(
        static_cast<double>(kCount), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_AnalyticColumns(benchmark::State& state) {
    DerivativePage& page = DerivativePage::Instance();
    std::unique_ptr<SymbolicMatrix> cells = BuildDerivatives(page.specification);
    std::vector<std::string> assignments;
    // The cells' text is made into assignments such as "D1 = ..." before the loop, so deriving and
    // printing the formulas is not timed.
    for (int j = 0; j < kCoefficients; ++j)
        assignments.push_back("D" + std::to_string(j + 1) + " = " + cells->GetCellText(j).c_str());
    for (auto _ : state) {
        for (const std::string& text : assignments) {
            // A fresh equation takes each text, so handling the text anew is part of every
            // measured column.
            RPNequation eq;
            eq.Assign(text.c_str(), nullptr);
        }
        if (ErrorPending()) state.SkipWithError("an assignment failed");
    }
    SetCounter(state);
}
BENCHMARK(BM_AnalyticColumns)->Unit(benchmark::kMillisecond);

void BM_NumericColumns(benchmark::State& state) {
    DerivativePage& page = DerivativePage::Instance();
    // Both texts hold the same formula and refer to C by name, so changing the coefficient between
    // the two assignments is enough to move the result.
    std::string up = "UP = " + page.specification;
    std::string down = "DOWN = " + page.specification;
    // These pointers are looked up once, which relies on the assignments filling the existing
    // series and not replacing them.
    series* upSeries = static_cast<series*>(FindPageObject("UP", 44));
    series* downSeries = static_cast<series*>(FindPageObject("DOWN", 44));
    for (auto _ : state) {
        for (int j = 0; j < kCoefficients; ++j) {
            double* c = page.c->ElementAt(0, j);
            // Both shifted values are computed from this copy, and it is put back exactly, so no
            // rounding drift reaches the next coefficient, the next iteration or another
            // benchmark.
            double saved = *c;
            // The step is relative for large coefficients and absolute for small ones: 250 would
            // give 0.0025, while all the values here are below 1 and give 1e-5.
            double h = 1e-5 * std::max(1.0, std::fabs(saved));
            *c = saved + h;
            RPNequation().Assign(up.c_str(), nullptr);
            *c = saved - h;
            RPNequation().Assign(down.c_str(), nullptr);
            *c = saved;
            double* column = static_cast<series*>(FindPageObject(("D" + std::to_string(j + 1)).c_str(), 44))->Data();
            // The shifted values lie 2h apart, hence the divisor. The D column is written directly
            // here; only UP and DOWN go through the interpreter.
            for (int i = 0; i < kCount; ++i) column[i] = (upSeries->Data()[i] - downSeries->Data()[i]) / (2 * h);
        }
        if (ErrorPending()) state.SkipWithError("an assignment failed");
    }
    SetCounter(state);
}
BENCHMARK(BM_NumericColumns)->Unit(benchmark::kMillisecond);

}  // namespace
