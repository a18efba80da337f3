// The terminal's questions of a dialog: each control on one line with the
// label the layout gives it, its kind and its value; Enter keeps the value,
// ? lists the choices, an answer that does not fit is asked again with the
// reason, and a line beginning with "." or Esc cancels and leaves the next
// line unread, for the command line.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

#include "ui/kit/dialog.h"
#include "ui/kit/dialog_template.h"
#include "ui/kit/frontend.h"
#include "ui/kit/status_bar.h"
#include "../ui_fixture.h"

namespace uitest {
namespace {

enum {
    kTestList = 10,
    kNameEdit = 20,
    kRegressorEdit = 21,
    kLagEdit = 22,
    kSampleEdit = 30,
    kDynamicRadio = 41,
    kStaticRadio = 42,
    kGraphCheck = 50,
    kEquationText = 60,
    kHiddenCheck = 70,
    kClearButton = 80,
    kSpinButton = 81,
};

// Adds a control to the template at its place and size.
auto ControlAdder(DialogTemplate& into) {
    return [&into](int id, ControlKind kind, const char* text, int x, int y, int w, int h) {
        into.controls.push_back(MakeControl(id, kind, text, MakeRect(x, y, w, h)));
    };
}

// A small forecast-like dialog laid out as the templates are: labels at
// the left of their edits or above them, two labels in one place (one of
// them for a hidden edit), a frame around an edit and one around a run of
// radio buttons, a label with the text it names, a long description, a
// control parked out of sight, a button whose letter Cancel has and a spin
// arrow. The description and a check box carry a mnemonic and a "&&", which
// the terminal shows as the screen does.
void RegisterAskingTemplate() {
    DialogTemplate asking;
    asking.name = "TEST_TERMINAL_ASKING";
    asking.caption = "Forecast";
    asking.clientWidth = 430;
    asking.clientHeight = 300;
    auto add = ControlAdder(asking);
    add(0xFFFF, ControlKind::kStatic, "Equation:", 16, 4, 60, 14);
    add(kEquationText, ControlKind::kStatic, "EQ1", 80, 4, 120, 14);
    add(0xFFFF, ControlKind::kStatic, "&Test type:", 8, 24, 120, 14);
    add(kTestList, ControlKind::kListBox, "", 8, 40, 150, 60);
    add(0xFFFF, ControlKind::kStatic, "Forecast &name:", 8, 110, 90, 14);
    add(kNameEdit, ControlKind::kEdit, "", 100, 108, 120, 18);
    add(0xFFFF, ControlKind::kStatic, "&Regressors:", 8, 130, 90, 14);
    add(kRegressorEdit, ControlKind::kEdit, "", 100, 128, 120, 18);
    add(0xFFFF, ControlKind::kStatic, "&Number of lags:", 8, 130, 90, 14);
    add(kLagEdit, ControlKind::kEdit, "", 100, 128, 40, 18);
    add(0xFFFF, ControlKind::kGroupBox, "Forecast sample", 8, 150, 200, 60);
    add(kSampleEdit, ControlKind::kEdit, "", 16, 168, 184, 36);
    add(0xFFFF, ControlKind::kGroupBox, "Method", 230, 150, 192, 60);
    add(kDynamicRadio, ControlKind::kRadioButton, "&Dynamic forecast", 238, 166, 170, 16);
    add(kStaticRadio, ControlKind::kRadioButton, "S&tatic forecast", 238, 184, 170, 16);
    add(0xFFFF, ControlKind::kStatic,
        "&The forecast && its graph are written to the series named, over the sample, from the estimates.", 8, 214,
        400, 14);
    add(kGraphCheck, ControlKind::kCheckBox, "Forecast && &graph", 8, 232, 170, 16);
    add(kHiddenCheck, ControlKind::kCheckBox, "A&djust for NAs", -1000, 232, 170, 16);
    add(kSpinButton, ControlKind::kButton, "+", 222, 108, 14, 9);
    add(kIdOk, ControlKind::kDefaultButton, "OK", 170, 270, 75, 23);
    add(kIdCancel, ControlKind::kButton, "Cancel", 255, 270, 75, 23);
    add(kClearButton, ControlKind::kButton, "&Clear", 340, 270, 75, 23);
    RegisterDialogTemplate(asking);
}

struct Answers {
    int test = -1;
    std::string name, sample;
    bool dynamic = false;
    int graph = 0;
};

class AskingDialog : public TDialog {
public:
    explicit AskingDialog(Answers& answers) : TDialog(nullptr, "TEST_TERMINAL_ASKING"), answers_(answers) {}
    int OnInitDialog() override {
        TDialog::OnInitDialog();
        SetControlItems(kTestList, {"Breusch-Pagan-Godfrey", "Harvey", "Glejser", "ARCH", "White"});
        SetControlValue(kTestList, 0);
        SetControlText(kNameEdit, "YF");
        SetControlText(kSampleEdit, "1996Q1 2000Q4");
        SetControlValue(kDynamicRadio, 1);
        ShowControl(kLagEdit, kShowHide);
        return 1;
    }
    bool DoDataExchange(bool save) override {
        if (!save) return true;
        answers_.test = Control(kTestList).value;
        answers_.name = ControlText(kNameEdit);
        answers_.sample = ControlText(kSampleEdit);
        answers_.dynamic = Control(kDynamicRadio).value != 0;
        answers_.graph = Control(kGraphCheck).value;
        return true;
    }
    void OnControlChanged(const DialogControl& control) override {
        // The two methods are one choice.
        if (control.id == kStaticRadio && control.value) SetControlValue(kDynamicRadio, 0);
        if (control.id == kDynamicRadio && control.value) SetControlValue(kStaticRadio, 0);
    }

private:
    Answers& answers_;
};

class TerminalDialogTest : public KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterAskingTemplate();
    }
};

// Enter at every question: the dialog's texts, then each control once, on
// one line with its label, kind and value, and the buttons by their own
// letters; the values stay as they were.
TEST_F(TerminalDialogTest, EachControlIsAskedWithItsLabelKindAndValue) {
    Answers answers;
    std::string shown;
    {
        MemoryTerminal terminal(std::string(8, '\n'));
        EXPECT_EQ(RunModalDialog(new AskingDialog(answers), 0), kIdOk);
        shown = terminal.Output();
    }
    EXPECT_EQ(shown,
              "Forecast\n"
              "Equation: EQ1\n"
              "The forecast & its graph are written to the series named, over the sample, from the estimates.\n"
              "Test type (1 Breusch-Pagan-Godfrey, 2 Harvey, ...) [1]: "
              "Forecast name (text) [YF]: "
              "Regressors (text) []: "
              "Forecast sample (text) [1996Q1 2000Q4]: "
              "Method (1 Dynamic forecast, 2 Static forecast) [1]: "
              "Forecast & graph (Y/N) [N]: "
              "(O) OK / (C) Cancel / (L) Clear [OK]? ");
    EXPECT_EQ(answers.test, 0);
    EXPECT_EQ(answers.name, "YF");
    EXPECT_EQ(answers.sample, "1996Q1 2000Q4");
    EXPECT_TRUE(answers.dynamic);
    EXPECT_EQ(answers.graph, 0);
}

// The answers a user types, and what the dialog ends with.
TEST_F(TerminalDialogTest, TypedAnswersChooseListAgainAndCancel) {
    struct Case {
        const char* typed;
        int endCode;
        int test;
        const char* name;
        bool dynamic;
        int graph;
        std::vector<const char*> said;
    };
    const Case cases[] = {
        // By number, by text and by the beginning of only one choice.
        {"3\nxf\n\n\n2\ny\n\n", kIdOk, 2, "xf", false, 1, {}},
        {"harvey\n\n\n\nstatic forecast\n\n\n", kIdOk, 1, "YF", false, 0, {}},
        {"Wh\n\n\n\n\n\n\n", kIdOk, 4, "YF", true, 0, {}},
        // ? lists every choice; the question is asked again.
        {"?\n4\n\n\n\n\n\n\n", kIdOk, 3, "YF", true, 0, {"  1) Breusch-Pagan-Godfrey\n", "  5) White\n"}},
        // A command typed at a question is no choice: asked again, with why.
        {"wfstats\n2\n\n\n\n\n\n\n", kIdOk, 1, "YF", true, 0,
         {"\"wfstats\" is not one of the choices: a number from 1 to 5, ? lists them, a line beginning with . "
          "cancels the dialog.\n"}},
        {"\n\n\n\n\nmaybe\nn\n\n", kIdOk, 0, "YF", true, 0, {"\"maybe\" is not Y or N.\n"}},
        // "." (alone or before more) and Esc cancel at any question.
        {".\nwfstats\n", kIdCancel, -1, "", false, 0, {}},
        {"\n.wfstats\nwfstats\n", kIdCancel, -1, "", false, 0, {}},
        {"\n\n\n\n\n\n\x1b\nwfstats\n", kIdCancel, -1, "", false, 0, {}},
        {"\n\n\n\n\n\n.\nwfstats\n", kIdCancel, -1, "", false, 0, {}},
    };
    for (const Case& c : cases) {
        Answers answers;
        std::string shown;
        {
            MemoryTerminal terminal(c.typed);
            EXPECT_EQ(RunModalDialog(new AskingDialog(answers), 0), c.endCode) << c.typed;
            shown = terminal.Output();
            if (c.endCode == kIdCancel) {
                EXPECT_NE(shown.find("cancelled\n"), std::string::npos) << c.typed << "\n" << shown;
                // The line after the cancelling one is left for the command line.
                EXPECT_EQ(terminal.NextLine(), "wfstats") << c.typed;
            }
        }
        EXPECT_EQ(answers.test, c.test) << c.typed;
        EXPECT_EQ(answers.name, c.name) << c.typed;
        EXPECT_EQ(answers.dynamic, c.dynamic) << c.typed;
        EXPECT_EQ(answers.graph, c.graph) << c.typed;
        for (const char* said : c.said) EXPECT_NE(shown.find(said), std::string::npos) << c.typed << "\n" << shown;
    }
}

// Two frames side by side share their rows: a check box in the left frame
// names nothing in the right one, whose edit is named by its own frame and
// whose check box names the edit beside it.
TEST_F(TerminalDialogTest, ATextInAnotherFrameNamesNoControl) {
    DialogTemplate frames;
    frames.name = "TEST_TERMINAL_FRAMES";
    frames.caption = "Statistics By Classification";
    frames.clientWidth = 440;
    frames.clientHeight = 200;
    auto add = ControlAdder(frames);
    add(0xFFFF, ControlKind::kGroupBox, "Statistics", 10, 8, 200, 100);
    add(11, ControlKind::kCheckBox, "Mean", 18, 24, 110, 16);
    add(12, ControlKind::kCheckBox, "Sum", 18, 43, 110, 16);
    add(0xFFFF, ControlKind::kGroupBox, "&Series/Group for classify", 220, 8, 210, 46);
    add(21, ControlKind::kEdit, "", 228, 26, 194, 18);
    add(0xFFFF, ControlKind::kGroupBox, "Group into bins if", 220, 58, 210, 46);
    add(22, ControlKind::kCheckBox, "# of values >", 228, 74, 110, 16);
    add(23, ControlKind::kEdit, "", 340, 74, 80, 18);
    add(kIdOk, ControlKind::kDefaultButton, "OK", 10, 170, 60, 23);
    add(kIdCancel, ControlKind::kButton, "Cancel", 76, 170, 60, 23);
    RegisterDialogTemplate(frames);
    std::string shown;
    {
        MemoryTerminal terminal(std::string(6, '\n'));
        EXPECT_EQ(RunModalDialog(new TDialog(nullptr, "TEST_TERMINAL_FRAMES"), 0), kIdOk);
        shown = terminal.Output();
    }
    EXPECT_NE(shown.find("Series/Group for classify (text) []: "), std::string::npos) << shown;
    EXPECT_NE(shown.find("# of values > (text) []: "), std::string::npos) << shown;
    EXPECT_EQ(shown.find("Mean (text)"), std::string::npos) << shown;
}

}  // namespace
}  // namespace uitest
