// The Johansen test of a group's members, which the group's COINT view
// shows off panel pages (the panel library registers the view).
#pragma once

class series_list;
class viewObject;
struct OptionList;
class vstring;

// The test with the COINT options and argument text (lags, then "@" and
// exogenous series); the settings it kept go to the group's flag bytes. A
// new table owned by the caller, or null with the error pending.
viewObject* ShowGroupJohansenTest(series_list* group, const OptionList& options, const vstring& arguments);
