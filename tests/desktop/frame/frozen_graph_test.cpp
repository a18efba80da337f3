// A frozen graph takes text, lines and shading in its own window, however
// it was frozen: typed FREEZE of a series' graph, or the series window's
// Freeze button over its graph view. The series' own graph view still
// asks for a freeze first.
#include <QApplication>
#include <QDialog>
#include <QLabel>
#include <QMdiSubWindow>
#include <QPushButton>
#include <QTest>

#include <string>
#include <vector>

#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "ui/kit/base_window.h"

namespace desktoptest {
namespace {

constexpr int kAddText = 1215;
constexpr int kAddLinesShading = 1216;

class FrozenGraphTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        Type("wfcreate a 1990 2010");
        Type("series x = @trend");
        ASSERT_TRUE(Shown().empty()) << Shown().front();
        // Every dialog is recorded with its message and cancelled.
        frame->Dialogs().SetShownCallback([this](QDialog& shown, const std::string& name) {
            auto* text = shown.findChild<QLabel*>(QString::fromStdString(ControlWidgetName(101)));
            asked.push_back(name + ": " + (text ? text->text().toStdString() : ""));
            shown.reject();
        });
    }

    // The dialogs the graph window's item asked, in order.
    std::vector<std::string> Run(TBaseWindow* window, int item) {
        asked.clear();
        frame->MdiArea()->setActiveSubWindow(frame->SubWindowOf(window));
        QApplication::processEvents();
        frame->RunMenu(item);
        QApplication::processEvents();
        return asked;
    }

    static bool RefusedAsUnfrozen(const std::vector<std::string>& dialogs) {
        for (const std::string& dialog : dialogs)
            if (dialog.find("can only be applied to frozen graphs") != std::string::npos) return true;
        return false;
    }

    std::vector<std::string> asked;
};

TEST_F(FrozenGraphTest, AFrozenGraphTakesTextAndLinesInItsOwnWindow) {
    // Typed.
    Type("freeze(fg) x.line");
    Type("show fg");
    TBaseWindow* typed = WindowCaptioned("Graph: FG");
    ASSERT_NE(typed, nullptr);
    for (int item : {kAddText, kAddLinesShading}) {
        const std::vector<std::string> dialogs = Run(typed, item);
        EXPECT_FALSE(dialogs.empty()) << item;
        EXPECT_FALSE(RefusedAsUnfrozen(dialogs)) << item << ": " << (dialogs.empty() ? "" : dialogs.front());
    }
    // By the series window's Freeze button over its graph.
    Type("x.line");
    TBaseWindow* series = WindowCaptioned("Series: X");
    ASSERT_NE(series, nullptr);
    // The series' own graph asks to be frozen first.
    EXPECT_TRUE(RefusedAsUnfrozen(Run(series, kAddText)));
    auto* freeze = frame->SubWindowOf(series)->findChild<QPushButton*>("bar-button-418");
    ASSERT_NE(freeze, nullptr);
    QTest::mouseClick(freeze, Qt::LeftButton);
    QApplication::processEvents();
    TBaseWindow* frozen = WindowCaptioned("Graph: UNTITLED");
    ASSERT_NE(frozen, nullptr);
    for (int item : {kAddText, kAddLinesShading}) {
        const std::vector<std::string> dialogs = Run(frozen, item);
        EXPECT_FALSE(dialogs.empty()) << item;
        EXPECT_FALSE(RefusedAsUnfrozen(dialogs)) << item << ": " << (dialogs.empty() ? "" : dialogs.front());
    }
    EXPECT_TRUE(Shown().empty()) << Shown().front();
}

}  // namespace
}  // namespace desktoptest
