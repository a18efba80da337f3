// Font measuring, clamps, date pictures and the terminal driver.
#include <string>
#include <vector>

#include "core/text/vstring.h"
#include "ui/kit/message_box.h"
#include "ui/kit/shell_utilities.h"
#include "../ui_fixture.h"

namespace uitest {
namespace {

class CountingMetrics : public FixedMetrics96 {
public:
    FontTextMetrics MeasureFont(const UiFont& font) const override {
        ++measured;
        return FixedMetrics96::MeasureFont(font);
    }
    mutable int measured = 0;
};

TEST(ShellUtilities, FontMetricsAreMeasuredOnceForTheSameFontAndDevice) {
    InvalidateFontMetricsCache();
    CountingMetrics device;
    FontDescription font;
    font.height = 12;  // 16 pixels: 8 wide, leading 3
    int lineHeight = 0, charWidth = 0, leading = 0;
    EXPECT_EQ(MeasureFontMetrics(font, &lineHeight, &charWidth, &leading, &device), 19);
    EXPECT_EQ(charWidth, 9) << "max(80 x 2 / 17, (80 + 9) / 10)";
    EXPECT_EQ(leading, 3);
    font.faceName = "SANS";  // the face compares without case
    MeasureFontMetrics(font, &lineHeight, &charWidth, &leading, &device);
    EXPECT_EQ(device.measured, 1);
    font.weight = 700;
    MeasureFontMetrics(font, &lineHeight, &charWidth, &leading, &device);
    EXPECT_EQ(device.measured, 2);
}

TEST(ShellUtilities, ConvergenceIsClampedToItsRange) {
    const double cases[][2] = {{1e-24, 1e-24}, {0.2, 0.2}, {0, 1e-24}, {-3, 1e-24}, {0.5, 0.2}, {1e-5, 1e-5}};
    for (const auto& c : cases) EXPECT_EQ(ClampConvergence(c[0]), c[1]) << c[0];
}

TEST(ShellUtilities, DatePicturesByUnitStyleAndDayOrder) {
    struct Case {
        int unit, style;
        bool dayFirst;
        const char* expected;
    };
    const Case cases[] = {
        {1, 0, false, "YYYY"},        {2, 0, false, "YYYYFP"},     {3, 1, false, "YYFP"},
        {4, 6, false, "PP"},          {4, 2, false, "YYYY"},       {5, 6, true, "dd/MM"},
        {6, 6, false, "mm/DD"},       {8, 0, true, "dd/MM/YYYY"},  {9, 5, false, "mm/YY"},
        {10, 3, false, "YY"},         {12, 0, false, "mm/DD/YYYY HH:MI"},
        {13, 2, false, "YYYY HH:MI"}, {14, 6, true, "dd/MM HH:MI"}, {15, 4, false, "mm/YYYY"},
        {17, 0, false, "p"},
    };
    for (const Case& c : cases) {
        const char* picture = DateFormatPicture(c.unit, c.style, c.dayFirst);
        ASSERT_NE(picture, nullptr) << c.unit << "/" << c.style;
        EXPECT_STREQ(picture, c.expected) << c.unit << "/" << c.style;
    }
    EXPECT_EQ(DateFormatPicture(7, 0, false), nullptr);
    EXPECT_EQ(DateFormatPicture(16, 0, false), nullptr);
    EXPECT_TRUE(IsPlainPeriodCalendar(1, false, 2));
    EXPECT_FALSE(IsPlainPeriodCalendar(1, false, 13));
    EXPECT_FALSE(IsPlainPeriodCalendar(2, false, 2));
}

// --- the terminal driver --------------------------------------------------------------

class TerminalTest : public KitTest {};

TEST_F(TerminalTest, AsksByTheUnderlinedLetterAndCancelsAtTheEndOfInput) {
    std::string shown;
    {
        MemoryTerminal terminal("x\nn\n");
        EXPECT_EQ(ShowMsgDialog("MSG_QUESTION_YNC", "Save the workfile?", 1, 0), kIdNo);
        EXPECT_EQ(ShowMsgDialog("MSG_QUESTION_YNC", "Save again?", 1, 0), kIdCancel) << "no input left";
        shown = terminal.Output();
    }
    EXPECT_NE(shown.find("Save the workfile?"), std::string::npos);
    EXPECT_NE(shown.find("(Y) Yes / (N) No / (C) Cancel [Yes]? "), std::string::npos);
    EXPECT_NE(shown.find("\"x\" is not one of the choices.\n"), std::string::npos) << "asked again, with the reason";
    EXPECT_NE(shown.find("cancelled\n"), std::string::npos) << "the end of input cancels, on the status channel";

    MemoryTerminal lagTerminal("8\n");
    int value = 5;
    EXPECT_EQ(PromptLagSpec(value, nullptr), 0) << "the edit was answered, the button was not";
    EXPECT_EQ(value, 5);
}

// The lag count is a whole number: a text that is not a number is asked
// again at once, naming the field; a number that is not whole is refused by
// the dialog when OK is pressed, with its reason, and the questions come
// again. Until then nothing of the text reaches the count (once "abc" ran
// 1 lag and "4x" ran 4).
TEST_F(TerminalTest, TheLagCountIsAskedAgainUntilItIsAWholeNumber) {
    struct Case {
        const char* typed;
        int result;
        int value;
        std::vector<const char*> said;
    };
    const Case cases[] = {
        {"abc\n4x\n3\n\n", 1, 3,
         {"\"abc\" is not a number for Lags to include.\n", "\"4x\" is not a number for Lags to include.\n"}},
        {"4.5\n\n6\n\n", 1, 6, {"Integer argument expected", "Lags to include (number) [4.5]: "}},
        {" 7 \n\n", 1, 7, {}},
        // Still no number when the input ends: nothing changes.
        {"abc\n", 0, 2, {"\"abc\" is not a number"}},
    };
    for (const Case& c : cases) {
        std::string shown;
        int value = 2;
        {
            MemoryTerminal terminal(c.typed);
            EXPECT_EQ(PromptLagSpec(value, nullptr), c.result) << c.typed;
            shown = terminal.Output();
        }
        EXPECT_EQ(value, c.value) << c.typed;
        for (const char* said : c.said) EXPECT_NE(shown.find(said), std::string::npos) << c.typed << "\n" << shown;
    }
}

}  // namespace
}  // namespace uitest
