// A fixture of 200 undated observations whose regressors and noise are
// closed formulas of t = 1..200, so that a peer program rebuilds the same
// data exactly:
//   x1 = sin(0.7 t) + 0.1 (17 t mod 7)     x2 = cos(1.3 t) + 0.01 t
//   x3 = (37 t mod 11) / 10
//   e  = (7919 t mod 1013) / 1013 - 0.5 + 0.3 sin(5.1 t^2)
//   y  = 1 + 0.5 x1 - 0.3 x2 + 0.2 x3 + e
//   yd = 0.4 + 0.6 yd(-1) + 0.5 x1 + e from yd(1) = 1 (a dynamic model)
// The series Y, X1, X2, X3 and YD (the dynamic model) stand on the page.
#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "expr/expr_startup.h"
#include "support/scoped_hook.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"

class RegressionPageTest : public ::testing::Test {
protected:
    static constexpr int kObservations = 200;

    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        StartExpr();
        CreateUndatedPage(nullptr, kObservations, nullptr, nullptr);
        ASSERT_FALSE(ErrorPending());
        const char* names[] = {"Y", "X1", "X2", "X3", "YD"};
        series* made[5];
        for (int j = 0; j < 5; ++j) {
            made[j] = new series(names[j], 1, 1, kSeriesStored);
            Page()->AddObject(made[j]);
        }
        double previous = 1;
        for (int i = 0; i < kObservations; ++i) {
            const double t = i + 1;
            const double x1 = std::sin(0.7 * t) + 0.1 * std::fmod(t * 17, 7);
            const double x2 = std::cos(1.3 * t) + 0.01 * t;
            const double x3 = std::fmod(t * 37, 11) / 10;
            const double e = (std::fmod(t * 7919, 1013) / 1013 - 0.5) + 0.3 * std::sin(5.1 * t * t);
            made[0]->SetValue(i, 1 + 0.5 * x1 - 0.3 * x2 + 0.2 * x3 + e);
            made[1]->SetValue(i, x1);
            made[2]->SetValue(i, x2);
            made[3]->SetValue(i, x3);
            const double yd = i == 0 ? 1.0 : 0.4 + 0.6 * previous + 0.5 * x1 + e;
            made[4]->SetValue(i, yd);
            previous = yd;
        }
        ASSERT_FALSE(ErrorPending()) << ErrorCode();
    }
    void TearDown() override {
        ClearError();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        ClearError();
    }
    static workfile* Page() { return ActivePageOf(GetCurrentWorkfile()); }
    static series* Series(const char* name) { return dynamic_cast<series*>(Page()->FindObject(name, 0, false)); }
    // Estimates the equation by least squares (options such as "H") over
    // the sample.
    static void Estimate(Equation& eq, const char* spec, const char* option = nullptr, const char* sampleText = "1 200") {
        EquationOptions options;
        if (option) options.items[0] = option;
        const std::string text(spec), sampleString(sampleText);
        eq.SetSpecAndEstimate(kMethodLS, text, &options, nullptr, &sampleString);
    }

private:
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> pageHook_{GetCurrentPageAccess()};
    ScopedHook<RegisterDataPageAccess, GetDataPageAccess> sampleHook_{GetDataPageAccess()};
};
