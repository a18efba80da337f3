// Printing from the table pane: the pane's selection is what the print
// range "Current Selection" prints (read back with `pdftotext -layout`),
// and the table keeps the selection it had.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>

#include "output/spool/print_manager.h"
#include "support/scoped_home.h"
#include "table_pane_fixture.h"

namespace {

using panetest::PaneTest;

// Fills a 3 by 4 table with labels, selects a 2 by 2 block in the pane, prints to a PDF and
// searches the extracted text for labels inside and outside that block.
TEST_F(PaneTest, PrintingTheSelectionPrintsItsCellsOnly) {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext is not installed";
    ScopedHome home;
    DenseSheet* table = StoredTable(3, 4);
    // The column digit comes first: K12 is column 1, row 2. No label contains another, so a plain
    // substring search tells them apart.
    for (int c = 0; c < 3; ++c)
        for (int r = 0; r < 4; ++r) table->SetTextChars(c, r, ("K" + std::to_string(c) + std::to_string(r)).c_str());
    Show(*table);
    pane->CellSection()->SetCurrent(1, 1);
    pane->CellSection()->SetSelectionBlock(1, 1, 2, 2);
    PrintManager& job = ThePrintManager();
    const int range = job.printRange;
    job.printRange = 1;
    const std::string pdf = home.Path("pane.pdf");
    pane->PrintToFile(pdf.c_str(), 0);
    // Restored ahead of the first ASSERT below, which returns early on failure and would leave
    // range 1 set in the shared manager.
    job.printRange = range;
    const std::string out = home.Path("pane.txt");
    ASSERT_EQ(std::system(("pdftotext -layout " + pdf + " " + out).c_str()), 0);
    std::ifstream in(out);
    std::stringstream text;
    text << in.rdbuf();
    for (const char* cell : {"K11", "K21", "K12", "K22"}) EXPECT_NE(text.str().find(cell), std::string::npos) << cell;
    // K10, K13 and K01 touch the block above, below and at the left, so a range one cell too wide
    // there fails.
    for (const char* cell : {"K00", "K01", "K10", "K13", "K03"}) EXPECT_EQ(text.str().find(cell), std::string::npos) << cell;
    int kept[6];
    table->GetSelection(kept);
    EXPECT_EQ(kept[0], -1) << "the table's own selection is as it was";
}

}  // namespace
