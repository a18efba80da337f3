// The disk and memory spools: growth, hexadecimal appending, the backward
// search and seeking.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "output/filters/spool.h"
#include "support/scoped_home.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The temporary stream is closed at the end of the statement, so the bytes are on disk before a
// spool opens the file.
void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

// Capacity starts at the requested size, or at 100 when that is zero or negative, and doubles
// until the write fits: 100 bytes taking 1000 go through 200, 400 and 800 to 1600. A write that
// fills the spool exactly, 2000 into 2000, does not grow it.
TEST(SpoolTest, RamSpoolDoublesUntilTheWriteFits) {
    struct Case {
        int initial;
        int written;
        int capacity;
    } cases[] = {{0, 0, 100}, {0, 101, 200}, {100, 1000, 1600}, {2000, 2000, 2000}, {-5, 100, 100}};
    for (const Case& c : cases) {
        RamSpool spool(c.initial);
        const std::string bytes(static_cast<size_t>(c.written), 'x');
        spool.Write(bytes.data(), c.written);
        EXPECT_EQ(spool.Capacity(), c.capacity) << c.initial << " + " << c.written;
        EXPECT_EQ(spool.Length(), c.written);
    }
}

TEST(SpoolTest, AppendFileWritesHexDigitsWithLineEndsOnlyOnDisk) {
    ScopedHome home;
    const std::string picture = home.Path("picture.bin");
    std::string bytes;
    // Every byte value occurs once, so zero bytes, line ends and values above 127 are all covered,
    // giving 512 digits.
    for (int i = 0; i < 256; ++i) bytes.push_back(static_cast<char>(i));
    WriteFile(picture, bytes);
    std::string digits;
    for (int i = 0; i < 256; ++i) {
        char pair[3];
        std::snprintf(pair, sizeof pair, "%02X", i);
        digits += pair;
    }
    {
        // The inner block closes the disk spool, so its buffered output is in the file before it
        // is read back.
        DiskSpool disk(home.Path("out.rtf").c_str(), "wb+");
        ASSERT_TRUE(disk.IsOpen());
        disk.AppendFile(vstring(picture.c_str()));
    }
    EXPECT_EQ(ReadFile(home.Path("out.rtf")), digits + "\r\n");
    RamSpool ram(2000);
    ram.AppendFile(vstring(picture.c_str()));
    EXPECT_EQ(std::string(ram.Bytes(), static_cast<size_t>(ram.Length())), digits);

    // An empty file and a missing one both leave the memory spool at length 0.
    WriteFile(picture, "");
    RamSpool empty(10);
    empty.AppendFile(vstring(picture.c_str()));
    EXPECT_EQ(empty.Length(), 0);
    empty.AppendFile(vstring(home.Path("missing.bin").c_str()));
    EXPECT_EQ(empty.Length(), 0);
}

// The search crosses block boundaries: the document is far longer than one
// 40-byte block and the brace sits where a window ends.
TEST(SpoolTest, FindLastGivesTheFinalBraceInBothSpools) {
    ScopedHome home;
    // The opening group takes 7 characters and the run of a's 100, so "{x}" starts at 107. The
    // last brace follows at 107 + 3 + 77 = 187, and the document is 190 bytes long.
    std::string document = "{\\rtf1 " + std::string(100, 'a') + "{x}" + std::string(77, 'b') + "}\r\n";
    const long expected = static_cast<long>(document.rfind('}'));
    RamSpool ram(0);
    ram.WriteChars(document.c_str());
    EXPECT_EQ(ram.FindLast("}"), expected);
    EXPECT_EQ(ram.FindLast("{x}"), 107);
    EXPECT_EQ(ram.FindLast("zz"), -1);

    const std::string path = home.Path("doc.rtf");
    DiskSpool disk(path.c_str(), "wb+");
    disk.WriteChars(document.c_str());
    EXPECT_EQ(disk.FindLast("}"), expected);
    // The write position is where it was: the next write appends.
    disk.WriteChars("!");
    // Even with the position at the start of the file, the search covers the whole of it and finds
    // the mark at 190, right after the original text.
    disk.SeekFile(0, SEEK_SET);
    EXPECT_EQ(disk.FindLast("!"), static_cast<long>(document.size()));
}

TEST(SpoolTest, SeekBelowTheLengthTruncatesTheMemorySpool) {
    RamSpool spool(0);
    spool.WriteChars("abcdef");
    // Seeking to 3 drops "def", so the next write lands right after "abc".
    EXPECT_EQ(spool.Seek(3), 1);
    spool.WriteChars("XY");
    EXPECT_EQ(std::string(spool.Bytes(), static_cast<size_t>(spool.Length())), "abcXY");
    // Past the capacity the spool grows first; exactly the capacity fails.
    EXPECT_EQ(spool.Seek(150), 1);
    // Doubling from 100 to 200 makes room for position 150, which becomes the length. The refused
    // seek to 200 leaves that length as it was.
    EXPECT_EQ(spool.Capacity(), 200);
    EXPECT_EQ(spool.Seek(200), 0);
    EXPECT_EQ(spool.Length(), 150);
}

}  // namespace
