// Object > New Object makes the object of the kind chosen and opens its
// window, for every kind a user picks there.
#include <QAbstractItemView>
#include <QApplication>
#include <QComboBox>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <string>

#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"

namespace desktoptest {
namespace {

// The case's dialog answers live in a callback that must be in place before the menu command runs,
// because the dialogs come up as a result of that command. The callback works the new-object
// dialog with real clicks and keys, and passes other dialogs with OK. The flag it sets proves that
// the expected dialog was met, and the test then looks for the new window among the open ones and
// in the frame.
constexpr int kNewObjectItem = 275;
constexpr int kNewTypeCombo = 332;
constexpr int kNewNameEdit = 333;

struct NewObjectCase {
    const char* type;     // as the list reads
    // Typed in lower case while the window's caption is expected in capitals: m1 must give "Model:
    // M1".
    const char* name;
    const char* caption;  // the start of the new window's caption
};

class NewObjectTest : public FrameTest, public ::testing::WithParamInterface<NewObjectCase> {};

TEST_P(NewObjectTest, OpensTheWindowOfTheNewObject) {
    const NewObjectCase& c = GetParam();
    Type("wfcreate a 1990 2010");
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    bool answered = false;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        auto* types = shown.findChild<QComboBox*>(QString::fromStdString(ControlWidgetName(kNewTypeCombo)));
        auto* edit = shown.findChild<QLineEdit*>(QString::fromStdString(ControlWidgetName(kNewNameEdit)));
        auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)));
        // An OBJ_NEW dialog that lacks its list or its name edit also goes this way; answered then
        // stays false and the check after the command reports it.
        if (name != "OBJ_NEW" || !types || !edit || !ok) {
            // A new object may ask what it needs (a matrix its size): OK.
            if (ok) return ok->click();
            return shown.reject();
        }
        // MatchFixedString compares the whole text without regard to case, and a type that isn't
        // listed gives -1.
        const int index = types->findText(c.type, Qt::MatchFixedString);
        if (index < 0) {
            ADD_FAILURE() << "no type " << c.type;
            return shown.reject();
        }
        // The list has to be open before its row is clicked, since the click goes to the row's
        // rectangle in the popup's own view.
        types->showPopup();
        QAbstractItemView* view = types->view();
        QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, view->visualRect(view->model()->index(index, 0)).center());
        QTest::mouseClick(edit, Qt::LeftButton);
        // Selecting first makes the typed name replace any name already offered instead of joining
        // it.
        edit->selectAll();
        QTest::keyClicks(edit, c.name);
        answered = true;
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    ASSERT_TRUE(frame->RunMenu(kNewObjectItem));
    QApplication::processEvents();
    EXPECT_TRUE(answered);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    TBaseWindow* window = WindowCaptioned(c.caption);
    // The captions of all open windows are gathered just for the failure message, so a wrong
    // caption can be told from a window that never opened.
    std::string open;
    for (int index = 0; index < OpenWindowCount(); ++index) open += "[" + OpenWindowAt(index)->Caption() + "]";
    ASSERT_NE(window, nullptr) << c.caption << " among " << open;
    QMdiSubWindow* sub = frame->SubWindowOf(window);
    ASSERT_NE(sub, nullptr);
    EXPECT_TRUE(sub->isVisible());
}

// The type becomes the last part of the test's name, as in .../Model, so each type here must be
// unique and hold only letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Kinds, NewObjectTest,
                         ::testing::Values(NewObjectCase{"Model", "m1", "Model: M1"},
                                           NewObjectCase{"Equation", "e1", "Equation: E1"},
                                           NewObjectCase{"Text", "t1", "Text: T1"}),
                         [](const ::testing::TestParamInfo<NewObjectCase>& info) { return std::string(info.param.type); });

}  // namespace
}  // namespace desktoptest
