// What the front end is given: the views of the windows that commands open,
// as text, the refusal of a view with no text yet, the questions before the
// program ends, the terminal's pager and its printing of estimation output,
// graph views and procedures' views.
#include <gtest/gtest.h>

#include <pty.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <set>
#include <sstream>
#include <string>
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

// The pager over streams that are not a terminal, with a screen of 4 lines:
// 3 lines, the prompt, Enter, 3 more, the prompt, q stops.
TEST(TerminalPagerTest, PagesAScreenAtATimeUntilQ) {
    std::string answers = "\nq\n";
    FILE* input = fmemopen(answers.data(), answers.size(), "r");
    char* written = nullptr;
    size_t size = 0;
    FILE* output = open_memstream(&written, &size);
    {
        TerminalFrontend terminal(input, output, output);
        terminal.SetScreenLines(4);
        std::string text;
        for (int line = 1; line <= 10; ++line) text += "line " + std::to_string(line) + "\n";
        terminal.WritePaged(text);
        std::fflush(output);
    }
    const std::string shown(written, size);
    // The prompt names its keys and is wiped before what follows it.
    const std::string prompt = "-- more -- (Enter or space: next screen, q: stop) ";
    const std::string wiped = "\r" + std::string(prompt.size(), ' ') + "\r";
    EXPECT_EQ(shown, "line 1\nline 2\nline 3\n" + prompt + wiped + "line 4\nline 5\nline 6\n" + prompt + wiped);
    std::fclose(input);
    std::fclose(output);
    std::free(written);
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
// lines): a 1,000-row spreadsheet pages, and the exit question takes the
// typed answer. The answers are typed ahead; the terminal holds them.
TEST_F(FrontendViewsTest, OnATerminalLongViewsPageAndLeavingAsks) {
    int master = -1, slave = -1;
    struct winsize size {};
    size.ws_row = 12;
    size.ws_col = 80;
    ASSERT_EQ(openpty(&master, &slave, nullptr, nullptr, &size), 0);
    FILE* input = fdopen(dup(slave), "r");
    FILE* output = fdopen(dup(slave), "w");
    std::string shown;
    auto drain = [&]() {
        char buffer[65536];
        for (;;) {
            fd_set ready;
            FD_ZERO(&ready);
            FD_SET(master, &ready);
            struct timeval wait {0, 100000};
            if (select(master + 1, &ready, nullptr, nullptr, &wait) <= 0) break;
            const ssize_t n = read(master, buffer, sizeof buffer);
            if (n <= 0) break;
            shown.append(buffer, static_cast<size_t>(n));
        }
    };
    {
        TerminalFrontend terminal(input, output, output);
        SetFrontend(&terminal);
        Type("wfcreate u 1000");
        Type("series z = @trend");
        // Keys, one for each prompt: the q is the pager's and no line of
        // the question after it.
        const std::string typed = "\nq";
        ASSERT_EQ(write(master, typed.data(), typed.size()), static_cast<ssize_t>(typed.size()));
        Type("show z");
        drain();
        const std::string answer = "c\n";
        ASSERT_EQ(write(master, answer.data(), answer.size()), static_cast<ssize_t>(answer.size()));
        EXPECT_FALSE(ConfirmLeavingWithChangedWorkfiles()) << "Cancel keeps the session";
        drain();
        SetFrontend(&frontend);
    }
    std::fclose(input);
    std::fclose(output);
    close(slave);
    close(master);
    // Two screens of 11 lines, each followed by the prompt, then q; the
    // values are @trend, from 0 at row 1.
    size_t prompts = 0;
    for (size_t at = shown.find("-- more --"); at != std::string::npos; at = shown.find("-- more --", at + 1)) ++prompts;
    EXPECT_EQ(prompts, 2u) << shown;
    EXPECT_NE(shown.find("18          17.00000"), std::string::npos) << "the second screen";
    EXPECT_EQ(shown.find("999         998.0000"), std::string::npos) << "q stops before the end";
    EXPECT_NE(shown.find("has changed!"), std::string::npos);
    EXPECT_NE(shown.find("cancelled"), std::string::npos);
}

}  // namespace
