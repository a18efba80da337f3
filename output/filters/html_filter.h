// htmlFilter, the HTML 4.01 writer of tables (a style sheet of alignment,
// border, decoration, indent and colour classes, then one table element),
// lines and text objects.
#pragma once

#include "output/filters/output_filter.h"

class htmlFilter : public OutputFilter {
public:
    const char* GetExtension() const override { return "html"; }
    int GetClipboardFormat() override;
    void WriteHeader(Spool& spool) override;
    void WriteTrailer(Spool& spool) override;
    // Writes the style sheet, the end of the head, the body start and the
    // table: a document holds one table.
    int WriteTable(Spool& spool, Table& table, const TableWriteRequest& request) override;
    int WriteGraph(Spool&, viewObject&, double) override { return 0; }
    int WriteLine(Spool& spool, const vstring& line) override;
    int WriteTextObject(Spool& spool, TextObject& text, double scale) override;

private:
    int format_ = 0;
};

// Writes text as plain ASCII HTML: characters above 127 as numeric
// references of their Unicode code, "&", "<" and ">" as entities, and the
// leading or trailing blanks, when asked for, as "&nbsp;".
void EscapeHtmlText(Spool& spool, const char* text, int n, bool leading, bool trailing);
