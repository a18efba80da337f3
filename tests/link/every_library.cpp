// A program that links every library of the system, each one whole, so that
// a function defined twice anywhere fails the build; it uses one function of
// each library and a core-only one that a duplicate once shadowed.
#include <cmath>
#include <cstdio>

#include "command/command_processor.h"
#include "core/numbers/checked_math.h"
#include "data/dates/date_value.h"
#include "expr/eval/rpn_interpreter.h"
#include "matrix/objects/matrix_elements.h"
#include "platform/collation.h"
#include "numerics/sampling/test_statistic_probabilities.h"
#include "data/keys/key_index.h"
#include "ui/kit/base_window.h"
#include "workfile/pages/page_creation.h"

int main() {
    // Taking the addresses keeps one object file of each library in use even
    // where the linker would not pull the whole archive.
    volatile const void* used[] = {
        reinterpret_cast<const void*>(&platform::CompareStringLocale),
        reinterpret_cast<const void*>(&ExecuteCommandLine),
        reinterpret_cast<const void*>(&IsLeapYear),
        reinterpret_cast<const void*>(&RPNEvaluate),
        reinterpret_cast<const void*>(&ExpandToFullMatrix),
        reinterpret_cast<const void*>(&ChiSquareProb),
        reinterpret_cast<const void*>(&CompareKeyRows),
        reinterpret_cast<const void*>(&OpenWindowCount),
        reinterpret_cast<const void*>(&CreationFrequency),
    };
    for (volatile const void* function : used)
        if (!function) return 1;
    // asin(1) is pi / 2; the upper tail of a chi-square with 2 degrees of
    // freedom at 2 is exp(-1).
    if (std::fabs(CheckedAsin(1.0) - 1.5707963267948966) > 1e-15) return 1;
    if (std::fabs(ChiSquareProb(2.0, 2.0) - 0.36787944117144233) > 1e-15) return 1;
    std::puts("every library links");
    return 0;
}
