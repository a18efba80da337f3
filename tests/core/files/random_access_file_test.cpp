// Reading at absolute positions: short reads in any order and across the read window's edges, long reads, the end
// of the file, a file written while it is open, and the bytes of a file mapped for reading.
#include "core/files/random_access_file.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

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

// A file opened for reading lies mapped: the bytes of a range inside it are
// the file's, a range past its end or a file being written gives none (and
// no error), and Close lets the mapping go.
TEST(RandomAccessFileTest, MappedBytesAreTheFilesInsideItOnly) {
    ClearError();
    std::string path = ::testing::TempDir() + "random_access_mapped_XXXXXX";
    const int descriptor = ::mkstemp(path.data());
    ASSERT_GE(descriptor, 0);
    ::close(descriptor);
    const std::vector<char> bytes = Pattern(5000);
    std::ofstream(path, std::ios::binary).write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    RandomAccessFile file;
    ASSERT_TRUE(file.OpenRead(path));
    const struct {
        int64_t position, length;
        bool inside;
    } kRanges[] = {{0, 5000, true}, {4999, 1, true}, {5000, 0, true}, {1, 4999, true},
                   {4999, 2, false}, {5001, 0, false}, {-1, 2, false}, {10, -1, false}};
    for (const auto& range : kRanges) {
        const unsigned char* mapped = file.MappedBytes(range.position, range.length);
        EXPECT_EQ(mapped != nullptr, range.inside) << range.position << " " << range.length;
        if (mapped && range.length > 0) {
            EXPECT_EQ(std::memcmp(mapped, bytes.data() + range.position, static_cast<size_t>(range.length)), 0)
                << range.position;
        }
    }
    EXPECT_FALSE(ErrorPending());
    file.Close();
    EXPECT_EQ(file.MappedBytes(0, 1), nullptr);
    RandomAccessFile written;
    ASSERT_TRUE(written.Create(path));
    ASSERT_TRUE(written.WriteAt(0, bytes.data(), 100));
    EXPECT_EQ(written.MappedBytes(0, 1), nullptr) << "a file being written is read with ReadAt";
    written.Close();
    std::remove(path.c_str());
}

}  // namespace
