// Start-up of the expression library: the formula compiler behind the sample
// conditions and the formula series of the data layer.
#pragma once

// Registers the expression library's hooks; called by StartOstrel after the
// libraries below it. Calling it again registers the same hooks.
void StartExpr();
