// The older file formats: the Macintosh workfile and the header and
// data pair come back as pages, Microsoft Binary Format numbers convert both
// ways, and files that do not match their layout are refused; the save
// dispatch refuses to replace a file in a program under "mode=create" and
// otherwise keeps the replaced file as its backup.
#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "core/files/file_types.h"
#include "core/numbers/na.h"
#include "core/objects/option_list.h"
#include "core/text/program_executor_access.h"
#include "data/series/series.h"
#include "file_fixture.h"
#include "support/scoped_hook.h"
#include "workfile/file/predecessor_files.h"
#include "workfile/file/workfile_save.h"

namespace {

series* NamedSeries(const char* name, const std::vector<double>& values) {
    auto* made = new series(name, 1, 1, kSeriesStored);
    for (size_t k = 0; k < values.size(); ++k) made->SetValue(static_cast<int>(k), values[k]);
    return made;
}

void Big32(std::vector<unsigned char>& out, uint32_t v) {
    for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<unsigned char>(v >> shift));
}
void Big16(std::vector<unsigned char>& out, int v) {
    out.push_back(static_cast<unsigned char>(v >> 8));
    out.push_back(static_cast<unsigned char>(v));
}
void BigString(std::vector<unsigned char>& out, const std::string& text) {
    Big16(out, static_cast<int>(text.size()));
    out.insert(out.end(), text.begin(), text.end());
}
uint32_t Bits(float value) {
    uint32_t bits;
    std::memcpy(&bits, &value, 4);
    return bits;
}

// A Macintosh workfile laid out field by field: quarterly from 1990 period
// 2, n observations of one series GDP (value k + 0.5 at observation k, the
// float bits 0x7F8000FF for NA at observation 3), the sample observations 2
// to n.
std::vector<unsigned char> MacFile(int n, const char* magic = "Brenholt workfile", const char* name = "GDP") {
    std::vector<unsigned char> out(magic, magic + std::strlen(magic));
    out.resize(23, 0);
    Big16(out, 2);
    Big16(out, 1);
    for (uint32_t v : {static_cast<uint32_t>(n), 1u, 4u, 1990u, 2u, Bits(0.1f)}) Big32(out, v);
    BigString(out, "####.#");
    for (uint32_t v : {0u, 2u, static_cast<uint32_t>(n), 0u, 1u, static_cast<uint32_t>(n)}) Big32(out, v);
    BigString(out, "");
    for (int k = 0; k < n; ++k) Big32(out, k == 3 ? 0x7F8000FFu : Bits(static_cast<float>(k) + 0.5f));
    BigString(out, name);
    return out;
}

TEST(MicrosoftBinaryFormat, ValuesConvertBothWays) {
    // Codes as the format defines them (byte 3 exponent, byte 2 sign and the
    // high mantissa bits): 1.0 is 0x81000000, 0.5 is 0x80000000, -2.5 is
    // 0x82A00000, and the NA code 0x06081CEA is the number 1e-37.
    struct Case {
        double value;
        uint32_t code;
    };
    const Case cases[] = {
        {1.0, 0x81000000u}, {0.5, 0x80000000u}, {-2.5, 0x82A00000u}, {0.0, 0u}, {1e300, 0x06081CEAu},
        {1e-45, 0u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        EXPECT_EQ(DoubleToMbf(c.value), c.code);
    }
    EXPECT_EQ(DoubleToMbf(NA), 0x06081CEAu);
    EXPECT_EQ(DoubleToMbf(INFINITY), 0x06081CEAu);
    EXPECT_TRUE(IsMissing(MbfToDouble(0x06081CEAu)));
    EXPECT_EQ(MbfToDouble(0x82A00000u), -2.5);
    EXPECT_EQ(MbfToDouble(0x81000000u), 1.0);
    EXPECT_EQ(MbfToDouble(0x00123456u), 0.0);  // exponent 0
    // The mantissa is truncated, never rounded up: 0.1 comes back just below.
    const double tenth = MbfToDouble(DoubleToMbf(0.1));
    EXPECT_LE(tenth, 0.1);
    EXPECT_NEAR(tenth, 0.1, 0.1 * std::ldexp(1.0, -23));
}

class PredecessorFileTest : public WorkfileFileTest {};

TEST_F(PredecessorFileTest, AQuarterlyMacintoshWorkfileOpensAsItsPage) {
    const std::string path = PathOf("data.old");
    WriteBytes(path, MacFile(40));
    workbook* book = OpenWorkfileFile(path, kFileBrenholtMac, false);
    ASSERT_NE(book, nullptr) << ErrorCode() << " " << CurrentError().detail.c_str();
    workfile* page = book->PageAt(0);
    EXPECT_EQ(page->obsCount, 40);
    EXPECT_EQ(page->FormatObsLabel(0), "1990Q2");
    EXPECT_EQ(page->FormatObsLabel(39), "2000Q1");
    auto* gdp = dynamic_cast<series*>(page->FindObject("GDP", 0, false));
    ASSERT_NE(gdp, nullptr);
    EXPECT_EQ(gdp->Value(0), 0.5);
    EXPECT_EQ(gdp->Value(39), 39.5);
    EXPECT_TRUE(IsMissing(gdp->Value(3)));
    EXPECT_EQ(page->pageSample->included, 39);

    // Written again and read back, the page is the same.
    const std::string copy = PathOf("copy.mac");
    ASSERT_TRUE(WriteMacWorkfile(page, copy)) << ErrorCode();
    delete book;
    SetCurrentWorkfile(nullptr);
    workbook* again = OpenWorkfileFile(copy, kFileBrenholtMac, false);
    ASSERT_NE(again, nullptr) << ErrorCode();
    page = again->PageAt(0);
    EXPECT_EQ(page->FormatObsLabel(0), "1990Q2");
    gdp = dynamic_cast<series*>(page->FindObject("GDP", 0, false));
    ASSERT_NE(gdp, nullptr);
    EXPECT_EQ(gdp->Value(10), 10.5);
    EXPECT_TRUE(IsMissing(gdp->Value(3)));
    EXPECT_EQ(page->pageSample->included, 39);
    delete again;
    SetCurrentWorkfile(nullptr);
}

TEST_F(PredecessorFileTest, TheHeaderAndDataPairRoundTrips) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "1980", "1984");
    NamedSeries("X", {1, 2.5, NA, -4, 1e6});
    dynamic_cast<series*>(book->FindObject("RESID", 0, false))->SetValue(1, 0.25);
    const std::string path = PathOf("old.wf");
    ASSERT_TRUE(WritePredecessorPair(book->PageAt(0), path)) << ErrorCode();
    const std::vector<unsigned char> header = Bytes(PathOf("old.H"));
    const std::string text(header.begin(), header.end());
    EXPECT_EQ(text, "0,1,5,3,0,1,1980,1,1,\"##### \",0\r\n1,5\r\nX\r\n");
    const std::vector<unsigned char> data = Bytes(path);
    ASSERT_EQ(data.size(), 11u + 4 * 5 * 2 + 128);
    EXPECT_EQ(std::string(data.begin(), data.begin() + 7), "BRENHLT");
    EXPECT_EQ(GetLE32u(data.data() + 11 + 4), 0x7F000000u);  // RESID(2) = 0.25
    delete book;
    SetCurrentWorkfile(nullptr);

    workbook* opened = OpenWorkfileFile(path, kFileBrenholtWorkfile, false);
    ASSERT_NE(opened, nullptr) << ErrorCode() << " " << CurrentError().detail.c_str();
    workfile* page = opened->PageAt(0);
    EXPECT_EQ(page->FormatObsLabel(0), "1980");
    EXPECT_EQ(page->obsCount, 5);
    auto* x = dynamic_cast<series*>(page->FindObject("X", 0, false));
    ASSERT_NE(x, nullptr);
    EXPECT_EQ(x->Value(1), 2.5);
    EXPECT_EQ(x->Value(3), -4);
    EXPECT_EQ(x->Value(4), 1e6);
    EXPECT_TRUE(IsMissing(x->Value(2)));
    EXPECT_EQ(dynamic_cast<series*>(page->FindObject("RESID", 0, false))->Value(1), 0.25);
    delete opened;
    SetCurrentWorkfile(nullptr);
}

TEST_F(PredecessorFileTest, FilesThatDoNotMatchTheirLayoutAreRefused) {
    WriteBytes(PathOf("magic.mac"), MacFile(4, "Brenholt workbook"));
    WriteBytes(PathOf("empty.mac"), MacFile(0));
    std::vector<unsigned char> cut = MacFile(40);
    cut.resize(cut.size() - 50);
    WriteBytes(PathOf("cut.mac"), cut);
    // Counts whose product overflows: refused before any room is made.
    std::vector<unsigned char> hugeMac = MacFile(4);
    for (int offset : {27, 31}) {
        hugeMac[static_cast<size_t>(offset)] = 0x7F;
        for (int k = 1; k < 4; ++k) hugeMac[static_cast<size_t>(offset + k)] = 0xFF;
    }
    WriteBytes(PathOf("huge.mac"), hugeMac);
    const std::string header = "1,0,5,3,0,1,1980,1,1,\"##### \",0\r\n1,5\r\n";
    WriteBytes(PathOf("bad.H"), std::vector<unsigned char>(header.begin(), header.end()));
    WriteBytes(PathOf("bad.wf"), std::vector<unsigned char>(200, 0));
    // Counts that would overflow when added must not pass the line check.
    const std::string huge = "0,9223372036854775807,5,3,0,1,1980,1,1,\"##### \",9223372036854775807\r\n1,5\r\n";
    WriteBytes(PathOf("huge.H"), std::vector<unsigned char>(huge.begin(), huge.end()));
    WriteBytes(PathOf("huge.wf"), std::vector<unsigned char>(200, 0));
    struct Case {
        const char* file;
        int type;
        int error;
    };
    const Case cases[] = {
        {"magic.mac", kFileBrenholtMac, kErrorNotMacWorkfile},
        {"empty.mac", kFileBrenholtMac, kErrorMacWorkfileLayout},
        {"cut.mac", kFileBrenholtMac, kErrorMacWorkfileLayout},
        {"huge.mac", kFileBrenholtMac, kErrorMacWorkfileLayout},
        {"bad.wf", kFileBrenholtWorkfile, kErrorPairLayout},
        {"huge.wf", kFileBrenholtWorkfile, kErrorPairLayout},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file);
        EXPECT_EQ(OpenWorkfileFile(PathOf(c.file), c.type, false), nullptr);
        EXPECT_EQ(ErrorCode(), c.error);
        ClearError();
    }
    EXPECT_EQ(GetCurrentWorkfile(), nullptr);
}

bool Running() { return true; }

TEST_F(PredecessorFileTest, AProgramDoesNotReplaceAFileUnderModeCreate) {
    workbook* book = NewWorkfile(kFrequencyAnnual, "1980", "1984");
    const std::string path = PathOf("kept.wf1");
    WriteBytes(path, {'o', 'l', 'd'});
    ProgramExecutorAccess running = GetProgramExecutorAccess();
    running.IsProgramRunning = Running;
    ScopedHook<RegisterProgramExecutorAccess, GetProgramExecutorAccess> hook(running);
    OptionList create;
    create.Add("MODE=CREATE");
    EXPECT_FALSE(SaveWorkfileAs(book, path, kFileWorkfile, &create, true));
    EXPECT_EQ(ErrorCode(), kErrorExists);
    ClearError();
    EXPECT_EQ(Bytes(path), (std::vector<unsigned char>{'o', 'l', 'd'}));
    // Without the option the program replaces it.
    OptionList none;
    EXPECT_TRUE(SaveWorkfileAs(book, path, kFileWorkfile, &none, true)) << ErrorCode();
    EXPECT_GT(Bytes(path).size(), 148u);
    // The file it replaced is kept as its backup (the backup setting is on).
    EXPECT_EQ(Bytes(PathOf("kept.~f1")), (std::vector<unsigned char>{'o', 'l', 'd'}));
}


// Damaged files whose series names no series of the page can bear: each is
// refused, and the series made for it goes with the page (the sanitizer
// build reports a series left behind as a leak).
TEST_F(PredecessorFileTest, SeriesNamesNoSeriesCanBearAreRefused) {
    struct Case {
        const char* name;
        int error;
    };
    const Case cases[] = {
        {"", kErrorMacWorkfileLayout},
        {"&&Const", kErrorMacWorkfileLayout},  // the page's hidden constant
        {"A B", kErrorIllegalName},            // "A BX" is no name either
        {"C", kErrorExists},                   // the page's coefficient vector
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WriteBytes(PathOf("named.mac"), MacFile(4, "Brenholt workfile", c.name));
        EXPECT_EQ(OpenWorkfileFile(PathOf("named.mac"), kFileBrenholtMac, false), nullptr);
        EXPECT_EQ(ErrorCode(), c.error);
        ClearError();
    }
    // The pair's header names its series one a line: a blank line is no name.
    const std::string header = "0,1,5,3,0,1,1980,1,1,\"##### \",0\r\n1,5\r\n \r\n";
    WriteBytes(PathOf("blank.H"), std::vector<unsigned char>(header.begin(), header.end()));
    std::vector<unsigned char> data{'B', 'R', 'E', 'N', 'H', 'L', 'T', 0, 0, 0, 0};
    data.resize(data.size() + 4 * 5 * 2 + 128, 0);
    WriteBytes(PathOf("blank.wf"), data);
    EXPECT_EQ(OpenWorkfileFile(PathOf("blank.wf"), kFileBrenholtWorkfile, false), nullptr);
    EXPECT_EQ(ErrorCode(), kErrorPairLayout);
    ClearError();
    EXPECT_EQ(GetCurrentWorkfile(), nullptr);
}

}  // namespace
