// Files dropped on the desktop frame: each becomes one OPEN or RUN command,
// run in drop order once the drop has returned; data without files is
// refused.
#include <QCoreApplication>
#include <QDropEvent>
#include <QMimeData>
#include <QTest>
#include <QUrl>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "core/objects/current_page.h"
#include "desktop/command_line.h"
#include "frame_fixture.h"
#include "ui/integration/drop_target.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace desktoptest {
namespace {

class DropTest : public FrameTest {
protected:
    // Drags the data over the frame and drops it; whether each was taken.
    std::pair<bool, bool> DragAndDrop(QMimeData& data) {
        const QPoint at = frame->rect().center();
        QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame.get(), &enter);
        QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QCoreApplication::sendEvent(frame.get(), &drop);
        return {enter.isAccepted(), drop.isAccepted()};
    }
    // Lets the drop's timer run its commands.
    bool WaitForDropCommands() {
        return QTest::qWaitFor([] { return PendingDropCommands().empty() && !DesktopCommandRunning(); }, 5000);
    }
};

TEST_F(DropTest, EachDroppedFileBecomesOneCommandRunInDropOrder) {
    // Two programs dropped together, the second working in the workfile
    // the first makes: they run in drop order.
    const std::string first = home.Root() + "/make.prg";
    const std::string second = home.Root() + "/use.prg";
    std::ofstream(first) << "wfcreate(wf=dropped) u 5\n";
    std::ofstream(second) << "scalar fromdrop = 7\n";
    ASSERT_EQ(OpenWorkbookCount(), 0);

    QMimeData data;
    data.setUrls({QUrl::fromLocalFile(QString::fromStdString(first)), QUrl::fromLocalFile(QString::fromStdString(second))});
    const auto [entered, dropped] = DragAndDrop(data);
    EXPECT_TRUE(entered);
    EXPECT_TRUE(dropped);
    // Nothing has run inside the drop itself: one command a file waits.
    const std::vector<std::string> expected = {"RUN \"" + std::filesystem::canonical(first).string() + "\"",
                                               "RUN \"" + std::filesystem::canonical(second).string() + "\""};
    EXPECT_EQ(PendingDropCommands(), expected);
    EXPECT_EQ(OpenWorkbookCount(), 0);
    ASSERT_TRUE(WaitForDropCommands());
    EXPECT_TRUE(Shown().empty()) << (Shown().empty() ? "" : Shown().front());
    ASSERT_EQ(OpenWorkbookCount(), 1);
    EXPECT_NE(FindPageObject("FROMDROP", 0), nullptr);
}

TEST_F(DropTest, DataWithoutFilesIsRefused) {
    QMimeData text;
    text.setText("series x = 1");
    QMimeData web;
    web.setUrls({QUrl("https://example.invalid/file.prg")});
    for (QMimeData* data : {&text, &web}) {
        const auto [entered, dropped] = DragAndDrop(*data);
        EXPECT_FALSE(entered);
        EXPECT_FALSE(dropped);
        EXPECT_TRUE(PendingDropCommands().empty());
    }
}

}  // namespace
}  // namespace desktoptest
