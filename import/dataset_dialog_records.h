// The records of the dialogs that dataset reads and writes run through the
// dialog host: the table dialog that chooses or types the table or query
// ("DST_READTABLE", "DST_WRITETABLE"), the "Table read specification"
// sheet of columns and the observation filter, the read wizard of text
// files ("ASCII Read"), and the "Write specification" sheet of series,
// maps, sample and map options. Without the window kit a read or write
// takes its specification as given, as in a program.
#pragma once

#include <string>
#include <vector>

#include "core/objects/dialog_host.h"

class Dataset;
class Dataset_r;
class Datatable_r;
class DatasetSpec;
struct DsDataset;

// The table dialog over the open dataset, starting from the table text;
// OK writes the table chosen or typed.
struct DatasetTableRecord : DialogRecord {
    Dataset* dataset = nullptr;
    std::string table;
};

// The read sheet over the open data table: its column selection bytes and
// the specification's map choice and @SELECTIF text are edited in place;
// mapChoice is the map choice the sheet ended with.
struct DatasetReadSheetRecord : DialogRecord {
    Dataset_r* dataset = nullptr;
    Datatable_r* table = nullptr;
    int mapChoice = 0;
};

// The read wizard over a text file of the dataset (its format code);
// Finish writes the option string of the table.
struct TextReadWizardRecord : DialogRecord {
    DsDataset* dataset = nullptr;
    int format = 0;
    std::string options;
};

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

// The write sheet over the items and the specification, both edited in
// place.
struct DatasetWriteSheetRecord : DialogRecord {
    WriteSheetItems* items = nullptr;
    DatasetSpec* spec = nullptr;
};
