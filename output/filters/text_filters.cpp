// The tab-delimited text and CSV filters, and the factory of all four.
#include <cstring>
#include <string>
#include <vector>

#include "core/objects/text_object.h"
#include "core/text/vstring.h"
#include "output/filters/filter_cells.h"
#include "output/filters/html_filter.h"
#include "output/filters/output_filter.h"
#include "output/filters/rtf_filter.h"
#include "output/filters/spool.h"
#include "output/table/table.h"
#include "platform/text_encoding.h"

namespace {

// Text leaves the program as UTF-8, the encoding of text files on this
// system; the program keeps its texts in Windows-1252. ASCII goes as it is.
void WriteText(Spool& spool, const char* chars, int n) {
    for (int i = 0; i < n; ++i) {
        if (static_cast<unsigned char>(chars[i]) >= 0x80) {
            const std::string shown = platform::Windows1252ToUtf8(std::string(chars, static_cast<size_t>(n)));
            spool.Write(shown.data(), static_cast<int>(shown.size()));
            return;
        }
    }
    if (n > 0) spool.Write(chars, n);
}
void WriteText(Spool& spool, const vstring& text) { WriteText(spool, text.c_str(), text.Length()); }

void EndDocument(Spool& spool) {
    if (spool.IsInMemory()) spool.PutChar('\0');
}

// The lines of a text object that hold printable characters, as the
// filters count them, read by number.
template <typename Each>
void ForEachTextLine(TextObject& text, Each each) {
    const int count = text.SetLineStarts();
    for (int i = 0; i < count; ++i) {
        vstring* line = text.ReadLineAt(i, true);
        if (!line) break;
        each(i, *line);
    }
}

class TextFilter : public OutputFilter {
public:
    const char* GetExtension() const override { return "txt"; }
    int GetClipboardFormat() override { return 1; }
    void WriteHeader(Spool&) override {}
    void WriteTrailer(Spool& spool) override { EndDocument(spool); }

    int WriteTable(Spool& spool, Table& table, const TableWriteRequest& request) override {
        vstring text;
        const bool labels = request.includeHeaders && request.firstColumn != 0;
        auto writeRow = [&](int row) {
            if (labels) {
                FilterCellText(table, 0, row, request, text);
                WriteText(spool, text);
                spool.PutChar('\t');
            }
            for (int c = 0; c < request.columnCount; ++c) {
                if (c > 0) spool.PutChar('\t');
                FilterCellText(table, request.firstColumn + c, row, request, text);
                WriteText(spool, text);
            }
            spool.WriteChars("\r\n");
        };
        if (request.includeHeaders && table.GetHeaderRow() >= 0 && request.firstRow != 0) writeRow(0);
        FilterRowWalk walk(table, request.firstRow);
        for (int n = 0; n < request.rowCount; ++n, walk.Next()) writeRow(walk.Row());
        return 1;
    }

    int WriteGraph(Spool&, viewObject&, double) override { return 0; }
    int WriteLine(Spool& spool, const vstring& line) override {
        WriteText(spool, line);
        spool.WriteChars("\r\n");
        return 1;
    }
    int WriteTextObject(Spool& spool, TextObject& text, double) override {
        ForEachTextLine(text, [&](int, const vstring& line) {
            WriteText(spool, line);
            spool.WriteChars("\r\n");
        });
        return 1;
    }
};

// A field is quoted when a reader would otherwise split or misread it: it
// holds a comma, a double quote or a line break. Inner quotes are doubled.
// (Leaving a field that begins with a quote unwrapped, as an older rule did,
// gives files that independent readers parse into different cells.)
void WriteCsvField(Spool& spool, const vstring& text) {
    const int n = text.Length();
    if (n == 0) return;
    const char* chars = text.c_str();
    bool quote = false;
    for (int i = 0; i < n && !quote; ++i) {
        const char c = chars[i];
        quote = c == ',' || c == '"' || c == '\r' || c == '\n';
    }
    if (!quote) {
        WriteText(spool, chars, n);
        return;
    }
    std::string field;
    field.reserve(static_cast<size_t>(n) + 8);
    field.push_back('"');
    for (int i = 0; i < n; ++i) {
        if (chars[i] == '"') field.push_back('"');
        field.push_back(chars[i]);
    }
    field.push_back('"');
    WriteText(spool, field.data(), static_cast<int>(field.size()));
}

class CSVFilter : public OutputFilter {
public:
    const char* GetExtension() const override { return "csv"; }
    int GetClipboardFormat() override {
        if (!format_) format_ = RegisterClipboardFormatName("Csv");
        return format_;
    }
    void WriteHeader(Spool&) override {}
    void WriteTrailer(Spool& spool) override { EndDocument(spool); }

    // No heading row or label column, whatever the request says: a CSV file
    // holds the block alone.
    int WriteTable(Spool& spool, Table& table, const TableWriteRequest& request) override {
        vstring text;
        FilterRowWalk walk(table, request.firstRow);
        for (int n = 0; n < request.rowCount; ++n, walk.Next()) {
            for (int c = 0; c < request.columnCount; ++c) {
                if (c > 0) spool.PutChar(',');
                if (FilterCellText(table, request.firstColumn + c, walk.Row(), request, text))
                    WriteCsvField(spool, text);
            }
            spool.WriteChars("\r\n");
        }
        return 1;
    }

    int WriteGraph(Spool&, viewObject&, double) override { return 0; }
    int WriteLine(Spool& spool, const vstring& line) override {
        WriteText(spool, line);
        spool.WriteChars("\r\n");
        return 1;
    }
    int WriteTextObject(Spool& spool, TextObject& text, double) override {
        ForEachTextLine(text, [&](int i, const vstring& line) {
            if (i > 0) spool.PutChar(',');
            WriteText(spool, line);
        });
        return 1;
    }

private:
    int format_ = 0;
};

}  // namespace

OutputFilter* CreateOutputFilter(int kind) {
    switch (kind) {
        case kFilterText: return new TextFilter;
        case kFilterRtf: return new RTFFilter;
        case kFilterHtml: return new htmlFilter;
        case kFilterCsv: return new CSVFilter;
        default: return nullptr;
    }
}

int RegisterClipboardFormatName(const char* name) {
    // Named formats are numbered from 0xC000 up, as the window system does.
    static std::vector<std::string> names;
    for (size_t i = 0; i < names.size(); ++i)
        if (names[i] == name) return static_cast<int>(0xC000 + i);
    names.emplace_back(name);
    return static_cast<int>(0xC000 + names.size() - 1);
}
