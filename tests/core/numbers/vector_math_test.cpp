// The vector forms of the elementary functions against the checked one-value
// calls: each form the processor has takes the ordinary values and gives
// the one-value result within 4 units in the last place (NA for NA), and
// declines every vector that holds a value at which the one-value call
// raises an error, gives NA for an infinity or meets a subnormal number.
#include "core/numbers/vector_math.h"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <vector>

#include "core/numbers/checked_math.h"
#include "core/numbers/na.h"
#include "core/text/current_error.h"

namespace {

const double kInf = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();
const double kSubnormal = 1e-310;
const double kHalfPi = 1.5707963267948966;

struct VectorCase {
    VectorMathKind kind;
    const char* name;
    double (*function)(double);
    // Values the vector form must take: NA, zeros, domain edges, values
    // far from zero whose argument reduction is hard.
    std::vector<double> ordinary;
    // Values it must decline, each alone and among the ordinary ones.
    std::vector<double> declined;
    // The range of the random draws of the sweep.
    double low, high;
};

const VectorCase kCases[] = {
    {VectorMathKind::kSin, "sin", [](double v) { return std::sin(v); },
     {0.0, -0.0, 1e-300, 1e-8, 0.5, -3.0, kHalfPi, 1e10, 1e22, -1e22, 1e300, NA, kNaN},
     {kInf, -kInf, kSubnormal}, -20.0, 20.0},
    {VectorMathKind::kCos, "cos", [](double v) { return std::cos(v); },
     {0.0, 1e-300, 1e-8, 0.5, -3.0, kHalfPi, 1e10, 1e22, -1e300, NA, kNaN},
     {kInf, -kSubnormal}, -20.0, 20.0},
    {VectorMathKind::kTan, "tan", [](double v) { return std::tan(v); },
     {0.0, -0.0, 1e-300, 0.5, -3.0, kHalfPi, -kHalfPi, 1e10, 1e22, 1e300, NA, kNaN},
     {-kInf, kSubnormal}, -20.0, 20.0},
    {VectorMathKind::kAsin, "asin", [](double v) { return std::asin(v); },
     {0.0, 1e-300, 0.25, -0.5, 0.999, -1.0, 1.0, NA, kNaN},
     {1.0000000000000002, -2.0, kInf, kSubnormal}, -1.0, 1.0},
    {VectorMathKind::kAcos, "acos", [](double v) { return std::acos(v); },
     {0.0, 1e-300, 0.25, -0.5, -0.999, -1.0, 1.0, NA, kNaN},
     {-1.0000000000000002, 3.0, -kInf, kSubnormal}, -1.0, 1.0},
    {VectorMathKind::kAtan, "atan", [](double v) { return std::atan(v); },
     {0.0, -0.0, 1e-300, 0.25, -0.5, 3.0, 1e300, -1e300, NA, kNaN},
     {kInf, kSubnormal}, -50.0, 50.0},
    {VectorMathKind::kExp, "exp", [](double v) { return std::exp(v); },
     {0.0, 1e-300, 0.25, -0.5, 3.0, 709.78, -708.39, NA, kNaN},
     {709.79, 800.0, -708.4, -800.0, kInf, -kInf}, -700.0, 700.0},
    {VectorMathKind::kLog, "log", [](double v) { return std::log(v); },
     {1.0, 0.25, 3.0, 2.2250738585072014e-308, 1e300, 1.7976931348623157e308, NA, kNaN},
     {0.0, -0.0, -1.0, kSubnormal, kInf, -kInf}, 1e-3, 1e3},
    {VectorMathKind::kLog10, "log10", [](double v) { return std::log10(v); },
     {1.0, 10.0, 1e-300, 0.25, 3.0, 1e300, NA, kNaN},
     {0.0, -1.0, kSubnormal, kInf}, 1e-3, 1e3},
};

// The distance of two doubles in units in the last place, through the
// ordered integers of their bit patterns (both zeros at 0).
int64_t UlpDistance(double a, double b) {
    auto ordered = [](double x) {
        const int64_t bits = static_cast<int64_t>(DoubleBits(x));
        return bits < 0 ? -(bits & 0x7FFFFFFFFFFFFFFF) : bits;
    };
    const int64_t d = ordered(a) - ordered(b);
    return d < 0 ? -d : d;
}

// The checked one-value call, with whether it set an error.
double OneValue(const VectorCase& c, double x, bool* error) {
    ClearError();
    const double r = CallCheckedMath1(c.name, c.function, x);
    *error = ErrorPending();
    ClearError();
    return r;
}

// Each of the vector widths this processor has, the width then in use.
std::vector<int> Widths() {
    std::vector<int> widths;
    for (int cap : {8, 4}) {
        const int previous = LimitVectorMathWidth(cap);
        const int used = VectorMathWidth();
        LimitVectorMathWidth(previous);
        if (used == cap) widths.push_back(cap);
    }
    return widths;
}

class VectorMathWidths : public ::testing::Test {
protected:
    void SetUp() override {
        widths = Widths();
        if (widths.empty()) GTEST_SKIP() << "the processor has neither AVX2 nor AVX-512";
    }
    void TearDown() override { LimitVectorMathWidth(8); }
    std::vector<int> widths;
};

// Checks out against the one-value call for each of x.
void ExpectOneValueResults(const VectorCase& c, const std::vector<double>& x, const std::vector<double>& out) {
    for (size_t i = 0; i < x.size(); ++i) {
        bool error = false;
        const double plain = OneValue(c, x[i], &error);
        EXPECT_FALSE(error) << "an ordinary value raised an error: " << x[i];
        if (IsNA(plain)) {
            EXPECT_EQ(DoubleBits(out[i]), kNABits) << "value " << x[i];
            continue;
        }
        EXPECT_LE(UlpDistance(out[i], plain), 4) << "value " << x[i] << ": " << out[i] << " against " << plain;
        // An exact result (sin 0, log 1, asin 1 at its edge) stays exact.
        if (plain == 0.0 || x[i] == 1.0) {
            EXPECT_EQ(out[i], plain) << "value " << x[i];
        }
    }
}

TEST_F(VectorMathWidths, TakesTheOrdinaryValuesWithinFourUlpOfTheOneValueCall) {
    for (int width : widths) {
        LimitVectorMathWidth(width);
        for (const VectorCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(width) + " lanes");
            // The values one by one, all together (a last vector part
            // full), and in place.
            for (double v : c.ordinary) {
                double out = 7.0;
                ASSERT_TRUE(VectorMathOrdinary(c.kind, &v, &out, 1)) << "value " << v;
                ExpectOneValueResults(c, {v}, {out});
            }
            std::vector<double> together(c.ordinary.size(), 7.0);
            ASSERT_TRUE(VectorMathOrdinary(c.kind, c.ordinary.data(), together.data(),
                                           static_cast<int>(c.ordinary.size())));
            ExpectOneValueResults(c, c.ordinary, together);
            std::vector<double> inPlace = c.ordinary;
            ASSERT_TRUE(VectorMathOrdinary(c.kind, inPlace.data(), inPlace.data(), static_cast<int>(inPlace.size())));
            for (size_t i = 0; i < inPlace.size(); ++i)
                EXPECT_EQ(DoubleBits(inPlace[i]), DoubleBits(together[i])) << "value " << c.ordinary[i];
        }
    }
}

TEST_F(VectorMathWidths, DeclinesEveryVectorWithAValueOutsideTheOrdinaryRange) {
    for (int width : widths) {
        LimitVectorMathWidth(width);
        for (const VectorCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(width) + " lanes");
            for (double bad : c.declined) {
                // The declined values are those at which the one-value call
                // raises an error or where the argument or the result is no
                // normal number (infinite, subnormal or an underflow to 0).
                bool error = false;
                const double plain = OneValue(c, bad, &error);
                EXPECT_TRUE(error || !std::isnormal(bad) || !std::isnormal(plain)) << "value " << bad;
                for (size_t at : {size_t{0}, c.ordinary.size() / 2, c.ordinary.size()}) {
                    std::vector<double> x = c.ordinary;
                    x.insert(x.begin() + static_cast<std::ptrdiff_t>(at), bad);
                    std::vector<double> out(x.size(), 7.0);
                    EXPECT_FALSE(VectorMathOrdinary(c.kind, x.data(), out.data(), static_cast<int>(x.size())))
                        << "value " << bad << " at " << at;
                    for (double o : out) ASSERT_EQ(o, 7.0) << "a declined call wrote out";
                }
            }
        }
    }
}

// Random arguments over each function's working range, in lengths that
// leave every size of last partial vector.
TEST_F(VectorMathWidths, AgreesWithTheOneValueFunctionOverRandomArguments) {
    std::mt19937_64 draws(20261231);
    for (int width : widths) {
        LimitVectorMathWidth(width);
        for (const VectorCase& c : kCases) {
            SCOPED_TRACE(std::string(c.name) + " in " + std::to_string(width) + " lanes");
            std::uniform_real_distribution<double> uniform(c.low, c.high);
            for (int n = 1; n <= 4000; n += 97) {
                std::vector<double> x(static_cast<size_t>(n)), out(static_cast<size_t>(n));
                for (double& v : x) v = uniform(draws);
                ASSERT_TRUE(VectorMathOrdinary(c.kind, x.data(), out.data(), n));
                for (int i = 0; i < n; ++i) {
                    const int64_t d = UlpDistance(out[static_cast<size_t>(i)], c.function(x[static_cast<size_t>(i)]));
                    ASSERT_LE(d, 4) << "value " << x[static_cast<size_t>(i)];
                }
            }
        }
    }
}

// Hard arguments against their correctly rounded values.
TEST_F(VectorMathWidths, GivesTheCorrectlyRoundedValueOfHardArgumentsWithinFourUlp) {
    struct Reference {
        VectorMathKind kind;
        double x;
        double expected;
    };
    // python3 -c "import mpmath; mpmath.mp.dps=50; print(repr(float(mpmath.sin(mpmath.mpf(1e22))))" and
    // likewise for each row, the argument passed as the double itself.
    const Reference kReferences[] = {
        {VectorMathKind::kSin, 1e22, -0.8522008497671888},
        {VectorMathKind::kCos, 1e22, 0.523214785395139},
        {VectorMathKind::kTan, 1e22, -1.6287782256068988},
        {VectorMathKind::kSin, 1e300, -0.8178819121159085},
        {VectorMathKind::kCos, kHalfPi, 6.123233995736766e-17},
        {VectorMathKind::kTan, kHalfPi, 1.633123935319537e+16},
        {VectorMathKind::kAtan, 1e300, 1.5707963267948966},
        {VectorMathKind::kAsin, 0.5, 0.5235987755982989},
        {VectorMathKind::kAcos, -0.999, 3.09686756642106},
        {VectorMathKind::kExp, 709.78, 1.7928227943945155e+308},
        {VectorMathKind::kExp, -708.39, 2.2394014988804677e-308},
        {VectorMathKind::kLog, 2.2250738585072014e-308, -708.3964185322641},
        {VectorMathKind::kLog10, 1e300, 300.0},
    };
    for (int width : widths) {
        LimitVectorMathWidth(width);
        for (const Reference& r : kReferences) {
            double out = 0.0;
            ASSERT_TRUE(VectorMathOrdinary(r.kind, &r.x, &out, 1));
            EXPECT_LE(UlpDistance(out, r.expected), 4) << "kind " << static_cast<int>(r.kind) << " of " << r.x
                                                       << " in " << width << " lanes: " << out;
        }
    }
}

// The flags are as before the call, whatever the vector forms raised.
TEST_F(VectorMathWidths, LeavesTheFlagsAsItFoundThem) {
    const double x[] = {1e-300, 0.5, 1e22, NA};
    const double y[] = {0.5, NA, 709.78, -708.39};
    double out[4];
    for (int width : widths) {
        LimitVectorMathWidth(width);
        for (int raised : {0, FE_INEXACT | FE_DIVBYZERO}) {
            std::feclearexcept(FE_ALL_EXCEPT);
            if (raised) std::feraiseexcept(raised);
            ASSERT_TRUE(VectorMathOrdinary(VectorMathKind::kSin, x, out, 4));
            ASSERT_TRUE(VectorMathOrdinary(VectorMathKind::kExp, y, out, 4));
            EXPECT_EQ(std::fetestexcept(FE_ALL_EXCEPT), raised) << width << " lanes";
        }
    }
    std::feclearexcept(FE_ALL_EXCEPT);
}

// With no vector form every call declines, so that callers keep their
// one-value road.
TEST(VectorMathOrdinary, DeclinesWithNoVectorForm) {
    const int previous = LimitVectorMathWidth(1);
    const double x[] = {0.5};
    double out[1] = {7.0};
    EXPECT_EQ(VectorMathWidth(), 1);
    EXPECT_FALSE(VectorMathOrdinary(VectorMathKind::kSin, x, out, 1));
    EXPECT_EQ(out[0], 7.0);
    LimitVectorMathWidth(previous);
}

}  // namespace
