// The table views of value maps: the value and label columns of the map's
// entries, and the series of the page that use a map.
#pragma once

class ValMap;
class DenseTable;

// Row 0 "Value" and "Label"; row 1 the blank text ("<blank>" and its label,
// "<blank>" when that is empty); row 2 the missing value ("<  NA  >" and
// its label); row 3 empty; then one row per user entry, the value text of
// an overlapping numeric entry in double quotes. A new table owned by the
// caller.
DenseTable* MakeValMapEditingTable(ValMap& map);
// One column: the title, the date and time, the number of series of the
// page, then the numeric and the alpha series that name the map, each
// group under its count and between rules, names in lower case.
DenseTable* MakeValMapUsageTable(ValMap& map);

// Registers both with the value maps (ValMapViewAccess).
void RegisterValMapTables();
