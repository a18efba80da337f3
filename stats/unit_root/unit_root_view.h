// The series view UROOT (and ADF): the options, the test over the page's
// current sample, RESID, the saved result vector and the output table.
#pragma once

class series;
class viewObject;
struct OptionList;

// The output table owned by the caller, or null with the error pending.
viewObject* MakeUnitRootView(series* shown, int viewCode, const OptionList& options);
