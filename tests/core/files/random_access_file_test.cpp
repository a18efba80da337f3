// Reading at absolute positions: short reads served from the read window in any order and across its edges, long
// reads, the end of the file, and a file written while it is open.
#include "core/files/random_access_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "core/text/current_error.h"

namespace {

std::vector<char> Pattern(size_t n) {
    std::vector<char> bytes(n);
    for (size_t i = 0; i < n; ++i) bytes[i] = static_cast<char>((i * 131 + i / 251) & 0xFF);
    return bytes;
}

TEST(RandomAccessFileTest, ReadsGiveTheFilesBytesWhateverTheirOrderAndLength) {
    ClearError();
    const std::string path = ::testing::TempDir() + "random_access_read.bin";
    const std::vector<char> bytes = Pattern(300000);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    RandomAccessFile file;
    ASSERT_TRUE(file.OpenRead(path));
    struct Read {
        int64_t position;
        int64_t length;
    };
    // Forward, backward, across the 64 KB window's end, longer than the
    // window, at the very end, and empty.
    const Read reads[] = {{0, 18},      {18, 70},      {65530, 20},  {40, 4},       {131000, 2000},
                          {100, 70000}, {299990, 10},  {200000, 65535}, {65536, 1}, {300000, 0},
                          {150000, 8},  {149990, 30}};
    for (const Read& read : reads) {
        std::vector<char> got(static_cast<size_t>(read.length) + 1, 0);
        ASSERT_TRUE(file.ReadAt(read.position, got.data(), read.length)) << read.position << " " << read.length;
        for (int64_t k = 0; k < read.length; ++k)
            ASSERT_EQ(got[static_cast<size_t>(k)], bytes[static_cast<size_t>(read.position + k)])
                << read.position << " + " << k;
    }
    char one = 0;
    EXPECT_FALSE(file.ReadAt(299999, &one, 2));
    EXPECT_EQ(ErrorCode(), kErrorUnexpectedEnd);
    ClearError();
    file.Close();
    std::remove(path.c_str());
}

TEST(RandomAccessFileTest, AFileBeingWrittenReadsWhatWasLastWritten) {
    ClearError();
    const std::string path = ::testing::TempDir() + "random_access_write.bin";
    RandomAccessFile file;
    ASSERT_TRUE(file.Create(path));
    const std::vector<char> first = Pattern(1000);
    ASSERT_TRUE(file.WriteAt(0, first.data(), 1000));
    char got[8] = {};
    ASSERT_TRUE(file.ReadAt(10, got, 8));
    EXPECT_EQ(got[0], first[10]);
    const char changed[8] = {1, 2, 3, 4, 5, 6, 7, 8};
    ASSERT_TRUE(file.WriteAt(10, changed, 8));
    ASSERT_TRUE(file.ReadAt(10, got, 8));
    for (int k = 0; k < 8; ++k) EXPECT_EQ(got[k], changed[k]);
    file.Close();
    std::remove(path.c_str());
}

}  // namespace
