// The font chooser opens showing the font it was given: its face, style
// and size lists have that choice selected, not empty fields.
#include <QComboBox>
#include <QDialog>
#include <QPushButton>

#include <string>

#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "ui/kit/dialog.h"
#include "ui/kit/font_dialog.h"

namespace desktoptest {
namespace {

TEST_F(FrameTest, TheFontChooserOpensOnTheFontItWasGiven) {
    FontDialogRecord record;
    record.faceName = "Courier New";
    record.pointTenths = 120;
    record.weight = 700;
    std::string face, style, size;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string&) {
        auto text = [&shown](int id) {
            auto* combo = shown.findChild<QComboBox*>(QString::fromStdString(ControlWidgetName(id)));
            return combo ? combo->currentText().toStdString() : std::string("(none)");
        };
        face = text(kFontFaceCombo);
        style = text(kFontStyleCombo);
        size = text(kFontSizeCombo);
        shown.reject();
    });
    RunFontDialog(nullptr, record);
    EXPECT_EQ(face, "Courier New");
    EXPECT_EQ(style, "Bold");
    EXPECT_EQ(size, "12");
}

}  // namespace
}  // namespace desktoptest
