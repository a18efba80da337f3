// The option record of one READ or WRITE of a foreign file: the file and
// its kind, the target, the names and sample, and the option words of the
// command with the conventions of the text reader.
#pragma once

#include <string>
#include <vector>

#include "core/objects/type_codes.h"

// The kinds of foreign file that the system reads and writes itself.
enum ForeignFileTypeCode {
    kForeignFileText = 0,
    kForeignFileLotus = 1,     // WKS and WK1
    kForeignFileLotus3 = 2,    // WK3
    kForeignFileExcel = 3,     // BIFF2 to BIFF8 records in a plain file
    kForeignFileWorkbook = 4,  // an Excel workbook in an OLE compound file
};

// The values of the import/export dialog, exchanged with its controls.
struct ImportExportRecord {
    int byObservation = 1;     // 1795 "by observation", else 1794
    int byCrossSection = 1;    // 1790, else 1791
    std::string names;         // 1798, at most 2,047 characters
    std::string sampleText;    // 1801, at most 1,023
    std::string naOrCell;      // 1797: the NA text, or a spreadsheet's upper-left cell
    std::string sheetName;     // 1792
    int writeDates = 0;        // 1802
    int writeNames = 0;        // 1803
    int delimiter = 0;         // 0 tab (1804), 1 space (1805), 2 comma (1806)
    int dateForm = 0;          // 0 own text (1811), 1 first day (1809), 2 last day (1810)
};

struct ForeignFileOptions {
    ForeignFileOptions() { Reset(); }
    // The plain field values, without reading the current sample.
    struct NoReset {};
    explicit ForeignFileOptions(NoReset) {}

    // Every field to its reset value; the sample text becomes the current
    // page's sample text in its expanded form (empty without a page).
    void Reset();
    // The option words of optionList, in order. False with error 267, 276
    // or 277 set when two options disagree or a value is refused.
    bool ParseOptionList();
    // The dialog's values after OK: names, the NA text or upper-left cell,
    // sample, the workbook's sheet, orientation and grouping; on WRITE the
    // names and dates switches, on READ a numeric names text meaning one
    // header row of names; the date form and the text delimiter.
    void FromImportExportDialog(const ImportExportRecord& record);
    // True for the matrix object targets (type codes 40 to 43).
    bool TargetIsMatrix() const { return targetType >= kTypeSym && targetType <= kTypeCoef; }
    bool TargetIsGroup() const { return targetType == kTypeGroup; }
    bool TargetIsPool() const { return targetType == kTypePool; }

    std::string path;
    std::string sheetName;
    std::string names;                    // series names, or a count of series
    std::vector<std::string> optionList;  // as typed, at most 20
    std::string upperLeftCell;            // such as "B2"
    int byObservation = 1;                // 1: series in columns
    int spreadsheet = 0;
    int write = 0;
    int fileType = kForeignFileText;
    int targetType = 0;
    std::string sampleText;
    int namesFromFile = 0;  // READ: the names box holds a count
    int dates = 0;          // WRITE: a date label with each observation
    int report = 0;
    int debug = 0;
    int byCrossSection = 1;
    int dateForm = 0;       // 0 own text, 1 first day, 2 last day of the period
    int namesInFile = 0;    // READ: header rows of names; WRITE: names written

    // Text files.
    int scan = 0;
    int manyAsOne = 0;
    int letters = 0;
    int comma = 0;
    int custom = 0;
    int space = 0;
    int tab = 0;
    int breakRows = 0;
    int rectangular = 1;
    int parenNegate = 0;
    int allowCommas = 0;
    int singleQuote = 0;
    int dropStrings = 0;
    std::string naText = "NA";
    std::string customChars;
    std::string commentChars;
    int skipColumns = 0;
    int skipRows = 0;
    std::string currencyChars;
    std::string preview;  // the first 16,383 bytes of a text file at most

};

// The option words of a comma-separated option text, each trimmed; commas
// inside double quotes do not split.
std::vector<std::string> SplitOptionText(const char* text);
// True for 1 to 4 letters followed by 1 to 6 characters none of which is a
// letter, such as B12.
bool LooksLikeCellAddress(const std::string& text);
// The type from the extension, compared upper-cased: ".WK3" Lotus WK3,
// ".WK1" and ".WKS" Lotus, ".XLS" and ".XLW" an Excel file (a workbook when
// the file is an OLE compound file), anything else text.
int ForeignFileTypeOfPath(const std::string& path);
// kForeignFileWorkbook when the file begins with the OLE compound file
// signature, else kForeignFileExcel.
int IsCompoundExcelFile(const std::string& path);
