// Text objects: growth, the line reader, line starts, specification lines,
// line ends, files byte for byte and the stored record.
#include "core/objects/text_object.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "core/text/current_error.h"
#include "core/text/error_display.h"
#include "core/text/text_length.h"
#include "support/memory_record.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"

namespace {

// Checks text objects against exact bytes: reading lines, growing, loading and saving files, and
// stored records. A text keeps its own read position, so ReadAll goes back to 0 and then reads
// until ReadLine returns null. Errors stay pending outside the text, and tests that expect several
// clear them in between. The length limit is shared by all texts too, so each test that lowers it
// has to put it back.
std::vector<std::string> ReadAll(TextObject& text, bool skip) {
    std::vector<std::string> lines;
    text.SetReadPosition(0);
    while (vstring* line = text.ReadLine(skip, -1, false)) lines.push_back(line->c_str());
    return lines;
}

class TextObjectTest : public ::testing::Test {
protected:
    void SetUp() override { ClearError(); }
    void TearDown() override { ClearError(); }
};

TEST_F(TextObjectTest, GrowsByAFifthAtMost4096BeyondTheNeed) {
    TextObject text(0);
    text.AppendLine(vstring(std::string(100, 'x').c_str()), true);
    // The need is 100 characters, CR LF and a NUL, 103 bytes. A fifth of that, 20, is added, which
    // gives 123.
    EXPECT_EQ(123, text.Capacity());
    EXPECT_EQ(102u, text.Length());
    EXPECT_EQ(std::string(100, 'x') + "\r\n", text.Text());
    TextObject big(0);
    // At 20,480 bytes a fifth is exactly 4096, the point where the cap on the extra room begins.
    big.AppendLine(vstring(std::string(20477, 'y').c_str()), true);  // need 20,480
    EXPECT_EQ(20480 + 4096, big.Capacity());
}

TEST_F(TextObjectTest, ReadsLinesWithAndWithoutSkippingOneLineEnd) {
    TextObject text;
    text.SetText("A\r\n\r\n  B\r\n");
    // Without the flag, empty lines and leading blanks are passed over. With it only one line end
    // is skipped, so the empty line and the indent of B survive.
    EXPECT_EQ((std::vector<std::string>{"A", "B"}), ReadAll(text, false));
    EXPECT_EQ((std::vector<std::string>{"A", "", "  B"}), ReadAll(text, true));

    TextObject mixed;
    mixed.SetText("one\ntwo\n\rthree\tx");
    // LF CR counts as one line end, so no empty line appears before "three", and the tab is read
    // as a blank.
    EXPECT_EQ((std::vector<std::string>{"one", "two", "three x"}), ReadAll(mixed, true));

    TextObject vertical;
    vertical.SetText("X\vY");
    EXPECT_EQ((std::vector<std::string>{"X", "Y"}), ReadAll(vertical, false));
    EXPECT_EQ(std::string("X\nY"), vertical.Text());  // the vertical tab is replaced
}

TEST_F(TextObjectTest, CountsLinesAndReadsByNumber) {
    TextObject text;
    text.SetText("A\n\n B\n");
    EXPECT_EQ(2, text.CountLines(false));
    // Counting everything gives "A", an empty line, " B" and the empty piece after the last line
    // feed.
    EXPECT_EQ(4, text.CountLines(true));

    // Reading by number needs SetLineStarts first; without it the call returns null and sets
    // kErrorNoLineStarts.
    EXPECT_EQ(nullptr, text.ReadLineAt(0, false));
    EXPECT_EQ(kErrorNoLineStarts, ErrorCode());
    ClearError();
    TextObject lines;
    lines.SetText("first\r\n\r\nsecond\r\nthird");
    // The empty line gets no start either, so index 1 is "second" and index 2 is already out of
    // range.
    ASSERT_EQ(2, lines.SetLineStarts());  // the last line has no line feed
    EXPECT_STREQ("second", lines.ReadLineAt(1, false)->c_str());
    EXPECT_EQ(1, lines.CurrentLineIndex());
    EXPECT_STREQ("first", lines.ReadLineAt(0, false)->c_str());
    EXPECT_EQ(nullptr, lines.ReadLineAt(2, false));
    EXPECT_EQ(kErrorIndexOutOfRange, ErrorCode());
}

TEST_F(TextObjectTest, ClassifiesSpecificationLines) {
    struct Case {
        const char* line;
        int result;
        const char* part;
        const char* word;
    } cases[] = {
        {"@PARAM c(1) 0.5", 0, "", "@PARAM"},
        {"'a comment", 0, "", "'A"},
        {"y = c(1)*x  ' a remark", 1, "y = c(1)*x  ", "Y"},
        {"param(3) c(1) .1", 0, "", "PARAM"},
        {"\x01\x02log(y) = c(1)\x03", 1, "log(y) = c(1)", "LOG"},
        {"@logl ll", 0, "", "@LOGL"},
    };
    for (const Case& c : cases) {
        vstring line(c.line), word;
        int start = -1, end = -1;
        EXPECT_EQ(c.result, ClassifySpecLine(line, &start, &end, &word)) << c.line;
        if (c.result) {
            // The offsets run from start up to but not including end. In the third case they are 0
            // and 12, so the two blanks before the remark belong to the part.
            EXPECT_EQ(std::string(c.part), std::string(c.line + start, end - start)) << c.line;
        }
        if (c.word[0] != '\'') {
            EXPECT_STREQ(c.word, word.c_str()) << c.line;
        }
    }
    TextObject spec;
    spec.SetText("' model\r\n@param c(1) 1\r\n\r\ny = c(1) ' fit\r\n\tz = 2\r\n");
    // Passes over the remark, the @param line and the empty line, and stops at the quote.
    // NextSpecificationLine goes on from there, so this call has to come first.
    EXPECT_STREQ("y = c(1) ", spec.FirstSpecificationLine()->c_str());
    EXPECT_STREQ("z = 2", spec.NextSpecificationLine()->c_str());
    EXPECT_EQ(nullptr, spec.NextSpecificationLine());
}

TEST_F(TextObjectTest, NormalisesLineEnds) {
    TextObject text;
    text.SetText("a\rb  ");
    text.NormaliseLineEnds();
    // A lone CR becomes CR LF, the blanks at the end go, and the text is closed with one empty
    // line.
    EXPECT_EQ(std::string("a\r\nb\r\n\r\n"), text.Text());
    text.SetText("x\vy\r\n\r\n\r\n\r\n\r\n");
    // The five line ends at the end shrink to two, so the text again closes with one empty line.
    text.NormaliseLineEnds();
    EXPECT_EQ(std::string("x\r\ny\r\n\r\n"), text.Text());
}

// Takes the message of a failed load and does nothing with it, so that no dialog comes up.
void QuietShow(void*, const char*, const char*) {}

TEST_F(TextObjectTest, LoadsAndSavesFilesByteForByte) {
    ScopedHome home;
    // A NUL inside the file must survive too.
    const char raw[] = "line one\r\nline two\nbin\xff\x01 end\0tail";
    // The length is passed because a constructor given only the pointer would stop at the NUL
    // before "tail". The 1 taken off is the literal's own closing NUL.
    std::string bytes(raw, sizeof raw - 1);
    ScopedHome::WriteFile(home.Path("in.txt"), bytes);
    TextObject text;
    ASSERT_EQ(1, text.LoadFile(vstring(home.Path("in.txt").c_str()), false));
    EXPECT_EQ(bytes.size(), text.Length());
    ASSERT_EQ(1, text.SaveFile(vstring(home.Path("out.txt").c_str())));
    EXPECT_EQ(bytes, ScopedHome::ReadFile(home.Path("out.txt")));
    EXPECT_EQ(0, text.IsChanged());

    ErrorDisplay display;
    display.ShowMessageDialog = QuietShow;
    ScopedHook<RegisterErrorDisplay, GetErrorDisplay> scopedDisplay(display);
    EXPECT_EQ(0, text.LoadFile(vstring(home.Path("missing.txt").c_str()), false));
    EXPECT_FALSE(ErrorPending());  // shown at once
    EXPECT_EQ(bytes.size(), text.Length());  // the old text stays
    // The file was written above, and false does not allow replacing it. Unlike the failed load,
    // this error stays pending for the caller.
    EXPECT_EQ(0, text.SaveToFile(vstring(home.Path("out.txt").c_str()), false));
    EXPECT_EQ(kErrorAlreadyExists, ErrorCode());
}

// Points to the running case's local string and is set back to null before that string ends. While
// it is null, messages are dropped.
std::string* shownMessage = nullptr;
void CaptureShow(void*, const char*, const char* text) {
    if (shownMessage) *shownMessage = text;
}

// A file longer than a text may hold is refused before a byte is read:
// a file of 4 GiB and more once wrapped its 32-bit size to a block of a
// byte or two and read the whole file into it. The sparse file takes no
// disk space.
TEST_F(TextObjectTest, AFileLongerThanATextMayHoldIsRefusedWhole) {
    ScopedHome home;
    ErrorDisplay display;
    display.ShowMessageDialog = CaptureShow;
    ScopedHook<RegisterErrorDisplay, GetErrorDisplay> scopedDisplay(display);
    struct Case {
        const char* what;
        // Needs 64 bits: cut to 32 bits, the first case's size of 4 GiB and one byte would be just
        // 1.
        uintmax_t size;
        size_t limit;  // 0: the default
        bool loads;
    } cases[] = {
        {"4 GiB and one byte", (uintmax_t{1} << 32) + 1, 0, false},
        {"one byte past the largest text", kLargestTextLength + 1, 0, false},
        {"one byte past a lowered limit", 4097, 4096, false},
        {"exactly a lowered limit", 4096, 4096, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::string path = home.Path("big.txt");
        ScopedHome::WriteFile(path, "");
        std::filesystem::resize_file(path, c.size);
        const size_t before = SetTextLengthLimit(c.limit);
        std::string message;
        shownMessage = &message;
        TextObject text;
        text.SetText("kept");
        const int loaded = text.LoadFile(vstring(path.c_str()), false);
        shownMessage = nullptr;
        // Put back before the checks, so the lowered limit is gone by the time the expected texts
        // are built.
        SetTextLengthLimit(before);
        EXPECT_FALSE(ErrorPending());
        if (c.loads) {
            EXPECT_EQ(1, loaded);
            // The limit is inclusive: 4096 characters load under a limit of 4096, and 4097 do not.
            EXPECT_EQ(c.size, text.Length());
            continue;
        }
        EXPECT_EQ(0, loaded);
        EXPECT_EQ(path + " is too large for a text: a text holds at most " +
                      std::to_string(c.limit ? c.limit : kLargestTextLength) + " characters",
                  message);
        EXPECT_EQ(std::string("kept"), text.Text());
    }
}

// Growth stops at the limit too, with the string's error and the text as
// it was (the limit is lowered only while no message is made).
TEST_F(TextObjectTest, ATextDoesNotGrowPastTheLengthLimit) {
    const size_t before = SetTextLengthLimit(10);
    TextObject text;
    text.SetText("abcdefgh");
    // The 8 characters held, 2 more and CR LF make 12, past the limit of 10. The line is refused
    // whole instead of being cut to fit.
    text.AppendLine(vstring("ab"), true);
    EXPECT_EQ(kErrorStringTooLong, ErrorCode());
    ClearError();
    // 11 characters, one too many. The refused SetText must not clear the old text first, as the
    // last check shows.
    text.SetText("abcdefghijk");
    EXPECT_EQ(kErrorStringTooLong, ErrorCode());
    ClearError();
    SetTextLengthLimit(before);
    EXPECT_EQ(std::string("abcdefgh"), text.Text());
}

// Records written to and read from memory, in place of a workfile file.
class TextRecordTest : public TextObjectTest {
protected:
    MemoryRecord record_;
};

TEST_F(TextRecordTest, WritesAndReadsBack) {
    TextObject text;
    text.SetText("ab\r\n");
    text.SetDisplayFlags(1, 0x0203);
    const std::vector<unsigned char> expected = {0, 0, 4, 0, 0, 0, 1, 0, 3, 2, 'a', 'b', '\r', '\n', 0};
    // Write returns the number of bytes it put into the record, here 15.
    ASSERT_EQ(static_cast<int>(expected.size()), text.Write(record_.Sink(), nullptr));
    EXPECT_EQ(33, record_.Type());
    EXPECT_EQ(expected, record_.Bytes());

    TextObject back;
    ASSERT_EQ(1, back.Read(record_.Cursor()));
    EXPECT_STREQ("ab\r\n", back.Text());
    EXPECT_EQ(4u, back.Length());
    EXPECT_EQ(1, back.DisplayFlagA());
    EXPECT_EQ(0x0203, back.DisplayFlagB());

    // Older files have no display flags.
    record_.Load({0, 0, 2, 0, 0, 0, 'h', 'i', 0});
    record_.version = 800000;
    TextObject old;
    ASSERT_EQ(1, old.Read(record_.Cursor()));
    EXPECT_STREQ("hi", old.Text());
    EXPECT_EQ(0, old.DisplayFlagA());
}

TEST_F(TextRecordTest, RefusesATextLongerThanItsRecord) {
    record_.Load({0, 0, 0xFF, 0xFF, 0, 0, 0, 0, 0, 0, 'x', 0});
    TextObject text;
    text.SetText("kept");
    // The stated length has to be checked against the record before the old text is given up, so a
    // refused read returns 0 and leaves "kept" in place.
    EXPECT_EQ(0, text.Read(record_.Cursor()));
    EXPECT_EQ(kErrorFileRead, ErrorCode());
    EXPECT_STREQ("kept", text.Text());
    // Cleared so that the error checked below can only come from the second record.
    ClearError();
    record_.Load({0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 'a', 'b', 'c'});  // the NUL is missing
    EXPECT_EQ(0, text.Read(record_.Cursor()));
    EXPECT_EQ(kErrorFileRead, ErrorCode());
}

}  // namespace
