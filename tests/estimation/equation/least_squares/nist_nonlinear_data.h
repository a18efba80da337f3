// The NIST StRD nonlinear regression sets used by the estimation tests:
// for each set its model (coefficients written C(1), C(2), ...), the data,
// the two starting vectors and the certified coefficients and standard
// errors. The values are those the NIST pages publish; each set was
// checked by fitting it with R 4.2's nls started at the certified values,
// which gives back the certified coefficients to 7 to 11 digits and their
// standard errors to 5 to 8:
//   fit <- nls(y ~ MODEL, start = CERTIFIED, control = nls.control(tol = 1e-9,
//              maxiter = 200, minFactor = 1e-12, warnOnly = TRUE))
//   -log10(abs(coef(summary(fit)) - cbind(certified, sd)) / abs(cbind(certified, sd)))
// Lanczos3's y is 0.0951 exp(-x) + 0.8607 exp(-3x) + 1.5576 exp(-5x) at
// x = 0, 0.05, ..., 1.15 rounded to four decimals, as NIST made it.
#pragma once

// Holds the reference problems as constant arrays and ties them together in one table, which the
// convergence test walks set by set. For a set and a start the test fills series X and Y, loads
// the starting vector into C, estimates the model text, and compares the result with the certified
// arrays. The struct has only bare pointers, so array lengths are not kept: the two counts must
// agree with the arrays they describe. Since the arrays have static storage, the pointers stay
// valid for the whole program.
struct NistNonlinearSet {
    const char* name;
    // The test upper-cases this text before estimating, so exp and x become EXP and X, matching
    // the series names X and Y. C(1) in the text is index 0 in the coefficient arrays.
    const char* model;
    // Length of both x and y, and also the page size and the end of the sample, so 14 gives the
    // sample "1 14". A count too large reads past the arrays; one too small drops observations
    // from the fit.
    int rows;
    const double* x;
    const double* y;
    // Shared length of the two starts and the two certified arrays; it must equal the highest C(n)
    // in the model.
    int coefficients;
    const double* start1;
    const double* start2;
    // The test divides by these values to get a relative error, so an entry must not be zero.
    const double* certified;
    // Standard errors, not variances: they are compared with the square roots of the covariance
    // diagonal.
    const double* certifiedErrors;
};

inline constexpr double kNistMisra1aX[] = {77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8, 378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0};
inline constexpr double kNistMisra1aY[] = {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02, 44.82, 50.76, 55.05, 61.01, 66.4, 75.47, 81.78};
inline constexpr double kNistMisra1aStart1[] = {500.0, 0.0001};
inline constexpr double kNistMisra1aStart2[] = {250.0, 0.0005};
// At x = 77.6 these give 238.942*(1-exp(-0.042692)), about 9.99, against the observed 10.07.
inline constexpr double kNistMisra1aCertified[] = {238.94212918, 0.00055015643181};
inline constexpr double kNistMisra1aErrors[] = {2.7070075241, 7.2668688436e-06};
// The four Misra1 sets have the same x and y and differ in model and starting values, so a
// correction to the data has to be made in all four copies.
inline constexpr double kNistMisra1bX[] = {77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8, 378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0};
inline constexpr double kNistMisra1bY[] = {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02, 44.82, 50.76, 55.05, 61.01, 66.4, 75.47, 81.78};
inline constexpr double kNistMisra1bStart1[] = {500.0, 0.0001};
inline constexpr double kNistMisra1bStart2[] = {300.0, 0.0002};
inline constexpr double kNistMisra1bCertified[] = {337.99746163, 0.00039039091287};
inline constexpr double kNistMisra1bErrors[] = {3.1643950207, 4.2547321834e-06};
inline constexpr double kNistMisra1cX[] = {77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8, 378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0};
inline constexpr double kNistMisra1cY[] = {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02, 44.82, 50.76, 55.05, 61.01, 66.4, 75.47, 81.78};
inline constexpr double kNistMisra1cStart1[] = {500.0, 0.0001};
inline constexpr double kNistMisra1cStart2[] = {600.0, 0.0002};
inline constexpr double kNistMisra1cCertified[] = {636.42725809, 0.00020813627256};
inline constexpr double kNistMisra1cErrors[] = {4.6638326572, 1.7728423155e-06};
inline constexpr double kNistMisra1dX[] = {77.6, 114.9, 141.1, 190.8, 239.9, 289.0, 332.8, 378.4, 434.8, 477.3, 536.8, 593.1, 689.1, 760.0};
inline constexpr double kNistMisra1dY[] = {10.07, 14.73, 17.94, 23.93, 29.61, 35.18, 40.02, 44.82, 50.76, 55.05, 61.01, 66.4, 75.47, 81.78};
inline constexpr double kNistMisra1dStart1[] = {500.0, 0.0001};
inline constexpr double kNistMisra1dStart2[] = {450.0, 0.0003};
// For small x the four Misra1 models all behave like C(1)*C(2)*x, which is why their certified
// pairs differ widely while the products stay close: 437.37*0.00030227 is 0.1322 here, and
// 238.94*0.00055016 is 0.1315 for Misra1a.
inline constexpr double kNistMisra1dCertified[] = {437.36970754, 0.00030227324449};
inline constexpr double kNistMisra1dErrors[] = {3.6489174345, 2.9334354479e-06};
inline constexpr double kNistDanWoodX[] = {1.309, 1.471, 1.49, 1.565, 1.611, 1.68};
inline constexpr double kNistDanWoodY[] = {2.138, 3.421, 3.597, 4.34, 4.882, 5.66};
inline constexpr double kNistDanWoodStart1[] = {1.0, 5.0};
inline constexpr double kNistDanWoodStart2[] = {0.7, 4.0};
// At x = 1.309 the power model gives 0.76886*1.309^3.86041, about 2.174, against 2.138 observed.
inline constexpr double kNistDanWoodCertified[] = {0.76886226176, 3.8604055871};
inline constexpr double kNistDanWoodErrors[] = {0.01828197386, 0.051726610913};
inline constexpr double kNistBoxBODX[] = {1.0, 2.0, 3.0, 5.0, 7.0, 10.0};
inline constexpr double kNistBoxBODY[] = {109.0, 149.0, 149.0, 191.0, 213.0, 224.0};
// A far start: with both coefficients 1 the model stays between 0.63 and 1 over these x, while y
// runs from 109 to 224.
inline constexpr double kNistBoxBODStart1[] = {1.0, 1.0};
inline constexpr double kNistBoxBODStart2[] = {100.0, 0.75};
inline constexpr double kNistBoxBODCertified[] = {213.80940889, 0.54723748542};
inline constexpr double kNistBoxBODErrors[] = {12.354515176, 0.10455993237};
// Runs downwards from 4 to 0.0625. Observations pair by index, so sorting x alone would break the
// data.
inline constexpr double kNistMGH09X[] = {4.0, 2.0, 1.0, 0.5, 0.25, 0.167, 0.125, 0.1, 0.0833, 0.0714, 0.0625};
inline constexpr double kNistMGH09Y[] = {0.1957, 0.1947, 0.1735, 0.16, 0.0844, 0.0627, 0.0456, 0.0342, 0.0323, 0.0235, 0.0246};
// Exactly 100 times the second start in all four coefficients.
inline constexpr double kNistMGH09Start1[] = {25.0, 39.0, 41.5, 39.0};
inline constexpr double kNistMGH09Start2[] = {0.25, 0.39, 0.415, 0.39};
inline constexpr double kNistMGH09Certified[] = {0.19280693458, 0.19128232873, 0.12305650693, 0.13606233068};
inline constexpr double kNistMGH09Errors[] = {0.011435312227, 0.19633220911, 0.080842031232, 0.090025542308};
inline constexpr double kNistMGH10X[] = {50.0, 55.0, 60.0, 65.0, 70.0, 75.0, 80.0, 85.0, 90.0, 95.0, 100.0, 105.0, 110.0, 115.0, 120.0, 125.0};
inline constexpr double kNistMGH10Y[] = {34780.0, 28610.0, 23650.0, 19630.0, 16370.0, 13720.0, 11540.0, 9744.0, 8261.0, 7030.0, 6005.0, 5147.0, 4427.0, 3820.0, 3307.0, 2872.0};
// Also 100 times the second start. At x = 50 the exponent is 400000/25050, about 15.97, so the
// model gives roughly 1.7e7 against an observed 34780.
inline constexpr double kNistMGH10Start1[] = {2.0, 400000.0, 25000.0};
inline constexpr double kNistMGH10Start2[] = {0.02, 4000.0, 250.0};
// The exponent at x = 50 is 6181.35/395.22, about 15.64, and the fitted value about 34782. A small
// change in C(2) or C(3) is magnified by the exponential, so keep the digits.
inline constexpr double kNistMGH10Certified[] = {0.005609636471, 6181.3463463, 345.22363462};
inline constexpr double kNistMGH10Errors[] = {0.00015687892471, 23.309021107, 0.78486103508};
inline constexpr double kNistRat42X[] = {9.0, 14.0, 21.0, 28.0, 42.0, 57.0, 63.0, 70.0, 79.0};
inline constexpr double kNistRat42Y[] = {8.93, 10.8, 18.59, 22.33, 39.35, 56.11, 61.73, 64.62, 67.08};
inline constexpr double kNistRat42Start1[] = {100.0, 1.0, 0.1};
inline constexpr double kNistRat42Start2[] = {75.0, 2.5, 0.07};
inline constexpr double kNistRat42Certified[] = {72.462237576, 2.6180768402, 0.067359200066};
inline constexpr double kNistRat42Errors[] = {1.7340283401, 0.088295217536, 0.0034465663377};
inline constexpr double kNistRat43X[] = {1.0, 2.0, 3.0, 4.0, 5.0, 6.0, 7.0, 8.0, 9.0, 10.0, 11.0, 12.0, 13.0, 14.0, 15.0};
inline constexpr double kNistRat43Y[] = {16.08, 33.83, 65.8, 97.2, 191.55, 326.2, 386.87, 520.53, 590.03, 651.92, 724.93, 699.56, 689.96, 637.56, 717.41};
// C(4) enters only as the power 1/C(4), so it must not be zero. At 1, as here, the model reduces
// to the Rat42 curve.
inline constexpr double kNistRat43Start1[] = {100.0, 10.0, 1.0, 1.0};
inline constexpr double kNistRat43Start2[] = {700.0, 5.0, 0.75, 1.3};
inline constexpr double kNistRat43Certified[] = {699.6415127, 5.2771253025, 0.75962938329, 1.2792483859};
inline constexpr double kNistRat43Errors[] = {16.302297817, 2.0828735829, 0.19566123451, 0.68761936385};
inline constexpr double kNistLanczos3X[] = {0.0, 0.05, 0.1, 0.15, 0.2, 0.25, 0.3, 0.35, 0.4, 0.45, 0.5, 0.55, 0.6, 0.65, 0.7, 0.75, 0.8, 0.85, 0.9, 0.95, 1.0, 1.05, 1.1, 1.15};
inline constexpr double kNistLanczos3Y[] = {2.5134, 2.0443, 1.6684, 1.3664, 1.1232, 0.9269, 0.7679, 0.6389, 0.5338, 0.4479, 0.3776, 0.3197, 0.272, 0.2325, 0.1997, 0.1723, 0.1493, 0.1301, 0.1138, 0.1, 0.0883, 0.0783, 0.0698, 0.0624};
// Amplitudes and decay rates alternate, and the three pairs are ordered by rising rate: 0.3, 5.5,
// 7.6.
inline constexpr double kNistLanczos3Start1[] = {1.2, 0.3, 5.6, 5.5, 6.5, 7.6};
inline constexpr double kNistLanczos3Start2[] = {0.5, 0.7, 3.6, 4.2, 4.0, 6.3};
// Swapping whole pairs leaves the curve unchanged, but the test compares index by index, so this
// order must match the one the starts lead to. The amplitudes 0.0868, 0.8440 and 1.5826 add up to
// 2.5134, the y at x = 0.
inline constexpr double kNistLanczos3Certified[] = {0.086816414977, 0.95498101505, 0.84400777463, 2.9515951832, 1.5825685901, 4.9863565084};
inline constexpr double kNistLanczos3Errors[] = {0.017197908859, 0.097041624475, 0.041488663282, 0.10766312506, 0.058371576281, 0.034436403035};

// Entries are filled by position, and six neighbouring members share the type const double*, so
// two swapped arrays still compile. The test loops over the whole table, so a new entry is run
// from both starts without any change there.
inline constexpr NistNonlinearSet kNistNonlinearSets[] = {
    {"Misra1a", "Y = C(1)*(1-exp(-C(2)*x))", 14, kNistMisra1aX, kNistMisra1aY, 2, kNistMisra1aStart1, kNistMisra1aStart2,
     kNistMisra1aCertified, kNistMisra1aErrors},
    {"Misra1b", "Y = C(1)*(1-(1+C(2)*x/2)^(-2))", 14, kNistMisra1bX, kNistMisra1bY, 2, kNistMisra1bStart1, kNistMisra1bStart2,
     kNistMisra1bCertified, kNistMisra1bErrors},
    {"Misra1c", "Y = C(1)*(1-(1+2*C(2)*x)^(-0.5))", 14, kNistMisra1cX, kNistMisra1cY, 2, kNistMisra1cStart1, kNistMisra1cStart2,
     kNistMisra1cCertified, kNistMisra1cErrors},
    {"Misra1d", "Y = C(1)*C(2)*x*((1+C(2)*x)^(-1))", 14, kNistMisra1dX, kNistMisra1dY, 2, kNistMisra1dStart1, kNistMisra1dStart2,
     kNistMisra1dCertified, kNistMisra1dErrors},
    {"DanWood", "Y = C(1)*x^C(2)", 6, kNistDanWoodX, kNistDanWoodY, 2, kNistDanWoodStart1, kNistDanWoodStart2,
     kNistDanWoodCertified, kNistDanWoodErrors},
    {"BoxBOD", "Y = C(1)*(1-exp(-C(2)*x))", 6, kNistBoxBODX, kNistBoxBODY, 2, kNistBoxBODStart1, kNistBoxBODStart2,
     kNistBoxBODCertified, kNistBoxBODErrors},
    {"MGH09", "Y = C(1)*(x^2+x*C(2))/(x^2+x*C(3)+C(4))", 11, kNistMGH09X, kNistMGH09Y, 4, kNistMGH09Start1, kNistMGH09Start2,
     kNistMGH09Certified, kNistMGH09Errors},
    {"MGH10", "Y = C(1)*exp(C(2)/(x+C(3)))", 16, kNistMGH10X, kNistMGH10Y, 3, kNistMGH10Start1, kNistMGH10Start2,
     kNistMGH10Certified, kNistMGH10Errors},
    {"Rat42", "Y = C(1)/(1+exp(C(2)-C(3)*x))", 9, kNistRat42X, kNistRat42Y, 3, kNistRat42Start1, kNistRat42Start2,
     kNistRat42Certified, kNistRat42Errors},
    {"Rat43", "Y = C(1)/((1+exp(C(2)-C(3)*x))^(1/C(4)))", 15, kNistRat43X, kNistRat43Y, 4, kNistRat43Start1, kNistRat43Start2,
     kNistRat43Certified, kNistRat43Errors},
    {"Lanczos3", "Y = C(1)*exp(-C(2)*x)+C(3)*exp(-C(4)*x)+C(5)*exp(-C(6)*x)", 24, kNistLanczos3X, kNistLanczos3Y, 6, kNistLanczos3Start1, kNistLanczos3Start2,
     kNistLanczos3Certified, kNistLanczos3Errors},
};
