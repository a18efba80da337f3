// The many-value form of the checked math functions against the one-value
// form: wherever the many-value call answers that its results stand, each
// is the one-value call's to the bit and no value raised an error; wherever
// a value's one-value call raises an error, the many-value call refuses.
#include "core/numbers/checked_math.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"

namespace {

struct MathCase {
    const char* name;
    double (*function)(double);
    // Values at which no error is raised, NA and a NaN of another pattern
    // among them.
    std::vector<double> ordinary;
    // Values at which the function raises a flag the one-value call turns
    // into an error (a domain error, a pole, an overflow), into NA (an
    // infinite argument) or into 0 (an underflow to zero).
    std::vector<double> raising;
};

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

const MathCase kCases[] = {
    {"sin", [](double v) { return std::sin(v); }, {0.0, -0.0, 0.25, -0.5, 3.0, 1e300, NA, kNaN}, {kInf, -kInf}},
    {"cos", [](double v) { return std::cos(v); }, {0.0, 0.25, -0.5, 3.0, -1e300, NA, kNaN}, {kInf}},
    {"tan", [](double v) { return std::tan(v); }, {0.0, 0.25, -0.5, 3.0, 1e300, NA, kNaN}, {-kInf}},
    {"asin", [](double v) { return std::asin(v); }, {0.0, 0.25, -0.5, 0.999, -1.0, 1.0, NA, kNaN}, {1.5, -2.0, kInf}},
    {"acos", [](double v) { return std::acos(v); }, {0.0, 0.25, -0.5, 0.999, -1.0, 1.0, NA, kNaN}, {1.0000001, -3.0}},
    {"atan", [](double v) { return std::atan(v); }, {0.0, 0.25, -0.5, 3.0, 1e300, kInf, NA, kNaN}, {}},
    {"log10", [](double v) { return std::log10(v); }, {0.25, 1.0, 3.0, 1e300, NA, kNaN}, {0.0, -1.0, -kInf}},
    {"exp", [](double v) { return std::exp(v); }, {0.0, 0.25, -0.5, 3.0, 700.0, -700.0, NA, kNaN}, {800.0, -800.0}},
};

// Results that underflow without reaching zero (no zero among the
// results) count as no error.
const std::vector<double> kTiny = {1e-320, 2e-310, 0.5};

// The one-value call of each value, with whether one raised an error.
void OneByOne(const MathCase& c, const std::vector<double>& x, std::vector<double>* out, bool* raised) {
    *raised = false;
    for (double v : x) {
        ClearError();
        const double r = CallCheckedMath1(c.name, c.function, v);
        out->push_back(r);
        *raised |= ErrorPending();
    }
    ClearError();
}

TEST(CallCheckedMathMany, AgreesWithTheOneValueCallOrRefuses) {
    for (const MathCase& c : kCases) {
        SCOPED_TRACE(c.name);
        // The ordinary values and the tiny ones must take the many-value
        // road; every vector with a raising value must not.
        struct Vector {
            std::vector<double> x;
            bool mustStand;
        };
        std::vector<Vector> vectors = {{c.ordinary, true}, {kTiny, true}};
        for (double bad : c.raising) {
            for (size_t at : {size_t{0}, c.ordinary.size() / 2, c.ordinary.size()}) {
                std::vector<double> x = c.ordinary;
                x.insert(x.begin() + static_cast<std::ptrdiff_t>(at), bad);
                vectors.push_back({x, false});
            }
        }
        for (const Vector& v : vectors) {
            const std::vector<double>& x = v.x;
            std::vector<double> plain;
            bool raised = false;
            OneByOne(c, x, &plain, &raised);
            std::vector<double> many(x.size(), 7.0);
            ClearError();
            const bool stands = CallCheckedMathMany(c.function, x.data(), many.data(), static_cast<int>(x.size()));
            EXPECT_FALSE(ErrorPending());
            ClearError();
            EXPECT_EQ(stands, v.mustStand) << "a vector of " << x.size() << " values";
            if (!stands) continue;
            EXPECT_FALSE(raised);
            for (size_t i = 0; i < x.size(); ++i)
                ASSERT_EQ(DoubleBits(many[i]), DoubleBits(plain[i])) << "value " << x[i];
        }
    }
}

// The raising values of the table do raise a flag that the one-value call
// answers, so the test above tests the refusal for each of them.
TEST(CallCheckedMathMany, TheRaisingValuesAreAnsweredOneAtATime) {
    for (const MathCase& c : kCases) {
        for (double bad : c.raising) {
            ClearError();
            const double r = CallCheckedMath1(c.name, c.function, bad);
            const bool error = ErrorPending();
            ClearError();
            if (std::isinf(bad) && !error) EXPECT_TRUE(IsNA(r)) << c.name << " of " << bad;
            else EXPECT_TRUE(error || r == 0.0) << c.name << " of " << bad;
        }
    }
}

// The flags are left clear, so that a later test of them sees its own.
TEST(CallCheckedMathMany, LeavesTheFlagsClear) {
    const double x[] = {-1.0, 2.0};
    double out[2];
    EXPECT_FALSE(CallCheckedMathMany([](double v) { return std::log10(v); }, x, out, 2));
    EXPECT_EQ(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW | FE_UNDERFLOW), 0);
}

}  // namespace
