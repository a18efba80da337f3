// The hook through which dataset reads and writes run their dialogs, which
// the window kit above provides: the table dialog that chooses or types the
// table or query, the "Table read specification" sheet of columns and the
// observation filter, the read wizard of text files, and the "Write
// specification" sheet of series, maps, sample and map options.
#pragma once

#include <string>
#include <vector>

class Dataset;
class Dataset_r;
class Datatable_r;
class DatasetSpec;
struct DsDataset;

// What the "Write specification" sheet edits: the page's series (names,
// types 1 text, 2 number, 3 date, descriptions) and value maps with one
// selection byte each, and the specification's sample, map choice, map
// type and write-labels flag.
struct WriteSheetItems {
    std::vector<std::string> seriesNames;
    std::vector<int> seriesTypes;
    std::vector<std::string> seriesDescriptions;
    std::vector<unsigned char> seriesMarks;
    std::vector<std::string> mapNames;
    std::vector<unsigned char> mapMarks;
};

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
    // The write sheet over the items and the specification; 1 on OK.
    int (*RunWriteSheet)(WriteSheetItems& items, DatasetSpec& spec) = nullptr;
};
void RegisterDatasetDialogAccess(const DatasetDialogAccess& access);
const DatasetDialogAccess& GetDatasetDialogAccess();
