// OutputFilter, the writer of documents of one format (tab-delimited text,
// RTF, HTML, CSV) into a spool, and the factory that makes one from its kind.
// A producer calls the header once, then body operations in the order the
// output occurs, then the trailer; to append to an existing document it calls
// ReopenDocument instead of the header.
#pragma once

class Spool;
class Table;
class TextObject;
class viewObject;
class vstring;

// The kinds of CreateOutputFilter.
enum OutputFilterKind { kFilterText = 1, kFilterRtf = 2, kFilterHtml = 3, kFilterCsv = 4 };

// How a block of a table is written: the block, the number form, and what
// stands for missing numbers.
struct TableWriteRequest {
    int firstRow = 0;
    int rowCount = 0;
    int firstColumn = 0;
    int columnCount = 0;
    // 1 writes numbers at full precision, 0 as displayed.
    int fullPrecision = 0;
    // RTF: the table writes its own font and colour tables.
    int writeStyleTables = 1;
    int useScale = 0;
    double scale = 1.0;
    // The text of missing numbers; null: as the cell displays them (nothing
    // at full precision).
    const char* naText = nullptr;
    // Row 0 and column 0 (a spreadsheet's headings and labels) written in
    // front of a block that does not start there.
    int includeHeaders = 0;
};

class OutputFilter {
public:
    virtual ~OutputFilter() = default;
    // The file extension without the dot.
    virtual const char* GetExtension() const = 0;
    virtual int GetClipboardFormat() = 0;
    virtual void WriteHeader(Spool& spool) = 0;
    // Ends the document; a document in memory ends with one NUL byte.
    virtual void WriteTrailer(Spool& spool) = 0;
    virtual void ReopenDocument(Spool&) {}
    virtual int WriteTable(Spool& spool, Table& table, const TableWriteRequest& request) = 0;
    // 0 when the format has no pictures.
    virtual int WriteGraph(Spool& spool, viewObject& graph, double scale) = 0;
    virtual int WriteLine(Spool& spool, const vstring& line) = 0;
    virtual int WriteTextObject(Spool& spool, TextObject& text, double scale) = 0;
};

// A new filter of the kind, owned by the caller; null for a kind outside 1-4.
OutputFilter* CreateOutputFilter(int kind);

// The number of a clipboard format registered by name, the same number for
// the same name all along (the standard text format is 1).
int RegisterClipboardFormatName(const char* name);
