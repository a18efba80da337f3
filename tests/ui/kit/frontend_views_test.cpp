// What the front end is given: the views of the windows that commands open,
// as text, the refusal of a view with no text yet, the questions before the
// program ends, the terminal's pager and its printing of estimation output,
// graph views and procedures' views.
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "command/program/program_executor.h"
#include "core/text/current_error.h"
#include "core/text/error_display.h"
#include "support/scoped_home.h"
#include "support/scoped_hook.h"
#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"
#include "ui/shell/exit_questions.h"
#include "ui/kit/frontend.h"
#include "ui/shell/ostrel_startup.h"
#include "../typed_session.h"

namespace {

class FrontendViewsTest : public TypedSessionTest {
protected:
    void SetUp() override {
        TypedSessionTest::SetUp();
        Type("wfcreate a 1990 2000");
        Type("series x = @trend");
    }
};

TEST_F(FrontendViewsTest, OpenedWindowsGiveTheirViewsAsText) {
    Type("group g x");
    Type("group gl x x(-1)");
    Type("matrix(3,3) m");
    Type("m.fill 1, 2, 3, 4, 5, 6, 7, 8, 9");
    Type("equation eq1.ls x c @trend");
    struct Case {
        const char* line;
        std::vector<std::string> holds;
    };
    // The series holds 0 ... 10 dated 1990 ... 2000; the matrix is filled by
    // columns, so its first row reads 1 4 7.
    const Case cases[] = {
        {"show x", {"1990       0.000000\n", "1995       5.000000\n", "2000       10.00000\n"}},
        {"x", {"1990       0.000000\n", "2000       10.00000\n"}},
        {"x.sheet", {"1991       1.000000\n"}},
        {"show m", {"1      1.000000      4.000000      7.000000\n", "3      3.000000      6.000000      9.000000\n"}},
        {"eq1.output", {"Dependent Variable: X\n", "Method: Least Squares\n", "Included observations: 11\n"}},
        // x and x + 1 side by side, headed by the members' names.
        {"show x x+1", {"X         X+1\n", "1990       0.000000    1.000000\n", "2000       10.00000    11.00000\n"}},
        {"g", {"1995       5.000000\n"}},
        // A lagged member shows its shifted values.
        {"show gl", {"X       X(-1)\n", "1990       0.000000          NA\n", "1991       1.000000    0.000000\n"}},
    };
    for (const Case& c : cases) {
        frontend.ClearWindowsAndStatus();
        EXPECT_EQ(Type(c.line), "") << c.line;
        const std::string view = LastView();
        for (const std::string& part : c.holds) EXPECT_NE(view.find(part), std::string::npos) << c.line << "\n" << view;
    }
    EXPECT_EQ(std::string::npos, LastView().find('\r')) << "lines end in LF on this system";
}

TEST_F(FrontendViewsTest, AnUntitledWindowThatMayNotBeReplacedKeepsTheNewObjectOurs) {
    // The first untitled group's window stays (its question is answered No;
    // in one process it may be a window an earlier test left), so the later
    // ones never open: each of their groups must go exactly once.
    for (const char* line : {"show x x+1", "show x x*2", "show x x-1"}) {
        frontend.ClearWindowsAndStatus();
        frontend.Answer("OBJ_DEL_UNTITLED", kIdNo);
        EXPECT_EQ(Type(line), "") << line;
        frontend.ClearAnswers();
    }
    EXPECT_EQ(Type("series z = x + 1"), "");
}

TEST_F(FrontendViewsTest, AScalarShowsItsValueAndOpensNoWindow) {
    Type("scalar n = 1");
    frontend.ClearWindowsAndStatus();
    EXPECT_EQ(Type("show n"), "");
    EXPECT_TRUE(frontend.Windows().empty()) << "no window opens";
}

TEST_F(FrontendViewsTest, LeavingAsksAboutTheChangedWorkfile) {
    EXPECT_TRUE(ConfirmLeavingWithChangedWorkfiles()) << "no one to ask: the program behaviour, no question";
    EXPECT_TRUE(frontend.Transcript().empty());

    frontend.SetCanAsk(true);
    frontend.Answer("MSG_EXCLAMATION_YNC", kIdCancel);
    EXPECT_FALSE(ConfirmLeavingWithChangedWorkfiles()) << "Cancel keeps the session";
    ASSERT_EQ(frontend.Transcript().size(), 1u);
    EXPECT_NE(frontend.Transcript()[0].TextOf(101).find("has changed!"), std::string::npos);

    frontend.Answer("MSG_EXCLAMATION_YNC", kIdNo);
    EXPECT_TRUE(ConfirmLeavingWithChangedWorkfiles()) << "No leaves it unsaved";

    const std::string path = std::string(std::getenv("HOME")) + "/kept.wf1";
    frontend.Answer("MSG_EXCLAMATION_YNC", kIdYes);
    frontend.Answer("WF_SAVE_AS", kIdOk, {ControlInput::Text(340, path)});
    EXPECT_TRUE(ConfirmLeavingWithChangedWorkfiles()) << "Yes saves under the name given";
    EXPECT_TRUE(std::filesystem::exists(path));
    EXPECT_EQ(frontend.PendingAnswers(), 0u);
    EXPECT_TRUE(ConfirmLeavingWithChangedWorkfiles()) << "saved: nothing left to ask";

    Type("wfclose");
    EXPECT_EQ(Type("wfopen \"" + path + "\""), "");
    frontend.ClearWindowsAndStatus();
    Type("show x");
    EXPECT_NE(LastView().find("2000       10.00000\n"), std::string::npos) << "the reopened file holds x";
}

// A pseudo-terminal whose other end a thread plays: it keeps what is
// written to the terminal, and answers each pager prompt, once it shows,
// with the next of its keys (one write each, so a text of several
// characters arrives as a paste does).
class PagerKeys {
public:
    explicit PagerKeys(std::vector<std::string> keys) : keys_(std::move(keys)) {
        struct winsize size {};
        size.ws_row = 12;
        size.ws_col = 80;
        if (openpty(&master_, &slave_, nullptr, nullptr, &size) != 0) return;
        input_ = fdopen(dup(slave_), "r");
        output_ = fdopen(dup(slave_), "w");
        thread_ = std::thread([this] { Play(); });
    }
    ~PagerKeys() {
        Finish();
        if (input_) std::fclose(input_);
        if (output_) std::fclose(output_);
        if (slave_ >= 0) close(slave_);
        if (master_ >= 0) close(master_);
    }
    bool Opened() const { return input_ && output_; }
    FILE* Input() const { return input_; }
    FILE* Output() const { return output_; }
    // Types before anything asks for it.
    void TypeAhead(const std::string& text) const { (void)!write(master_, text.data(), text.size()); }
    // What the terminal showed; waits for the last of it.
    std::string Finish() {
        if (thread_.joinable()) {
            std::fflush(output_);
            done_ = true;
            thread_.join();
        }
        return shown_;
    }

private:
    void Play() {
        const std::string prompt = "-- more --";
        size_t prompts = 0;
        char buffer[65536];
        for (;;) {
            fd_set ready;
            FD_ZERO(&ready);
            FD_SET(master_, &ready);
            struct timeval wait {0, 200000};
            const int n = select(master_ + 1, &ready, nullptr, nullptr, &wait);
            if (n <= 0) {
                if (done_) return;
                continue;
            }
            const ssize_t got = read(master_, buffer, sizeof buffer);
            if (got <= 0) return;
            shown_.append(buffer, static_cast<size_t>(got));
            size_t count = 0;
            for (size_t at = shown_.find(prompt); at != std::string::npos; at = shown_.find(prompt, at + 1)) ++count;
            for (; prompts < count; ++prompts)
                if (prompts < keys_.size()) (void)!write(master_, keys_[prompts].data(), keys_[prompts].size());
        }
    }

    std::vector<std::string> keys_;
    int master_ = -1, slave_ = -1;
    FILE* input_ = nullptr;
    FILE* output_ = nullptr;
    std::string shown_;
    std::atomic<bool> done_{false};
    std::thread thread_;
};

// The lines of a text, without their ends.
std::vector<std::string> LinesOf(const std::string& text) {
    std::vector<std::string> lines;
    std::istringstream stream(text);
    for (std::string line; std::getline(stream, line);) lines.push_back(line);
    return lines;
}

size_t CountOf(const std::string& text, const std::string& part) {
    size_t count = 0;
    for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
    return count;
}

std::string NumberedLines(int count) {
    std::string text;
    for (int line = 1; line <= count; ++line) text += "line " + std::to_string(line) + "\n";
    return text;
}

// A screen of 4 lines: 3 lines, the prompt, then a key after it; the line
// typed before the first prompt is no key but the command line's.
TEST(TerminalPagerTest, ReadsKeysOnlyAfterItsPromptAndKeepsWhatWasTypedAhead) {
    TerminalTypeAhead().clear();
    PagerKeys terminal({"\n", "q"});
    ASSERT_TRUE(terminal.Opened());
    terminal.TypeAhead("gdp.stats\r");
    {
        TerminalFrontend pager(terminal.Input(), terminal.Output(), terminal.Output());
        pager.SetScreenLines(4);
        pager.WritePaged(NumberedLines(10));
    }
    const std::string shown = terminal.Finish();
    EXPECT_EQ(CountOf(shown, "-- more -- (Enter or space: next screen, q: stop) "), 2u) << shown;
    EXPECT_NE(shown.find("line 6\r\n"), std::string::npos) << "Enter gave the second screen:\n" << shown;
    EXPECT_EQ(shown.find("line 7"), std::string::npos) << "q stopped:\n" << shown;
    EXPECT_EQ(TerminalTypeAhead(), "gdp.stats\n");
    std::string line;
    EXPECT_TRUE(TakeTypedAheadLine(&line));
    EXPECT_EQ(line, "gdp.stats");
    EXPECT_TRUE(TerminalTypeAhead().empty());
}

// Text pasted at the prompt ends the paging and is kept whole.
TEST(TerminalPagerTest, APasteAtThePromptIsKeptForTheCommandLine) {
    TerminalTypeAhead().clear();
    PagerKeys terminal({"gdp.stats\r"});
    ASSERT_TRUE(terminal.Opened());
    {
        TerminalFrontend pager(terminal.Input(), terminal.Output(), terminal.Output());
        pager.SetScreenLines(4);
        pager.WritePaged(NumberedLines(10));
    }
    const std::string shown = terminal.Finish();
    EXPECT_EQ(CountOf(shown, "-- more --"), 1u) << shown;
    EXPECT_EQ(shown.find("line 4"), std::string::npos) << shown;
    EXPECT_EQ(TerminalTypeAhead(), "gdp.stats\n");
    TerminalTypeAhead().clear();
}

// Input that is not a terminal gives no keys: the text is printed whole and
// nothing is read from it.
TEST(TerminalPagerTest, WithoutATerminalToReadKeysFromTheTextIsPrintedWhole) {
    std::string answers = "q\n";
    FILE* input = fmemopen(answers.data(), answers.size(), "r");
    char* written = nullptr;
    size_t size = 0;
    FILE* output = open_memstream(&written, &size);
    {
        TerminalFrontend terminal(input, output, output);
        terminal.SetScreenLines(4);
        terminal.WritePaged(NumberedLines(10));
        std::fflush(output);
    }
    EXPECT_EQ(std::string(written, size), NumberedLines(10));
    EXPECT_EQ(std::fgetc(input), 'q') << "the input is left as it was";
    std::fclose(input);
    std::fclose(output);
    std::free(written);
}

// On a terminal of 12 lines and 80 columns each screen of a wide sheet
// is headed by its title and column names, and holds at most the 11 lines
// above the prompt; q stops it.
TEST_F(FrontendViewsTest, OnATerminalEveryScreenOfASheetIsHeaded) {
    TerminalTypeAhead().clear();
    PagerKeys keys({" ", " ", "q"});
    ASSERT_TRUE(keys.Opened());
    {
        TerminalFrontend terminal(keys.Input(), keys.Output(), keys.Output());
        SetFrontend(&terminal);
        Type("wfcreate q 1990q1 2019q4");
        std::string members;
        for (int i = 1; i <= 14; ++i) {
            Type("series s" + std::to_string(i) + " = nrnd");
            members += " s" + std::to_string(i);
        }
        Type("group gall" + members);
        SetFrontend(&frontend);
    }
    std::string shown = keys.Finish();
    for (size_t at = shown.find('\r'); at != std::string::npos; at = shown.find('\r')) shown.erase(at, 1);
    const std::string prompt = "-- more -- (Enter or space: next screen, q: stop) ";
    std::vector<std::string> screens;
    for (size_t at = 0;;) {
        const size_t next = shown.find(prompt, at);
        screens.push_back(shown.substr(at, next == std::string::npos ? std::string::npos : next - at));
        if (next == std::string::npos) break;
        at = next + prompt.size();
    }
    ASSERT_EQ(screens.size(), 4u) << shown;
    // The first screen from the sheet's title on: the lines of the commands
    // before it came first.
    const size_t title = screens[0].rfind("\n", screens[0].find("GALL"));
    ASSERT_NE(title, std::string::npos) << shown;
    screens[0].erase(0, title + 1);
    for (size_t k = 0; k < 3; ++k) {
        // The text after the wiped prompt.
        const std::string screen = screens[k].substr(screens[k].find_first_not_of(' '));
        const std::vector<std::string> lines = LinesOf(screen);
        EXPECT_LE(lines.size(), 11u) << screen;
        ASSERT_GE(lines.size(), 3u) << screen;
        EXPECT_NE(lines[0].find("GALL"), std::string::npos) << screen;
        EXPECT_EQ(lines[2].rfind("obs", 0), 0u) << screen;
    }
    EXPECT_EQ(screens[3].find("obs"), std::string::npos) << "q stopped the sheet:\n" << screens[3];
}

// An estimation's output on the terminal is printed whole, as the terminal
// program always printed it, even where a view would page; it opens no
// window, so a later procedure of the equation prints nothing more.
TEST_F(FrontendViewsTest, OnATerminalAnEstimationPrintsItsOutputWholeAndOpensNoWindow) {
    FILE* input = std::fopen("/dev/null", "r");
    char* written = nullptr;
    size_t size = 0;
    FILE* output = open_memstream(&written, &size);
    ASSERT_TRUE(input && output);
    const int windows = OpenWindowCount();
    {
        TerminalFrontend terminal(input, output, nullptr);
        terminal.SetScreenLines(4);
        SetFrontend(&terminal);
        EXPECT_EQ(Type("series y = 1 + 2*x + @sin(x)"), "");
        EXPECT_EQ(Type("equation eq1.ls y c x"), "");
        EXPECT_EQ(Type("eq1.makeresids r"), "");
        SetFrontend(&frontend);
        std::fflush(output);
    }
    const std::string shown(written, size);
    std::fclose(input);
    std::fclose(output);
    std::free(written);
    EXPECT_EQ(OpenWindowCount(), windows);
    EXPECT_EQ(shown.find("-- more --"), std::string::npos) << shown;
    const size_t first = shown.find("Dependent Variable: Y");
    ASSERT_NE(first, std::string::npos) << shown;
    EXPECT_EQ(first, shown.rfind("Dependent Variable: Y")) << "printed once:\n" << shown;
    EXPECT_NE(shown.find("Prob(F-statistic)"), std::string::npos) << "to its end:\n" << shown;
}

// The terminal run with its output in memory and its working folder a
// fresh one: each line typed, what it printed, and the pictures it left.
class TerminalViewsTest : public FrontendViewsTest {
protected:
    void SetUp() override {
        FrontendViewsTest::SetUp();
        folder_ = std::filesystem::temp_directory_path() / ("ostrel-terminal-views-" + std::to_string(getpid()));
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        previousFolder_ = std::filesystem::current_path();
        std::filesystem::current_path(folder_);
        input_ = std::fopen("/dev/null", "r");
        output_ = open_memstream(&written_, &size_);
        terminal_.emplace(input_, output_, output_);
        SetFrontend(&*terminal_);
    }
    void TearDown() override {
        SetFrontend(&frontend);
        terminal_.reset();
        std::fclose(input_);
        std::fclose(output_);
        std::free(written_);
        std::filesystem::current_path(previousFolder_);
        std::filesystem::remove_all(folder_);
        FrontendViewsTest::TearDown();
    }
    // What the typed line printed; it must show no error.
    std::string Printed(const std::string& line) {
        std::fflush(output_);
        const size_t before = size_;
        EXPECT_EQ(Type(line), "") << line;
        std::fflush(output_);
        return std::string(written_ + before, size_ - before);
    }
    std::string PathOf(const std::string& name) const { return (folder_ / name).string(); }
    TerminalFrontend& Terminal() { return *terminal_; }
    static bool IsPng(const std::string& path) {
        FILE* file = std::fopen(path.c_str(), "rb");
        if (!file) return false;
        unsigned char head[8] = {};
        const size_t read = std::fread(head, 1, sizeof head, file);
        std::fclose(file);
        const unsigned char signature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
        return read == 8 && std::equal(head, head + 8, signature);
    }

    std::filesystem::path folder_;

private:
    std::filesystem::path previousFolder_;
    FILE* input_ = nullptr;
    FILE* output_ = nullptr;
    char* written_ = nullptr;
    size_t size_ = 0;
    std::optional<TerminalFrontend> terminal_;
};

// A group of 14 series on an 80-column terminal: blocks of as many whole
// columns as a line holds, each with the row labels at its left, over the
// current sample only; no number is cut. Series Si is 1000 i + @trend, and
// @trend counts the quarters from 1990Q1, so 2000Q1 holds 1000 i + 40.
TEST_F(TerminalViewsTest, AWideSheetComesInBlocksOfWholeColumnsOverTheSample) {
    Terminal().SetScreenColumns(80);
    Type("wfcreate q 1990q1 2019q4");
    std::string members;
    for (int i = 1; i <= 14; ++i) {
        Type("series s" + std::to_string(i) + " = " + std::to_string(1000 * i) + " + @trend");
        members += " s" + std::to_string(i);
    }
    Type("smpl 2000q1 2001q4");
    const std::string shown = Printed("group gall" + members);
    std::vector<int> order;
    std::vector<int> block;
    int rows = 0, blocks = 0;
    for (const std::string& line : LinesOf(shown)) {
        EXPECT_LE(line.size(), 80u) << line;
        std::istringstream words(line);
        std::string label;
        words >> label;
        if (label == "obs") {
            ++blocks;
            block.clear();
            for (std::string name; words >> name;) {
                ASSERT_EQ(name[0], 'S') << line;
                block.push_back(std::atoi(name.c_str() + 1));
                order.push_back(block.back());
            }
            continue;
        }
        if (label.size() != 6 || label[4] != 'Q') continue;
        const int quarter = (std::atoi(label.substr(0, 4).c_str()) - 1990) * 4 + (label[5] - '1');
        EXPECT_GE(quarter, 40) << "outside the sample: " << line;
        EXPECT_LE(quarter, 47) << "outside the sample: " << line;
        ++rows;
        size_t column = 0;
        for (std::string value; words >> value; ++column) {
            ASSERT_LT(column, block.size()) << line;
            EXPECT_EQ(std::strtod(value.c_str(), nullptr), 1000.0 * block[column] + quarter) << line;
        }
        EXPECT_EQ(column, block.size()) << "every column of the block: " << line;
    }
    std::vector<int> all(14);
    for (int i = 0; i < 14; ++i) all[static_cast<size_t>(i)] = i + 1;
    EXPECT_EQ(order, all) << "each member once, in order:\n" << shown;
    EXPECT_GE(blocks, 3) << shown;
    EXPECT_EQ(rows, 8 * blocks) << "the sample's 8 quarters in every block:\n" << shown;
}

// A graph view is a PNG in the working folder, named after the object and
// the view, and its path is the one line printed; a picture taken before is
// kept and the next one numbered.
TEST_F(TerminalViewsTest, GraphViewsAreWrittenAsPicturesWhosePathIsPrinted) {
    struct Case {
        const char* line;
        const char* file;
    };
    const Case cases[] = {
        // A series' graph views all come back as its graph view.
        {"x.line", "x_graph.png"},
        {"x.bar", "x_graph_2.png"},
        {"x.line", "x_graph_3.png"},
        {"graph g1.line x", ""},
        {"show g1", "g1_graph.png"},
        // An untitled graph opens its own window.
        {"line x x^2", "untitled_graph.png"},
    };
    for (const Case& c : cases) {
        const std::string printed = Printed(c.line);
        if (!*c.file) {
            EXPECT_EQ(printed, "") << c.line;
            continue;
        }
        EXPECT_EQ(printed, PathOf(c.file) + "\n") << c.line;
        EXPECT_TRUE(IsPng(PathOf(c.file))) << c.line;
    }
    // Saving the shown graph writes the file asked for and prints nothing.
    const std::string saved = PathOf("saved.png");
    EXPECT_EQ(Printed("g1.save(t=png) " + saved), "");
    EXPECT_TRUE(IsPng(saved));
}

TEST_F(TerminalViewsTest, AScalarShowsItsValue) {
    Type("scalar n = 3");
    EXPECT_EQ(Printed("show n"), "Scalar N = 3\n");
    Type("n = 2.5");
    EXPECT_EQ(Printed("show n"), "Scalar N = 2.5\n");
    Type("n = na");
    EXPECT_EQ(Printed("show n"), "Scalar N =  NA\n");
}

// A forecast shows what it was asked for although the equation has no
// window: the evaluation as a table, the graph as a picture; without either
// it prints nothing.
TEST_F(TerminalViewsTest, AForecastShowsItsEvaluationOrGraph) {
    Type("series y = 1 + 2*x + @sin(x)");
    ASSERT_EQ(Type("equation eq1.ls y c x"), "");
    EXPECT_EQ(Printed("eq1.forecast yf"), "");
    const std::string evaluation = Printed("eq1.forecast(e) yf");
    EXPECT_NE(evaluation.find("Root Mean Squared Error"), std::string::npos) << evaluation;
    EXPECT_NE(evaluation.find("Theil Inequality Coefficient"), std::string::npos) << evaluation;
    // Its statistics line up: each label from the left edge (a proportion
    // indented by its own blanks), each value ending on one column.
    std::istringstream lines(evaluation);
    std::set<size_t> ends;
    int found = 0;
    for (std::string line; std::getline(lines, line);)
        for (const char* label : {"Root Mean Squared Error ", "Mean Absolute Error ", "     Bias Proportion ",
                                  "     Covariance Proportion "})
            if (line.rfind(label, 0) == 0) ++found, ends.insert(line.size());
    EXPECT_EQ(found, 4) << evaluation;
    EXPECT_EQ(ends.size(), 1u) << evaluation;
    // Least squares with a constant has no bias over its own sample: the
    // proportion shows its six decimals, not a rounding error's exponent.
    const size_t bias = evaluation.find("     Bias Proportion");
    ASSERT_NE(bias, std::string::npos);
    const std::string biasLine = evaluation.substr(bias, evaluation.find('\n', bias) - bias);
    EXPECT_EQ(biasLine.substr(biasLine.size() - 8), "0.000000") << biasLine;
    EXPECT_EQ(Printed("eq1.forecast(g) yf"), PathOf("eq1_graph.png") + "\n");
    EXPECT_TRUE(IsPng(PathOf("eq1_graph.png")));
}

// The residual views of an equation read their letters, and are then shown
// as any view is, although the equation has no window: the graph as a
// picture, the table as text.
TEST_F(TerminalViewsTest, AnEquationsResidualViewsShowWithoutAWindow) {
    Type("series y = 1 + 2*x + @sin(x)");
    ASSERT_EQ(Type("equation eq1.ls y c x"), "");
    EXPECT_EQ(Printed("eq1.resids"), PathOf("eq1_graph.png") + "\n");
    EXPECT_TRUE(IsPng(PathOf("eq1_graph.png")));
    const std::string table = Printed("eq1.resids(t)");
    EXPECT_NE(table.find("Actual"), std::string::npos) << table;
    EXPECT_NE(table.find("Residual"), std::string::npos) << table;
    EXPECT_NE(table.find("2000"), std::string::npos) << "to the last observation:\n" << table;
}

// Every view of an equation a user can type shows on the terminal: tables
// as text, graphs as pictures. The correlograms read their lag count and
// are built by the code they leave, as the residual views are.
TEST_F(TerminalViewsTest, EveryTypedEquationViewShows) {
    Type("series y = 1 + 2*x + @sin(x)");
    ASSERT_EQ(Type("equation eq1.ls y c x"), "");
    struct Case {
        const char* line;
        std::vector<std::string> holds;  // what the text holds; nothing for a picture
        const char* file;
    };
    // The correlogram's numbers, from R:
    //   t<-0:10; y<-1+2*t+sin(t); e<-resid(lm(y~t))
    //   acf(e,lag.max=2,plot=FALSE)   # 0.454107 -0.364908
    //   pacf(e,lag.max=2,plot=FALSE)  # 0.454107 -0.719491
    //   Box.test(e,lag=2,type="Ljung")   # 5.06459
    const Case cases[] = {
        {"eq1.correl(2)", {"Correlogram of Residuals\n", " 1  0.454  0.454 ", " 2 -0.365 -0.719 5.0646 "}, ""},
        {"eq1.correlsq(2)", {"Correlogram of Residuals Squared\n", " 2 "}, ""},
        {"eq1.hist", {}, "eq1_graph.png"},
        {"eq1.coefcov", {"Coefficient Covariance Matrix"}, ""},
        {"eq1.representations", {"Estimation Command:", "LS Y C X"}, ""},
        {"eq1.output", {"Dependent Variable: Y"}, ""},
        {"eq1.auto(1)", {"Breusch-Godfrey Serial Correlation LM Test:"}, ""},
        {"eq1.archtest(1)", {"Heteroskedasticity Test: ARCH"}, ""},
        {"eq1.reset(1)", {"Ramsey RESET Test:"}, ""},
        {"eq1.wald c(2)=2", {"Wald Test:"}, ""},
        {"eq1.resids(s)", {}, "eq1_graph_2.png"},
    };
    for (const Case& c : cases) {
        const std::string printed = Printed(c.line);
        if (*c.file) {
            EXPECT_EQ(printed, PathOf(c.file) + "\n") << c.line;
            EXPECT_TRUE(IsPng(PathOf(c.file))) << c.line;
        }
        for (const std::string& part : c.holds) EXPECT_NE(printed.find(part), std::string::npos) << c.line << "\n" << printed;
    }
}

// The terminal front end on a real terminal (a pseudo-terminal of 12
// lines): a 1,000-row spreadsheet pages, a key at each prompt, and the exit
// question takes the answer typed after it.
TEST_F(FrontendViewsTest, OnATerminalLongViewsPageAndLeavingAsks) {
    TerminalTypeAhead().clear();
    PagerKeys keys({"\n", "q"});
    ASSERT_TRUE(keys.Opened());
    {
        TerminalFrontend terminal(keys.Input(), keys.Output(), keys.Output());
        SetFrontend(&terminal);
        Type("wfcreate u 1000");
        Type("series z = @trend");
        Type("show z");
        keys.TypeAhead("c\n");
        EXPECT_FALSE(ConfirmLeavingWithChangedWorkfiles()) << "Cancel keeps the session";
        SetFrontend(&frontend);
    }
    const std::string shown = keys.Finish();
    // Two screens of 11 lines (the title, a rule, 8 rows and a rule), each
    // followed by the prompt, then q; the values are @trend, from 0 at
    // row 1.
    EXPECT_EQ(CountOf(shown, "-- more --"), 2u) << shown;
    EXPECT_NE(shown.find("16          15.00000"), std::string::npos) << "the second screen:\n" << shown;
    EXPECT_EQ(shown.find("17          16.00000"), std::string::npos) << "no third screen:\n" << shown;
    EXPECT_EQ(shown.find("999         998.0000"), std::string::npos) << "q stops before the end";
    EXPECT_NE(shown.find("has changed!"), std::string::npos);
    EXPECT_NE(shown.find("cancelled"), std::string::npos);
}

}  // namespace
