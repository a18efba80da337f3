// A small PDF writer of our own for printed output: pages of plain text in
// the standard Courier font, since no printer is there to take them.
#pragma once

#include <string>
#include <vector>

struct PdfPageSetup {
    // Points (1/72 inch); US Letter, portrait unless landscape is set.
    int width = 612;
    int height = 792;
    int margin = 36;
    int landscape = 0;
    // The largest font size; smaller when the widest line would not fit.
    double fontSize = 10;
};

// The document as bytes: a header, one catalog, one page tree, one font,
// then for every page its page object and content stream, the cross
// reference table with each object's byte offset, and the trailer. Lines
// hold Windows-1252 text (the font's WinAnsi encoding); tabs become blanks
// to the next multiple of 8, other control characters blanks. An empty
// document has one empty page.
std::string RenderPdfText(const std::vector<std::string>& lines, const PdfPageSetup& setup, const std::string& title);

// Writes the document to the file, replacing it. 1, or 0 with error 46 when
// the file cannot be made or 48 when it cannot be written.
int WritePdfTextFile(const char* path, const std::vector<std::string>& lines, const PdfPageSetup& setup,
                     const std::string& title);

// The text split at CR LF, LF or CR.
std::vector<std::string> SplitTextLines(const char* text);
