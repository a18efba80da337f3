// The hook through which the open and save commands read foreign datasets
// into pages and write pages to them, through the dataset library of the
// foreign-data layer above.
#pragma once

class vstring;
class workbook;

struct DatasetAccess {
    // text: the path (or none, for an ODBC source) followed by table words
    // and @-clauses; options: the command's 20 option texts. The page goes
    // into book, or a new workbook when it is null. Failure is the pending
    // error.
    void (*ReadDatasetIntoWorkbook)(const char* text, const vstring* options, workbook* book) = nullptr;
    // Writes the current page into the dataset the text names.
    void (*WriteWorkfileToDataset)(const char* text, const vstring* options) = nullptr;
};
void RegisterDatasetAccess(const DatasetAccess& access);
const DatasetAccess& GetDatasetAccess();
