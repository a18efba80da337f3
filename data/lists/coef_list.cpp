// Coefficient lists: construction from command text and the element items.
#include "data/lists/coef_list.h"

#include "core/text/command.h"
#include "core/text/current_error.h"

coef_list::coef_list(int capacity) : var_list(kListKindCoefficient, capacity) {}

coef_list::coef_list(command& text) : var_list(kListKindCoefficient, 30) {
    text.ResetCursor();
    ParseItems(text.c_str(), false, false, kItemExpressions);
}

coef_list::~coef_list() {
    SavedError saved;
    DropDependencies();
    ReleaseMembers();
}
