// The help text that the restriction pages of the VAR specification and
// cointegration test dialogs show above their edit box.
#pragma once

#include <string>
#include <vector>

// Appends the lines (each ending in CR LF) for the named variables: the
// relation pattern B(r,v)*name, broken after the term that takes a line
// past 40 characters, and the equation of each adjustment index; a note
// first when the restrictions are not applied.
void WriteCointRestrictionHelp(std::string* text, bool applied, const std::vector<std::string>& names);
