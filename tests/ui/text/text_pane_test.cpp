// Text panes and text windows: edits committed back with normalised line
// ends, the placeholder of encrypted programs, saving, and printed lines
// that wrap without losing a character.
#include "ui/text/text_pane.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>

#include "command/program/encrypted_program.h"
#include "command/program/program.h"
#include "core/objects/text_object.h"
#include "output/spool/print_manager.h"
#include "support/scoped_home.h"
#include "ui/kit/file_dialog.h"
#include "ui/text/text_window.h"
#include "../ui_fixture.h"

namespace {

// Reads in binary mode, so the CR LF pairs that the tests compare arrive as they are on disk. A
// file that cannot be opened gives an empty string, which then fails the caller's comparison.
std::string ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

class TextPaneTest : public uitest::KitTest {
protected:
    FixedMetrics96 metrics;
    ScopedHome home;
};

// Each case goes into the client as raw text and comes back through CommitEdits into the
// TextObject. Blanks at line ends go, CR, LF and CR LF all become CR LF, and the empty lines at
// the end shrink to one: "x = 1  \r\r  \r\t" holds three blank lines after the statement and
// commits as "x = 1\r\n\r\n". Empty input still yields the two line breaks.
TEST_F(TextPaneTest, CommitNormalisesLineBreaksAndEndsInTwoOfThem) {
    struct Case {
        std::string typed;
        std::string committed;
    } cases[] = {
        {"A\rB", "A\r\nB\r\n\r\n"},
        {"x = 1  \r\r  \r\t", "x = 1\r\n\r\n"},
        {"A\r\nB\n", "A\r\nB\r\n\r\n"},
        {"", "\r\n\r\n"},
    };
    for (const Case& c : cases) {
        TextObject text;
        TTextSubWindow pane(nullptr, &text, false, false, metrics);
        pane.Client().SetText(c.typed);
        pane.CommitEdits(true);
        // Built from pointer and length, so a wrong Length() fails the comparison too.
        EXPECT_EQ(std::string(text.Text(), text.Length()), c.committed) << c.typed;
        EXPECT_FALSE(pane.Client().IsModified());
    }
}

// The boundary lies between one and two characters: "A" shows nothing, "AB" shows whole. The last
// case pins the other conversion on the way in, where each CR LF of the object becomes a single CR
// in the client.
TEST_F(TextPaneTest, AnObjectOfOneCharacterLeavesTheClientEmpty) {
    struct Case {
        const char* text;
        const char* shown;
    } cases[] = {{"", ""}, {"A", ""}, {"AB", "AB"}, {"X\r\nY\r\n", "X\rY\r"}};
    for (const Case& c : cases) {
        TextObject text;
        text.SetText(c.text);
        TTextSubWindow pane(nullptr, &text, false, false, metrics);
        pane.OnCreated();
        EXPECT_EQ(pane.Client().Text(), c.shown) << c.text;
        // Filling the client from its object must not count as an edit of the user's.
        EXPECT_FALSE(pane.Client().IsModified());
    }
}

TEST_F(TextPaneTest, TabularTextIsShownInAFixedPitchFaceAtTheEditorFontsSize) {
    struct Case {
        int flagA;
        int weight;
        const char* face;
        int appliedWeight;
    } cases[] = {{0, 400, "Sans", 400}, {1, 400, "Courier New", 400}, {1, 800, "Courier New", 700}};
    for (const Case& c : cases) {
        TextObject text;
        text.SetText("x    y\r\n1.0  2.0\r\n");
        // The flag has to be on the object before OnCreated, the step after which the face is
        // checked.
        text.SetDisplayFlags(c.flagA, 0);
        TTextSubWindow pane(nullptr, &text, false, false, metrics);
        FontDescription font;
        font.faceName = "Sans";
        font.height = 12;
        font.weight = c.weight;
        font.italic = 1;
        pane.Client().SetEditorFont(font);
        // Applies Sans first, so that OnCreated has to replace a face already in use when the flag
        // is 1 and leave it alone when the flag is 0. The size stays 12 either way.
        pane.Client().ApplyFont(1.0);
        pane.OnCreated();
        EXPECT_EQ(pane.Client().AppliedFace(), c.face) << c.flagA;
        EXPECT_EQ(pane.Client().AppliedPoints(), 12) << c.flagA;
        EXPECT_EQ(pane.Client().Text(), "x    y\r1.0  2.0\r");
    }
}

// The text has two breaks and no break at its end, so it makes three display lines. The content
// height adds 2 units to them, while RequestedHeight gives the bare lines.
TEST_F(TextPaneTest, TheRequestedHeightCoversEveryDisplayLineAndTheMargin) {
    TextObject text;
    text.SetText("one\r\ntwo\r\nthree");
    TTextSubWindow pane(nullptr, &text, false, false, metrics);
    pane.OnCreated();
    const int line = pane.Client().LineHeight();
    EXPECT_EQ(pane.RequestContentHeight(), 3 * line + 2);
    EXPECT_EQ(pane.RequestedHeight(), 3 * line);
    // A long line wrapped at a narrow width asks for more.
    pane.Client().SetText(std::string(30, 'w') + " " + std::string(30, 'w'));
    // Without a wrap width the 61 characters stay on one display line, which gives the height to
    // compare against.
    const int unwrapped = pane.RequestContentHeight();
    EXPECT_EQ(unwrapped, line + 2);
    pane.Client().SetWrapWidth(200);
    EXPECT_GT(pane.RequestContentHeight(), unwrapped);
}

// The client holds only the placeholder, never the program's lines, so a save that took the
// client's text would destroy the program. The test types into the placeholder, saves, and expects
// the stored lines in the file.
TEST_F(TextPaneTest, AnEncryptedProgramShowsThePlaceholderAndSavesItsStoredText) {
    const std::string path = home.Path("secret.prg");
    const std::string lines = "scalar s = 42\r\nshow s\r\n";
    ScopedHome::WriteFile(path, EncodeEncryptedProgram(lines, 4711));
    auto* program = new Program;
    ASSERT_TRUE(program->Load(vstring(path.c_str())));
    ASSERT_TRUE(program->Encrypted());
    auto* window = new TProgramWindow(path.c_str(), program);
    window->SetMetrics(&metrics);
    ASSERT_TRUE(window->CreateFrame(true));
    TEditClient& client = window->TextPane()->Client();
    EXPECT_EQ(client.Text(), "Encrypted program\r");
    client.SetCaret(client.Length());
    for (char c : std::string("delete s")) client.Char(c, 0);
    EXPECT_EQ(window->WriteToFile(), 1);
    // Saving also throws away what was typed, and the placeholder stands alone again.
    EXPECT_EQ(client.Text(), "Encrypted program\r");
    // A second Program reads the file from disk, so the check does not rest on what the first one
    // still holds in memory.
    Program reread;
    ASSERT_TRUE(reread.Load(vstring(path.c_str())));
    EXPECT_TRUE(reread.Encrypted());
    EXPECT_EQ(std::string(reread.Text(), reread.Length()), lines);
}

TEST_F(TextPaneTest, SavingAWindowWithoutObjectNormalisesAndClearsTheMark) {
    const std::string path = home.Path("notes.txt");
    auto* window = new TTextEditWindow("notes", path.c_str(), nullptr);
    window->SetMetrics(&metrics);
    ASSERT_TRUE(window->CreateFrame(true));
    TEditClient& client = window->TextPane()->Client();
    // Entered as keystrokes, which set the modified mark checked next. The two blanks after B and
    // the spare break are there for the save to normalise.
    for (char c : std::string("A\rB  \r\r")) client.Char(c, 0);
    EXPECT_TRUE(window->IsModified());
    EXPECT_EQ(window->WriteToFile(), 1);
    EXPECT_EQ(ReadFile(path), "A\r\nB\r\n\r\n");
    EXPECT_FALSE(window->IsModified());
}

TEST_F(TextPaneTest, MergeInsertsAChosenFileAtTheSelection) {
    const std::string merged = home.Path("merged.txt");
    ScopedHome::WriteFile(merged, "smpl 1990 1995\r\nshow x\r\n");
    auto* window = new TTextEditWindow("notes", home.Path("notes.txt").c_str(), nullptr);
    window->SetMetrics(&metrics);
    ASSERT_TRUE(window->CreateFrame(true));
    TEditClient& client = window->TextPane()->Client();
    client.SetText("first\rlast");
    // Position 6 is just after "first" and its break, so the file's lines land in front of "last".
    client.SetCaret(6);
    // The answer is queued before Merge, which asks for the file while it runs. The count of
    // pending answers afterwards proves that the dialog was shown.
    driver.Answer("FOpen95", 1, {ControlInput::Text(kFileNameEdit, merged)});
    window->Merge();
    EXPECT_EQ(driver.PendingAnswers(), 0u);
    // A loaded text ends in two line breaks, as every stored text does.
    EXPECT_EQ(client.Text(), "first\rsmpl 1990 1995\rshow x\r\rlast");
    // A file that is not there changes nothing and says so.
    uitest::State().notices.clear();
    driver.Answer("FOpen95", 1, {ControlInput::Text(kFileNameEdit, home.Path("missing.txt"))});
    window->Merge();
    EXPECT_EQ(client.Text(), "first\rsmpl 1990 1995\rshow x\r\rlast");
    EXPECT_FALSE(uitest::State().notices.empty());
}

TEST_F(TextPaneTest, ALongPrintedLineWrapsWithNoCharacterLost) {
    if (std::system("command -v pdftotext > /dev/null 2>&1") != 0) GTEST_SKIP() << "pdftotext (poppler-utils) is not installed";
    // Blocks of ten characters, each led by a digit that counts up, so a lost or repeated piece
    // changes the sequence. 25 blocks make exactly 250 characters.
    std::string line;
    for (int k = 0; line.size() < 250; ++k) line += std::to_string(k % 10) + "abcdefghi";
    line.resize(250);
    // 9-point Liberation Mono advances 5.4 units a character: 99 fit in
    // the 540 units between half-inch margins of a Letter page.
    const std::vector<std::string> printed = LayoutPrintedLines(line + "\r\nshort\r\n", 540);
    // At 99 characters a line the 250 split into 99, 99 and 52, and "short" is the fourth line.
    ASSERT_EQ(printed.size(), 4u);
    EXPECT_EQ(printed[0].size(), 99u);
    // Joined with nothing between the pieces, so the wrap may neither drop a character nor add
    // one.
    EXPECT_EQ(printed[0] + printed[1] + printed[2], line);
    EXPECT_EQ(printed[3], "short");

    TextObject text;
    text.SetText((line + "\r\nshort\r\n").c_str());
    const std::string title = home.Path("printed");
    ASSERT_TRUE(PrintTextObject(text, title));
    // pdftotext -layout keeps each printed line on a line of its own.
    const std::string command = "pdftotext -layout printed.pdf - 2>/dev/null";
    // Stays empty if the pipe cannot be opened, and the last comparison then fails.
    std::string read;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        std::array<char, 4096> buffer;
        size_t n = 0;
        while ((n = fread(buffer.data(), 1, buffer.size(), pipe)) > 0) read.append(buffer.data(), n);
        pclose(pipe);
    }
    std::remove("printed.pdf");
    std::string joined;
    // Removes the breaks, form feeds and blanks that the page layout brings in. The printed text
    // has no blanks of its own, so this hides no loss.
    for (char c : read)
        if (c != '\n' && c != '\f' && c != ' ') joined += c;
    EXPECT_EQ(joined, line + "short");
}

TEST_F(TextPaneTest, InsideASpoolPrintATextGoesOnFromTheSpoolsPlaceInTheMemberScale) {
    std::string line(300, 'x');
    for (size_t k = 0; k < line.size(); k += 10) line[k] = static_cast<char>('0' + (k / 10) % 10);
    TextObject text;
    text.SetText((line + "\r\nend\r\n").c_str());
    PrintManager& job = ThePrintManager();
    const std::string path = home.Path("member.pdf");
    // With a job already open, PrintTextObject draws into it at the job's current place and scale.
    ASSERT_TRUE(job.StartJob(path, 0));
    // The spool's place: an indented left edge part way down the page, at
    // half the size.
    job.currentX = 136;
    job.currentY = 300;
    job.memberScale = 0.5;
    ASSERT_TRUE(PrintTextObject(text, "member"));
    // 440 units from the indent to the margin: six characters of the
    // half-size font take 17 units, so a line holds the estimate of 157
    // (440 x 6 / 17 + 2, all fitting): 300 characters take two printed
    // lines, "end" a third, each 6 units high.
    EXPECT_EQ(PrintManager::LayoutTextLines(line, 440, 0.5).size(), 2u);
    // The first line takes 157 characters and the second the remaining 143.
    EXPECT_EQ(PrintManager::LayoutTextLines(line, 440, 0.5)[0].size(), 157u);
    // Three printed lines of 6 units move the place from 300 to 318.
    EXPECT_EQ(job.currentY, 318);
    EXPECT_EQ(job.endY, 318);
    EXPECT_EQ(job.currentX, 136) << "the left edge stays for the next member";
    EXPECT_EQ(job.PageCount(), 1);
    // ThePrintManager hands out a manager that other code shares, so the job is closed before the
    // test ends.
    job.EndJob();
}

}  // namespace
