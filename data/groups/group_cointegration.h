// The group's cointegration view (COINT), which the VAR library shows on a
// temporary VAR of the group's members; it registers at start-up, and until
// then the view is error 9800 ("not available yet").
#pragma once

class series_list;
class viewObject;
struct OptionList;
class vstring;

struct GroupCointegrationAccess {
    // The Johansen test of the group's members with the COINT options and
    // argument text (lags, then "@" and exogenous series); stores the
    // settings the test kept in the group's flag bytes. A new table owned
    // by the caller, or null with the error pending.
    viewObject* (*ShowCointegrationTest)(series_list* group, const OptionList& options,
                                         const vstring& arguments) = nullptr;
};
void RegisterGroupCointegrationAccess(const GroupCointegrationAccess& access);
const GroupCointegrationAccess& GetGroupCointegrationAccess();
