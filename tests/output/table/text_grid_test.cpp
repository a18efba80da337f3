// The size of pasted text: lines and the widest line's fields.
#include <gtest/gtest.h>

#include <string>

#include "output/table/text_grid.h"

namespace {

TEST(CountTextGrid, CountsLinesAndTheWidestLinesFields) {
    struct Case {
        std::string text;
        int rows, columns;
    } cases[] = {
        {"", 0, 0},
        {"a", 1, 0},
        {"a\tb", 1, 2},
        {"a\tb\r\n", 1, 2},  // a break at the very end adds no row
        {"a\tb\r\nc\td\te\r\nf", 3, 3},
        {"a\n\rb\n", 2, 0},   // LF CR is one break as CR LF is
        {"a\r\rb", 3, 0},     // two CRs are two breaks
        {"\t\t\r\n\r\n", 2, 3},
        // Windows-1252 letters above 127 are text like any other: the scan
        // goes on past "M\xFCller" to the end.
        {"M\xFCller\t1\r\nG\xF6\xDF\t2\r\nZ\xE9ro\t3\t4\r\n", 3, 3},
    };
    for (const Case& c : cases) {
        int rows = -1, columns = -1;
        CountTextGrid(c.text.c_str(), -1, &rows, &columns);
        EXPECT_EQ(rows, c.rows) << c.text;
        EXPECT_EQ(columns, c.columns) << c.text;
        CountTextGrid(c.text.data(), static_cast<int>(c.text.size()), &rows, &columns);
        EXPECT_EQ(rows, c.rows) << c.text;
    }
    int rows = -1, columns = -1;
    CountTextGrid(nullptr, -1, &rows, &columns);
    EXPECT_EQ(rows + columns, 0);
}

}  // namespace
