// One estimation benchmark iteration loop over a page: the equation is
// estimated from its specification and its output table made and written
// as text, as a user's command would, every iteration.
#pragma once

#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "core/objects/current_page.h"
#include "core/objects/text_object.h"
#include "core/text/current_error.h"
#include "estimation/equation/core/equation.h"
#include "estimation/equation/views/output_table.h"
#include "workfile/pages/workfile.h"

inline void EstimateAndPrint(benchmark::State& state, workfile* page, int fine, const char* specification,
                             const EquationOptions& options, int observations) {
    CurrentPageScope current(page);
    const std::string sample = "1 " + std::to_string(observations);
    for (auto _ : state) {
        Equation eq;
        eq.SetSpecAndEstimate(fine, specification, &options, nullptr, &sample);
        if (ErrorPending() || !eq.estimated) {
            state.SkipWithError("estimation failed");
            ClearError();
            break;
        }
        int row = 0;
        std::unique_ptr<Table> table(MakeOutputTable(eq, nullptr, row));
        std::unique_ptr<TextObject> text(table ? table->ToText(-1, -1, -1, -1, 0) : nullptr);
        benchmark::DoNotOptimize(eq.estimates->coefficients.data());
    }
}
