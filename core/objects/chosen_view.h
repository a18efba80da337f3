// A view chosen by its code in a window's view list, not typed: while a
// ChosenViewScope lives, the view may ask for its settings in its dialog as
// the same view typed without options does. The command processor's dialog
// rule reads IsViewChosen.
#pragma once

class ChosenViewScope {
public:
    ChosenViewScope();
    ~ChosenViewScope();
    ChosenViewScope(const ChosenViewScope&) = delete;
    ChosenViewScope& operator=(const ChosenViewScope&) = delete;
};

bool IsViewChosen();
