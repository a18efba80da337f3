// FORECAST and FIT of an estimated equation.
#include "core/objects/option_list.h"
#include "core/text/current_error.h"
#include "estimation/equation/equation.h"

// Returns null on every path: a pending error is left as it is, missing estimates raise
// kErrorEstimatesNotValid, and an estimated equation raises kErrorNotAvailableYet.
viewObject* Equation::Forecast(int, const std::string&, const OptionList&) {
    if (ErrorPending()) return nullptr;
    if (!estimated || !estimates) SetError(kErrorEstimatesNotValid);
    else SetErrorWithChars(kErrorNotAvailableYet, "This equation procedure", "");
    return nullptr;
}
