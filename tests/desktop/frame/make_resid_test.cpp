// Proc > Make Residual Series of an equation's window asks for the kind and
// the name of the series and makes it under that name.
#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMdiSubWindow>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>

#include <string>

#include "desktop/desktop_frame.h"
#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "ui/equation/make_resid_dialog.h"
#include "ui/kit/base_window.h"
#include "ui/kit/dialog.h"
#include "ui/kit/sub_window.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace desktoptest {
namespace {

// The callback that answers the dialog is set before the menu is clicked, and what it noted in the
// locals it holds by reference is checked only after the click's events have run.
TEST_F(FrameTest, MakeResidualSeriesAsksForTheKindAndNameOfItsSeries) {
    Type("wfcreate u 30");
    Type("series x = @trend");
    // The cosine keeps y off an exact line in x, so the fit on c and x leaves residuals that are
    // not all zero.
    Type("series y = 1 + 2*x + @cos(x)");
    Type("equation eq01.ls y c x");
    Type("show eq01");
    TBaseWindow* window = WindowCaptioned("Equation: EQ01");
    ASSERT_NE(window, nullptr);

    std::vector<std::string> asked;
    // Starts true so that the check for false below also fails when the callback never reads the
    // radio button.
    bool standardizedEnabled = true;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string& name) {
        // Noted before the early return, so a rejected dialog still counts.
        asked.push_back(name);
        auto* edit = shown.findChild<QLineEdit*>(QString::fromStdString(ControlWidgetName(kMakeResidNameEdit)));
        auto* standardized =
            shown.findChild<QRadioButton*>(QString::fromStdString(ControlWidgetName(kMakeResidStandardizedRadio)));
        auto* ok = shown.findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdOk)));
        if (!edit || !ok || !standardized) return shown.reject();
        // Least squares without weights has ordinary residuals only.
        standardizedEnabled = standardized->isEnabled();
        QTest::mouseClick(edit, Qt::LeftButton);
        // Typing replaces the selection; without it "myres" would be added to a name already in
        // the box.
        edit->selectAll();
        QTest::keyClicks(edit, "myres");
        QTest::mouseClick(ok, Qt::LeftButton);
    });
    // Proc, then its item, with the mouse.
    auto* proc = frame->SubWindowOf(window)->findChild<QPushButton*>("bar-button-1236");
    ASSERT_NE(proc, nullptr);
    QTest::mouseClick(proc, Qt::LeftButton);
    QMenu* menu = frame->ShownMenu();
    ASSERT_NE(menu, nullptr);
    QAction* make = nullptr;
    for (QAction* action : menu->actions())
        if (action->text().remove('&').startsWith("Make Residual Series")) make = action;
    ASSERT_NE(make, nullptr);
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    // actionGeometry is in the menu's own coordinates, as mouseClick expects.
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(make).center());
    QApplication::processEvents();
    // processEvents does not by itself carry out deleteLater requests, so they are sent here.
    QApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);

    // Comparing the whole list also fails on a second dialog.
    ASSERT_EQ(asked, std::vector<std::string>{"EQ_MakeResid"});
    EXPECT_FALSE(standardizedEnabled);
    EXPECT_TRUE(Shown().empty()) << Shown().front();
    workfile* page = ActivePageOf(GetCurrentWorkfile());
    ASSERT_NE(page, nullptr);
    EXPECT_NE(page->FindObject("MYRES", 0, false), nullptr);
    EXPECT_EQ(page->FindObject("RESID01", 0, false), nullptr);
}

}  // namespace
}  // namespace desktoptest
