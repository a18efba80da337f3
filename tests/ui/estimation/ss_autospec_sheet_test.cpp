// The state-space auto-specification sheet through the scripted driver:
// its three pages over the record, and the text it gives a state-space
// object on OK (Cancel leaves the object as it was).
#include <string>

#include "estimation/statespace/ss_autospec.h"
#include "estimation/statespace/state_space.h"
#include "ui/estimation/ss_autospec_sheet.h"
#include "../ui_fixture.h"

namespace {

class SSAutoSpecSheetTest : public uitest::KitTest {
protected:
    void SetUp() override {
        KitTest::SetUp();
        RegisterSSAutoSpecSheetWithTheKit();
    }
};

TEST_F(SSAutoSpecSheetTest, OkWritesTheSpecification) {
    StateSpace ss;
    ss.text = "@signal Y = SV1\r\n";
    driver.Answer("Auto-Specification", kIdOk,
                  {ControlInput::Text(kAutoDependents, "Y", 0), ControlInput::Text(kAutoFixed, "c X", 0),
                   ControlInput::Text(kAutoRecursive, "Z", 0)});
    EXPECT_EQ(ss.AutoSpecify(), 1);
    EXPECT_EQ(ss.text, "@signal Y = c(1) + c(2)*X + sv1*Z + [var = exp(c(3))]\r\n\r\n@state sv1 = sv1(-1)\r\n");
    const ShownDialog& shown = driver.Transcript().at(0);
    EXPECT_EQ(shown.caption, "Auto-Specification");
    // The defaults as first shown: orders 0, basename c.
    EXPECT_EQ(shown.TextOf(kAutoAROrder, 0), "0");
    EXPECT_EQ(shown.TextOf(kAutoBasename, 0), "c");
}

TEST_F(SSAutoSpecSheetTest, VariancePageAndCancel) {
    StateSpace ss;
    driver.Answer("Auto-Specification", kIdOk,
                  {ControlInput::Text(kAutoDependents, "Y1 Y2 Y3", 0),
                   ControlInput::Value(kAutoSignalCommon, 1, 2)});
    EXPECT_EQ(ss.AutoSpecify(), 1);
    EXPECT_EQ(ss.text, "@signal Y1 = [var = exp(c(1))]\r\n@signal Y2 = [var = exp(c(1))]\r\n"
                       "@signal Y3 = [var = exp(c(1))]\r\n\r\n");
    const std::string before = ss.text;
    driver.Answer("Auto-Specification", kIdCancel, {ControlInput::Text(kAutoDependents, "W", 0)});
    EXPECT_EQ(ss.AutoSpecify(), 0);
    EXPECT_EQ(ss.text, before);
}

}  // namespace
