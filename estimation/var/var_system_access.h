// The system a VAR writes itself out as: the system library sits above the
// VAR, so it registers the maker at start-up; until then MAKESYSTEM and the
// menu's two entries are error 9800 ("not available yet").
#pragma once

struct OptionList;
class VAR;

struct VarSystemAccess {
    // Makes the system of the estimated VAR (coefficients by variable, or by
    // lag with byVariable false or the option "BYLAG"; "N=name" names it)
    // and stores it in the current page; the error pending when it cannot.
    void (*MakeSystem)(const VAR& var, const OptionList* options, bool byVariable) = nullptr;
};
void RegisterVarSystemAccess(const VarSystemAccess& access);
const VarSystemAccess& GetVarSystemAccess();
