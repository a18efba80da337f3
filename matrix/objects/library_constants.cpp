// The matrix library's constants.
#include "matrix/objects/library_constants.h"

#include <cmath>

namespace {
// Fills one shared set of logarithms at start-up. Until InitialiseMatrixLibrary runs, the getter
// hands out zeros, while GetDefaultTolerance reads a compile-time constant and needs no such call.
MatrixLibraryConstants constants;
constexpr double kPi = 3.14159265358979323846;
constexpr double kDefaultTolerance = 2.220446049250313e-16;
}  // namespace

void InitialiseMatrixLibrary() {
    constants.logTwoPi = std::log(2.0 * kPi);
    constants.logPi = std::log(kPi);
    constants.logTwo = std::log(2.0);
    constants.defaultTolerance = kDefaultTolerance;
}

const MatrixLibraryConstants& GetMatrixLibraryConstants() { return constants; }

double GetDefaultTolerance() { return kDefaultTolerance; }
