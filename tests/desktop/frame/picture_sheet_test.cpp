// A picture sheet for a reviewer: the frame with a workfile window, a
// series sheet, a table, a line graph and the untitled equation's output,
// and beside it the equation estimation dialog as the frame shows it,
// written under the build folder's pictures/desktop/.
#include <QDialog>
#include <QDir>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPainter>
#include <QTest>

#include <cmath>
#include <vector>

#include "desktop/pane_views.h"
#include "frame_fixture.h"
#include "graph/graph.h"
#include "workfile/pages/workfile.h"
#include "support/build_paths.h"

namespace desktoptest {
namespace {

class PictureSheetTest : public FrameTest {};

TEST_F(PictureSheetTest, FrameWithWindowsAndTheEquationDialog) {
    for (const char* line : {"wfcreate a 1960 2009", "series x = @trend + 3*@sin(@trend/4)", "series y = 2*x + @cos(x)",
                             "table(3,3) t", "t(1,1) = \"Ostrel\"", "t(2,2) = \"desktop\"", "show t", "show x y", "ls y c x"})
        Type(line);
    ASSERT_TRUE(Shown().empty()) << Shown().front();
    frame->OpenWorkfileWindow(GetCurrentWorkbook());
    std::vector<double> values(50);
    for (size_t i = 0; i < values.size(); ++i) values[i] = 2.0 * static_cast<double>(i) + 6 * std::sin(i / 4.0);
    Graph graph(nullptr);
    graph.AddDataLayers(0x10, 0, {values.data()}, static_cast<int>(values.size()), nullptr);
    graph.PrepareLayers();
    frame->ShowGraphWindow(&graph, "Graph: Y");
    frame->resize(1280, 860);
    frame->MdiArea()->tileSubWindows();
    // The graph renders on its pane's worker; its frame is shown when done.
    GraphPaneView* graphView = frame->findChild<GraphPaneView*>();
    ASSERT_NE(graphView, nullptr);
    graphView->repaint();
    EXPECT_TRUE(QTest::qWaitFor([&] { return !graphView->ShownImage().isNull(); }, 5000));
    for (QMdiSubWindow* sub : frame->MdiArea()->subWindowList()) EXPECT_FALSE(sub->windowTitle().isEmpty());

    const QString folder = QString::fromStdString(BuildTreePath("pictures/desktop"));
    QDir().mkpath(folder);
    QImage sheet;
    frame->Dialogs().SetShownCallback([&](QDialog& shown, const std::string&) {
        shown.move(frame->geometry().center() - shown.rect().center());
        const QImage framePicture = frame->grab().toImage();
        const QImage dialogPicture = shown.grab().toImage();
        sheet = QImage(framePicture.width() + dialogPicture.width() + 24,
                       std::max(framePicture.height(), dialogPicture.height()) + 16, QImage::Format_RGB32);
        sheet.fill(QColor(96, 96, 112));
        QPainter painter(&sheet);
        painter.drawImage(8, 8, framePicture);
        painter.drawImage(framePicture.width() + 16, 8, dialogPicture);
        painter.end();
        shown.reject();
    });
    Type("ls");
    ASSERT_FALSE(sheet.isNull()) << "the estimation dialog was shown";
    EXPECT_TRUE(sheet.save(folder + "/frame_windows_and_equation_dialog.png"));
    EXPECT_TRUE(frame->grab().toImage().save(folder + "/frame.png"));
    // Each kind of view is in the picture: the table, the group and the
    // untitled equation's output are tables.
    EXPECT_EQ(frame->findChildren<TablePaneView*>().size(), 3);
    EXPECT_EQ(frame->findChildren<GraphPaneView*>().size(), 1);
    EXPECT_EQ(frame->findChildren<HolderListView*>().size(), 1);
    for (GraphPaneView* view : frame->findChildren<GraphPaneView*>()) view->ReleaseModel();
}

}  // namespace
}  // namespace desktoptest
