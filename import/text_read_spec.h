// How a foreign table read through the dataset library is cut into
// records, fields, header lines and values (a text, binary, spreadsheet or
// HTML file), and the option string in which that description crosses into
// the library and the library reports what it used.
#pragma once

#include <string>
#include <vector>

#include "core/text/vstring.h"
#include "import/sheet_range.h"

// One record per read, owned by whoever runs it.
struct TextReadSpec {
    // A skip or header set: whether it was given, and its count.
    struct CountSet {
        int given = 0;
        int count = 0;
    };

    TextReadSpec() { Reset(0); }
    // Every field to its reset value for the dataset format code; the cell
    // range is unset and keeps its sheet name.
    void Reset(int code);

    // The set of the current field type: B for fixed columns (1), C for
    // formatted fields (2), A otherwise. Callers write through them.
    int& SkipCount() { return CurrentSet(skip).count; }
    int& SkipGiven() { return CurrentSet(skip).given; }
    int& HeaderLines() { return CurrentSet(header).count; }
    int& HeaderGiven() { return CurrentSet(header).given; }
    CountSet& CurrentSet(CountSet (&sets)[3]) { return sets[fieldType == 1 ? 1 : fieldType == 2 ? 2 : 0]; }
    const CountSet& CurrentSet(const CountSet (&sets)[3]) const {
        return sets[fieldType == 1 ? 1 : fieldType == 2 ? 2 : 0];
    }

    int formatCode = 0;
    int unresolved = 1;
    int binary = 0;
    int recordType = 0;  // 0 crlf, 1 fixed, 2 streamed
    int linesPerRecord = 1;
    int skipEmptyLines = 1;
    int recordLength = 80;
    int fieldsPerRecord = 1;
    int fieldType = 0;  // 0 delimited, 1 fixed, 2 formatted, 3 undivided
    CountSet skip[3];
    CountSet header[3];
    int commentGiven = 0;
    vstring commentText;
    int tabWidth = 8;
    int quotes = 2;  // 0 single, 1 double, 2 both, 3 none
    vstring naText;
    int delimiterGiven = 0;
    int customDelimiter = 0;
    int delimiterKind = 2;  // comma, tab, space, dblspace, white, dblwhite
    vstring customDelimiters;
    int multipleAsOne = 0;
    int widthsGiven = 0;
    std::vector<int> columnWidths;
    std::vector<unsigned char> breakBefore;
    int byteOrder = 1;     // 0 big-endian, 1 little-endian
    int stringLayout = 1;  // 0 nullterm, 1 nullpad, 2 spacepad
    int floatFormat = 0;   // 0 ieee, 1 ibm, 2 msb
    int formatKind = 3;    // 0 own, 1 Fortran, 2 C scanf, 3 column ranges
    vstring formatText;
    int rangeByName = 1;
    vstring rangeName;
    SheetRange cellRange;
    int namePosition = 0;  // 0 names, 1 descriptions, 2 first, 3 last, 4 discard
    int namesGiven = 0;
    std::vector<vstring> names;
    int descriptionsGiven = 0;
    std::vector<vstring> descriptions;
    int lineEnd = 2;    // 0 error, 1 library default, 2 pad, 3 warn, 4 flow
    int scan = 0;
    int badField = 1;   // 0 error, 1 NA, 2 partial, 3 warn
    int firstObservation = 0;
    int lastObservation = 0;
};

// WriteTextReadSpec flags.
enum TextReadFlag {
    kTextReadUndivided = 1,  // whole records as single fields
    kTextReadRawNames = 2,   // header lines delivered as data
    kTextReadRawFields = 4,  // field texts unconverted
    kTextReadBinaryDisplay = 8,  // the preview's hexadecimal display (never written)
};

vstring WriteTextReadSpec(const TextReadSpec& spec, int flags);
// Bit 1 of flags ignores the "format" key. Always true; clears unresolved.
bool ParseTextReadSpec(TextReadSpec& spec, const char* text, int flags);
// One item of an option string at position (0-based, advanced); false when
// no further item is there.
bool NextOptionPair(std::string& key, std::string& value, const char* text, size_t& position);
