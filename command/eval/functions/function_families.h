// The registration of each family of function bodies; RegisterCommandFunctions
// calls them in turn.
#pragma once

void RegisterStatisticsFunctions();
void RegisterMatrixFunctions();
void RegisterScalarFunctions();
void RegisterStringFunctions();
void RegisterDateFunctions();
void RegisterWorkfileFunctions();
void RegisterResampleFunctions();
