// @EXPAND items: one dummy per combination of classifier values.
#include "core/text/current_error.h"
#include "data/lists/var_list.h"

void var_list::AddExpandDummies(const char* item, sample*) {
    if (ErrorPending()) return;
    SetErrorWithChars(kErrorNotAvailableYet, item, "");
}
