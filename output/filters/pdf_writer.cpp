// The PDF writer of printed output.
#include "output/filters/pdf_writer.h"

#include <cstdio>

#include "core/text/current_error.h"
#include "core/text/error_codes.h"

namespace {

// Courier's advance is 600 units of 1000 for every character.
constexpr double kCourierAdvance = 0.6;
constexpr double kSmallestFontSize = 4;

// Prints at most two decimals and drops what adds nothing: 7.50 becomes "7.5". For 10.00 the zeros
// go first and stop at the point, then the point goes, so the zero of "10" is kept.
std::string Number(double value) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "%.2f", value);
    std::string text = buffer;
    while (!text.empty() && text.back() == '0') text.pop_back();
    if (!text.empty() && text.back() == '.') text.pop_back();
    return text;
}

// Tab stops are measured in the text already expanded, not in the input, so an earlier tab shifts
// the later ones correctly.
std::string ExpandTabs(const std::string& line) {
    std::string out;
    for (const char c : line) {
        if (c == '\t') {
            // The body runs before the test, so a tab always gives at least one blank: after "ab"
            // it adds six, and at column 8 it adds a full eight.
            do out.push_back(' ');
            while (out.size() % 8 != 0);
        } else {
            // Where char is signed, bytes above 127 are negative; without the cast they would pass
            // for control characters and accented letters would be blanked.
            out.push_back(static_cast<unsigned char>(c) < 32 ? ' ' : c);
        }
    }
    return out;
}

// A literal string: backslash, parentheses escaped; bytes past ASCII as
// octal escapes so the file stays 7-bit text.
std::string PdfString(const std::string& text) {
    std::string out = "(";
    for (const char c : text) {
        const unsigned char byte = static_cast<unsigned char>(c);
        if (c == '\\' || c == '(' || c == ')') {
            out.push_back('\\');
            out.push_back(c);
        } else if (byte >= 127) {
            // Always three digits, so that a digit following in the text is not read as part of
            // the escape. Byte 233 becomes \351.
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", byte);
            out += octal;
        } else {
            out.push_back(c);
        }
    }
    out.push_back(')');
    return out;
}

// Collects the file in memory and notes where each object begins. Numbers are reserved before
// objects are written, so an object can refer to one that comes later. Each reserved number needs
// its Begin before Finish, or its table entry keeps offset 0.
class PdfBuilder {
public:
    // Object numbers are handed out in order from 1.
    int Reserve() {
        offsets_.push_back(0);
        return static_cast<int>(offsets_.size());
    }
    void Begin(int object) {
        offsets_[static_cast<size_t>(object - 1)] = bytes_.size();
        bytes_ += std::to_string(object) + " 0 obj\n";
    }
    void End() { bytes_ += "endobj\n"; }
    void Add(const std::string& text) { bytes_ += text; }
    void Stream(int object, const std::string& content) {
        Begin(object);
        // The length covers the content alone; the line end put before "endstream" is not counted.
        Add("<< /Length " + std::to_string(content.size()) + " >>\nstream\n");
        Add(content);
        Add("\nendstream\n");
        End();
    }
    std::string Finish(int root, int info) {
        // Taken before the table is appended, because startxref must give the offset of the "xref"
        // word itself.
        const size_t xref = bytes_.size();
        bytes_ += "xref\n0 " + std::to_string(offsets_.size() + 1) + "\n";
        // Every entry is exactly 20 bytes: ten digits, blank, five digits,
        // blank, the kind, and a two-byte end of line.
        bytes_ += "0000000000 65535 f \n";
        for (const size_t offset : offsets_) {
            char entry[24];
            std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offset);
            bytes_ += entry;
        }
        // Size is one more than the number of objects, since the free entry 0 counts too.
        bytes_ += "trailer\n<< /Size " + std::to_string(offsets_.size() + 1) + " /Root " + std::to_string(root) +
                  " 0 R /Info " + std::to_string(info) + " 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
        return bytes_;
    }

private:
    // The header is in place from the start, so bytes_.size() is at all times an offset from the
    // beginning of the file.
    std::string bytes_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
    std::vector<size_t> offsets_;
};

}  // namespace

// A line end closes a line and does not open another: "a\n" gives one line, "a\n\nb" gives three
// with an empty one between. Null and empty text give no lines.
std::vector<std::string> SplitTextLines(const char* text) {
    std::vector<std::string> lines;
    std::string line;
    bool any = false;
    for (const char* p = text ? text : ""; *p; ++p) {
        any = true;
        if (*p == '\r' || *p == '\n') {
            if (*p == '\r' && p[1] == '\n') ++p;
            lines.push_back(line);
            line.clear();
        } else {
            line.push_back(*p);
        }
    }
    if (any && !line.empty()) lines.push_back(line);
    return lines;
}

std::string RenderPdfText(const std::vector<std::string>& rawLines, const PdfPageSetup& setup,
                          const std::string& title) {
    const int width = setup.landscape ? setup.height : setup.width;
    const int height = setup.landscape ? setup.width : setup.height;
    std::vector<std::string> lines;
    size_t widest = 0;
    for (const std::string& line : rawLines) {
        lines.push_back(ExpandTabs(line));
        if (lines.back().size() > widest) widest = lines.back().size();
    }
    // The widest line fits the width between the margins.
    double size = setup.fontSize;
    const double usable = width - 2.0 * setup.margin;
    // Width grows in proportion to the size, so one division finds the fit. With the default page
    // 540 points are usable; 100 characters at size 10 need 600, and 540 / 60 gives size 9.
    if (widest > 0 && widest * kCourierAdvance * size > usable) size = usable / (widest * kCourierAdvance);
    // The minimum wins over the fit: at size 4 a character takes 2.4 points, so a line of more
    // than 225 characters still passes the 540 points.
    if (size < kSmallestFontSize) size = kSmallestFontSize;
    const double leading = size * 1.2;
    // By default 720 points of height at a leading of 12 give 60 lines a page. At least one is
    // kept, as the page count divides by this.
    int perPage = static_cast<int>((height - 2.0 * setup.margin) / leading);
    if (perPage < 1) perPage = 1;
    // Rounds up: 61 lines at 60 a page give (61 + 59) / 60 = 2 pages.
    const size_t pageCount = lines.empty() ? 1 : (lines.size() + static_cast<size_t>(perPage) - 1) / perPage;

    PdfBuilder pdf;
    // The four shared objects take numbers 1 to 4; pages and their contents then alternate, 5 and
    // 6 for the first page, 7 and 8 for the second.
    const int catalog = pdf.Reserve();
    const int pages = pdf.Reserve();
    const int font = pdf.Reserve();
    const int info = pdf.Reserve();
    std::vector<int> pageObjects;
    std::vector<int> contentObjects;
    for (size_t i = 0; i < pageCount; ++i) {
        pageObjects.push_back(pdf.Reserve());
        contentObjects.push_back(pdf.Reserve());
    }

    pdf.Begin(catalog);
    pdf.Add("<< /Type /Catalog /Pages " + std::to_string(pages) + " 0 R >>\n");
    pdf.End();
    pdf.Begin(pages);
    std::string kids;
    for (const int page : pageObjects) kids += (kids.empty() ? "" : " ") + std::to_string(page) + " 0 R";
    pdf.Add("<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pageCount) + " >>\n");
    pdf.End();
    pdf.Begin(font);
    pdf.Add("<< /Type /Font /Subtype /Type1 /BaseFont /Courier /Encoding /WinAnsiEncoding >>\n");
    pdf.End();
    pdf.Begin(info);
    pdf.Add("<< /Title " + PdfString(title) + " /Producer (Ostrel) >>\n");
    pdf.End();

    for (size_t i = 0; i < pageCount; ++i) {
        pdf.Begin(pageObjects[i]);
        pdf.Add("<< /Type /Page /Parent " + std::to_string(pages) + " 0 R /MediaBox [0 0 " + std::to_string(width) +
                " " + std::to_string(height) + "] /Resources << /Font << /F1 " + std::to_string(font) +
                " 0 R >> >> /Contents " + std::to_string(contentObjects[i]) + " 0 R >>\n");
        pdf.End();
        // Td sets the first baseline one font size below the top margin, at 792 - 36 - 10 = 746 by
        // default. TL sets the step that T* moves down by.
        std::string content = "BT\n/F1 " + Number(size) + " Tf\n" + Number(leading) + " TL\n" +
                              Number(setup.margin) + " " + Number(height - setup.margin - size) + " Td\n";
        const size_t first = i * static_cast<size_t>(perPage);
        for (size_t n = first; n < lines.size() && n < first + static_cast<size_t>(perPage); ++n) {
            // Td has already placed the first line, so T* comes only between lines.
            if (n > first) content += "T*\n";
            content += PdfString(lines[n]) + " Tj\n";
        }
        content += "ET";
        pdf.Stream(contentObjects[i], content);
    }
    return pdf.Finish(catalog, info);
}

int WritePdfTextFile(const char* path, const std::vector<std::string>& lines, const PdfPageSetup& setup,
                     const std::string& title) {
    const std::string document = RenderPdfText(lines, setup, title);
    // Binary mode keeps line ends as they are; a translated line end would shift the offsets in
    // the cross reference table.
    FILE* file = std::fopen(path, "wb");
    if (!file) {
        SetErrorWithChars(kErrorFileOpen, "", path);
        return 0;
    }
    const bool written = std::fwrite(document.data(), 1, document.size(), file) == document.size();
    // The close comes first in the test so that it happens even after a short write. It can fail
    // by itself when buffered bytes are flushed.
    if (std::fclose(file) != 0 || !written) {
        SetErrorWithChars(kErrorFileWrite, "", path);
        return 0;
    }
    return 1;
}
