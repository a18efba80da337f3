// The PDF of printed output: a cross-reference table that points at every
// object, and text that an independent reader (poppler's pdftotext and
// pdfinfo) gets back, pages and escapes included.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "output/filters/pdf_writer.h"
#include "support/scoped_home.h"

namespace {

// The shell gives 0 only when both programs are found, so a single missing tool counts as having
// no poppler.
bool HavePoppler() { return std::system("command -v pdftotext > /dev/null 2>&1 && command -v pdfinfo > /dev/null 2>&1") == 0; }

// Standard error goes into run.txt along with standard output, so a reader's complaints are part
// of the returned text and the "Syntax Error" check can see them. Each call overwrites the file,
// so results must be kept as strings.
std::string Capture(const std::string& command, const ScopedHome& home) {
    const std::string out = home.Path("run.txt");
    std::system((command + " > " + out + " 2>&1").c_str());
    return ScopedHome::ReadFile(out);
}

TEST(PdfWriterTest, CrossReferenceOffsetsPointAtTheirObjects) {
    const std::string pdf = RenderPdfText({"one", "two"}, PdfPageSetup{}, "t");
    // The leading newline keeps the backward search from matching inside "startxref". The word
    // itself begins one byte later, hence xref + 1 below.
    const size_t xref = pdf.rfind("\nxref\n");
    ASSERT_NE(xref, std::string::npos);
    const size_t start = pdf.find("startxref\n");
    EXPECT_EQ(std::stoul(pdf.substr(start + 10)), xref + 1);
    size_t at = pdf.find('\n', xref + 6) + 1;  // past "0 n"
    // The count in "0 n" includes the free entry 0, so the objects run from 1 to n - 1.
    const int count = std::stoi(pdf.substr(pdf.find(' ', xref + 6) + 1));
    at += 20;                                  // the free entry
    for (int object = 1; object < count; ++object, at += 20) {
        // An entry has a fixed 20 bytes, starting with ten digits of offset, which is why the loop
        // can step by 20 without looking for line ends.
        const std::string entry = pdf.substr(at, 20);
        ASSERT_EQ(entry.substr(10, 9), " 00000 n ") << object;
        const size_t offset = std::stoul(entry.substr(0, 10));
        // " 0 obj" has six characters, so object 12 would be compared over 2 + 6 = 8 bytes.
        EXPECT_EQ(pdf.compare(offset, std::to_string(object).size() + 6, std::to_string(object) + " 0 obj"), 0)
            << "object " << object << " at " << offset;
    }
}

TEST(PdfWriterTest, IndependentReaderGetsTheLinesAndPagesBack) {
    if (!HavePoppler()) GTEST_SKIP() << "pdftotext and pdfinfo (poppler-utils) are not installed";
    ScopedHome home;
    std::vector<std::string> lines;
    // Parentheses and the backslash are special inside PDF strings and must be escaped to survive.
    // The accented letter goes in as the single byte E9 and is expected back as UTF-8, C3 A9.
    lines.push_back("Table (1) \\ caf\xE9 \t tab");
    // With the line above this makes 100 lines: 60 on the first page and 40 on the second.
    for (int i = 1; i < 100; ++i) lines.push_back("line " + std::to_string(i));
    const std::string path = home.Path("out.pdf");
    ASSERT_EQ(WritePdfTextFile(path.c_str(), lines, PdfPageSetup{}, "T1 (table)"), 1);
    const std::string info = Capture("pdfinfo " + path, home);
    // 60 lines of 10-point text fit a letter page between half-inch margins.
    const size_t pages = info.find("Pages:");
    ASSERT_NE(pages, std::string::npos) << info;
    EXPECT_EQ(std::stoi(info.substr(pages + 6)), 2) << info;
    EXPECT_NE(info.find("T1 (table)"), std::string::npos) << info;
    EXPECT_EQ(info.find("Syntax Error"), std::string::npos) << info;
    const std::string text = Capture("pdftotext -layout " + path + " -", home);
    const std::string first = text.substr(0, text.find('\n'));
    EXPECT_EQ(first.find("Table (1) \\ caf\xC3\xA9 "), 0u) << text;
    // Only the text on either side of the tab is checked, not how wide a gap the reader makes of
    // it.
    EXPECT_EQ(first.substr(first.size() - 4), " tab") << text;
    EXPECT_NE(text.find("line 99"), std::string::npos);
    EXPECT_NE(text.find('\f'), std::string::npos);

    PdfPageSetup landscape;
    landscape.landscape = 1;
    ASSERT_EQ(WritePdfTextFile(path.c_str(), {std::string(200, 'x')}, landscape, "wide"), 1);
    const std::string wide = Capture("pdfinfo " + path, home);
    EXPECT_NE(wide.find("792 x 612"), std::string::npos) << wide;
    // The long line is set small enough to fit the page whole.
    EXPECT_NE(Capture("pdftotext " + path + " -", home).find(std::string(200, 'x')), std::string::npos);
}

TEST(PdfWriterTest, UnwritablePathIsAnOpenError) {
    // Cleared first so that an earlier error cannot pass for this one, and again at the end so
    // that this one does not reach the next test.
    ClearError();
    EXPECT_EQ(WritePdfTextFile("/nonexistent-dir/x.pdf", {"a"}, PdfPageSetup{}, ""), 0);
    EXPECT_EQ(CurrentError().code, kErrorFileOpen);
    ClearError();
}

}  // namespace
