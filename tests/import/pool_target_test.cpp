// READ and WRITE of pool series: the rows of a pool by cross-section or by
// date, the identifier and date label columns, series in rows, reading back
// into new pool series, and the refusals of pool names.
#include <memory>
#include <string>

#include "estimation/pool/pool.h"
#include "estimation/pool/pool_list.h"
#include "import/import_export.h"
#include "import_fixture.h"

namespace {

class PoolTransferTest : public ImportTest {
protected:
    void SetUp() override {
        ImportTest::SetUp();
        ASSERT_EQ(Run("WFCREATE A 2001 2003"), 0) << message;
        // The values of the layout peer (pool_layout_peer.py beside the expected texts).
        Make("GDPUS", {1, 2, 3});
        Make("GDPJP", {10, 20, 30});
        Make("CPIUS", {0.5, 0.25, NA});
        Make("CPIJP", {4, 5, 6});
        pool = std::make_unique<Pool>("US JP");
    }
    void Make(const char* name, const std::vector<double>& values) {
        ASSERT_EQ(Run(std::string("SERIES ") + name), 0) << message;
        for (size_t k = 0; k < values.size(); ++k) Series(name)->SetValue(static_cast<int>(k), values[k]);
    }
    // The pool's transfer as its READ and WRITE procedures run it; the
    // code of the error left (0 for none).
    int Transfer(int write, const std::string& options, const std::string& file, const std::string& names) {
        ClearError();
        PoolList list(*pool);
        ForeignPoolImportExport(list, write, options.c_str(), ("\"" + PathOf(file) + "\" " + names).c_str());
        const int code = ErrorCode();
        message = code ? GetErrorMessage().c_str() : "";
        ClearError();
        return code;
    }

    std::unique_ptr<Pool> pool;
};

// The expected texts are pandas' stacking of the wide series, by
// cross-section (swaplevel, then reindex over ids x dates) and by date
// (reindex over dates x ids), each cell written as the writer does:
//   /usr/bin/python3 tests/import/data/pool_layout_peer.py
TEST_F(PoolTransferTest, WrittenLayouts) {
    struct Case {
        const char* options;
        const char* expected;
    } cases[] = {
        {"DATES,D=C",
         "\"ID\",\"OBS\",\"GDP?\",\"CPI?\"\n\"US\",\"2001\",1,0.5\n\"US\",\"2002\",2,0.25\n\"US\",\"2003\",3,NA\n"
         "\"JP\",\"2001\",10,4\n\"JP\",\"2002\",20,5\n\"JP\",\"2003\",30,6\n"},
        {"DATES,BYPER",
         "\"OBS\"\t\"ID\"\t\"GDP?\"\t\"CPI?\"\n\"2001\"\t\"US\"\t1\t0.5\n\"2001\"\t\"JP\"\t10\t4\n"
         "\"2002\"\t\"US\"\t2\t0.25\n\"2002\"\t\"JP\"\t20\t5\n\"2003\"\t\"US\"\t3\tNA\n\"2003\"\t\"JP\"\t30\t6\n"},
        {"T,PER", "\"GDP?\"\t1\t10\t2\t20\t3\t30\n\"CPI?\"\t0.5\t4\t0.25\t5\tNA\t6\n"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Transfer(1, c.options, "out.txt", "gdp? cpi?"), 0) << c.options << ": " << message;
        EXPECT_EQ(Read("out.txt"), c.expected) << c.options;
    }
}

// What a pool wrote reads back into new pool series, the missing ones made
// (xlrd 1.2.0 reads the written cross.xls as pandas stacks it:
// /usr/bin/python3 -c 'import xlrd; s=xlrd.open_workbook("cross.xls").sheet_by_index(0); print([s.row_values(r) for r in range(s.nrows)])'
// gives ['ID', 'OBS', 'GDP?', 'CPI?'], ['US', '2001', 1.0, 0.5], ['US', '2002', 2.0, 0.25],
// ['US', '2003', 3.0, ''], ['JP', '2001', 10.0, 4.0], ['JP', '2002', 20.0, 5.0],
// ['JP', '2003', 30.0, 6.0]: the NA is an empty cell)
// (each read first sets the series to NA over the sample):
// text past the two label columns and the header line, and spreadsheets
// from the data cell after the label columns.
TEST_F(PoolTransferTest, ReadBackIntoNewSeries) {
    struct Case {
        const char* writeOptions;
        const char* file;
        const char* readOptions;
    } cases[] = {
        {"DATES,D=C", "cross.csv", "SKIPROW=1,SKIPCOL=2"},
        {"DATES,BYPER", "date.txt", "SKIPROW=1,SKIPCOL=2,BYPER"},
        {"T,BYPER", "rows.txt", "T,BYPER,SKIPCOL=1"},
        {"", "cross.xls", "C2"},
        {"BYPER", "date.wk1", "BYPER,C2"},
        {"T", "rows.wk3", "T,B3"},
    };
    for (const Case& c : cases) {
        ASSERT_EQ(Transfer(1, c.writeOptions, c.file, "gdp? cpi?"), 0) << c.file << ": " << message;
        ASSERT_EQ(Transfer(0, c.readOptions, c.file, "x? y?"), 0) << c.file << ": " << message;
        ExpectValues(Values("XUS"), {1, 2, 3}, std::string(c.file) + " XUS");
        ExpectValues(Values("XJP"), {10, 20, 30}, std::string(c.file) + " XJP");
        ExpectValues(Values("YUS"), {0.5, 0.25, NA}, std::string(c.file) + " YUS");
        ExpectValues(Values("YJP"), {4, 5, 6}, std::string(c.file) + " YJP");
    }
}

// A sample of the transfer counts its included observations per
// cross-section; an ordinary series (no "?") is the same in every one.
TEST_F(PoolTransferTest, SampleAndOrdinarySeries) {
    ASSERT_EQ(Run("SERIES W = 7"), 0);
    ASSERT_EQ(Transfer(1, "BYPER,D=C", "ordinary.csv", "gdp? w"), 0) << message;
    EXPECT_EQ(Read("ordinary.csv"), "\"GDP?\",\"W\"\n1,7\n10,7\n2,7\n20,7\n3,7\n30,7\n");
    ASSERT_EQ(Run("SMPL 2002 2003"), 0);
    ASSERT_EQ(Transfer(1, "D=C,DATES", "late.csv", "gdp?"), 0) << message;
    EXPECT_EQ(Read("late.csv"),
              "\"ID\",\"OBS\",\"GDP?\"\n\"US\",\"2002\",2\n\"US\",\"2003\",3\n"
              "\"JP\",\"2002\",20\n\"JP\",\"2003\",30\n");
}

TEST_F(PoolTransferTest, Refusals) {
    Write("in.txt", "1\n2\n");
    struct Case {
        int write;
        const char* options;
        const char* names;
        int code;
    } cases[] = {
        {0, "", "gdp?(-1)", kErrorLagsNotAllowed},
        {1, "", "gdp?(1)", kErrorLagsNotAllowed},
        {0, "", "c", kErrorOverwriteC},
        {0, "NAMES", "x?", kErrorMatrixReadNames},
        {0, "LABEL=1", "x?", kErrorMatrixReadNames},
        // A count, or no names, leaves the options incomplete: only a
        // dialog could ask.
        {0, "", "2", kErrorIncompleteInBatch},
        {1, "", "", kErrorIncompleteInBatch},
        {1, "", "nosuch?", kErrorNotDefined},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Transfer(c.write, c.options, c.write ? "out.txt" : "in.txt", c.names), c.code)
            << c.names << " " << c.options << ": " << message;
    EXPECT_EQ(Transfer(0, "", "in.txt", "gdp?(-1)"), kErrorLagsNotAllowed);
    EXPECT_NE(message.find("in file reading or writing for series GDP?(-1)"), std::string::npos) << message;
}

}  // namespace
