// Binding the coefficient items of a panel or pool specification to the
// coefficient vector the options name.

#include <string>

#include "core/objects/current_page.h"
#include "core/objects/type_codes.h"
#include "core/text/current_error.h"
#include "data/lists/var_list.h"
#include "estimation/panel/panel_options.h"
#include "matrix/objects/matrix_objects.h"

// Turns a coefficient vector name into list items: C goes in as one coefficient range, while
// another name is looked up in the page, created when absent and refused when it belongs to an
// object of another type. After that the items name(1) to name(count) are appended in order until
// an error is pending.
void BindCoefficientVector(var_list& list, const std::string& name, int count) {
    if (ErrorPending()) return;
    if (name == "C") {
        list.AddCoefRange(count, 1);
        if (ErrorCode() == kErrorNotValidIndex) {
            ClearError();
            SetErrorWithChars(kErrorSizeError, "", ": too many parameters for default coefficient vector");
        }
        return;
    }
    nobject* found = FindPageObject(name.c_str(), 0);
    if (!found) {
        coefficient::ConstructNamed(name.c_str(), count, 1, 0);
    } else if (found->GetTypeCode() != kTypeCoef) {
        SetErrorWithChars(kErrorWrongTypeExists, ("'" + name + "'").c_str(), "for use as a coefficient vector");
        return;
    } else {
        auto* vector = static_cast<coefficient*>(found);
        // A vector longer than count keeps its length, so binding 3 items to a vector of 5 uses
        // its first three.
        if (vector->GetLength() < count) vector->Resize(1, count, 0.0, true);
    }
    for (int i = 1; i <= count && !ErrorPending(); ++i)
        list.AddNamedItem((name + "(" + std::to_string(i) + ")").c_str(), true, false, kAppendPosition);
}
