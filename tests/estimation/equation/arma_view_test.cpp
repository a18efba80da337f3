// The ARMA structure view of an estimated equation: its errors, and the
// impulse response table's periods and responses (sigma psi_j against R's
// ARMAtoMA at the estimates).
#include <memory>
#include <sstream>
#include <string>

#include "core/objects/option_list.h"
#include "estimation/equation/arma_views.h"
#include "equation_fixture.h"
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
        {&arma, {"TYPE=ROOTS"}, kErrorNotAvailableYet},  // the graph form
    };
    for (const auto& c : cases) {
        ClearError();
        std::unique_ptr<Table> table(ShowArmaStructure(*c.eq, ViewOptions(c.options)));
        EXPECT_FALSE(table);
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
    std::unique_ptr<Table> table(ShowArmaStructure(eq, ViewOptions({"TYPE=IMP", "T", "HRZ=3"})));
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

}  // namespace
