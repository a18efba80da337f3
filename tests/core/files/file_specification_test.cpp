// File endpoints: open errors, formatted output and input, the line reader
// and the byte-order converters.
#include "core/files/io_specification.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "core/files/byte_order.h"
#include "core/text/current_error.h"
#include "support/scoped_home.h"

namespace {

// gtest builds a new fixture for each test, so home_ is made anew and the files of one test are
// not there for the next. Path turns a name inside that folder into the vstring the open methods
// take.
class FileSpecificationTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
    ScopedHome home_;
    vstring Path(const char* name) { return vstring(home_.Path(name).c_str()); }
};

TEST_F(FileSpecificationTest, OpenErrors) {
    FileSpecification missing;
    EXPECT_EQ(0, missing.OpenReadAs(Path("missing.txt"), true));
    EXPECT_EQ(kErrorFileNotFound, ErrorCode());
    // A missing file is named in the error's subject, while the failed open for writing further
    // down puts its path in the detail.
    EXPECT_STREQ(home_.Path("missing.txt").c_str(), CurrentError().subject.c_str());
    ClearError();

    ScopedHome::WriteFile(home_.Path("there.txt"), "x");
    FileSpecification existing;
    // The last argument allows an existing file to be replaced. With false the open is refused;
    // the same object then opens the same path once it is true, so a refused open leaves the
    // object usable.
    EXPECT_EQ(0, existing.OpenWriteAs(Path("there.txt"), true, false));
    EXPECT_EQ(kErrorAlreadyExists, ErrorCode());
    ClearError();
    EXPECT_EQ(1, existing.OpenWriteAs(Path("there.txt"), true, true));
    existing.Close();

    FileSpecification unwritable;
    EXPECT_EQ(0, unwritable.OpenWriteAs(Path("no/such/dir/x.txt"), true, true));
    EXPECT_EQ(kErrorFileOpen, ErrorCode());
    EXPECT_STREQ(home_.Path("no/such/dir/x.txt").c_str(), CurrentError().detail.c_str());
    ClearError();

    // An object that was not opened refuses a write with an error of its own and does not ignore
    // it silently.
    FileSpecification closed;
    EXPECT_EQ(0, closed.WriteShort(3));
    EXPECT_EQ(kErrorFileOpen, ErrorCode());
}

TEST_F(FileSpecificationTest, FormattedValuesWriteAndReadBack) {
    FileSpecification out;
    ASSERT_EQ(1, out.OpenWriteAs(Path("values.txt"), false, true));
    // As a double the sum is 0.30000000000000004. WriteNumber writes it as 0.3, which is why the
    // value read back equals the literal 0.3 exactly.
    out.WriteNumber(0.1 + 0.2);
    out.WriteChar(',');
    out.WriteShort(-12);
    out.WriteChar(' ');
    out.WriteLong(2000000000);
    out.WriteChar(' ');
    // WriteDouble, unlike WriteNumber, writes six decimals: 2.5 becomes 2.500000.
    out.WriteDouble(2.5);
    out.WriteChar(' ');
    out.WriteString(vstring("end"));
    out.WriteString(EmptyVString());
    out.Close();
    EXPECT_FALSE(ErrorPending());
    EXPECT_EQ("0.3,-12 2000000000 2.500000 end", ScopedHome::ReadFile(home_.Path("values.txt")));

    FileSpecification in;
    ASSERT_EQ(1, in.OpenReadAs(Path("values.txt"), false));
    double number = 0;
    int last = 0;
    int16_t shortValue = 0;
    int32_t longValue = 0;
    double doubleValue = 0;
    // The number ends at the comma but does not consume it. ReadToComma takes it next and hands it
    // back in last; without that step ReadShort would start on the comma.
    EXPECT_EQ(1, in.ReadDouble(&number));
    EXPECT_EQ(0.3, number);
    EXPECT_EQ(1, in.ReadToComma(&last));
    EXPECT_EQ(',', last);
    EXPECT_EQ(1, in.ReadShort(&shortValue));
    EXPECT_EQ(1, in.ReadLong(&longValue));
    EXPECT_EQ(1, in.ReadDouble(&doubleValue));
    EXPECT_EQ(-12, shortValue);
    EXPECT_EQ(2000000000, longValue);
    EXPECT_EQ(2.5, doubleValue);
    // At the end the comma search stops with the last character read; the
    // end alone is no error.
    EXPECT_EQ(1, in.ReadToComma(&last));
    EXPECT_EQ('d', last);
    // Reading a number at the end returns 0 and leaves no error pending, so a caller can use it to
    // end a loop.
    EXPECT_EQ(0, in.ReadLong(&longValue));
    EXPECT_FALSE(ErrorPending());
    // The size counts every character written: 3 + 1 + 3 + 1 + 10 + 1 + 8 + 1 + 3 = 31.
    EXPECT_EQ(31, in.GetSize());
}

TEST_F(FileSpecificationTest, StreamWriteFailureIsError48WithThePath) {
    // /dev/full is a Linux device that opens normally and fails each write as if the disk were
    // full.
    FileSpecification full(vstring("/dev/full"));
    ASSERT_EQ(1, full.OpenWrite(true, true));
    // 65536 characters are meant to outgrow the stream's buffer, so that the failure shows in
    // WriteString itself. A short text could sit in the buffer until the file is closed.
    std::string big(1 << 16, 'x');
    EXPECT_EQ(0, full.WriteString(vstring(big.c_str())));
    EXPECT_EQ(kErrorFileWrite, ErrorCode());
    EXPECT_STREQ("/dev/full", CurrentError().detail.c_str());
    // The failed write also closes the file, so the caller has nothing left to close.
    EXPECT_FALSE(full.IsOpen());
}

TEST_F(FileSpecificationTest, ReadsLinesWithEveryLineEnd) {
    std::string longLine(600, 'q');
    // LF followed by CR counts as one line end, so no empty line appears before "four". The byte
    // 0xFF is data, though as a signed char it equals the usual end mark of -1. The two LFs after
    // it give one empty line, and the last line of 600 characters has no line end at all.
    std::string contents = "one\r\ntwo\nthree\n\rfour\xff\n\n" + longLine;
    ScopedHome::WriteFile(home_.Path("lines.txt"), contents);
    const char* expected[] = {"one", "two", "three", "four\xff", "", longLine.c_str()};
    FileSpecification file;
    ASSERT_EQ(1, file.OpenReadAs(Path("lines.txt"), false));
    vstring line;
    for (const char* text : expected) {
        ASSERT_EQ(1, line.ReadLine(file, false));
        EXPECT_STREQ(text, line.c_str());
    }
    EXPECT_FALSE(ErrorPending());
    // With true as the second argument, running out of lines is reported as an error.
    EXPECT_EQ(0, line.ReadLine(file, true));
    EXPECT_EQ(kErrorUnexpectedEnd, ErrorCode());
    ClearError();

    // In binary mode every byte belongs to the line, the CR included.
    FileSpecification binary;
    ASSERT_EQ(1, binary.OpenReadAs(Path("lines.txt"), true));
    ASSERT_EQ(1, line.ReadLine(binary, false));
    EXPECT_STREQ("one\r", line.c_str());

    FileSpecification out;
    ASSERT_EQ(1, out.OpenWriteAs(Path("written.txt"), false, true));
    vstring("a line").WriteLine(out);
    out.Close();
    EXPECT_EQ("a line\n", ScopedHome::ReadFile(home_.Path("written.txt")));
}

TEST(ByteOrder, ConvertsValuesAndRecords) {
    // These bytes are a big-endian 1. The expected result is that 1 plus 2082826800, so the
    // function shifts the time as well as swapping its bytes.
    unsigned char time[4] = {0, 0, 0, 1};
    uint32_t value;
    std::memcpy(&value, time, 4);
    SwapTimesFromMac(true, &value, 1);
    EXPECT_EQ(2082826801u, value);

    unsigned char header[18];
    for (int index = 0; index < 18; ++index) header[index] = static_cast<unsigned char>(index);
    SwapRecordHeader(true, header);
    // The header is one field of 2 bytes followed by four of 4 bytes, 18 in all, and each field is
    // reversed in its own place.
    const unsigned char expected[18] = {1, 0, 5, 4, 3, 2, 9, 8, 7, 6, 13, 12, 11, 10, 17, 16, 15, 14};
    EXPECT_EQ(0, std::memcmp(expected, header, 18));
    // With false nothing is changed. A second swap would have brought back 0, 1, 2 and so on.
    SwapRecordHeader(false, header);
    EXPECT_EQ(0, std::memcmp(expected, header, 18));

    int16_t shorts[2] = {0x0102, 0x0304};
    SwapByteOrder(2, shorts, 2);
    EXPECT_EQ(0x0201, shorts[0]);
    EXPECT_EQ(0x0403, shorts[1]);
    // A count of zero leaves the values as they are.
    SwapByteOrder(2, shorts, 0);
    EXPECT_EQ(0x0201, shorts[0]);
}

}  // namespace
