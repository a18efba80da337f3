// The options of the series view UROOT into a UnitRootTest record, and
// their checks.
#pragma once

#include <string>
#include <vector>

struct UnitRootTest;

// Resets the record to the option defaults, reads the options in order
// (at most 20, until an empty one), resolves the defaults of the chosen
// test and runs the checks. 0 when the record is ready, -1 with the error
// set: 1014 "is an unrecognized option for" with the option and "UROOT",
// or the error of a failed check.
int ParseUnitRootOptions(UnitRootTest& test, const std::vector<std::string>& options);
// The checks alone: 1134, 1130, 1133, 1135, 1132, 1131 in that order.
int ValidateUnitRootOptions(UnitRootTest& test);
