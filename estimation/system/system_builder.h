// The system specification builder: equations generated from pool-style
// lists (MAKESYSTEM of a system, a system made from a group).
#pragma once

#include <memory>
#include <string>

#include "estimation/system/pool_eq_tran.h"

class TextObject;
class System;
class series_list;

// The specification lines of the settings: "@STACKINST" with the common
// instruments, "@INST" with the equation instruments, then one equation per
// dependent variable, each line followed by an empty one. Null with the
// error pending (a list item that names nothing, a text too long).
std::unique_ptr<TextObject> BuildSystemSpecification(PoolEqTran settings);

// The "Make System" dialog in its system form over the settings, opened
// again while they make no equation (the status line says "Invalid system
// equation specification"); in a program, or without the dialog, the
// settings stay as given. False with error 999 when the user cancels.
bool EditMakeSystemSettings(PoolEqTran& settings);

// A new, unnamed system of one equation with a constant for each member of
// the group; null with the error pending. The caller stores it.
System* MakeSystemFromGroup(const std::string& memberText);
