// The print job's abort dialog on the desktop: it stands over the frame
// while the job runs, says what prints on which printer, and its Cancel,
// clicked while the job's pump drops every other input, stops the job,
// which then leaves no document; the window goes with the job.
#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>

#include <string>

#include "core/settings/program_settings.h"
#include "core/settings/settings_keys.h"
#include "core/text/current_error.h"
#include "core/text/error_codes.h"
#include "desktop/qt_dialog_driver.h"
#include "frame_fixture.h"
#include "platform/folders.h"
#include "ui/kit/dialog.h"
#include "ui/print/printer_job.h"
#include "ui/print/printer_spooler.h"

namespace desktoptest {
namespace {

class PrintAbortTest : public FrameTest {
protected:
    void SetUp() override {
        FrameTest::SetUp();
        folder = home.Root() + "/pdf";
        platform::CreateDirectories(folder);
        ProgramSettings& settings = GetProgramSettings();
        settings.WriteString(kSectionPrinters, kKeyPrinter, kPdfFilePrinterName);
        settings.WriteString(kSectionPrinters, kKeyDriver, kPdfFilePrinterDriver);
        settings.WriteString(kSectionPrinters, kKeyPort, folder.c_str());
    }
    std::string folder;
};

// A click as the window system delivers it: posted, handled by the pump.
void PostClick(QWidget* widget) {
    const QPointF at(widget->width() / 2.0, widget->height() / 2.0);
    const QPointF global = widget->mapToGlobal(at);
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonPress, at, global, Qt::LeftButton,
                                                        Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(widget, new QMouseEvent(QEvent::MouseButtonRelease, at, global, Qt::LeftButton,
                                                        Qt::NoButton, Qt::NoModifier));
}

TEST_F(PrintAbortTest, TheAbortDialogStandsWhileTheJobRunsAndItsCancelStopsIt) {
    PrinterJob& job = ThePrinterJob();
    const std::string title = "QUARTERLY";
    ASSERT_EQ(job.StartJob(kPrintKindText, &title, 1, nullptr), 1) << ErrorCode();
    ASSERT_NE(job.AbortDialog(), nullptr);
    QPointer<QDialog> window = QtDialogDriver::WorkingWindow(*job.AbortDialog());
    ASSERT_NE(window, nullptr) << "no window for the abort dialog";
    EXPECT_TRUE(window->isVisible());
    auto* printing = window->findChild<QLabel*>(QString::fromStdString(ControlWidgetName(101)));
    ASSERT_NE(printing, nullptr);
    EXPECT_EQ(printing->text().toStdString(), "Printing QUARTERLY");
    auto* cancel = window->findChild<QPushButton*>(QString::fromStdString(ControlWidgetName(kIdCancel)));
    ASSERT_NE(cancel, nullptr);

    // A click elsewhere in the frame is dropped while the job pumps; the
    // job goes on.
    PostClick(frame->CommandStrip());
    EXPECT_EQ(job.AbortProcedure(), 1);
    // Cancel stops it at the next test.
    PostClick(cancel);
    EXPECT_EQ(job.AbortProcedure(), 0);
    ClearError();
    job.EndJob(1);
    EXPECT_EQ(ErrorCode(), kErrorPrintingCancelled) << "a cancelled job reports it";
    ClearError();
    EXPECT_EQ(job.AbortDialog(), nullptr);
    QApplication::processEvents();
    EXPECT_TRUE(!window || !window->isVisible()) << "the window went with the job";
}

}  // namespace
}  // namespace desktoptest
