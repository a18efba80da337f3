// The colour chooser keeps itself open on a red, green or blue beyond 255
// and gives the basic colour chosen once the edits are whole again.
#include "ui/kit/color_chooser.h"
#include "../ui_fixture.h"

namespace uitest {
namespace {

using ColorChooserTest = KitTest;

TEST_F(ColorChooserTest, TheChooserRefusesAChannelBeyond255) {
    uint32_t colour = 0x000000;
    driver.Answer("CHOOSECOLOR", kIdOk, {ControlInput::Text(kChooseColorRedEdit, "256")});
    driver.Answer("CHOOSECOLOR", kIdOk, {ControlInput::Value(kChooseColorBasicList, 5)});
    EXPECT_EQ(RunColorChooser(nullptr, &colour), 1);
    EXPECT_EQ(colour, BasicColors()[5]);
}

}  // namespace
}  // namespace uitest
