// The desktop frame tests' set-up.
#include "frame_fixture.h"

#include <QDialog>
#include <QLabel>
#include <QListWidget>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QTest>

#include "command/program/program_executor.h"
#include "core/text/current_error.h"
#include "core/text/vstring.h"
#include "desktop/event_pump.h"
#include "desktop/qt_dialog_driver.h"
#include "desktop_fixture.h"
#include "ui/kit/base_window.h"
#include "ui/shell/ostrel_frame.h"
#include "ui/kit/shell_frame.h"
#include "ui/kit/class_descriptors.h"
#include "ui/shell/ostrel_startup.h"
#include "workfile/pages/workbook.h"
#include "workfile/pages/workfile.h"

namespace desktoptest {

// Starts the runtime once per process and gives each test a new desktop frame, which it drives
// with synthetic key and mouse events. Error messages go into one list shared by the tests and
// cleared in SetUp, so a test sees only its own. SetUp hooks the error display, makes the front
// end current, then starts the pump. TearDown closes windows, then workfiles, and undoes those
// steps in reverse.
std::vector<std::string>& FrameTest::Shown() {
    static std::vector<std::string> shown;
    return shown;
}

void FrameTest::SetUp() {
    QtApp();
    // The static's initializer runs once per process, so the runtime outlives each test and
    // TearDown has to close what a test opened in it.
    static bool started = [] {
        StartOstrel(OstrelStartOptions{});
        // The kinds' button bars, as the program's start makes them.
        MakeClassDescriptors();
        return true;
    }();
    (void)started;
    ErrorDisplay errors = GetErrorDisplay();
    errors.ShowMessageDialog = [](void*, const char*, const char* text) { Shown().push_back(text); };
    display.emplace(errors);
    Shown().clear();
    ClearError();
    frame = std::make_unique<DesktopFrame>();
    frontend = std::make_unique<DesktopFrontend>(*frame);
    SetFrontend(frontend.get());
    StartDesktopEventPump();
    // A dialog no test expects is a failure, and is cancelled, never left
    // waiting.
    frame->Dialogs().SetShownCallback([](QDialog& shown, const std::string& name) {
        auto* text = shown.findChild<QLabel*>(QString::fromStdString(ControlWidgetName(101)));
        ADD_FAILURE() << "unexpected dialog " << name << (text ? ": " + text->text().toStdString() : "");
        shown.reject();
    });
    frame->show();
}

void FrameTest::TearDown() {
    // Replaces the test's callback first: its captured locals are gone by now, and a dialog raised
    // while closing must be cancelled without failing the test.
    frame->Dialogs().SetShownCallback([](QDialog& shown, const std::string&) { shown.reject(); });
    // Every window a test opened goes (the command window stays), then
    // every workfile, the current one each time.
    for (int index = OpenWindowCount() - 1; index >= 0; --index) {
        // Closing one window may take others along: if 5 open windows drop to 2 after index 4
        // goes, indexes 3 and 2 are skipped.
        if (index >= OpenWindowCount()) continue;
        TBaseWindow* window = OpenWindowAt(index);
        if (window != TheFrame().commandWindow) window->DestroyAndUnregister();
    }
    // Counting down from the first total ends the loop even when a workfile refuses to close.
    for (int left = OpenWorkbookCount(); left > 0 && OpenWorkbookCount() > 0; --left) {
        SetCurrentWorkfile(OpenWorkbookAt(0));
        ExecuteCommandWindowLine(vstring("wfclose(noerr)"));
    }
    TheOstrelFrame().CloseAllWindows();
    ClearError();
    StopDesktopEventPump();
    SetFrontend(nullptr);
    // The front end was built on a reference to the frame, so it goes first.
    frontend.reset();
    frame.reset();
    display.reset();
}

void FrameTest::Type(const std::string& line) {
    CommandStripView* strip = frame->CommandStrip();
    // Ctrl+End puts the caret on the last line, as a user does.
    QTest::keyClick(strip, Qt::Key_End, Qt::ControlModifier);
    QTest::keyClicks(strip, QString::fromStdString(line));
    QTest::keyClick(strip, Qt::Key_Return);
}

TBaseWindow* FrameTest::WindowCaptioned(const std::string& start) const {
    for (int index = 0; index < OpenWindowCount(); ++index) {
        TBaseWindow* window = OpenWindowAt(index);
        // rfind with position 0 matches only at the caption's beginning.
        if (window->Caption().rfind(start, 0) == 0) return window;
    }
    return nullptr;
}

bool FrameTest::DoubleClickListed(QListWidget* list, const std::string& name) {
    // The loop runs to the end, so the last of several rows with the name wins.
    QListWidgetItem* item = nullptr;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->data(Qt::UserRole).toString() == QString::fromStdString(name)) item = list->item(row);
    if (!item) return false;
    // visualItemRect is in viewport coordinates, hence the events go to the viewport and not to
    // the list.
    const QPoint at = list->visualItemRect(item).center();
    QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    QTest::mouseDClick(list->viewport(), Qt::LeftButton, Qt::NoModifier, at);
    return true;
}

}  // namespace desktoptest
