// Tables printed on pages, read back by poppler: `pdfinfo` for the pages,
// `pdftotext -layout` for what each page says, `pdftotext -bbox` for where
// words sit and `pdftocairo -svg` for the lines drawn.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "output/spool/print_manager.h"
#include "output/table/cell_record.h"
#include "output/table/dense_table.h"
#include "output/table/label_table.h"
#include "core/objects/nobject.h"
#include "output/table/table.h"
#include "support/scoped_home.h"

namespace {

bool HavePoppler() {
    return std::system("command -v pdftotext > /dev/null 2>&1 && command -v pdfinfo > /dev/null 2>&1 && "
                       "command -v pdftocairo > /dev/null 2>&1") == 0;
}

std::string Capture(const std::string& command, const ScopedHome& home) {
    const std::string out = home.Path("run.txt");
    std::system((command + " > " + out + " 2>&1").c_str());
    return ScopedHome::ReadFile(out);
}

int Pages(const std::string& pdf, const ScopedHome& home) {
    const std::string info = Capture("pdfinfo " + pdf, home);
    const size_t at = info.find("Pages:");
    return at == std::string::npos ? -1 : std::stoi(info.substr(at + 6));
}

std::string PageText(const std::string& pdf, int page, const ScopedHome& home) {
    return Capture("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + pdf + " -", home);
}

int Count(const std::string& text, const std::string& word) {
    int n = 0;
    for (size_t at = text.find(word); at != std::string::npos; at = text.find(word, at + 1)) ++n;
    return n;
}

// Words with their boxes, in reading order: `pdftotext -bbox`.
struct Word {
    std::string text;
    double xMin, yMin, xMax, yMax;
};
std::vector<Word> Words(const std::string& pdf, const ScopedHome& home) {
    const std::string html = Capture("pdftotext -bbox " + pdf + " -", home);
    std::vector<Word> words;
    const std::regex pattern(
        "<word xMin=\"([0-9.]+)\" yMin=\"([0-9.]+)\" xMax=\"([0-9.]+)\" yMax=\"([0-9.]+)\">([^<]*)</word>");
    for (std::sregex_iterator it(html.begin(), html.end(), pattern), end; it != end; ++it)
        words.push_back(Word{(*it)[5], std::stod((*it)[1]), std::stod((*it)[2]), std::stod((*it)[3]), std::stod((*it)[4])});
    return words;
}
int Occurrences(const std::vector<Word>& words, const std::string& text) {
    return static_cast<int>(std::count_if(words.begin(), words.end(), [&](const Word& w) { return w.text == text; }));
}
const Word* Find(const std::vector<Word>& words, const std::string& text, int nth = 0) {
    for (const Word& w : words)
        if (w.text == text && nth-- == 0) return &w;
    return nullptr;
}

// The stroked paths of the document's pages (`pdftocairo -svg`): the lines
// that were drawn, glyph outlines left out (they are filled, not stroked).
int StrokedPaths(const std::string& pdf, const ScopedHome& home) {
    const std::string svg = home.Path("out.svg");
    std::system(("pdftocairo -svg " + pdf + " " + svg + " > /dev/null 2>&1").c_str());
    const std::string text = ScopedHome::ReadFile(svg);
    int n = 0;
    const std::regex stroked("<path[^>]*stroke-width");
    for (std::sregex_iterator it(text.begin(), text.end(), stroked), end; it != end; ++it) ++n;
    return n;
}

class TablePrintTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (!HavePoppler()) GTEST_SKIP() << "poppler-utils (pdfinfo, pdftotext, pdftocairo) are not installed";
        PrintManager& job = ThePrintManager();
        saved_ = {job.boxAroundTables, job.printRange, job.includeHeaders, job.textSize};
        job.boxAroundTables = 0;
        job.printRange = 0;
        job.includeHeaders = 0;
        job.textSize = 0;
        job.customPercent = "80";
    }
    void TearDown() override {
        PrintManager& job = ThePrintManager();
        job.boxAroundTables = saved_[0];
        job.printRange = saved_[1];
        job.includeHeaders = saved_[2];
        job.textSize = saved_[3];
        ClearError();
    }
    std::string Print(Table& table, const char* name) {
        const std::string path = home.Path(name);
        table.Print(path.c_str(), 0);
        EXPECT_FALSE(ErrorPending()) << ErrorCode();
        EXPECT_FALSE(ThePrintManager().InJob()) << "the job is ended";
        return path;
    }
    // Rows "R<i>" in column 0 and "C<c>R<i>" in the others.
    static void Fill(Table& table, int firstRow = 0) {
        for (int r = firstRow; r < table.GetRowCount(); ++r) {
            table.SetTextChars(0, r, ("R" + std::to_string(r)).c_str());
            for (int c = 1; c < table.GetColumnCount(); ++c)
                table.SetTextChars(c, r, ("C" + std::to_string(c) + "R" + std::to_string(r)).c_str());
        }
    }

    ScopedHome home;
    std::array<int, 4> saved_{};
};

TEST_F(TablePrintTest, AWideTablePrintsInBandsThatRepeatColumnZeroAndShareAPage) {
    // Twelve columns of 15 characters do not fit 7.5 inches: two bands.
    DenseTable table(12, 5, 150, 0);
    table.SetHeaderCounts(1, 0);
    Fill(table);
    const std::string pdf = Print(table, "wide.pdf");
    EXPECT_EQ(Pages(pdf, home), 1);
    const std::vector<Word> words = Words(pdf, home);
    for (const char* word : {"R0", "R4"}) EXPECT_EQ(Occurrences(words, word), 2) << word << " in each band";
    for (const char* word : {"C1R4", "C11R4"}) EXPECT_EQ(Occurrences(words, word), 1) << word;
    const Word* first = Find(words, "R0");
    const Word* second = Find(words, "R1");
    const Word* lastOfBand = Find(words, "R4");
    const Word* nextBand = Find(words, "R0", 1);
    ASSERT_TRUE(first && second && lastOfBand && nextBand);
    const double line = second->yMin - first->yMin;
    // Three empty lines between the bands: the next band's first row is
    // four lines below the last row of the one before.
    EXPECT_NEAR((nextBand->yMin - lastOfBand->yMin) / line, 4.0, 0.05);
    // Column 0 starts each band, left of the band's other columns.
    const Word* seventh = Find(words, "C7R0");
    ASSERT_TRUE(seventh);
    EXPECT_LT(nextBand->xMin, seventh->xMin);
}

TEST_F(TablePrintTest, ARowStyledForTheFirstBandOnlyIsBlankInTheFurtherBands) {
    // The wide table of two bands, row 2 styled 0x100: its cells print in
    // the first band, and the second band leaves its line empty, the row
    // label too, while the rows around it print as usual.
    DenseTable table(12, 5, 150, 0);
    table.SetHeaderCounts(1, 0);
    Fill(table);
    table.SetRowStyle(2, kRowFirstBandOnly);
    const std::vector<Word> words = Words(Print(table, "first_band.pdf"), home);
    EXPECT_EQ(Occurrences(words, "R2"), 1);
    EXPECT_EQ(Occurrences(words, "C1R2"), 1);
    EXPECT_EQ(Occurrences(words, "C11R2"), 0);
    EXPECT_EQ(Occurrences(words, "C11R3"), 1);
    const Word* second = Find(words, "R1", 1);
    const Word* fourth = Find(words, "R3", 1);
    ASSERT_TRUE(second && fourth);
    const double line = Find(words, "R1")->yMin - Find(words, "R0")->yMin;
    // The blank row keeps its line in the second band.
    EXPECT_NEAR((fourth->yMin - second->yMin) / line, 2.0, 0.05);
}

TEST_F(TablePrintTest, ALabelViewPrintsItsTextsBesideTheCaptionsCutAtThePageEdge) {
    // The label view's texts column is 256 characters wide: cut to what the
    // page leaves beside the captions, both columns print in one band, the
    // caption once, and a long remark stops at the page's right edge.
    nobject object;
    object.SetDescription("what it is");
    object.AddRemark(std::string(40, 'x').append(" ").append(std::string(200, 'y')).c_str());
    LabelTable table(&object);
    for (int box : {0, 1}) {
        ThePrintManager().boxAroundTables = box;
        const std::string pdf = Print(table, box ? "label_box.pdf" : "label.pdf");
        EXPECT_EQ(Pages(pdf, home), 1) << box;
        const std::vector<Word> words = Words(pdf, home);
        EXPECT_EQ(Occurrences(words, "Description:"), 1) << box;
        const Word* caption = Find(words, "Description:");
        const Word* text = Find(words, "what");
        ASSERT_TRUE(caption && text) << box;
        EXPECT_NEAR(caption->yMin, text->yMin, 1) << box;
        EXPECT_LT(caption->xMax, text->xMin) << box;
        const Word* remark = Find(words, std::string(40, 'x'));
        ASSERT_TRUE(remark) << box;
        // US letter is 612 points wide; the cut text ends within it.
        for (const Word& w : words) EXPECT_LT(w.xMax, 612) << w.text;
    }
}

TEST_F(TablePrintTest, TheHeaderRowIsRepeatedOnEveryPage) {
    DenseTable table(2, 151, 120, 0);
    table.SetHeaderRow(0);
    table.SetTextChars(0, 0, "NAME");
    table.SetTextChars(1, 0, "VALUE");
    Fill(table, 1);
    const std::string pdf = Print(table, "long.pdf");
    const int pages = Pages(pdf, home);
    ASSERT_GE(pages, 2);
    int rows = 0;
    for (int page = 1; page <= pages; ++page) {
        const std::string text = PageText(pdf, page, home);
        EXPECT_EQ(Count(text, "VALUE"), 1) << "page " << page;
        rows += Count(text, "C1R");
    }
    EXPECT_EQ(rows, 150) << "every row once";
}

TEST_F(TablePrintTest, TheBoxTakesThePlaceOfAnOutputTablesLastRule) {
    // A header row, a rule under it, one row of data and a closing rule.
    DenseTable table(2, 4, 120, 0);
    table.SetHeaderRow(0);
    table.SetTextChars(0, 0, "A");
    table.SetTextChars(1, 0, "B");
    table.SetRowRule(1);
    table.SetTextChars(0, 2, "x");
    table.SetTextChars(1, 2, "1");
    table.SetRowRule(3);
    struct Case {
        int box;
        int strokes;
    } cases[] = {
        {0, 4},   // the two rules, two lines each
        {1, 10},  // the rule under the header and the two rectangles of the box; the last rule is the box's
    };
    for (const Case& c : cases) {
        ThePrintManager().boxAroundTables = c.box;
        const std::string pdf = Print(table, c.box ? "box.pdf" : "nobox.pdf");
        EXPECT_EQ(StrokedPaths(pdf, home), c.strokes) << "box " << c.box;
    }
}

TEST_F(TablePrintTest, ASelectionPrintsAloneOrWithItsHeaders) {
    DenseTable table(3, 6, 120, 0);
    table.SetHeaderRow(0);
    table.SetHeaderCounts(1, 1);
    table.SetTextChars(1, 0, "HEADA");
    table.SetTextChars(2, 0, "HEADB");
    Fill(table, 1);
    const int selection[6] = {1, 2, 2, 3, 1, 2};
    table.SetSelection(selection);
    ThePrintManager().printRange = 1;
    struct Case {
        int headers;
        bool shown;
    } cases[] = {{0, false}, {1, true}};
    for (const Case& c : cases) {
        ThePrintManager().includeHeaders = c.headers;
        const std::vector<Word> words = Words(Print(table, "block.pdf"), home);
        for (const char* cell : {"C1R2", "C2R2", "C1R3", "C2R3"}) EXPECT_EQ(Occurrences(words, cell), 1) << cell;
        EXPECT_EQ(Occurrences(words, "C1R1") + Occurrences(words, "C1R4"), 0);
        for (const char* header : {"HEADA", "HEADB", "R2", "R3"})
            EXPECT_EQ(Occurrences(words, header), c.shown ? 1 : 0) << header << " with headers " << c.headers;
    }
}

TEST_F(TablePrintTest, CustomSizeEightyScalesPositionsAndFonts) {
    DenseTable table(4, 3, 150, 0);
    Fill(table);
    const std::vector<Word> normal = Words(Print(table, "normal.pdf"), home);
    ThePrintManager().textSize = 1;
    const std::vector<Word> small = Words(Print(table, "small.pdf"), home);
    auto span = [](const std::vector<Word>& words, const char* a, const char* b) {
        const Word* left = Find(words, a);
        const Word* right = Find(words, b);
        return left && right ? right->xMin - left->xMin : -1.0;
    };
    // Column starts, row steps and the height of the words all shrink to
    // 0.8 (the character width and line height are rounded to whole
    // printer pixels, hence the tolerance).
    EXPECT_NEAR(span(small, "C1R0", "C3R0") / span(normal, "C1R0", "C3R0"), 0.8, 0.02);
    const Word* n0 = Find(normal, "C1R0");
    const Word* n2 = Find(normal, "C1R2");
    const Word* s0 = Find(small, "C1R0");
    const Word* s2 = Find(small, "C1R2");
    ASSERT_TRUE(n0 && n2 && s0 && s2);
    EXPECT_NEAR((s2->yMin - s0->yMin) / (n2->yMin - n0->yMin), 0.8, 0.02);
    EXPECT_NEAR((s0->yMax - s0->yMin) / (n0->yMax - n0->yMin), 0.8, 0.05);
}

TEST_F(TablePrintTest, RowsHiddenOnScreenPrintAndRowsHiddenInPrintDoNot) {
    DenseTable table(2, 4, 120, 0);
    Fill(table);
    table.SetRowStyle(1, kRowHiddenInWindow);
    table.SetRowStyle(2, kRowHiddenInText);
    const std::string text = PageText(Print(table, "hidden.pdf"), 1, home);
    EXPECT_EQ(Count(text, "C1R0"), 1);
    EXPECT_EQ(Count(text, "C1R1"), 1) << "hidden only on the screen";
    EXPECT_EQ(Count(text, "C1R2"), 0) << "hidden in print";
    EXPECT_EQ(Count(text, "C1R3"), 1);
}

TEST_F(TablePrintTest, ARowTallerThanAPagePrintsClippedOnAPageOfItsOwnAndTheRestFollows) {
    DenseTable table(2, 6, 120, 0);
    table.SetRowHeightMode(0, 1);
    Fill(table);
    // 200 lines: taller than any page.
    table.SetRowHeight(2, 2000);
    const std::string pdf = Print(table, "tall.pdf");
    ASSERT_EQ(Pages(pdf, home), 3);
    const std::string first = PageText(pdf, 1, home), own = PageText(pdf, 2, home), rest = PageText(pdf, 3, home);
    EXPECT_EQ(Count(first, "C1R0") + Count(first, "C1R1"), 2) << first;
    EXPECT_EQ(Count(first, "C1R2"), 0);
    EXPECT_EQ(Count(rest, "C1R3") + Count(rest, "C1R4") + Count(rest, "C1R5"), 3) << rest;
    (void)own;
}

TEST_F(TablePrintTest, GraphCellsDrawTheirMarksAndJoinTheirPoints) {
    // Three rows of a line graph in column 1 with the zero line marked:
    // each point joined to the next one's.
    DenseTable table(2, 3, 200, 0);
    const uint8_t points[3] = {50, 100, 150};
    for (int r = 0; r < 3; ++r) {
        table.SetTextChars(0, r, ("R" + std::to_string(r)).c_str());
        CellRecord* record = table.RecordAt(1, r);
        record->kind = kCellGraph;
        std::fill(record->payload, record->payload + 10, 255);
        record->payload[0] = points[r];
        record->payload[3] = 126;
        if (r > 0) record->payload[8] = points[r - 1];
        if (r < 2) record->payload[9] = points[r + 1];
    }
    // Three marks; the lines 0-1 and 1-2, each drawn from both of its rows.
    EXPECT_EQ(StrokedPaths(Print(table, "graph.pdf"), home), 3 + 4);
}

TEST_F(TablePrintTest, PrinterSizesNeedAJob) {
    DenseTable narrow(3, 4, 120, 0), wide(6, 8, 120, 0);
    EXPECT_EQ(narrow.GetPrintWidth(), -1);
    EXPECT_EQ(narrow.GetPrintHeight(), -1);
    PrintManager& job = ThePrintManager();
    ASSERT_TRUE(job.StartJob(home.Path("sizes.pdf"), 0, "sizes", narrow.GetTableFont()));
    // Twice the columns, twice the width; the height is the title's 2.5
    // lines and a line per row.
    ASSERT_GT(narrow.GetPrintWidth(), 0);
    EXPECT_EQ(wide.GetPrintWidth(), 2 * narrow.GetPrintWidth());
    EXPECT_NEAR(static_cast<double>(wide.GetPrintHeight()) / narrow.GetPrintHeight(), 10.5 / 6.5, 0.01);
    job.EndJob();
    job.printerOutput = 0;
}

}  // namespace
