// Delimited text cut into tables through the dataset library: header
// detection, short and empty lines, skipped lines, the observation window
// and the NA text, against pandas.read_csv of the same text.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "import/dset/dset.h"
#include "tests/import/dset/dset_test_support.h"

namespace {

struct TextTableCase {
    const char* label;
    const char* text;
    const char* options;
    std::vector<std::string> names;
    // Per column: numbers (a number column) or texts (a text column).
    std::vector<std::vector<double>> numbers;
    std::vector<std::vector<std::string>> texts;
};

// Expected cells from /usr/bin/python3 with pandas 2 and io.StringIO of the
// same text, the command beside each row.
const TextTableCase kTextTableCases[] = {
    // pd.read_csv(s, dtype={'b': str}, keep_default_na=False): a 1.0 2.5 3.0, b 'x' '' 'y'
    {"short and empty lines", "a,b\n1,x\n2.50\n\n3,y\n", "", {"a", "b"}, {{1, 2.5, 3}, {}}, {{}, {"x", "", "y"}}},
    // pd.read_csv(s, dtype={'v': str}): v '1.50' 'abc' '-0.0' (numbers keep their own text)
    {"numbers in a text column", "k,v\n1,1.50\n2,abc\n3,-0.0\n", "", {"k", "v"}, {{1, 2, 3}, {}},
     {{}, {"1.50", "abc", "-0.0"}}},
    // pd.read_csv(s, skiprows=1): x 1, y 2
    {"a skipped line", "junk line\nx,y\n1,2\n", "skip=1", {"x", "y"}, {{1}, {2}}, {{}, {}}},
    // pd.read_csv(s, skip_blank_lines=False): x 1.0 NaN 2.0
    {"empty lines kept", "x\n1\n\n2\n", "emptylines=keep", {"x"}, {{1, NA, 2}}, {{}}},
    // pd.read_csv(s, header=None): 1 3 and 2 4
    {"numbers in the first line", "1,2\n3,4\n", "", {"series01", "series02"}, {{1, 3}, {2, 4}}, {{}, {}}},
    // pd.read_csv(s).iloc[1:3]: x 2 3
    {"observation window", "x\n1\n2\n3\n4\n", "firstobs=2, lastobs=3", {"x"}, {{2, 3}}, {{}}},
    // pd.read_csv(s): a 1 2, b 'x' 'y'
    {"CR LF line ends", "a,b\r\n1,x\r\n2,y\r\n", "", {"a", "b"}, {{1, 2}, {}}, {{}, {"x", "y"}}},
    // pd.read_csv(s).b: 'p, "q"' 'r'
    {"quoted delimiter and quotes", "a,b\n1,\"p, \"\"q\"\"\"\n2,r\n", "", {"a", "b"}, {{1, 2}, {}},
     {{}, {"p, \"q\"", "r"}}},
    // pd.read_csv(s): a 1 2, b NaN 3.0 (a delimiter before the line end)
    {"empty last field", "a,b\n1,\n2,3\n", "", {"a", "b"}, {{1, 2}, {NA, 3}}, {{}, {}}},
    {"empty last field, CR LF", "a,b\r\n1,\r\n2,3\r\n", "", {"a", "b"}, {{1, 2}, {NA, 3}}, {{}, {}}},
    // pd.read_csv(s, na_values=['-99']): x NaN 1.0, y 2.0 NaN
    {"NA text", "x,y\n-99,2\n1,-99\n", "na=-99", {"x", "y"}, {{NA, 1}, {2, NA}}, {{}, {}}},
};

class DsTextTableTest : public ::testing::Test {
protected:
    void SetUp() override {
        char pattern[] = "/tmp/ostrel-dset-text-XXXXXX";
        folder_ = ::mkdtemp(pattern);
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string folder_;
};

TEST_F(DsTextTableTest, CutsDelimitedText) {
    for (const TextTableCase& c : kTextTableCases) {
        SCOPED_TRACE(c.label);
        const std::string path = folder_ + "/table.csv";
        std::ofstream(path, std::ios::binary | std::ios::trunc) << c.text;
        DsDataset* dataset = nullptr;
        ASSERT_EQ(DsOpenDataset(&dataset, kDsFormatText, path.c_str(), 0, 0, "", "", "", 10, 30, nullptr), 0)
            << LibraryMessage();
        ReadTable table;
        ASSERT_EQ(ReadWholeTable(dataset, c.options, 0, table), 0) << LibraryMessage();
        DsCloseDataset(dataset);
        EXPECT_EQ(table.names, c.names);
        ASSERT_EQ(table.numbers.size(), c.names.size());
        for (size_t k = 0; k < c.names.size(); ++k) {
            if (!c.numbers[k].empty()) {
                EXPECT_EQ(table.types[k], kDsTypeNumber) << c.names[k];
                ExpectColumn(table.numbers[k], c.numbers[k], c.names[k].c_str());
            } else {
                EXPECT_EQ(table.types[k], kDsTypeText) << c.names[k];
                EXPECT_EQ(table.texts[k], c.texts[k]) << c.names[k];
            }
        }
    }
}

}  // namespace
