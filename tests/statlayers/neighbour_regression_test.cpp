// The nearest-neighbour local regression engine against independent
// implementations, its windows and subsampling, and its robustness passes.
#include "statlayers/neighbour_regression.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "core/numbers/na.h"
#include "core/text/current_error.h"
#include "statlayers/layer_options.h"
#include "statlayers/scatter_computations.h"
#include "layer_test_support.h"

namespace {

// Ascending abscissae, so position in the vector is also rank; the tests can pass the identity as
// the sort order.
const std::vector<double> kX = {0.5, 1.1, 1.7, 2.0, 2.9, 3.4, 3.8, 4.6, 5.0, 5.7,
                                6.1, 6.8, 7.3, 7.7, 8.6, 9.0, 9.4, 10.2, 10.9, 11.5};
// 9.5 at x = 5.0 and 3.0 at x = 9.4 lie far off the trend, which lets the robust cases differ from
// the plain ones: the degree 1 fit at x = 5.0 falls from 6.30 to 5.33 after two passes.
const std::vector<double> kY = {2.1, 2.9, 2.4, 3.8, 3.1, 4.9, 4.2, 5.6, 9.5, 5.1,
                                6.3, 5.8, 7.2, 6.6, 7.9, 8.4, 3.0, 8.8, 9.7, 9.1};

// The engine reaches observations through an order vector. The identity is valid only for x that
// is already sorted, as it is in each test here.
std::vector<int> Identity(int n) {
    std::vector<int> order(static_cast<size_t>(n));
    for (int i = 0; i < n; ++i) order[i] = i;
    return order;
}

std::vector<double> Smooth(int degree, int k, int iterations) {
    const int n = static_cast<int>(kX.size());
    std::vector<double> fits(kX.size());
    // A nonzero mark asks for a fit at that observation itself. With all of them set nothing is
    // interpolated, which matches delta=0 in the statsmodels call.
    std::vector<unsigned char> marks(kX.size(), 1);
    LowessSmooth(kY, fits, kX, Identity(n), marks, n, true, degree, k, iterations, true, false);
    return fits;
}

TEST(LowessTest, LocalFitsEqualIndependentImplementations) {
    struct Case {
        const char* peer;
        // Robustness passes after the first fit. R counts the first fit too, so its iterations=1
        // and 3 are 0 and 2 here.
        int degree, iterations;
        double tolerance;
        std::vector<double> expected;
    } cases[] = {
        // statsmodels 0.13.5: lowess(y, x, frac=0.4, it=0, delta=0)[:, 1]
        {"lowess it=0", 1, 0, 1e-12,
         {2.204991525740414, 2.5986120637547727, 2.998649166449693, 3.1997323162359628, 3.8281174053853784,
          4.4914815634616421, 5.0338162272063798, 5.9852639305092783, 6.3007902449247402, 6.5368491890574383,
          6.5138814154169502, 6.3720142496117242, 6.6895265981934466, 6.9456226357114117, 6.7546687710086335,
          6.8484628086794981, 7.099863414379211, 7.9971220066036732, 8.806191821644024, 9.5773287992598206}},
        // ... it=2
        {"lowess it=2", 1, 2, 1e-12,
         {2.2054825572337422, 2.6022043697649018, 3.0049563560123982, 3.2072269097759345, 3.8346529936849834,
          4.2656543175326114, 4.6171772618100508, 5.0900856339781946, 5.3328886432298237, 5.703840632926009,
          5.8963406460868137, 6.2956084622453918, 6.6923891487144624, 7.0242420705019715, 7.8291820263515142,
          8.1315290084643319, 8.4600797156068452, 8.8744873391104964, 9.1933348398417927, 9.4617273473283277}},
        // R 4.2: fitted(loess(y ~ x, span=0.4, degree=2, family="gaussian",
        // iterations=1, surface="direct"))
        {"loess iterations=1", 2, 0, 1e-10,
         {2.210220003430301, 2.595300387503197, 2.9687670134412807, 3.1468247461377317, 3.7498995344196331,
          3.9890835554427815, 4.5634787908294863, 6.8089308535236093, 7.1562382114416732, 6.3841789745641053,
          6.0049216145434077, 6.0989154494109616, 6.6092736095318934, 7.0924499295318526, 6.9295402551338015,
          6.5156385486822774, 6.239877759819211, 7.4039984610685678, 8.6525880648499349, 9.8438147372190592}},
        // ... family="symmetric", iterations=3
        {"loess iterations=3", 2, 2, 1e-10,
         {2.2081579565310263, 2.5972963671044029, 2.9704429449289576, 3.1464798974890495, 3.7320868213222291,
          4.086958656744959, 4.5982814776734973, 5.5133834417693119, 5.7151788820631575, 5.7183168396986996,
          5.8093610079926368, 6.2833366156626989, 6.5972674285106603, 6.9337755200594344, 7.9051373706646633,
          8.2541576890493822, 8.5494718393774232, 9.0964807184761884, 9.2815785670623292, 9.2608652506873881}},
    };
    for (const Case& c : cases) {
        // 8 neighbours are 0.4 of the 20 points, the frac and span given to the peers.
        const std::vector<double> fits = Smooth(c.degree, 8, c.iterations);
        ASSERT_FALSE(ErrorPending()) << c.peer;
        for (size_t i = 0; i < fits.size(); ++i) EXPECT_NEAR(fits[i], c.expected[i], c.tolerance) << c.peer << " " << i;
    }
}

TEST(LowessTest, ConstantDataStopTheRobustnessPasses) {
    // Every residual of the first pass is 0: the passes end and the fits
    // stay (the bisquare weights of a zero scale would all be 0).
    const std::vector<double> y(kX.size(), 4.5);
    std::vector<double> fits(kX.size());
    std::vector<unsigned char> marks(kX.size(), 1);
    const int n = static_cast<int>(kX.size());
    // Three passes are requested, so the zero residuals of the first fit meet the robustness step
    // rather than ending the work anyway.
    LowessSmooth(y, fits, kX, Identity(n), marks, n, true, 1, 6, 3, true, false);
    ASSERT_FALSE(ErrorPending());
    for (double f : fits) EXPECT_NEAR(f, 4.5, 1e-12);
}

TEST(LowessTest, WindowsTiesAndSymmetricNeighbours) {
    struct Case {
        const char* what;
        std::vector<double> x;
        // k is the number of neighbours asked for and i the position of the point fitted; ties can
        // make the resulting size larger than k.
        int k, i;
        int start, size;
    } cases[] = {
        {"slides right while the right is strictly closer", {0, 5, 6, 7, 8}, 3, 2, 1, 3},
        {"equal distances stay left, the point at the radius joins", {0, 1, 2, 3, 4}, 2, 2, 1, 3},
        {"ties at the radius widen the window", {0, 1, 1, 2, 3, 3, 9}, 3, 3, 1, 5},
        {"k = N is the whole sample", {0, 1, 5, 6}, 4, 1, 0, 4},
    };
    for (const Case& c : cases) {
        const std::vector<int> order = Identity(static_cast<int>(c.x.size()));
        // In the third case x = 2 first takes {1, 1, 2}, with radius 1. Both 3s lie at that same
        // distance and join, so the window starts at 1 and holds 5 points.
        const NeighbourWindow w = NeighbourWindowWithTies(c.x, c.x[c.i], c.k, order, c.i);
        EXPECT_EQ(w.start, c.start) << c.what;
        EXPECT_EQ(w.size, c.size) << c.what;
    }
    // Ten neighbours allow four on each side of the point. At position 0 the left side is empty
    // and is not made up for on the right: 1 + 4 = 5.
    const NeighbourWindow symmetric = SymmetricNeighbourWindow(10, Identity(20), 0);
    EXPECT_EQ(symmetric.size, 5);
    // Away from the ends the window is 4 + 1 + 4 = 9, so an even count gives an odd size.
    EXPECT_EQ(SymmetricNeighbourWindow(10, Identity(20), 10).size, 9);
    EXPECT_EQ(SymmetricNeighbourWindow(1, Identity(20), 10).size, 1);
}

TEST(LowessTest, DeltaMarksEveryTenthOfAThousandPoints) {
    std::vector<double> x(1000);
    for (int i = 0; i < 1000; ++i) x[i] = i;
    std::vector<unsigned char> marks(1000, 1);
    // The step is 999 / 99 = 10.09, and the farthest point within it is 10 further on. That marks
    // 0, 10, ..., 990, which is 100 points, and the last observation, 999, makes 101. The marks
    // start at 1, so the call must also clear the ones between.
    EXPECT_EQ(MarkDeltaPoints(x, marks, 999.0 / 99, Identity(1000), 0, 1000), 101);
    for (int i = 0; i < 1000; ++i) EXPECT_EQ(marks[i] != 0, i % 10 == 0 || i == 999) << i;

    // Through the layer computation: 100 evaluation points give 101 fits,
    // and the fits at the other observations are interpolated.
    std::vector<double> y(1000);
    // Linear interpolation between two points of a straight line stays on the line, so
    // interpolated fits can be held to the same formula as computed ones.
    for (int i = 0; i < 1000; ++i) y[i] = 2 + 0.5 * i;
    LocalRegOptions options;
    options.evalPoints = 100;
    LayerMatrix out, fitsOut;
    std::vector<double> spans;
    ComputeLocalRegFit(out, spans, x.data(), y.data(), Identity(1000), options, &fitsOut, 1000);
    ASSERT_FALSE(ErrorPending());
    EXPECT_EQ(out.columns, 101);
    // Steps of 37 land mostly between the marked tens; only 0, 370 and 740 are fitted points.
    for (int i = 0; i < 1000; i += 37) EXPECT_NEAR(fitsOut.At(0, i), 2 + 0.5 * i, 1e-9) << i;
}

TEST(LowessTest, CentredPowersReproduceACubicFarFromTheOrigin) {
    std::vector<double> years, values;
    for (int t = 0; t <= 20; ++t) {
        const double u = t - 10.0;
        years.push_back(2000 + t);
        values.push_back(3 + 0.5 * u - 0.25 * u * u + 0.01 * u * u * u);
    }
    std::vector<double> fits(21);
    std::vector<unsigned char> marks(21, 1);
    // A local cubic through 9 neighbours reproduces a cubic exactly, leaving only rounding. Powers
    // of raw years would make that large, since 2010 to the sixth is about 6.6e19, beyond the 16
    // or so digits of a double.
    LowessSmooth(values, fits, years, Identity(21), marks, 21, true, 3, 9, 0, true, false);
    ASSERT_FALSE(ErrorPending());
    for (int t = 0; t <= 20; ++t) EXPECT_NEAR(fits[t], values[t], 1e-9) << 2000 + t;

    // The global polynomial comes back in raw powers of the years.
    std::vector<double> coef;
    RobustPolynomialRegression(values, nullptr, coef, years, 3, 0, Identity(21));
    // Degree 3 gives four coefficients, with coef[l] belonging to power l. The loop below indexes
    // up to 3, so a wrong size has to end the test here.
    ASSERT_EQ(coef.size(), 4u);
    for (int t = 0; t <= 20; t += 5) {
        double v = 0;
        for (int l = 3; l >= 0; --l) v = v * years[t] + coef[l];
        // Looser than the 1e-9 above: raw terms such as 0.01 * 2020^3, about 8.2e7, cancel down to
        // values of a few tens, and doubles of that size are already some 1.5e-8 apart.
        EXPECT_NEAR(v, values[t], 1e-6) << 2000 + t;
    }
}

TEST(LowessTest, EqualAbscissaeGiveTheWeightedMean) {
    const std::vector<double> x = {2, 2, 2}, y = {1, 4, 7}, robust = {1, 1, 1};
    std::vector<double> coef;
    // With every x equal to the evaluation point no slope can be determined, so the degree 1
    // request falls back to the mean: (1 + 4 + 7) / 3 = 4.
    EXPECT_EQ(LocalPolynomialFit(y, coef, x, robust, 1, true, 2, Identity(3), 0, 3), 1);
    EXPECT_NEAR(coef[0], 4, 1e-15);
    // Unequal lengths and ranges outside the order.
    LocalPolynomialFit(y, coef, {1, 2}, robust, 1, true, 2, Identity(3), 0, 3);
    // The blank after the code is TakeError's separator before an empty detail. Taking the error
    // also clears it, so the next check sees only its own.
    EXPECT_EQ(TakeError(), "16 ");
    // Starting at position 1, a window of 3 would need position 3, but the order ends at 2.
    LocalPolynomialFit(y, coef, x, robust, 1, true, 2, Identity(3), 1, 3);
    EXPECT_EQ(TakeError(), "33 ");
}

}  // namespace
