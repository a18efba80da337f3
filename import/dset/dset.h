// The dataset library: the calls through which the system opens other
// packages' files, ODBC sources and downloads as datasets of tables of
// variables, reads them row by row and element by element, and writes them.
#pragma once

#include <cstddef>
#include <cstdint>

// Status answers of the calls: 0 success, anything else a failure whose
// message DsGetErrMsg gives.
enum DsStatusCode {
    kDsOk = 0,
    kDsEndOfTable = 1,          // DsReadRow: no further row (more is 0)
    kDsTextCut = 7,             // DsReadElem/DsWriteElem: text longer than the buffer or field
    kDsValueChanged = 8,        // DsWriteElem: a value written in a changed form
    kDsMissingValue = 9,        // DsWriteElem: the value is missing
    kDsDatasetExists = 106,
    kDsBadArgument = 110,
    kDsNoSuchFormat = 111,
    kDsCannotOpen = 112,
    kDsReadFailed = 120,
    kDsWriteFailed = 121,
    kDsNoSuchTable = 130,
    kDsNotWritable = 140,
    kDsNotAvailable = 150,
    kDsOdbcFailed = 160,
    kDsCancelled = 902,
    kDsTableExists = 1903,
};

// Format codes. 113 to 118 are the text, binary, spreadsheet and HTML
// tables that a text-read option string cuts; 104 is a plain ".dat" data
// file read as text.
enum DsFormatCode {
    kDsFormatDat = 104,
    kDsFormatText = 113,
    kDsFormatBinary = 114,
    kDsFormatExcel = 115,
    kDsFormatHtml = 117,
    kDsFormatExcelXml = 118,
    kDsFormatStata = 120,
    kDsFormatSpss = 121,
    kDsFormatSpssPortable = 122,
    kDsFormatSas = 123,
    kDsFormatSasTransport = 124,
    kDsFormatOdbc = 130,
};

// Flag bits of a format's attribute record.
enum DsFormatFlag : uint32_t {
    kDsFileOnDisk = 1u << 0,
    kDsWritable = 1u << 1,
    kDsNoDefaultExtension = 1u << 2,  // the open commands other than 827 add no extension
    kDsSeveralTables = 1u << 8,
    kDsNumericMaps = 1u << 9,
    kDsTextMaps = 1u << 10,
    kDsSqlSelect = 1u << 11,
    kDsQuerySource = 1u << 12,
    kDsTextReadOptions = 1u << 13,  // tables are cut by a text-read option string
    kDsMapsBeforeData = 1u << 14,
};

struct DsFormatTableEntry {
    int code;
    const char* description;
    const char* type;  // the TYPE= keyword, lower case
};

// The attributes of a format; the flags word sits at byte 32.
struct DsFormatAttr {
    int code;
    const char* description;
    const char* name;        // the format's name (its type keyword)
    const char* extensions;  // without dots, separated by ";"; the first is the default
    uint32_t flags;
};
static_assert(offsetof(DsFormatAttr, flags) == 32, "the flags word of a format's attributes sits at byte 32");

// Element formats and variable format records begin with their type.
enum DsElementType {
    kDsElemText = 2,     // width next: the buffer's size in bytes with its NUL
    kDsElemLongText = 3, // variable formats only: a text of no declared width (read as kDsElemText)
    kDsElemNumber = 20,  // a double
    kDsElemDate = 30,    // a double: days from 1 January of year 1, with the time as fraction
    kDsElemBytes = 40,   // width next: raw bytes
};

struct DsElementFormat {
    int type;
    int width;
};

// The format of a variable. display is the source package's own format text
// ("%td", "F8.2", "DATE9."), kept for a write back to the same package.
struct DsVarFormat {
    int type;      // a DsElementType
    int width;     // text: the widest value in bytes; bytes: the record width
    int decimals;  // numbers: digits after the point when known, else -1
    char display[32];
};

// Decoded variable types of DsDecodeVarFormat.
enum DsDecodedType { kDsTypeText = 1, kDsTypeNumber = 2, kDsTypeDate = 3, kDsTypeUnusable = 4 };

struct DsDataset;
struct DsTable;

// A message handler answers 1 to stop the library (after a user break).
using DsMessageHandler = int (*)(const char* text);

int DsInitialize();
void DsSetStatusMessageHandler(DsMessageHandler handler);
void DsSetWarningMessageHandler(DsMessageHandler handler);

int DsGetFormatCount();
int DsGetFormatTableEntry(int index, DsFormatTableEntry* entry);
// Null for an unknown code.
const DsFormatAttr* DsGetFormatAttr(int code);
// Nonzero when the name's extension (or an ODBC connection text) gives a
// format; *code -1 otherwise.
int DsFormatFromFilename(int* code, const char* path);

// mode 0 read, 1 create, 2 add tables, 3 replace. The password is handed to
// the source only: it is never kept, logged or put into a message.
int DsOpenDataset(DsDataset** out, int code, const char* path, int mode, int writing, const char* server,
                  const char* user, const char* password, int timeout1, int timeout2, void* owner);
int DsCloseDataset(DsDataset* h);
// Frees a dataset open for writing without writing it: the file on disk,
// if there is one, stays as it was.
int DsAbandonDataset(DsDataset* h);
int DsDeleteDataset(int code, const char* path, const char* server, const char* user, const char* password);
int DsGetDatasetFormat(DsDataset* h, int* code);
int DsGetTableCount(DsDataset* h, int* n);
// kind 0 data, 1 value map, 2 data (a view or query).
int DsGetTableInfo(DsDataset* h, char* name, int nameSize, char* description, int descriptionSize, int* kind,
                   int index);
int DsGetDefaultTable(DsDataset* h, int* index);
// The name as a quoted identifier of the source: double quotes with inner
// quotes doubled.
int DsMakeQuotedIdentifier(DsDataset* h, char* buffer, int size, const char* name);
// Not available: with a null buffer answers kDsNotAvailable.
int DsBuildSqlQuery(DsDataset* h, char* buffer, int size);
int DsFetchUrl(const char* localPath, const char* url);

// text: a table name or description, a query (SQL sources), or a text-read
// option string (formats 113 to 118). kind 0 data, 1 value map; mode 0 read,
// 1 create, 3 replace.
int DsOpenTable(DsTable** out, DsDataset* h, const char* text, int kind, int mode);
// The resolved option string of a text-read table (else the table's name)
// and the modification time (seconds since 1970, or -1).
int DsGetOpenTableInfo(DsTable* h, char* text, int size, int64_t* modified);
int DsCloseTable(DsTable* h);
int DsDeleteTable(DsDataset* h, const char* name, int kind);
int DsGetRowCount(DsTable* h, int64_t* n);
int DsGetVarCount(DsTable* h, int* n);
int DsGetVar(DsTable* h, int index, char* name, int nameSize, char* label, int labelSize, char* mapName,
             int mapSize, DsVarFormat* format);
int DsDecodeVarFormat(int* type, int* width, const DsVarFormat* format);
// The table's n variables ordered by their name (column 0), type (1) or
// label (2), descending when asked: order[i] is the variable shown i-th.
int DsGetVarSortOrder(DsTable* h, int* order, int n, int column, int descending);

int DsReadRow(DsTable* h, int* more);
// Reads the element of the current row. Text: at most width - 1 bytes and a
// NUL, status 7 when cut with *spare the width needed; bytes: the first
// width bytes, *spare their count; number and date: a double, NA for a
// missing value (*spare 1 then, else 0).
int DsReadElem(DsTable* h, int* status, int column, const DsElementFormat* format, void* buffer, int* spare);
// count numbers of a number or date column from row first on into out (a
// text column's numbers as DsReadElem reads them); the cursor stays.
int DsReadNumbers(DsTable* h, int column, int64_t first, int64_t count, double* out);
int DsSetVarCount(DsTable* h, int n);
int DsSetVar(DsTable* h, int index, const char* name, const char* description, const char* mapName,
             const DsVarFormat* format);
int DsCommitHeader(DsTable* h);
// value: a double for numbers and dates, NUL-terminated text for text;
// missing 9 writes a missing value.
int DsWriteElem(DsTable* h, int* status, int column, const DsElementFormat* format, const void* value,
                int missing);
int DsWriteRow(DsTable* h);
// Accumulates the decimal analysis of a value into the four sums: [0] count,
// [1] the largest number of decimals, [2] the largest magnitude, [3] whether
// any value is not an integer. 0 stops (the value needs no further look).
int DsAnalyzeDouble(double sums[4], double value);
int DsSelectNumberFormat(DsTable* h, const double sums[4], DsVarFormat* format);

int DsGetErrno();
int DsGetErrMsg(char* buffer, int size, int* code);
void DsClearError();
