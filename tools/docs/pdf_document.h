// The documents of the Help menu as PDF files of real text, laid out with
// Pango on a cairo PDF surface: a title page, a contents list with page
// numbers, headings, paragraphs, lists, code in a monospaced face, tables,
// page numbers in the footer and the headings as the file's outline.
#pragma once

#include <string>
#include <vector>

#include "tools/docs/markdown.h"

namespace docs {

struct PdfPart {
    // The part's own heading (a reference within a larger document); empty
    // when its sources stand alone.
    std::string heading;
    std::vector<const Page*> pages;
    // Whether each source starts a page of its own (a chapter).
    bool pagePerSource = false;
};

struct PdfDocument {
    std::string title;
    std::string subtitle;
    std::vector<PdfPart> parts;
    // The deepest heading level the contents list shows (0 for the parts'
    // headings, 1 for "#", 2 for "##").
    int contentsDepth = 1;
    // The documentation folder, where the pictures of the sources are read.
    std::string sourceFolder;
};

// Writes the document; false with the reason when the file cannot be made.
bool WritePdf(const PdfDocument& document, const std::string& path, std::string* error);

}  // namespace docs
