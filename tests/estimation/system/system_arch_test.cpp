// Multivariate ARCH through the system's handler: the scores of the
// optimiser, analytic (the workspaces, with the mean shifts through the
// backcast presample) against central differences of the likelihood, the
// unusable value of t errors with nu <= 2, and the option S that keeps the
// coefficients as the starting values.
#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "core/numbers/na.h"
#include "estimation/system/system.h"
#include "estimation/system/system_handler.h"
#include "estimation/var/var_fixture.h"
#include "matrix/objects/matrix_objects.h"

namespace {

class SystemArchTest : public VarTest {
protected:
    static std::unique_ptr<System> Made(std::initializer_list<const char*> lines, const char* spec,
                                        std::initializer_list<const char*> options = {}) {
        auto system = std::make_unique<System>(1, nullptr);
        for (const char* line : lines) system->AppendLineChars(line);
        system->methodCode = kSystemARCH;
        system->archSpecText = spec;
        int at = 0;
        for (const char* option : options) system->options[at++] = option;
        return system;
    }
    static void SetCoefficients(const std::vector<double>& values) {
        auto* c = dynamic_cast<nvMatrix*>(Page()->FindObject("C", 0, false));
        ASSERT_NE(c, nullptr);
        for (size_t i = 0; i < values.size(); ++i) c->Data()[i] = values[i];
    }
};

struct ScoreCase {
    std::vector<const char*> lines;
    const char* spec;
    std::vector<const char*> options;
    std::vector<double> coefficients;
};

TEST_F(SystemArchTest, AnalyticScoresEqualNumericOnes) {
    const ScoreCase cases[] = {
        // One mean coefficient per equation: the mean rows are analytic too,
        // with the presample level of the backcast (weights 0.7 and 1).
        {{"y1 = c(1)", "y2 = c(2)"}, "@DIAGVECH C(INDEF) ARCH(1,INDEF) GARCH(1,INDEF)", {},
         {0.2, 0.3, 0.5, 0.1, 0.4, 0.1, 0.02, 0.1, 0.7, 0.3, 0.7}},
        {{"y1 = c(1)", "y2 = c(2)"}, "@CCC C ARCH(1) GARCH(1)", {"BACKCAST=1"}, {0.2, 0.3, 0.5, 0.1, 0.7, 0.4, 0.1, 0.7, 0.2}},
        {{"y1 = c(1)", "y2 = c(2)", "y3 = c(3)"}, "@DIAGBEKK C(FULLRANK) ARCH(1,DIAG) GARCH(1,DIAG) TDIST", {},
         {0.2, 0.3, 0.1, 1.0, 0.1, 0.1, 0.8, 0.1, 2.0, 0.3, 0.3, 0.3, 0.9, 0.9, 0.9, 8.0}},
        // A regressor in the mean: numeric mean rows, analytic variance rows.
        {{"y1 = c(1) + c(2)*y3(-1)", "y2 = c(3)"}, "@CCC C(VT) ARCH(1) GARCH(1)", {}, {0.2, 0.05, 0.3, 0.1, 0.7, 0.1, 0.7, 0.2}},
    };
    for (const ScoreCase& c : cases) {
        ClearError();
        auto system = Made({}, c.spec);
        for (const char* line : c.lines) system->AppendLineChars(line);
        int at = 0;
        for (const char* option : c.options) system->options[at++] = option;
        SysHandler handler(*system, true, false);
        ASSERT_TRUE(handler.PrepareForViews(false)) << c.spec << " " << ErrorCode();
        SetCoefficients(c.coefficients);
        std::vector<double> analytic, numeric;
        ASSERT_TRUE(handler.ArchScores(false, analytic)) << ErrorCode();
        ASSERT_TRUE(handler.ArchScores(true, numeric)) << ErrorCode();
        ASSERT_EQ(analytic.size(), numeric.size());
        const size_t t = handler.EstimationRows().size();
        for (size_t k = 0; k < c.coefficients.size(); ++k) {
            double a = 0, n = 0;
            for (size_t p = 0; p < t; ++p) {
                a += analytic[k * t + p];
                n += numeric[k * t + p];
                EXPECT_NEAR(analytic[k * t + p], numeric[k * t + p], 1e-6 * std::max(1.0, std::fabs(numeric[k * t + p])))
                    << c.spec << " coefficient " << k << " position " << p;
            }
            EXPECT_NEAR(a, n, 1e-6 * std::max(1.0, std::fabs(n))) << c.spec << " coefficient " << k;
        }
    }
}

TEST_F(SystemArchTest, StudentTWithAtMostTwoDegreesIsUnusableNotAnError) {
    auto system = Made({"y1 = c(1)", "y2 = c(2)"}, "@CCC C ARCH(1) GARCH(1) TDIST");
    SysHandler handler(*system, true, false);
    ASSERT_TRUE(handler.PrepareForViews(false));
    SetCoefficients({0.2, 0.3, 0.5, 0.1, 0.7, 0.4, 0.1, 0.7, 0.2, 2.0});
    std::vector<double> contributions;
    EXPECT_TRUE(handler.ArchContributions(contributions));
    EXPECT_FALSE(ErrorPending());
}

TEST_F(SystemArchTest, OptionSStartsFromTheCurrentValues) {
    // With S and no iterations allowed beyond the first, the estimates stay
    // near the values given; without S the least-squares start replaces them.
    const std::vector<double> start = {0.2, 0.3, 0.5, 0.1, 0.7, 0.4, 0.1, 0.7, 0.2};
    for (bool keep : {true, false}) {
        ClearError();
        auto system = Made({"y1 = c(1)", "y2 = c(2)"}, "");
        system->archSpecText.clear();
        {
            SysHandler handler(*system, true, false);
            system->archSpecText = "@CCC C ARCH(1) GARCH(1)";
            ASSERT_TRUE(handler.PrepareForViews(false));
        }
        SetCoefficients(start);
        OptionList options;
        options.items[0] = keep ? "S" : "M=1";
        if (keep) options.items[1] = "M=1";
        const std::string text = "@CCC C ARCH(1) GARCH(1)";
        ASSERT_TRUE(system->EstimateByProc(kSystemARCH, &options, &text)) << ErrorCode();
        auto* c = dynamic_cast<nvMatrix*>(Page()->FindObject("C", 0, false));
        // The sample mean of Y1 is far from 0.2: only S keeps C(1) near it.
        double mean = 0;
        for (int t = 0; t < kMacroRows; ++t) mean += kMacroData[t][0] / kMacroRows;
        if (keep) EXPECT_LT(std::fabs(c->Data()[0] - 0.2), std::fabs(c->Data()[0] - mean));
        else EXPECT_GT(std::fabs(c->Data()[0] - 0.2), std::fabs(c->Data()[0] - mean));
    }
}

}  // namespace
