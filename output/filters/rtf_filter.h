// RTFFilter, the Rich Text Format writer of tables (fonts, colours, borders,
// merges, row heights), pictures, lines and text objects; and the exchange
// with a word processor holding an RTF document open.
#pragma once

#include "output/filters/output_filter.h"

class vstring;

class RTFFilter : public OutputFilter {
public:
    const char* GetExtension() const override { return "rtf"; }
    int GetClipboardFormat() override;
    // The document start alone: the tables of such documents write their
    // own font and colour tables.
    void WriteHeader(Spool& spool) override;
    // The document start with the document-level font and colour tables,
    // for output redirected to a new RTF file.
    void WriteDocumentStart(Spool& spool);
    void WriteTrailer(Spool& spool) override;
    // Moves the write position onto the document's final brace.
    void ReopenDocument(Spool& spool) override;
    int WriteTable(Spool& spool, Table& table, const TableWriteRequest& request) override;
    // The graph as a PNG picture at its size times the scale, followed by
    // a paragraph end; 1 when written. Without the graph library's picture
    // (no graph, or no graph layer registered) nothing is written (0).
    int WriteGraph(Spool& spool, viewObject& graph, double scale) override;
    int WriteLine(Spool& spool, const vstring& line) override;
    int WriteTextObject(Spool& spool, TextObject& text, double scale) override;

private:
    void WriteRow(Spool& spool, Table& table, int row, const TableWriteRequest& request, int columnCount,
                  bool secondPass, bool lastTwo);

    int format_ = 0;
    const char* naText_ = nullptr;
    int fullPrecision_ = 0;
    int writeStyles_ = 1;
    double scale_ = 1.0;
};

// Writes text with the characters that RTF reserves escaped: "\", "{" and
// "}" get a backslash, characters above 127 become \'hh. Leading and
// trailing characters below "!" become "\~" when blanks is set.
void WriteRtfText(Spool& spool, const char* text, int n, bool blanks);

// The exchange with a word processor holding the named document open. No
// word processor is reachable on this platform: the answer is always 0, and
// callers report error 46 for a document they cannot write.
int PokeWordDocumentByDde(const vstring& path, const char* item, const char* data, const char* format);
