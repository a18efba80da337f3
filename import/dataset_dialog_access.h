// The hook through which dataset reads run their dialogs, which the window
// kit above provides: the table dialog that chooses or types the table or
// query, and the "Table read specification" sheet of columns and the
// observation filter.
#pragma once

#include <string>

class Dataset;
class Dataset_r;
class Datatable_r;
struct DsDataset;

struct DatasetDialogAccess {
    // The table dialog over the open dataset (read 1, write 0) starting
    // from the table text; 1 on OK with *chosen the table, 0 otherwise.
    int (*RunTableDialog)(Dataset& dataset, int read, const char* table, std::string* chosen) = nullptr;
    // The read sheet over the open data table: its column selection bytes,
    // the map choice and the specification's @SELECTIF text are edited; 1
    // on OK.
    int (*RunReadSheet)(Dataset_r& dataset, Datatable_r& table, int* mapChoice) = nullptr;
    // The read wizard over a text file of the dataset (format code); 1 on
    // Finish with *options the option string of the table.
    int (*RunReadWizard)(DsDataset* dataset, int format, std::string* options) = nullptr;
};
void RegisterDatasetDialogAccess(const DatasetDialogAccess& access);
const DatasetDialogAccess& GetDatasetDialogAccess();
