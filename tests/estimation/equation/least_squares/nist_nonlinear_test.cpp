// Nonlinear least squares on the NIST StRD nonlinear regression sets from
// both starting vectors with C=1e-12, M=1000: every run that reports
// convergence has the certified coefficients and standard errors to at
// least 6 digits (the log relative error, printed per set), and a run that
// does not reach them never reports convergence.
#include <gtest/gtest.h>

#include <cctype>
#include <cmath>
#include <cstdio>
#include <string>

#include "core/objects/current_page.h"
#include "core/text/current_error.h"
#include "data/data_startup.h"
#include "data/samples/sample_page_access.h"
#include "data/series/series.h"
#include "estimation/equation/core/equation.h"
#include "expr/expr_startup.h"
#include "matrix/objects/matrix_objects.h"
#include "support/scoped_hook.h"
#include "workfile/pages/page_creation.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"
#include "workfile/workfile_startup.h"
#include "nist_nonlinear_data.h"

namespace {

// -log10 of the relative error, at most 15 (agreement to the last digit).
double LogRelativeError(double value, double certified) {
    if (value == certified) return 15.0;
    return std::fmin(15.0, -std::log10(std::fabs(value - certified) / std::fabs(certified)));
}

class NistNonlinearTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        StartData();
        StartWorkfile();
        StartExpr();
    }
    void TearDown() override {
        ClearError();
        while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
        SetCurrentWorkfile(nullptr);
        ClearError();
    }

private:
    ScopedHook<RegisterCurrentPageAccess, GetCurrentPageAccess> pageHook_{GetCurrentPageAccess()};
    ScopedHook<RegisterDataPageAccess, GetDataPageAccess> sampleHook_{GetDataPageAccess()};
};

TEST_F(NistNonlinearTest, CertifiedValuesWhereConverged) {
    for (const NistNonlinearSet& set : kNistNonlinearSets) {
        for (int start = 1; start <= 2; ++start) {
            while (OpenWorkbookCount() > 0) delete OpenWorkbookAt(OpenWorkbookCount() - 1);
            workfile* page = CreateUndatedPage(nullptr, set.rows, nullptr, nullptr);
            ASSERT_TRUE(page) << ErrorCode();
            auto* x = new series("X", 1, 1, kSeriesStored);
            auto* y = new series("Y", 1, 1, kSeriesStored);
            for (int i = 0; i < set.rows; ++i) {
                x->SetValue(i, set.x[i]);
                y->SetValue(i, set.y[i]);
            }
            page->AddObject(x);
            page->AddObject(y);
            auto* c = dynamic_cast<coefficient*>(page->FindObject("C", 0, false));
            ASSERT_NE(c, nullptr);
            const double* values = start == 1 ? set.start1 : set.start2;
            for (int j = 0; j < set.coefficients; ++j) *c->ElementAt(0, j) = values[j];

            Equation eq;
            EquationOptions options;
            options.items[0] = "C=1e-12";
            options.items[1] = "M=1000";
            // The command line's text reaches the equation upper-cased.
            std::string spec(set.model);
            for (char& ch : spec) ch = static_cast<char>(std::toupper(static_cast<unsigned char>(ch)));
            const std::string sampleText("1 " + std::to_string(set.rows));
            eq.SetSpecAndEstimate(1, spec, &options, nullptr, &sampleText);
            const std::string where = std::string(set.name) + " start " + std::to_string(start);
            if (ErrorPending()) {
                // A start from which the formula cannot be evaluated ends
                // the run with its error; it reports no convergence.
                std::printf("%-9s start %d: error %d\n", set.name, start, ErrorCode());
                ClearError();
                continue;
            }
            ASSERT_TRUE(eq.estimated) << where;
            std::string message;
            for (int line = EqEstimates::kFirstNote; line < eq.estimates->NoteCount(); ++line)
                if (eq.estimates->Note(line).find("onverge") != std::string::npos ||
                    eq.estimates->Note(line).find("Failure") != std::string::npos)
                    message = eq.estimates->Note(line);
            double coefficientDigits = 15.0, errorDigits = 15.0;
            for (int j = 0; j < set.coefficients; ++j) {
                coefficientDigits = std::fmin(
                    coefficientDigits, LogRelativeError(eq.estimates->coefficients[static_cast<size_t>(j)], set.certified[j]));
                errorDigits = std::fmin(errorDigits, LogRelativeError(std::sqrt(eq.estimates->covariance(j, j)),
                                                                      set.certifiedErrors[j]));
            }
            std::printf("%-9s start %d: LRE coefficients %4.1f, standard errors %4.1f  (%s)\n", set.name, start,
                        coefficientDigits, errorDigits, message.c_str());
            if (message.rfind("Convergence achieved", 0) == 0) {
                EXPECT_GE(coefficientDigits, 6.0) << where << ": " << message;
                EXPECT_GE(errorDigits, 6.0) << where << ": " << message;
            }
        }
    }
}

}  // namespace
