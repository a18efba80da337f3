// The stored encrypted form of program files: its checksum against an
// independent CRC, the round trip through a file, and what a damaged or
// short file loads as, and the folder a program file is known by.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "command/program/encrypted_program.h"
#include "command/program/program.h"
#include "core/text/current_error.h"
#include "numerics/random/rnd_gen.h"

namespace {

std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

void WriteFile(const std::string& path, const std::string& bytes) {
    std::ofstream(path, std::ios::binary) << bytes;
}

TEST(EncryptedProgramTest, ChecksumHalvesAreTheCcittCrcsFromAllOnes) {
    // Expected values from Python's standard library:
    //   python3 -c "import binascii; rb=lambda b:int('{:08b}'.format(b)[::-1],2);
    //     r16=lambda v:int('{:016b}'.format(v)[::-1],2);
    //     d=b'123456789'; print(hex(binascii.crc_hqx(d,0xFFFF)),
    //     hex(r16(binascii.crc_hqx(bytes(rb(b) for b in d),0xFFFF))))"
    struct Case {
        std::string bytes;
        uint16_t plain;
        uint16_t reflected;
    } cases[] = {
        {"123456789", 0x29b1, 0x6f91},
        {"", 0xffff, 0xffff},
        {"print x\r\n", 0xce1f, 0x96e7},
    };
    for (const Case& c : cases) {
        auto* bytes = reinterpret_cast<const unsigned char*>(c.bytes.data());
        EXPECT_EQ(c.plain, Crc16Ccitt(bytes, c.bytes.size(), 0xFFFF)) << c.bytes;
        EXPECT_EQ(c.reflected, Crc16CcittReflected(bytes, c.bytes.size(), 0xFFFF)) << c.bytes;
        EXPECT_EQ((uint32_t{c.reflected} << 16) | c.plain, EncryptedProgramChecksum(bytes, c.bytes.size()));
    }
}

TEST(EncryptedProgramTest, ScramblingRotatesTheKeyAndLeavesAnOddLastByte) {
    std::string text("abcde");
    auto* bytes = reinterpret_cast<unsigned char*>(text.data());
    ScrambleProgramText(bytes, text.size(), 0x8001);
    // Words "ba" ^ 0x8001, "dc" ^ 0x0003 (rotated left once), "e" as it was.
    EXPECT_EQ(static_cast<char>('a' ^ 0x01), text[0]);
    EXPECT_EQ(static_cast<char>('b' ^ 0x80), text[1]);
    EXPECT_EQ(static_cast<char>('c' ^ 0x03), text[2]);
    EXPECT_EQ('d', text[3]);
    EXPECT_EQ('e', text[4]);
    ScrambleProgramText(bytes, text.size(), 0x8001);
    EXPECT_EQ("abcde", text);
}

class EncryptedFileTest : public ::testing::Test {
protected:
    void SetUp() override {
        ClearError();
        char pattern[] = "/tmp/ostrel-encrypted-XXXXXX";
        folder_ = mkdtemp(pattern);
    }
    void TearDown() override {
        ClearError();
        std::system(("rm -rf '" + folder_ + "'").c_str());
    }
    std::string folder_;
};

TEST_F(EncryptedFileTest, EachSaveDrawsANewKeyAndLoadsToTheSameText) {
    const std::string text = "ls y c x\r\nsmpl 1 9\r\n!";  // 21 bytes: the last stays plain
    Program program;
    program.SetText(text.c_str());
    program.MarkEncrypted();
    std::string first = folder_ + "/first.prg", second = folder_ + "/second.prg";
    // Two saves differ in their key (a draw may repeat one: try a few).
    bool differ = false;
    for (int attempt = 0; attempt < 5 && !differ; ++attempt) {
        ASSERT_TRUE(program.Save(vstring(first.c_str())));
        ASSERT_TRUE(program.Save(vstring(second.c_str())));
        differ = ReadFile(first) != ReadFile(second);
    }
    EXPECT_TRUE(differ);
    std::string stored = ReadFile(first);
    ASSERT_EQ(text.size() + 8, stored.size());
    EXPECT_EQ(0x0C, static_cast<unsigned char>(stored[0]));
    EXPECT_EQ(0x5E, static_cast<unsigned char>(stored[1]));
    EXPECT_EQ(std::string::npos, stored.find("smpl"));
    EXPECT_EQ('!', stored.back());
    for (const std::string& path : {first, second}) {
        Program loaded;
        ASSERT_TRUE(loaded.Load(vstring(path.c_str())));
        EXPECT_TRUE(loaded.Encrypted());
        EXPECT_EQ(text, loaded.Text());
    }
}

TEST_F(EncryptedFileTest, ASavedProgramKeepsItsModeAndItsLink) {
    // The user made the file private and reaches it through a link: a save
    // writes the link's target and leaves both as they were.
    const std::string target = folder_ + "/target.prg", link = folder_ + "/link.prg";
    WriteFile(target, "old\r\n");
    ASSERT_EQ(0, ::chmod(target.c_str(), 0600));
    ASSERT_EQ(0, ::symlink(target.c_str(), link.c_str()));
    Program program;
    program.SetText("!x = 2\r\n");
    ASSERT_TRUE(program.Save(vstring(link.c_str())));
    struct stat linkStat {}, targetStat {};
    ASSERT_EQ(0, ::lstat(link.c_str(), &linkStat));
    EXPECT_TRUE(S_ISLNK(linkStat.st_mode));
    ASSERT_EQ(0, ::stat(target.c_str(), &targetStat));
    EXPECT_EQ(0600u, targetStat.st_mode & 07777u);
    EXPECT_EQ("!x = 2\r\n", ReadFile(target));
}

TEST_F(EncryptedFileTest, SavingLeavesTheUsersRandomStreamAlone) {
    Program program;
    program.SetText("!x = 1\r\n");
    program.MarkEncrypted();
    const std::string path = folder_ + "/draws.prg";
    auto draws = [&](bool save) {
        CurrentRndGen().Seed(12345);
        std::vector<double> values;
        for (int i = 0; i < 4; ++i) {
            if (save) {
                EXPECT_TRUE(program.Save(vstring(path.c_str())));
            }
            values.push_back(CurrentRndGen().Uniform());
        }
        return values;
    };
    EXPECT_EQ(draws(false), draws(true));
}

TEST_F(EncryptedFileTest, DamagedShortAndPlainFilesLoadAsTheySay) {
    Program source;
    source.SetText("ls a\r\n");
    source.MarkEncrypted();
    std::string path = folder_ + "/p.prg";
    ASSERT_TRUE(source.Save(vstring(path.c_str())));
    std::string damaged = ReadFile(path);
    damaged[9] = static_cast<char>(damaged[9] ^ 0x20);
    WriteFile(path, damaged);
    Program broken;
    EXPECT_FALSE(broken.Load(vstring(path.c_str())));
    EXPECT_EQ(kErrorInvalidChecksum, ErrorCode());
    EXPECT_STREQ("", broken.Text());
    ClearError();

    // The signature, any key and the checksum of an empty body.
    WriteFile(path, std::string("\x0C\x5E\x34\x12\xFF\xFF\xFF\xFF", 8));
    Program empty;
    EXPECT_TRUE(empty.Load(vstring(path.c_str())));
    EXPECT_TRUE(empty.Encrypted());
    EXPECT_STREQ("", empty.Text());

    WriteFile(path, std::string("\x0C\x5E" "abcde", 7));
    Program plain;
    EXPECT_TRUE(plain.Load(vstring(path.c_str())));
    EXPECT_FALSE(plain.Encrypted());
    EXPECT_EQ(std::string("\x0C\x5E" "abcde"), plain.Text());
}

}  // namespace

namespace {

// A program opened by a name relative to the process's folder keeps the
// folder it was found in, so its own folder (@RUNPATH, includes) stays right
// after the working folder changes.
TEST_F(EncryptedFileTest, AProgramOpenedByARelativeNameKnowsItsFolder) {
    WriteFile(folder_ + "/here.prg", "!a = 1\n");
    std::string previous(4096, '\0');
    ASSERT_NE(::getcwd(previous.data(), previous.size()), nullptr);
    ASSERT_EQ(::chdir(folder_.c_str()), 0);
    Program program;
    const bool loaded = program.Load(vstring("here.prg"));
    ASSERT_EQ(::chdir(previous.c_str()), 0);
    ASSERT_TRUE(loaded);
    std::string resolved(4096, '\0');
    ASSERT_NE(::realpath(folder_.c_str(), resolved.data()), nullptr);
    EXPECT_EQ(std::string(program.FilePath().c_str()), std::string(resolved.c_str()) + "/here.prg");
}

}  // namespace
