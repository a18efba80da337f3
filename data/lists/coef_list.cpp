// Coefficient lists: construction from command text and the element items.
#include "data/lists/coef_list.h"

#include "core/text/command.h"
#include "core/text/current_error.h"

coef_list::coef_list(int capacity) : var_list(kListKindCoefficient, capacity) {}

coef_list::coef_list(command& text) : var_list(kListKindCoefficient, 30) {
    text.ResetCursor();
    ParseItems(text.c_str(), false, false, kItemExpressions);
}

coef_list::coef_list(const ListItemWords& words) : var_list(kListKindCoefficient, 30) {
    if (ErrorPending()) return;
    // As the list commands read their words: names only, no duplicates,
    // the pump every 500 members.
    for (size_t n = 1; n <= words.items.size(); ++n) {
        AddNamedSplitItem(words.items[n - 1], false, false, kAppendPosition);
        if (ErrorPending()) return;
        if (n % 500 == 0 && PumpMessages() != 0) return;
    }
    words.stop.Raise();
    if (!ErrorPending()) Compact();
}

coef_list::~coef_list() {
    SavedError saved;
    DropDependencies();
    ReleaseMembers();
}
