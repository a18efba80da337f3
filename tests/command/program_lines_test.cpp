// The command-line reader of program files and the terminal: line ends,
// joining, the byte order mark and the conversion from UTF-8, whatever the
// pieces the input arrives in.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "command/program_lines.h"

namespace {

using Lines = std::vector<std::string>;

struct LinesCase {
    const char* name;
    std::string input;
    Lines expected;
};

const LinesCase kLinesCases[] = {
    {"empty input", "", {}},
    {"LF ends", "a\nb\n", {"a", "b"}},
    {"CR LF ends", "a\r\nb\r\n", {"a", "b"}},
    {"CR ends", "a\rb\r", {"a", "b"}},
    {"mixed ends", "a\r\nb\rc\nd", {"a", "b", "c", "d"}},
    {"last line without an end", "a\nb", {"a", "b"}},
    {"empty lines are lines", "\n\r\n\r", {"", "", ""}},
    {"CR then LF is one end, LF then CR two", "a\r\n\rb\n\r", {"a", "", "b", ""}},
    {"join keeps the space", "x = 1 + _\n2\n", {"x = 1 + 2"}},
    {"join over several lines and ends", "a _\r\nb _\rc\n", {"a b c"}},
    {"underscore without a space does not join", "a_\nb\n", {"a_", "b"}},
    {"lone underscore does not join", "_\nb\n", {"_", "b"}},
    {"join waiting at the end", "a _\n", {"a "}},
    {"join in the last line without an end", "a\nb _", {"a", "b "}},
    {"byte order mark skipped", "\xEF\xBB\xBF" "a\nb\n", {"a", "b"}},
    {"byte order mark alone", "\xEF\xBB\xBF", {}},
    // Later, the mark is text: Windows-1252 has no such character.
    {"byte order mark only before the first line", "a\n\xEF\xBB\xBF" "b\n", {"a", "?b"}},
    {"prefix of a mark is text", "\xEF\xBB", {"\xEF\xBB"}},
    {"UTF-8 to Windows-1252", "caf\xC3\xA9 \xE2\x82\xAC\n", {"caf\xE9 \x80"}},
    {"UTF-8 after a mark", "\xEF\xBB\xBF\xC3\xBC" "ber\n", {"\xFC" "ber"}},
    {"UTF-8 across a join", "\xC3\xA4 _\n\xC3\xB6\n", {"\xE4 \xF6"}},
    {"Windows-1252 stays", "caf\xE9\n", {"caf\xE9"}},
    {"long line read whole", std::string(100000, 'x') + "\ny", {std::string(100000, 'x'), "y"}},
};

Lines ReadAll(ProgramLineReader& reader) {
    Lines lines;
    std::string line;
    while (reader.NextLine(&line)) lines.push_back(line);
    return lines;
}

// Gives the input `piece` bytes at a time, as a pipe or a terminal may.
ProgramLineReader::ByteSource InPieces(const std::string& input, size_t piece) {
    size_t position = 0;
    return [input, piece, position](std::string& bytes, bool) mutable {
        if (position >= input.size()) return false;
        bytes += input.substr(position, piece);
        position += piece;
        return true;
    };
}

TEST(ProgramLineReaderTest, SplitsJoinsAndConvertsLines) {
    for (const LinesCase& row : kLinesCases) {
        ProgramLineReader whole = ProgramLineReader::OverText(row.input);
        EXPECT_EQ(ReadAll(whole), row.expected) << row.name << " (whole)";
        for (size_t piece : {1, 2, 3}) {
            ProgramLineReader pieces(InPieces(row.input, piece));
            EXPECT_EQ(ReadAll(pieces), row.expected) << row.name << " (" << piece << "-byte pieces)";
        }
    }
}

// A terminal is asked for a line only when the one before is used up, and
// is told when that line continues a joined one (it prompts "_ " then).
TEST(ProgramLineReaderTest, AsksForEachLineAndTellsContinuations) {
    const Lines typed = {"a _\n", "b _\n", "c\n", "d\n"};
    size_t next = 0;
    std::vector<bool> continuations;
    ProgramLineReader reader([&](std::string& bytes, bool continuation) {
        continuations.push_back(continuation);
        if (next == typed.size()) return false;
        bytes += typed[next++];
        return true;
    });
    std::string line;
    ASSERT_TRUE(reader.NextLine(&line));
    EXPECT_EQ(line, "a b c");
    EXPECT_EQ(next, 3u);
    ASSERT_TRUE(reader.NextLine(&line));
    EXPECT_EQ(line, "d");
    EXPECT_FALSE(reader.NextLine(&line));
    EXPECT_EQ(continuations, (std::vector<bool>{false, true, true, false, false}));
}

}  // namespace

TEST(ProgramLineReaderTest, TheLineOfANulByteIsCountedAsTheReaderCountsLines) {
    using namespace std::string_literals;
    struct Case {
        std::string text;
        int line;
    } cases[] = {
        {"", 0},
        {"a\nb\n", 0},
        {"\0"s, 1},
        {"ab\0c\n"s, 1},
        {"a\nb\0\n"s, 2},
        {"a\r\nb\r\nc\0"s, 3},
        {"a\rb\r\0"s, 3},
        {"a\n\r\n\n\0"s, 4},
        {"a _\nb\0"s, 2},
    };
    for (const Case& c : cases) EXPECT_EQ(LineOfNulByte(c.text), c.line) << c.text;
}
