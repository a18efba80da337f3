// The constants of the matrix library that the likelihood code and the
// solvers read, set once at start-up.
#pragma once

struct MatrixLibraryConstants {
    double logTwoPi = 0.0;  // ln(2 pi)
    double logPi = 0.0;     // ln(pi)
    double logTwo = 0.0;    // ln 2
    // The double's relative precision, 2^-52; the tolerance of "@PINVERSE"
    // with one argument.
    double defaultTolerance = 0.0;
};

// Sets the constants; called once by the program at start-up (later calls
// set the same values). The dense core's allocators, its temporary stack of
// 262,144 bytes and its shared empty block need no call: they exist from
// the first use.
void InitialiseMatrixLibrary();
const MatrixLibraryConstants& GetMatrixLibraryConstants();
// 2.220446049250313e-16, whether or not the library was initialised.
double GetDefaultTolerance();
